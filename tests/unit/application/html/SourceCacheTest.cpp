// The source cache in front of the tokenizer: every byte goes on, and a copy of an HTTP page is kept.
#include "application/document/Settings.h"
#include "application/html/CacheThru.h"
#include "application/system/TempFiles.h"
#include "library/access/HTAccess.h"
#include "library/address/HTAnchor.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

/// Collects what reaches it and how it was ended.
struct Collector final : HTStream {
    // The text lives outside the stream, so a test can still read it after the stream has been
    // ended and destroyed.
    std::string &out;
    explicit Collector(std::string &out) : out(out) {}
    std::string_view className() const override { return "collector"; }
    // Both ways of ending leave a marker behind the bytes, so one string comparison checks the
    // content, the ending and that nothing came after it.
    void free() override { out += "|free"; }
    void abort(int) override { out += "|abort"; }
    void put_character(char c) override { out += c; }
    void put_block(std::string_view b) override { out += b; }
};

const HTProtocol http{"http", nullptr};
const HTProtocol ftp{"ftp", nullptr};

class SourceCache : public testing::Test {
protected:
    fs::path root;
    std::string seen;
    HTParentAnchor *anchor = nullptr;

    void SetUp() override
    {
        // mkdtemp writes the final name over the X's in place, which is why the path is first
        // turned into a writable string.
        std::string name = (fs::temp_directory_path() / "zorbel-cache-XXXXXX").string();
        ASSERT_TRUE(mkdtemp(name.data()));
        root = name;
        ZBSetTempDirectory(root.string());
        // The counter outlives the single test, so each test in a process gets an address that no
        // earlier one has used.
        static int serial = 0;
        anchor = HTAnchor_findSimpleAddress("http://example.test/cached" + std::to_string(++serial) + ".html");
        HTAnchor_setProtocol(anchor, &http);
    }
    void TearDown() override
    {
        // The anchor lets go of its copy while the directory still exists. The settings are
        // globals and go back to 0 for the next test.
        HTAnchor_clearSourceCache(anchor);
        setting::source_cache = 0;
        setting::source_cache_for_aborted = 0;
        ZBCleanupTemp();
        fs::remove_all(root);
    }

    /// Sends the page through a new cache stream, ending it normally or by cancelling it.
    void load(std::string_view page, bool cancelled = false)
    {
        seen.clear();
        HTStreamPtr stream = CacheThru_new(anchor, std::make_unique<Collector>(seen));
        // The page is split over the three ways of writing: "<p>page" goes on as "<p>", "p" and
        // "age". A page therefore needs at least four characters.
        stream->put_block(page.substr(0, 3));
        stream->put_character(page[3]);
        stream->put_string(page.substr(4));
        if (cancelled)
            HTStream_abort(stream);
        else
            HTStream_free(stream);
    }

    static std::string contents(std::string_view path)
    {
        // A file that cannot be opened reads as an empty string, so the comparison in the test
        // fails.
        std::ifstream in{std::string(path)};
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

} // namespace

TEST_F(SourceCache, NothingIsCopiedWithoutTheSettingOrForOtherProtocols)
{
    load("<p>page");
    EXPECT_EQ(seen, "<p>page|free");
    EXPECT_TRUE(anchor->source_cache_file.empty());
    // From here the setting is on and the protocol alone keeps the page from being copied.
    setting::source_cache = 1;
    HTAnchor_setProtocol(anchor, &ftp);
    load("<p>page");
    EXPECT_EQ(seen, "<p>page|free");
    EXPECT_TRUE(anchor->source_cache_file.empty());
    EXPECT_TRUE(fs::is_empty(root));
}

TEST_F(SourceCache, AFileCopyReplacesThePreviousOneOnlyAtANormalEnd)
{
    setting::source_cache = 1;
    load("<p>first");
    EXPECT_EQ(seen, "<p>first|free");
    // This is a copy of the name, because the anchor's field is compared with it after later
    // loads.
    std::string first(anchor->source_cache_file.view());
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(fs::path(first).extension(), ".html");
    EXPECT_EQ(contents(first), "<p>first");

    // Cancelled and dropped: the previous copy stays.
    load("<p>partial", true);
    EXPECT_EQ(seen, "<p>partial|abort");
    EXPECT_EQ(anchor->source_cache_file.view(), first);
    EXPECT_EQ(contents(first), "<p>first");

    // Cancelled and kept: the partial source replaces it.
    setting::source_cache_for_aborted = 1;
    load("<p>partial", true);
    std::string kept(anchor->source_cache_file.view());
    // The replacement is a new file under another name, and the old file is deleted.
    EXPECT_NE(kept, first);
    EXPECT_FALSE(fs::exists(first));
    EXPECT_EQ(contents(kept), "<p>partial");
}

TEST_F(SourceCache, AMemoryCopyGoesToTheAnchor)
{
    // The value 2 selects memory: the copy is found in the anchor's chunk and the temporary
    // directory stays empty.
    setting::source_cache = 2;
    load("<p>in memory");
    EXPECT_EQ(seen, "<p>in memory|free");
    ASSERT_TRUE(anchor->source_cache_chunk);
    EXPECT_EQ(anchor->source_cache_chunk->view(), "<p>in memory");
    EXPECT_TRUE(fs::is_empty(root));
}
