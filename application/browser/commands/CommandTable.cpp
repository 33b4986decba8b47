// The table of commands the loop knows, and their dispatch.
#include "application/browser/commands/Commands.h"

#include "application/system/Host.h"
#include "application/terminal/CommandTable.h"
#include "base/Trace.h"
#include "base/Translate.h"
#include "library/host/Host.h"
#include "library/protocols/file/HTFile.h"

namespace {

constexpr ZBCommand commands[] = {
    {ZBK_UNMAPPED, ZBUnmappedCommand},
    {ZBK_QUIT, ZBQuitCommand},
    {ZBK_ABORT, ZBAbortCommand},
    {ZBK_NEXT_PAGE, ZBNextPageCommand},
    {ZBK_PREV_PAGE, ZBPrevPageCommand},
    {ZBK_UP_TWO, ZBUpTwoCommand},
    {ZBK_DOWN_TWO, ZBDownTwoCommand},
    {ZBK_UP_HALF, ZBUpHalfCommand},
    {ZBK_DOWN_HALF, ZBDownHalfCommand},
    {ZBK_REFRESH, ZBRefreshCommand},
    {ZBK_HOME, ZBHomeCommand},
    {ZBK_END, ZBEndCommand},
    {ZBK_FIRST_LINK, ZBFirstLinkCommand},
    {ZBK_LAST_LINK, ZBLastLinkCommand},
    {ZBK_PREV_LINK, ZBPrevLinkCommand},
    {ZBK_NEXT_LINK, ZBNextLinkCommand},
    {ZBK_LPOS_PREV_LINK, ZBLposPrevLinkCommand},
    {ZBK_LPOS_NEXT_LINK, ZBLposNextLinkCommand},
    {ZBK_FASTBACKW_LINK, ZBFastBackwardLinkCommand},
    {ZBK_FASTFORW_LINK, ZBFastForwardLinkCommand},
    {ZBK_UP_LINK, ZBUpLinkCommand},
    {ZBK_DOWN_LINK, ZBDownLinkCommand},
    {ZBK_RIGHT_LINK, ZBRightLinkCommand},
    {ZBK_LEFT_LINK, ZBLeftLinkCommand},
    {ZBK_HISTORY, ZBHistoryCommand},
    {ZBK_PREV_DOC, ZBPrevDocCommand},
    {ZBK_NEXT_DOC, ZBNextDocCommand},
    {ZBK_ACTIVATE, ZBActivateCommand},
    {ZBK_RELOAD, ZBReloadCommand},
    {ZBK_SOURCE, ZBSourceCommand},
    {ZBK_HEAD, ZBHeadCommand},
    {ZBK_DOWNLOAD, ZBDownloadKeyCommand},
    {ZBK_TO_CLIPBOARD, ZBToClipboardCommand},
    {ZBK_COMMENT, ZBCommentCommand},
    {ZBK_CHANGE_LINK, ZBChangeLinkCommand},
    {ZBK_GOTO, ZBGotoCommand},
    {ZBK_ECGOTO, ZBEditCurrentAddressCommand},
    {ZBK_ELGOTO, ZBEditLinkAddressCommand},
    {ZBK_PASTE_URL, ZBPasteURLCommand},
    {ZBK_JUMP, ZBJumpCommand},
    {ZBK_INDEX_SEARCH, ZBIndexSearchCommand},
    {ZBK_WHEREIS, ZBWhereisCommand},
    {ZBK_NEXT, ZBNextCommand},
    {ZBK_PREV, ZBPrevCommand},
    {ZBK_COMMAND, ZBCommandByNameCommand},
    {ZBK_VLINKS, ZBVisitedLinksCommand},
    {ZBK_OPTIONS, ZBOptionsCommand},
    {ZBK_INTERRUPT, ZBDoNothingCommand},
    {ZBK_DO_NOTHING, ZBDoNothingCommand},
    {ZBK_INSTALL, ZBUnmappedCommand},
    {ZBK_PRINT, ZBPrintCommand},
    {ZBK_SHIFT_LEFT, ZBShiftLeftCommand},
    {ZBK_SHIFT_RIGHT, ZBShiftRightCommand},
    {ZBK_1, ZBLinkNumberCommand},
    {ZBK_2, ZBLinkNumberCommand},
    {ZBK_3, ZBLinkNumberCommand},
    {ZBK_4, ZBLinkNumberCommand},
    {ZBK_5, ZBLinkNumberCommand},
    {ZBK_6, ZBLinkNumberCommand},
    {ZBK_7, ZBLinkNumberCommand},
    {ZBK_8, ZBLinkNumberCommand},
    {ZBK_9, ZBLinkNumberCommand},
    {ZBK_F_LINK_NUM, ZBLinkNumberCommand},
    {ZBK_MOUSE_SUBMIT, ZBActivateCommand},
    {ZBK_NOCACHE, ZBNoCacheCommand},
    {ZBK_SUBMIT, ZBSubmitCommand},
    {ZBK_RESET, ZBResetCommand},
    {ZBK_EDITTEXTAREA, ZBExternalEditField},
    {ZBK_DWIMEDIT, ZBDwimEditCommand},
    {ZBK_GROWTEXTAREA, ZBGrowTextAreaCommand},
    {ZBK_INSERTFILE, ZBInsertFileCommand},
    {ZBK_EDIT, ZBEditCommand},
    {ZBK_INFO, ZBInfoCommand},
    {ZBK_LIST, ZBListCommand},
    {ZBK_ADDRLIST, ZBAddressListCommand},
    {ZBK_KEYMAP, ZBKeymapCommand},
    {ZBK_EDITMAP, ZBEditmapCommand},
    {ZBK_COOKIE_JAR, ZBCookieJarCommand},
    {ZBK_CACHE_JAR, ZBCacheJarCommand},
    {ZBK_TRACE_TOGGLE, ZBTraceToggleCommand},
    {ZBK_TRACE_LOG, ZBTraceLogCommand},
    {ZBK_TOOLBAR, ZBToolbarCommand},
    {ZBK_INDEX, ZBIndexCommand},
    {ZBK_HELP, ZBHelpCommand},
    {ZBK_DWIMHELP, ZBHelpCommand},
    {ZBK_MAIN_MENU, ZBMainMenuCommand},
    {ZBK_CHANGE_CENTER, ZBChangeCenterCommand},
    {ZBK_SWITCH_DTD, ZBSwitchDTDCommand},
    {ZBK_SOFT_DQUOTES, ZBSoftDquotesCommand},
    {ZBK_HISTORICAL, ZBHistoricalCommand},
    {ZBK_MINIMAL, ZBMinimalCommand},
    {ZBK_RAW_TOGGLE, ZBRawToggleCommand},
    {ZBK_IMAGE_TOGGLE, ZBImageToggleCommand},
    {ZBK_INLINE_TOGGLE, ZBInlineToggleCommand},
    {ZBK_LINEWRAP_TOGGLE, ZBLinewrapToggleCommand},
    {ZBK_TOGGLE_HELP, ZBToggleHelpCommand},
    {ZBK_CLEAR_AUTH, ZBClearAuthCommand},
    {ZBK_SHELL, ZBSpawnShellCommand},
    {ZBK_PWD, ZBPwdCommand},
    {ZBK_CHDIR, ZBChdirCommand},
    {ZBK_VIEW_BOOKMARK, ZBViewBookmarkCommand},
    {ZBK_ADD_BOOKMARK, ZBAddBookmarkCommand},
    {ZBK_DEL_BOOKMARK, ZBDelBookmarkCommand},
    {ZBK_DIRED_MENU, ZBDiredMenuCommand},
    {ZBK_CREATE, ZBDiredCreateCommand},
    {ZBK_REMOVE, ZBDiredRemoveCommand},
    {ZBK_MODIFY, ZBDiredModifyCommand},
    {ZBK_TAG_LINK, ZBTagLinkCommand},
    {ZBK_UPLOAD, ZBUploadCommand},
};

} // namespace

ZBCommandHandler ZBFindCommand(int code)
{
    for (const ZBCommand &row : commands)
        if (row.code == code)
            return row.run;
    return nullptr;
}

int ZBRunCommand(ZBLoopState &state, int code)
{
    // A handler hands on at most a few commands; the bound keeps a faulty table from looping.
    HTLoad_request.reload_charset = -1;
    for (int step = 0; step < 8 && code != ZBNoFurtherCommand && code != ZBKeepMessage && !state.done; ++step) {
        state.cmd = code;
        ZBCommandHandler run = ZBFindCommand(code);
        if (!run) {
            ZB_TRACE("Handling key as %s\n", "unknown");
            ZBShowInfo(_("Unknown or ambiguous command"));
            return ZBNoFurtherCommand;
        }
        code = run(state);
    }
    return code == ZBKeepMessage ? ZBKeepMessage : ZBNoFurtherCommand;
}

bool ZBKeyNotYetAnswered(ZBLoopState &state)
{
    if (state.key == state.old_key)
        return false;
    state.old_key = state.key;
    return true;
}

void ZBUserMessageOnce(ZBLoopState &state, const char *message)
{
    if (!ZBKeyNotYetAnswered(state))
        return;
    ZBShowUserMsg(_(message));
}
