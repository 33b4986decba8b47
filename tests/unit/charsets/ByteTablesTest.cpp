// Every byte table against an independent source, and malformed input in every charset against well-formed output.
#include "CharsetFixture.h"
#include "base/Ascii.h"
#include "charsets/UCMap.h"
#include "charsets/Utf8.h"
#include "charsets/ZBCharUtils.h"

#include <string>

namespace {

// The Unicode value expected for each byte of one charset, negative where the byte stands for
// nothing. The source is kept to be named in a failure.
struct ByteTableExpectation {
    const char *MIMEname;
    const char *source;
    int values[256];
};

#include "ByteTableExpectations.inc"

class ByteTables : public CharsetTest {};

TEST_F(ByteTables, AgreeWithCodecsAndIconv)
{
    for (const ByteTableExpectation &expected : byteTableExpectations) {
        UCHandle handle = h(expected.MIMEname);
        ASSERT_GE(handle, 0) << expected.MIMEname;
        bool c0Letters = UCCharsetKind(handle) == UCK_C0_GRAPHIC;
        for (int b = 0; b < 256; ++b) {
            int want = expected.values[b];
            // Control positions stand for nothing in the tables, except the letters of a C0-graphic charset.
            // ASCII bytes are themselves by rule.
            bool control = (want >= 0 && want < 32) || want == 127 || (want >= 128 && want < 160);
            // Bytes below 32 are compared only where the charset has letters there, bytes 32 to
            // 127 are skipped for each charset, and an expected control value is skipped wherever
            // it stands.
            if (control || (b < 128 && !(b < 32 && c0Letters)))
                continue;
            long got = UCByteToUnicode(static_cast<unsigned char>(b), handle);
            // A byte without a meaning has to come out as the replacement character, 0xFFFD, and
            // not as an error code.
            EXPECT_EQ(got, want < 0 ? 0xFFFD : want)
                << expected.MIMEname << " byte " << b << " (" << expected.source << ")";
        }
    }
}

TEST_F(ByteTables, EveryDefinedByteTranslatesBackToItself)
{
    for (const ByteTableExpectation &expected : byteTableExpectations) {
        UCHandle handle = h(expected.MIMEname);
        for (int b = 160; b < 256; ++b) {
            long u = UCByteToUnicode(static_cast<unsigned char>(b), handle);
            // Zero-width characters, direction marks and the byte order mark are left out, as they
            // have no visible form for a byte to show.
            bool ignored = (u >= 0x200B && u <= 0x200F) || u == 0xFEFF;
            if (u == 0xFFFD || ignored || b < UCLowestShown(handle))
                continue;
            int back = UCTransUniChar(u, handle);
            // Two bytes of a charset may stand for the same character, so the characters are
            // compared: the byte that comes back may differ as long as it means the same.
            EXPECT_EQ(UCByteToUnicode(static_cast<unsigned char>(back), handle), u)
                << expected.MIMEname << " byte " << b;
        }
    }
}

/// Every byte, and the UTF-8 sequences that go wrong: stray continuations, cut sequences, overlong forms,
/// surrogates, values past U+10FFFF, C1 controls and the old five- and six-byte forms.
std::string hostileInput()
{
    std::string input;
    // Starts at 1, so the text holds no zero byte.
    for (int b = 1; b < 256; ++b)
        input += static_cast<char>(b);
    // Among these, \xC0\xAF is an overlong slash, \xED\xA0\x80 the surrogate U+D800 and
    // \xF4\x90\x80\x80 the value 0x110000, one past the last. The x between them shows where one
    // sequence stops and the next begins, and the cut one at the end runs straight into the text
    // added next.
    input += "\x80\xBF x \xC3 x \xE2\x82 x \xC0\xAF x \xE0\x80\xAF x \xED\xA0\x80 x \xF4\x90\x80\x80 x \xC2\x85 x "
             "\xF8\x88\x80\x80\x80 x \xFC\x84\x80\x80\x80\x80 x \xEF\xBF\xBF x \xE2\x82";
    // The same kinds of bad value as numeric references, with a last number that does not fit in
    // 32 bits.
    input += "&#xD800; &#x110000; &#150; &#133; &#1; &#129; &#xFFFE; &#99999999999;";
    return input;
}

// The low bound is included and the high one is not, so a charset whose lowest shown byte is 128
// leaves an empty range, which passes.
bool noByteBetween(std::string_view text, int low, int high)
{
    for (char c : text)
        if (byteOf(c) >= low && byteOf(c) < high)
            return false;
    return true;
}

TEST_F(ByteTables, MalformedInputGivesWellFormedOutput)
{
    const std::string input = hostileInput();
    for (UCHandle from = 0; from < UCCharsetCount(); ++from) {
        // Transparent text passes unchanged by choice.
        if (from == UCHandleTransparent())
            continue;
        for (const char *target : {"utf-8", "iso-8859-1", "us-ascii", "koi8-r", "cp437"}) {
            UCHandle to = h(target);
            // The display charset is shared state, so it is set to match the target before each
            // translation.
            ZBSelectDisplayCharset(to);
            // The translation rewrites its argument, so each pair of charsets begins with a fresh
            // copy.
            std::string text = input;
            ZBUCFullyTranslateString(text, from, to, {.use_entities = true, .use_markers = true});
            std::string where = std::string(UCMIMEName(from)) + " -> " + target;
            if (UCCharsetKind(to) == UCK_UTF8) {
                // This has to stop the test on failure, because the loop below steps from
                // character to character by their lengths.
                ASSERT_TRUE(isValidUtf8(text)) << where;
                for (size_t i = 0; i < text.size();) {
                    Utf8Char c = utf8Next(text, i);
                    EXPECT_FALSE(c.value >= 0x80 && c.value < 0xA0) << where << " writes a C1 control";
                    i += c.length;
                }
            } else if (UCCharsetKind(from) != UCK_CJK && from != to) {
                // CJK sources and a charset translated to itself are left out, since their high
                // bytes may be passed on as they are.
                EXPECT_TRUE(noByteBetween(text, 128, UCLowestShown(to))) << where << " writes a byte not shown";
            }
        }
    }
}

TEST_F(ByteTables, DisplayEncoderWritesOnlyWhatTheDisplayShows)
{
    for (const char *target : {"utf-8", "iso-8859-1", "us-ascii", "koi8-r", "viscii"}) {
        UCHandle display = h(target);
        std::string out;
        // Beside ordinary letters these include a tab, ESC, the C1 control 0x85, a surrogate and
        // the first value past U+10FFFF.
        for (char32_t u : {0x41u, 0x9u, 0x1Bu, 0x85u, 0xE9u, 0x416u, 0x2014u, 0x4E2Du, 0xD800u, 0x110000u, 0x1F600u})
            UCAppendForDisplay(out, u, display);
        if (UCCharsetKind(display) == UCK_UTF8) {
            EXPECT_TRUE(isValidUtf8(out));
            // U+0085 is well-formed as \xC2\x85, so the validity check alone would let it through.
            EXPECT_EQ(out.find("\xC2\x85"), std::string::npos);
        } else {
            EXPECT_TRUE(noByteBetween(out, 128, UCLowestShown(display))) << target;
        }
        EXPECT_EQ(out.find('\x1B'), std::string::npos) << target;
    }
    std::string ascii;
    for (char32_t u : {0xE9u, 0x416u, 0x2014u, 0x4E2Du})
        UCAppendForDisplay(ascii, u, UCHandleAscii());
    // The accented e loses its accent, the Cyrillic letter becomes Zh and the em dash a hyphen,
    // while the Chinese character has no replacement and adds nothing.
    EXPECT_EQ(ascii, "eZh-");
}

} // namespace
