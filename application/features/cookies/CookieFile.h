/// The cookie file.
#pragma once

/// Stores the cookie jar in the cookie file when cookies are kept between runs; a batch run calls it before it ends.
void ZBStoreCookiesAtExit();
