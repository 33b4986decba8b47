/*
 * Checks how addresses are sorted into types and which properties are read from them: local host,
 * permitted port, use of HTTP headers, guessed scheme and access through another scheme. Tables of
 * literal addresses drive the broader checks. Some results also depend on process-wide state,
 * namely settings, host aliases and the *_proxy environment variables, which the tests set around
 * the calls concerned.
 */
#include "application/system/URLType.h"
#include "application/system/Settings.h"

#include <cstdlib>
#include <gmock/gmock.h>

namespace {

// One table row: the address given, the type expected, and the spelling expected afterwards. The
// gopher table leaves the spelling empty because its loop does not look at it.
struct Classified {
    const char *address;
    ZBURLTypeCode type;
    const char *respelled;
};

/// Sets an environment variable for the life of a test.
class ScopedVariable {
public:
    ScopedVariable(const char *name, const char *value) : name_(name) { setenv(name, value, 1); }
    ~ScopedVariable() { unsetenv(name_); }

private:
    // Kept as a bare pointer, so the name must outlive the object; the string literals used here
    // do.
    const char *name_;
};

} // namespace

TEST(URLType, ClassifiesBySchemeAndRespellsIt)
{
    // The canonical case differs by scheme: "HTTP:" goes to lower case, while "zorbelhist:" goes
    // to upper case. An image map address also has the address inside it respelled, through nested
    // prefixes too. A file address on a host other than localhost gets the FTP type but keeps its
    // "file:" spelling.
    const Classified cases[] = {
        {"HTTP://example.org/", HTTP_URL_TYPE, "http://example.org/"},
        {"HtTpS://example.org/", HTTPS_URL_TYPE, "https://example.org/"},
        {"  http://example.org/", HTTP_URL_TYPE, "  http://example.org/"},
        {"zorbelhist:/0", ZORBELHIST_URL_TYPE, "ZORBELHIST:/0"},
        {"zorbelimgmap:HTTP://x/map#m", ZORBELIMGMAP_URL_TYPE, "ZORBELIMGMAP:http://x/map#m"},
        {"zorbelimgmap:zorbelimgmap:FILE://localhost/m", ZORBELIMGMAP_URL_TYPE,
         "ZORBELIMGMAP:ZORBELIMGMAP:file://localhost/m"},
        {"ZORBELCGI:/bin/x", ZORBELCGI_URL_TYPE, "zorbelcgi:/bin/x"},
        {"File://localhost/etc/passwd", FILE_URL_TYPE, "file://localhost/etc/passwd"},
        {"file://elsewhere/pub/x", FTP_URL_TYPE, "file://elsewhere/pub/x"},
        {"FTP://ftp.example.org/", FTP_URL_TYPE, "ftp://ftp.example.org/"},
        {"finger://host/user", FINGER_URL_TYPE, "finger://host/user"},
        {"News:comp.lang.c", NEWS_URL_TYPE, "news:comp.lang.c"},
        {"snewsreply:x@y", NEWSREPLY_URL_TYPE, "snewsreply:x@y"},
        {"newspost:comp.test", NEWSPOST_URL_TYPE, "newspost:comp.test"},
        {"MAILTO:a@b", MAILTO_URL_TYPE, "mailto:a@b"},
        {"data:text/plain,x", DATA_URL_TYPE, "data:text/plain,x"},
        {"TELNET://host", TELNET_URL_TYPE, "telnet://host"},
        {"tn3270://host", TN3270_URL_TYPE, "tn3270://host"},
        {"wais://host/db", WAIS_URL_TYPE, "wais://host/db"},
        {"cso://host", CSO_URL_TYPE, "cso://host"},
        // "http:" without "//" is no HTTP address; one '/' names a remote file as host:/path.
        {"http:name", UNKNOWN_URL_TYPE, "http:name"},
        {"http:/path", HOST_PATH_URL_TYPE, "http:/path"},
        {"www.example.org:/pub/x", HOST_PATH_URL_TYPE, "www.example.org:/pub/x"},
        {"foo://bar", UNKNOWN_URL_TYPE, "foo://bar"},
        // A host and a port are no scheme.
        {"example.org:8080", NOT_A_URL_TYPE, "example.org:8080"},
        {"example.org:8080/index.html", NOT_A_URL_TYPE, "example.org:8080/index.html"},
        {"example.org:8080x", UNKNOWN_URL_TYPE, "example.org:8080x"},
        {"[::1]:80/", NOT_A_URL_TYPE, "[::1]:80/"},
        {":x", NOT_A_URL_TYPE, ":x"},
        {"/a:b", NOT_A_URL_TYPE, "/a:b"},
        {"no colon", NOT_A_URL_TYPE, "no colon"},
        {"", NOT_A_URL_TYPE, ""},
    };
    for (const Classified &test : cases) {
        // ZBURLType rewrites the scheme in the string it is given, so it works on a copy;
        // ZBURLTypeOf then has to give the same type from the untouched literal.
        std::string address = test.address;
        EXPECT_EQ(ZBURLType(address), test.type) << test.address;
        EXPECT_EQ(address, test.respelled);
        EXPECT_EQ(ZBURLTypeOf(test.address), test.type) << test.address;
    }
}

