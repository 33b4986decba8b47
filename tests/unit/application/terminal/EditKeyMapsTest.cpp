/*
 * Checks the three key maps used while editing a line of text: which action a key gives, how
 * prefix and repeated keys alter it, how bindings are changed, and how the maps are described to
 * the user. The map in use is picked by setting::lineedit_mode, so a test changes it between
 * lookups. Modifier bits added to a key code select the prefixed or repeated meaning.
 */
#include "application/terminal/EditKeyMaps.h"
#include "application/Settings.h"
#include "application/browser/commands/Commands.h"
#include "application/terminal/CommandTable.h"
#include "application/terminal/KeyCodes.h"
#include "application/terminal/KeyMap.h"

#include <gtest/gtest.h>

namespace {

class EditKeyMaps : public testing::Test {
protected:
    void SetUp() override
    {
        // The maps are set up before each test because one of the tests rebinds keys in them. The
        // command rows are installed before the keymap is built.
        ZBInitEditKeymaps();
        ZBUseCommandRows(ZBCommandRows());
        ZBinitKeymap();
        setting::lineedit_mode = 0;
    }
    void TearDown() override { setting::lineedit_mode = 0; }
};

// Keeps the low five bits, which gives the control character: 'E' is 0x45, so ctl('E') is 5.
constexpr int ctl(char c) { return c & 0x1f; }

TEST_F(EditKeyMaps, BashLikeMapWithItsPrefixes)
{
    setting::lineedit_mode = 2;
    // The plain lookup leaves ZBE_REPEAT in the result, a mark that pressing the key again has
    // another meaning. The next line asks for that meaning by adding the repeat bit.
    EXPECT_EQ(ZBEditKeyAction(ZBKey(ctl('E'))), ZBE_EOL | ZBE_REPEAT);
    EXPECT_EQ(ZBEditKeyAction(ZBKey(ctl('E') | ZBKeyRepeat)), ZBE_COMMAND | ZBCodeOf(ZBK_EDITTEXTAREA));
    EXPECT_EQ(ZBEditKeyAction(ZBKey(27)), ZBE_SETM2);
    EXPECT_EQ(ZBEditKeyAction(ZBKey('d' | ZBKeyMeta)), ZBE_DELNW);
    // The modifier map has its own entry for 'x', while 'z' has none and falls back to its plain
    // action, inserting the character.
    EXPECT_EQ(ZBEditKeyAction(ZBKey('x' | ZBKeyModifier1)), ZBE_NOP);
    EXPECT_EQ(ZBEditKeyAction(ZBKey('z' | ZBKeyModifier1)), ZBE_CHAR);
    EXPECT_EQ(ZBEditKeyAction(ZBKey(ctl('X') | ZBKeyModifier1)), ZBE_XPMARK);
    EXPECT_EQ(ZBEditKeyAction(ZBKey(300 | ZBKeyModifier1)), ZBE_NOP);
    EXPECT_EQ(ZBEditKeyAction(ZBKey(0x97)), ZBE_AIX);
    EXPECT_EQ(ZBEditKeyAction(ZBKey(-1)), ZBE_NOP);
    // Such a key carries its own edit action above the command's byte, and that action wins over
    // the command.
    EXPECT_EQ(ZBEditKeyAction(ZBKey(0x8000 | (ZBE_ENTER << 8) | ZBCodeOf(ZBK_HELP))), ZBE_ENTER);
}

TEST_F(EditKeyMaps, KeysCarryThePrefixAndTheRepeatOfTheKeysBefore)
{
    setting::lineedit_mode = 2;
    // This object remembers the previous key, so each key must pass through modify once, in typing
    // order, before action is asked. Unlike the plain lookup above, action leaves ZBE_REPEAT out
    // of its result.
    ZBEditKeyModifiers keys;
    // ^E twice in a row: the end of the line, then the external editor.
    EXPECT_EQ(keys.action(keys.modify(ZBKey(ctl('E')))), ZBE_EOL);
    EXPECT_EQ(keys.action(keys.modify(ZBKey(ctl('E')))), ZBE_COMMAND | ZBCodeOf(ZBK_EDITTEXTAREA));
    EXPECT_EQ(keys.action(keys.modify(ZBKey(ctl('E')))), ZBE_EOL) << "a third press starts again";
    // ESC arms Meta for the next key only.
    EXPECT_EQ(keys.action(keys.modify(ZBKey(27))), ZBE_SETM2);
    EXPECT_EQ(keys.action(keys.modify(ZBKey('d'))), ZBE_DELNW);
    EXPECT_EQ(keys.action(keys.modify(ZBKey('d'))), ZBE_CHAR);
    // ^X then a key without a modifier-map entry of its own falls back to the plain key.
    EXPECT_EQ(keys.action(keys.modify(ZBKey(ctl('X')))), ZBE_SETM1);
    EXPECT_EQ(keys.action(keys.modify(ZBKey('z'))), ZBE_CHAR);
}

TEST_F(EditKeyMaps, DefaultAndAlternateDiffer)
{
    EXPECT_EQ(ZBEditKeyAction(ZBKey(ctl('B'))), ZBE_DELPW);
    EXPECT_EQ(ZBEditKeyAction(ZBKey('\t')), ZBE_TAB);
    EXPECT_EQ(ZBEditKeyAction(ZBKey(0x8e)), ZBE_AIX);
    EXPECT_EQ(ZBEditKeyAction(ZBKey(key::REMOVE_KEY)), ZBE_DELP);
    setting::lineedit_mode = 1;
    EXPECT_EQ(ZBEditKeyAction(ZBKey(ctl('B'))), ZBE_BACK);
    EXPECT_EQ(ZBEditKeyAction(ZBKey('\t')), ZBE_ENTER);
    setting::lineedit_mode = 7; // out of range reads as the default map
    EXPECT_EQ(ZBEditKeyAction(ZBKey(ctl('B'))), ZBE_DELPW);
}

TEST_F(EditKeyMaps, BindingAKeyInChosenMaps)
{
    // Maps are numbered from 1 here and from 0 in lineedit_mode, so 3 binds the key in mode 2 and
    // leaves mode 0 as it was.
    EXPECT_TRUE(ZBSetEditKeyAction('x', ZBE_NOP, 3));
    EXPECT_EQ(ZBEditKeyAction(ZBKey('x')), ZBE_CHAR);
    setting::lineedit_mode = 2;
    EXPECT_EQ(ZBEditKeyAction(ZBKey('x')), ZBE_NOP);
    // Refused are a fourth map, a negative key, a command code used as a key, a key number beyond
    // the range, and an action number that is too large.
    EXPECT_FALSE(ZBSetEditKeyAction('x', ZBE_NOP, 4));
    EXPECT_FALSE(ZBSetEditKeyAction(-1, ZBE_NOP, 0));
    EXPECT_FALSE(ZBSetEditKeyAction(0x800 | 'x', ZBE_NOP, 0));
    EXPECT_FALSE(ZBSetEditKeyAction(661, ZBE_NOP, 0));
    EXPECT_FALSE(ZBSetEditKeyAction('x', 300, 0));
    // Map number 0 is not limited to the first map: the binding is seen in mode 2, which is active
    // here.
    EXPECT_TRUE(ZBSetEditKeyAction('q' | ZBKeyModifier1, ZBE_COMMAND | ZBCodeOf(ZBK_QUIT), 0));
    EXPECT_EQ(ZBEditKeyAction(ZBKey('q' | ZBKeyModifier1)), ZBE_COMMAND | ZBCodeOf(ZBK_QUIT));
    EXPECT_FALSE(ZBSetEditKeyAction(300 | ZBKeyModifier1, ZBE_NOP, 0));
    // A negative number leaves that one map out: mode 2 still inserts 'y', while mode 0 erases.
    EXPECT_TRUE(ZBSetEditKeyAction('y', ZBE_ERASE, -3));
    EXPECT_EQ(ZBEditKeyAction(ZBKey('y')), ZBE_CHAR);
    setting::lineedit_mode = 0;
    EXPECT_EQ(ZBEditKeyAction(ZBKey('y')), ZBE_ERASE);
}

TEST_F(EditKeyMaps, LookupsForHelpTexts)
{
    for (int mode = 0; mode < 3; ++mode) {
        setting::lineedit_mode = mode;
        // Key 22 is ^V, which has this action in each of the three modes.
        EXPECT_EQ(ZBEditKeyForAction(ZBE_ZKCMD), 22);
    }
    EXPECT_EQ(ZBEditActionCode("delnw"), ZBE_DELNW);
    EXPECT_EQ(ZBEditActionCode(""), -1);
    EXPECT_EQ(ZBEditActionCode("nothing"), -1);
    setting::lineedit_mode = 2;
    int prefix = 0;
    // The key comes back with its repeat bit, and prefix receives the key to press first, here ^E
    // itself. A prefix of -1 means that none is needed.
    EXPECT_EQ(ZBEditKeyForCommand(ZBK_EDITTEXTAREA, prefix), ctl('E') | ZBKeyRepeat);
    EXPECT_EQ(prefix, ctl('E'));
    EXPECT_EQ(ZBEditKeyForCommand(ZBK_PREV_LINK, prefix), key::UPARROW);
    EXPECT_EQ(prefix, -1);
    EXPECT_EQ(ZBEditMapNames().size(), 3u);
}

TEST_F(EditKeyMaps, PageListsTheBindings)
{
    std::string page = ZBEditMapPageText(80);
    // The character keys are listed as ranges. The gap at 142 is 0x8e, which the default map binds
    // to another action, and 127 is the delete key.
    EXPECT_NE(page.find("32-126, 128-141, 143-255"), std::string::npos);
    EXPECT_NE(page.find("<title>Current Edit-Key Map</title>"), std::string::npos);
    EXPECT_NE(page.find("Default Binding</a>"), std::string::npos);
    // The page is HTML, so the angle brackets of a key's name have to be escaped.
    EXPECT_NE(page.find("&lt;delete&gt;"), std::string::npos);
    EXPECT_EQ(page.find("SETMARK"), std::string::npos);
    // Unbound keys are not listed: no row for NOP.
    EXPECT_EQ(page.find("NOP"), std::string::npos);
    EXPECT_EQ(page.find("key-0x1"), std::string::npos);
}

} // namespace
