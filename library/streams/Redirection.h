/// Where a redirection leads: set by a protocol, the rules or the response parser, read by the load dispatcher.
#pragma once

#include "base/HeapString.h"

/// The new address, set together with `load::Redirecting` (or a refusal by the rules).
inline HeapString HTAccess_redirectionLocation;
/// The redirection just reported is permanent.
inline bool HTAccess_permanentRedirection = false;
/// The redirection leads back to the document of the request's own POST content (an image map without areas on a
/// POST result), which it keeps.
inline bool HTAccess_redirectWithPost = false;
