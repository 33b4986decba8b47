// The keys of the directory editor and the print key: each writes a page of the browser's own, or acts on the
// current entry of a listing, and leaves the fetch to the loop.
#include "application/browser/commands/Commands.h"

#include "application/browser/Documents.h"
#include "application/document/GridText.h"
#include "application/features/dired/Dired.h"
#include "application/features/download/Download.h"
#include "application/features/print/Print.h"
#include "application/system/InternalPages.h"
#include "application/terminal/KeyMap.h"
#include "application/terminal/Messages.h"
#include "application/terminal/ScreenLinks.h"
#include "base/HTString.h"
#include "base/Translate.h"
#include "library/Settings.h"
#include "library/access/HTAccess.h"

namespace {

// Every command but printing first asks direding(), so outside the directory editor, or where it
// is restricted, the key does nothing. A command that writes a page hands its address to
// requestPage, and one that changes files calls reloadListing; both fill ZBrequested_doc and set
// force_load for the loop to act on. Tagging does neither: it changes the tag list and the screen
// in place.
bool direding() { return ZBdired_mode && !restriction::dired_support; }

/// The loop fetches the page at `address` next.
void requestPage(ZBLoopState &state, std::string_view address, const char *title)
{
    HTSACopy(ZBrequested_doc.address, address);
    HTSACopy(ZBrequested_doc.title, _(title));
    ZBClearPostData(ZBrequested_doc);
    ZBrequested_doc.bookmark.reset();
    ZBrequested_doc.isHEAD = false;
    ZBrequested_doc.safe = false;
    ZBrequested_doc.internal_link = false;
    ZBrequested_doc.link = 0;
    state.force_load = true;
}

/// The listing is read again at the shown line and link.
void reloadListing(ZBLoopState &state)
{
    // The whole record is copied before the shown address is reset below; the other way round, the
    // address to read again would be lost. A negative shown link becomes 0.
    ZBrequested_doc = ZBshown_doc;
    ZBrequested_doc.link = std::max(ZBshown_doc.link, 0);
    ZBshown_doc.address.reset();
    ZBReloading = true;
    state.force_load = true;
}

} // namespace

int ZBDiredMenuCommand(ZBLoopState &state)
{
    if (!direding() || ZBIsInternalPage(ZBshown_doc.address.view(), DIRED_MENU_PAGE) ||
        ZBshown_doc.title.view() == _("File Management Options"))
        return ZBNoFurtherCommand;
    std::string page;
    ZBDiredMenuPage(ZBshown_doc, page);
    if (!page.empty())
        requestPage(state, page, "File Management Options");
    return ZBNoFurtherCommand;
}

int ZBCreateCommand(ZBLoopState &state)
{
    if (direding() && ZBDiredCreate(ZBshown_doc) > 0)
        reloadListing(state);
    return ZBNoFurtherCommand;
}

int ZBModifyCommand(ZBLoopState &state)
{
    if (!direding() || screen_link_count == 0)
        return ZBNoFurtherCommand;
    std::string form;
    int result = ZBDiredModify(ZBshown_doc, form);
    // A result of -99 means `form` holds the address of a page to fetch. 0 leaves the listing
    // alone, and any other value, negative ones included, reads it again.
    if (result == -99)
        requestPage(state, form, "File Permission Options");
    else if (result != 0)
        reloadListing(state);
    return ZBNoFurtherCommand;
}

int ZBRemoveCommand(ZBLoopState &state)
{
    if (direding() && screen_link_count > 0 && ZBDiredRemove(ZBshown_doc) > 0)
        reloadListing(state);
    return ZBNoFurtherCommand;
}

int ZBTagLinkCommand(ZBLoopState &state)
{
    if (!direding() || screen_link_count == 0)
        return ZBNoFurtherCommand;
    int n = ZBshown_doc.link;
    if (n < 0 || n >= screen_link_count)
        return ZBNoFurtherCommand;
    const ScreenLink &link = screen_links[n];
    std::string_view text = link.first_piece ? link.first_piece : "";
    // Entries leading to the parent directory are told by their text and can't be tagged.
    if (text == ".." || text == "../" || text.starts_with("Up to "))
        return ZBNoFurtherCommand;
    std::string address(link.address.view());
    // The removal doubles as the test: a tagged address is taken out and `tagged` is true, an
    // untagged one is added next. Pressing the key twice on one entry thus restores the list.
    bool tagged = ZBdired_tagged.removeObject(address);
    if (!tagged)
        ZBdired_tagged.addObject(address);
    ZBDiredShowTag(!tagged, n);
    // Moving on lets repeated presses tag a run of entries. With 5 links, a press on link 4 stays
    // there, as 4 + 1 is not below 5.
    if (n + 1 < screen_link_count)
        ZBSetCurrentLink(n + 1);
    (void)state;
    return ZBNoFurtherCommand;
}

int ZBUploadCommand(ZBLoopState &state)
{
    if (!direding() || ZBIsInternalPage(ZBshown_doc.address.view(), UPLOAD_OPTIONS_PAGE))
        return ZBNoFurtherCommand;
    std::string page;
    if (ZBUploadOptionsPage(page, ZBshown_doc.address.view()) == 0)
        requestPage(state, page, "Upload Options");
    return ZBNoFurtherCommand;
}

int ZBPrintCommand(ZBLoopState &state)
{
    // Without a loaded text there are no lines to count for the options page.
    if (!HTMainText || ZBIsInternalPage(ZBshown_doc.address.view(), PRINT_OPTIONS_PAGE))
        return ZBNoFurtherCommand;
    std::string page;
    if (ZBPrintOptionsPage(page, ZBshown_doc.address.view(), HText_lineCount(HTMainText)) == 0)
        requestPage(state, page, "Printing Options");
    return ZBNoFurtherCommand;
}
