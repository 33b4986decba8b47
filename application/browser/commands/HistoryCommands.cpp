// Back and forward through the history, and the history and visited-links pages.
#include "application/browser/commands/Commands.h"

#include "application/Settings.h"
#include "application/browser/Documents.h"
#include "application/features/history/History.h"
#include "application/system/InternalPages.h"
#include "base/Translate.h"
#include "library/access/HTAccess.h"
#include "library/host/Host.h"

int ZBPrevDocCommand(ZBLoopState &state)
{
    if (ZBhistory.top == 0) {
        if (setting::child) {
            state.done = true;
            state.exit_status = 0;
        } else {
            ZBUserMessageOnce(state, "You are already at the first document");
        }
        return ZBNoFurtherCommand;
    }
    // The loop steps back into the requested record when it has no address.
    ZBhist_prev_register(ZBshown_doc);
    ZBrequested_doc.address.reset();
    return ZBNoFurtherCommand;
}

int ZBNextDocCommand(ZBLoopState &state)
{
    if (!ZBhist_next(ZBshown_doc, ZBrequested_doc)) {
        ZBUserMessageOnce(state, "No next document present");
        return ZBNoFurtherCommand;
    }
    ZBshown_doc.address.reset();
    return ZBNoFurtherCommand;
}

namespace {

/// A second press on its own generated page goes back instead.
bool onOwnPage(int kind) { return ZBIsInternalPage(ZBshown_doc.address.view(), kind, INTERNAL_PAGE_IGNORE_FRAGMENT); }

void requestPage(ZBLoopState &state, const std::string &address, const char *title)
{
    ZBClearDocEntry(ZBrequested_doc);
    HTSACopy(ZBrequested_doc.address, address);
    HTSACopy(ZBrequested_doc.title, _(title));
    ZBrequested_doc.link = 0;
    if (ZBFetchOptions.validate || setting::realm)
        ZBrealm_override = true;
    state.force_load = true;
}

} // namespace

int ZBHistoryCommand(ZBLoopState &state)
{
    if (ZBshown_doc.title.empty() || onOwnPage(HISTORY_PAGE))
        return ZBPrevDocCommand(state);
    // The shown document goes on the stack first, so that the page lists it.
    ZBpushIfWanted(ZBshown_doc, state.push_force);
    std::string address;
    if (ZBHistoryPage(address) < 0) {
        ZBpop(ZBshown_doc);
        return ZBNoFurtherCommand;
    }
    requestPage(state, address, "History Page");
    // The second link: the newest entry, after the link to the messages.
    ZBrequested_doc.link = 1;
    ZBshown_doc.address.reset();
    return ZBNoFurtherCommand;
}

int ZBVisitedLinksCommand(ZBLoopState &state)
{
    if (onOwnPage(VISITED_LINKS_PAGE))
        return ZBPrevDocCommand(state);
    std::string address;
    int at = ZBVisitedLinksPage(address);
    if (at < 0) {
        ZBUserMessageOnce(state, "No previously visited links available!");
        return ZBNoFurtherCommand;
    }
    HTSACopy(ZBrealm_prefixes.visited_page, address);
    requestPage(state, address, "Visited Links Page");
    if (at > 0) {
        // The entry counts from the top of the page file, which may be longer than a screen.
        ZBrequested_doc.link = at - 1;
        state.document_index_request = true;
    }
    return ZBNoFurtherCommand;
}
