/// Named values of the settings that hold one of a few choices, shared by the configuration file, the settings file and
/// the command line.
#pragma once

#include <span>
#include <string_view>

struct EnumPair {
    const char *name;
    int value;
};
using EnumTable = std::span<const EnumPair>;

/// The value of `name` in `table`: an exact match ignoring case first, the first such pair winning, else the one pair
/// that `name` begins. False, leaving `result` alone, for an empty name, no match or several.
bool ZBEnumLookup(EnumTable table, std::string_view name, int &result);
/// The name of the first pair holding `value`, or "?".
const char *ZBEnumName(EnumTable table, int value);

namespace choices {

extern const EnumTable keypad_mode;
extern const EnumTable user_mode;
extern const EnumTable prompt;
extern const EnumTable multi_bookmark;
extern const EnumTable content_type;
extern const EnumTable encoding;
extern const EnumTable media_types;
extern const EnumTable kb_rate;
extern const EnumTable source_cache;
extern const EnumTable source_cache_for_aborted;
extern const EnumTable http_protocol;
extern const EnumTable tagsoup;
extern const EnumTable hiddenlinks;
extern const EnumTable bad_html;
extern const EnumTable dir_list_order;
extern const EnumTable dir_list_style;
extern const EnumTable file_sorting_method;
extern const EnumTable show_color;
extern const EnumTable visited_links;
extern const EnumTable prettysrc_lexeme;

} // namespace choices
