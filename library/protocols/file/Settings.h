/// The settings that local files and directory listings read.
#pragma once

#include "library/Settings.h"
#include "library/address/Settings.h"

#include <string>

namespace setting {

enum DirListStyle { DIRECTORIES_FIRST = 0, FILES_FIRST = 1, MIXED_STYLE = 2 };
enum DirListOrder {
    ORDER_BY_NAME = 0,
    ORDER_BY_SIZE,
    ORDER_BY_DATE,
    ORDER_BY_MODE,
    ORDER_BY_TYPE,
    ORDER_BY_USER,
    ORDER_BY_GROUP,
};

/// Whether directories come before files, after them or mixed with them in a listing.
inline int dir_list_style = MIXED_STYLE;
/// The order of the entries of a listing within their group.
inline int dir_list_order = ORDER_BY_NAME;
/// The line of one entry of a listing.
inline std::string list_format = "    %p %4l %-8.8o %-8.8g %7s %-12.12d %a";
/// Names beginning with '.' are never listed.
inline bool no_dot_files = true;
/// Names beginning with '.' are listed when no_dot_files is off.
inline bool show_dotfiles = false;
} // namespace setting

/// Whether names beginning with '.' may not be read, listed or created: the `dotfiles` restriction or `no_dot_files`.
inline bool ZBDotFilesForbidden() { return restriction::dotfiles || setting::no_dot_files; }
/// Whether such names are left out: forbidden, or not asked for by the user's show_dotfiles.
inline bool ZBDotFilesHidden() { return ZBDotFilesForbidden() || !setting::show_dotfiles; }

namespace setting {

/// 2: directories may be listed; 1: only those holding ".www_browsable"; 0: none.
inline int dir_access = 2;
/// FTP uses passive mode.
inline bool ftp_passive = true;
} // namespace setting
