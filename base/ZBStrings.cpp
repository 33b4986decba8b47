/*
 * Cleans, splits and copies byte text and reads numbers from it, handing back new strings,
 * optional values or views into the argument. Splitting and number reading advance a view: the
 * cursor readers move the caller's, while functions that take a text by value move a copy the
 * caller never sees. leadingInt and parseDigits build on takeInteger in this way. takeInteger
 * leaves the cursor in place when it fails, whereas ZBscanFloat moves it on even then.
 */
#include "base/ZBStrings.h"

#include "base/Trace.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

bool isLineEnd(char c) { return c == '\r' || c == '\n'; }

template <class Predicate> std::string without(std::string_view text, Predicate unwanted)
{
    std::string rest(text);
    std::erase_if(rest, unwanted);
    return rest;
}

} // namespace

std::string ZBRemoveBlanks(std::string_view text) { return without(text, isAsciiSpace); }

std::string ZBRemoveNewlines(std::string_view text) { return without(text, isLineEnd); }

// Each blank is judged against the end of the output, so a tab already turned into a blank counts
// as one. Without `collapse`, "a\t\tb" keeps two blanks but "a\r\nb" gets one, since the LF finds
// the blank made from the CR.
std::string ZBCollapseBlanks(std::string_view text, bool collapse)
{
    std::string tidy;
    tidy.reserve(text.size());
    for (char c : text) {
        if (c != ' ' && c != '\t' && !isLineEnd(c))
            tidy += c;
        else if (!tidy.ends_with(' ') || !(collapse || isLineEnd(c)))
            tidy += ' ';
    }
    return tidy;
}

std::string ZBTrimAndCollapse(std::string_view text) { return ZBCollapseBlanks(trimmed(text), true); }

std::string replaceAll(std::string_view text, std::string_view from, std::string_view to)
{
    std::string result;
    // Replaced text is not searched again, so replacing "a" by "aa" ends. An empty `from` would
    // match at 0 for ever; the loop test lets the text through unchanged instead.
    for (size_t at; !from.empty() && (at = text.find(from)) != std::string_view::npos;) {
        result.append(text.substr(0, at)).append(to);
        text.remove_prefix(at + from.size());
    }
    result += text;
    return result;
}

bool hasControlCharacter(std::string_view text) { return std::any_of(text.begin(), text.end(), isAsciiControl); }

std::string replaceControlCharacters(std::string_view text, char substitute)
{
    std::string result(text);
    std::replace_if(result.begin(), result.end(), isAsciiControl, substitute);
    return result;
}

void ZBAppendPercentEscape(std::string &out, char c)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    out += '%';
    out += hex[byteOf(c) >> 4];
    out += hex[byteOf(c) & 15];
}

size_t findAnyOf(std::string_view text, std::string_view set)
{
    // A few characters are looked for one by one with the C library's fast search, each up to the best place yet.
    if (set.size() <= 4) {
        // A later hit lies before the earlier one because `limit` shrinks to it: for the set ";,"
        // in "ab,c;" the ';' is found at 4, then the ',' at 2.
        size_t found = std::string_view::npos, limit = text.size();
        for (char c : set)
            if (const void *at = std::memchr(text.data(), c, limit)) {
                found = static_cast<size_t>(static_cast<const char *>(at) - text.data());
                limit = found;
            }
        return found;
    }
    // One bit for each byte value: the top two bits choose the word, the low six the bit in it.
    // 'a' (97) is bit 33 of word 1.
    uint64_t in[4] = {};
    for (char c : set)
        in[byteOf(c) >> 6] |= uint64_t(1) << (byteOf(c) & 63);
    for (size_t i = 0; i < text.size(); ++i)
        if (in[byteOf(text[i]) >> 6] & uint64_t(1) << (byteOf(text[i]) & 63))
            return i;
    return std::string_view::npos;
}

