// Emptying document records.
#include "application/features/DocumentRecord.h"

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
