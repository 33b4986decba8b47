/// The links and form fields visible on the page: one record each, filled by the page display, read by the main
/// loop, and drawn highlighted (the current link) or normal. A link that wraps over lines has one text piece a line.
#pragma once

#include "base/HeapString.h"

#include <string_view>
#include <vector>

struct FormField;

/// Records on one page at most.
constexpr int MAXLINKS = 1024;

enum ScreenLinkType { WWW_FORM_LINK_TYPE = 1, WWW_LINK_TYPE = 2, WWW_INTERN_LINK_TYPE = 6 };

struct ScreenLinkPiece {
    const char *text = nullptr; ///< in the document, not owned
    short column = 0;
};

struct ScreenLink {
    HeapString address;       ///< the destination of a link, empty for a field
    bool inUnderline = false; ///< the anchor began inside underlined text
    int column = 0;           ///< of the first character
    int row = 0;              ///< from 1 below the title row; the screen row is row - 1 without the title
    int type = WWW_LINK_TYPE; ///< a `ScreenLinkType`
    int sgml_offset = 0;
    int anchor_number = 0;
    int anchor_line = 0;
    FormField *form_field = nullptr;           ///< for a field
    const char *first_piece = nullptr;         ///< not owned
    short piece_count = 0;                     ///< 0 without text, else 1 + the extra pieces
    std::vector<ScreenLinkPiece> extra_pieces; ///< on the rows below
};

/// The records of the page on the screen and how many are in use.
struct ZBScreenLinks {
    ScreenLink screen_links[MAXLINKS];
    int screen_link_count = 0;
};

/// The row of the screen that a link's first piece stands on (its `row` counts the title row even when none is shown).
int ZBLinkScreenRow(const ScreenLink &link);

void ZBClearLinkTexts(ZBScreenLinks &links, int from, int to);
void ZBSetLinkText(ZBScreenLinks &links, int n, const char *text);
void ZBAddLinkText(ZBScreenLinks &links, int n, const char *text, int column);
/// Piece k (0 the first); null past the last.
const char *ZBLinkTextPiece(const ZBScreenLinks &links, int n, int k);
/// The column of piece k; -1 past the last.
int ZBLinkTextColumn(const ZBScreenLinks &links, int n, int k);
/// The continuation bytes that the lead byte at `text` announces when that many follow; 0 otherwise.
int ZBUtf8ExtraBytes(bool utf8, std::string_view text);

// Drawing a link highlighted or normal is application/view/LinkHighlight.h.
