// The "Printing Options" page: one link for each print action that the restrictions leave.
#include "application/FetchRequest.h"
#include "application/features/print/Print.h"

#include "application/Settings.h"
#include "application/features/Settings.h"
#include "application/features/viewers/Settings.h"
#include "application/system/InternalPages.h"
#include "application/system/Paths.h"
#include "application/system/Settings.h"
#include "application/system/TempFiles.h"
#include "base/Printf.h"
#include "base/Translate.h"
#include "charsets/PageWriter.h"
#include "library/Settings.h"
#include "library/access/HTAccess.h"
#include "library/streams/Settings.h"

#include <cstdio>

namespace {

constexpr std::string_view scheme = "ZORBELPRINT:";

void actionLink(PageWriter &page, std::string_view action, int lines, const char *text)
{
    page.markup("   ").link(HTSprintf("%s//%s/lines=%d", scheme, action, lines), _(text)).markup("\n");
}

} // namespace

int ZBPrintOptionsPage(FetchRequest &request, std::string &address, std::string_view document, int lines)
{
    static std::string pagePath;
    std::FILE *file = ZBOpenInternalPageFile(pagePath, true);
    if (!file)
        return -1;
    address = ZBFileURLFromPath(pagePath);
    ZBRegisterInternalPage(address, PRINT_OPTIONS_PAGE);
    ZBStartInternalPageTitled(file, _("Printing Options"), std::string_view("keystrokes/print_help.html"));
    bool novice = setting::default_user_mode == 0;
    int pages = (lines + 65) / 66;
    PageWriter page;
    page.markup("<pre>\n   <em>")
        .text(_("Document:"))
        .markup("</em> ")
        .text(document)
        .markup("\n   <em>")
        .text(_("Number of lines:"))
        .markup(HTSprintf("</em> %d\n   <em>", lines))
        .text(_("Number of pages:"))
        .markup(HTSprintf("</em> %d ", pages))
        .text(lines > 66 ? _("pages") : _("page"))
        .text(" ")
        .text(_("(approximately)"))
        .markup("\n");
    if (restriction::print || restriction::disk_save || restriction::mail)
        page.markup("   <em>").text(_("Some print functions have been disabled!")).markup("</em>\n");
    page.markup("\n").text(novice ? _("Standard print options:") : _("Print options:")).markup("\n");
    if (restriction::disk_save || restriction::print)
        page.markup("   <em>").text(_("Save to disk disabled")).markup("</em>\n");
    else
        actionLink(page, "LOCAL_FILE", lines, N_("Save to a local file"));
    if (!restriction::mail && !setting::localhost)
        actionLink(page, "MAIL_FILE", lines, N_("Mail the file"));
    actionLink(page, "TO_SCREEN", lines, N_("Print to the screen"));
    actionLink(page, "LPANSI", lines, N_("Print out on a printer attached to your vt100 terminal"));
    if (novice)
        page.markup("\n").text(_("Local additions:")).markup("\n");
    for (size_t n = 0; n < setting::printers.size(); ++n) {
        const ZBListItem &printer = setting::printers[n];
        if (restriction::print && !printer.always_enabled)
            continue;
        page.markup("   ")
            .link(HTSprintf("%s//PRINTER/number=%d/pagelen=%d/lines=%d", scheme, static_cast<int>(n), printer.pagelen,
                            lines),
                  printer.name.empty() ? _("No Name Given") : printer.name)
            .markup("\n");
    }
    page.markup("</pre>\n");
    ZBCompleteInternalPage(file, page.page());
    request.force_html = true;
    request.force_reload = true;
    return 0;
}
