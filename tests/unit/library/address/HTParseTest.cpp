/*
 * Checks address handling by comparing literal inputs with exact results: resolving against a
 * base, tidying hosts, taking parts, escaping, simplifying paths and splitting authorities. The
 * larger tests walk a table and print the input on a mismatch, so a new rule is mostly a new row.
 * Functions that edit a string in place get a fresh copy for each row. The authority tests at the
 * end repeat some HTParse inputs, so that both ways of finding a host have to agree on where it
 * ends.
 */
#include "library/address/HTParse.h"
#include "base/ScopeGuards.h"
#include "library/address/Authority.h"
#include "library/address/Settings.h"

#include <filesystem>
#include <gmock/gmock.h>

namespace {

struct Resolution {
    const char *given, *base, *result;
};

TEST(HTParse, ResolvesAgainstABase)
{
    constexpr const char *base = "http://host/a/b/file;p?q#top";
    // The base directory /a/b/ has two levels, so "../../../g" uses both and keeps the third step
    // as /../g. Dots in an absolute path such as /x/../y are left alone. "http:g" is relative
    // because it shares the base's scheme, while "https:g" comes back unchanged. An empty address
    // gives the base without its fragment.
    Resolution cases[] = {
        {"g", base, "http://host/a/b/g"},
        {"../g", base, "http://host/a/g"},
        {"../../../g", base, "http://host/../g"},
        {"./g/.", base, "http://host/a/b/g/"},
        {"?y", base, "http://host/a/b/file;p?y"},
        {";r", base, "http://host/a/b/file;r"},
        {"#s", base, "http://host/a/b/file;p?q#s"},
        {"", base, "http://host/a/b/file;p?q"},
        {"/x/../y", base, "http://host/x/../y"},
        {"//other/z", base, "http://other/z"},
        {"mailto:someone@example.org", base, "mailto:someone@example.org"},
        {"https:g", base, "https:g"},
        {"http:g", base, "http://host/a/b/g"},
        {"g", "http://host", "http://host/g"},
        {"news:group.name#x", base, "news:group.name#x"},
        {"http://h/p#frag", "", "http://h/p#frag"},
        {"zorbelexec:ls -l", "", "zorbelexec:ls -l"},
        {"http://h/a b", "", "http://h/a%20b"},
        {"http://h/abcdefghijkl\x7fmnopqrstuvw\tx", "", "http://h/abcdefghijkl%7Fmnopqrstuvw%09x"},
    };
    for (auto [given, related, result] : cases)
        EXPECT_EQ(HTParse(given, related, PARSE_ALL), result) << given << " against " << related;
}

// Links are resolved against the same base time after time; a base that changes, even in the same buffer, counts.
TEST(HTParse, EachBaseCounts)
{
    // Both bases are 14 characters long, so neither the length nor the buffer reveals the change.
    // A remembered base has to be compared by content.
    std::string base = "http://one/a/b";
    EXPECT_EQ(HTParse("g", base, PARSE_ALL), "http://one/a/g");
    base = "http://two/c/d";
    EXPECT_EQ(HTParse("g", base, PARSE_ALL), "http://two/c/g");
    EXPECT_EQ(HTParse("g", "http://one/a/b", PARSE_ALL), "http://one/a/g");
}

TEST(HTParse, TidiesTheHost)
{
    // A port is dropped only when it is the scheme's default. The literal is split after \xbc
    // because the c that follows would be read as another hex digit. A malformed %zz stays, and a
    // space in the host is removed, not escaped as in a path.
    Resolution cases[] = {
        {"http://Host", "", "http://Host/"},
        {"ftp://h", "", "ftp://h/"},
        {"gopher://h", "", "gopher://h/"},
        {"http://h:80/x", "", "http://h/x"},
        {"https://h:443/x", "", "https://h/x"},
        {"http://h:8080/x", "", "http://h:8080/x"},
        {"http://h./x", "", "http://h/x"},
        {"http://h.:8080/x", "", "http://h:8080/x"},
        {"http://h.:80/x", "", "http://h/x"},
        {"http://[::1]:80/", "", "http://[::1]/"},
        {"http://u:p@h:80/", "", "http://u:p@h/"},
        {"http://b\xc3\xbc"
         "cher.example/",
         "", "http://xn--bcher-kva.example/"},
        {"http://b%C3%BC"
         "cher.example/",
         "", "http://xn--bcher-kva.example/"},
        {"http://a%zz.example/", "", "http://a%zz.example/"},
        {"http://h o/", "", "http://ho/"},
    };
    for (auto [given, related, result] : cases)
        EXPECT_EQ(HTParse(given, related, PARSE_ALL), result) << given;
}

TEST(HTParse, TheHostEndsAtTheQueryOrFragment)
{
    // The slash in ?next=/a belongs to the query, and an @ after ? or # does not mark a user.
    // PARSE_ALL puts in the root slash that the address left out.
    EXPECT_EQ(HTParse("http://h?next=/a", "", PARSE_HOST), "h");
    EXPECT_EQ(HTParse("http://h?next=/a", "", PARSE_ALL), "http://h/?next=/a");
    EXPECT_EQ(HTParse("http://good?@evil/", "", PARSE_HOST), "good");
    EXPECT_EQ(HTParse("http://good#@evil/", "", PARSE_HOST), "good");
    EXPECT_EQ(HTParse("http://user@host:81/p", "", PARSE_HOST), "user@host:81");
}

TEST(HTParse, ControlCharactersAreEscapedLikeSpaces)
{
    EXPECT_EQ(HTParse("http://h/a\x01"
                      "b?c\rd#e\x7f",
                      "", PARSE_ALL),
              "http://h/a%01b?c%0Dd#e%7F");
    EXPECT_EQ(HTParse("zorbelexec:a\tb", "", PARSE_ALL), "zorbelexec:a\tb");
    // The explicit length carries the NUL into HTParse: 10 characters of address, then NUL, CR, LF
    // and X make 14. The result ends before the NUL, so X is lost too.
    EXPECT_EQ(HTParse(std::string_view("http://h/a\0\r\nX", 14), "", PARSE_ALL), "http://h/a");
}

TEST(HTParse, PartsAlone)
{
    // PARSE_PUNCTUATION adds the delimiter, hence ?x=1 for the query but a bare f for the anchor.
    // PARSE_PATH includes the query; PARSE_STRICTPATH stops before it.
    constexpr const char *address = "http://u@h:81/p/q?x=1#f";
    EXPECT_EQ(HTParse(address, "", PARSE_ACCESS), "http");
    EXPECT_EQ(HTParse(address, "", PARSE_PATH | PARSE_PUNCTUATION), "/p/q?x=1");
    EXPECT_EQ(HTParse(address, "", PARSE_STRICTPATH | PARSE_PUNCTUATION), "/p/q");
    EXPECT_EQ(HTParse(address, "", PARSE_QUERY | PARSE_PUNCTUATION), "?x=1");
    EXPECT_EQ(HTParse(address, "", PARSE_ANCHOR), "f");
    EXPECT_EQ(HTParse(address, "", PARSE_ALL_WITHOUT_ANCHOR), "http://u@h:81/p/q?x=1");
}

TEST(HTParse, TooLongGivesNothing)
{
    ScopedValue limit(setting::max_uri_size, 200);
    std::string name(10, 'a');
    EXPECT_EQ(HTParse(name, name, PARSE_ALL), "");
    EXPECT_EQ(HTParse(name + std::string(10, 'b'), name, PARSE_ALL), "");
    EXPECT_EQ(HTFindFragment("http://h/#" + std::string(200, 'x')), "");
    EXPECT_EQ(HTParse("http://h/", "", PARSE_ALL), "http://h/");
}

TEST(HTParse, Fragments)
{
    EXPECT_EQ(HTFindFragment("http://h/p#f"), "f");
    EXPECT_EQ(HTFindFragment("http://h/p"), "");
    // In news and nntp addresses # is ordinary text. An empty answer can therefore mean no
    // fragment, an empty fragment or a scheme that has none.
    EXPECT_EQ(HTFindFragment("news:a#b"), "");
    EXPECT_EQ(HTFindFragment("nntp://h/a#b"), "");
    EXPECT_EQ(HTFindFragment("zorbelcgi:/a#b"), "b");
    // Without a scheme the fragment runs from the first '#' to the end, colons and all.
    EXPECT_EQ(HTFindFragment("dir/p#a:b#c"), "a:b#c");
    EXPECT_EQ(HTFindFragment("#top"), "top");
    EXPECT_EQ(HTFindFragment("p#"), "");
}

TEST(HTParse, SimplifiesPaths)
{
    // In /a/../../b the first .. removes a, and the second has nothing left to remove and stays.
    // Text from the ? onward is untouched, as is a path without a leading slash.
    std::pair<const char *, const char *> cases[] = {
        {"/a/b/../c", "/a/c"},
        {"/a/b/c/../../d", "/a/d"},
        {"/a/b/..", "/a"},
        {"/a/b/..?q", "/a?q"},
        {"/a/..", ""},
        {"/a/../../b", "/../b"},
        {"/a//b/../c", "/a//b/../c"},
        {"/a//b/..?x", "/a//?x"},
        {"/./a", "/./a"},
        {"a/../b", "a/../b"},
        {"//a/../b", "//b"},
        {"/a/./b/.", "/a/b/"},
        {"/a/b/?x/../y", "/a/b/?x/../y"},
    };
    for (auto [path, simple] : cases) {
        std::string text = path;
        HTSimplifyPath(text);
        EXPECT_EQ(text, simple) << path;
    }
}

TEST(HTParse, Relative)
{
    // The first argument is the target, the second the address it is seen from. Past the common
    // /d1/ the base has one directory, y, which costs one ../, while a/b costs two. With only the
    // root in common, the whole path is given.
    EXPECT_EQ(HTRelative("http://h/d1/x/f", "http://h/d1/y/g"), "../x/f");
    EXPECT_EQ(HTRelative("http://h/d1/x/y/f", "http://h/d1/a/b/g"), "../../x/y/f");
    EXPECT_EQ(HTRelative("http://h/a/b", "http://h/c"), "/a/b");
    EXPECT_EQ(HTRelative("http://a/x", "http://b/y"), "//a/x");
    EXPECT_EQ(HTRelative("ftp://a/x", "http://a/x"), "ftp://a/x");
}

TEST(HTParse, EscapesAndUnescapes)
{
    EXPECT_EQ(HTEscape("a/b+c d\xe9", URL_SAFE_PATH), "a/b+c%20d%E9");
    EXPECT_EQ(HTEscape("a/b+c", URL_SAFE_WORD), "a%2Fb%2Bc");
    // A space becomes +, so a real + must become %2B to stay distinguishable.
    EXPECT_EQ(HTEscapePlus("a b+c", URL_SAFE_WORD), "a+b%2Bc");
    EXPECT_EQ(HTEscapeUnsafe("a b\x7f/"), "a%20b%7F/");
    EXPECT_EQ(HTEscape("", URL_SAFE_PATH), "");
    // Malformed or cut-off sequences pass through unchanged. HTUnEscapeSome decodes only the
    // listed characters, so %20 survives here.
    EXPECT_EQ(HTUnEscape("%41%6a%zz%4"), "Aj%zz%4");
    EXPECT_EQ(HTUnEscapeSome("%2F%20%2f", "/"), "/%20/");
}

TEST(HTParse, Ports)
{
    auto port = HTFindPort("[::1]:8080");
    ASSERT_TRUE(port);
    // The text [::1] fills indexes 0 to 4. Colons inside brackets or before the @ do not introduce
    // a port.
    EXPECT_EQ(port->colon, 5u);
    EXPECT_EQ(port->port, 8080);
    EXPECT_FALSE(HTFindPort("h:80x"));
    EXPECT_FALSE(HTFindPort("[::1]"));
    EXPECT_EQ(HTFindPort("u:1@h:2")->port, 2);
}

TEST(HTParse, MailWords)
{
    // Inside the quotes CR and LF each get a backslash, and a space follows the LF. An empty word
    // becomes a pair of quotes.
    std::pair<const char *, const char *> cases[] = {
        {"plain", "plain"},         {"", "\"\""},
        {"a b", "\"a b\""},         {"say \"hi\"", "\"say \\\"hi\\\"\""},
        {"a\nb", "\"a\\\n b\""},    {"a\r\nb", "\"a\\\r\\\n b\""},
        {"t\tb\\", "\"t\tb\\\\\""},
    };
    for (auto [text, word] : cases) {
        std::string holder = text;
        bool changed = HTMake822Word(holder, true);
        EXPECT_EQ(changed, holder != text) << text;
        EXPECT_EQ(holder, word) << text;
    }
}

TEST(HTParse, CompletesLocalFiles)
{
    std::string cwd = std::filesystem::current_path().string();
    std::pair<const char *, std::string> cases[] = {
        {"file:/tmp", "file://localhost/tmp"},
        {"file:///tmp", "file://localhost/tmp"},
        {"file://", "file://localhost" + cwd},
        {"file:", "file://localhost" + cwd},
        {"http://h/", "http://h/"},
    };
    for (auto [address, complete] : cases) {
        std::string text = address;
        ZBFillLocalFile(text, "");
        EXPECT_EQ(text, complete) << address;
    }
    // Text without a scheme takes scheme and host from the second argument, whose path /tmp/ is
    // not used because the text has an absolute path.
    std::string text = "///etc/motd";
    ZBFillLocalFile(text, "file://localhost/tmp/");
    EXPECT_EQ(text, "file://localhost/etc/motd");
}

TEST(Authority, SplitsOneWay)
{
    // The last @ starts the host and the first colon ends the user, so the password keeps its own
    // colon and @. The %40 is not decoded.
    auto a = parseAuthority("us%40er:p:w@@host.example:8080");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->user, "us%40er");
    EXPECT_EQ(a->password, "p:w@");
    EXPECT_EQ(a->host, "host.example");
    EXPECT_EQ(a->port, 8080);

