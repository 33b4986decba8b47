/*
 * Compares and folds text without regard to case, matches host names against certificate names,
 * and cuts fields and tokens off a cursor. The cutting functions skip what separates, find the end
 * with the closer searches, and leave it to `cutToken` to move the cursor past the ending
 * character. Tokens are views into the caller's text, valid only as long as it is, with
 * backslashes left in. A missing closer counts as standing at the end of the text, so an open
 * quote takes all the rest.
 */
#include "base/HTString.h"

#include "base/ZBStrings.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

constexpr size_t npos = std::string_view::npos;

bool isBlank(char c) { return byteOf(c) <= ' '; }

/// The position of the first `closer` at or after `from` that no backslash protects, or the end.
size_t findCloser(std::string_view text, size_t from, char closer)
{
    size_t i = from;
    while (i < text.size() && text[i] != closer)
        i += text[i] == '\\' ? 2 : 1;
    // A backslash as the last character steps one past the end, which is brought back here.
    return std::min(i, text.size());
}

/// The position of the ')' that matches the '(' at `open`, or the end.
size_t findClosingParenthesis(std::string_view text, size_t open)
{
    int depth = 0;
    for (size_t i = open; i < text.size(); ++i) {
        // Parentheses within quotes do not count: in (a ")" b) the last one matches.
        if (text[i] == '"')
            i = findCloser(text, i + 1, '"');
        else if (text[i] == '(')
            ++depth;
        else if (text[i] == ')' && --depth == 0)
            return i;
    }
    return text.size();
}

/// The position of the bracket that closes the one at `open`, or the end.
size_t findClosingBracket(std::string_view text, size_t open)
{
    // Only parentheses nest; the others end at their first unprotected closer. A character without
    // a partner here, such as a double quote, closes itself.
    switch (text[open]) {
    case '(': return findClosingParenthesis(text, open);
    case '[': return findCloser(text, open + 1, ']');
    case '{': return findCloser(text, open + 1, '}');
    case '<': return findCloser(text, open + 1, '>');
    case ':': return findCloser(text, open + 1, ';');
    default: return findCloser(text, open + 1, text[open]);
    }
}

/// Takes `start` to `end` off the cursor, and the character that ends it.
HTToken cutToken(std::string_view &cursor, size_t start, size_t end)
{
    // The token is read before the cursor moves. From "a=b" with `end` 1 it is "a", found '=', and
    // "b" is left.
    HTToken token{cursor.substr(start, end - start), end < cursor.size() ? cursor[end] : '\0'};
    cursor.remove_prefix(std::min(end + 1, cursor.size()));
    return token;
}

} // namespace

size_t findNoCase(std::string_view text, std::string_view part)
{
    // Adding on the left avoids the wrap-around that subtracting a longer `part` would give. An
    // empty `part` is found at 0, even in an empty text.
    for (size_t i = 0; i + part.size() <= text.size(); ++i)
        if (startsWithNoCase(text.substr(i), part))
            return i;
    return npos;
}

std::string asciiLower(std::string_view text)
{
    std::string lower(text);
    asciiLowerInPlace(lower);
    return lower;
}

void asciiLowerInPlace(std::string &text)
{
    constexpr uint64_t ones = 0x0101010101010101, highBits = ones * 0x80;
    size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        uint64_t bytes;
        std::memcpy(&bytes, text.data() + i, 8);
        // In each byte of seven bits, adding 0x80 - 'A' sets the high bit from 'A' up, and adding 0x80 - 'Z' - 1
        // from past 'Z' up: the bit differs for the capitals only, and only bytes below 0x80 count.
        uint64_t low = bytes & ~highBits;
        // With the high bits cleared, a sum is at most 0x7F + 0x3F = 0xBE, so no byte carries into
        // its neighbour. 'Z' gives 0x99 and 0x7F, which differ in the high bit; '[' gives 0x9A and
        // 0x80, which do not.
        uint64_t fromA = low + ones * (0x80 - 'A'), pastZ = low + ones * (0x80 - 'Z' - 1);
        uint64_t capitals = (fromA ^ pastZ) & ~bytes & highBits;
        bytes |= capitals >> 2; // 0x80 >> 2 is the 0x20 between a capital and its small letter
        std::memcpy(text.data() + i, &bytes, 8);
    }
    for (; i < text.size(); ++i)
        text[i] = ZBToLower(text[i]);
}

