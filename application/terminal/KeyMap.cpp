#include "application/terminal/KeyMap.h"

#include "application/terminal/EditKeyMaps.h"
#include "application/terminal/GeneratedPage.h"
#include "application/terminal/KeyCodes.h"
#include "application/terminal/KeyDescriptions.h"
#include "application/terminal/KeyInput.h"
#include "application/terminal/KeyNames.h"
#include "application/terminal/Settings.h"
#include "base/Ascii.h"
#include "base/Trace.h"
#include "base/Translate.h"
#include "charsets/PageWriter.h"
#include "library/Settings.h"

#include <algorithm>
#include <array>
#include <span>
#include <vector>

namespace {

struct Binding {
    int key;
    int command;
};

constexpr int ctl(char c) { return ZBKeyControl(c); }

// clang-format off
constexpr Binding defaultBindings[] = {
    {0, ZBK_DO_NOTHING}, {ctl('A'), ZBK_HOME}, {ctl('B'), ZBK_PREV_PAGE}, {ctl('D'), ZBK_ABORT},
    {ctl('E'), ZBK_END}, {ctl('F'), ZBK_NEXT_PAGE}, {ctl('H'), ZBK_HISTORY}, {'\t', ZBK_FASTFORW_LINK},
    {ctl('J'), ZBK_ACTIVATE}, {ctl('K'), ZBK_COOKIE_JAR}, {ctl('L'), ZBK_REFRESH}, {'\r', ZBK_ACTIVATE},
    {ctl('N'), ZBK_DOWN_TWO}, {ctl('P'), ZBK_UP_TWO}, {ctl('Q'), ZBK_CHANGE_CENTER}, {ctl('R'), ZBK_RELOAD},
    {ctl('S'), ZBK_TO_CLIPBOARD}, {ctl('T'), ZBK_TRACE_TOGGLE}, {ctl('U'), ZBK_NEXT_DOC}, {ctl('V'), ZBK_SWITCH_DTD},
    {ctl('W'), ZBK_REFRESH}, {ctl('X'), ZBK_CACHE_JAR}, {ctl('Z'), ZBK_UNMAPPED},
    {' ', ZBK_NEXT_PAGE}, {'!', ZBK_SHELL}, {'"', ZBK_SOFT_DQUOTES}, {'#', ZBK_TOOLBAR}, {'$', ZBK_LAST_LINK},
    {'\'', ZBK_HISTORICAL}, {'(', ZBK_UP_HALF}, {')', ZBK_DOWN_HALF}, {'*', ZBK_IMAGE_TOGGLE}, {'+', ZBK_NEXT_PAGE},
    {',', ZBK_UNMAPPED}, {'-', ZBK_PREV_PAGE}, {'.', ZBK_UNMAPPED}, {'/', ZBK_WHEREIS}, {'0', ZBK_F_LINK_NUM},
    {'1', ZBK_1}, {'2', ZBK_2}, {'3', ZBK_3}, {'4', ZBK_4}, {'5', ZBK_5}, {'6', ZBK_6}, {'7', ZBK_7}, {'8', ZBK_8},
    {'9', ZBK_9}, {':', ZBK_COMMAND}, {';', ZBK_TRACE_LOG}, {'<', ZBK_UP_LINK}, {'=', ZBK_INFO}, {'>', ZBK_DOWN_LINK},
    {'?', ZBK_HELP}, {'@', ZBK_RAW_TOGGLE},
    {'A', ZBK_ADDRLIST}, {'B', ZBK_PREV_PAGE}, {'C', ZBK_CHDIR}, {'D', ZBK_DOWNLOAD}, {'E', ZBK_ELGOTO},
    {'F', ZBK_DIRED_MENU}, {'G', ZBK_ECGOTO}, {'H', ZBK_HELP}, {'I', ZBK_INDEX}, {'J', ZBK_JUMP}, {'K', ZBK_KEYMAP},
    {'L', ZBK_LIST}, {'M', ZBK_MAIN_MENU}, {'N', ZBK_PREV}, {'O', ZBK_OPTIONS}, {'P', ZBK_PRINT},
    {'Q', ZBK_ABORT}, {'R', ZBK_DEL_BOOKMARK}, {'S', ZBK_INDEX_SEARCH}, {'T', ZBK_TAG_LINK}, {'U', ZBK_PREV_DOC},
    {'V', ZBK_VLINKS}, {'X', ZBK_NOCACHE}, {'Z', ZBK_INTERRUPT}, {'[', ZBK_INLINE_TOGGLE}, {'\\', ZBK_SOURCE},
    {']', ZBK_HEAD}, {'^', ZBK_FIRST_LINK}, {'_', ZBK_CLEAR_AUTH}, {'`', ZBK_MINIMAL},
    {'a', ZBK_ADD_BOOKMARK}, {'b', ZBK_PREV_PAGE}, {'c', ZBK_COMMENT}, {'d', ZBK_DOWNLOAD}, {'e', ZBK_EDIT},
    {'f', ZBK_DIRED_MENU}, {'g', ZBK_GOTO}, {'h', ZBK_HELP}, {'i', ZBK_INDEX}, {'j', ZBK_JUMP}, {'k', ZBK_KEYMAP},
    {'l', ZBK_LIST}, {'m', ZBK_MAIN_MENU}, {'n', ZBK_NEXT}, {'o', ZBK_OPTIONS}, {'p', ZBK_PRINT}, {'q', ZBK_QUIT},
    {'r', ZBK_DEL_BOOKMARK}, {'s', ZBK_INDEX_SEARCH}, {'t', ZBK_TAG_LINK}, {'u', ZBK_PREV_DOC},
    {'v', ZBK_VIEW_BOOKMARK}, {'x', ZBK_NOCACHE}, {'z', ZBK_INTERRUPT}, {'{', ZBK_SHIFT_LEFT},
    {'|', ZBK_LINEWRAP_TOGGLE}, {'}', ZBK_SHIFT_RIGHT}, {'~', ZBK_UNMAPPED}, {127, ZBK_HISTORY},
    {key::UPARROW, ZBK_PREV_LINK}, {key::DNARROW, ZBK_NEXT_LINK}, {key::RTARROW, ZBK_ACTIVATE},
    {key::LTARROW, ZBK_PREV_DOC}, {key::PGDOWN, ZBK_NEXT_PAGE}, {key::PGUP, ZBK_PREV_PAGE}, {key::HOME, ZBK_HOME},
    {key::END, ZBK_END}, {key::F1, ZBK_DWIMHELP}, {key::DO_KEY, ZBK_ACTIVATE}, {key::FIND_KEY, ZBK_HOME},
    {key::SELECT_KEY, ZBK_END}, {key::INSERT_KEY, ZBK_UP_TWO}, {key::REMOVE_KEY, ZBK_DOWN_TWO},
    {key::DO_NOTHING, ZBK_DO_NOTHING}, {key::BACKTAB_KEY, ZBK_FASTBACKW_LINK}, {key::F2 + 9, ZBK_DO_NOTHING},
    {0x290, ZBK_CHANGE_LINK},
};
constexpr Binding overrideBindings[] = {
    {ctl('U'), ZBK_NEXT_DOC}, {'.', ZBK_TAG_LINK}, {'C', ZBK_CHDIR}, {'F', ZBK_DIRED_MENU}, {'M', ZBK_MODIFY},
    {'R', ZBK_REMOVE}, {'T', ZBK_TAG_LINK}, {'U', ZBK_UPLOAD}, {'c', ZBK_CREATE}, {'f', ZBK_DIRED_MENU},
    {'m', ZBK_MODIFY}, {'r', ZBK_REMOVE}, {'t', ZBK_TAG_LINK}, {'u', ZBK_UPLOAD}, {key::DO_NOTHING, ZBK_DO_NOTHING},
};
// clang-format on
static_assert(std::size(defaultBindings) == 131 && std::size(overrideBindings) == 15);

using KeyMapArray = std::array<short, ZBKeyMapSlots>;

struct RemapEntry {
    int key;
    short command;
    short saved;
};

struct RemapSet {
    std::vector<RemapEntry> entries;
    bool on = false;
};

/// The key maps and the remap sets, for the life of the program.
struct KeyMapState {
    KeyMapArray keymap{};
    /// The directory editor's keys, which come first while directory editing is on.
    KeyMapArray overrides{};
    RemapSet viKeys{{{'h', ZBK_PREV_DOC, 0}, {'j', ZBK_NEXT_LINK, 0}, {'k', ZBK_PREV_LINK, 0}, {'l', ZBK_ACTIVATE, 0}}};
    RemapSet emacsKeys{{{ctl('B'), ZBK_PREV_DOC, 0},
                        {ctl('N'), ZBK_NEXT_LINK, 0},
                        {ctl('P'), ZBK_PREV_LINK, 0},
                        {ctl('F'), ZBK_ACTIVATE, 0}}};
    RemapSet numberArrows{{{'1', ZBK_END, 0},
                           {'2', ZBK_NEXT_LINK, 0},
                           {'3', ZBK_NEXT_PAGE, 0},
                           {'4', ZBK_PREV_DOC, 0},
                           {'5', ZBK_DO_NOTHING, 0},
                           {'6', ZBK_ACTIVATE, 0},
                           {'7', ZBK_HOME, 0},
                           {'8', ZBK_PREV_LINK, 0},
                           {'9', ZBK_PREV_PAGE, 0}}};
    /// Directory editing is on: the override map comes first.
    bool dired_mode = false;
    /// The key-map page shows the directory editor's keys.
    bool keymap_page_dired = false;
};
KeyMapState state;

void loadBindings(KeyMapArray &map, std::span<const Binding> bindings)
{
    map.fill(0);
    for (const Binding &binding : bindings)
        map[binding.key + 1] = static_cast<short>(binding.command);
}

// A set that is already on keeps what it saved the first time, so that resetting restores the user's bindings.
void setRemap(RemapSet &set)
{
    if (set.on)
        return;
    for (RemapEntry &entry : set.entries) {
        entry.saved = state.keymap[entry.key + 1];
        state.keymap[entry.key + 1] = entry.command;
    }
    set.on = true;
}

void resetRemap(RemapSet &set)
{
    if (!set.on)
        return;
    for (const RemapEntry &entry : set.entries)
        state.keymap[entry.key + 1] = entry.saved;
    set.on = false;
}

bool overridesApply(bool dired) { return dired && !restriction::dired_support; }
bool overridesApply() { return overridesApply(state.dired_mode); }

/// The command of a plain key, the override map first while directory editing (`dired`) is on.
int entryOf(int key, bool dired)
{
    if (key < -1 || key > ZBKeyMax)
        return 0;
    if (overridesApply(dired) && state.overrides[key + 1] != 0)
        return state.overrides[key + 1];
    return state.keymap[key + 1];
}
int entryOf(int key) { return entryOf(key, state.dired_mode); }

} // namespace

