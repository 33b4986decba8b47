// Viewing, adding to and removing from the bookmark files, and the document-information page.
#include "application/browser/commands/Commands.h"

#include "application/Settings.h"
#include "application/browser/Documents.h"
#include "application/browser/FetchPages.h"
#include "application/document/GridText.h"
#include "application/features/bookmarks/Bookmarks.h"
#include "application/features/docinfo/DocInfo.h"
#include "application/system/InternalPages.h"
#include "application/terminal/CommandTable.h"
#include "application/terminal/Curses.h"
#include "application/terminal/KeyInput.h"
#include "application/terminal/Messages.h"
#include "application/terminal/ScreenLinks.h"
#include "application/terminal/StatusLine.h"
#include "application/view/DocumentInfo.h"
#include "base/HTString.h"
#include "base/Translate.h"
#include "library/access/HTAccess.h"
#include "library/host/Host.h"
#include "library/host/Requests.h"
#include "library/streams/Settings.h"

namespace {

bool bookmarksDisabled(ZBLoopState &state)
{
    if (!ZBFetchOptions().validate)
        return false;
    ZBUserMessageOnce(state, "Bookmark features are currently disabled.");
    return true;
}

bool onPage(int kind) { return ZBIsInternalPage(ZBshown_doc.address.view(), kind, INTERNAL_PAGE_IGNORE_FRAGMENT); }

/// Generated pages, and links to the program's own actions, are not kept as bookmarks.
bool refusedPage()
{
    for (int kind : {HISTORY_PAGE, DOCUMENT_INFO_PAGE, PRINT_OPTIONS_PAGE, DIRED_MENU_PAGE, PERMISSIONS_PAGE,
                     UPLOAD_OPTIONS_PAGE, DOWNLOAD_OPTIONS_PAGE, OPTIONS_PAGE})
        if (onPage(kind))
            return true;
    std::string_view shown = ZBshown_doc.address.view();
    return startsWithNoCase(shown, "ZORBELCOOKIE:") || startsWithNoCase(shown, "ZORBELCACHE:");
}

bool refusedLink(std::string_view address)
{
    if (address.empty())
        return true;
    for (std::string_view prefix :
         {"ZORBELHIST:", "ZORBELPRINT:", "ZORBELDIRED:", "ZORBELDOWNLOAD:", "ZORBELCOOKIE:", "ZORBELCACHE:"})
        if (startsWithNoCase(address, prefix))
            return true;
    return false;
}

int refuse(ZBLoopState &state, const char *message)
{
    ZBUserMessageOnce(state, message);
    return ZBNoFurtherCommand;
}

int askKey(const char *question)
{
    ZBShowStatus(_(question), ZBStatusKind::Always);
    return ZBReadUpperKey();
}

bool containsBookmarkFile(std::string_view address)
{
    std::string_view name = ZBCurrentBookmarkFile();
    if (name.starts_with('.'))
        name.remove_prefix(1);
    return !name.empty() && address.find(name) != std::string_view::npos;
}

void saveDocument() { save_bookmark_link(ZBshown_doc.address.view(), ZBshown_doc.title.view()); }

} // namespace

void ZBReloadInPlace()
{
    HTuncache();
    HTSACopy(ZBrequested_doc.address, ZBshown_doc.address.view());
    ZBshown_doc.address.reset();
    ZBrequested_doc.line = ZBshown_doc.line;
    ZBrequested_doc.link = ZBshown_doc.link;
    if (screen_link_count == ZBshown_doc.link + 1)
        ZBrequested_doc.link = screen_link_count - 2;
}

int ZBViewBookmarkCommand(ZBLoopState &state)
{
    if (bookmarksDisabled(state))
        return ZBNoFurtherCommand;
    std::string address;
    std::optional<std::string> name = get_bookmark_filename(address);
    bool fetch =
        name && *name != ZBBookmarkCancelled && *name != ZBBookmarkUndefined && address != ZBshown_doc.address.view();
    if (!name) {
        if (ZBKeyNotYetAnswered(state)) {
            bookmark_status_message(_("Unable to open bookmark file, use 'a' to save a link first"));
            ZBSleepAlert();
        }
    }
    if (!fetch) {
        if (setting::multi_bookmark_support != 0)
            state.refresh = true;
        return ZBNoFurtherCommand;
    }
    HTSACopy(ZBrequested_doc.address, address);
    ZBfetch_request.force_reload = true;
    HTSACopy(ZBrequested_doc.title, _("Bookmark file"));
    HTSACopy(ZBrequested_doc.bookmark, ZBCurrentBookmarkFile());
    ZBClearPostData(ZBrequested_doc);
    ZBrequested_doc.internal_link = false;
    ZBrequested_doc.isHEAD = false;
    ZBrequested_doc.safe = false;
    return ZBNoFurtherCommand;
}

