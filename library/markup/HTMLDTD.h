/// The HTML vocabulary that the tokenizer recognises and every structured stream receives: one row per element with
/// its attributes, content model, class and nesting masks, and the Latin-1 entity names. Start and end tags travel
/// between the tokenizer and its targets as element and attribute numbers, the row and list positions here.
#pragma once

#include "library/markup/HTMLElements.h"

#include <string_view>

class HTStructured;

/// What the tokenizer does with the content of an element.
enum HTMLContent : int {
    /// Never pushed on the element stack.
    CONTENT_EMPTY = 0,
    /// All text up to the element's own end tag is characters; "&" is not special.
    CONTENT_LITERAL = 1,
    /// As literal.
    CONTENT_CDATA = 2,
    /// As literal, but "<!" inside still opens a comment or declaration.
    CONTENT_SCRIPT = 3,
    /// Tags and entity references are recognised.
    CONTENT_RCDATA = 4,
    /// Text and elements; a "zwnj" reference becomes a WBR element.
    CONTENT_MIXED = 5,
    /// Elements only; for the tokenizer as rcdata.
    CONTENT_ELEMENT = 6,
    /// Text with references; "<" counts only for the element's own end tag, or for any tag in an element that may
    /// omit its end or guards its content.
    CONTENT_PCDATA = 7,
};

/// Row flags.
enum : unsigned {
    /// An open element of this kind is closed silently when a tag needs it closed.
    TAG_OMIT_END = 0x01,
    /// Strict parsing: a stray end tag is ignored where the innermost element could contain this one.
    TAG_IGNORE_STRAY_END = 0x02,
    /// Strict parsing: an invalid start tag without attributes, before anything was closed for it, is an end tag.
    TAG_START_AS_END = 0x04,
    /// While innermost, a start tag that it may not contain is ignored instead of closing it.
    TAG_GUARD_CONTENT = 0x08,
    /// A container even where its content model is empty: "<B/" still ends it, and style stacks hold it.
    TAG_STYLE_CONTAINER = 0x10,
    /// Text directly inside goes on in the bytes as received.
    TAG_RAW_CONTENT = 0x20,
    /// No-break space, soft hyphen and wide spaces stay characters inside.
    TAG_KEEP_SPACES = 0x40,
};

/// The bit of the nesting masks that stands for another instance of the same element.
constexpr unsigned HTML_SAME_ELEMENT = 0x80000;

/// Attribute types.
enum HTAttrType : int {
    HTMLA_PLAIN = 0,
    /// Every ID, and NAME of A, APPLET, EMBED and MAP.
    HTMLA_ID = 1,
    HTMLA_URL = 2,
    HTMLA_CLASS = 4,
    /// ROLE of NOTE; nothing reads it.
    HTMLA_ROLE = 8,
};

struct HTAttr {
    /// Upper case.
    const char *name;
    int type = HTMLA_PLAIN;
};

/// One element row.
struct HTTag {
    /// Upper case; NULL for the unknown-tag row.
    const char *name;
    int name_len;
    /// 0 where the text model writes the internal no-break-space code as an ordinary blank.
    int keeps_nbsp;
    /// In byte order of the names.
    const HTAttr *attributes;
    int number_of_attributes;
    /// The attribute groups the list is made of, for the reader of the tables.
    const char *attr_groups;
    int contents;
    /// One bit.
    unsigned tagclass;
    /// Classes this element may contain directly, and after other elements were closed for the new one.
    unsigned contains, icontains;
    /// Classes of elements that may contain this one directly, and indirectly.
    unsigned contained, icontained;
    /// Classes of open elements that a tag of this element may force closed.
    unsigned canclose;
    unsigned flags;
    /// The element number: the row's index, `HTML_OBJECT` for the second OBJECT row, -1 for a row of no element
    /// (which sets it: the live table has no initialiser, so that it stays in zeroed memory).
    int number;

    std::string_view nameView() const { return name ? std::string_view(name, name_len) : std::string_view(); }
    bool has(unsigned flag) const { return (flags & flag) != 0; }
};

/// The document type record.
struct HTDTD {
    /// The live rows.
    HTTag *tags;
    /// Name lookup covers these rows; the last row is reached only as the second OBJECT row.
    int number_of_tags;
    /// In byte order, with a NULL after the last.
    const char *const *entity_names;
    int number_of_entities;
};

/// Rows in the live table, the second OBJECT row included.
constexpr int HTML_ALL_ELEMENTS = 127;
/// Rows that can be found by name.
constexpr int HTML_ELEMENTS = 126;
constexpr int HTML_ENTITIES = 112;
/// More than the longest attribute list, so that the tokenizer's arrays have a slot for each attribute.
constexpr int MAX_ATTRIBUTES = 36;

/// The HTML DTD. Its rows are those of the set last chosen with `HTMLDTD_select`.
extern const HTDTD HTML_dtd;

/// The row of every name that begins with a letter but is no element: no name, no attributes, empty content.
extern const HTTag HTML_unknownTag;

/// Copies the strict (non-zero) or the tag-soup row set over the live table and returns it.
HTTag *HTMLDTD_select(int strict);

/// The row of an element name in any case, the unknown-tag row for other names that begin with a letter, else NULL.
const HTTag *SGML_findTag(const HTDTD &dtd, std::string_view name);

/// Whether `tag` may stand inside `parent`, directly or after other elements were closed for it. True when either is
/// missing.
bool SGML_mayContain(const HTTag *tag, const HTTag *parent, bool direct);

/// The position of an attribute name, in any case, in the row's list, or -1.
int HTMLDTD_attributeNumber(const HTTag &tag, std::string_view name);

/// The element number of a row, -1 for none.
inline int HTMLDTD_elementNumber(const HTTag *tag) { return tag ? tag->number : -1; }

/// Sends an A start tag: NAME when `name` is given and not empty, HREF when `href` is given.
void HTMLDTD_startAnchor(HTStructured &target, const char *name, const char *href);

/// As `HTMLDTD_startAnchor`, but HREF only when not empty, TYPE when not empty, and the given tag charset.
void HTMLDTD_startTypedAnchor(HTStructured &target, const char *name, const char *href, const char *type,
                              int tag_charset);

/// Sends an ISINDEX start tag: PROMPT when given and not empty, HREF when given.
void HTMLDTD_startIsIndex(HTStructured &target, const char *prompt, const char *href);
