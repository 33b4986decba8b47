// News addresses, group patterns, names and addresses in header texts, article chunks, the login file and the
// article as it is sent.
#include "library/protocols/news/HTNews.h"

#include <gtest/gtest.h>

namespace {

// The rows cover addresses with and without a server. Where none is named, "news:/", "nntp:" and
// "newspost:alt.test" take the default host into the link base, while "news:" and "news:comp.lang"
// keep the bare "news:".
TEST(NewsAddress, KindsSelectorsAndLinkBases)
{
    struct Case {
        const char *address;
        // In the reading schemes a "*" makes a group list, an "@" an article and anything else a
        // group. The post and reply schemes settle the kind by themselves, so the "@" in
        // ";ref=a@b" does not turn a reply into an article.
        HTNewsRequest request;
        // What follows the scheme and server. An empty rest becomes "*", while a range such as
        // "/5-9" or a ";ref=" part stays in it for later parsing.
        const char *selector;
        const char *linkBase;
        bool secure;
    } cases[] = {
        {"news:", HTNewsRequest::GroupList, "*", "news:", false},
        {"news:/", HTNewsRequest::GroupList, "*", "news://dflt/", false},
        {"news://host:1190/", HTNewsRequest::GroupList, "*", "news://host:1190/", false},
        {"news:comp.*", HTNewsRequest::GroupList, "comp.*", "news:", false},
        {"news:comp.lang", HTNewsRequest::Group, "comp.lang", "news:", false},
        {"news:abc@example.org", HTNewsRequest::Article, "abc@example.org", "news:", false},
        {"news://h/comp.lang/5-9", HTNewsRequest::Group, "comp.lang/5-9", "news://h/", false},
        {"nntp:", HTNewsRequest::GroupList, "*", "nntp://dflt/", false},
        {"nntp://h/<x@y>", HTNewsRequest::Article, "<x@y>", "nntp://h/", false},
        {"snews://h/", HTNewsRequest::GroupList, "*", "snews://h/", true},
        {"snews://h/alt.test", HTNewsRequest::Group, "alt.test", "snews://h/", true},
        {"newspost://h/alt.test", HTNewsRequest::Post, "alt.test", "news://h/", false},
        {"snewsreply://h/alt.test;ref=a@b", HTNewsRequest::Reply, "alt.test;ref=a@b", "snews://h/", true},
        {"newspost:alt.test", HTNewsRequest::Post, "alt.test", "news://dflt/", false},
    };
    for (const Case &c : cases) {
        std::optional<HTNewsAddress> parsed = HTNews_parseAddress(c.address, "dflt");
        // An assertion rather than an expectation, because the lines below dereference the
        // optional.
        ASSERT_TRUE(parsed) << c.address;
        EXPECT_EQ(parsed->request, c.request) << c.address;
        EXPECT_EQ(parsed->selector, c.selector) << c.address;
        EXPECT_EQ(parsed->linkBase, c.linkBase) << c.address;
        EXPECT_EQ(parsed->secure, c.secure) << c.address;
    }
    EXPECT_FALSE(HTNews_parseAddress("newspost://h/", "dflt"));
}

// A secure address nested inside a plain one splits the roles: the outer server is the one to
// connect to, the inner one supplies the link base and the command. Nesting is recognised whatever
// the letter case, and also without any "//", where "news:snews:comp.test" takes the default host
// for both.
TEST(NewsAddress, SecureServerThroughAGateway)
{
    struct Case {
        const char *address;
        HTNewsRequest request;
        const char *selector;
        const char *linkBase;
        const char *connect;
        // Holds "GET " and the inner scheme and server, without the closing slash. A login is left
        // out but the port is kept, so "ann:pw@real:5563" becomes "real:5563". It is empty when no
        // address is nested.
        const char *command;
    } cases[] = {
        {"news://gw:1190/snews://real/comp.test", HTNewsRequest::Group, "comp.test", "snews://real/", "news://gw:1190/",
         "GET snews://real"},
        {"news://gw/SNEWS://real/", HTNewsRequest::GroupList, "*", "snews://real/", "news://gw/", "GET snews://real"},
        {"news://gw/snews://real/a1@example.org", HTNewsRequest::Article, "a1@example.org", "snews://real/",
         "news://gw/", "GET snews://real"},
        {"news:snews:comp.test", HTNewsRequest::Group, "comp.test", "snews://dflt/", "lose://dflt/",
         "GET snews://dflt"},
        {"newspost://gw/snewspost://real/comp.test", HTNewsRequest::Post, "comp.test", "snews://real/", "news://gw/",
         "GET snews://real"},
        {"news://gw/snews://ann:pw@real:5563/comp.test", HTNewsRequest::Group, "comp.test", "snews://real:5563/",
         "news://gw/", "GET snews://real:5563"},
        {"news://gw/comp.test", HTNewsRequest::Group, "comp.test", "news://gw/", "news://gw/", ""},
    };
    for (const Case &c : cases) {
        std::optional<HTNewsAddress> parsed = HTNews_parseAddress(c.address, "dflt");
        ASSERT_TRUE(parsed) << c.address;
        EXPECT_EQ(parsed->request, c.request) << c.address;
        EXPECT_EQ(parsed->selector, c.selector) << c.address;
        EXPECT_EQ(parsed->linkBase, c.linkBase) << c.address;
        EXPECT_EQ(parsed->connectAddress, c.connect) << c.address;
        EXPECT_EQ(parsed->proxyCommand, c.command) << c.address;
        // The flag goes with the outer, plain scheme, so it stays false even where the link base
        // begins with "snews:".
        EXPECT_FALSE(parsed->secure) << c.address;
    }
    std::string longHost(300, 'h');
    std::optional<HTNewsAddress> parsed = HTNews_parseAddress("news://gw/snews://" + longHost + "/g", "dflt");
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->proxyCommand.size(), 4u + 251u) << "the address part is cut, the link base is not";
    EXPECT_EQ(parsed->linkBase, "snews://" + longHost + "/");
}

