// Drawing one page of the current document: the title row, the document rows with their styles and the search
// target, the scroll bar, and the screen-link records of what the page shows.
#include "application/view/PageDisplay.h"

#include "application/document/GridText.h"
#include "application/document/Settings.h"
#include "application/document/TableLayout.h"
#include "application/terminal/Curses.h"
#include "application/terminal/ScreenLinks.h"
#include "application/terminal/Settings.h"
#include "application/terminal/StatusLine.h"
#include "application/terminal/Styles.h"
#include "application/view/AnchorIndex.h"
#include "application/view/FieldEdit.h"
#include "application/view/Host.h"
#include "application/view/LinkHighlight.h"
#include "application/view/ScreenPage.h"
#include "base/Host.h"
#include "base/Printf.h"
#include "base/Trace.h"
#include "base/Translate.h"
#include "base/ZBStrings.h"
#include "charsets/CellWidth.h"
#include "charsets/JapaneseCodes.h"
#include "charsets/Settings.h"
#include "charsets/UCAux.h"
#include "library/Settings.h"
#include "library/address/HTAnchor.h"
#include "library/host/Host.h"
#include "library/streams/HTPump.h"

#include <algorithm>

namespace {

int columnLimit() { return ZBwideLines() ? WIDE_LINE_WIDTH : ZBcols(); }

/// Switches a style on: set when the stack is empty, pushed otherwise.
void styleOn(int style) { ZBSetWindowStyle(style, ZBStyleStackDepth() == 0 ? ZBSTACK_SET : ZBSTACK_ON); }

bool isUtf8(HText *text) { return text && text->T.output_utf8; }

/// The bytes of one character at `data[i]`: a UTF-8 sequence, a CJK pair, or one byte.
size_t charBytes(std::string_view data, size_t i, bool utf8)
{
    if (utf8 && byteOf(data[i]) >= 0xC0)
        return 1 + static_cast<size_t>(ZBUtf8ExtraBytes(true, data.substr(i)));
    if (ZBCJKKind() != NOCJK && byteOf(data[i]) >= 0x80 && i + 1 < data.size())
        return 2;
    return 1;
}

void applyStyleChanges(const HTLine *line, int &next, int chars)
{
    while (next < line->numstyles && line->styles()[next].column <= chars) {
        const StyleChange &change = line->styles()[next++];
        ZBSetWindowStyle(change.style, change.start ? ZBSTACK_ON : ZBSTACK_OFF);
    }
}

void applyRemainingStyles(const HTLine *line, int next)
{
    for (; next < line->numstyles; ++next)
        ZBSetWindowStyle(line->styles()[next].style, line->styles()[next].start ? ZBSTACK_ON : ZBSTACK_OFF);
}

/// Writes the bytes of a line from `from` at the cursor, in the line's styles, until the column limit or `to`.
/// `chars` is the count of characters of the line before `from`; `column` the 1-based column of the next one.
int writeLineText(HText *text, const HTLine *line, size_t from, size_t to, int chars, int column, int max_chars = -1)
{
    int stopAt = max_chars < 0 ? -1 : chars + max_chars;
    bool utf8 = isUtf8(text);
    std::string_view data = line->text();
    int nextStyle = 0;
    char previous = ' ';
    int limit = columnLimit();
    for (size_t i = from; i < std::min(to, data.size()) && column <= limit && chars != stopAt;) {
        applyStyleChanges(line, nextStyle, chars);
        char c = data[i];
        if (c == LY_SOFT_HYPHEN_CHAR) {
            if (i + 1 == data.size() && previous != ' ' && previous != '-') {
                ZBaddch('-');
                ++column;
            }
            ++i;
            continue;
        }
        if (isStyleByte(c) && c != LY_SOFT_NEWLINE) {
            ++i;
            continue;
        }
        if (c == LY_SOFT_NEWLINE) {
            ZBaddch('+');
            ++column;
            ++chars;
            ++i;
            continue;
        }
        if (utf8 && byteOf(c) >= 0x80)
            text->had_utf8 = true;
        size_t n = charBytes(data, i, utf8);
        std::string_view piece = data.substr(i, n);
        int cells = static_cast<int>(ZBTextWidth(piece, {.utf8 = utf8, .markers = true}));
        if (column + cells - 1 > limit)
            break;
        if (c == LY_NBSP)
            ZBaddch(' ');
        else
            ZBaddstr(piece);
        previous = c;
        column += cells;
        ++chars;
        i += n;
    }
    applyStyleChanges(line, nextStyle, chars);
    return nextStyle;
}

/// A place in a line's data: its byte, the characters before it and its screen column.
struct LinePosition {
    size_t bytes = 0;
    int chars = 0;
    int column = 0;
};

/// Walks the characters of a line, marker bytes skipped, while `more` (characters, column) holds.
template <class More> LinePosition walkLine(const HTLine *line, bool utf8, More more)
{
    std::string_view data = line->text();
    LinePosition at{0, 0, line->offset};
    while (at.bytes < data.size() && more(at.chars, at.column)) {
        if (isStyleByte(data[at.bytes]) && data[at.bytes] != LY_SOFT_NEWLINE) {
            ++at.bytes;
            continue;
        }
        size_t n = charBytes(data, at.bytes, utf8);
        at.column += static_cast<int>(ZBTextWidth(data.substr(at.bytes, n), {.utf8 = utf8, .markers = true}));
        at.bytes += n;
        ++at.chars;
    }
    return at;
}

/// Characters (not bytes, not marker bytes) of `data` before byte `bytes`.
int charsBefore(std::string_view data, size_t bytes, bool utf8)
{
    int count = 0;
    for (size_t i = 0; i < std::min(bytes, data.size());) {
        if (isStyleByte(data[i]) && data[i] != LY_SOFT_NEWLINE) {
            ++i;
            continue;
        }
        i += charBytes(data, i, utf8);
        ++count;
    }
    return count;
}

void emphasiseTargets(HText *text, const HTLine *line, int row, std::string_view target)
{
    bool utf8 = isUtf8(text);
    std::string_view data = line->text();
    size_t from = 0;
    int limit = columnLimit();
    while (from < data.size()) {
        std::string_view rest = data.substr(from);
        auto match = setting::case_sensitive_searching ? ZBFindInLineCols(rest, target, utf8, true)
                                                       : ZBFindInLineNoCaseCols(rest, target, utf8, true);
        if (!match)
            return;
        size_t start = from + match->offset;
        int before = static_cast<int>(ZBTextWidth(data.substr(0, start), {.utf8 = utf8, .markers = true}));
        // Write the match's characters again, marker bytes skipped.
        size_t end = from + match->end;
        std::string shown;
        for (size_t at = start; at < end; ++at)
            if (!isStyleByte(data[at]))
                shown += data[at];
        int width = static_cast<int>(ZBTextWidth(shown, {.utf8 = utf8, .markers = true}));
        if (line->offset + before + width > limit)
            return;
        text->page_has_target = true;
        ZBStartTargetEmphasis();
        ZBMove(row, line->offset + before);
        ZBaddstr(shown);
        ZBStopTargetEmphasis();
        from = std::max(end, start + 1);
    }
}

void drawRow(HText *text, const HTLine *line, int row)
{
    ZBMove(row, 0);
    ZBClearToEOL();
    int n = line->offset;
    if (ZBwideLines()) {
        n = std::min<int>(n, WIDE_LINE_WIDTH - 1);
    } else {
        n = std::min(n, ZBcols() - 1);
    }
    if (line->size == 0)
        n = 0;
    ZBMove(row, n);
    applyRemainingStyles(line, writeLineText(text, line, 0, line->size, 0, n + 1));
}

void errorPage(ZBScreenPage &page, std::string_view message)
{
    if (setting::enable_scrollback) {
        ZBaddch('*');
        ZBRefresh();
        ZBClearScreen();
    }
    ZBaddstr(message);
    ZBRefresh();
    page.screen_link_count = 0;
}

} // namespace

