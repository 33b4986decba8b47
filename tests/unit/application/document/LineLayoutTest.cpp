/*
 * Checks how running text becomes lines: wrapping, indents, alignment, justification, tabs, cell
 * widths, style changes and the CJK codes. Most tests add text to the 20-column document of the
 * `Layout` frame, some after changing `style` or a global, and compare the dump as one string. A
 * dump ends its document, so a test that compares two layouts rebuilds the frame in between. The
 * CJK kind and the kanji code are not reset by the frame, and the tests that set them put them
 * back themselves.
 */
#include "Layout.h"

#include "application/document/LineText.h"

TEST_F(Layout, WrapsAtWordsAndBreaksAWordLongerThanTheLine)
{
    HText_addString(text, "The quick brown fox jumps over the lazy dog ");
    HText_addString(text, "abcdefghijklmnopqrstuvwxyz");
    // The blank at which a line breaks is dropped. The 26 letters first move to a line of their
    // own, and are cut at column 20 because they do not fit there either.
    EXPECT_EQ(dump(), "The quick brown fox\njumps over the lazy\ndog\nabcdefghijklmnopqrst\nuvwxyz\n");
}

TEST_F(Layout, ResultDoesNotDependOnWhereTheTextIsCut)
{
    std::string words = "one two three four five six seven eight nine ten eleven twelve";
    HText_addString(text, words);
    std::string whole = dump();
    // The first dump has ended its document, so the second run needs a new one. `whole` is a copy
    // and outlives it.
    TearDown();
    SetUp();
    for (char c : words)
        HText_addChar(text, c);
    EXPECT_EQ(dump(), whole);
}

TEST_F(Layout, IndentsFirstAndFollowingLinesLikeAListItem)
{
    // The first line is exactly full: 2 of indent and 18 of text make 20. "delta" then starts a
    // line with the indent of 5.
    style.first_indent = 2;
    style.left_indent = 5;
    HText_addString(text, "* alpha beta gamma delta epsilon");
    EXPECT_EQ(dump(), "  * alpha beta gamma\n     delta epsilon\n");
}

TEST_F(Layout, AlignsRightAndCentre)
{
    style.alignment = HT_RIGHT;
    HText_addString(text, "right");
    HText_addChar(text, '\n');
    // The newline has already finished the first line, so the change touches the second alone.
    // "middle" leaves 14 spare columns, and 7 of them go before it.
    style.alignment = HT_CENTER;
    HText_addString(text, "middle");
    EXPECT_EQ(dump(), "               right\n       middle\n");
}

TEST_F(Layout, JustifiesFromTheLeftWithinTheVoidLimit)
{
    setting::justify = true;
    // The text was made before the setting was turned on, so justification is started afresh ahead
    // of the first word.
    HText_resetJustification(text);
    // "aaa bbb ccc dddd" leaves 4 spare columns of 20 over 3 gaps: 2, 1, 1.
    HText_addString(text, "aaa bbb ccc dddd eeeeeeeeee");
    std::string out = dump();
    EXPECT_EQ(out.substr(0, out.find('\n')), "aaa   bbb  ccc  dddd");
}

TEST_F(Layout, PreformattedTextKeepsItsBlanksAndTabs)
{
    style.word_wrap = false;
    style.free_format = false;
    // A tab goes to the next multiple of 8: "  a" ends at column 3, so five blanks bring "b" to
    // column 8.
    style.tab_stops = HTStyle_tabsEvery8;
    HText_addString(text, "  a\tb\n\tc");
    EXPECT_EQ(dump(), "  a     b\n        c\n");
}

TEST_F(Layout, WideAndCombiningCharactersAreMeasuredInCells)
{
    text->T.output_utf8 = true;
    // Each ideograph takes two columns: ten fill the 20 columns, the eleventh wraps.
    std::string ideographs;
    for (int i = 0; i < 11; ++i)
        ideographs += "\xE6\xBC\xA2";
    HText_addString(text, ideographs);
    HText_addChar(text, '\n');
    // A combining acute accent stays on the line with its letter, even at the margin.
    HText_addString(text, "xxxxxxxxxxxxxxxxxxxe\xCC\x81z");
    std::string out = dump();
    std::string expected;
    for (int i = 0; i < 10; ++i)
        expected += "\xE6\xBC\xA2";
    // Nineteen x and the "e" fill the 20 columns. The accent adds no width and stays there, and
    // "z" is the first character to wrap.
    expected += "\n\xE6\xBC\xA2\nxxxxxxxxxxxxxxxxxxxe\xCC\x81\nz\n";
    EXPECT_EQ(out, expected);
}

