/// Browser-side authorisation: remembers what each server or proxy asked for when it answered 401 or 407, and
/// composes the Authorization and Proxy-Authorization lines of later requests (Basic credentials, from the address,
/// from memory or from the user). Everything is kept for the session until `HTClearHTTPAuthInfo`.
#pragma once

#include "library/access/HTAAUtil.h"
#include "library/address/Authority.h"

#include <optional>
#include <string>
#include <string_view>

/// The header line ("Authorization: Basic ...", for a proxy "Proxy-Authorization: Basic ...") for a request, without
/// CR LF: none when nothing is to be sent, an empty text when credentials are wanted and the user gave none.
/// `authority` is the one split of the address (or of the proxy), whose %-escaped user and password are used as
/// credentials; `port` the port connected to; `document` the path of the address without its leading '/';
/// `viaProxy` that a server request goes through a proxy. Call it for every request: a 401 or 407 that follows refers
/// to the last one.
std::optional<std::string> HTAA_composeAuth(const Authority &authority, int port, std::string_view document, bool proxy,
                                            bool viaProxy = false);

/// Reads the header lines of a 401 (or, with `proxy`, 407) reply after its status line and says whether to send the
/// request again with credentials. `readMore` fetches header bytes not yet received.
bool HTAA_shouldRetryWithAuth(std::string_view headers, bool proxy, HTAAReadMore readMore = {});

/// Whether the host part of an address begins with user[:password]@ holding no reserved characters.
bool HTAA_hasUserPassInURL(std::string_view hostPart);

/// Forgets every server, setup and realm: the clear-authorisation command.
void HTClearHTTPAuthInfo();

/// A template that covers the document's directory: "a/b/c" gives "a/b/*"; "*" for a name without '/'.
std::string make_template(std::string_view docname);
