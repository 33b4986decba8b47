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

constexpr int ctl(char c) { return ZBKeyControl(c); }

using KeyMapArray = std::array<ZBCommand, ZBKeyMapSlots>;

struct RemapEntry {
    int key;
    ZBCommand command;
    ZBCommand saved;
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
    RemapSet viKeys{{{'h', ZBK_PREV_DOC, ZBK_UNMAPPED},
                     {'j', ZBK_NEXT_LINK, ZBK_UNMAPPED},
                     {'k', ZBK_PREV_LINK, ZBK_UNMAPPED},
                     {'l', ZBK_ACTIVATE, ZBK_UNMAPPED}}};
    RemapSet emacsKeys{{{ctl('B'), ZBK_PREV_DOC, ZBK_UNMAPPED},
                        {ctl('N'), ZBK_NEXT_LINK, ZBK_UNMAPPED},
                        {ctl('P'), ZBK_PREV_LINK, ZBK_UNMAPPED},
                        {ctl('F'), ZBK_ACTIVATE, ZBK_UNMAPPED}}};
    RemapSet numberArrows{{{'1', ZBK_END, ZBK_UNMAPPED},
                           {'2', ZBK_NEXT_LINK, ZBK_UNMAPPED},
                           {'3', ZBK_NEXT_PAGE, ZBK_UNMAPPED},
                           {'4', ZBK_PREV_DOC, ZBK_UNMAPPED},
                           {'5', ZBK_DO_NOTHING, ZBK_UNMAPPED},
                           {'6', ZBK_ACTIVATE, ZBK_UNMAPPED},
                           {'7', ZBK_HOME, ZBK_UNMAPPED},
                           {'8', ZBK_PREV_LINK, ZBK_UNMAPPED},
                           {'9', ZBK_PREV_PAGE, ZBK_UNMAPPED}}};
    /// Directory editing is on: the override map comes first.
    bool dired_mode = false;
    /// The key-map page shows the directory editor's keys.
    bool keymap_page_dired = false;
};
KeyMapState state;

/// Fills a map with the default keys of every command: its keys in the key map, or its directory editor's keys.
void loadBindings(KeyMapArray &map, ZBDefaultKeys ZBCommandRow::*keys)
{
    map.fill(ZBK_UNMAPPED);
    for (const ZBCommandRow &row : ZBAllCommandRows())
        for (int key : row.*keys)
            map[key + 1] = row.code;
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
ZBCommand entryOf(int key, bool dired)
{
    if (key < -1 || key > ZBKeyMax)
        return ZBK_UNMAPPED;
    if (overridesApply(dired) && state.overrides[key + 1] != ZBK_UNMAPPED)
        return state.overrides[key + 1];
    return state.keymap[key + 1];
}
ZBCommand entryOf(int key) { return entryOf(key, state.dired_mode); }

} // namespace

void ZBSetDiredMode(bool on) { state.dired_mode = on; }
bool ZBInDiredMode() { return state.dired_mode; }
void ZBShowDiredKeysOnKeymapPage(bool dired) { state.keymap_page_dired = dired; }

void ZBinitKeymap()
{
    ZB_TRACE("ZBinitKeymap\n");
    loadBindings(state.keymap, &ZBCommandRow::keys);
    loadBindings(state.overrides, &ZBCommandRow::dired_keys);
}

ZBCommand ZBKeymapEntry(int key) { return key < -1 || key > ZBKeyMax ? ZBK_UNMAPPED : state.keymap[key + 1]; }

ZBCommand ZBCommandOfKey(ZBKey key)
{
    if (key.is(-1))
        return state.keymap[0];
    if (key.has(ZBKeyFlag::Command) || key.has(ZBKeyFlag::CommandAction)) {
        int code = key.commandCode();
        return code < ZBCommandCount ? ZBCommandOfCode(code) : ZBK_UNMAPPED;
    }
    return entryOf(key.code());
}

bool ZBSetKeymapEntry(int key, ZBCommand code, bool for_overrides)
{
    if (key < 0 || key > ZBKeyMax || ZBCodeOf(code) < 0 || ZBCodeOf(code) >= ZBCommandCount)
        return false;
    (for_overrides ? state.overrides : state.keymap)[key + 1] = code;
    return true;
}

int ZBRemapKey(std::string_view key, std::string_view command, bool for_overrides)
{
    int value = ZBKeyCodeByName(key);
    const ZBCommandRow *row = ZBCommandByName(command);
    if (!row || !ZBSetKeymapEntry(value, row->code, for_overrides))
        return 0;
    return value == 0 ? ZBCodeOf(row->code) | ZBKeyCommand : value;
}

int ZBFirstKeyForCommand(ZBCommand code)
{
    for (int key = 0; key <= ZBKeyMax; ++key)
        if (state.keymap[key + 1] == code)
            return key;
    return -1;
}

bool ZBKeyIsCommand(int key, ZBCommand code)
{
    if (key > ZBKeyMax || key < -1 || isAsciiAlnum(key))
        return false;
    return state.keymap[key + 1] == code;
}

std::string ZBFirstKeyName(ZBCommand code)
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

std::optional<std::string> ZBPreferredKeyName(ZBCommand code, int mode)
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

bool ZBKeyIsInterrupt(ZBKey key) { return ZBCommandOfKey(key) == ZBK_INTERRUPT; }

void ZBSetViKeys() { setRemap(state.viKeys); }
void ZBResetViKeys() { resetRemap(state.viKeys); }
void ZBSetEmacsKeys() { setRemap(state.emacsKeys); }
void ZBResetEmacsKeys() { resetRemap(state.emacsKeys); }
void ZBSetNumberArrows() { setRemap(state.numberArrows); }
void ZBResetNumberArrows() { resetRemap(state.numberArrows); }

TransferCommand ZBTransferCommandOfKey(ZBKey key)
{
    if (key.is(3) || key.is(7))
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
void keymapLine(PageWriter &page, int key, ZBCommand code)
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
        ZBCommand lower = entryOf(letter, dired);
        keymapLine(page, letter, lower);
        ZBCommand upper = entryOf(letter - 32, dired);
        if (upper != lower)
            keymapLine(page, letter - 32, upper);
    }
    for (int key = 0; key <= ZBKeyMax; ++key) {
        if (isAsciiAlpha(key))
            continue;
        ZBCommand code = entryOf(key, dired);
        if (code == ZBK_CHANGE_LINK && !mouse)
            continue;
        keymapLine(page, key, code);
    }
    page.markup("</pre>\n</body>\n</html>\n");
    return page.take();
}

HTLoadStatus ZBKeymapPage(std::string_view, HTParentAnchor *anchor, HTFormat format_out, HTStreamPtr sink,
                          LoadRequest &, LoadOutcome &outcome)
{
    return ZBLoadGeneratedPage(ZBKeymapPageText(state.keymap_page_dired, setting::use_mouse), anchor, outcome,
                               format_out, sink);
}
