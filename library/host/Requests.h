/// What the HTTP client asks of the program around it: the cookies to send, the current document as the referring
/// page, the questions about certificates and redirected POST content, and the credentials of the command line.
/// Declarations only; the application defines them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

/// The value of the Cookie header for a request to `host` (the `Authority` host, without port) and `path` (its query is
/// ignored), over TLS when `secure`; none when no cookie applies.
std::optional<std::string> ZBCookieRequestHeader(std::string_view host, std::string_view path, int port, bool secure);
/// Mode 1 answers yes and mode 2 no without asking, and says so; any other mode asks.
int ZBConfirmOrForced(int mode, std::string_view question, int default_answer);
/// Whether POST content is sent on to the redirection's target: 0 no, 1 yes with the content, 303 without it.
int ZBConfirmPostRedirect(std::string_view target, int status);
/// The address of the document on the screen; empty when there is none.
std::string HTdocument_address();
/// The width of the screen in columns.
int ZBScreenColumns();
/// Whether -auth (or, with `proxy`, -pauth) gave credentials.
bool ZBAuthOptionGiven(bool proxy);
/// Status messages are shown even where ordinary ones are not (-nostatus).
extern bool ZBForceStatus;
