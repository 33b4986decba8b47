/// The link check: an address taken from a document meets the same restrictions however it is followed (by its
/// key, by its number, by a download, as the document's owner, from a link-list page). Local files may be refused,
/// and the addresses of the program's own actions are followed only from the pages that the program wrote for them,
/// never from a served document.
#pragma once

#include "application/features/DocumentRecord.h"

#include <string>
#include <string_view>

/// The document that a followed address comes from. For a link-list page it is the document the page lists.
struct ZBLinkOrigin {
    std::string address;
    std::string title;
    /// The origin is a bookmark page.
    bool bookmark = false;
};

/// The origin of a link on the shown page.
ZBLinkOrigin ZBShownLinkOrigin();
/// Remembers that the link-list page at `page` lists `listed` (itself the origin of a list of a list).
void ZBRememberListOrigin(std::string_view page, const ZBDocument &listed);

/// Whether the address `link` may be followed from `origin`. Shows the alert of the refusal and is false when not.
bool ZBLinkAllowed(std::string_view link, const ZBLinkOrigin &origin);
/// The same from the shown page.
bool ZBLinkAllowedHere(std::string_view link);
/// Whether a form may be submitted to `action`: no local file under the file restriction, and none of the program's
/// own actions except the file-permission form of the directory editor. Shows the alert and is false when not.
bool ZBFormActionAllowed(std::string_view action);
