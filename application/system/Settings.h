/// The settings and restrictions that the system utilities read.
#pragma once

#include <string>

namespace setting {

/// The directory where downloads are saved; empty: the home directory.
inline std::string save_space;
/// File names that begin with a dot are refused for saving.
inline bool no_dot_files = true;
/// The user lets files that begin with a dot be shown and saved.
inline bool show_dotfiles = false;

} // namespace setting

namespace restriction {

/// Shell commands and pipes may not be run.
inline bool shell = false;

} // namespace restriction
