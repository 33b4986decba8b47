/// The configuration file: lines of "KEY:value", includes that may be limited to some keys, and the listings of
/// -show_cfg and of the configuration page.
#pragma once

#include "base/File.h"

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// One flag for each key of the table: true where the key is allowed. None allows every key.
using ConfigKeyMask = std::vector<bool>;

/// The default configuration file's path.
std::string ZBDefaultConfigFile();

/// Reads the configuration file as start-up does: the program paths are reset first.
void read_cfg(std::string_view name, std::string_view parent, int depth, std::FILE *info);
/// Reads one file. With `info` every line is written there as HTML, and nothing is set.
void ZBReadConfigFile(std::string_view name, std::string_view parent, int depth, std::FILE *info,
                      const ConfigKeyMask *mask);

/// The path to open for a configuration file named `name` in the file `parent` (empty for none).
std::string ZBLocateConfigFile(std::string_view name, std::string_view parent, std::string_view defaultFile);
/// The search through ZORBEL_CFG_PATH. The result may name no readable file.
std::string ZBFindConfigFile(std::string_view name, std::string_view defaultFile);
/// Opens a configuration file found by `ZBLocateConfigFile`.
FileDescriptor ZBOpenConfigFile(std::string_view name, std::string_view parent, std::string_view defaultFile,
                                std::string *path = nullptr);

/// An include line taken apart: the file, and the keys it is limited to.
struct IncludeLine {
    std::string file;
    std::vector<std::string> keys;
};
IncludeLine ZBParseIncludeLine(std::string_view value);

/// Splits a configuration line into key and value, without its comment; nothing for a comment or a line without ':'.
struct ConfigLine {
    std::string_view key;
    std::string_view value;
};
std::optional<ConfigLine> ZBSplitConfigLine(std::string_view line);
