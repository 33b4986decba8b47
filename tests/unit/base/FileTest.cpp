#include "base/File.h"

#include <csignal>
#include <filesystem>
#include <gmock/gmock.h>
#include <sys/resource.h>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

class ReplaceFile : public testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/zorbel-file-XXXXXX";
        root = mkdtemp(pattern);
        path = (root / "saved").string();
        ASSERT_TRUE(ZBReplaceFile(path, "old contents\n"));
    }
    void TearDown() override { fs::remove_all(root); }

    /// The names in the directory: a replacement leaves nothing of its own beside the file.
    std::vector<std::string> names() const
    {
        std::vector<std::string> found;
        for (const fs::directory_entry &entry : fs::directory_iterator(root))
            found.push_back(entry.path().filename().string());
        return found;
    }

    fs::path root;
    std::string path;
};

TEST_F(ReplaceFile, ReplacesWholeAndKeepsTheOldFileWhenTheNewCannotBeWritten)
{
    ASSERT_TRUE(ZBReplaceFile(path, "new contents\n"));
    EXPECT_EQ(readWholeFile(path), "new contents\n");
    EXPECT_EQ(fs::status(path).permissions(), fs::perms::owner_read | fs::perms::owner_write);

    // A file-size limit fails the write part of the way, as a full disk does.
    struct rlimit kept;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &kept), 0);
    struct rlimit small = kept;
    small.rlim_cur = 1000;
    auto handler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    errno = 0;
    bool replaced = ZBReplaceFile(path, std::string(5000, 'x'));
    int error = errno;
    setrlimit(RLIMIT_FSIZE, &kept);
    std::signal(SIGXFSZ, handler);
    EXPECT_FALSE(replaced) << "a failure is not reported as success";
    EXPECT_EQ(error, EFBIG);
    EXPECT_EQ(readWholeFile(path), "new contents\n");
    EXPECT_THAT(names(), testing::ElementsAre("saved"));

    // A file in a directory that is not there, or one that is a directory, stays what it was.
    EXPECT_FALSE(ZBReplaceFile((root / "no" / "file").string(), "x"));
    fs::create_directory(root / "directory");
    EXPECT_FALSE(ZBReplaceFile((root / "directory").string(), "x"));
    EXPECT_TRUE(fs::is_directory(root / "directory"));
}

} // namespace
