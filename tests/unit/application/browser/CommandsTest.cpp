/*
 * Checks the decisions behind browser commands: which link or page a movement reaches, which
 * messages a command leaves, and how typed or pasted text becomes an address or a number. Most
 * tests walk a table of cases and name the failing row in the message. Command tests build a loop
 * state around a request, run a command on it and inspect both the returned command and the state.
 * Some tests change the shared main page, global restrictions or the list of visited addresses, so
 * they put values back or allow for entries already there.
 */
#include "application/browser/commands/Commands.h"
#include "application/browser/MainLoop.h"

#include "application/browser/Page.h"
#include "application/features/Host.h"
#include "application/features/messages/MessageRing.h"
#include "application/system/Settings.h"
#include "application/terminal/CommandTable.h"
#include "library/Settings.h"

#include "application/document/GridText.h"
#include "application/terminal/ScreenLinks.h"
#include <algorithm>
#include <gtest/gtest.h>

// The handlers are the table's own; the test compares one.
ZBCommand ZBQuitCommand(ZBLoopState &state);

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
        // A link number is compared only for Move and Wrap. In rows that expect Page or AtEdge the
        // table merely repeats the current link, and that value is not checked.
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
    // A code beyond the table finds no handler, and the lookup answers null.
    EXPECT_EQ(ZBFindCommand(ZBCommandOfCode(ZBCommandCount + 5)), nullptr);
    // Abort ends the loop with status 0.
    FetchRequest request;
    ZBLoopState state{.request = request};
    ZBRunCommand(state, ZBK_ABORT);
    EXPECT_TRUE(state.done);
    EXPECT_EQ(state.exit_status, 0);
    // A command the loop does not know shows why and changes nothing.
    ZBLoopState unknown{.request = request};
    // A second state is used because the abort above has already set done in the first; here done
    // must still be false after an unknown command.
    EXPECT_EQ(ZBRunCommand(unknown, ZBCommandOfCode(ZBCommandCount + 5)), ZBNoFurtherCommand);
    EXPECT_FALSE(unknown.done);
}

TEST(CommandTable, OnlyAnUnmappedKeyKeepsItsMessageOnTheStatusLine)
{
    // The status line of the current link is drawn over every other message at the end of the turn, the refusals
    // of an empty history among them.
    FetchRequest request;
    // The state serves all five commands; what differs is the returned value, which says whether
    // the message stays on the status line.
    ZBLoopState state{.request = request};
    for (ZBCommand code : std::initializer_list<ZBCommand>{ZBK_UNMAPPED, ZBK_INSTALL})
        EXPECT_EQ(ZBRunCommand(state, code), ZBKeepMessage) << ZBCodeOf(code);
    for (ZBCommand code :
         std::initializer_list<ZBCommand>{ZBK_PREV_DOC, ZBK_NEXT_DOC, ZBCommandOfCode(ZBCommandCount + 5)})
        EXPECT_EQ(ZBRunCommand(state, code), ZBNoFurtherCommand) << ZBCodeOf(code);
}

TEST(CommandTable, ARestrictedCommandIsRefusedOncePerHeldKeyAndDoesNotRun)
{
    struct Case {
        ZBCommand code;
        bool *restricted;
        const char *refusal;
    } cases[] = {
        {ZBK_SHELL, &restriction::shell, "Spawning is currently disabled."},
        {ZBK_JUMP, &restriction::jump, "Jumping to a shortcut URL is disallowed!"},
        {ZBK_EDIT, &restriction::editor, "The 'e'dit command is currently disabled."},
        {ZBK_EDITTEXTAREA, &restriction::editor, "External editing is currently disabled."},
    };
    setting::ZBDumpMode = true;
    for (const Case &c : cases) {
        *c.restricted = true;
        FetchRequest request;
        // A fresh state for each row forgets the key answered in the row before. Otherwise the
        // same 'x' would count as held and the row's first refusal would not appear.
        ZBLoopState state{.request = request};
        state.key = ZBKey('x');
        EXPECT_EQ(ZBRunCommand(state, c.code), ZBNoFurtherCommand) << c.refusal;
        // This copy is taken after the first run. The newest message is last, and the second run
        // with the same key must leave the count as it is.
        std::vector<std::string> messages = ZBStoredMessages();
        ASSERT_FALSE(messages.empty());
        EXPECT_EQ(messages.back(), c.refusal);
        EXPECT_FALSE(state.refresh) << c.refusal;
        ZBRunCommand(state, c.code);
        EXPECT_EQ(ZBStoredMessages().size(), messages.size()) << "a held key repeats no refusal";
        *c.restricted = false;
    }
    setting::ZBDumpMode = false;
}

