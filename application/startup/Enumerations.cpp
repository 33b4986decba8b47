/*
 * Turns the words a user may write for a setting into the integers kept for it, and back, by
 * walking small constant tables. Several words may stand for one value, so the order of the pairs
 * decides which word is given back. The tables are private arrays; callers reach them through the
 * spans in `choices` and pass one to either function.
 */
#include "application/startup/Enumerations.h"

#include "base/HTString.h"

bool ZBEnumLookup(EnumTable table, std::string_view name, int &result)
{
    // An empty name begins every entry, so in a table of one pair the prefix search would accept
    // it.
    if (name.empty() || table.empty())
        return false;
    // The whole table is tried for exact names before abbreviations: "FIRST" in `visitedLinks`
    // also begins "FIRST_REVERSED" and would otherwise be refused as ambiguous.
    for (const EnumPair &pair : table)
        if (equalsNoCase(pair.name, name)) {
            result = pair.value;
            return true;
        }
    const EnumPair *found = nullptr;
    int count = 0;
    for (const EnumPair &pair : table)
        if (startsWithNoCase(pair.name, name)) {
            found = &pair;
            ++count;
        }
    // Pairs are counted, not values: "LINKS_AND_F" begins two keypad modes and is refused although
    // both hold 2, while "LINKS_AND_FO" is accepted.
    if (count != 1)
        return false;
    result = found->value;
    return true;
}

const char *ZBEnumName(EnumTable table, int value)
{
    for (const EnumPair &pair : table)
        if (pair.value == value)
            return pair.name;
    return "?";
}

namespace {

// For a value with two names the earlier pair is the one `ZBEnumName` returns, so 2 reads back as
// LINKS_AND_FIELDS_ARE_NUMBERED; moving pairs changes the word shown.
constexpr EnumPair keypadModes[] = {
    {"FIELDS_ARE_NUMBERED", 3},    {"LINKS_AND_FIELDS_ARE_NUMBERED", 2},      {"LINKS_ARE_NUMBERED", 1},
    {"LINKS_ARE_NOT_NUMBERED", 0}, {"LINKS_AND_FORM_FIELDS_ARE_NUMBERED", 2}, {"NUMBERS_AS_ARROWS", 0},
};
constexpr EnumPair userModes[] = {{"ADVANCED", 2}, {"INTERMEDIATE", 1}, {"NOVICE", 0}};
constexpr EnumPair prompts[] = {{"prompt", 0}, {"yes", 1}, {"no", 2}};
constexpr EnumPair multiBookmarks[] = {{"OFF", 0}, {"STANDARD", 1}, {"ON", 1}, {"ADVANCED", 2}};
constexpr EnumPair contentTypes[] = {{"application/octet-stream", 0}, {"text/plain", 1}, {"text/html", 2}};
// A value without a pair of its own, such as 3, comes back from `ZBEnumName` as "?".
constexpr EnumPair encodings[] = {{"none", 0}, {"gzip", 1}, {"deflate", 2}, {"bzip2", 8}, {"all", 15}};
constexpr EnumPair mediaTypes[] = {{"INTERNAL", 1}, {"CONFIGFILE", 5}, {"USER", 13}, {"SYSTEM", 29}, {"ALL", 31}};
constexpr EnumPair kbRates[] = {
    {"NONE", 0},      {"KB", 2},      {"TRUE", 2},       {"BYTES", 1}, {"FALSE", 1}, {"KB,ETA", 4},
    {"BYTES,ETA", 3}, {"KB2,ETA", 6}, {"BYTES2,ETA", 5}, {"METER", 7}, {"FALSE", 7},
};
constexpr EnumPair sourceCaches[] = {{"FILE", 1}, {"MEMORY", 2}, {"NONE", 0}};
constexpr EnumPair abortedSources[] = {{"KEEP", 1}, {"DROP", 0}};
constexpr EnumPair httpProtocols[] = {{"1.0", 0}, {"1.1", 1}};
constexpr EnumPair parsers[] = {{"true", 1}, {"false", 0}, {"on", 1}, {"off", 0}, {"sortasgml", 0}, {"tagsoup", 1}};
constexpr EnumPair hiddenLinks[] = {{"merge", 0}, {"listonly", 1}, {"ignore", 2}};
constexpr EnumPair badHtml[] = {{"ignore", 0}, {"trace", 1}, {"message", 2}, {"warn", 3}};
constexpr EnumPair dirListOrders[] = {
    {"ORDER_BY_NAME", 0}, {"ORDER_BY_TYPE", 4}, {"ORDER_BY_SIZE", 1},  {"ORDER_BY_DATE", 2},
    {"ORDER_BY_MODE", 3}, {"ORDER_BY_USER", 5}, {"ORDER_BY_GROUP", 6},
};
constexpr EnumPair dirListStyles[] = {{"FILES_FIRST", 1}, {"DIRECTORIES_FIRST", 0}, {"MIXED_STYLE", 2}};
constexpr EnumPair fileSortings[] = {{"BY_FILENAME", 0}, {"BY_TYPE", 1}, {"BY_SIZE", 2}, {"BY_DATE", 3}};
// "on" and "off" are accepted but both store -1, which reads back as "default".
constexpr EnumPair showColors[] = {{"default", -1}, {"default", 1}, {"default", 2}, {"on", -1},
                                   {"off", -1},     {"never", 0},   {"always", 3}};
constexpr EnumPair visitedLinks[] = {
    {"FIRST_REVERSED", 4}, {"FIRST", 0}, {"TREE", 1}, {"LAST_REVERSED", 6}, {"LAST", 2},
};
constexpr EnumPair lexemes[] = {
    {"comm", 0}, {"tag", 1},    {"attrib", 2}, {"attrval", 3}, {"abracket", 4}, {"entity", 5},
    {"href", 6}, {"entire", 7}, {"badseq", 8}, {"badtag", 9},  {"badattr", 10}, {"sgmlspecial", 11},
};

} // namespace

namespace choices {

// The header's extern declarations give these constants external linkage; without them a const at
// namespace scope would be private to this unit.
const EnumTable keypad_mode = keypadModes;
const EnumTable user_mode = userModes;
const EnumTable prompt = prompts;
const EnumTable multi_bookmark = multiBookmarks;
const EnumTable content_type = contentTypes;
const EnumTable encoding = encodings;
const EnumTable media_types = mediaTypes;
const EnumTable kb_rate = kbRates;
const EnumTable source_cache = sourceCaches;
const EnumTable source_cache_for_aborted = abortedSources;
const EnumTable http_protocol = httpProtocols;
const EnumTable tagsoup = parsers;
const EnumTable hiddenlinks = hiddenLinks;
const EnumTable bad_html = badHtml;
const EnumTable dir_list_order = dirListOrders;
const EnumTable dir_list_style = dirListStyles;
const EnumTable file_sorting_method = fileSortings;
const EnumTable show_color = showColors;
const EnumTable visited_links = visitedLinks;
const EnumTable prettysrc_lexeme = lexemes;

} // namespace choices
