/*
 * Runs the trace log through opening, pausing, resuming and closing against a file in a fresh
 * temporary directory, then reads the file back to see what was written. The fixture switches on
 * both trace settings and names the log before each test, and closes the log before its directory
 * goes.
 */
#include "application/system/TraceLog.h"
#include "base/ScopeGuards.h"

#include <filesystem>
#include <fstream>
#include <gmock/gmock.h>

namespace fs = std::filesystem;
using testing::HasSubstr;

namespace {

std::string contentsOf(const fs::path &path)
{
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class TraceLog : public testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp replaces the six X's in place, so it needs a writable string; the finished name
        // is then read from the same buffer.
        std::string name = (fs::temp_directory_path() / "zorbel-trace-XXXXXX").string();
        ASSERT_TRUE(mkdtemp(name.data()));
        directory = name;
        log = directory / "Zorbel.trace";
        ZBSetTraceLogName(log.string());
    }
    void TearDown() override
    {
        // Closing must come before the directory is removed. It also runs when a test has closed
        // the log already or never had one.
        ZBCloseTraceLog();
        fs::remove_all(directory);
    }

    fs::path directory, log;
    // Both members are built before SetUp and destroyed after TearDown, so they still hold while
    // TearDown closes the log.
    ScopedValue<bool> trace{setting::trace, true};
    ScopedValue<bool> tlog{setting::tlog, true};
};

} // namespace

TEST_F(TraceLog, ShowingTheLogPausesTracingAndKeepsAppending)
{
    // The temporary stream is flushed and closed at the end of this statement, so the old text is
    // on disk before the log is opened.
    std::ofstream(log) << "a log of an earlier run\n";
    ASSERT_TRUE(ZBOpenTraceLog());
    ZB_TRACE("first %s\n", "line");
    EXPECT_EQ(ZBTraceStream(), ZBTraceLog());

    bool suspended = false;
    std::string address;
    ASSERT_EQ(ZBShowTraceLog(false, suspended, address), ZBTraceLogRequest::Fetch);
    EXPECT_EQ(address, "file://localhost" + log.string());
    EXPECT_TRUE(suspended);
    EXPECT_FALSE(ZBTracing());
    ZB_TRACE("while the log is fetched\n");
    EXPECT_EQ(ZBShowTraceLog(true, suspended, address), ZBTraceLogRequest::Nothing) << "already shown";

    ZBResumeTraceAfterLog(suspended);
    EXPECT_TRUE(ZBTracing());
    ZB_TRACE("second line\n");
    // Closing comes before the read, so that buffered lines have reached the file; traces go to
    // stderr again from here.
    EXPECT_EQ(ZBCloseTraceLog(), 0);
    EXPECT_EQ(ZBTraceStream(), stderr);

    std::string text = contentsOf(log);
    EXPECT_THAT(text, testing::StartsWith("\t\tZorbel Trace Log ("));
    EXPECT_THAT(text, testing::Not(HasSubstr("earlier run"))) << "made anew";
    EXPECT_THAT(text, HasSubstr("first line\n\nTurning off TRACE for fetch of log.\nTurning TRACE back on.\n\n"
                                "second line\n"));
    EXPECT_THAT(text, testing::Not(HasSubstr("while the log")));
}

TEST_F(TraceLog, WithoutALogThereIsNothingToShow)
{
    ScopedValue noFile(setting::tlog, false);
    ASSERT_TRUE(ZBOpenTraceLog());
    EXPECT_FALSE(ZBTraceLog());
    bool suspended = false;
    std::string address;
    EXPECT_EQ(ZBShowTraceLog(false, suspended, address), ZBTraceLogRequest::Nothing);
    EXPECT_TRUE(ZBTracing());
}

TEST_F(TraceLog, TheToggleMakesTheLogAtTheFirstSwitchOn)
{
    // SetUp named the log but did not open it, so the first toggle has to create it. The third
    // toggle must reuse it without writing a second heading.
    setting::trace = false;
    ZBToggleTrace();
    EXPECT_TRUE(ZBTracing());
    ASSERT_TRUE(ZBTraceLog());
    ZBToggleTrace();
    EXPECT_FALSE(ZBTracing());
    ZBToggleTrace();
    ZBCloseTraceLog();
    std::string text = contentsOf(log);
    EXPECT_EQ(text.find("Zorbel Trace Log"), text.rfind("Zorbel Trace Log")) << "one heading";
}
