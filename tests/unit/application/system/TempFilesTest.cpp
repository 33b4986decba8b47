/*
 * Checks the life of temporary files and the rules for writing over files that exist already.
 * ZBOpenTemp creates and registers a file, the closing calls leave it registered, and ZBRemoveTemp
 * or ZBCleanupTemp deletes it. The tests work on a real directory and look at modes, owners and
 * contents on disk. Some hand a file to another owner with chown, which needs privileges, and stop
 * there if it fails.
 */
#include "application/system/TempFiles.h"
#include "application/system/SafeFiles.h"
#include "base/ScopeGuards.h"
#include "library/Settings.h"
#include "library/protocols/file/Settings.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gmock/gmock.h>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string contentsOf(const fs::path &path)
{
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeFile(const fs::path &path, std::string_view text) { std::ofstream(path) << text; }

/// A fresh directory of the test's own, removed at its end.
class TempFiles : public testing::Test {
protected:
    void SetUp() override
    {
        std::string name = (fs::temp_directory_path() / "zorbel-test-XXXXXX").string();
        ASSERT_TRUE(mkdtemp(name.data()));
        root = name;
        // Must come after mkdtemp, as the directory has to exist under its final name.
        ZBSetTempDirectory(root.string());
    }
    void TearDown() override
    {
        // The register is global, so it is emptied after each test, before the directory goes
        // away.
        ZBCleanupTemp();
        fs::remove_all(root);
    }

    fs::path root;
};

} // namespace

