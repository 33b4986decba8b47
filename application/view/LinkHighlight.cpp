// Drawing a screen link highlighted or normal: fields are drawn here in full, a hyperlink drawn normal is redrawn
// from its lines in their own styles, and the search target is emphasised inside the link.
#include "application/view/LinkHighlight.h"

#include "application/document/GridText.h"
#include "application/document/Settings.h"
#include "application/terminal/Curses.h"
#include "application/terminal/ScreenLinks.h"
#include "application/terminal/Settings.h"
#include "application/terminal/Styles.h"
#include "application/view/PageDisplay.h"
#include "application/view/ScreenPage.h"
#include "base/Host.h"
#include "base/Trace.h"
#include "base/ZBStrings.h"
#include "charsets/CellWidth.h"

#include <algorithm>

namespace {

// Redraws one link of the page at a time, over text already on the screen. ZBhighlight picks the
// link and the style: a field goes to drawField, with fieldStyleOff choosing the style when it is
// drawn normal, a highlighted hyperlink is written piece by piece through visiblePrefix, and a
// normal one is left to HText_redrawLinkLines. The search target comes last, written over the
// finished hyperlink between ZBStartTargetEmphasis and ZBStopTargetEmphasis. Text is written at
// the cursor, so the move to the right cell has to come first.
bool isTextEntry(int type)
{
    return type == F_TEXT_TYPE || type == F_PASSWORD_TYPE || type == F_TEXTAREA_TYPE || type == F_FILE_TYPE ||
           type == F_TEXT_SUBMIT_TYPE;
}

/// What of a link's text fits in `room` columns, without its marker bytes.
std::string visiblePrefix(std::string_view text, int room)
{
    // A link that starts beyond the usable columns gives a negative room; without the clamp the
    // cast to size_t would turn it into a huge width and nothing would be cut.
    CellPrefix fit = ZBTextPrefixForWidth(text, static_cast<size_t>(std::max(0, room)),
                                          {.utf8 = ZBDisplayCharMode().utf8, .markers = true});
    std::string shown;
    for (char c : text.substr(0, fit.bytes))
        if (!isStyleByte(c))
            shown += c;
    return shown;
}

/// The style a field is drawn back in: the one recorded for its cell, else the nearest to its left, else "a".
int fieldStyleOff(const ScreenLink &link)
{
    int row = ZBLinkScreenRow(link);
    if (!ZBStyleCellValid(row, link.column))
        return ZBStyles().a;
    if (int style = ZBGetCellStyle(row, link.column))
        return style;
    for (int col = link.column - 1; col >= 0; --col)
        if (int style = ZBGetCellStyle(row, col)) {
            // The style found is recorded for the field's own cell, so that the next call need not
            // walk left again.
            ZBSetCellStyle(row, link.column, style);
            return style;
        }
    return ZBStyles().a;
}

// Draws at the cursor, which the caller has to place first, and leaves `style` on for the caller
// to take off. A field of size 20 at column 70 of 80 has room for 10 columns; a value 4 columns
// wide is followed by 6 underscores.
void drawField(const ZBScreenPage &page, int n, int style)
{
    const ScreenLink &link = page.screen_links[n];
    bool utf8 = ZBDisplayCharMode().utf8;
    ZBSetWindowStyle(style, ZBSTACK_ON);
    std::string_view value = link.first_piece ? link.first_piece : "";
    int size = link.form_field ? link.form_field->size : 0;
    int room = std::max(0, std::min(size, ZBUsableCols() - link.column));
    CellPrefix fit = ZBTextPrefixForWidth(value, static_cast<size_t>(room), {.utf8 = utf8});
    ZBaddstr(value.substr(0, fit.bytes));
    for (int i = static_cast<int>(fit.columns); i < room; ++i)
        ZBaddch('_');
}

void emphasiseInLink(const ZBScreenPage &page, int n, std::string_view target)
{
    const ScreenLink &link = page.screen_links[n];
    bool utf8 = HText_isUTF8Output(page.text());
    for (int k = 0; k < link.piece_count; ++k) {
        const char *piece = ZBLinkTextPiece(page, n, k);
        int column = ZBLinkTextColumn(page, n, k);
        if (!piece || !*piece || link.row + k > ZBDisplayLines() || column < 0)
            continue;
        int end = column + static_cast<int>(ZBTextWidth(piece, {.utf8 = utf8, .markers = true}));
        std::string_view rest = piece;
        size_t consumed = 0;
        while (!rest.empty()) {
            auto match = setting::case_sensitive_searching ? ZBFindInLineCols(rest, target, utf8, true)
                                                           : ZBFindInLineNoCaseCols(rest, target, utf8, true);
            if (!match)
                break;
            // The match offset counts from `rest`, so the bytes already passed are added to get a
            // place in the whole piece.
            size_t start = consumed + match->offset;
            std::string_view whole = piece;
            int at = column + static_cast<int>(ZBTextWidth(whole.substr(0, start), {.utf8 = utf8, .markers = true}));
            size_t length = match->end - match->offset;
            std::string_view shown = whole.substr(start, length);
            if (at + static_cast<int>(ZBTextWidth(shown, {.utf8 = utf8, .markers = true})) > end)
                break;
            ZBMove(ZBLinkScreenRow(link) + k, at);
            ZBStartTargetEmphasis();
            ZBaddstr(shown);
            ZBStopTargetEmphasis();
            // Advancing by at least one byte keeps the loop moving after an empty match.
            consumed = start + std::max<size_t>(length, 1);
            rest = whole.substr(consumed);
        }
    }
}

} // namespace

