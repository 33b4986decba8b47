/*
 * Checks that exit functions run newest first, once each, from a list of at most fifty that
 * running empties, and that running out of memory leaves through that same list.
 */
#include "base/ExitList.h"
#include "base/OutOfMemory.h"

#include <gmock/gmock.h>

namespace {

std::string ran;

// Each N makes a separate function, which the list can tell apart; N = 49 gives 49 % 26 = 23, the
// letter X.
template <int N> void record() { ran += static_cast<char>('A' + N % 26); }

template <int... N> void registerAll(std::integer_sequence<int, N...>) { (ZBatexit(record<N>), ...); }

} // namespace

TEST(ExitList, RunsEachOnceNewestFirstAndHoldsFifty)
{
    ran.clear();
    EXPECT_TRUE(ZBatexit(record<0>));
    EXPECT_TRUE(ZBatexit(record<1>));
    // A repeat succeeds without adding or moving the entry, hence "BA".
    EXPECT_TRUE(ZBatexit(record<0>)) << "already there";
    runExitList();
    EXPECT_EQ(ran, "BA");

    ran.clear();
    registerAll(std::make_integer_sequence<int, 50>());
    EXPECT_FALSE(ZBatexit(record<50>));
    runExitList();
    EXPECT_EQ(ran.size(), 50u);
    EXPECT_EQ(ran.front(), 'X') << "the 50th, number 49, runs first";
    runExitList();
    EXPECT_EQ(ran.size(), 50u) << "the list is empty afterwards";
}

TEST(OutOfMemory, ReportsAndLeavesThroughTheExitPath)
{
    // The statement runs in a child process, so the handler and the exit do not touch the other
    // tests.
    EXPECT_EXIT(
        {
            installOutOfMemoryHandler();
            ZBatexit([] { std::fputs("cleaned up\n", stderr); });
            ZBOutOfMemory("HTStyle", "HTStyleNew");
        },
        testing::ExitedWithCode(255), "\n\n\nHTStyle HTStyleNew: Memory exhausted!  Aborting...\n(.|\n)*cleaned up");
}
