// The element table: one row for each element, with the content model of both parsing modes, from which the live
// table is copied.
#include "library/markup/HTMLDTD.h"

#include "base/HTString.h"
#include "base/Trace.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <span>

namespace {

// Describes the elements in constant rows and answers three questions from them: which row a tag
// name stands for, at which position an attribute stands, and whether one element may stand inside
// another. `HTMLDTD_select` copies the rows into the live table for one of two parsing modes and
// has to run before the first search, since `HTML_dtd` points at that table. The searches bisect
// sorted names, after trying small caches of spellings found lately. Those caches point into the
// live table and the attribute arrays, which stay where they are when the mode changes.
struct ElementRow {
    // Written in upper case: the build-time check orders names by plain bytes while the search
    // ignores case, and the two orders agree only as long as no lower-case letter appears in a
    // table.
    const char *name;
    int keeps_nbsp;
    // A view of one of the constant arrays below, which several rows may share. `liveRow` splits
    // it into a pointer and a count, and the pointer later identifies the table in the attribute
    // cache.
    std::span<const HTAttr> attributes;
    const char *attr_groups;
    // The strict and the tag-soup content model stand side by side, and `liveRow` copies just one
    // of them. For A that is CONTENT_MIXED in strict mode and CONTENT_EMPTY in the other.
    // Everything else in a row is the same in both modes.
    HTMLContent strict;
    HTMLContent tagsoup;
    // The number of a bit, not a mask: `liveRow` shifts 1 by it to get the class of the element.
    // LI has 10 and so the class 0x400. Elements with the same number are treated alike by the
    // masks of other rows.
    int classBit;
    // Sets of class bits. The first two say what this element accepts inside it, the next two
    // where it may itself stand; the names with a leading i are for containment that is not
    // direct. `SGML_mayContain` needs both sides to agree, so a new permission has to be entered
    // in the parent's row and in the child's. `canclose` is only copied to the live table here.
    unsigned contains, icontains, contained, icontained, canclose;
    unsigned flags;
};

// clang-format off
constexpr HTAttr aAttributes[] = {
    {"ACCESSKEY"}, {"CHARSET"}, {"CLASS", 4}, {"CLEAR"}, {"COORDS"}, {"DIR"}, {"HREF", 2}, {"HREFLANG"}, {"ID", 1},
    {"ISMAP"}, {"LANG"}, {"MD"}, {"NAME", 1}, {"NOTAB"}, {"ONBLUR"}, {"ONFOCUS"}, {"REL"}, {"REV"}, {"SHAPE"},
    {"STYLE"}, {"TABINDEX"}, {"TARGET"}, {"TITLE"}, {"TYPE"}, {"URN"},
};
// The table that most plain text elements share. The number of an attribute is its position, here
// CLASS 0, CLEAR 1, DIR 2, ID 3, LANG 4, STYLE 5 and TITLE 6, so inserting a name renumbers each
// one after it, for every element that uses the table.
constexpr HTAttr genAttributes[] = {
    {"CLASS", 4}, {"CLEAR"}, {"DIR"}, {"ID", 1}, {"LANG"}, {"STYLE"}, {"TITLE"},
};
// The general table with NOWRAP put in its sorted place, which moves STYLE from 5 to 6 and TITLE
// from 6 to 7. A number is therefore only meaningful together with the table it was found in.
constexpr HTAttr addressAttributes[] = {
    {"CLASS", 4}, {"CLEAR"}, {"DIR"}, {"ID", 1}, {"LANG"}, {"NOWRAP"}, {"STYLE"}, {"TITLE"},
};
constexpr HTAttr appletAttributes[] = {
    {"ALIGN"}, {"ALT"}, {"CLASS", 4}, {"CLEAR"}, {"CODE"}, {"CODEBASE", 2}, {"DIR"}, {"DOWNLOAD"}, {"HEIGHT"},
    {"HSPACE"}, {"ID", 1}, {"LANG"}, {"NAME", 1}, {"STYLE"}, {"TITLE"}, {"VSPACE"}, {"WIDTH"},
};
constexpr HTAttr areaAttributes[] = {
    {"ACCESSKEY"}, {"ALT"}, {"CLASS", 4}, {"CLEAR"}, {"COORDS"}, {"DIR"}, {"HREF", 2}, {"ID", 1}, {"LANG"},
    {"NOHREF"}, {"NOTAB"}, {"ONBLUR"}, {"ONFOCUS"}, {"SHAPE"}, {"STYLE"}, {"TABINDEX"}, {"TARGET"}, {"TITLE"},
};
// As long as `genAttributes`, with seven entries, but numbered differently: ID is 2 here and 3
// there. Equal lengths lead to the same cache slot for the same spelling, which is why the cache
// also compares the address of the table.
constexpr HTAttr gen5Attributes[] = {
    {"CLASS", 4}, {"DIR"}, {"ID", 1}, {"LANG"}, {"ROLE"}, {"STYLE"}, {"TITLE"},
};
constexpr HTAttr baseAttributes[] = {
    {"CLASS", 4}, {"HREF", 2}, {"ID", 1}, {"STYLE"}, {"TARGET"}, {"TITLE"},
};
constexpr HTAttr fontAttributes[] = {
    {"CLASS", 4}, {"CLEAR"}, {"COLOR"}, {"DIR"}, {"END"}, {"FACE"}, {"ID", 1}, {"LANG"}, {"SIZE"}, {"STYLE"},
    {"TITLE"},
};
constexpr HTAttr bgsoundAttributes[] = {
    {"CLASS", 4}, {"CLEAR"}, {"DIR"}, {"ID", 1}, {"LANG"}, {"LOOP"}, {"SRC", 2}, {"STYLE"}, {"TITLE"},
};
constexpr HTAttr bqAttributes[] = {
    {"CITE", 2}, {"CLASS", 4}, {"CLEAR"}, {"DIR"}, {"ID", 1}, {"LANG"}, {"NOWRAP"}, {"STYLE"}, {"TITLE"},
};
constexpr HTAttr bodyAttributes[] = {
    {"ALINK"}, {"BACKGROUND", 2}, {"BGCOLOR"}, {"CLASS", 4}, {"CLEAR"}, {"DIR"}, {"ID", 1}, {"LANG"}, {"LINK"},
    {"ONLOAD"}, {"ONUNLOAD"}, {"STYLE"}, {"TEXT"}, {"TITLE"}, {"VLINK"},
};
constexpr HTAttr bodytextAttributes[] = {
    {"CLASS", 4}, {"CLEAR"}, {"DATA"}, {"DIR"}, {"ID", 1}, {"LANG"}, {"NAME"}, {"OBJECT"}, {"REF"}, {"STYLE"},
    {"TITLE"}, {"TYPE"}, {"VALUE"}, {"VALUETYPE"},
};
constexpr HTAttr buttonAttributes[] = {
    {"ACCESSKEY"}, {"CLASS", 4}, {"CLEAR"}, {"DIR"}, {"DISABLED"}, {"ID", 1}, {"LANG"}, {"NAME"}, {"ONBLUR"},
    {"ONFOCUS"}, {"READONLY"}, {"STYLE"}, {"TABINDEX"}, {"TITLE"}, {"TYPE"}, {"VALUE"},
};
constexpr HTAttr captionAttributes[] = {
    {"ACCESSKEY"}, {"ALIGN"}, {"CLASS", 4}, {"CLEAR"}, {"DIR"}, {"ID", 1}, {"LANG"}, {"STYLE"}, {"TITLE"},
};
constexpr HTAttr divAttributes[] = {
    {"ALIGN"}, {"CLASS", 4}, {"CLEAR"}, {"DIR"}, {"ID", 1}, {"LANG"}, {"STYLE"}, {"TITLE"},
};
constexpr HTAttr colAttributes[] = {
    {"ALIGN"}, {"CHAR"}, {"CHAROFF"}, {"CLASS", 4}, {"CLEAR"}, {"DIR"}, {"ID", 1}, {"LANG"}, {"SPAN"}, {"STYLE"},
    {"TITLE"}, {"VALIGN"}, {"WIDTH"},
};
constexpr HTAttr delAttributes[] = {
    {"CITE"}, {"CLASS", 4}, {"DATETIME"}, {"DIR"}, {"ID", 1}, {"LANG"}, {"STYLE"}, {"TITLE"},
};
// Shared by UL, DIR and MENU, while OL has a table of its own. TYPE is at position 12 here and at
// 11 in `olAttributes`, so code that handles both kinds of list cannot use one number for it.
constexpr HTAttr ulAttributes[] = {
    {"CLASS", 4}, {"CLEAR"}, {"COMPACT"}, {"DINGBAT"}, {"DIR"}, {"ID", 1}, {"LANG"}, {"MD"}, {"PLAIN"}, {"SRC", 2},
    {"STYLE"}, {"TITLE"}, {"TYPE"}, {"WRAP"},
};
constexpr HTAttr dlAttributes[] = {
    {"CLASS", 4}, {"CLEAR"}, {"COMPACT"}, {"DIR"}, {"ID", 1}, {"LANG"}, {"STYLE"}, {"TITLE"},
};
constexpr HTAttr embedAttributes[] = {
    {"ALIGN"}, {"ALT"}, {"BORDER"}, {"CLASS", 4}, {"CLEAR"}, {"DIR"}, {"HEIGHT"}, {"ID", 1}, {"IMAGEMAP"}, {"ISMAP"},
    {"LANG"}, {"MD"}, {"NAME", 1}, {"NOFLOW"}, {"PARAMS"}, {"SRC", 2}, {"STYLE"}, {"TITLE"}, {"UNITS"}, {"USEMAP"},
    {"WIDTH"},
};
constexpr HTAttr figAttributes[] = {
    {"ALIGN"}, {"BORDER"}, {"CLASS", 4}, {"CLEAR"}, {"DIR"}, {"HEIGHT"}, {"ID", 1}, {"IMAGEMAP"}, {"ISOBJECT"},
    {"LANG"}, {"MD"}, {"NOFLOW"}, {"SRC", 2}, {"STYLE"}, {"TITLE"}, {"UNITS"}, {"WIDTH"},
};
// A name that is the beginning of another comes first, as ACCEPT does before ACCEPT-CHARSET,
// because the shorter of two otherwise equal strings compares as less.
constexpr HTAttr formAttributes[] = {
    {"ACCEPT"}, {"ACCEPT-CHARSET"}, {"ACTION", 2}, {"CLASS", 4}, {"CLEAR"}, {"DIR"}, {"ENCTYPE"}, {"ID", 1},
    {"LANG"}, {"METHOD"}, {"ONRESET"}, {"ONSUBMIT"}, {"SCRIPT"}, {"STYLE"}, {"SUBJECT"}, {"TARGET"}, {"TITLE"},
};
constexpr HTAttr frameAttributes[] = {
    {"CLASS", 4}, {"FRAMEBORDER"}, {"ID", 1}, {"LONGDESC", 2}, {"MARGINHEIGHT"}, {"MARGINWIDTH"}, {"NAME"},
    {"NORESIZE"}, {"SCROLLING"}, {"SRC", 2}, {"STYLE"}, {"TITLE"},
};
constexpr HTAttr framesetAttributes[] = {
    {"COLS"}, {"ONLOAD"}, {"ONUNLOAD"}, {"ROWS"},
};
// One table for H1 to H6, so a position remembered for one heading also answers for the other
// five.
constexpr HTAttr hAttributes[] = {
    {"ALIGN"}, {"CLASS", 4}, {"CLEAR"}, {"DINGBAT"}, {"DIR"}, {"ID", 1}, {"LANG"}, {"MD"}, {"NOWRAP"}, {"SEQNUM"},
    {"SKIP"}, {"SRC", 2}, {"STYLE"}, {"TITLE"},
};
constexpr HTAttr hrAttributes[] = {
    {"ALIGN"}, {"CLASS", 4}, {"CLEAR"}, {"DIR"}, {"ID", 1}, {"LANG"}, {"MD"}, {"NOSHADE"}, {"SIZE"}, {"SRC", 2},
    {"STYLE"}, {"TITLE"}, {"WIDTH"},
};
constexpr HTAttr iframeAttributes[] = {
    {"ALIGN"}, {"CLASS", 4}, {"FRAMEBORDER"}, {"HEIGHT"}, {"ID", 1}, {"LONGDESC", 2}, {"MARGINHEIGHT"},
    {"MARGINWIDTH"}, {"NAME"}, {"SCROLLING"}, {"SRC", 2}, {"STYLE"}, {"TITLE"}, {"WIDTH"},
};
constexpr HTAttr imgAttributes[] = {
    {"ALIGN"}, {"ALT"}, {"BORDER"}, {"CLASS", 4}, {"CLEAR"}, {"DIR"}, {"HEIGHT"}, {"HSPACE"}, {"ID", 1}, {"ISMAP"},
    {"ISOBJECT"}, {"LANG"}, {"LONGDESC", 2}, {"MD"}, {"NAME"}, {"SRC", 2}, {"STYLE"}, {"TITLE"}, {"UNITS"},
    {"USEMAP", 2}, {"VSPACE"}, {"WIDTH"},
};
// The longest table, with 35 entries: a bisection takes at most six comparisons, and its positions
// fit easily in the `short` of `FoundAttribute`.
constexpr HTAttr inputAttributes[] = {
    {"ACCEPT"}, {"ACCEPT-CHARSET"}, {"ACCESSKEY"}, {"ALIGN"}, {"ALT"}, {"CHECKED"}, {"CLASS", 4}, {"CLEAR"}, {"DIR"},
    {"DISABLED"}, {"ERROR"}, {"HEIGHT"}, {"ID", 1}, {"ISMAP"}, {"LANG"}, {"MAX"}, {"MAXLENGTH"}, {"MD"}, {"MIN"},
    {"NAME"}, {"NOTAB"}, {"ONBLUR"}, {"ONCHANGE"}, {"ONFOCUS"}, {"ONSELECT"}, {"READONLY"}, {"SIZE"}, {"SRC", 2},
    {"STYLE"}, {"TABINDEX"}, {"TITLE"}, {"TYPE"}, {"USEMAP"}, {"VALUE"}, {"WIDTH"},
};
constexpr HTAttr isindexAttributes[] = {
    {"ACTION", 2}, {"CLASS", 4}, {"DIR"}, {"HREF", 2}, {"ID", 1}, {"LANG"}, {"PROMPT"}, {"STYLE"}, {"TITLE"},
};
constexpr HTAttr keygenAttributes[] = {
    {"CHALLENGE"}, {"CLASS", 4}, {"DIR"}, {"ID", 1}, {"LANG"}, {"NAME"}, {"STYLE"}, {"TITLE"},
};
constexpr HTAttr labelAttributes[] = {
    {"ACCESSKEY"}, {"CLASS", 4}, {"CLEAR"}, {"DIR"}, {"FOR"}, {"ID", 1}, {"LANG"}, {"ONBLUR"}, {"ONFOCUS"},
    {"STYLE"}, {"TITLE"},
};
constexpr HTAttr liAttributes[] = {
    {"CLASS", 4}, {"CLEAR"}, {"DINGBAT"}, {"DIR"}, {"ID", 1}, {"LANG"}, {"MD"}, {"SKIP"}, {"SRC", 2}, {"STYLE"},
    {"TITLE"}, {"TYPE"}, {"VALUE"},
};
constexpr HTAttr linkAttributes[] = {
    {"CHARSET"}, {"CLASS", 4}, {"DIR"}, {"HREF", 2}, {"HREFLANG"}, {"ID", 1}, {"LANG"}, {"MEDIA"}, {"REL"}, {"REV"},
    {"STYLE"}, {"TARGET"}, {"TITLE"}, {"TYPE"},
};
constexpr HTAttr mapAttributes[] = {
    {"CLASS", 4}, {"CLEAR"}, {"DIR"}, {"ID", 1}, {"LANG"}, {"NAME", 1}, {"STYLE"}, {"TITLE"},
};
constexpr HTAttr mathAttributes[] = {
    {"BOX"}, {"CLASS", 4}, {"CLEAR"}, {"DIR"}, {"ID", 1}, {"LANG"}, {"STYLE"}, {"TITLE"},
};
// One of the tables without CLASS, ID or STYLE, like those of FRAMESET and NEXTID. Looking up such
// a name for these elements gives -1, so a caller cannot take even the common attributes for
// granted.
constexpr HTAttr metaAttributes[] = {
    {"CHARSET"}, {"CONTENT"}, {"HTTP-EQUIV"}, {"NAME"}, {"SCHEME"},
};
constexpr HTAttr nextidAttributes[] = {
    {"N"},
};
// The second value belongs to the entry and not to the name: ROLE carries 8 here and none in
// `gen5Attributes`, just as NAME carries 1 in `aAttributes` and none in `bodytextAttributes`.
// Copying an entry from one table to another therefore needs a look at that value.
constexpr HTAttr noteAttributes[] = {
    {"CLASS", 4}, {"CLEAR"}, {"DIR"}, {"ID", 1}, {"LANG"}, {"MD"}, {"ROLE", 8}, {"SRC", 2}, {"STYLE"}, {"TITLE"},
};
// Used by both OBJECT rows, so an attribute keeps its number whichever of the two is in use.
constexpr HTAttr objectAttributes[] = {
    {"ALIGN"}, {"ARCHIVE"}, {"BORDER"}, {"CLASS", 4}, {"CLASSID", 2}, {"CODEBASE", 2}, {"CODETYPE"}, {"DATA", 2},
    {"DECLARE"}, {"DIR"}, {"HEIGHT"}, {"HSPACE"}, {"ID", 1}, {"ISMAP"}, {"LANG"}, {"NAME"}, {"NOTAB"}, {"SHAPES"},
    {"STANDBY"}, {"STYLE"}, {"TABINDEX"}, {"TITLE"}, {"TYPE"}, {"USEMAP", 2}, {"VSPACE"}, {"WIDTH"},
};
constexpr HTAttr olAttributes[] = {
    {"CLASS", 4}, {"CLEAR"}, {"COMPACT"}, {"CONTINUE"}, {"DIR"}, {"ID", 1}, {"LANG"}, {"SEQNUM"}, {"START"},
    {"STYLE"}, {"TITLE"}, {"TYPE"},
};
constexpr HTAttr optionAttributes[] = {
    {"CLASS", 4}, {"CLEAR"}, {"DIR"}, {"DISABLED"}, {"ERROR"}, {"ID", 1}, {"LABEL"}, {"LANG"}, {"SELECTED"},
    {"SHAPE"}, {"STYLE"}, {"TITLE"}, {"VALUE"},
};
constexpr HTAttr overlayAttributes[] = {
    {"CLASS", 4}, {"HEIGHT"}, {"ID", 1}, {"IMAGEMAP"}, {"MD"}, {"SRC", 2}, {"STYLE"}, {"TITLE"}, {"UNITS"},
    {"WIDTH"}, {"X"}, {"Y"},
};
constexpr HTAttr pAttributes[] = {
    {"ALIGN"}, {"CLASS", 4}, {"CLEAR"}, {"DIR"}, {"ID", 1}, {"LANG"}, {"NOWRAP"}, {"STYLE"}, {"TITLE"},
};
// Holds ACCEPT-ENCODING, the longest name in these tables with 15 characters, which still fits in
// the 16 bytes of a `Spelling`.
constexpr HTAttr paramAttributes[] = {
    {"ACCEPT"}, {"ACCEPT-CHARSET"}, {"ACCEPT-ENCODING"}, {"CLASS", 4}, {"CLEAR"}, {"DATA"}, {"DIR"}, {"ID", 1},
    {"LANG"}, {"NAME"}, {"OBJECT"}, {"REF"}, {"STYLE"}, {"TITLE"}, {"TYPE"}, {"VALUE"}, {"VALUEREF"}, {"VALUETYPE"},
};
constexpr HTAttr qAttributes[] = {
    {"CITE", 2}, {"CLASS", 4}, {"CLEAR"}, {"DIR"}, {"ID", 1}, {"LANG"}, {"STYLE"}, {"TITLE"},
};
constexpr HTAttr scriptAttributes[] = {
    {"CHARSET"}, {"CLASS", 4}, {"CLEAR"}, {"DEFER"}, {"DIR"}, {"EVENT"}, {"FOR"}, {"ID", 1}, {"LANG"}, {"LANGUAGE"},
    {"NAME"}, {"SCRIPTENGINE"}, {"SRC", 2}, {"STYLE"}, {"TITLE"}, {"TYPE"},
};
constexpr HTAttr selectAttributes[] = {
    {"ALIGN"}, {"CLASS", 4}, {"CLEAR"}, {"DIR"}, {"DISABLED"}, {"ERROR"}, {"HEIGHT"}, {"ID", 1}, {"LANG"}, {"MD"},
    {"MULTIPLE"}, {"NAME"}, {"NOTAB"}, {"ONBLUR"}, {"ONCHANGE"}, {"ONFOCUS"}, {"SIZE"}, {"STYLE"}, {"TABINDEX"},
    {"TITLE"}, {"UNITS"}, {"WIDTH"},
};
constexpr HTAttr styleAttributes[] = {
    {"CLASS", 4}, {"DIR"}, {"ID", 1}, {"LANG"}, {"MEDIA"}, {"NOTATION"}, {"STYLE"}, {"TITLE"}, {"TYPE"},
};
constexpr HTAttr tabAttributes[] = {
    {"ALIGN"}, {"CLASS", 4}, {"CLEAR"}, {"DIR"}, {"DP"}, {"ID", 1}, {"INDENT"}, {"LANG"}, {"STYLE"}, {"TITLE"},
    {"TO"},
};
constexpr HTAttr tableAttributes[] = {
    {"ALIGN"}, {"BACKGROUND", 2}, {"BORDER"}, {"CELLPADDING"}, {"CELLSPACING"}, {"CLASS", 4}, {"CLEAR"}, {"COLS"},
    {"COLSPEC"}, {"DIR"}, {"DP"}, {"FRAME"}, {"ID", 1}, {"LANG"}, {"NOFLOW"}, {"NOWRAP"}, {"RULES"}, {"STYLE"},
    {"SUMMARY"}, {"TITLE"}, {"UNITS"}, {"WIDTH"},
};
// Serves TR and also the row groups TBODY, TFOOT and THEAD; a change made for one of them reaches
// all four.
constexpr HTAttr trAttributes[] = {
    {"ALIGN"}, {"CHAR"}, {"CHAROFF"}, {"CLASS", 4}, {"CLEAR"}, {"DIR"}, {"DP"}, {"ID", 1}, {"LANG"}, {"NOWRAP"},
    {"STYLE"}, {"TITLE"}, {"VALIGN"},
};
constexpr HTAttr tdAttributes[] = {
    {"ABBR"}, {"ALIGN"}, {"AXES"}, {"AXIS"}, {"BACKGROUND", 2}, {"CHAR"}, {"CHAROFF"}, {"CLASS", 4}, {"CLEAR"},
    {"COLSPAN"}, {"DIR"}, {"DP"}, {"HEADERS"}, {"HEIGHT"}, {"ID", 1}, {"LANG"}, {"NOWRAP"}, {"ROWSPAN"}, {"SCOPE"},
    {"STYLE"}, {"TITLE"}, {"VALIGN"}, {"WIDTH"},
};
constexpr HTAttr textareaAttributes[] = {
    {"ACCEPT-CHARSET"}, {"ACCESSKEY"}, {"ALIGN"}, {"CLASS", 4}, {"CLEAR"}, {"COLS"}, {"DIR"}, {"DISABLED"},
    {"ERROR"}, {"ID", 1}, {"LANG"}, {"NAME"}, {"NOTAB"}, {"ONBLUR"}, {"ONCHANGE"}, {"ONFOCUS"}, {"ONSELECT"},
    {"READONLY"}, {"ROWS"}, {"STYLE"}, {"TABINDEX"}, {"TITLE"},
};

// The index of a row becomes the number of its element, so moving or inserting a row renumbers the
// ones behind it. The rows up to XMP are sorted for the bisection. The second OBJECT at the end
// breaks that order and must stay outside the first HTML_ELEMENTS rows, where a search by name
// does not reach it. It differs from the first in having mixed instead of literal content and
// TAG_GUARD_CONTENT instead of TAG_RAW_CONTENT.
constexpr ElementRow elementRows[HTML_ALL_ELEMENTS] = {
    {"A", 1, aAttributes, "core, events, i18n, A",
     CONTENT_MIXED, CONTENT_EMPTY, 3, 0x0B007, 0x0FF17, 0x37787, 0x77BA7, 0x8604F, TAG_START_AS_END | TAG_STYLE_CONTAINER},
    {"ABBR", 1, genAttributes, "core, events, i18n, GEN",
     CONTENT_MIXED, CONTENT_MIXED, 1, 0x8B04F, 0x8FFFF, 0xA778F, 0xF7FBF, 0x00003, 0},
    {"ACRONYM", 1, genAttributes, "core, events, i18n, GEN",
     CONTENT_MIXED, CONTENT_MIXED, 1, 0x8B04F, 0x8FFFF, 0xA778F, 0xF7FBF, 0x00003, 0},
    {"ADDRESS", 1, addressAttributes, "core, i18n, ADDRESS",
     CONTENT_MIXED, CONTENT_MIXED, 9, 0x0F14F, 0x8FFFF, 0x36680, 0xB6FAF, 0x80317, 0},
    {"APPLET", 1, appletAttributes, "align, core, i18n, APPLET",
     CONTENT_MIXED, CONTENT_MIXED, 13, 0x0B0CF, 0x8FFFF, 0x37F9F, 0xB7FBF, 0x8300F, 0},
    {"AREA", 1, areaAttributes, "core, events, i18n, AREA",
     CONTENT_EMPTY, CONTENT_EMPTY, 15, 0x00000, 0x00000, 0x08000, 0x3FFFF, 0x00F1F, TAG_OMIT_END},
    {"ARTICLE", 1, gen5Attributes, "core, events, i18n, GEN5",
     CONTENT_MIXED, CONTENT_MIXED, 9, 0x8FBCF, 0x8FFFF, 0xB66A0, 0xB7FFF, 0x8031F, TAG_START_AS_END},
    {"ASIDE", 1, gen5Attributes, "core, events, i18n, GEN5",
     CONTENT_MIXED, CONTENT_MIXED, 9, 0x8FBCF, 0x8FFFF, 0xB66A0, 0xB7FFF, 0x8031F, TAG_START_AS_END},
    {"AU", 1, genAttributes, "core, events, i18n, GEN",
     CONTENT_MIXED, CONTENT_MIXED, 1, 0x8B04F, 0x8FFFF, 0xA778F, 0xF7FBF, 0x00003, 0},
    {"AUTHOR", 1, genAttributes, "core, events, i18n, GEN",
     CONTENT_MIXED, CONTENT_MIXED, 1, 0x8B04F, 0x8FFFF, 0xA778F, 0xF7FBF, 0x00003, 0},
    {"B", 1, genAttributes, "core, events, i18n, GEN",
     CONTENT_MIXED, CONTENT_EMPTY, 0, 0x8B04F, 0xAFFFF, 0xA778F, 0xF7FBF, 0x00001, TAG_START_AS_END | TAG_STYLE_CONTAINER},
    {"BANNER", 0, genAttributes, "core, events, i18n, GEN",
     CONTENT_MIXED, CONTENT_MIXED, 9, 0x0FB8F, 0x0FFFF, 0x30000, 0x30000, 0x8031F, 0},
    {"BASE", 1, baseAttributes, "core, BASE",
     CONTENT_EMPTY, CONTENT_EMPTY, 18, 0x00000, 0x00000, 0x50000, 0x50000, 0x8000F, TAG_OMIT_END},
    {"BASEFONT", 1, fontAttributes, "core, i18n, FONT",
     CONTENT_EMPTY, CONTENT_EMPTY, 12, 0x00000, 0x00000, 0x377AF, 0x37FAF, 0x8F000, TAG_OMIT_END},
    {"BDO", 1, genAttributes, "core, events, i18n, GEN",
     CONTENT_MIXED, CONTENT_MIXED, 8, 0x0B04F, 0x8FFFF, 0x36680, 0xB6FAF, 0x0033F, 0},
    {"BGSOUND", 1, bgsoundAttributes, "core, i18n, BGSOUND",
     CONTENT_EMPTY, CONTENT_EMPTY, 12, 0x00000, 0x00000, 0x777AF, 0x77FAF, 0x8730F, TAG_OMIT_END},
    {"BIG", 1, genAttributes, "core, events, i18n, GEN",
     CONTENT_MIXED, CONTENT_MIXED, 0, 0x8B04F, 0x8FFFF, 0xA778F, 0xF7FBF, 0x00001, TAG_START_AS_END | TAG_STYLE_CONTAINER},
    {"BLINK", 1, genAttributes, "core, events, i18n, GEN",
     CONTENT_MIXED, CONTENT_EMPTY, 0, 0x8B04F, 0x8FFFF, 0xA778F, 0xF7FAF, 0x00001, TAG_START_AS_END | TAG_STYLE_CONTAINER},
    {"BLOCKQUOTE", 1, bqAttributes, "core, i18n, BQ",
     CONTENT_MIXED, CONTENT_MIXED, 9, 0xAFBCF, 0xAFFFF, 0xB6680, 0xB6FAF, 0x8031F, 0},
    {"BODY", 1, bodyAttributes, "bgcolor, core, i18n, BODY",
     CONTENT_MIXED, CONTENT_MIXED, 17, 0x2FB8F, 0x2FFFF, 0x30000, 0x30000, 0xDFF7F, TAG_OMIT_END | TAG_IGNORE_STRAY_END},
    {"BODYTEXT", 1, bodytextAttributes, "core, i18n, BODYTEXT",
     CONTENT_MIXED, CONTENT_MIXED, 17, 0x0FB8F, 0xAFFFF, 0x30200, 0xB7FAF, 0x8F17F, TAG_OMIT_END | TAG_IGNORE_STRAY_END},
    {"BQ", 1, bqAttributes, "core, i18n, BQ",
     CONTENT_MIXED, CONTENT_MIXED, 9, 0xAFBCF, 0xAFFFF, 0xB6680, 0xB6FAF, 0x8031F, 0},
    {"BR", 1, genAttributes, "core, events, i18n, GEN",
     CONTENT_EMPTY, CONTENT_EMPTY, 12, 0x00000, 0x00000, 0x377BF, 0x77FBF, 0x8101F, TAG_OMIT_END},
    {"BUTTON", 1, buttonAttributes, "core, events, i18n, BUTTON",
     CONTENT_MIXED, CONTENT_MIXED, 13, 0x0BB07, 0x0FF37, 0x0378F, 0x37FBF, 0x8115F, 0},
    {"CAPTION", 1, captionAttributes, "align, core, events, i18n, CAPTION",
     CONTENT_MIXED, CONTENT_MIXED, 8, 0x0B04F, 0x8FFFF, 0x06A00, 0xB6FA7, 0x8035F, 0},
    {"CENTER", 1, divAttributes, "align, core, i18n, DIV",
     CONTENT_MIXED, CONTENT_MIXED, 9, 0x8FBCF, 0x8FFFF, 0xB6680, 0xB6FA7, 0x8071F, 0},
    {"CITE", 1, genAttributes, "core, events, i18n, GEN",
     CONTENT_MIXED, CONTENT_EMPTY, 1, 0x8B04F, 0x8FFFF, 0xA778F, 0xF7FBF, 0x00002, TAG_STYLE_CONTAINER},
    {"CODE", 1, genAttributes, "core, events, i18n, GEN",
     CONTENT_MIXED, CONTENT_MIXED, 1, 0x8B04F, 0x8FFFF, 0xA778F, 0xF7FBF, 0x00002, 0},
    {"COL", 1, colAttributes, "cellalign, core, events, i18n, COL",
     CONTENT_EMPTY, CONTENT_EMPTY, 14, 0x00000, 0x00000, 0x00820, 0x36FA7, 0x88F5F, TAG_OMIT_END},
    {"COLGROUP", 1, colAttributes, "cellalign, core, events, i18n, COL",
     CONTENT_ELEMENT, CONTENT_EMPTY, 5, 0x04000, 0x04000, 0x00800, 0x36FA7, 0x8875F, TAG_OMIT_END},
    {"COMMENT", 1, genAttributes, "core, events, i18n, GEN",
     CONTENT_PCDATA, CONTENT_MIXED, 2, 0x00000, 0x00000, 0xA77AF, 0x7FFFF, 0x00003, 0},
    {"CREDIT", 1, genAttributes, "core, events, i18n, GEN",
     CONTENT_MIXED, CONTENT_MIXED, 8, 0x0B04F, 0x8FFFF, 0x06A00, 0xB7FBF, 0x8030F, 0},
    {"DD", 1, genAttributes, "core, events, i18n, GEN",
     CONTENT_MIXED, CONTENT_EMPTY, 10, 0x0FBCF, 0x8FFFF, 0x00800, 0xB6FFF, 0x8071F, TAG_OMIT_END},
    {"DEL", 1, delAttributes, "core, events, i18n, DEL",
     CONTENT_MIXED, CONTENT_MIXED, 1, 0x8BBCF, 0x8FFFF, 0xA7F8F, 0xF7FBF, 0x00003, 0},
    {"DFN", 1, genAttributes, "core, events, i18n, GEN",
     CONTENT_MIXED, CONTENT_MIXED, 1, 0x8B0CF, 0x8FFFF, 0x8778F, 0xF7FBF, 0x00003, 0},
    {"DIR", 1, ulAttributes, "core, i18n, UL",
     CONTENT_MIXED, CONTENT_MIXED, 11, 0x0B400, 0x0F75F, 0x37680, 0x36FB7, 0x84F7F, 0},
    {"DIV", 1, divAttributes, "align, core, i18n, DIV",
     CONTENT_MIXED, CONTENT_MIXED, 9, 0x8FBCF, 0x8FFFF, 0xB66A0, 0xB7FFF, 0x8031F, TAG_START_AS_END},
    {"DL", 1, dlAttributes, "core, i18n, DL",
     CONTENT_MIXED, CONTENT_MIXED, 11, 0x0C480, 0x8FFFF, 0x36680, 0xB7FB7, 0x0075F, 0},
    {"DLC", 1, dlAttributes, "core, i18n, DL",
     CONTENT_MIXED, CONTENT_MIXED, 11, 0x0C480, 0x8FFFF, 0x36680, 0xB7FB7, 0x0075F, 0},
    {"DT", 1, genAttributes, "core, events, i18n, GEN",
     CONTENT_MIXED, CONTENT_EMPTY, 10, 0x0B04F, 0x0B1FF, 0x00800, 0x17FFF, 0x8071F, TAG_OMIT_END},
    {"EM", 1, genAttributes, "core, events, i18n, GEN",
     CONTENT_MIXED, CONTENT_EMPTY, 1, 0x8B04F, 0x8FFFF, 0xA778F, 0xF7FAF, 0x00003, TAG_STYLE_CONTAINER},
    {"EMBED", 1, embedAttributes, "align, core, i18n, EMBED",
     CONTENT_EMPTY, CONTENT_EMPTY, 13, 0x8F107, 0x8FFF7, 0xB6FBF, 0xB7FBF, 0x1FF7F, TAG_OMIT_END},
    {"FIELDSET", 1, genAttributes, "core, events, i18n, GEN",
     CONTENT_MIXED, CONTENT_MIXED, 9, 0x8FB4F, 0x8FF7F, 0x86787, 0xB7FF7, 0x8805F, 0},
    {"FIG", 1, figAttributes, "align, core, i18n, FIG",
     CONTENT_MIXED, CONTENT_MIXED, 9, 0x0FB00, 0x8FFFF, 0x36680, 0xB6FBF, 0x8834F, 0},
    {"FIGURE", 1, gen5Attributes, "core, events, i18n, GEN5",
     CONTENT_MIXED, CONTENT_MIXED, 9, 0x8FBCF, 0x8FFFF, 0xB66A0, 0xB7FFF, 0x8031F, TAG_START_AS_END},
    {"FN", 1, genAttributes, "core, events, i18n, GEN",
     CONTENT_MIXED, CONTENT_MIXED, 9, 0x8FBCF, 0x8FFFF, 0xB6680, 0xB7EBF, 0x8114F, 0},
    {"FONT", 1, fontAttributes, "core, i18n, FONT",
     CONTENT_MIXED, CONTENT_EMPTY, 0, 0x8B04F, 0x8FFFF, 0xB778F, 0xF7FBF, 0x00001, TAG_START_AS_END | TAG_STYLE_CONTAINER},
    {"FOOTER", 1, gen5Attributes, "core, events, i18n, GEN5",
     CONTENT_MIXED, CONTENT_MIXED, 9, 0x8FBCF, 0x8FFFF, 0xB66A0, 0xB7FFF, 0x8031F, TAG_START_AS_END},
    {"FORM", 1, formAttributes, "core, i18n, FORM",
     CONTENT_MIXED, CONTENT_EMPTY, 7, 0x0FF6F, 0x0FF7F, 0x36E07, 0x32F07, 0x88DFF, 0},
    {"FRAME", 1, frameAttributes, "core, FRAME",
     CONTENT_EMPTY, CONTENT_EMPTY, 16, 0x00000, 0x00000, 0x10000, 0x10000, 0x9FFFF, TAG_OMIT_END},
    {"FRAMESET", 1, framesetAttributes, "FRAMESET",
     CONTENT_ELEMENT, CONTENT_MIXED, 16, 0x90000, 0x90000, 0x90000, 0x93000, 0x9FFFF, 0},
    {"H1", 0, hAttributes, "align, core, events, i18n, H",
     CONTENT_MIXED, CONTENT_MIXED, 8, 0x0B04F, 0x0B05F, 0x36680, 0x37FAF, 0x80117, 0},
    {"H2", 0, hAttributes, "align, core, events, i18n, H",
     CONTENT_MIXED, CONTENT_MIXED, 8, 0x0B04F, 0x0B05F, 0x36680, 0x37FAF, 0x80117, 0},
    {"H3", 0, hAttributes, "align, core, events, i18n, H",
     CONTENT_MIXED, CONTENT_MIXED, 8, 0x0B04F, 0x0B05F, 0x36680, 0x37FAF, 0x80117, 0},
    {"H4", 0, hAttributes, "align, core, events, i18n, H",
     CONTENT_MIXED, CONTENT_MIXED, 8, 0x0B04F, 0x0B05F, 0x36680, 0x37FAF, 0x80117, 0},
    {"H5", 0, hAttributes, "align, core, events, i18n, H",
     CONTENT_MIXED, CONTENT_MIXED, 8, 0x0B04F, 0x0B05F, 0x36680, 0x37FAF, 0x80117, 0},
    {"H6", 0, hAttributes, "align, core, events, i18n, H",
     CONTENT_MIXED, CONTENT_MIXED, 8, 0x0B04F, 0x0B05F, 0x36680, 0x37FAF, 0x80117, 0},
    {"HEAD", 1, genAttributes, "core, events, i18n, GEN",
     CONTENT_ELEMENT, CONTENT_MIXED, 18, 0x4F000, 0x47000, 0x10000, 0x10000, 0x9FF7F, TAG_OMIT_END | TAG_IGNORE_STRAY_END | TAG_START_AS_END},
    {"HEADER", 1, gen5Attributes, "core, events, i18n, GEN5",
     CONTENT_MIXED, CONTENT_MIXED, 9, 0x8FBCF, 0x8FFFF, 0xB66A0, 0xB7FFF, 0x8031F, TAG_START_AS_END},
    {"HR", 1, hrAttributes, "align, core, i18n, HR",
     CONTENT_EMPTY, CONTENT_EMPTY, 14, 0x00000, 0x00000, 0x3FE80, 0x3FFBF, 0x87F37, TAG_OMIT_END},
    {"HTML", 1, genAttributes, "core, events, i18n, GEN",
     CONTENT_MIXED, CONTENT_MIXED, 16, 0x7FB8F, 0x7FFFF, 0x00000, 0x00000, 0x1FFFF, TAG_OMIT_END | TAG_IGNORE_STRAY_END},
    {"HY", 1, genAttributes, "core, events, i18n, GEN",
     CONTENT_EMPTY, CONTENT_EMPTY, 12, 0x00000, 0x00000, 0x3779F, 0x77FBF, 0x8101F, TAG_OMIT_END},
    {"I", 1, genAttributes, "core, events, i18n, GEN",
     CONTENT_MIXED, CONTENT_EMPTY, 0, 0x8B04F, 0x8FFFF, 0xA778F, 0xF7FBF, 0x00001, TAG_START_AS_END | TAG_STYLE_CONTAINER},
    {"IFRAME", 1, iframeAttributes, "align, core, IFRAME",
     CONTENT_MIXED, CONTENT_MIXED, 13, 0x8FBCF, 0x8FFFF, 0xB679F, 0xB6FBF, 0xD315F, 0},
    {"IMG", 1, imgAttributes, "align, core, events, i18n, IMG",
     CONTENT_EMPTY, CONTENT_EMPTY, 12, 0x00000, 0x00000, 0x3779F, 0x37FBF, 0x80000, TAG_OMIT_END},
    {"INPUT", 1, inputAttributes, "align, core, events, i18n, INPUT",
     CONTENT_EMPTY, CONTENT_EMPTY, 6, 0x00000, 0x00000, 0x03F87, 0x37F87, 0x8904F, TAG_OMIT_END},
    {"INS", 1, delAttributes, "core, events, i18n, DEL",
     CONTENT_MIXED, CONTENT_MIXED, 1, 0x8BBCF, 0x8FFFF, 0xA7F8F, 0xF7FBF, 0x00003, 0},
    {"ISINDEX", 1, isindexAttributes, "core, i18n, ISINDEX",
     CONTENT_EMPTY, CONTENT_EMPTY, 15, 0x00000, 0x00000, 0x7778F, 0x7FFAF, 0x80007, TAG_OMIT_END},
    {"KBD", 1, genAttributes, "core, events, i18n, GEN",
     CONTENT_MIXED, CONTENT_MIXED, 1, 0x00000, 0x00000, 0x2778F, 0x77FBF, 0x00003, 0},
    {"KEYGEN", 1, keygenAttributes, "core, i18n, KEYGEN",
     CONTENT_EMPTY, CONTENT_EMPTY, 6, 0x00000, 0x00000, 0x07FB7, 0x37FB7, 0x80070, TAG_OMIT_END},
    {"LABEL", 1, labelAttributes, "core, events, i18n, LABEL",
     CONTENT_MIXED, CONTENT_MIXED, 1, 0x0304F, 0x0FFFF, 0x0679F, 0x36FBF, 0x00007, 0},
    {"LEGEND", 1, captionAttributes, "align, core, events, i18n, CAPTION",
     CONTENT_MIXED, CONTENT_MIXED, 1, 0x0B04F, 0x8FF7F, 0x00200, 0xB7FA7, 0x00003, 0},
    {"LH", 1, genAttributes, "core, events, i18n, GEN",
     CONTENT_MIXED, CONTENT_EMPTY, 10, 0x0BB7F, 0x8FFFF, 0x00800, 0x97FFF, 0x8071F, TAG_OMIT_END},
    {"LI", 1, liAttributes, "core, events, i18n, LI",
     CONTENT_MIXED, CONTENT_EMPTY, 10, 0x0BBFF, 0x8FFFF, 0x00800, 0x97FFF, 0x8071F, TAG_OMIT_END},
    {"LINK", 1, linkAttributes, "core, events, i18n, LINK",
     CONTENT_EMPTY, CONTENT_EMPTY, 15, 0x00000, 0x00000, 0x50000, 0x50000, 0x0FF7F, TAG_OMIT_END},
    {"LISTING", 1, genAttributes, "core, events, i18n, GEN",
     CONTENT_LITERAL, CONTENT_LITERAL, 11, 0x00000, 0x00000, 0x36600, 0x36F00, 0x80F1F, 0},
    {"MAIN", 1, gen5Attributes, "core, events, i18n, GEN5",
     CONTENT_MIXED, CONTENT_MIXED, 9, 0x8FBCF, 0x8FFFF, 0xB66A0, 0xB7FFF, 0x8031F, TAG_START_AS_END},
    {"MAP", 1, mapAttributes, "core, i18n, MAP",
     CONTENT_ELEMENT, CONTENT_MIXED, 15, 0x08000, 0x08000, 0x37FCF, 0x37FBF, 0x0051F, 0},
    {"MARQUEE", 1, genAttributes, "core, events, i18n, GEN",
     CONTENT_MIXED, CONTENT_MIXED, 14, 0x0000F, 0x8F01F, 0x37787, 0xB7FA7, 0x8301C, 0},
    {"MATH", 1, mathAttributes, "core, i18n, MATH",
     CONTENT_PCDATA, CONTENT_LITERAL, 2, 0x0B05F, 0x8FFFF, 0x2778F, 0xF7FBF, 0x0001F, 0},
    {"MENU", 1, ulAttributes, "core, i18n, UL",
     CONTENT_MIXED, CONTENT_MIXED, 11, 0x0B400, 0x0F75F, 0x17680, 0x36FB7, 0x88F7F, 0},
    {"META", 1, metaAttributes, "META",
     CONTENT_EMPTY, CONTENT_EMPTY, 15, 0x00000, 0x00000, 0x50000, 0x50000, 0x0FF7F, TAG_OMIT_END},
    {"NAV", 1, gen5Attributes, "core, events, i18n, GEN5",
     CONTENT_MIXED, CONTENT_MIXED, 9, 0x8FBCF, 0x8FFFF, 0xB66A0, 0xB7FFF, 0x8031F, TAG_START_AS_END},
    {"NEXTID", 1, nextidAttributes, "NEXTID",
     CONTENT_EMPTY, CONTENT_EMPTY, 12, 0x00000, 0x00000, 0x50000, 0x1FFF7, 0x00001, TAG_OMIT_END},
    {"NOFRAMES", 1, genAttributes, "core, events, i18n, GEN",
     CONTENT_MIXED, CONTENT_MIXED, 17, 0x2FB8F, 0x0FFFF, 0x17000, 0x17000, 0x0CF5F, 0},
    {"NOTE", 1, noteAttributes, "core, i18n, NOTE",
     CONTENT_MIXED, CONTENT_MIXED, 9, 0x0BBAF, 0x8FFFF, 0x376B0, 0xB7FFF, 0x8031F, 0},
    {"OBJECT", 1, objectAttributes, "align, core, events, i18n, OBJECT",
     CONTENT_LITERAL, CONTENT_LITERAL, 13, 0x8FBCF, 0x8FFFF, 0xB679F, 0xB6FBF, 0x83D5F, TAG_RAW_CONTENT},
    {"OL", 1, olAttributes, "core, i18n, OL",
     CONTENT_MIXED, CONTENT_MIXED, 11, 0x0C400, 0x8FFFF, 0x37680, 0xB7FB7, 0x88F7F, 0},
    {"OPTION", 1, optionAttributes, "core, events, i18n, OPTION",
     CONTENT_PCDATA, CONTENT_EMPTY, 15, 0x00000, 0x00000, 0x00040, 0x37FFF, 0x8031F, TAG_OMIT_END},
    {"OVERLAY", 1, overlayAttributes, "core, OVERLAY",
     CONTENT_PCDATA, CONTENT_EMPTY, 14, 0x00000, 0x00000, 0x00200, 0x37FBF, 0x83F7F, TAG_OMIT_END},
    {"P", 1, pAttributes, "align, core, i18n, P",
     CONTENT_MIXED, CONTENT_EMPTY, 8, 0x0B04F, 0x8FFFF, 0x36680, 0xB6FA7, 0x80117, TAG_OMIT_END},
    {"PARAM", 1, paramAttributes, "core, i18n, PARAM",
     CONTENT_EMPTY, CONTENT_EMPTY, 12, 0x00000, 0x00000, 0x33500, 0x37FFF, 0x81560, TAG_OMIT_END},
    {"PLAINTEXT", 1, genAttributes, "core, events, i18n, GEN",
     CONTENT_LITERAL, CONTENT_LITERAL, 16, 0xFFFFF, 0xFFFFF, 0x90000, 0x90000, 0x3FFFF, TAG_OMIT_END},
    {"PRE", 0, genAttributes, "core, events, i18n, GEN",
     CONTENT_MIXED, CONTENT_MIXED, 9, 0x0F04F, 0x0F05E, 0x36680, 0x36FF0, 0x8071E, 0},
    {"Q", 1, qAttributes, "core, i18n, Q",
     CONTENT_MIXED, CONTENT_MIXED, 1, 0x8B04F, 0x8FFFF, 0xA778F, 0xF7FAF, 0x00003, 0},
    {"S", 1, genAttributes, "core, events, i18n, GEN",
     CONTENT_MIXED, CONTENT_MIXED, 0, 0x8B04F, 0x8FFFF, 0xA778F, 0xF7FBF, 0x00001, 0},
    {"SAMP", 1, genAttributes, "core, events, i18n, GEN",
     CONTENT_MIXED, CONTENT_MIXED, 1, 0x8B04F, 0x8FFFF, 0xA778F, 0xF7FBF, 0x00002, TAG_STYLE_CONTAINER},
    {"SCRIPT", 1, scriptAttributes, "core, i18n, SCRIPT",
     CONTENT_SCRIPT, CONTENT_LITERAL, 13, 0x00000, 0x00000, 0x77F9F, 0x77FFF, 0x87D5F, 0},
    {"SECTION", 1, gen5Attributes, "core, events, i18n, GEN5",
     CONTENT_MIXED, CONTENT_MIXED, 9, 0x8FBCF, 0x8FFFF, 0xB66A0, 0xB7FFF, 0x8031F, TAG_START_AS_END},
    {"SELECT", 1, selectAttributes, "align, core, i18n, SELECT",
     CONTENT_ELEMENT, CONTENT_MIXED, 6, 0x08000, 0x08000, 0x03FAF, 0x33FBF, 0x80D5F, TAG_GUARD_CONTENT},
    {"SHY", 1, genAttributes, "core, events, i18n, GEN",
     CONTENT_EMPTY, CONTENT_EMPTY, 12, 0x00000, 0x00000, 0x3779F, 0x77FBF, 0x8101F, TAG_OMIT_END},
    {"SMALL", 1, genAttributes, "core, events, i18n, GEN",
     CONTENT_MIXED, CONTENT_MIXED, 0, 0x8B04F, 0x8FFFF, 0xA778F, 0xF7FBF, 0x00001, TAG_START_AS_END | TAG_STYLE_CONTAINER},
    {"SPAN", 1, genAttributes, "core, events, i18n, GEN",
     CONTENT_MIXED, CONTENT_MIXED, 1, 0x8B04F, 0x8FFFF, 0xA778F, 0xF7FBF, 0x80003, 0},
    {"SPOT", 1, genAttributes, "core, events, i18n, GEN",
     CONTENT_EMPTY, CONTENT_EMPTY, 3, 0x00000, 0x00000, 0x3FFF7, 0x3FFF7, 0x00008, TAG_OMIT_END},
    {"STRIKE", 1, genAttributes, "core, events, i18n, GEN",
     CONTENT_MIXED, CONTENT_MIXED, 0, 0x8B04F, 0x8FFFF, 0xA778F, 0xF7FBF, 0x00001, 0},
    {"STRONG", 1, genAttributes, "core, events, i18n, GEN",
     CONTENT_MIXED, CONTENT_EMPTY, 1, 0x8B04F, 0x8FFFF, 0xA778F, 0xF7FAF, 0x00003, TAG_STYLE_CONTAINER},
    {"STYLE", 1, styleAttributes, "core, i18n, STYLE",
     CONTENT_CDATA, CONTENT_LITERAL, 18, 0x00000, 0x00000, 0x7638F, 0x76FAF, 0x8001F, 0},
    {"SUB", 1, genAttributes, "core, events, i18n, GEN",
     CONTENT_MIXED, CONTENT_MIXED, 2, 0x8B05F, 0x8FFFF, 0x8779F, 0xF7FBF, 0x00007, 0},
    {"SUP", 1, genAttributes, "core, events, i18n, GEN",
     CONTENT_MIXED, CONTENT_MIXED, 2, 0x8B05F, 0x8FFFF, 0x8779F, 0xF7FBF, 0x00007, 0},
    {"TAB", 1, tabAttributes, "align, core, i18n, TAB",
     CONTENT_EMPTY, CONTENT_EMPTY, 12, 0x00000, 0x00000, 0x3778F, 0x57FAF, 0x00001, TAG_OMIT_END},
    {"TABLE", 1, tableAttributes, "align, core, events, i18n, TABLE",
     CONTENT_ELEMENT, CONTENT_MIXED, 11, 0x0F1E0, 0x8FFFF, 0x36680, 0xB6FA7, 0x8C57F, 0},
    {"TBODY", 1, trAttributes, "cellalign, core, events, i18n, TR",
     CONTENT_ELEMENT, CONTENT_EMPTY, 5, 0x00020, 0x8FFFF, 0x00880, 0xB7FB7, 0x8C75F, TAG_OMIT_END | TAG_IGNORE_STRAY_END},
    {"TD", 1, tdAttributes, "cellalign, core, i18n, TD",
     CONTENT_MIXED, CONTENT_EMPTY, 10, 0x0FBCF, 0x8FFFF, 0x00020, 0xB7FB7, 0x8C75F, TAG_OMIT_END},
    {"TEXTAREA", 1, textareaAttributes, "align, core, events, i18n, TEXTAREA",
     CONTENT_PCDATA, CONTENT_LITERAL, 6, 0x00000, 0x00000, 0x07F8F, 0x33FBF, 0x80D5F, TAG_KEEP_SPACES},
    {"TEXTFLOW", 1, bodytextAttributes, "core, i18n, BODYTEXT",
     CONTENT_MIXED, CONTENT_MIXED, 17, 0x8FBFF, 0x9FFFF, 0x977B0, 0xB7FB7, 0x9B00F, TAG_OMIT_END | TAG_IGNORE_STRAY_END},
    {"TFOOT", 1, trAttributes, "cellalign, core, events, i18n, TR",
     CONTENT_ELEMENT, CONTENT_EMPTY, 5, 0x00020, 0x8FFFF, 0x00800, 0xB7FB7, 0x8CF5F, TAG_OMIT_END},
    {"TH", 1, tdAttributes, "cellalign, core, i18n, TD",
     CONTENT_MIXED, CONTENT_EMPTY, 10, 0x0FBCF, 0x0FFFF, 0x00020, 0xB7FB7, 0x8CF5F, TAG_OMIT_END},
    {"THEAD", 1, trAttributes, "cellalign, core, events, i18n, TR",
     CONTENT_ELEMENT, CONTENT_EMPTY, 5, 0x00020, 0x8FFFF, 0x00800, 0xB7FB7, 0x8CF5F, TAG_OMIT_END},
    {"TITLE", 1, genAttributes, "core, events, i18n, GEN",
     CONTENT_PCDATA, CONTENT_RCDATA, 18, 0x00000, 0x00000, 0x50000, 0x50000, 0x0031F, TAG_START_AS_END | TAG_GUARD_CONTENT},
    {"TR", 1, trAttributes, "cellalign, core, events, i18n, TR",
     CONTENT_MIXED, CONTENT_EMPTY, 5, 0x00400, 0x8FFFF, 0x00820, 0xB7FB7, 0x8C75F, TAG_OMIT_END},
    {"TT", 1, genAttributes, "core, events, i18n, GEN",
     CONTENT_MIXED, CONTENT_EMPTY, 0, 0x8B04F, 0x8FFFF, 0xA778F, 0xF7FBF, 0x00001, TAG_STYLE_CONTAINER},
    {"U", 1, genAttributes, "core, events, i18n, GEN",
     CONTENT_MIXED, CONTENT_EMPTY, 0, 0x8B04F, 0x8FFFF, 0xA778F, 0xF7FBF, 0x00001, TAG_START_AS_END | TAG_STYLE_CONTAINER},
    {"UL", 1, ulAttributes, "core, i18n, UL",
     CONTENT_MIXED, CONTENT_MIXED, 11, 0x0C480, 0x8FFFF, 0x36680, 0xB7FFF, 0x8075F, 0},
    {"VAR", 1, genAttributes, "core, events, i18n, GEN",
     CONTENT_MIXED, CONTENT_MIXED, 1, 0x8B04F, 0x8FFFF, 0xA778F, 0xF7FBF, 0x00001, 0},
    {"WBR", 1, genAttributes, "core, events, i18n, GEN",
     CONTENT_EMPTY, CONTENT_EMPTY, 0, 0x00000, 0x00000, 0x3778F, 0x77FBF, 0x8101F, TAG_OMIT_END},
    {"XMP", 0, genAttributes, "core, events, i18n, GEN",
     CONTENT_LITERAL, CONTENT_LITERAL, 11, 0x00000, 0x00000, 0x367E0, 0x36FFF, 0x0875F, TAG_OMIT_END},
    {"OBJECT", 1, objectAttributes, "align, core, events, i18n, OBJECT",
     CONTENT_MIXED, CONTENT_MIXED, 13, 0x8FBCF, 0x8FFFF, 0xB679F, 0xB6FBF, 0x83D5F, TAG_GUARD_CONTENT},
};
// clang-format on

constexpr const char *entityNames[HTML_ENTITIES + 1] = {
    "AElig",  "Aacute", "Acirc",  "Agrave", "Aring",  "Atilde", "Auml",   "Ccedil", "Dstrok", "ETH",    "Eacute",
    "Ecirc",  "Egrave", "Euml",   "Iacute", "Icirc",  "Igrave", "Iuml",   "Ntilde", "Oacute", "Ocirc",  "Ograve",
    "Oslash", "Otilde", "Ouml",   "THORN",  "Uacute", "Ucirc",  "Ugrave", "Uuml",   "Yacute", "aacute", "acirc",
    "acute",  "aelig",  "agrave", "amp",    "aring",  "atilde", "auml",   "brkbar", "brvbar", "ccedil", "cedil",
    "cent",   "copy",   "curren", "deg",    "die",    "divide", "eacute", "ecirc",  "egrave", "emdash", "emsp",
    "endash", "ensp",   "eth",    "euml",   "frac12", "frac14", "frac34", "gt",     "hibar",  "iacute", "icirc",
    "iexcl",  "igrave", "iquest", "iuml",   "laquo",  "lt",     "macr",   "mdash",  "micro",  "middot", "nbsp",
    "ndash",  "not",    "ntilde", "oacute", "ocirc",  "ograve", "ordf",   "ordm",   "oslash", "otilde", "ouml",
    "para",   "plusmn", "pound",  "quot",   "raquo",  "reg",    "sect",   "shy",    "sup1",   "sup2",   "sup3",
    "szlig",  "thinsp", "thorn",  "times",  "trade",  "uacute", "ucirc",  "ugrave", "uml",    "uuml",   "yacute",
    "yen",    "yuml",   nullptr,
};

// Turns a constant row into a live one for the chosen mode. Nothing is allocated: the names and
// attributes in the result point to constant data that lasts as long as the program, so live rows
// can be overwritten freely.
constexpr HTTag liveRow(const ElementRow &row, int number, bool strict)
{
    // The values are matched to the members of `HTTag` by position alone, so a change in the order
    // of those members has to be repeated here. Two values are computed: the class, as 1 shifted
    // by `classBit`, and the number, which for the alternative OBJECT row is that of the ordinary
    // one, so that code which goes by number sees a single element.
    return {row.name,
            static_cast<int>(std::string_view(row.name).size()),
            row.keeps_nbsp,
            row.attributes.data(),
            static_cast<int>(row.attributes.size()),
            row.attr_groups,
            strict ? row.strict : row.tagsoup,
            1u << row.classBit,
            row.contains,
            row.icontains,
            row.contained,
            row.icontained,
            row.canclose,
            row.flags,
            number == HTML_ALT_OBJECT ? HTML_OBJECT : number};
}

// Evaluated by the compiler on the constant tables. Both comparisons use `>=`, so a name entered
// twice fails as well as one out of order; with a duplicate, the bisection could end at either
// entry.
constexpr bool rowsAreSorted()
{
    // Stops at HTML_ELEMENTS, the range that is searched by name. Going on to the last row would
    // compare OBJECT with XMP and fail.
    for (int i = 1; i < HTML_ELEMENTS; ++i)
        if (std::string_view(elementRows[i - 1].name) >= elementRows[i].name)
            return false;
    // Here every row counts, the alternative one included, since attributes are looked up in
    // whatever row the caller holds. A table with one entry, such as that of NEXTID, has no pair
    // to compare and passes.
    for (const ElementRow &row : elementRows)
        for (size_t i = 1; i < row.attributes.size(); ++i)
            if (std::string_view(row.attributes[i - 1].name) >= row.attributes[i].name)
                return false;
    // Reached only when no neighbouring pair was out of order, which by transitivity means that
    // each whole range is sorted.
    return true;
}
// A misplaced name stops the build here. Without this the bisection would turn the wrong way at
// run time and report an existing element or attribute as unknown.
static_assert(rowsAreSorted(), "names are found by bisection");

/// A name as a page spelled it: a page mostly spells a tag or an attribute the same way each time, and then what the
/// name stands for is known without folding case.
struct Spelling {
    // The characters without a terminating NUL; only the first `size` of them count, and the rest
    // may be left over from an earlier name.
    std::array<char, 16> bytes{};
    unsigned char size = 0; ///< 0 for none, or for a name too long to keep

