/*
 * Runs edit actions on short texts and checks the buffer, cursor, mark and layout they leave. A
 * test fills a ZBEditLine with ZBSetupEdit, may move the cursor, and then feeds it actions through
 * ZBDoEditAction or text through ZBEditInsert. Positions are byte offsets, which is why the UTF-8
 * tests check that no step or cut lands inside a character. ZBEditLayoutOf works out which part of
 * the line is visible, and the caller stores the resulting pan back into the line.
 */
#include "application/terminal/LineEditor.h"
#include "application/terminal/EditKeyMaps.h"
#include "application/terminal/KeyCodes.h"
#include "charsets/Settings.h"
#include "charsets/UCMap.h"
#include "charsets/UCRegistry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

/// One step: an action, or a byte to type (action ZBE_CHAR).
struct Step {
    int action;
    // Stays 0 for actions that need no key, so {ZBE_DELP} alone is a complete step.
    int key = 0;
};
// Without the cast, a byte from 0x80 up would turn negative where char is signed.
Step type(char c) { return {ZBE_CHAR, static_cast<unsigned char>(c)}; }

struct Case {
    const char *name;
    const char *text;
    int cursor;
    std::vector<Step> steps;
    const char *result;
    int resultCursor;
};

class LineEditor : public testing::TestWithParam<Case> {
protected:
    void SetUp() override { ZBInitEditKeymaps(); }
};

TEST_P(LineEditor, Actions)
{
    const Case &row = GetParam();
    ZBEditLine edit;
    // A maximum of 0 means no limit, and 20 is the width in columns. Setup leaves the cursor at
    // the end of the text, so the row's own cursor is set afterwards.
    ZBSetupEdit(edit, row.text, 0, 20);
    edit.cursor = row.cursor;
    for (const Step &step : row.steps)
        ZBDoEditAction(edit, ZBKey(step.key), step.action, false);
    EXPECT_EQ(edit.buffer, row.result) << row.name;
    EXPECT_EQ(edit.cursor, row.resultCursor) << row.name;
}

// An unset mark counts as position 0. Killing "abcdefg" at cursor 5 therefore removes "abcde", and
// the yank after "fg" gives "fgabcde" with the cursor at 7; exchanging the mark moves the cursor
// from 4 to 0. At the end of the text, delete next removes the last character and transpose swaps
// the last two. Deleting the next word also takes the blanks after it.
INSTANTIATE_TEST_SUITE_P(
    Ascii, LineEditor,
    testing::Values(
        Case{"insert", "ac", 1, {type('b')}, "abc", 2}, Case{"delete back at start", "abc", 0, {{ZBE_DELP}}, "abc", 0},
        Case{"delete next", "abc", 1, {{ZBE_DELN}}, "ac", 1},
        Case{"delete next at end", "abc", 3, {{ZBE_DELN}}, "ab", 2},
        Case{"word forward", "abc  def", 1, {{ZBE_FORWW}}, "abc  def", 5},
        Case{"word back twice", "abc  def", 8, {{ZBE_BACKW}, {ZBE_BACKW}}, "abc  def", 0},
        Case{"delete next word", "abc  def", 0, {{ZBE_DELNW}}, "def", 0},
        Case{"delete previous word", "abc def", 7, {{ZBE_DELPW}}, "abc ", 4},
        Case{"delete to start", "abcdef", 3, {{ZBE_DELBL}}, "def", 0},
        Case{"delete to end", "abcdef", 3, {{ZBE_DELEL}}, "abc", 3}, Case{"erase", "abc", 2, {{ZBE_ERASE}}, "", 0},
        Case{"upper", "aBc", 1, {{ZBE_UPPER}}, "ABC", 1}, Case{"transpose", "abc", 1, {{ZBE_TPOS}}, "bac", 2},
        Case{"transpose at end", "abc", 3, {{ZBE_TPOS}}, "acb", 3},
        Case{"kill without a mark and yank", "abcdefg", 5, {{ZBE_KILLREG}, {ZBE_EOL}, {ZBE_YANK}}, "fgabcde", 7},
        Case{"exchange mark", "abcdef", 4, {{ZBE_XPMARK}}, "abcdef", 0}));

