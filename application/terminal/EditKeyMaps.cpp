/*
 * Turns keys typed in a line editor into edit actions by table lookup, and answers the reverse
 * question of which key gives an action or a command. Short lists of key runs are expanded into
 * four arrays held in one shared state object; ZBInitEditKeymaps has to run before any rebinding,
 * because it overwrites every entry. For each key, ZBEditKeyModifiers::modify comes first and adds
 * the flags left by the key before, then its action method looks the result up and records what
 * the next key needs. A flagged key goes to the modifier array, which can defer to the selected
 * one with ZBE_UNMOD. The help lookups and the page read the same arrays, so they reflect changed
 * bindings.
 */
#include "application/terminal/EditKeyMaps.h"

#include "application/Settings.h"
#include "application/terminal/CommandTable.h"
#include "application/terminal/GeneratedPage.h"
#include "application/terminal/KeyCodes.h"
#include "application/terminal/KeyMap.h"
#include "application/terminal/KeyNames.h"
#include "application/terminal/Settings.h"
#include "base/Translate.h"
#include "charsets/PageWriter.h"
#include "charsets/UCAux.h"

#include <array>
#include <span>
#include <strings.h>

namespace {

// A negative code marks a separator, so code that walks the rows has to test the sign before it
// uses the name. The order of the rows is the order on the edit-map page.
struct ActionRow {
    const char *name;
    int code;
    const char *description;
};

constexpr ActionRow separator = {"", -1, ""};

// clang-format off
constexpr ActionRow actions[] = {
    {"NOP", ZBE_NOP, N_("Do Nothing")},
    {"CHAR", ZBE_CHAR, N_("Insert printable char")},
    separator,
    {"ENTER", ZBE_ENTER, N_("Input complete, return char")},
    {"TAB", ZBE_TAB, N_("Input complete, return TAB")},
    {"STOP", ZBE_STOP, N_("Input deactivated")},
    {"ABORT", ZBE_ABORT, N_("Input cancelled")},
    separator,
    {"PASS", ZBE_PASS, N_("Fields only: input complete")},
    separator,
    {"DELBL", ZBE_DELBL, N_("Delete back to BOL")},
    {"DELEL", ZBE_DELEL, N_("Delete thru EOL")},
    {"DELN", ZBE_DELN, N_("Delete next/curr char")},
    {"DELP", ZBE_DELP, N_("Delete prev      char")},
    {"DELNW", ZBE_DELNW, N_("Delete next word")},
    {"DELPW", ZBE_DELPW, N_("Delete prev word")},
    separator,
    {"ERASE", ZBE_ERASE, N_("Erase the line")},
    separator,
    {"BOL", ZBE_BOL, N_("Go to begin of line")},
    {"EOL", ZBE_EOL, N_("Go to end   of line")},
    {"FORW", ZBE_FORW, N_("Cursor forwards")},
    {"FORW_RL", ZBE_FORW_RL, N_("Cursor forwards or right link")},
    {"BACK", ZBE_BACK, N_("Cursor backwards")},
    {"BACK_LL", ZBE_BACK_LL, N_("Cursor backwards or left link")},
    {"FORWW", ZBE_FORWW, N_("Word forward")},
    {"BACKW", ZBE_BACKW, N_("Word back")},
    separator,
    {"LOWER", ZBE_LOWER, N_("Lower case the line")},
    {"UPPER", ZBE_UPPER, N_("Upper case the line")},
    separator,
    {"ZKCMD", ZBE_ZKCMD, N_("Invoke command prompt")},
    {"SWMAP", ZBE_SWMAP, N_("Switch input keymap")},
    separator,
    {"C1CHAR", ZBE_C1CHAR, N_("Insert C1 char if printable")},
    {"SETM1", ZBE_SETM1, N_("Set modifier 1 flag")},
    {"SETM2", ZBE_SETM2, N_("Set modifier 2 flag")},
    {"UNMOD", ZBE_UNMOD, N_("Fall back to no-modifier command")},
    separator,
    {"TPOS", ZBE_TPOS, N_("Transpose characters")},
    {"SETMARK", ZBE_SETMARK, N_("emacs-like set-mark-command")},
    {"XPMARK", ZBE_XPMARK, N_("emacs-like exchange-point-and-mark")},
    {"KILLREG", ZBE_KILLREG, N_("emacs-like kill-region")},
    {"YANK", ZBE_YANK, N_("emacs-like yank")},
    separator,
    {"PASTE", ZBE_PASTE, N_("ClipBoard to Zorbel")},
    separator,
    {"AIX", ZBE_AIX, N_("Hex 97")},
};
// clang-format on

/// A run of keys with one value.
struct Pairs {
    // Both ends are included, and the value may be an action, an action with ZBE_REPEAT, or a
    // ZBE_COMMAND value.
    int first;
    int last;
    int value;
};

// Keeps the low five bits, so 'A' (0x41) gives 1, '^' (0x5e) gives 30 and '_' (0x5f) gives 31.
constexpr int ctl(char c) { return ZBKeyControl(c); }
constexpr Pairs one(int key, int value) { return {key, key, value}; }
// ZBE_COMMAND lies above the action byte, so bit 0x80 of such a value belongs to the command code
// and must not be read as ZBE_REPEAT.
constexpr int command(ZBCommand code) { return ZBE_COMMAND | ZBCodeOf(code); }

// The keys after the control keys, the same in the Default and the Alternate map.
#define ZB_COMMON_TAIL(aix)                                                                                            \
    {' ', '~', ZBE_CHAR}, one(127, ZBE_DELP), {0x80, (aix)-1, ZBE_CHAR}, one((aix), ZBE_AIX),                          \
        {(aix) + 1, 0xff, ZBE_CHAR}, one(key::UPARROW, ZBE_PASS), one(key::DNARROW, ZBE_PASS),                         \
        one(key::RTARROW, ZBE_FORW), one(key::LTARROW, ZBE_BACK), one(key::PGDOWN, ZBE_PASS),                          \
        one(key::PGUP, ZBE_PASS), one(key::HOME, ZBE_BOL), one(key::END, ZBE_EOL), one(key::F1, ZBE_PASS),             \
        one(key::DO_KEY, ZBE_TAB), one(key::FIND_KEY, ZBE_BOL), one(key::SELECT_KEY, ZBE_EOL)

// clang-format off
constexpr Pairs defaultPairs[] = {
    one(ctl('A'), ZBE_BOL), one(ctl('B'), ZBE_DELPW), one(ctl('C'), ZBE_ABORT), one(ctl('D'), ZBE_DELN),
    one(ctl('E'), ZBE_EOL), one(ctl('F'), ZBE_DELNW), one(ctl('G'), ZBE_ABORT), one(ctl('H'), ZBE_DELP),
    one('\t', ZBE_TAB), one(ctl('J'), ZBE_ENTER), one(ctl('K'), ZBE_LOWER), one('\r', ZBE_ENTER),
    one(ctl('N'), ZBE_FORWW), one(ctl('O'), ZBE_ABORT), one(ctl('P'), ZBE_BACKW), one(ctl('R'), ZBE_DELN),
    one(ctl('T'), ZBE_UPPER), one(ctl('U'), ZBE_ERASE), one(ctl('V'), ZBE_ZKCMD), one(ctl('W'), ZBE_PASTE),
    one(ctl('X'), ZBE_SETM1), one(ctl('^'), ZBE_SWMAP), one(ctl('_'), ZBE_DELEL),
    ZB_COMMON_TAIL(0x8e), one(key::REMOVE_KEY, ZBE_DELP), one(key::BACKTAB_KEY, ZBE_PASS),
};
// Tab is ZBE_ENTER here, which leaves DO_KEY as the one key of this list that gives ZBE_TAB.
constexpr Pairs alternatePairs[] = {
    one(ctl('A'), ZBE_BOL), one(ctl('B'), ZBE_BACK), one(ctl('C'), ZBE_ABORT), one(ctl('D'), ZBE_DELN),
    one(ctl('E'), ZBE_EOL), one(ctl('F'), ZBE_FORW), one(ctl('G'), ZBE_ABORT), one(ctl('H'), ZBE_DELP),
    one('\t', ZBE_ENTER), one(ctl('J'), ZBE_ENTER), one(ctl('K'), ZBE_DELEL), one('\r', ZBE_ENTER),
    one(ctl('N'), ZBE_FORWW), one(ctl('O'), ZBE_ABORT), one(ctl('P'), ZBE_BACKW), one(ctl('R'), ZBE_DELPW),
    one(ctl('T'), ZBE_DELNW), one(ctl('U'), ZBE_ERASE), one(ctl('V'), ZBE_ZKCMD), one(ctl('W'), ZBE_PASTE),
    one(ctl('X'), ZBE_SETM1), one(ctl('^'), ZBE_UPPER), one(ctl('_'), ZBE_LOWER),
    ZB_COMMON_TAIL(0x8e), one(key::REMOVE_KEY, ZBE_DELP), one(key::BACKTAB_KEY, ZBE_PASS),
};
// Ctrl-E and Ctrl-K carry ZBE_REPEAT: one press edits the line, and a second press in a row takes
// the key's entry in the modifier map, which is a main-loop command for both.
constexpr Pairs bashPairs[] = {
    one(0, ZBE_SETMARK), one(ctl('A'), ZBE_BOL), one(ctl('B'), ZBE_BACK), one(ctl('C'), ZBE_ABORT),
    one(ctl('D'), ZBE_DELN), one(ctl('E'), ZBE_EOL | ZBE_REPEAT), one(ctl('F'), ZBE_FORW), one(ctl('G'), ZBE_ABORT),
    one(ctl('H'), ZBE_DELP), one('\t', ZBE_TAB), one(ctl('J'), ZBE_ENTER), one(ctl('K'), ZBE_DELEL | ZBE_REPEAT),
    one(ctl('L'), ZBE_PASS), one('\r', ZBE_ENTER), one(ctl('N'), ZBE_PASS), one(ctl('O'), ZBE_PASS),
    one(ctl('P'), ZBE_PASS), one(ctl('R'), ZBE_BACKW), one(ctl('S'), ZBE_FORWW), one(ctl('T'), ZBE_TPOS),
    one(ctl('U'), ZBE_DELBL), one(ctl('V'), ZBE_ZKCMD), one(ctl('W'), ZBE_DELPW), one(ctl('X'), ZBE_SETM1),
    one(ctl('Y'), ZBE_YANK), one(ctl('Z'), ZBE_PASS), one(27, ZBE_SETM2), one(ctl('\\'), ZBE_PASS),
    one(ctl(']'), ZBE_PASS), one(ctl('^'), ZBE_SWMAP), one(ctl('_'), ZBE_ABORT),
    ZB_COMMON_TAIL(0x97), one(key::REMOVE_KEY, ZBE_DELN), one(key::BACKTAB_KEY, ZBE_PASS),
};
// ZBE_UNMOD has to be listed explicitly, since a key left out becomes ZBE_NOP: 'q' after a prefix
// does nothing, while 'c' acts as it would without the prefix. The highest key listed, F2 + 1 or
// 273, has to agree with modifierLast.
constexpr Pairs modifierPairs[] = {
    one(ctl('A'), ZBE_BOL), one(ctl('B'), ZBE_BACKW), one(ctl('C'), ZBE_UNMOD), one(ctl('D'), command(ZBK_NEXT_LINK)),
    one(ctl('E'), command(ZBK_EDITTEXTAREA)), one(ctl('F'), ZBE_FORWW), one(ctl('G'), ZBE_ABORT),
    one(ctl('H'), ZBE_DELPW), one('\t', ZBE_UNMOD), one(ctl('J'), ZBE_ENTER),
    one(ctl('K'), command(ZBK_LPOS_NEXT_LINK)), one(ctl('L'), ZBE_PASS), one('\r', ZBE_ENTER),
    one(ctl('N'), ZBE_FORWW), one(ctl('O'), ZBE_UNMOD), one(ctl('P'), ZBE_BACKW), one(ctl('R'), ZBE_BACKW),
    one(ctl('U'), ZBE_PASS), one(ctl('W'), ZBE_KILLREG), one(ctl('X'), ZBE_XPMARK), one(ctl('Y'), ZBE_UNMOD),
    one(ctl('Z'), ZBE_PASS), one(ctl('\\'), ZBE_PASS), one(ctl(']'), ZBE_PASS), one(ctl('^'), ZBE_UNMOD),
    {' ', '.', ZBE_UNMOD}, one('/', ZBE_PASS), {'0', ';', ZBE_UNMOD}, one('<', command(ZBK_HOME)),
    one('=', ZBE_UNMOD), one('>', command(ZBK_END)), one('?', ZBE_UNMOD), {'@', '_', ZBE_C1CHAR},
    one('`', ZBE_UNMOD), one('a', ZBE_BOL), one('b', ZBE_BACKW), one('c', ZBE_UNMOD), one('d', ZBE_DELNW),
    one('e', command(ZBK_EDITTEXTAREA)), one('f', ZBE_FORWW), one('g', command(ZBK_GROWTEXTAREA)),
    one('h', ZBE_CHAR), one('i', command(ZBK_INSERTFILE)), one('j', ZBE_CHAR), one('k', ZBE_ERASE),
    one('l', ZBE_LOWER), one('m', ZBE_CHAR), one('n', ZBE_PASS), one('o', ZBE_UNMOD), one('p', ZBE_CHAR),
    one('u', ZBE_UPPER), {'z', '~', ZBE_UNMOD}, one(127, ZBE_DELPW), {0xa0, key::PGUP, ZBE_UNMOD},
    one(key::HOME, ZBE_PASS), one(key::END, ZBE_PASS), one(key::F1, command(ZBK_DWIMHELP)), one(key::DO_KEY, ZBE_UNMOD),
    one(key::FIND_KEY, command(ZBK_WHEREIS)), one(key::SELECT_KEY, command(ZBK_NEXT)), one(key::INSERT_KEY, ZBE_UNMOD),
    {key::DO_NOTHING, key::F2 + 1, ZBE_UNMOD},
};
// clang-format on
#undef ZB_COMMON_TAIL

// Tables are indexed by the key itself, with no slot for -1, so the valid keys are 0 to 660.
// ZBSetEditKeyAction repeats that upper bound as a literal, and the two must change together.
constexpr int tableSize = 661;
using EditTable = std::array<short, tableSize>;

/// The highest key that the modifier map holds.
constexpr int modifierLast = 273;

// The runs are the constant source and the table is the working copy; rebinding changes only the
// table.
struct ZBEditBinding {
    const char *name;
    std::span<const Pairs> pairs;
    const char *helpPage;
    EditTable table{};
};

/// The three selectable maps and the modifier map, filled at start and changed by the configuration.
struct EditKeyMapsState {
    // The position is the number used by lineedit_mode, while the selections of ZBSetEditKeyAction
    // count from 1. Reordering the entries would change the meaning of both.
    ZBEditBinding bindings[3] = {
        {N_("Default Binding"), defaultPairs, "keystrokes/edit_help.html"},
        {N_("Alternate Bindings"), alternatePairs, "keystrokes/alt_edit_help.html"},
        {N_("Bash-like Bindings"), bashPairs, "keystrokes/bashlike_edit_help.html"},
    };
    // It has no help page and is not selectable, so it stays outside the array that ZBEditMapNames
    // and ZBEditMapSelected work on.
    ZBEditBinding modifierBinding{N_("Modifier Binding"), modifierPairs, ""};
};
EditKeyMapsState state;

// Runs are applied in order, so a later run wins where two overlap. Each key must be below
// tableSize, as the index is not checked here.
void fill(ZBEditBinding &binding)
{
    // Clearing first gives unlisted keys a defined action and removes earlier rebindings when the
    // maps are filled again.
    binding.table.fill(ZBE_NOP);
    for (const Pairs &run : binding.pairs)
        for (int key = run.first; key <= run.last; ++key)
            binding.table[key] = static_cast<short>(run.value);
}

// The setting is read again at each call, so a switch of map takes effect at the next lookup. The
// reference points into the shared state, not to a copy.
EditTable &selected() { return state.bindings[ZBEditMapSelected()].table; }

bool hasModifier(int key) { return (key & (ZBKeyRepeat | ZBKeyMeta | ZBKeyModifier1)) != 0; }

/// The modifier map's value for a key, as the selected map would act on it.
int modifiedValue(int key)
{
    // Keys above the modifier map's range have no entry of their own there and keep their ordinary
    // meaning.
    if (key > modifierLast)
        return selected()[key];
    int value = state.modifierBinding.table[key];
    return value == ZBE_UNMOD ? selected()[key] : value;
}

/// A plain-map value gives the command: directly, by passing the key on, or by tab.
bool givesCommand(int key, int value, ZBCommand code)
{
    if (value == command(code))
        return true;
    // A passed key leaves the editor and is then read as a main-loop key, so the command it is
    // bound to there is what counts.
    if (value == ZBE_PASS)
        return ZBCommandOfKey(ZBKey(key)) == code;
    // The key itself may not be Tab: DO_KEY also has this action, and the command looked up is
    // still the one bound to Tab.
    if (value == ZBE_TAB)
        return ZBCommandOfKey(ZBKey('\t')) == code;
    return false;
}

} // namespace