    auto v6 = parseAuthority("[fe80::1]:443");
    ASSERT_TRUE(v6);
    EXPECT_EQ(v6->host, "[fe80::1]");
    EXPECT_EQ(v6->bareHost(), "fe80::1");
    EXPECT_EQ(v6->hostAndPort(), "[fe80::1]:443");

    auto plain = parseAuthority("h");
    ASSERT_TRUE(plain);
    EXPECT_FALSE(plain->hasUser);
    EXPECT_FALSE(plain->port);
    EXPECT_EQ(plain->portOr(80), 80);
    // A colon with nothing after it is accepted as no port, whereas the malformed ports below
    // refuse the whole text.
    EXPECT_FALSE(parseAuthority("h:")->port);

    // 99999 exceeds the 16-bit port range, and an IPv6 address needs brackets to tell its colons
    // from the port's.
    for (const char *refused : {"h:8x", "h:-1", "h:99999", "h:+80", "[::1", "[::1]x", "::1", "h o", "h\x01", "h:80:81"})
        EXPECT_FALSE(parseAuthority(refused)) << refused;
}

TEST(Authority, OfAnAddress)
{
    EXPECT_EQ(authorityOf("http://good?@evil/")->host, "good");
    EXPECT_EQ(authorityOf("http://good#@evil/")->host, "good");
    EXPECT_EQ(authorityOf("http://h?next=/a")->host, "h");
    EXPECT_EQ(authorityOf("https://a@b@c:1/x")->user, "a@b");
    EXPECT_FALSE(authorityOf("mailto:a@b"));
    EXPECT_FALSE(authorityOf("http://h:bad/"));
}

} // namespace