TEST(CommandTable, ARefusalIsShownOncePerHeldKey)
{
    FetchRequest request;
    ZBLoopState state{.request = request};
    state.key = ZBKey('u');
    // Showing the message also stores the current key in old_key. The next check compares against
    // it, so 'u' counts as answered until the key changes to 'x'.
    ZBUserMessageOnce(state, "You are already at the first document");
    EXPECT_EQ(state.old_key, ZBKey('u'));
    EXPECT_FALSE(ZBKeyNotYetAnswered(state)) << "the same key again is answered already";
    state.key = ZBKey('x');
    EXPECT_TRUE(ZBKeyNotYetAnswered(state));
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
    // The address has 45 characters. At 38 the form that keeps "/one/two" fits exactly; at 37
    // "/two" must go too, leaving 34. Without shortening, 20 columns simply keep the first 20
    // characters. A prefix of 15 characters in a width of 10 leaves no room for the address, yet
    // the prefix itself is kept whole.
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
        // Markers are numbered from 1, hence the subtraction. Asking for more answers than the row
        // holds makes at() throw, and asking for fewer fails the size check, so the row fixes the
        // number of questions exactly.
        bool filled = ZBFillJumpMarkers(address, [&](int n) -> std::optional<std::string> {
            asked.push_back(n);
            return c.answers.at(static_cast<size_t>(n - 1));
        });
        EXPECT_TRUE(filled);
        EXPECT_EQ(address, c.filled);
        EXPECT_EQ(asked.size(), c.answers.size()) << c.address;
    }
    std::string address = "http://s.test/%s/%s";
    // An absent answer cancels the whole fill, even when an earlier marker was answered. Only the
    // false result is checked, not what the address holds by then.
    EXPECT_FALSE(ZBFillJumpMarkers(address, [](int n) -> std::optional<std::string> {
        if (n == 1)
            return "first";
        return std::nullopt;
    }));
}

// A line break is removed together with the blanks that follow it, which rejoins a wrapped
// address, while a space within a line is kept. If nothing is left after the tidying, the result
// is no address rather than an empty one.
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
    // The list is shared by the whole program and may hold more than these entries, so only its
    // front is examined. Adding the first address again moves it ahead of the second, and the
    // empty address leaves no entry between them. The size is asserted first because the lines
    // below index the list.
    ASSERT_GE(urls.size(), 2u);
    EXPECT_EQ(urls[0], "http://one.test/");
    EXPECT_EQ(urls[1], "http://two.test/");
    EXPECT_EQ(std::count(urls.begin(), urls.end(), "http://one.test/"), 1);
}

TEST(LinkNumbers, AnswersAndPages)
{
    struct Case {
        const char *typed;
        int number;
        char sign, letter;
    } answers[] = {
        {"12", 12, 0, 0},     {"4g", 4, 0, 'G'},    {"4G", 4, 0, 'G'}, {"3p", 3, 0, 'P'},
        {"2+g", 2, '+', 'G'}, {"1-p", 1, '-', 'P'}, {"", 0, 0, 0},
    };
    // A missing sign or letter is reported as 0, and the letter comes back in upper case however
    // it was typed.
    for (const Case &c : answers) {
        ZBLinkNumberAnswer a = ZBParseLinkNumber(c.typed);
        EXPECT_EQ(a.number, c.number) << c.typed;
        EXPECT_EQ(a.sign, c.sign) << c.typed;
        EXPECT_EQ(a.letter, c.letter) << c.typed;
    }
    // A document of 50 lines shown 20 at a time has 3 pages, as the page indicator counts them.
    struct Page {
        const char *typed;
        int shown_line, page, line;
        bool past_end;
    } pages[] = {
        {"12p", 1, 3, 41, true},   {"0p", 21, 1, 1, false},  {"2p", 1, 2, 21, false},
        {"1+p", 21, 3, 41, false}, {"1-p", 21, 1, 1, false}, {"5-p", 21, 1, 1, false},
    };
    for (const Page &c : pages) {
        ZBPageChoice choice = ZBChoosePage(ZBParseLinkNumber(c.typed), 50, c.shown_line, 20);
        EXPECT_EQ(choice.page, c.page) << c.typed;
        EXPECT_EQ(choice.line, c.line) << c.typed;
        EXPECT_EQ(choice.past_end, c.past_end) << c.typed;
    }
}

