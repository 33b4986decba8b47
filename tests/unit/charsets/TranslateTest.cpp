// The string translator: entities and references, escape sequences, fall-backs, addresses and the way back.
#include "CharsetFixture.h"
#include "charsets/ZBCharUtils.h"

#include <string>

namespace {

class Translate : public CharsetTest {
protected:
    std::string run(std::string text, const char *from, const char *to, UCTranslateFlags flags)
    {
        EXPECT_TRUE(ZBUCFullyTranslateString(text, h(from), h(to), flags));
        return text;
    }
};

constexpr UCTranslateFlags entities{.use_entities = true};
constexpr UCTranslateFlags markers{.use_entities = true, .use_markers = true};
constexpr UCTranslateFlags inAddress{.use_entities = true, .hidden = true, .stype = UCStringType::Address};
constexpr UCTranslateFlags hiddenValue{.use_entities = true, .hidden = true};

struct Case {
    const char *input;
    const char *from;
    const char *to;
    UCTranslateFlags flags;
    const char *output;
};

TEST_F(Translate, Cases)
{
    const Case cases[] = {
        // References and entities.
        {"a&amp;b", "iso-8859-1", "iso-8859-1", entities, "a&b"},
        {"a&amp b", "iso-8859-1", "iso-8859-1", entities, "a& b"},
        {"&#150;", "iso-8859-1", "utf-8", entities, "\xE2\x80\x93"},
        {"&#150;", "iso-8859-1", "iso-8859-1", entities, "-"},
        {"&#x41;&#65;", "iso-8859-1", "iso-8859-1", entities, "AA"},
        {"&#; &#xg; &nosuch; &", "iso-8859-1", "iso-8859-1", entities, "&#; &#xg; &nosuch; &"},
        {"&#99999999999;", "iso-8859-1", "iso-8859-1", entities, "&#99999999999;"},
        {"&#x4E2D;", "iso-8859-1", "iso-8859-1", entities, "&#x4E2D;"},
        {"&eacute;", "iso-8859-1", "us-ascii", entities, "e"},
        {"&eacute;", "iso-8859-1", "koi8-r", entities, "e"},
        {"&ZHcy;&Acy;", "iso-8859-1", "koi8-r", entities, "\xF6\xE1"},
        {"&euro;", "iso-8859-1", "us-ascii", entities, "EUR"},
        // The apostrophe entity is the apostrophe itself.
        {"it&apos;s", "iso-8859-1", "us-ascii", entities, "it's"},
        // Spaces and hyphens.
        {"a&nbsp;b&shy;c", "iso-8859-1", "iso-8859-1", markers,
         "a\x01"
         "b\x07"
         "c"},
        {"a&nbsp;b&shy;c", "iso-8859-1", "iso-8859-1", {.use_entities = true, .plain_space = true}, "a bc"},
        {"a&ensp;b&thinsp;c", "iso-8859-1", "iso-8859-1", markers, "a b c"},
        {"a\xA0"
         "b\xAD",
         "iso-8859-2", "iso-8859-2", markers,
         "a\x01"
         "b\x07"},
        {"a&zwnj;b&lrm;c&rlm;", "iso-8859-1", "iso-8859-1", entities, "abc"},
        {"\xEF\xBB\xBFok", "utf-8", "iso-8859-1", {}, "ok"},
        // The no-break space and the soft hyphen in a value for a UTF-8 target.
        {"a&nbsp;b&shy;", "utf-8", "utf-8", hiddenValue,
         "a\xC2\xA0"
         "b\xC2\xAD"},
        // Bytes through Unicode.
        {"\xE9t\xE9", "iso-8859-1", "utf-8", {}, "\xC3\xA9t\xC3\xA9"},
        {"\xC3\xA9t\xC3\xA9", "utf-8", "iso-8859-1", {}, "\xE9t\xE9"},
        {"\xC6\xC5\xCC", "koi8-r", "iso-8859-5", {}, "\xE4\xD5\xDB"},
        {"\xE4\xB8\xAD", "utf-8", "iso-8859-1", {}, "U4E2D"},
        {"\x80", "windows-1252", "utf-8", {}, "\xE2\x82\xAC"},
        // An untranslatable UTF-8 sequence: the "U" form on the screen, whole in a hidden value.
        {"x\xE4\xB8\xADy", "utf-8", "iso-8859-1", hiddenValue, "x\xE4\xB8\xADy"},
        // Malformed UTF-8 on a UTF-8 display.
        {"a\xFF"
         "b\xED\xA0\x80"
         "c",
         "utf-8",
         "utf-8",
         {},
         "a\xEF\xBF\xBD"
         "b\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"
         "c"},
        {"&#xD800;&#x110000;", "iso-8859-1", "utf-8", entities, "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"a&#129;b", "iso-8859-1", "utf-8", entities,
         "a\xEF\xBF\xBD"
         "b"},
        {"a\xC2\x85"
         "b",
         "utf-8", "utf-8", entities, "ab"},
        {"a\xC2\x85\x1B", "utf-8", "utf-8", {}, "a"},
        // Escape sequences pass only in CJK mode; elsewhere ESC is dropped from text.
        {"a\x1B$Bb", "iso-8859-1", "iso-8859-1", entities, "a$Bb"},
        // Addresses: references to controls, non-ASCII results and escapes are %XX; the ends are trimmed.
        {" /a?b=&#10;&#9;c ", "iso-8859-1", "iso-8859-1", inAddress, "/a?b=%0A%09c"},
        {"/a?x&copy=1", "iso-8859-1", "iso-8859-1", inAddress, "/a?x&copy=1"},
        {"/\xE9&eacute;", "iso-8859-1", "iso-8859-1", inAddress, "/%E9%E9"},
        {"/\xC3\xA9", "utf-8", "utf-8", inAddress, "/%C3%A9"},
        {"/a\x1B$Bb", "iso-8859-1", "iso-8859-1", inAddress, "/a%1B$Bb"},
        // The way back from the display.
        {"a\x01"
         "b",
         "iso-8859-1",
         "iso-8859-1",
         {.plain_space = true, .hidden = true, .back = true},
         "a b"},
        {"\xE9", "iso-8859-1", "koi8-r", {.hidden = true, .back = true}, "e"},
        {"a\x01"
         "b",
         "utf-8",
         "utf-8",
         {.hidden = true, .back = true},
         "a\xC2\xA0"
         "b"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(run(c.input, c.from, c.to, c.flags), c.output) << c.input << " " << c.from << " -> " << c.to;
}

TEST_F(Translate, ShiftedRunsPassUnchangedInCJKMode)
{
    ZBSelectDisplayCharset(h("euc-jp"));
    ASSERT_EQ(ZBCJKKind(), JAPANESE);
    const std::string text = "\x1B$B\x30\x21&amp;\x1B(Ba&amp;";
    EXPECT_EQ(run(text, "euc-jp", "euc-jp", entities), "\x1B$B\x30\x21&amp;\x1B(Ba&");
}

TEST_F(Translate, PlainTextIsLeftAlone)
{
    HeapString text("plain words");
    const char *before = text.c_str();
    EXPECT_TRUE(
        ZBUCTranslateWithEntities(text, h("iso-8859-1"), h("iso-8859-1"), false, false, false, UCStringType::Text));
    EXPECT_EQ(text.c_str(), before);
}

// Looked at eight bytes at a time: any byte that a translation might change is found wherever it stands.
TEST(LeftAsItIs, FindsWhatATranslationChanges)
{
    const UCTranslateFlags plain{}, entities{.use_entities = true};
    for (size_t at = 0; at < 19; ++at) {
        std::string text(19, 'x');
        for (char odd : {'\x01', '\x1F', '\r', '\x7F', '\x80', '\xFF'}) {
            text[at] = odd;
            EXPECT_FALSE(UCLeftAsItIs(text, plain)) << at << " " << int(odd);
        }
        for (char kept : {'\t', '\n', ' ', '~'}) {
            text[at] = kept;
            EXPECT_TRUE(UCLeftAsItIs(text, plain)) << at << " " << int(kept);
        }
        text[at] = '&';
        EXPECT_TRUE(UCLeftAsItIs(text, plain)) << at;
        EXPECT_FALSE(UCLeftAsItIs(text, entities)) << at;
    }
}

TEST_F(Translate, PairsThatCannotBeConverted)
{
    std::string text = "\xB0\xA1";
    EXPECT_FALSE(ZBUCFullyTranslateString(text, h("euc-jp"), UCNoCharset, {}));
    EXPECT_EQ(text, "\xB0\xA1");
    // A CJK document on a UTF-8 display outside CJK mode shows no stray bytes.
    EXPECT_EQ(run("a\xB0\xA1", "euc-jp", "utf-8", {}), "a\xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST(ScanNumber, WholeNonNegativeNumbersOnly)
{
    long value = -1;
    EXPECT_EQ(UCScanNumber(value, "150", false), 1);
    EXPECT_EQ(value, 150);
    EXPECT_EQ(UCScanNumber(value, "7fFF", true), 1);
    EXPECT_EQ(value, 0x7FFF);
    for (const char *bad : {"", "12a", "-1", "99999999999", "x"}) {
        EXPECT_EQ(UCScanNumber(value, bad, false), 0) << bad;
        EXPECT_EQ(value, 0);
    }
}

} // namespace
