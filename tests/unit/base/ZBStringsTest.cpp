/*
 * Checks string helpers whose results depend on how bytes form characters, by running them in
 * several modes: single bytes, UTF-8, CJK pairs and Shift_JIS. The tests share the mode constants,
 * because the same bytes can give different counts, offsets and letter cases under different
 * modes. Text beyond ASCII is written as escapes, so the expected byte offsets can be counted by
 * hand. The searches in rendered lines report byte offsets or columns, and the line reader works
 * on a temporary file.
 */
#include "base/ZBStrings.h"
#include "base/File.h"

#include <gmock/gmock.h>

namespace {

constexpr ZBCharMode bytes{};
constexpr ZBCharMode utf8{.utf8 = true};
constexpr ZBCharMode cjk{.cjk = true};
constexpr ZBCharMode shiftJis{.cjk = true, .shift_jis = true};

} // namespace

TEST(ZBStrings, BoundedCopies)
{
    EXPECT_EQ(ZBCopyLimited("long text", 0), "");
    EXPECT_EQ(ZBCopyLimited("long text", 4), "long");
    // The first number limits bytes and the second characters. Two characters take three bytes
    // here, while a limit of two bytes cuts the second character and leaves its first byte alone.
    EXPECT_EQ(ZBCopyChars("h\xC3\xA9llo", 99, 2, true), "h\xC3\xA9");
    EXPECT_EQ(ZBCopyChars("h\xC3\xA9llo", 2, 9, true), "h\xC3");
    EXPECT_EQ(ZBCopyChars("abc", -1, 9, false), "");

    HeapString holder("old");
    // The count limits what is taken from the source, not the length of the result; 10 on a source
    // of three bytes takes those three.
    SNACopy(holder, "abcdef", 3);
    EXPECT_EQ(holder, "abc");
    SNACat(holder, "xyz", 10);
    EXPECT_EQ(holder, "abcxyz");
    SNACat(holder, "", 5);
    EXPECT_EQ(holder, "abcxyz");
    // Copying no value leaves the holder without a string, and SNACat can start again from that
    // state.
    SNACopy(holder, std::nullopt, 3);
    EXPECT_FALSE(holder);
    SNACat(holder, "qr", 1);
    EXPECT_EQ(holder, "q");
}

TEST(ZBStrings, CountingCharacters)
{
    std::string_view word = "h\xC3\xA9llo"; // five characters in six bytes
    EXPECT_EQ(ZBCharCount(word, 6, utf8), 5);
    EXPECT_EQ(ZBCharCount(word, 6, bytes), 6);
    // Character 2 begins at byte 3, because character 1 takes bytes 1 and 2. A position past the
    // end gives the length, 6.
    EXPECT_EQ(ZBCharOffset(word, 2, utf8), 3u);
    EXPECT_EQ(ZBCharOffset(word, 9, utf8), 6u);
    EXPECT_EQ(ZBSkipChars(word, 2, true), 3u);
    // A negative count moves nowhere.
    EXPECT_EQ(ZBSkipChars(word, -3, true), 0u);
    EXPECT_EQ(ZBFitBytes(word, 3, true), 3u) << "two characters, three columns by bytes";

    // The literal is split because a hex escape takes in each hex digit that follows: \xA1b would
    // be one number, too large for a byte.
    std::string_view pairs = "a\xB0\xA1"
                             "b"; // a CJK pair between two letters
    EXPECT_EQ(ZBCharCount(pairs, 4, cjk), 3);
    EXPECT_EQ(ZBCharOffset(pairs, 2, cjk), 3u);
    EXPECT_EQ(ZBCharsInWidth(pairs, 1, cjk), 1);
    EXPECT_EQ(ZBCharsInWidth(pairs, 2, cjk), 3) << "runs on to the next byte below 0x80";
    EXPECT_EQ(ZBCharsInWidth(pairs, 2, bytes), 2);
    EXPECT_EQ(ZBCharsInWidth(pairs, 0, bytes), 0);

    std::string_view line = "\x03"
                            "a\xB0\xA1\x04"
                            "b";
    // The bytes 3 and 4 are marks within the line and are not counted. The letter, the pair and
    // the letter give 3; with the third argument true the pair counts as two columns, which gives
    // 4.
    EXPECT_EQ(ZBDisplayedChars(line, false, false, cjk), 3);
    EXPECT_EQ(ZBDisplayedChars(line, false, true, cjk), 4);
    EXPECT_EQ(ZBDisplayedChars("\x03h\xC3\xA9", true, false, bytes), 2);

    // 0xE2 begins a sequence of three bytes, so two more belong to it.
    EXPECT_EQ(ZBUtf8SeqExtra("\xE2\x82\xAC"), 2);
    EXPECT_EQ(ZBUtf8SeqExtra("\xE2\x82"), 0) << "too few bytes follow";
    EXPECT_EQ(ZBUtf8SeqExtra("a"), 0);
}

