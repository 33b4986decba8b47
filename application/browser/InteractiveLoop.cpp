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

/// What a traversal keeps across turns: the host it stays on and the address it is fetching.
struct Traversal {
    std::string host;
    std::string current;
};
Traversal traversal;

/// Before the fetch: a request without an address steps back, any other leaves the shown document on the stack.
void prepareFetch(ZBLoopState &state)
{
    state.force_load = false;
    if (ZBrequested_doc.address.empty()) {
        ZBhist_prev(ZBrequested_doc);
        bool differ = ZBDocumentsDiffer(ZBshown_doc, ZBrequested_doc);
        if (setting::track_internal_links && ZBshown_doc.internal_link &&
            !ZBDocumentsDifferImgmap(ZBshown_doc, ZBrequested_doc)) {
            state.in_document = true;
            ZBfetch_request.internal_jump = true;
            ZBfetch_request.use_cached_copy = true;
            ZBfetch_request.force_reload = false;
        } else {
            bool resubmit = ZBrequested_doc.post_data && !ZBrequested_doc.safe && setting::always_resubmit_posts &&
                            (setting::track_internal_links || differ);
            ZBfetch_request.use_cached_copy = ZBrequested_doc.bookmark.empty() && !resubmit;
        }
        state.returning = true;
    } else if (!ZBshown_doc.address.empty() && !startsWithNoCase(ZBrequested_doc.address.view(), "ZORBELDOWNLOAD:")) {
        ZBpushIfWanted(ZBshown_doc, state.push_force);
    }
    ZBApplyRequestOptions();
    if (ZBfetch_request.head) {
        // -head applies to one request only.
        ZBfetch_request.head = false;
        state.in_document = false;
    }
    // The trace log reached another way than by its command (back through the history, say) is read without
    // tracing too, so that the fetch does not write into the file it reads.
    if (setting::tlog && !state.trace_suspended && ZBTraceLog &&
        ZBIsInternalPage(ZBrequested_doc.address.view(), TRACE_LOG_PAGE, INTERNAL_PAGE_IGNORE_FRAGMENT))
        ZBSuspendTraceForLog(state.trace_suspended);
    if (!ZBrequested_doc.bookmark.empty())
        ZBfetch_request.force_html = true;
    state.target.clear();
    ZBSetTopLine(ZBrequested_doc.line);
    ZBtextfields_need_activation = setting::textfields_need_activation;
    ZBfield_activated = false;
    ZBfetch_request.request_referer.reset();
    if (state.returning)
        ZBfetch_request.no_referer_for_this = true;
}

/// A jump within the loaded document, made without a fetch; none when the request must be fetched.
std::optional<ZBFetchResult> inDocumentJump(ZBLoopState &state, int &target)
{
    bool wanted = setting::track_internal_links && state.in_document;
    state.in_document = false;
    if (!wanted || startsWithNoCase(ZBrequested_doc.address.view(), ZBImageMapPrefix) ||
        startsWithNoCase(ZBshown_doc.address.view(), ZBImageMapPrefix))
        return std::nullopt;
    if (!HTMainText)
        return ZB_FETCH_NOT_FOUND;
    std::string loaded = HTdocument_address();
    std::string address(ZBrequested_doc.address.view());
    size_t hash = address.find('#');
    if (hash == std::string::npos) {
        address = loaded;
    } else {
        if (std::optional<int> line = FindPound(std::string_view(address).substr(hash + 1))) {
            target = *line;
            ZBrequested_doc.link = -1;
        }
        if (hash == 0)
            address = loaded + address;
    }
    HTSACopy(ZBrequested_doc.address, address);
    return ZB_FETCH_SHOWN;
}

/// An internal link given as only a fragment belongs to the document the history holds last.
void completeFragmentAddress()
{
    std::string_view address = ZBrequested_doc.address.view();
    if (!setting::track_internal_links || !ZBrequested_doc.internal_link || !address.starts_with('#') ||
        ZBhistory.top == 0)
        return;
    std::string_view last = ZBhistory.entries[static_cast<size_t>(ZBhistory.top - 1)].doc.address.view();
    HTSACopy(ZBrequested_doc.address, std::string(last.substr(0, last.find('#'))) + std::string(address));
}

