#include "base/File.h"

#include <csignal>
#include <filesystem>
#include <gmock/gmock.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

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

TEST_F(ReplaceFile, ReadsWholeFilesOfAnySize)
{
    // A file of known size, one that is empty, and a pipe whose size is not known and outgrows the first guess.
    std::string large(70000, 'a');
    large.back() = 'z';
    ASSERT_TRUE(ZBReplaceFile(path, large));
    std::optional<FileBytes> bytes = readFileBytes(path);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(bytes->view(), large);
    ASSERT_TRUE(ZBReplaceFile(path, ""));
    EXPECT_EQ(readWholeFile(path), "");
    EXPECT_FALSE(readFileBytes((root / "missing").string()));
    EXPECT_FALSE(readFileBytes(root.string())) << "a directory cannot be read";

    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    std::string piped(3 * BUFSIZ + 5, 'p');
    ASSERT_EQ(write(ends[1], piped.data(), piped.size()), static_cast<ssize_t>(piped.size()));
    close(ends[1]);
    FileDescriptor reading(ends[0]);
    bytes = readBytesToEnd(reading);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(bytes->view(), piped);
}

} // namespace