int ZBEditMapSelected()
{
    // A setting outside 0 to 2 falls back to the Default map, which keeps every index made from
    // this result within the array.
    int mode = setting::lineedit_mode;
    return mode >= 0 && mode < static_cast<int>(std::size(state.bindings)) ? mode : 0;
}

std::vector<std::string> ZBEditMapNames()
{
    std::vector<std::string> names;
    // The names are given untranslated; N_ only marks them, and the page text passes its name
    // through _() when it is written.
    for (const ZBEditBinding &binding : state.bindings)
        names.emplace_back(binding.name);
    return names;
}

void ZBInitEditKeymaps()
{
    for (ZBEditBinding &binding : state.bindings)
        fill(binding);
    fill(state.modifierBinding);
}

int ZBEditKeyAction(ZBKey key)
{
    // This test has to come first: -1 has all bits set, so it would pass for a CommandAction key
    // below and yield 0x7f.
    if (key.is(-1))
        return ZBE_NOP;
    // Such a key carries its own action and needs no table: 0x8612 shifted right by 8 is 0x86, and
    // the mask leaves 6, which is ZBE_PASS.
    if (key.has(ZBKeyFlag::CommandAction))
        return (key.value() >> 8) & 0x7f;
    int code = key.code();
    // The low 11 bits can reach 2047, far beyond the table, so larger codes are turned away before
    // either array is indexed.
    if (code >= tableSize || key.value() < 0)
        return ZBE_NOP;
    // A flagged key above modifierLast, or one whose entry is ZBE_UNMOD, falls through to the
    // selected map as if it had no modifier.
    if (hasModifier(key.value()) && code <= modifierLast) {
        int value = state.modifierBinding.table[code];
        if (value != ZBE_UNMOD)
            return value;
    }
    return selected()[code];
}

