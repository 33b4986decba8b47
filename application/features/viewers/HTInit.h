/// Format set-up: the built-in conversions and viewers, the mailcap files (viewers by media type, with tests), the
/// built-in file suffixes and the MIME-type files; and the expansion of viewer command templates.
#pragma once

#include "base/HTChunk.h"

#include <optional>
#include <string>
#include <string_view>

/// The built-in presentations, then the system and personal mailcap files.
void HTFormatInit();
/// With the "preparsed" option, HTML source is shown parsed.
void HTPreparsedFormatInit();
/// The built-in suffixes (unless switched off), then the system and personal MIME-type files.
void HTFileInit();
/// `HTFileInit` at the configuration's SUFFIX_ORDER:PRECEDENCE_HERE, so that the configuration's own suffixes come
/// after the built-in ones; only the first time.
void HTFileInitForConfig();
/// The configuration has set the suffixes up already, so that start-up does not set them up again.
bool HTFileSetUpForConfig();

/// Reads one mailcap file; its entries win over everything registered before, in file order.
void ProcessMailcapFile(std::string_view path, int media);
/// Reads one MIME-type file.
void HTLoadExtensionsConfigFile(std::string_view path);
// PassesTest is declared in library/host/Host.h.

/// Expands a template: %s the file name, %t the type, %{name} a Content-Type parameter. What they insert reaches the
/// shell as literal text, whether the template has the code bare or inside quotes. Returns 0, or -1 when a
/// parameter code met no params.
int BuildCommand(std::string &out, std::string_view templ, std::string_view file_name,
                 std::optional<std::string_view> params);
[[nodiscard]] std::string HTInit_expandCommand(std::string_view templ, std::string_view file_name,
                                               std::optional<std::string_view> params);
/// The template contains "%s".
bool HTInit_usesFileName(std::string_view templ);
