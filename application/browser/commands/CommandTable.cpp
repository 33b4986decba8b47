// The commands of the main loop, one row each: from this table come the names and descriptions that the key map,
// its page and the command prompt show, and the dispatch of the loop.
#include "application/FetchRequest.h"
#include "application/browser/commands/Commands.h"

#include "application/system/Host.h"
#include "application/system/Settings.h"
#include "application/terminal/KeyCodes.h"
#include "base/Trace.h"
#include "base/Translate.h"
#include "library/Settings.h"
#include "library/host/Host.h"
#include "library/protocols/file/HTFile.h"

#include <array>

// The handlers, by the file of their theme; the loop runs them only through the table below.
// BookmarkCommands.cpp
ZBCommand ZBViewBookmarkCommand(ZBLoopState &state);
ZBCommand ZBAddBookmarkCommand(ZBLoopState &state);
ZBCommand ZBDelBookmarkCommand(ZBLoopState &state);
// May hand on another command: on the information page it returns ZBK_PREV_DOC, which ZBRunCommand
// then runs in the same call.
ZBCommand ZBInfoCommand(ZBLoopState &state);
// DiredCommands.cpp
ZBCommand ZBDiredMenuCommand(ZBLoopState &state);
// Bound by default only in the directory editor's map, to 'c'; in the general map that key belongs
// to ZBCommentCommand.
ZBCommand ZBDiredCreateCommand(ZBLoopState &state);
// Also a directory-editor binding only: 'M' and 'm' are the main menu in the general map.
ZBCommand ZBDiredModifyCommand(ZBLoopState &state);
// Takes 'R' and 'r' in the directory editor's map, which the general map gives to the removal of a
// bookmark.
ZBCommand ZBDiredRemoveCommand(ZBLoopState &state);
// Bound in both maps, with '.' added in the directory editor's; the general map lists '.' under
// UNMAPPED.
ZBCommand ZBTagLinkCommand(ZBLoopState &state);
// Takes 'U' and 'u' in the directory editor's map, which mean the previous document in the general
// one.
ZBCommand ZBUploadCommand(ZBLoopState &state);
// FixedPlaces.cpp
ZBCommand ZBPrintCommand(ZBLoopState &state);
ZBCommand ZBListCommand(ZBLoopState &state);
ZBCommand ZBAddressListCommand(ZBLoopState &state);
ZBCommand ZBKeymapCommand(ZBLoopState &state);
// Has no default key in either map and no menu entry, so it is reached by its name or by a key
// that the user maps to it.
ZBCommand ZBEditmapCommand(ZBLoopState &state);
ZBCommand ZBCookieJarCommand(ZBLoopState &state);
ZBCommand ZBCacheJarCommand(ZBLoopState &state);
ZBCommand ZBTraceToggleCommand(ZBLoopState &state);
ZBCommand ZBTraceLogCommand(ZBLoopState &state);
ZBCommand ZBToolbarCommand(ZBLoopState &state);
ZBCommand ZBIndexCommand(ZBLoopState &state);
// Serves two rows, HELP and DWIMHELP, which have separate keys. A change here affects both unless
// the handler looks at `state.cmd`.
ZBCommand ZBHelpCommand(ZBLoopState &state);
ZBCommand ZBMainMenuCommand(ZBLoopState &state);
// FollowAndQuit.cpp
ZBCommand ZBQuitCommand(ZBLoopState &state);
ZBCommand ZBAbortCommand(ZBLoopState &state);
// Serves both INTERRUPT and DO_NOTHING, so work added here for one of them would also be done for
// the other.
ZBCommand ZBDoNothingCommand(ZBLoopState &state);
// FormCommands.cpp
ZBCommand ZBSubmitCommand(ZBLoopState &state);
ZBCommand ZBResetCommand(ZBLoopState &state);
// Its row names restriction::editor, so ZBRunCommand refuses the command before this handler is
// entered.
ZBCommand ZBExternalEditField(ZBLoopState &state);
ZBCommand ZBDwimEditCommand(ZBLoopState &state);
ZBCommand ZBGrowTextAreaCommand(ZBLoopState &state);
ZBCommand ZBInsertFileCommand(ZBLoopState &state);
// Refused through its row under restriction::editor, like ZBExternalEditField but with a message
// of its own.
ZBCommand ZBEditCommand(ZBLoopState &state);
// GotoAndSearch.cpp
ZBCommand ZBGotoCommand(ZBLoopState &state);
ZBCommand ZBEditCurrentAddressCommand(ZBLoopState &state);
ZBCommand ZBEditLinkAddressCommand(ZBLoopState &state);
ZBCommand ZBPasteURLCommand(ZBLoopState &state);
ZBCommand ZBIndexSearchCommand(ZBLoopState &state);
ZBCommand ZBWhereisCommand(ZBLoopState &state);
ZBCommand ZBNextCommand(ZBLoopState &state);
ZBCommand ZBPrevCommand(ZBLoopState &state);
ZBCommand ZBCommandByNameCommand(ZBLoopState &state);
// HistoryCommands.cpp
ZBCommand ZBPrevDocCommand(ZBLoopState &state);
ZBCommand ZBNextDocCommand(ZBLoopState &state);
ZBCommand ZBHistoryCommand(ZBLoopState &state);
ZBCommand ZBVisitedLinksCommand(ZBLoopState &state);
// JumpCommands.cpp
ZBCommand ZBJumpCommand(ZBLoopState &state);
// LinkActivation.cpp
ZBCommand ZBActivateCommand(ZBLoopState &state);
ZBCommand ZBNoCacheCommand(ZBLoopState &state);
// LinkNumbers.cpp
ZBCommand ZBLinkNumberCommand(ZBLoopState &state);
// Movement.cpp
ZBCommand ZBNextPageCommand(ZBLoopState &state);
ZBCommand ZBPrevPageCommand(ZBLoopState &state);
ZBCommand ZBDownTwoCommand(ZBLoopState &state);
ZBCommand ZBDownHalfCommand(ZBLoopState &state);
ZBCommand ZBUpTwoCommand(ZBLoopState &state);
ZBCommand ZBUpHalfCommand(ZBLoopState &state);
ZBCommand ZBHomeCommand(ZBLoopState &state);
ZBCommand ZBEndCommand(ZBLoopState &state);
ZBCommand ZBRefreshCommand(ZBLoopState &state);
ZBCommand ZBNextLinkCommand(ZBLoopState &state);
ZBCommand ZBPrevLinkCommand(ZBLoopState &state);
ZBCommand ZBFirstLinkCommand(ZBLoopState &state);
ZBCommand ZBLastLinkCommand(ZBLoopState &state);
ZBCommand ZBLeftLinkCommand(ZBLoopState &state);
ZBCommand ZBRightLinkCommand(ZBLoopState &state);
// Runs for UNMAPPED and also for INSTALL, which thereby keeps its name and code in the table
// without a handler of its own.
ZBCommand ZBUnmappedCommand(ZBLoopState &state);
ZBCommand ZBChangeLinkCommand(ZBLoopState &state);
ZBCommand ZBFastForwardLinkCommand(ZBLoopState &state);
ZBCommand ZBFastBackwardLinkCommand(ZBLoopState &state);
ZBCommand ZBUpLinkCommand(ZBLoopState &state);
ZBCommand ZBDownLinkCommand(ZBLoopState &state);
ZBCommand ZBLposNextLinkCommand(ZBLoopState &state);
ZBCommand ZBLposPrevLinkCommand(ZBLoopState &state);
ZBCommand ZBShiftLeftCommand(ZBLoopState &state);
ZBCommand ZBShiftRightCommand(ZBLoopState &state);
// ProgramCommands.cpp
ZBCommand ZBOptionsCommand(ZBLoopState &state);
ZBCommand ZBClearAuthCommand(ZBLoopState &state);
// Its row names restriction::shell; while that is on, ZBRunCommand shows the refusal and the
// handler does not run.
ZBCommand ZBSpawnShellCommand(ZBLoopState &state);
ZBCommand ZBPwdCommand(ZBLoopState &state);
ZBCommand ZBChdirCommand(ZBLoopState &state);
// SourceAndReload.cpp
ZBCommand ZBReloadCommand(ZBLoopState &state);
ZBCommand ZBSourceCommand(ZBLoopState &state);
ZBCommand ZBHeadCommand(ZBLoopState &state);
ZBCommand ZBDownloadKeyCommand(ZBLoopState &state);
ZBCommand ZBToClipboardCommand(ZBLoopState &state);
ZBCommand ZBCommentCommand(ZBLoopState &state);
// ToggleCommands.cpp
ZBCommand ZBChangeCenterCommand(ZBLoopState &state);
ZBCommand ZBSwitchDTDCommand(ZBLoopState &state);
ZBCommand ZBSoftDquotesCommand(ZBLoopState &state);
ZBCommand ZBHistoricalCommand(ZBLoopState &state);
ZBCommand ZBMinimalCommand(ZBLoopState &state);
ZBCommand ZBRawToggleCommand(ZBLoopState &state);
ZBCommand ZBImageToggleCommand(ZBLoopState &state);
ZBCommand ZBInlineToggleCommand(ZBLoopState &state);
ZBCommand ZBLinewrapToggleCommand(ZBLoopState &state);
ZBCommand ZBToggleHelpCommand(ZBLoopState &state);

