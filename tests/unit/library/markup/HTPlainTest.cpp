#include "EventLog.h"

#include "library/markup/HTPlain.h"
#include "library/markup/SGMLCharsets.h"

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
    document = document == -2 ? sgml::LATIN1_HANDLE : document;
    display = display == -2 ? sgml::UTF8_HANDLE : display;
    ScopedValue<int> in(sgml::document_charset, document);
    ScopedValue<int> out(sgml::display_charset, display);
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
    EXPECT_EQ(shown("caf\xC3\xA9", sgml::UTF8_HANDLE, sgml::UTF8_HANDLE), "caf\xC3\xA9");
    EXPECT_EQ(shown("caf\xC3\xA9", sgml::UTF8_HANDLE, sgml::LATIN1_HANDLE), "caf\xE9");
    EXPECT_EQ(shown("\xA0\xAD\xE9", sgml::LATIN1_HANDLE, sgml::US_ASCII_HANDLE), " e");
    EXPECT_EQ(shown("a\xE4\xB8\x80"
                    "b",
                    sgml::UTF8_HANDLE, sgml::LATIN1_HANDLE),
              "ab");
}

} // namespace
