/// The settings that the character-set registry and the translation parameters read.
#pragma once

#include "base/HeapString.h"

namespace setting {

/// The MIME name of the charset assumed for documents that name none; unset until start-up or the user chooses one.
inline HeapString assume_charset;
/// The locale's codeset chooses the display charset.
inline bool locale_charset = false;
/// ISO-8859-1 and US-ASCII documents take bytes and references 128 to 159 as windows-1252.
inline bool html5_charsets = false;
/// Half-width katakana are shown as full-width ones.
inline bool conv_jisx0201kana = true;
/// 8-bit case folding is off for display charsets that are neither CJK nor named cp* or windows*.
inline bool force_8bit_toupper = false;
/// The raw-mode default from which the character handling derives raw 8-bit or CJK display ("-raw" clears it).
inline bool raw = true;

/// Raw 8-bit or CJK display of the current display charset.
inline bool raw_mode = false;

} // namespace setting
