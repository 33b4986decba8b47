// The commands of directory editing, which act on the local listing on the screen: its menu, creating, modifying,
// removing and tagging entries, and uploading into the directory.
#include "application/browser/commands/Commands.h"

#include "application/Settings.h"
#include "application/browser/Documents.h"
#include "application/browser/FetchPages.h"
#include "application/browser/MainLoop.h"
#include "application/browser/Page.h"
#include "application/document/GridText.h"
#include "application/system/InternalPages.h"
#include "application/terminal/Curses.h"
#include "application/terminal/KeyMap.h"
#include "application/terminal/ScreenLinks.h"
#include "application/terminal/Settings.h"
#include "application/view/PageDisplay.h"
#include "base/HTString.h"
#include "base/Translate.h"
#include "library/Settings.h"
#include "library/host/Host.h"
#include "library/protocols/file/Settings.h"

#include <algorithm>

namespace {

bool direding() { return ZBInDiredMode() && !restriction::dired_support; }

bool onPage(int kind)
{
    return ZBIsInternalPage(ZBMainPage().shown_doc.address.view(), kind, INTERNAL_PAGE_IGNORE_FRAGMENT);
}

void uncacheListing(const FetchRequest &request)
{
    if (setting::auto_uncache_dirlists > 0)
        HTuncache(request);
}

/// The listing is fetched again at the same place.
void relist(ZBPage &page, bool correct_link)
{
    HTSACopy(page.requested_doc.address, page.shown_doc.address.view());
    page.shown_doc.address.reset();
    ZBClearPostData(page.requested_doc);
    page.requested_doc.bookmark.reset();
    page.requested_doc.isHEAD = false;
    page.requested_doc.safe = false;
    page.requested_doc.line = page.shown_doc.line;
    page.requested_doc.link = correct_link && page.shown_doc.link < 0 ? 0 : page.shown_doc.link;
}

/// The entry of the parent directory, which cannot be tagged.
bool isParentEntry(const ScreenLink &link)
{
    std::string_view text = link.first_piece ? link.first_piece : "";
    if (text == ".." || (setting::dir_list_style == 2 && text == "../"))
        return true;
    return text.starts_with("Up to ");
}

} // namespace

ZBCommand ZBDiredMenuCommand(ZBLoopState &state)
{
    ZBPage &page = state.page;
    if (!direding() || onPage(DIRED_MENU_PAGE) || page.shown_doc.title.view() == _("File Management Options"))
        return ZBNoFurtherCommand;
    std::string address(page.requested_doc.address.view());
    ZBDiredMenuPage(page, state.request, page.shown_doc, address);
    HTSACopy(page.requested_doc.address, address);
    state.refresh = true;
    return ZBNoFurtherCommand;
}

ZBCommand ZBDiredCreateCommand(ZBLoopState &state)
{
    ZBPage &page = state.page;
    if (!direding() || ZBDiredCreate(page.shown_doc) <= 0)
        return ZBNoFurtherCommand;
    uncacheListing(state.request);
    relist(page, true);
    ZBClearScreen();
    return ZBNoFurtherCommand;
}

ZBCommand ZBDiredModifyCommand(ZBLoopState &state)
{
    ZBPage &page = state.page;
    if (!direding() || page.screen_link_count <= 0)
        return ZBNoFurtherCommand;
    std::string address(page.requested_doc.address.view());
    int result = ZBDiredModify(page, state.request, page.shown_doc, address);
    HTSACopy(page.requested_doc.address, address);
    if (result == -99) {
        state.refresh = true;
        return ZBNoFurtherCommand;
    }
    if (result == 0)
        return ZBNoFurtherCommand;
    uncacheListing(state.request);
    relist(page, false);
    page.requested_doc.internal_link = false;
    ZBClearScreen();
    return ZBNoFurtherCommand;
}

ZBCommand ZBDiredRemoveCommand(ZBLoopState &state)
{
    ZBPage &page = state.page;
    if (!direding() || page.screen_link_count <= 0)
        return ZBNoFurtherCommand;
    int before = page.shown_doc.link;
    ZBDiredRemove(page, page.shown_doc);
    if (setting::auto_uncache_dirlists > 0)
        ZBReloadInPlace(state.request);
    else if (page.shown_doc.link != before)
        state.refresh = true;
    return ZBNoFurtherCommand;
}

ZBCommand ZBTagLinkCommand(ZBLoopState &state)
{
    ZBPage &page = state.page;
    int n = page.shown_doc.link;
    if (!direding() || page.screen_link_count <= 0 || n < 0 || n >= page.screen_link_count)
        return ZBNoFurtherCommand;
    const ScreenLink &link = page.screen_links[n];
    if (isParentEntry(link))
        return ZBNoFurtherCommand;
    std::string address(link.address.view());
    ZBDiredShowTag(page, ZBDiredToggleTag(address), n);
    if (n + 1 < page.screen_link_count) {
        ZBSetCurrentLink(page, n + 1);
    } else if (HTdocument_more_below()) {
        ZBSetTopLine(ZBGetTopLine() + ZBDisplayLines());
        page.requested_doc.link = 0;
    } else if (ZBGetTopLine() == 1) {
        ZBSetCurrentLink(page, 0);
    }
    return ZBNoFurtherCommand;
}

ZBCommand ZBUploadCommand(ZBLoopState &state)
{
    ZBPage &page = state.page;
    if (!direding() || onPage(UPLOAD_OPTIONS_PAGE))
        return ZBNoFurtherCommand;
    std::string address(page.requested_doc.address.view());
    ZBUploadOptionsPage(state.request, address, page.shown_doc.address.view());
    ZBRequestFresh(page, address, _("Upload Options"));
    uncacheListing(state.request);
    return ZBNoFurtherCommand;
}