std::string asciiUpper(std::string_view text)
{
    std::string upper(text);
    for (char &c : upper)
        c = ZBToUpper(c);
    return upper;
}

int HTStrCaseCmp8(std::string_view a, std::string_view b)
{
    for (size_t i = 0;; ++i) {
        // "abc" against "ab" stops at 2 with 1 - 0 = 1; two strings that end together give 0.
        if (i == a.size() || i == b.size())
            return (i < a.size()) - (i < b.size());
        if (int difference = ZBCaseCompareChar(a[i], b[i]))
            return difference;
    }
}

int HTStrNCaseCmp8(std::string_view a, std::string_view b, size_t n)
{
    for (size_t i = 0; i < n; ++i) {
        // "ab" against "abc" gives minus the byte of 'c' when `n` is 3, but 0 when `n` is 2, as
        // the loop ends first.
        if (i == a.size() || i == b.size())
            return i < a.size() ? byteOf(a[i]) : i < b.size() ? -byteOf(b[i]) : 0;
        if (int difference = ZBCaseCompareChar(a[i], b[i]))
            return difference;
    }
    return 0;
}

int HTHostWildcardCmp(std::string_view host, std::string_view certified)
{
    if (contains(host, '*'))
        return 1;
    if (!contains(certified, '*'))
        return equalsNoCase(host, certified) ? 0 : 1;

    // "w*.example.org" splits into the head "w", an empty tail and the domain "example.org".
    auto [pattern, domain, hasDomain] = splitAt(certified, '.');
    auto [head, tail, starInFirstLabel] = splitAt(pattern, '*');
    Split labels = splitAt(domain, '.');
    // The domain needs a dot with text on both sides, so "*.org" stands for no host.
    bool usable = starInFirstLabel && !contains(tail, '*') && !contains(domain, '*') && !labels.before.empty() &&
                  !labels.after.empty();
    Split name = splitAt(host, '.');
    // The length check keeps head and tail from sharing characters: "ab*ba" does not match "aba".
    bool matches = !name.before.empty() && name.before.size() >= head.size() + tail.size() &&
                   startsWithNoCase(name.before, head) && endsWithNoCase(name.before, tail) &&
                   equalsNoCase(name.after, domain);
    return usable && matches ? 0 : 1;
}

std::optional<std::string_view> HTNextField(std::string_view &cursor)
{
    takeWhile(cursor, isBlank);
    if (cursor.empty())
        return std::nullopt;
    // A quote matters only at the start of a field; further in, it is an ordinary character.
    if (cursor.front() == '"')
        return cutToken(cursor, 1, findClosingBracket(cursor, 0)).text;
    return cutToken(cursor, 0, std::find_if(cursor.begin(), cursor.end(), isBlank) - cursor.begin()).text;
}

std::optional<HTToken> HTNextToken(std::string_view &cursor, std::string_view delimiters, std::string_view brackets)
{
    bool blanksSeparate = contains(delimiters, ' ') || contains(brackets, ' ');
    auto separates = [&](char c) { return contains(delimiters, c) || (blanksSeparate && isBlank(c)); };

    // A whole run of separators goes at once, so "a;;b" yields no empty token between the two.
    takeWhile(cursor, separates);
    // Several comments may follow each other, with separators between them. A caller that lists
    // '(' as a bracket gets the group as a token instead.
    while (blanksSeparate && cursor.starts_with('(') && !contains(brackets, '(')) {
        cutToken(cursor, 0, findClosingParenthesis(cursor, 0));
        takeWhile(cursor, separates);
    }
    if (cursor.empty())
        return std::nullopt;
    // `found` is then the closing bracket; a delimiter behind it stays on the cursor for the next
    // call to skip.
    if (contains(brackets, cursor.front()))
        return cutToken(cursor, 1, findClosingBracket(cursor, 0));

    size_t end = 0;
    // A bracketed part inside a token is stepped over whole: with ';' as delimiter and '"' as
    // bracket, a="b;c";d gives a="b;c". An unclosed one leaves `end` one past the text, hence the
    // min below.
    while (end < cursor.size() && !separates(cursor[end]))
        end = (contains(brackets, cursor[end]) ? findClosingBracket(cursor, end) : end) + 1;
    return cutToken(cursor, 0, std::min(end, cursor.size()));
}
