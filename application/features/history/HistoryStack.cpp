// The history stack: pushes, steps back and forward, and the jumps of the history page. Forward entries survive a
// step back and stay while the user follows a link to the first of them; any other new document drops them.
#include "application/FetchRequest.h"
#include "application/features/history/History.h"

#include "application/Settings.h"
#include "application/document/GridText.h"
#include "application/html/HTML.h"
#include "application/system/InternalPages.h"
#include "application/terminal/Host.h"
#include "application/terminal/Messages.h"
#include "application/view/Host.h"
#include "base/HTString.h"
#include "base/Trace.h"
#include "base/Translate.h"
#include "library/access/HTAccess.h"
#include "library/access/Settings.h"
#include "library/address/HTAnchor.h"
#include "library/host/Host.h"

#include <charconv>

namespace {

struct HistoryState {
    ZBHistoryStack history;
};
HistoryState state;

bool samePost(const std::optional<HTByteString> &a, const std::optional<HTByteString> &b)
{
    return (a ? std::string_view(*a) : "") == (b ? std::string_view(*b) : "");
}

void copyPosition(const ZBDocument &from, ZBDocument &to)
{
    to.link = from.link;
    to.line = from.line;
}

HTDocAddress identityOf(const ZBDocument &doc, std::string_view address)
{
    return {.address = address,
            .post_data = doc.post_data ? &*doc.post_data : nullptr,
            .post_content_type = doc.post_content_type.view(),
            .bookmark = doc.bookmark.view(),
            .head_request = doc.isHEAD,
            .safe = doc.safe};
}

constexpr std::string_view imgmapPrefix = "ZORBELIMGMAP:";

/// Whether an internal link pushed as entry top really stays inside the document of the entry before it.
bool staysInsidePrevious(const ZBDocument &doc)
{
    if (state.history.top == 0)
        return false;
    HTParentAnchor *self = HTAnchor_findAddress(identityOf(doc, doc.address.view()));
    if (!self)
        return false;
    const ZBDocument &previous = state.history.entries[state.history.top - 1].doc;
    bool prevMap = startsWithNoCase(previous.address.view(), imgmapPrefix);
    bool docMap = startsWithNoCase(doc.address.view(), imgmapPrefix);
    std::string address(previous.address.view());
    if (prevMap && !docMap)
        address.erase(0, imgmapPrefix.size());
    else if (docMap && !prevMap)
        address.insert(0, imgmapPrefix);
    HTParentAnchor *before = HTAnchor_findAddress(identityOf(previous, address));
    return before == self && (!ZBCurrentText() || ZBCurrentAnchor() == self);
}

} // namespace

const ZBHistoryStack &ZBHistory() { return state.history; }

void ZBClearHistory() { state.history = ZBHistoryStack{}; }

void ZBTraceHistory(const char *label)
{
    ZB_TRACE("HISTORY %s %d/%d (%d extra)\n", label, state.history.top, state.history.capacity(), state.history.extra);
}

int ZBhistory_top() { return state.history.top; }

int ZBhistory_extra() { return state.history.extra; }

void ZBAllocHistory(int n)
{
    if (n + 1 >= state.history.capacity())
        state.history.entries.resize(2 * static_cast<size_t>(n) + 4);
}

bool ZBSameDocument(const ZBDocument &a, const ZBDocument &b)
{
    return a.address.view() == b.address.view() && samePost(a.post_data, b.post_data) &&
           a.bookmark.view() == b.bookmark.view() && a.isHEAD == b.isHEAD;
}

void clean_extra_history()
{
    ZBTraceHistory("clean_extra_history");
    for (int i = state.history.top + state.history.extra - 1; i >= state.history.top; --i)
        state.history.entries[static_cast<size_t>(i)] = ZBHistoryEntry{};
    state.history.extra = 0;
    ZBTraceHistory("...clean_extra_history");
}

bool ZBpush(const ZBDocument &doc)
{
    if (state.history.capacity() == 0)
        ZBAllocHistory(8);
    if (state.history.top > 0) {
        ZBHistoryEntry &last = state.history.entries[static_cast<size_t>(state.history.top - 1)];
        if (ZBSameDocument(last.doc, doc) && last.doc.internal_link == doc.internal_link) {
            copyPosition(doc, last.doc);
            return false;
        }
    }
    if (state.history.extra > 0 &&
        ZBSameDocument(state.history.entries[static_cast<size_t>(state.history.top)].doc, doc)) {
        --state.history.extra;
        copyPosition(doc, state.history.entries[static_cast<size_t>(state.history.top)].doc);
        ZBAllocHistory(state.history.top);
        ++state.history.top;
        ZB_TRACE("ZBpush: just move the cursor\n");
        return true;
    }
    clean_extra_history();
    ZBAllocHistory(state.history.top);
    ZBHistoryEntry &entry = state.history.entries[static_cast<size_t>(state.history.top)];
    entry = ZBHistoryEntry{};
    entry.doc = doc;
    HTSACopy(entry.doc.title, ZBformTitle(doc.title.view()));
    entry.doc.internal_link = false;
    if (doc.internal_link) {
        if (staysInsidePrevious(doc)) {
            int previous = state.history.entries[static_cast<size_t>(state.history.top - 1)].chain_start;
            entry.doc.internal_link = true;
            entry.chain_start = previous >= 0 ? previous : state.history.top - 1;
            ZB_TRACE("ZBpush: pushed as internal link, OK\n");
        } else {
            ZB_TRACE("ZBpush: push as internal link requested, %s\n", "but didn't check out!");
        }
    }
    ++state.history.top;
    ZBTraceHistory("...ZBpush");
    return true;
}

