/// Trimming, splitting, reading numbers, counting and comparing characters and searching rendered lines. These
/// functions leave their argument alone and return a view of it or a new string, except those that take a cursor,
/// which they advance, and those that change a string in place. White space is that of ASCII. Characters are counted
/// and compared as the display charset makes them, which the program around tells.
#pragma once

#include "base/Ascii.h"
#include "base/HeapString.h"
#include "base/Host.h"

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
/// Appends the byte as %XX, in capitals.
void ZBAppendPercentEscape(std::string &out, char c);
/// With each byte for which `escaped` holds as %XX.
template <class Predicate> [[nodiscard]] std::string ZBPercentEscaped(std::string_view text, Predicate escaped)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (escaped(c))
            ZBAppendPercentEscape(out, c);
        else
            out += c;
    }
    return out;
}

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

/// The text after the last '/' of a path, or the whole path.
constexpr std::string_view ZBLastPathPart(std::string_view path)
{
    Split split = splitAtLast(path, '/');
    return split.found ? split.after : path;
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

/// The first position of one of the bytes of `set` in `text`, or npos: `find_first_of` with a table look-up a byte
/// rather than a search of the set, for the scans of long texts.
size_t findAnyOf(std::string_view text, std::string_view set);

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

// Bounded copies into heap strings

/// The first `n` bytes of `text`; empty when `n` is below 1.
[[nodiscard]] std::string ZBCopyLimited(std::string_view text, int n);
/// Up to `nbytes` bytes of `text`; with `utf8`, also no more than `nchars` whole characters.
[[nodiscard]] std::string ZBCopyChars(std::string_view text, int nbytes, int nchars, bool utf8);
/// The holder becomes the first `n` bytes of `text`; with no text it becomes unset.
void SNACopy(HeapString &holder, std::optional<std::string_view> text, int n);
/// Appends the first `n` bytes of `text`; an unset holder is set to them. No text, or an empty one, changes nothing.
void SNACat(HeapString &holder, std::optional<std::string_view> text, int n);

// Characters of the display. A byte of a text is a character, except that in UTF-8 each lead byte starts one and in
// CJK mode a byte from 0x80 starts a pair. A text's display length is its byte count.

/// How bytes make characters: the display charset's mode, which `ZBDisplayCharMode` tells.
struct ZBCharMode {
    bool utf8 = false;      ///< the display is UTF-8
    bool cjk = false;       ///< double-byte characters of a CJK display
    bool shift_jis = false; ///< Shift_JIS, where the bytes 0xA1 to 0xDF stand alone
    bool fold_8bit = true;  ///< case-insensitive comparison folds 8-bit characters too
};

constexpr bool isUtf8Continuation(char c) { return (byteOf(c) & 0xC0) == 0x80; }
/// The marker bytes of a rendered line that switch styles and take no column.
constexpr bool isStyleByte(char c) { return c >= 3 && c <= 8; }

/// A text as it may be written to the terminal outside the screen (standard error, or standard output once the
/// screen is shut): each C0 control but TAB, and DEL, is shown as `^X` (ESC as `^[`, DEL as `^?`), and each C1
/// control as `\xHH` (CSI as `\x9B`), whether it comes as a UTF-8 character or, on a display that is not UTF-8, as a
/// raw byte; on a UTF-8 display a byte from 0x80 to 0x9F that belongs to no character is a raw byte too. Every
/// message that leaves the screen goes through this one function.
[[nodiscard]] std::string ZBVisibleControls(std::string_view text, ZBCharMode mode = ZBDisplayCharMode());
/// How many characters the first `n` bytes hold.
int ZBCharCount(std::string_view text, int n, ZBCharMode mode = ZBDisplayCharMode());
/// Where character `k` (from 0) begins; the length when there are fewer.
size_t ZBCharOffset(std::string_view text, int k, ZBCharMode mode = ZBDisplayCharMode());
/// How many characters fill `width` columns.
int ZBCharsInWidth(std::string_view text, int width, ZBCharMode mode = ZBDisplayCharMode());
/// Where character `n` (from 0) begins: in UTF-8 the (n+1)-th lead byte, otherwise byte `n`; at most the length.
size_t ZBSkipChars(std::string_view text, int n, bool utf8);
/// The length of the longest prefix of at most `width` characters that fits in `width` columns.
size_t ZBFitBytes(std::string_view text, int width, bool utf8);
/// The characters that a rendered line shows, its style bytes left out. With `pairs_count_two` a CJK pair counts as
/// two bytes do.
int ZBDisplayedChars(std::string_view line, bool utf8, bool pairs_count_two, ZBCharMode mode = ZBDisplayCharMode());
/// How many bytes should follow a UTF-8 lead byte at the start of `text`, when that many do; else 0.
int ZBUtf8SeqExtra(std::string_view text);

// Case

/// ASCII letters to lower or upper case. The byte after an 8-bit byte is its partner and stays as it is, except that
/// on a Shift_JIS display the bytes 0xA1 to 0xDF stand alone.
void ZBLowerCase(std::string &text, ZBCharMode mode = ZBDisplayCharMode());
void ZBUpperCase(std::string &text, ZBCharMode mode = ZBDisplayCharMode());
/// Compares two characters without regard to case, 8-bit ones through their Unicode values in the display charset:
/// 0 when equal, else a signed difference; -10 when only one of them is 8-bit.
int ZBCaseCompareChar(char c1, char c2, ZBCharMode mode = ZBDisplayCharMode());
/// Where `target` first stands in `text`, case ignored as by `ZBCaseCompareChar`; an empty target never does.
size_t ZBFindNoCase(std::string_view text, std::string_view target);

/// The upper-case and lower-case forms of the letters that case-insensitive comparison folds.
struct ZBCasePair {
    char16_t upper;
    char16_t lower;
};
/// Sorted by `upper`.
extern const ZBCasePair ZBUnicodeCasePairs[];
extern const size_t ZBUnicodeCasePairCount;
/// The lower-case partner of `u`, or `u` itself.
long ZBUnicodeToLower(long u);

// Searches in rendered lines, which hold style bytes between their characters. The line's leading style bytes are
// passed over, and style bytes inside a match are skipped.

struct ZBLineMatch {
    size_t offset;   ///< where the match begins in the line
    size_t end = 0;  ///< where it ends; with case folded it may hold more or fewer bytes than the target
    int before = 0;  ///< characters of the line before it
    int through = 0; ///< characters of the line up to its end
};

std::optional<ZBLineMatch> ZBFindInLine(std::string_view line, std::string_view target);
/// Case ignored: on a UTF-8 display by the simple case folding of the characters (`ZBFoldCase`), on any other by
/// `ZBCaseCompareChar`.
std::optional<ZBLineMatch> ZBFindInLineNoCase(std::string_view line, std::string_view target);
/// As the two above, counting characters as `ZBDisplayedChars` with `pairs_count_two` does. In CJK mode a pair
/// matches only as a whole.
std::optional<ZBLineMatch> ZBFindInLineCols(std::string_view line, std::string_view target, bool utf8,
                                            bool pairs_count_two);
std::optional<ZBLineMatch> ZBFindInLineNoCaseCols(std::string_view line, std::string_view target, bool utf8,
                                                  bool pairs_count_two);
