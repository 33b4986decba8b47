// A page of a document: the title row's layout, the scroll bar's thumb, the screen links a page lists, and the
// lookups that move between lines and links.
#include "application/browser/Page.h"
#include "../document/Layout.h"
#include "application/document/GridText.h"
#include "application/terminal/Curses.h"
#include "application/terminal/ScreenLinks.h"
#include "application/view/Lookups.h"
#include "application/view/PageDisplay.h"

#include <gtest/gtest.h>

namespace {

TEST(TitleRow, PageIndicator)
{
    struct Case {
        int top, lines, rows;
        const char *text;
    } cases[] = {
        {0, 95, 20, " (p1 of 5)"}, {75, 95, 20, " (p4 of 5)"}, {80, 95, 20, " (p5 of 5)"}, {0, 20, 20, " (p1 of 2)"},
        {0, 10, 20, ""},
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
        ZBSetDisplayLines(5);
    }
    void TearDown() override
    {
        ZBClearLinkTexts(page, 0, MAXLINKS);
        page.screen_link_count = 0;
        ZBSetDisplayLines(22);
        Layout::TearDown();
    }
    void lines(int n, int from = 0)
    {
        for (int i = from; i < from + n; ++i) {
            HText_addString(text, "line " + std::to_string(i));
            HText_addChar(text, '\n');
        }
    }
    ZBPage &page = ZBMainPage();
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
    display_page(page, text, 5, "");
    ASSERT_EQ(page.screen_link_count, 2);
    EXPECT_EQ(page.screen_links[0].row, 2);
    EXPECT_EQ(page.screen_links[0].type, WWW_LINK_TYPE);
    EXPECT_EQ(page.screen_links[0].piece_count, 2);
    EXPECT_STREQ(ZBLinkTextPiece(page, 0, 0), "one two three");
    EXPECT_STREQ(ZBLinkTextPiece(page, 0, 1), "four five six");
    // A page further down lists only what it shows, and clears the records it no longer uses.
    display_page(page, text, 8, "");
    EXPECT_EQ(page.screen_link_count, 1);
    EXPECT_STREQ(ZBLinkTextPiece(page, 0, 0), "solo");
    EXPECT_EQ(ZBLinkTextPiece(page, 1, 0), nullptr);
}

TEST_F(Page, TopIsKeptInsideTheDocument)
{
    lines(3);
    HText_endAppend(text);
    ZBSetDisplayLines(20);
    EXPECT_EQ(HText_clampTopLine(text, 7), 0);
    display_page(page, text, 7, "");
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
    EXPECT_EQ(HText_clampTopLine(text, 1000), text->Lines - ZBDisplayLines() + 2);
    EXPECT_EQ(HText_lineOfLink(text, 1), 30);
    EXPECT_EQ(HText_lineOfLink(text, 2), -1);
    EXPECT_EQ(HText_countPageLinks(text, 31, 1), 1);
    EXPECT_EQ(HText_countPageLinks(text, 1, 30), 0);
    display_page(page, text, 0, "");
    ZBLinkInfoResult info;
    EXPECT_EQ(HTGetLinkInfo(page, 1, true, info), LINK_LINE_FOUND);
    EXPECT_EQ(info.line, 27);
    EXPECT_EQ(HTGetLinkInfo(page, 1, false, info), LINK_ADDRESS);
    EXPECT_EQ(info.hightext, "target");
    EXPECT_EQ(HTGetLinkInfo(page, 9, false, info), LINK_NONE);
}

// Selecting a child anchor makes its document current and, when the child lies off the page, names the line to show
// at the top; a child that is none of the document's selects nothing and names no line.
TEST_F(Page, SelectingAChildAnchorNamesItsLine)
{
    lines(30);
    link("target", "http://example.test/t");
    HText_addChar(text, '\n');
    lines(30, 40);
    HText_endAppend(text);
    TextAnchor *a = text->first_anchor;
    ASSERT_TRUE(a && a->madeChild());
    int top = -1;
    EXPECT_TRUE(HText_selectAnchor(text, a->madeChild(), top));
    EXPECT_EQ(ZBCurrentText(), text);
    EXPECT_EQ(top, a->line_num - ZBDisplayLines() / 3);
    HTChildAnchor elsewhere;
    int untouched = -1;
    EXPECT_FALSE(HText_selectAnchor(text, &elsewhere, untouched));
    EXPECT_EQ(untouched, -1);
}

TEST_F(Page, SearchFindsTheNextLineAndWraps)
{
    lines(40);
    HText_endAppend(text);
    display_page(page, text, 0, "");
    ZBSearchPosition doc{1, 0};
    HText_findTarget(page, 1, doc, "line 30", 1);
    EXPECT_GT(doc.target_line, 1);
    EXPECT_LE(doc.target_line, 31);
    EXPECT_GE(doc.target_line + ZBDisplayLines(), 31);
    // Backwards from the first line starts at the last.
    doc.target_line = -1;
    HText_findTarget(page, 1, doc, "line 39", -1);
    EXPECT_GT(doc.target_line, 30);
}

TEST_F(Page, TheLinkNearestASearchHit)
{
    lines(2);                               // lines 1 and 2
    link("early", "http://example.test/e"); // line 3
    HText_addChar(text, '\n');
    link("middle", "http://example.test/m"); // line 4
    HText_addChar(text, '\n');
    lines(1, 10);                           // line 5
    link("plain", "http://example.test/p"); // line 6: two links, the second holds the word
    HText_addString(text, " ");
    link("needle", "http://example.test/n");
    HText_addChar(text, '\n');
    lines(10, 20);
    HText_endAppend(text);
    struct Case {
        int top, hit;
        const char *target;
        int link;
    } cases[] = {
        {1, 6, "needle", 3},  // the link that holds the word
        {1, 6, "line", 2},    // else the line's first link
        {1, 5, "line 10", 1}, // else the last link above the hit
        {5, 5, "line 10", 0}, // none above on the page: the page's first
        {4, 6, "needle", 2},  // counted from the page's top
    };
    for (const Case &c : cases)
        EXPECT_EQ(HText_linkNearestHit(text, c.top, c.hit, c.target), c.link) << c.top << " " << c.hit;
}

TEST_F(Page, SearchHitsPlaceTheTopLine)
{
    lines(10);
    link("ten", "http://example.test/10");
    HText_addChar(text, '\n');
    lines(30, 11);
    HText_endAppend(text);
    struct Case {
        int top, hit, start, expected;
    } const cases[] = {
        {1, 12, 1, 11},  // the link just above the hit comes on the page with it
        {1, 30, 5, 27},  // far from any link: the hit on the fourth row
        {1, 7, 5, 6},    // just below the start: the line after the start on top
        {21, 1, 25, 1},  // above the first link of the document, from further down
        {21, 2, 25, 1},  // likewise a line later
        {1, 13, 12, 13}, // the start just above the hit, past the link
    };
    for (const Case &c : cases) {
        display_page(page, text, c.top - 1, "");
        ZBSearchPosition doc{c.top, 0};
        HText_positionSearchHit(page, doc, c.hit, c.start);
        EXPECT_EQ(doc.target_line, c.expected) << "hit " << c.hit << " from " << c.start << " with top " << c.top;
    }
    // A hit on the line of a link on the page only makes that link current.
    display_page(page, text, 8, "");
    ASSERT_EQ(page.screen_link_count, 1);
    ZBSearchPosition doc{9, -1};
    HText_positionSearchHit(page, doc, 11, 9);
    EXPECT_EQ(doc.target_line, 9);
    EXPECT_EQ(doc.link, 0);
}

} // namespace