std::vector<std::string_view> splitWords(std::string_view text, std::string_view delimiters)
{
    // The words are views into `text` and last only as long as its bytes do.
    std::vector<std::string_view> words;
    while (!text.empty())
        if (std::string_view word = ZBSplitToken(text, delimiters); !word.empty())
            words.push_back(word);
    return words;
}

std::optional<int64_t> takeInteger(std::string_view &cursor, int base)
{
    constexpr int64_t largest = std::numeric_limits<int64_t>::max();
    // The work is done on a copy, so that a sign without digits, as in "-x", leaves the cursor
    // where it was.
    std::string_view rest = ZBSkipSpace(cursor);
    bool negative = consumePrefix(rest, "-");
    if (!negative)
        consumePrefix(rest, "+");
    std::string_view digits = takeWhile(rest, [base](char c) { return isAsciiHex(c) && hexValue(c) < base; });
    if (digits.empty())
        return std::nullopt;
    int64_t value = largest; // which `from_chars` leaves alone when the digits do not fit
    std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
    cursor = rest;
    return negative ? -value : value;
}

int leadingInt(std::string_view text)
{
    constexpr int largest = std::numeric_limits<int>::max();
    // Clamped before the cast, so that 5000000000 becomes 2147483647 instead of losing its high
    // bits.
    return static_cast<int>(std::clamp<int64_t>(takeInteger(text).value_or(0), -largest, largest));
}

std::optional<int64_t> parseDigits(std::string_view text)
{
    // `all_of` shuts out the sign and white space that takeInteger would accept. It also holds for
    // an empty text, where takeInteger then finds no digit and gives nothing.
    return std::all_of(text.begin(), text.end(), isAsciiDigit) ? takeInteger(text) : std::nullopt;
}

std::optional<double> ZBscanFloat(std::string_view &cursor)
{
    std::string_view given = cursor;
    cursor = ZBSkipSpace(cursor);
    consumePrefix(cursor, "+");
    double value = 0;
    auto [end, error] = std::from_chars(cursor.data(), cursor.data() + cursor.size(), value);
    // `from_chars` also reads "inf" and "nan", which are refused here.
    bool ok = error == std::errc() && std::isfinite(value);
    cursor.remove_prefix(end - cursor.data());
    // The rest of the word goes too, unless a '+' follows the number: "1.5em 2" leaves " 2", but
    // "1+2" leaves "+2".
    if (!cursor.starts_with('+'))
        cursor = ZBSkipNonSpace(cursor);
    ZB_TRACE_IF(TraceGroup::Configuration, "ZBscanFloat \"%s\" -> %f (%s)\n", given, value, ok ? "ok" : "error");
    return ok ? std::optional(value) : std::nullopt;
}

std::optional<std::string_view> ZBGetEnvNonEmpty(const char *name)
{
    const char *value = std::getenv(name);
    if (!value || !*value)
        return std::nullopt;
    return value;
}

// A negative `n` would turn into a huge size and copy everything, hence the `max`.
std::string ZBCopyLimited(std::string_view text, int n) { return std::string(text.substr(0, std::max(n, 0))); }

std::string ZBCopyChars(std::string_view text, int nbytes, int nchars, bool utf8)
{
    text = text.substr(0, text.find('\0'));
    size_t end = std::min(text.size(), static_cast<size_t>(std::max(nbytes, 0)));
    // The smaller limit wins: "né!" with 10 bytes and 2 characters allowed ends at byte 3.
    if (utf8)
        end = std::min(end, ZBSkipChars(text, std::max(nchars, 0), true));
    return std::string(text.substr(0, end));
}

void SNACopy(HeapString &holder, std::optional<std::string_view> text, int n)
{
    holder.reset();
    if (text)
        HTSACopy(holder, text->substr(0, std::max(n, 0)));
}

void SNACat(HeapString &holder, std::optional<std::string_view> text, int n)
{
    if (!text || text->empty())
        return;
    // Only the whole text was tested for being empty; with `n` below 1 an empty part is still
    // passed on.
    HTSACat(holder, text->substr(0, std::max(n, 0)));
}