TEST(LineEditorMark, KillRegionFromTheMark)
{
    ZBEditLine edit;
    ZBSetupEdit(edit, "abcdefg", 0, 20);
    edit.cursor = 2;
    ZBDoEditAction(edit, ZBKey(0), ZBE_SETMARK, false);
    edit.cursor = 5;
    ZBDoEditAction(edit, ZBKey(0), ZBE_KILLREG, false);
    EXPECT_EQ(edit.buffer, "abfg");
    EXPECT_EQ(edit.cursor, 2);
    // An inactive mark is stored as the complement of its position, so ~2 is -3. This keeps the
    // position and lets even 0 be marked inactive.
    EXPECT_EQ(edit.mark, ~2);
    // The kill buffer is not part of the edit line, so text killed in one line stays available
    // outside it.
    EXPECT_EQ(ZBEditKillBuffer(), "cde");
    // Deleting before an inactive mark moves it with the text.
    edit.cursor = 1;
    ZBDoEditAction(edit, ZBKey(0), ZBE_DELP, false);
    EXPECT_EQ(edit.mark, ~1);
}

TEST(LineEditorResults, CallersActionsAndEdges)
{
    ZBEditLine edit;
    ZBSetupEdit(edit, "ab", 0, 20);
    edit.cursor = 0;
    // At the left edge this action returns the negated key so that the caller can act on it, while
    // plain ZBE_BACK stays put and returns 0. ZBE_FORW_RL does the same at the right edge.
    EXPECT_EQ(ZBDoEditAction(edit, ZBKey('x'), ZBE_BACK_LL, false), -'x');
    EXPECT_EQ(ZBDoEditAction(edit, ZBKey('x'), ZBE_BACK, false), 0);
    edit.cursor = 2;
    EXPECT_EQ(ZBDoEditAction(edit, ZBKey('y'), ZBE_FORW_RL, false), -'y');
    EXPECT_EQ(ZBDoEditAction(edit, ZBKey('\r'), ZBE_ENTER, false), '\r');
    EXPECT_EQ(ZBDoEditAction(edit, ZBKey('q'), ZBE_PASS, false), 'q');
    // An action number the editor does not know hands the key back, just as ZBE_PASS does.
    EXPECT_EQ(ZBDoEditAction(edit, ZBKey('q'), 99, false), 'q');
    EXPECT_EQ(ZBDoEditAction(edit, ZBKey('q'), ZBE_TPOS, false), 0);
    ZBEditLine one;
    ZBSetupEdit(one, "a", 0, 20);
    // One character cannot be transposed, so the key is returned unhandled; with two characters
    // the result is 0.
    EXPECT_EQ(ZBDoEditAction(one, ZBKey('t'), ZBE_TPOS, false), 't');
}

TEST(LineEditorLimits, MaximumLengthIsOnlyALimit)
{
    ZBEditLine full;
    ZBSetupEdit(full, "abcde", 5, 20);
    EXPECT_FALSE(ZBEditInsert(full, "x", false));
    EXPECT_EQ(full.buffer, "abcde");
    ZBEditLine paste;
    ZBSetupEdit(paste, "abc", 5, 20);
    // Two bytes of room remain, so "xy" goes in and "z" is dropped. The result is true as soon as
    // something was inserted.
    EXPECT_TRUE(ZBEditInsert(paste, "xyz", false));
    EXPECT_EQ(paste.buffer, "abcxy");
    ZBEditLine open;
    ZBSetupEdit(open, "", 0, 20);
    EXPECT_TRUE(ZBEditInsert(open, std::string(500, 'p'), false));
    EXPECT_EQ(open.length(), 500);
    // A huge maximum reserves nothing; a negative one means no limit.
    ZBEditLine huge;
    ZBSetupEdit(huge, "abc", 2147483647, 20);
    EXPECT_LT(huge.buffer.capacity(), 1000u);
    EXPECT_TRUE(ZBEditInsert(huge, "def", false));
    ZBEditLine negative;
    ZBSetupEdit(negative, "abc", -5, 20);
    EXPECT_TRUE(ZBEditInsert(negative, std::string(100, 'n'), false));
    EXPECT_EQ(negative.length(), 103);
}

class Utf8Editing : public testing::Test {
protected:
    void SetUp() override
    {
        UCRegisterAllCharsets();
        // The character set is a global setting, so it is kept here and put back in TearDown;
        // otherwise later tests would run in UTF-8.
        saved = setting::character_set;
        setting::character_set = UCGetZBhndl_byMIME("utf-8");
        ZBInitEditKeymaps();
    }
    void TearDown() override { setting::character_set = saved; }
    int saved = 0;
};

TEST_F(Utf8Editing, CursorAndDeletionStepOverWholeCharacters)
{
    ZBEditLine edit;
    // The characters take 1, 2 and 3 bytes, so the cursor starts at 6. One step back lands on 3,
    // and deleting the two-byte character before it leaves the cursor at 1.
    ZBSetupEdit(edit, "a\xc3\xa9\xe4\xb8\xad", 0, 20);
    ZBDoEditAction(edit, ZBKey(0), ZBE_BACK, false);
    EXPECT_EQ(edit.cursor, 3);
    ZBDoEditAction(edit, ZBKey(0), ZBE_DELP, false);
    EXPECT_EQ(edit.buffer, "a\xe4\xb8\xad");
    EXPECT_EQ(edit.cursor, 1);
    ZBDoEditAction(edit, ZBKey(0), ZBE_DELN, false);
    EXPECT_EQ(edit.buffer, "a");
}

