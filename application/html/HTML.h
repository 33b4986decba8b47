/// The HTML converters: the tokenizer and the HTML structured stream, for the screen, plain text and C comments.
#pragma once

#include "library/streams/HTFormat.h"

#include <string>
#include <string_view>

HTStreamPtr HTMLPresent(const HTPresentation &record, HTParentAnchor *anchor, LoadOutcome &outcome, HTStreamPtr &sink);
HTStreamPtr HTMLToPlain(const HTPresentation &record, HTParentAnchor *anchor, LoadOutcome &outcome, HTStreamPtr &sink);
HTStreamPtr HTMLToC(const HTPresentation &record, HTParentAnchor *anchor, LoadOutcome &outcome, HTStreamPtr &sink);
/// HTML source parsed and regenerated.
HTStreamPtr HTMLParsedPresent(const HTPresentation &record, HTParentAnchor *anchor, LoadOutcome &outcome,
                              HTStreamPtr &sink);

/// A title as the display shows it: in Japanese mode converted to the display's kanji code, else as it is.
std::string ZBformTitle(std::string_view text);