std::string ZBPageIndicator(int top, int lines, int rows, int screen_cols)
{
    if (screen_cols < 10 || rows <= 0 || rows > lines)
        return "";
    int pages = (rows + lines) / rows;
    int page = top > std::max(lines - rows, 0) ? pages : (rows + top) / rows;
    std::string out = HTSprintf(" (p%d of %d)", page, pages);
    return out.substr(0, 40);
}

ZBTitlePlacement ZBPlaceTitle(std::string title, int indicator_length, int width)
{
    CellText how{.utf8 = ZBDisplayCharMode().utf8};
    int length = static_cast<int>(ZBTextWidth(title, how));
    int column = width - indicator_length - length - 1;
    if (column > 0)
        return {column, std::move(title)};
    int room = width - indicator_length - 2;
    if (room <= 0)
        return {1, ""};
    if (indicator_length + 1 < width - 2 && room >= 2) {
        CellPrefix fit = ZBTextPrefixForWidth(title, static_cast<size_t>(room - 2), how);
        title.resize(fit.bytes);
        title += "..";
    } else {
        title.resize(ZBTextPrefixForWidth(title, static_cast<size_t>(room), how).bytes);
    }
    return {1, std::move(title)};
}

ZBThumb ZBScrollbarThumb(int top, int lines, int rows, int height)
{
    int length = top < lines - rows ? (height * rows + lines / 2) / lines
                                    : (std::max(lines - top, 1) * height + lines / 2) / lines;
    length = std::max(length, 1);
    int room;
    if (length >= height - 1) {
        length = height - 2;
        room = 2;
    } else {
        room = height - length;
    }
    if (top == 0)
        return {0, length, room};
    if (lines > top + rows - 1) {
        int begin = static_cast<int>((room - 1) * static_cast<double>(top) / (lines - rows + 1) + 1.0);
        int after = room - begin;
        return {begin, height - after, after};
    }
    return {room, height, 0};
}

