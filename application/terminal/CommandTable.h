/// The codes of the browser's commands, and the lookups of their rows (name, description, default keys and mouse-menu
/// entry), which configuration, the command prompt, the key maps, the mouse menu and the key-map page use. The rows
/// themselves stand, one for each command with its handler, in the main loop's table, which gives them to these
/// lookups at start.
#pragma once

#include "base/HTList.h"

#include <array>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

/// A browser command; the values are the codes that key values and stored bindings carry.
enum class ZBCommand : int {
    ZBK_UNMAPPED = 0,
    ZBK_COMMAND = 1,
    ZBK_1 = 2,
    ZBK_2 = 3,
    ZBK_3 = 4,
    ZBK_4 = 5,
    ZBK_5 = 6,
    ZBK_6 = 7,
    ZBK_7 = 8,
    ZBK_8 = 9,
    ZBK_9 = 10,
    ZBK_SOURCE = 11,
    ZBK_RELOAD = 12,
    ZBK_QUIT = 13,
    ZBK_ABORT = 14,
    ZBK_NEXT_PAGE = 15,
    ZBK_PREV_PAGE = 16,
    ZBK_UP_TWO = 17,
    ZBK_DOWN_TWO = 18,
    ZBK_UP_HALF = 19,
    ZBK_DOWN_HALF = 20,
    ZBK_REFRESH = 21,
    ZBK_HOME = 22,
    ZBK_END = 23,
    ZBK_FIRST_LINK = 24,
    ZBK_LAST_LINK = 25,
    ZBK_PREV_LINK = 26,
    ZBK_NEXT_LINK = 27,
    ZBK_LPOS_PREV_LINK = 28,
    ZBK_LPOS_NEXT_LINK = 29,
    ZBK_FASTBACKW_LINK = 30,
    ZBK_FASTFORW_LINK = 31,
    ZBK_UP_LINK = 32,
    ZBK_DOWN_LINK = 33,
    ZBK_RIGHT_LINK = 34,
    ZBK_LEFT_LINK = 35,
    ZBK_HISTORY = 36,
    ZBK_PREV_DOC = 37,
    ZBK_NEXT_DOC = 38,
    ZBK_ACTIVATE = 39,
    ZBK_MOUSE_SUBMIT = 40,
    ZBK_SUBMIT = 41,
    ZBK_RESET = 42,
    ZBK_GOTO = 43,
    ZBK_ECGOTO = 44,
    ZBK_HELP = 45,
    ZBK_DWIMHELP = 46,
    ZBK_INDEX = 47,
    ZBK_NOCACHE = 48,
    ZBK_INTERRUPT = 49,
    ZBK_MAIN_MENU = 50,
    ZBK_OPTIONS = 51,
    ZBK_INDEX_SEARCH = 52,
    ZBK_WHEREIS = 53,
    ZBK_PREV = 54,
    ZBK_NEXT = 55,
    ZBK_COMMENT = 56,
    ZBK_EDIT = 57,
    ZBK_INFO = 58,
    ZBK_PRINT = 59,
    ZBK_ADD_BOOKMARK = 60,
    ZBK_DEL_BOOKMARK = 61,
    ZBK_VIEW_BOOKMARK = 62,
    ZBK_VLINKS = 63,
    ZBK_SHELL = 64,
    ZBK_DOWNLOAD = 65,
    ZBK_TRACE_TOGGLE = 66,
    ZBK_TRACE_LOG = 67,
    ZBK_IMAGE_TOGGLE = 68,
    ZBK_INLINE_TOGGLE = 69,
    ZBK_HEAD = 70,
    ZBK_DO_NOTHING = 71,
    ZBK_TOGGLE_HELP = 72,
    ZBK_JUMP = 73,
    ZBK_EDITMAP = 74,
    ZBK_KEYMAP = 75,
    ZBK_LIST = 76,
    ZBK_TOOLBAR = 77,
    ZBK_HISTORICAL = 78,
    ZBK_MINIMAL = 79,
    ZBK_SOFT_DQUOTES = 80,
    ZBK_RAW_TOGGLE = 81,
    ZBK_COOKIE_JAR = 82,
    ZBK_F_LINK_NUM = 83,
    ZBK_CLEAR_AUTH = 84,
    ZBK_SWITCH_DTD = 85,
    ZBK_ELGOTO = 86,
    ZBK_CHANGE_LINK = 87,
    ZBK_DWIMEDIT = 88,
    ZBK_EDITTEXTAREA = 89,
    ZBK_GROWTEXTAREA = 90,
    ZBK_INSERTFILE = 91,
    ZBK_ADDRLIST = 92,
    ZBK_DIRED_MENU = 93,
    ZBK_CREATE = 94,
    ZBK_REMOVE = 95,
    ZBK_MODIFY = 96,
    ZBK_TAG_LINK = 97,
    ZBK_UPLOAD = 98,
    ZBK_INSTALL = 99,
    ZBK_CHANGE_CENTER = 100,
    ZBK_CHDIR = 101,
    ZBK_PWD = 102,
    ZBK_SHIFT_LEFT = 103,
    ZBK_SHIFT_RIGHT = 104,
    ZBK_LINEWRAP_TOGGLE = 105,
    ZBK_PASTE_URL = 106,
    ZBK_TO_CLIPBOARD = 107,
    ZBK_CACHE_JAR = 108,
};
using enum ZBCommand;
constexpr int ZBCommandCount = 109;

