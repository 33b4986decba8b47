// The interactive run: each turn fetches the requested document when it differs from the shown one, draws the page
// with its current link and status line, reads one key and runs its command.
#include "application/browser/Documents.h"
#include "application/browser/MainLoop.h"
#include "application/browser/commands/Commands.h"
#include "application/terminal/Host.h"

#include "application/Settings.h"
#include "application/document/GridText.h"
#include "application/document/Settings.h"
#include "application/features/dired/Dired.h"
#include "application/features/history/History.h"
#include "application/system/Settings.h"
#include "application/system/URLType.h"
#include "application/terminal/CommandTable.h"
#include "application/terminal/Curses.h"
#include "application/terminal/KeyInput.h"
#include "application/terminal/KeyMap.h"
#include "application/terminal/Messages.h"
#include "application/terminal/Mouse.h"
#include "application/terminal/ScreenLinks.h"
#include "application/terminal/Settings.h"
#include "application/view/LinkHighlight.h"
#include "application/view/Lookups.h"
#include "application/view/PageDisplay.h"
#include "base/HTString.h"
#include "base/Trace.h"
#include "base/Translate.h"
#include "library/access/HTAccess.h"
#include "library/access/RequestState.h"
#include "library/access/Settings.h"
#include "library/address/HTAnchor.h"
#include "library/host/Host.h"
#include "library/streams/Settings.h"

