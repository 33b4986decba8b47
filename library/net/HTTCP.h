/// The network layer's view of this machine.
#pragma once

#include <string_view>

/// The name of the local host.
std::string_view HTLocalHostName();