/// The code that key values and the key maps carry for a command, and back (a code is not checked).
constexpr int ZBCodeOf(ZBCommand command) { return static_cast<int>(command); }
constexpr ZBCommand ZBCommandOfCode(int code) { return static_cast<ZBCommand>(code); }
/// The digit of the commands 1 to 9, else 0.
constexpr int ZBDigitOfCommand(ZBCommand command)
{
    return command >= ZBK_1 && command <= ZBK_9 ? ZBCodeOf(command) - ZBCodeOf(ZBK_1) + 1 : 0;
}

/// The keys that a command is bound to before configuration: at most five.
class ZBDefaultKeys {
public:
    constexpr ZBDefaultKeys() = default;
    constexpr ZBDefaultKeys(std::initializer_list<int> keys)
    {
        for (int key : keys)
            keys_[count_++] = key;
    }
    constexpr const int *begin() const { return keys_.data(); }
    constexpr const int *end() const { return keys_.data() + count_; }
    constexpr size_t size() const { return count_; }

private:
    std::array<int, 5> keys_{};
    size_t count_ = 0;
};

/// Where a command stands in the mouse menu; a null label keeps it out.
struct ZBMenuEntry {
    const char *label = nullptr;
    /// The entry's place from the top, from 1.
    int place = 0;
    /// 1 hidden when the click was on a link, 2 when it was not.
    int hidden_when = 0;
    /// Chosen while a form field is edited, the command leaves the field.
    bool leaves_field = false;
};

struct ZBCommandRow {
    ZBCommand code;
    const char *name;
    /// Untranslated; null for the commands that are not shown (UNMAPPED, the digits, DO_NOTHING).
    const char *description;
    /// The command's keys in the key map, and in the directory editor's override map.
    ZBDefaultKeys keys;
    ZBDefaultKeys dired_keys;
    ZBMenuEntry menu;
};

/// Takes the rows that the lookups search, one for each code at the place of its code; the main loop's table gives
/// them once at start, before configuration is read.
void ZBUseCommandRows(std::span<const ZBCommandRow> rows);
/// Every row, at the place of its code.
std::span<const ZBCommandRow> ZBAllCommandRows();
/// The row of a code; null for 0 and for unknown codes.
const ZBCommandRow *ZBCommandByCode(ZBCommand code);
/// The row whose name equals `name` ignoring case, else the only row whose name starts with it; null when empty,
/// unknown or ambiguous.
const ZBCommandRow *ZBCommandByName(std::string_view name);
/// The code of `ZBCommandByName`, or -1.
int ZBCommandCodeByName(std::string_view name);
/// The names of the commands that have a description, newest last added (CACHE_JAR first). Built once; the prompt
/// editor keeps adding to it as its recall list of command names.
HTList<std::string> &ZBCommandNameList();
/// Frees the command-name list (at exit).
void ZBFreeCommandNameList();
