// UTF-8, cell widths, escaping for generated pages, trimming and comment declarations.
#include "base/ScopeGuards.h"
#include "base/ZBStrings.h"
#include "charsets/CellWidth.h"
#include "charsets/PageWriter.h"
#include "charsets/UCCase.h"
#include "charsets/Utf8.h"
#include "charsets/ZBCharUtils.h"
#include "tests/unit/charsets/CharsetFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Each row is decoded from offset 0. The length says how far a caller steps on, and for bad input
// it varies: `E0 80` is refused at once, since 80 cannot follow E0, so only one byte is taken,
// while `E2 82` is a proper start of a three-byte character that was cut short, so both bytes
// count as one unit.
TEST(Utf8, StrictDecoding)
{
    struct Row {
        const char *bytes;
        char32_t value;
        size_t length;
        bool valid;
    };
    const Row rows[] = {
        {"A", 'A', 1, true},
        {"\xC3\xA9", 0xE9, 2, true},
        {"\xF0\x9F\x98\x80", 0x1F600, 4, true},
        {"\xC0\xAF", 0xFFFD, 1, false},
        {"\xE0\x80\xAF", 0xFFFD, 1, false},
        {"\xED\xA0\x80", 0xFFFD, 1, false},
        {"\xF4\x90\x80\x80", 0xFFFD, 1, false},
        {"\xE2\x82", 0xFFFD, 2, false},
        {"\x80", 0xFFFD, 1, false},
    };
    for (const Row &row : rows) {
        Utf8Char c = utf8Next(row.bytes, 0);
        EXPECT_EQ(c.value, row.value) << row.bytes;
        EXPECT_EQ(c.length, row.length) << row.bytes;
        EXPECT_EQ(c.valid, row.valid) << row.bytes;
    }
    EXPECT_EQ(utf8Of(0xD800), "\xEF\xBF\xBD");
    EXPECT_EQ(utf8Of(0x110000), "\xEF\xBF\xBD");
    // The literals are split because a hex escape takes in every hex digit after it: `\xFF`
    // directly followed by `b` would be read as one oversized escape.
    EXPECT_EQ(utf8Sanitized("a\xFF"
                            "b"),
              "a\xEF\xBF\xBD"
              "b");
    // The cut-off character at the end is left out, giving 2; once its third byte is there the
    // whole 2 + 3 = 5 bytes count.
    EXPECT_EQ(utf8CompletePrefix("ab\xE2\x82"), 2u);
    EXPECT_EQ(utf8CompletePrefix("ab\xE2\x82\xAC"), 5u);
}