TEST(LinkMovement, ShiftStepsGrowWithTheRepeatCount)
{
    // 80 columns: from a third (26) down by thirds until the step is not above the repeat count.
    EXPECT_EQ(ZBShiftStep(80, 1), 1);
    // The steps for 80 columns run 26, 17, 11, 7, 4, 2, 1, each two thirds of the one before,
    // rounded down. A count of 5 passes over 7 and takes 4.
    EXPECT_EQ(ZBShiftStep(80, 5), 4);
    EXPECT_EQ(ZBShiftStep(80, 7), 7);
    EXPECT_EQ(ZBShiftStep(80, 12), 11);
    EXPECT_EQ(ZBShiftStep(80, 100), 26);
    // A third of 2 columns rounds to 0, and the repeat count itself is returned.
    EXPECT_EQ(ZBShiftStep(2, 4), 4);
}

TEST(LinkMovement, UpAndDownChooseTheClosestLinkOnTheNextRow)
{
    ZBPage &page = ZBMainPage();
    const char *texts[] = {"aaaa", "bbbbbbbb", "cc", "dddd", "eeee"};
    struct At {
        int row, column;
    } at[] = {{1, 0}, {1, 30}, {3, 2}, {3, 26}, {5, 60}};
    page.screen_link_count = 5;
    // A link's middle is its column plus half the length of its text: "bbbbbbbb" at column 30
    // gives 34. The last argument of the calls below is such a middle, and the one before it is
    // the direction.
    for (int i = 0; i < 5; ++i) {
        page.screen_links[i].row = at[i].row;
        page.screen_links[i].column = at[i].column;
        page.screen_links[i].type = WWW_LINK_TYPE;
        page.screen_links[i].first_piece = texts[i];
    }
    // From the second link (middle 34) down: "dddd" (middle 28) is closer than "cc" (middle 3).
    EXPECT_EQ(ZBFindVerticalLink(page, 1, 1, 34), 3);
    // From the first link (middle 2) down: "cc".
    EXPECT_EQ(ZBFindVerticalLink(page, 0, 1, 2), 2);
    // Up from the last row reaches the row above only.
    EXPECT_EQ(ZBFindVerticalLink(page, 4, -1, 62), 3);
    // With no link row in the asked direction the answer is -1.
    EXPECT_EQ(ZBFindVerticalLink(page, 0, -1, 2), -1);
    EXPECT_EQ(ZBFindVerticalLink(page, 4, 1, 62), -1);
    // The main page is shared with other tests, so its links are withdrawn by setting the count
    // back to 0.
    page.screen_link_count = 0;
}

TEST(LinkMovement, TheLinesOfATextAreaAreOneStop)
{
    ZBPage &page = ZBMainPage();
    // A link, three lines of one text area, a link.
    FormField area;
    area.type = F_TEXTAREA_TYPE;
    area.number = 1;
    area.textarea_id = 1;
    page.screen_link_count = 5;
    for (int i = 0; i < 5; ++i) {
        bool inArea = i >= 1 && i <= 3;
        page.screen_links[i].type = inArea ? WWW_FORM_LINK_TYPE : WWW_LINK_TYPE;
        page.screen_links[i].form_field = inArea ? &area : nullptr;
        page.screen_links[i].row = i + 1;
    }
    EXPECT_EQ(ZBNextLinkStop(page, 0, 1), 1);
    EXPECT_EQ(ZBNextLinkStop(page, 1, 1), 4);
    EXPECT_EQ(ZBNextLinkStop(page, 2, 1), 4);
    // Backwards a text area is entered at its first line.
    EXPECT_EQ(ZBNextLinkStop(page, 4, -1), 1);
    EXPECT_EQ(ZBNextLinkStop(page, 1, -1), 0);
    EXPECT_EQ(ZBNextLinkStop(page, 4, 1), -1);
    // The links in the area point to a local field, so the count is cleared before that field goes
    // out of scope.
    page.screen_link_count = 0;
}
