/*
 * Checks how typed text becomes an address: local paths are simplified, short host names are
 * completed by guessing, and names of existing files turn into file addresses. Host guesses run
 * against FakeResolver, so no network is needed and the exact order of lookups can be compared.
 * The last test works on real files in a temporary directory.
 */
#include "application/system/AddressExpansion.h"
#include "application/system/Settings.h"

#include <filesystem>
#include <fstream>
#include <gmock/gmock.h>
#include <unistd.h>
#include <vector>

using testing::ElementsAre;

namespace fs = std::filesystem;

namespace {

/// A resolver that knows some names and remembers what it was asked.
struct FakeResolver {
    std::vector<std::string> known;
    std::vector<std::string> asked;
    // The answer for names not in known. Setting it to Interrupted plays a user breaking off the
    // lookup.
    HostLookup whenUnknown = HostLookup::NotFound;

    HostResolver resolver()
    {
        // The lambda holds a pointer to this object, so the FakeResolver must outlive the resolver
        // it hands out. Names are recorded before they are answered, which keeps failed guesses in
        // asked.
        return [this](std::string_view name, bool) {
            asked.emplace_back(name);
            return std::find(known.begin(), known.end(), name) != known.end() ? HostLookup::Found : whenUnknown;
        };
    }
};

} // namespace

TEST(AddressExpansion, SimplifiesLocalPaths)
{
    // ".." removes the part before it, so "/a/b/../c" becomes "/a/c", and at the root it has
    // nothing to remove. A trailing slash survives, and a path that does not begin with a slash is
    // left as it is.
    const std::pair<const char *, const char *> cases[] = {
        {"/a/./b", "/a/b"}, {"/a/b/../c", "/a/c"}, {"/../etc", "/etc"}, {"/./../x", "/x"},    {"/..", "/"},
        {"/.", "/"},        {"/a/b/", "/a/b/"},    {"/a/b/..", "/a"},   {"a/../b", "a/../b"},
    };
    for (const auto &[path, simplified] : cases)
        EXPECT_EQ(ZBSimplifyLocalPath(path), simplified) << path;
}

TEST(AddressExpansion, TriesTheNameThenEachPrefixAndSuffix)
{
    FakeResolver dns{.known = {"www.example.net"}};
    EXPECT_EQ(ZBExpandHostName("example", dns.resolver(), true), "www.example.net");
    EXPECT_THAT(dns.asked, ElementsAre("example", "www.example.com", "www.example.edu", "www.example.net"));

    FakeResolver none;
    EXPECT_EQ(ZBExpandHostName("example", none.resolver(), true), std::nullopt);
    EXPECT_EQ(none.asked.size(), 5u);
}

TEST(AddressExpansion, KeepsPortPathAndFragment)
{
    FakeResolver dns{.known = {"www.example.com"}};
    EXPECT_EQ(ZBExpandHostName("example:8080/a/b?q", dns.resolver(), true), "www.example.com:8080/a/b?q");
    // A fragment directly after the host gets a slash put before it.
    EXPECT_EQ(ZBExpandHostName("example#top", dns.resolver(), true), "www.example.com/#top");
    // A name that resolves as typed stays as typed; its user part is not looked up.
    FakeResolver typed{.known = {"example.org"}};
    EXPECT_EQ(ZBExpandHostName("me@example.org/x", typed.resolver(), true), "me@example.org/x");
    EXPECT_THAT(typed.asked, ElementsAre("example.org"));
}

TEST(AddressExpansion, DotsAtTheEndsLimitTheGuesses)
{
    FakeResolver trailing;
    ZBExpandHostName("example.", trailing.resolver(), true);
    EXPECT_THAT(trailing.asked, ElementsAre("example.", "example.com", "example.edu", "example.net", "example.org"));
    FakeResolver leading;
    ZBExpandHostName(".example", leading.resolver(), true);
    EXPECT_THAT(leading.asked, ElementsAre(".example", "www.example"));
}

TEST(AddressExpansion, AnInterruptStopsTheGuessesOnlyWhenAsked)
{
    FakeResolver stopped{.whenUnknown = HostLookup::Interrupted};
    EXPECT_EQ(ZBExpandHostName("example", stopped.resolver(), true), std::nullopt);
    EXPECT_THAT(stopped.asked, ElementsAre("example"));

    // With false as the last argument an interrupted lookup counts as a miss, and guessing goes on
    // to the last suffix.
    FakeResolver ignored{.known = {"www.example.org"}, .whenUnknown = HostLookup::Interrupted};
    EXPECT_EQ(ZBExpandHostName("example", ignored.resolver(), false), "www.example.org");
}

TEST(AddressExpansion, TextThatNamesNoHostIsNotLookedUp)
{
    for (const char *text : {"", "#frag", "../x", "./x", ":80"}) {
        FakeResolver dns;
        EXPECT_EQ(ZBExpandHostName(text, dns.resolver(), true), std::nullopt) << text;
        EXPECT_TRUE(dns.asked.empty()) << text;
    }
}

TEST(AddressExpansion, TypedFileNamesBecomeFileAddresses)
{
    // The process id keeps test runs at the same time out of each other's directory.
    fs::path directory = fs::temp_directory_path() / ("zorbel-typed-" + std::to_string(getpid()));
    fs::create_directories(directory);
    std::ofstream(directory / "a page.html") << "x";
    fs::current_path(directory);
    std::string base = "file://localhost" + directory.string();

    std::string text = "a page.html";
    ZBTypedTextToURL(text, "NONOPTION", false);
    EXPECT_EQ(text, base + "/a%20page.html");

    // The typed text is already escaped, so "%20" must not become "%2520", and the fragment stays
    // outside the file name.
    text = "a%20page.html#part";
    ZBTypedTextToURL(text, "", false);
    EXPECT_EQ(text, base + "/a%20page.html#part");

    text = (directory / "." / "a page.html").string();
    ZBTypedTextToURL(text, "", false);
    EXPECT_EQ(text, base + "/a%20page.html");

    text = "/";
    ZBExpandHostForURL(text, false);
    EXPECT_EQ(text, "file://localhost/");

    text = "news:";
    ZBTypedTextToURL(text, "", false);
    EXPECT_EQ(text, "news:*");

    text = "http://example.org/";
    ZBTypedTextToURL(text, "", false);
    EXPECT_EQ(text, "http://example.org/");
    fs::remove_all(directory);
}
