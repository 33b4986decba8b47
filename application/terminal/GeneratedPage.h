/// The pages that the terminal layer generates (the key map and the edit-key map) go to the screen as HTML.
#pragma once

#include "library/host/Host.h"
#include "library/streams/HTFormat.h"

#include <string>

/// Feeds a finished HTML page through a stream stack to `format_out`; the anchor is not cached. 200, or "not loaded"
/// after an alert when no stack converts HTML.
HTLoadStatus ZBLoadGeneratedPage(const std::string &html, HTParentAnchor *anchor, LoadOutcome &outcome,
                                 HTFormat format_out, HTStreamPtr &sink);