    // Compares exact bytes, so "Href" does not match a kept "HREF". A false result costs only a
    // search, while a true one is taken as final by the callers.
    bool is(std::string_view name) const
    {
        // The test for 0 comes first because an empty name would otherwise match a slot that keeps
        // no spelling, and the caller would return whatever that slot holds.
        if (size == 0 || name.size() != size)
            return false;
        for (size_t i = 0; i < size; ++i)
            if (bytes[i] != name[i])
                return false;
        return true;
    }
    // Copies the characters, so the text behind `name` may change or vanish afterwards.
    void keep(std::string_view name)
    {
        // A name of 17 characters or more is dropped rather than cut, because a cut one could
        // match a different name with the same beginning. The size becomes 0, nothing is copied,
        // and `is` then says no until another name is kept.
        size = static_cast<unsigned char>(name.size() <= bytes.size() ? name.size() : 0);
        std::copy_n(name.data(), size, bytes.data());
    }
};

/// The slot of a name in a cache of names found lately: by its first byte and its length.
size_t cacheSlot(std::string_view name) { return (name.empty() ? 0 : byteOf(name[0]) + 7 * name.size()) & 63; }

/// A row found lately, with the spelling it was found by.
struct FoundRow {
    // Null until something is found for this slot. It may be set while the spelling is empty, and
    // `searchTag` can still use it then by comparing the row's own name.
    const HTTag *tag = nullptr;
    Spelling spelling;

