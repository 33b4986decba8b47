/// The user's settings file, ".zorbelrc" in the home directory: what the options screens save.
#pragma once

#include "application/startup/Enumerations.h"
#include "base/HeapString.h"

#include <cstdio>
#include <span>
#include <string>
#include <string_view>
#include <vector>

enum class RcType { None, Choice, Boolean, Functions, Integer, Enumeration, CommaList, SubBookmarks, String };

struct RcKey {
    const char *name;
    RcType type;
    // Each row needs few of these, so the members that `type` names share their places: the table stays small and
    // is built by the compiler rather than at start.
    union {
        void *nothing = nullptr;
        bool *flag;
        int *number;
        SettingString *text;
        bool (*read)(std::string_view value);
    };
    union {
        const void *none = nullptr;
        void (*write)(std::string &out, const RcKey &key);
        const EnumTable *choices;
        /// The names of a choice.
        std::vector<std::string> (*names)();
    };
    /// Written as comment lines before the key.
    const char *note = nullptr;
    /// Read and written before the configuration's `enable_zorbelrc` says otherwise.
    bool enabledAtStart = false;

    constexpr RcKey onRequest() const
    {
        RcKey key = *this;
        key.enabledAtStart = false;
        return key;
    }
};

/// The 59 rows in table order.
std::span<const RcKey> ZBRcKeyTable();
/// Whether the row at `index` is read and written.
bool ZBRcRowEnabled(size_t index);

/// Reads the settings file: `stream` when given, else the file in the home directory, if there is one.
void read_rc(std::FILE *stream);
/// Reads the lines of a settings file.
void ZBReadRcText(std::string_view text);
/// Sets one key; false for an unknown or disabled one.
bool ZBsetRcValue(std::string_view name, std::string_view value);
/// The enabled row of a name, or null.
const RcKey *ZBrcLookup(std::string_view name);
bool ZBrcKeyEnabled(std::string_view name);
/// The configuration's `enable_zorbelrc`: "name:on" or "name:off".
void ZBEnableRcKey(std::string_view value);

/// Empties the settings that each line adds to (the user's cookie domain lists): a file read again, as a
/// configuration reload does with what it saved, then gives them as they were and not twice.
void ZBClearRcLists();

/// The settings file's text for the settings now in force.
std::string ZBRcFileText();
/// Writes the settings to `stream`, which is closed as a temporary file. False when writing failed.
bool ZBWriteRcFile(std::FILE *stream);
/// Replaces the settings file in the home directory; on failure the old one stays and the result is false.
bool ZBSaveRcFile();
/// The settings file's path.
std::string ZBRcFilePath();
