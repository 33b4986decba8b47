/// What the fetch dispatcher decides about one request that the protocols read: the Referer to send, and how a
/// redirection or an empty answer is to be taken.
#pragma once

#include "base/HeapString.h"
#include "library/access/HTRules.h"

/// The address to send as Referer; unset for none.
inline HeapString ZBrequest_referer;
/// No Referer with this request.
inline bool ZBno_referer_for_this = false;
// `ZBuser_specified_url` (library/access/HTRules.h): the address was typed by the user, not taken from a link.
// `ZBpermit_redirection` (library/access/HTRules.h): the rules let the next redirection through without the checks.
/// Keep the POST data when following the redirection; cleared before every load.
inline bool ZBkeep_post_on_redirect = false;
/// The request acted without producing a document (an HTTP 204, a page that only changed a setting); cleared before
/// every load.
inline bool ZBno_new_data = false;
/// The HTTP status of the last response, 0 when none came.
inline int HTLastReplyStatus = 0;