void ZBStartTargetEmphasis()
{
    if (ZBStyles().whereis >= 0 && ZBConfiguredStyle("whereis") >= 0) {
        ZBSetWindowStyle(ZBStyles().whereis, ZBSTACK_ON);
        return;
    }
    ZBStartAllAttributes();
}

// Makes the same test as ZBStartTargetEmphasis, so the styles must not change between the two
// calls, or something else is taken off than was put on.
void ZBStopTargetEmphasis()
{
    if (ZBStyles().whereis >= 0 && ZBConfiguredStyle("whereis") >= 0) {
        ZBSetWindowStyle(ZBStyles().whereis, ZBSTACK_OFF);
        return;
    }
    ZBStopAllAttributes();
}

void ZBhighlight(const ZBScreenPage &page, bool on, int n, std::string_view target)
{
    if (n < 0) {
        ZB_TRACE("ZBhighlight: negative link %d taken as 0\n", n);
        n = 0;
    }
    // An empty page or a number past the last link draws nothing and leaves the cursor alone.
    if (page.screen_link_count <= 0 || n >= page.screen_link_count)
        return;
    const ScreenLink &link = page.screen_links[n];
    ZB_TRACE("ZBhighlight at(%2d,%2d) %s %d [%d]:%s\n", link.row, link.column, on ? "on" : "off", n, link.anchor_number,
             target);
    int row = ZBLinkScreenRow(link);
    bool isField = link.type == WWW_FORM_LINK_TYPE;
    int style = on ? ZBStyles().alink : ZBStyles().a;
    if (on) {
        ZBMove(row, link.column);
        if (isField && link.form_field && isTextEntry(link.form_field->type) && page.TextFieldsActive &&
            ZBStyles().edit_current >= 0)
            style = ZBStyles().edit_current;
    } else if (isField) {
        ZBMove(row, link.column);
        style = fieldStyleOff(link);
    }
    if (isField) {
        drawField(page, n, style);
        ZBSetWindowStyle(style, ZBSTACK_OFF);
    } else if (on) {
        ZBSetWindowStyle(style, ZBSTACK_ON);
        std::string_view first = link.first_piece ? link.first_piece : "";
        ZBaddstr(visiblePrefix(first.substr(0, std::min<size_t>(first.size(), 1023)), ZBUsableCols() - link.column));
        for (int k = 1; k < link.piece_count && link.row + k <= ZBDisplayLines(); ++k) {
            const char *piece = ZBLinkTextPiece(page, n, k);
            int column = ZBLinkTextColumn(page, n, k);
            // A missing piece ends the link, while a negative column just passes over that one
            // piece.
            if (!piece)
                break;
            if (column < 0)
                continue;
            ZBSetWindowStyle(style, ZBSTACK_OFF);
            ZBMove(row + k, column);
            ZBSetWindowStyle(style, ZBSTACK_SET);
            ZBaddstr(visiblePrefix(piece, ZBUsableCols() - column));
        }
        ZBSetWindowStyle(style, ZBSTACK_OFF);
    } else {
        HText_redrawLinkLines(page, n);
    }
    if (!isField && !target.empty())
        emphasiseInLink(page, n, target);
    // The cursor rests one column left of the link, or on column 0 when the link starts there;
    // with show_cursor off it goes to the last usable column of the bottom row.
    if (setting::show_cursor)
        ZBMove(row, std::max(0, link.column - 1));
    else
        ZBMove(ZBlines() - 1, ZBUsableCols() - 1);
    // Drawing a link normal does not refresh, so turning one link off and the next one on can
    // reach the screen in a single refresh.
    if (on)
        ZBRefresh();
}
