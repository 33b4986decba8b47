/// UTF-8: encoding and decoding, the strict way for new code and the incremental decoders that the translators use.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

constexpr char32_t UC_REPLACEMENT = 0xFFFD;
constexpr char32_t UC_MAX = 0x10FFFF;

constexpr bool isSurrogate(char32_t u) { return u >= 0xD800 && u <= 0xDFFF; }
/// A value that may be written as UTF-8: not a surrogate, not above U+10FFFF.
constexpr bool isScalarValue(char32_t u) { return u <= UC_MAX && !isSurrogate(u); }
constexpr bool isUtf8Continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

/// Appends the UTF-8 form of `u`; a surrogate or a value above U+10FFFF is written as U+FFFD.
void utf8Append(std::string &out, char32_t u);
[[nodiscard]] std::string utf8Of(char32_t u);

/// One character decoded by `utf8Next`.
struct Utf8Char {
    /// U+FFFD for a malformed sequence (overlong, surrogate, above U+10FFFF, cut short or a stray byte).
    char32_t value;
    /// The bytes it took: at least 1; a malformed sequence takes its lead byte and the continuation bytes that fit.
    size_t length;
    bool valid;
};

/// Decodes the character at `position` of `text`, which must lie inside it.
[[nodiscard]] Utf8Char utf8Next(std::string_view text, size_t position);
/// Whether `text` is well-formed UTF-8.
[[nodiscard]] bool isValidUtf8(std::string_view text);
/// The text with every malformed sequence as U+FFFD.
[[nodiscard]] std::string utf8Sanitized(std::string_view text);
/// The length of the longest prefix of `text` that does not cut a character in two.
[[nodiscard]] size_t utf8CompletePrefix(std::string_view text);

// The translators' encoders and decoders, which also know the old five- and six-byte forms.

/// Writes the UTF-8 bytes of `u` (128 or more) and a NUL into `buffer` (7 bytes) and returns 1; for `u` ≤ 0 writes
/// only the NUL and returns 0.
int UCUtf8Encode(long u, char *buffer);
/// Sends the UTF-8 bytes of `u` one by one to `putByte`; nothing, and 0, for `u` below 128. Returns the count sent.
template <class PutByte> int UCUtf8Put(long u, PutByte putByte)
{
    char buffer[8];
    if (u < 128 || !UCUtf8Encode(u, buffer))
        return 0;
    int count = 0;
    for (const char *p = buffer; *p; ++p, ++count)
        putByte(*p);
    return count;
}

/// Decodes the sequence that begins at `p`. An ASCII byte is returned with `p` unchanged; else `p` is left on the
/// last byte of the sequence. A stray continuation byte, 0xFE, 0xFF or a bad continuation gives -1.
long UCUtf8DecodeChar(const char *&p);

/// The state of `UCUtf8DecodeByte`.
struct UCUtf8State {
    /// Continuation bytes still expected.
    unsigned char expected = 0;
    long value = 0;
    char collected[8] = {};
    unsigned char fill = 0;
};

/// What `UCUtf8DecodeByte` made of a byte.
enum UCUtf8Step : int {
    /// An ASCII byte, or a whole well-formed character (`u` set).
    UTF8_DONE = 0,
    /// A character that was malformed and is now U+FFFD (`u` set), or a byte that starts nothing (`u` untouched).
    UTF8_BAD = 1,
    /// More bytes are needed.
    UTF8_MORE = 2,
};

/// Takes one byte of a UTF-8 stream. On the last byte of a sequence `u` receives the value (the direction marks
/// U+200E and U+200F as 0, to be dropped) and a value below 256 is also written into `byte`.
UCUtf8Step UCUtf8DecodeByte(UCUtf8State &state, char &byte, long &u);

/// Reads UTF-8 input a byte at a time, for the tokenizer and the plain-text presenter, as `UCUtf8DecodeByte` judges
/// it, keeping the bytes of the sequence being read.
struct Utf8Decoder {
    /// The bytes of the last sequence: as read when it was whole, EF BF BD when it was replaced.
    char buffer[8] = {};
    int filled = 0;
    /// Continuation bytes still expected.
    int expected = 0;
    /// The character of the last sequence: U+FFFD when replaced, 0 for a direction mark, which is to be dropped.
    char32_t value = 0;
    UCUtf8State state;

    enum Result { Ascii, Incomplete, Complete, Invalid };
    /// An ASCII byte (which also drops an unfinished sequence), a sequence under way, a whole character, or a
    /// malformed one now U+FFFD. A byte that is neither ASCII nor a continuation starts a new sequence.
    Result decode(unsigned char byte);
    std::string_view bytes() const { return {buffer, static_cast<size_t>(filled)}; }
    void clear()
    {
        filled = expected = 0;
        state = {};
    }
};
