// The status line that each turn shows for the current link: the link's address for advanced users, a hint about
// the keys for the others, and a note in the source view.
#include "application/browser/Documents.h"
#include "application/browser/MainLoop.h"
#include "application/browser/commands/Commands.h"

#include "application/Settings.h"
#include "application/browser/Page.h"
#include "application/system/Settings.h"
#include "application/terminal/Curses.h"
#include "application/terminal/KeyMap.h"
#include "application/terminal/ScreenLinks.h"
#include "application/terminal/Settings.h"
#include "application/terminal/StatusLine.h"
#include "application/view/FieldEdit.h"
#include "application/view/PageDisplay.h"
#include "base/HTString.h"
#include "base/Printf.h"
#include "base/Trace.h"
#include "base/Translate.h"
#include "library/host/Host.h"

namespace {

/// The usable width: the screen less one column, two with the scroll bar.
int statusWidth() { return ZBUsableCols() - 1; }

} // namespace

std::string ZBLinkStatusText(std::string_view prefix, std::string_view address, int width, bool shorten)
{
    std::string line(prefix);
    if (static_cast<int>(prefix.size()) >= width || prefix.size() > 1013)
        return line;
    size_t room = static_cast<size_t>(width) - prefix.size();
    if (address.size() <= room) {
        line += address;
        return line;
    }
    if (shorten && address.size() > 1) {
        size_t last = address.rfind('/', address.size() - 2);
        if (last != std::string_view::npos && last >= 4) {
            std::string_view tail = address.substr(last);
            for (size_t j = last - 4 + 1; j-- > 0;) {
                if (address[j] == '/' && j + 1 + 3 + tail.size() <= room) {
                    line.append(address.substr(0, j + 1)).append("...").append(tail);
                    return line;
                }
            }
        }
    }
    line += address.substr(0, room);
    return line;
}

void ZBShowPageStatus(const LoadRequest &request, std::string_view address, int type, const FormField *field, int mode)
{
    ZBPage &page = ZBMainPage();
    // Drawn as an ordinary message: -nostatus leaves the line empty.
    bool more = HTdocument_more_below();
    if (setting::default_user_mode == 0 && mode != 2)
        ZBShowNoviceHelp();
    if (ZBSourceViewActive(request.outputFormat)) {
        ZBShowStatus(_("Currently viewing document source.  Press '\\' to return to rendered version."),
                     ZBStatusKind::Ordinary);
    } else if (type == WWW_FORM_LINK_TYPE && field) {
        ZBFormFieldHelp(field, mode);
    } else if (setting::default_user_mode == 2 && page.screen_link_count > 0) {
        std::string prefix;
        if (more && !setting::nomore)
            prefix += "-more- ";
        if (page.IsIndex)
            prefix += "-index- ";
        if (type == WWW_INTERN_LINK_TYPE && !startsWithNoCase(address, "ZORBELIMGMAP:"))
            if (size_t hash = address.find('#'); hash != std::string_view::npos)
                address.remove_prefix(hash);
        std::string line = ZBLinkStatusText(prefix, address, statusWidth(), setting::short_url);
        ZB_TRACE("lastline = %s\n", line);
        ZBShowStatus(line, ZBStatusKind::Ordinary);
    } else if (page.IsIndex) {
        std::string key = ZBFirstKeyName(ZBK_INDEX_SEARCH);
        ZBShowStatus(HTSprintf(more ? _("--More--  This is a searchable index.  Use %s to search.")
                                    : _("This is a searchable index.  Use %s to search."),
                               key),
                     ZBStatusKind::Ordinary);
    } else if (more) {
        ZBShowStatus(setting::default_user_mode == 0
                         ? _("-- press space for next page --")
                         : _("-- press space for more, use arrow keys to move, '?' for help, 'q' to quit."),
                     ZBStatusKind::Ordinary);
    } else {
        ZBShowStatus(_("Commands: Use arrow keys to move, '?' for help, 'q' to quit, '<-' to go back."),
                     ZBStatusKind::Ordinary);
    }
    if (!setting::show_cursor)
        ZBParkCursor(ZBMainWindow(), ZBlines() - 1, statusWidth() - 1);
}

void ZBShowLinkStatus()
{
    ZBPage &page = ZBMainPage();
    int n = page.shown_doc.link;
    if (n >= 0 && n < page.screen_link_count)
        // Called while a field is edited, when the fetch that may have asked for a source view has ended: only the
        // document says whether it is one.
        ZBShowPageStatus(LoadRequest{}, page.screen_links[n].address.view(), page.screen_links[n].type,
                         page.screen_links[n].form_field, 0);
}