ZBKey ZBEditKeyModifiers::modify(ZBKey key)
{
    // A key that already carries its action is left unflagged, but it still uses up the armed
    // prefix below, so the prefix cannot reach a later key.
    if (pending && !key.has(ZBKeyFlag::CommandAction))
        key = key.with(*pending);
    pending.reset();
    // An unset repeat_key is -1, and the check for a value of at least 0 keeps a "no key" input
    // from matching it. The whole value is compared, so a key that has just received a prefix flag
    // does not count as a repeat of the plain key.
    if (key.value() >= 0 && key == repeat_key)
        key = key.with(ZBKeyFlag::Repeat);
    return key;
}

int ZBEditKeyModifiers::action(ZBKey key)
{
    int action = ZBEditKeyAction(key);
    // Forgetting the last key on each call is what makes "in a row" hold: any key in between
    // breaks the sequence.
    repeat_key = ZBKey();
    // In the Bash-like map, Ctrl-E (5) looks up as 14 | 0x80; 5 is remembered and 14 returned. The
    // next Ctrl-E becomes 0x1005 and finds a command in the modifier map. That value has
    // ZBE_COMMAND, so nothing is remembered and a third press starts over.
    if ((action & ZBE_REPEAT) && !(action & ZBE_COMMAND)) {
        repeat_key = key;
        action &= ~ZBE_REPEAT;
    }
    // The flag only takes effect in the next call of modify, so the two methods have to alternate,
    // once each per key.
    if (action == ZBE_SETM1)
        pending = ZBKeyFlag::Modifier1;
    else if (action == ZBE_SETM2)
        pending = ZBKeyFlag::Meta;
    return action;
}

