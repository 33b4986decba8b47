// The commands that act on the running program: the options, forgetting passwords, a shell, the working directory.
#include "application/browser/commands/Commands.h"

#include "application/Settings.h"
#include "application/browser/Documents.h"
#include "application/browser/FetchPages.h"
#include "application/browser/Page.h"
#include "application/document/GridText.h"
#include "application/document/Reparse.h"
#include "application/document/Settings.h"
#include "application/features/Host.h"
#include "application/system/ExternalPrograms.h"
#include "application/system/Host.h"
#include "application/system/InternalPages.h"
#include "application/system/Paths.h"
#include "application/system/Settings.h"
#include "application/terminal/CommandTable.h"
#include "application/terminal/Curses.h"
#include "application/terminal/KeyMap.h"
#include "application/terminal/Messages.h"
#include "application/terminal/Prompt.h"
#include "application/terminal/Settings.h"
#include "application/terminal/StatusLine.h"
#include "application/view/DocumentInfo.h"
#include "application/view/FieldEdit.h"
#include "base/HTString.h"
#include "base/Printf.h"
#include "base/Trace.h"
#include "base/Translate.h"
#include "charsets/Settings.h"
#include "charsets/UCAux.h"
#include "library/Settings.h"
#include "library/access/HTAABrow.h"
#include "library/access/HTAccess.h"
#include "library/host/Host.h"
#include "library/host/Requests.h"
#include "library/protocols/file/Settings.h"
#include "library/protocols/ftp/HTFTP.h"
#include "library/protocols/news/HTNews.h"

#include <cerrno>
#include <cstdio>
#include <unistd.h>

namespace {

/// The settings that the key-driven options menu may change and that decide whether the page is built again.
struct MenuSettings {
    bool raw;
    int keypad;
    bool popups;
    bool verbose;
    bool dotfiles;
    int user_mode;
    int assumed;
    int display;
    int sorting;
    std::string agent, language, charset;