    // Stores the row and the spelling together, so that a matching spelling always belongs to the
    // row beside it, and hands the row back so that the caller can return it in the same
    // statement.
    const HTTag *remember(const HTTag *row, std::string_view name)
    {
        tag = row;
        spelling.keep(name);
        return row;
    }
};
/// A position found lately for a spelling of a name in a table of attributes.
struct FoundAttribute {
    // The table in which the position was found, compared by address. Elements that share an array
    // thus share what was remembered for it.
    const HTAttr *attributes = nullptr;
    Spelling spelling;
    short number = 0;
};

/// The element table in use, and the names found in it lately.
struct ElementTableState {
    // Filled by `HTMLDTD_select`; before the first call it holds none of the rows above. Since it
    // never moves, pointers to its rows stay valid, while the contents behind them change with the
    // mode.
    HTTag liveTable[HTML_ALL_ELEMENTS];
    // The 64 entries go with the `& 63` in the slot computations: another size needs another mask,
    // and the mask works only for a power of two.
    std::array<FoundRow, 64> findCache;
    /// Elements with different tables take turns, so the length of the table is part of the slot.
    std::array<FoundAttribute, 64> foundAttributes;
};

// Even searches that take constant arguments write to the caches in here, and there is no lock, so
// calls have to come from one thread at a time.
ElementTableState state;

} // namespace