TEST(URLType, GopherTypeCharacters)
{
    const Classified cases[] = {
        {"gopher://host/7search", INDEX_GOPHER_URL_TYPE, ""},
        {"gopher://host/1menu", GOPHER_URL_TYPE, ""},
        {"gopher://host/hpage", HTML_GOPHER_URL_TYPE, ""},
        {"gopher://host/Tterm", TELNET_GOPHER_URL_TYPE, ""},
        {"gopher://host/8term", TELNET_GOPHER_URL_TYPE, ""},
        {"gopher://host", GOPHER_URL_TYPE, ""},
        // Before the twelfth character a '/' is no type's.
        {"gopher://a/7x", GOPHER_URL_TYPE, ""},
    };
    for (const Classified &test : cases)
        EXPECT_EQ(ZBURLTypeOf(test.address), test.type) << test.address;
}

TEST(URLType, UnknownSchemesWithAProxyAreFetchedThroughIt)
{
    // The variable's name is the scheme plus "_proxy". Without it the same "http:name" is of
    // unknown type, as the first table shows.
    ScopedVariable proxy("http_proxy", "http://proxy:3128/");
    EXPECT_EQ(ZBURLTypeOf("http:name"), PROXY_ONLY_URL_TYPE);
    // The scheme need not be a known one: "foo" is looked up as foo_proxy in the same way.
    ScopedVariable other("foo_proxy", "http://proxy:3128/");
    EXPECT_EQ(ZBURLTypeOf("foo://bar"), PROXY_ONLY_URL_TYPE);
}

TEST(URLType, LocalHostsAreTheHostPartOnly)
{
    EXPECT_TRUE(ZBIsLocalHost("http://localhost:8080/x"));
    // The user part is skipped and the host is compared without regard to case.
    EXPECT_TRUE(ZBIsLocalHost("http://user:pw@LOCALHOST/"));
    EXPECT_TRUE(ZBIsLocalFileURL("file://localhost/etc/hosts"));
    // A local host is not enough for a local file; the scheme must be file as well.
    EXPECT_FALSE(ZBIsLocalFileURL("ftp://localhost/etc/hosts"));
    EXPECT_FALSE(ZBCheckLocalFileURL(std::nullopt));
    // The host ends at the first '/', '?' or '#', and a user part runs to the last '@'.
    EXPECT_FALSE(ZBIsLocalHost("http://localhost@evil.example/"));
    EXPECT_FALSE(ZBIsLocalHost("http://localhost:80@evil.example/"));
    // The '?' ends the host before the '@' is reached, so the '@' marks no user part and the host
    // is evil.example.
    EXPECT_FALSE(ZBIsLocalHost("http://evil.example?@localhost/"));
    EXPECT_FALSE(ZBIsLocalHost("http://localhost.evil.example/"));
    EXPECT_FALSE(ZBIsLocalHost("news:comp.lang.c"));

    HTSACopy(setting::zorbel_host_name, "box.example");
    EXPECT_TRUE(ZBIsLocalHost("http://box.example/"));
    // The setting outlives the test, so it is cleared here; the next check shows that the name
    // stops matching at once.
    setting::zorbel_host_name.reset();
    EXPECT_FALSE(ZBIsLocalHost("http://box.example/"));

    // An empty alias goes in first; the lookups below must still match on the whole host name.
    ZBAddLocalhostAlias("");
    ZBAddLocalhostAlias("intranet");
    EXPECT_TRUE(ZBIsLocalhostAlias("http://intranet:81/x"));
    EXPECT_FALSE(ZBIsLocalhostAlias("http://intranet.evil.example/"));
    EXPECT_FALSE(ZBIsLocalhostAlias("http://intranet@evil.example/"));
}

