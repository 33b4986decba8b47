/// Comparing texts without regard to ASCII case, and taking header values and configuration lines apart.
#pragma once

#include "base/Ascii.h"

#include <optional>
#include <string>
#include <string_view>

/// Negative, zero or positive, as `a` sorts before, with or after `b`.
constexpr int HTStrCaseCmp(std::string_view a, std::string_view b)
{
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        if (int difference = byteOf(ZBToLower(a[i])) - byteOf(ZBToLower(b[i])))
            return difference;
    return (a.size() > b.size()) - (a.size() < b.size());
}

constexpr int HTStrNCaseCmp(std::string_view a, std::string_view b, size_t n)
{
    return HTStrCaseCmp(a.substr(0, n), b.substr(0, n));
}

constexpr bool equalsNoCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && HTStrCaseCmp(a, b) == 0;
}

constexpr bool startsWithNoCase(std::string_view text, std::string_view prefix)
{
    return equalsNoCase(text.substr(0, prefix.size()), prefix);
}

constexpr bool endsWithNoCase(std::string_view text, std::string_view suffix)
{
    return text.size() >= suffix.size() && equalsNoCase(text.substr(text.size() - suffix.size()), suffix);
}

/// As `HTStrCaseCmp`, with 8-bit letters folded as the display's charset folds them (`ZBCaseCompareChar`): the
/// comparison of the in-page search. A string that ends first compares lower.
int HTStrCaseCmp8(std::string_view a, std::string_view b);
/// The same over at most `n` bytes; where one string ends first, the other's byte (negated when `a` ended).
int HTStrNCaseCmp8(std::string_view a, std::string_view b, size_t n);

/// Where `part` first stands in `text`, or `npos`.
size_t findNoCase(std::string_view text, std::string_view part);

inline bool containsNoCase(std::string_view text, std::string_view part)
{
    return findNoCase(text, part) != std::string_view::npos;
}

/// Removes `prefix` from `text` if it stands there.
constexpr bool consumePrefixNoCase(std::string_view &text, std::string_view prefix)
{
    if (!startsWithNoCase(text, prefix))
        return false;
    text.remove_prefix(prefix.size());
    return true;
}

[[nodiscard]] std::string asciiLower(std::string_view text);
/// Lowers the ASCII letters of `text` where it lies, eight bytes at a time; other bytes stay as they are.
void asciiLowerInPlace(std::string &text);
[[nodiscard]] std::string asciiUpper(std::string_view text);

/// 0 when `host` is a name that `certified`, a name from a certificate, stands for; else 1. One star counts, in the
/// first label of a name of at least three, and matches within that label only.
int HTHostWildcardCmp(std::string_view host, std::string_view certified);

/// Takes the next blank-separated field off `cursor`. A field in double quotes comes without them, backslashes kept.
std::optional<std::string_view> HTNextField(std::string_view &cursor);

struct HTToken {
    std::string_view text;
    /// The delimiter or closing bracket that ended it; NUL at the end of the input.
    char found;
};

/// Takes the next token off `cursor`. Blanks separate tokens too when either set holds a space. A token that opens with
/// one of `brackets` comes without its brackets; a parenthesised group between blank-separated tokens is a comment.
std::optional<HTToken> HTNextToken(std::string_view &cursor,
                                   std::string_view delimiters = " ;,=", std::string_view brackets = "<\"");
