/// The settings and restrictions that the system utilities read.
#pragma once

#include "base/HeapString.h"
#include "library/protocols/file/Settings.h"

#include <string>

namespace setting {

/// The directory where downloads are saved; empty: the home directory.
inline std::string save_space;

/// The pause after an alert, in milliseconds.
inline int alertsecs = 3000;
/// How many rendered documents are kept, and how many older pages of each generated kind are recognised.
inline int default_cache_size = 10;
/// A generated page is written again into the file it had, instead of a new one.
inline bool reuse_tempfiles = false;
/// Another name under which this machine counts as the local host.
inline HeapString zorbel_host_name;
/// A typed text without a scheme gets one guessed from its host name.
inline bool guess_scheme = false;
/// Prefixes tried in front of a host name that does not resolve.
inline HeapString url_domain_prefixes{"www."};
/// Suffixes tried after a host name that does not resolve.
inline HeapString url_domain_suffixes{".com,.edu,.net,.org"};
/// The 'z' key does not interrupt transfers: 1 always, 2 only while a page first loads.
inline int nozap = 0;
/// The help page; its directory holds the help of the generated pages.
inline HeapString helpfile;
/// The local server of bibliographic addresses, ending in '/'.
inline HeapString bibp_bibhost;
/// How much the screens explain: 0 novice, 1 intermediate, 2 advanced.
inline int default_user_mode = 0;

} // namespace setting

/// The batch dump writes documents to standard output and never starts the screen.
inline bool ZBDumpMode = false;
/// The links of the start page are walked and written to files (-traversal).
inline bool ZBTraversal = false;

namespace restriction {

/// Shell commands and pipes may not be run.
inline bool shell = false;
/// External programs may not be suspended with Control-Z.
inline bool suspend = false;

} // namespace restriction