// A bound of 0 means no limit on that side, so "5-" gives 5 and 0, while a lone "5" sets both
// ends. A range that starts at 0 is dropped whole: "0-9" gives 0 and 0, not 0 and 9. Text that is
// no number does the same, and the group name survives either way.
TEST(NewsAddress, Ranges)
{
    struct Case {
        const char *selector;
        const char *group;
        int first, last;
    } cases[] = {
        {"alt.test", "alt.test", 0, 0},     {"alt.test/5-5", "alt.test", 5, 5}, {"alt.test/5", "alt.test", 5, 5},
        {"alt.test/5-", "alt.test", 5, 0},  {"alt.test/0-9", "alt.test", 0, 0}, {"alt.test/x", "alt.test", 0, 0},
        {"alt.test/3-7", "alt.test", 3, 7},
    };
    for (const Case &c : cases) {
        HTNewsRange range = HTNews_parseRange(c.selector);
        EXPECT_EQ(range.group, c.group) << c.selector;
        EXPECT_EQ(range.first, c.first) << c.selector;
        EXPECT_EQ(range.last, c.last) << c.selector;
    }
}

// Letter case does not count, and the text beside the "*" is tied to its own end of the name,
// which is why "comp.*" refuses "alt.comp".
TEST(NewsGroupList, Patterns)
{
    EXPECT_TRUE(HTNews_groupMatches("*", "anything"));
    EXPECT_TRUE(HTNews_groupMatches("comp.*", "COMP.lang"));
    EXPECT_FALSE(HTNews_groupMatches("comp.*", "alt.comp"));
    EXPECT_TRUE(HTNews_groupMatches("*.test", "alt.TEST"));
    // The dot belongs to the fixed part, so a name has to end in ".test" and not merely in "test".
    EXPECT_FALSE(HTNews_groupMatches("*.test", "test"));
}

