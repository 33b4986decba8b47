/*
 * Converts Japanese text between its codes with EUC as the hub: `HTStrToEUC` guesses the code of
 * mixed input while it scans, and the conversions of arbitrary text to Shift_JIS and 7-bit JIS
 * start from its result. The string functions walk the bytes once, look one or two bytes ahead,
 * and leave the arithmetic to the pair functions. Two header repairs stand apart from this: the
 * decoding of MIME encoded words, and the return of lost ESC bytes.
 */
#include "charsets/JapaneseCodes.h"

#include "base/Ascii.h"
#include "base/HTString.h"

#include <array>
#include <functional>
#include <optional>

namespace {

constexpr char ESC = '\033';

/// The full-width EUC forms of the half-width katakana 0xA1-0xDF.
constexpr std::array<unsigned short, 63> kanaTable = {
    0xA1A3, 0xA1D6, 0xA1D7, 0xA1A2, 0xA1A6, 0xA5F2, 0xA5A1, 0xA5A3, 0xA5A5, 0xA5A7, 0xA5A9, 0xA5E3, 0xA5E5,
    0xA5E7, 0xA5C3, 0xA1BC, 0xA5A2, 0xA5A4, 0xA5A6, 0xA5A8, 0xA5AA, 0xA5AB, 0xA5AD, 0xA5AF, 0xA5B1, 0xA5B3,
    0xA5B5, 0xA5B7, 0xA5B9, 0xA5BB, 0xA5BD, 0xA5BF, 0xA5C1, 0xA5C4, 0xA5C6, 0xA5C8, 0xA5CA, 0xA5CB, 0xA5CC,
    0xA5CD, 0xA5CE, 0xA5CF, 0xA5D2, 0xA5D5, 0xA5D8, 0xA5DB, 0xA5DE, 0xA5DF, 0xA5E0, 0xA5E1, 0xA5E2, 0xA5E4,
    0xA5E6, 0xA5E8, 0xA5E9, 0xA5EA, 0xA5EB, 0xA5EC, 0xA5ED, 0xA5EF, 0xA5F3, 0xA1AB, 0xA1AC,
};

constexpr bool isHalfKana(unsigned char k) { return k >= 0xA1 && k <= 0xDF; }
constexpr bool isTrailByte(unsigned char b) { return b >= 0x40 && b <= 0xFC && b != 0x7F; }
constexpr bool isJISByte(unsigned char b) { return b >= 0x21 && b <= 0x7E; }
constexpr bool isEUCByte(unsigned char b) { return b >= 0xA1 && b <= 0xFE; }

// `k` must be 0xA1-0xDF, since it indexes the 63 entries unchecked; callers test `isHalfKana`
// first. 0xB1 takes entry 16, 0xA5A2.
KanjiPair fullWidthKana(unsigned char k)
{
    unsigned short code = kanaTable[k - 0xA1];
    return {static_cast<unsigned char>(code >> 8), static_cast<unsigned char>(code & 0xFF)};
}

// Past the end this gives 0, which is no trail, EUC or JIS byte, so look-ahead tests fail there.
unsigned char at(std::string_view text, size_t i) { return i < text.size() ? byteOf(text[i]) : 0; }

void put(std::string &out, KanjiPair pair)
{
    out += static_cast<char>(pair.first);
    out += static_cast<char>(pair.second);
}

} // namespace

KanjiPair HTSJISPairToJIS(unsigned char s1, unsigned char s2)
{
    // One Shift_JIS lead byte covers two JIS rows, and `r` is the even one. Trail bytes up to 0x9E
    // belong to the odd row before it, those from 0x9F to `r` itself. For 0x88 0x9F, `r` is 2 *
    // 0x18 = 0x30 and the second byte 0x9F - 0x7E = 0x21, so the result is 0x30 0x21.
    int r = s1 < 0xA0 ? 2 * (s1 - 0x70) : 2 * (s1 - 0xB0);
    if (s2 < 0x80)
        return {static_cast<unsigned char>(r - 1), static_cast<unsigned char>(s2 - 0x1F)};
    // Trail bytes skip 0x7F, so above the gap one more is subtracted: 0x7E gives 0x5F and 0x80
    // gives 0x60.
    if (s2 <= 0x9E)
        return {static_cast<unsigned char>(r - 1), static_cast<unsigned char>(s2 - 0x20)};
    return {static_cast<unsigned char>(r), static_cast<unsigned char>(s2 - 0x7E)};
}