/// The shown record takes what the request and the loaded document say.
void takeShownRecord(ZBLoopState &state)
{
    ZBTakeShownRecord();
    ZBdired_mode = HTLoad_outcome.DiredMode;
    const ZBDocument &shown = ZBshown_doc;
    ZBshown_doc.safe = HTdocument_is_safe();
    ZBHistoryShown(shown);
    ZBAddVisitedLink(shown);
    ZBfetch_request.from_jump_shortcut = false;
    ZBfetch_request.force_html = false;
    ZBfetch_request.forceReload = 0;
    ZBfetch_request.outputFormat = WWW_PRESENT();
    state.push_force = false;
    state.returning = false;
}

/// The record of one failed link of a traversal in "traverse.errors".
void logTraversalError(const ZBLoopState &state)
{
    std::FILE *errors = std::fopen("traverse.errors", "a");
    if (!errors) {
        if (ZBCursesActive)
            ZBStopCurses();
        std::perror(_("Unable to open traversal errors output file"));
        ZBExitRestoringSignals(1);
    }
    int n = ZBshown_doc.link;
    bool haveLink = n >= 0 && n < screen_link_count;
    std::string address(state.returning || !haveLink ? ZBrequested_doc.address.view() : screen_links[n].address.view());
    std::string text(haveLink && screen_links[n].first_piece ? screen_links[n].first_piece : "");
    for (std::string *field : {&address, &text})
        for (char &c : *field)
            if (static_cast<unsigned char>(c) < 0x20)
                c = ' ';
    if (ZBhistory.top > 0) {
        std::string previous(ZBhistory.entries[static_cast<size_t>(ZBhistory.top - 1)].doc.address.view());
        HTFprintf(errors, "%s %s\tin %s\n", address, text, previous);
    } else {
        HTFprintf(errors, "%s %s\t\n", address, text);
    }
    std::fclose(errors);
}

/// A link that led nowhere: its owner may want to know.
void reportBrokenLink(const ZBLoopState &state)
{
    int n = ZBshown_doc.link;
    std::string_view requested = ZBrequested_doc.address.view();
    std::string_view owner = HTdocument_owner();
    if (!setting::mail_system_error_logging || ZBhistory.top == 0 || state.returning ||
        ZBfetch_request.user_specified_url || !HTMainText || screen_link_count == 0 || n < 0 ||
        n >= screen_link_count || startsWithNoCase(requested, "ZORBELHIST:") ||
        startsWithNoCase(requested, "ZORBELCACHE:") || startsWithNoCase(requested, "ZORBELCOOKIE:") ||
        !startsWithNoCase(owner, "mailto:"))
        return;
    const ZBDocument &last = ZBhistory.entries[static_cast<size_t>(ZBhistory.top - 1)].doc;
    mailmsg(screen_links[n].address.view(), screen_links[n].first_piece ? screen_links[n].first_piece : "",
            owner.substr(7), last.address.view(), last.title.view());
}

