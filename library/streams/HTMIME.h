/// The response parser: reads the header lines of a response into the document's information record, hands cookies
/// to the jar, builds the chain for the announced type at the blank line and then passes the body on, undoing chunked
/// transfer coding. In redirection mode it takes the Location and drops the body.
#pragma once

#include "library/streams/HTFormat.h"

#include <cstdint>
#include <string>
#include <string_view>

struct HTParentAnchor;

/// The header part of a response, CRs included, and its lines: no real server comes near either. A response past
/// them is refused, whichever reader takes its header lines.
inline constexpr int64_t HTMIME_maxHeaderBytes = int64_t{1} << 20;
inline constexpr int HTMIME_maxHeaderLines = 5000;
/// What the user is told of a response refused for its header lines.
const char *HTMIME_tooManyHeaderLines();

/// The parser for the record's output format; the anchor is reset for a new response.
HTStreamPtr HTMIMEConvert(const HTPresentation &record, HTParentAnchor *anchor, LoadOutcome &outcome,
                          HTStreamPtr &sink);
/// The same, with CR dropped from the start.
HTStreamPtr HTMIMEConvertNet(const HTPresentation &record, HTParentAnchor *anchor, LoadOutcome &outcome,
                             HTStreamPtr &sink);
/// The parser of a redirection response.
HTStreamPtr HTMIMERedirectConvert(const HTPresentation &record, HTParentAnchor *anchor, LoadOutcome &outcome,
                                  HTStreamPtr &sink);

/// The line that heads a rendered page with a Refresh header: the seconds (left out when not given) and a link to the
/// address, escaped.
[[nodiscard]] std::string HTMIME_refreshLine(std::string_view seconds, std::string_view address);
/// Removes one pair of enclosing double quotes.
void HTMIME_unquote(std::string &text);
/// The document's content encoding names a compression.
bool HTMIME_isCompressed(const HTParentAnchor *anchor);