void ZBSetDiredMode(bool on) { state.dired_mode = on; }
bool ZBInDiredMode() { return state.dired_mode; }
void ZBShowDiredKeysOnKeymapPage(bool dired) { state.keymap_page_dired = dired; }

void ZBinitKeymap()
{
    ZB_TRACE("ZBinitKeymap\n");
    loadBindings(state.keymap, defaultBindings);
    loadBindings(state.overrides, overrideBindings);
}

int ZBKeymapEntry(int key) { return key < -1 || key > ZBKeyMax ? 0 : state.keymap[key + 1]; }

int ZBCommandOfKey(int key)
{
    if (key == -1)
        return state.keymap[0];
    if (key & (ZBKeyCommand | ZBKeyCommandAction)) {
        int code = key & 0xff;
        return code < ZBCommandCount ? code : 0;
    }
    return entryOf(key & 0x7ff);
}

bool ZBSetKeymapEntry(int key, int code, bool for_overrides)
{
    if (key < 0 || key > ZBKeyMax || code < 0 || code >= ZBCommandCount)
        return false;
    (for_overrides ? state.overrides : state.keymap)[key + 1] = static_cast<short>(code);
    return true;
}

int ZBRemapKey(std::string_view key, std::string_view command, bool for_overrides)
{
    int value = ZBKeyCodeByName(key);
    const ZBCommandRow *row = ZBCommandByName(command);
    if (!row || !ZBSetKeymapEntry(value, row->code, for_overrides))
        return 0;
    return value == 0 ? row->code | ZBKeyCommand : value;
}

