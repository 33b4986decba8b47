/*
 * Checks HTTP access authorisation from the byte encoding up to the finished request header line.
 * The first tests pass values straight to the encoding, pair list, template and scheme functions,
 * and the reader tests hand header text to HTAA_setupReader and take it back line by line. The
 * authorisation tests alternate HTAA_composeAuth, which is told host, port and document, with
 * HTAA_shouldRetryWithAuth, which gets only the header text and so relies on the request composed
 * just before it. That state lives on between calls, so the order inside a test matters, and the
 * tests keep apart by using different host names.
 */
#include "base/ScopeGuards.h"
#include "library/Settings.h"
#include "library/access/Base64.h"
#include "library/access/HTAABrow.h"
#include "library/access/HTAAUtil.h"
#include "library/address/Authority.h"
#include "library/streams/HTMIME.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

TEST(Base64, EncodesEveryTailLength)
{
    // Input lengths leave each remainder modulo three: "f" needs two padding signs, "fo" one and
    // "foo" none. The last case has bytes above 0x7f, which must not be sign-extended: 0xff 0xfe
    // splits into the six-bit values 63, 63 and 56, giving "//4=".
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"Aladdin:open sesame", "QWxhZGRpbjpvcGVuIHNlc2FtZQ=="},
        {"\xff\xfe", "//4="},
    };
    for (auto [bytes, encoded] : cases)
        EXPECT_EQ(HTBase64Encode(bytes), encoded) << bytes;
}

TEST(Assoc, LooksUpTheNewestPairByLeadingPartOfItsName)
{
    HTAssoc list;
    HTAssoc_add(&list, "Realm", "old");
    HTAssoc_add(&list, "realmname", "new");
    // The asked name may be shorter than the stored one, and case is ignored, so "REALM" fits both
    // pairs and the newer wins. "realmx" fits neither: "Realm" is too short and "realmname"
    // differs at its sixth letter.
    EXPECT_EQ(HTAssoc_lookup(&list, "REALM"), "new");
    EXPECT_FALSE(HTAssoc_lookup(&list, "realmx"));
    // A null list is allowed: a look-up finds nothing and an addition does nothing.
    EXPECT_FALSE(HTAssoc_lookup(nullptr, "realm"));
    HTAssoc_add(nullptr, "a", "b");
}

TEST(Challenge, ParametersTakeQuotesOffAndNumberBareValues)
{
    // A value without an equals sign gets its number as name, so x is stored under "1". The comma
    // inside the quotes does not split the realm, blanks around the equals sign are dropped, and a
    // quote left open runs to the end of the text.
    HTAssoc params = HTAAParseChallengeParams(R"(x, y=2, realm="a, b" , z = "open)");
    std::vector<std::pair<std::string, std::string>> pairs;
    for (const HTAssocPair &pair : params.oldestFirst())
        pairs.emplace_back(pair.name, pair.value);
    std::vector<std::pair<std::string, std::string>> expected = {
        {"1", "x"}, {"y", "2"}, {"realm", "a, b"}, {"z", "open"}};
    EXPECT_EQ(pairs, expected);
}

