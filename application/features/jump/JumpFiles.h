/// Jump files: HTML lists that map short names to addresses. Each configured file is bound to a key of the JUMP
/// command (key 0 for the default file); the file is read when its key is first used, and its entries are kept
/// sorted by shortcut, without regard to case, so that a shortcut is found by halves.
#pragma once

#include "base/HTList.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct ZBJumpEntry {
    std::string shortcut;
    std::string address;
};

/// The entries of a jump file's text, sorted by shortcut ignoring case (equal shortcuts keep their file order).
std::vector<ZBJumpEntry> ZBParseJumpEntries(std::string_view file);
/// The entry whose shortcut equals `shortcut` ignoring case, in entries sorted that way.
const ZBJumpEntry *ZBFindShortcut(const std::vector<ZBJumpEntry> &entries, std::string_view shortcut);

/// Registers a jump file from a configuration line: the key name (`prefix`, "JUMPFILE:") and its value
/// path[:key[:prompt]]. False when the line has no path, its key cannot be bound, or a path without key finds no
/// default jump file to replace.
bool ZBJumpInit(std::string_view prefix, std::string_view description);
/// The JUMP command invoked by `key`: asks for a shortcut and gives its address, or none.
std::optional<std::string> ZBJumpToShortcut(int key);
/// Puts `shortcut` at the head of a recall list, removing an equal earlier entry.
void ZBJumpRemember(HTList<std::string> &list, std::string_view shortcut);
/// Whether any jump file is configured.
bool ZBHaveJumpFile();

/// The default jump file's path (empty when none is configured).
const std::string &ZBJumpFilePath();
