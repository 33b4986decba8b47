#include "EventLog.h"
#include "tests/unit/ScopedUnspecCharset.h"

#include "charsets/Settings.h"
#include "charsets/UCAux.h"
#include "charsets/UCRegistry.h"
#include "library/markup/HTPlain.h"
#include "library/markup/SGML.h"

#include "base/ScopeGuards.h"

#include <gtest/gtest.h>

namespace {

class Text final : public HTPlainOutput {
public:
    explicit Text(std::string &out) : out_(out) {}
    void addChar(char c) override { out_ += c; }
    void addString(std::string_view text) override { out_ += text; }

private:
    std::string &out_;
};

/// What the presenter shows of a text, fed whole and a byte at a time.
std::string shown(std::string_view text, int document = -2, int display = -2)
{
    startCharsets();
    document = document == -2 ? UCHandleLatin1() : document;
    display = display == -2 ? UCHandleUtf8() : display;
    ScopedUnspecCharset in{document};
    ScopedValue<int> out(setting::character_set, display);
    std::string whole, bytes;
    HTStreamPtr plain = HTPlain_newWithOutput(std::make_unique<Text>(whole));
    plain->put_block(text);
    HTStream_free(plain);
    plain = HTPlain_newWithOutput(std::make_unique<Text>(bytes));
    for (char c : text)
        plain->put_character(c);
    HTStream_free(plain);
    EXPECT_EQ(whole, bytes) << text;
    return whole;
}

TEST(PlainText, Overstriking)
{
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"B\bBo\bol\bld\bd", "Bold"},
        {"_\bu", "u"},
        {"a\bb", "ab"},
        {"__x", "__x"},
        {"end_", "end_"},
        {"a\r\nb\rc\nd", "a\nb\nc\nd"},
        {"tab\tand\x01"
         "control",
         "tab\tandcontrol"},
    };
    for (auto [text, expected] : cases)
        EXPECT_EQ(shown(text), expected) << text;
}

TEST(PlainText, CharsetsAreTranslated)
{
    EXPECT_EQ(shown("caf\xE9"), "caf\xC3\xA9");
    EXPECT_EQ(shown("caf\xC3\xA9", UCHandleUtf8(), UCHandleUtf8()), "caf\xC3\xA9");
    EXPECT_EQ(shown("caf\xC3\xA9", UCHandleUtf8(), UCHandleLatin1()), "caf\xE9");
    EXPECT_EQ(shown("\xA0\xAD\xE9", UCHandleLatin1(), UCHandleAscii()), " e");
    EXPECT_EQ(shown("a\xE4\xB8\x80"
                    "b",
                    UCHandleUtf8(), UCHandleLatin1()),
              "ab");
    // UTF-8 is read as the tokenizer reads it: an overlong pair is one replacement character, a noncharacter is
    // replaced, a direction mark and a sequence cut short are dropped, and the text after each goes on.
    EXPECT_EQ(shown("a\xC0\xBC"
                    "b\xEF\xBF\xBE"
                    "c\xE2\x80\x8F"
                    "d\xE2\x82"
                    "e\xE2\x82\xC3\xA9",
                    UCHandleUtf8(), UCHandleUtf8()),
              "a\xEF\xBF\xBD"
              "b\xEF\xBF\xBD"
              "cde\xC3\xA9");
}

} // namespace
