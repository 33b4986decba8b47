/// The record of a document: which address, with which POST content, as a HEAD request or not, and where in it the
/// user stands. The main loop, the history and the generated pages pass documents to each other as such records.
#pragma once

#include "base/HeapString.h"
#include "library/streams/LoadState.h"

#include <optional>
#include <string>

struct HTParentAnchor;

/// A document to fetch, or the one shown, with where the user stands in it. Every string belongs to the record.
struct ZBDocument {
    /// For a requested record, the text of the link or a fixed label.
    HeapString title;
    /// Possibly with a fragment.
    HeapString address;
    /// The POST body; none for GET.
    std::optional<HTByteString> post_data;
    HeapString post_content_type;
    /// The bookmark file when the document is a bookmark page.
    HeapString bookmark;
    bool isHEAD = false;
    /// The POST result may be fetched again without asking.
    bool safe = false;
    /// The current link on the page, -1 for none.
    int link = 0;
    /// The first displayed line, 1 for the top.
    int line = 1;
    /// The request follows a link within the shown document.
    bool internal_link = false;
};

/// Makes `to` ask for what `from` asks for: its address, POST content, bookmark file, HEAD and internal-link flags.
/// The title, the safe flag and the position stay as they were.
void ZBCopyRequest(ZBDocument &to, const ZBDocument &from);
/// Drops the POST body and its content type.
void ZBClearPostData(ZBDocument &doc);
/// Empties every string of the record and clears its flags.
void ZBClearDocEntry(ZBDocument &doc);
/// Loads what the record asks for (address, POST content, bookmark file, HEAD, safe) as `request` says; true when a
/// document is shown. The rest of the load's result is left in `outcome`.
bool ZBLoadRequest(const ZBDocument &doc, LoadRequest &request, LoadOutcome &outcome);
/// The anchor of what the record asks for (made when there is none yet).
HTParentAnchor *ZBAnchorOf(const ZBDocument &doc);
