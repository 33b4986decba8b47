/// What the FTP client asks of the program around it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

/// A line the user types with the echo hidden; in the batch modes the default.
std::string ZBPromptPassword(const char *prompt, std::optional<std::string_view> default_text);
