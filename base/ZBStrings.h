/// Trimming, splitting and reading numbers. These functions leave their argument alone and return a view of it or a new
/// string, except those that take a cursor, which they advance. White space is that of ASCII.
#pragma once

#include "base/Ascii.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

constexpr bool contains(std::string_view text, char c) { return text.find(c) != std::string_view::npos; }
constexpr bool contains(std::string_view text, std::string_view part)
{
    return text.find(part) != std::string_view::npos;
}

/// Takes the leading characters that satisfy `wanted` off `cursor`.
template <class Predicate> constexpr std::string_view takeWhile(std::string_view &cursor, Predicate wanted)
{
    size_t length = 0;
    while (length < cursor.size() && wanted(cursor[length]))
        ++length;
    std::string_view run = cursor.substr(0, length);
    cursor.remove_prefix(length);
    return run;
}

/// Removes `prefix` from `cursor` if it stands there.
constexpr bool consumePrefix(std::string_view &cursor, std::string_view prefix)
{
    if (!cursor.starts_with(prefix))
        return false;
    cursor.remove_prefix(prefix.size());
    return true;
}

// White space

/// The text after its leading white space.
[[nodiscard]] constexpr std::string_view ZBSkipSpace(std::string_view text)
{
    takeWhile(text, isAsciiSpace);
    return text;
}

/// The text from its first white space on.
[[nodiscard]] constexpr std::string_view ZBSkipNonSpace(std::string_view text)
{
    takeWhile(text, [](char c) { return !isAsciiSpace(c); });
    return text;
}

[[nodiscard]] constexpr std::string_view ZBTrimTrailing(std::string_view text)
{
    while (!text.empty() && isAsciiSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

/// Without white space at either end.
[[nodiscard]] constexpr std::string_view trimmed(std::string_view text) { return ZBTrimTrailing(ZBSkipSpace(text)); }

/// Without its trailing CR and LF bytes.
[[nodiscard]] constexpr std::string_view ZBTrimNewline(std::string_view text)
{
    return text.substr(0, text.find_last_not_of("\r\n") + 1);
}

/// Without any white space.
[[nodiscard]] std::string ZBRemoveBlanks(std::string_view text);
/// Without any CR or LF.
[[nodiscard]] std::string ZBRemoveNewlines(std::string_view text);
/// Tabs become blanks, and so do CR and LF unless a blank precedes them; with `collapse` a run becomes one blank.
[[nodiscard]] std::string ZBCollapseBlanks(std::string_view text, bool collapse);
/// Trimmed, and with each run of white space as one blank.
[[nodiscard]] std::string ZBTrimAndCollapse(std::string_view text);

[[nodiscard]] std::string replaceAll(std::string_view text, std::string_view from, std::string_view to);
bool hasControlCharacter(std::string_view text);
/// With `substitute` in place of each of the bytes 0 to 31 and 127.
[[nodiscard]] std::string replaceControlCharacters(std::string_view text, char substitute);

// Splitting

/// A text on both sides of a separator. Without one, `before` is the whole text.
struct Split {
    std::string_view before;
    std::string_view after;
    bool found;
};

constexpr Split splitAtPosition(std::string_view text, size_t position)
{
    if (position == std::string_view::npos)
        return {text, text.substr(text.size()), false};
    return {text.substr(0, position), text.substr(position + 1), true};
}
constexpr Split splitAt(std::string_view text, char separator) { return splitAtPosition(text, text.find(separator)); }
constexpr Split splitAtLast(std::string_view text, char separator)
{
    return splitAtPosition(text, text.rfind(separator));
}

/// Takes the text up to the first of `delimiters` off `cursor`, and the delimiter with it. Tokens may be empty.
constexpr std::string_view ZBSplitToken(std::string_view &cursor, std::string_view delimiters)
{
    Split split = splitAtPosition(cursor, cursor.find_first_of(delimiters));
    cursor = split.after;
    return split.before;
}

/// Takes the next run of characters that are not white space off `cursor`; empty at the end.
constexpr std::string_view takeWord(std::string_view &cursor)
{
    cursor = ZBSkipSpace(cursor);
    return takeWhile(cursor, [](char c) { return !isAsciiSpace(c); });
}

/// Takes the next line off `cursor`; it comes without its LF or CR LF.
constexpr std::string_view takeLine(std::string_view &cursor)
{
    Split split = splitAt(cursor, '\n');
    cursor = split.after;
    return ZBTrimNewline(split.before);
}

/// The tokens that are not empty.
std::vector<std::string_view> splitWords(std::string_view text, std::string_view delimiters = " \t\r\n");

// Numbers. Values too large for their type become its largest or smallest.

/// Takes white space, a sign and digits off `cursor`; without a digit it takes nothing.
std::optional<int64_t> takeInteger(std::string_view &cursor, int base = 10);
/// The number with which `text` begins, after any white space; 0 when there is none.
int leadingInt(std::string_view text);
/// The value of a text that is decimal digits and nothing else.
std::optional<int64_t> parseDigits(std::string_view text);

/// Takes a decimal fraction off `cursor`, with '.' as its point in every locale.
std::optional<double> ZBscanFloat(std::string_view &cursor);
inline std::optional<double> ZBscanFloatStr(std::string_view text) { return ZBscanFloat(text); }

/// The value of an environment variable; nothing when it is unset or empty.
std::optional<std::string_view> ZBGetEnvNonEmpty(const char *name);
