/*
 * Maps each configuration key name to the setting, handler, program slot or environment variable
 * behind it, and applies a value text to that target. The table is put together at compile time
 * from the rows written out here and the shared setting rows that carry a key name; a second array
 * holds the name order for searching. A value goes from ZBSetConfigValue through ZBConfigKeyLookup
 * to ZBSetConfigRow, whose switch on the key's type picks the union member to use. Menu items and
 * environment variables pile up during a read, so ZBFreeConfigState has to run before the
 * configuration is read again.
 */
#include "application/startup/ConfigKeys.h"
#include "application/Settings.h"
#include "application/document/Settings.h"
#include "application/features/Settings.h"
#include "application/features/dired/Dired.h"
#include "application/features/viewers/HTInit.h"
#include "application/features/viewers/Settings.h"
#include "application/html/PrettySource.h"
#include "application/startup/Charsets.h"
#include "application/startup/CommandLine.h"
#include "application/startup/ConfigValues.h"
#include "application/startup/ExitAndSignals.h"
#include "application/startup/OptionTable.h"
#include "application/startup/RcFile.h"
#include "application/startup/Restrictions.h"
#include "application/startup/Seams.h"
#include "application/startup/SettingRows.h"
#include "application/startup/Startup.h"
#include "application/system/Paths.h"
#include "application/system/Settings.h"
#include "application/terminal/Settings.h"
#include "base/File.h"
#include "base/HTString.h"
#include "base/StringMap.h"
#include "base/Trace.h"
#include "base/Translate.h"
#include "base/ZBStrings.h"
#include "charsets/Settings.h"
#include "charsets/UCRegistry.h"
#include "library/Settings.h"
#include "library/access/HTRules.h"
#include "library/address/Settings.h"
#include "library/markup/HTMLDTD.h"
#include "library/markup/Settings.h"
#include "library/protocols/file/HTFile.h"
#include "library/protocols/ftp/Settings.h"
#include "library/streams/HTFormat.h"
#include "library/streams/Settings.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <utility>
#include <vector>

using namespace config;

namespace key {
// The handlers share the signature that ConfigKey::handler holds. They return nothing, so
// ZBSetConfigRow reports success whatever a handler makes of its value.
void assume_charset(std::string_view value);
void assume_local_charset(std::string_view value);
void assume_unrec_charset(std::string_view value);
void character_set(std::string_view value);
void color(std::string_view value);
void color_style(std::string_view value);
void default_bookmark_file(std::string_view value);
void default_cache_size(std::string_view value);
void default_editor(std::string_view value);
void default_keypad_mode_is_numbers_as_arrows(std::string_view value);
void dired_menu(std::string_view value);
void enable_zorbelrc(std::string_view value);
void hiddenlinks(std::string_view value);
void htmlsrc_attrname_xform(std::string_view value);
void htmlsrc_tagname_xform(std::string_view value);
void http_protocol(std::string_view value);
void jumpfile(std::string_view value);
void keymap(std::string_view value);
void localhost_alias(std::string_view value);
void zorbel_sig_file(std::string_view value);
void message_language(std::string_view value);
void news_chunk_size(std::string_view value);
void news_max_chunk(std::string_view value);
void news_posting(std::string_view value);
void nonrestarting_sigwinch(std::string_view value);
void outgoing_mail_charset(std::string_view value);
void prettysrc_spec(std::string_view value);
void referer_with_query(std::string_view value);
void rule(std::string_view value);
void rulesfile(std::string_view value);
void session_limit(std::string_view value);
void startfile(std::string_view value);
void status_buffer_size(std::string_view value);
void suffix(std::string_view value);
void suffix_order(std::string_view value);
void system_editor(std::string_view value);
void tagsoup(std::string_view value);
void viewer(std::string_view value);
} // namespace key

