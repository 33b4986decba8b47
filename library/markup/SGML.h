/// The SGML tokenizer: a stream that turns HTML source into the element, text and entity events of a structured
/// stream. It knows the elements through the HTML element tables, keeps the stack of open elements with the strict or
/// the tag-soup recovery rules, reads references, comments, declarations and marked sections, and translates the
/// document's charset on the way. Any bytes at all are accepted, and the events do not depend on where the input is
/// cut.
#pragma once

#include "library/markup/HTMLDTD.h"
#include "library/streams/HTStream.h"

struct HTParentAnchor;

/// The tokenizer, of class "SGMLParser", in front of `target`, which it owns and ends with itself.
HTStreamPtr SGML_begin(const HTDTD &dtd, HTParentAnchor *anchor, HTStructuredPtr target);

/// Characters read since the last `SGML_begin`, plus 1 in the source view: the source offset of a new anchor.
int SGML_charCount();

/// The trace name of a tokenizer state, or "?".
const char *SGML_stateName(int state);

/// Internal character codes that the tokenizer sends with put_character.
enum : char {
    HT_NON_BREAK_SPACE = 1,
    HT_EN_SPACE = 2,
    LY_SOFT_HYPHEN = 7,
};