TEST(ZBStrings, CaseLeavesThePartnersOf8BitBytes)
{
    // A byte from 0x80 up may be the first half of a pair, so the byte after it is passed over
    // with it: C stays and D is lowered.
    std::string text = "AB\xC4"
                       "CD";
    ZBLowerCase(text, bytes);
    EXPECT_EQ(text, "ab\xC4"
                    "Cd");
    // In Shift_JIS 0xB1 is a half-width katakana that stands alone, so the A after it is a letter
    // of its own and is lowered.
    std::string kana = "\xB1"
                       "A";
    ZBLowerCase(kana, shiftJis);
    EXPECT_EQ(kana, "\xB1"
                    "a");
    // The high byte comes last and has no partner, so passing over the pair must not run beyond
    // the end.
    std::string last = "ab\xC4";
    ZBUpperCase(last, bytes);
    EXPECT_EQ(last, "AB\xC4");
}

TEST(ZBStrings, ComparingCharactersWithoutCase)
{
    EXPECT_LT(ZBCaseCompareChar('a', 'B', bytes), 0);
    EXPECT_EQ(ZBCaseCompareChar('q', 'Q', bytes), 0);
    EXPECT_EQ(ZBCaseCompareChar('\xE9', 'e', bytes), -10);
    EXPECT_EQ(ZBCaseCompareChar('\xE9', '\xE9', bytes), 0);
    EXPECT_EQ(ZBCaseCompareChar('x', '\0', bytes), 'x');
    // 0xC9 and 0xE9 are the two cases of one letter in Latin-1, and stay different when 8-bit
    // folding is off.
    ZBCharMode noFolding{.fold_8bit = false};
    EXPECT_NE(ZBCaseCompareChar('\xC9', '\xE9', noFolding), 0);

    EXPECT_EQ(ZBUnicodeToLower(0x00C9), 0x00E9);
    EXPECT_EQ(ZBUnicodeToLower(0x0130), 0x0069);
    EXPECT_EQ(ZBUnicodeToLower(0x10A0), 0x10D0);
    EXPECT_EQ(ZBUnicodeToLower(0xFF3A), 0xFF5A);
    EXPECT_EQ(ZBUnicodeToLower(0x00E9), 0x00E9);
    // The pairs must stay in ascending order of their upper letter; an entry added out of place
    // fails here.
    EXPECT_TRUE(std::is_sorted(ZBUnicodeCasePairs, ZBUnicodeCasePairs + ZBUnicodeCasePairCount,
                               [](ZBCasePair a, ZBCasePair b) { return a.upper < b.upper; }));

    EXPECT_EQ(ZBFindNoCase("Hello World", "WORLD"), 6u);
    EXPECT_EQ(ZBFindNoCase("Hello", ""), std::string_view::npos);
}

TEST(ZBStrings, SearchingRenderedLines)
{
    std::string_view line = "\x03He\x04llo";
    std::optional<ZBLineMatch> match = ZBFindInLine(line, "ell");
    ASSERT_TRUE(match);
    // The mark 0x04 splits the word, and the search looks past it. The offset does count marks:
    // 0x03 and H come before the e, which makes 2.
    EXPECT_EQ(match->offset, 2u);
    match = ZBFindInLineCols(line, "ell", false, true);
    ASSERT_TRUE(match);
    // These count columns without the marks: one before the match, for H, and four up to its end,
    // for Hell.
    EXPECT_EQ(std::make_pair(match->before, match->through), std::make_pair(1, 4));
    EXPECT_FALSE(ZBFindInLine(line, "ELL"));
    EXPECT_TRUE(ZBFindInLineNoCase(line, "ELL"));
    EXPECT_FALSE(ZBFindInLine("\x03\x04", "a"));
    EXPECT_FALSE(ZBFindInLine("abc", ""));
    EXPECT_FALSE(ZBFindInLine("ab", "abc"));

    match = ZBFindInLineCols("a\xC3\xA9\x05z", "\xC3\xA9z", true, true);
    ASSERT_TRUE(match);
    // In UTF-8 the accented letter takes one column and the mark 0x05 none, so the match covers
    // columns 2 and 3.
    EXPECT_EQ(std::make_pair(match->before, match->through), std::make_pair(1, 3));
}