// Both functions read the same text. The name is what stands before the angle brackets or inside
// the parentheses; with neither, it is the whole text without its leading blanks. Without an "@"
// the address falls back to the first word, here "nobody".
TEST(NewsHeaders, MailAddressesAndNames)
{
    struct Case {
        const char *text, *address, *name;
    } cases[] = {
        {"Ann Example <ann@example.org>", "ann@example.org", "Ann Example"},
        {"<ann@example.org>", "ann@example.org", ""},
        {"ann@example.org (Ann Example)", "ann@example.org", "Ann Example"},
        {"mail me at ann@example.org today", "ann@example.org", "mail me at ann@example.org today"},
        {"  nobody here", "nobody", "nobody here"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(find_mail_address(c.text), c.address) << c.text;
        EXPECT_EQ(HTNews_findName(c.text), c.name) << c.text;
    }
}

TEST(NewsGroupPage, Chunks)
{
    // A group of 100 articles with the default chunk settings.
    HTNewsChunk last = HTNews_chunk(1, 100, 0, 0, 30, 40);
    // A requested range of 0 to 0 gives the newest chunk: 100 - 30 + 1 = 71.
    EXPECT_EQ(last.start, 71);
    EXPECT_EQ(last.end, 100);
    EXPECT_EQ(last.beforeFrom, 41);
    EXPECT_EQ(last.beforeTo, 70);
    // Nothing follows the group's last article, and 0 says so.
    EXPECT_EQ(last.afterFrom, 0);
    HTNewsChunk middle = HTNews_chunk(1, 100, 41, 70, 30, 40);
    // 40 articles lie before 41, and they are offered together as 1 to 40 instead of 30 of them
    // with a rest of 10. Before 71 there were 70, so only 41 to 70 were offered.
    EXPECT_EQ(middle.beforeFrom, 1);
    EXPECT_EQ(middle.beforeTo, 40);
    EXPECT_EQ(middle.afterFrom, 71);
    // The rest, 71 to 100, is taken whole, with -1 in place of an end number.
    EXPECT_EQ(middle.afterTo, -1);
    HTNewsChunk empty = HTNews_chunk(10, 20, 30, 40, 30, 40);
    // The request for 30 to 40 misses a group that holds 10 to 20. A start past the end expresses
    // that, so a loop from one to the other does nothing.
    EXPECT_GT(empty.start, empty.end);
}

// The password stands before the user in a line. "short line" has only two words and is dropped,
// which leaves three logins out of four lines. Repeated hosts are all kept, in file order, and a
// leading tab is skipped.
TEST(NewsLogins, FileLines)
{
    std::vector<HTNewsAuthInfo> logins =
        HTNews_parseAuthFile("news.example secret ann\nshort line\nnews.example other bob\n\tNEWS.example x y\n");
    ASSERT_EQ(logins.size(), 3u);
    EXPECT_EQ(logins[0].host, "news.example");
    EXPECT_EQ(logins[0].user, "ann");
    EXPECT_EQ(logins[0].password, "secret");
    EXPECT_EQ(logins[2].host, "NEWS.example");
}

TEST(NewsPosting, WireText)
{
    // Header lines without a colon and a space after it are dropped, and the missing From is added
    // at the end of the header. In the body a leading dot is doubled, because a lone "." marks the
    // end of the article to the server; only the last line may be one.
    EXPECT_EQ(HTNews_articleWireText("Subject: hi\nNewsgroups: a.b\nbogus line\nX:nospace\n\n.\nbody\n..two\n", "p@q"),
              "Subject: hi\r\nNewsgroups: a.b\r\nFrom: p@q\r\n\r\n..\r\nbody\r\n...two\r\n.\r\n");
    // A blank line at the very start does not end the header. The existing From keeps "p@q" out,
    // and the folded line stays although it has no colon.
    EXPECT_EQ(HTNews_articleWireText("\nFrom: me@here\n  folded\n\nbody\n", "p@q"),
              "From: me@here\r\n  folded\r\n\r\nbody\r\n.\r\n");
    // A long line goes out whole, not cut into pieces that the server would take for lines of their own.
    std::string longLine(2000, 'x');
    EXPECT_EQ(HTNews_articleWireText("From: a@b\n\n" + longLine + "\n", "p@q"),
              "From: a@b\r\n\r\n" + longLine + "\r\n.\r\n");
}

} // namespace
