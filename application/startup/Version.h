/// The version text and the User-Agent.
#pragma once

#include <string>
#include <string_view>

/// The protocol library's version, as the User-Agent and the version text show it.
inline constexpr std::string_view ZBProtocolLibraryVersion = "2.14";

/// Appends the TLS layer's version and the TLS library's name and version, joined by `separator`: of the library
/// loaded for it when `loadLibrary`, else of the one the program was built with.
void ZBAppendTlsVersion(std::string &text, std::string_view separator, bool loadLibrary);
/// The User-Agent that the options screens restore.
std::string ZBDefaultUserAgent();
/// The version text.
std::string ZBVersionText();
