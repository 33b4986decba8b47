// The batch turn of the main loop: the start file is fetched once and written to standard output, as text with its
// list of references, or as the source that the load already wrote. A document that fails writes nothing there.
#include "application/browser/Documents.h"
#include "application/browser/MainLoop.h"
#include "application/features/DocumentRecord.h"

#include "application/Settings.h"
#include "application/browser/Page.h"
#include "application/document/GridText.h"
#include "application/document/Host.h"
#include "application/document/Settings.h"
#include "application/features/bookmarks/Bookmarks.h"
#include "application/features/messages/MessageRing.h"
#include "application/system/Host.h"
#include "application/system/Settings.h"
#include "application/system/URLType.h"
#include "base/HTString.h"
#include "base/Printf.h"
#include "base/Trace.h"
#include "base/Translate.h"
#include "base/ZBStrings.h"
#include "library/access/HTAccess.h"
#include "library/address/HTAnchor.h"
#include "library/streams/HTFormat.h"
#include "library/streams/LoadState.h"

#include <cstdio>

namespace {

/// The load wrote the document to the output itself: a source dump. Any other output format (-convert_to) still
/// renders the document, which is written out as a text dump is.
bool outputWasTheLoad(const FetchRequest &request)
{
    return request.outputFormat == WWW_DUMP() || request.outputFormat == WWW_DOWNLOAD();
}

void writeDocument(const FetchRequest &request, ZBPage &page)
{
    if (outputWasTheLoad(request) || !page.text())
        return;
    if (ZBCrawl()) {
        HText_dumpForCrawl(stdout, page.shown_doc.address.view(), page.shown_doc.title.view());
        return;
    }
    if (!setting::listonly)
        HText_printToFile(ZBCurrentText(), stdout, false, false);
    if (!setting::nolist && !setting::list_inline)
        ZBWriteReferences(stdout, false);
}

/// The home page of -homepage, once, in place of a start file that brought nothing.
bool retryWithHomePage(ZBPage &page, bool &retried)
{
    std::string_view home = ZBFetchOptions().homepage;
    if (retried || home.empty() || home == ZBStartFile())
        return false;
    retried = true;
    ZBSetStartFile(home);
    ZBClearDocEntry(page.requested_doc);
    HTSACopy(page.requested_doc.address, home);
    page.requested_doc.internal_link = false;
    return true;
}

} // namespace

/// The requested record for the start file, with the form data of the command line, which only the first document
/// takes.
void ZBRequestStartFile()
{
    ZBPage &page = ZBMainPage();
    ZBClearDocEntry(page.shown_doc);
    ZBClearDocEntry(page.requested_doc);
    HTSACopy(page.requested_doc.address, ZBStartFile());
    ZBSetRealmPrefix(ZBRealmPrefix::Start, ZBStartFile());
    HTSACopy(page.requested_doc.title, _("Entry into main screen"));
    page.requested_doc.line = 1;
    page.requested_doc.link = 0;
    ZB_TRACE("Entering mainloop, startfile=%s\n", ZBStartFile());
    std::optional<std::string> post = ZBTakeStartPostData();
    std::optional<std::string> get = ZBTakeStartGetData();
    if (post) {
        page.requested_doc.post_data = std::move(*post);
        HTSACopy(page.requested_doc.post_content_type, "application/x-www-form-urlencoded");
    } else if (get) {
        HTSACat(page.requested_doc.address, *get);
    }
}

void ZBApplyRequestOptions(FetchRequest &request)
{
    ZBPage &page = ZBMainPage();
    if (request.head && ZBUsesHTTPHeaders(ZBSkipImageMapPrefix(page.requested_doc.address.view())))
        page.requested_doc.isHEAD = true;
    std::string_view requested = page.requested_doc.address.view();
    if (ZBFetchOptions().validate && setting::startfile_ok &&
        (requested == ZBStartFile() || requested == setting::homepage.view()))
        request.realm_override = true;
}

void ZBRequestBookmarkStart(bool book)
{
    ZBPage &page = ZBMainPage();
    if (!book)
        return;
    std::string address;
    std::optional<std::string> name;
    if (ZBFetchOptions().validate) {
        ZBShowAlert(_("Bookmark features are currently disabled."));
    } else if (ZBTraversal()) {
        ZBShowAlert(_("Bookmark files cannot be traversed (only http URLs)."));
        ZBSetTraversal(false);
        ZBSetCrawl(false);
    } else {
        name = get_bookmark_filename(address);
        if (!name || *name == ZBBookmarkCancelled || *name == ZBBookmarkUndefined) {
            ZBShowUserMsg(_("Unable to open bookmark file, use 'a' to save a link first"));
            name.reset();
        }
    }
    if (!name)
        return;
    HTSACopy(page.requested_doc.address, address);
    HTSACopy(page.requested_doc.title, _("Bookmark file"));
    // The file chosen, which removals then act on.
    HTSACopy(page.requested_doc.bookmark, ZBCurrentBookmarkFile());
    ZBSetRealmPrefix(ZBRealmPrefix::Start, address);
    ZBClearPostData(page.requested_doc);
    ZB_TRACE("Using bookmarks=%s\n", address);
}