namespace {

// The slot is the number that ZBSetConfigRow hands to HTSetProgramPath, so it has to agree with
// that function's numbering, not with the row's place in the table.
constexpr ConfigKey program(const char *name, int slot)
{
    return {.name = name, .type = ConfigType::ProgramPath, .slot = slot};
}
constexpr ConfigKey environment(const char *name, ConfigType type) { return {.name = name, .type = type}; }
// The row keeps the vector's address. ZBSetConfigRow also compares that address with the printers
// list to tell how the fourth field of a line is read.
constexpr ConfigKey items(const char *name, std::vector<ZBListItem> &target)
{
    return {.name = name, .type = ConfigType::ListItem, .items = &target};
}
constexpr ConfigKey list(const char *name, HTList<std::string> &target)
{
    return {.name = name, .type = ConfigType::StringList, .list = &target};
}
constexpr ConfigKey handler(const char *name, void (*function)(std::string_view))
{
    return {.name = name, .type = ConfigType::Handler, .handler = function};
}

/// The keys that are not a setting of their own: those with a parser of their own, the programs' paths, the
/// environment variables, the lists and include.
struct OwnKey {
    ConfigKey row;
    // Text that stands in for the name when the table is ordered; null means the name itself.
    // "rmdir_path 1" sorts directly after "rmdir_path", whereas plain "rm_path" would sort before
    // it, because '_' comes before 'd'.
    const char *sortAs = nullptr;
};

// clang-format off
constexpr OwnKey ownKeys[] = {
    {handler("assume_charset", key::assume_charset)},
    {handler("assume_local_charset", key::assume_local_charset)},
    {handler("assume_unrec_charset", key::assume_unrec_charset)},
    {list("broken_ftp_epsv", setting::broken_ftp_epsv)},
    {list("broken_ftp_retr", setting::broken_ftp_retr)},
    {program("bzip2_path", 1)},
    {handler("character_set", key::character_set)},
    {program("chmod_path", 2)},
    {handler("color", key::color)},
    {handler("color_style", key::color_style)},
    {program("compress_path", 3)},
    {program("copy_path", 4), "compress_path 1"},
    {environment("cso_proxy", ConfigType::EnvironmentLower)},
    {handler("default_bookmark_file", key::default_bookmark_file)},
    {handler("default_cache_size", key::default_cache_size)},
    {handler("default_editor", key::default_editor)},
    {handler("default_keypad_mode_is_numbers_as_arrows", key::default_keypad_mode_is_numbers_as_arrows)},
    {handler("dired_menu", key::dired_menu)},
    {items("downloader", setting::downloaders)},
    {handler("enable_zorbelrc", key::enable_zorbelrc)},
    {environment("finger_proxy", ConfigType::EnvironmentLower)},
    {environment("ftp_proxy", ConfigType::EnvironmentLower)},
    {environment("gopher_proxy", ConfigType::EnvironmentLower)},
    {program("gzip_path", 6)},
    {handler("hiddenlinks", key::hiddenlinks)},
    {handler("htmlsrc_attrname_xform", key::htmlsrc_attrname_xform)},
    {handler("htmlsrc_tagname_xform", key::htmlsrc_tagname_xform)},
    {handler("http_protocol", key::http_protocol)},
    {environment("http_proxy", ConfigType::EnvironmentLower)},
    {environment("https_proxy", ConfigType::EnvironmentLower)},
    {{.name = "include", .type = ConfigType::Include}},
    {program("inflate_path", 7)},
    {program("install_path", 8)},
    {handler("jumpfile", key::jumpfile)},
    {handler("keymap", key::keymap)},
    {handler("localhost_alias", key::localhost_alias)},
    {handler("zorbel_sig_file", key::zorbel_sig_file), "localhost_alias 2"},
    {handler("message_language", key::message_language), "messagesecs 1"},
    {program("mkdir_path", 9)},
    {program("mv_path", 10)},
    {handler("news_chunk_size", key::news_chunk_size)},
    {handler("news_max_chunk", key::news_max_chunk)},
    {handler("news_posting", key::news_posting)},
    {environment("news_proxy", ConfigType::EnvironmentLower)},
    {environment("newspost_proxy", ConfigType::EnvironmentLower)},
    {environment("newsreply_proxy", ConfigType::EnvironmentLower)},
    {environment("nntp_proxy", ConfigType::EnvironmentLower)},
    {environment("nntpserver", ConfigType::EnvironmentUpper)},
    {environment("no_proxy", ConfigType::EnvironmentLower)},
    {handler("nonrestarting_sigwinch", key::nonrestarting_sigwinch)},
    {handler("outgoing_mail_charset", key::outgoing_mail_charset)},
    {list("positionable_editor", setting::positionable_editor)},
    {handler("prettysrc_spec", key::prettysrc_spec)},
    {items("printer", setting::printers)},
    {handler("referer_with_query", key::referer_with_query)},
    {program("rlogin_path", 11)},
    {program("rmdir_path", 13)},
    {program("rm_path", 12), "rmdir_path 1"},
    {handler("rule", key::rule)},
    {handler("rulesfile", key::rulesfile)},
    {handler("session_limit", key::session_limit)},
    {environment("snews_proxy", ConfigType::EnvironmentLower)},
    {environment("snewspost_proxy", ConfigType::EnvironmentLower)},
    {environment("snewsreply_proxy", ConfigType::EnvironmentLower)},
    {handler("startfile", key::startfile)},
    {handler("status_buffer_size", key::status_buffer_size)},
    {handler("suffix", key::suffix)},
    {handler("suffix_order", key::suffix_order)},
    {handler("system_editor", key::system_editor)},
    {handler("tagsoup", key::tagsoup)},
    {program("tar_path", 15)},
    {program("telnet_path", 16)},
    {program("tn3270_path", 17)},
    {program("touch_path", 18)},
    {program("uncompress_path", 19)},
    {program("unzip_path", 20)},
    {items("uploader", setting::uploaders)},
    {program("uudecode_path", 21)},
    {handler("viewer", key::viewer)},
    {environment("wais_proxy", ConfigType::EnvironmentLower)},
    {program("zcat_path", 22)},
    {program("zip_path", 23)},
};
// clang-format on

constexpr ConfigKey fromSetting(const SettingRow &row)
{
    // The type is left at zero here, a value no enumerator has, since Boolean starts at 1. A
    // TextPointer row keeps that zero, so ZBSetConfigRow matches no case for it and returns false.
    ConfigKey key{.name = row.keyName};
    switch (row.kind) {
    // Type and union member are assigned as a pair, because ZBSetConfigRow reads whichever member
    // the type names. A new kind needs both, and a matching case there.
    case SettingKind::Flag: key.type = ConfigType::Boolean, key.flag = row.flag; break;
    case SettingKind::Number: key.type = ConfigType::Integer, key.number = row.number; break;
    // Seconds use the same int member as plain numbers; only the type makes ZBSetConfigRow
    // multiply the value by 1000.
    case SettingKind::Seconds: key.type = ConfigType::Time, key.number = row.number; break;
    case SettingKind::Choice:
        key.type = ConfigType::Enumeration, key.number = row.number, key.choices = row.choices;
        break;
    case SettingKind::Text: key.type = ConfigType::String, key.text = row.text; break;
    case SettingKind::TextObject: key.type = ConfigType::StringObject, key.string = row.string; break;
    case SettingKind::TextPointer: break;
    }
    return key;
}

// A setting row with a null keyName cannot be set from the configuration and is left out. The same
// test sizes the array and selects the rows, so the two counts agree.
constexpr auto hasKey = [](const SettingRow &row) { return row.keyName != nullptr; };

// The size has to be a constant, hence the count of matching setting rows is worked out beside the
// number of own keys. The last argument gives a setting row's order text, with keySortAs taking
// precedence over the key name as sortAs does for own keys.
constexpr auto configKeys = settingrows::gather<ConfigKey, std::size(ownKeys) + settingrows::countOf(hasKey)>(
    ownKeys, hasKey, fromSetting,
    [](const SettingRow &row) { return std::string_view(row.keySortAs ? row.keySortAs : row.keyName); });

} // namespace

