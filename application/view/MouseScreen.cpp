// The page on the screen as a mouse click meets it: its links and fields, the scroll bar and the top and bottom
// lines.
#include "application/terminal/Mouse.h"
#include "application/view/FieldEdit.h"
#include "application/view/PageDisplay.h"

#include "application/Settings.h"
#include "application/document/GridText.h"
#include "application/terminal/Curses.h"
#include "application/terminal/KeyInput.h"
#include "application/terminal/ScreenLinks.h"
#include "application/terminal/Settings.h"
#include "application/terminal/Styles.h"
#include "base/Host.h"
#include "base/ZBStrings.h"
#include "charsets/CellWidth.h"

ZBClickScreen ZBCurrentClickScreen(int mode)
{
    ZBClickScreen screen{.lines = ZBlines,
                         .cols = ZBcols,
                         .displayLines = display_lines,
                         .scrollbar = setting::scrollbar,
                         .scrollbarArrows = setting::scrollbar_arrow,
                         .thumbShown = ZBScrollbarBegin >= 0,
                         .thumbTop = ZBScrollbarBegin,
                         .thumbEnd = ZBScrollbarEnd,
                         .documentLines = ZBCurrentText() ? HText_lineCount(ZBCurrentText()) : 0,
                         .toolbar = ZBCurrentText() && ZBCurrentText()->toolbar,
                         .hotPaste = ZBStyles.hot_paste >= 0,
                         .forwardArrow = ZBStyles.forwbackw_arrow >= 0};
    int titleRows = setting::no_title ? 0 : 1;
    for (int i = 0; i < screen_link_count; ++i) {
        const ScreenLink &link = screen_links[i];
        ZBClickLink click;
        int type = link.type == WWW_FORM_LINK_TYPE && link.form_field ? link.form_field->type : 0;
        click.textLike = type == F_TEXT_TYPE || type == F_PASSWORD_TYPE || type == F_TEXTAREA_TYPE ||
                         type == F_FILE_TYPE || type == F_TEXT_SUBMIT_TYPE;
        click.textSubmit = type == F_TEXT_SUBMIT_TYPE;
        int row = link.row - 1 + titleRows;
        if (link.piece_count > 0) {
            click.pieces.push_back({link.column, row});
            for (size_t k = 0; k < link.extra_pieces.size(); ++k)
                click.pieces.push_back({link.extra_pieces[k].column, row + static_cast<int>(k) + 1});
        }
        click.width = click.textLike ? link.form_field->size
                                     : static_cast<int>(ZBTextWidth(link.first_piece ? link.first_piece : "",
                                                                    {.utf8 = ZBDisplayCharMode().utf8}));
        screen.links.push_back(std::move(click));
    }
    // While a field is edited its one line holds the cursor, so that a click inside it places the cursor.
    if (mode == ZBKEY_FORM && ZBEditingLink >= 0 && ZBEditingLink < screen_link_count) {
        screen.editing = ZBEditingLink;
        screen.cursorRow = screen_links[ZBEditingLink].row - 1 + titleRows;
        screen.cursorColumn = screen_links[ZBEditingLink].column;
    }
    return screen;
}
