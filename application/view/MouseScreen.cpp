// The page on the screen as a mouse click meets it: its links and fields, the scroll bar and the top and bottom
// lines.
#include "application/view/MouseScreen.h"
#include "application/view/FieldEdit.h"
#include "application/view/PageDisplay.h"

#include "application/Settings.h"
#include "application/document/GridText.h"
#include "application/terminal/Curses.h"
#include "application/terminal/KeyInput.h"
#include "application/terminal/ScreenLinks.h"
#include "application/terminal/Settings.h"
#include "application/terminal/Styles.h"
#include "application/view/ScreenPage.h"
#include "base/Host.h"
#include "base/ZBStrings.h"
#include "charsets/CellWidth.h"

// Builds a snapshot of the page as mouse handling needs it: the screen's measures, the scroll
// bar's state, and where the text of the links lies. The measures are copied first, then one entry
// is added for each screen link, so that a position in `links` is also the link's number on the
// page. The cursor is filled in last, and only while a field is being edited. The page itself is
// only read.
ZBClickScreen ZBClickScreenOf(const ZBScreenPage &page, int mode)
{
    ZBClickScreen screen{.lines = ZBlines(),
                         .cols = ZBcols(),
                         .displayLines = ZBDisplayLines(),
                         .scrollbar = setting::scrollbar,
                         .scrollbarArrows = setting::scrollbar_arrow,
                         .thumbShown = page.ScrollbarBegin >= 0,
                         .thumbTop = page.ScrollbarBegin,
                         .thumbEnd = page.ScrollbarEnd,
                         .documentLines = page.text() ? HText_lineCount(page.text()) : 0,
                         .toolbar = page.text() && page.text()->toolbar,
                         .hotPaste = ZBStyles().hot_paste >= 0,
                         .forwardArrow = ZBStyles().forwbackw_arrow >= 0};
    for (int i = 0; i < page.screen_link_count; ++i) {
        const ScreenLink &link = page.screen_links[i];
        ZBClickLink click;
        int type = link.type == WWW_FORM_LINK_TYPE && link.form_field ? link.form_field->type : 0;
        click.textLike = type == F_TEXT_TYPE || type == F_PASSWORD_TYPE || type == F_TEXTAREA_TYPE ||
                         type == F_FILE_TYPE || type == F_TEXT_SUBMIT_TYPE;
        click.textSubmit = type == F_TEXT_SUBMIT_TYPE;
        int row = ZBLinkScreenRow(link);
        if (link.piece_count > 0) {
            click.pieces.push_back({link.column, row});
            // The first piece is on the link's own row and extra piece k on row + k + 1: a link on
            // row 5 with two extra pieces also covers rows 6 and 7.
            for (size_t k = 0; k < link.extra_pieces.size(); ++k)
                click.pieces.push_back({link.extra_pieces[k].column, row + static_cast<int>(k) + 1});
        }
        // A text field is as wide as its size, however short its value; textLike is set only when
        // form_field exists, so reading it here is valid. Other links take the width of their
        // first piece.
        click.width = click.textLike ? link.form_field->size
                                     : static_cast<int>(ZBTextWidth(link.first_piece ? link.first_piece : "",
                                                                    {.utf8 = ZBDisplayCharMode().utf8}));
        screen.links.push_back(std::move(click));
    }
    // While a field is edited its one line holds the cursor, so that a click inside it places the cursor.
    if (mode == ZBKEY_FORM && page.EditingLink >= 0 && page.EditingLink < page.screen_link_count) {
        screen.editing = page.EditingLink;
        screen.cursorRow = ZBLinkScreenRow(page.screen_links[page.EditingLink]);
        screen.cursorColumn = page.screen_links[page.EditingLink].column;
    }
    return screen;
}
