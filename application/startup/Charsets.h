/// The charsets that options, configuration keys and the settings file choose, by name.
#pragma once

#include <string>
#include <string_view>
#include <vector>

/// The charset assumed for documents that name none; `assume_charset` becomes its MIME name.
void ZBAssumeCharset(std::string_view mime);
/// The charset assumed for local files that name none, kept by its MIME name.
void ZBAssumeLocalCharset(std::string_view mime);
/// With `locale_charset`, the locale's charset becomes the display charset and the charset assumed for documents
/// (unless it is ASCII or a charset is already assumed).
void ZBUseLocaleCharset();
/// Makes the charset of that name (display or MIME) the display charset; false when none has it.
bool ZBSetDisplayCharsetByName(std::string_view name);
/// The MIME names of all charsets, and the display names of all.
std::vector<std::string> ZBCharsetMimeNames();
std::vector<std::string> ZBDisplayCharsetNames();
/// The display charset's name.
std::string ZBDisplayCharsetName();
