/// The settings that the library reads.
#pragma once

namespace setting {

/// The default style sheet is built with every indent 0.
inline bool no_margins = false;

} // namespace setting