bool ZBTypedLeadByte(ZBKey key, int action)
{
    // For -1 the masked byte is 255, just outside the range 129 to 254, so "no key" is never taken
    // for a lead byte.
    int byte = key.value() & 0xff;
    return action == ZBE_CHAR && ZBCJKKind() != NOCJK && key.value() < 256 && byte >= 129 && byte <= 254;
}

bool ZBSetEditKeyAction(int key, int action, int selection)
{
    // The code is checked before it is used as an index; command keys are refused because their
    // low byte is a command and not a key.
    if (key < 0 || (key & ZBKeyCommand) || (key & 0x7ff) > 660)
        return false;
    int code = key & 0x7ff;
    // For a modified key the selection plays no part, and the limit of 255 further down is not
    // applied, so values with ZBE_COMMAND can be stored here.
    if (hasModifier(key)) {
        if (code > modifierLast)
            return false;
        state.modifierBinding.table[code] = static_cast<short>(action);
        return true;
    }
    // The range up to 255 leaves room for the repeat flag: ZBE_EOL with ZBE_REPEAT is 142.
    if (action < 0 || action >= 256 || selection < -3 || selection > 3)
        return false;
    for (int map = 0; map < 3; ++map) {
        // Selection 2 changes only the second map, -2 changes the first and third, and 0 changes
        // all three.
        bool chosen = selection == 0 || selection == map + 1 || (selection < 0 && -selection != map + 1);
        if (chosen)
            state.bindings[map].table[code] = static_cast<short>(action);
    }
    return true;
}

