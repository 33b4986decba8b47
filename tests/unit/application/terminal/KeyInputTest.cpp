/*
 * Follows a key from raw bytes to its meaning and back to text: escape sequences are decoded,
 * curses codes are translated for the place where they are read, and codes are turned into names
 * and names into codes. The last tests cover the command script, which uses those names, and the
 * heading of the command log.
 */
#include "application/terminal/KeyInput.h"
#include "application/terminal/KeyCodes.h"
#include "application/terminal/KeyNames.h"
#include "charsets/Settings.h"
#include "charsets/UCMap.h"
#include "charsets/UCRegistry.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Sequence {
    std::string bytes; // after the first byte
    int first;
    int key;
    bool program;
    bool unknown;
    size_t consumed; // bytes read after the first
};

// Each row is run as a test of its own, so a failing sequence does not hide the others.
class EscapeDecoding : public testing::TestWithParam<Sequence> {};

TEST_P(EscapeDecoding, GivesTheKeyAndConsumesTheSequence)
{
    const Sequence &row = GetParam();
    // Counts reads, not just bytes: a read past the end gives -1 and still adds one. The row with
    // no bytes therefore expects 1.
    size_t at = 0;
    // Converting to unsigned char keeps a byte above 127 from being negative and so mistaken for
    // the -1 that marks the end.
    ZBDecodedKey decoded = ZBDecodeEscape(
        row.first, [&] { return at < row.bytes.size() ? static_cast<unsigned char>(row.bytes[at++]) : (++at, -1); });
    EXPECT_EQ(decoded.key, row.key) << row.bytes;
    EXPECT_EQ(decoded.program, row.program) << row.bytes;
    EXPECT_EQ(decoded.unknown, row.unknown) << row.bytes;
    EXPECT_EQ(at, row.consumed) << row.bytes;
}

// A letter with no sequence of its own becomes a Meta key: 'z' is 0x7a, giving 0x207a with program
// false. The byte 0x9b stands for ESC and '[' together, so "A" alone completes the up arrow. A
// sequence that gives no key comes back as 27, and its bytes are still consumed, as in "[1XY", so
// they are not taken for typing.
INSTANTIATE_TEST_SUITE_P(
    Sequences, EscapeDecoding,
    testing::Values(Sequence{"z", 27, 0x207a, false, false, 1}, Sequence{"x", 27, key::UPARROW, true, false, 1},
                    Sequence{"[A", 27, 0x100, true, false, 2}, Sequence{"OM", 27, 10, true, false, 2},
                    Sequence{"[5~", 27, 0x105, true, false, 3}, Sequence{"5", 27, 0x2035, false, false, 1},
                    Sequence{"[9", 27, 27, true, true, 2}, Sequence{"[1XY", 27, 27, true, false, 4},
                    Sequence{"Ok", 27, '+', true, false, 2}, Sequence{"k", 27, 0x206b, false, false, 1},
                    Sequence{"[28~", 27, key::F1, true, false, 4}, Sequence{"[29~", 27, key::DO_KEY, true, false, 4},
                    Sequence{"[[A", 27, key::F1, true, false, 3}, Sequence{"[k", 27, 27, true, false, 2},
                    Sequence{"O5", 27, 27, true, false, 2}, Sequence{"A", 0x9b, key::UPARROW, true, false, 1},
                    Sequence{"3~", 0x9b, key::REMOVE_KEY, true, false, 2}, Sequence{"", 27, 27, true, false, 1}));

TEST(CursesKeys, TranslateToProgramKeys)
{
    for (const ZBKeySymbol &symbol : ZBKeySymbols())
        EXPECT_EQ(ZBTranslateCursesKey(symbol.cursesCode, ZBKEY_MAIN), symbol.programCode) << symbol.name;
    EXPECT_EQ(ZBTranslateCursesKey('a', ZBKEY_MAIN), 'a');
    EXPECT_EQ(ZBTranslateCursesKey(0x50e, ZBKEY_MAIN), key::DO_NOTHING);
    // An unknown curses code gives 0, unlike 0x50e above, which is known and gives the key that
    // does nothing.
    EXPECT_EQ(ZBTranslateCursesKey(700, ZBKEY_MAIN), 0);
    // A command with an edit action keeps the action only where text is edited.
    EXPECT_EQ(ZBTranslateCursesKey(0x822d, ZBKEY_FORM), 0x822d);
    // Outside a form, 0x822d loses its edit action and becomes the plain command 0x82d; the
    // command byte 0x2d stays the same.
    EXPECT_EQ(ZBTranslateCursesKey(0x822d, ZBKEY_MAIN), 0x82d);
    EXPECT_EQ(ZBTranslateCursesKey(0x82d, ZBKEY_POPUP), 0x82d);
    // The Meta bit is no part of the curses code: the code beneath is translated and the bit is
    // kept on the result.
    EXPECT_EQ(ZBTranslateCursesKey(ZBKeyMeta | ZBKeySymbols()[0].cursesCode, ZBKEY_MAIN), ZBKeyMeta | key::UPARROW);
}

