// Copying and emptying document records.
#include "application/features/DocumentRecord.h"

#include "library/access/HTAccess.h"
#include "library/address/HTAnchor.h"

void ZBClearPostData(ZBDocument &doc)
{
    doc.post_data.reset();
    doc.post_content_type.reset();
}

void ZBClearDocEntry(ZBDocument &doc)
{
    doc.title.reset();
    doc.address.reset();
    ZBClearPostData(doc);
    doc.bookmark.reset();
    doc.isHEAD = false;
    doc.safe = false;
}

void ZBCopyRequest(ZBDocument &to, const ZBDocument &from)
{
    to.address = from.address;
    to.post_data = from.post_data;
    to.post_content_type = from.post_content_type;
    to.bookmark = from.bookmark;
    to.isHEAD = from.isHEAD;
    to.internal_link = from.internal_link;
}

namespace {

HTDocAddress requestOf(const ZBDocument &doc, const HTByteString *post)
{
    return {.address = doc.address.view(),
            .post_data = post,
            .post_content_type = doc.post_content_type.view(),
            .bookmark = doc.bookmark.view(),
            .head_request = doc.isHEAD,
            .safe = doc.safe};
}

} // namespace

bool ZBLoadRequest(const ZBDocument &doc, LoadRequest &request, LoadOutcome &outcome)
{
    // The load may change the record; the body it sends stays as it was asked for.
    HTByteString post = doc.post_data.value_or("");
    return HTAccess_loadAbsolute(requestOf(doc, doc.post_data ? &post : nullptr), request, outcome);
}

HTParentAnchor *ZBAnchorOf(const ZBDocument &doc)
{
    return HTAnchor_findAddress(requestOf(doc, doc.post_data ? &*doc.post_data : nullptr));
}
