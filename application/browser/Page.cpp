// The one page on the screen. It is not destroyed at exit, which would touch every link record to free the few
// addresses in use.
#include "application/browser/Page.h"

#include "application/view/MouseScreen.h"
#include "base/Lasting.h"

namespace {

Lasting<ZBPage> page;

} // namespace

void ZBRequestFresh(ZBPage &page, std::string_view address, std::optional<std::string_view> title)
{
    ZBDocument &doc = page.requested_doc;
    HTSACopy(doc.address, address);
    if (title)
        HTSACopy(doc.title, *title);
    ZBClearPostData(doc);
    doc.bookmark.reset();
    doc.isHEAD = false;
    doc.safe = false;
    doc.internal_link = false;
}

ZBPage &ZBMainPage() { return page.value; }
// The key reader meets a click while any prompt or editor runs, and none of those hands it the page.
ZBClickScreen ZBCurrentClickScreen(int mode) { return ZBClickScreenOf(page.value, mode); }
