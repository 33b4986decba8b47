// The commands of directory editing, which act on the local listing on the screen: its menu, creating, modifying,
// removing and tagging entries, and uploading into the directory.
#include "application/browser/commands/Commands.h"

#include "application/Settings.h"
#include "application/browser/Documents.h"
#include "application/browser/FetchPages.h"
#include "application/browser/MainLoop.h"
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

bool onPage(int kind) { return ZBIsInternalPage(ZBshown_doc.address.view(), kind, INTERNAL_PAGE_IGNORE_FRAGMENT); }

void uncacheListing()
{
    if (setting::auto_uncache_dirlists > 0)
        HTuncache();
}

/// The listing is fetched again at the same place.
void relist(bool correct_link)
{
    HTSACopy(ZBrequested_doc.address, ZBshown_doc.address.view());
    ZBshown_doc.address.reset();
    ZBClearPostData(ZBrequested_doc);
    ZBrequested_doc.bookmark.reset();
    ZBrequested_doc.isHEAD = false;
    ZBrequested_doc.safe = false;
    ZBrequested_doc.line = ZBshown_doc.line;
    ZBrequested_doc.link = correct_link && ZBshown_doc.link < 0 ? 0 : ZBshown_doc.link;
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
    if (!direding() || onPage(DIRED_MENU_PAGE) || ZBshown_doc.title.view() == _("File Management Options"))
        return ZBNoFurtherCommand;
    std::string address(ZBrequested_doc.address.view());
    ZBDiredMenuPage(ZBshown_doc, address);
    HTSACopy(ZBrequested_doc.address, address);
    state.refresh = true;
    return ZBNoFurtherCommand;
}

ZBCommand ZBDiredCreateCommand(ZBLoopState &)
{
    if (!direding() || ZBDiredCreate(ZBshown_doc) <= 0)
        return ZBNoFurtherCommand;
    uncacheListing();
    relist(true);
    ZBClearScreen();
    return ZBNoFurtherCommand;
}

ZBCommand ZBDiredModifyCommand(ZBLoopState &state)
{
    if (!direding() || screen_link_count <= 0)
        return ZBNoFurtherCommand;
    std::string address(ZBrequested_doc.address.view());
    int result = ZBDiredModify(ZBshown_doc, address);
    HTSACopy(ZBrequested_doc.address, address);
    if (result == -99) {
        state.refresh = true;
        return ZBNoFurtherCommand;
    }
    if (result == 0)
        return ZBNoFurtherCommand;
    uncacheListing();
    relist(false);
    ZBrequested_doc.internal_link = false;
    ZBClearScreen();
    return ZBNoFurtherCommand;
}

ZBCommand ZBDiredRemoveCommand(ZBLoopState &state)
{
    if (!direding() || screen_link_count <= 0)
        return ZBNoFurtherCommand;
    int before = ZBshown_doc.link;
    ZBDiredRemove(ZBshown_doc);
    if (setting::auto_uncache_dirlists > 0)
        ZBReloadInPlace();
    else if (ZBshown_doc.link != before)
        state.refresh = true;
    return ZBNoFurtherCommand;
}

ZBCommand ZBTagLinkCommand(ZBLoopState &)
{
    int n = ZBshown_doc.link;
    if (!direding() || screen_link_count <= 0 || n < 0 || n >= screen_link_count)
        return ZBNoFurtherCommand;
    const ScreenLink &link = screen_links[n];
    if (isParentEntry(link))
        return ZBNoFurtherCommand;
    std::string address(link.address.view());
    ZBDiredShowTag(ZBDiredToggleTag(address), n);
    if (n + 1 < screen_link_count) {
        ZBSetCurrentLink(n + 1);
    } else if (HTdocument_more_below()) {
        ZBSetTopLine(ZBGetTopLine() + ZBDisplayLines());
        ZBrequested_doc.link = 0;
    } else if (ZBGetTopLine() == 1) {
        ZBSetCurrentLink(0);
    }
    return ZBNoFurtherCommand;
}

ZBCommand ZBUploadCommand(ZBLoopState &)
{
    if (!direding() || onPage(UPLOAD_OPTIONS_PAGE))
        return ZBNoFurtherCommand;
    std::string address(ZBrequested_doc.address.view());
    ZBUploadOptionsPage(address, ZBshown_doc.address.view());
    HTSACopy(ZBrequested_doc.address, address);
    HTSACopy(ZBrequested_doc.title, _("Upload Options"));
    ZBClearPostData(ZBrequested_doc);
    ZBrequested_doc.bookmark.reset();
    ZBrequested_doc.isHEAD = false;
    ZBrequested_doc.safe = false;
    ZBrequested_doc.internal_link = false;
    uncacheListing();
    return ZBNoFurtherCommand;
}
