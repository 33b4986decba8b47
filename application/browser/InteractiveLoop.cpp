// The interactive run: each turn fetches the requested document when it differs from the shown one, draws the page
// with its current link and status line, reads one key (from the field editor on an active text field, or made up
// by a traversal) and runs its command.
#include "application/browser/Documents.h"
#include "application/browser/FetchPages.h"
#include "application/browser/LinkCheck.h"
#include "application/browser/MainLoop.h"
#include "application/browser/commands/Commands.h"
#include "application/system/Host.h"
#include "application/system/PendingSignal.h"
#include "application/terminal/Host.h"
#include "library/host/Host.h"

#include "application/Settings.h"
#include "application/browser/Page.h"
#include "application/document/GridText.h"
#include "application/document/Reparse.h"
#include "application/document/Settings.h"
#include "application/features/Host.h"
#include "application/features/bookmarks/Bookmarks.h"
#include "application/features/dired/Dired.h"
#include "application/features/history/History.h"
#include "application/features/linklists/LinkLists.h"
#include "application/features/mail/Mail.h"
#include "application/features/search/Whereis.h"
#include "application/features/viewers/Settings.h"
#include "application/system/ExternalPrograms.h"
#include "application/system/InternalPages.h"
#include "application/system/Paths.h"
#include "application/system/Settings.h"
#include "application/system/TraceLog.h"
#include "application/system/URLType.h"
#include "application/terminal/CommandTable.h"
#include "application/terminal/Curses.h"
#include "application/terminal/EditKeyMaps.h"
#include "application/terminal/KeyCodes.h"
#include "application/terminal/KeyInput.h"
#include "application/terminal/KeyMap.h"
#include "application/terminal/Messages.h"
#include "application/terminal/Mouse.h"
#include "application/terminal/ScreenLinks.h"
#include "application/terminal/Settings.h"
#include "application/terminal/StatusLine.h"
#include "application/view/DocumentInfo.h"
#include "application/view/FieldEdit.h"
#include "application/view/LinkHighlight.h"
#include "application/view/Lookups.h"
#include "application/view/PageDisplay.h"
#include "base/HTString.h"
#include "base/Printf.h"
#include "base/Trace.h"
#include "base/Translate.h"
#include "library/Settings.h"
#include "library/access/HTAccess.h"
#include "library/access/HTRules.h"
#include "library/access/Settings.h"
#include "library/address/HTAnchor.h"
#include "library/address/HTParse.h"
#include "library/streams/HTFileTypes.h"
#include "library/streams/HTPump.h"
#include "library/streams/LoadState.h"
#include "library/streams/Settings.h"

#include <csignal>
#include <cstdio>
#include <utility>
#include <variant>

