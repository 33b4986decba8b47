#include "application/terminal/CommandTable.h"

#include "base/Translate.h"
#include "base/ZBStrings.h"

#include <optional>
#include <strings.h>

namespace {

constexpr ZBCommandRow commands[] = {
    {ZBK_UNMAPPED, "UNMAPPED", nullptr},
    {ZBK_COMMAND, "COMMAND", N_("prompt for, execute a command")},
    {ZBK_1, "1", nullptr},
    {ZBK_2, "2", nullptr},
    {ZBK_3, "3", nullptr},
    {ZBK_4, "4", nullptr},
    {ZBK_5, "5", nullptr},
    {ZBK_6, "6", nullptr},
    {ZBK_7, "7", nullptr},
    {ZBK_8, "8", nullptr},
    {ZBK_9, "9", nullptr},
    {ZBK_SOURCE, "SOURCE", N_("toggle source/presentation for current document")},
    {ZBK_RELOAD, "RELOAD", N_("reload the current document")},
    {ZBK_QUIT, "QUIT", N_("quit the browser")},
    {ZBK_ABORT, "ABORT", N_("quit the browser unconditionally")},
    {ZBK_NEXT_PAGE, "NEXT_PAGE", N_("view the next page of the document")},
    {ZBK_PREV_PAGE, "PREV_PAGE", N_("view the previous page of the document")},
    {ZBK_UP_TWO, "UP_TWO", N_("go back two lines in the document")},
    {ZBK_DOWN_TWO, "DOWN_TWO", N_("go forward two lines in the document")},
    {ZBK_UP_HALF, "UP_HALF", N_("go back half a page in the document")},
    {ZBK_DOWN_HALF, "DOWN_HALF", N_("go forward half a page in the document")},
    {ZBK_REFRESH, "REFRESH", N_("refresh the screen to clear garbled text")},
    {ZBK_HOME, "HOME", N_("go to the beginning of the current document")},
    {ZBK_END, "END", N_("go to the end of the current document")},
    {ZBK_FIRST_LINK, "FIRST_LINK", N_("make the first link on the line current")},
    {ZBK_LAST_LINK, "LAST_LINK", N_("make the last link on the line current")},
    {ZBK_PREV_LINK, "PREV_LINK", N_("make the previous link current")},
    {ZBK_NEXT_LINK, "NEXT_LINK", N_("make the next link current")},
    {ZBK_LPOS_PREV_LINK, "LPOS_PREV_LINK", N_("make previous link current, same column for input")},
    {ZBK_LPOS_NEXT_LINK, "LPOS_NEXT_LINK", N_("make next link current, same column for input")},
    {ZBK_FASTBACKW_LINK, "FASTBACKW_LINK", N_("previous link or text area, only stops on links")},
    {ZBK_FASTFORW_LINK, "FASTFORW_LINK", N_("next link or text area, only stops on links")},
    {ZBK_UP_LINK, "UP_LINK", N_("move up the page to a previous link")},
    {ZBK_DOWN_LINK, "DOWN_LINK", N_("move down the page to another link")},
    {ZBK_RIGHT_LINK, "RIGHT_LINK", N_("move right to another link")},
    {ZBK_LEFT_LINK, "LEFT_LINK", N_("move left to a previous link")},
    {ZBK_HISTORY, "HISTORY", N_("display stack of currently-suspended documents")},
    {ZBK_PREV_DOC, "PREV_DOC", N_("go back to the previous document")},
    {ZBK_NEXT_DOC, "NEXT_DOC", N_("undo going back to the previous document")},
    {ZBK_ACTIVATE, "ACTIVATE", N_("go to the document given by the current link")},
    {ZBK_MOUSE_SUBMIT, "MOUSE_SUBMIT", N_("DO NOT MAP:  follow current link, submit")},
    {ZBK_SUBMIT, "SUBMIT", N_("prompt and submit form")},
    {ZBK_RESET, "RESET", N_("reset fields on current form")},
    {ZBK_GOTO, "GOTO", N_("go to a document given as a URL")},
    {ZBK_ECGOTO, "ECGOTO", N_("edit the current document's URL and go to it")},
    {ZBK_HELP, "HELP", N_("display help on using the browser")},
    {ZBK_DWIMHELP, "DWIMHELP", N_("display help page that may depend on context")},
    {ZBK_INDEX, "INDEX", N_("display an index of potentially useful documents")},
    {ZBK_NOCACHE, "NOCACHE", N_("force submission of form or link with no-cache")},
    {ZBK_INTERRUPT, "INTERRUPT", N_("interrupt network connection or transmission")},
    {ZBK_MAIN_MENU, "MAIN_MENU", N_("return to the first screen (home page)")},
    {ZBK_OPTIONS, "OPTIONS", N_("display and change option settings")},
    {ZBK_INDEX_SEARCH, "INDEX_SEARCH", N_("allow searching of an index")},
    {ZBK_WHEREIS, "WHEREIS", N_("search within the current document")},
    {ZBK_PREV, "PREV", N_("search for the previous occurrence")},
    {ZBK_NEXT, "NEXT", N_("search for the next occurrence")},
    {ZBK_COMMENT, "COMMENT", N_("send a comment to the author of the current document")},
    {ZBK_EDIT, "EDIT", N_("edit the current document or a form's textarea")},
    {ZBK_INFO, "INFO", N_("display information on the current document and link")},
    {ZBK_PRINT, "PRINT", N_("display choices for printing the current document")},
    {ZBK_ADD_BOOKMARK, "ADD_BOOKMARK", N_("add to your personal bookmark list")},
    {ZBK_DEL_BOOKMARK, "DEL_BOOKMARK", N_("delete from your personal bookmark list")},
    {ZBK_VIEW_BOOKMARK, "VIEW_BOOKMARK", N_("view your personal bookmark list")},
    {ZBK_VLINKS, "VLINKS", N_("list links visited during the current Zorbel session")},
    {ZBK_SHELL, "SHELL", N_("escape from the browser to the system")},
    {ZBK_DOWNLOAD, "DOWNLOAD", N_("download the current link to your computer")},
    {ZBK_TRACE_TOGGLE, "TRACE_TOGGLE", N_("toggle tracing of browser operations")},
    {ZBK_TRACE_LOG, "TRACE_LOG", N_("view trace log if started in the current session")},
    {ZBK_IMAGE_TOGGLE, "IMAGE_TOGGLE", N_("toggle handling of all images as links")},
    {ZBK_INLINE_TOGGLE, "INLINE_TOGGLE", N_("toggle pseudo-ALTs for inlines with no ALT string")},
    {ZBK_HEAD, "HEAD", N_("send a HEAD request for the current document or link")},
    {ZBK_DO_NOTHING, "DO_NOTHING", nullptr},
    {ZBK_TOGGLE_HELP, "TOGGLE_HELP", N_("show other commands in the novice help menu")},
    {ZBK_JUMP, "JUMP", N_("go directly to a target document or action")},
    {ZBK_EDITMAP, "EDITMAP", N_("display the current edit-key map")},
    {ZBK_KEYMAP, "KEYMAP", N_("display the current key map")},
    {ZBK_LIST, "LIST", N_("list the references (links) in the current document")},
    {ZBK_TOOLBAR, "TOOLBAR", N_("go to Toolbar or Banner in the current document")},
    {ZBK_HISTORICAL, "HISTORICAL", N_("toggle historical vs.  valid/minimal comment parsing")},
    {ZBK_MINIMAL, "MINIMAL", N_("toggle minimal vs.  valid comment parsing")},
    {ZBK_SOFT_DQUOTES, "SOFT_DQUOTES", N_("toggle valid vs.  soft double-quote parsing")},
    {ZBK_RAW_TOGGLE, "RAW_TOGGLE", N_("toggle raw 8-bit translations or CJK mode ON or OFF")},
    {ZBK_COOKIE_JAR, "COOKIE_JAR", N_("examine the Cookie Jar")},
    {ZBK_F_LINK_NUM, "F_LINK_NUM", N_("invoke the 'Follow link (or page) number:' prompt")},
    {ZBK_CLEAR_AUTH, "CLEAR_AUTH", N_("clear all authorization info for this session")},
    {ZBK_SWITCH_DTD, "SWITCH_DTD", N_("switch between two ways of parsing HTML")},
    {ZBK_ELGOTO, "ELGOTO", N_("edit the current link's URL or ACTION and go to it")},
    {ZBK_CHANGE_LINK, "CHANGE_LINK", N_("force reset of the current link on the page")},
    {ZBK_DWIMEDIT, "DWIMEDIT", N_("use external editor for context-dependent purpose")},
    {ZBK_EDITTEXTAREA, "EDITTEXTAREA", N_("use an external editor to edit a form's textarea")},
    {ZBK_GROWTEXTAREA, "GROWTEXTAREA", N_("add 5 new blank lines to the bottom of a textarea")},
    {ZBK_INSERTFILE, "INSERTFILE", N_("insert file into a textarea (just above cursorline)")},
    {ZBK_ADDRLIST, "ADDRLIST", N_("like LIST command, but always shows the links' URLs")},
    {ZBK_DIRED_MENU, "DIRED_MENU", N_("display a full menu of file operations")},
    {ZBK_CREATE, "CREATE", N_("create a new file or directory")},
    {ZBK_REMOVE, "REMOVE", N_("remove a file or directory")},
    {ZBK_MODIFY, "MODIFY", N_("modify the name or location of a file or directory")},
    {ZBK_TAG_LINK, "TAG_LINK", N_("tag a file or directory for later action")},
    {ZBK_UPLOAD, "UPLOAD", N_("upload from your computer to the current directory")},
    {ZBK_INSTALL, "INSTALL", N_("install file or tagged files into a system area")},
    {ZBK_CHANGE_CENTER, "CHANGE_CENTER", N_("toggle center alignment in HTML TABLE")},
    {ZBK_CHDIR, "CHDIR", N_("change current directory")},
    {ZBK_PWD, "PWD", N_("print current directory")},
    {ZBK_SHIFT_LEFT, "SHIFT_LEFT", N_("shift the screen left")},
    {ZBK_SHIFT_RIGHT, "SHIFT_RIGHT", N_("shift the screen right")},
    {ZBK_LINEWRAP_TOGGLE, "LINEWRAP_TOGGLE", N_("toggle linewrap on/off")},
    {ZBK_PASTE_URL, "PASTE_URL", N_("Goto the URL in the clipboard")},
    {ZBK_TO_CLIPBOARD, "TO_CLIPBOARD", N_("link's URL to Clip Board")},
    {ZBK_CACHE_JAR, "CACHE_JAR", N_("examine list of cached documents")},
};
static_assert(std::size(commands) == ZBCommandCount);

bool equalNoCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

std::optional<HTList<std::string>> nameList;

} // namespace

const ZBCommandRow *ZBCommandByCode(int code)
{
    if (code <= 0 || code >= ZBCommandCount)
        return nullptr;
    return &commands[code];
}

const ZBCommandRow *ZBCommandByName(std::string_view name)
{
    if (name.empty())
        return nullptr;
    const ZBCommandRow *prefixed = nullptr;
    int prefixes = 0;
    for (const ZBCommandRow &row : commands) {
        std::string_view rowName = row.name;
        if (equalNoCase(rowName, name))
            return &row;
        if (rowName.size() > name.size() && equalNoCase(rowName.substr(0, name.size()), name)) {
            prefixed = &row;
            ++prefixes;
        }
    }
    return prefixes == 1 ? prefixed : nullptr;
}

int ZBCommandCodeByName(std::string_view name)
{
    const ZBCommandRow *row = ZBCommandByName(name);
    return row ? row->code : -1;
}

HTList<std::string> &ZBCommandNameList()
{
    if (!nameList) {
        nameList.emplace();
        for (const ZBCommandRow &row : commands)
            if (row.description)
                nameList->addObject(row.name);
    }
    return *nameList;
}

void ZBFreeCommandNameList() { nameList.reset(); }