bool ZBpushIfWanted(FetchRequest &request, const ZBDocument &doc, bool force)
{
    if (doc.address.empty())
        return false;
    if (force || ZBHistoryWanted(doc.title.view(), doc.address.view()))
        return ZBpush(doc);
    if (!request.force_reload)
        request.use_cached_copy = true;
    return false;
}

void ZBpop(ZBDocument &doc)
{
    if (state.history.top <= 0)
        return;
    ZBTraceHistory("ZBpop");
    clean_extra_history();
    --state.history.top;
    doc = std::move(state.history.entries[static_cast<size_t>(state.history.top)].doc);
    state.history.entries[static_cast<size_t>(state.history.top)] = ZBHistoryEntry{};
    ZBSetTopLine(doc.line);
}

void ZBpop_num(int n, ZBDocument &doc)
{
    doc = state.history.entries[static_cast<size_t>(n)].doc;
    ZBSetTopLine(doc.line);
}

void ZBhist_prev_register(FetchRequest &request, const ZBDocument &doc)
{
    // Even the first step back keeps the page it leaves, so that forward undoes every step back.
    if (state.history.top < 1)
        return;
    if (state.history.extra) {
        copyPosition(doc, state.history.entries[static_cast<size_t>(state.history.top)].doc);
        return;
    }
    bool moved = false;
    if (!doc.address.empty()) {
        if (ZBHistoryWanted(doc.title.view(), doc.address.view()))
            moved = ZBpush(doc);
        else if (!request.force_reload)
            request.use_cached_copy = true;
    }
    if (moved) {
        --state.history.top;
        ++state.history.extra;
    }
}

void ZBhist_prev(ZBDocument &doc)
{
    if (state.history.top <= 0)
        return;
    if (state.history.extra == 0) {
        if (state.history.top >= state.history.capacity())
            return;
        state.history.extra = 1;
    } else {
        ++state.history.extra;
    }
    --state.history.top;
    ZBpop_num(state.history.top, doc);
    ZBTraceHistory("...ZBhist_prev");
}

bool ZBhist_next(const ZBDocument &doc, ZBDocument &newdoc)
{
    if (state.history.extra < 2)
        return false;
    copyPosition(doc, state.history.entries[static_cast<size_t>(state.history.top)].doc);
    ZBAllocHistory(state.history.top + 1);
    ++state.history.top;
    --state.history.extra;
    ZBpop_num(state.history.top, newdoc);
    ZBTraceHistory("...ZBhist_next");
    return true;
}

void ZBHistoryShown(const ZBDocument &doc)
{
    if (state.history.extra > 0 && ZBHistoryWanted(doc.title.view(), doc.address.view()) &&
        !ZBSameDocument(state.history.entries[static_cast<size_t>(state.history.top)].doc, doc))
        clean_extra_history();
}

bool ZBHistoryJump(FetchRequest &request, ZBDocument &doc)
{
    constexpr std::string_view prefix = "ZORBELHIST:";
    std::string_view address = doc.address.view();
    if (address.size() <= prefix.size() || address[prefix.size()] < '0' || address[prefix.size()] > '9')
        return false;
    address.remove_prefix(prefix.size());
    int n = -1;
    std::from_chars(address.data(), address.data() + address.size(), n);
    if (n < 0 || n >= state.history.top + state.history.extra)
        return false;
    if (ZBCurrentText() && state.history.top > 0 && ZBCurrentAnchor() &&
        HTAnchor_title(ZBCurrentAnchor()) == _("History Page")) {
        std::optional<std::string> shown = HTAnchor_address(ZBCurrentAnchor());
        if (shown && ZBIsInternalPage(*shown, HISTORY_PAGE) &&
            state.history.entries[static_cast<size_t>(state.history.top - 1)].doc.address.view() != *shown)
            HTuncache(request);
    }
    ZBpop_num(n, doc);
    const ZBHistoryEntry &entry = state.history.entries[static_cast<size_t>(n)];
    const ZBHistoryEntry *last =
        state.history.top > 0 ? &state.history.entries[static_cast<size_t>(state.history.top - 1)] : nullptr;
    bool within = last && ((doc.internal_link && entry.chain_start == last->chain_start) ||
                           (n < state.history.top - 1 && last->doc.internal_link && last->chain_start == n));
    if (request.force_reload && !request.use_cached_copy)
        within = false;
    bool internal = false;
    if (within && setting::track_internal_links) {
        request.force_reload = false;
        doc.internal_link = true;
        request.internal_jump = true;
        internal = true;
    } else if (!within) {
        doc.internal_link = false;
    }
    if (doc.post_data) {
        HTParentAnchor *anchor = HTAnchor_findAddress(identityOf(doc, doc.address.view()));
        bool loaded = anchor && HTAnchor_document(anchor);
        bool resubmit = (setting::always_resubmit_posts || (request.force_reload && !request.use_cached_copy)) &&
                        !(internal && request.forceReload == 0);
        bool useCopy = true;
        if (resubmit || !loaded) {
            bool yes = startsWithNoCase(doc.address.view(), imgmapPrefix) ||
                       ZBConfirm(_("Document from Form with POST content.  Resubmit?"));
            if (yes) {
                useCopy = false;
            } else if (!loaded) {
                ZBShowInfo(_("Cancelled!!!"));
                return false;
            }
        }
        request.force_reload = !useCopy;
        request.use_cached_copy = useCopy;
    }
    if (n != 0)
        HTSACat(doc.title, _(" (From History)"));
    return true;
}