TEST(KeyNames, NameEveryKindOfKey)
{
    EXPECT_EQ(ZBKeyName(0x110, false), "F2");
    EXPECT_EQ(ZBKeyName(1, false), "^A");
    EXPECT_EQ(ZBKeyName(0x1ff, false), "key-0x1ff");
    EXPECT_EQ(ZBKeyName('<', false), "<");
    EXPECT_EQ(ZBKeyName(127, false), "<delete>");
    EXPECT_EQ(ZBKeyName(200, false), "0xc8");
    // The character sets must be registered before one can be found by its MIME name.
    UCRegisterAllCharsets();
    int saved = setting::character_set;
    setting::character_set = UCGetZBhndl_byMIME("iso-8859-1");
    // With true as the second argument, 200 is shown as a character of the display character set;
    // with false it is written as a number.
    EXPECT_EQ(ZBKeyName(200, true), "\xc8");
    setting::character_set = saved;
}

TEST(KeyNames, EveryNameReadsBack)
{
    // The keys cover the different forms of name: control characters, printable ones, named keys
    // and the "key-0x" fallback, so ZBKeyCodeByLabel must read each form that ZBKeyName writes.
    for (int key : {0, 1, 9, 13, 27, 32, int('a'), int('<'), 127, 200, 0x100, 0x108, 0x11a, 0x11d, 0x1ff, 0x290})
        EXPECT_EQ(ZBKeyCodeByLabel(ZBKeyName(key, false)), key) << ZBKeyName(key, false);
    EXPECT_EQ(ZBKeyCodeByLabel("up arrow"), 0x100);
    EXPECT_EQ(ZBKeyCodeByLabel("0xzz"), -1);
    EXPECT_EQ(ZBKeyCodeByLabel("no such key"), -1);
}

TEST(CommandScript, LinesGiveKeysSettingsAndExit)
{
    // Name and value may be parted by '=' or by blanks. Blanks around the line are dropped, while
    // those inside a value stay.
    ZBScriptLine set = ZBParseScriptLine("  set foo=bar  ");
    EXPECT_EQ(set.kind, ZBScriptLine::Set);
    EXPECT_EQ(set.name, "foo");
    EXPECT_EQ(set.value, "bar");
    ZBScriptLine spaced = ZBParseScriptLine("set name   some value");
    EXPECT_EQ(spaced.name, "name");
    EXPECT_EQ(spaced.value, "some value");
    EXPECT_EQ(ZBParseScriptLine("key ^A").key, 1);
    EXPECT_EQ(ZBParseScriptLine("KEY Up Arrow").key, 0x100);
    EXPECT_EQ(ZBParseScriptLine("key key-0x11d").key, 0x11d);
    // A key that cannot be read skips the line instead of ending the script.
    EXPECT_EQ(ZBParseScriptLine("key nonsense").kind, ZBScriptLine::Skip);
    EXPECT_EQ(ZBParseScriptLine("# Arg0 = zorbel").kind, ZBScriptLine::Skip);
    EXPECT_EQ(ZBParseScriptLine("").kind, ZBScriptLine::Skip);
    EXPECT_EQ(ZBParseScriptLine("Exit").kind, ZBScriptLine::Exit);
}

TEST(CommandLog, HeaderNamesProgramAndArguments)
{
    // Each heading line starts with '#', which the script parser skips, so a log can be read back
    // as a script. Arguments are numbered from 0, the program's name, and written as they were
    // passed in.
    EXPECT_EQ(ZBCmdLogHeader({"zorbel", "-auth=****"}, "1.0", "28 Dec 2026"),
              "# Command logfile created by Zorbel 1.0 (28 Dec 2026)\n# Arg0 = zorbel\n# Arg1 = -auth=****\n");
}

} // namespace
