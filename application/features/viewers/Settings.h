/// The settings that the format set-up and the file writer read.
#pragma once

namespace setting {

/// The system mailcap file.
inline const char *global_mailcap = "/etc/mailcap";
/// The personal mailcap file.
inline const char *personal_mailcap = "~/.mailcap";
/// The system MIME-type file.
inline const char *global_extension_map = "/etc/mime.types";
/// The personal MIME-type file.
inline const char *personal_extension_map = "~/.mime.types";
/// The X image viewer for the built-in image presentations; empty for none.
inline const char *xloadimage_command = "";
/// HTML source is shown parsed and regenerated.
inline bool preparsed = false;
/// The built-in file suffixes are registered before the MIME-type files.
inline bool builtin_suffixes = true;
/// A saved HTML source begins with its address, dates and base.
inline bool prepend_base_to_source = true;
/// A saved HTML source begins with its charset.
inline bool prepend_charset_to_source = true;

} // namespace setting
