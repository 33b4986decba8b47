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

ZBHistoryStack &H = ZBhistory;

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
    if (H.top == 0)
        return false;
    HTParentAnchor *self = HTAnchor_findAddress(identityOf(doc, doc.address.view()));
    if (!self)
        return false;
    const ZBDocument &previous = H.entries[H.top - 1].doc;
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

void ZBTraceHistory(const char *label)
{
    ZB_TRACE("HISTORY %s %d/%d (%d extra)\n", label, H.top, H.capacity(), H.extra);
}

int ZBhistory_top() { return H.top; }

int ZBhistory_extra() { return H.extra; }

void ZBAllocHistory(int n)
{
    if (n + 1 >= H.capacity())
        H.entries.resize(2 * static_cast<size_t>(n) + 4);
}

bool ZBSameDocument(const ZBDocument &a, const ZBDocument &b)
{
    return a.address.view() == b.address.view() && samePost(a.post_data, b.post_data) &&
           a.bookmark.view() == b.bookmark.view() && a.isHEAD == b.isHEAD;
}

void clean_extra_history()
{
    ZBTraceHistory("clean_extra_history");
    for (int i = H.top + H.extra - 1; i >= H.top; --i)
        H.entries[static_cast<size_t>(i)] = ZBHistoryEntry{};
    H.extra = 0;
    ZBTraceHistory("...clean_extra_history");
}

bool ZBpush(const ZBDocument &doc)
{
    if (H.capacity() == 0)
        ZBAllocHistory(8);
    if (H.top > 0) {
        ZBHistoryEntry &last = H.entries[static_cast<size_t>(H.top - 1)];
        if (ZBSameDocument(last.doc, doc) && last.doc.internal_link == doc.internal_link) {
            copyPosition(doc, last.doc);
            return false;
        }
    }
    if (H.extra > 0 && ZBSameDocument(H.entries[static_cast<size_t>(H.top)].doc, doc)) {
        --H.extra;
        copyPosition(doc, H.entries[static_cast<size_t>(H.top)].doc);
        ZBAllocHistory(H.top);
        ++H.top;
        ZB_TRACE("ZBpush: just move the cursor\n");
        return true;
    }
    clean_extra_history();
    ZBAllocHistory(H.top);
    ZBHistoryEntry &entry = H.entries[static_cast<size_t>(H.top)];
    entry = ZBHistoryEntry{};
    entry.doc = doc;
    HTSACopy(entry.doc.title, ZBformTitle(doc.title.view()));
    entry.doc.internal_link = false;
    if (doc.internal_link) {
        if (staysInsidePrevious(doc)) {
            int previous = H.entries[static_cast<size_t>(H.top - 1)].chain_start;
            entry.doc.internal_link = true;
            entry.chain_start = previous >= 0 ? previous : H.top - 1;
            ZB_TRACE("ZBpush: pushed as internal link, OK\n");
        } else {
            ZB_TRACE("ZBpush: push as internal link requested, %s\n", "but didn't check out!");
        }
    }
    ++H.top;
    ZBTraceHistory("...ZBpush");
    return true;
}

bool ZBpushIfWanted(const ZBDocument &doc, bool force)
{
    if (doc.address.empty())
        return false;
    if (force || ZBHistoryWanted(doc.title.view(), doc.address.view()))
        return ZBpush(doc);
    if (!ZBfetch_request.force_reload)
        ZBfetch_request.use_cached_copy = true;
    return false;
}

void ZBpop(ZBDocument &doc)
{
    if (H.top <= 0)
        return;
    ZBTraceHistory("ZBpop");
    clean_extra_history();
    --H.top;
    doc = std::move(H.entries[static_cast<size_t>(H.top)].doc);
    H.entries[static_cast<size_t>(H.top)] = ZBHistoryEntry{};
    ZBSetTopLine(doc.line);
}

void ZBpop_num(int n, ZBDocument &doc)
{
    doc = H.entries[static_cast<size_t>(n)].doc;
    ZBSetTopLine(doc.line);
}

