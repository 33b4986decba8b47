/// Questions about the current document that the main loop and the features ask instead of walking it: its size and
/// top line, link numbers, anchors, lines and on-screen links, new top lines for link movement, named fragments,
/// and the text search.
#pragma once

#include "library/host/Host.h"

#include <optional>
#include <string>
#include <string_view>

struct HText;
struct HTChildAnchor;
struct TextAnchor;
struct ZBScreenPage;

/// The size in bytes, -1 for none; `top_of_screen`, 0 for none. (`HTdocument_line_count`, the lines, 0 for none, is
/// declared in library/host/Host.h.)
long HTdocument_size();
int HTdocument_top_line();
// `ZBShowTopLine` (library/host/Host.h): the main loop's redraw of a page while it is being loaded.

/// The top kept inside the document.
int HText_clampTopLine(HText *text, int top);
/// The line of anchor n when it is a shown link or a visible field, else -1.
int HText_lineOfLink(HText *text, int n);
/// The source offset of anchor n, -1 when none.
int HText_offsetOfLink(HText *text, int n);
/// The anchor at that source offset, else the nearest; -1 without anchors.
int HText_linkNumberAtOffset(HText *text, int offset);
/// Visible links on lines from `top` before anchor n.
int HText_pageIndexOfLink(HText *text, int top, int n);
/// Visible links on `lines` lines from `top` (counting from 1).
int HText_countPageLinks(HText *text, int top, int lines);

/// The absolute number meant by "+n" or "-n" from on-screen link `current`.
int HTGetRelLinkNum(const ZBScreenPage &page, int n, int sign, int current);
/// Results of `HTGetLinkInfo`.
enum ZBLinkInfo { LINK_NONE = 0, LINK_ADDRESS = 2, LINK_INTERNAL = 6, LINK_LINE_FOUND = 8 };
struct ZBLinkInfoResult {
    int line = 0;  ///< the top line to show
    int index = 0; ///< the link's index among those shown
    std::string hightext;
    std::string address;
    bool has_address = false;
};
int HTGetLinkInfo(const ZBScreenPage &page, int n, bool want_goto, ZBLinkInfoResult &out);

/// The line (from 1) to make the top line for the anchor named `name`; none when no anchor has that name.
std::optional<int> FindPound(std::string_view name);

/// The document record that a search positions: the top line (from 1) and the current link.
struct ZBSearchPosition {
    int line = 1;
    int link = 0;
    /// The line of the last hit (from 1), 0 for none.
    int hit = 0;
    /// The line (from 1) that the hit makes the top line; -1 when the page stays.
    int target_line = -1;
};
/// Searches from the line after (direction 1) or before (-1) `start`, wrapping once; positions `doc` on a hit.
void HText_findTarget(const ZBScreenPage &page, int start, ZBSearchPosition &doc, std::string_view target,
                      int direction);
/// The top line and link for a hit on line `hit` found from `start`.
void HText_positionSearchHit(const ZBScreenPage &page, ZBSearchPosition &doc, int hit, int start);
/// The link nearest a search hit on line `hit` of the page that begins at line `top` (both from 1), counted from
/// the page's first link: the first link on that line that holds `target`, else the line's first link, else the
/// last link above it on the page, else 0.
int HText_linkNearestHit(HText *text, int top, int hit, std::string_view target);

/// The child anchor of link n, searching on from `cursor` (null: from the first anchor), which it leaves at the
/// anchor found, so that ascending numbers are found in one pass.
HTChildAnchor *HText_childAnchorOfLink(int n, const TextAnchor *&cursor);
/// What kind of field link n is ("text entry field"), also stored in `out`; none when no anchor has that number.
std::optional<std::string> HText_fieldTypeOfLink(int n, std::string &out);
/// The anchor after (direction 1) or before (-1) on-screen field `current` is another line of the same text area.
bool HText_nextInSameField(const ZBScreenPage &page, int current, int direction);
/// Results of `HText_findAdjacentLink`.
enum ZBAdjacentLink { ADJACENT_NONE = 0, ADJACENT_MOVE = 8, ADJACENT_SCROLL_ONLY = 16 };
/// The link group (a text area's lines count as one with `merge`) before (-1), at (0) or after (+1) on-screen link
/// `current` (-1 for none): ADJACENT_MOVE with the new top line and the group's index on its line, ADJACENT_SCROLL_ONLY
/// when the page above holds it and the outputs stay, ADJACENT_NONE when there is none.
int HText_findAdjacentLink(const ZBScreenPage &page, int current, int &top, int *index, int direction, bool merge);
