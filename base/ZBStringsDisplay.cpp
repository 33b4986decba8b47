// Counting, comparing and finding the characters of display text and of rendered lines.
#include "base/ZBStrings.h"

#include <algorithm>

namespace {

bool isHigh(char c) { return byteOf(c) >= 0x80; }

/// The text up to its first NUL, as C strings end there.
std::string_view uptoNul(std::string_view text) { return text.substr(0, text.find('\0')); }

/// Counts the characters of a rendered line as they are shown.
struct ColumnCounter {
    // Takes precedence over `cjk`: while it is set, no pair is formed.
    bool utf8;
    // Affects only the columns a pair takes, two or one; the pair is stepped over as a unit either
    // way.
    bool pairs_count_two;
    bool cjk;

    /// Whether a CJK pair starts at `at`.
    bool pairAt(std::string_view line, size_t at) const
    {
        // A high byte at the end of the line, or before a NUL or a style byte, stands alone.
        // Otherwise the pair would swallow the style switch. `at` must lie inside the line.
        return !utf8 && cjk && isHigh(line[at]) && at + 1 < line.size() && line[at + 1] != '\0' &&
               !isStyleByte(line[at + 1]);
    }
    /// The length of the character at `at`, and the columns it takes.
    std::pair<size_t, int> step(std::string_view line, size_t at) const
    {
        char c = line[at];
        if (isStyleByte(c))
            return {1, 0};
        // UTF-8 is walked byte by byte, with the column charged to the byte that starts the
        // character: the two bytes of "é" take 1 and 0 columns. A caller can therefore stop on a
        // continuation byte.
        if (utf8)
            return {1, isUtf8Continuation(c) ? 0 : 1};
        if (pairAt(line, at))
            return {2, pairs_count_two ? 2 : 1};
        return {1, 1};
    }
    // `from` should be the start of a character. A pair that begins before `to` is counted whole
    // even if it reaches past it.
    int count(std::string_view line, size_t from, size_t to) const
    {
        int columns = 0;
        while (from < to) {
            auto [length, width] = step(line, from);
            from += length;
            columns += width;
        }
        return columns;
    }
};

using SameChar = bool (*)(char, char);

bool exactly(char a, char b) { return a == b; }
// The wrapper is needed because `SameChar` takes two characters, while ZBCaseCompareChar has a
// third parameter for the mode. Its default argument asks for the display mode at each comparison.
bool ignoringCase(char a, char b) { return ZBCaseCompareChar(a, b) == 0; }

/// The character at `at` of UTF-8 text and its length. A byte that begins no whole character stands for itself,
/// above every Unicode value, so that it matches only the same byte.
std::pair<char32_t, size_t> utf8CharAt(std::string_view text, size_t at)
{
    unsigned char lead = byteOf(text[at]);
    if (lead < 0x80)
        return {lead, 1};
    // The bytes 0xC0, 0xC1 and those from 0xF5 on start no valid character, and a continuation
    // byte starts none either, so they get no followers and stand alone.
    size_t extra = lead >= 0xC2 && lead <= 0xDF   ? 1
                   : lead >= 0xE0 && lead <= 0xEF ? 2
                   : lead >= 0xF0 && lead <= 0xF4 ? 3
                                                  : 0;
    std::pair<char32_t, size_t> alone{0x110000 + lead, 1};
    if (extra == 0)
        return alone;
    // The mask keeps the payload bits of the lead: 0x1F, 0x0F or 0x07 for one, two or three
    // followers. For the bytes C3 A9, 0xC3 gives 3, and 3 << 6 | 0x29 is 0xE9.
    char32_t value = lead & (0x3F >> extra);
    for (size_t k = 1; k <= extra; ++k) {
        if (at + k >= text.size() || !isUtf8Continuation(text[at + k]))
            return alone;
        value = value << 6 | (byteOf(text[at + k]) & 0x3F);
    }
    return {value, extra + 1};
}

/// Whether the UTF-8 characters at `i` of `line` and `j` of `target` fold to the same one; then their lengths,
/// which may differ.
std::optional<std::pair<size_t, size_t>> sameFolded(std::string_view line, size_t i, std::string_view target, size_t j)
{
    // Two ASCII bytes are compared without decoding. As soon as one side is high, both are
    // decoded, because a character of several bytes can fold to an ASCII letter: the Kelvin sign
    // takes three bytes and folds to "k".
    if (!isHigh(line[i]) && !isHigh(target[j]))
        return ZBToLower(line[i]) == ZBToLower(target[j]) ? std::optional(std::pair<size_t, size_t>{1, 1})
                                                          : std::nullopt;
    auto [a, a_length] = utf8CharAt(line, i);
    auto [b, b_length] = utf8CharAt(target, j);
    if (a != b && ZBFoldCase(a) != ZBFoldCase(b))
        return std::nullopt;
    return std::pair{a_length, b_length};
}

/// The end of a match of `target` at `at`, skipping style bytes; nothing when it does not match there. With
/// `folded` the text is UTF-8 and its characters are compared by their simple case folding, so that the match may be
/// longer or shorter than the target.
std::optional<size_t> matchAt(std::string_view line, size_t at, std::string_view target, SameChar same,
                              const ColumnCounter &counter, bool folded)
{
    // `i` walks the line and `j` the target. For the line "a", style byte, "b" and the target
    // "ab", `i` ends at 3 while `j` ends at 2.
    size_t i = at, j = 0;
    while (j < target.size()) {
        if (i >= line.size())
            return std::nullopt;
        // Style bytes are skipped only after the start, so that a match begins where its first
        // character stands. Those behind the last matched character are left out too, since the
        // loop ends with the target.
        if (i > at && isStyleByte(line[i])) {
            ++i;
            continue;
        }
        std::pair<size_t, size_t> lengths{1, 1};
        if (folded) {
            std::optional<std::pair<size_t, size_t>> matched = sameFolded(line, i, target, j);
            if (!matched)
                return std::nullopt;
            lengths = *matched;
        } else if (counter.pairAt(line, i)) {
            // Both bytes of a pair must be identical, even when case is ignored. The second byte
            // can have the value of an ASCII letter, and folding it would make different
            // characters equal.
            if (j + 1 >= target.size() || line[i] != target[j] || line[i + 1] != target[j + 1])
                return std::nullopt;
            lengths = {2, 2};
        } else if (!same(line[i], target[j])) {
            return std::nullopt;
        }
        i += lengths.first;
        j += lengths.second;
    }
    return i;
}

/// Where `target` first stands in `line`: compared byte for byte by `same`, or, with `folded`, character for
/// character by their case folding, starting only where a character starts.
std::optional<ZBLineMatch> findInLine(std::string_view line, std::string_view target, SameChar same,
                                      const ColumnCounter &counter, bool folded = false)
{
    // Only the tail is cut off, so offsets into the shortened line hold for the caller's line as
    // well.
    line = uptoNul(line);
    size_t at = 0;
    while (at < line.size() && isStyleByte(line[at]))
        ++at;
    // An empty target would match at once with no length, so it is turned away here, as is a line
    // of nothing but style bytes.
    if (target.empty() || at == line.size())
        return std::nullopt;
    // Grows in step with `at`, so that columns need not be counted again from the start of the
    // line. For a style byte followed by "ab" and the target "b", the result is offset 2, end 3,
    // before 1 and through 2.
    int before = 0;
    while (at < line.size()) {
        std::optional<size_t> end;
        if (!folded || !isUtf8Continuation(line[at]))
            end = matchAt(line, at, target, same, counter, folded);
        if (end)
            return ZBLineMatch{
                .offset = at, .end = *end, .before = before, .through = before + counter.count(line, at, *end)};
        // Moving on by whole characters keeps a match from starting on the second byte of a CJK
        // pair.
        auto [length, width] = counter.step(line, at);
        at += length;
        before += width;
    }
    return std::nullopt;
}

template <char (*Convert)(char)> void changeCase(std::string &text, ZBCharMode mode)
{
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned char c = byteOf(text[i]);
        // The byte after a high one may look like a letter: in the Shift_JIS pair 83 41 the 0x41
        // is no "A", and converting it would give another character. The jump below passes over
        // it.
        if (c < 0x80)
            text[i] = Convert(text[i]);
        else if (!(mode.shift_jis && c >= 0xA1 && c <= 0xDF) && i + 1 < text.size() && text[i + 1] != '\0')
            ++i; // the partner of an 8-bit byte stays as it is
    }
}

} // namespace