int ZBFirstKeyForCommand(int code)
{
    for (int key = 0; key <= ZBKeyMax; ++key)
        if (state.keymap[key + 1] == code)
            return key;
    return -1;
}

bool ZBKeyIsCommand(int key, int code)
{
    if (key > ZBKeyMax || key < -1 || isAsciiAlnum(key))
        return false;
    return state.keymap[key + 1] == code;
}

std::string ZBFirstKeyName(int code)
{
    int key = ZBFirstKeyForCommand(code);
    return key < 0 ? std::string() : ZBKeyName(key, true);
}

std::optional<std::string> ZBQuoteKeyName(int key, int second)
{
    if (key < 0)
        return std::nullopt;
    std::string name = ZBKeyName(key, true);
    bool quoted = name.size() == 1 && name != "'";
    std::string result = quoted ? "'" + name : name;
    if (second >= 0) {
        std::string next = ZBKeyName(second, true);
        if (next.empty())
            return std::nullopt;
        bool shortNext = next.size() < 3 || next.starts_with('<');
        bool shortFirst = result.size() < 3 || result.ends_with('>');
        if (!(shortNext && shortFirst))
            result += ' ';
        result += next;
    }
    if (quoted)
        result += '\'';
    return result;
}

std::optional<std::string> ZBPreferredKeyName(int code, int mode)
{
    if (mode == 2) {
        int prefix = -1;
        int key = ZBEditKeyForCommand(code, prefix);
        if (key >= 0)
            return prefix >= 0 ? ZBQuoteKeyName(prefix, key & 0x7ff) : ZBQuoteKeyName(key & 0x7ff);
    }
    int key = ZBFirstKeyInHelpOrder([code](int candidate) {
        if (overridesApply() && candidate <= ZBKeyMax && state.overrides[candidate + 1] == code)
            return true;
        return candidate <= ZBKeyMax && state.keymap[candidate + 1] == code;
    });
    if (key < 0)
        return std::nullopt;
    if (mode == 2)
        return ZBQuoteKeyName(ZBEditKeyForAction(ZBE_ZKCMD), key);
    return ZBQuoteKeyName(key);
}

