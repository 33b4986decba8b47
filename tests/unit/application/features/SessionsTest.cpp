/*
 * Checks the session file from both sides: its text is built from and parsed into a
 * ZBSessionContent, and the last test runs a whole restore and save against the global history,
 * searches and visited links. Lines start with a mark for their kind, and a tab divides address
 * and title. Saving depends on an earlier restore in the same run, so the order of calls in that
 * test matters.
 */
#include "application/features/sessions/Sessions.h"

#include "application/Settings.h"
#include "application/document/GridText.h"
#include "application/features/history/History.h"
#include "tests/unit/PrivateDirectory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace {

std::string readFile(const std::filesystem::path &path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The stream is closed on return, so the text is in the file before the next call reads it.
void writeFile(const std::filesystem::path &path, std::string_view text)
{
    std::ofstream out(path);
    out << text;
}

ZBSessionContent::Entry entry(std::string address, std::string title, int line = 1, int link = 0, int level = 0)
{
    return {.line = line, .link = link, .level = level, .address = std::move(address), .title = std::move(title)};
}

} // namespace

// The limit of 2 keeps s4 and s5, still oldest first. Line breaks turn into blanks, since one
// entry has to stay on one line. A tab in an address becomes %09, because a bare one would be
// taken for the start of the title.
TEST(Sessions, TextKeepsTheNewestInOrderOnOneLineEach)
{
    ZBSessionContent content;
    content.searches = {"s1", "s2", "s3", "s4", "s5"};
    content.gotos = {"http://g.test/\nevil"};
    content.history = {entry("http://a.test/\tx", "A\ntitle", 40, 3), entry("http://b.test/", "B")};
    content.visited = {entry("http://a.test/", "A", 1, 0, 0), entry("http://c.test/", "C\r", 1, 0, 1)};
    std::string text = ZBSessionText(content, 2);
    EXPECT_EQ(text, "# zorbel session\n"
                    "/ s4\n/ s5\n"
                    "g http://g.test/ evil\n"
                    "h 40 3 http://a.test/%09x\tA title\n"
                    "h 1 0 http://b.test/\tB\n"
                    "V 0 http://a.test/\tA\nV 1 http://c.test/\tC \n");

    ZBSessionContent back = ZBParseSession(text);
    EXPECT_EQ(back.searches, (std::vector<std::string>{"s4", "s5"}));
    ASSERT_EQ(back.history.size(), 2u);
    // The tab does not come back: the address is read with its escape, which still names the same
    // place.
    EXPECT_EQ(back.history[0].address, "http://a.test/%09x");
    EXPECT_EQ(back.history[0].line, 40);
    EXPECT_EQ(back.history[0].link, 3);
    ASSERT_EQ(back.visited.size(), 2u);
    EXPECT_EQ(back.visited[1].level, 1);
}

// Numbers out of range are brought into range and the entry is kept: link -7 becomes -1, and 5000
// becomes 1023. Level 900 after level 0 comes back as 1, and -3 as 0. History lines without a tab
// or without the blank after their mark are dropped.
TEST(Sessions, ReadingBoundsNumbersAndSkipsBrokenLines)
{
    ZBSessionContent read = ZBParseSession("# comment\r\n"
                                           "h 99999999999 -7 http://a.test/\tA\n"
                                           "h 5 5000 http://b.test/\tB\n"
                                           "h 1 0 no-tab-here\n"
                                           "hnoblank\n"
                                           "V 0 http://a.test/\tA\n"
                                           "V 900 http://b.test/\tB\n"
                                           "V -3 http://c.test/\tC\n");
    ASSERT_EQ(read.history.size(), 2u);
    EXPECT_LT(read.history[0].line, 1 << 30);
    EXPECT_EQ(read.history[0].link, -1);
    EXPECT_EQ(read.history[1].link, 1023);
    ASSERT_EQ(read.visited.size(), 3u);
    EXPECT_EQ(read.visited[1].level, 1);
    EXPECT_EQ(read.visited[2].level, 0);

    // Eleven unknown lines are tolerated and the search after them is still read; the twelfth ends
    // the reading, so a file of some other kind is given up early.
    std::string eleven, twelve;
    for (int i = 0; i < 11; ++i)
        eleven += "?\n";
    twelve = eleven + "?\n";
    EXPECT_EQ(ZBParseSession(eleven + "/ found\n").searches.size(), 1u);
    // A search or address line without its blank is no unknown line.
    EXPECT_EQ(ZBParseSession(eleven + "/x\ng\n/ found\n").searches.size(), 1u);
    EXPECT_TRUE(ZBParseSession(twelve + "/ found\n").searches.empty());
}

// The flag marks the result of a post, which is left out whatever its address.
TEST(Sessions, PostResultsAndGeneratedPagesAreLeftOut)
{
    EXPECT_TRUE(ZBSessionKeeps("http://a.test/", false));
    EXPECT_FALSE(ZBSessionKeeps("http://a.test/", true));
    EXPECT_FALSE(ZBSessionKeeps("ZORBELMESSAGES:", false));
    EXPECT_FALSE(ZBSessionKeeps("", false));
}

TEST(Sessions, OnlyARunThatRestoredTheFileWritesIt)
{
    std::filesystem::path path = privateDir() / "session";
    HTSACopy(setting::session, path.string());
    // Nothing has been restored yet, so this call must not create the file.
    SaveSession();
    EXPECT_FALSE(std::filesystem::exists(path));

    writeFile(path, "# zorbel session\n/ older\n/ newer\nh 3 1 http://a.test/\tA\nh 1 0 http://b.test/\tB\n"
                    "V 0 http://a.test/\tA\nV 1 http://b.test/\tB\n");
    // Starts with wider permissions, so that the 0600 at the end shows that saving narrows them.
    chmod(path.c_str(), 0644);
    RestoreSession();
    EXPECT_EQ(ZBHistory().top, 2);
    EXPECT_EQ(ZBHistory().entries[0].doc.line, 3);
    // Index 0 holds the latest search, which is the last one in the file. Saving has to turn the
    // order round again to get the same lines back.
    EXPECT_EQ(HTSearchQueries().objectAt(0), "newer");
    std::vector<ZBVisitedEntry> tree = ZBVisitedLinksInOrder(1);
    ASSERT_EQ(tree.size(), 2u);
    EXPECT_EQ(tree[1].level, 1);

    SaveSession();
    std::string saved = readFile(path);
    EXPECT_NE(saved.find("/ older\n/ newer\nh 3 1 http://a.test/\tA\nh 1 0 http://b.test/\tB\n"), std::string::npos)
        << saved;
    struct stat status;
    ASSERT_EQ(stat(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
}
