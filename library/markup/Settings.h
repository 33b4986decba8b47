/// The settings that the tokenizer and its streams read.
#pragma once

namespace setting {

/// Parse with the tag-soup rules instead of the strict ones.
inline int tagsoup = 0;
/// A double-quoted attribute value also ends at ">".
inline bool soft_dquotes = false;
/// A comment ends at its first ">".
inline bool historical_comments = false;
/// A comment ends at "-->" however many "--" it holds.
inline bool minimal_comments = false;
/// Bytes and references 128 to 159 of ISO-8859-1 and US-ASCII documents are read as the Windows code page.
inline bool html5_charsets = false;
/// "/>" in an XHTML document ends an element that would be empty.
inline bool xhtml_parsing = false;
/// The source is shown parsed and regenerated.
inline bool preparsed = false;
/// The case of tag names in the source view: 0 lower, 1 as written, 2 upper.
inline int htmlsrc_tagname_xform = 2;
/// The case of attribute names in the source view: 0 lower, 1 as written, 2 upper.
inline int htmlsrc_attrname_xform = 2;

} // namespace setting
