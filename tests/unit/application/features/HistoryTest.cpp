#include "application/features/history/History.h"
#include "application/FetchRequest.h"

#include "library/access/HTAccess.h"

#include <gtest/gtest.h>

namespace {

ZBDocument doc(std::string_view address, int line = 1, int link = 0)
{
    ZBDocument d;
    HTSACopy(d.address, address);
    HTSACopy(d.title, address);
    d.line = line;
    d.link = link;
    return d;
}

class History : public ::testing::Test {
protected:
    void SetUp() override
    {
        ZBClearHistory();
        ZBAllocHistory(8);
    }

    /// The request of the next fetch, which the history's steps fill in.
    FetchRequest request;

    static std::string addressAt(int i) { return std::string(ZBHistory().entries[static_cast<size_t>(i)].doc.address); }

    /// What the loop does to follow a link from `shown` and show `next`.
    ZBDocument follow(const ZBDocument &shown, const ZBDocument &next)
    {
        ZBpushIfWanted(request, shown, false);
        ZBHistoryShown(next);
        return next;
    }

    /// What the loop does to go back from `shown`.
    ZBDocument back(const ZBDocument &shown)
    {
        ZBhist_prev_register(request, shown);
        ZBDocument requested;
        ZBhist_prev(requested);
        ZBHistoryShown(requested);
        return requested;
    }
};

} // namespace

TEST_F(History, TheSameDocumentTwiceKeepsOneEntryAtItsLatestPlace)
{
    ZBpush(doc("file://localhost/a", 1, 0));
    EXPECT_FALSE(ZBpush(doc("file://localhost/a", 40, 3)));
    ASSERT_EQ(ZBHistory().top, 1);
    EXPECT_EQ(ZBHistory().entries[0].doc.line, 40);
    EXPECT_EQ(ZBHistory().entries[0].doc.link, 3);
    ZBDocument posted = doc("file://localhost/a");
    posted.post_data = "x=1";
    EXPECT_TRUE(ZBpush(posted));
}

TEST_F(History, ForwardEntriesSurviveOnlyAFollowToTheFirstOfThem)
{
    ZBDocument shown = follow(doc("a"), doc("b"));
    shown = follow(shown, doc("c"));
    shown = back(shown);
    EXPECT_EQ(shown.address.view(), "b");
    shown = back(shown);
    EXPECT_EQ(shown.address.view(), "a");
    EXPECT_EQ(ZBHistory().top + ZBHistory().extra, 3);
    EXPECT_EQ(ZBHistory().extra, 3);

    // To the first forward document: the one after it stays reachable.
    shown = follow(shown, doc("b"));
    ZBDocument next;
    ASSERT_TRUE(ZBhist_next(shown, next));
    EXPECT_EQ(next.address.view(), "c");

    // Anywhere else: they are gone as soon as the new page is shown.
    shown = back(next);
    shown = back(shown);
    shown = follow(shown, doc("d"));
    EXPECT_EQ(ZBHistory().extra, 0);
    EXPECT_EQ(ZBHistory().top, 1);
    EXPECT_FALSE(ZBhist_next(shown, next));
}

TEST_F(History, AFailedFetchKeepsTheForwardEntries)
{
    ZBDocument shown = follow(doc("a"), doc("b"));
    shown = follow(shown, doc("c"));
    shown = back(back(shown));
    // The loop leaves "a" for a document whose fetch fails, and steps back to "a".
    ZBpushIfWanted(request, shown, false);
    ZBDocument requested;
    ZBhist_prev(requested);
    EXPECT_EQ(requested.address.view(), "a");
    ZBDocument next;
    ASSERT_TRUE(ZBhist_next(requested, next));
    EXPECT_EQ(next.address.view(), "b");
}

TEST_F(History, TheFirstStepBackCanBeUndone)
{
    ZBDocument b = doc("b");
    ZBDocument shown = follow(doc("a"), b);
    b.line = 7;
    shown = back(b);
    EXPECT_EQ(shown.address.view(), "a");
    EXPECT_EQ(ZBHistory().top, 0);
    EXPECT_EQ(ZBHistory().extra, 2);
    ZBDocument next;
    ASSERT_TRUE(ZBhist_next(shown, next));
    EXPECT_EQ(next.address.view(), "b");
    EXPECT_EQ(next.line, 7);
    // The shown document alone is no next document.
    EXPECT_FALSE(ZBhist_next(next, shown));
}

TEST_F(History, PopDropsForwardEntriesAndMovesTheTopOut)
{
    ZBpush(doc("a", 7));
    ZBpush(doc("b"));
    ZBDocument out;
    ZBpop(out);
    EXPECT_EQ(out.address.view(), "b");
    ZBpop(out);
    EXPECT_EQ(out.address.view(), "a");
    EXPECT_EQ(out.line, 7);
    ZBpop(out);
    EXPECT_EQ(out.address.view(), "a");
}

