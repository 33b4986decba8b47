#include "application/browser/Documents.h"
#include "library/Settings.h"
#include "library/streams/LoadState.h"

#include <gtest/gtest.h>

namespace {

ZBDocument record(std::string_view address, std::optional<std::string> post = std::nullopt, bool head = false)
{
    ZBDocument doc;
    HTSACopy(doc.address, address);
    doc.post_data = std::move(post);
    doc.isHEAD = head;
    return doc;
}

} // namespace

TEST(DocumentRecords, DifferByAddressWithoutFragmentHeadFlagAndPostData)
{
    struct Case {
        ZBDocument a, b;
        bool differ;
    } cases[] = {
        {record("http://a.test/p#one"), record("http://a.test/p#two"), false},
        {record("http://a.test/p"), record("http://a.test/P"), true},
        {record("http://a.test/p"), record("http://a.test/p", std::nullopt, true), true},
        {record("http://a.test/p", "x=1"), record("http://a.test/p", "x=1"), false},
        {record("http://a.test/p", "x=1"), record("http://a.test/p", "x=2"), true},
        {record("http://a.test/p", "x=1"), record("http://a.test/p"), true},
        {ZBDocument{}, record("http://a.test/p"), true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ZBDocumentsDiffer(c.a, c.b), c.differ) << c.a.address.view() << " / " << c.b.address.view();
}

TEST(DocumentRecords, ImageMapPagesAreTheDocumentTheyList)
{
    EXPECT_FALSE(ZBDocumentsDifferImgmap(record("ZORBELIMGMAP:http://a.test/p"), record("http://a.test/p#m")));
    EXPECT_FALSE(ZBDocumentsDifferImgmap(record("http://a.test/p"), record("zorbelimgmap:#map")));
    EXPECT_TRUE(ZBDocumentsDifferImgmap(record("ZORBELIMGMAP:http://a.test/p"), record("http://a.test/q")));
}

TEST(Referer, NeverCarriesAUserPartOrAFragment)
{
    setting::referer_with_query = 'S';
    struct Case {
        const char *page;
        std::optional<std::string> referer;
    } cases[] = {
        {"http://user:secret@a.test/p#part", "http://a.test/p"},
        {"https://a.test/p?q=1#x", "https://a.test/p?q=1"},
        {"ZORBELIMGMAP:http://a.test/map", "http://a.test/map"},
        {"file://localhost/home/me/page.html", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ZBRefererFor(FetchRequest{}, c.page), c.referer) << c.page;
}

TEST(Referer, AQueryWithAValueIsSentWholeCutOrDropped)
{
    struct Case {
        char rule;
        const char *page;
        std::optional<std::string> referer;
    } cases[] = {
        {'S', "http://a.test/search?q=x", "http://a.test/search?q=x"},
        {'P', "http://a.test/search?q=x#r", "http://a.test/search"},
        {'P', "http://u@a.test/search?q=x", "http://a.test/search"},
        {'D', "http://a.test/search?q=x", std::nullopt},
        {'D', "http://a.test/search?plain", "http://a.test/search?plain"},
    };
    for (const Case &c : cases) {
        setting::referer_with_query = c.rule;
        EXPECT_EQ(ZBRefererFor(FetchRequest{}, c.page), c.referer) << c.rule << " " << c.page;
    }
    setting::referer_with_query = 'D';
    setting::no_referer_header = true;
    EXPECT_EQ(ZBRefererFor(FetchRequest{}, "http://a.test/"), std::nullopt);
    setting::no_referer_header = false;
}

TEST(Redirection, ServersMayNotLeadToLocalFilesOrTheProgramsOwnPages)
{
    struct Case {
        const char *from, *to;
        bool allowed;
    } cases[] = {
        {"http://a.test/", "http://b.test/", true},
        {"http://a.test/", "https://a.test/", true},
        {"http://a.test/", "file://localhost/etc/passwd", false},
        {"https://a.test/", "file:///etc/passwd", false},
        {"file://localhost/tmp/a.html", "file://localhost/tmp/b.html", true},
        {"http://a.test/", "ZORBELOPTIONS:", false},
        {"http://a.test/", "zorbelexec:/bin/sh", false},
    };
    for (const Case &c : cases) {
        std::string target = c.to;
        EXPECT_EQ(ZBRedirectionAllowed(c.from, target, false), c.allowed) << c.from << " -> " << c.to;
    }
    // A validating run follows http and https only.
    ZBSetFetchChoices({.validate = true});
    for (const Case &c :
         {Case{"http://a.test/", "https://a.test/", true}, Case{"https://a.test/", "http://b.test/", true},
          Case{"http://a.test/", "ftp://a.test/f", false}}) {
        std::string target = c.to;
        EXPECT_EQ(ZBRedirectionAllowed(c.from, target, false), c.allowed) << "-validate: " << c.from << " -> " << c.to;
    }
    ZBSetFetchChoices({});
    std::string target = "file://localhost/tmp/x";
    EXPECT_TRUE(ZBRedirectionAllowed("http://a.test/", target, true)) << "the rules file may permit it";
}

TEST(Redirection, ARelativeLocationIsMadeAbsolute)
{
    std::string target = "/elsewhere";
    EXPECT_TRUE(ZBRedirectionAllowed("http://a.test/dir/page", target, false));
    EXPECT_EQ(target, "http://a.test/elsewhere");
}
