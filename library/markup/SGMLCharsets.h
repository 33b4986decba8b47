/// The charset decisions of the tokenizer: which translation each character of a document takes on its way to the
/// HTML stream. The tokenizer knows three charsets by itself (ISO-8859-1, US-ASCII and UTF-8), by these handles.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace sgml {

enum CharsetHandle : int {
    LATIN1_HANDLE = 0,
    US_ASCII_HANDLE = 1,
    UTF8_HANDLE = 2,
};

/// The charset of documents that name none, and that of the display.
inline int document_charset = LATIN1_HANDLE;
inline int display_charset = UTF8_HANDLE;

/// The charset that the document declared for itself (META, an XML declaration), -1 for none.
inline int declared_charset = -1;

/// The CJK mode of the display: 0 none, 1 Japanese, 2 Chinese, 3 Korean, 4 Big5.
inline int cjk_kind = 0;
/// Pass bytes of 128 and above that have no translation as they are.
inline bool pass_8bit_raw = false;
/// Show the C1 controls and DEL that references name.
inline bool pass_c1_raw = false;
inline bool high_ctrl_shown = false;
/// The display shows ISO-8859-1 as it is.
inline bool latin1_display = false;

/// Kinds of charset: bit 2 set for the ISO 8-bit sets, whose upper half needs no entity names.
enum CharsetKind : int { KIND_7BIT = 0, KIND_8BIT = 1, KIND_ISO_8BIT = 2, KIND_UTF8 = 7 };

/// The decisions for one pair of document and output charsets.
struct TransParams {
    bool pass_all = false;
    bool input_utf8 = false;
    bool output_utf8 = false;
    bool same_charset_raw = false;
    bool pass_nbsp_shy_raw = false;
    bool raw_8bit = false;
    bool via_unicode = false;
    bool c0_via_unicode = false;
    bool c0_replaced = false;
    bool from_unicode = false;
    /// Byte order of 16-bit input: 0 none, -1 little-endian, 1 big-endian.
    int ucs2_order = 0;
};

/// Sets every flag of `T` for the pair, keeping its byte order.
void setTransParams(TransParams &T, int in_handle, int out_handle);

/// The lowest byte of 128 and above that a charset shows (999 for none).
int lowestShownByte(int handle);
int charsetKind(int handle);

/// The code point of a byte in a charset, or a negative code.
int32_t byteToUnicode(int c, int handle);
/// The byte that stands for a code point in a charset; -4 when there is none.
int32_t transUniChar(int32_t unicode, int handle);
/// A text that approximates a code point in a charset, or the empty text.
std::string unicodeToString(int32_t unicode, int handle);

/// The code point of an entity name (case matters), or 0.
int32_t entityToUnicode(std::string_view name);
/// The name of a Latin-1 entity for code point 160 plus `offset`, or the empty text.
std::string_view latin1EntityName(int offset);
/// The code point for which the Windows code page uses a byte 128 to 159; other values stay.
int32_t windowsC1ToUnicode(int32_t value);

/// Appends the UTF-8 bytes of a code point; false (and nothing) for values below 128 or out of range.
bool appendUtf8(std::string &out, int32_t unicode);

/// Reads UTF-8 a byte at a time.
struct Utf8Decoder {
    /// Bytes of the sequence read so far.
    char buffer[8] = {};
    int filled = 0;
    int expected = 0;
    int32_t value = 0;

    enum Result { Ascii, Incomplete, Complete, Invalid };
    /// On Complete `value` holds the code point and `buffer` its bytes; on Invalid the buffer holds U+FFFD.
    Result decode(unsigned char byte);
    std::string_view bytes() const { return {buffer, static_cast<size_t>(filled)}; }
    void clear() { filled = expected = 0; }
};

} // namespace sgml
