// The one page on the screen. It is not destroyed at exit, which would touch every link record to free the few
// addresses in use.
#include "application/browser/Page.h"

#include "application/view/Host.h"
#include "base/Lasting.h"

namespace {

Lasting<ZBPage> page;

} // namespace

ZBPage &ZBMainPage() { return page.value; }
ZBScreenPage &ZBScreenPageShown() { return page.value; }
