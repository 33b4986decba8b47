/// The source cache: a stream in front of the tokenizer that passes every byte on unchanged and keeps a copy of an
/// HTTP page's source, in a temporary file or in memory, for re-reading the page without fetching it again.
#pragma once

#include "library/streams/HTStream.h"

struct HTParentAnchor;

/// The stream to write to: `target` itself when the page is not cached, else a copying stream in front of it. The
/// copy replaces the anchor's previous one at a normal end.
HTStreamPtr CacheThru_new(HTParentAnchor *anchor, HTStreamPtr target);

/// The disk-full alert of the source cache is given once; after this, once more.
void CacheThru_rearmErrorAlert();
