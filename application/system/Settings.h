/// The settings and restrictions that the system utilities read.
#pragma once

#include "library/Settings.h"
#include "library/protocols/file/Settings.h"

#include <string>

namespace setting {

/// The directory where downloads are saved; empty: the home directory.
inline std::string save_space;

} // namespace setting

namespace restriction {

/// Shell commands and pipes may not be run.
inline bool shell = false;

} // namespace restriction

/// Whether names beginning with '.' may not be read, listed or created: the `dotfiles` restriction or `no_dot_files`.
inline bool ZBDotFilesForbidden() { return restriction::dotfiles || setting::no_dot_files; }
