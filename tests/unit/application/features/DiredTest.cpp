// The directory editor's pure parts, and its archive commands run by a real shell on names that a shell would
// otherwise take apart.
#include "application/features/dired/Dired.h"
#include "library/protocols/file/HTFile.h"
#include "tests/unit/PrivateDirectory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

struct ExpandCase {
    const char *format;
    const char *expected;
};

class DiredExpand : public testing::TestWithParam<ExpandCase> {};

TEST_P(DiredExpand, FillsInTheSelection)
{
    ZBDiredClearTags();
    ZBDiredToggleTag("file://localhost/d/one");
    ZBDiredToggleTag("file://localhost/d/two");
    EXPECT_EQ(ZBDiredExpand(GetParam().format, "d/x y", "d", false), GetParam().expected);
    ZBDiredClearTags();
}

INSTANTIATE_TEST_SUITE_P(Markers, DiredExpand,
                         testing::Values(ExpandCase{"ZORBELDIRED://MODIFY_NAME%p", "ZORBELDIRED://MODIFY_NAME/d/x y"},
                                         ExpandCase{"%d|%f", "/d|x y"}, ExpandCase{"100%%", "100%"},
                                         ExpandCase{"%z%", "%z%"},
                                         ExpandCase{"%t", "file://localhost/d/two file://localhost/d/one "},
                                         ExpandCase{"%l", "two one "}));

TEST(DiredExpandLimit, ALongActionIsRefusedAndALongTextCut)
{
    std::string path(3000, 'p');
    EXPECT_EQ(ZBDiredExpand("%p", path, "/", true), "");
    EXPECT_EQ(ZBDiredExpand("%p", path, "/", false).size(), ZBDiredExpandLimit - 1);
}

TEST(DiredMenu, ConfiguredLinesReplaceTheBuiltInMenu)
{
    size_t builtIn = ZBDiredMenuItems().size();
    EXPECT_EQ(builtIn, 27u);
    add_menu_item("file:.gz:Look:(inside):ZORBELDIRED://X%p");
    add_menu_item("dir:only:three");
    ASSERT_EQ(ZBDiredMenuItems().size(), 1u);
    const ZBDiredMenuItem &item = ZBDiredMenuItems().front();
    EXPECT_EQ(item.type, ZBDiredMenuItem::File);
    EXPECT_EQ(item.suffix, ".gz");
    EXPECT_EQ(item.action, "ZORBELDIRED://X%p");
    // The first four colons separate the fields: the action keeps its own.
    EXPECT_EQ(ZBParseDiredMenuItem("TAG::a:b:c:d")->action, "c:d");
    EXPECT_EQ(ZBParseDiredMenuItem("other:::x:y")->type, ZBDiredMenuItem::Any);
    ZBDiredFreeMenu();
    EXPECT_EQ(ZBDiredMenuItems().size(), builtIn);
}

TEST(DiredPermissions, TheQueryNamesTheNewMode)
{
    EXPECT_EQ(ZBPermissionsFromQuery("mode=IRUSR&mode=IWUSR&mode=IRGRP", 0777, false), 0640u);
    EXPECT_EQ(ZBPermissionsFromQuery("", 04755, false), 0u);
    EXPECT_EQ(ZBPermissionsFromQuery("mode=IRUSR&mode=BAD", 0, false), std::nullopt);
    EXPECT_EQ(ZBPermissionsFromQuery("user=IRUSR", 0, false), std::nullopt);
}

TEST(DiredPermissions, WithoutExecuteChangesAFileKeepsItsExecuteBits)
{
    // Execute items are ignored, and the bits that were set stay set.
    EXPECT_EQ(ZBPermissionsFromQuery("mode=IRUSR&mode=IXOTH", 0751, true), 0511u);
    EXPECT_EQ(ZBPermissionsFromQuery("mode=IRUSR&mode=IXUSR", 0644, true), 0400u);
}

