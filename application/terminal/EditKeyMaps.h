/// The edit-key maps: while a prompt or a form field is edited, each key becomes a line-editor action through the
/// selected map (Default, Alternate or Bash-like, the setting lineedit_mode), and keys after a prefix key through the
/// modifier map. Also the lookups that help texts and the configuration use, and the edit-map page.
#pragma once

#include "application/terminal/CommandTable.h"
#include "application/terminal/KeyCodes.h"
#include "library/host/Host.h"
#include "library/streams/HTFormat.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum ZBEditAction : int {
    ZBE_NOP = 0,
    ZBE_CHAR = 1,
    ZBE_ENTER = 2,
    ZBE_TAB = 3,
    ZBE_STOP = 4,
    ZBE_ABORT = 5,
    ZBE_PASS = 6,
    ZBE_DELN = 7,
    ZBE_DELP = 9,
    ZBE_DELNW = 10,
    ZBE_DELPW = 11,
    ZBE_ERASE = 12,
    ZBE_BOL = 13,
    ZBE_EOL = 14,
    ZBE_FORW = 15,
    ZBE_FORW_RL = 16,
    ZBE_BACK = 17,
    ZBE_BACK_LL = 18,
    ZBE_FORWW = 19,
    ZBE_BACKW = 20,
    ZBE_LOWER = 21,
    ZBE_UPPER = 22,
    ZBE_ZKCMD = 23,
    ZBE_AIX = 24,
    ZBE_DELBL = 25,
    ZBE_DELEL = 26,
    ZBE_SWMAP = 27,
    ZBE_TPOS = 28,
    ZBE_SETM1 = 29,
    ZBE_SETM2 = 30,
    ZBE_UNMOD = 31,
    ZBE_C1CHAR = 32,
    ZBE_SETMARK = 33,
    ZBE_XPMARK = 34,
    ZBE_KILLREG = 35,
    ZBE_YANK = 36,
    ZBE_PASTE = 37,
};
/// Flag of a map value: a second press of the key in a row selects the modifier map.
constexpr int ZBE_REPEAT = 0x80;
/// A modifier-map value of this plus a command code gives the command itself.
constexpr int ZBE_COMMAND = 0x1000;

/// Fills the three selectable maps and the modifier map from their compiled bindings.
void ZBInitEditKeymaps();
/// The action (with its flags) of a key in the selected map, or for modifier keys in the modifier map.
int ZBEditKeyAction(ZBKey key);
/// What the keys before a key add to it while text is edited: the flag that a ZBE_SETM1 or ZBE_SETM2 key arms for
/// the next key, and the repeat flag of a second press in a row of a key whose action carries ZBE_REPEAT.
struct ZBEditKeyModifiers {
    std::optional<ZBKeyFlag> pending;
    ZBKey repeat_key;
    /// The key with those flags; the armed flag is used up.
    ZBKey modify(ZBKey key);
    /// The action of a modified key, without ZBE_REPEAT. A repeat-flagged key is remembered for the next one, and
    /// ZBE_SETM1 and ZBE_SETM2 arm their flag.
    int action(ZBKey key);
};
/// Whether a key of this action just typed a lead byte, whose trail byte must follow, in CJK mode.
bool ZBTypedLeadByte(ZBKey key, int action);

/// Binds a key to an action: selection 0 all three maps, 1 to 3 only that one, -1 to -3 all but that one; a key
/// with a modifier bit sets the modifier map. False when the key, value or selection is out of range.
bool ZBSetEditKeyAction(int key, int action, int selection);
/// The code of an action name ignoring case, or -1.
int ZBEditActionCode(std::string_view name);
/// The first key, in the order help texts prefer, whose selected-map value is exactly `action`; -1 when none.
int ZBEditKeyForAction(int action);
/// A key that gives the main-loop command while editing, and in `prefix` the prefix key it needs (or -1); -1 when
/// none.
int ZBEditKeyForCommand(ZBCommand code, int &prefix);
/// The help page of the selected map, or none.
std::optional<std::string> ZBEditHelpPath();
/// The names of the selectable maps, in the order of their numbers.
std::vector<std::string> ZBEditMapNames();
/// The selected map's number (0 to 2), from the setting.
int ZBEditMapSelected();

/// The text of the edit-map page for the selected map, lines broken before `columns`.
std::string ZBEditMapPageText(int columns);
// The loader of its page, `ZBEditMapPage`, is declared with the other internal pages in application/system/Host.h.