std::span<const ConfigKey> ZBConfigKeyTable() { return configKeys; }

// The argument must be an element of the table itself, reached by reference or through
// ZBConfigKeyLookup. For a copy of a row the pointer subtraction has no defined result.
size_t ZBConfigKeyIndex(const ConfigKey &key) { return &key - configKeys.data(); }

namespace {

/// The keys' positions in the order of their names, worked out by the compiler, for a lookup by halves. Keys of the
/// same name keep their table order, so that the first of them is found.
constexpr auto keysByName = [] {
    // Positions are stored in unsigned char, so the highest that fits is 255. A table of more than
    // 256 keys needs a wider element type here and in the comparison in ZBConfigKeyLookup.
    static_assert(std::size(configKeys) <= 256);
    std::array<unsigned char, std::size(configKeys)> order{};
    for (size_t i = 0; i < order.size(); ++i) {
        // Insertion sort: larger names move up one place until the gap fits the new key. With
        // names "b", "a" the order is {0} after the first round; then 0 moves up and 1 goes in
        // front, giving {1, 0}. The strict comparison stops at an equal name, which keeps table
        // order among duplicates.
        size_t j = i;
        for (; j > 0 && std::string_view(configKeys[i].name) < configKeys[order[j - 1]].name; --j)
            order[j] = order[j - 1];
        order[j] = static_cast<unsigned char>(i);
    }
    return order;
}();

} // namespace