/// The shown record takes what the request and the loaded document say.
void ZBTakeShownRecord(FetchRequest &request)
{
    ZBPage &page = ZBMainPage();
    ZBDocument &shown = page.shown_doc;
    const ZBDocument &requested = page.requested_doc;
    ZBCopyRequest(shown, requested);
    std::string_view title = ZBCurrentAnchor() ? HTAnchor_title(ZBCurrentAnchor()) : "";
    HTSACopy(shown.title, title.empty() && !setting::ZBDumpMode ? requested.title.view() : title);
    request.user_specified_url = false;
    request.no_referer_for_this = false;
    request.realm_override = false;
    request.reload = false;
    request.head = false;
}

int ZBGetTopLine() { return ZBMainPage().top_line; }
void ZBSetTopLine(int line) { ZBMainPage().top_line = line; }
std::string ZBRequestedAddress() { return std::string(ZBMainPage().requested_doc.address.view()); }

int mainloop(FetchRequest &request, LoadOutcome &outcome, bool book)
{
    ZBPage &page = ZBMainPage();
    ZBRequestStartFile();
    ZBRequestBookmarkStart(book);
    outcome.LastReplyStatus = 0;
    bool retried = false;
    for (;;) {
        ZBApplyRequestOptions(request);
        request.request_referer.reset();
        // Each document of the command line stands on its own: no link led to it from the one dumped before.
        request.no_referer_for_this = true;
        ZBFetchResult result = getfile(page.requested_doc, request, outcome).result;
        if (result == ZB_FETCH_NOT_FOUND) {
            ZBStartFileFailure(0, true);
            return 1;
        }
        if (result == ZB_FETCH_NOTHING_NEW) {
            if (retryWithHomePage(page, retried))
                continue;
            ZBStartFileFailure(3, true);
            return 1;
        }
        ZBTakeShownRecord(request);
        writeDocument(request, page);
        return outcome.LastReplyStatus > 399 ? 1 : 0;
    }
}

void ZBStartFileFailure(int code, bool with_messages)
{
    std::string block = with_messages ? ZBMessageRingText() : "";
    std::string text;
    if (code == 0) {
        std::string start = contains(block, _("Can't Access")) ? "" : ZBStartFile();
        text = HTSprintf("%s\n%s %s\n", block, _("zorbel: Can't access startfile"), ZBVisibleControls(start));
    } else {
        text = HTSprintf("%s\n%s\n%s\n", block,
                         _("zorbel: Start file could not be found or is not text/html or text/plain"),
                         _("      Exiting..."));
    }
    // The batch modes report on standard error. The screen's run shuts the screen first, so that the report stays
    // readable on the terminal, and then leaves through start-up's exit path.
    std::fflush(stdout);
    if (setting::ZBDumpMode) {
        HTFprintf(stderr, "%s", text);
        return;
    }
    if (ZBCursesActive())
        ZBStopCurses();
    HTFprintf(stdout, "%s", text);
    std::fflush(stdout);
}

int ZBRunBatch(const std::vector<std::string> &addresses, FetchRequest &request)
{
    int &mode = setting::keypad_mode;
    if (ZBCrawl() && !setting::number_links && !setting::number_fields)
        mode = 0;
    else if (setting::nonumbers)
        mode = 0;
    else if (!setting::nolist && mode != 1 && mode != 2)
        mode = setting::number_fields ? 2 : 1;
    if (setting::width > 0)
        ZBSetCols(setting::width);
    int status = 0;
    bool incomplete = false;
    // What the loads bring back, kept over the whole run as on the screen.
    LoadOutcome outcome;
    // -book stands in for the start file, the last document.
    const bool book = setting::book;
    for (size_t i = 0; i < addresses.size(); ++i) {
        // -head asks for the headers of every document named, although each fetch spends it as on the screen.
        request.head = setting::head;
        ZBSetStartFile(addresses[i]);
        ZB_TRACE("dumping %d:%d %s\n", addresses.size() - i, addresses.size(), addresses[i]);
        outcome.loadIncomplete = false;
        status = mainloop(request, outcome, book && i + 1 == addresses.size());
        // A page cut short is written as far as it came, and the run says so: its output is not the whole page.
        if (outcome.loadIncomplete)
            HTAccess_reportIncomplete(addresses[i]);
        incomplete = incomplete || outcome.loadIncomplete;
        if (i + 1 < addresses.size())
            std::fputc('\n', stdout);
    }
    // Output that could not be written, or a document cut short, is a failure of the run.
    if (std::fflush(stdout) != 0 || std::ferror(stdout) || incomplete)
        return 1;
    return status;
}
