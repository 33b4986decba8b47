/*
 * Checks the key tables in both directions: from a command name or key to a command code, and from
 * a command back to the key names shown in help. The fixture runs the initialisers before a test,
 * and afterwards undoes the remap sets and directory-editing mode, because all of this is global
 * state. A test may therefore rebind keys freely, then look them up through ZBCommandOfKey or read
 * them in the text of the key map page.
 */
#include "application/terminal/KeyMap.h"
#include "application/browser/commands/Commands.h"
#include "application/terminal/CommandTable.h"
#include "application/terminal/EditKeyMaps.h"
#include "application/terminal/KeyCodes.h"

#include <gtest/gtest.h>

namespace {

class KeyMap : public testing::Test {
protected:
    void SetUp() override
    {
        ZBUseCommandRows(ZBCommandRows());
        ZBInitEditKeymaps();
        ZBinitKeymap();
    }
    void TearDown() override
    {
        // These settings live outside the fixture, so a set left on here would change what the
        // next test finds under 'j' or '8'.
        ZBResetViKeys();
        ZBResetEmacsKeys();
        ZBResetNumberArrows();
        ZBSetDiredMode(false);
    }
};

TEST_F(KeyMap, CommandsAreFoundByExactNameOrUniquePrefix)
{
    EXPECT_EQ(ZBCommandCodeByName("quit"), ZBCodeOf(ZBK_QUIT));
    EXPECT_EQ(ZBCommandCodeByName("QUIT"), ZBCodeOf(ZBK_QUIT));
    EXPECT_EQ(ZBCommandCodeByName("QU"), ZBCodeOf(ZBK_QUIT));
    EXPECT_EQ(ZBCommandCodeByName("PREV"), ZBCodeOf(ZBK_PREV));
    // A prefix has to single out one command; otherwise the result is -1, as it is for an empty
    // name.
    EXPECT_EQ(ZBCommandCodeByName("DOWN_"), -1);
    EXPECT_EQ(ZBCommandCodeByName(""), -1);
    EXPECT_EQ(ZBCodeOf(ZBCommandByCode(ZBK_LINEWRAP_TOGGLE)->code), 105);
    // Code 0 and ZBCommandCount both give null, so usable codes lie strictly between them.
    EXPECT_EQ(ZBCommandByCode(ZBCommandOfCode(0)), nullptr);
    EXPECT_EQ(ZBCommandByCode(ZBCommandOfCode(ZBCommandCount)), nullptr);
}

TEST_F(KeyMap, CommandNameListHoldsTheDescribedCommandsNewestLast)
{
    HTList<std::string> &names = ZBCommandNameList();
    // The 98 names sit at indexes 0 to 97, so a newly described command changes this count and the
    // last index below.
    EXPECT_EQ(names.count(), 98u);
    EXPECT_EQ(names.objectAt(0), "CACHE_JAR");
    EXPECT_EQ(names.objectAt(97), "COMMAND");
}

TEST_F(KeyMap, DefaultBindingsAndRemapping)
{
    EXPECT_EQ(ZBCommandOfKey(ZBKey('q')), ZBK_QUIT);
    EXPECT_EQ(ZBCommandOfKey(ZBKey(key::UPARROW)), ZBK_PREV_LINK);
    // 0x290 is 656 and still has a binding, while 660 is refused further down.
    EXPECT_EQ(ZBCommandOfKey(ZBKey(0x290)), ZBK_CHANGE_LINK);
    // The 0x800 flag marks a key that carries a command code in its low bits, so it names its
    // command directly.
    EXPECT_EQ(ZBCommandOfKey(ZBKey(0x800 | ZBCodeOf(ZBK_HELP))), ZBK_HELP);
    // Success normally returns the key, but ^@ is key 0 and 0 also means failure, so a flagged key
    // value comes back instead.
    EXPECT_EQ(ZBRemapKey("^@", "HELP", false), 0x82d);
    EXPECT_EQ(ZBCommandOfKey(ZBKey(0)), ZBK_HELP);
    EXPECT_EQ(ZBRemapKey("y", "HISTORY", false), 'y');
    EXPECT_EQ(ZBCommandOfKey(ZBKey('y')), ZBK_HISTORY);
    EXPECT_EQ(ZBRemapKey("y", "NO_SUCH", false), 0);
    EXPECT_EQ(ZBRemapKey("700", "HELP", false), 0);
    EXPECT_FALSE(ZBSetKeymapEntry(660, ZBK_HELP, false));
    EXPECT_FALSE(ZBSetKeymapEntry('a', ZBCommandOfCode(500), false));
    EXPECT_EQ(ZBCommandOfKey(ZBKey(900)), ZBK_UNMAPPED);
    // A flagged key whose low bits hold no command code reads as unmapped rather than as an error.
    EXPECT_EQ(ZBCommandOfKey(ZBKey(0x800 | 0xff)), ZBK_UNMAPPED);
    EXPECT_TRUE(ZBKeyIsInterrupt(ZBKey('z')));
    EXPECT_TRUE(ZBKeyIsInterrupt(ZBKey(0x800 | ZBCodeOf(ZBK_INTERRUPT))));
    EXPECT_FALSE(ZBKeyIsInterrupt(ZBKey('q')));
}

TEST_F(KeyMap, OverridesApplyWhileDirectoryEditing)
{
    EXPECT_EQ(ZBCommandOfKey(ZBKey('c')), ZBK_COMMENT);
    ZBSetDiredMode(true);
    EXPECT_EQ(ZBCommandOfKey(ZBKey('c')), ZBK_CREATE);
    // 'q' has no override, so the lookup falls back to the ordinary binding.
    EXPECT_EQ(ZBCommandOfKey(ZBKey('q')), ZBK_QUIT);
    EXPECT_NE(ZBKeymapPageText(true, false).find("c           CREATE"), std::string::npos);
}

TEST_F(KeyMap, RemapSetsRestoreWhatTheyFirstSaved)
{
    ZBSetViKeys();
    // The second call must not save the already remapped keys as the originals, or the reset would
    // leave 'j' on NEXT_LINK.
    ZBSetViKeys();
    EXPECT_EQ(ZBCommandOfKey(ZBKey('j')), ZBK_NEXT_LINK);
    ZBResetViKeys();
    EXPECT_EQ(ZBCommandOfKey(ZBKey('h')), ZBK_HELP);
    EXPECT_EQ(ZBCommandOfKey(ZBKey('j')), ZBK_JUMP);
    ZBSetNumberArrows();
    EXPECT_EQ(ZBCommandOfKey(ZBKey('8')), ZBK_PREV_LINK);
    ZBResetNumberArrows();
    EXPECT_EQ(ZBCommandOfKey(ZBKey('8')), ZBK_8);
}

TEST_F(KeyMap, KeyNamesForHelpTexts)
{
    EXPECT_EQ(ZBFirstKeyForCommand(ZBK_QUIT), 'q');
    EXPECT_EQ(ZBFirstKeyName(ZBK_HISTORY), "^H");
    EXPECT_EQ(ZBFirstKeyName(ZBCommandOfCode(200)), "");
    // Two printable keys are quoted together, whereas a prefix such as 22 is written in caret form
    // without quotes.
    EXPECT_EQ(ZBQuoteKeyName('x', 'y'), "'xy'");
    EXPECT_EQ(ZBQuoteKeyName(22, 'q'), "^Vq");
    EXPECT_EQ(ZBQuoteKeyName(key::F1), "F1");
    EXPECT_EQ(ZBQuoteKeyName('\''), "'");
    EXPECT_FALSE(ZBQuoteKeyName(-1));
    EXPECT_EQ(ZBPreferredKeyName(ZBK_QUIT, 0), "'q'");
    EXPECT_EQ(ZBPreferredKeyName(ZBK_WHEREIS, 0), "'/'");
    // In a form field the command prompt key comes first.
    EXPECT_EQ(ZBPreferredKeyName(ZBK_QUIT, 2), "^Vq");
    // False although 'q' is bound to QUIT: this check is narrower than a lookup through
    // ZBCommandOfKey.
    EXPECT_FALSE(ZBKeyIsCommand('q', ZBK_QUIT));
    EXPECT_TRUE(ZBKeyIsCommand('/', ZBK_WHEREIS));
}

TEST_F(KeyMap, TransferKeys)
{
    EXPECT_EQ(ZBTransferCommandOfKey(ZBKey(3)), TransferCommand::Interrupt);
    EXPECT_EQ(ZBTransferCommandOfKey(ZBKey('z')), TransferCommand::Interrupt);
    EXPECT_EQ(ZBTransferCommandOfKey(ZBKey(' ')), TransferCommand::NextPage);
    EXPECT_EQ(ZBTransferCommandOfKey(ZBKey('n')), TransferCommand::NextSearch);
    // QUIT's key has no meaning during a transfer.
    EXPECT_EQ(ZBTransferCommandOfKey(ZBKey('q')), TransferCommand::None);
}

TEST_F(KeyMap, PageListsLettersInPairsAndEscapesNames)
{
    std::string page = ZBKeymapPageText(false, false);
    size_t a = page.find("\na           ADD_BOOKMARK");
    size_t upperA = page.find("\nA           ADDRLIST");
    ASSERT_NE(a, std::string::npos);
    // The search starts at a + 1 to skip the newline that begins the match, so equality means the
    // 'A' row directly follows the 'a' row.
    EXPECT_EQ(upperA, page.find('\n', a + 1));
    size_t q = page.find("\nq           QUIT");
    EXPECT_EQ(page.find("\nQ           ABORT"), page.find('\n', q + 1));
    EXPECT_EQ(page.find("\n1 "), std::string::npos);
    // The page is HTML, so the key '<' has to appear escaped.
    EXPECT_NE(page.find("\n&lt;           UP_LINK       move up the page to a previous link\n"), std::string::npos);
    EXPECT_EQ(page.find("CHANGE_LINK"), std::string::npos);
    EXPECT_NE(ZBKeymapPageText(false, true).find("CHANGE_LINK"), std::string::npos);
    EXPECT_NE(page.find("<title>Current Key Map</title>"), std::string::npos);
}

} // namespace
