/*
 * Checks how text is turned into key codes, from the names used in configuration up to whole lines
 * of a keymap file. The smaller steps are tested alone first: key names, escapes in strings, and
 * the splitting of tokens. The line parser is then tested on their combined result, a kind with a
 * byte sequence and a code.
 */
#include "application/terminal/KeyDescriptions.h"
#include "application/browser/commands/Commands.h"
#include "application/terminal/KeyCodes.h"
#include "application/terminal/KeyInput.h"
#include "application/terminal/KeyNames.h"

#include <gtest/gtest.h>

namespace {

TEST(KeyDescriptions, ConfigurationNames)
{
    // The command rows have to be in place before a "ZAC:" name can be looked up.
    ZBUseCommandRows(ZBCommandRows());
    struct Row {
        const char *text;
        int key;
    };
    // Meta adds 0x2000, so "Meta-^?" is 0x2000 + 0x7f. "ZAC:HELP" is 0x800 + 0x2d; naming an edit
    // action as well gives 0x8000 + 0x200 + 0x2d. Trailing text after a number, an unknown name or
    // two quoted characters gives -1.
    const Row rows[] = {
        {"x", 120},          {"^x", 24},         {"0x1b", 27},        {"12abc", -1},
        {"Meta-^?", 0x207f}, {"F2", 0x110},      {"ZAC:HELP", 0x82d}, {"ZAC:HELP:ENTER", 0x822d},
        {"300", 300},        {"meta-x", 0x2078}, {"Meta-^A", 0x2001}, {"'\\t'", 9},
        {"'ab'", -1},        {"uparrow", 0x100}, {"ZAC:NOPE", -1},    {"ZAC:HELP:NOPE", -1},
        {"\xe9", -1},        {"BOGUS", -1},
    };
    for (const Row &row : rows)
        EXPECT_EQ(ZBKeyCodeByName(row.text), row.key) << row.text;
    // Checked after the loop, by which time the row "0x1b" has named key 27.
    EXPECT_TRUE(ZBEscapeBound());
}

TEST(KeyDescriptions, KeymapFileTermsUseCursesCodes)
{
    // 300 is 0x12c, and in this form 0x400 is added to it: 0x52c. The configuration name "300"
    // above stays 300.
    EXPECT_EQ(ZBParseKeyDescription("300", false), 0x52c);
    EXPECT_EQ(ZBParseKeyDescription("F5", false), ZBKeySymbols()[12].cursesCode);
    EXPECT_EQ(ZBParseKeyDescription("F5", true), key::F2 + 3);
    EXPECT_EQ(ZBParseKeyDescription("12a", false), -1);
}

TEST(KeyStrings, Unescape)
{
    // Hexadecimal 41 is 65, 'A', and octal 102 is 66, 'B'. A caret needs a capital letter or '?',
    // so "^a" below stays as two characters.
    EXPECT_EQ(ZBUnescapeKeyString("\\x41\\102"), "AB");
    EXPECT_EQ(ZBUnescapeKeyString("^A^?"), "\x01\x7f");
    EXPECT_EQ(ZBUnescapeKeyString("^a"), "^a");
    EXPECT_EQ(ZBUnescapeKeyString("\\e[25~"), "\033[25~");
    EXPECT_EQ(ZBUnescapeKeyString("\\d065\\n\\q"), "A\nq");
    // A zero byte would end a C string, so "\0" becomes 0x80, as in terminfo.
    EXPECT_EQ(ZBUnescapeKeyString("\\0"), "\x80");
    // No terminal here, so no capability expands.
    EXPECT_FALSE(ZBUnescapeKeyString("^(kf1)"));
    EXPECT_EQ(ZBQuotedKeyChar("'\\033'"), 27);
    EXPECT_FALSE(ZBQuotedKeyChar("'ab'"));
}

TEST(KeymapFile, TokensHonourQuotesAndBackslashes)
{
    // The result is the length of the first token, quotes and backslashes included. An open quote
    // or a final backslash gives no value.
    EXPECT_EQ(ZBSkipKeymapToken("abc def"), 3u);
    EXPECT_EQ(ZBSkipKeymapToken("\"a b\" c"), 5u);
    EXPECT_EQ(ZBSkipKeymapToken("a\\ b c"), 4u);
    EXPECT_FALSE(ZBSkipKeymapToken("\"open"));
    EXPECT_FALSE(ZBSkipKeymapToken("end\\"));
}

TEST(KeymapFile, Lines)
{
    // F13 is no known symbol, so the line fails. Fail is for lines that are wrong in form or
    // symbol; Ignore is for lines passed over, such as comments, an unquoted sequence or a
    // capability this terminal cannot supply.
    ZBKeymapLine unknownSymbol = ZBParseKeymapFileLine("setkey '\\e[25~' F13");
    EXPECT_EQ(unknownSymbol.kind, ZBKeymapLine::Fail);
    ZBKeymapLine escape = ZBParseKeymapFileLine("  setkey '\\033' 0x1b");
    EXPECT_EQ(escape.kind, ZBKeymapLine::Define);
    EXPECT_EQ(escape.sequence, "\033");
    ZBKeymapLine quoted = ZBParseKeymapFileLine("setkey \"\\e[25~\" F5");
    EXPECT_EQ(quoted.kind, ZBKeymapLine::Define);
    EXPECT_EQ(quoted.sequence, "\033[25~");
    EXPECT_EQ(quoted.code, ZBKeySymbols()[12].cursesCode);
    EXPECT_EQ(ZBParseKeymapFileLine("setkey \"^(kf1)\" F1").kind, ZBKeymapLine::Ignore);
    EXPECT_EQ(ZBParseKeymapFileLine("setkey bare F1").kind, ZBKeymapLine::Ignore);
    EXPECT_EQ(ZBParseKeymapFileLine("setkey \"x\"F1").kind, ZBKeymapLine::Fail);
    EXPECT_EQ(ZBParseKeymapFileLine("# setkey \"x\" F1").kind, ZBKeymapLine::Ignore);
    ZBKeymapLine unset = ZBParseKeymapFileLine("unsetkey F1");
    EXPECT_EQ(unset.kind, ZBKeymapLine::Undefine);
    EXPECT_EQ(unset.code, ZBKeySymbols()[8].cursesCode);
}

} // namespace