namespace {

void drawTitle(HText *text)
{
    ZBBeforeTitleHook();
    styleOn(ZBStyles().title);
    std::string title = ZBTrimAndCollapse(text->node_anchor ? HTAnchor_title(text->node_anchor) : " ");
    std::string indicator = ZBPageIndicator(text->top_of_screen, text->Lines, ZBDisplayLines(), ZBScreenCols());
    if (ZBDisplayIsCJK() && !title.empty()) {
        if (ZBDisplayKanjiCode() == 1)
            title = HTStrToEUC(title);
        else if (ZBDisplayKanjiCode() == 2)
            title = HTStrToSJIS(title);
        else
            std::erase(title, '\x1b');
    }
    ZBMove(0, 0);
    ZBClearToEOL();
    int toolbar = 0;
    if (text->toolbar) {
        ZBaddch('#');
        toolbar = 1;
    }
    if (ZBStyles().forwbackw_arrow >= 0 && ZBConfiguredStyle("forwbackw.arrow") >= 0) {
        ZBSetWindowStyle(ZBStyles().forwbackw_arrow, ZBSTACK_ON);
        if (ZBhistory_top() > 0)
            for (int i = 0; i < 3; ++i)
                ZBaddACS('l');
        else if (ZBhistory_extra() >= 2)
            ZBMove(0, 3 + toolbar);
        if (ZBhistory_extra() >= 2)
            for (int i = 0; i < 3; ++i)
                ZBaddACS('r');
        ZBSetWindowStyle(ZBStyles().forwbackw_arrow, ZBSTACK_OFF);
    }
    ZBTitlePlacement placed = ZBPlaceTitle(std::move(title), static_cast<int>(indicator.size()), ZBScreenCols());
    ZBMove(0, placed.column);
    ZBaddstr(placed.title);
    ZBaddstr(indicator);
    if (ZBConfiguredStyle("hot.paste") >= 0) {
        ZBSetWindowStyle(ZBStyles().hot_paste, ZBSTACK_ON);
        // The last column, above the scroll bar, where a click pastes; the title and its page number end before it.
        ZBMove(0, ZBcols() - 1);
        ZBaddACS('r');
        ZBSetWindowStyle(ZBStyles().hot_paste, ZBSTACK_OFF);
    }
    ZBSetWindowStyle(ZBStyles().title, ZBSTACK_OFF);
    ZBAfterTitleHook();
}

void drawScrollbar(ZBScreenPage &page, HText *text)
{
    page.ScrollbarBegin = page.ScrollbarEnd = -1;
    if (!setting::scrollbar)
        return;
    int arrows = setting::scrollbar_arrow ? 1 : 0;
    int height = ZBDisplayLines() - 2 * arrows;
    if (height <= 2 || ZBDisplayLines() >= text->Lines)
        return;
    ZBThumb thumb = ZBScrollbarThumb(text->top_of_screen, text->Lines, ZBDisplayLines(), height);
    page.ScrollbarBegin = thumb.begin;
    page.ScrollbarEnd = thumb.end;
    int column = ZBcols() - 1 + ZBPadShift();
    if (arrows) {
        int style = thumb.begin > 0 ? ZBStyles().scroll_arrow : ZBStyles().scroll_noarrow;
        ZBSetWindowStyle(style, ZBSTACK_ON);
        ZBMove(1, column);
        ZBaddACS('u');
        ZBSetWindowStyle(style, ZBSTACK_OFF);
    }
    ZBSetWindowStyle(ZBStyles().scroll_back, ZBSTACK_ON);
    for (int i = 1; i <= height; ++i) {
        if (i == thumb.begin + 1)
            ZBSetWindowStyle(ZBStyles().scroll_bar, ZBSTACK_ON);
        if (i == thumb.end + 1)
            ZBSetWindowStyle(ZBStyles().scroll_bar, ZBSTACK_OFF);
        ZBMove(arrows + i, column);
        ZBaddACS(i > thumb.begin && i <= thumb.end ? 'b' : 'c');
    }
    if (thumb.end < height)
        ;
    else
        ZBSetWindowStyle(ZBStyles().scroll_bar, ZBSTACK_OFF);
    ZBSetWindowStyle(ZBStyles().scroll_back, ZBSTACK_OFF);
    if (arrows) {
        int style = thumb.room_after > 0 ? ZBStyles().scroll_arrow : ZBStyles().scroll_noarrow;
        ZBSetWindowStyle(style, ZBSTACK_ON);
        ZBMove(height + 2, column);
        ZBaddACS('d');
        ZBSetWindowStyle(style, ZBSTACK_OFF);
    }
}

void fillScreenLinks(ZBScreenPage &page, HText *text, int top, int stop, std::string_view target)
{
    int count = 0;
    std::vector<int> fields;
    page.field_texts.clear();
    page.field_texts.reserve(MAXLINKS);
    TextAnchor *a = ZBFirstAnchorFrom(text, top);
    for (; a; a = a->next) {
        if (a->line_num > stop)
            break;
        if (a->line_num == stop || a->line_num < top)
            continue;
        ScreenLink &link = page.screen_links[count];
        if (a->link_type == INPUT_ANCHOR && a->field() && a->field()->type != F_HIDDEN_TYPE) {
            page.PageMode = 2;
            link.address.reset();
            HTSACopy(link.address, "");
            link.sgml_offset = a->sgml_offset;
            link.anchor_line = a->line_num;
            link.anchor_number = a->number;
            link.column = a->column;
            link.inUnderline = a->inUnderline;
            link.form_field = a->field();
            link.row = a->line_num - top + 1;
            link.type = WWW_FORM_LINK_TYPE;
            page.field_texts.push_back(ZBFieldShownText(a->field()));
            ZBSetLinkText(page, count, page.field_texts.back().c_str());
            fields.push_back(count);
            ++count;
        } else if ((a->link_type == HYPERTEXT_ANCHOR || a->link_type == INTERNAL_LINK_ANCHOR) && a->show_anchor &&
                   HText_hightextPiece(a, 0) && *HText_hightextPiece(a, 0)) {
            ZBSetLinkText(page, count, HText_hightextPiece(a, 0));
            for (int k = 1; const char *piece = HText_hightextPiece(a, k); ++k)
                ZBAddLinkText(page, count, piece, HText_hightextColumn(a, k));
            link.inUnderline = a->inUnderline;
            link.sgml_offset = a->sgml_offset;
            link.anchor_number = a->number;
            link.anchor_line = a->line_num;
            HTChildAnchor *child = HText_linkChild(text, *a);
            HTAnchor *dest = child ? HTAnchor_followLink(child) : nullptr;
            bool internal = false;
            link.address.reset();
            if (ZBTraversal()) {
                HTSACopy(link.address, dest ? HTAnchor_address(HTAnchor_parent(dest)).value_or("") : "");
            } else {
                if (setting::track_internal_links && a->link_type == INTERNAL_LINK_ANCHOR && a->madeChild()) {
                    HTAnchor *typed = HTAnchor_followTypedLink(a->madeChild(), HTInternalLink());
                    if (typed == dest)
                        internal = true;
                    else if (typed)
                        ZB_TRACE("GridText: display_page: unexpected typed link to %s!\n",
                                 HTAnchor_address(typed).value_or(""));
                }
                HTSACopy(link.address, dest ? HTAnchor_address(dest).value_or("") : "");
            }
            link.column = a->column;
            link.form_field = nullptr;
            link.row = a->line_num - top + 1;
            link.type = internal ? WWW_INTERN_LINK_TYPE : WWW_LINK_TYPE;
            ++count;
        } else if (a->hightext && *a->hightext && a->link_type != INPUT_ANCHOR) {
            ZB_TRACE("\nGridText: Not showing link, hightext=%s\n", a->hightext);
        }
        if (count >= MAXLINKS) {
            if (ZBCursesActive())
                ZBShowAlert(_("Maximum links per page exceeded!  Use half-page or two-line scrolling."));
            ZB_TRACE("\ndisplay_page: MAXLINKS reached.\n");
            break;
        }
    }
    page.screen_link_count = count;
    ZBClearLinkTexts(page, count, page.previous_screen_link_count);
    page.previous_screen_link_count = count;
    // Fields are drawn once the page's links are all known: a field's text is not in its line.
    for (int field : fields)
        ZBhighlight(page, false, field, target);
    page.more_links_below = ZBTraversal() && a && a->next;
}

} // namespace