void ZBhist_prev_register(const ZBDocument &doc)
{
    // Even the first step back keeps the page it leaves, so that forward undoes every step back.
    if (H.top < 1)
        return;
    if (H.extra) {
        copyPosition(doc, H.entries[static_cast<size_t>(H.top)].doc);
        return;
    }
    bool moved = false;
    if (!doc.address.empty()) {
        if (ZBHistoryWanted(doc.title.view(), doc.address.view()))
            moved = ZBpush(doc);
        else if (!ZBfetch_request.force_reload)
            ZBfetch_request.use_cached_copy = true;
    }
    if (moved) {
        --H.top;
        ++H.extra;
    }
}

void ZBhist_prev(ZBDocument &doc)
{
    if (H.top <= 0)
        return;
    if (H.extra == 0) {
        if (H.top >= H.capacity())
            return;
        H.extra = 1;
    } else {
        ++H.extra;
    }
    --H.top;
    ZBpop_num(H.top, doc);
    ZBTraceHistory("...ZBhist_prev");
}

bool ZBhist_next(const ZBDocument &doc, ZBDocument &newdoc)
{
    if (H.extra < 2)
        return false;
    copyPosition(doc, H.entries[static_cast<size_t>(H.top)].doc);
    ZBAllocHistory(H.top + 1);
    ++H.top;
    --H.extra;
    ZBpop_num(H.top, newdoc);
    ZBTraceHistory("...ZBhist_next");
    return true;
}

void ZBHistoryShown(const ZBDocument &doc)
{
    if (H.extra > 0 && ZBHistoryWanted(doc.title.view(), doc.address.view()) &&
        !ZBSameDocument(H.entries[static_cast<size_t>(H.top)].doc, doc))
        clean_extra_history();
}

bool ZBHistoryJump(ZBDocument &doc)
{
    constexpr std::string_view prefix = "ZORBELHIST:";
    std::string_view address = doc.address.view();
    if (address.size() <= prefix.size() || address[prefix.size()] < '0' || address[prefix.size()] > '9')
        return false;
    address.remove_prefix(prefix.size());
    int n = -1;
    std::from_chars(address.data(), address.data() + address.size(), n);
    if (n < 0 || n >= H.top + H.extra)
        return false;
    if (ZBCurrentText() && H.top > 0 && ZBCurrentAnchor() && HTAnchor_title(ZBCurrentAnchor()) == _("History Page")) {
        std::optional<std::string> shown = HTAnchor_address(ZBCurrentAnchor());
        if (shown && ZBIsInternalPage(*shown, HISTORY_PAGE) &&
            H.entries[static_cast<size_t>(H.top - 1)].doc.address.view() != *shown)
            HTuncache();
    }
    ZBpop_num(n, doc);
    const ZBHistoryEntry &entry = H.entries[static_cast<size_t>(n)];
    const ZBHistoryEntry *last = H.top > 0 ? &H.entries[static_cast<size_t>(H.top - 1)] : nullptr;
    bool within = last && ((doc.internal_link && entry.chain_start == last->chain_start) ||
                           (n < H.top - 1 && last->doc.internal_link && last->chain_start == n));
    if (ZBfetch_request.force_reload && !ZBfetch_request.use_cached_copy)
        within = false;
    bool internal = false;
    if (within && setting::track_internal_links) {
        ZBfetch_request.force_reload = false;
        doc.internal_link = true;
        ZBfetch_request.internal_jump = true;
        internal = true;
    } else if (!within) {
        doc.internal_link = false;
    }
    if (doc.post_data) {
        HTParentAnchor *anchor = HTAnchor_findAddress(identityOf(doc, doc.address.view()));
        bool loaded = anchor && HTAnchor_document(anchor);
        bool resubmit =
            (setting::always_resubmit_posts || (ZBfetch_request.force_reload && !ZBfetch_request.use_cached_copy)) &&
            !(internal && ZBfetch_request.forceReload == 0);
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
        ZBfetch_request.force_reload = !useCopy;
        ZBfetch_request.use_cached_copy = useCopy;
    }
    if (n != 0)
        HTSACat(doc.title, _(" (From History)"));
    return true;
}