namespace {

TEST_F(Page, AdjacentLinksStepAndScroll)
{
    link("first", "http://example.test/1");
    HText_addChar(text, '\n');
    lines(12, 1);
    link("second", "http://example.test/2");
    HText_addChar(text, '\n');
    lines(12, 20);
    HText_endAppend(text);
    display_page(page, text, 0, "");
    ASSERT_EQ(page.screen_link_count, 1);
    int top = -1, index = -1;
    // The next link lies below the page: the page moves to show it.
    EXPECT_EQ(HText_findAdjacentLink(page, 0, top, &index, 1, false), ADJACENT_MOVE);
    EXPECT_GT(top, 0);
    EXPECT_LE(top, 13);
    EXPECT_GT(top + ZBDisplayLines(), 13);
    EXPECT_EQ(index, 0);
    // Nothing comes before the first link.
    EXPECT_EQ(HText_findAdjacentLink(page, 0, top, &index, -1, false), ADJACENT_NONE);
    // The current link itself keeps the page.
    EXPECT_EQ(HText_findAdjacentLink(page, 0, top, &index, 0, false), ADJACENT_MOVE);
    EXPECT_EQ(top, 0);
}

} // namespace

namespace {

TEST_F(Page, RelativeLinkNumbers)
{
    for (int i = 0; i < 3; ++i) {
        link("link", "http://example.test/" + std::to_string(i));
        HText_addChar(text, '\n');
        lines(9, 10 * i);
    }
    HText_endAppend(text);
    display_page(page, text, 10, "");
    ASSERT_EQ(page.screen_link_count, 1);
    // From the link on the page.
    EXPECT_EQ(HTGetRelLinkNum(page, 1, '+', 0), 3);
    EXPECT_EQ(HTGetRelLinkNum(page, 1, '-', 0), 1);
    EXPECT_EQ(HTGetRelLinkNum(page, 4, 0, 0), 4);
    // Without a current link, from the last numbered link above the page.
    EXPECT_EQ(HTGetRelLinkNum(page, 1, '-', -1), 1);
    EXPECT_EQ(HTGetRelLinkNum(page, 1, '+', -1), 2);
}

} // namespace

