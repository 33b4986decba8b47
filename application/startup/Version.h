/// The version text and the User-Agent.
#pragma once

#include <string>
#include <string_view>

/// The protocol library's version, as the User-Agent and the version text show it.
inline constexpr std::string_view ZBProtocolLibraryVersion = "2.14";

/// Appends the TLS layer's version and the TLS library's name and version, joined by `separator`.
void ZBAppendTlsVersion(std::string &text, std::string_view separator);
/// The User-Agent that the options screens restore.
std::string ZBDefaultUserAgent();
/// The version text.
std::string ZBVersionText();