TEST(Templates, MatchAroundTheirStar)
{
    struct Case {
        std::string_view templ, name;
        bool matches;
    };
    // The text before the star and the text after it must both be there without overlapping, so
    // "a*a" needs two letters and refuses "a". A lone star accepts even an empty name.
    const Case cases[] = {
        {"a/*", "a/b", true},
        {"a/*", "b/a", false},
        {"a/*.html", "a/x.html", true},
        {"a/*.html", "a.html", false},
        {"exact", "exact", true},
        {"exact", "Exact", false},
        {"*", "", true},
        {"a*a", "a", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(HTAATemplateMatches(c.templ, c.name), c.matches) << c.templ << " " << c.name;
    // The star replaces what follows the last slash, so a template covers the document's own
    // directory; a name without a slash gives a template that covers everything.
    EXPECT_EQ(make_template("a/b"), "a/*");
    EXPECT_EQ(make_template("a/b/c.html"), "a/b/*");
    EXPECT_EQ(make_template("index.html"), "*");
}

TEST(Schemes, NumbersAndNames)
{
    EXPECT_EQ(HTAASchemeNumber("basic"), HTAA_BASIC);
    EXPECT_EQ(HTAASchemeNumber("KerberosV5"), HTAA_KERBEROS_V5);
    EXPECT_EQ(HTAASchemeNumber("Digest"), HTAA_UNKNOWN);
    EXPECT_EQ(HTAASchemeNumber(std::nullopt), HTAA_UNKNOWN);
    EXPECT_EQ(HTAASchemeName(HTAA_PUBKEY), "Pubkey");
    // A number outside the known schemes still yields a printable text.
    EXPECT_EQ(HTAASchemeName(9), "THIS-IS-A-BUG");
}

TEST(HeaderReader, JoinsFoldedLinesAndReadsMoreWhenItRunsOut)
{
    std::string rest = "Second: b\r\n  folded\r\n\r\n body";
    // The callback returns how many bytes it copied, and 0 once the rest is used up, which the
    // reader takes as the end of input. It holds the string by reference, so the string has to
    // outlive the reading.
    HTAA_setupReader("First: a\r\n", [&](char *buffer, size_t size) -> long {
        size_t n = std::min(size, rest.size());
        std::copy_n(rest.data(), n, buffer);
        rest.erase(0, n);
        return static_cast<long>(n);
    });
    EXPECT_EQ(HTAA_getUnfoldedLine(), "First: a");
    // Only the line break is removed when lines are joined; the two blanks that began the
    // continuation stay.
    EXPECT_EQ(HTAA_getUnfoldedLine(), "Second: b  folded");
    EXPECT_EQ(HTAA_getUnfoldedLine(), "");
    // The blank before "body" does not make it a continuation, because the line before it was
    // empty and ended the header.
    EXPECT_EQ(HTAA_getUnfoldedLine(), " body");
    EXPECT_FALSE(HTAA_getUnfoldedLine());
    EXPECT_FALSE(HTAA_readerRefused());
}

TEST(HeaderReader, StopsAtTheLimitsOfAHeaderPart)
{
    // A server that sends header lines, or one folded line, without end: the reader gives up instead of growing.
    for (std::string_view unit : {"X: 1\r\n", " more"}) {
        long served = 0;
        HTAA_setupReader("Y: 0\r\n", [&](char *buffer, size_t size) -> long {
            // Only whole units are served, so every refill starts at the beginning of one: a size
            // of 20 with the six-byte unit gives 18 bytes.
            size_t n = size - size % unit.size();
            for (size_t at = 0; at < n; at += unit.size())
                std::copy(unit.begin(), unit.end(), buffer + at);
            served += static_cast<long>(n);
            return static_cast<long>(n);
        });
        int lines = 0;
        // The callback never reports an end, so this loop finishes only because the reader gives
        // up. The first unit makes endless short lines, the second one line that never closes.
        while (HTAA_getUnfoldedLine())
            ++lines;
        EXPECT_TRUE(HTAA_readerRefused()) << unit;
        EXPECT_LE(lines, HTMIME_maxHeaderLines) << unit;
        EXPECT_LT(served, 2 * HTMIME_maxHeaderBytes) << unit;
    }
}

// The result is dereferenced unchecked, so the host part passed in must be one that parses.
Authority authority(std::string_view hostPart) { return *parseAuthority(hostPart); }

constexpr std::string_view basicChallenge = "WWW-Authenticate: Basic realm=\"x\"\r\nContent-Type: text/html\r\n\r\n";

TEST(Authorisation, AChallengeMakesASetupForTheDirectoryAndItsCredentialsAreReused)
{
    // Questions get the batch run's answer: nobody is at the keyboard here.
    ScopedValue batch(setting::ZBDumpMode, true);
    // Nothing is known yet, so there is no header line, but the call leaves the host, port and
    // document to which the following challenge is applied.
    EXPECT_FALSE(HTAA_composeAuth(authority("host"), 80, "a/b", false));
    ASSERT_TRUE(HTAA_shouldRetryWithAuth(basicChallenge, false));
    // Credentials from the address are %-decoded; the host is the one after the last '@'.
    EXPECT_EQ(HTAA_composeAuth(authority("joe:p%40ss@host"), 80, "a/b", false),
              "Authorization: Basic " + HTBase64Encode("joe:p@ss"));
    // This address carries no credentials; those given for a/b are used because both documents lie
    // under "a/".
    EXPECT_EQ(HTAA_composeAuth(authority("host"), 80, "a/c", false),
              "Authorization: Basic " + HTBase64Encode("joe:p@ss"));
    // Each of these three requests changes one thing, the directory, the port or the host, and any
    // one of them is enough to withhold the credentials.
    EXPECT_FALSE(HTAA_composeAuth(authority("host"), 80, "b/c", false));
    EXPECT_FALSE(HTAA_composeAuth(authority("host"), 8080, "a/c", false));
    EXPECT_FALSE(HTAA_composeAuth(authority("other"), 80, "a/c", false));

    // A refusal of sent credentials asks whether to retry; no ends the matter.
    EXPECT_TRUE(HTAA_composeAuth(authority("host"), 80, "a/c", false));
    // The compose just above is needed: it makes host, port 80, the latest request again and sends
    // credentials, so the same challenge now counts as their refusal.
    EXPECT_FALSE(HTAA_shouldRetryWithAuth(basicChallenge, false));

    HTClearHTTPAuthInfo();
    EXPECT_FALSE(HTAA_composeAuth(authority("host"), 80, "a/c", false));
}

TEST(Authorisation, CredentialsBelongToTheHostConnectedTo)
{
    // Questions get the batch run's answer: nobody is at the keyboard here.
    ScopedValue batch(setting::ZBDumpMode, true);
    // Here "bank" is the user name and "x" the password; the host is "evil". The setup must be
    // filed under the latter.
    Authority evil = authority("bank:x@evil:8080");
    EXPECT_FALSE(HTAA_composeAuth(evil, 8080, "d", false));
    ASSERT_TRUE(HTAA_shouldRetryWithAuth(basicChallenge, false));
    EXPECT_TRUE(HTAA_composeAuth(evil, 8080, "d", false));
    EXPECT_FALSE(HTAA_composeAuth(authority("bank"), 80, "d", false));
    EXPECT_FALSE(HTAA_composeAuth(authority("bank"), 8080, "d", false));
}

TEST(Authorisation, ProxiesTemplatesAndSchemesThatCannotBeComposed)
{
    // Questions get the batch run's answer: nobody is at the keyboard here.
    ScopedValue batch(setting::ZBDumpMode, true);
    // For a proxy the document is a whole address. The second compose names another site and still
    // gets its line, so a proxy's credentials are not tied to the document.
    EXPECT_FALSE(HTAA_composeAuth(authority("proxy"), 3128, "http://site/x", true));
    ASSERT_TRUE(HTAA_shouldRetryWithAuth("Proxy-Authenticate: Basic realm=p\r\n\r\n", true));
    EXPECT_EQ(HTAA_composeAuth(authority("u:v@proxy"), 3128, "http://other/y", true),
              "Proxy-Authorization: Basic " + HTBase64Encode("u:v"));

    EXPECT_FALSE(HTAA_composeAuth(authority("k"), 80, "dir/doc", false));
    // A known scheme is accepted as a challenge, yet no line can be composed afterwards, even with
    // a user and password in the address.
    EXPECT_TRUE(HTAA_shouldRetryWithAuth("WWW-Authenticate: KerberosV5 realm=k\r\n"
                                         "WWW-Protection-Template: /top/*\r\n\r\n",
                                         false));
    EXPECT_FALSE(HTAA_composeAuth(authority("u:v@k"), 80, "dir/doc", false));

    // Unknown schemes and lines without parameters are no challenge.
    EXPECT_FALSE(HTAA_composeAuth(authority("n"), 80, "a", false));
    EXPECT_FALSE(
        HTAA_shouldRetryWithAuth("WWW-Authenticate: Digest realm=a\r\nWWW-Authenticate: Basic\r\n\r\n", false));
}

TEST(Authorisation, UserPartsInHostParts)
{
    EXPECT_TRUE(HTAA_hasUserPassInURL("u:p@h"));
    // The colon alone is not enough, since it also introduces a port.
    EXPECT_FALSE(HTAA_hasUserPassInURL("h:80"));
}

} // namespace