TEST_F(Utf8Editing, LimitsDropWholeCharacters)
{
    ZBEditLine edit;
    ZBSetupEdit(edit, "ab", 4, 20);
    // Two bytes are free but the character needs three, so nothing is inserted.
    EXPECT_FALSE(ZBEditInsert(edit, "\xe4\xb8\xad", false));
    EXPECT_EQ(edit.buffer, "ab");
    // One of the two characters fills the limit of 4 bytes exactly and the other is dropped whole.
    EXPECT_TRUE(ZBEditInsert(edit, "\xc3\xa9\xc3\xa9", false));
    EXPECT_EQ(edit.buffer, "ab\xc3\xa9");
    // Typed one byte at a time, a character that does not fit leaves no lead byte behind.
    ZBEditLine typed;
    ZBSetupEdit(typed, "abc", 4, 20);
    ZBDoEditAction(typed, ZBKey(0xc3), ZBE_CHAR, false);
    ZBDoEditAction(typed, ZBKey(0xa9), ZBE_CHAR, false);
    EXPECT_EQ(typed.buffer, "abc");
    ZBEditLine cut;
    // Cutting after 3 bytes would leave the lead byte 0xc3 alone, so the text is cut back to 2.
    ZBSetupEdit(cut, "ab\xc3\xa9", 3, 20);
    EXPECT_EQ(cut.buffer, "ab");
}

TEST_F(Utf8Editing, WideCharactersPanByColumns)
{
    ZBEditLine edit;
    std::string wide;
    for (int i = 0; i < 20; ++i)
        wide += "\xe4\xb8\xad";
    ZBSetupEdit(edit, wide, 0, 10);
    ZBEditLayout layout = ZBEditLayoutOf(edit);
    // The text is 60 bytes and 40 columns long. The pan is a byte offset, and a multiple of 3
    // means the view starts at a whole character.
    EXPECT_EQ(layout.pan % 3, 0);
    EXPECT_TRUE(layout.leftArrow);
}

TEST(LineEditorLayout, PansAroundTheCursor)
{
    ZBEditLine edit;
    std::string text;
    for (int i = 0; i < 40; ++i)
        text += static_cast<char>('a' + i % 26);
    ZBSetupEdit(edit, text, 0, 20);
    // The widths tried in this test, 20, 60 and 4, give margins of 5, 10 and 1, which fits a
    // quarter of the width held to 10.
    EXPECT_EQ(edit.margin, 5);
    EXPECT_TRUE(edit.arrows);
    ZBEditLayout end = ZBEditLayoutOf(edit);
    // With the cursor at 40, a width of 20 and a margin of 5, the view starts at 40 - 20 + 5 = 25.
    EXPECT_EQ(end.pan, 25);
    EXPECT_TRUE(end.leftArrow);
    EXPECT_FALSE(end.rightArrow);
    // The layout is returned, not stored, so the pan is copied in by hand to make the next layout
    // start from a scrolled view.
    edit.pan = end.pan;
    ZBDoEditAction(edit, ZBKey(0), ZBE_BOL, false);
    ZBEditLayout start = ZBEditLayoutOf(edit);
    EXPECT_EQ(start.pan, 0);
    EXPECT_FALSE(start.leftArrow);
    EXPECT_TRUE(start.rightArrow);
    // The right arrow takes one of the 20 columns.
    EXPECT_EQ(start.shownBytes, 19);

    ZBEditLine wide;
    ZBSetupEdit(wide, std::string(100, 'w'), 0, 60);
    EXPECT_EQ(wide.margin, 10);
    ZBEditLine narrow;
    ZBSetupEdit(narrow, std::string(10, 'n'), 0, 4);
    EXPECT_EQ(narrow.margin, 1);
    EXPECT_FALSE(narrow.arrows);
}

TEST(LineEditorSetText, OnlyInsertedBytesAreKept)
{
    ZBInitEditKeymaps();
    ZBEditLine edit;
    ZBSetupEdit(edit, "old", 0, 20);
    // The tab is not accepted as text and vanishes, while the byte 0xe9 is kept.
    ZBEditSetText(edit, "a\tb\xe9");
    EXPECT_EQ(edit.buffer, "ab\xe9");
}

} // namespace