bool ZBKeyIsInterrupt(int key) { return ZBCommandOfKey(key) == ZBK_INTERRUPT; }

void ZBSetViKeys() { setRemap(state.viKeys); }
void ZBResetViKeys() { resetRemap(state.viKeys); }
void ZBSetEmacsKeys() { setRemap(state.emacsKeys); }
void ZBResetEmacsKeys() { resetRemap(state.emacsKeys); }
void ZBSetNumberArrows() { setRemap(state.numberArrows); }
void ZBResetNumberArrows() { resetRemap(state.numberArrows); }

TransferCommand ZBTransferCommandOfKey(int key)
{
    if (key == 3 || key == 7)
        return TransferCommand::Interrupt;
    switch (ZBCommandOfKey(key)) {
    case ZBK_INTERRUPT: return TransferCommand::Interrupt;
    case ZBK_TRACE_TOGGLE: return TransferCommand::TraceToggle;
    case ZBK_TO_CLIPBOARD: return TransferCommand::ToClipboard;
    case ZBK_NEXT_PAGE: return TransferCommand::NextPage;
    case ZBK_PREV_PAGE: return TransferCommand::PrevPage;
    case ZBK_UP_TWO: return TransferCommand::UpTwo;
    case ZBK_DOWN_TWO: return TransferCommand::DownTwo;
    case ZBK_UP_HALF: return TransferCommand::UpHalf;
    case ZBK_DOWN_HALF: return TransferCommand::DownHalf;
    case ZBK_REFRESH: return TransferCommand::Refresh;
    case ZBK_HOME: return TransferCommand::Home;
    case ZBK_END: return TransferCommand::End;
    case ZBK_FASTBACKW_LINK: return TransferCommand::FastBackwardLink;
    case ZBK_FASTFORW_LINK: return TransferCommand::FastForwardLink;
    case ZBK_WHEREIS: return TransferCommand::Whereis;
    case ZBK_PREV: return TransferCommand::PrevSearch;
    case ZBK_NEXT: return TransferCommand::NextSearch;
    default: return TransferCommand::None;
    }
}

TransferCommand ZBReadTransferCommand() { return ZBTransferCommandOfKey(ZBReadMainKey()); }

namespace {

/// One line of the key-map page, or nothing for a key that shows no command.
void keymapLine(PageWriter &page, int key, int code)
{
    const ZBCommandRow *row = ZBCommandByCode(code);
    if (!row || !row->description)
        return;
    std::string name = ZBKeyName(key, true);
    page.attribute(name);
    for (size_t shown = name.size(); shown < 11; ++shown)
        page.markup(" ");
    page.markup(" ");
    std::string command = row->name;
    command.resize(std::max<size_t>(command.size(), 13), ' ');
    page.text(command).markup(" ").text(_(row->description)).markup("\n");
}

} // namespace

std::string ZBKeymapPageText(bool dired, bool mouse)
{
    PageWriter page;
    page.markup("<html>\n<head>\n<title>").text(_("Current Key Map")).markup("</title>\n</head>\n<body>\n<pre>\n");
    for (int letter = 'a'; letter <= 'z'; ++letter) {
        int lower = entryOf(letter, dired);
        keymapLine(page, letter, lower);
        int upper = entryOf(letter - 32, dired);
        if (upper != lower)
            keymapLine(page, letter - 32, upper);
    }
    for (int key = 0; key <= ZBKeyMax; ++key) {
        if (isAsciiAlpha(key))
            continue;
        int code = entryOf(key, dired);
        if (code == ZBK_CHANGE_LINK && !mouse)
            continue;
        keymapLine(page, key, code);
    }
    page.markup("</pre>\n</body>\n</html>\n");
    return page.take();
}

HTLoadStatus ZBKeymapPage(std::string_view, HTParentAnchor *anchor, HTFormat format_out, HTStreamPtr sink,
                          LoadRequest &)
{
    return ZBLoadGeneratedPage(ZBKeymapPageText(state.keymap_page_dired, setting::use_mouse), anchor, format_out, sink);
}
