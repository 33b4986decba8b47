/// The settings that the format set-up and the file writer read.
#pragma once

#include "library/Settings.h"
#include "library/markup/Settings.h"

#include <string>

namespace setting {

/// The system mailcap file.
inline std::string global_mailcap = "/etc/mailcap";
/// The personal mailcap file.
inline std::string personal_mailcap = "~/.mailcap";
/// The system MIME-type file.
inline std::string global_extension_map = "/etc/mime.types";
/// The personal MIME-type file.
inline std::string personal_extension_map = "~/.mime.types";
/// The X image viewer for the built-in image presentations; empty for none.
inline std::string xloadimage_command;
/// The built-in file suffixes are registered before the MIME-type files; "suffix_order" can turn them off.
inline bool builtin_suffixes = true;
/// A saved HTML source begins with its charset.
inline bool prepend_charset_to_source = true;
/// Some configured downloader is always enabled: the download command stays open despite the restrictions. The
/// configuration's downloader rows set it.
inline bool ZBdownloader_always_enabled = false;

} // namespace setting

namespace restriction {

/// Documents may not be downloaded.
inline bool download = false;
/// Documents may not be saved to disk.
inline bool disk_save = false;

} // namespace restriction
