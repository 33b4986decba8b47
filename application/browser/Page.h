/// The page on the screen: the document shown and the one requested next, the top line, the records of the links
/// and fields drawn from it (application/view/ScreenPage.h), and whether keys go to a text field. There is one page;
/// the main loop hands it to the commands in their state, and they hand it on to the view and the features.
#pragma once

#include "application/features/DocumentRecord.h"
#include "application/view/ScreenPage.h"

#include <optional>
#include <string_view>

struct ZBPage : ZBScreenPage {
    ZBDocument shown_doc;
    ZBDocument requested_doc;
    /// The first line of the document on the screen, 1 for the top.
    int top_line = 1;
    /// Text fields need activation on the shown page before keys go to them; set from `textfields_need_activation`
    /// for every new page.
    bool textfields_need_activation = false;
    /// The current text field was activated: keys go to the field editor.
    bool field_activated = false;
};

/// The requested document asks for `address` afresh, as `title` when one is given: no POST content, no bookmark
/// file, no HEAD, not a link within the shown document, and not safe to fetch again unasked.
void ZBRequestFresh(ZBPage &page, std::string_view address, std::optional<std::string_view> title = std::nullopt);

/// The page on the screen, for what the main loop does not reach through its state: the batch run, the fetch
/// dispatcher's checks and the program's own seams (a transfer's redraw and search, the key reader's mouse click).
ZBPage &ZBMainPage();
