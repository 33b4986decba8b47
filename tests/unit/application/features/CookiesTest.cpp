#include "application/features/cookies/Cookies.h"
#include "application/Settings.h"
#include "application/features/cookies/CookieFile.h"
#include "base/File.h"
#include "base/ScopeGuards.h"
#include "library/Settings.h"

#include "tests/unit/PrivateDirectory.h"

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <vector>

using namespace std::string_view_literals;

namespace {

/// The first line of a cookie file that the program writes.
const std::string heading = "# Cookies. FALSE in the second column keeps a cookie to its own host.\n";

/// Every cookie of the jar as "domain name=value path" and its marks.
std::vector<std::string> jar()
{
    std::vector<std::string> out;
    for (const auto &domain : ZBCookies().domains) {
        for (const ZBCookiePtr &c : domain->cookie_list) {
            std::string line = c->domain + " " + c->name + "=" + c->value + " " + c->path;
            if (c->has(COOKIE_FLAG_SECURE))
                line += " secure";
            if (c->has(COOKIE_FLAG_EXPIRES_SET))
                line += " expires";
            if (c->PortList)
                line += " ports:" + *c->PortList;
            if (c->quoted)
                line += " quoted";
            out.push_back(line);
        }
    }
    return out;
}

class Cookies : public ::testing::Test {
protected:
    void SetUp() override
    {
        ZBCookies() = ZBCookieJar();
        setting::set_cookies = true;
        setting::force_cookie_prompt = 0;
        setting::max_cookies_domain = 50;
        setting::max_cookies_global = 500;
        // Questions get the batch run's answer: nobody is at the keyboard here.
        setting::ZBDumpMode = true;
    }
    void TearDown() override { setting::ZBDumpMode = false; }
};

using Jar = std::vector<std::string>;

TEST_F(Cookies, HeadersAndWhatTheyStore)
{
    // Questions get the batch run's answer: nobody is at the keyboard here.
    ScopedValue batch(setting::ZBDumpMode, true);
    struct Case {
        std::string_view header;
        std::string_view address;
        Jar stored;
    };
    const Case cases[] = {
        {"a=1; path=/; b=2", "http://h.example.com/a/b/c.html", {"h.example.com b=2 /a/b", "h.example.com a=1 /"}},
        // Attributes named after a cookie never start one of their own.
        {"sid=1; SameSite=Lax; Secure", "http://h.example.com/", {"h.example.com sid=1 / secure"}},
        {"sid=1; Priority=High; other=2; secure",
         "http://h.example.com/",
         {"h.example.com sid=1 /", "h.example.com other=2 / secure"}},
        // The first pair of each header line is the cookie, whatever its name.
        {"a=1\npath=2; path=/", "http://h.example.com/d/e", {"h.example.com a=1 /d", "h.example.com path=2 /"}},
        {"a=1; expires=Wed, 09-Jun-2099 10:18:14 GMT; path=/",
         "http://h.example.com/",
         {"h.example.com a=1 / expires"}},
        {"a=1; expires=Wed, 09-Jun-2001 10:18:14 GMT", "http://h.example.com/", {}},
        {"a=1; max-age=0", "http://h.example.com/", {}},
        {"a=\"q v\"; path=/", "http://h.example.com/", {"h.example.com a=q v / quoted"}},
        {"a=1; domain=example.com", "http://www.example.com/", {".example.com a=1 /"}},
        {"a=1; domain=other.com", "http://www.example.com/", {}},
        {"a=1; domain=.com", "http://www.example.com/", {}},
        // The invalid-domain question defaults to no.
        {"a=1; domain=example.com", "http://a.b.example.com/", {}},
        {"a=1; path=/elsewhere", "http://h.example.com/here/x", {}},
        {"a=1; port=\"80\"", "http://h.example.com:8080/", {"h.example.com a=1 /"}},
        {"a=1; port", "http://h.example.com:8080/", {"h.example.com a=1 / ports:8080"}},
        // Host and port come from the one split of the address; the query is no part of the path.
        {"a=1", "http://bank:x@evil/", {"evil a=1 /"}},
        {"a=1", "http://h.example.com/p/q?r=/s/t", {"h.example.com a=1 /p"}},
        // No line end or NUL reaches a value, where it would start a header line of a later request.
        {"a=\"x\r\nInjected: 1\"; path=/", "http://h.example.com/", {"h.example.com a=x / quoted"}},
        {"b=x\0Injected: 1"sv, "http://h.example.com/", {"h.example.com b=x /"}},
    };
    for (const Case &c : cases) {
        SetUp();
        ZBSetCookie(c.header, "", c.address);
        EXPECT_EQ(jar(), c.stored) << c.header << " from " << c.address;
    }
}

TEST_F(Cookies, SetCookie2ChecksPortsAndRaisesTheVersion)
{
    ZBSetCookie("", "a=1; port=\"81,82\"; b=2; port=\"80, 8080\"", "http://h.example.com/");
    EXPECT_EQ(jar(), Jar{"h.example.com b=2 / ports:80, 8080 quoted"});
    EXPECT_EQ(ZBCookies().domains[0]->cookie_list[0]->version, 1);
}

TEST_F(Cookies, DomainChecksFollowTheDomainsSetting)
{
    // Questions get the batch run's answer: nobody is at the keyboard here.
    ScopedValue batch(setting::ZBDumpMode, true);
    HTSACopy(setting::user_cookie_loose_invalid_domains, "example.com");
    HTSACopy(setting::user_cookie_strict_invalid_domains, ".strict.org");
    ZBConfigCookies();
    ZBSetCookie("a=1; domain=example.com", "", "http://a.b.example.com/");
    ZBSetCookie("a=1; domain=strict.org", "", "http://a.b.strict.org/");
    ZBSetCookie("b=1; path=/other", "", "http://x.strict.org/here");
    EXPECT_EQ(jar(), Jar{".example.com a=1 /"});
    setting::force_cookie_prompt = 1;
    ZBSetCookie("a=1; domain=x.org", "", "http://a.b.x.org/");
    EXPECT_EQ(jar().size(), 2u);
}

TEST_F(Cookies, ReplacementsExpiryAndLimits)
{
    ZBSetCookie("a=1", "", "http://h.org/");
    ZBSetCookie("a=2", "", "http://h.org/");
    EXPECT_EQ(jar(), Jar{"h.org a=2 /"});
    ZBSetCookie("a=3; expires=Thu, 01-Jan-1998 00:00:00 GMT", "", "http://h.org/");
    EXPECT_EQ(jar(), Jar{});

    std::string many;
    for (int i = 0; i < 51; ++i)
        many += "c" + std::to_string(i) + "=v; ";
    ZBSetCookie(many, "", "http://h.org/");
    EXPECT_EQ(jar().size(), 50u);
    ZBSetCookie("extra=1", "", "http://h.org/");
    EXPECT_EQ(jar().size(), 50u);
    ZBSetCookie("c3=new", "", "http://h.org/");
    EXPECT_EQ(ZBCookies().total_cookies, 50);
    EXPECT_NE(std::find(jar().begin(), jar().end(), "h.org c3=new /"), jar().end());
}

TEST_F(Cookies, NeverDomainsTakeAndGetNothing)
{
    ZBSetCookie("a=1", "", "http://bad.org/");
    HTSACopy(setting::cookie_reject_domains, "bad.org,, other.org");
    ZBConfigCookies();
    EXPECT_FALSE(setting::cookie_reject_domains);
    EXPECT_EQ(ZBCookieRequestHeader("bad.org", "/", 80, false), std::nullopt);
    ZBSetCookie("b=1", "", "http://bad.org/");
    auto cookie = std::make_unique<ZBCookieEntry>();
    cookie->name = "c";
    cookie->value = "1";
    cookie->domain = cookie->ddomain = "other.org";
    cookie->path = "/";
    cookie->flags = COOKIE_FLAG_FROM_FILE | COOKIE_FLAG_EXPIRES_SET;
    cookie->expires = std::time(nullptr) + 1000;
    store_cookie(std::move(cookie), "other.org", "/");
    EXPECT_EQ(jar(), Jar{"bad.org a=1 /"});
    // Listed domains stay although they hold nothing.
    ZBCookieRequestHeader("x.org", "/", 80, false);
    EXPECT_NE(find_domain_entry(".other.org"), nullptr);
}

TEST_F(Cookies, RequestHeaders)
{
    ZBSetCookie("s=1; secure; path=/docs", "", "http://h.org/docs/");
    ZBSetCookie("p=2; path=/docs", "", "http://h.org/docs/");
    ZBSetCookie("r=3", "", "http://h.org/");
    struct Case {
        std::string_view path;
        bool secure;
        std::optional<std::string_view> header;
    };
    const Case cases[] = {
        {"/docs", false, "p=2; r=3"},
        {"/docs/x?q=1", true, "s=1; p=2; r=3"},
        {"/docsx", false, "r=3"},
        {"/docsx?/docs", false, "r=3"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ZBCookieRequestHeader("h.org", c.path, 80, c.secure), c.header) << c.path;
    EXPECT_EQ(ZBCookieRequestHeader("evilh.org", "/", 80, false), std::nullopt);

    SetUp();
    ZBSetCookie("", "a=1; Version=1; path=/", "http://v.org/x");
    ZBSetCookie("b=2", "", "http://v.org/x");
    EXPECT_EQ(ZBCookieRequestHeader("v.org", "/x", 80, false), "$Version=\"1\"; a=\"1\"; $Path=\"/\"; b=2");
}

TEST_F(Cookies, NoCookieCrossesToAnotherSite)
{
    // Each cookie is set by the first address and must reach exactly the hosts listed of the three asked.
    ScopedValue batch(setting::ZBDumpMode, true);
    struct Case {
        std::string_view header;
        std::string_view address;
        std::vector<std::string_view> reached;
    };
    const std::vector<std::string_view> hosts[] = {{"a.co.uk", "b.co.uk", "co.uk"},
                                                   {"a.github.io", "b.github.io", "github.io"},
                                                   {"127.0.0.1", "10.0.0.1", "x.127.0.0.1"},
                                                   {"h.example.com", "sub.h.example.com", "example.com"}};
    const Case cases[][3] = {
        {
            {"a=1; domain=.co.uk", "http://a.co.uk/", {}},
            {"a=1; domain=a.co.uk", "http://a.co.uk/", {"a.co.uk"}},
            {"a=1", "http://a.co.uk/", {"a.co.uk"}},
        },
        {
            {"a=1; domain=github.io", "http://a.github.io/", {}},
            // A public suffix that is the host itself keeps the cookie to that host.
            {"a=1; domain=github.io", "http://github.io/", {"github.io"}},
            {"a=1", "http://b.github.io/", {"b.github.io"}},
        },
        {
            {"a=1; domain=.0.0.1", "http://127.0.0.1/", {}},
            {"a=1; domain=127.0.0.1", "http://127.0.0.1/", {"127.0.0.1"}},
            {"a=1", "http://127.0.0.1/", {"127.0.0.1"}},
        },
        {
            {"a=1", "http://h.example.com/", {"h.example.com"}},
            {"a=1; domain=h.example.com", "http://h.example.com/", {"h.example.com", "sub.h.example.com"}},
            {"a=1; domain=example.com", "http://h.example.com/", {"h.example.com", "sub.h.example.com", "example.com"}},
        }};
    for (size_t set = 0; set < std::size(cases); ++set) {
        for (const Case &c : cases[set]) {
            SetUp();
            ZBSetCookie(c.header, "", c.address);
            std::vector<std::string_view> reached;
            for (std::string_view host : hosts[set])
                if (ZBCookieRequestHeader(host, "/", 80, false))
                    reached.push_back(host);
            EXPECT_EQ(reached, c.reached) << c.header << " from " << c.address;
        }
    }
    // A cookie for its host alone is written as one for an exact host, and read back as such.
    SetUp();
    ZBSetCookie("a=1; max-age=1000", "", "http://h.example.com/");
    std::string text = ZBCookieFileText();
    EXPECT_TRUE(text.starts_with(heading + "h.example.com\tFALSE\t/\t")) << text;
}

TEST_F(Cookies, IdleDomainsGoWhenAHeaderIsBuilt)
{
    ZBSetCookie("a=1; max-age=1000", "", "http://h.org/");
    ZBCookies().domains[0]->cookie_list[0]->expires = 1;
    EXPECT_EQ(ZBCookieRequestHeader("h.org", "/", 80, false), std::nullopt);
    EXPECT_EQ(ZBCookies().total_cookies, 0);
    EXPECT_EQ(ZBCookies().domains.size(), 1u);
    ZBCookieRequestHeader("h.org", "/", 80, false);
    EXPECT_TRUE(ZBCookies().domains.empty());
}

TEST_F(Cookies, PathsDomainsAndPorts)
{
    EXPECT_TRUE(cookie_path_prefix("/docs/", "/docs"));
    EXPECT_TRUE(cookie_path_prefix("/", "/anything"));
    EXPECT_FALSE(cookie_path_prefix("/docs", "/docsx"));
    EXPECT_TRUE(domain_matches("a.b.org", "b.org"));
    EXPECT_FALSE(domain_matches("ab.org", "b.org"));
    EXPECT_TRUE(domain_matches("B.ORG", "b.org"));
    EXPECT_TRUE(port_in_list(8080, "80, 8080"));
    EXPECT_FALSE(port_in_list(80, " 80"));
    EXPECT_FALSE(port_in_list(8, "80"));
}

std::string tempPath(std::string_view name) { return (privateDir() / name).string(); }

TEST_F(Cookies, NoFileIsMadeForSessionCookies)
{
    ZBSetCookie("session=1", "", "http://far.org/");
    std::string path = tempPath("never-made");
    std::filesystem::remove(path);
    ASSERT_TRUE(ZBStoreCookies(path));
    EXPECT_FALSE(std::filesystem::exists(path));

    // A date after 2038 from a server is written as it is.
    ZBSetCookie("far=1; expires=Fri, 01-Jan-2100 00:00:00 GMT", "", "http://far.org/");
    ASSERT_TRUE(ZBStoreCookies(path));
    EXPECT_EQ(readWholeFile(path), heading + "far.org\tFALSE\t/\tFALSE\t4102444800\tfar\t1\n");
}

TEST_F(Cookies, TheCookieFileKeepsLastingCookiesPastTheYear2038)
{
    std::string path = tempPath("cookies");
    std::ofstream(path) << "# comment\n"
                        << "far.org\tTRUE\t/\tFALSE\t4102444800\tname\t\"quoted \\\"v\"\n"
                        << ".dot.org\tFALSE\t/p\tTRUE\t4102444800\tn2\tplain\n"
                        << "gone.org\tFALSE\t/\tFALSE\t1000\told\tv\n"
                        << "short.org\tFALSE\t/\n";
    ZBLoadCookies(path);
    // The flag, like a leading dot, says that the server gave the domain.
    EXPECT_EQ(jar(), (Jar{".far.org name=quoted \\\"v / expires quoted", ".dot.org n2=plain /p secure expires"}));
    ZBSetCookie("session=1", "", "http://far.org/");
    ASSERT_TRUE(ZBStoreCookies(path));
    EXPECT_EQ(readWholeFile(path), heading + "far.org\tTRUE\t/\tFALSE\t4102444800\tname\t\"quoted \\\"v\"\n"
                                             "dot.org\tTRUE\t/p\tTRUE\t4102444800\tn2\tplain\n");

    // Lines were read, so a jar without lasting cookies empties the file.
    ZBCookies() = ZBCookieJar();
    ZBSetCookie("session=1", "", "http://far.org/");
    ASSERT_TRUE(ZBStoreCookies(path));
    EXPECT_EQ(readWholeFile(path), "");

    // A file that cannot be replaced is reported, and the old one stays.
    ZBSetCookie("a=1; max-age=1000", "", "http://far.org/");
    EXPECT_FALSE(ZBStoreCookies(tempPath("no/such/dir/cookies")));
    EXPECT_TRUE(ZBStoreCookies("/dev/null"));
}

TEST_F(Cookies, EveryRoundTripKeepsTheCookiesOfAStrangeFile)
{
    // The cookies, control characters and all, stay the same however often the file is saved and read, and so does
    // the file. A value ends at a CR, as one from a server does, so that none reaches a request or the end of a
    // written line; a domain that would be written as a comment, or with a dot still in front, is not taken.
    std::string path = tempPath("strange-cookies");
    constexpr char lines[] = "# Cookies. FALSE in the second column keeps a cookie to its own host.\n"
                             "ex\x01\0\0\x03ample.com\tFALSE\t/\tFALSE\t2145916800\tsid\tabc\n"
                             "\xe0\xe0.example.org\tTRUE\t/\xe0"
                             "dir\tTRUE\t2145916800\tn\tv\n"
                             "..exa\x01\xff\0.org\tTRUE\t/dir\tTRUE\t2145916800\tn\tv\n"
                             "cr.org\tFALSE\t/\tFALSE\t2145916800\tname\x01\t\r\t\textra\n"
                             ".#comment.org\tTRUE\t/\tFALSE\t2145916800\tlost\tv\n";
    std::ofstream(path, std::ios::binary) << std::string(lines, sizeof lines - 1);
    ZBLoadCookies(path);
    Jar first = jar();
    ASSERT_EQ(first.size(), 3u);
    EXPECT_EQ(first[1], ".\xe0\xe0.example.org n=v /\xe0"
                        "dir secure expires");
    EXPECT_EQ(first[2], "cr.org name\x01= / expires");
    ASSERT_TRUE(ZBStoreCookies(path));
    std::optional<std::string> written = readWholeFile(path);
    for (int round = 0; round < 3; ++round) {
        ZBCookies() = ZBCookieJar();
        ZBLoadCookies(path);
        EXPECT_EQ(jar(), first) << "round " << round;
        ASSERT_TRUE(ZBStoreCookies(path));
        EXPECT_EQ(readWholeFile(path), written) << "round " << round;
    }
}

TEST_F(Cookies, OnlyAFileWithTheHeadingKeepsACookieToItsHost)
{
    // A file written before host-only cookies has FALSE in the flag column for cookies that went to the domain's
    // hosts, and they still do; in a file with the heading, FALSE keeps the cookie to its host.
    struct Case {
        std::string head;
        bool sub_reached;
    } cases[] = {{"", true}, {heading, false}};
    for (const Case &c : cases) {
        SetUp();
        std::string path = tempPath("cookies");
        std::ofstream(path) << c.head << "h.org\tFALSE\t/\tFALSE\t4102444800\tn\tv\n";
        ZBLoadCookies(path);
        EXPECT_EQ(ZBCookieRequestHeader("h.org", "/", 80, false), "n=v") << c.head;
        EXPECT_EQ(ZBCookieRequestHeader("www.h.org", "/", 80, false).has_value(), c.sub_reached) << c.head;
    }
}

TEST_F(Cookies, TheJarPageEscapesWhatServersSent)
{
    ZBSetCookie("<b>=\"x&y\"; path=/; comment=<script>; commentURL=\"http://h.org/\\\"><i>\"", "", "http://h.org/");
    ZBSetCookie("pct=%3Cq%3E; max-age=100", "", "http://h.org/");
    std::string page = ZBCookieJarText();
    EXPECT_NE(page.find("<em>&lt;b&gt;</em>=x&amp;y</a>"), std::string::npos) << page;
    EXPECT_NE(page.find("&lt;script&gt;"), std::string::npos);
    EXPECT_EQ(page.find("<script>"), std::string::npos);
    EXPECT_EQ(page.find("<i>"), std::string::npos);
    EXPECT_NE(page.find("=&lt;q&gt;</a>"), std::string::npos);
    EXPECT_NE(page.find("href=\"ZORBELCOOKIE://h.org/\""), std::string::npos);
    EXPECT_NE(page.find("href=\"ZORBELCOOKIE://h.org/" + ZBCookies().domains[0]->cookie_list[0]->id + "\""),
              std::string::npos);
    EXPECT_TRUE(ZBCookies().domains[0]->cookie_list[0]->id.starts_with("0x"));
    EXPECT_NE(page.find("(Cookies allowed via prompt.)"), std::string::npos);
}

} // namespace
