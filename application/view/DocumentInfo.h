/// What the current document's information record says, for the features that show or save it. Each gives its
/// "none" value when there is no current document.
#pragma once

#include "library/host/Requests.h"

#include <optional>
#include <string>
#include <string_view>

/// The title, none when there is none; and the title or "".
std::optional<std::string_view> HTdocument_title();
std::string_view HTdocument_title_text();
// The address, or "": `HTdocument_address` (library/host/Requests.h).
std::optional<std::string_view> HTdocument_post_data();
bool HTdocument_is_head();
bool HTdocument_is_safe();
/// The charset declared for the document, none when none was.
std::optional<std::string_view> HTdocument_charset();
bool HTdocument_is_source();
bool HTdocument_has_8bit();
/// The page last drawn showed the search target.
bool HTdocument_target_drawn();
std::string_view HTdocument_suggested_name();
std::string_view HTdocument_last_modified();
std::string_view HTdocument_date();
std::string_view HTdocument_server();
std::string_view HTdocument_server_headers();
std::string_view HTdocument_content_base();
std::string_view HTdocument_content_location();
std::string_view HTdocument_message_id();
std::string_view HTdocument_owner();
void HTdocument_set_owner(std::string_view owner);
std::string_view HTdocument_owner_title();
std::string_view HTdocument_bookmark();
void HTdocument_set_bookmark(std::string_view bookmark);

struct HTParentAnchor;
/// Fits the suffix of a file name to the document's compression: a compressed document's name gets the suffix of its
/// compression (replacing "-gz" and the like), an uncompressed one loses a compression suffix and ".tgz" becomes
/// ".tar". With `force` also for an uncompressed document. True when a suffix was appended.
bool HTadjust_save_suffix(std::string &name, const HTParentAnchor *info, bool force);
