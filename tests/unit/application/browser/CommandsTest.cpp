#include "application/browser/commands/Commands.h"
#include "application/browser/MainLoop.h"

#include "application/features/Host.h"
#include "application/terminal/CommandTable.h"

#include <algorithm>
#include <gtest/gtest.h>

TEST(LinkMovement, NextAndPreviousWrapOnOnePageAndPageOtherwise)
{
    struct Case {
        int current, count;
        bool more_below;
        int top;
        ZBLinkStep next;
        int next_link;
        ZBLinkStep prev;
        int prev_link;
    } cases[] = {
        // A one-page document: both ends wrap.
        {0, 3, false, 1, ZBLinkStep::Move, 1, ZBLinkStep::Wrap, 2},
        {2, 3, false, 1, ZBLinkStep::Wrap, 0, ZBLinkStep::Move, 1},
        // More below, scrolled: the ends turn the page.
        {2, 3, true, 23, ZBLinkStep::Page, 2, ZBLinkStep::Move, 1},
        {0, 3, true, 23, ZBLinkStep::Move, 1, ZBLinkStep::Page, 0},
        // The last page of a long document: no wrap, previous turns back.
        {2, 3, false, 23, ZBLinkStep::AtEdge, 2, ZBLinkStep::Move, 1},
        // The first page of a long document: previous at the first link stays.
        {0, 3, true, 1, ZBLinkStep::Move, 1, ZBLinkStep::AtEdge, 0},
        // No links at all.
        {0, 0, false, 1, ZBLinkStep::AtEdge, 0, ZBLinkStep::AtEdge, 0},
    };
    for (const Case &c : cases) {
        ZBLinkMove next = ZBNextLinkMove(c.current, c.count, c.more_below, c.top);
        ZBLinkMove prev = ZBPrevLinkMove(c.current, c.count, c.more_below, c.top);
        EXPECT_EQ(next.step, c.next) << c.current << "/" << c.count << " top " << c.top;
        EXPECT_EQ(prev.step, c.prev) << c.current << "/" << c.count << " top " << c.top;
        if (next.step == ZBLinkStep::Move || next.step == ZBLinkStep::Wrap) {
            EXPECT_EQ(next.link, c.next_link);
        }
        if (prev.step == ZBLinkStep::Move || prev.step == ZBLinkStep::Wrap) {
            EXPECT_EQ(prev.link, c.prev_link);
        }
    }
}

TEST(CommandTable, RunsHandlersAndTheCommandsTheyHandOn)
{
    EXPECT_NE(ZBFindCommand(ZBK_NEXT_LINK), nullptr);
    EXPECT_EQ(ZBFindCommand(ZBK_QUIT), ZBQuitCommand);
    EXPECT_EQ(ZBFindCommand(ZBK_CACHE_JAR), nullptr);
    // Abort ends the loop with status 0.
    ZBLoopState state;
    ZBRunCommand(state, ZBK_ABORT);
    EXPECT_TRUE(state.done);
    EXPECT_EQ(state.exit_status, 0);
    // A command the loop does not know leaves its message for the turn and nothing else.
    ZBLoopState unknown;
    ZBRunCommand(unknown, ZBK_CACHE_JAR);
    EXPECT_FALSE(unknown.done);
    EXPECT_TRUE(unknown.keep_message);
}

TEST(CommandTable, ARefusalIsShownOncePerHeldKey)
{
    ZBLoopState state;
    state.key = 'u';
    ZBUserMessageOnce(state, "You are already at the first document");
    EXPECT_EQ(state.old_key, 'u');
    EXPECT_TRUE(state.keep_message);
    state.keep_message = false;
    ZBUserMessageOnce(state, "You are already at the first document");
    EXPECT_FALSE(state.keep_message);
}