    // Braces fill the fields by position, so the order here must be the order of the declarations.
    // A swap of two neighbours of one type, such as assumed and display, would compile and make
    // the comparison report the wrong change.
    static MenuSettings now()
    {
        return {ZBDefaultRawMode(),
                setting::keypad_mode,
                setting::use_select_popups,
                setting::verbose_images,
                setting::show_dotfiles,
                setting::default_user_mode,
                UCZBhndl_for_unspec(),
                setting::character_set,
                setting::file_sorting_method,
                std::string(setting::useragent.view()),
                std::string(setting::preferred_language.view()),
                std::string(setting::preferred_charset.view())};
    }
};

// Compares the snapshots taken before and after the menu and tells whether the page must be built
// again. headersChanged is set on each call and singles out the changes that alter what is sent to
// the server: for those a new rendering of the kept source is not enough and the document has to
// be requested again.
bool pageNeedsRebuild(ZBPage &page, const MenuSettings &before, const MenuSettings &after, bool &headersChanged)
{
    std::string_view shown = page.shown_doc.address.view();
    bool local = startsWithNoCase(shown, "file:") || startsWithNoCase(shown, "ftp:");
    // The prefix "http" takes in https as well. Agent, language and charset count for these
    // addresses and for zorbelcgi, so changing the agent while a local file is shown rebuilds
    // nothing.
    bool requested = shown.starts_with("http") || startsWithNoCase(shown, "zorbelcgi:");
    headersChanged = requested && (before.agent != after.agent || before.language != after.language ||
                                   before.charset != after.charset);
    // Of the user mode it matters just whether it is 0: a change from 1 to 2 keeps the page, a
    // change from 0 to 1 rebuilds it. Sorting and dotfiles count for file: and ftp: addresses
    // alone.
    return before.keypad != after.keypad || (before.user_mode == 0) != (after.user_mode == 0) ||
           (local && (before.sorting != after.sorting || before.dotfiles != after.dotfiles)) ||
           before.display != after.display || before.assumed != after.assumed || before.verbose != after.verbose ||
           before.raw != after.raw || before.popups != after.popups || headersChanged;
}

// Tries the cheap way first, a new rendering of the kept source, and falls back to a fetch at the
// same line and link. Leaving early after a refusal keeps the old rendering on screen although the
// settings have already changed.
void rebuildAfterOptions(ZBLoopState &state, bool headersChanged)
{
    ZBPage &page = state.page;
    bool posted = page.shown_doc.post_data && !page.shown_doc.safe;
    bool canReparse = HTcan_reparse_document();
    // Without a kept source the rebuild must send the form again, so the user is asked before the
    // request is touched.
    if (posted && !canReparse &&
        !ZBConfirmPostResubmit(page.shown_doc.address.view(), page.shown_doc.title.view(), ZBPresetAnswer::Ask,
                               ZBPresetAnswer::Yes)) {
        ZBShowInfo(_("Document will not be reloaded!"));
        return;
    }
    HTSACopy(page.requested_doc.address, page.shown_doc.address.view());
    if (headersChanged)
        state.request.reload = true;
    // The source view is asked for before the new rendering, so that a reader who is looking at
    // the source gets the source again and not the formatted page.
    if (HTdocument_is_source())
        ZBSetSourceView(state.request, 1);
    if (!state.request.reload) {
        if (HTreparse_document(state.request)) {
            state.refresh = true;
            return;
        }
        // The kept source was there but rendering it failed, so the fetch below would send the
        // form after all. The question skipped above is put now, and a refusal takes back the
        // source view set for the attempt.
        if (posted && canReparse &&
            !ZBConfirmPostResubmit(page.shown_doc.address.view(), page.shown_doc.title.view(), ZBPresetAnswer::Ask,
                                   ZBPresetAnswer::Yes)) {
            ZBSetSourceView(state.request, 0);
            return;
        }
    }
    state.request.head = HTdocument_is_head();
    if (page.text())
        HText_setNoCache(page.text());
    page.requested_doc.line = page.shown_doc.line;
    page.requested_doc.link = page.shown_doc.link;
    state.request.force_reload = true;
    // Comes last: the address was copied to requested_doc above, and the questions read it from
    // shown_doc.
    page.shown_doc.address.reset();
}

/// The reason a directory change failed, in the user's words.
const char *chdirFailure(int error)
{
    switch (error) {
    case EACCES: return N_("Could not access directory.");
    case ENOTDIR: return N_("A component of path is not a directory");
    case ENOENT: return N_("No such directory");
    default: return N_("failed to change directory");
    }
}

} // namespace

ZBCommand ZBOptionsCommand(ZBLoopState &state)
{
    ZBPage &page = state.page;
    if (setting::forms_options) {
        // The key also leaves the options page: pressed while that page is shown, it goes back to
        // the previous document.
        if (ZBIsInternalPage(page.shown_doc.address.view(), OPTIONS_PAGE, INTERNAL_PAGE_IGNORE_FRAGMENT))
            return ZBK_PREV_DOC;
        ZBRequestFresh(page, "ZORBELOPTIONS:/");
        state.request.force_reload = true;
        if (ZBFetchOptions().validate || setting::realm)
            state.request.realm_override = true;
        state.force_load = true;
        return ZBNoFurtherCommand;
    }
    // The snapshot must be taken before options() runs, since the menu writes straight into the
    // settings and the old values are gone afterwards.
    MenuSettings before = MenuSettings::now();
    options();
    bool headersChanged = false;
    if (pageNeedsRebuild(page, before, MenuSettings::now(), headersChanged))
        rebuildAfterOptions(state, headersChanged);
    state.refresh = true;
    return ZBNoFurtherCommand;
}