namespace {

/// Before the fetch: a request without an address steps back, any other leaves the shown document on the stack.
void prepareFetch(ZBLoopState &state)
{
    ZBPage &page = state.page;
    state.force_load = false;
    if (page.requested_doc.address.empty()) {
        ZBhist_prev(page.requested_doc);
        bool differ = ZBDocumentsDiffer(page.shown_doc, page.requested_doc);
        if (setting::track_internal_links && page.shown_doc.internal_link &&
            !ZBDocumentsDifferImgmap(page.shown_doc, page.requested_doc)) {
            state.in_document = true;
            state.request.internal_jump = true;
            state.request.use_cached_copy = true;
            state.request.force_reload = false;
        } else {
            bool resubmit = page.requested_doc.post_data && !page.requested_doc.safe &&
                            setting::always_resubmit_posts && (setting::track_internal_links || differ);
            state.request.use_cached_copy = page.requested_doc.bookmark.empty() && !resubmit;
        }
        state.returning = true;
    } else if (!page.shown_doc.address.empty() &&
               !startsWithNoCase(page.requested_doc.address.view(), "ZORBELDOWNLOAD:")) {
        ZBpushIfWanted(state.request, page.shown_doc, state.push_force);
    }
    ZBApplyRequestOptions(state.request);
    if (state.request.head) {
        // -head applies to one request only.
        state.request.head = false;
        state.in_document = false;
    }
    // The trace log reached another way than by its command (back through the history, say) is read without
    // tracing too, so that the fetch does not write into the file it reads.
    if (setting::tlog && !state.trace_suspended && ZBTraceLog() &&
        ZBIsInternalPage(page.requested_doc.address.view(), TRACE_LOG_PAGE, INTERNAL_PAGE_IGNORE_FRAGMENT))
        ZBSuspendTraceForLog(state.trace_suspended);
    if (!page.requested_doc.bookmark.empty())
        state.request.force_html = true;
    state.target.clear();
    ZBSetTopLine(page.requested_doc.line);
    page.textfields_need_activation = setting::textfields_need_activation;
    page.field_activated = false;
    state.request.request_referer.reset();
    if (state.returning)
        state.request.no_referer_for_this = true;
}

/// A jump within the loaded document, made without a fetch; none when the request must be fetched.
std::optional<ZBFetchResult> inDocumentJump(ZBLoopState &state, int &target)
{
    ZBPage &page = state.page;
    bool wanted = setting::track_internal_links && state.in_document;
    state.in_document = false;
    if (!wanted || startsWithNoCase(page.requested_doc.address.view(), ZBImageMapPrefix) ||
        startsWithNoCase(page.shown_doc.address.view(), ZBImageMapPrefix))
        return std::nullopt;
    if (!page.text())
        return ZB_FETCH_NOT_FOUND;
    std::string loaded = HTdocument_address();
    std::string address(page.requested_doc.address.view());
    size_t hash = address.find('#');
    if (hash == std::string::npos) {
        address = loaded;
    } else {
        if (std::optional<int> line = FindPound(std::string_view(address).substr(hash + 1))) {
            target = *line;
            page.requested_doc.link = -1;
        }
        if (hash == 0)
            address = loaded + address;
    }
    HTSACopy(page.requested_doc.address, address);
    return ZB_FETCH_SHOWN;
}

/// An internal link given as only a fragment belongs to the document the history holds last.
void completeFragmentAddress(ZBPage &page)
{
    std::string_view address = page.requested_doc.address.view();
    if (!setting::track_internal_links || !page.requested_doc.internal_link || !address.starts_with('#') ||
        ZBHistory().top == 0)
        return;
    std::string_view last = ZBHistory().entries[static_cast<size_t>(ZBHistory().top - 1)].doc.address.view();
    HTSACopy(page.requested_doc.address, std::string(last.substr(0, last.find('#'))) + std::string(address));
}

/// The shown record takes what the request and the loaded document say.
void takeShownRecord(ZBLoopState &state)
{
    ZBPage &page = state.page;
    ZBTakeShownRecord(state.request);
    ZBSetDiredMode(state.outcome.DiredMode);
    const ZBDocument &shown = page.shown_doc;
    page.shown_doc.safe = HTdocument_is_safe();
    ZBHistoryShown(shown);
    ZBAddVisitedLink(shown);
    state.request.from_jump_shortcut = false;
    state.request.force_html = false;
    state.request.forceReload = 0;
    state.request.outputFormat = WWW_PRESENT();
    state.push_force = false;
    state.returning = false;
}

/// The record of one failed link of a traversal in "traverse.errors".
void logTraversalError(const ZBLoopState &state)
{
    ZBPage &page = state.page;
    std::FILE *errors = std::fopen("traverse.errors", "a");
    if (!errors) {
        if (ZBCursesActive())
            ZBStopCurses();
        std::perror(_("Unable to open traversal errors output file"));
        ZBExitRestoringSignals(1);
    }
    int n = page.shown_doc.link;
    bool haveLink = n >= 0 && n < page.screen_link_count;
    std::string address(state.returning || !haveLink ? page.requested_doc.address.view()
                                                     : page.screen_links[n].address.view());
    std::string text(haveLink && page.screen_links[n].first_piece ? page.screen_links[n].first_piece : "");
    for (std::string *field : {&address, &text})
        for (char &c : *field)
            if (static_cast<unsigned char>(c) < 0x20)
                c = ' ';
    if (ZBHistory().top > 0) {
        std::string previous(ZBHistory().entries[static_cast<size_t>(ZBHistory().top - 1)].doc.address.view());
        HTFprintf(errors, "%s %s\tin %s\n", address, text, previous);
    } else {
        HTFprintf(errors, "%s %s\t\n", address, text);
    }
    std::fclose(errors);
}

/// A link that led nowhere: its owner may want to know.
void reportBrokenLink(const ZBLoopState &state)
{
    ZBPage &page = state.page;
    int n = page.shown_doc.link;
    std::string_view requested = page.requested_doc.address.view();
    std::string_view owner = HTdocument_owner();
    if (!setting::mail_system_error_logging || ZBHistory().top == 0 || state.returning ||
        state.request.user_specified_url || !page.text() || page.screen_link_count == 0 || n < 0 ||
        n >= page.screen_link_count || startsWithNoCase(requested, "ZORBELHIST:") ||
        startsWithNoCase(requested, "ZORBELCACHE:") || startsWithNoCase(requested, "ZORBELCOOKIE:") ||
        !startsWithNoCase(owner, "mailto:"))
        return;
    const ZBDocument &last = ZBHistory().entries[static_cast<size_t>(ZBHistory().top - 1)].doc;
    mailmsg(page.screen_links[n].address.view(),
            page.screen_links[n].first_piece ? page.screen_links[n].first_piece : "", owner.substr(7),
            last.address.view(), last.title.view());
}

/// A failed request: the start file ends the run, a later one goes back to the document before it. True when the
/// turn's fetching is over.
bool handleFailure(ZBLoopState &state, ZBFetchResult result)
{
    ZBPage &page = state.page;
    state.request.use_cached_copy = false;
    state.request.internal_jump = false;
    if (result == ZB_FETCH_NOT_FOUND && !state.first_document && !state.outcome.traversal_skipped_file) {
        reportBrokenLink(state);
        if (ZBTraversal())
            logTraversalError(state);
    }
    if (result == ZB_FETCH_NOT_FOUND && ZBHistory().top == 0) {
        ZBStartFileFailure(0, state.first_document);
        state.done = true;
        state.exit_status = 1;
        return true;
    }
    page.requested_doc.address.reset();
    page.requested_doc.bookmark.reset();
    state.request.from_jump_shortcut = false;
    state.request.reload = false;
    state.request.realm_override = false;
    state.request.force_html = false;
    state.outcome.traversal_skipped_file = false;
    state.crawl_page = false;
    if (ZBTraversal() && !state.traversal.current.empty()) {
        if (!lookup_reject(state.traversal.current))
            add_to_reject_list(state.traversal.current);
        state.traversal.current.clear();
    }
    if (ZBHistory().top == 0) {
        // Only a home page that the command line named is tried in place of the start file.
        std::string_view home = ZBFetchOptions().homepage;
        if (state.first_document && !home.empty() && home != ZBStartFile()) {
            ZBSetStartFile(home);
            ZBClearDocEntry(page.requested_doc);
            HTSACopy(page.requested_doc.address, home);
            return false;
        }
        if (state.first_document) {
            ZBStartFileFailure(3, true);
            state.done = true;
            state.exit_status = 1;
            return true;
        }
        // Nothing new came, and nothing was left behind (a download): the shown document stays.
        ZBSetRequestedToShown(page);
        ZBSetTopLine(page.shown_doc.line);
        state.request.force_reload = false;
        return true;
    }
    state.request.force_reload = state.reload_after_failure;
    const ZBDocument &last = ZBHistory().entries[static_cast<size_t>(ZBHistory().top - 1)].doc;
    if (last.post_data && !last.safe && !HText_isLoadedPostDoc(last.address.view(), last.post_data, last.isHEAD)) {
        // Going back would send the form again: the back command asks first.
        ZBSetRequestedToShown(page);
        ZBRunCommand(state, ZBK_PREV_DOC);
        return false;
    }
    // Fetch again: the empty address steps back, keeping the forward entries.
    return false;
}

/// The first page of the run: the realm that -realm keeps to, and the host of a traversal.
void firstDocument(ZBLoopState &state)
{
    ZBPage &page = state.page;
    std::string_view shown = page.shown_doc.address.view();
    // With -force_html a local start file stays HTML when it is read again (a reload, a step back).
    if (setting::force_html && !setting::ZBDumpMode && page.shown_doc.bookmark.empty() &&
        startsWithNoCase(shown, "file:")) {
        std::string path = HTParse(shown, "", PARSE_PATH | PARSE_PUNCTUATION);
        if (path.size() > 1 && HTFile_formatOfName(path) != HTAtom_for("text/html"))
            HTSetSuffix(path, "text/html", "8bit", nullptr, 1.0);
    }
    std::string realm = HTParse(shown, "", PARSE_ACCESS | PARSE_HOST | PARSE_PUNCTUATION);
    if (realm.empty()) {
        realm = _("None");
    } else {
        std::string path = HTParse(shown, "", PARSE_PATH | PARSE_PUNCTUATION);
        realm += path.substr(0, path.rfind('/') + 1);
    }
    ZBSetRealmPrefix(ZBRealmPrefix::Start, realm);
    ZB_TRACE("Starting realm is '%s'\n\n", realm);
    // The start and home pages are offered again at the address prompt; a start page sent as a form is not.
    if (!setting::homepage.empty() && setting::homepage.view() != ZBStartFile())
        HTAddGotoURL(setting::homepage.view());
    if (!(shown == ZBStartFile() && page.shown_doc.post_data))
        HTAddGotoURL(ZBStartFile());
    if (ZBTracing())
        ZBSleepAlert();
    if (!ZBTraversal())
        return;
    if (!ZBTraversalSeen(shown)) {
        ZBTraversalAdd(shown);
        ZBTraversalFound(shown, page.shown_doc.title.view());
    }
    if (shown.starts_with("http"))
        state.traversal.host =
            setting::realm ? realm : HTParse(shown, "", PARSE_ACCESS | PARSE_HOST | PARSE_PUNCTUATION) + "/";
    else
        state.traversal.host = _("None");
    ZB_TRACE("Traversal host is '%s'\n\n", state.traversal.host);
}

/// A start file that is one of the user's bookmark files is read again as that bookmark page, so that the bookmark
/// commands act on it.
bool takeAsBookmarkPage(ZBPage &page, FetchRequest &request)
{
    std::string_view address = page.requested_doc.address.view();
    constexpr std::string_view local = "file://localhost/";
    if (!page.requested_doc.bookmark.empty() || !startsWithNoCase(address, local) || !ZBCurrentAnchor() ||
        HTAnchor_title(ZBCurrentAnchor()) != _("Bookmark file"))
        return false;
    std::string file(address.substr(local.size() - 1));
    ZBCutFragment(file);
    std::string path = HTUnEscape(file);
    for (const SettingString &name : setting::sub_bookmark_files) {
        if (name.empty() || ZBPathInHome(name.view()) != path)
            continue;
        ZB_TRACE("Reloading as bookmarks=%s\n", path);
        HTSACopy(page.requested_doc.bookmark, name.view());
        ZBSetCurrentBookmarkFile(name.view());
        request.force_html = true;
        return true;
    }
    return false;
}

/// Fetches until a document is shown, the request came to nothing, or the run ends.
void fetchTurn(ZBLoopState &state)
{
    ZBPage &page = state.page;
    for (int attempts = 0; attempts < 8 && !state.done; ++attempts) {
        bool needed =
            state.request.force_reload || state.force_load || ZBDocumentsDiffer(page.shown_doc, page.requested_doc);
        if (!needed)
            return;
        bool download = startsWithNoCase(page.requested_doc.address.view(), "ZORBELDOWNLOAD:");
        prepareFetch(state);
        int target = -1;
        int keptLink = page.requested_doc.link;
        std::optional<ZBFetchResult> jump = inDocumentJump(state, target);
        ZBFetchResult result;
        if (jump) {
            result = *jump;
        } else {
            completeFragmentAddress(page);
            if (state.request.from_jump_shortcut) {
                // A link on a jump target page may still hold markers for the user's answers.
                std::string address(page.requested_doc.address.view());
                check_JUMP_param(address);
                HTSACopy(page.requested_doc.address, address);
            }
            keptLink = page.requested_doc.link;
            bool reloadAsked = state.request.force_reload;
            FetchOutcome fetched = getfile(page.requested_doc, state.request, state.outcome);
            result = fetched.result;
            target = fetched.target_line;
            // The load itself asked for a fresh copy of what comes next (a news posting, so that the group
            // listing is read again); one the command asked for was spent on this load.
            state.reload_after_failure = state.request.force_reload && !reloadAsked;
        }
        ZBEndViewSwitch(state, result == ZB_FETCH_SHOWN);
        ZBResumeTraceAfterLog(state.trace_suspended);
        if (download && result == ZB_FETCH_SHOWN) {
            // The page the download was chosen on stays as it was, at its line and with its current link.
            ZBSetTopLine(page.shown_doc.line);
            keptLink = page.shown_doc.link;
        }
        if (!state.returning && !state.request.reload && target >= 0) {
            ZBSetTopLine(target);
            page.requested_doc.link = -1;
        } else {
            page.requested_doc.link = keptLink;
        }
        if (result == ZB_FETCH_SHOWN) {
            state.request.use_cached_copy = false;
            state.request.internal_jump = false;
            if (state.first_document && !ZBTraversal() && takeAsBookmarkPage(page, state.request))
                continue;
            bool wasReturning = state.returning;
            takeShownRecord(state);
            if (ZBTraversal() && !wasReturning && !state.traversal.current.empty()) {
                ZBTraversalFound(page.shown_doc.address.view(), page.shown_doc.title.view());
                state.traversal.current.clear();
            }
            if (state.first_document) {
                firstDocument(state);
                state.crawl_page = true;
            }
            // A new page is always drawn, even at the line the page before stood at.
            state.refresh = true;
            state.new_page = true;
            return;
        }
        if (handleFailure(state, result))
            return;
    }
}

/// The mode of the status line for link n: 2 for an activated text field.
int statusMode(ZBPage &page, int n)
{
    return n >= 0 && n < page.screen_link_count && ZBIsTextField(page.screen_links[n].form_field) &&
                   page.field_activated
               ? 2
               : 0;
}

void showStatus(ZBPage &page, const FetchRequest &request)
{
    int n = page.shown_doc.link;
    if (n >= 0 && n < page.screen_link_count)
        ZBShowPageStatus(request, page.screen_links[n].address.view(), page.screen_links[n].type,
                         page.screen_links[n].form_field, statusMode(page, n));
    else
        ZBShowPageStatus(request, "", 0, nullptr, 0);
}

/// The first link on the top row of the page, or 0.
int firstLinkOnTopRow(ZBPage &page)
{
    for (int i = 0; i < page.screen_link_count; ++i)
        if (page.screen_links[i].row <= 1)
            return i;
    return 0;
}

/// Writes a new page of a crawl to its own file.
void writeCrawlPage(ZBLoopState &state)
{
    ZBPage &page = state.page;
    if (!ZBCrawl() || !state.crawl_page || !page.text())
        return;
    state.crawl_page = false;
    std::string name = HTSprintf("lnk%08d.dat", state.crawl_link_number++);
    std::FILE *file = std::fopen(name.c_str(), "w");
    if (!file) {
        if (ZBCursesActive())
            ZBStopCurses();
        HTFprintf(stdout, _("Fatal error - could not open output file %s\n"), name);
        ZBExitRestoringSignals(1);
    }
    HText_dumpForCrawl(file, page.shown_doc.address.view(), page.shown_doc.title.view());
    std::fclose(file);
}

/// Draws the page, the status line of its current link (unless the last command's message is to stay) and the link.
void drawTurn(ZBLoopState &state, bool keepMessage)
{
    ZBPage &page = state.page;
    if (ZBRecentSizeChange()) {
        ZBResizeScreen();
        if (page.text())
            HText_setStale(page.text());
        ZBSetRecentSizeChange(false);
        state.refresh = true;
    }
    if (state.target_line >= 0)
        ZBSetTopLine(std::exchange(state.target_line, -1));
    // A page rendered under other settings, a new screen width among them, is rendered again from its kept source
    // and drawn from the same top line.
    if (HTdocument_settings_changed() && HTcan_reparse_document()) {
        ZBShowInfo(_("Reparsing document under current settings..."));
        if (HTreparse_document(state.request))
            state.refresh = true;
    }
    if (state.document_index_request && page.text() && page.requested_doc.link > 0 && ZBDisplayLines() > 0) {
        // A link counted from the top of the document: the page that holds it is shown, with it current.
        int wanted = page.requested_doc.link;
        int top = 1;
        int last = HText_lineCount(page.text());
        for (int count; top + ZBDisplayLines() <= last + 1; top += ZBDisplayLines()) {
            count = HText_countPageLinks(page.text(), top, ZBDisplayLines());
            if (wanted < count)
                break;
            wanted -= count;
        }
        ZBSetTopLine(top);
        page.requested_doc.link = wanted;
        state.refresh = true;
        state.new_page = true;
    }
    state.document_index_request = false;
    // The link asked for applies to a page drawn afresh; moves within the page change the current link themselves.
    bool moved = ZBGetTopLine() != page.shown_doc.line;
    bool drawn = moved || state.refresh;
    if (drawn) {
        if (state.refresh && setting::enable_scrollback)
            ZBClearScreen();
        HText_pageDisplay(page, ZBGetTopLine(), state.target);
        state.refresh = false;
        if (ZBInDiredMode() && !ZBDiredTagged().empty())
            ZBDiredRedrawTags(page, ZBDiredTagged());
    }
    bool reachedTarget = page.requested_doc.link < 0;
    ZBSetTopLine(HTdocument_top_line() + 1);
    page.shown_doc.line = ZBGetTopLine();
    // A page drawn again where it stood (a repaint, a reset form, a grown text area) keeps its current link.
    bool linkRequested = moved || state.new_page || reachedTarget || page.requested_doc.link != 0;
    if (!linkRequested && drawn)
        page.requested_doc.link = page.shown_doc.link;
    if (drawn || state.last_link_request) {
        int wanted = reachedTarget ? firstLinkOnTopRow(page) : page.requested_doc.link;
        if (state.last_link_request || wanted >= page.screen_link_count)
            wanted = page.screen_link_count - 1;
        page.shown_doc.link = wanted < 0 ? 0 : wanted;
    }
    page.requested_doc.line = 1;
    page.requested_doc.link = 0;
    state.last_link_request = false;
    state.new_page = false;
    int n = page.shown_doc.link;
    bool textField = n >= 0 && n < page.screen_link_count && ZBIsTextField(page.screen_links[n].form_field);
    // Without activation every text field takes the keys typed on it.
    if (!page.textfields_need_activation)
        page.field_activated = true;
    state.first_document = false;
    if (setting::checkmail && !restriction::mail)
        ZBCheckMail();
    if (!keepMessage)
        showStatus(page, state.request);
    // A current text field that needs no activation is highlighted as any other link.
    page.TextFieldsActive = page.textfields_need_activation;
    if (n >= 0 && n < page.screen_link_count && !(textField && page.field_activated))
        ZBhighlight(page, true, n, state.target);
    writeCrawlPage(state);
}

/// The key a traversal presses: follow the current link when it is new and on the host, else move on, else go back.
int traversalKey(ZBLoopState &state)
{
    ZBPage &page = state.page;
    int n = page.shown_doc.link;
    int key = 0;
    if (page.screen_link_count > 0 && n >= 0 && n < page.screen_link_count &&
        page.screen_links[n].type != WWW_FORM_LINK_TYPE && !page.screen_links[n].address.empty()) {
        std::string address(page.screen_links[n].address.view());
        if (lookup_reject(address)) {
            // Passed over.
        } else if (!ZBSkipImageMapPrefix(address).starts_with(state.traversal.host)) {
            add_to_reject_list(address);
        } else if (!ZBTraversalSeen(address)) {
            state.traversal.current = address;
            state.crawl_page = !startsWithNoCase(address, ZBImageMapPrefix);
            // Recorded before it is fetched, so that no later page leads to it again.
            ZBTraversalAdd(address);
            key = key::RTARROW;
        }
    }
    if (key == 0 && (page.more_links_below || n < page.screen_link_count - 1))
        key = key::DNARROW;
    if (key == 0 && page.shown_doc.title.view() != _("Entry into main screen") && ZBHistory().top > 0)
        key = key::LTARROW;
    ZB_TRACE("DoTraversal(%d:%d) -> %s\n", n, page.screen_link_count,
             key == key::RTARROW   ? "RTARROW"
             : key == key::DNARROW ? "DNARROW"
             : key                 ? "LTARROW"
                                   : "done");
    return key;
}

/// Moves within a text area keep it activated: the next or previous stop is another line of the same text area.
bool staysInTextArea(ZBPage &page, ZBCommand cmd)
{
    int n = page.shown_doc.link;
    if (n < 0 || n >= page.screen_link_count)
        return false;
    const FormField *field = page.screen_links[n].form_field;
    if (!field || field->type != F_TEXTAREA_TYPE || field->disabled || field->readonly)
        return false;
    bool forward = cmd == ZBK_NEXT_LINK || cmd == ZBK_LPOS_NEXT_LINK || cmd == ZBK_DOWN_LINK || cmd == ZBK_ACTIVATE;
    bool backward = cmd == ZBK_PREV_LINK || cmd == ZBK_LPOS_PREV_LINK || cmd == ZBK_UP_LINK;
    if (forward)
        return (n + 1 < page.screen_link_count && HText_nextInSameField(page, n, 1)) ||
               (n == page.screen_link_count - 1 && HTdocument_more_below() && HText_nextInSameField(page, n, 1));
    if (backward)
        return (n > 0 && HText_nextInSameField(page, n, -1)) ||
               (n == 0 && ZBGetTopLine() > 1 && HText_nextInSameField(page, 0, -1));
    return false;
}

/// Return in a text area: on its last line the text area grows by one line first.
ZBCommand returnInTextArea(ZBLoopState &state)
{
    ZBPage &page = state.page;
    int n = page.shown_doc.link;
    FormField *field = page.screen_links[n].form_field;
    bool nextIsSame = n + 1 < page.screen_link_count && HText_nextInSameField(page, n, 1);
    bool continuesBelow =
        n == page.screen_link_count - 1 && HTdocument_more_below() && HText_nextInSameField(page, n, 1);
    if (!nextIsSame && !continuesBelow) {
        HText_ExpandTextarea(field, 1);
        if (page.screen_links[n].row >= ZBDisplayLines()) {
            int half = ZBDisplayLines() / 2;
            ZBSetTopLine(ZBGetTopLine() + half);
            int gone = 0;
            while (gone < page.screen_link_count && page.screen_links[gone].row <= half)
                ++gone;
            page.requested_doc.link = n + 1 - gone;
        } else {
            state.refresh = true;
        }
    }
    if (page.textfields_need_activation)
        page.field_activated = true;
    return ZBK_NEXT_LINK;
}

/// The command of an answer of the field editor.
ZBCommand fieldAnswer(ZBLoopState &state, const ZBFieldResult &result, HTFormRequest *request)
{
    ZBPage &page = state.page;
    if (page.textfields_need_activation)
        page.field_activated = false;
    if (std::holds_alternative<ZBFormSubmitted>(result)) {
        if (request)
            ZBTakeFormSubmission(state, *request);
        return ZBK_DO_NOTHING;
    }
    ZBCommand cmd = ZBFieldResultCommand(state, result);
    int key = state.key.code();
    if (ZBMouseLink() >= 0 && cmd != ZBK_CHANGE_LINK) {
        ZBMoveToMouseLink(page, state.target);
        if ((key == '\n' || key == '\r') && page.textfields_need_activation && ZBIsTextField(ZBCurrentField(page)))
            return ZBK_DO_NOTHING;
        state.old_key = ZBKey();
        return cmd;
    }
    int n = page.shown_doc.link;
    if ((key == '\n' || key == '\r') && !state.key.has(ZBKeyFlag::Command) && n >= 0 && n < page.screen_link_count) {
        const FormField *field = page.screen_links[n].form_field;
        if (field && field->type == F_TEXTAREA_TYPE)
            return returnInTextArea(state);
        return ZBK_NEXT_LINK;
    }
    if (page.textfields_need_activation && staysInTextArea(page, cmd))
        page.field_activated = true;
    return cmd;
}

ZBCommand readKeyboard(ZBLoopState &state)
{
    ZBPage &page = state.page;
    // A new window size that came while the page was drawn is acted on before the loop waits for a key.
    if (ZBRecentSizeChange())
        return ZBK_DO_NOTHING;
    ZBKey c = ZBReadMainKey();
    state.repeat = c == state.previous_key ? state.repeat + 1 : 1;
    state.previous_key = c;
    if (c != state.old_key)
        state.old_key = ZBKey();
    state.key = c;
    if (c.is(3)) {
        // Control-C read as a key asks to quit; the signal's own handler is put back for the next one.
        std::signal(SIGINT, ZBInterruptHandler);
        state.old_key = ZBKey();
        return ZBK_QUIT;
    }
    if (c.value() > 0 && c.has(ZBKeyFlag::Meta) && !c.has(ZBKeyFlag::CommandAction) &&
        (ZBEditKeyAction(c) & 0x7f) != ZBE_PASS) {
        int unmapped = ZBFirstKeyForCommand(ZBK_UNMAPPED);
        c = ZBKey((c.value() & ~0x7FF) | (unmapped >= 0 ? unmapped : ZBKeyCommand));
        state.key = c;
    }
    if (ZBRecentSizeChange() && c.value() <= 0)
        return ZBK_DO_NOTHING;
    if (ZBMouseLink() >= 0) {
        ZBCommand cmd = ZBCommandOfKey(c);
        if (cmd != ZBK_CHANGE_LINK) {
            ZBMoveToMouseLink(page, state.target);
            if ((c.is('\n') || c.is('\r')) && page.textfields_need_activation && ZBIsTextField(ZBCurrentField(page)))
                return ZBK_DO_NOTHING;
            if (!c.is(key::DO_NOTHING))
                state.old_key = ZBKey();
        }
        return cmd;
    }
    return ZBCommandOfKey(c);
}

ZBCommand readTurnKey(ZBLoopState &state)
{
    ZBPage &page = state.page;
    state.resume_field = false;
    if (state.pending_field_answer) {
        ZBFieldResult pending = *std::exchange(state.pending_field_answer, std::nullopt);
        return fieldAnswer(state, pending, nullptr);
    }
    int n = page.shown_doc.link;
    if (!ZBTraversal() && n >= 0 && n < page.screen_link_count && ZBIsTextField(page.screen_links[n].form_field) &&
        page.field_activated) {
        const FormField *field = page.screen_links[n].form_field;
        if (setting::default_user_mode == 0)
            ZBFieldHelpLines(field->disabled || field->readonly);
        HTFormRequest request;
        bool refresh = false;
        // The command run last: a move to the same column of the next or the previous field.
        bool resume = state.cmd == ZBK_LPOS_PREV_LINK || state.cmd == ZBK_LPOS_NEXT_LINK;
        ZBFieldResult result = ZBOptionsList(page, n, request, state.request, refresh, resume, false);
        state.refresh = state.refresh || refresh;
        if (setting::textfields_need_activation)
            page.textfields_need_activation = true;
        return fieldAnswer(state, result, &request);
    }
    if (ZBTraversal()) {
        int key = traversalKey(state);
        if (key == 0) {
            state.done = true;
            state.exit_status = 1;
            return ZBNoFurtherCommand;
        }
        state.key = ZBKey(key);
        return ZBCommandOfKey(state.key);
    }
    return readKeyboard(state);
}

} // namespace

