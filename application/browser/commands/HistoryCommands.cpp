// Back and forward through the history, skipping POST results that are not to be sent again, and the history and
// visited-links pages.
#include "application/browser/commands/Commands.h"

#include "application/Settings.h"
#include "application/browser/Documents.h"
#include "application/browser/Page.h"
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
bool mayGoBackTo(ZBPage &page, FetchRequest &request, const ZBDocument &e)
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
        request.force_reload = true;
        return true;
    }
    if (!setting::always_resubmit_posts)
        return true;
    bool imgmap = setting::track_internal_links && page.shown_doc.internal_link;
    auto same = [&](const ZBDocument &other) {
        return imgmap ? !ZBDocumentsDifferImgmap(e, other) : !ZBDocumentsDiffer(e, other);
    };
    if (same(page.shown_doc) && same(page.requested_doc))
        return true;
    return ZBConfirmPostResubmit(e.address.view(), e.title.view(), ZBPresetAnswer::Ask, ZBPresetAnswer::Ask);
}

/// The next history entry may be shown again: it has no POST data, the data may be sent again, or its loaded copy is
/// taken (sent again only when the user asks for that with `always_resubmit_posts`); without a loaded copy the user
/// is asked. False when the user refused.
bool mayGoForwardTo(const ZBDocument &e, FetchRequest &request)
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
    request.force_reload = resubmit;
    request.use_cached_copy = !resubmit;
    return true;
}

} // namespace

ZBCommand ZBPrevDocCommand(ZBLoopState &state)
{
    ZBPage &page = state.page;
    if (ZBHistory().top == 0) {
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
    while (ZBHistory().top > 0 &&
           !mayGoBackTo(page, state.request, ZBHistory().entries[static_cast<size_t>(ZBHistory().top - 1)].doc)) {
        if (ZBConfirmCancelled()) {
            if (skipped && page.shown_doc.internal_link)
                page.shown_doc.address.reset();
            return ZBK_DO_NOTHING;
        }
        if (ZBHistory().top == 1) {
            ZBShowInfo(_("Cancelled!!!"));
            state.old_key = ZBKey();
            return ZBK_DO_NOTHING;
        }
        ZBShowUserMsg(HTSprintf(_("Skipping %s"),
                                ZBHistory().entries[static_cast<size_t>(ZBHistory().top - 1)].doc.address.view()));
        ZBpop(page.shown_doc);
        skipped = true;
        while (ZBHistory().top > 1 &&
               !ZBDocumentsDiffer(ZBHistory().entries[static_cast<size_t>(ZBHistory().top - 1)].doc, page.shown_doc))
            ZBpop(page.shown_doc);
    }
    if (skipped)
        page.shown_doc.internal_link = false;
    // The loop steps back into the requested record when it has no address.
    ZBhist_prev_register(state.request, page.shown_doc);
    page.requested_doc.address.reset();
    if (ZBInDiredMode() && setting::auto_uncache_dirlists > 1)
        HTuncache(state.request);
    return ZBNoFurtherCommand;
}

ZBCommand ZBNextDocCommand(ZBLoopState &state)
{
    ZBPage &page = state.page;
    if (ZBHistory().extra >= 2 &&
        !mayGoForwardTo(ZBHistory().entries[static_cast<size_t>(ZBHistory().top) + 1].doc, state.request)) {
        ZBShowInfo(_("Cancelled!!!"));
        return ZBNoFurtherCommand;
    }
    if (!ZBhist_next(page.shown_doc, page.requested_doc)) {
        ZBShowUserMsg(_("No next document present"));
        return ZBNoFurtherCommand;
    }
    page.shown_doc.address.reset();
    return ZBNoFurtherCommand;
}

namespace {

/// A second press on its own generated page goes back instead.
bool onOwnPage(int kind)
{
    return ZBIsInternalPage(ZBMainPage().shown_doc.address.view(), kind, INTERNAL_PAGE_IGNORE_FRAGMENT);
}

void requestPage(ZBLoopState &state, const std::string &address, const char *title)
{
    ZBPage &page = state.page;
    ZBClearDocEntry(page.requested_doc);
    HTSACopy(page.requested_doc.address, address);
    HTSACopy(page.requested_doc.title, _(title));
    page.requested_doc.link = 0;
    if (ZBFetchOptions().validate || setting::realm)
        state.request.realm_override = true;
    state.force_load = true;
}

} // namespace

ZBCommand ZBHistoryCommand(ZBLoopState &state)
{
    ZBPage &page = state.page;
    if (page.shown_doc.title.empty() || onOwnPage(HISTORY_PAGE))
        return ZBPrevDocCommand(state);
    // The shown document goes on the stack first, so that the page lists it.
    ZBpushIfWanted(state.request, page.shown_doc, state.push_force);
    std::string address;
    if (ZBHistoryPage(state.request, address) < 0) {
        ZBpop(page.shown_doc);
        return ZBNoFurtherCommand;
    }
    requestPage(state, address, "History Page");
    // The second link: the newest entry, after the link to the messages.
    page.requested_doc.link = 1;
    page.shown_doc.address.reset();
    return ZBNoFurtherCommand;
}

ZBCommand ZBVisitedLinksCommand(ZBLoopState &state)
{
    ZBPage &page = state.page;
    if (onOwnPage(VISITED_LINKS_PAGE))
        return ZBPrevDocCommand(state);
    std::string address;
    int at = ZBVisitedLinksPage(state.request, address);
    if (at < 0) {
        ZBUserMessageOnce(state, "No previously visited links available!");
        return ZBNoFurtherCommand;
    }
    ZBSetRealmPrefix(ZBRealmPrefix::VisitedPage, address);
    requestPage(state, address, "Visited Links Page");
    if (at > 0) {
        // The entry counts from the top of the page file, which may be longer than a screen.
        page.requested_doc.link = at - 1;
        state.document_index_request = true;
    }
    return ZBNoFurtherCommand;
}
