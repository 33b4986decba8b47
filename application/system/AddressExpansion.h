/// Turns what a user types, or names on the command line, into an address: local paths become "file://localhost"
/// addresses, and a bare host name is completed with the configured prefixes and suffixes until a name resolves.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

/// An absolute local path with "." and ".." steps removed, also those that would climb above the root. A trailing
/// '/' stays only when the path had one. Other texts stay as they are.
[[nodiscard]] std::string ZBSimplifyLocalPath(std::string_view path);

/// Makes typed text an absolute address in place. `label` names the text in traces. With `keepTyped`, a text that
/// names neither a file nor a host stays as typed; otherwise it becomes a file address in the working directory.
void ZBTypedTextToURL(std::string &text, std::string_view label, bool keepTyped);
/// The same for a text that stays as it is: the address it gives.
[[nodiscard]] std::string ZBTypedTextToURL(std::string_view text, std::string_view label);
/// Makes text that is no address into one, in place: a local path, or a host name that resolves.
void ZBExpandHostForURL(std::string &text, bool keepTyped);

/// What one name lookup found.
enum class HostLookup { Found, NotFound, Interrupted };
/// Looks a name up; `guessing` is false for the name as typed, true for a name made of prefixes and suffixes.
using HostResolver = std::function<HostLookup(std::string_view name, bool guessing)>;

/// The host part of typed text completed to a name that resolves, with the port and the rest of the text kept; nothing
/// when none resolves or the user interrupts while `stopOnInterrupt`.
std::optional<std::string> ZBExpandHostName(std::string_view text, const HostResolver &resolve, bool stopOnInterrupt);
