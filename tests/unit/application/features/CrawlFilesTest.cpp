#include "application/features/history/History.h"
#include "application/features/linklists/LinkLists.h"

#include "base/HTString.h"
#include "tests/unit/PrivateDirectory.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <unistd.h>

namespace {

std::string contents(const char *path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

struct InPrivateDirectory {
    InPrivateDirectory()
    {
        std::filesystem::path dir = privateDir() / "crawl";
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        EXPECT_EQ(chdir(dir.c_str()), 0);
        ZBTraversalForget();
    }
};

} // namespace

TEST(CrawlFiles, WhatIsReadOnceAndWhatIsAddedIsSeen)
{
    InPrivateDirectory here;
    std::ofstream("traverse.dat") << "http://a.test/one\nhttp://a.test/two\n";
    std::ofstream("reject.dat") << "http://b.test/*\nhttp://a.test/no \n\n";
    EXPECT_TRUE(ZBTraversalSeen("http://a.test/two"));
    EXPECT_FALSE(ZBTraversalSeen("http://a.test/three"));
    EXPECT_TRUE(lookup_reject("http://b.test/anything"));
    EXPECT_TRUE(lookup_reject("http://a.test/no"));
    EXPECT_FALSE(lookup_reject("http://a.test/nope"));
    EXPECT_FALSE(lookup_reject(""));
    ZBTraversalAdd("http://a.test/three");
    add_to_reject_list("http://c.test/x");
    EXPECT_TRUE(ZBTraversalSeen("http://a.test/three"));
    EXPECT_TRUE(lookup_reject("http://c.test/x"));
    EXPECT_EQ(contents("traverse.dat"), "http://a.test/one\nhttp://a.test/two\nhttp://a.test/three\n");
    // A title with a line end or a tab stays one record of two fields.
    ZBTraversalFound("http://a.test/one", "Two\nlines\tand a tab");
    EXPECT_EQ(contents("traverse2.dat"), "http://a.test/one\tTwo lines and a tab\n");
}

TEST(CrawlFiles, AMissingTraversalFileIsMadeEmpty)
{
    InPrivateDirectory here;
    EXPECT_FALSE(ZBTraversalSeen("http://a.test/"));
    EXPECT_TRUE(std::filesystem::exists("traverse.dat"));
    EXPECT_FALSE(lookup_reject("http://a.test/"));
}

TEST(CrawlFiles, AnInterruptionListsTheHistoryNewestFirst)
{
    InPrivateDirectory here;
    ZBTraversalInterrupted();
    EXPECT_FALSE(std::filesystem::exists("traverse.dat"));
    ZBAllocHistory(4);
    for (const char *name : {"one", "two"}) {
        ZBDocument doc;
        HTSACopy(doc.address, std::string("http://a.test/") + name);
        HTSACopy(doc.title, name);
        ZBpush(doc);
    }
    ZBTraversalInterrupted();
    EXPECT_EQ(contents("traverse.dat"), "\n\nTRAVERSAL WAS INTERRUPTED\n\n\t    here is a list of the history stack so "
                                        "that you may rebuild\n\ntwo\thttp://a.test/two\none\thttp://a.test/one\n");
}