// A character counts as soon as its first byte lies within the first `n` bytes. In CJK mode, "a"
// and a pair with `n` = 2 give 2, although the pair ends at byte 3.
int ZBCharCount(std::string_view text, int n, ZBCharMode mode)
{
    text = uptoNul(text);
    size_t end = std::min(text.size(), static_cast<size_t>(std::max(n, 0)));
    if (mode.utf8)
        return static_cast<int>(
            std::count_if(text.begin(), text.begin() + end, [](char c) { return !isUtf8Continuation(c); }));
    if (!mode.cjk)
        return static_cast<int>(end);
    int count = 0;
    for (size_t at = 0; at < end; at += isHigh(text[at]) ? 2 : 1)
        ++count;
    return count;
}

size_t ZBCharOffset(std::string_view text, int k, ZBCharMode mode)
{
    text = uptoNul(text);
    if (mode.utf8)
        return ZBSkipChars(text, k, true);
    if (!mode.cjk)
        return std::min(text.size(), static_cast<size_t>(std::max(k, 0)));
    size_t at = 0;
    for (int passed = 0; passed < k && at < text.size(); ++passed)
        at += isHigh(text[at]) ? 2 : 1;
    // A lone high byte at the end is stepped over as if it were a pair, which puts `at` one past
    // the length.
    return std::min(at, text.size());
}