TEST(DiredParent, IsThePathUpToItsLastSlash)
{
    EXPECT_EQ(dired_parent_dir("/a/b/c"), "/a/b");
    EXPECT_EQ(dired_parent_dir("/a"), "/");
    EXPECT_EQ(dired_parent_dir("a"), "a");
}

TEST(DiredArchive, EachActionNeedsItsPrograms)
{
    HTSetProgramPath(ppTAR, "");
    std::optional<ZBArchiveCommand> command = ZBDiredArchiveCommand("TAR_GZ", "/d/x");
    ASSERT_TRUE(command);
    EXPECT_EQ(command->missing, "tar_path");
    EXPECT_FALSE(ZBDiredArchiveCommand("NOT_AN_ACTION", "/d/x"));
    HTInitProgramPaths();
}

TEST(DiredArchive, ACommandThatCannotChangeDirectoryDoesNothing)
{
    std::optional<ZBArchiveCommand> command = ZBDiredArchiveCommand("UNTAR", "/no/such/directory/a.tar");
    ASSERT_TRUE(command);
    EXPECT_EQ(command->command.rfind("cd /no/such/directory && ", 0), 0u) << command->command;
}

/// Names that a shell would split, expand or run, or that a program would take for an option.
const char *const awkwardNames[] = {"a b", "it's", "$(touch pwned)", "[x]*", "-rf", "\"q\""};

class DiredArchiveRun : public testing::TestWithParam<const char *> {};

TEST_P(DiredArchiveRun, PacksAndUnpacksTheNameAsOneWord)
{
    if (!fs::exists("/usr/bin/tar") || !fs::exists("/usr/bin/gzip"))
        GTEST_SKIP() << "tar and gzip are needed";
    HTInitProgramPaths();
    fs::path base = privateDir() / ("archive-" + std::to_string(std::hash<std::string>{}(GetParam())));
    fs::remove_all(base);
    fs::path item = base / GetParam();
    fs::create_directories(item);
    std::ofstream(item / "inside") << "content\n";
    auto run = [](std::string_view action, const fs::path &path) {
        std::optional<ZBArchiveCommand> archive = ZBDiredArchiveCommand(action, path.string());
        EXPECT_TRUE(archive && archive->missing.empty());
        return std::system(archive->command.c_str());
    };
    ASSERT_EQ(run("TAR_GZ", item), 0);
    fs::path packed = base / (std::string(GetParam()) + ".tar.gz");
    ASSERT_TRUE(fs::exists(packed));
    fs::remove_all(item);
    ASSERT_EQ(run("UNTAR_GZ", packed), 0);
    EXPECT_TRUE(fs::exists(item / "inside"));
    ASSERT_EQ(run("GZIP", item / "inside"), 0);
    EXPECT_TRUE(fs::exists(item / "inside.gz"));
    ASSERT_EQ(run("UNGZIP", item / "inside.gz"), 0);
    EXPECT_TRUE(fs::exists(item / "inside"));
    ASSERT_EQ(run("TAR", item), 0);
    fs::path tarred = base / (std::string(GetParam()) + ".tar");
    ASSERT_TRUE(fs::exists(tarred));
    fs::remove_all(item);
    ASSERT_EQ(run("UNTAR", tarred), 0);
    EXPECT_TRUE(fs::exists(item / "inside"));
    // Nothing else appeared: no word of a name was run or expanded.
    size_t entries = 0;
    for (const fs::directory_entry &entry : fs::directory_iterator(base))
        entries += entry.path().filename() != "pwned";
    EXPECT_FALSE(fs::exists(base / "pwned"));
    EXPECT_FALSE(fs::exists(fs::current_path() / "pwned"));
    EXPECT_EQ(entries, 3u);
}

INSTANTIATE_TEST_SUITE_P(Names, DiredArchiveRun, testing::ValuesIn(awkwardNames));

} // namespace
