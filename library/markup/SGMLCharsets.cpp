// The tokenizer's view of the charset registry, and its own UTF-8 reader.
#include "library/markup/SGMLCharsets.h"

#include "charsets/Entities.h"
#include "charsets/UCMap.h"

namespace sgml {

void setTransParams(TransParams &T, int in_handle, int out_handle)
{
    UCSetTransParams(T, in_handle, UCInfo(in_handle), out_handle, UCInfo(out_handle));
}

int32_t byteToUnicode(int c, int handle)
{
    // The range check comes before the cast, which would otherwise fold 256 into byte 0 and -1
    // into byte 255.
    if (c < 0 || c > 255)
        return UC_CONTROL;
    return static_cast<int32_t>(UCByteToUnicode(static_cast<unsigned char>(c), handle));
}

int32_t transUniChar(int32_t unicode, int handle) { return UCTransUniChar(unicode, handle); }

std::string unicodeToString(int32_t unicode, int handle)
{
    char buffer[60];
    int length = UCUnicodeToString(buffer, sizeof buffer, unicode, handle, false);
    return length > 0 ? std::string(buffer, static_cast<size_t>(length)) : std::string();
}

int32_t entityToUnicode(std::string_view name) { return static_cast<int32_t>(ZBEntityToUnicode(name)); }

std::string_view latin1EntityName(int offset)
{
    const char *name = ZBLatin1EntityName(offset);
    return name ? name : "";
}

int32_t windowsC1ToUnicode(int32_t value) { return static_cast<int32_t>(ZBWindowsC1ToUnicode(value)); }

bool appendUtf8(std::string &out, int32_t u)
{
    if (u < 0x80 || u > 0x10FFFF)
        return false;
    if (u < 0x800) {
        out += static_cast<char>(0xC0 | (u >> 6));
    } else {
        // U+20AC takes the three-byte path: 0xE2 here, 0x82 from the shared middle step, 0xAC from
        // the last append.
        if (u < 0x10000) {
            out += static_cast<char>(0xE0 | (u >> 12));
        } else {
            out += static_cast<char>(0xF0 | (u >> 18));
            out += static_cast<char>(0x80 | ((u >> 12) & 0x3F));
        }
        out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    }
    out += static_cast<char>(0x80 | (u & 0x3F));
    return true;
}

// `expected` counts the continuation bytes still due, and it alone decides whether a byte is read
// as a lead or a continuation. After Complete the bytes stay in `buffer` until the next call;
// after Ascii it is empty and the caller uses the byte itself.
Utf8Decoder::Result Utf8Decoder::decode(unsigned char byte)
{
    // With `expected` at 0 the next byte starts a new sequence; the byte that broke the old one is
    // not decoded again here.
    auto invalid = [this] {
        buffer[0] = '\xEF', buffer[1] = '\xBF', buffer[2] = '\xBD';
        filled = 3;
        expected = 0;
        value = 0xFFFD;
        return Invalid;
    };
    if (expected > 0) {
        if ((byte & 0xC0) != 0x80)
            return invalid();
        buffer[filled++] = static_cast<char>(byte);
        value = (value << 6) | (byte & 0x3F);
        if (--expected > 0)
            return Incomplete;
        int length = filled;
        // The length tells what the value alone cannot: E0 9F BF gives 0x7FF, which fits two
        // bytes, so it is refused. ED A0 80 gives the surrogate 0xD800 and F4 90 80 80 gives
        // 0x110000, both refused below.
        bool overlong =
            (length == 2 && value < 0x80) || (length == 3 && value < 0x800) || (length == 4 && value < 0x10000);
        if (overlong || value > 0x10FFFF || (value >= 0xD800 && value < 0xE000))
            return invalid();
        return Complete;
    }
    filled = 0;
    if (byte < 0x80)
        return Ascii;
    // 0xC0 and 0xC1 could only begin overlong forms, 0xF5 and above only values past 0x10FFFF.
    if (byte >= 0xC2 && byte < 0xE0)
        expected = 1, value = byte & 0x1F;
    else if (byte >= 0xE0 && byte < 0xF0)
        expected = 2, value = byte & 0x0F;
    else if (byte >= 0xF0 && byte < 0xF5)
        expected = 3, value = byte & 0x07;
    else
        return invalid();
    buffer[filled++] = static_cast<char>(byte);
    return Incomplete;
}

} // namespace sgml