// Refers to the live table instead of copying it, so a change of mode shows through at once. The
// count is HTML_ELEMENTS and not HTML_ALL_ELEMENTS, which keeps the alternative OBJECT row out of
// every search by name. The entity names are in byte order, capitals before small letters, and
// case distinguishes them: Eacute and eacute are two entries. Their count leaves out the null at
// the end.
const HTDTD HTML_dtd = {state.liveTable, HTML_ELEMENTS, entityNames, HTML_ENTITIES};

// One shared row stands for all unknown names, so it cannot tell which name was met. The number -1
// is the index of no row and must not be used to index a table.
const HTTag HTML_unknownTag = {.number = -1};

// Switches the one shared table, so the new mode holds for every user of `HTML_dtd` and not just
// for the caller. Any value of `strict` other than 0 selects the strict models. The returned table
// also gives access to the alternative OBJECT row, which the name search leaves out.
HTTag *HTMLDTD_select(int strict)
{
    ZB_TRACE("HTMLDTD: Copying %s DTD element info of size %d, %d * %d\n", strict ? "strict" : "tagsoup",
             sizeof state.liveTable, HTML_ALL_ELEMENTS, sizeof(HTTag));
    // Each row is overwritten in its own place and keeps its name and attribute table, whichever
    // mode is chosen. That is why the caches need no clearing here: a remembered pointer still
    // leads to the same element, now with the content model of the new mode.
    for (int i = 0; i < HTML_ALL_ELEMENTS; ++i)
        state.liveTable[i] = liveRow(elementRows[i], i, strict != 0);
    return state.liveTable;
}

