/*
 * Encodes and decodes UTF-8 in two ways. The strict functions rest on `utf8Next`, which judges one
 * character and says how many bytes to skip, so that loops over a text always move on. The others
 * also accept five- and six-byte forms; `UCUtf8DecodeByte` takes a stream byte by byte, with its
 * progress in a state that the caller keeps, and `Utf8Decoder` adds the bytes read so far.
 */
#include "charsets/Utf8.h"

namespace {

/// The bytes of a lead byte's sequence in well-formed UTF-8 (2-4), or 0.
int strictLength(unsigned char lead)
{
    // C0 and C1 could only start overlong forms, and a lead above F4 only values beyond U+10FFFF,
    // so they count as no lead at all.
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    return 0;
}

} // namespace

void utf8Append(std::string &out, char32_t u)
{
    if (!isScalarValue(u))
        u = UC_REPLACEMENT;
    if (u < 0x80) {
        out += static_cast<char>(u);
    } else if (u < 0x800) {
        out += static_cast<char>(0xC0 | (u >> 6));
        out += static_cast<char>(0x80 | (u & 0x3F));
    } else if (u < 0x10000) {
        // Each following byte carries six bits: U+20AC splits into 2, 02 and 2C and gives E2 82
        // AC.
        out += static_cast<char>(0xE0 | (u >> 12));
        out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (u & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (u >> 18));
        out += static_cast<char>(0x80 | ((u >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (u & 0x3F));
    }
}

std::string utf8Of(char32_t u)
{
    std::string out;
    utf8Append(out, u);
    return out;
}

Utf8Char utf8Next(std::string_view text, size_t position)
{
    auto lead = static_cast<unsigned char>(text[position]);
    if (lead < 0x80)
        return {lead, 1, true};
    int length = strictLength(lead);
    if (!length)
        return {UC_REPLACEMENT, 1, false};
    // The mask keeps the payload of the lead: 1F for two bytes, 0F for three, 07 for four.
    char32_t value = lead & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
        if (position + i >= text.size())
            return {UC_REPLACEMENT, static_cast<size_t>(i), false};
        auto byte = static_cast<unsigned char>(text[position + i]);
        // The second byte also rules out overlong forms, surrogates and values above U+10FFFF.
        bool fits = isUtf8Continuation(byte);
        // ED A0 would begin the surrogates at U+D800 and F4 90 the values from U+110000, while E0
        // 9F and F0 8F would still fit a shorter form.
        if (i == 1 && fits) {
            if (lead == 0xE0)
                fits = byte >= 0xA0;
            else if (lead == 0xED)
                fits = byte <= 0x9F;
            else if (lead == 0xF0)
                fits = byte >= 0x90;
            else if (lead == 0xF4)
                fits = byte <= 0x8F;
        }
        // The byte that does not fit is not counted, so decoding resumes on it: E2 82 41 gives one
        // malformed sequence of two bytes and then the letter A.
        if (!fits)
            return {UC_REPLACEMENT, static_cast<size_t>(i), false};
        value = (value << 6) | (byte & 0x3F);
    }
    return {value, static_cast<size_t>(length), true};
}

bool isValidUtf8(std::string_view text)
{
    for (size_t i = 0; i < text.size();) {
        Utf8Char c = utf8Next(text, i);
        if (!c.valid)
            return false;
        i += c.length;
    }
    return true;
}

std::string utf8Sanitized(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        Utf8Char c = utf8Next(text, i);
        if (c.valid)
            out.append(text.substr(i, c.length));
        else
            utf8Append(out, UC_REPLACEMENT);
        i += c.length;
    }
    return out;
}

size_t utf8CompletePrefix(std::string_view text)
{
    size_t start = text.size();
    // Back up to the lead byte of the last character, at most three continuation bytes away.
    for (int back = 0; back < 4 && start > 0; ++back) {
        --start;
        if (!isUtf8Continuation(static_cast<unsigned char>(text[start])))
            break;
    }
    // Only empty text gets here without a step back.
    if (start == text.size())
        return start;
    Utf8Char last = utf8Next(text, start);
    // The end is cut off only if the last sequence runs out of text while its lead promises more.
    // "abc" with E2 82 after it gives 3; a stray continuation byte or a bad lead stays, as more
    // input could not complete it.
    bool cut = !last.valid && start + last.length == text.size() &&
               strictLength(static_cast<unsigned char>(text[start])) > static_cast<int>(last.length);
    return cut ? start : text.size();
}