TEST_F(TempFiles, OwnDirectoryIsUsedAsItIsAndCleanupRemovesEveryFile)
{
    std::string text, bytes;
    std::FILE *stream = ZBOpenTemp(text, ".html", "w");
    ASSERT_TRUE(stream);
    ASSERT_TRUE(ZBOpenTemp(bytes, ".bin", "b"));
    // mkdtemp made the directory for its owner alone, so the files go straight into it with no
    // directory between.
    EXPECT_EQ(fs::path(text).parent_path(), root);
    EXPECT_THAT(fs::path(text).filename().string(), testing::MatchesRegex("Z[0-9]+-[0-9]+TMP\\.html"));
    EXPECT_NE(text, bytes);
    EXPECT_EQ(fs::status(text).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    std::fputs("<p>hi", stream);
    ZBCloseTempFP(stream);
    EXPECT_EQ(contentsOf(text), "<p>hi");
    EXPECT_TRUE(ZBIsTempFile(text)) << "a closed file stays registered";
    ZBCleanupTemp();
    // The second stream was never closed here, and cleanup removes its file as well.
    EXPECT_FALSE(fs::exists(text) || fs::exists(bytes));
    // Cleanup takes away only what the program made: this directory was there before, unlike the
    // private one in the next test.
    EXPECT_TRUE(fs::exists(root));
}

TEST_F(TempFiles, SharedDirectoryGetsAPrivateSubdirectory)
{
    // Open to everybody and sticky, as /tmp usually is. Files now go into a subdirectory that only
    // the owner can enter.
    fs::permissions(root, fs::perms::all | fs::perms::sticky_bit);
    std::string path;
    ASSERT_TRUE(ZBOpenTemp(path, ".txt", "a"));
    fs::path subdirectory = fs::path(path).parent_path();
    EXPECT_EQ(subdirectory.parent_path(), root);
    EXPECT_THAT(subdirectory.filename().string(), testing::MatchesRegex("zorbel.........."));
    EXPECT_EQ(fs::status(subdirectory).permissions(), fs::perms::owner_all);
    ZBCleanupTemp();
    EXPECT_FALSE(fs::exists(subdirectory));
}

TEST_F(TempFiles, ABadModeOrAPathTooLongCreatesNothing)
{
    std::string path;
    // "r" is refused, since a new file has nothing to read.
    EXPECT_FALSE(ZBOpenTemp(path, ".x", "r"));
    fs::path deep = root / std::string(230, 'd');
    fs::create_directory(deep);
    ZBSetTempDirectory(deep.string());
    // Neither the directory's 230 characters nor the file's name is too long by itself. The path
    // as a whole, beyond 260, is refused before anything is created.
    EXPECT_FALSE(ZBOpenTemp(path, std::string(30, 's'), "w"));
    EXPECT_TRUE(fs::is_empty(deep));
}

TEST_F(TempFiles, NamesNeverRepeatNorRunOut)
{
    // More names than the random numbers can give: every one is new, and none replaces a live file.
    std::set<std::string> names;
    for (int i = 0; i < 10050; ++i) {
        std::string path;
        ASSERT_TRUE(ZBMakeTempName(path, root.string() + "/", ""));
        // insert reports false for a name seen before, so the test stops at the first repeat and
        // prints it.
        ASSERT_TRUE(names.insert(path).second) << path;
    }
}

TEST_F(TempFiles, RewriteReusesOwnFileAndAvoidsAReplacedOne)
{
    std::string path;
    std::FILE *stream = ZBOpenTemp(path, ".html", "w");
    std::fputs("old text", stream);
    // Closes by name instead of by stream; the file stays and can be rewritten.
    ZBCloseTemp(path);
    std::string same = path;
    stream = ZBOpenTempRewrite(same, ".html", "w");
    ASSERT_TRUE(stream);
    EXPECT_EQ(same, path);
    std::fputs("new", stream);
    ZBCloseTempFP(stream);
    // The old text was longer, so anything left of it would show: the file is emptied before it is
    // written.
    EXPECT_EQ(contentsOf(path), "new");

    // Someone swaps the file for a link to a file that is not ours.
    fs::path foreign = root / "foreign";
    writeFile(foreign, "theirs");
    ASSERT_EQ(chown(foreign.c_str(), 12345, 12345), 0);
    fs::remove(path);
    fs::create_symlink(foreign, path);
    std::string rewritten = path;
    stream = ZBOpenTempRewrite(rewritten, ".html", "w");
    // Following the link would empty the other owner's file. A new name is used instead, and the
    // caller learns of it through the argument.
    ASSERT_TRUE(stream);
    EXPECT_NE(rewritten, path);
    ZBCloseTempFP(stream);
    EXPECT_EQ(contentsOf(foreign), "theirs");
}

TEST_F(TempFiles, RemoveAndRename)
{
    std::string path;
    ZBOpenTemp(path, "", "w");
    std::string renamed = path + ".moved";
    fs::rename(path, renamed);
    // The register goes by name. After a rename elsewhere it must be told, or neither name could
    // be removed: the old one is gone and the new one unknown.
    ZBRenamedTemp(path, renamed);
    EXPECT_EQ(ZBRemoveTemp(path), -1);
    EXPECT_EQ(ZBRemoveTemp(renamed), 0);
    EXPECT_FALSE(fs::exists(renamed));
    EXPECT_EQ(ZBRemoveTemp(""), -1);
    fs::path stranger = root / "stranger";
    writeFile(stranger, "x");
    EXPECT_EQ(ZBRemoveTemp(stranger.string()), -1);
    EXPECT_TRUE(fs::exists(stranger)) << "an unregistered file is left alone";

    std::string remembered = stranger.string(), reused;
    // Takes over a remembered name: the file is deleted, the name moves to the first argument and
    // the second is emptied. The second call therefore finds nothing to take and returns false.
    EXPECT_TRUE(ZBReuseTempName(reused, remembered));
    EXPECT_EQ(reused, stranger.string());
    EXPECT_TRUE(remembered.empty());
    EXPECT_FALSE(fs::exists(stranger));
    EXPECT_FALSE(ZBReuseTempName(reused, remembered));
}

TEST_F(TempFiles, SafeOpenReplacesOnlyTheUsersOwnFile)
{
    fs::path own = root / "own", theirs = root / "theirs";
    writeFile(own, "old");
    writeFile(theirs, "keep");
    // A process that may do this could usually write the file anyway, so the refusals below come
    // from the check of the owner and not from the system.
    ASSERT_EQ(chown(theirs.c_str(), 12345, 12345), 0);

    File file = ZBOpenNewFile(own.string());
    ASSERT_TRUE(file);
    std::fputs("new", file.get());
    // Text may still sit in the buffer until the close, so its result tells whether everything was
    // written.
    EXPECT_TRUE(file.close());
    EXPECT_EQ(contentsOf(own), "new");

    EXPECT_FALSE(ZBOpenNewFile(theirs.string()));
    EXPECT_FALSE(ZBOpenAppendFile(theirs.string()));
    EXPECT_EQ(contentsOf(theirs), "keep");

    fs::path link = root / "link";
    fs::create_symlink(theirs, link);
    // A link is judged by the file it leads to: this one leads to another owner's file, while
    // link-to-own passes.
    EXPECT_FALSE(IsOurFile(link.string()));
    EXPECT_FALSE(ZBOpenNewFile(link.string()));
    EXPECT_EQ(contentsOf(theirs), "keep");

    fs::path linkToOwn = root / "link-to-own";
    fs::create_symlink(own, linkToOwn);
    EXPECT_TRUE(IsOurFile(linkToOwn.string()));
    // Ownership is not enough: once the group may write the file, it no longer counts as the
    // user's own.
    fs::permissions(own, fs::perms::group_write, fs::perm_options::add);
    EXPECT_FALSE(IsOurFile(own.string())) << "others may write it";
    EXPECT_FALSE(IsOurFile("~/own"));
}

TEST_F(TempFiles, ProbingForAWritableNameLeavesAnExistingFileAlone)
{
    fs::path existing = root / "existing";
    writeFile(existing, "precious");
    fs::permissions(existing, fs::perms::none);
    // A privileged user may write even a file without permissions, so the expected answer comes
    // from access and is not fixed.
    EXPECT_EQ(ZBCanCreateFile(existing.string()), access(existing.c_str(), W_OK) == 0);
    // The eight bytes of "precious" show that the probe did not empty the file.
    EXPECT_EQ(fs::file_size(existing), 8u);

    fs::path fresh = root / "fresh";
    EXPECT_TRUE(ZBCanCreateFile(fresh.string()));
    // A probe that creates the file to find out must remove it again.
    EXPECT_FALSE(fs::exists(fresh));
    EXPECT_FALSE(ZBCanCreateFile((root / "missing" / "file").string()));
}

TEST_F(TempFiles, RelaxingTheModeOfASavedFile)
{
    fs::path saved = root / "saved";
    writeFile(saved, "x");
    fs::permissions(saved, fs::perms::owner_read | fs::perms::owner_write);
    // With this mask the usual mode 0666 becomes 0644, which the test expects in place of 0600.
    // The mask holds for the whole process, so the old one is put back at once.
    mode_t mask = umask(022);
    ZBRelaxFileMode(saved.string());
    umask(mask);
    EXPECT_EQ(fs::status(saved).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
}

TEST_F(TempFiles, ValidatingASaveTarget)
{
    // Questions get the batch run's answer: nobody is at the keyboard here.
    ScopedValue batch(setting::ZBDumpMode, true);
    fs::path existing = root / "existing.html";
    writeFile(existing, "x");
    // A command is no file, so there is nothing to overwrite and no question.
    EXPECT_EQ(ZBValidateOutput("|lpr"), ZBAnswer::Yes);
    EXPECT_EQ(ZBValidateOutput((root / ".profile").string()), ZBAnswer::No);
    {
        // Shown dot files may be written unless the dotfiles restriction forbids them.
        ScopedValue shown(setting::show_dotfiles, true);
        ScopedValue allowed(setting::no_dot_files, false);
        // The two settings above would let the dot file through, so the answer No comes from the
        // restriction.
        ScopedValue restricted(restriction::dotfiles, true);
        EXPECT_EQ(ZBValidateOutput((root / ".profile").string()), ZBAnswer::No);
    }
    EXPECT_EQ(ZBValidateOutput((root / "new.html").string()), ZBAnswer::Yes);
    EXPECT_EQ(ZBValidateOutput(existing.string()), ZBAnswer::No) << "without a screen the answer is no";
    EXPECT_EQ(contentsOf(existing), "x");
    // Agreeing to a new name does not create the file.
    EXPECT_FALSE(fs::exists(root / "new.html"));

    fs::path unreadable = root / "unreadable.html";
    writeFile(unreadable, "y");
    // Leaves the owner only the right to write, so that a test of existence by reading would miss
    // the file for an ordinary user.
    fs::permissions(unreadable, fs::perms::owner_write);
    EXPECT_EQ(ZBValidateOutput(unreadable.string()), ZBAnswer::No) << "an unreadable file exists all the same";
    // Reading is allowed again so that the contents can be compared.
    fs::permissions(unreadable, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(contentsOf(unreadable), "y");
}
