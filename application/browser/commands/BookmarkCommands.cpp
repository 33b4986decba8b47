// Viewing, adding to and removing from the bookmark files, and the document-information page.
#include "application/browser/commands/Commands.h"

#include "application/Settings.h"
#include "application/browser/Documents.h"
#include "application/browser/FetchPages.h"
#include "application/browser/Page.h"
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

// Shows the refusal and is true while the validate option is on; the commands that view and add
// bookmarks ask this first and stop there.
bool bookmarksDisabled(ZBLoopState &state)
{
    if (!ZBFetchOptions().validate)
        return false;
    ZBUserMessageOnce(state, "Bookmark features are currently disabled.");
    return true;
}

// The fragment of the shown address is ignored, so a generated page keeps its kind when the
// address names an anchor in it.
bool onPage(int kind)
{
    return ZBIsInternalPage(ZBMainPage().shown_doc.address.view(), kind, INTERNAL_PAGE_IGNORE_FRAGMENT);
}

/// Generated pages, and links to the program's own actions, are not kept as bookmarks.
bool refusedPage(ZBPage &page)
{
    // The link-list and visited-links pages are not among these: their links may be saved, and
    // ZBAddBookmarkCommand only withholds the saving of the page itself.
    for (int kind : {HISTORY_PAGE, DOCUMENT_INFO_PAGE, PRINT_OPTIONS_PAGE, DIRED_MENU_PAGE, PERMISSIONS_PAGE,
                     UPLOAD_OPTIONS_PAGE, DOWNLOAD_OPTIONS_PAGE, OPTIONS_PAGE})
        if (onPage(kind))
            return true;
    std::string_view shown = page.shown_doc.address.view();
    return startsWithNoCase(shown, "ZORBELCOOKIE:") || startsWithNoCase(shown, "ZORBELCACHE:");
}

// An empty address is refused too, as it leaves nothing to save. ZBAddBookmarkCommand does not ask
// this for form fields, which it turns away later with a message of their own.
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

// Returns the code that ends the command, so a handler can refuse in a single return statement.
// The message is passed untranslated, because ZBUserMessageOnce translates it.
ZBCommand refuse(ZBLoopState &state, const char *message)
{
    ZBUserMessageOnce(state, message);
    return ZBNoFurtherCommand;
}

// The reply comes back in upper case, so callers compare with 'D' and 'L' although the prompts
// name lower-case keys.
int askKey(const char *question)
{
    ZBShowStatus(_(question), ZBStatusKind::Always);
    return ZBReadUpperKey();
}

bool containsBookmarkFile(std::string_view address)
{
    std::string_view name = ZBCurrentBookmarkFile();
    // The dot of a relative name is dropped because an address holds the full path: "./marks.html"
    // becomes "/marks.html", which is found in "/home/marks.html", while the name with its dot is
    // not.
    if (name.starts_with('.'))
        name.remove_prefix(1);
    // The empty name is excluded explicitly, since a search for an empty string succeeds in every
    // address.
    return !name.empty() && address.find(name) != std::string_view::npos;
}

void saveDocument() { save_bookmark_link(ZBMainPage().shown_doc.address.view(), ZBMainPage().shown_doc.title.view()); }

} // namespace

// Asks for the shown document again at the same place; ZBDelBookmarkCommand calls it once a link
// is gone from the file.
void ZBReloadInPlace(const FetchRequest &request)
{
    ZBPage &page = ZBMainPage();
    HTuncache(request);
    HTSACopy(page.requested_doc.address, page.shown_doc.address.view());
    // The address has to be copied into the request before this reset, which leaves the shown
    // document without one.
    page.shown_doc.address.reset();
    page.requested_doc.line = page.shown_doc.line;
    page.requested_doc.link = page.shown_doc.link;
    // When the current link is the last on the screen, its number would point past the end after a
    // removal. With 5 links and link 4 current, 5 == 4 + 1 holds and link 3 is requested; with a
    // single link the result is -1.
    if (page.screen_link_count == page.shown_doc.link + 1)
        page.requested_doc.link = page.screen_link_count - 2;
}

ZBCommand ZBViewBookmarkCommand(ZBLoopState &state)
{
    ZBPage &page = state.page;
    if (bookmarksDisabled(state))
        return ZBNoFurtherCommand;
    std::string address;
    std::optional<std::string> name = get_bookmark_filename(address);
    // A cancelled or undefined choice, and a file already on the screen, lead to no fetch and no
    // message here; only a missing name is reported below.
    bool fetch = name && *name != ZBBookmarkCancelled && *name != ZBBookmarkUndefined &&
                 address != page.shown_doc.address.view();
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
    HTSACopy(page.requested_doc.address, address);
    state.request.force_reload = true;
    HTSACopy(page.requested_doc.title, _("Bookmark file"));
    // A non-empty bookmark field is what marks a bookmark page: the add and remove commands test
    // it, and the link check derives its origin's bookmark flag from it.
    HTSACopy(page.requested_doc.bookmark, ZBCurrentBookmarkFile());
    ZBClearPostData(page.requested_doc);
    page.requested_doc.internal_link = false;
    page.requested_doc.isHEAD = false;
    page.requested_doc.safe = false;
    return ZBNoFurtherCommand;
}

