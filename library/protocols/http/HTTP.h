/// The HTTP client: the load function of "http" and "https". Connects, makes the TLS connection for https and inside
/// proxy tunnels, sends the request, judges the status line through a table of actions, retries with credentials or
/// a simpler request where the reply calls for it, and hands the rest to the response parser.
#pragma once

#include "library/streams/HTFormat.h"

#include <string_view>

struct HTParentAnchor;

/// Loads `address` (through a proxy: the proxy's address followed by the document's).
HTLoadStatus HTLoadHTTP(std::string_view address, HTParentAnchor *anchor, HTFormat format_out, HTStreamPtr sink,
                        LoadRequest &request, LoadOutcome &outcome);

/// What a status line leads to.
enum class HTTPAction {
    /// An informational status: alert, and show the reply as text.
    Informational,
    /// A 2xx: pass the body on (for HEAD show it as text, for CONNECT open the tunnel).
    Success,
    NoContent,
    ResetContent,
    PartialContent,
    /// A redirection to follow: 301, 302, 303, 307.
    Redirect,
    /// Another 3xx, alerted and shown.
    OtherRedirection,
    NotModified,
    Unauthorized,
    ProxyUnauthorized,
    RequestTimeout,
    /// Another 4xx or 5xx, alerted and shown.
    Error,
    /// Below 100 or above 599.
    Unknown,
};
/// The action for a status code.
HTTPAction HTTP_actionFor(int status);

/// Whether a first line is a status line: "HTTP/" at characters 1 to 5 of its version word and a '.' at its 7th,
/// followed by a number. The number is stored in `status`.
bool HTTP_isStatusLine(std::string_view line, int *status);
