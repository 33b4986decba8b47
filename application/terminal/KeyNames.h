/// Names of keys: the key-symbol names that configuration uses, the labels that pages, prompts and command scripts
/// show, and the reading of those labels back into key values.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>

/// A named special key: its program code and the curses code that stands for it.
struct ZBKeySymbol {
    const char *name;
    int cursesCode;
    int programCode;
};
/// The 27 named special keys.
std::span<const ZBKeySymbol> ZBKeySymbols();

/// A printable name: the key's label, the character itself, "^X", "0x.." or "key-0x..". With `for_page` the 8-bit
/// characters that the display shows stand for themselves.
std::string ZBKeyName(int key, bool for_page);
/// The key of a name that `ZBKeyName` gives (as command scripts name keys): a byte, "^X", "0x..", "key-0x.." or a
/// label; -1 when none.
int ZBKeyCodeByLabel(std::string_view text);
/// The first key value, in the order help texts prefer ("a" to "z", 32 to 96, 123 to 126, 0 to 31, 256 to 660,
/// 127 to 255), that `wanted` accepts; -1 when none.
int ZBFirstKeyInHelpOrder(const std::function<bool(int)> &wanted);