const ConfigKey *ZBConfigKeyLookup(std::string_view name)
{
    // Only the wanted name is lowered, so the names in the table have to be in lower case already;
    // one with a capital would never match.
    std::string lower = asciiLower(name);
    auto nameOf = [](unsigned char key) { return std::string_view(configKeys[key].name); };
    auto found = std::lower_bound(keysByName.begin(), keysByName.end(), std::string_view(lower),
                                  [&](unsigned char key, std::string_view wanted) { return nameOf(key) < wanted; });
    // lower_bound yields the first name not less than the wanted one, which for an unknown key is
    // merely its neighbour or the end. The end test comes first because the end must not be
    // dereferenced.
    return found != keysByName.end() && nameOf(*found) == lower ? &configKeys[*found] : nullptr;
}

namespace {

/// The environment variables that configuration lines set, which a re-read takes out again.
StringSet &configuredVariables()
{
    static StringSet names;
    return names;
}

// Gives the variable a value only when the environment has none, so what the user exported wins
// over the configuration. The same test makes the first of two http_proxy lines count, unless its
// value was empty.
void setEnvironment(const ConfigKey &key, std::string_view value)
{
    std::string name = key.type == ConfigType::EnvironmentUpper ? asciiUpper(key.name) : asciiLower(key.name);
    const char *current = std::getenv(name.c_str());
    // A variable that exists but is empty counts as unset and is filled in below.
    if (current && *current)
        return;
    // The overwrite argument has to be 1: with 0, setenv would leave an existing empty variable
    // empty. The view is copied into a string because setenv needs a terminating null.
    setenv(name.c_str(), std::string(value).c_str(), 1);
    // Only lower-case variables are recorded for removal; one set by an upper-case key such as
    // nntpserver stays in the environment after ZBFreeConfigState.
    if (key.type == ConfigType::EnvironmentLower)
        configuredVariables().insert(name);
}

/// True for "TRUE" and "ON" in any case.

} // namespace

// The character after a backslash is copied without being looked at, so \: gives : and a doubled
// backslash gives one. A lone backslash at the very end has nothing to escape and is kept.
std::string ZBUnescapeBackslashes(std::string_view text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size())
            ++i;
        out += text[i];
    }
    return out;
}

