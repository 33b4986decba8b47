#include "application/features/jump/JumpFiles.h"

#include "base/HTString.h"

#include <gtest/gtest.h>

TEST(JumpFiles, EntriesAreReadAcrossLinesSkippingCommentsAndSortedIgnoringCase)
{
    std::vector<ZBJumpEntry> entries = ZBParseJumpEntries("<!-- <dt>no<dd><a href=\"comment\">x</a> -->\n"
                                                          "<dl>\n"
                                                          "<dt>Zed<dd><a href=\"http://z.test/\">z</a>\n"
                                                          "<DT>a<DD><A HREF=\"x\">x</a>\n"
                                                          "<dt>multi\n<dd>\n<a href=\"m?q=%s\">m</a>\n"
                                                          "</dl>\n");
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].shortcut, "a");
    EXPECT_EQ(entries[0].address, "x");
    EXPECT_EQ(entries[1].shortcut, "multi\n");
    EXPECT_EQ(entries[2].shortcut, "Zed");
    EXPECT_EQ(entries[2].address, "http://z.test/");
}

TEST(JumpFiles, ReadingStopsAtAnEntryThatLacksAPart)
{
    std::vector<ZBJumpEntry> entries = ZBParseJumpEntries("<dt>one<dd><a href=\"1\">1</a>\n"
                                                          "<dt>two<dd><a href=\"never closed\n");
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].shortcut, "one");
    // The last entry counts without a line end after it.
    EXPECT_EQ(ZBParseJumpEntries("<dt>a<dd><a href=\"x\">x</a>").size(), 1u);
}

TEST(JumpFiles, ShortcutsAreFoundInAnyCaseEvenFromAnUnsortedFile)
{
    std::vector<ZBJumpEntry> entries = ZBParseJumpEntries("<dt>w<dd><a href=\"W\">w</a>\n"
                                                          "<dt>b<dd><a href=\"B\">b</a>\n"
                                                          "<dt>M<dd><a href=\"M\">m</a>\n"
                                                          "<dt>a<dd><a href=\"A\">a</a>\n");
    for (std::string_view shortcut : {"w", "B", "m", "A"}) {
        const ZBJumpEntry *found = ZBFindShortcut(entries, shortcut);
        ASSERT_TRUE(found) << shortcut;
        EXPECT_TRUE(equalsNoCase(found->address, shortcut)) << shortcut;
    }
    EXPECT_FALSE(ZBFindShortcut(entries, "c"));
    EXPECT_FALSE(ZBFindShortcut({}, "a"));
}

TEST(JumpFiles, AShortcutTypedAgainMovesToTheHeadOfTheRecallList)
{
    HTList<std::string> recall;
    ZBJumpRemember(recall, "one");
    ZBJumpRemember(recall, "two");
    ZBJumpRemember(recall, "one");
    ASSERT_EQ(recall.count(), 2u);
    EXPECT_EQ(recall.objectAt(0), "one");
    EXPECT_EQ(recall.objectAt(1), "two");
}

TEST(JumpFiles, ConfigurationLinesNeedAPath)
{
    EXPECT_FALSE(ZBJumpInit("JUMPFILE:", ""));
    EXPECT_TRUE(ZBJumpInit("JUMPFILE:", "/nowhere/jumps.html"));
    EXPECT_TRUE(ZBHaveJumpFile());
    EXPECT_EQ(ZBJumpFilePath(), "/nowhere/jumps.html");
    // A second default replaces the path of the first.
    EXPECT_TRUE(ZBJumpInit("JUMPFILE:", "/elsewhere/jumps.html"));
    EXPECT_EQ(ZBJumpFilePath(), "/elsewhere/jumps.html");
}
