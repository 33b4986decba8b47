// The history page: every entry of the stack, newest first, forward entries included, each a link that jumps back
// to it. Titles and addresses come from documents, so everything is escaped on its way into the page.
#include "application/FetchRequest.h"
#include "application/features/history/History.h"

#include "application/Settings.h"
#include "application/system/InternalPages.h"
#include "application/system/Paths.h"
#include "application/system/TempFiles.h"
#include "base/HTString.h"
#include "base/Printf.h"
#include "base/Translate.h"
#include "charsets/PageWriter.h"
#include "library/access/HTAccess.h"
#include "library/streams/Settings.h"

#include <cstdio>

namespace {

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ')
        text.remove_prefix(1);
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ')
        text.remove_suffix(1);
    return text;
}

} // namespace

std::string ZBHistoryPageBody()
{
    const ZBHistoryStack &H = ZBHistory();
    PageWriter page;
    page.markup("<p align=right> <a href=\"ZORBELMESSAGES:\">[")
        .text(_("Your recent statusline messages"))
        .markup("]</a>\n<pre>\n<em>")
        .text(_("You selected:"))
        .markup("</em>\n");
    for (int i = H.top + H.extra - 1; i >= 0; --i) {
        const ZBHistoryEntry &entry = H.entries[static_cast<size_t>(i)];
        std::string_view title = trimmed(entry.doc.title.view());
        const char *pad = i < 10 ? "  " : i < 100 ? " " : "";
        page.markup(HTSprintf("%s<em>%d</em>. <tab id=t%d><a href=\"ZORBELHIST:%d\">", pad, i, i, i))
            .attribute(title.empty() ? _("(No title.)") : title)
            .markup("</a>\n")
            .markup(HTSprintf("<tab to=t%d>", i));
        if (entry.doc.address.empty())
            page.text(_("(no address)"));
        else
            page.attribute(entry.doc.address.view());
        if (entry.doc.internal_link) {
            bool sameChain = H.top > 0 && entry.chain_start == H.entries[static_cast<size_t>(H.top - 1)].chain_start;
            page.text(sameChain ? _(" (internal)") : _(" (was internal)"));
        }
        page.markup("\n");
    }
    page.markup("</pre>\n");
    return page.take();
}

int ZBHistoryPage(FetchRequest &request, std::string &url_out)
{
    std::string path;
    std::FILE *file = ZBOpenInternalPageFileOf(HISTORY_PAGE, path);
    if (!file)
        return -1;
    url_out = ZBFileURLFromPath(path);
    ZBRegisterInternalPage(url_out, HISTORY_PAGE);
    request.force_html = true;
    request.force_reload = true;
    ZBStartInternalPageTitled(file, _("History Page"), std::string_view("keystrokes/history_help.html"));
    ZBCompleteInternalPage(file, ZBHistoryPageBody());
    return 0;
}
