/*
 * Checks ZBParseDate against fixed Unix times, and ZBmktime against the running clock. Most
 * readings go through parse, which hands over one reference instant, so a text that leaves out its
 * day, year or zone still has a single right answer. The expected value -1 means that the text was
 * refused. The suite sets the process to UTC once, and the last test switches the zone for itself
 * and must put it back.
 */
#include "application/system/Dates.h"

#include <ctime>
#include <gmock/gmock.h>

namespace {

/// Dates are read in UTC here, so that "local" times are fixed.
class Dates : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The zone belongs to the whole process, and tzset makes the C library take up the changed
        // variable.
        setenv("TZ", "UTC", 1);
        tzset();
    }
};

/// 2026-12-21 12:34:56 UTC, a Monday.
constexpr ZBTimeReference reference{.seconds = 1798634096, .microseconds = 0, .minutes_west = 0};
// The reference is 12:34:56 into its day, which is 45296 seconds: 1798634096 - 45296 = 1798588800.
constexpr int64_t referenceMidnight = 1798588800;

int64_t parse(std::string_view text) { return ZBParseDate(text, reference); }

} // namespace

TEST_F(Dates, FormsOfServers)
{
    struct Case {
        const char *text;
        int64_t seconds;
    } cases[] = {
        {"Sun, 06 Nov 1994 08:49:37 GMT", 784111777},
        {"Sunday, 06-Nov-94 08:49:37 GMT", 784111777},
        {"Tue, 15 Nov 1994 08:12:31 +0100 (CET)", 784883551},
        {"Sun Nov  6 08:49:37 1994", 784111777},
        {"6-11-1994", 784080000},
        {"11/6/94", 784080000},
        {"1994/11/06", 784080000},
        {"6 Nov 1994", 784080000},
        {"Nov 6, 1994", 784080000},
        {"29 Feb 2024", 1709164800},
        {"Mon, 06 Nov 1994 08:49:37 EST", 784129777},
        {"Sun, 06 Nov 1994 08:49:37 EDT", 784126177},
        {"Sun, 06 Nov 1994 08:49:37 PDT dst", 784136977},
        {"Sun, 06 Nov 1994 08:49:37 GMT (a (nested) \\) comment)", 784111777},
        {"Sun, 06 Nov 1994 08:49:37 GMT\xE9 and more", 784111777},
        {"sun., 06 nov. 1994 08:49:37 gmt", 784111777},
    };
    // Dashes put the day first and slashes the month, so 6-11-1994 and 11/6/94 are the same day. A
    // wrong weekday does not move the date: "Mon" before the Sunday gives that Sunday, 5 hours
    // later for EST. PDT is 7 hours (25200 seconds) behind, and a "dst" after it adds no further
    // hour.
    for (const Case &c : cases)
        EXPECT_EQ(parse(c.text), c.seconds) << c.text;
}

TEST_F(Dates, TimesAndZonesOfTheReferenceDay)
{
    struct Case {
        const char *text;
        int64_t sinceMidnight;
    } cases[] = {
        {"12:00 AM", 0},
        {"12:30 PM", 12 * 3600 + 1800},
        {"1 pm", 13 * 3600},
        {"1030", 10 * 3600 + 1800},
        {"10:30:61", 10 * 3600 + 1800 + 61},
        {"10:00 XYZ", 10 * 3600},
        {"10:00 GMT+0100", 9 * 3600},
        {"10:00 -0130", 11 * 3600 + 1800},
        {"10:00 a.m. CEST", 8 * 3600},
    };
    // An offset east of UTC is subtracted, so 10:00 GMT+0100 is 9 hours after midnight, and -0130
    // makes it 11:30. An unknown zone name such as XYZ changes nothing.
    for (const Case &c : cases)
        EXPECT_EQ(parse(c.text), referenceMidnight + c.sinceMidnight) << c.text;
    // A month and day without a comma before a number: the number is a time of the reference year.
    EXPECT_EQ(parse("Jan 1 2039"), 1767225600 + 20 * 3600 + 39 * 60);
}