ZBCommand ZBAddBookmarkCommand(ZBLoopState &state)
{
    ZBPage &page = state.page;
    constexpr const char *refused = "History, showinfo, menu and list files cannot be saved as bookmarks.";
    constexpr const char *posted = "Documents from forms with POST content cannot be saved as bookmarks.";
    if (bookmarksDisabled(state))
        return ZBNoFurtherCommand;
    if (refusedPage(page))
        return refuse(state, refused);
    // A bookmark is saved from an address and a title alone, so the POST content that produced a
    // document would be lost.
    bool hasPost = page.shown_doc.post_data.has_value();
    bool onBookmarks = !page.shown_doc.bookmark.empty();
    int n = page.shown_doc.link;
    if (page.screen_link_count <= 0 || n < 0 || n >= page.screen_link_count) {
        if (hasPost)
            return refuse(state, posted);
        if (onBookmarks)
            return refuse(state, "There are no links in this bookmark file!");
        // Any other key saves nothing but still reaches the refresh below. The reload after it
        // cannot apply, because bookmark pages were refused just above.
        if (askKey("Save D)ocument to bookmark file or C)ancel? (d,c): ") == 'D')
            saveDocument();
    } else {
        const ScreenLink &link = page.screen_links[n];
        if (link.type != WWW_FORM_LINK_TYPE && refusedLink(link.address.view()))
            return refuse(state, refused);
        bool internal = link.type == WWW_INTERN_LINK_TYPE;
        bool ordinary =
            !hasPost && !onBookmarks && !onPage(LIST_PAGE) && !onPage(ADDRESS_LIST_PAGE) && !onPage(VISITED_LINKS_PAGE);
        int answer;
        if (ordinary) {
            answer = askKey("Save D)ocument or L)ink to bookmark file or C)ancel? (d,l,c): ");
        } else if (onBookmarks && setting::multi_bookmark_support == 0 &&
                   containsBookmarkFile(page.shown_doc.address.view())) {
            answer = askKey("Reproduce L)ink in this bookmark file or C)ancel? (l,c): ");
        } else {
            // A link within a posted document leads back to that document and would need its POST
            // content; links to other documents may still be saved.
            if (hasPost && internal)
                return refuse(state, posted);
            answer = askKey("Save L)ink to bookmark file or C)ancel? (l,c): ");
        }
        // 'D' counts only where the question offered it; after the other two questions it cancels
        // like any unknown key.
        if (answer == 'D' && ordinary) {
            saveDocument();
        } else if (answer == 'L') {
            // Matters after the "Reproduce" question only: the first question excludes posted
            // documents, and the third branch has already made this test.
            if (hasPost && internal)
                return refuse(state, posted);
            if (link.type == WWW_FORM_LINK_TYPE)
                return refuse(state, "Cannot save form fields/links");
            const char *title = ZBLinkTextPiece(page, n, 0);
            save_bookmark_link(link.address.view(), title ? title : "");
        } else {
            return ZBNoFurtherCommand;
        }
    }
    state.refresh = true;
    // The page on the screen is the file just added to, so it is fetched again. The link number
    // stays as it is, since adding takes no link away, unlike the removal that ZBReloadInPlace
    // serves.
    if (onBookmarks && page.shown_doc.bookmark.view() == ZBCurrentBookmarkFile()) {
        HTuncache(state.request);
        HTSACopy(page.requested_doc.address, page.shown_doc.address.view());
        HTSACopy(page.requested_doc.bookmark, page.shown_doc.bookmark.view());
        page.requested_doc.line = page.shown_doc.line;
        page.requested_doc.link = page.shown_doc.link;
        page.requested_doc.internal_link = false;
        page.shown_doc.address.reset();
    }
    return ZBNoFurtherCommand;
}

ZBCommand ZBDelBookmarkCommand(ZBLoopState &state)
{
    ZBPage &page = state.page;
    int n = page.shown_doc.link;
    if (page.shown_doc.bookmark.empty()) {
        if (ZBKeyNotYetAnswered(state))
            ZBForceRepaint();
        state.refresh = true;
        return ZBNoFurtherCommand;
    }
    // Without a current link there is nothing to remove.
    if (n < 0 || n >= page.screen_link_count || page.screen_links[n].type == WWW_FORM_LINK_TYPE)
        return ZBNoFurtherCommand;
    if (ZBConfirmWithDefault(_("Do you really want to delete this link from your bookmark file?"),
                             ZBDefaultAnswer::No) != ZBAnswer::Yes)
        return ZBNoFurtherCommand;
    // The file being shown, whatever file was chosen last.
    if (remove_bookmark_link(page.screen_links[n].anchor_number - 1, page.shown_doc.bookmark.view(),
                             page.screen_links[n].address.view()))
        ZBReloadInPlace(state.request);
    return ZBNoFurtherCommand;
}

ZBCommand ZBInfoCommand(ZBLoopState &state)
{
    ZBPage &page = state.page;
    // The same key leaves the information page again: the returned code makes ZBRunCommand run the
    // previous-document command next.
    if (onPage(DOCUMENT_INFO_PAGE))
        return ZBK_PREV_DOC;
    // A pending mouse click chooses the link the page tells of.
    if (ZBMoveToMouseLink(page, state.target) < 0)
        return ZBNoFurtherCommand;
    ZBDocument info;
    if (ZBDocInfoPage(page, page.shown_doc, info, HTdocument_owner()) < 0)
        return ZBNoFurtherCommand;
    // Registering the address is what lets the test at the top recognise this page when the
    // command is given again.
    ZBRegisterInternalPage(info.address.view(), DOCUMENT_INFO_PAGE);
    // The entry is cleared before it is filled; the other way round, the new address and title
    // would be lost.
    ZBClearDocEntry(page.requested_doc);
    HTSACopy(page.requested_doc.address, info.address.view());
    HTSACopy(page.requested_doc.title, _("Information about the current document"));
    page.requested_doc.internal_link = false;
    page.requested_doc.isHEAD = false;
    page.requested_doc.safe = false;
    page.requested_doc.link = 0;
    state.request.force_reload = true;
    state.request.force_html = true;
    if (ZBFetchOptions().validate || setting::realm)
        state.request.realm_override = true;
    state.force_load = true;
    return ZBNoFurtherCommand;
}
