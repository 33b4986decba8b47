/// The settings that addresses and anchors read.
#pragma once

namespace setting {

/// The longest address handled, in bytes: longer ones resolve to nothing.
inline int max_uri_size = 8192;
/// The charset handle assumed for labels that are not recognised; -1 when not set.
inline int assume_unrec_charset = -1;

} // namespace setting
