/// Key descriptions, the names users give keys in the configuration's bindings and in the key-map file
/// ".zorbel-keymaps", which teaches curses extra escape sequences; and the reading of that file.
#pragma once

#include <optional>
#include <string>
#include <string_view>

/// The key value of a description, or -1. `use_program_codes` takes key-symbol names as program codes, else as
/// curses codes (and numbers of 256 and more get the internal flag).
int ZBParseKeyDescription(std::string_view text, bool use_program_codes);
/// The key value that configuration bindings use, or -1. A description of ESC makes ESC an ordinary key.
int ZBKeyCodeByName(std::string_view text);
/// Decodes a key string ("\e[A", "^(kf1)", "\x41"); none when a terminal capability cannot be expanded.
std::optional<std::string> ZBUnescapeKeyString(std::string_view text);
/// The named terminal string capability (short or long terminfo name), or "" when unknown or absent.
std::string ZBExpandTermcap(std::string_view name);
/// The byte of a quoted single character "'c'" (escapes allowed), when exactly one results.
std::optional<int> ZBQuotedKeyChar(std::string_view text);
/// The length of the key-map file token at the start of `text` (quotes and backslashes honoured); none when a quote
/// is left open or the text ends in a backslash.
std::optional<size_t> ZBSkipKeymapToken(std::string_view text);

/// What one line of the key-map file asks curses to do.
struct ZBKeymapLine {
    enum Kind { Ignore, Define, Undefine, Fail } kind = Ignore;
    std::string sequence;
    int code = -1;
};
/// Reads a line of the key-map file (pure apart from terminal capabilities).
ZBKeymapLine ZBParseKeymapFileLine(std::string_view line);
/// Reads the key-map file in the home directory, reporting bad lines on the error stream.
void read_keymap_file();
