/// The charset parameter of a Content-Type: which charset stages of the document it sets, and what is left of the type.
#pragma once

#include "library/address/HTAnchor.h"
#include "library/streams/HTFormat.h"

#include <optional>
#include <string>
#include <string_view>

/// The value of the charset parameter of a lower-case type, from the first "charset" after its ';': blanks, double
/// quotes and '=' after the word are skipped, and the name ends at a double quote, ':', ';' or a blank.
std::optional<std::string> HTCharset_parameter(std::string_view lowerType);
/// The type before its ';'.
HTFormat HTCharset_bareType(std::string_view type);
/// Sets the text stage to the display charset and settles raw and CJK display for a document in the charset of
/// `stage`: the delivered stage for a declaration in the headers, the parser stage for one in the document.
void HTCharset_settleStages(HTParentAnchor *anchor, int handle, int stage = UC_STAGE_DELIVERED);
/// Sets CJK mode for a document shown or read again: the display's mode, unless the charset the document was read
/// in switched it off.
void HTCharset_documentCJKKind(const HTParentAnchor *anchor);
/// An ISO 8859 or Windows name that the display may show raw: the name, with an ISO 8859 number cut after its
/// digits, when the display's charset is of those families; `ZBPass8BitRaw()` is then set.
std::optional<std::string> HTCharset_rawDisplayName(std::string_view name);
/// The type of a response after its charset parameter has been applied to the document's stages.
HTFormat HTMIME_charsetFormat(HTFormat type, HTParentAnchor *anchor);
