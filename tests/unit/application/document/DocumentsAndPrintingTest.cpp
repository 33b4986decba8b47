#include "Layout.h"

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
    HTuncache();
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