int UCUtf8Encode(long u, char *buffer)
{
    auto *p = reinterpret_cast<unsigned char *>(buffer);
    if (u <= 0) {
        *p = 0;
        return 0;
    }
    auto value = static_cast<unsigned long>(u);
    // The number of six-bit groups after the lead, and the marker bits of the lead. Six bytes is
    // the longest form, which with the NUL fills the seven bytes of `buffer`.
    int continuation;
    unsigned char lead;
    if (value < 0x80) {
        *p++ = static_cast<unsigned char>(value);
        *p = 0;
        return 1;
    }
    if (value < 0x800) {
        continuation = 1;
        lead = 0xC0;
    } else if (value < 0x10000) {
        continuation = 2;
        lead = 0xE0;
    } else if (value < 0x200000) {
        continuation = 3;
        lead = 0xF0;
    } else if (value < 0x4000000) {
        continuation = 4;
        lead = 0xF8;
    } else {
        continuation = 5;
        lead = 0xFC;
        // Six bytes hold 31 bits; higher ones would spill into the marker bits of the lead.
        value &= 0x7FFFFFFF;
    }
    *p++ = static_cast<unsigned char>(lead | (value >> (6 * continuation)));
    for (int i = continuation - 1; i >= 0; --i)
        *p++ = static_cast<unsigned char>(0x80 | ((value >> (6 * i)) & 0x3F));
    *p = 0;
    return 1;
}

long UCUtf8DecodeChar(const char *&p)
{
    auto lead = static_cast<unsigned char>(*p);
    if (lead < 0x80)
        return lead;
    if (lead < 0xC0 || lead >= 0xFE)
        return -1;
    int continuation = lead >= 0xFC ? 5 : lead >= 0xF8 ? 4 : lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : 1;
    long value = lead & (0x3F >> continuation);
    // Works on a copy, so `p` is unchanged on failure. In a NUL-terminated string the loop cannot
    // run past the end, because NUL is not a continuation byte.
    const char *q = p;
    for (int i = 0; i < continuation; ++i) {
        auto byte = static_cast<unsigned char>(*++q);
        if (!isUtf8Continuation(byte))
            return -1;
        value = (value << 6) | (byte & 0x3F);
    }
    p = q;
    return value;
}

UCUtf8Step UCUtf8DecodeByte(UCUtf8State &state, char &byte, long &u)
{
    auto c = static_cast<unsigned char>(byte);
    if (c < 0x80) {
        state = {};
        return UTF8_DONE;
    }
    bool continuation = isUtf8Continuation(c);
    // A lead byte starts afresh even inside a sequence, and the unfinished one is dropped without
    // a report. The inner test is left with FE and FF, which end a sequence as bad.
    if ((c >= 0xC0 && c <= 0xFD) || (state.expected && !continuation)) {
        if (c < 0xC0 || c > 0xFD) {
            state = {};
            return UTF8_BAD;
        }
        state = {};
        state.expected = static_cast<unsigned char>(c >= 0xFC ? 5 : c >= 0xF8 ? 4 : c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : 1);
        state.value = c & (0x3F >> state.expected);
        state.collected[state.fill++] = byte;
        return UTF8_MORE;
    }
    if (!state.expected) {
        state = {};
        return UTF8_BAD;
    }
    // Malformed: an overlong form, as the lead and the first continuation byte show.
    if (state.fill == 1) {
        // An overlong form is only marked here, with -1. Its remaining bytes are still taken, so
        // E0 80 80 gives one U+FFFD at its end and not one for each byte.
        auto lead = static_cast<unsigned char>(state.collected[0]);
        bool overlong = (lead == 0xC0 || lead == 0xC1) || (lead == 0xE0 && c < 0xA0) || (lead == 0xF0 && c < 0x90) ||
                        (lead == 0xF8 && c < 0x88) || (lead == 0xFC && c < 0x84);
        if (overlong)
            state.value = -1;
    }
    if (state.value >= 0)
        state.value = (state.value << 6) | (c & 0x3F);
    if (state.fill < 7)
        state.collected[state.fill++] = byte;
    if (--state.expected)
        return UTF8_MORE;
    long value = state.value;
    // Cleared before the value is judged, so the next byte starts clean whatever the outcome.
    state = {};
    bool bad = value < 0 || isSurrogate(static_cast<char32_t>(value)) || value == 0xFFFE || value == 0xFFFF;
    if (bad)
        value = UC_REPLACEMENT;
    if (value == 0x200E || value == 0x200F)
        value = 0;
    u = value;
    // A direction mark has become 0 by now, so `byte` becomes NUL for it too.
    if (value < 256)
        byte = static_cast<char>(value);
    return bad ? UTF8_BAD : UTF8_DONE;
}

Utf8Decoder::Result Utf8Decoder::decode(unsigned char byte)
{
    char c = static_cast<char>(byte);
    long u = 0;
    // Works on the copy `c`, as the call may overwrite it with the decoded value while `buffer`
    // needs the byte as it was read.
    UCUtf8Step step = UCUtf8DecodeByte(state, c, u);
    expected = state.expected;
    if (step == UTF8_BAD) {
        buffer[0] = '\xEF', buffer[1] = '\xBF', buffer[2] = '\xBD';
        filled = 3;
        value = UC_REPLACEMENT;
        return Invalid;
    }
    if (byte < 0x80) {
        filled = 0;
        return Ascii;
    }
    // A byte that began a sequence is the first of the buffer.
    if (step == UTF8_MORE && state.fill == 1)
        filled = 0;
    if (filled < static_cast<int>(sizeof buffer) - 1)
        buffer[filled++] = static_cast<char>(byte);
    if (step == UTF8_MORE)
        return Incomplete;
    value = static_cast<char32_t>(u);
    return Complete;
}
