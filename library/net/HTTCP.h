/// The network layer's view of this machine.
#pragma once

#include <string_view>

/// The name of the local host.
std::string_view HTLocalHostName();

/// What the last `ZBGetHostByName` found: 0 found, -800 not found, -406 not a valid host name, -29998 interrupted.
inline int ZBHostLookupStatus = 0;
/// Whether "host" or "host:port" resolves to at least one address (`port` when the text names none).
bool HTHostResolves(std::string_view hostAndPort, int port);
/// Whether the name resolves; sets `ZBHostLookupStatus`.
bool ZBGetHostByName(std::string_view name);
