/// Browser-side authorisation: remembers what each server or proxy asked for when it answered 401 or 407, and
/// composes the Authorization and Proxy-Authorization lines of later requests.
#pragma once

#include "library/address/Authority.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

/// Reads up to `size` more bytes of a reply into `buffer`: the count, 0 at its end, negative on an error.
using HTAAReadMore = std::function<long(char *buffer, size_t size)>;

/// The header line ("Authorization: Basic ...", for a proxy "Proxy-Authorization: Basic ...") for a request, without
/// CR LF: none when nothing is to be sent, an empty text when credentials are wanted and the user gave none.
/// `authority` is the one split of the address (or of the proxy), whose %-escaped user and password are used as
/// credentials; `port` the port connected to; `document` the path of the address without its leading '/';
/// `viaProxy` that a server request goes through a proxy.
std::optional<std::string> HTAA_composeAuth(const Authority &authority, int port, std::string_view document,
                                            bool proxy, bool viaProxy = false);

/// Reads the header lines of a 401 (or, with `proxy`, 407) reply after its status line and says whether to send the
/// request again with credentials. `readMore` fetches header bytes not yet received.
bool HTAA_shouldRetryWithAuth(std::string_view headers, bool proxy, HTAAReadMore readMore = {});

/// Whether the host part of an address begins with user[:password]@ holding no reserved characters.
bool HTAA_hasUserPassInURL(std::string_view hostPart);