int ZBCharsInWidth(std::string_view text, int width, ZBCharMode mode)
{
    if (width <= 0)
        return 0;
    text = uptoNul(text);
    size_t bytes = text.size();
    // A column is taken as a byte here. The prefix starts at `width` bytes and grows until its
    // last byte is no UTF-8 continuation or, in CJK mode, no high byte; if there is none, the
    // whole text counts. "éa" with width 2 grows from 2 to 3 bytes and gives 2 characters.
    for (size_t m = width; m <= text.size(); ++m) {
        char last = text[m - 1];
        if ((!mode.utf8 || !isUtf8Continuation(last)) && (mode.utf8 || !mode.cjk || !isHigh(last))) {
            bytes = m;
            break;
        }
    }
    return ZBCharCount(text, static_cast<int>(bytes), mode);
}

size_t ZBSkipChars(std::string_view text, int n, bool utf8)
{
    text = uptoNul(text);
    // A negative `n` would never equal `leads` and would give the whole length instead of the
    // start.
    n = std::max(n, 0);
    if (!utf8)
        return std::min(text.size(), static_cast<size_t>(n));
    int leads = 0;
    // In "aéb" with `n` = 2 the leads stand at 0, 1 and 3; the third finds `leads` at 2, and 3 is
    // returned.
    for (size_t at = 0; at < text.size(); ++at)
        if (!isUtf8Continuation(text[at]) && leads++ == n)
            return at;
    return text.size();
}

size_t ZBFitBytes(std::string_view text, int width, bool utf8)
{
    // Starts from `width` characters and drops one at a time until the bytes fit: "éa" with width
    // 2 needs 3 bytes, then 2 with one character fewer. The test for 0 ends the loop even when
    // stray continuation bytes at the start keep the length above the width.
    for (int chars = std::max(width, 0);; --chars) {
        size_t bytes = ZBSkipChars(text, chars, utf8);
        if (bytes <= static_cast<size_t>(std::max(width, 0)) || chars == 0)
            return bytes;
    }
}

