// The link check. Every route by which a document's address is followed asks here, with the document the address
// came from, so that a served page reaches neither local files nor the program's own actions by a side door.
#include "application/browser/LinkCheck.h"

#include "application/Settings.h"
#include "application/browser/Documents.h"
#include "application/browser/Page.h"
#include "application/system/InternalPages.h"
#include "base/HTString.h"
#include "base/Trace.h"
#include "base/Translate.h"
#include "library/Settings.h"
#include "library/host/Host.h"

#include <unordered_map>

namespace {

/// The documents that the link-list pages list, by the page's address without fragment.
std::unordered_map<std::string, ZBLinkOrigin> &listOrigins()
{
    static std::unordered_map<std::string, ZBLinkOrigin> origins;
    return origins;
}

std::string withoutFragment(std::string_view address) { return std::string(address.substr(0, address.find('#'))); }

bool isListPage(std::string_view address)
{
    return ZBIsInternalPage(address, LIST_PAGE, INTERNAL_PAGE_IGNORE_FRAGMENT) ||
           ZBIsInternalPage(address, ADDRESS_LIST_PAGE, INTERNAL_PAGE_IGNORE_FRAGMENT);
}

ZBLinkOrigin originOf(std::string_view address, std::string_view title, bool bookmark)
{
    if (isListPage(address)) {
        auto found = listOrigins().find(withoutFragment(address));
        // A list whose document is no longer known is treated as a served document: it gets no special rights.
        return found != listOrigins().end() ? found->second : ZBLinkOrigin{};
    }
    return {std::string(address), std::string(title), bookmark};
}

bool onPage(const ZBLinkOrigin &origin, int kind)
{
    return ZBIsInternalPage(origin.address, kind, INTERNAL_PAGE_IGNORE_FRAGMENT);
}

std::string helpDirectory()
{
    std::string_view help = setting::helpfile.view();
    size_t slash = help.rfind('/');
    return slash == std::string_view::npos ? std::string() : std::string(help.substr(0, slash + 1));
}

/// Local files under the file restriction: from a local page (not a bookmark page), or from the key-map, edit-map
/// and jar pages into the help directory.
bool fileLinkAllowed(std::string_view link, const ZBLinkOrigin &origin)
{
    if (!restriction::file_url || !startsWithNoCase(link, "file:"))
        return true;
    if (startsWithNoCase(origin.address, "file:")) {
        if (!origin.bookmark)
            return true;
        ZBShowAlert(_("file: URLs via bookmarks are disallowed!"));
        return false;
    }
    bool ownPage =
        startsWithNoCase(origin.address, "ZORBELEDITMAP:") || startsWithNoCase(origin.address, "ZORBELKEYMAP:") ||
        startsWithNoCase(origin.address, "ZORBELCOOKIE:") || startsWithNoCase(origin.address, "ZORBELCACHE:");
    std::string help = helpDirectory();
    if (ownPage && !help.empty() && link.starts_with(help))
        return true;
    ZBShowAlert(origin.bookmark ? _("file: URLs via bookmarks are disallowed!")
                                : _("file: URLs via served links are disallowed!"));
    return false;
}

/// The program's own actions, each only on the page written for it.
bool specialLinkAllowed(std::string_view link, const ZBLinkOrigin &origin)
{
    std::string_view from = origin.address;
    if (startsWithNoCase(link, "ZORBELCOOKIE:"))
        return origin.title == _("Cookie Jar") && startsWithNoCase(from, "ZORBELCOOKIE:");
    if (startsWithNoCase(link, "ZORBELCACHE:"))
        return origin.title == _("Cache Jar") && startsWithNoCase(from, "ZORBELCACHE:");
    if (startsWithNoCase(link, "ZORBELDIRED:"))
        return onPage(origin, DIRED_MENU_PAGE) || onPage(origin, PERMISSIONS_PAGE) ||
               onPage(origin, UPLOAD_OPTIONS_PAGE);
    if (startsWithNoCase(link, "ZORBELDOWNLOAD:"))
        return onPage(origin, DOWNLOAD_OPTIONS_PAGE);
    if (startsWithNoCase(link, "ZORBELHIST:"))
        return onPage(origin, HISTORY_PAGE);
    if (startsWithNoCase(link, "ZORBELPRINT:"))
        return onPage(origin, PRINT_OPTIONS_PAGE);
    return true;
}

} // namespace

ZBLinkOrigin ZBShownLinkOrigin()
{
    ZBPage &page = ZBMainPage();
    return originOf(page.shown_doc.address.view(), page.shown_doc.title.view(), !page.shown_doc.bookmark.empty());
}

void ZBRememberListOrigin(std::string_view page, const ZBDocument &listed)
{
    listOrigins()[withoutFragment(page)] =
        originOf(listed.address.view(), listed.title.view(), !listed.bookmark.empty());
}

bool ZBLinkAllowed(std::string_view link, const ZBLinkOrigin &origin)
{
    if (!fileLinkAllowed(link, origin))
        return false;
    if (!specialLinkAllowed(link, origin)) {
        ZBShowAlert(_("This special URL is not allowed in external documents!"));
        return false;
    }
    return true;
}

bool ZBLinkAllowedHere(std::string_view link) { return ZBLinkAllowed(link, ZBShownLinkOrigin()); }

bool ZBFormActionAllowed(std::string_view action)
{
    ZBPage &page = ZBMainPage();
    if (restriction::file_url && startsWithNoCase(action, "file:")) {
        ZBShowAlert(_("file: ACTIONs are disallowed!"));
        return false;
    }
    static constexpr std::string_view special[] = {
        "ZORBELCOOKIE:", "ZORBELCACHE:",  "ZORBELDOWNLOAD:", "ZORBELHIST:", "ZORBELEDITMAP:",
        "ZORBELKEYMAP:", "ZORBELIMGMAP:", "ZORBELPRINT:",    "zorbelexec:", "zorbelprog:"};
    bool refused = false;
    for (std::string_view prefix : special)
        refused = refused || startsWithNoCase(action, prefix);
    if (startsWithNoCase(action, "ZORBELDIRED:")) {
        std::string_view rest = action.substr(12);
        bool permitForm =
            startsWithNoCase(rest, "//PERMIT_LOCATION") && !restriction::dired_support &&
            ZBIsInternalPage(page.shown_doc.address.view(), PERMISSIONS_PAGE, INTERNAL_PAGE_IGNORE_FRAGMENT);
        refused = !permitForm;
    }
    if (!refused)
        return true;
    ZBShowAlert(_("This special URL cannot be a form ACTION!"));
    ZB_TRACE("ZBMainLoop: Rejected '%s'\n", action);
    return false;
}
