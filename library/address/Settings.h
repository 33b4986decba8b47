/// The settings that addresses and anchors read.
#pragma once

namespace setting {

/// The longest address handled, in bytes: longer ones resolve to nothing.
inline int max_uri_size = 8192;

} // namespace setting