void display_page(ZBScreenPage &page, HText *text, int top, std::string_view target)
{
    page.PageMode = 1;
    page.drawn_target = target;
    if (!text) {
        errorPage(page, "\n\nError accessing document!\nNo data available!\n");
        return;
    }
    // A page drawn for another window size keeps none of its rows.
    bool resized = page.drawn_lines != ZBlines() || page.drawn_cols != ZBcols();
    page.drawn_lines = ZBlines();
    page.drawn_cols = ZBcols();
    if (HTFormat_partialActive() || resized || text->stale)
        text->first_drawn = text->last_drawn = -1;
    text->page_has_target = false;
    if (ZBDisplayLines() < 1)
        return;
    if (text->Lines < ZBDisplayLines())
        top = 0;
    else if (top > text->Lines)
        top = text->Lines - ZBDisplayLines() + 2;
    else if (top < 0)
        top = 0;
    if (!HText_line(text, top)) {
        errorPage(page, "\n\nError drawing page!\nBad HText structure!\n");
        return;
    }
    if (setting::enable_scrollback) {
        ZBaddch('*');
        ZBRefresh();
        ZBClearScreen();
    }
    if (text->stale || top != text->top_of_screen + ZBDisplayLines())
        ZBResetStyleStack();
    text->top_of_screen = top;
    text->top_line = HText_line(text, top);
    int firstRow = 1;
    if (setting::no_title) {
        ZBMove(0, 0);
        firstRow = 0;
    } else {
        drawTitle(text);
    }
    bool keep = !HTFormat_partialActive() && text->first_drawn == top && text->last_drawn >= top;
    if (!keep)
        ZBClearStyleCache();
    int stop = top + ZBDisplayLines();
    if (HTFormat_partialActive() && text->stbl)
        stop = std::min(stop, Stbl_getStartLine(text->stbl));
    if (HTFormat_partialActive() || text->first_drawn != top)
        text->had_utf8 = false;
    int lastHandled = top - 1;
    for (int i = 0; i < ZBDisplayLines(); ++i) {
        int n = top + i;
        int row = firstRow + i;
        HTLine *line = HText_line(text, n);
        if (!line) {
            ZBMove(row, 0);
            ZBClearToEOL();
            continue;
        }
        bool draw = HTFormat_partialActive() || text->first_drawn != top || text->last_drawn < n;
        if (draw)
            drawRow(text, line, row);
        if (!target.empty())
            emphasiseTargets(text, line, row, target);
        lastHandled = n;
        text->next_line = line;
    }
    text->stale = false;
    fillScreenLinks(page, text, top, stop, target);
    drawScrollbar(page, text);
    if (HTFormat_partialActive() && top <= lastHandled && !setting::enable_scrollback && !resized) {
        text->first_drawn = top;
        text->last_drawn = lastHandled;
    } else {
        text->first_drawn = text->last_drawn = -1;
    }
    if (text->had_utf8 || text->repaint_all) {
        text->repaint_all = text->had_utf8;
        ZBForceRepaint();
    } else if (ZBDisplayIsCJK()) {
        ZBForceRepaint();
    }
    ZBRefresh();
}

