/// Character entities: the named entities of HTML and of the ISO 8879 sets, and the windows-1252 meanings of the
/// references to 128-159.
#pragma once

#include <string_view>

/// The Unicode value of a named entity (names are case-sensitive), 0 for an empty or unknown name.
char32_t ZBEntityToUnicode(std::string_view name);
/// The HTML name of character 160 + `n` ("hibar" for 175), "" for `n` above 95.
const char *ZBLatin1EntityName(int n);
/// `c` itself outside 128-159 and 1; else its meaning in windows-1252 (U+FFFD where it has none; 1 is U+263A).
char32_t ZBWindowsC1ToUnicode(char32_t c);
/// The number of named entities.
int ZBEntityCount();
