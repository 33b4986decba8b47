/// Mailcap tests that are plain file and string checks, answered without starting a shell.
#pragma once

#include <optional>
#include <string_view>

/// Whether `test` passes, when it is a `test` (or `[ ... ]`) command of plain words, quoted words and "$NAME"
/// variables that uses only string and file checks; nothing when only the shell can tell. The answer is the one the
/// shell would give: anything that the shell might read another way (globs, other expansions, words that look like
/// operators, parentheses, numeric comparisons) is left to it.
std::optional<bool> HTInit_plainTestAnswer(std::string_view test);