ZBCommand ZBClearAuthCommand(ZBLoopState &state)
{
    if (!ZBKeyNotYetAnswered(state))
        return ZBNoFurtherCommand;
    if (!ZBConfirm(_("Clear all authorization info for this session?"))) {
        ZBShowUserMsg(_("Cancelled!!!"));
        return ZBNoFurtherCommand;
    }
    // The preset credentials and those of HTTP, NNTP and FTP are dropped by separate calls, so a
    // further protocol with a store of its own needs its own call here.
    ZBForgetPresetCredentials();
    HTClearHTTPAuthInfo();
    HTClearNNTPAuthInfo();
    HTClearFTPPassword();
    ZBShowUserMsg(_("Authorization info cleared."));
    return ZBNoFurtherCommand;
}

ZBCommand ZBSpawnShellCommand(ZBLoopState &state)
{
    // Static: the command is worked out at the first use and kept for the rest of the run.
    static const std::string command(ZBShellCommand());
    // The terminal is handed back before anything is printed and taken over again when the shell
    // has ended. The shell leaves its own output behind, hence the refresh.
    stop_curses();
    std::printf("%s\n", _("Spawning your default shell.  Use 'exit' to return to Zorbel.\n"));
    // Flushed so that the notice appears before the shell's output and does not wait in the buffer
    // until later.
    std::fflush(stdout);
    ZBSystem(command);
    start_curses();
    state.refresh = true;
    return ZBNoFurtherCommand;
}

ZBCommand ZBPwdCommand(ZBLoopState &)
{
    ZBShowLongInfo(ZBWorkingDirectory());
    return ZBNoFurtherCommand;
}

ZBCommand ZBChdirCommand(ZBLoopState &state)
{
    ZBPage &page = state.page;
    if (restriction::chdir) {
        ZBShowUserMsg(_("Changing working-directory is currently disabled."));
        return ZBNoFurtherCommand;
    }
    // The previous answer is offered for editing. A cancelled or empty prompt leaves it as it was;
    // an accepted one is stored before the change is tried, so a mistyped path can be corrected at
    // the next prompt.
    std::string answer = state.cd_answer;
    if (ZBPromptLine(_("cd to:"), answer, false) < 0 || answer.empty()) {
        ZBShowInfo(_("Cancelled!!!"));
        return ZBNoFurtherCommand;
    }
    state.cd_answer = answer;
    std::string directory = answer;
    // "~/docs" becomes the result of CheckDir() followed by "/docs", and "~" alone becomes that
    // result. A form such as "~name" is passed to chdir unchanged.
    if (answer == "~" || answer.starts_with("~/"))
        directory = CheckDir() + answer.substr(1);
    ZB_TRACE("changing directory to '%s'\n", directory);
    if (chdir(directory.c_str()) != 0) {
        // errno is read directly after chdir, before another call can overwrite it.
        ZBShowInfo(_(chdirFailure(errno)));
        return ZBNoFurtherCommand;
    }
    bool onMenu = ZBIsInternalPage(page.shown_doc.address.view(), DIRED_MENU_PAGE, INTERNAL_PAGE_IGNORE_FRAGMENT);
    if (!restriction::dired_support && (ZBInDiredMode() || onMenu)) {
        // A directory listing or its menu would still show the old directory, so the new working
        // directory is requested as a page. Elsewhere a short message is enough.
        ZBRequestFresh(page, ZBFileURLFromPath(ZBWorkingDirectory()), _("A URL specified by the user"));
        if (ZBInDiredMode() && setting::auto_uncache_dirlists > 1)
            HTuncache(state.request);
        return ZBNoFurtherCommand;
    }
    ZBShowInfo(_("Done!"));
    return ZBNoFurtherCommand;
}

void ZBChangeDirectory(FetchRequest &request)
{
    // Runs the command for a caller that has a request but no loop state. The result can be
    // dropped, as ZBChdirCommand returns ZBNoFurtherCommand on every path.
    ZBLoopState state{.request = request};
    ZBChdirCommand(state);
}
