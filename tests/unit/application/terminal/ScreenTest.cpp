// The status line's text, the transfer meter's messages, screen-link pieces, colours and the page's rows.
#include "application/terminal/Curses.h"
#include "application/terminal/KeyInput.h"
#include "application/terminal/ScreenLinks.h"
#include "application/terminal/Settings.h"
#include "application/terminal/StatusLine.h"

#include "application/Settings.h"
#include "application/system/Settings.h"

#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <unistd.h>

namespace {

// Leading blanks go and inner runs shrink to one, but a blank before the newline survives as a
// single trailing space. The escape byte is dropped while the rest of its sequence, "[7m", stays
// as text.
TEST(StatusLineText, FirstLineTrimmedCollapsedAndCutToWidth)
{
    struct Case {
        const char *text;
        int width;
        const char *shown;
    } cases[] = {
        {"  Loading   the   page \nsecond line", 79, "Loading the page "},
        {"Alert!: \x1b[7mgone", 79, "Alert!: [7mgone"},
        {"abcdefghij", 4, "abcd"},
        {"", 79, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ZBStatusLineText(c.text, c.width), c.shown) << c.text;
}

TEST(StatusLineText, LongTextIsCutTo1023BytesFirst)
{
    std::string text(2000, 'x');
    EXPECT_EQ(ZBStatusLineText(text, 1023).size(), 1023u);
}

TEST(StatusLineText, HelpLinesKeepTheirSpacing)
{
    std::string line = ZBNoviceHelpLine(0);
    // The comparison leaves out the help line's last character. The leading blanks are kept, and
    // at width 12 they count towards the cut.
    EXPECT_EQ(ZBHelpLineText(line, 79), line.substr(0, line.size() - 1));
    EXPECT_EQ(ZBHelpLineText(line, 12), "  O)ther cmd");
}

TEST(StatusLine, RowFollowsModeAndOverride)
{
    ZBSetLines(24);
    setting::default_user_mode = 0;
    // With 24 lines, user mode 0 puts the status line at row 21, above two more rows, and mode 2
    // puts it on the last row, 23.
    EXPECT_EQ(ZBStatusRow(), 21);
    ZBSetStatusLineRow(23);
    EXPECT_EQ(ZBStatusRow(), 23);
    // Row 99 is beyond the screen, so the answer stays on the last row.
    ZBSetStatusLineRow(99);
    EXPECT_EQ(ZBStatusRow(), 23);
    ZBSetStatusLineRow(-1);
    setting::default_user_mode = 2;
    EXPECT_EQ(ZBStatusRow(), 23);
    setting::default_user_mode = 0;
}

// A larger unit starts only above its own size: 60 stays in seconds, 3600 is "60m" and 86400 is
// "24h". Past that, the value is split, so 3725 = 3600 + 2 * 60 + 5 becomes "1h2m5s".
TEST(TransferMeter, Seconds)
{
    struct Case {
        long seconds;
        const char *text;
    } cases[] = {{59, " 59 sec"},  {60, " 60 sec"}, {5, " 5 sec"},      {3600, "60m"},
                 {3725, "1h2m5s"}, {86400, "24h"},  {90061, "1d1h1m1s"}};
    for (const Case &c : cases)
        EXPECT_EQ(ZBFormatSeconds(c.seconds, 4), c.text) << c.seconds;
}

TEST(TransferMeter, ByteCountsInKilobyteMode)
{
    EXPECT_EQ(ZBFormatByteCount(999, 2, false), "999 bytes");
    // The unit changes before a full 1024 bytes: 1000 / 1024 is shown as 0.98, while 999 is still
    // given in bytes.
    EXPECT_EQ(ZBFormatByteCount(1000, 2, false), "0.98 KiB");
    EXPECT_EQ(ZBFormatByteCount(10240, 2, false), "10 KiB");
    EXPECT_EQ(ZBFormatByteCount(10240, 1, false), "10240 bytes");
}

TEST(TransferMeter, Messages)
{
    // The arguments are bytes read, total, bytes per second, seconds stalled, meter mode and
    // screen width. A total of 0 or less is unknown and left out of the text.
    EXPECT_EQ(ZBTransferMessage(500, 0, 0, 0, 1, 80), "Read 500 bytes of data.");
    EXPECT_EQ(ZBTransferMessage(500, 1000, 100, 0, 1, 80), "Read 500 of 1000 bytes of data, 100 bytes/sec.");
    // A total of -2 also adds the hint about the abort key, which -1 does not.
    EXPECT_EQ(ZBTransferMessage(500, -2, 0, 0, 1, 80), "Read 500 bytes of data. (Press 'z' to abort)");
    EXPECT_EQ(ZBTransferMessage(500, -1, 0, 0, 1, 80), "Read 500 bytes of data.");
    // The remaining time is (1000 - 500) / 100 = 5 seconds.
    EXPECT_EQ(ZBTransferMessage(500, 1000, 100, 6, 3, 80),
              "Read 500 of 1000 bytes of data, 100 bytes/sec (stalled for  6 sec), ETA  5 sec.");
    // The bar lengths fit the width times the percentage, less 5 columns: 80 * 50% - 5 = 35 here,
    // and 80 - 5 = 75 for a full bar.
    EXPECT_EQ(ZBTransferMessage(500, 1000, 0, 0, 7, 80), "50% " + std::string(35, 'I'));
    // More data than announced still shows a full meter, never more.
    EXPECT_EQ(ZBTransferMessage(3000, 1000, 0, 0, 7, 80), "100% " + std::string(75, 'I'));
}

TEST(ScreenLinkPieces, PiecesAndTheirColumns)
{
    auto owned = std::make_unique<ZBScreenLinks>();
    ZBScreenLinks &links = *owned;
    ZBSetLinkText(links, 3, "first");
    // The first piece takes its column from the link entry itself, whereas an added piece brings
    // its own.
    links.screen_links[3].column = 7;
    ZBAddLinkText(links, 3, "second", 2);
    EXPECT_STREQ(ZBLinkTextPiece(links, 3, 0), "first");
    EXPECT_STREQ(ZBLinkTextPiece(links, 3, 1), "second");
    EXPECT_EQ(ZBLinkTextColumn(links, 3, 0), 7);
    EXPECT_EQ(ZBLinkTextColumn(links, 3, 1), 2);
    // Asking past the last piece gives null for the text and -1 for the column, so a caller can
    // loop until then.
    EXPECT_EQ(ZBLinkTextPiece(links, 3, 2), nullptr);
    EXPECT_EQ(ZBLinkTextColumn(links, 3, 2), -1);
    ZBClearLinkTexts(links, 3, 4);
    EXPECT_EQ(ZBLinkTextPiece(links, 3, 0), nullptr);
    // MAXLINKS is one past the last valid index and must be refused, not read.
    EXPECT_EQ(ZBLinkTextPiece(links, MAXLINKS, 0), nullptr);
}

TEST(ScreenLinkPieces, Utf8ExtraBytes)
{
    EXPECT_EQ(ZBUtf8ExtraBytes(true, "\xc3\xa9"), 1);
    EXPECT_EQ(ZBUtf8ExtraBytes(true, "\xe2\x82\xac"), 2);
    EXPECT_EQ(ZBUtf8ExtraBytes(true, "\xf0\x9f\x98\x80"), 3);
    // 0xe2 announces two more bytes but one follows, so the broken character counts as having no
    // extra bytes. A continuation byte on its own, like 0xa9 below, gives 0 too.
    EXPECT_EQ(ZBUtf8ExtraBytes(true, "\xe2\x82"), 0);
    EXPECT_EQ(ZBUtf8ExtraBytes(true, "a"), 0);
    EXPECT_EQ(ZBUtf8ExtraBytes(true, "\xa9"), 0);
    EXPECT_EQ(ZBUtf8ExtraBytes(false, "\xc3\xa9"), 0);
}

TEST(Colours, NumbersOutsideTheTableAreRefused)
{
    EXPECT_FALSE(zorbel_chg_color(8, 1, 2));
    EXPECT_FALSE(zorbel_chg_color(-1, 1, 2));
    EXPECT_FALSE(zorbel_chg_color(3, -3, 2));
    EXPECT_TRUE(zorbel_chg_color(3, 1, 2));
    // Pair numbers are one above the table index, so entry 3 appears as pair 4. Pair 12, eight
    // further on, takes its background from basic colour 0 instead.
    EXPECT_EQ(ZBGetEmulationPair(4).fg, 1);
    EXPECT_EQ(ZBGetEmulationPair(12).bg, ZBGetBasicColor(0).bg);
    // Entry 3 is written again so that later tests do not see colour 1 on 2.
    EXPECT_TRUE(zorbel_chg_color(3, 2, 7));
}

TEST(Colours, VideoOptionsAddUp)
{
    ZBnoVideo(0);
    ZBnoVideo(1);
    ZBnoVideo(4);
    // The calls accumulate instead of replacing one another: after 1 and 4, bold and underline are
    // both masked out and reverse is left.
    EXPECT_EQ(ZBMaskedAttr(ZB_A_BOLD | ZB_A_UNDERLINE | ZB_A_REVERSE), ZB_A_REVERSE);
    ZBnoVideo(0);
}

TEST(ScreenSize, DisplayLines)
{
    // Mode 2 gives up a title row and a status row, so 24 - 2 = 22; mode 0 gives up two more,
    // leaving 20. Hiding the title returns one row in either mode.
    struct Case {
        int mode;
        bool no_title;
        int rows;
    } cases[] = {{2, false, 22}, {2, true, 23}, {0, false, 20}, {0, true, 21}};
    ZBSetLines(24);
    for (const Case &c : cases) {
        setting::default_user_mode = c.mode;
        setting::no_title = c.no_title;
        // Runs after both settings are changed, since the row count depends on them.
        ZBSetDisplayLines();
        EXPECT_EQ(ZBDisplayLines(), c.rows);
        ZBScreenGeometry size = ZBScreenSize();
        EXPECT_EQ(size.lines, 24);
        EXPECT_EQ(size.display_lines, c.rows);
    }
    setting::default_user_mode = 0;
    setting::no_title = false;
}

TEST(TerminalType, NamesThatNeedAQuestion)
{
    // Letter case does not matter, and a missing name counts as unknown as well.
    EXPECT_TRUE(ZBTerminalTypeUnknown("DUMB"));
    EXPECT_TRUE(ZBTerminalTypeUnknown("network"));
    EXPECT_TRUE(ZBTerminalTypeUnknown(nullptr));
    EXPECT_FALSE(ZBTerminalTypeUnknown("xterm"));
}

// The candidates are tried in order: full address, title, scheme with host, host alone, then a
// fixed sentence. The third makes a question of 46 characters, which is accepted at width 55 but
// not at 50, so some columns are held back. The fixed sentence is returned even when it is wider
// than the screen, as at width 20.
TEST(Questions, PostResubmitTakesTheFirstCandidateThatFits)
{
    setting::scrollbar = false;
    std::string address = "http://example.test/a/very/long/path/to/a/form/handler?with=query#part";
    EXPECT_EQ(ZBPostResubmitQuestion(address, "Title", 200), "Resubmit POST content to " + address + " ?");
    EXPECT_EQ(ZBPostResubmitQuestion(address, "Title", 60), "Resubmit POST content to Title ?");
    EXPECT_EQ(ZBPostResubmitQuestion(address, "", 55), "Resubmit POST content to http://example.test ?");
    EXPECT_EQ(ZBPostResubmitQuestion(address, "", 50), "Resubmit POST content to example.test ?");
    EXPECT_EQ(ZBPostResubmitQuestion(address, "", 20), "Document from Form with POST content.  Resubmit?");
    EXPECT_EQ(ZBPostResubmitQuestion("file:///tmp/list", "", 80),
              "List from document with POST data.  Reload file:///tmp/list ?");
}

TEST(Questions, CookiePromptShortensNameAndValueInProportion)
{
    setting::scrollbar = false;
    std::string value(400, 'v');
    std::string prompt = ZBCookiePrompt("example.test", "session", value, 80);
    EXPECT_LE(prompt.size(), 80u);
    // Name and value share the 28 columns left for them. The name's part is 28 * 7 / 407, less
    // than half a column, so it disappears entirely.
    EXPECT_EQ(prompt, "example.test cookie: =" + std::string(28, 'v') + "  Allow? (Y/N/Always/neVer)");
    EXPECT_EQ(ZBCookiePrompt("h", "n", "v", 80), "h cookie: n=v  Allow? (Y/N/Always/neVer)");
}

TEST(Questions, CookieRulesAnswerAndAnAnswerForTheDomainBecomesItsRule)
{
    // Rules that answer themselves, whatever the mode.
    int always = 0, never = 1;
    EXPECT_TRUE(ZBConfirmCookieRule(always, "example.test", "example.test", "n", "v"));
    EXPECT_FALSE(ZBConfirmCookieRule(never, "example.test", "example.test", "n", "v"));
    EXPECT_EQ(always, 0);
    EXPECT_EQ(never, 1);
    // A dump takes the set_cookies setting and leaves the rule alone.
    setting::ZBDumpMode = true;
    for (bool set : {true, false}) {
        setting::set_cookies = set;
        int ask = 2;
        EXPECT_EQ(ZBConfirmCookieRule(ask, "example.test", "example.test", "n", "v"), set);
        EXPECT_EQ(ask, 2);
    }
    setting::set_cookies = true;
    setting::ZBDumpMode = false;
    // accept_all_cookies makes the domain always allowed without a question.
    setting::accept_all_cookies = true;
    int ask = 2;
    EXPECT_TRUE(ZBConfirmCookieRule(ask, "example.test", "example.test", "n", "v"));
    EXPECT_EQ(ask, 0);
    setting::accept_all_cookies = false;

    // Answers typed at the question: keys that are no answer are passed over; ^G rejects.
    struct Case {
        const char *keys;
        bool allowed;
        int rule;
    } cases[] = {
        {"key y\n", true, 2},
        {"key n\n", false, 2},
        {"key a\n", true, 0},
        {"key v\n", false, 1},
        {"key x\nkey 7\nkey a\n", true, 0},
        {"key ^G\n", false, 2},
    };
    // mkstemp writes the generated name over the X's, so this must be a writable array. The
    // descriptor is closed because the test works through the path.
    char path[] = "/tmp/zbcookiekeysXXXXXX";
    int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    close(fd);
    for (const Case &c : cases) {
        // The temporary stream is destroyed at the end of the statement, so the keys are flushed
        // before the script is opened. Opening it also truncates the previous case's keys.
        std::ofstream(path) << c.keys;
        ZBOpenCmdScript(path);
        int rule = 2;
        EXPECT_EQ(ZBConfirmCookieRule(rule, "example.test", "www.example.test", "n", "v"), c.allowed) << c.keys;
        EXPECT_EQ(rule, c.rule) << c.keys;
        // The script is closed before the file is rewritten, so the next case starts with its own
        // first key.
        ZBCloseCmdScriptAndLog();
    }
    std::remove(path);
}

} // namespace