/// A failed request: the start file ends the run, a later one goes back to the document before it. True when the
/// turn's fetching is over.
bool handleFailure(ZBLoopState &state, ZBFetchResult result)
{
    ZBfetch_request.use_cached_copy = false;
    ZBfetch_request.internal_jump = false;
    if (result == ZB_FETCH_NOT_FOUND && !state.first_document && !ZBtraversal_skipped_file) {
        reportBrokenLink(state);
        if (ZBTraversal)
            logTraversalError(state);
    }
    if (result == ZB_FETCH_NOT_FOUND && ZBhistory.top == 0) {
        ZBStartFileFailure(0, state.first_document);
        state.done = true;
        state.exit_status = 1;
        return true;
    }
    ZBrequested_doc.address.reset();
    ZBrequested_doc.bookmark.reset();
    ZBfetch_request.from_jump_shortcut = false;
    ZBfetch_request.reload = false;
    ZBfetch_request.realm_override = false;
    ZBfetch_request.force_html = false;
    ZBtraversal_skipped_file = false;
    state.crawl_page = false;
    if (ZBTraversal && !traversal.current.empty()) {
        if (!lookup_reject(traversal.current))
            add_to_reject_list(traversal.current);
        traversal.current.clear();
    }
    if (ZBhistory.top == 0) {
        // Only a home page that the command line named is tried in place of the start file.
        std::string_view home = ZBFetchOptions().homepage;
        if (state.first_document && !home.empty() && home != setting::startfile.view()) {
            HTSACopy(setting::startfile, home);
            ZBClearDocEntry(ZBrequested_doc);
            HTSACopy(ZBrequested_doc.address, home);
            return false;
        }
        if (state.first_document) {
            ZBStartFileFailure(3, true);
            state.done = true;
            state.exit_status = 1;
            return true;
        }
        // Nothing new came, and nothing was left behind (a download): the shown document stays.
        ZBSetRequestedToShown();
        ZBSetTopLine(ZBshown_doc.line);
        ZBfetch_request.force_reload = false;
        return true;
    }
    ZBfetch_request.force_reload = state.reload_after_failure;
    const ZBDocument &last = ZBhistory.entries[static_cast<size_t>(ZBhistory.top - 1)].doc;
    if (last.post_data && !last.safe && !HText_isLoadedPostDoc(last.address.view(), last.post_data, last.isHEAD)) {
        // Going back would send the form again: the back command asks first.
        ZBSetRequestedToShown();
        ZBRunCommand(state, ZBK_PREV_DOC);
        return false;
    }
    // Fetch again: the empty address steps back, keeping the forward entries.
    return false;
}

