// Searching a document that is a searchable index: the query is read at a prompt, with earlier queries to recall,
// and the search is loaded in place of the document.
#include "application/FetchRequest.h"
#include "application/document/GridText.h"
#include "application/document/Host.h"
#include "application/system/Host.h"
#include "application/terminal/Prompt.h"
#include "base/Trace.h"
#include "base/Translate.h"
#include "base/ZBStrings.h"
#include "library/access/HTAccess.h"
#include "library/address/HTAnchor.h"
#include "library/address/HTParse.h"

#include <algorithm>

namespace {

/// The queries of the run.
struct SearchQueriesState {
    /// Newest first.
    HTList<std::string> search_queries;
};

// Lives for the whole run, so a query entered for one index can be recalled at the prompt of
// another.
SearchQueriesState state;

/// Walks the list of queries with the arrows; `position` 0 is the newest, `count` lies beyond the oldest.
int recallPosition(int position, int count, bool older)
{
    // Both directions wrap. With count 3, older goes 0, 1, 2, 0 and newer goes 0, 2, 1, 0; from
    // the start position 3, older gives 0 and newer gives 2.
    if (older)
        return position + 1 >= count ? 0 : position + 1;
    return position - 1 < 0 ? count - 1 : position - 1;
}

// The address's own query is in the list too, so with from_address a count of 2 means just one
// other query, hence "the previous" rather than "a previous".
std::string recallPrompt(std::string_view entry, std::string_view address_query, bool from_address)
{
    size_t count = state.search_queries.count();
    if (from_address && entry == address_query)
        return _("Edit the current query: ");
    if (count == (from_address ? 2u : 1u))
        return _("Edit the previous query: ");
    return _("Edit a previous query: ");
}

/// The query read at the prompt, none when the user cancelled.
std::optional<std::string> readQuery(std::string prompt, std::string query, std::string_view address_query)
{
    bool from_address = !address_query.empty();
    int count = static_cast<int>(state.search_queries.count());
    // A single entry is worth recalling only if it isn't the address's own query, which is already
    // on the line.
    bool recall = count >= 2 || (count == 1 && !from_address);
    // The caller has just stored the address's query as the newest, so browsing starts on it at 0;
    // otherwise it starts beyond the oldest, and the first up arrow yields entry 0.
    int position = from_address ? 0 : count;
    for (;;) {
        int key = ZBPromptLine(prompt, query, recall);
        if (key < 0)
            return std::nullopt;
        if (recall && (key == ZBK_UPARROW || key == ZBK_DOWNARROW)) {
            position = recallPosition(position, count, key == ZBK_UPARROW);
            query = state.search_queries.objectAt(position);
            prompt = recallPrompt(query, address_query, from_address);
            continue;
        }
        if (key == ZBK_UPARROW || key == ZBK_DOWNARROW)
            return std::nullopt;
        std::string_view text = trimmed(query);
        if (text.empty())
            return std::nullopt;
        return std::string(text);
    }
}

} // namespace

const HTList<std::string> &HTSearchQueries() { return state.search_queries; }

void HTAddSearchQuery(std::string_view query)
{
    if (query.empty())
        return;
    std::string copy(query);
    // Removing an equal entry first keeps the list free of duplicates and makes a repeated query
    // the newest again.
    state.search_queries.removeObject(copy);
    state.search_queries.addObject(std::move(copy));
}

void HTFreeSearchQueries() { state.search_queries.clear(); }

// Returns 1 once the search is loaded and `address` replaced, 0 when the load fails, and 3 when
// the user cancels or leaves the query unchanged without a forced reload.
int do_www_search(FetchRequest &request, LoadOutcome &outcome, HeapString &address)
{
    std::string_view current = address.view();
    size_t mark = current.find('?');
    std::string query;
    if (mark != std::string_view::npos) {
        // Plus signs become spaces before unescaping, so an escaped plus survives: "a%2Bb+c" gives
        // "a+b c".
        query = HTUnEscape(replaceAll(current.substr(mark + 1), "+", " "));
        HTAddSearchQuery(query);
    }
    std::string previous = query;
    std::string prompt;
    if (!query.empty())
        prompt = _("Edit the current query: ");
    else if (ZBCurrentAnchor() && !ZBCurrentAnchor()->search_prompt.empty())
        prompt = ZBCurrentAnchor()->search_prompt.view();
    else
        prompt = _("Enter a database query: ");

    std::optional<std::string> wanted = readQuery(prompt, query, previous);
    if (!wanted) {
        ZBShowInfo(_("Cancelled!!!"));
        return 3;
    }
    if (!request.force_reload && *wanted == previous) {
        ZBShowUserMsg(_("Use Control-R to resubmit the current query."));
        return 3;
    }
    HTAddSearchQuery(*wanted);
    // Without a '?' `mark` is npos, and substr then keeps the whole address.
    std::string base(current.substr(0, mark));
    status_message_arg(_("Getting %s"), base + "?" + *wanted);
    if (!HTSearch(*wanted, ZBCurrentAnchor(), request, outcome))
        return 0;
    // `current` views the old text of `address`, so it must not be used from here on.
    HTSACopy(address, HTAnchor_address(ZBCurrentAnchor()).value_or(""));
    ZB_TRACE("\ndo_www_search: newfile: %s\n", address);
    return 1;
}

void status_message_arg(const char *format, std::string_view argument)
{
    // A null format shows nothing.
    if (format)
        ZBShowStatus(HTSprintf(format, argument), ZBStatusKind::Ordinary);
}
