#include "Layout.h"

#include <new>
#include <vector>

namespace {

std::string printed(bool is_email, bool is_reply)
{
    return captured([=](std::FILE *file) { HText_printToFile(ZBCurrentText(), file, is_email, is_reply); });
}

std::string crawled()
{
    return captured([](std::FILE *file) { HText_dumpForCrawl(file, "http://a.test/", "A title"); });
}

} // namespace

TEST_F(Layout, APreformattedLineBrokenInteractivelyIsJoinedInDumps)
{
    setting::dont_wrap_pre = true;
    style.word_wrap = false;
    style.free_format = false;
    HText_addString(text, "0123456789012345678901234");
    HText_endAppend(text);
    setting::dont_wrap_pre = false;
    ASSERT_EQ(text->Lines, 1);
    EXPECT_EQ(text->lines[1]->data[0], LY_SOFT_NEWLINE);
    EXPECT_EQ(printed(false, false), "0123456789012345678901234\n");
    setting::nolist = true;
    EXPECT_EQ(crawled(), "THE_URL:http://a.test/\nTHE_TITLE:A title\n0123456789012345678901234\n");
    setting::nolist = false;
}

TEST_F(Layout, MailQuotesFromLinesAndRepliesQuoteEveryLine)
{
    HText_addString(text, "From here\nto there");
    HText_endAppend(text);
    EXPECT_EQ(printed(true, false), ">From here\nto there\n");
    EXPECT_EQ(printed(false, true), ">From here\n>to there\n");
}

TEST_F(Layout, BoldAndUnderlineOverstrikeInDumps)
{
    setting::with_backspaces = true;
    HText_addString(text, "\x05"
                          "b\x06 \x03u\x04");
    HText_endAppend(text);
    EXPECT_EQ(printed(false, false), "b\bb _\bu\n");
    EXPECT_EQ(printed(true, false), "b u\n");
    setting::with_backspaces = false;
}

TEST_F(Layout, TrailingBlankLinesAreTrimmed)
{
    HText_addString(text, "text\n\n\n");
    EXPECT_EQ(dump(), "text\n");
}

TEST_F(Layout, TheLoadedListKeepsItsLimitAndFreesTheOldest)
{
    setting::default_cache_size = 1; // counts as 2
    HText *second = HText_New(nullptr);
    HText *third = HText_New(nullptr);
    EXPECT_EQ(HText_loadedTexts().count(), 2u);
    EXPECT_EQ(HText_loadedTexts().objectAt(0), third);
    EXPECT_EQ(HText_loadedTexts().objectAt(1), second);
    HText_select(second);
    EXPECT_EQ(ZBCurrentText(), second);
    EXPECT_EQ(HText_loadedTexts().objectAt(0), second);
    HTuncache(LoadRequest{});
    EXPECT_EQ(ZBCurrentText(), nullptr);
    EXPECT_EQ(HText_loadedTexts().count(), 1u);
    setting::default_cache_size = 10;
    text = nullptr;
}

TEST(Pool, RoundsBlocksAndStartsAPageWhenOneIsFull)
{
    HTextPool pool;
    pool.allocate(0);
    EXPECT_EQ(pool.usedCells(), 2u);
    pool.allocate(13);
    EXPECT_EQ(pool.usedCells(), 6u);
    pool.allocate(HTextPool::CELLS * 4 - 16); // one cell more than is left
    EXPECT_EQ(pool.pageCount(), 2u);
    EXPECT_STREQ(pool.copy("abc"), "abc");
}

// A document's lines are held as references into its pool: each finds its own line again, across pages, among
// strings and large blocks, and the line buffers keep references of their own.
TEST(Pool, LinesAreFoundAgainByTheirReferences)
{
    HTextPool pool;
    HTLineBuffer buffers[2];
    LineList lines(pool, buffers);
    lines.push_back(buffers[0].reset());
    std::vector<HTLine *> made;
    for (int i = 0; i < 5000; ++i) {
        size_t size = i % 7 == 0 ? 2000 : static_cast<size_t>(i % 40);
        auto *line =
            new (pool.allocateLine(sizeof(HTLine) + size + 1, "test")) HTLine{.size = static_cast<uint16_t>(size)};
        made.push_back(line);
        lines.insert(lines.size() - 1, line);
        pool.copy("a string between lines");
        if (i % 500 == 0)
            pool.allocate(HTextPool::CELLS * 4 / 2);
    }
    ASSERT_EQ(lines.size(), made.size() + 1);
    for (size_t k = 0; k < made.size(); ++k)
        ASSERT_EQ(lines[k], made[k]);
    EXPECT_EQ(lines.back(), reinterpret_cast<HTLine *>(buffers[0].storage));
    lines.push_back(buffers[1].reset());
    lines.erase(lines.size() - 2);
    EXPECT_EQ(lines.back(), reinterpret_cast<HTLine *>(buffers[1].storage));
    lines.set(0, made.back());
    EXPECT_EQ(lines[0], made.back());
    lines.restart(buffers[0].reset());
    EXPECT_EQ(lines.size(), 1u);
}

TEST(SearchQueries, NewestFirstWithoutRepeats)
{
    HTAddSearchQuery("one");
    HTAddSearchQuery("two");
    HTAddSearchQuery("one");
    HTAddSearchQuery("");
    ASSERT_EQ(HTSearchQueries().count(), 2u);
    EXPECT_EQ(HTSearchQueries().objectAt(0), "one");
    EXPECT_EQ(HTSearchQueries().objectAt(1), "two");
    HTFreeSearchQueries();
    EXPECT_TRUE(HTSearchQueries().empty());
}
