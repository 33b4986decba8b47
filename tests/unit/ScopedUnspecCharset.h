/// A test's own charset for documents that name none: it holds until the end of the block, and the one before comes
/// back.
#pragma once

#include "charsets/UCAux.h"

class ScopedUnspecCharset {
public:
    explicit ScopedUnspecCharset(UCHandle handle) : saved_(UCZBhndl_for_unspec()) { UCSetZBhndl_for_unspec(handle); }
    ScopedUnspecCharset(const ScopedUnspecCharset &) = delete;
    ScopedUnspecCharset &operator=(const ScopedUnspecCharset &) = delete;
    ~ScopedUnspecCharset() { UCSetZBhndl_for_unspec(saved_); }

private:
    UCHandle saved_;
};
