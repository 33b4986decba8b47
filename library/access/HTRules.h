/// The rules file: maps, passes, refuses and redirects addresses.
#pragma once

#include <optional>
#include <string>
#include <string_view>

/// The address after the rules; none when it is refused, or redirected when `HTAccess_redirectionLocation` has been
/// set. A result may begin with "Proxied=" or "NoProxy=".
std::optional<std::string> HTTranslateByRules(std::string_view address);