bool ZBTakeFormSubmission(ZBLoopState &state, HTFormRequest &request)
{
    ZBPage &page = state.page;
    if (!ZBFormActionAllowed(request.address)) {
        state.request.outputFormat = WWW_PRESENT();
        state.request.force_reload = false;
        state.request.reload = false;
        return false;
    }
    HTSACopy(page.requested_doc.address, request.address);
    ZBClearPostData(page.requested_doc);
    if (request.post_data) {
        page.requested_doc.post_data = std::move(request.post_data);
        HTSACopy(page.requested_doc.post_content_type, request.post_content_type);
    }
    page.requested_doc.link = 0;
    page.requested_doc.internal_link = false;
    page.requested_doc.safe = false;
    page.requested_doc.bookmark.reset();
    state.force_load = true;
    // A no-cache submit button asked for a fresh copy: the submission goes past the caches as with -reload.
    if (state.request.force_reload)
        state.request.forceReload = 1;
    return true;
}

int ZBRunInteractive(FetchRequest &request)
{
    ZBAllocHistory(8);
    ZBRequestStartFile();
    ZBRequestBookmarkStart(setting::book);
    ZBSetDisplayLines();
    if (ZBTraversal())
        ZBTraversalForget();
    ZBLoopState state{.request = request};
    state.previous_cmd = ZBK_DO_NOTHING;
    state.crawl_link_number = setting::crawl_link_number;
    // Whether the last command asked for its message to stay on the status line through the next turn.
    bool keepMessage = false;
    while (!state.done) {
        fetchTurn(state);
        if (state.done)
            break;
        drawTurn(state, keepMessage);
        ZBCommand cmd = readTurnKey(state);
        if (state.done)
            break;
        const ZBCommandRow *row = ZBCommandByCode(cmd);
        ZB_TRACE("Handling key as %s\n", row && row->name ? row->name : "unknown");
        state.previous_cmd = state.cmd;
        if (cmd != ZBK_UP_LINK && cmd != ZBK_DOWN_LINK)
            state.goal_column = -1;
        keepMessage = ZBRunCommand(state, cmd) == ZBKeepMessage;
    }
    return state.exit_status;
}

