/// The settings that the charset registry and the translators read.
#pragma once

#include <string>

namespace setting {

/// The display charset's handle; the key's value is a charset name.
inline int character_set = 0;
/// The MIME name of the charset assumed for documents that declare none; empty: ISO-8859-1, not chosen explicitly.
/// The name in force is `ZBAssumedCharsetName()`.
inline std::string assume_charset;
/// The MIME name of the charset assumed for local files that declare none; empty: as `assume_charset`.
inline std::string assume_local_charset;
/// The locale's codeset becomes the display charset.
inline bool locale_charset = false;
/// Case folding of 8-bit characters even for cp and windows charsets.
inline bool force_8bit_toupper = false;
/// Raw 8-bit or CJK mode as the settings file names it; the mode in force (`ZBRawMode`) is derived from the display
/// charset and the raw-mode default.
inline bool raw_mode = false;
/// The raw-mode default (option raw), from which raw mode is derived for the display charset.
inline bool default_raw_mode = true;

} // namespace setting