TEST_F(History, GrowsToTwiceTheIndexPlusFour)
{
    EXPECT_EQ(ZBHistory().capacity(), 20);
    for (int i = 0; i < 19; ++i)
        ZBpush(doc("p" + std::to_string(i)));
    EXPECT_EQ(ZBHistory().capacity(), 20);
    ZBpush(doc("p19"));
    EXPECT_EQ(ZBHistory().capacity(), 42);
    EXPECT_EQ(addressAt(19), "p19");
}

TEST_F(History, PageListsNewestFirstPaddedAndEscaped)
{
    for (int i = 0; i < 11; ++i)
        ZBpush(doc("p" + std::to_string(i)));
    ZBDocument hostile = doc("http://x.test/\"><script>");
    HTSACopy(hostile.title, "<b>\"Bold\" & co</b>");
    ZBpush(hostile);
    std::string page = ZBHistoryPageBody();
    EXPECT_NE(page.find(" <em>11</em>. <tab id=t11><a href=\"ZORBELHIST:11\">&lt;b&gt;"), std::string::npos) << page;
    EXPECT_EQ(page.find("<script>"), std::string::npos) << page;
    EXPECT_NE(page.find("&lt;b&gt;&quot;Bold&quot; &amp; co"), std::string::npos) << page;
    EXPECT_EQ(page.find("<b>"), std::string::npos) << page;
    EXPECT_NE(page.find("  <em>0</em>. <tab id=t0><a href=\"ZORBELHIST:0\">p0</a>\n<tab to=t0>p0\n"), std::string::npos)
        << page;
    EXPECT_LT(page.find("ZORBELHIST:11"), page.find("ZORBELHIST:10"));
}

TEST_F(History, JumpTakesAnEntryByNumber)
{
    ZBpush(doc("a"));
    ZBpush(doc("b"));
    struct Case {
        const char *address;
        bool ok;
        const char *result;
    } cases[] = {
        {"ZORBELHIST:0", true, "a"},     {"ZORBELHIST:1", true, "b"},       {"ZORBELHIST:2", false, nullptr},
        {"ZORBELHIST:", false, nullptr}, {"ZORBELHIST:-1", false, nullptr}, {"ZORBELHIST:x", false, nullptr},
    };
    for (const Case &c : cases) {
        ZBDocument d = doc(c.address);
        EXPECT_EQ(ZBHistoryJump(request, d), c.ok) << c.address;
        if (c.ok) {
            EXPECT_EQ(d.address.view(), c.result) << c.address;
        }
    }
    ZBDocument first = doc("ZORBELHIST:0");
    ZBHistoryJump(request, first);
    EXPECT_EQ(first.title.view(), "a");
    ZBDocument second = doc("ZORBELHIST:1");
    ZBHistoryJump(request, second);
    EXPECT_EQ(second.title.view(), "b (From History)");
}

TEST(VisitedLinks, TreeAndLastVisitOrders)
{
    ZBResetVisitedLinks();
    for (const char *address : {"http://t.test/a", "http://t.test/b", "http://t.test/a", "http://t.test/c",
                                "http://t.test/a", "http://t.test/d"}) {
        ZBDocument d;
        HTSACopy(d.address, address);
        ZBAddVisitedLink(d);
    }
    std::vector<ZBVisitedEntry> tree = ZBVisitedLinksInOrder(1);
    ASSERT_EQ(tree.size(), 4u);
    std::string shape;
    for (const ZBVisitedEntry &e : tree)
        shape += e.address.back() + std::to_string(e.level) + " ";
    // b and c were reached from a; d too, after c.
    EXPECT_EQ(shape, "a0 b1 c1 d1 ");
    std::vector<ZBVisitedEntry> last = ZBVisitedLinksInOrder(2);
    EXPECT_EQ(last.front().address, "http://t.test/b");
    EXPECT_EQ(last.back().address, "http://t.test/d");
    EXPECT_TRUE(last.back().marked);
    std::vector<ZBVisitedEntry> first = ZBVisitedLinksInOrder(0);
    EXPECT_EQ(first[2].address, "http://t.test/c");

    // The marker of the latest document takes the place of the indent.
    int marked = -1;
    std::string page = ZBVisitedLinksPageBody(2, marked);
    EXPECT_EQ(marked, 3);
    EXPECT_NE(page.find("\n  <em>0</em>. <tab id=t0><a href=\"http://t.test/b\">"), std::string::npos) << page;
    EXPECT_NE(page.find("\n=><A NAME=current></A><em>3</em>. <tab id=t3>"), std::string::npos) << page;
    page = ZBVisitedLinksPageBody(1, marked);
    EXPECT_NE(page.find("\n==><A NAME=current></A><em>3</em>. "), std::string::npos) << page;
}