KanjiPair HTJISPairToSJIS(unsigned char j1, unsigned char j2)
{
    // Two rows share a lead byte. Rows above 0x5E take the higher base, so that the leads jump
    // from 0x9F to 0xE0 over the single-byte half-width katakana.
    int s1 = (j1 - 0x21) / 2 + (j1 <= 0x5E ? 0x81 : 0xC1);
    int s2 = j2 + ((j1 & 1) ? 0x1F : 0x7D);
    // Steps over 0x7F, which is no trail byte. For 0x30 0x21 the sum is 0x9E and becomes 0x9F,
    // behind the lead 0x88.
    if (s2 > 0x7E)
        ++s2;
    return {static_cast<unsigned char>(s1), static_cast<unsigned char>(s2)};
}

KanjiPair HTSJISPairToEUC(unsigned char s1, unsigned char s2)
{
    KanjiPair jis = HTSJISPairToJIS(s1, s2);
    return {static_cast<unsigned char>(jis.first | 0x80), static_cast<unsigned char>(jis.second | 0x80)};
}

KanjiPair HTEUCPairToSJIS(unsigned char e1, unsigned char e2)
{
    // Katakana must be widened before the high bits go: 0x8E 0xB1 becomes 0xA5 0xA2, then JIS 0x25
    // 0x22, then Shift_JIS 0x83 0x41.
    KanjiPair euc = HTEUCHalfKanaToFull(e1, e2);
    return HTJISPairToSJIS(euc.first & 0x7F, euc.second & 0x7F);
}

KanjiPair HTHalfKanaToSJIS(unsigned char k) { return HTEUCPairToSJIS(0x8E, k); }

KanjiPair HTEUCHalfKanaToFull(unsigned char e1, unsigned char e2)
{
    return e1 == 0x8E && isHalfKana(e2) ? fullWidthKana(e2) : KanjiPair{e1, e2};
}

bool HTIsJISX0208(unsigned char j1, unsigned char j2)
{
    struct Cells {
        unsigned char first, last;
    };
    auto in = [j2](std::initializer_list<Cells> cells) {
        for (Cells c : cells)
            if (j2 >= c.first && j2 <= c.last)
                return true;
        return false;
    };
    if (!isJISByte(j2))
        return false;
    // Rows with gaps list their assigned cells, and rows that merely end early need an upper
    // limit. The default case takes the rows that are full from 0x21 to 0x7E and refuses
    // unassigned rows such as 0x2C.
    switch (j1) {
    case 0x21: return true;
    case 0x22: return in({{0x21, 0x2E}, {0x3A, 0x41}, {0x4A, 0x50}, {0x5C, 0x6A}, {0x72, 0x79}, {0x7E, 0x7E}});
    case 0x23: return in({{0x30, 0x39}, {0x41, 0x5A}, {0x61, 0x7A}});
    case 0x24: return j2 <= 0x73;
    case 0x25: return j2 <= 0x76;
    case 0x26: return in({{0x21, 0x38}, {0x41, 0x58}});
    case 0x27: return in({{0x21, 0x41}, {0x51, 0x71}});
    case 0x28: return j2 <= 0x40;
    case 0x4F: return j2 <= 0x53;
    case 0x74: return j2 <= 0x26;
    default: return (j1 >= 0x30 && j1 <= 0x4E) || (j1 >= 0x50 && j1 <= 0x73);
    }
}

