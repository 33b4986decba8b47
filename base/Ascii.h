/// Character classes and case of ASCII. Nothing here depends on the locale, and bytes above 127 are in no class.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

/// Blank, tab, line feed, vertical tab, form feed or carriage return.
constexpr bool isAsciiSpace(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
constexpr bool isAsciiDigit(int c) { return c >= '0' && c <= '9'; }
constexpr bool isAsciiUpper(int c) { return c >= 'A' && c <= 'Z'; }
constexpr bool isAsciiLower(int c) { return c >= 'a' && c <= 'z'; }
constexpr bool isAsciiAlpha(int c) { return isAsciiUpper(c) || isAsciiLower(c); }
constexpr bool isAsciiAlnum(int c) { return isAsciiAlpha(c) || isAsciiDigit(c); }
constexpr bool isAsciiPrint(int c) { return c >= ' ' && c <= '~'; }
/// The bytes 0 to 31 and 127.
constexpr bool isAsciiControl(int c) { return (c >= 0 && c < ' ') || c == 0x7F; }
constexpr bool isAscii(int c) { return c >= 0 && c < 0x80; }

constexpr char ZBToLower(char c) { return isAsciiUpper(c) ? static_cast<char>(c - 'A' + 'a') : c; }
constexpr char ZBToUpper(char c) { return isAsciiLower(c) ? static_cast<char>(c - 'a' + 'A') : c; }

/// The value of a hexadecimal digit, or -1.
constexpr int hexValue(int c)
{
    if (isAsciiDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}
constexpr bool isAsciiHex(int c) { return hexValue(c) >= 0; }

/// A character as the number 0 to 255.
constexpr unsigned char byteOf(char c) { return static_cast<unsigned char>(c); }

/// Eight bytes read as one word, for looking at a run of bytes a word at a time.
inline uint64_t wordAt(const char *bytes)
{
    uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

/// Whether a byte of `word` is below `lowest` (at most 128) or above `highest` (below 128).
constexpr bool wordLeavesRange(uint64_t word, unsigned lowest, unsigned highest)
{
    constexpr uint64_t ones = 0x0101010101010101ULL, highs = 0x8080808080808080ULL;
    uint64_t below = (word - ones * lowest) & ~word & highs;
    uint64_t above = ((word + ones * (127 - highest)) | word) & highs;
    return (below | above) != 0;
}

/// Whether a byte of `word` lies strictly between `above` and `below` (`above` below 128, `below` at most 128).
constexpr bool wordHasByteBetween(uint64_t word, unsigned above, unsigned below)
{
    constexpr uint64_t ones = 0x0101010101010101ULL, lows = ones * 127, highs = 0x8080808080808080ULL;
    return ((ones * (127 + below) - (word & lows)) & ~word & ((word & lows) + ones * (127 - above)) & highs) != 0;
}

/// Where the run of bytes from `lowest` to `highest` that starts at `from` ends (`lowest` at most 128, `highest`
/// below 128). Long runs are taken a word at a time.
inline size_t byteRangeEnd(std::string_view data, size_t from, unsigned lowest, unsigned highest)
{
    size_t i = from;
    while (i + 8 <= data.size() && !wordLeavesRange(wordAt(data.data() + i), lowest, highest))
        i += 8;
    while (i < data.size() && byteOf(data[i]) >= lowest && byteOf(data[i]) <= highest)
        ++i;
    return i;
}