TEST(ZBStrings, ReadingLinesOfAnyLength)
{
    std::FILE *stream = std::tmpfile();
    ASSERT_TRUE(stream);
    std::string longLine(20000, 'x');
    // The first line is long enough to need more than one read through a small buffer, and the
    // second ends at the end of the file without a newline.
    std::fprintf(stream, "%s\nlast", longLine.c_str());
    std::rewind(stream);
    std::string line;
    ASSERT_TRUE(ZBReadWholeLine(line, stream));
    // The newline stays in the result, so a last line without one can be told apart. Failure is
    // reported only once nothing is left to read.
    EXPECT_EQ(line, longLine + "\n");
    ASSERT_TRUE(ZBReadWholeLine(line, stream));
    EXPECT_EQ(line, "last");
    EXPECT_FALSE(ZBReadWholeLine(line, stream));
    std::fclose(stream);
}

TEST(ZBStrings, FindingAnyOfASet)
{
    // The same answers as find_first_of, for bytes of either half and for sets that cannot match.
    struct Case {
        // The set is made of bytes, not characters: \xA9 is found at 4, inside the accented letter
        // of the text.
        std::string_view text, set;
    };
    for (Case c : {Case{"http://host/path?q", ":#/;?"}, Case{"no-match", "#?"}, Case{"", "/"}, Case{"abc", ""},
                   Case{"caf\xC3\xA9 au lait", "\xA9"}, Case{"tab\there", " \t\r\n"}, Case{"\xFF?", "?\xFF"},
                   Case{"a?b#c/d", "/#?"}}) {
        EXPECT_EQ(findAnyOf(c.text, c.set), c.text.find_first_of(c.set)) << c.text;
    }
}

TEST(ZBStrings, ControlsAreMadeVisibleForTheTerminal)
{
    struct Case {
        std::string_view text;
        ZBCharMode mode;
        // C0 controls appear as a caret and the byte with bit 0x40 flipped, so ESC, 0x1B, gives ^[
        // and DEL, 0x7F, gives ^?. C1 controls appear as \x and two hex digits, and in UTF-8 the
        // lead byte 0xC2 is taken up in that form.
        std::string_view shown;
    };
    const Case cases[] = {
        // An OSC title, a screen wipe and a bell; TAB stays, CR and LF may not move the cursor either.
        {"500 \x1b]0;x\x07\x1b[2J\tok\r\n", utf8, "500 ^[]0;x^G^[[2J\tok^M^J"},
        {std::string_view("a\0b\x7f", 4), bytes, "a^@b^?"},
        // C1 controls as UTF-8 characters, beside characters whose bytes run through 0x80 to 0x9F.
        {"\xC2\x9B[2J \xC2\x9D]0;x \xC2\xA0 \xC3\x9B \xE2\x80\xAE \xF0\x9F\x98\x80", utf8,
         "\\x9B[2J \\x9D]0;x \xC2\xA0 \xC3\x9B \xE2\x80\xAE \xF0\x9F\x98\x80"},
        // Bytes that make no character: a stray continuation, a cut sequence, an overlong ESC.
        {"\x9B[2J \xE2\x80 \xC0\x9B \xE0\x80\x9B \xC3", utf8, "\\x9B[2J \xE2\\x80 \xC0\\x9B \xE0\\x80\\x9B \xC3"},
        // An 8-bit display takes the raw byte as the control; its letters stay.
        {"\x9B[2J \xC2\x9B \xE9", bytes, "\\x9B[2J \xC2\\x9B \xE9"},
        // A CJK display keeps its pairs whole, but not a lone high byte before a control.
        {"\x93\xFA\x96\x7B \x9B\x1b", shiftJis, "\x93\xFA\x96\x7B \\x9B^["},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ZBVisibleControls(c.text, c.mode), c.shown) << c.text;
}