bool HTIsSJIS(std::string_view text)
{
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        // Lead bytes 0xE0-0xEF are left out of the test because they can equally start an EUC
        // pair.
        auto b = byteOf(text[i]);
        if (b >= 0x81 && b <= 0x9F && isTrailByte(byteOf(text[i + 1])))
            return true;
    }
    return false;
}

std::string HTStrSJISToEUC(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    bool sjis = HTIsSJIS(text);
    for (size_t i = 0; i < text.size(); ++i) {
        auto b = byteOf(text[i]);
        auto n = at(text, i + 1);
        // A lead of 0xE0-0xEF is ambiguous, so it counts only in a text that has shown a pair with
        // a lead of 0x81-0x9F.
        if (i + 1 < text.size() && isTrailByte(n) && ((b >= 0x81 && b <= 0x9F) || (sjis && b >= 0xE0 && b <= 0xEF))) {
            sjis = true;
            put(out, HTSJISPairToEUC(b, n));
            ++i;
        } else {
            out += static_cast<char>(b);
        }
    }
    return out;
}

std::string HTStrEUCToSJIS(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        auto b = byteOf(text[i]);
        if (b < 0x80) {
            out += static_cast<char>(b);
        } else if (at(text, i + 1) >= 0x80) {
            put(out, HTEUCPairToSJIS(b, at(text, i + 1)));
            ++i;
        }
    }
    return out;
}

std::string HTStrEUCToJIS(std::string_view text, std::string_view kanjiIn, std::string_view kanjiOut)
{
    std::string out;
    out.reserve(text.size() + 8);
    // `kanji` tells whether `kanjiIn` has been written without its `kanjiOut`, so a run of pairs
    // gets one of each. With the sequences of `HTStrToJIS`, "A", 0xB0 0xA1, "B" gives "A", ESC
    // "$B", 0x30 0x21, ESC "(B", "B".
    bool kanji = false;
    int copiedHigh = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        auto b = byteOf(text[i]);
        auto n = at(text, i + 1);
        if (b < 0x80) {
            if (kanji)
                out += kanjiOut;
            kanji = false;
            out += static_cast<char>(b);
            continue;
        }
        bool pair = i + 1 < text.size() && ((isEUCByte(b) && isEUCByte(n)) || (b == 0x8E && isHalfKana(n)));
        // A half-width katakana, with its EUC prefix or left alone by a Shift_JIS text, has no 7-bit form of its
        // own: it goes as its full-width form.
        if (pair || isHalfKana(b)) {
            if (!kanji)
                out += kanjiIn;
            kanji = true;
            KanjiPair full = pair ? HTEUCHalfKanaToFull(b, n) : fullWidthKana(b);
            out += static_cast<char>(full.first & 0x7F);
            out += static_cast<char>(full.second & 0x7F);
            i += pair ? 1 : 0;
            continue;
        }
        // 0xA0 is dropped once another high byte has been copied as it is; before that it is
        // copied too.
        if (b == 0xA0 && copiedHigh)
            continue;
        out += static_cast<char>(b);
        ++copiedHigh;
    }
    // A text that ends inside a run still needs its closing sequence.
    if (kanji)
        out += kanjiOut;
    return out;
}