TEST(Utf8, TranslatorCodecs)
{
    char buffer[8];
    // The result tells whether a character was written and is not a byte count: 0x20AC takes three
    // bytes and still gives 1. For 0 the buffer becomes an empty string.
    EXPECT_EQ(UCUtf8Encode(0x20AC, buffer), 1);
    EXPECT_STREQ(buffer, "\xE2\x82\xAC");
    EXPECT_EQ(UCUtf8Encode(0, buffer), 0);
    EXPECT_STREQ(buffer, "");
    std::string sent;
    // 0x4000000 is bit 26, one more than the 26 payload bits of a five-byte form, so six bytes are
    // sent. Unlike `utf8Of`, this encoder does not stop at U+10FFFF.
    EXPECT_EQ(UCUtf8Put(0x4000000, [&](char c) { sent += c; }), 6);
    EXPECT_EQ(sent, "\xFC\x84\x80\x80\x80\x80");
    EXPECT_EQ(UCUtf8Put('a', [&](char) {}), 0);

    const char *text = "\xE4\xB8\xAD!";
    const char *p = text;
    EXPECT_EQ(UCUtf8DecodeChar(p), 0x4E2D);
    // The pointer ends on the last byte of the character, not after it, so a loop that does its
    // own increment reaches the `!` next.
    EXPECT_EQ(p, text + 2);
    p = "\xBF";
    EXPECT_EQ(UCUtf8DecodeChar(p), -1);

    // Feeds the bytes one at a time to a fresh state and writes one digit per step: 2 while more
    // bytes are needed, 0 when accepted, 1 when refused. Starting `u` at -1 shows whether a value
    // was ever stored.
    auto decode = [](std::string_view bytes) {
        UCUtf8State state;
        std::string steps;
        long u = -1;
        for (char c : bytes) {
            char byte = c;
            steps += static_cast<char>('0' + UCUtf8DecodeByte(state, byte, u));
        }
        return std::pair(steps, u);
    };
    EXPECT_EQ(decode("\xC3\xA9"), std::pair(std::string("20"), 0xE9L));
    EXPECT_EQ(decode("\xC0\x80"), std::pair(std::string("21"), 0xFFFDL));
    // The surrogate is refused only at its last byte, as the steps 2, 2, 1 show, whereas
    // `utf8Next` gives up after the first.
    EXPECT_EQ(decode("\xED\xA0\x80"), std::pair(std::string("221"), 0xFFFDL));
    // U+200E, the left-to-right mark, is well formed, but is accepted with the value 0.
    EXPECT_EQ(decode("\xE2\x80\x8E"), std::pair(std::string("220"), 0L));
    // A new lead byte in the middle of a character starts over, so the A9 completes the second C3
    // and the first one vanishes without an error.
    EXPECT_EQ(decode("\xC3\xC3\xA9"), std::pair(std::string("220"), 0xE9L));
    EXPECT_EQ(decode("\xBF"), std::pair(std::string("1"), -1L));

    // The input readers' decoder judges as UCUtf8DecodeByte does and keeps the bytes of what it read.
    auto read = [](std::string_view bytes) {
        Utf8Decoder decoder;
        std::string results;
        for (char byte : bytes) {
            Utf8Decoder::Result result = decoder.decode(static_cast<unsigned char>(byte));
            // The numeric value of the result picks the letter, so this depends on the order of
            // the enumerators: Complete must be 2 and Invalid 3.
            results += "AICX"[result];
            if (result == Utf8Decoder::Complete || result == Utf8Decoder::Invalid)
                results += "[" + std::string(decoder.bytes()) + "]";
        }
        return results;
    };
    EXPECT_EQ(read("a\xC3\xA9"), "AIC[\xC3\xA9]");
    // `C0 BC` is an overlong spelling of `<`. It must come out as a replacement character, never
    // as markup.
    EXPECT_EQ(read("\xC0\xBC"
                   "b"),
              "IX[\xEF\xBF\xBD]A");
    EXPECT_EQ(read("\xEF\xBF\xBE"), "IIX[\xEF\xBF\xBD]");
    EXPECT_EQ(read("\xED\xA0\x80"), "IIX[\xEF\xBF\xBD]");
    // An unfinished character does not swallow the `<` after it, which is still reported as a
    // character of its own.
    EXPECT_EQ(read("\xC3<"), "IA");
    EXPECT_EQ(read("\xE2\xC3\xA9"), "IIC[\xC3\xA9]");
    EXPECT_EQ(read("\x80\xFF"), "X[\xEF\xBF\xBD]X[\xEF\xBF\xBD]");
}

TEST(CellWidth, WidthsOfCharactersAndTexts)
{
    struct Row {
        char32_t u;
        int width;
    };
    const Row rows[] = {{'a', 1},     {0x301, 0},  {0x200B, 0}, {0xAD, 0}, {0x4E2D, 2}, {0xFF21, 2},
                        {0x1F600, 2}, {0xAC00, 2}, {0x1160, 1}, {0x85, 0}, {0xE9, 1},   {0x3000, 2}};
    for (const Row &row : rows)
        EXPECT_EQ(ZBCellWidth(row.u), row.width) << std::hex << static_cast<unsigned>(row.u);
    // One column for `e`, none for the combining accent and two for the ideograph make 3. The next
    // check also gives 3, but there each of the three bytes counts as one column.
    EXPECT_EQ(ZBTextWidth("e\xCC\x81\xE4\xB8\xAD", {.utf8 = true}), 3u);
    EXPECT_EQ(ZBTextWidth("\xE4\xB8\xAD", {}), 3u);
    // Three letters, plus a single column for the three marker bytes taken together.
    EXPECT_EQ(ZBTextWidth("a\x01"
                          "b\x05"
                          "c\x07",
                          {.markers = true}),
              4u);
    EXPECT_EQ(ZBTextWidth("a\xFF"
                          "b",
                          {.utf8 = true}),
              3u);
    // The ideograph would bring the width from 2 to 4, past the limit of 3, so the prefix stops
    // before it and reports fewer columns than were asked for.
    CellPrefix prefix = ZBTextPrefixForWidth("ab\xE4\xB8\xAD"
                                             "c",
                                             3, {.utf8 = true});
    EXPECT_EQ(prefix.bytes, 2u);
    EXPECT_EQ(prefix.columns, 2u);
}

