/*
 * Exercises the parts of the terminal interface that offer choices: recall lists, mouse clicks,
 * the mouse menu and popup lists. The functions are called with literal geometry and key values,
 * and results come back as return values or through the state passed in. Commands and keys are
 * looked up in process-wide tables, so tests that need them first install the command rows and,
 * for keys, then build the keymap.
 */
#include "application/browser/commands/Commands.h"
#include "application/terminal/CommandTable.h"
#include "application/terminal/KeyCodes.h"
#include "application/terminal/KeyMap.h"
#include "application/terminal/Mouse.h"
#include "application/terminal/Popup.h"
#include "application/terminal/Prompt.h"

#include <gtest/gtest.h>

namespace {

TEST(RecallLists, CompletionAndChoices)
{
    // addObject puts the newest entry first, so an empty prefix completes to "beta", the last one
    // added. Completion respects case, which is why "Al" finds nothing yet.
    HTList<std::string> list;
    list.addObject("alpha");
    list.addObject("beta");
    EXPECT_EQ(ZBRecallCompletion(list, "al"), "alpha");
    EXPECT_EQ(ZBRecallCompletion(list, ""), "beta");
    EXPECT_FALSE(ZBRecallCompletion(list, "Al"));
    list.addObject("Alpha");
    list.addObject("alpha");
    int preselected = -2;
    // The list now holds four entries, "alpha" twice. The choices drop the repeat and come in byte
    // order, capitals first. Entry 0, "Alpha", is preselected for "al" although the case of its
    // first letter differs.
    std::vector<std::string> sorted = ZBRecallChoices(list, "al", false, preselected);
    EXPECT_EQ(sorted, (std::vector<std::string>{"Alpha", "alpha", "beta"}));
    EXPECT_EQ(preselected, 0);
    // With folding on, "Alpha" and "alpha" count as one entry, which leaves two, and "b"
    // preselects the second.
    std::vector<std::string> folded = ZBRecallChoices(list, "b", true, preselected);
    EXPECT_EQ(folded.size(), 2u);
    EXPECT_EQ(preselected, 1);
    // Nothing at or after the typed text: the preselection lies past the end, so the list does not open.
    ZBRecallChoices(list, "zz", false, preselected);
    // Three is the number of unfolded choices, one past the last index.
    EXPECT_EQ(preselected, 3);
}

TEST(RecallLists, KeepTheNewestHundred)
{
    ZBUseCommandRows(ZBCommandRows());
    // The lists are shared by the whole process, so this one is emptied before the count and again
    // afterwards.
    ZBFreeRecallList(ZBRECALL_GENERAL);
    // The numbers 0 to 100 make 101 entries, one more than the list keeps. "0" is dropped, which
    // leaves "100" in front and "1" at index 99.
    for (int i = 0; i < 101; ++i)
        ZBAddToRecall(ZBRECALL_GENERAL, std::to_string(i));
    HTList<std::string> &list = ZBRecallListOf(ZBRECALL_GENERAL);
    EXPECT_EQ(list.count(), 100u);
    EXPECT_EQ(list.objectAt(0), "100");
    EXPECT_EQ(list.objectAt(99), "1");
    ZBFreeRecallList(ZBRECALL_GENERAL);
    EXPECT_EQ(ZBRecallListOf(0).count(), 0u);
    // The command names make list 2; its third addition drops the oldest name.
    ZBFreeRecallList(ZBRECALL_COMMANDS);
    // Repeats are kept here, so each "x" takes a place. For the third to push a name out, 98
    // command names must already be in the list: 98 + 2 = 100.
    for (int i = 0; i < 3; ++i)
        ZBAddToRecall(ZBRECALL_COMMANDS, "x");
    EXPECT_EQ(ZBRecallListOf(ZBRECALL_COMMANDS).count(), 100u);
    EXPECT_NE(ZBRecallListOf(ZBRECALL_COMMANDS).objectAt(99), "COMMAND");
    ZBFreeRecallList(ZBRECALL_COMMANDS);
}

TEST(MouseClicks, Distances)
{
    // The arguments are the click's column and row, then the link's column, row and width. This
    // link covers columns 10 to 13 of row 5. Two columns to its left cost 11, two to its right
    // cost 7, and one row off costs 18, more than either. A click on the link costs 0.
    EXPECT_EQ(ZBClickDistance(8, 5, 10, 5, 4), 11);
    EXPECT_EQ(ZBClickDistance(10, 4, 10, 5, 4), 18);
    EXPECT_EQ(ZBClickDistance(12, 5, 10, 5, 4), 0);
    EXPECT_EQ(ZBClickDistance(15, 5, 10, 5, 4), 7);
}

TEST(MouseClicks, LinesAndLinks)
{
    ZBUseCommandRows(ZBCommandRows());
    ZBinitKeymap();
    ZBClickScreen screen;
    // A key of 0x800 plus a command code stands for that command, so 0x80f is command 15. The last
    // argument matters too: the same spot gives 0x817 when it is 2.
    EXPECT_EQ(ZBMouseClickCommand(screen, 40, 23, 0, 1).key, 0x80f);
    EXPECT_EQ(ZBMouseClickCommand(screen, 40, 23, 0, 2).key, 0x817);
    EXPECT_EQ(ZBMouseClickCommand(screen, 40, 0, 0, 1).key, 0x800 | ZBCodeOf(ZBK_PREV_PAGE));
    // On the top row the column decides: near the left edge goes to the previous document, the
    // middle to the previous page.
    EXPECT_EQ(ZBMouseClickCommand(screen, 2, 0, 0, 1).key, 0x800 | ZBCodeOf(ZBK_PREV_DOC));
    EXPECT_EQ(ZBMouseClickCommand(screen, 78, 0, 0, 2).key, 0x800 | ZBCodeOf(ZBK_VLINKS));
    // With 3 as the third argument the answer is an ordinary program key instead of a command.
    EXPECT_EQ(ZBMouseClickCommand(screen, 0, 23, 3, 1).key, key::LTARROW);
    EXPECT_EQ(ZBMouseClickCommand(screen, 79, 23, 3, 2).key, key::END);
    EXPECT_EQ(ZBMouseClickCommand(screen, 40, 23, 0, 1).mouseLink, -2);
    // Away from links, the row sets how far to move: row 1 gives half a page up, row 8 two lines
    // up, and row 20 half a page down.
    EXPECT_EQ(ZBMouseClickCommand(screen, 10, 1, 0, 1).key, 0x800 | ZBCodeOf(ZBK_UP_HALF));
    EXPECT_EQ(ZBMouseClickCommand(screen, 10, 20, 0, 1).key, 0x800 | ZBCodeOf(ZBK_DOWN_HALF));
    EXPECT_EQ(ZBMouseClickCommand(screen, 10, 8, 0, 1).key, 0x800 | ZBCodeOf(ZBK_UP_TWO));

    // A piece is a column and a row, so this link covers columns 10 to 13 of row 5. Column 11 hits
    // it and activates it; column 8 is merely near, and selects it without activating.
    screen.links.push_back({.pieces = {{10, 5}}, .width = 4});
    screen.links.push_back({.pieces = {{30, 9}}, .width = 6, .textLike = true, .textSubmit = true});
    ZBClick on = ZBMouseClickCommand(screen, 11, 5, 0, 1);
    EXPECT_EQ(on.key, 0x800 | ZBCodeOf(ZBK_ACTIVATE));
    EXPECT_EQ(on.mouseLink, 0);
    ZBClick near = ZBMouseClickCommand(screen, 8, 5, 0, 1);
    EXPECT_EQ(near.key, 0x800 | ZBCodeOf(ZBK_CHANGE_LINK));
    EXPECT_EQ(near.mouseLink, 0);
    ZBClick submit = ZBMouseClickCommand(screen, 31, 9, 0, 2);
    EXPECT_EQ(submit.key, 0x800 | ZBCodeOf(ZBK_MOUSE_SUBMIT));
    EXPECT_TRUE(ZBMouseClickCommand(screen, 31, 9, 0, 1).requeue);
    // A click inside the field being edited is left to the field editor.
    screen.editing = 1;
    screen.cursorRow = 9;
    screen.cursorColumn = 32;
    // The value -1 is distinct from the -2 given above for a click near no link, and from a link's
    // index.
    EXPECT_EQ(ZBMouseClickCommand(screen, 31, 9, 2, 1).mouseLink, -1);
}

TEST(MouseClicks, ScrollBar)
{
    ZBUseCommandRows(ZBCommandRows());
    ZBinitKeymap();
    // The thumb starts at row 5, so row 2 pages up and row 10 pages down, while row 7 lies on the
    // thumb and gives no key.
    ZBClickScreen screen{.scrollbar = true, .thumbShown = true, .thumbTop = 5, .thumbEnd = 8, .documentLines = 221};
    EXPECT_EQ(ZBMouseClickCommand(screen, 79, 2, 0, 1).key, 0x800 | ZBCodeOf(ZBK_PREV_PAGE));
    EXPECT_EQ(ZBMouseClickCommand(screen, 79, 10, 0, 1).key, 0x800 | ZBCodeOf(ZBK_NEXT_PAGE));
    EXPECT_EQ(ZBMouseClickCommand(screen, 79, 7, 0, 1).key, -1);
    // With 2 as the last argument the click jumps instead of paging: topLine carries the target
    // line and the key is 0.
    ZBClick jump = ZBMouseClickCommand(screen, 79, 22, 0, 2);
    EXPECT_EQ(jump.topLine, 201);
    EXPECT_EQ(jump.key, 0);
}

TEST(MouseMenu, RowsOnAndOffLinks)
{
    ZBUseCommandRows(ZBCommandRows());
    int preselected = 0;
    std::vector<ZBMouseMenuRow> off = ZBMouseMenuRows(false, preselected);
    // The index of the harmless entry is set by the call and the two menus differ in length, so
    // the label is compared instead of a fixed index.
    EXPECT_STREQ(off[static_cast<size_t>(preselected)].label, "Do nothing (refresh)");
    EXPECT_EQ(off.size(), 24u);
    std::vector<ZBMouseMenuRow> on = ZBMouseMenuRows(true, preselected);
    EXPECT_STREQ(on[static_cast<size_t>(preselected)].label, "Do nothing (refresh)");
    EXPECT_EQ(on.size(), 6u);
}

TEST(Popups, Placement)
{
    // The entries lie inside a frame, so 5 entries need 5 + 2 = 7 rows. The top is 10 - 3 - 1 = 6,
    // which puts the first entry on row 7 and entry 3 on row 10, the row asked for.
    ZBPopupGeometry g = ZBPopupPlace(3, 10, 5, 5, 10, 0, false, 24, 80, false);
    EXPECT_EQ(g.top, 6);
    EXPECT_EQ(g.height, 7);
    // Sixty entries do not fit on 24 screen lines, so 20 are shown at a time; even a screen of
    // three lines keeps at least one.
    ZBPopupGeometry tall = ZBPopupPlace(0, 1, 5, 60, 10, 0, false, 24, 80, false);
    EXPECT_EQ(tall.top, 0);
    EXPECT_EQ(tall.rows, 20);
    ZBPopupGeometry tiny = ZBPopupPlace(0, 1, 5, 60, 10, 0, false, 3, 80, true);
    EXPECT_GE(tiny.rows, 1);
    ZBPopupGeometry mouse = ZBPopupPlace(0, 1, 75, 4, 10, 0, true, 24, 80, false);
    EXPECT_EQ(mouse.column, 66);
}

TEST(Popups, MovementCommands)
{
    // ZBPopupCommand moves current and first in the state it is given. The end of 30 entries with
    // 10 shown is current 29 and first 30 - 10 = 20. Stepping past either end stays put instead of
    // wrapping round.
    ZBPopupState state{.current = 0, .first = 0, .rows = 10, .count = 30};
    EXPECT_EQ(ZBPopupCommand(state, ZBK_NEXT_PAGE), ZBPopupOutcome::Stay);
    EXPECT_EQ(state.first, 10);
    EXPECT_EQ(state.current, 10);
    ZBPopupCommand(state, ZBK_END);
    EXPECT_EQ(state.current, 29);
    EXPECT_EQ(state.first, 20);
    ZBPopupCommand(state, ZBK_NEXT_LINK);
    EXPECT_EQ(state.current, 29);
    ZBPopupCommand(state, ZBK_HOME);
    ZBPopupCommand(state, ZBK_PREV_LINK);
    EXPECT_EQ(state.current, 0);
    EXPECT_EQ(ZBPopupCommand(state, ZBK_PREV_DOC), ZBPopupOutcome::Cancel);
    EXPECT_EQ(ZBPopupCommand(state, ZBK_ACTIVATE), ZBPopupOutcome::Choose);
    EXPECT_EQ(ZBPopupCommand(state, ZBK_3), ZBPopupOutcome::NumberPrompt);
    EXPECT_EQ(ZBPopupCommand(state, ZBK_WHEREIS), ZBPopupOutcome::Search);
    // The default keys: the left arrow cancels, the right arrow chooses.
    ZBUseCommandRows(ZBCommandRows());
    ZBinitKeymap();
    EXPECT_EQ(ZBPopupCommand(state, ZBCommandOfKey(ZBKey(key::LTARROW))), ZBPopupOutcome::Cancel);
    EXPECT_EQ(ZBPopupCommand(state, ZBCommandOfKey(ZBKey(key::RTARROW))), ZBPopupOutcome::Choose);
}

TEST(Popups, TypedNumbers)
{
    std::optional<ZBPopupNumber> plain = ZBParsePopupNumber("3");
    ASSERT_TRUE(plain);
    ZBPopupState five{.current = 0, .first = 0, .rows = 5, .count = 5};
    // Typed numbers count from 1 and current from 0, so "3" selects index 2. A bare number also
    // chooses the entry, while "3g" merely moves to it.
    EXPECT_TRUE(ZBPopupApplyNumber(five, *plain).choose);
    EXPECT_EQ(five.current, 2);
    ZBPopupState go{.current = 0, .first = 0, .rows = 5, .count = 5};
    ZBPopupJump jump = ZBPopupApplyNumber(go, *ZBParsePopupNumber("3g"));
    EXPECT_FALSE(jump.choose);
    EXPECT_EQ(go.current, 2);
    // A number past the end leaves the current entry alone, as the next check shows by still
    // finding option 3 current. The letter may stand before or after the number.
    EXPECT_EQ(ZBPopupApplyNumber(go, *ZBParsePopupNumber("7g")).message, "You have entered an invalid option number.");
    EXPECT_EQ(ZBPopupApplyNumber(go, *ZBParsePopupNumber("g3")).message, "Option number 3 already is current.");
    ZBPopupState pages{.current = 0, .first = 0, .rows = 10, .count = 30};
    // Page 2 of a list showing 10 starts at index 10. "p-1" then goes back one page, and repeating
    // it on the first page gives a message.
    ZBPopupApplyNumber(pages, *ZBParsePopupNumber("2p"));
    EXPECT_EQ(pages.first, 10);
    EXPECT_EQ(pages.current, 10);
    EXPECT_EQ(ZBPopupApplyNumber(pages, *ZBParsePopupNumber("p-1")).message, "");
    EXPECT_EQ(pages.first, 0);
    EXPECT_EQ(ZBPopupApplyNumber(pages, *ZBParsePopupNumber("p-1")).message,
              "You are already at the beginning of this option list.");
    std::optional<ZBPopupNumber> relative = ZBParsePopupNumber("+2");
    ASSERT_TRUE(relative);
    EXPECT_EQ(relative->relative, '+');
    EXPECT_FALSE(ZBParsePopupNumber("abc"));
}

TEST(Popups, SearchAndNumbering)
{
    std::vector<std::string> shown = {"apple", "banana", "cherry", "Banana split"};
    // The search begins after the given index and wraps round: from 1 it skips "banana" itself and
    // finds index 3, and from 3 it comes back to 1. The last argument makes it respect case.
    EXPECT_EQ(ZBPopupFind(shown, 1, "banana", false), 3);
    EXPECT_EQ(ZBPopupFind(shown, 3, "banana", false), 1);
    EXPECT_EQ(ZBPopupFind(shown, 1, "Banana", true), 3);
    EXPECT_FALSE(ZBPopupFind(shown, 0, "xyz", false));
    // The index is shown plus one, padded to the width of the highest number; with 10 entries that
    // is two digits.
    EXPECT_EQ(ZBPopupEntryText("one", 0, 10, true), " 1: one");
    EXPECT_EQ(ZBPopupEntryText("ten", 9, 10, true), "10: ten");
    EXPECT_EQ(ZBChoiceListHint("x", false, true, false),
              "Left mouse button or return to select, arrow keys to scroll.");
}

TEST(Popups, FewEntriesNeedNoPopup)
{
    std::vector<std::string> one = {"only"};
    EXPECT_EQ(ZBChoosePopupOption({.current = 0, .choices = one}), 0);
    std::vector<std::string> two = {"a", "b"};
    // The current value comes back unchanged, although 5 is no index into two choices.
    EXPECT_EQ(ZBChoosePopupOption({.current = 5, .choices = two}), 5);
}

} // namespace
