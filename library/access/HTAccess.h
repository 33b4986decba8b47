/// The load dispatcher: turns a request to show the document at an address into a call of the load function of its
/// protocol, after the rules, proxies, gateways and the no_proxy list have given the address really fetched. It keeps
/// the protocol registry, reuses rendered documents, follows remembered redirections and limits redirection chains.
#pragma once

#include "base/HeapString.h"
#include "library/streams/HTFormat.h"
#include "library/streams/LoadState.h"

#include <string_view>

struct HTAnchor;
struct HTParentAnchor;
struct HTDocAddress;

/// Fetches a document: loads `physical` for `anchor` into a chain for `format_out` that ends in `sink` (which may be
/// null), and ends or aborts that chain before it returns. It may spend the one-shot fields of `request` it uses, and
/// leaves in `outcome` what it brings back besides its status.
using HTLoader = HTLoadStatus(std::string_view physical, HTParentAnchor *anchor, HTFormat format_out, HTStreamPtr sink,
                              LoadRequest &request, LoadOutcome &outcome);
using HTLoadFunction = HTLoader *;
/// A stream that writes the document back, or null.
using HTSaveStreamFunction = HTStreamPtr (*)(HTParentAnchor *anchor, LoadOutcome &outcome);

/// One scheme. Records live as long as the program.
struct HTProtocol {
    /// The scheme without ':', compared exactly.
    const char *name;
    HTLoadFunction load;
    HTSaveStreamFunction saveStream = nullptr;
};

/// Adds a record that is found before those added earlier.
bool HTAccess_addProtocol(const HTProtocol *protocol);
/// Registers the built-in schemes; the dispatcher calls it before its first load.
void HTAccess_registerProtocols();

/// Loads the document of the request into the display (or the batch output); true when one is shown. The load
/// spends the one-shot fields of `loadRequest` and leaves the rest of its result in `outcome`, which the caller owns.
bool HTAccess_loadAbsolute(const HTDocAddress &request, LoadRequest &loadRequest, LoadOutcome &outcome);
/// `relative`, trimmed and resolved against the address of `here`, loaded as absolute.
bool HTAccess_loadRelative(std::string_view relative, HTParentAnchor *here, LoadRequest &request, LoadOutcome &outcome);
/// The dispatcher itself: reuse or reload, rules, proxies, the protocol's load, and the status made a yes or no. The
/// load spends the one-shot fields of `request`.
bool HTAccess_loadDocument(std::string_view address, HTParentAnchor *anchor, HTFormat format_out, HTStreamPtr sink,
                           LoadRequest &request, LoadOutcome &outcome);
/// Shows the document of any anchor (scrolled to a child anchor), loading it when it is not rendered; `top_line` as
/// `HText_selectAnchor` leaves it.
bool HTAccess_loadAnchor(HTAnchor *anchor, LoadRequest &request, LoadOutcome &outcome, int &top_line);
/// Loads the search action of `here` with the keywords as its query.
bool HTSearch(std::string_view keywords, HTParentAnchor *here, LoadRequest &request, LoadOutcome &outcome);
/// The same for the index at `index_address`.
bool HTAccess_searchAbsolute(std::string_view keywords, std::string_view index_address, LoadRequest &request,
                             LoadOutcome &outcome);
/// The save stream of the document's protocol, or null.
HTStreamPtr HTAccess_saveStream(HTParentAnchor *anchor, LoadOutcome &outcome);
/// True when the address must not go through a proxy.
bool HTAccess_noProxyFor(std::string_view url);

/// Around a load, the charset assumed for unlabelled documents follows the document. The main loop pushes before it
/// shows a document again; the dispatcher pops after every protocol load.
void ZBUCPushAssumed(HTParentAnchor *anchor);
/// Restores the charset assumed before the push and returns it; -1 when nothing was pushed.
int ZBUCPopAssumed();

/// Says on standard error that the page of `address` came in part only.
void HTAccess_reportIncomplete(std::string_view address);