namespace {

// Shortens the table rows. It has to be constexpr, because the table and the static_asserts over
// its keys are evaluated at compile time.
constexpr int ctl(char c) { return ZBKeyControl(c); }

// One row of the table. Rows are filled by position, so a row that sets a late field must write
// `{}` for the ones it skips: EDIT has two of them, for the directory editor's keys and the menu
// entry, before its restriction.
struct Command {
    // Must equal the row's index, which `inCodeOrder` checks. Index and name are different things:
    // the command named "1" stands in row 2, after UNMAPPED and COMMAND, so its code is 2.
    ZBCommand code;
    /// What `KEYMAP` lines and the command prompt call it.
    const char *name;
    /// For the key-map page, untranslated; null for the commands that it does not show.
    const char *description;
    // Must not be null, since ZBRunCommand calls it without a test. Several rows may share a
    // handler, as the digits and F_LINK_NUM do.
    ZBCommandHandler run;
    /// The keys of the command in the key map and in the directory editor's map, and its mouse-menu entry.
    ZBDefaultKeys keys{};
    // Checked for duplicates apart from `keys`, so a key may stand in both: ctl('U') is NEXT_DOC
    // in each map, while 'c' is COMMENT in one and CREATE in the other.
    ZBDefaultKeys dired_keys{};
    // Without a label the row has no menu entry, and `eachMenuPlaceOnce` passes over it.
    ZBMenuEntry menu{};
    /// While this restriction is on, the command shows `refusal` (once for a held key) instead of running.
    const bool *restricted = nullptr;
    // Needed wherever `restricted` is set, because ZBRunCommand passes it on without a null test.
    // It is marked with N_ and stays untranslated here; ZBUserMessageOnce translates it when it is
    // shown.
    const char *refusal = nullptr;
};

// In the order of the codes: a row's place is its code. A row: code, name, description, handler, default keys, the
// directory editor's keys, the mouse-menu entry (label, place, hidden on or off a link, leaves a form field), and the
// restriction that refuses it with its message.
constexpr Command commands[] = {
    // clang-format off
    {ZBK_UNMAPPED, "UNMAPPED", nullptr, ZBUnmappedCommand, {ctl('Z'), ',', '.', '~'}},
    {ZBK_COMMAND, "COMMAND", N_("prompt for, execute a command"), ZBCommandByNameCommand, {':'}},
    {ZBK_1, "1", nullptr, ZBLinkNumberCommand, {'1'}},
    {ZBK_2, "2", nullptr, ZBLinkNumberCommand, {'2'}},
    {ZBK_3, "3", nullptr, ZBLinkNumberCommand, {'3'}},
    {ZBK_4, "4", nullptr, ZBLinkNumberCommand, {'4'}},
    {ZBK_5, "5", nullptr, ZBLinkNumberCommand, {'5'}},
    {ZBK_6, "6", nullptr, ZBLinkNumberCommand, {'6'}},
    {ZBK_7, "7", nullptr, ZBLinkNumberCommand, {'7'}},
    {ZBK_8, "8", nullptr, ZBLinkNumberCommand, {'8'}},
    {ZBK_9, "9", nullptr, ZBLinkNumberCommand, {'9'}},
    {ZBK_SOURCE, "SOURCE", N_("toggle source/presentation for current document"), ZBSourceCommand, {'\\'}},
    {ZBK_RELOAD, "RELOAD", N_("reload the current document"),
     ZBReloadCommand, {ctl('R')}, {}, {"Load again", 11, 1, true}},
    {ZBK_QUIT, "QUIT", N_("quit the browser"), ZBQuitCommand, {'q'}},
    {ZBK_ABORT, "ABORT", N_("quit the browser unconditionally"), ZBAbortCommand, {ctl('D'), 'Q'}, {}, {"Quit", 1, 1}},
    {ZBK_NEXT_PAGE, "NEXT_PAGE", N_("view the next page of the document"),
     ZBNextPageCommand, {ctl('F'), ' ', '+', key::PGDOWN}, {}, {"Page down", 19, 1, true}},
    {ZBK_PREV_PAGE, "PREV_PAGE", N_("view the previous page of the document"),
     ZBPrevPageCommand, {ctl('B'), '-', 'B', 'b', key::PGUP}, {}, {"Page up", 5, 1, true}},
    {ZBK_UP_TWO, "UP_TWO", N_("go back two lines in the document"),
     ZBUpTwoCommand, {ctl('P'), key::INSERT_KEY}, {}, {"Two lines up", 7, 1, true}},
    {ZBK_DOWN_TWO, "DOWN_TWO", N_("go forward two lines in the document"),
     ZBDownTwoCommand, {ctl('N'), key::REMOVE_KEY}, {}, {"Two lines down", 17, 1, true}},
    {ZBK_UP_HALF, "UP_HALF", N_("go back half a page in the document"),
     ZBUpHalfCommand, {'('}, {}, {"Half page up", 6, 1, true}},
    {ZBK_DOWN_HALF, "DOWN_HALF", N_("go forward half a page in the document"),
     ZBDownHalfCommand, {')'}, {}, {"Half page down", 18, 1, true}},
    {ZBK_REFRESH, "REFRESH", N_("refresh the screen to clear garbled text"),
     ZBRefreshCommand, {ctl('L'), ctl('W')}, {}, {"Do nothing (refresh)", 10, 0}},
    {ZBK_HOME, "HOME", N_("go to the beginning of the current document"),
     ZBHomeCommand, {ctl('A'), key::HOME, key::FIND_KEY}, {}, {"Beginning of document", 4, 1, true}},
    {ZBK_END, "END", N_("go to the end of the current document"),
     ZBEndCommand, {ctl('E'), key::END, key::SELECT_KEY}, {}, {"End of document", 20, 1, true}},
    {ZBK_FIRST_LINK, "FIRST_LINK", N_("make the first link on the line current"), ZBFirstLinkCommand, {'^'}},
    {ZBK_LAST_LINK, "LAST_LINK", N_("make the last link on the line current"), ZBLastLinkCommand, {'$'}},
    {ZBK_PREV_LINK, "PREV_LINK", N_("make the previous link current"), ZBPrevLinkCommand, {key::UPARROW}},
    {ZBK_NEXT_LINK, "NEXT_LINK", N_("make the next link current"), ZBNextLinkCommand, {key::DNARROW}},
    {ZBK_LPOS_PREV_LINK, "LPOS_PREV_LINK", N_("make previous link current, same column for input"),
     ZBLposPrevLinkCommand},
    {ZBK_LPOS_NEXT_LINK, "LPOS_NEXT_LINK", N_("make next link current, same column for input"), ZBLposNextLinkCommand},
    {ZBK_FASTBACKW_LINK, "FASTBACKW_LINK", N_("previous link or text area, only stops on links"),
     ZBFastBackwardLinkCommand, {key::BACKTAB_KEY}},
    {ZBK_FASTFORW_LINK, "FASTFORW_LINK", N_("next link or text area, only stops on links"),
     ZBFastForwardLinkCommand, {'\t'}},
    {ZBK_UP_LINK, "UP_LINK", N_("move up the page to a previous link"), ZBUpLinkCommand, {'<'}},
    {ZBK_DOWN_LINK, "DOWN_LINK", N_("move down the page to another link"), ZBDownLinkCommand, {'>'}},
    {ZBK_RIGHT_LINK, "RIGHT_LINK", N_("move right to another link"), ZBRightLinkCommand},
    {ZBK_LEFT_LINK, "LEFT_LINK", N_("move left to a previous link"), ZBLeftLinkCommand},
    {ZBK_HISTORY, "HISTORY", N_("display stack of currently-suspended documents"),
     ZBHistoryCommand, {ctl('H'), 127}, {}, {"History", 8, 1, true}},
    {ZBK_PREV_DOC, "PREV_DOC", N_("go back to the previous document"),
     ZBPrevDocCommand, {'U', 'u', key::LTARROW}, {}, {"Previous document", 3, 1, true}},
    {ZBK_NEXT_DOC, "NEXT_DOC", N_("undo going back to the previous document"),
     ZBNextDocCommand, {ctl('U')}, {ctl('U')}},
    {ZBK_ACTIVATE, "ACTIVATE", N_("go to the document given by the current link"),
     ZBActivateCommand, {ctl('J'), '\r', key::RTARROW, key::DO_KEY}},
    {ZBK_MOUSE_SUBMIT, "MOUSE_SUBMIT", N_("DO NOT MAP:  follow current link, submit"),
     ZBActivateCommand, {}, {}, {"Activate this link", 26, 2}},
    {ZBK_SUBMIT, "SUBMIT", N_("prompt and submit form"), ZBSubmitCommand},
    {ZBK_RESET, "RESET", N_("reset fields on current form"), ZBResetCommand},
    {ZBK_GOTO, "GOTO", N_("go to a document given as a URL"), ZBGotoCommand, {'g'}},
    {ZBK_ECGOTO, "ECGOTO", N_("edit the current document's URL and go to it"),
     ZBEditCurrentAddressCommand, {'G'}, {}, {"Edit Doc URL and load", 12, 1}},
    {ZBK_HELP, "HELP", N_("display help on using the browser"), ZBHelpCommand, {'?', 'H', 'h'}, {}, {"Help", 9, 0}},
    {ZBK_DWIMHELP, "DWIMHELP", N_("display help page that may depend on context"), ZBHelpCommand, {key::F1}},
    {ZBK_INDEX, "INDEX", N_("display an index of potentially useful documents"), ZBIndexCommand, {'I', 'i'}},
    {ZBK_NOCACHE, "NOCACHE", N_("force submission of form or link with no-cache"), ZBNoCacheCommand, {'X', 'x'}},
    {ZBK_INTERRUPT, "INTERRUPT", N_("interrupt network connection or transmission"), ZBDoNothingCommand, {'Z', 'z'}},
    {ZBK_MAIN_MENU, "MAIN_MENU", N_("return to the first screen (home page)"),
     ZBMainMenuCommand, {'M', 'm'}, {}, {"Home page", 2, 1, true}},
    {ZBK_OPTIONS, "OPTIONS", N_("display and change option settings"),
     ZBOptionsCommand, {'O', 'o'}, {}, {"Set Options", 25, 1, true}},
    {ZBK_INDEX_SEARCH, "INDEX_SEARCH", N_("allow searching of an index"),
     ZBIndexSearchCommand, {'S', 's'}, {}, {"Search index", 24, 1, true}},
    {ZBK_WHEREIS, "WHEREIS", N_("search within the current document"),
     ZBWhereisCommand, {'/'}, {}, {"Search", 15, 1, true}},
    {ZBK_PREV, "PREV", N_("search for the previous occurrence"), ZBPrevCommand, {'N'}},
    {ZBK_NEXT, "NEXT", N_("search for the next occurrence"), ZBNextCommand, {'n'}},
    {ZBK_COMMENT, "COMMENT", N_("send a comment to the author of the current document"), ZBCommentCommand, {'c'}},
    {ZBK_EDIT, "EDIT", N_("edit the current document or a form's textarea"),
     ZBEditCommand, {'e'}, {}, {}, &restriction::editor, N_("The 'e'dit command is currently disabled.")},
    {ZBK_INFO, "INFO", N_("display information on the current document and link"),
     ZBInfoCommand, {'='}, {}, {"Show info", 14, 0, true}},
    {ZBK_PRINT, "PRINT", N_("display choices for printing the current document"),
     ZBPrintCommand, {'P', 'p'}, {}, {"Print", 16, 1, true}},
    {ZBK_ADD_BOOKMARK, "ADD_BOOKMARK", N_("add to your personal bookmark list"), ZBAddBookmarkCommand, {'a'}},
    {ZBK_DEL_BOOKMARK, "DEL_BOOKMARK", N_("delete from your personal bookmark list"), ZBDelBookmarkCommand, {'R', 'r'}},
    {ZBK_VIEW_BOOKMARK, "VIEW_BOOKMARK", N_("view your personal bookmark list"),
     ZBViewBookmarkCommand, {'v'}, {}, {"Bookmarks", 21, 1, true}},
    {ZBK_VLINKS, "VLINKS", N_("list links visited during the current Zorbel session"), ZBVisitedLinksCommand, {'V'}},
    {ZBK_SHELL, "SHELL", N_("escape from the browser to the system"),
     ZBSpawnShellCommand, {'!'}, {}, {}, &restriction::shell, N_("Spawning is currently disabled.")},
    {ZBK_DOWNLOAD, "DOWNLOAD", N_("download the current link to your computer"),
     ZBDownloadKeyCommand, {'D', 'd'}, {}, {"Download", 27, 2}},
    {ZBK_TRACE_TOGGLE, "TRACE_TOGGLE", N_("toggle tracing of browser operations"), ZBTraceToggleCommand, {ctl('T')}},
    {ZBK_TRACE_LOG, "TRACE_LOG", N_("view trace log if started in the current session"), ZBTraceLogCommand, {';'}},
    {ZBK_IMAGE_TOGGLE, "IMAGE_TOGGLE", N_("toggle handling of all images as links"), ZBImageToggleCommand, {'*'}},
    {ZBK_INLINE_TOGGLE, "INLINE_TOGGLE", N_("toggle pseudo-ALTs for inlines with no ALT string"),
     ZBInlineToggleCommand, {'['}},
    {ZBK_HEAD, "HEAD", N_("send a HEAD request for the current document or link"), ZBHeadCommand, {']'}},
    {ZBK_DO_NOTHING, "DO_NOTHING", nullptr, ZBDoNothingCommand, {0, key::DO_NOTHING, key::F2 + 9}, {key::DO_NOTHING}},
    {ZBK_TOGGLE_HELP, "TOGGLE_HELP", N_("show other commands in the novice help menu"), ZBToggleHelpCommand},
    {ZBK_JUMP, "JUMP", N_("go directly to a target document or action"),
     ZBJumpCommand, {'J', 'j'}, {}, {}, &restriction::jump, N_("Jumping to a shortcut URL is disallowed!")},
    {ZBK_EDITMAP, "EDITMAP", N_("display the current edit-key map"), ZBEditmapCommand},
    {ZBK_KEYMAP, "KEYMAP", N_("display the current key map"), ZBKeymapCommand, {'K', 'k'}},
    {ZBK_LIST, "LIST", N_("list the references (links) in the current document"), ZBListCommand, {'L', 'l'}},
    {ZBK_TOOLBAR, "TOOLBAR", N_("go to Toolbar or Banner in the current document"), ZBToolbarCommand, {'#'}},
    {ZBK_HISTORICAL, "HISTORICAL", N_("toggle historical vs.  valid/minimal comment parsing"),
     ZBHistoricalCommand, {'\''}},
    {ZBK_MINIMAL, "MINIMAL", N_("toggle minimal vs.  valid comment parsing"), ZBMinimalCommand, {'`'}},
    {ZBK_SOFT_DQUOTES, "SOFT_DQUOTES", N_("toggle valid vs.  soft double-quote parsing"), ZBSoftDquotesCommand, {'"'}},
    {ZBK_RAW_TOGGLE, "RAW_TOGGLE", N_("toggle raw 8-bit translations or CJK mode ON or OFF"),
     ZBRawToggleCommand, {'@'}},
    {ZBK_COOKIE_JAR, "COOKIE_JAR", N_("examine the Cookie Jar"),
     ZBCookieJarCommand, {ctl('K')}, {}, {"Cookie jar", 22, 1, true}},
    {ZBK_F_LINK_NUM, "F_LINK_NUM", N_("invoke the 'Follow link (or page) number:' prompt"), ZBLinkNumberCommand, {'0'}},
    {ZBK_CLEAR_AUTH, "CLEAR_AUTH", N_("clear all authorization info for this session"), ZBClearAuthCommand, {'_'}},
    {ZBK_SWITCH_DTD, "SWITCH_DTD", N_("switch between two ways of parsing HTML"), ZBSwitchDTDCommand, {ctl('V')}},
    {ZBK_ELGOTO, "ELGOTO", N_("edit the current link's URL or ACTION and go to it"),
     ZBEditLinkAddressCommand, {'E'}, {}, {"Edit Link URL and load", 13, 2}},
    {ZBK_CHANGE_LINK, "CHANGE_LINK", N_("force reset of the current link on the page"), ZBChangeLinkCommand, {0x290}},
    {ZBK_DWIMEDIT, "DWIMEDIT", N_("use external editor for context-dependent purpose"), ZBDwimEditCommand},
    {ZBK_EDITTEXTAREA, "EDITTEXTAREA", N_("use an external editor to edit a form's textarea"),
     ZBExternalEditField, {}, {}, {}, &restriction::editor, N_("External editing is currently disabled.")},
    {ZBK_GROWTEXTAREA, "GROWTEXTAREA", N_("add 5 new blank lines to the bottom of a textarea"), ZBGrowTextAreaCommand},
    {ZBK_INSERTFILE, "INSERTFILE", N_("insert file into a textarea (just above cursorline)"), ZBInsertFileCommand},
    {ZBK_ADDRLIST, "ADDRLIST", N_("like LIST command, but always shows the links' URLs"), ZBAddressListCommand, {'A'}},
    {ZBK_DIRED_MENU, "DIRED_MENU", N_("display a full menu of file operations"),
     ZBDiredMenuCommand, {'F', 'f'}, {'F', 'f'}},
    {ZBK_CREATE, "CREATE", N_("create a new file or directory"), ZBDiredCreateCommand, {}, {'c'}},
    {ZBK_REMOVE, "REMOVE", N_("remove a file or directory"), ZBDiredRemoveCommand, {}, {'R', 'r'}},
    {ZBK_MODIFY, "MODIFY", N_("modify the name or location of a file or directory"),
     ZBDiredModifyCommand, {}, {'M', 'm'}},
    {ZBK_TAG_LINK, "TAG_LINK", N_("tag a file or directory for later action"),
     ZBTagLinkCommand, {'T', 't'}, {'.', 'T', 't'}},
    {ZBK_UPLOAD, "UPLOAD", N_("upload from your computer to the current directory"), ZBUploadCommand, {}, {'U', 'u'}},
    {ZBK_INSTALL, "INSTALL", N_("install file or tagged files into a system area"), ZBUnmappedCommand},
    {ZBK_CHANGE_CENTER, "CHANGE_CENTER", N_("toggle center alignment in HTML TABLE"),
     ZBChangeCenterCommand, {ctl('Q')}},
    {ZBK_CHDIR, "CHDIR", N_("change current directory"), ZBChdirCommand, {'C'}, {'C'}},
    {ZBK_PWD, "PWD", N_("print current directory"), ZBPwdCommand},
    {ZBK_SHIFT_LEFT, "SHIFT_LEFT", N_("shift the screen left"), ZBShiftLeftCommand, {'{'}},
    {ZBK_SHIFT_RIGHT, "SHIFT_RIGHT", N_("shift the screen right"), ZBShiftRightCommand, {'}'}},
    {ZBK_LINEWRAP_TOGGLE, "LINEWRAP_TOGGLE", N_("toggle linewrap on/off"), ZBLinewrapToggleCommand, {'|'}},
    {ZBK_PASTE_URL, "PASTE_URL", N_("Goto the URL in the clipboard"), ZBPasteURLCommand},
    {ZBK_TO_CLIPBOARD, "TO_CLIPBOARD", N_("link's URL to Clip Board"), ZBToClipboardCommand, {ctl('S')}},
    {ZBK_CACHE_JAR, "CACHE_JAR", N_("examine list of cached documents"),
     ZBCacheJarCommand, {ctl('X')}, {}, {"Cache jar", 23, 1, true}},
    // clang-format on
};
// Ties the table to the command codes: a new code needs a row and a new row needs a code.
// `commandOf` relies on it, as it checks a code against ZBCommandCount and then indexes this
// array.
static_assert(std::size(commands) == ZBCommandCount);

// Adds up the default keys of one map. The parameter is a pointer to member, so the same loop
// serves `keys` and `dired_keys`.
constexpr size_t boundKeys(ZBDefaultKeys Command::*keys)
{
    size_t count = 0;
    // Rows without default keys add 0. The key 0 of DO_NOTHING is counted like any other, so that
    // row contributes 3 to the general map.
    for (const Command &command : commands)
        count += (command.*keys).size();
    return count;
}
// Fixed totals make a lost or added binding stop the build, so a deliberate change of the keys
// must change the number as well. The 15 of the directory editor's map are NEXT_DOC 1, DO_NOTHING
// 1, DIRED_MENU 2, CREATE 1, REMOVE 2, MODIFY 2, TAG_LINK 3, UPLOAD 2 and CHDIR 1.
static_assert(boundKeys(&Command::keys) == 131 && boundKeys(&Command::dired_keys) == 15);

/// No key is a default key of two commands, in either map, and no two commands share a mouse-menu place.
constexpr bool eachKeyOnce(ZBDefaultKeys Command::*keys)
{
    // One flag for each slot of a key map. Slots are shifted by one against the keys, so key -1
    // uses slot 0 and key 0 uses slot 1.
    std::array<bool, ZBKeyMapSlots> seen{};
    for (const Command &command : commands)
        for (int key : command.*keys) {
            // The range is tested before the array is read, so a key outside the map gives a plain
            // false instead of an index out of bounds. A key listed twice within one row fails
            // here too.
            if (key < -1 || key > ZBKeyMax || seen[key + 1])
                return false;
            seen[key + 1] = true;
        }
    return true;
}
// Checks range and uniqueness only. A gap between the places would pass, although the present
// entries fill 1 to 27 without one.
constexpr bool eachMenuPlaceOnce()
{
    // One element more than there are rows, so that places, which count from 1, can be used as the
    // index directly; element 0 stays unused.
    std::array<bool, std::size(commands) + 1> seen{};
    for (const Command &command : commands) {
        int place = command.menu.place;
        // A row without a label is skipped before its place is judged; otherwise the many rows
        // with an empty menu entry would collide with one another.
        if (!command.menu.label)
            continue;
        // The upper bound is the number of rows, as there cannot be more entries than commands.
        // The test comes before the read of `seen` in the same condition, which keeps the index
        // valid.
        if (place < 1 || place > static_cast<int>(std::size(commands)) || seen[place])
            return false;
        seen[place] = true;
    }
    return true;
}
// Both key maps are checked, each by itself. Binding an additional command to 'q', for instance,
// stops the build until QUIT gives the key up.
static_assert(eachKeyOnce(&Command::keys) && eachKeyOnce(&Command::dired_keys) && eachMenuPlaceOnce());

// Compares each row's code with its index. A row inserted in the wrong place would shift the rows
// after it, and a key would then run its neighbour's handler.
constexpr bool inCodeOrder()
{
    for (size_t code = 0; code < std::size(commands); ++code)
        if (ZBCodeOf(commands[code].code) != static_cast<int>(code))
            return false;
    return true;
}
// `commandOf` can index by code, with no search, only because this holds.
static_assert(inCodeOrder());

// The part of the table that other code may see, built at compile time: code, name, description,
// keys and menu entry. Handlers and restrictions are left out, so they are used only through the
// functions below.
constexpr auto names = [] {
    std::array<ZBCommandRow, std::size(commands)> rows{};
    // Copies row by row at the same index, so the order by code holds for these rows as well.
    for (size_t code = 0; code < rows.size(); ++code)
        rows[code] = {commands[code].code, commands[code].name,       commands[code].description,
                      commands[code].keys, commands[code].dired_keys, commands[code].menu};
    return rows;
}();

// The row of a code, or null when the code lies outside 0 to ZBCommandCount - 1. Callers have to
// test for null before they use the row.
const Command *commandOf(ZBCommand command)
{
    int code = ZBCodeOf(command);
    // Both bounds are needed: the code is a signed int, and a negative one would otherwise read in
    // front of the table.
    return code >= 0 && code < ZBCommandCount ? &commands[code] : nullptr;
}

} // namespace