namespace {

/// Orders a row name against a name: the upper-cased first bytes first, then the whole names ignoring case.
int compareNames(std::string_view rowName, std::string_view name)
{
    // A result below 0 means that the row comes before the name, above 0 that it comes after.
    // Names with different first letters are settled here without comparing the rest: row "BR"
    // against "a" gives 'B' - 'A', which is 1. An empty text counts as NUL and so sorts before
    // every name in the tables.
    if (int difference =
            byteOf(ZBToUpper(rowName.empty() ? '\0' : rowName[0])) - byteOf(ZBToUpper(name.empty() ? '\0' : name[0])))
        return difference;
    // Reached when the first letters agree apart from case; 0 means the same name in any mixture
    // of cases.
    return HTStrCaseCmp(rowName, name);
}

/// The search for a name that is not spelled as it was last: its row is remembered in `cached`.
[[gnu::noinline]] const HTTag *searchTag(const HTDTD &dtd, std::string_view name, FoundRow &cached)
{
    // The slot depends on the first byte and the length, so "BODY" and "Body" share one: 66 + 7 *
    // 4 is 94, and 94 & 63 is 30. When the spelling alone differs, the row is confirmed here
    // without a bisection, and the new spelling replaces the old. "body" begins with 98 and goes
    // to slot 62 instead. The null test is for a slot not used yet.
    if (cached.tag && equalsNoCase(cached.tag->nameView(), name))
        return cached.remember(cached.tag, name);
    // The row sought, if there is one, lies from `lo` up to but not including `hi`. An empty table
    // gives an empty range and skips the loop.
    int lo = 0;
    int hi = dtd.number_of_tags;
    while (lo < hi) {
        int mid = lo + (hi - lo) / 2;
        int order = compareNames(dtd.tags[mid].nameView(), name);
        // Only rows that were found are remembered. This replaces whatever the slot held, for
        // instance BASE when BODY comes next, as both have the same first letter and length.
        if (order == 0)
            return cached.remember(&dtd.tags[mid], name);
        if (order < 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    // A name that begins with a letter is taken as a tag that the table does not know; anything
    // else, such as "" or "1a", gives null, as being no tag name. Callers have to tell these two
    // results apart. Neither is stored, so an unknown name is searched for again each time and
    // does not push a known one out of the cache.
    if (!name.empty() && isAsciiAlpha(name[0]))
        return &HTML_unknownTag;
    return nullptr;
}

} // namespace

// Gives a row of the table, the shared `HTML_unknownTag`, or null when the name does not start
// with a letter. The result is a pointer into a table that is not the caller's to free.
const HTTag *SGML_findTag(const HTDTD &dtd, std::string_view name)
{
    // A reference and not a copy, because `searchTag` updates this slot when the quick comparison
    // fails.
    FoundRow &cached = state.findCache[cacheSlot(name)];
    if (cached.spelling.is(name))
        return cached.tag;
    return searchTag(dtd, name, cached);
}

// Asks whether `tag` may stand in `parent`, as its immediate child when `direct` is set and at
// some depth otherwise. LI in P shows the difference: the direct mask of P, 0x0B04F, lacks the
// class 0x400 of LI, so the answer is no. The indirect masks, 0x8FFFF of P and 0x97FFF of LI, hold
// the classes 0x400 and 0x100, so there it is yes.
bool SGML_mayContain(const HTTag *tag, const HTTag *parent, bool direct)
{
    // With one side missing there is no rule to apply, and the answer is yes. A caller at the top
    // of a document can thus pass null for the parent.
    if (!tag || !parent)
        return true;
    unsigned tagMask = direct ? tag->contained : tag->icontained;
    unsigned parentMask = direct ? parent->contains : parent->icontains;
    // Nesting in itself has its own bit, since the class bits could not express it: they would
    // give one answer for the element and all others of its class. The comparison is by address,
    // so the two OBJECT rows count as different elements although they report the same number, and
    // H1 in H2 is decided by class.
    if (tag == parent)
        return (tagMask & HTML_SAME_ELEMENT) && (parentMask & HTML_SAME_ELEMENT);
    // Each side checks the class of the other. For LI directly in UL, the 0x0C480 of UL holds
    // 0x400, the class of LI, and the 0x00800 of LI is the class of UL, so both agree. One side
    // alone is not enough.
    return (parentMask & tag->tagclass) && (tagMask & parent->tagclass);
}

namespace {

/// The search for an attribute name that is not spelled as it was last in this table; remembered in `last`.
[[gnu::noinline]] int searchAttribute(const HTTag &tag, std::string_view name, FoundAttribute &last)
{
    // The same halving as for tags. In `genAttributes`, "style" is compared with ID at 3, which
    // comes before it, and then with STYLE at 5, so 5 is returned. "align" is compared with
    // positions 3, 1 and 0 and leaves an empty range.
    int lo = 0;
    int hi = tag.number_of_attributes;
    while (lo < hi) {
        int mid = lo + (hi - lo) / 2;
        int order = compareNames(tag.attributes[mid].name, name);
        if (order == 0) {
            // Sets the table and the position with an empty spelling first; `keep` then fills in
            // the spelling. For a name too long to keep, the slot stays without one and gives no
            // answer.
            last = {tag.attributes, {}, static_cast<short>(mid)};
            last.spelling.keep(name);
            return mid;
        }
        if (order < 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    // The slot is left as it was, so an attribute that the element does not have costs a full
    // search each time but does not displace a known one.
    return -1;
}

} // namespace

// Gives the position of the attribute in the table of `tag`, or -1 when it is not there. HREF is 6
// for A but 3 for LINK, so the number has to be used with the same element or with one that shares
// its table.
int HTMLDTD_attributeNumber(const HTTag &tag, std::string_view name)
{
    // The same few attributes come again and again: the table and position last found for a spelling are tried before
    // the search. Many elements share a table of attributes, and a name keeps its position in it whatever part of it
    // an element uses.
    FoundAttribute &last =
        state.foundAttributes[(cacheSlot(name) + 61 * static_cast<size_t>(tag.number_of_attributes)) & 63];
    // The address has to be checked too, because the slot reflects only the length of the table.
    // ADDRESS and DIV both have eight attributes, so CLASS falls into one slot for both, yet it is
    // at 0 in the first and at 1 in the second.
    if (last.attributes == tag.attributes && last.spelling.is(name))
        return last.number;
    // Searches and, on success, overwrites the slot, so the next call with this table and spelling
    // is answered by the test above.
    return searchAttribute(tag, name, last);
}
