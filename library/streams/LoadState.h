/// One load as values: what the caller asks of the load dispatcher, the protocols and the streams, and what they
/// leave for it. Every load is handed its request and the outcome it fills in, which the caller owns; a stream that
/// writes a result is given the outcome when its chain is built.
#pragma once

#include "base/HTAtom.h"
#include "base/HeapString.h"
#include "library/streams/HTStream.h"

/// What one load asks for.
struct LoadRequest {
    /// Fetch again rather than reuse a loaded copy; cleared by the dispatcher.
    bool force_reload = false;
    /// Reuse a loaded copy without further tests.
    bool use_cached_copy = false;
    /// The request follows a link inside a document already seen.
    bool internal_jump = false;
    /// 0 off; 1 from the "-reload" option; 2 set by the RELOAD command.
    int forceReload = 0;
    /// The output format of the batch modes; null means "www/present".
    const HTAtom *outputFormat = nullptr;
    /// Makes the sink of the batch modes for each load; null for none.
    HTStreamPtr (*outputSink)() = nullptr;
    /// Redirections followed in the current chain; a load that starts with more than ten is refused. The fetch
    /// dispatcher clears it for each fetch.
    int redirectionCount = 0;
    /// The load goes through a proxy: set by the dispatcher from the rules and the environment, read by the loaders.
    bool usingProxy = false;
    /// The address to send as Referer; unset for none.
    HeapString request_referer;
    /// No Referer with this request.
    bool no_referer_for_this = false;
    /// The address being loaded was typed or named by the user: the rules' condition "userspec".
    bool user_specified_url = false;
    /// Take the document as HTML whatever its name says: a page the program wrote, or the start file with
    /// -force_html. The main loop clears it once a document is shown or the fetch failed.
    bool force_html = false;
    /// A charset handle for the next local load only (-1: none).
    int reload_charset = -1;
    /// The main loop fetches afresh: the "-reload" option for the first document, or the RELOAD command. A fragment
    /// then does not move the page, and a step back through the history is no internal jump.
    bool reload = false;
};

/// What one load brought back, besides its status.
struct LoadOutcome {
    /// The new address, set together with `load::Redirecting` (or a refusal by the rules).
    HeapString redirectionLocation;
    /// The redirection just reported is permanent.
    bool permanentRedirection = false;
    /// The redirection leads back to the document of the request's own POST content (an image map without areas on
    /// a POST result), which it keeps.
    bool redirectWithPost = false;
    /// The address the caller must fetch next.
    HeapString pendingRedirection;
    /// Set by a rule's redirection made after a permitredirection rule: the redirection skips the checks of targets.
    bool permit_redirection = false;
    /// Keep the POST data when following the redirection; cleared before every load.
    bool keep_post_on_redirect = false;
    /// The request acted without producing a document (an HTTP 204, a page that only changed a setting); cleared
    /// before every load.
    bool no_new_data = false;
    /// The HTTP status of the last response, 0 when none came.
    int LastReplyStatus = 0;
    /// Set when a load ended with part of the document only; a batch run then ends with status 1.
    bool loadIncomplete = false;
    /// Set by the error sink when it is given data and by the file writers when a document is refused or cancelled;
    /// the pumps read and clear it.
    bool errorStreamWritten = false;
    /// Set by a file writer whose file could not be written, flushed, closed or unpacked; whoever ends the chain
    /// turns the load into a failure.
    bool outputFailed = false;
    /// Set by a file writer in traversal mode that met a document it could not show; the main loop reads and clears
    /// it.
    bool traversal_skipped_file = false;
    /// The temporary file that a download went to, for the download-options page; freed before every load.
    HeapString download_file;
    /// A download was cancelled; the fetch dispatcher clears it at its start.
    bool CancelDownload = false;
    /// The document shown is a directory-editing view: set by a local directory listing and when a listing is shown
    /// again, cleared by the fetch dispatcher for the other kinds of address.
    bool DiredMode = false;
};