TEST(PageStatus, LongAddressesAreCutOrShortenedInTheMiddle)
{
    std::string_view address = "http://host.test/one/two/three/four/page.html";
    struct Case {
        std::string_view prefix;
        int width;
        bool shorten;
        std::string_view line;
    } cases[] = {
        {"", 80, false, address},
        {"-more- ", 80, true, "-more- http://host.test/one/two/three/four/page.html"},
        {"", 20, false, "http://host.test/one"},
        {"", 38, true, "http://host.test/one/two/.../page.html"},
        {"", 37, true, "http://host.test/one/.../page.html"},
        {"", 30, true, "http://host.test/.../page.html"},
        {"-more- -index- ", 10, true, "-more- -index- "},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ZBLinkStatusText(c.prefix, address, c.width, c.shorten), c.line) << c.width;
}

TEST(JumpParameters, AnswersAreCodedAndNeverSearchedForMarkers)
{
    struct Case {
        const char *address;
        std::vector<std::string> answers;
        const char *filled;
    } cases[] = {
        {"http://s.test/?q=%s", {"two words&more"}, "http://s.test/?q=two+words%26more"},
        // A '%' typed by the user stays a '%', and a "%s" typed is not asked for again.
        {"http://s.test/?q=%s", {"50%s off"}, "http://s.test/?q=50%25s+off"},
        {"http://s.test/%s/%s", {"a/b", "\xc3\xa9"}, "http://s.test/a%2Fb/%C3%A9"},
        {"http://s.test/plain", {}, "http://s.test/plain"},
    };
    for (const Case &c : cases) {
        std::string address = c.address;
        std::vector<int> asked;
        bool filled = ZBFillJumpMarkers(address, [&](int n) -> std::optional<std::string> {
            asked.push_back(n);
            return c.answers.at(static_cast<size_t>(n - 1));
        });
        EXPECT_TRUE(filled);
        EXPECT_EQ(address, c.filled);
        EXPECT_EQ(asked.size(), c.answers.size()) << c.address;
    }
    std::string address = "http://s.test/%s/%s";
    EXPECT_FALSE(ZBFillJumpMarkers(address, [](int n) -> std::optional<std::string> {
        if (n == 1)
            return "first";
        return std::nullopt;
    }));
}

TEST(PastedAddresses, BracketsAndLineBreaksAreTidied)
{
    struct Case {
        const char *pasted;
        std::optional<std::string> address;
    } cases[] = {
        {"  http://a.test/x \n", "http://a.test/x"},
        {"<URL:http://a.test/y>", "http://a.test/y"},
        {"http://a.test/long/\n   path.html", "http://a.test/long/path.html"},
        {"file name.html", "file name.html"},
        {" \t\n", std::nullopt},
        {"<>", std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ZBPastedAddress(c.pasted), c.address) << c.pasted;
}

TEST(Comments, TheProposedOwnerFollowsATildePath)
{
    EXPECT_EQ(ZBCommentCandidate("http://h.test/~jane/pages/a.html"), "mailto:jane@h.test");
    EXPECT_EQ(ZBCommentCandidate("http://h.test/docs/a.html"), "mailto:WebMaster@h.test");
    EXPECT_EQ(ZBCommentCandidate("http://me@h.test:8080/~jane"), "mailto:jane@h.test");
    EXPECT_EQ(ZBCommentCandidate("http://h.test/~"), "mailto:WebMaster@h.test");
}

TEST(GotoAddresses, EachIsListedOnceNewestFirst)
{
    HTAddGotoURL("http://one.test/");
    HTAddGotoURL("http://two.test/");
    HTAddGotoURL("");
    HTAddGotoURL("http://one.test/");
    std::vector<std::string> urls = ZBGotoURLs();
    ASSERT_GE(urls.size(), 2u);
    EXPECT_EQ(urls[0], "http://one.test/");
    EXPECT_EQ(urls[1], "http://two.test/");
    EXPECT_EQ(std::count(urls.begin(), urls.end(), "http://one.test/"), 1);
}
