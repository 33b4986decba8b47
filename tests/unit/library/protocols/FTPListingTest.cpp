/*
 * Feeds literal server text to the FTP code's parsing functions and compares the values they
 * return; no connection is made. Directory lines go through parse_dir_entry together with an
 * HTFTPListing, which carries state from one line to the next: a call can change the layout type
 * or hold back a name. So the table rows each start from a fresh listing, while the tests about
 * several lines pass one listing through their calls in order. The remaining tests cover the order
 * of entries, reply codes and addresses, server identification, the anonymous password and VMS
 * path names.
 */
#include "library/protocols/ftp/HTFTP.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <vector>

namespace {

// Gives a listing that is already past its first line, so that a single row is not taken for a
// heading. The year must be numeric text, as std::stoi throws otherwise; "2024" makes lastYear
// "2023".
HTFTPListing listingOf(HTFTPServerType type, std::string year = "2024")
{
    HTFTPListing listing;
    listing.type = type;
    listing.firstLine = false;
    listing.thisYear = year;
    listing.lastYear = std::to_string(std::stoi(year) - 1);
    // The last four digits are June 15, the day against which the order test places dates that
    // have no year.
    listing.today = 99990615;
    return listing;
}

// One server line with the fields expected from it. A row must be a line that is displayed; lines
// that are swallowed are tested separately below.
struct Line {
    HTFTPServerType type;
    const char *line;
    const char *name;
    /// Null where the type comes from the suffix registry.
    const char *kind;
    int64_t size;
    const char *date;
    // Decides whether a date shows its time or its year. Most rows leave it out; the second
    // README.TXT row sets "2020" to turn the same input from "2020" into "12:00".
    const char *year = "2024";
};

class ListingLine : public testing::TestWithParam<Line> {};

TEST_P(ListingLine, Parses)
{
    const Line &row = GetParam();
    HTFTPListing listing = listingOf(row.type, row.year);
    HTFTPDirEntry entry = parse_dir_entry(row.line, listing);
    // A line that is not displayed has no fields worth comparing, so the row stops here.
    ASSERT_TRUE(entry.display) << row.line;
    EXPECT_EQ(entry.filename, row.name);
    if (row.kind) {
        EXPECT_EQ(entry.type, row.kind);
    }
    EXPECT_EQ(entry.size, row.size);
    EXPECT_EQ(entry.date, row.date);
}

// Sizes are in bytes: VMS counts blocks of 512, so 12/14 gives 12 * 512 = 6144, and CMS multiplies
// record length by record count, 72 * 15 = 1080. A day of one digit has the byte \001 where a
// longer day has its first digit; an octal escape ends after three digits, so "\0015" is that byte
// and then '5'. VMS names lose their version number, and a directory also loses ".DIR". Dates of
// the listing's own year show the time, others the year.
INSTANTIATE_TEST_SUITE_P(
    Layouts, ListingLine,
    testing::Values(
        Line{FTP_SRV_UNIX, "drwxr-xr-x   2 root  wheel   512 Jan  5 12:30 pub", "pub", "Directory", 512,
             "Jan \0015 12:30"},
        Line{FTP_SRV_UNIX, "lrwxrwxrwx   1 root  wheel     7 Mar 15  2019 bin -> usr/bin", "bin", "Symbolic Link", 7,
             "Mar 15  2019"},
        Line{FTP_SRV_UNIX, "-rw-r--r--   1 root  wheel  1234 Mar 15 2019  two blanks", "two blanks", nullptr, 1234,
             "Mar 15  2019"},
        Line{FTP_SRV_UNIX, "+/,s10,\tfile.bin", "file.bin", nullptr, 10, ""},
        Line{FTP_SRV_VMS, "README.TXT;3 12/14 5-JAN-2020 12:00:00.00", "README.txt", nullptr, 6144, "Jan \0015  2020"},
        Line{FTP_SRV_VMS, "README.TXT;3 12/14 5-JAN-2020 12:00:00.00", "README.txt", nullptr, 6144, "Jan \0015 12:00",
             "2020"},
        Line{FTP_SRV_VMS, "DATA.DIR;1 1/3 5-JAN-2020 12:00:00.00", "data", "Directory", 512, "Jan \0015  2020"},
        // A block count too large for a byte count stays at the largest.
        Line{FTP_SRV_VMS, "HUGE.DAT;1 99999999999999999/99999999999999999 5-JAN-2020 12:00:00.00", "huge.dat", nullptr,
             INT64_MAX, "Jan \0015  2020"},
        Line{FTP_SRV_CMS, "PROFILE  EXEC     V         72         15          1 11/23/94 11:01:40", "PROFILE.EXEC",
             nullptr, 1080, "Nov 23  1994"},
        Line{FTP_SRV_CMS, "SUBDIR            DIR          -          -          - 11/23/94 11:01:40", "SUBDIR",
             "Directory", 0, "Nov 23  1994"},
        // So does a record length times a record count.
        Line{FTP_SRV_CMS, "HUGE  DATA  F  1255555555555555550  220  1 11/23/94 11:01:40", "HUGE.DATA", nullptr,
             INT64_MAX, "Nov 23  1994"},
        Line{FTP_SRV_MSWIN, "pub    <DIR>  Jan  5 2020 12:30", "pub", "Directory", 0, ""},
        Line{FTP_SRV_MSWIN, "data.bin  1234 Mar 15 2019 11:00 x", "data.bin", nullptr, 1234, "Mar 15  2019"},
        Line{FTP_SRV_MSWIN, "data.bin  1234 Mar 15 2024 11:00 x", "data.bin", nullptr, 1234, "Mar 15 11:00"},
        Line{FTP_SRV_NCSA, "sub/", "sub/", "Directory", 0, ""}));

TEST(ListingLine, UnixTextFromTheFifteenthCharacterWithoutAMonthDate)
{
    HTFTPListing listing = listingOf(FTP_SRV_UNIX);
    HTFTPDirEntry entry = parse_dir_entry("-rw-r--r-- 1 u g 100 2019-03-15 10:00 iso.dat", listing);
    // The permissions take ten characters and " 1 u" four more, so the name starts with the blank
    // before "g". Without a month name the line is not split further, and the size stays 0.
    EXPECT_EQ(entry.filename, " g 100 2019-03-15 10:00 iso.dat");
    EXPECT_EQ(entry.size, 0);
}

TEST(ListingLine, UnixFieldsBeforeTheSize)
{
    HTFTPListing listing = listingOf(FTP_SRV_UNIX);
    HTFTPDirEntry entry = parse_dir_entry("drwxr-xr-x   2 root  wheel   512 Jan  5 12:30 pub", listing);
    EXPECT_EQ(entry.permissions, "drwxr-xr-x");
    EXPECT_EQ(entry.linkcount, 2);
    EXPECT_EQ(entry.owner, "root");
    EXPECT_EQ(entry.group, "wheel");
    // For a symbolic link the text after " -> " goes into linkname and is not part of the
    // filename.
    entry = parse_dir_entry("lrwxrwxrwx   1 root  wheel     7 Mar 15  2019 bin -> usr/bin", listing);
    EXPECT_EQ(entry.linkname, "usr/bin");
    EXPECT_TRUE(entry.isLink());
}

TEST(ListingLine, EPLFTimesAreLocalTimeOfTheirSecond)
{
    const char *zone = std::getenv("TZ");
    // Copied before setenv, which may invalidate the pointer that getenv returned. From there on
    // zone only tells whether the variable was set at all.
    std::string saved = zone ? zone : "";
    // Five hours west of Greenwich all year: the time of the second is shown there, not in Greenwich.
    setenv("TZ", "EST5", 1);
    // Makes the C library read TZ again, so that the change takes effect for local times.
    tzset();
    HTFTPListing listing = listingOf(FTP_SRV_UNIX);
    // A leading '+' marks an EPLF line even in a Unix listing. The "/" fact makes it a directory,
    // the name follows the tab, and m gives seconds since 1970: 824255902 is 23:58:22 in
    // Greenwich, thus 18:58:22 five hours west.
    HTFTPDirEntry entry = parse_dir_entry("+i8388621.29609,m824255902,/,\tpub", listing);
    EXPECT_EQ(entry.filename, "pub");
    EXPECT_EQ(entry.type, "Directory");
    EXPECT_EQ(entry.date, "Tue Feb 13 18:58:22 1996");
    // A variable that was unset is removed again rather than set to an empty text, so later tests
    // in this process find the zone they would have had.
    if (zone)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

TEST(ListingLine, FirstLinesAndGuessedServers)
{
    HTFTPListing listing = listingOf(FTP_SRV_UNIX);
    // Has to be set before the first call: "total 12" is dropped as a heading, and the same
    // listing must then show the file line after it.
    listing.firstLine = true;
    EXPECT_FALSE(parse_dir_entry("total 12", listing).display);
    EXPECT_TRUE(parse_dir_entry("-rw-r--r--   1 a  b  5 Jan  5 12:30 x", listing).display);

    // A guessed Unix server: the first line goes, and the rest are bare names.
    HTFTPListing unsure = listingOf(FTP_SRV_UNIX);
    unsure.firstLine = true;
    unsure.unsure = true;
    EXPECT_FALSE(parse_dir_entry("README", unsure).display);
    // The call itself changes the type in the listing. That is why the next line is taken whole as
    // a name, blank included.
    EXPECT_EQ(unsure.type, FTP_SRV_GENERIC);
    EXPECT_EQ(parse_dir_entry("some name", unsure).filename, "some name");
}

TEST(ListingLine, DirectoriesOfEveryLayoutCountAsDirectories)
{
    // Each layout marks a directory in its own way: a .DIR suffix, <DIR>, a "/" fact, a DIR column
    // or a trailing slash. Writing std::pair turns the literals into const char *, so that texts
    // of different lengths share one type in the list.
    for (auto [type, line] :
         {std::pair{FTP_SRV_VMS, "DATA.DIR;1 1/3 5-JAN-2020 12:00:00.00"},
          std::pair{FTP_SRV_MSWIN, "pub    <DIR>  Jan  5 2020  12:30"}, std::pair{FTP_SRV_UNIX, "+i1,m1,/,\tpub"},
          std::pair{FTP_SRV_CMS, "SUBDIR            DIR          -          -          - 11/23/94 11:01:40"},
          std::pair{FTP_SRV_DLS, "pub/                  -  public files"}}) {
        // A new listing for each line, since a call may change the type for the lines after it.
        HTFTPListing listing = listingOf(type);
        EXPECT_TRUE(parse_dir_entry(line, listing).isDirectory()) << line;
    }
}

TEST(ListingLine, DlsJoinsALongNameWithTheNextLine)
{
    HTFTPListing listing = listingOf(FTP_SRV_DLS);
    listing.firstLine = true;
    HTFTPDirEntry first = parse_dir_entry("README             1234 read this first", listing);
    EXPECT_EQ(first.filename, "README");
    EXPECT_EQ(first.size, 1234);
    // A name too long for its column stands alone on its line. It is kept in the listing and
    // nothing is displayed; the next line starts with blanks, supplies the size and completes the
    // entry. Both calls therefore need the same listing, in this order.
    EXPECT_FALSE(parse_dir_entry("a-very-long-file-name-indeed.tar.gz", listing).display);
    HTFTPDirEntry entry = parse_dir_entry("                   4096 an archive of things", listing);
    ASSERT_TRUE(entry.display);
    EXPECT_EQ(entry.filename, "a-very-long-file-name-indeed.tar.gz");
    EXPECT_EQ(entry.size, 4096);
    EXPECT_EQ(listing.type, FTP_SRV_DLS);

    HTFTPListing other = listingOf(FTP_SRV_DLS);
    other.firstLine = true;
    // Only the effect on the listing matters here: a first line in Unix layout corrects the
    // assumed type, whereas the DLS lines above left it alone.
    parse_dir_entry("drwxr-xr-x   2 root  wheel   512 Jan  5 12:30 pub", other);
    EXPECT_EQ(other.type, FTP_SRV_UNIX);
}

TEST(ListingOrder, ByDateNewestFirstWithTimesBeforeYears)
{
    HTFTPListing listing = listingOf(FTP_SRV_UNIX);
    auto entry = [](const char *name, const char *date) {
        HTFTPDirEntry e;
        e.filename = name;
        e.date = date;
        return e;
    };
    // "this" and "also" have the same date and are given in the reverse of their name order. A
    // stable sort would keep "this" first, so the expected result shows that equal dates are
    // settled by name.
    std::vector<HTFTPDirEntry> entries = {entry("old", "Mar 15  2019"), entry("this", "Jan \0015 12:30"),
                                          entry("future", "Dec 24 10:00"), entry("also", "Jan \0015 12:30")};
    std::stable_sort(entries.begin(), entries.end(), [&](const HTFTPDirEntry &a, const HTFTPDirEntry &b) {
        return compare_dir_entries(a, b, 3, listing);
    });
    std::vector<std::string> names;
    names.reserve(entries.size());
    for (const HTFTPDirEntry &e : entries)
        names.push_back(e.filename);
    // "Dec 24" lies more than a day ahead of June 15, so it is last year's.
    EXPECT_EQ(names, (std::vector<std::string>{"also", "this", "future", "old"}));
}

TEST(FTPReplies, PassiveModeReplies)
{
    // The port counts only inside the parentheses; the same bars without them give no port.
    EXPECT_EQ(HTFTP_epsvPort("229 Entering Extended Passive Mode (|||5001|)"), 5001);
    EXPECT_EQ(HTFTP_epsvPort("229 Entering Extended Passive Mode |||5001|"), std::nullopt);
    // The last two numbers are the high and low byte of the port: 19 * 256 + 137 = 5001. The
    // address may follow an equals sign instead of standing in parentheses.
    for (const char *reply : {"227 Entering Passive Mode (192,168,1,2,19,137)", "227 =192,168,1,2,19,137"}) {
        std::optional<HTFTPHostPort> target = HTFTP_pasvAddress(reply);
        ASSERT_TRUE(target) << reply;
        EXPECT_EQ(target->host, "192.168.1.2");
        EXPECT_EQ(target->port, 5001);
    }
    // Five numbers are too few for an address and a port, and 300 does not fit in a byte. Both
    // replies give no target at all rather than a partial one.
    EXPECT_EQ(HTFTP_pasvAddress("227 (1,2,3,4,5)"), std::nullopt);
    EXPECT_EQ(HTFTP_pasvAddress("227 (1,2,3,4,5,300)"), std::nullopt);
}

TEST(FTPReplies, CodesAndClasses)
{
    // A hyphen after the code announces more lines; a line without a code of its own yields
    // nullopt rather than 0.
    HTFTPReplyLine first = HTFTP_replyLine("220-Welcome");
    EXPECT_EQ(first.code, 220);
    EXPECT_TRUE(first.continues);
    EXPECT_EQ(HTFTP_replyLine("  continued text").code, std::nullopt);
    // The class is normally the first digit of the code, with two exceptions: 421 gives -1, and
    // 255 from a CMS server after a CWD in either case counts as a failure, 5. The same 255 from a
    // Unix server stays 2.
    EXPECT_EQ(HTFTP_replyClass(421, FTP_SRV_UNIX, "CWD x"), -1);
    EXPECT_EQ(HTFTP_replyClass(255, FTP_SRV_CMS, "cwd x"), 5);
    EXPECT_EQ(HTFTP_replyClass(255, FTP_SRV_UNIX, "CWD x"), 2);
    EXPECT_EQ(HTFTP_replyClass(550, FTP_SRV_UNIX, "RETR x"), 5);
}

TEST(FTPReplies, ServerKindsFromSyst)
{
    EXPECT_EQ(HTFTP_identify("UNIX Type: L8", "ftp://h/", FTP_SRV_GENERIC).type, FTP_SRV_UNIX);
    // The SYST text does not decide alone: a path starting with "/~" turns this VMS server into a
    // Unix one, and the same text with a plain path remains VMS.
    EXPECT_EQ(HTFTP_identify("VMS MadGoat", "ftp://h/~u", FTP_SRV_GENERIC).type, FTP_SRV_UNIX);
    EXPECT_EQ(HTFTP_identify("VMS MadGoat", "ftp://h/", FTP_SRV_GENERIC).type, FTP_SRV_VMS);
    EXPECT_EQ(HTFTP_identify("VM/CMS", "ftp://h/", FTP_SRV_GENERIC).type, FTP_SRV_CMS);
    EXPECT_TRUE(HTFTP_identify("Windows_NT", "ftp://h/", FTP_SRV_GENERIC).dirstyle);
    HTFTPSystem other = HTFTP_identify("Something else", "ftp://h/", FTP_SRV_GENERIC);
    EXPECT_EQ(other.type, FTP_SRV_GENERIC);
    // An unknown system keeps the generic type but is marked as a guess, so callers can tell it
    // from a server that was recognised.
    EXPECT_TRUE(other.guessPwd && other.unsure);
    // The third argument, the type assumed beforehand, still counts when the SYST text says
    // nothing useful.
    EXPECT_STREQ(HTFTP_identify("Something", "ftp://h/", FTP_SRV_NETPRESENZ).macb, "MACB E");
}

TEST(FTPReplies, AnonymousPassword)
{
    EXPECT_EQ(HTFTP_anonymousPassword("me@example.org", "local"), "me@example.org");
    // The host is appended only when it has a dot; otherwise the password ends at the "@". An
    // address that already names its host is left alone.
    EXPECT_EQ(HTFTP_anonymousPassword("me", "nodot"), "me@");
    EXPECT_EQ(HTFTP_anonymousPassword("me@", "host.example"), "me@host.example");
}

TEST(FTPPaths, VMSNames)
{
    // The first part of the path becomes the device, the last the file, and those between them a
    // bracketed directory joined by dots. With nothing between them the brackets go, and a single
    // part is just the file name.
    EXPECT_EQ(HTVMSname("", "/a/b/c/file"), "a:[b.c]file");
    EXPECT_EQ(HTVMSname("", "/a/file"), "a:file");
    EXPECT_EQ(HTVMSname("", "/file"), "file");
}

} // namespace