TEST_F(Layout, CyrillicWrapsAtTheFullWidth)
{
    text->T.output_utf8 = true;
    std::string word = "\xD0\xB0\xD0\xB1\xD0\xB2\xD0\xB3"; // four letters, eight bytes
    // Four words take 19 columns (38 bytes) and fit; the fifth wraps.
    HText_addString(text, word + " " + word + " " + word + " " + word + " " + word);
    // Counting bytes instead of cells would break after the second word, since two words and a
    // blank are already 17 bytes.
    EXPECT_EQ(dump(), word + " " + word + " " + word + " " + word + "\n" + word + "\n");
}

TEST_F(Layout, BlankLinesBetweenParagraphsAreNotDoubled)
{
    HText_addString(text, "first");
    HText_ensureBlankLines(text, 1);
    // The call tops the blank lines up to the number given and does not add that many, so
    // repeating it changes nothing.
    HText_ensureBlankLines(text, 1);
    HText_addString(text, "second");
    EXPECT_EQ(dump(), "first\n\nsecond\n");
}

TEST_F(Layout, StyleChangesAreCarriedToTheNextLine)
{
    HText_addString(text, "plain ");
    HText_addStyleChange(text, 7, true);
    HText_addString(text, "styled words that wrap");
    HText_addStyleChange(text, 7, false);
    HText_endAppend(text);
    HTLine *first = HText_line(text, 0), *second = HText_line(text, 1);
    // The line breaks after "plain styled words". The style still open there is closed on the
    // first line, which makes two changes, and is opened again at column 0 of the second.
    ASSERT_EQ(first->numstyles, 2);
    EXPECT_EQ(first->styles()[0].column, 6);
    EXPECT_FALSE(first->styles()[1].start);
    ASSERT_GE(second->numstyles, 1);
    EXPECT_TRUE(second->styles()[0].start);
    EXPECT_EQ(second->styles()[0].column, 0);
}

TEST(LineTrimming, TrailingBlanksGoAndMarkersStay)
{
    char data[] = "word  \x06 ";
    // Trims in place and returns the new length. Of the 8 bytes, the three blanks go and the
    // marker moves up behind "word", which leaves 5.
    EXPECT_EQ(HText_trimLineEnd(nullptr, data, 8), 5);
    EXPECT_EQ(std::string(data, 5), "word\x06");
}

TEST_F(Layout, TwoByteCharactersOfCjkModeStayWhole)
{
    ZBSetCJKKind(CHINESE);
    // Nineteen columns of ASCII leave one: the two-column character goes to the next line whole.
    HText_addString(text, "xxxxxxxxxxxxxxxxxxx\xB0\xA1y");
    std::string out = dump();
    // Reset after the dump, so that the text is both laid out and printed in CJK mode.
    ZBSetCJKKind(NOCJK);
    EXPECT_EQ(out, "xxxxxxxxxxxxxxxxxxx\n\xB0\xA1y\n");
}

TEST_F(Layout, JapaneseIsStoredInTheDisplaysCode)
{
    ZBSetCJKKind(JAPANESE);
    ZBSetDisplayKanjiCode(EUC);
    struct Case {
        int specified;
        std::string in, out;
    };
    // In the second case the escapes switch to two-byte codes and back: 0x24 0x22 with the high
    // bits set is 0xA4 0xA2. In the last, 0x22 lacks the high bit that a second EUC byte has, so
    // the pair comes out as "==".
    for (const Case &c : {Case{2, "\x82\xA0", "\xA4\xA2"},               // Shift_JIS hiragana
                          Case{0, "\x1B$B\x24\x22\x1B(Bz", "\xA4\xA2z"}, // ISO-2022-JP
                          Case{1, "\xA4\xA2", "\xA4\xA2"},               // EUC as it is
                          Case{1, "\xA4\x22", "=="}}) {                  // not Japanese
        TearDown();
        SetUp();
        ZBSetCJKKind(JAPANESE);
        // Belongs to the text and not to the globals, so it is set on each new document before its
        // first byte.
        text->specified_kcode = c.specified;
        HText_addString(text, c.in);
        EXPECT_EQ(dump(), c.out + "\n") << c.in;
    }
    ZBSetCJKKind(NOCJK);
    ZBSetDisplayKanjiCode(NOKANJI);
}