/// The first page of the run: the realm that -realm keeps to, and the host of a traversal.
void firstDocument()
{
    std::string_view shown = ZBshown_doc.address.view();
    // With -force_html a local start file stays HTML when it is read again (a reload, a step back).
    if (setting::force_html && !ZBDumpMode && ZBshown_doc.bookmark.empty() && startsWithNoCase(shown, "file:")) {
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
    if (!setting::homepage.empty() && setting::homepage.view() != setting::startfile.view())
        HTAddGotoURL(setting::homepage.view());
    if (!(shown == setting::startfile.view() && ZBshown_doc.post_data))
        HTAddGotoURL(setting::startfile.view());
    if (setting::trace)
        ZBSleepAlert();
    if (!ZBTraversal)
        return;
    if (!ZBTraversalSeen(shown)) {
        ZBTraversalAdd(shown);
        ZBTraversalFound(shown, ZBshown_doc.title.view());
    }
    if (shown.starts_with("http"))
        traversal.host =
            setting::realm ? realm : HTParse(shown, "", PARSE_ACCESS | PARSE_HOST | PARSE_PUNCTUATION) + "/";
    else
        traversal.host = _("None");
    ZB_TRACE("Traversal host is '%s'\n\n", traversal.host);
}

/// A start file that is one of the user's bookmark files is read again as that bookmark page, so that the bookmark
/// commands act on it.
bool takeAsBookmarkPage()
{
    std::string_view address = ZBrequested_doc.address.view();
    constexpr std::string_view local = "file://localhost/";
    if (!ZBrequested_doc.bookmark.empty() || !startsWithNoCase(address, local) || !HTMainAnchor ||
        HTAnchor_title(HTMainAnchor) != _("Bookmark file"))
        return false;
    std::string file(address.substr(local.size() - 1));
    ZBCutFragment(file);
    std::string path = HTUnEscape(file);
    for (const SettingString &name : setting::sub_bookmark_files) {
        if (name.empty() || ZBPathInHome(name.view()) != path)
            continue;
        ZB_TRACE("Reloading as bookmarks=%s\n", path);
        HTSACopy(ZBrequested_doc.bookmark, name.view());
        ZBSetCurrentBookmarkFile(name.view());
        ZBfetch_request.force_html = true;
        return true;
    }
    return false;
}

/// Fetches until a document is shown, the request came to nothing, or the run ends.
void fetchTurn(ZBLoopState &state)
{
    for (int attempts = 0; attempts < 8 && !state.done; ++attempts) {
        bool needed =
            ZBfetch_request.force_reload || state.force_load || ZBDocumentsDiffer(ZBshown_doc, ZBrequested_doc);
        if (!needed)
            return;
        bool download = startsWithNoCase(ZBrequested_doc.address.view(), "ZORBELDOWNLOAD:");
        prepareFetch(state);
        int target = -1;
        int keptLink = ZBrequested_doc.link;
        std::optional<ZBFetchResult> jump = inDocumentJump(state, target);
        ZBFetchResult result;
        if (jump) {
            result = *jump;
        } else {
            completeFragmentAddress();
            if (ZBfetch_request.from_jump_shortcut) {
                // A link on a jump target page may still hold markers for the user's answers.
                std::string address(ZBrequested_doc.address.view());
                check_JUMP_param(address);
                HTSACopy(ZBrequested_doc.address, address);
            }
            keptLink = ZBrequested_doc.link;
            bool reloadAsked = ZBfetch_request.force_reload;
            FetchOutcome fetched = getfile(ZBrequested_doc, ZBfetch_request);
            result = fetched.result;
            target = fetched.target_line;
            // The load itself asked for a fresh copy of what comes next (a news posting, so that the group
            // listing is read again); one the command asked for was spent on this load.
            state.reload_after_failure = ZBfetch_request.force_reload && !reloadAsked;
        }
        ZBEndViewSwitch(result == ZB_FETCH_SHOWN);
        ZBResumeTraceAfterLog(state.trace_suspended);
        if (download && result == ZB_FETCH_SHOWN) {
            // The page the download was chosen on stays as it was, at its line and with its current link.
            ZBSetTopLine(ZBshown_doc.line);
            keptLink = ZBshown_doc.link;
        }
        if (!state.returning && !ZBfetch_request.reload && target >= 0) {
            ZBSetTopLine(target);
            ZBrequested_doc.link = -1;
        } else {
            ZBrequested_doc.link = keptLink;
        }
        if (result == ZB_FETCH_SHOWN) {
            ZBfetch_request.use_cached_copy = false;
            ZBfetch_request.internal_jump = false;
            if (state.first_document && !ZBTraversal && takeAsBookmarkPage())
                continue;
            bool wasReturning = state.returning;
            takeShownRecord(state);
            if (ZBTraversal && !wasReturning && !traversal.current.empty()) {
                ZBTraversalFound(ZBshown_doc.address.view(), ZBshown_doc.title.view());
                traversal.current.clear();
            }
            if (state.first_document) {
                firstDocument();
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
int statusMode(int n)
{
    return n >= 0 && n < screen_link_count && ZBIsTextField(screen_links[n].form_field) && ZBfield_activated ? 2 : 0;
}

void showStatus()
{
    int n = ZBshown_doc.link;
    if (n >= 0 && n < screen_link_count)
        ZBShowPageStatus(screen_links[n].address.view(), screen_links[n].type, screen_links[n].form_field,
                         statusMode(n));
    else
        ZBShowPageStatus("", 0, nullptr, 0);
}

/// The first link on the top row of the page, or 0.
int firstLinkOnTopRow()
{
    for (int i = 0; i < screen_link_count; ++i)
        if (screen_links[i].row <= 1)
            return i;
    return 0;
}

/// Writes a new page of a crawl to its own file.
void writeCrawlPage(ZBLoopState &state)
{
    if (!ZBCrawl || !state.crawl_page || !HTMainText)
        return;
    state.crawl_page = false;
    std::string name = HTSprintf("lnk%08d.dat", state.crawl_link_number++);
    std::FILE *file = std::fopen(name.c_str(), "w");
    if (!file) {
        if (ZBCursesActive)
            ZBStopCurses();
        HTFprintf(stdout, _("Fatal error - could not open output file %s\n"), name);
        ZBExitRestoringSignals(1);
    }
    HText_dumpForCrawl(file, ZBshown_doc.address.view(), ZBshown_doc.title.view());
    std::fclose(file);
}

/// Draws the page, the status line of its current link (unless the last command's message is to stay) and the link.
void drawTurn(ZBLoopState &state, bool keepMessage)
{
    if (ZBRecentSizeChange()) {
        ZBResizeScreen();
        if (HTMainText)
            HText_setStale(HTMainText);
        ZBSetRecentSizeChange(false);
        state.refresh = true;
    }
    if (state.target_line >= 0)
        ZBSetTopLine(std::exchange(state.target_line, -1));
    // A page rendered under other settings, a new screen width among them, is rendered again from its kept source
    // and drawn from the same top line.
    if (HTdocument_settings_changed() && HTcan_reparse_document()) {
        ZBShowInfo(_("Reparsing document under current settings..."));
        if (HTreparse_document())
            state.refresh = true;
    }
    if (state.document_index_request && HTMainText && ZBrequested_doc.link > 0 && display_lines > 0) {
        // A link counted from the top of the document: the page that holds it is shown, with it current.
        int wanted = ZBrequested_doc.link;
        int top = 1;
        int last = HText_lineCount(HTMainText);
        for (int count; top + display_lines <= last + 1; top += display_lines) {
            count = HText_countPageLinks(HTMainText, top, display_lines);
            if (wanted < count)
                break;
            wanted -= count;
        }
        ZBSetTopLine(top);
        ZBrequested_doc.link = wanted;
        state.refresh = true;
        state.new_page = true;
    }
    state.document_index_request = false;
    // The link asked for applies to a page drawn afresh; moves within the page change the current link themselves.
    bool moved = ZBGetTopLine() != ZBshown_doc.line;
    bool drawn = moved || state.refresh;
    if (drawn) {
        if (state.refresh && setting::enable_scrollback)
            ZBClearScreen();
        HText_pageDisplay(ZBGetTopLine(), state.target);
        state.refresh = false;
        if (ZBdired_mode && !ZBdired_tagged.empty())
            ZBDiredRedrawTags(ZBdired_tagged);
    }
    bool reachedTarget = ZBrequested_doc.link < 0;
    ZBSetTopLine(HTdocument_top_line() + 1);
    ZBshown_doc.line = ZBGetTopLine();
    // A page drawn again where it stood (a repaint, a reset form, a grown text area) keeps its current link.
    bool linkRequested = moved || state.new_page || reachedTarget || ZBrequested_doc.link != 0;
    if (!linkRequested && drawn)
        ZBrequested_doc.link = ZBshown_doc.link;
    if (drawn || state.last_link_request) {
        int wanted = reachedTarget ? firstLinkOnTopRow() : ZBrequested_doc.link;
        if (state.last_link_request || wanted >= screen_link_count)
            wanted = screen_link_count - 1;
        ZBshown_doc.link = wanted < 0 ? 0 : wanted;
    }
    ZBrequested_doc.line = 1;
    ZBrequested_doc.link = 0;
    state.last_link_request = false;
    state.new_page = false;
    int n = ZBshown_doc.link;
    bool textField = n >= 0 && n < screen_link_count && ZBIsTextField(screen_links[n].form_field);
    // Without activation every text field takes the keys typed on it.
    if (!ZBtextfields_need_activation)
        ZBfield_activated = true;
    state.first_document = false;
    if (setting::checkmail && !restriction::mail)
        ZBCheckMail();
    if (!keepMessage)
        showStatus();
    // A current text field that needs no activation is highlighted as any other link.
    ZBTextFieldsActive = ZBtextfields_need_activation;
    if (n >= 0 && n < screen_link_count && !(textField && ZBfield_activated))
        ZBhighlight(true, n, state.target);
    writeCrawlPage(state);
}

/// The key a traversal presses: follow the current link when it is new and on the host, else move on, else go back.
int traversalKey(ZBLoopState &state)
{
    int n = ZBshown_doc.link;
    int key = 0;
    if (screen_link_count > 0 && n >= 0 && n < screen_link_count && screen_links[n].type != WWW_FORM_LINK_TYPE &&
        !screen_links[n].address.empty()) {
        std::string address(screen_links[n].address.view());
        if (lookup_reject(address)) {
            // Passed over.
        } else if (!ZBSkipImageMapPrefix(address).starts_with(traversal.host)) {
            add_to_reject_list(address);
        } else if (!ZBTraversalSeen(address)) {
            traversal.current = address;
            state.crawl_page = !startsWithNoCase(address, ZBImageMapPrefix);
            // Recorded before it is fetched, so that no later page leads to it again.
            ZBTraversalAdd(address);
            key = key::RTARROW;
        }
    }
    if (key == 0 && (more_links_below || n < screen_link_count - 1))
        key = key::DNARROW;
    if (key == 0 && ZBshown_doc.title.view() != _("Entry into main screen") && ZBhistory.top > 0)
        key = key::LTARROW;
    ZB_TRACE("DoTraversal(%d:%d) -> %s\n", n, screen_link_count,
             key == key::RTARROW   ? "RTARROW"
             : key == key::DNARROW ? "DNARROW"
             : key                 ? "LTARROW"
                                   : "done");
    return key;
}

/// Moves within a text area keep it activated: the next or previous stop is another line of the same text area.
bool staysInTextArea(int cmd)
{
    int n = ZBshown_doc.link;
    if (n < 0 || n >= screen_link_count)
        return false;
    const FormField *field = screen_links[n].form_field;
    if (!field || field->type != F_TEXTAREA_TYPE || field->disabled || field->readonly)
        return false;
    bool forward = cmd == ZBK_NEXT_LINK || cmd == ZBK_LPOS_NEXT_LINK || cmd == ZBK_DOWN_LINK || cmd == ZBK_ACTIVATE;
    bool backward = cmd == ZBK_PREV_LINK || cmd == ZBK_LPOS_PREV_LINK || cmd == ZBK_UP_LINK;
    if (forward)
        return (n + 1 < screen_link_count && HText_nextInSameField(n, 1)) ||
               (n == screen_link_count - 1 && HTdocument_more_below() && HText_nextInSameField(n, 1));
    if (backward)
        return (n > 0 && HText_nextInSameField(n, -1)) ||
               (n == 0 && ZBGetTopLine() > 1 && HText_nextInSameField(0, -1));
    return false;
}

/// Return in a text area: on its last line the text area grows by one line first.
int returnInTextArea(ZBLoopState &state)
{
    int n = ZBshown_doc.link;
    FormField *field = screen_links[n].form_field;
    bool nextIsSame = n + 1 < screen_link_count && HText_nextInSameField(n, 1);
    bool continuesBelow = n == screen_link_count - 1 && HTdocument_more_below() && HText_nextInSameField(n, 1);
    if (!nextIsSame && !continuesBelow) {
        HText_ExpandTextarea(field, 1);
        if (screen_links[n].row >= display_lines) {
            int half = display_lines / 2;
            ZBSetTopLine(ZBGetTopLine() + half);
            int gone = 0;
            while (gone < screen_link_count && screen_links[gone].row <= half)
                ++gone;
            ZBrequested_doc.link = n + 1 - gone;
        } else {
            state.refresh = true;
        }
    }
    if (ZBtextfields_need_activation)
        ZBfield_activated = true;
    return ZBK_NEXT_LINK;
}

/// The command of an answer of the field editor.
int fieldAnswer(ZBLoopState &state, const ZBFieldResult &result, HTFormRequest *request)
{
    if (ZBtextfields_need_activation)
        ZBfield_activated = false;
    if (std::holds_alternative<ZBFormSubmitted>(result)) {
        if (request)
            ZBTakeFormSubmission(state, *request);
        return ZBK_DO_NOTHING;
    }
    int cmd = ZBFieldResultCommand(state, result);
    int key = state.key & 0x7FF;
    if (ZBMouseLink() >= 0 && cmd != ZBK_CHANGE_LINK) {
        ZBMoveToMouseLink(state.target);
        if ((key == '\n' || key == '\r') && ZBtextfields_need_activation && ZBIsTextField(ZBCurrentField()))
            return ZBK_DO_NOTHING;
        state.old_key = -1;
        return cmd;
    }
    int n = ZBshown_doc.link;
    if ((key == '\n' || key == '\r') && !(state.key & ZBKeyCommand) && n >= 0 && n < screen_link_count) {
        const FormField *field = screen_links[n].form_field;
        if (field && field->type == F_TEXTAREA_TYPE)
            return returnInTextArea(state);
        return ZBK_NEXT_LINK;
    }
    if (ZBtextfields_need_activation && staysInTextArea(cmd))
        ZBfield_activated = true;
    return cmd;
}

int readKeyboard(ZBLoopState &state)
{
    // A new window size that came while the page was drawn is acted on before the loop waits for a key.
    if (ZBRecentSizeChange())
        return ZBK_DO_NOTHING;
    int c = ZBReadMainKey();
    state.repeat = c == state.previous_key ? state.repeat + 1 : 1;
    state.previous_key = c;
    if (c != state.old_key)
        state.old_key = -1;
    state.key = c;
    if (c == 3) {
        // Control-C read as a key asks to quit; the signal's own handler is put back for the next one.
        std::signal(SIGINT, ZBInterruptHandler);
        state.old_key = -1;
        return ZBK_QUIT;
    }
    if (c > 0 && (c & ZBKeyMeta) && !(c & ZBKeyCommandAction) && (ZBEditKeyAction(c) & 0x7f) != ZBE_PASS) {
        int unmapped = ZBFirstKeyForCommand(ZBK_UNMAPPED);
        c = (c & ~0x7FF) | (unmapped >= 0 ? unmapped : ZBKeyCommand);
        state.key = c;
    }
    if (ZBRecentSizeChange() && c <= 0)
        return ZBK_DO_NOTHING;
    if (ZBMouseLink() >= 0) {
        int cmd = ZBCommandOfKey(c);
        if (cmd != ZBK_CHANGE_LINK) {
            ZBMoveToMouseLink(state.target);
            if ((c == '\n' || c == '\r') && ZBtextfields_need_activation && ZBIsTextField(ZBCurrentField()))
                return ZBK_DO_NOTHING;
            if (c != key::DO_NOTHING)
                state.old_key = -1;
        }
        return cmd;
    }
    return ZBCommandOfKey(c);
}

int readTurnKey(ZBLoopState &state)
{
    state.resume_field = false;
    if (state.pending_field_answer) {
        ZBFieldResult pending = *std::exchange(state.pending_field_answer, std::nullopt);
        return fieldAnswer(state, pending, nullptr);
    }
    int n = ZBshown_doc.link;
    if (!ZBTraversal && n >= 0 && n < screen_link_count && ZBIsTextField(screen_links[n].form_field) &&
        ZBfield_activated) {
        const FormField *field = screen_links[n].form_field;
        if (setting::default_user_mode == 0)
            ZBFieldHelpLines(field->disabled || field->readonly);
        HTFormRequest request;
        bool refresh = false;
        // The command run last: a move to the same column of the next or the previous field.
        bool resume = state.cmd == ZBK_LPOS_PREV_LINK || state.cmd == ZBK_LPOS_NEXT_LINK;
        ZBFieldResult result = ZBOptionsList(n, request, refresh, resume, false);
        state.refresh = state.refresh || refresh;
        if (setting::textfields_need_activation)
            ZBtextfields_need_activation = true;
        return fieldAnswer(state, result, &request);
    }
    if (ZBTraversal) {
        int key = traversalKey(state);
        if (key == 0) {
            state.done = true;
            state.exit_status = 1;
            return ZBNoFurtherCommand;
        }
        state.key = key;
        return ZBCommandOfKey(key);
    }
    return readKeyboard(state);
}

} // namespace

bool ZBTakeFormSubmission(ZBLoopState &state, HTFormRequest &request)
{
    if (!ZBFormActionAllowed(request.address)) {
        ZBfetch_request.outputFormat = WWW_PRESENT();
        ZBfetch_request.force_reload = false;
        ZBfetch_request.reload = false;
        return false;
    }
    HTSACopy(ZBrequested_doc.address, request.address);
    ZBClearPostData(ZBrequested_doc);
    if (request.post_data) {
        ZBrequested_doc.post_data = std::move(request.post_data);
        HTSACopy(ZBrequested_doc.post_content_type, request.post_content_type);
    }
    ZBrequested_doc.link = 0;
    ZBrequested_doc.internal_link = false;
    ZBrequested_doc.safe = false;
    ZBrequested_doc.bookmark.reset();
    state.force_load = true;
    // A no-cache submit button asked for a fresh copy: the submission goes past the caches as with -reload.
    if (ZBfetch_request.force_reload)
        ZBfetch_request.forceReload = 1;
    return true;
}

int ZBRunInteractive()
{
    ZBAllocHistory(8);
    ZBRequestStartFile();
    ZBRequestBookmarkStart();
    ZBSetDisplayLines();
    if (ZBTraversal)
        ZBTraversalForget();
    ZBLoopState state;
    state.previous_cmd = ZBK_DO_NOTHING;
    state.crawl_link_number = setting::crawl_link_number;
    // Whether the last command asked for its message to stay on the status line through the next turn.
    bool keepMessage = false;
    while (!state.done) {
        fetchTurn(state);
        if (state.done)
            break;
        drawTurn(state, keepMessage);
        int cmd = readTurnKey(state);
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
    if (!HTMainText || !ZBCursesActive)
        return false;
    int previous = ZBGetTopLine();
    ZBSetTopLine(top);
    // While a page arrives at its top, its fragment is shown as soon as it has come.
    std::string_view address = ZBrequested_doc.address.view();
    size_t hash = address.find('#');
    if (HTFormat_partialActive() && ZBrequested_doc.line == 1 && top == 1 && previous == 1 &&
        hash != std::string_view::npos && hash + 1 < address.size()) {
        std::optional<int> line = FindPound(address.substr(hash + 1));
        if (!line) {
            ZBSetTopLine(1);
            return false;
        }
        ZBSetTopLine(*line);
    }
    HText_pageDisplay(ZBGetTopLine(), "");
    return true;
}

bool ZBTextFieldsNeedActivation() { return ZBtextfields_need_activation; }
void ZBRequireTextFieldActivation() { ZBtextfields_need_activation = true; }

int64_t HTMainAnchor_contentLength() { return HTMainAnchor ? HTMainAnchor->content_length : -1; }

std::optional<PartialPage> ZBPartialPageOnScreen()
{
    if (!HTFormat_partialActive() || !HTMainText || HText_lineCount(HTMainText) < 3)
        return std::nullopt;
    PartialPage page;
    page.top = ZBGetTopLine();
    page.lines = display_lines;
    page.lineCount = HText_lineCount(HTMainText);
    page.moreBelow = page.top + page.lines <= page.lineCount;
    page.previousLinkLine = []() -> std::optional<int> {
        int top = 0;
        int index = 0;
        if (HText_findAdjacentLink(0, top, &index, -1, true) == ADJACENT_MOVE)
            return top + 1;
        return std::nullopt;
    };
    page.nextLinkLine = []() -> std::optional<int> {
        int top = 0;
        int index = 0;
        if (HText_findAdjacentLink(screen_link_count - 1, top, &index, 1, true) == ADJACENT_MOVE)
            return top + 1;
        return std::nullopt;
    };
    page.search = [](TransferCommand command) -> std::optional<int> {
        // The whereis search of what has come so far, from the top of the page shown.
        int direction = command == TransferCommand::Whereis ? 0 : command == TransferCommand::NextSearch ? 1 : -1;
        std::string query;
        ZBSearchPosition position{.line = ZBGetTopLine(), .link = -1};
        bool found = ZBWhereisSearch(position, query, direction);
        int line = position.target_line;
        if (!found || line <= 0)
            return std::nullopt;
        return line;
    };
    return page;
}
