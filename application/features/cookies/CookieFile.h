/// The cookie file, which keeps cookies with an expiry time between runs, and the cookie jar page.
#pragma once

#include "library/host/Host.h"
#include "library/streams/HTFormat.h"

#include <string>
#include <string_view>

/// Reads the cookie file into the jar; a file that cannot be read adds nothing.
void ZBLoadCookies(std::string_view path);
/// Writes the jar's lasting cookies to `path`, replacing the file whole; false, after an alert, when it cannot.
bool ZBStoreCookies(std::string_view path);
/// The lines of the cookie file for the jar's lasting cookies (not discarded, with an expiry still ahead).
std::string ZBCookieFileText();
/// Stores the cookie jar in the cookie file when cookies are kept between runs; a batch run calls it before it ends.
void ZBStoreCookiesAtExit();

/// The body of the jar page: every domain and cookie, with links that delete them; every text from a server escaped.
std::string ZBCookieJarText();
// The loader of its page, `ZBCookieJarPage`, is declared with the other internal pages in application/system/Host.h.