TEST(URLType, PortCheck)
{
    // A null second member means that the port is allowed. Ports are also judged by their low 16
    // bits: 65555 - 65536 = 19 and 65561 - 65536 = 25, so these are refused under the wrapped
    // number. 70000 wraps to 4464 but is refused as out of range, and the message keeps the number
    // as typed. A port that is not a number, or a bracket left open, makes the address badly
    // formed.
    const std::pair<const char *, const char *> cases[] = {
        {"http://example.org/", nullptr},
        {"http://example.org:8080/", nullptr},
        {"http://u:p@example.org:80/", nullptr},
        {"http://[::1]:8080/", nullptr},
        {"news:comp.lang.c", nullptr},
        {"http://example.org:19/", "Port 19 not permitted in URLs."},
        {"http://example.org:65555/", "Port 19 not permitted in URLs."},
        {"http://example.org:25/", "Port 25 not permitted in URLs."},
        {"http://example.org:65561/", "Port 25 not permitted in URLs."},
        {"http://[::1]:25/", "Port 25 not permitted in URLs."},
        {"http://example.org:70000/", "Port 70000 not permitted in URLs."},
        // The host ends at '?', so the port is the one the connection would use.
        {"http://example.org:25?@x/", "Port 25 not permitted in URLs."},
        {"http://example.org:smtp/", "Badly formed address http://example.org:smtp/"},
        {"http://[::1/", "Badly formed address http://[::1/"},
    };
    for (const auto &[address, refusal] : cases) {
        std::optional<std::string> found = ZBPortRefusal(address);
        // The two cases are compared apart because an empty optional never equals a null const
        // char pointer.
        if (refusal)
            EXPECT_EQ(found, refusal) << address;
        else
            EXPECT_EQ(found, std::nullopt) << address;
    }
}

TEST(URLType, AddressesFetchedWithHTTPHeaders)
{
    EXPECT_TRUE(ZBUsesHTTPHeaders("http://example.org/"));
    EXPECT_TRUE(ZBUsesHTTPHeaders("https://example.org/"));
    // The '@' makes this a message identifier, which names one article; the group name below has
    // none. For nntp, likewise, one article number qualifies and a range does not.
    EXPECT_TRUE(ZBUsesHTTPHeaders("news:abc@example.org"));
    EXPECT_TRUE(ZBUsesHTTPHeaders("nntp://host/comp.lang.c/1234"));
    EXPECT_FALSE(ZBUsesHTTPHeaders("news:comp.lang.c"));
    EXPECT_FALSE(ZBUsesHTTPHeaders("nntp://host/comp.lang.c/1-20"));
    EXPECT_FALSE(ZBUsesHTTPHeaders("ftp://example.org/"));
    EXPECT_FALSE(ZBUsesHTTPHeaders("zorbelcgi:/bin/x"));
    EXPECT_FALSE(ZBUsesHTTPHeaders(""));

    // Without a proxy the same FTP address gave false above. The proxy's own scheme may be in
    // capitals.
    ScopedVariable proxy("ftp_proxy", "HTTP://proxy:3128/");
    EXPECT_TRUE(ZBUsesHTTPHeaders("ftp://example.org/"));
    // A file address stays without HTTP headers even when a proxy is set for its scheme.
    ScopedVariable file("file_proxy", "http://proxy:3128/");
    EXPECT_FALSE(ZBUsesHTTPHeaders("file://localhost/etc/hosts"));
}

TEST(URLType, SchemeGuessedFromTheHostName)
{
    EXPECT_EQ(guess_scheme("www.example.org"), std::nullopt);
    setting::guess_scheme = true;
    EXPECT_EQ(guess_scheme("WWW.example.org"), "http://");
    EXPECT_EQ(guess_scheme("ftp.example.org"), "ftp://");
    EXPECT_EQ(guess_scheme("ph.example.org"), "cso://");
    EXPECT_EQ(guess_scheme("example.org"), std::nullopt);
    // Put back by hand, since the setting is shared with the tests that run later in the process.
    setting::guess_scheme = false;
}

TEST(URLType, TelnetAddressesReachedThroughAnotherScheme)
{
    // True needs a telnet-like first address and a second address with a different scheme. A
    // gopher item of type T counts as telnet, and "telnet:host" without "//" does not.
    EXPECT_TRUE(ZBIsUnexpectedAccess("telnet://host", "http://gateway/telnet/host"));
    EXPECT_TRUE(ZBIsUnexpectedAccess("gopher://host:70/Tterm", "http://gateway/"));
    EXPECT_FALSE(ZBIsUnexpectedAccess("telnet://host", "telnet://host"));
    EXPECT_FALSE(ZBIsUnexpectedAccess("rlogin://host", "rlogin://host"));
    EXPECT_FALSE(ZBIsUnexpectedAccess("http://host/", "ftp://host/"));
    EXPECT_FALSE(ZBIsUnexpectedAccess("telnet:host", "http://gateway/"));
}
