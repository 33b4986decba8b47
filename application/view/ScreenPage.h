/// The page on the screen as the view draws and reads it: the records of its links and fields, what the last draw
/// found (an index, form fields, the scroll bar's thumb, the search target) and the field being edited. The program
/// owns the one page on the screen; every function of the view that draws or reads it is handed this part of it.
#pragma once

#include "application/document/GridText.h"
#include "application/terminal/ScreenLinks.h"

#include <string>
#include <vector>

struct ZBScreenPage : ZBScreenLinks {
    /// The document is a searchable index (set by each page display).
    bool IsIndex = false;
    /// Traversal: anchors follow the page shown.
    bool more_links_below = false;
    /// The scroll bar's thumb, for the mouse: first and last cell, -1 without a bar.
    int ScrollbarBegin = -1;
    int ScrollbarEnd = -1;
    /// 1 normal, 2 the page has form fields.
    int PageMode = 1;
    /// The records that the draw before this one filled, whose texts a page with fewer links lets go.
    int previous_screen_link_count = 0;
    /// The search target that the page was drawn with: a link drawn normal again emphasises it too.
    std::string drawn_target;
    /// The terminal's rows and columns when the page was last drawn: a draw for another size keeps none of its rows.
    int drawn_lines = 0;
    int drawn_cols = 0;
    /// The shown texts of the fields drawn, which their records point at until the next draw (room for every record is
    /// reserved, so that the texts never move).
    std::vector<std::string> field_texts;
    /// Text fields are drawn as being edited only while this is set (the main loop sets it for every page).
    bool TextFieldsActive = true;
    /// The screen link whose field is being edited, -1 while none is.
    int EditingLink = -1;
    /// Where the last edit of a field left its cursor, -1 for nowhere.
    int remembered_cursor = -1;

    /// The text of the document shown, which the document module keeps.
    HText *text() const { return ZBCurrentText(); }
};