int ZBAddBookmarkCommand(ZBLoopState &state)
{
    constexpr const char *refused = "History, showinfo, menu and list files cannot be saved as bookmarks.";
    constexpr const char *posted = "Documents from forms with POST content cannot be saved as bookmarks.";
    if (bookmarksDisabled(state))
        return ZBNoFurtherCommand;
    if (refusedPage())
        return refuse(state, refused);
    bool hasPost = ZBshown_doc.post_data.has_value();
    bool onBookmarks = !ZBshown_doc.bookmark.empty();
    int n = ZBshown_doc.link;
    if (screen_link_count <= 0 || n < 0 || n >= screen_link_count) {
        if (hasPost)
            return refuse(state, posted);
        if (onBookmarks)
            return refuse(state, "There are no links in this bookmark file!");
        if (askKey("Save D)ocument to bookmark file or C)ancel? (d,c): ") == 'D')
            saveDocument();
    } else {
        const ScreenLink &link = screen_links[n];
        if (link.type != WWW_FORM_LINK_TYPE && refusedLink(link.address.view()))
            return refuse(state, refused);
        bool internal = link.type == WWW_INTERN_LINK_TYPE;
        bool ordinary =
            !hasPost && !onBookmarks && !onPage(LIST_PAGE) && !onPage(ADDRESS_LIST_PAGE) && !onPage(VISITED_LINKS_PAGE);
        int answer;
        if (ordinary) {
            answer = askKey("Save D)ocument or L)ink to bookmark file or C)ancel? (d,l,c): ");
        } else if (onBookmarks && setting::multi_bookmark_support == 0 &&
                   containsBookmarkFile(ZBshown_doc.address.view())) {
            answer = askKey("Reproduce L)ink in this bookmark file or C)ancel? (l,c): ");
        } else {
            if (hasPost && internal)
                return refuse(state, posted);
            answer = askKey("Save L)ink to bookmark file or C)ancel? (l,c): ");
        }
        if (answer == 'D' && ordinary) {
            saveDocument();
        } else if (answer == 'L') {
            if (hasPost && internal)
                return refuse(state, posted);
            if (link.type == WWW_FORM_LINK_TYPE)
                return refuse(state, "Cannot save form fields/links");
            const char *title = ZBLinkTextPiece(n, 0);
            save_bookmark_link(link.address.view(), title ? title : "");
        } else {
            return ZBNoFurtherCommand;
        }
    }
    state.refresh = true;
    if (onBookmarks && ZBshown_doc.bookmark.view() == ZBCurrentBookmarkFile()) {
        HTuncache();
        HTSACopy(ZBrequested_doc.address, ZBshown_doc.address.view());
        HTSACopy(ZBrequested_doc.bookmark, ZBshown_doc.bookmark.view());
        ZBrequested_doc.line = ZBshown_doc.line;
        ZBrequested_doc.link = ZBshown_doc.link;
        ZBrequested_doc.internal_link = false;
        ZBshown_doc.address.reset();
    }
    return ZBNoFurtherCommand;
}

int ZBDelBookmarkCommand(ZBLoopState &state)
{
    int n = ZBshown_doc.link;
    if (ZBshown_doc.bookmark.empty()) {
        if (ZBKeyNotYetAnswered(state))
            ZBForceRepaint();
        state.refresh = true;
        return ZBNoFurtherCommand;
    }
    // Without a current link there is nothing to remove.
    if (n < 0 || n >= screen_link_count || screen_links[n].type == WWW_FORM_LINK_TYPE)
        return ZBNoFurtherCommand;
    if (ZBConfirmWithDefault(_("Do you really want to delete this link from your bookmark file?"),
                             ZBDefaultAnswer::No) != ZBAnswer::Yes)
        return ZBNoFurtherCommand;
    // The file being shown, whatever file was chosen last.
    if (remove_bookmark_link(screen_links[n].anchor_number - 1, ZBshown_doc.bookmark.view(),
                             screen_links[n].address.view()))
        ZBReloadInPlace();
    return ZBNoFurtherCommand;
}

int ZBInfoCommand(ZBLoopState &state)
{
    if (onPage(DOCUMENT_INFO_PAGE))
        return ZBK_PREV_DOC;
    // A pending mouse click chooses the link the page tells of.
    if (ZBMoveToMouseLink(state.target) < 0)
        return ZBNoFurtherCommand;
    ZBDocument page;
    if (ZBDocInfoPage(ZBshown_doc, page, HTdocument_owner()) < 0)
        return ZBNoFurtherCommand;
    ZBRegisterInternalPage(page.address.view(), DOCUMENT_INFO_PAGE);
    ZBClearDocEntry(ZBrequested_doc);
    HTSACopy(ZBrequested_doc.address, page.address.view());
    HTSACopy(ZBrequested_doc.title, _("Information about the current document"));
    ZBrequested_doc.internal_link = false;
    ZBrequested_doc.isHEAD = false;
    ZBrequested_doc.safe = false;
    ZBrequested_doc.link = 0;
    ZBfetch_request.force_reload = true;
    ZBfetch_request.force_html = true;
    if (ZBFetchOptions().validate || setting::realm)
        ZBfetch_request.realm_override = true;
    state.force_load = true;
    return ZBNoFurtherCommand;
}