// Takes the fields from the front, but looks at the last one first, since that may be a condition
// that drops the whole line. A printer line with the fields name, command, TRUE and 66 gives an
// item whose pagelen is 66.
std::optional<ZBListItem> ZBParseListItem(std::string_view value, bool isPrinter)
{
    size_t last = lastUnescapedColon(value);
    // Without an unescaped colon there is no second field, hence no command, and the line adds
    // nothing.
    if (last == std::string_view::npos)
        return std::nullopt;
    // Only a condition that evaluates to false drops the line. When xCondition gives no answer,
    // the last field is an ordinary one and is read below in its turn.
    if (std::optional<bool> wanted = xCondition(trimmed(value.substr(last + 1))); wanted && !*wanted)
        return std::nullopt;
    ZBListItem item;
    // takeListField moves the cursor past what it returns, so these calls must stay in field
    // order. The value itself is left whole for the trace lines.
    std::string_view cursor = value;
    item.name = takeListField(cursor);
    item.command = takeListField(cursor);
    item.always_enabled = flagField(takeListField(cursor));
    // With nothing left after the third field, pagelen and override_flag keep the defaults of
    // ZBListItem.
    if (!cursor.empty()) {
        std::string fourth = takeListField(cursor);
        if (isPrinter) {
            // An empty or non-numeric page length leaves the default in place and does not reject
            // the printer.
            if (!fourth.empty())
                if (std::optional<int> length = decimal(fourth))
                    item.pagelen = *length;
            ZB_TRACE_IF(TraceGroup::Configuration, "parse_list_int(%s) '%d'\n", fourth, item.pagelen);
        } else {
            item.override_flag = flagField(fourth);
            ZB_TRACE_IF(TraceGroup::Configuration, "parse_list_bool(%s) '%d'\n", fourth, item.override_flag);
        }
    }
    ZB_TRACE_IF(TraceGroup::Configuration, "parse_list_string(%s) '%s'\n", value, item.name);
    // An item needs both a name and a command; the remaining fields are optional.
    if (item.name.empty() || item.command.empty()) {
        ZB_TRACE_IF(TraceGroup::Configuration, "ignoring incomplete list_item '%s'\n", value);
        return std::nullopt;
    }
    return item;
}

// True means that the key was dealt with, not that the value was good: a malformed number still
// returns true and leaves the setting as it was.
bool ZBSetConfigRow(const ConfigKey &key, std::string_view value)
{
    switch (key.type) {
    // Unlike a bad number, a value that isOn does not accept changes the setting: it switches the
    // flag off.
    case ConfigType::Boolean: *key.flag = isOn(value); return true;
    case ConfigType::Handler: key.handler(value); return true;
    case ConfigType::Time:
        // The value may have a fraction: "1.5" is stored as 1500. The cast drops whatever is finer
        // than a millisecond.
        if (std::optional<double> secs = ZBscanFloatStr(value))
            *key.number = static_cast<int>(*secs * 1000);
        return true;
    case ConfigType::Enumeration: ZBEnumLookup(*key.choices, value, *key.number); return true;
    case ConfigType::Integer:
        if (std::optional<int> number = decimal(value))
            *key.number = *number;
        return true;
    case ConfigType::String: HTSACopy(*key.text, value); return true;
    case ConfigType::StringObject: *key.string = value; return true;
    case ConfigType::ProgramPath: HTSetProgramPath(key.slot, value); return true;
    case ConfigType::EnvironmentLower:
    case ConfigType::EnvironmentUpper: setEnvironment(key, value); return true;
    case ConfigType::ListItem:
        // Items are added to those already in the list, so reading the same line twice gives two
        // entries unless ZBFreeConfigState runs in between.
        if (std::optional<ZBListItem> item = ZBParseListItem(value, key.items == &setting::printers))
            key.items->push_back(std::move(*item));
        return true;
    case ConfigType::StringList: key.list->appendObject(std::string(value)); return true;
    // An include line sets nothing here; false leaves its value to the caller.
    case ConfigType::Include: return false;
    }
    return false;
}

bool ZBSetConfigValue(std::string_view name, std::string_view value)
{
    // The lookup gives null for an unknown name, and the && then keeps the row from being
    // dereferenced.
    const ConfigKey *key = ZBConfigKeyLookup(name);
    return key && ZBSetConfigRow(*key, value);
}

void ZBFreeConfigState()
{
    // These have to go before a re-read: setEnvironment leaves a non-empty variable alone, so an
    // old proxy would otherwise outlive a changed line. Variables that came from the user's
    // environment were never recorded and are not touched.
    for (const std::string &name : configuredVariables())
        unsetenv(name.c_str());
    // Emptied only after the loop, which needs the names. From here a variable counts as
    // configured only if a line sets it again.
    configuredVariables().clear();
    setting::printers.clear();
    setting::downloaders.clear();
    setting::uploaders.clear();
    ZBDiredFreeMenu();
}