bool ZBShowTopLine(int top)
{
    ZBPage &page = ZBMainPage();
    if (!page.text() || !ZBCursesActive())
        return false;
    int previous = ZBGetTopLine();
    ZBSetTopLine(top);
    // While a page arrives at its top, its fragment is shown as soon as it has come.
    std::string_view address = page.requested_doc.address.view();
    size_t hash = address.find('#');
    if (HTFormat_partialActive() && page.requested_doc.line == 1 && top == 1 && previous == 1 &&
        hash != std::string_view::npos && hash + 1 < address.size()) {
        std::optional<int> line = FindPound(address.substr(hash + 1));
        if (!line) {
            ZBSetTopLine(1);
            return false;
        }
        ZBSetTopLine(*line);
    }
    HText_pageDisplay(page, ZBGetTopLine(), "");
    return true;
}

bool ZBTextFieldsNeedActivation() { return ZBMainPage().textfields_need_activation; }
void ZBRequireTextFieldActivation() { ZBMainPage().textfields_need_activation = true; }

int64_t HTMainAnchor_contentLength() { return ZBCurrentAnchor() ? ZBCurrentAnchor()->content_length : -1; }

std::optional<PartialPage> ZBPartialPageOnScreen()
{
    if (!HTFormat_partialActive() || !ZBCurrentText() || HText_lineCount(ZBCurrentText()) < 3)
        return std::nullopt;
    PartialPage page;
    page.top = ZBGetTopLine();
    page.lines = ZBDisplayLines();
    page.lineCount = HText_lineCount(ZBCurrentText());
    page.moreBelow = page.top + page.lines <= page.lineCount;
    page.previousLinkLine = []() -> std::optional<int> {
        int top = 0;
        int index = 0;
        if (HText_findAdjacentLink(ZBMainPage(), 0, top, &index, -1, true) == ADJACENT_MOVE)
            return top + 1;
        return std::nullopt;
    };
    page.nextLinkLine = []() -> std::optional<int> {
        int top = 0;
        int index = 0;
        const ZBPage &shown = ZBMainPage();
        if (HText_findAdjacentLink(shown, shown.screen_link_count - 1, top, &index, 1, true) == ADJACENT_MOVE)
            return top + 1;
        return std::nullopt;
    };
    page.search = [](TransferCommand command) -> std::optional<int> {
        // The whereis search of what has come so far, from the top of the page shown.
        int direction = command == TransferCommand::Whereis ? 0 : command == TransferCommand::NextSearch ? 1 : -1;
        std::string query;
        ZBSearchPosition position{.line = ZBGetTopLine(), .link = -1};
        bool found = ZBWhereisSearch(ZBMainPage(), position, query, direction);
        int line = position.target_line;
        if (!found || line <= 0)
            return std::nullopt;
        return line;
    };
    return page;
}