std::string HTStrToEUC(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    bool sjis = HTIsSJIS(text);
    // `kanji` is set between the ISO-2022-JP escape sequences, where 7-bit bytes are read in
    // pairs. EUC input needs no branch of its own: its bytes are copied singly below.
    bool kanji = false;
    int converted = 0;
    int highSeen = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        auto c = byteOf(text[i]);
        auto n = at(text, i + 1);
        if (c >= 0x80)
            ++highSeen;
        // 0xA0 is dropped only after something was converted, so a text without Japanese sequences
        // keeps it.
        if (c == 0x80 || (c == 0xA0 && converted))
            continue;
        if (c == byteOf(ESC)) {
            auto third = at(text, i + 2);
            // The escape sequence itself is not written, because EUC marks double-byte characters
            // by their high bits.
            if (n == '$' && (third == '@' || third == 'B')) {
                kanji = true;
                ++converted;
                i += 2;
                continue;
            }
            if (n == '(' && (third == 'B' || third == 'J' || third == 'H')) {
                kanji = false;
                i += 2;
                continue;
            }
            // Any other character set sequence ends pair mode, and its bytes are then copied like
            // plain text.
            if (n == '$' || n == '(' || n == ',')
                kanji = false;
        }
        bool sjisLead = (c >= 0x81 && c <= 0x9F) || (sjis && c >= 0xE0 && c <= 0xEF);
        if (sjisLead && i + 1 < text.size() && isTrailByte(n)) {
            sjis = true;
            put(out, HTSJISPairToEUC(c, n));
            ++converted;
            ++i;
            continue;
        }
        if (!kanji) {
            // The shift bytes 14 and 15 are dropped as long as no high byte has appeared.
            if ((c == 14 || c == 15) && !highSeen)
                continue;
            out += static_cast<char>(c);
        } else if (c <= 32 || c >= 127) {
            // A line end closes pair mode, so a missing closing sequence garbles no more than its
            // own line.
            if (c == '\n')
                kanji = false;
            out += static_cast<char>(c);
        } else if (isJISByte(c) && isJISByte(n)) {
            // Setting the high bits turns JIS into EUC: 0x30 0x21 becomes 0xB0 0xA1.
            out += static_cast<char>(c | 0x80);
            out += static_cast<char>(n | 0x80);
            ++converted;
            ++i;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

std::string HTStrToSJIS(std::string_view text)
{
    std::string euc = HTStrToEUC(text);
    // Each high byte must start a proper pair before the second conversion runs, since
    // `HTStrEUCToSJIS` would drop a lone one. Single half-width katakana and the prefix 0x8E fail
    // this test, and the original text is returned.
    for (size_t i = 0; i < euc.size(); ++i) {
        auto b = byteOf(euc[i]);
        if (b < 0x80)
            continue;
        if (i + 1 >= euc.size() || !isJISByte(b & 0x7F) || !isJISByte(byteOf(euc[i + 1]) & 0x7F) ||
            byteOf(euc[i + 1]) < 0x80)
            return std::string(text);
        ++i;
    }
    return HTStrEUCToSJIS(euc);
}

std::string HTStrToJIS(std::string_view text)
{
    if (text.empty())
        return {};
    return HTStrEUCToJIS(HTStrToEUC(text), "\033$B", "\033(B");
}

namespace {

constexpr std::string_view base64Alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

/// The bytes of a base64 text, or nothing when it holds a character outside the alphabet.
std::optional<std::string> decodeBase64(std::string_view text)
{
    std::string out;
    unsigned long bits = 0;
    int count = 0;
    for (char c : text) {
        if (c == '=')
            break;
        size_t value = base64Alphabet.find(c);
        if (value == std::string_view::npos)
            return std::nullopt;
        bits = (bits << 6) | value;
        // `count` is the number of bits not yet written. "QUI=" has the values 16, 20 and 8: after
        // 12 bits "A" is written and 4 remain, after the next 6 "B" is written and 2 remain.
        // Leftover bits are discarded, and high bits already used may shift out of `bits`
        // unharmed.
        if ((count += 6) >= 8) {
            count -= 8;
            out += static_cast<char>((bits >> count) & 0xFF);
        }
    }
    return out;
}

std::string decodeQuoted(std::string_view text)
{
    std::string out;
    // Lower-case digits are refused: "=1B" becomes ESC, while "=1b" stays as text.
    auto upperHex = [](char c) { return isAsciiDigit(c) || (c >= 'A' && c <= 'F'); };
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '=' && i + 2 < text.size() && upperHex(text[i + 1]) && upperHex(text[i + 2])) {
            out += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
            i += 2;
        } else {
            out += text[i] == '_' ? ' ' : text[i];
        }
    }
    return out;
}

} // namespace

