// A page of a document: the title row's layout, the scroll bar's thumb, the screen links a page lists, and the
// lookups that move between lines and links.
#include "application/document/GridText.h"
#include "application/terminal/Curses.h"
#include "application/terminal/ScreenLinks.h"
#include "application/view/Lookups.h"
#include "application/view/PageDisplay.h"

#include "../document/Layout.h"

#include <gtest/gtest.h>

namespace {

TEST(TitleRow, PageIndicator)
{
    struct Case {
        int top, lines, rows;
        const char *text;
    } cases[] = {
        {0, 95, 20, " (p1 of 5)"},  {75, 95, 20, " (p4 of 5)"}, {80, 95, 20, " (p5 of 5)"},
        {0, 20, 20, " (p1 of 2)"},  {0, 10, 20, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ZBPageIndicator(c.top, c.lines, c.rows, 80), c.text) << c.top << " " << c.lines;
    EXPECT_EQ(ZBPageIndicator(0, 95, 20, 9), "");
}

TEST(TitleRow, LongTitleEndsInDotsBeforeTheIndicator)
{
    ZBTitlePlacement fits = ZBPlaceTitle("Short", 10, 80);
    EXPECT_EQ(fits.column, 80 - 10 - 5 - 1);
    ZBTitlePlacement cut = ZBPlaceTitle(std::string(100, 'x'), 10, 40);
    EXPECT_EQ(cut.column, 1);
    EXPECT_EQ(cut.title, std::string(26, 'x') + "..");
    // The indicator then ends one column before the right edge.
    EXPECT_EQ(cut.column + static_cast<int>(cut.title.size()) + 10, 39);
}

TEST(ScrollBar, ThumbAtTopMiddleAndEnd)
{
    ZBThumb top = ZBScrollbarThumb(0, 100, 20, 18);
    EXPECT_EQ(top.begin, 0);
    EXPECT_GT(top.end, 0);
    ZBThumb middle = ZBScrollbarThumb(40, 100, 20, 18);
    EXPECT_GT(middle.begin, 0);
    EXPECT_LT(middle.end, 18);
    ZBThumb end = ZBScrollbarThumb(85, 100, 20, 18);
    EXPECT_EQ(end.end, 18);
    EXPECT_EQ(end.room_after, 0);
}

class Page : public Layout {
protected:
    void SetUp() override
    {
        Layout::SetUp();
        display_lines = 5;
    }
    void TearDown() override
    {
        ZBClearLinkTexts(0, MAXLINKS);
        screen_link_count = 0;
        display_lines = 22;
        Layout::TearDown();
    }
    void lines(int n, int from = 0)
    {
        for (int i = from; i < from + n; ++i) {
            HText_addString(text, "line " + std::to_string(i));
            HText_addChar(text, '\n');
        }
    }
};

TEST_F(Page, ListsTheLinksOfThePageWithTheirPieces)
{
    lines(6);
    link("one two three four five six", "http://example.test/a");
    HText_addChar(text, '\n');
    link("solo", "http://example.test/b");
    HText_addChar(text, '\n');
    lines(20, 10);
    HText_endAppend(text);
    display_page(text, 5, "");
    ASSERT_EQ(screen_link_count, 2);
    EXPECT_EQ(screen_links[0].row, 2);
    EXPECT_EQ(screen_links[0].type, WWW_LINK_TYPE);
    EXPECT_EQ(screen_links[0].piece_count, 2);
    EXPECT_STREQ(ZBLinkTextPiece(0, 0), "one two three four");
    EXPECT_STREQ(ZBLinkTextPiece(0, 1), "five six");
    // A page further down lists only what it shows, and clears the records it no longer uses.
    display_page(text, 8, "");
    EXPECT_EQ(screen_link_count, 1);
    EXPECT_STREQ(ZBLinkTextPiece(0, 0), "solo");
    EXPECT_EQ(ZBLinkTextPiece(1, 0), nullptr);
}

TEST_F(Page, TopIsKeptInsideTheDocument)
{
    lines(3);
    HText_endAppend(text);
    display_lines = 20;
    EXPECT_EQ(HText_clampTopLine(text, 7), 0);
    display_page(text, 7, "");
    EXPECT_EQ(text->top_of_screen, 0);
}

TEST_F(Page, LongDocumentTopsAndLinks)
{
    lines(30);
    link("target", "http://example.test/t");
    HText_addChar(text, '\n');
    lines(30, 40);
    HText_endAppend(text);
    EXPECT_EQ(HText_clampTopLine(text, -3), 0);
    EXPECT_EQ(HText_clampTopLine(text, 1000), text->Lines - display_lines + 2);
    EXPECT_EQ(HText_lineOfLink(text, 1), 30);
    EXPECT_EQ(HText_lineOfLink(text, 2), -1);
    EXPECT_EQ(HText_countPageLinks(text, 31, 1), 1);
    EXPECT_EQ(HText_countPageLinks(text, 1, 30), 0);
    display_page(text, 0, "");
    ZBLinkInfoResult info;
    EXPECT_EQ(HTGetLinkInfo(1, true, info), LINK_LINE_FOUND);
    EXPECT_EQ(info.line, 27);
    EXPECT_EQ(HTGetLinkInfo(1, false, info), LINK_ADDRESS);
    EXPECT_EQ(info.hightext, "target");
    EXPECT_EQ(HTGetLinkInfo(9, false, info), LINK_NONE);
}

TEST_F(Page, SearchFindsTheNextLineAndWraps)
{
    lines(40);
    HText_endAppend(text);
    display_page(text, 0, "");
    ZBSearchPosition doc{1, 0};
    ZBSearchLine = 0;
    HText_findTarget(1, doc, "line 30", 1);
    EXPECT_GT(ZBSearchLine, 1);
    EXPECT_LE(ZBSearchLine, 31);
    EXPECT_GE(ZBSearchLine + display_lines, 31);
    // Backwards from the first line starts at the last.
    ZBSearchLine = 0;
    HText_findTarget(1, doc, "line 39", -1);
    EXPECT_GT(ZBSearchLine, 30);
}

} // namespace