int ZBDisplayedChars(std::string_view line, bool utf8, bool pairs_count_two, ZBCharMode mode)
{
    line = uptoNul(line);
    int count = 0;
    for (size_t at = 0; at < line.size();) {
        char c = line[at++];
        if (isStyleByte(c))
            continue;
        ++count;
        if (utf8) {
            // At most five continuation bytes join the character before them. One with no
            // character before it counts as a character of its own, unlike in ColumnCounter, where
            // it takes no column.
            for (int extra = 0; extra < 5 && at < line.size() && isUtf8Continuation(line[at]); ++extra)
                ++at;
        } else if (mode.cjk && !pairs_count_two && isHigh(c) && at < line.size() && !isStyleByte(line[at])) {
            // With `pairs_count_two` this step is left out, and the second byte is counted by the
            // next round.
            ++at;
        }
    }
    return count;
}

int ZBUtf8SeqExtra(std::string_view text)
{
    if (text.empty())
        return 0;
    unsigned char lead = byteOf(text[0]);
    int extra = lead >= 0xC0 && lead <= 0xDF   ? 1
                : lead >= 0xE0 && lead <= 0xEF ? 2
                : lead >= 0xF0 && lead <= 0xF7 ? 3
                : lead >= 0xF8 && lead <= 0xFB ? 4
                : lead >= 0xFC && lead <= 0xFD ? 5
                                               : 0;
    // The bytes behind the lead are counted up to the first NUL but not examined. A result of 0
    // can thus mean an ASCII byte, a byte that is no lead, or a sequence cut short.
    std::string_view after = uptoNul(text.substr(1));
    return after.size() >= static_cast<size_t>(extra) ? extra : 0;
}

void ZBLowerCase(std::string &text, ZBCharMode mode) { changeCase<ZBToLower>(text, mode); }
void ZBUpperCase(std::string &text, ZBCharMode mode) { changeCase<ZBToUpper>(text, mode); }

int ZBCaseCompareChar(char c1, char c2, ZBCharMode mode)
{
    unsigned char b1 = byteOf(c1), b2 = byteOf(c2);
    if (b1 == b2)
        return 0;
    // NUL sorts below every other byte: the result is positive when only the second is NUL and
    // negative when only the first is. This comes before the test for mixed bytes, so NUL against
    // an 8-bit byte does not give -10.
    if (b2 == 0)
        return b1;
    if (b1 == 0)
        return -b2;
    if (isHigh(c1) != isHigh(c2))
        return -10;
    // Here both are ASCII, or both are 8-bit with folding switched off. 'a' against 'B' gives 65 -
    // 66 = -1.
    if (!isHigh(c1) || !mode.fold_8bit)
        return byteOf(ZBToUpper(c1)) - byteOf(ZBToUpper(c2));
    long u2 = ZBDisplayByteToUnicode(b2);
    // Without a Unicode value for the second byte the two cannot be compared; `b1` is not 0 here,
    // so they count as different.
    if (u2 < 0)
        return b1;
    long u1 = ZBDisplayByteToUnicode(b1);
    if (u1 > 0)
        u1 = ZBUnicodeToLower(u1);
    if (u2 == 0)
        return static_cast<int>(u1);
    return static_cast<int>(u1 - ZBUnicodeToLower(u2));
}

size_t ZBFindNoCase(std::string_view text, std::string_view target)
{
    if (target.empty() || target.size() > text.size())
        return std::string_view::npos;
    // The mode is fetched once for the whole search rather than by the default argument at each
    // comparison.
    ZBCharMode mode = ZBDisplayCharMode();
    for (size_t at = 0; at + target.size() <= text.size(); ++at)
        if (std::equal(target.begin(), target.end(), text.begin() + at,
                       [mode](char a, char b) { return ZBCaseCompareChar(b, a, mode) == 0; }))
            return at;
    return std::string_view::npos;
}

std::optional<ZBLineMatch> ZBFindInLine(std::string_view line, std::string_view target)
{
    // With these flags each byte that is no style byte counts as one, on a UTF-8 display too: "a"
    // in "éa" has 2 before it.
    return ZBFindInLineCols(line, target, false, true);
}

