/// What the program asks of one fetch: the load's request, and what only the fetch dispatcher and the main loop read.
/// Commands and the main loop fill in the request of the next fetch; the fetch hands it down to every load.
#pragma once

#include "library/streams/LoadState.h"

/// One fetch's request; its one-shot flags are read and cleared by the dispatcher and the main loop.
struct FetchRequest : LoadRequest {
    /// The request overrides the checks of -validate and -realm (a page the loop generated itself).
    bool realm_override = false;
    /// The address came from a jump shortcut.
    bool from_jump_shortcut = false;
    /// Ask for the headers of the document only (HEAD); "-head" sets it for the first document named.
    bool head = false;
};

/// The fetch request behind a load that the program started: every load it makes is handed the request of a fetch
/// (the loop's, the batch run's), so that a page the program serves itself reads the whole request.
inline FetchRequest &ZBFetchRequestOf(LoadRequest &request) { return static_cast<FetchRequest &>(request); }