int ZBEditActionCode(std::string_view name)
{
    if (name.empty())
        return -1;
    // Comparing lengths first makes the match whole, so "DEL" does not find "DELN", and bounds the
    // comparison, as a string_view need not end in a zero byte.
    for (const ActionRow &row : actions)
        if (row.code >= 0 && std::string_view(row.name).size() == name.size() &&
            strncasecmp(row.name, name.data(), name.size()) == 0)
            return row.code;
    return -1;
}

int ZBEditKeyForAction(int action)
{
    // The comparison includes the flags, so an entry with ZBE_REPEAT is not found by its bare
    // action.
    return ZBFirstKeyInHelpOrder([action](int key) { return selected()[key] == action; });
}

// Tries the ways in order of effort: a single key, a key pressed twice, then the ZBE_SETM1 and
// ZBE_SETM2 prefixes. The first success wins. A key found through a prefix is returned with its
// flag bit set, in the form that ZBEditKeyAction takes.
int ZBEditKeyForCommand(ZBCommand code, int &prefix)
{
    prefix = -1;
    const EditTable &map = selected();
    int key = ZBFirstKeyInHelpOrder([&](int candidate) { return givesCommand(candidate, map[candidate], code); });
    if (key >= 0)
        return key;
    // Through a prefix: a repeated key, then the two modifier keys.
    auto throughModifier = [&](int flag, int prefixKey) {
        // The search stops at modifierLast because a prefix changes nothing for higher keys, and
        // those were already tried without one.
        int found = ZBFirstKeyInHelpOrder([&](int candidate) {
            return candidate <= modifierLast && givesCommand(candidate, modifiedValue(candidate), code);
        });
        if (found < 0)
            return -1;
        // The prefix is set only on success, so a failed attempt leaves -1 for the next one.
        prefix = prefixKey;
        return found | flag;
    };
    int repeated = ZBFirstKeyInHelpOrder([&](int candidate) {
        return (map[candidate] & ZBE_REPEAT) && candidate <= modifierLast &&
               givesCommand(candidate, modifiedValue(candidate), code);
    });
    if (repeated >= 0) {
        // The key is its own prefix: if no single key gives ZBK_EDITTEXTAREA in the Bash-like map,
        // Ctrl-E serves, with prefix 5 and result 0x1005.
        prefix = repeated;
        return repeated | ZBKeyRepeat;
    }
    if (int setm1 = ZBEditKeyForAction(ZBE_SETM1); setm1 >= 0)
        if (int found = throughModifier(ZBKeyModifier1, setm1); found >= 0)
            return found;
    if (int setm2 = ZBEditKeyForAction(ZBE_SETM2); setm2 >= 0)
        if (int found = throughModifier(ZBKeyMeta, setm2); found >= 0)
            return found;
    prefix = -1;
    return -1;
}

