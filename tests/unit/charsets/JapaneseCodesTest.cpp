// Conversions between ISO-2022-JP, EUC-JP and Shift_JIS, and the header decoders.
#include "charsets/JapaneseCodes.h"

#include <gtest/gtest.h>

namespace {

TEST(JapaneseCodes, Pairs)
{
    EXPECT_EQ(HTSJISPairToJIS(0x88, 0x9F), (KanjiPair{0x30, 0x21}));
    EXPECT_EQ(HTJISPairToSJIS(0x30, 0x21), (KanjiPair{0x88, 0x9F}));
    // EUC-JP is the JIS pair with the high bit set in both bytes: 0x30 0x21 becomes 0xB0 0xA1.
    EXPECT_EQ(HTSJISPairToEUC(0x88, 0x9F), (KanjiPair{0xB0, 0xA1}));
    // Every cell of JIS X 0208 goes to Shift_JIS and back.
    for (int j1 = 0x21; j1 <= 0x7E; ++j1)
        for (int j2 = 0x21; j2 <= 0x7E; ++j2) {
            KanjiPair s = HTJISPairToSJIS(static_cast<unsigned char>(j1), static_cast<unsigned char>(j2));
            // Stops at the first cell that fails, as the loops cover 94 by 94, or 8836, of them.
            ASSERT_EQ(HTSJISPairToJIS(s.first, s.second),
                      (KanjiPair{static_cast<unsigned char>(j1), static_cast<unsigned char>(j2)}));
        }
    // In EUC-JP 0x8E announces a half-width katakana. 0xB1 goes to its full-width form in the
    // katakana row, and the voiced sound mark 0xDE to the punctuation row; a pair with another
    // first byte comes back unchanged.
    EXPECT_EQ(HTEUCHalfKanaToFull(0x8E, 0xB1), (KanjiPair{0xA5, 0xA2}));
    EXPECT_EQ(HTEUCHalfKanaToFull(0x8E, 0xDE), (KanjiPair{0xA1, 0xAB}));
    EXPECT_EQ(HTEUCHalfKanaToFull(0xB0, 0xA1), (KanjiPair{0xB0, 0xA1}));
    EXPECT_EQ(HTHalfKanaToSJIS(0xB1), HTEUCPairToSJIS(0xA5, 0xA2));
    // The set has gaps as well as an end: 0x222F is unassigned, 0x7426 is the last kanji and row
    // 0x29 is empty.
    EXPECT_FALSE(HTIsJISX0208(0x22, 0x2F));
    EXPECT_TRUE(HTIsJISX0208(0x74, 0x26));
    EXPECT_FALSE(HTIsJISX0208(0x74, 0x27));
    EXPECT_FALSE(HTIsJISX0208(0x29, 0x21));
}

TEST(JapaneseCodes, Strings)
{
    // These bytes could also be four half-width katakana in Shift_JIS, but are not taken so. 0x8E
    // 0xB1 fits both codes as well, and there Shift_JIS wins.
    EXPECT_FALSE(HTIsSJIS("\xB0\xA1\xB0\xA2"));
    EXPECT_TRUE(HTIsSJIS("\x8E\xB1"));
    EXPECT_EQ(HTStrToEUC("\x1B$B\x30\x21\x1B(Ba"), "\xB0\xA1"
                                                   "a");
    EXPECT_EQ(HTStrToEUC("\x88\x9F"), "\xB0\xA1");
    EXPECT_EQ(HTStrToEUC("\xB0\xA1x\xA4\xA2"), "\xB0\xA1x\xA4\xA2");
    EXPECT_EQ(HTStrSJISToEUC("\x88\x9F\xB1"), "\xB0\xA1\xB1");
    // The last 0xB0 is half a pair with nothing after it, and is dropped.
    EXPECT_EQ(HTStrEUCToSJIS("\xB0\xA1"
                             "a\xB0"),
              "\x88\x9F"
              "a");
    EXPECT_EQ(HTStrToSJIS("\xB0\xA1"), "\x88\x9F");
    EXPECT_EQ(HTStrToSJIS("a\x8E\xB1"), "a\x8E\xB1");
    EXPECT_EQ(HTStrToJIS("\xB0\xA1x"), "\x1B$B\x30\x21\x1B(Bx");
    EXPECT_EQ(HTStrToJIS(""), "");
    // Half-width katakana reach ISO-2022-JP as their full-width forms, not as stray bytes.
    EXPECT_EQ(HTStrEUCToJIS("\x8E\xB1", "<", ">"), "<\x25\x22>");
    EXPECT_EQ(HTStrToJIS("x\xB1y"), "x\x1B$B\x25\x22\x1B(By");
}

TEST(JapaneseCodes, HeaderDecoding)
{
    HeapString target;
    // The blank between two adjacent encoded words disappears, as RFC 2047 asks, while the
    // underscore in Q encoding becomes a blank. The blank before tail stays, since plain text
    // follows it.
    HTmmdecode(target, "=?ISO-2022-JP?B?GyRCMCEbKEI=?= =?iso-2022-jp?Q?a_b?= tail");
    EXPECT_EQ(target.view(), "\x1B$B\x30\x21\x1B(Ba b tail");
    // The flag belongs to one call, and an unclosed word stays as text.
    HTmmdecode(target, " =?ISO-2022-JP?Q?x?=");
    EXPECT_EQ(target.view(), " x");
    HTmmdecode(target, "a =?ISO-2022-JP?B?GyRC and more");
    EXPECT_EQ(target.view(), "a =?ISO-2022-JP?B?GyRC and more");
    // Stars are not Base64 digits, so the word is kept as it stood.
    HTmmdecode(target, "=?ISO-2022-JP?B?**?=z");
    EXPECT_EQ(target.view(), "=?ISO-2022-JP?B?**?=z");

    // The text has lost its ESC bytes, and they are put back before $B and (B. Text that still has
    // them is copied unchanged, and the result is then 1.
    EXPECT_EQ(HTrjis(target, "x$B\x30\x21(By"), 0);
    EXPECT_EQ(target.view(), "x\x1B$B\x30\x21\x1B(By");
    EXPECT_EQ(HTrjis(target, "\x1B$B\x30\x21"), 1);
    EXPECT_EQ(target.view(), "\x1B$B\x30\x21");
    // A dollar sign without the letter that would select a character set is ordinary text.
    EXPECT_EQ(HTrjis(target, "cost $5"), 0);
    EXPECT_EQ(target.view(), "cost $5");
}

} // namespace