namespace {

TEST_F(Page, FieldsAreListedAndAPasswordShowsOnlyItsLength)
{
    HText_beginForm("http://example.test/form", "post", "", "", "");
    InputFieldData secret;
    secret.type = "password";
    secret.name = "pw";
    secret.value = "hunter2";
    secret.size = "10";
    int width = HText_beginInput(text, false, secret);
    HText_addString(text, std::string(static_cast<size_t>(width), '_'));
    HText_addChar(text, '\n');
    InputFieldData hidden;
    hidden.type = "hidden";
    hidden.name = "h";
    hidden.value = "x";
    HText_beginInput(text, false, hidden);
    endForm(text);
    HText_endAppend(text);
    display_page(page, text, 0, "");
    ASSERT_EQ(page.screen_link_count, 1);
    EXPECT_EQ(page.screen_links[0].type, WWW_FORM_LINK_TYPE);
    EXPECT_STREQ(ZBLinkTextPiece(page, 0, 0), "*******");
    EXPECT_STREQ(page.screen_links[0].address.c_str(), "");
}

} // namespace

namespace {

TEST_F(Page, ThePreviousLinkIsFoundFarAbove)
{
    link("top", "http://example.test/top");
    HText_addChar(text, '\n');
    lines(200, 1);
    link("bottom", "http://example.test/bottom");
    HText_addChar(text, '\n');
    HText_endAppend(text);
    display_page(page, text, 199, "");
    ASSERT_EQ(page.screen_link_count, 1);
    int top = -1, index = -1;
    EXPECT_EQ(HText_findAdjacentLink(page, 0, top, &index, -1, false), ADJACENT_MOVE);
    EXPECT_EQ(top, 0);
    EXPECT_EQ(index, 0);
}

} // namespace