namespace {

/// Before the fetch: a request without an address steps back, any other leaves the shown document on the stack.
void prepareFetch(ZBLoopState &state)
{
    state.force_load = false;
    if (ZBrequested_doc.address.empty()) {
        ZBhist_prev(ZBrequested_doc);
        bool resubmit = ZBrequested_doc.post_data && !ZBrequested_doc.safe && setting::always_resubmit_posts;
        ZBUseLoadedCopy = ZBrequested_doc.bookmark.empty() && !resubmit;
        state.returning = true;
    } else if (!ZBshown_doc.address.empty() && !startsWithNoCase(ZBrequested_doc.address.view(), "ZORBELDOWNLOAD:")) {
        ZBpushIfWanted(ZBshown_doc, state.push_force);
    }
    if (setting::head) {
        std::string_view address = ZBrequested_doc.address.view();
        if (startsWithNoCase(address, "ZORBELIMGMAP:"))
            address.remove_prefix(13);
        if (ZBUsesHTTPHeaders(address))
            ZBrequested_doc.isHEAD = true;
        setting::head = false;
    }
    if (!ZBrequested_doc.bookmark.empty())
        setting::force_html = true;
    state.target.clear();
    ZBSetTopLine(ZBrequested_doc.line);
    ZBrequest_referer.reset();
    if (state.returning)
        ZBno_referer_for_this = true;
}

/// The shown record takes what the request and the loaded document say.
void takeShownRecord(ZBLoopState &state)
{
    ZBTakeShownRecord();
    ZBdired_mode = ZBDiredMode;
    const ZBDocument &shown = ZBshown_doc;
    ZBHistoryShown(shown);
    ZBAddVisitedLink(shown);
    ZBfrom_jump_shortcut = false;
    setting::force_html = false;
    HTAccess_forceReload = 0;
    state.push_force = false;
    state.returning = false;
}

/// A failed request: the start file ends the run, a later one goes back to the document before it.
bool handleFailure(ZBLoopState &state, ZBFetchResult result)
{
    ZBUseLoadedCopy = false;
    ZBInternalLinkLoad = false;
    if (ZBhistory.top == 0) {
        if (result == ZB_FETCH_NOT_FOUND || state.first_document) {
            ZBStartFileFailure(result == ZB_FETCH_NOT_FOUND ? 0 : 3, state.first_document);
            state.done = true;
            state.exit_status = 1;
            return true;
        }
        // Nothing new came: the shown document stays as it was.
        ZBrequested_doc = ZBshown_doc;
        return true;
    }
    ZBrequested_doc.address.reset();
    ZBrequested_doc.bookmark.reset();
    ZBfrom_jump_shortcut = false;
    setting::reload = false;
    ZBrealm_override = false;
    setting::force_html = false;
    ZBReloading = false;
    // Fetch again: the empty address steps back, keeping the forward entries.
    return false;
}

/// Fetches until a document is shown, the request came to nothing, or the run ends.
void fetchTurn(ZBLoopState &state)
{
    for (int attempts = 0; attempts < 4 && !state.done; ++attempts) {
        bool needed = ZBReloading || state.force_load || ZBDocumentsDiffer(ZBshown_doc, ZBrequested_doc);
        if (!needed)
            return;
        prepareFetch(state);
        int target = -1;
        int keptLink = ZBrequested_doc.link;
        ZBFetchResult result = getfile(ZBrequested_doc, &target);
        ZBEndViewSwitch(result == ZB_FETCH_SHOWN);
        if (!state.returning && !setting::reload && target >= 0) {
            ZBSetTopLine(target);
            ZBrequested_doc.link = -1;
        } else {
            ZBrequested_doc.link = keptLink;
        }
        if (result == ZB_FETCH_SHOWN) {
            ZBUseLoadedCopy = false;
            ZBInternalLinkLoad = false;
            takeShownRecord(state);
            // A new page is always drawn, even at the line the page before stood at.
            state.refresh = true;
            return;
        }
        if (handleFailure(state, result))
            return;
    }
}

void showStatus(const ZBLoopState &state)
{
    if (state.keep_message)
        return;
    int n = ZBshown_doc.link;
    if (n >= 0 && n < screen_link_count)
        ZBShowPageStatus(screen_links[n].address.view(), screen_links[n].type, 0);
    else
        ZBShowPageStatus("", 0, 0);
}

/// Draws the page and its current link.
void drawTurn(ZBLoopState &state)
{
    if (ZBRecentSizeChange()) {
        ZBResizeScreen();
        if (HTMainText)
            HText_setStale(HTMainText);
        ZBSetRecentSizeChange(false);
        state.refresh = true;
    }
    if (ZBtarget_line >= 0) {
        ZBSetTopLine(ZBtarget_line);
        ZBtarget_line = -1;
    }
    // The link asked for applies to a page drawn afresh; moves within the page change the current link themselves.
    bool drawn = ZBGetTopLine() != ZBshown_doc.line || state.refresh;
    if (drawn) {
        HText_pageDisplay(ZBGetTopLine(), state.target);
        state.refresh = false;
        if (ZBdired_mode && !ZBdired_tagged.empty())
            ZBDiredRedrawTags(ZBdired_tagged);
    }
    ZBSetTopLine(HTdocument_top_line() + 1);
    ZBshown_doc.line = ZBGetTopLine();
    if (drawn || state.last_link_request) {
        int wanted = state.last_link_request ? screen_link_count - 1 : ZBrequested_doc.link;
        if (wanted >= screen_link_count)
            wanted = screen_link_count - 1;
        ZBshown_doc.link = wanted < 0 ? 0 : wanted;
    }
    ZBrequested_doc.line = 1;
    ZBrequested_doc.link = 0;
    state.last_link_request = false;
    state.first_document = false;
    showStatus(state);
    state.keep_message = false;
    // A current text field that needs no activation is highlighted as any other link.
    ZBTextFieldsActive = setting::textfields_need_activation;
    if (ZBshown_doc.link >= 0 && ZBshown_doc.link < screen_link_count)
        ZBhighlight(true, ZBshown_doc.link, state.target);
}

int readTurnKey(ZBLoopState &state)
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
    if (c == 3)
        return ZBK_QUIT;
    if (ZBRecentSizeChange() && c <= 0)
        return ZBK_DO_NOTHING;
    if (c == -1)
        return ZBK_ABORT;
    int command = ZBCommandOfKey(c);
    // A click chose a link: it becomes the current link before the click's command runs on it.
    int clicked = ZBTakeMouseLink();
    if (clicked >= 0 && clicked < screen_link_count) {
        if (clicked != ZBshown_doc.link) {
            ZBhighlight(false, ZBshown_doc.link, state.target);
            ZBshown_doc.link = clicked;
            ZBhighlight(true, clicked, state.target);
        }
        if (command == ZBK_CHANGE_LINK)
            return ZBK_DO_NOTHING;
    }
    return command;
}

} // namespace

int ZBRunInteractive()
{
    ZBAllocHistory(8);
    ZBRequestStartFile();
    ZBSetDisplayLines();
    ZBLoopState state;
    state.previous_cmd = ZBK_DO_NOTHING;
    while (!state.done) {
        fetchTurn(state);
        if (state.done)
            break;
        drawTurn(state);
        int cmd = readTurnKey(state);
        state.previous_cmd = state.cmd;
        ZBRunCommand(state, cmd);
    }
    return state.exit_status;
}