void HText_pageDisplay(ZBScreenPage &page, int line, std::string_view target)
{
    bool tracing = setting::debug_partial || ZBTraceLog();
    ZB_TRACE_WHEN(ZBTracing() && tracing, "GridText: HText_pageDisplay at line %d started\n", line);
    if (HTFormat_partialActive() && page.text())
        HText_trimHightext(page.text(), false,
                           page.text()->stbl ? Stbl_getStartLine(page.text()->stbl) : page.text()->Lines);
    display_page(page, page.text(), line - 1, target);
    if (HTFormat_partialActive() && setting::debug_partial)
        ZBSleepMessage();
    page.IsIndex = ZBCurrentAnchor() && HTAnchor_isIndex(ZBCurrentAnchor());
    ZB_TRACE_WHEN(ZBTracing() && tracing, "GridText: HText_pageDisplay finished\n");
}

void HText_redrawIfStale(ZBScreenPage &page, HText *text)
{
    if (text && text->stale)
        display_page(page, text, text->top_of_screen, "");
}

void HText_firstPage(ZBScreenPage &page, HText *text) { display_page(page, text, 0, ""); }
void HText_nextPage(ZBScreenPage &page, HText *text)
{
    if (text)
        display_page(page, text, text->top_of_screen + ZBDisplayLines(), "");
}
void HText_previousPage(ZBScreenPage &page, HText *text)
{
    if (text)
        display_page(page, text, text->top_of_screen - ZBDisplayLines(), "");
}
void HText_lastPage(ZBScreenPage &page, HText *text)
{
    if (text)
        display_page(page, text, text->Lines - ZBDisplayLines(), "");
}
bool HText_isScrolled(HText *text) { return text && text->top_of_screen != 0; }
bool HTdocument_more_below()
{
    return ZBCurrentText() && ZBCurrentText()->Lines >= ZBCurrentText()->top_of_screen + ZBDisplayLines();
}

