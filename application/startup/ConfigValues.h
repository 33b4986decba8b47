/// Reading the values of configuration lines: words that mean true, numbers, escaped fields, X conditions.
#pragma once

#include "application/startup/ConfigKeys.h"
#include "base/HTString.h"
#include "base/ZBStrings.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>

namespace config {

inline bool isOn(std::string_view value) { return equalsNoCase(value, "TRUE") || equalsNoCase(value, "ON"); }

inline std::optional<int> decimal(std::string_view value)
{
    std::optional<int64_t> number = takeInteger(value);
    if (!number)
        return std::nullopt;
    return static_cast<int>(std::clamp<int64_t>(*number, INT32_MIN, INT32_MAX));
}

/// Takes the next field of a list item off `cursor`: up to an unescaped ':', leading white space skipped.
inline std::string takeListField(std::string_view &cursor)
{
    cursor = ZBSkipSpace(cursor);
    size_t end = 0;
    while (end < cursor.size() && cursor[end] != ':') {
        if (cursor[end] == '\\' && end + 1 < cursor.size())
            ++end;
        ++end;
    }
    std::string field = ZBUnescapeBackslashes(cursor.substr(0, end));
    cursor.remove_prefix(std::min(end + 1, cursor.size()));
    return field;
}

/// Where the last ':' that no backslash escapes stands, or npos.
inline size_t lastUnescapedColon(std::string_view text)
{
    size_t last = std::string_view::npos;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\')
            ++i;
        else if (text[i] == ':')
            last = i;
    }
    return last;
}

inline bool displayIsSet()
{
    const char *display = std::getenv("DISPLAY");
    return display && *display;
}

/// The X condition that may end a line: nothing when there is none, else whether the line applies here.
inline std::optional<bool> xCondition(std::string_view word)
{
    if (equalsNoCase(word, "XWINDOWS"))
        return displayIsSet();
    if (equalsNoCase(word, "NON_XWINDOWS"))
        return !displayIsSet();
    return std::nullopt;
}

inline bool flagField(std::string_view field) { return isOn(field.substr(0, 19)); }

} // namespace config