std::optional<ZBLineMatch> ZBFindInLineNoCase(std::string_view line, std::string_view target)
{
    return ZBFindInLineNoCaseCols(line, target, false, true);
}

std::optional<ZBLineMatch> ZBFindInLineCols(std::string_view line, std::string_view target, bool utf8,
                                            bool pairs_count_two)
{
    return findInLine(line, target, exactly, {utf8, pairs_count_two, ZBDisplayCharMode().cjk});
}

std::optional<ZBLineMatch> ZBFindInLineNoCaseCols(std::string_view line, std::string_view target, bool utf8,
                                                  bool pairs_count_two)
{
    ZBCharMode mode = ZBDisplayCharMode();
    // The display's mode decides how characters are compared, while the parameter `utf8` decides
    // only how columns are counted. ZBFindInLineNoCase passes false for it and still gets case
    // folding on a UTF-8 display.
    return findInLine(line, target, ignoringCase, {utf8, pairs_count_two, mode.cjk}, mode.utf8);
}

namespace {

void appendVisibleControl(std::string &out, unsigned char c)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    if (c < 0x80) {
        out += '^';
        // Flipping bit 6 gives the caret form: ESC 0x1B becomes 0x5B, '[', and DEL 0x7F becomes
        // 0x3F, '?'.
        out += static_cast<char>(c ^ 0x40);
    } else {
        out += "\\x";
        out += hex[c >> 4];
        out += hex[c & 15];
    }
}

/// The length of the well-formed UTF-8 character at `at` (no overlong form, surrogate or value past U+10FFFF), or 0.
size_t utf8CharacterAt(std::string_view text, size_t at)
{
    auto lead = byteOf(text[at]);
    // The 2 also falls to bytes that are no lead at all; the next test throws those out before the
    // length is relied on.
    size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    if (lead < 0xC2 || lead > 0xF4 || text.size() - at < length)
        return 0;
    auto second = byteOf(text[at + 1]);
    // The second byte's range depends on the lead: E0 and F0 need a higher start to exclude
    // overlong forms, ED stops at 9F before the surrogates, and F4 at 8F before values past
    // U+10FFFF. ED A0 80, which would be U+D800, gives 0.
    unsigned char low = lead == 0xE0 ? 0xA0 : lead == 0xF0 ? 0x90 : 0x80;
    unsigned char high = lead == 0xED ? 0x9F : lead == 0xF4 ? 0x8F : 0xBF;
    if (second < low || second > high)
        return 0;
    for (size_t k = 2; k < length; ++k)
        if (!isUtf8Continuation(text[at + k]))
            return 0;
    return length;
}

} // namespace

std::string ZBVisibleControls(std::string_view text, ZBCharMode mode)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        auto c = byteOf(text[i]);
        size_t length = 1;
        if (c >= 0x80 && mode.utf8) {
            length = utf8CharacterAt(text, i);
            // A C1 control in UTF-8 is C2 followed by 80 to 9F, and the second byte is the
            // control's value: C2 9B is shown as \x9B.
            if (length == 2 && c == 0xC2 && byteOf(text[i + 1]) < 0xA0) {
                appendVisibleControl(out, byteOf(text[i + 1]));
                i += 2;
                continue;
            }
            // A malformed byte has length 0 and is taken alone, so that the loop moves on and the
            // test below sees it as a raw byte.
            length = std::max<size_t>(length, 1);
        } else if (c >= 0x80 && mode.cjk && i + 1 < text.size() && byteOf(text[i + 1]) >= 0x40 &&
                   byteOf(text[i + 1]) != 0x7F) {
            length = 2; // a double-byte character, whose bytes are not controls on a CJK display
        }
        // Only single bytes are tested, since a longer character may hold bytes from 0x80 to 0x9F
        // that are no controls, such as the 0x80 in C3 80.
        if (length == 1 && ((c < ' ' && c != '\t') || (c >= 0x7F && c < 0xA0)))
            appendVisibleControl(out, c);
        else
            out.append(text.substr(i, length));
        i += length;
    }
    return out;
}