int HText_styleChangeColumn(HText *text, const HTLine *line, int i)
{
    if (!line || i < 0 || i >= line->numstyles)
        return line ? line->offset : 0;
    int target = line->styles()[i].column;
    return walkLine(line, isUtf8(text), [target](int chars, int) { return chars < target; }).column;
}

void HText_redrawLinkLines(const ZBScreenPage &page, int index)
{
    HText *text = page.text();
    if (!text || index < 0 || index >= page.screen_link_count)
        return;
    const ScreenLink &link = page.screen_links[index];
    int row = ZBLinkScreenRow(link);
    if (row > ZBDisplayLines())
        return;
    bool utf8 = isUtf8(text);
    for (int k = 0; k < link.piece_count && k + link.row <= ZBDisplayLines(); ++k) {
        const char *piece = ZBLinkTextPiece(page, index, k);
        int column = ZBLinkTextColumn(page, index, k);
        HTLine *line = HText_line(text, link.anchor_line + k);
        if (!piece || !line)
            break;
        if (column < 0)
            continue;
        // Find where the piece's column falls in the line, and redraw as many characters as the piece has.
        LinePosition at = walkLine(line, utf8, [column](int, int at) { return at < column; });
        ZBMove(row + k, column);
        writeLineText(text, line, at.bytes, line->size, at.chars, column + 1,
                      charsBefore(piece, std::string_view(piece).size(), utf8));
    }
}

bool HText_findTargetInLine(HText *text, int n, bool utf8, int column_limit, std::string_view target,
                            ZBTargetInLine &found)
{
    if (!text || n < 0 || n > text->Lines || target.empty())
        return false;
    HTLine *line = HText_line(text, n);
    if (!line)
        return false;
    auto match = setting::case_sensitive_searching ? ZBFindInLineCols(line->text(), target, utf8, true)
                                                   : ZBFindInLineNoCaseCols(line->text(), target, utf8, true);
    if (!match || line->offset + match->through > column_limit)
        return false;
    found.column = line->offset + match->before;
    found.width = match->through - match->before;
    found.rest.clear();
    for (char c : line->text().substr(match->offset))
        if (!isStyleByte(c))
            found.rest += c;
    return true;
}
