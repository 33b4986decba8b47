/// The key map: which command each key gives in the main loop, with the default bindings of the command rows, the
/// override map of directory editing, the vi, emacs and keypad remap sets, and the lookups between keys, commands and
/// their names for help texts, prompts and the configuration.
#pragma once

#include "application/system/Host.h"
#include "application/system/Interrupts.h"
#include "application/terminal/CommandTable.h"
#include "application/terminal/KeyCodes.h"
#include "library/host/Host.h"
#include "library/streams/HTFormat.h"

#include <optional>
#include <string>
#include <string_view>

/// Directory editing is on for the shown page: the override map comes first. Set as each page is shown.
void ZBSetDiredMode(bool on);
bool ZBInDiredMode();
/// The key-map page shows the directory editor's keys: set by the command that asks for the page.
void ZBShowDiredKeysOnKeymapPage(bool dired);

/// Clears the key map and the override map and loads the default keys of the command rows (given at start).
void ZBinitKeymap();
/// The command of a key in the key map alone; 0 for keys outside -1..659.
ZBCommand ZBKeymapEntry(int key);
/// The command that a key gives in the main loop: a command key gives its own command, -1 the first slot's, any
/// other key the entry of its low 11 bits (the override map first while directory editing is on).
ZBCommand ZBCommandOfKey(ZBKey key);
/// Binds a key description to a command in the key map, or in the override map; the key value (for key 0 the
/// command with 0x800, so that success is never 0), or 0 when the key or the command is invalid.
int ZBRemapKey(std::string_view key, std::string_view command, bool for_overrides);
/// Binds a key value directly; false for keys outside 0..659 or codes outside the table.
bool ZBSetKeymapEntry(int key, ZBCommand code, bool for_overrides);
/// The lowest key bound to the command, or -1.
int ZBFirstKeyForCommand(ZBCommand code);
/// Whether a key (not a letter or digit, at most 659) is bound to the command.
bool ZBKeyIsCommand(int key, ZBCommand code);
/// The name of the lowest key bound to the command, or "".
std::string ZBFirstKeyName(ZBCommand code);
/// The key's name for a help text, quoted when it is one character; with `second` its name follows. None for a
/// negative key or a second key without a name.
std::optional<std::string> ZBQuoteKeyName(int key, int second = -1);
/// The quoted name of the key that a help text should name for a command; in mode 2 (a form field) as the edit
/// keys reach it. None when no key gives it.
std::optional<std::string> ZBPreferredKeyName(ZBCommand code, int mode);
/// The key stands for the INTERRUPT command: bound to it, or carrying the command itself.
bool ZBKeyIsInterrupt(ZBKey key);

/// The remap sets: setting saves the entries of the set's keys and binds them; resetting restores them. Setting a
/// set that is already on does nothing.
void ZBSetViKeys();
void ZBResetViKeys();
void ZBSetEmacsKeys();
void ZBResetEmacsKeys();
void ZBSetNumberArrows();
void ZBResetNumberArrows();

/// What a key pressed during a transfer means.
TransferCommand ZBTransferCommandOfKey(ZBKey key);
// `ZBReadTransferCommand`, which reads a pending key during a transfer, is declared in application/system/Host.h.

/// The text of the key-map page.
std::string ZBKeymapPageText(bool dired, bool mouse);
// The loader of its page, `ZBKeymapPage`, is declared with the other internal pages in application/system/Host.h.