std::optional<std::string> ZBEditHelpPath()
{
    std::string_view page = state.bindings[ZBEditMapSelected()].helpPage;
    std::string_view help = setting::helpfile.view();
    size_t slash = help.rfind('/');
    // Keeps the directory of the help file, including the slash, and puts the map's page under it:
    // "a/b/main.html" gives "a/b/keystrokes/edit_help.html". Without a slash the page name stands
    // alone.
    std::string path = slash == std::string_view::npos ? std::string() : std::string(help.substr(0, slash + 1));
    path += page;
    if (page.empty() || path.size() >= 256)
        return std::nullopt;
    return path;
}

namespace {

struct EditMapRow {
    std::string list;
    const ActionRow *action;
};

/// The keys bound to an action in one text, lines broken before they would cross a multiple of `columns`.
std::string keysOf(const EditTable &map, int code, int columns, size_t indent)
{
    std::string list;
    // Keys without an action are not listed.
    if (code == ZBE_NOP)
        return list;
    // Printable keys are too many to name, so their runs are given as decimal key numbers; the
    // unchanged Default map gives 32-126, 128-141, 143-255.
    if (code == ZBE_CHAR) {
        for (int key = 0; key < tableSize; ++key) {
            if (map[key] != ZBE_CHAR)
                continue;
            int last = key;
            while (last + 1 < tableSize && map[last + 1] == ZBE_CHAR)
                ++last;
            list += (list.empty() ? "" : ", ") + std::to_string(key) + "-" + std::to_string(last);
            // Continues after the run just written; the loop's own increment steps past its last
            // key.
            key = last;
        }
        return list;
    }
    size_t lineStart = 0;
    size_t column = indent;
    for (int key = 0; key < tableSize; ++key) {
        if (map[key] != code)
            continue;
        std::string name = ZBKeyName(key, key >= 160 && key <= 255);
        if (!list.empty()) {
            list += ", ";
            column += 2;
        }
        size_t width = static_cast<size_t>(columns > 0 ? columns : 80);
        // A break is due when the name would end in another multiple of the width: at width 80, a
        // name of 4 starting at column 78 ends at 82, and 78/80 differs from 82/80. Comparing
        // quotients also works when the indent is itself wider than the screen. The first name is
        // never moved.
        if (!list.empty() && column / width != (column + name.size()) / width) {
            list += "\n" + std::string(indent, ' ');
            lineStart = list.size();
            column = indent;
        }
        list += name;
        column += name.size();
    }
    (void)lineStart;
    return list;
}

} // namespace