TEST(Escaping, GeneratedPages)
{
    EXPECT_EQ(ZBEntified("a<b&c", true), "a&lt;b&amp;c");
    EXPECT_EQ(ZBEntified("a<b&c", false), "a<b&amp;c");
    EXPECT_EQ(ZBAttributeEscaped("say \"<hi>\" & go"), "say &quot;&lt;hi&gt;&quot; &amp; go");

    HeapString text("nothing to do");
    const char *before = text.c_str();
    ZBEntify(text, true);
    // Comparing the pointers, not the text, shows that a string without anything to escape keeps
    // its buffer.
    EXPECT_EQ(text.c_str(), before);

    std::string buffer;
    std::string_view plain = "plain";
    EXPECT_EQ(ZBEntifyIfNeeded(buffer, plain).data(), plain.data());
    EXPECT_EQ(ZBEntifyIfNeeded(buffer, "a>b"), "a&gt;b");
    EXPECT_EQ(ZBEntifyAmpIfNeeded(buffer, "a<b&c"), "a<b&amp;c");

    PageWriter page;
    page.markup("<p>").text("1 < 2").markup("<a title=\"").attribute("\"x\"").markup("\">");
    // The address goes through two steps: the space and quotes become %20 and %22, and the
    // ampersand becomes an entity. The label is only escaped as text.
    page.link("http://h/a b?x=1&y=\"2\"", "<it>");
    EXPECT_EQ(page.page(), "<p>1 &lt; 2<a title=\"&quot;x&quot;\">"
                           "<a href=\"http://h/a%20b?x=1&amp;y=%222%22\">&lt;it&gt;</a>");
}

TEST(Trimming, EndsAndComments)
{
    EXPECT_EQ(ZBTrimHead("  x "), "x ");
    // An ESC stops trimming at the head, so the spaces behind it stay; at the tail it is removed
    // together with the white space.
    EXPECT_EQ(ZBTrimHead("\x1B  x"), "\x1B  x");
    EXPECT_EQ(ZBTrimHead("\t\x1B"
                         "x"),
              "\x1B"
              "x");
    EXPECT_EQ(ZBTrimTail("x \x1B\n"), "x");
    std::string s = "\n a \t";
    ZBTrimHead(s);
    ZBTrimTail(s);
    EXPECT_EQ(s, "a");

    struct Row {
        const char *text;
        size_t end;
    };
    // The expected number is the index of the closing `>` itself, not the position after it: in
    // `<!-->x` it is 4. A 0 means that the text is not a comment or is never closed. In the second
    // row an `x` follows the inner `--`, and the first `>`, at 7, is taken.
    const Row rows[] = {
        {"<!-- a -- -- b -->", 17},
        {"<!-- a > b -- x -->", 7},
        {"<!-->x", 4},
        {"<!--->x", 5},
        {"<!-- unclosed", 0},
        {"<p>", 0},
        {"<!-- a --  >", 11},
    };
    for (const Row &row : rows)
        EXPECT_EQ(ZBSkipComment(row.text), row.end) << row.text;
}

} // namespace

