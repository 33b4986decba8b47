/// A test's own trace log: traces go to `log` until the end of the block, and the log before comes back.
#pragma once

#include "base/Trace.h"

class ScopedTraceLog {
public:
    explicit ScopedTraceLog(std::FILE *log) : saved_(ZBSetTraceLog(log)) {}
    ScopedTraceLog(const ScopedTraceLog &) = delete;
    ScopedTraceLog &operator=(const ScopedTraceLog &) = delete;
    ~ScopedTraceLog() { ZBSetTraceLog(saved_); }

private:
    std::FILE *saved_;
};
