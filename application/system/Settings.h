/// The settings and restrictions that the system utilities read.
#pragma once
#include "application/Settings.h"

#include "base/HeapString.h"
#include "library/Settings.h"
#include "library/protocols/file/Settings.h"

#include <string>

namespace setting {

/// The pause after an alert, in milliseconds.
inline int alertsecs = 3000;
/// The 'z' key does not interrupt transfers: 1 always, 2 only while a page first loads.
inline int nozap = 0;
/// How much the screens explain: 0 novice, 1 intermediate, 2 advanced.
inline int default_user_mode = 0;

/// The directory where downloads are saved; empty: the home directory.
inline std::string save_space;

/// How many rendered documents are kept, and how many older pages of each generated kind are recognised.
inline int default_cache_size = 10;

} // namespace setting

namespace restriction {

/// Shell commands and pipes may not be run.
inline bool shell = false;

} // namespace restriction