namespace {

TEST(Case, SimplePairs)
{
    struct Row {
        char32_t lower, upper;
    };
    const Row rows[] = {{'a', 'A'},     {0xE9, 0xC9},   {0xFF, 0x178},      {0x101, 0x100}, {0x3B1, 0x391},
                        {0x430, 0x410}, {0x451, 0x401}, {0x1F600, 0x1F600}, {'1', '1'}};
    // Both directions are checked, so a row must be a true pair. 0xFF and 0x178 show that the
    // partner may lie outside Latin-1, and characters without case map to themselves.
    for (const Row &row : rows) {
        EXPECT_EQ(UCToUpper(row.lower), row.upper) << std::hex << static_cast<unsigned>(row.lower);
        EXPECT_EQ(UCToLower(row.upper), row.lower) << std::hex << static_cast<unsigned>(row.upper);
    }
    EXPECT_EQ(UCToUpper(0x100), 0x100u);
    // Sharp s has no single-character upper case in the simple mappings, so it stays as it is.
    EXPECT_EQ(UCToUpper(0xDF), 0xDFu);
}

TEST(Case, SimpleFolding)
{
    struct Row {
        char32_t from, folded;
    };
    // Letters fold to lower case, also where upper and lower case do not pair up (the Kelvin sign, the long s, the
    // final sigma, the Cherokee letters that fold to upper case); the full foldings (sharp s to "ss") are not taken.
    const Row rows[] = {{'A', 'a'},         {'a', 'a'},          {0xC9, 0xE9},   {0x178, 0xFF},  {0x130, 0x130},
                        {0x212A, 'k'},      {0x17F, 's'},        {0x3C2, 0x3C3}, {0x3A3, 0x3C3}, {0x41F, 0x43F},
                        {0x13F8, 0x13F0},   {0xAB70, 0x13A0},    {0xDF, 0xDF},   {0x1E9E, 0xDF}, {0x10400, 0x10428},
                        {0x1F600, 0x1F600}, {0x110041, 0x110041}};
    // 0x110041 lies beyond Unicode but ends in the same byte as `A`; a lookup that dropped the
    // high bits would wrongly fold it.
    for (const Row &row : rows)
        EXPECT_EQ(ZBFoldCase(row.from), row.folded) << std::hex << static_cast<unsigned>(row.from);
}

// The search functions are not told the character set, so each test sets the display's before it
// searches.
class FoldedSearch : public CharsetTest {};

TEST_F(FoldedSearch, AUtf8DisplayComparesFoldedCharacters)
{
    ScopedValue display(setting::character_set, h("utf-8"));
    struct Row {
        std::string_view line, target;
        bool found;
    };
    const Row rows[] = {
        {"un caf\xC3\xA9 noir", "CAF\xC3\x89", true}, // café, CAFÉ
        {"\xC3\xBC"
         "ber alles",
         "\xC3\x9C"
         "BER",
         true},                                                                                 // über, ÜBER
        {"\xD0\xBF\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82", "\xD0\x9F\xD0\xA0\xD0\x98", true}, // привет, ПРИ
        {"\xE2\x84\xAA"
         "elvin",
         "KELVIN", true}, // the Kelvin sign
        {"cafe", "CAF\xC3\x89", false},
        {"stra\xC3\x9F"
         "e",
         "STRASSE", false},          // no full folding
        {"\xC3\xA9", "\xA9", false}, // no match inside a character
        {"x\xC3", "\xC3", true},     // a stray byte matches itself
    };
    for (const Row &row : rows)
        EXPECT_EQ(ZBFindInLineNoCase(row.line, row.target).has_value(), row.found) << row.line << " / " << row.target;
    // Style bytes inside the match are passed over, and the columns count characters.
    std::optional<ZBLineMatch> match = ZBFindInLineNoCaseCols("a caf\x03\xC3\xA9!", "CAF\xC3\x89", true, true);
    // An assertion rather than an expectation, because the lines below dereference the match.
    ASSERT_TRUE(match);
    // The match starts after `a `, at byte 2 and column 2. Four characters follow, so it runs
    // through column 6: the style byte adds nothing and the two-byte letter adds one.
    EXPECT_EQ(std::make_pair(match->offset, match->before), std::make_pair(size_t{2}, 2));
    EXPECT_EQ(match->through, 6);
}

TEST_F(FoldedSearch, ASingleByteDisplayKeepsItsByteComparison)
{
    ScopedValue display(setting::character_set, h("iso-8859-1"));
    EXPECT_TRUE(ZBFindInLineNoCase("un caf\xE9", "CAF\xC9"));
    // As Latin-1 bytes, A9 and 89 are not a case pair, so the text that would match on a UTF-8
    // display does not match here.
    EXPECT_FALSE(ZBFindInLineNoCase("un caf\xC3\xA9", "CAF\xC3\x89"));
}

} // namespace
