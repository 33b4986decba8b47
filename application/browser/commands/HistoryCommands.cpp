// Back and forward through the history, skipping POST results that are not to be sent again, and the history and
// visited-links pages.
#include "application/browser/commands/Commands.h"

#include "application/Settings.h"
#include "application/browser/Documents.h"
#include "application/document/GridText.h"
#include "application/features/history/History.h"
#include "application/system/Host.h"
#include "application/system/InternalPages.h"
#include "application/terminal/KeyMap.h"
#include "application/terminal/Messages.h"
#include "application/terminal/ScreenLinks.h"
#include "application/terminal/StatusLine.h"
#include "application/view/FieldEdit.h"
#include "base/HTString.h"
#include "base/Printf.h"
#include "base/Translate.h"
#include "library/access/HTAccess.h"
#include "library/access/Settings.h"
#include "library/address/HTAnchor.h"
#include "library/host/Host.h"

namespace {

/// The last history entry may be shown again: it has no POST data, the data may be sent again, its loaded copy is
/// taken, or the user agrees to send them again. False when the user refused.
bool mayGoBackTo(const ZBDocument &e)
{
    if (!e.post_data)
        return true;
    HTParentAnchor *anchor = ZBAnchorOf(e);
    if (HTAnchor_isSafe(anchor))
        return true;
    if (!HTAnchor_document(anchor)) {
        if (startsWithNoCase(e.address.view(), "ZORBELIMGMAP:"))
            return false;
        if (!ZBConfirmPostResubmit(e.address.view(), e.title.view(), ZBPresetAnswer::No, ZBPresetAnswer::No))
            return false;
        ZBfetch_request.force_reload = true;
        return true;
    }
    if (!setting::always_resubmit_posts)
        return true;
    bool imgmap = setting::track_internal_links && ZBshown_doc.internal_link;
    auto same = [&](const ZBDocument &other) {
        return imgmap ? !ZBDocumentsDifferImgmap(e, other) : !ZBDocumentsDiffer(e, other);
    };
    if (same(ZBshown_doc) && same(ZBrequested_doc))
        return true;
    return ZBConfirmPostResubmit(e.address.view(), e.title.view(), ZBPresetAnswer::Ask, ZBPresetAnswer::Ask);
}

/// The next history entry may be shown again: it has no POST data, the data may be sent again, or its loaded copy is
/// taken (sent again only when the user asks for that with `always_resubmit_posts`); without a loaded copy the user
/// is asked. False when the user refused.
bool mayGoForwardTo(const ZBDocument &e)
{
    if (!e.post_data || startsWithNoCase(e.address.view(), "ZORBELIMGMAP:"))
        return true;
    HTParentAnchor *anchor = ZBAnchorOf(e);
    if (HTAnchor_isSafe(anchor))
        return true;
    bool resubmit = false;
    if (!HTAnchor_document(anchor)) {
        if (!ZBConfirm(_("Document with POST content not found in cache.  Resubmit?")))
            return false;
        resubmit = true;
    } else if (setting::always_resubmit_posts) {
        resubmit = ZBConfirmPostResubmit(e.address.view(), e.title.view(), ZBPresetAnswer::Ask, ZBPresetAnswer::Ask);
    }
    ZBfetch_request.force_reload = resubmit;
    ZBfetch_request.use_cached_copy = !resubmit;
    return true;
}

} // namespace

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
    ZBConfirmCancelled();
    bool skipped = false;
    // POST results the user will not send again are skipped, with the entries of the same document before them.
    while (ZBhistory.top > 0 && !mayGoBackTo(ZBhistory.entries[static_cast<size_t>(ZBhistory.top - 1)].doc)) {
        if (ZBConfirmCancelled()) {
            if (skipped && ZBshown_doc.internal_link)
                ZBshown_doc.address.reset();
            return ZBK_DO_NOTHING;
        }
        if (ZBhistory.top == 1) {
            ZBShowInfo(_("Cancelled!!!"));
            state.old_key = -1;
            return ZBK_DO_NOTHING;
        }
        ZBShowUserMsg(
            HTSprintf(_("Skipping %s"), ZBhistory.entries[static_cast<size_t>(ZBhistory.top - 1)].doc.address.view()));
        ZBpop(ZBshown_doc);
        skipped = true;
        while (ZBhistory.top > 1 &&
               !ZBDocumentsDiffer(ZBhistory.entries[static_cast<size_t>(ZBhistory.top - 1)].doc, ZBshown_doc))
            ZBpop(ZBshown_doc);
    }
    if (skipped)
        ZBshown_doc.internal_link = false;
    // The loop steps back into the requested record when it has no address.
    ZBhist_prev_register(ZBshown_doc);
    ZBrequested_doc.address.reset();
    if (ZBdired_mode && setting::auto_uncache_dirlists > 1)
        HTuncache();
    return ZBNoFurtherCommand;
}

int ZBNextDocCommand(ZBLoopState &)
{
    if (ZBhistory.extra >= 2 && !mayGoForwardTo(ZBhistory.entries[static_cast<size_t>(ZBhistory.top) + 1].doc)) {
        ZBShowInfo(_("Cancelled!!!"));
        return ZBNoFurtherCommand;
    }
    if (!ZBhist_next(ZBshown_doc, ZBrequested_doc)) {
        ZBShowUserMsg(_("No next document present"));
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
    if (ZBFetchOptions().validate || setting::realm)
        ZBfetch_request.realm_override = true;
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
    ZBSetRealmPrefix(ZBRealmPrefix::VisitedPage, address);
    requestPage(state, address, "Visited Links Page");
    if (at > 0) {
        // The entry counts from the top of the page file, which may be longer than a screen.
        ZBrequested_doc.link = at - 1;
        state.document_index_request = true;
    }
    return ZBNoFurtherCommand;
}