// The span refers to a constant that lives as long as the program, so callers may keep it.
// Descriptions in it are untranslated, and null for commands that the key-map page does not show.
std::span<const ZBCommandRow> ZBCommandRows() { return names; }

// Null for a code without a row. The handler is returned without a look at the row's restriction;
// that test is made only in ZBRunCommand.
ZBCommandHandler ZBFindCommand(ZBCommand code)
{
    const Command *command = commandOf(code);
    return command ? command->run : nullptr;
}

// Runs the command and then whatever command its handler returns, until one returns
// ZBNoFurtherCommand or ZBKeepMessage or sets `state.done`. Returns ZBKeepMessage only if that was
// the last code, and ZBNoFurtherCommand in every other case.
ZBCommand ZBRunCommand(ZBLoopState &state, ZBCommand code)
{
    // A handler hands on at most a few commands; the bound keeps a faulty table from looping.
    state.request.reload_charset = -1;
    // The two closing codes are tested before the lookup, so they are not reported as unknown
    // commands. With `state.done` already set nothing runs, and after 8 steps a code still pending
    // is dropped without a message.
    for (int step = 0; step < 8 && code != ZBNoFurtherCommand && code != ZBKeepMessage && !state.done; ++step) {
        // Set anew at each step, so it names the command now running and not the one the key gave.
        // For INFO on the information page it is ZBK_INFO first and ZBK_PREV_DOC in the second
        // step.
        state.cmd = code;
        const Command *command = commandOf(code);
        // Unlike a refusal, this message is shown each time, also for a key that is held down.
        if (!command) {
            ZB_TRACE("Handling key as %s\n", "unknown");
            ZBShowInfo(_("Unknown or ambiguous command"));
            return ZBNoFurtherCommand;
        }
        // Tested inside the loop, so a command handed on by another handler is refused just like
        // one given by its key. The row holds a pointer, so the restriction's value at this moment
        // counts.
        if (command->restricted && *command->restricted) {
            ZBUserMessageOnce(state, command->refusal);
            return ZBNoFurtherCommand;
        }
        code = command->run(state);
    }
    // A loop that ended through `state.done` or the step limit may leave an ordinary command code
    // behind; it is turned into ZBNoFurtherCommand so that the caller does not take it for more
    // work.
    return code == ZBKeepMessage ? ZBKeepMessage : ZBNoFurtherCommand;
}

// True on the first call for a key, false while the same key repeats. The call has an effect: it
// records the key as answered, so a second call in the same turn is false and should not be made
// just to look.
bool ZBKeyNotYetAnswered(ZBLoopState &state)
{
    if (state.key == state.old_key)
        return false;
    // With `old_key` 'j' and `key` 'a', the first call stores 'a' and is true; the next call with
    // 'a' is false until one of the two values changes.
    state.old_key = state.key;
    return true;
}

// Shows a message once for a held key. Since it marks the key as answered, a second message for
// the same key is not shown, even if its text differs.
void ZBUserMessageOnce(ZBLoopState &state, const char *message)
{
    if (!ZBKeyNotYetAnswered(state))
        return;
    // The translation happens here, so callers pass the original English text, as the table's
    // `refusal` entries do.
    ZBShowUserMsg(_(message));
}
