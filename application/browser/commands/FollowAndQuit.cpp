// Following the current link, quitting, and the keys bound to no command.
#include "application/browser/commands/Commands.h"

#include "application/Settings.h"
#include "application/browser/Documents.h"
#include "application/document/GridText.h"
#include "application/system/InternalPages.h"
#include "application/terminal/CommandTable.h"
#include "application/terminal/KeyCodes.h"
#include "application/terminal/KeyMap.h"
#include "application/terminal/Messages.h"
#include "application/terminal/ScreenLinks.h"
#include "application/view/FieldEdit.h"
#include "application/view/PageDisplay.h"
#include "base/HTString.h"
#include "base/Translate.h"
#include "library/access/HTAccess.h"
#include "library/access/HTRules.h"
#include "library/access/Settings.h"
#include "library/host/Host.h"

namespace {

/// Links to the browser's own actions act only on the pages that the browser wrote for them; on any other page a
/// served document could make them.
bool specialLinkAllowedHere(std::string_view link)
{
    std::string_view shown = ZBshown_doc.address.view();
    std::string_view title = ZBshown_doc.title.view();
    auto onPage = [&](int kind) { return ZBIsInternalPage(shown, kind, INTERNAL_PAGE_IGNORE_FRAGMENT); };
    if (startsWithNoCase(link, "ZORBELCOOKIE:"))
        return title == _("Cookie Jar") && startsWithNoCase(shown, "ZORBELCOOKIE:");
    if (startsWithNoCase(link, "ZORBELCACHE:"))
        return title == _("Cache Jar") && startsWithNoCase(shown, "ZORBELCACHE:");
    if (startsWithNoCase(link, "ZORBELDIRED:"))
        return onPage(DIRED_MENU_PAGE) || onPage(PERMISSIONS_PAGE) || onPage(UPLOAD_OPTIONS_PAGE);
    if (startsWithNoCase(link, "ZORBELDOWNLOAD:"))
        return onPage(DOWNLOAD_OPTIONS_PAGE);
    if (startsWithNoCase(link, "ZORBELHIST:"))
        return onPage(HISTORY_PAGE) || onPage(LIST_PAGE) || onPage(ADDRESS_LIST_PAGE);
    if (startsWithNoCase(link, "ZORBELPRINT:"))
        return onPage(PRINT_OPTIONS_PAGE);
    return true;
}

/// Edits, toggles or submits the field of link n; a submission becomes the requested document.
int activateField(ZBLoopState &state, int n)
{
    HTFormRequest request;
    bool refresh = false;
    int result = ZBOptionsList(n, request, refresh, false, false);
    state.refresh = state.refresh || refresh;
    if (result != ZB_FORM_SUBMITTED) {
        // The key that ended an edit runs as a command; Return moves on to the next field.
        if (result == '\n' || result == '\r')
            return ZBK_NEXT_LINK;
        if (result <= 0 || result == key::DO_NOTHING)
            return ZBNoFurtherCommand;
        int command = ZBCommandOfKey(result);
        return command > 0 && command != ZBK_ACTIVATE ? command : ZBNoFurtherCommand;
    }
    HTSACopy(ZBrequested_doc.address, request.address);
    ZBClearPostData(ZBrequested_doc);
    if (request.post_data) {
        ZBrequested_doc.post_data = std::move(request.post_data);
        HTSACopy(ZBrequested_doc.post_content_type, request.post_content_type);
    }
    ZBrequested_doc.link = 0;
    ZBrequested_doc.internal_link = false;
    ZBrequested_doc.isHEAD = false;
    ZBrequested_doc.safe = false;
    state.force_load = true;
    ZBforce_reload = false;
    return ZBNoFurtherCommand;
}

} // namespace

int ZBActivateCommand(ZBLoopState &state)
{
    int n = ZBshown_doc.link;
    if (n < 0 || n >= screen_link_count) {
        ZBUserMessageOnce(state, "No link chosen");
        return ZBNoFurtherCommand;
    }
    const ScreenLink &link = screen_links[n];
    if (link.type == WWW_FORM_LINK_TYPE)
        return activateField(state, n);
    std::string address(link.address.view());
    if (!specialLinkAllowedHere(address)) {
        ZBShowAlert(_("This special URL is not allowed in external documents!"));
        return ZBNoFurtherCommand;
    }
    HTSACopy(ZBrequested_doc.address, address);
    HTSACopy(ZBrequested_doc.title, link.first_piece ? link.first_piece : "");
    bool internal = link.type == WWW_INTERN_LINK_TYPE;
    ZBrequested_doc.internal_link = setting::track_internal_links && internal;
    if (!internal || !setting::track_internal_links)
        ZBClearPostData(ZBrequested_doc);
    if (ZBDocumentsDiffer(ZBrequested_doc, ZBshown_doc)) {
        ZBClearPostData(ZBrequested_doc);
        ZBrequested_doc.bookmark.reset();
        if (startsWithNoCase(address, "ZORBELMESSAGES:"))
            ZBReloading = true;
    }
    if (ZBIsInternalPage(ZBshown_doc.address.view(), HISTORY_PAGE, INTERNAL_PAGE_IGNORE_FRAGMENT) ||
        ZBshown_doc.title.view() == _("History Page") || !ZBshown_doc.bookmark.empty())
        ZBuser_specified_url = true;
    ZBrequested_doc.isHEAD = false;
    ZBrequested_doc.safe = false;
    ZBrequested_doc.link = 0;
    state.force_load = true;
    return ZBNoFurtherCommand;
}

int ZBQuitCommand(ZBLoopState &state)
{
    bool defaultYes = setting::quit_default_yes;
    int answer = ZBConfirmWithDefault(_("Are you sure you want to quit?"), defaultYes ? 1 : 0);
    bool quit = defaultYes ? answer != 0 : answer == 1;
    if (quit)
        return ZBK_ABORT;
    ZBShowInfo(_("Excellent!!!"));
    state.keep_message = true;
    return ZBNoFurtherCommand;
}

int ZBAbortCommand(ZBLoopState &state)
{
    state.done = true;
    state.exit_status = 0;
    return ZBNoFurtherCommand;
}

int ZBUnmappedCommand(ZBLoopState &state)
{
    ZBShowInfo(HTdocument_more_below()
                   ? _("-- press space for more, use arrow keys to move, '?' for help, 'q' to quit.")
                   : _("Commands: Use arrow keys to move, '?' for help, 'q' to quit, '<-' to go back."));
    state.keep_message = true;
    return ZBNoFurtherCommand;
}

int ZBDoNothingCommand(ZBLoopState &) { return ZBNoFurtherCommand; }
