/// The charset decisions of the tokenizer and the plain-text presenter, on top of the charset registry: which
/// translation each character of a document takes on its way to the HTML stream or the text model.
#pragma once

#include "charsets/Settings.h"
#include "charsets/UCAux.h"
#include "charsets/UCRegistry.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace sgml {

/// The well-known handles of the registry.
inline const UCHandle &LATIN1_HANDLE = UCHandleLatin1;
inline const UCHandle &US_ASCII_HANDLE = UCHandleAscii;
inline const UCHandle &UTF8_HANDLE = UCHandleUtf8;

/// The charset of a document whose anchor names none; -1 for the one assumed for documents that declare none.
inline int document_charset = -1;
/// The display charset.
inline int &display_charset = setting::character_set;

/// The charset that the document declared for itself (META, an XML declaration), -1 for none.
inline int declared_charset = -1;

using TransParams = UCTransParams;

/// Sets every flag of `T` for the pair.
void setTransParams(TransParams &T, int in_handle, int out_handle);

/// The lowest byte of 128 and above that a charset shows (999 for none).
inline int lowestShownByte(int handle) { return UCLowestShown(handle); }
inline int charsetKind(int handle) { return UCCharsetKind(handle); }

/// The code point of a byte in a charset, or a negative code.
int32_t byteToUnicode(int c, int handle);
/// The byte that shows a code point in a charset, or a negative code (-4 when there is none).
int32_t transUniChar(int32_t unicode, int handle);
/// A text that shows a code point in a charset, or the empty text.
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