TEST_F(Dates, TextsThatFail)
{
    // By the rule for "Jan 1 2039" above, the 1994 of "Nov 6 1994" is a time with 94 minutes, so
    // it fails. The first hour of 1970 at +0100 lies 3600 seconds before the epoch and fails too,
    // which keeps negative times apart from the -1 of failure.
    for (const char *text : {
             "06-Nov-1994 08:49:37 GMT",
             "Nov 6 1994",
             "2026-12-21",
             "0:30 AM",
             "13:00 PM",
             "24:00",
             "29 Feb 2025",
             "29 Feb 2100",
             "1 Jan 1969",
             "1 Jan 1910",
             "69",
             "10:00 EST+0100",
             "10:00 +0160",
             "1/2/2026 3/4/2026",
             "10:00 11:00",
             "(open comment",
             "10:00 (\r)",
             "Sunday",
             "+3",
             "GMT",
             "1 Jan 1970 00:00 +0100",
             "10:00 # 11",
         })
        EXPECT_EQ(parse(text), -1) << text;
}

TEST_F(Dates, TimesAreSixtyFourBitUpToTheYear9999)
{
    EXPECT_EQ(parse("19 Jan 2038 03:14:07 GMT"), 2147483647);
    // One second past the largest signed 32-bit number, where a narrower type would wrap to a
    // negative time.
    EXPECT_EQ(parse("19 Jan 2038 03:14:08 GMT"), 2147483648);
    EXPECT_EQ(parse("Thu, 01 Jan 2065 00:00:00 GMT"), 2997993600);
    EXPECT_EQ(parse("31 Dec 9999 23:59:59 GMT"), 253402300799);
    EXPECT_EQ(parse("1 Jan 70"), 0) << "the epoch itself";
    EXPECT_EQ(parse("1 Jan 38"), 2145916800);
}

TEST_F(Dates, RelativeOffsets)
{
    EXPECT_EQ(parse("+1 day +2 hours"), reference.seconds + 86400 + 7200);
    EXPECT_EQ(parse("3 weeks"), reference.seconds + 3 * 604800);
    EXPECT_EQ(parse("-90 mins"), reference.seconds - 5400);
    // A month is a calendar step and not a fixed length: from 21 December it is 31 days, 2678400
    // seconds.
    EXPECT_EQ(parse("1 month"), 1801312496) << "21 January 2027, same time";
    EXPECT_EQ(parse("10:00 +1 day"), -1) << "the signed number is the time's zone";
    EXPECT_EQ(parse("   "), referenceMidnight);
    EXPECT_EQ(parse("(only a comment)"), referenceMidnight);
}

TEST_F(Dates, TheWrapperRefusesThePastUnlessAllowed)
{
    // Taken before the call, and later after it, so that the result can be bounded however long
    // the call takes.
    time_t now = std::time(nullptr);
    EXPECT_EQ(ZBmktime("", true), 0);
    EXPECT_EQ(ZBmktime("garbage, 99", true), -1);
    // With false, a text that cannot be read gives the same 0 as a time that has passed; only true
    // tells them apart.
    EXPECT_EQ(ZBmktime("garbage, 99", false), 0);
    EXPECT_EQ(ZBmktime("Sun, 06 Nov 1994 08:49:37 GMT", true), 784111777);
    EXPECT_EQ(ZBmktime("Sun, 06 Nov 1994 08:49:37 GMT", false), 0);
    EXPECT_EQ(ZBmktime("   ", false), 0) << "midnight today has passed";
    time_t inAnHour = ZBmktime("+1 hour", false);
    time_t later = std::time(nullptr);
    EXPECT_GE(inAnHour, now + 3600);
    // The reader may round up to the next second.
    EXPECT_LE(inAnHour, later + 3601);
    EXPECT_EQ(ZBmktime("Fri, 01 Jan 2100 00:00:00 GMT", false), 4102444800) << "a long-lived cookie";
}

TEST_F(Dates, WithoutAZoneTheLocalTimeDecidesDaylightSaving)
{
    setenv("TZ", "Europe/Berlin", 1);
    tzset();
    // The reference is an hour east of UTC, yet the July time must come out two hours east: the
    // offset follows the date that is read, not the reference.
    const ZBTimeReference winter{.seconds = reference.seconds, .microseconds = 0, .minutes_west = -60};
    EXPECT_EQ(ZBParseDate("Sun Jul  6 08:49:37 2025", winter), 1751784577) << "06:49:37 UTC";
    EXPECT_EQ(ZBParseDate("Sat Dec  6 08:49:37 2025", winter), 1765007377) << "07:49:37 UTC";
    // The suite's set-up runs only once, so the tests after this one rely on UTC being back.
    setenv("TZ", "UTC", 1);
    tzset();
}
