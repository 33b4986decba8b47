/// The configuration keys: for each its type and the setting or handler behind it.
#pragma once

#include "application/features/Settings.h"

#include "application/startup/Enumerations.h"
#include "base/HTList.h"
#include "base/HeapString.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

enum class ConfigType {
    Boolean = 1,
    Handler,
    /// Seconds, held in milliseconds.
    Time,
    Enumeration,
    Integer,
    String,
    ProgramPath,
    /// An environment variable named by the key in lower case, or in upper case.
    EnvironmentLower,
    EnvironmentUpper,
    Include,
    ListItem,
    StringList,
    /// A String key whose setting is a `std::string`.
    StringObject,
};

struct ConfigKey {
    const char *name;
    ConfigType type;
    /// The slot of the external-program paths.
    int slot = 0;
    /// What the key sets: the member that `type` names. One pointer wide, so that the table is small and is built by
    /// the compiler rather than at start.
    union {
        void *nothing = nullptr;
        bool *flag;
        int *number;
        SettingString *text;
        void (*handler)(std::string_view value);
        HTList<std::string> *list;
        std::vector<ZBListItem> *items;
        std::string *string;
    };
    /// The names of an enumeration.
    const EnumTable *choices = nullptr;
};

/// The 223 keys in table order.
std::span<const ConfigKey> ZBConfigKeyTable();
/// The key of `name`, ignoring case; null for an unknown name.
const ConfigKey *ZBConfigKeyLookup(std::string_view name);
/// The position of a key in the table.
size_t ZBConfigKeyIndex(const ConfigKey &key);

/// Sets one key as a configuration line would. False for an unknown key and for include.
bool ZBSetConfigValue(std::string_view key, std::string_view value);
/// Sets the key of a row.
bool ZBSetConfigRow(const ConfigKey &key, std::string_view value);

/// Removes backslash escapes: a backslash makes the next character literal.
[[nodiscard]] std::string ZBUnescapeBackslashes(std::string_view text);

/// Forgets what reading the configuration adds to: environment variables set by keys, the menu lists.
void ZBFreeConfigState();

// The parts of handlers that decide, apart from their effects.

/// A `suffix` line taken apart.
struct SuffixLine {
    std::string suffix, type, encoding, description;
    double quality = 1.0;
};
/// Nothing for a line that is ignored.
std::optional<SuffixLine> ZBParseSuffixLine(std::string_view value);

/// A `viewer` line taken apart: `wanted` is false when its X condition does not hold.
struct ViewerLine {
    std::string type, command;
    bool wanted = true;
};
std::optional<ViewerLine> ZBParseViewerLine(std::string_view value);

/// A `printer`, `downloader` or `uploader` line; nothing when it adds no item.
std::optional<ZBListItem> ZBParseListItem(std::string_view value, bool isPrinter);

/// A `keymap` line taken apart: KEY:COMMAND[:DIRED or EDIT-ACTION[:SELECTION]].
struct KeymapLine {
    std::string key, command;
    /// The part after the command, when there is one.
    std::optional<std::string> extra;
    /// The key is bound for the directory editor.
    bool dired = false;
    /// The line-editor binding, when the line asks for one.
    std::optional<std::string> action;
    /// Which edit-key maps: 0 all of them.
    int selection = 0;
    /// The selection was not a number, and all maps are meant.
    bool badSelection = false;
};
/// Nothing for a line without ':'.
std::optional<KeymapLine> ZBParseKeymapLine(std::string_view value);

/// A colour by name: the default for "default", -2 for "nocolor", 0 to 15 for the 16 names, else -3.
int check_color(std::string_view name, int defaultColor);
/// The name of colours 0 to 15, "default" for others.
const char *ZBColorNameOf(int color);