std::string ZBEditMapPageText(int columns)
{
    const EditTable &map = selected();
    size_t nameWidth = 0;
    size_t descriptionWidth = 0;
    // A first pass measures only the actions that have keys, so that a long name that is not shown
    // does not widen the columns. The 0 test leaves out ZBE_NOP, as keysOf does.
    for (const ActionRow &row : actions) {
        if (row.code < 0)
            continue;
        bool present = false;
        for (int key = 0; key < tableSize && !present; ++key)
            present = map[key] != 0 && map[key] == row.code;
        if (present) {
            nameWidth = std::max(nameWidth, std::string_view(row.name).size());
            descriptionWidth = std::max(descriptionWidth, std::string_view(_(row.description)).size());
        }
    }
    PageWriter page;
    page.markup("<html>\n<head>\n<title>").text(_("Current Edit-Key Map")).markup("</title>\n</head>\n<body>\n<pre>\n");
    page.text(_("These are the current edit-bindings:"));
    page.markup(" ").link(ZBEditHelpPath().value_or(""), _(state.bindings[ZBEditMapSelected()].name)).markup("\n\n");
    bool wroteSinceSeparator = false;
    for (const ActionRow &row : actions) {
        if (row.code < 0) {
            // A group without bound keys writes nothing, and this test then drops its blank line
            // as well, so gaps never double.
            if (wroteSinceSeparator)
                page.markup("\n");
            wroteSinceSeparator = false;
            continue;
        }
        // The 9 is the fixed text of a row: two spaces, two spaces and the five characters of "  -
        // ". Changing that markup means changing this number, or continuation lines no longer
        // start under the first key.
        std::string list = keysOf(map, row.code, columns, nameWidth + descriptionWidth + 9);
        if (list.empty())
            continue;
        std::string name = row.name;
        name.resize(std::max(name.size(), nameWidth), ' ');
        std::string description = _(row.description);
        description.resize(std::max(description.size(), descriptionWidth), ' ');
        page.markup("  ").text(name).markup("  ").text(description).markup("  -  ").text(list).markup("\n");
        wroteSinceSeparator = true;
    }
    page.markup("</pre>\n</body>\n</html>\n");
    return page.take();
}

HTLoadStatus ZBEditMapPage(std::string_view, HTParentAnchor *anchor, HTFormat format_out, HTStreamPtr sink,
                           LoadRequest &, LoadOutcome &outcome)
{
    // Line breaks are fixed here from the screen width at load time, because the list is
    // preformatted text.
    return ZBLoadGeneratedPage(ZBEditMapPageText(ZBcols()), anchor, outcome, format_out, sink);
}
