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
/// The request of the fetch under way, or of the next one while a command fills it in. Start-up fills it in for the
/// first document and hands it to the run (`ZBLoopState::request`, the argument of `ZBRunBatch`); a page the program
/// writes for the loop to show, a step through the history and the field editor take it as an argument.
inline FetchRequest ZBfetch_request;
