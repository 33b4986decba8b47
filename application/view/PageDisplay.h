/// One page of the current document on the screen: the title row with its page indicator, the document rows with
/// their colour styles and the search target emphasised, the scroll bar, and the table of the links and fields
/// visible on the page (application/terminal/ScreenLinks.h), which everything acting on "the current link" reads.
#pragma once

#include <string>
#include <string_view>

struct HText;
struct HTLine;
struct ZBScreenPage;

// What a draw found (an index, form fields, the scroll bar's thumb) is kept with the page:
// application/view/ScreenPage.h. `ZBPadShift()` (application/terminal/Curses.h): the first column shown of wide lines.
// `ZBhistory_top` and `ZBhistory_extra` (application/view/Host.h): the history's counts for the title row's arrows.

/// Draws the current document from line `line` (counting from 1), emphasising `target` (empty for none).
void HText_pageDisplay(ZBScreenPage &page, int line, std::string_view target);
/// The drawing itself; `top` counts from 0.
void display_page(ZBScreenPage &page, HText *text, int top, std::string_view target);
/// The next draw repaints every row; and the draw of a stale document at its top.
void HText_redrawIfStale(ZBScreenPage &page, HText *text);
void HText_firstPage(ZBScreenPage &page, HText *text);
void HText_nextPage(ZBScreenPage &page, HText *text);
void HText_previousPage(ZBScreenPage &page, HText *text);
void HText_lastPage(ZBScreenPage &page, HText *text);
bool HText_isScrolled(HText *text);
/// There are lines below the page.
bool HTdocument_more_below();
/// Repaints the pieces of screen link `index` in the styles of their lines.
void HText_redrawLinkLines(const ZBScreenPage &page, int index);
/// The screen column at which style change `i` of `line` takes effect.
int HText_styleChangeColumn(HText *text, const HTLine *line, int i);

/// Where `target` stands in line `n` from its start: the screen column, the columns it takes, and the line from the
/// match on without marker bytes.
struct ZBTargetInLine {
    int column;
    int width;
    std::string rest;
};
bool HText_findTargetInLine(HText *text, int n, bool utf8, int column_limit, std::string_view target,
                            ZBTargetInLine &found);

/// The page indicator " (p%d of %d)", empty when it does not apply.
std::string ZBPageIndicator(int top, int lines, int rows, int screen_cols);
/// The title fitted in `width` columns with the indicator: the column to write at and the text.
struct ZBTitlePlacement {
    int column;
    std::string title;
};
ZBTitlePlacement ZBPlaceTitle(std::string title, int indicator_length, int width);
/// The scroll bar's thumb for `top` of `lines` in `rows` rows with `height` cells: first and last cell.
struct ZBThumb {
    int begin, end, room_after;
};
ZBThumb ZBScrollbarThumb(int top, int lines, int rows, int height);