std::string HTDecodeEncodedWords(
    std::string_view text,
    const std::function<std::optional<std::string>(std::string_view charset, std::string_view bytes)> &convert)
{
    std::string out;
    out.reserve(text.size());
    // Whether the last thing written was a decoded word, and where the blanks after it began.
    bool afterWord = false;
    size_t blanksFrom = 0;
    size_t i = 0;
    while (i < text.size()) {
        // "=?" charset "?" B or Q "?" encoded text "?=", for a charset that `convert` takes.
        size_t mark = text.compare(i, 2, "=?") == 0 ? text.find('?', i + 2) : std::string_view::npos;
        std::string_view charset;
        bool base64 = false;
        if (mark != std::string_view::npos && mark > i + 2 && mark + 2 < text.size() && text[mark + 2] == '?' &&
            (ZBToLower(text[mark + 1]) == 'b' || ZBToLower(text[mark + 1]) == 'q')) {
            charset = text.substr(i + 2, mark - i - 2);
            base64 = ZBToLower(text[mark + 1]) == 'b';
        }
        // The empty probe comes before any decoding. A charset that is refused falls through, so
        // just the "=" is copied and the scan goes on at the next character.
        if (!charset.empty() && charset.find_first_of(" \t") == std::string_view::npos && convert(charset, "")) {
            size_t begin = mark + 3;
            size_t end = text.find("?=", begin);
            std::optional<std::string> decoded;
            if (end != std::string_view::npos) {
                std::string_view encoded = text.substr(begin, end - begin);
                decoded = base64 ? decodeBase64(encoded) : decodeQuoted(encoded);
                if (decoded)
                    decoded = convert(charset, *decoded);
            }
            if (decoded) {
                // Blanks are written at once, as it is not known yet what follows them. When
                // another decoded word does, they are cut off again; any other character clears
                // `afterWord` and makes them stay.
                if (afterWord)
                    out.resize(blanksFrom);
                out += *decoded;
                afterWord = true;
                blanksFrom = out.size();
                i = end + 2;
                continue;
            }
            // An unclosed or undecodable word stays as it was written.
            size_t stop = end == std::string_view::npos ? text.size() : end + 2;
            out += text.substr(i, stop - i);
            afterWord = false;
            i = stop;
            continue;
        }
        char c = text[i++];
        out += c;
        if (c != ' ' && c != '\t')
            afterWord = false;
    }
    return out;
}

void HTmmdecode(HeapString &target, std::string_view text)
{
    // The bytes of an ISO-2022-JP word stay as they are, escape sequences and all.
    HTSACopy(target, HTDecodeEncodedWords(text, [](std::string_view charset, std::string_view bytes) {
                 return equalsNoCase(charset, "ISO-2022-JP") ? std::optional<std::string>(bytes) : std::nullopt;
             }));
}

int HTrjis(HeapString &target, std::string_view text)
{
    // A text with an ESC is taken to have its sequences intact, and without a '$' there is none to
    // mend.
    if (text.find(ESC) != std::string_view::npos || text.find('$') == std::string_view::npos) {
        // A `text` that starts at the target's own buffer is already in place.
        if (text.data() != target.c_str())
            HTSACopy(target, text);
        return 1;
    }
    std::string out;
    out.reserve(text.size() * 2);
    bool inKanji = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        char n = i + 1 < text.size() ? text[i + 1] : '\0';
        // "$B" can be ordinary text, so the next two bytes must form an assigned character: "$B0!"
        // passes, "$B, " does not.
        if (!inKanji && c == '$' && (n == '@' || n == 'B') && i + 3 < text.size() &&
            HTIsJISX0208(byteOf(text[i + 2]), byteOf(text[i + 3]))) {
            out += ESC;
            // The first character is copied along with the sequence. "$B0!(B" comes out as ESC
            // "$B0!" ESC "(B".
            out += text.substr(i, 4);
            i += 3;
            inKanji = true;
        } else if (inKanji && c == '(' && (n == 'B' || n == 'J')) {
            out += ESC;
            out += c;
            out += n;
            ++i;
            inKanji = false;
        } else {
            out += c;
        }
    }
    HTSACopy(target, out);
    return 0;
}
