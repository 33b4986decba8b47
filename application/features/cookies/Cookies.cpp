/*
 * Turns the Set-Cookie values of a response into jar entries and decides which of them stay.
 * ZBJarSetCookie derives host, port and directory from the response's address, and HeaderParser
 * cuts the header text into pairs; a pair either changes the cookie being built, through the
 * attributes table, or starts a new one. Finished cookies go to store_cookie one by one, which
 * checks path and domain, clears out expired and replaced entries, applies the limits and may ask
 * the user. The jar returned by ZBCookies() is the shared state: its total_cookies must move
 * together with the cookie lists, and those lists must stay sorted by falling path length.
 */
#include "application/features/cookies/Cookies.h"

#include "application/Settings.h"
#include "application/system/URLType.h"
#include "application/terminal/StatusLine.h"
#include "base/Ascii.h"
#include "base/HTString.h"
#include "base/Printf.h"
#include "base/Trace.h"
#include "base/Translate.h"
#include "base/ZBStrings.h"
#include "library/address/Authority.h"
#include "library/address/HTParse.h"

#include <algorithm>
#include <arpa/inet.h>
#include <climits>
#include <libpsl.h>

using namespace std::string_view_literals;

namespace {

// The line feed counts as a space here, although it also ends a header line. Callers that must
// stop at a line's end therefore test for it separately, as skipSpace and expiresEnd do.
constexpr bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
/// A value never runs over a line end or NUL, which would end up in a request's header lines.
constexpr bool isLineEnd(char c) { return c == '\r' || c == '\n' || c == '\0'; }

int64_t now() { return static_cast<int64_t>(std::time(nullptr)); }

/// What a response's address says of where its cookies come from.
struct CookieRequest {
    std::string host;
    int port = 80;
    std::string path;
    std::string address;
};

/// The directory of the path without its query: "/a/b/c.html" gives "/a/b", "/c.html" gives "/".
std::string requestDirectory(std::string_view address)
{
    std::string path = HTParse(address, "", PARSE_STRICTPATH | PARSE_PUNCTUATION);
    path = path.substr(0, path.find('?'));
    size_t slash = path.rfind('/');
    // A slash at position 0 is the root itself; cutting there would leave an empty path, so "/" is
    // returned instead.
    if (slash == std::string::npos || slash == 0)
        return "/";
    return path.substr(0, slash);
}

// Gives none when the address has no authority or an empty host. ZBJarSetCookie then ignores the
// whole response, since there would be no host to compare a cookie's domain with.
std::optional<CookieRequest> requestOf(std::string_view address)
{
    std::optional<Authority> authority = authorityOf(address);
    if (!authority || authority->host.empty())
        return std::nullopt;
    CookieRequest request;
    request.host = authority->bareHost();
    // Without a port in the address the scheme decides: 443 for "https:", 80 for anything else.
    // The Port attribute is later checked against this number.
    request.port = authority->portOr(startsWithNoCase(address, "https:") ? 443 : 80);
    request.path = requestDirectory(address);
    request.address = address;
    return request;
}

std::string cookie_value_copy(std::string_view value)
{
    // A negative setting is raised to 0 before the cast; as a size_t it would otherwise become a
    // huge limit and cut nothing.
    size_t limit = static_cast<size_t>(std::max(setting::max_cookies_buffer, 0));
    return std::string(value.substr(0, limit));
}

// Sets both forms of the domain together, so that ddomain stays domain without its leading dot:
// ".example.com" gives "example.com". Change a cookie's domain through this function, because
// lookups and comparisons use ddomain.
void SetCookieDomain(ZBCookieEntry &cookie, std::string_view domain)
{
    cookie.domain = domain;
    cookie.ddomain = domain.starts_with('.') ? domain.substr(1) : domain;
}

/// A domain attribute is kept as given, or with a '.' put in front when it names a parent domain.
std::string domainValue(std::string_view value, std::string_view host)
{
    size_t dot = value.find('.');
    // True for "localhost", which has no dot, and for "com.", whose first dot is its last
    // character. Neither names a parent domain, so neither gets a dot in front.
    bool onlyFinalDot = dot == std::string_view::npos || dot + 1 == value.size();
    bool numeric = std::all_of(value.begin(), value.end(), [](char c) { return isAsciiDigit(c) || c == '.'; });
    if (value.starts_with('.') || value.size() < 2 || equalsNoCase(value, host) || onlyFinalDot || numeric)
        return std::string(value);
    return "." + std::string(value);
}

/// One name and value of a header, as the parser cut it.
struct Pair {
    std::string_view name;
    // None means that the pair had no value, as in "secure"; an empty string means that it had an
    // empty one, as in "path=". The attribute rules depend on this difference.
    std::optional<std::string> value;
    bool quoted = false;
};

/// A cookie being parsed, with what the parser needs to know of it.
struct Building {
    ZBCookiePtr cookie;
    // Running size of name, value, domain, path, comments and port list. The apply functions keep
    // it current, and finish() drops the cookie when it exceeds max_cookies_buffer.
    int length = 0;
    // Set when a Port list lacks the request's port. It costs the cookie its place only in a
    // Set-Cookie2 header; otherwise the attribute is merely left out.
    bool invalidPort = false;
    bool maxAgeSeen = false;
};

struct Attribute {
    std::string_view name;
    /// 1 wants a value, 0 must have none, -1 either.
    int value;
    // Called by parse_attribute with a cookie under construction. Functions of entries with value
    // 1 may dereference pair.value unchecked, because attributeNamed rejects such a pair without a
    // value.
    void (*apply)(Building &, const Pair &, const CookieRequest &);
};

void applySecure(Building &b, const Pair &, const CookieRequest &) { b.cookie->flags |= COOKIE_FLAG_SECURE; }
void applyDiscard(Building &b, const Pair &, const CookieRequest &) { b.cookie->flags |= COOKIE_FLAG_DISCARD; }
void applyIgnored(Building &, const Pair &, const CookieRequest &) {}

void applyDomain(Building &b, const Pair &pair, const CookieRequest &request)
{
    ZBCookieEntry &c = *b.cookie;
    // The first Domain wins and later ones are ignored. The flag also tells store_cookie that the
    // domain came from the server and needs checking.
    if (c.has(COOKIE_FLAG_DOMAIN_SET))
        return;
    // The old domain, at first the request host, is taken out of the length before the new one
    // goes in, so the total counts one domain.
    b.length -= static_cast<int>(c.domain.size());
    SetCookieDomain(c, domainValue(*pair.value, request.host));
    b.length += static_cast<int>(c.domain.size());
    c.flags |= COOKIE_FLAG_DOMAIN_SET;
}

void applyPath(Building &b, const Pair &pair, const CookieRequest &)
{
    ZBCookieEntry &c = *b.cookie;
    if (c.has(COOKIE_FLAG_PATH_SET))
        return;
    b.length += static_cast<int>(pair.value->size()) - static_cast<int>(c.path.size());
    c.path = *pair.value;
    c.flags |= COOKIE_FLAG_PATH_SET;
}

void applyComment(Building &b, const Pair &pair, const CookieRequest &)
{
    if (b.cookie->comment)
        return;
    b.cookie->comment = *pair.value;
    b.length += static_cast<int>(pair.value->size());
}

void applyCommentURL(Building &b, const Pair &pair, const CookieRequest &request)
{
    if (b.cookie->commentURL)
        return;
    // A relative URL is resolved against the response's address first, so the type test below sees
    // a full URL. Anything but http or https is dropped without affecting the cookie.
    std::string url = HTParse(*pair.value, request.address, PARSE_ALL);
    ZBURLTypeCode type = ZBURLType(url);
    if (type == HTTP_URL_TYPE || type == HTTPS_URL_TYPE) {
        b.length += static_cast<int>(url.size());
        b.cookie->commentURL = std::move(url);
    }
}

void applyVersion(Building &b, const Pair &pair, const CookieRequest &)
{
    if (b.cookie->version > 0)
        return;
    std::optional<int64_t> number = parseDigits(*pair.value);
    // Digits beyond INT_MAX leave the version as it was, which avoids a narrowing cast that
    // changes the number.
    if (number && *number <= INT_MAX)
        b.cookie->version = static_cast<int>(*number);
}

void applyMaxAge(Building &b, const Pair &pair, const CookieRequest &)
{
    if (b.maxAgeSeen)
        return;
    b.maxAgeSeen = true;
    std::string_view text = *pair.value;
    std::optional<int64_t> seconds = takeInteger(text);
    // The whole text must be a number, so "3600x" fails. Half the 64-bit range as a bound keeps
    // now() + seconds from overflowing. A failing value gives expiry 0, which expired() treats as
    // past; with now() at 1000, "3600" gives 4600.
    bool inRange = seconds && text.empty() && *seconds < INT64_MAX / 2 && *seconds > INT64_MIN / 2;
    b.cookie->expires = inRange ? now() + *seconds : 0;
    b.cookie->flags |= COOKIE_FLAG_EXPIRES_SET;
}

void applyExpires(Building &b, const Pair &pair, const CookieRequest &)
{
    // Max-Age outranks Expires in either order: seen earlier it blocks this function, and seen
    // later it overwrites the date set here. Among several Expires the first counts.
    if (b.maxAgeSeen || b.cookie->has(COOKIE_FLAG_EXPIRES_SET))
        return;
    b.cookie->flags |= COOKIE_FLAG_EXPIRES_SET;
    b.cookie->expires = static_cast<int64_t>(ZBmktime(*pair.value, false));
}

void applyPort(Building &b, const Pair &pair, const CookieRequest &request)
{
    ZBCookieEntry &c = *b.cookie;
    if (c.PortList)
        return;
    // A bare "Port" limits the cookie to the port of the request that set it, so that number
    // becomes the list.
    if (!pair.value) {
        c.PortList = HTSprintf("%d", request.port);
    } else if (port_in_list(request.port, *pair.value)) {
        c.PortList = *pair.value;
    } else {
        b.invalidPort = true;
        return;
    }
    b.length += static_cast<int>(c.PortList->size());
}

constexpr Attribute attributes[] = {
    {"secure", 0, applySecure},
    {"discard", 0, applyDiscard},
    {"domain", 1, applyDomain},
    {"path", 1, applyPath},
    {"comment", 1, applyComment},
    {"commentURL", 1, applyCommentURL},
    {"version", 1, applyVersion},
    {"max-age", 1, applyMaxAge},
    {"expires", 1, applyExpires},
    {"port", -1, applyPort},
    // Recognised so that they never start a cookie of their own.
    {"SameSite", -1, applyIgnored},
    {"Priority", -1, applyIgnored},
};

bool isPortList(std::string_view value)
{
    return std::all_of(value.begin(), value.end(), [](char c) { return isAsciiDigit(c) || c == ',' || c == ' '; });
}

// Finds the table entry for a name, ignoring case, and also checks that a value is present or
// absent as the entry demands. A mismatch makes the pair no attribute: "secure=1" is then taken by
// the parser as a cookie named "secure".
const Attribute *attributeNamed(const Pair &pair)
{
    for (const Attribute &attribute : attributes) {
        if (!equalsNoCase(pair.name, attribute.name))
            continue;
        if ((attribute.value == 1 && !pair.value) || (attribute.value == 0 && pair.value))
            return nullptr;
        // A port value with other characters, such as "port=abc", is read as an ordinary cookie
        // that happens to be called "port".
        if (attribute.apply == applyPort && pair.value && !isPortList(*pair.value))
            return nullptr;
        return &attribute;
    }
    return nullptr;
}

/// Applies an attribute to the cookie being built; false when the pair is no attribute. Without a cookie every
/// attribute but "port" is passed over.
bool parse_attribute(const Pair &pair, Building *building, const CookieRequest &request)
{
    const Attribute *attribute = attributeNamed(pair);
    if (!attribute)
        return false;
    // There is no cookie yet when the first pair of a line had no value. Reporting "port" as no
    // attribute lets "port=80" start a cookie in that position.
    if (!building)
        return attribute->apply != applyPort;
    if (attribute->value == 1 && !pair.value)
        return true;
    attribute->apply(*building, pair, request);
    return true;
}

// Cutting a header value into pairs.

void skipSpace(std::string_view &cursor)
{
    // Stops in front of a line feed, which nextPair needs to see to report the end of a header
    // line. Carriage returns and NULs are skipped like blanks.
    while (!cursor.empty() && (isSpace(cursor.front()) || cursor.front() == '\0') && cursor.front() != '\n')
        cursor.remove_prefix(1);
}

/// A date: a weekday and its comma are passed over, and five separators ('-' or a run of blanks) end it early.
size_t expiresEnd(std::string_view text)
{
    size_t i = 0;
    // The comma after a weekday would otherwise end the date at once, since a comma also separates
    // cookies.
    if (!text.empty() && !isAsciiDigit(text[0])) {
        while (i < text.size() && isAsciiAlpha(text[i]))
            ++i;
        while (i < text.size() && (text[i] == ',' || (isSpace(text[i]) && text[i] != '\n')))
            ++i;
    }
    int separators = 0;
    while (i < text.size() && text[i] != ';' && text[i] != ',' && !isLineEnd(text[i])) {
        if (text[i] == '-' || text[i] == ' ' || text[i] == '\t') {
            // In "Wed, 09-Jun-2027 10:18:14 GMT" the scan starts at "09" and meets four
            // separators: two dashes and two blanks. A fifth means that the text after the zone is
            // no longer part of the date.
            if (++separators == 5)
                break;
            if (text[i] != '-') {
                while (i + 1 < text.size() && (text[i + 1] == ' ' || text[i + 1] == '\t'))
                    ++i;
            }
        }
        ++i;
    }
    return i;
}

/// A list of port numbers: it ends at ';', at the end, or at a ',' that no number followed by ',' or ';' comes after.
size_t portListEnd(std::string_view text)
{
    size_t i = 0;
    auto digits = [&](size_t at) {
        while (at < text.size() && isAsciiDigit(text[at]))
            ++at;
        return at;
    };
    auto blanks = [&](size_t at) {
        while (at < text.size() && (text[at] == ' ' || text[at] == '\t'))
            ++at;
        return at;
    };
    // With "80,443, b=2" the scan accepts 80 and 443, then finds no digit after the second comma
    // and returns the end of "443". The pair "b=2" is left for the next cookie.
    i = digits(i);
    for (;;) {
        size_t after = blanks(i);
        if (after >= text.size() || text[after] != ',')
            return i;
        size_t number = blanks(after + 1);
        if (number >= text.size() || !isAsciiDigit(text[number]))
            return i;
        size_t end = digits(number);
        size_t next = blanks(end);
        // A number followed by something else belongs to the next pair: in "80,81=x" the list ends
        // after 80, and "81=x" is read as a cookie.
        if (next < text.size() && text[next] != ',' && text[next] != ';' && text[next] != '\n')
            return i;
        i = end;
    }
}

/// The value of a pair and where it ends; `cursor` moves past it and past a ';' or ',' that ends it.
Pair takeValue(std::string_view &cursor, std::string_view name, bool hadEquals)
{
    Pair pair{name, std::nullopt, false};
    std::string_view value;
    if (equalsNoCase(name, "expires")) {
        size_t end = expiresEnd(cursor);
        value = cursor.substr(0, end);
        cursor.remove_prefix(end);
        value = ZBTrimTrailing(value);
    } else if (equalsNoCase(name, "port") && !cursor.empty() && isAsciiDigit(cursor.front())) {
        size_t end = portListEnd(cursor);
        value = cursor.substr(0, end);
        cursor.remove_prefix(end);
    } else if (cursor.starts_with('"')) {
        size_t i = 1;
        // A backslash takes the next character with it, so an escaped quote does not end the
        // value. The backslashes themselves stay in the value. A missing closing quote ends the
        // value at the line's end.
        while (i < cursor.size() && cursor[i] != '"' && !isLineEnd(cursor[i]))
            i += cursor[i] == '\\' && i + 1 < cursor.size() && !isLineEnd(cursor[i + 1]) ? 2 : 1;
        value = cursor.substr(1, std::min(i, cursor.size()) - 1);
        cursor.remove_prefix(std::min(i + (i < cursor.size() && cursor[i] == '"' ? 1 : 0), cursor.size()));
        pair.quoted = hadEquals && !value.empty();
    } else {
        // The sv suffix keeps the NUL inside the search set; as a plain C string the set would end
        // before it.
        size_t end = cursor.find_first_of(";,\r\n\0"sv);
        value = ZBTrimTrailing(cursor.substr(0, end));
        cursor.remove_prefix(end == std::string_view::npos ? cursor.size() : end);
    }
    skipSpace(cursor);
    if (cursor.starts_with(';') || cursor.starts_with(','))
        cursor.remove_prefix(1);
    pair.value = cookie_value_copy(value);
    return pair;
}

/// The next pair, or none at the end of a header line (which it passes).
std::optional<Pair> nextPair(std::string_view &cursor)
{
    skipSpace(cursor);
    if (cursor.empty())
        return std::nullopt;
    if (cursor.starts_with('\n')) {
        cursor.remove_prefix(1);
        return std::nullopt;
    }
    size_t end = cursor.find_first_of(" \t\r\n,;=\0"sv);
    std::string_view name = cursor.substr(0, end);
    cursor.remove_prefix(end == std::string_view::npos ? cursor.size() : end);
    skipSpace(cursor);
    if (cursor.starts_with('=')) {
        cursor.remove_prefix(1);
        skipSpace(cursor);
        return takeValue(cursor, name, true);
    }
    // An Expires without '=' still takes the text after it as its date; otherwise the commas and
    // blanks in the date would be cut into separate pairs.
    if (startsWithNoCase(name, "Expires"))
        return takeValue(cursor, name, false);
    // Consumes the separator, so that even an empty pair such as the one in ";;" moves the cursor
    // on and parse() cannot loop on it.
    if (cursor.starts_with(';') || cursor.starts_with(','))
        cursor.remove_prefix(1);
    return Pair{name, std::nullopt, false};
}

// Holds one cookie at a time in current while its attributes arrive, and moves it to cookies when
// the next one starts or the input ends. The request is held by reference and must outlive the
// parser.
struct HeaderParser {
    const CookieRequest &request;
    bool version2;
    std::vector<ZBCookiePtr> cookies;
    std::optional<Building> current;
    int count = 0;

    void finish()
    {
        if (!current)
            return;
        // The cookie is taken out and current cleared before the checks, so each early return
        // below leaves no half-finished cookie behind.
        Building building = std::move(*current);
        current.reset();
        if (building.length > setting::max_cookies_buffer) {
            ZB_TRACE("ZBCookie: cookie %s too long, dropped\n", building.cookie->name);
            return;
        }
        if (version2 && building.invalidPort) {
            ZB_TRACE("ZBCookie: cookie %s not for port %d, dropped\n", building.cookie->name, request.port);
            // A cookie dropped for its port gives back its place under the per-domain limit that
            // parse() tests.
            --count;
            return;
        }
        if (version2) {
            building.cookie->version = std::max(building.cookie->version, 1);
            building.cookie->quoted = true;
        }
        cookies.push_back(std::move(building.cookie));
    }

    void start(const Pair &pair)
    {
        finish();
        ++count;
        auto cookie = std::make_unique<ZBCookieEntry>();
        // The id is the entry's own heap address. The entry stays at that address when its
        // unique_ptr moves into the parser's list and then the jar's, so the id stays unique while
        // the cookie lives.
        cookie->id = HTSprintf("%p", static_cast<const void *>(cookie.get()));
        cookie->name = pair.name;
        cookie->value = *pair.value;
        // Host, path and port start as those of the request; Domain and Path attributes replace
        // the first two later. No DOMAIN_SET flag is set here, which marks the cookie as belonging
        // to this host alone.
        SetCookieDomain(*cookie, request.host);
        cookie->path = request.path;
        cookie->port = request.port;
        cookie->quoted = pair.quoted || version2;
        Building building;
        // Name "id", value "42", host "a.com" and path "/" give 2 + 2 + 5 + 1 = 10. A later
        // "Path=/shop" adds 5 - 1, making 14.
        building.length =
            static_cast<int>(cookie->name.size() + cookie->value.size() + request.host.size() + request.path.size());
        building.cookie = std::move(cookie);
        current = std::move(building);
    }

    void parse(std::string_view header)
    {
        bool firstOfLine = true;
        while (!header.empty()) {
            std::optional<Pair> pair = nextPair(header);
            if (!pair) {
                firstOfLine = true;
                continue;
            }
            if (pair->name.empty())
                continue;
            // The first pair of a header line is the cookie, whatever its name.
            bool attribute = !firstOfLine && parse_attribute(*pair, current ? &*current : nullptr, request);
            firstOfLine = false;
            // An unknown pair without a value, such as "HttpOnly", is passed over; an unknown pair
            // with one starts a cookie, which is how several cookies in one line are told apart.
            if (!attribute && pair->value)
                start(*pair);
            // With a limit of 3, starting the fourth cookie first finishes the third, then the
            // fourth is discarded here and the rest of the header is not read. The earlier cookies
            // are kept.
            if (count > setting::max_cookies_domain) {
                current.reset();
                return;
            }
        }
        finish();
    }
};

std::string lowerCopy(std::string_view text)
{
    std::string out(text);
    for (char &c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

ZBCookieDomain &newDomain(std::string_view domain)
{
    auto entry = std::make_unique<ZBCookieDomain>();
    entry->domain = domain;
    entry->ddomain = domain.starts_with('.') ? domain.substr(1) : domain;
    // The returned reference stays valid when the vector grows, because the vector holds pointers
    // to the entries.
    return *ZBCookies().domains.emplace_back(std::move(entry));
}

/// What the force_cookie_prompt setting answers to questions about invalid cookies.
ZBPresetAnswer cookiePreset() { return static_cast<ZBPresetAnswer>(setting::force_cookie_prompt); }

/// The checks of the cookie's domain against the host; false to reject.
bool domainAcceptable(const ZBCookieEntry &cookie, std::string_view host, const ZBCookieDomain *entry)
{
    std::string_view D = cookie.domain;
    std::string_view DD = cookie.ddomain;
    if (equalsNoCase(D, host))
        return true;
    size_t firstDot = DD.find('.');
    // A host without dots has no parent domain to share with, and a domain without an inner dot is
    // too wide. The last test demands that the host lies inside the domain.
    if (host.find('.') == std::string_view::npos || DD.empty() || firstDot == std::string_view::npos ||
        firstDot + 1 == DD.size() || !domain_matches(host, DD)) {
        ZB_TRACE("ZBCookie: domain %s refused for host %s\n", DD, host);
        return false;
    }
    if (host.size() > D.size() && host.substr(0, host.size() - D.size()).find('.') != std::string_view::npos) {
        if (entry && entry->invcheck_bv == INVCHECK_STRICT)
            return false;
        if (entry && entry->invcheck_bv == INVCHECK_LOOSE)
            return true;
        return ZBConfirmOrForced(cookiePreset(), HTSprintf(_("Accept invalid cookie domain=%s for '%s'?"), DD, host),
                                 false);
    }
    return true;
}

/// A host given as an IPv4 or IPv6 address, which has no parent domain.
bool isAddressHost(std::string_view host)
{
    std::string text(host);
    // Sixteen bytes hold an IPv6 address, the larger of the two results that inet_pton writes.
    unsigned char address[16];
    return inet_pton(AF_INET, text.c_str(), address) == 1 || inet_pton(AF_INET6, text.c_str(), address) == 1;
}

/// A name under which anyone may register, such as "co.uk" or "github.io", from the list built into libpsl.
bool isPublicSuffix(std::string_view domain)
{
    static const psl_ctx_t *list = psl_builtin();
    // libpsl expects its argument in lower case, hence the copy.
    return list && psl_is_public_suffix(list, lowerCopy(domain).c_str());
}

/// A Domain given by the server may widen a cookie to a parent domain of the host, but not to an address, nor to a
/// public suffix: that would hand the cookie to other sites. Such a Domain that is the host itself leaves the cookie
/// to that host alone. False to reject. (The host of a line of the cookie file is its domain, dot included.)
bool domainWithinSite(ZBCookieEntry &cookie, std::string_view host)
{
    if (!cookie.has(COOKIE_FLAG_DOMAIN_SET))
        return true;
    std::string bare(host.substr(host.starts_with('.') ? 1 : 0));
    bool address = isAddressHost(bare) || isAddressHost(cookie.ddomain);
    if (!address && !isPublicSuffix(cookie.ddomain))
        return true;
    if (!equalsNoCase(cookie.ddomain, bare))
        return false;
    // The server named exactly this host, so the cookie is kept. Clearing the flag makes
    // store_cookie skip domainAcceptable for it.
    SetCookieDomain(cookie, bare);
    cookie.flags &= ~COOKIE_FLAG_DOMAIN_SET;
    return true;
}

} // namespace

ZBCookieJar &ZBCookies()
{
    static ZBCookieJar jar;
    return jar;
}

ZBCookieDomain *find_domain_entry(std::string_view domain)
{
    // Dropping the dot lets ".example.com" and "example.com" share one entry, and with it one
    // allow setting.
    if (domain.starts_with('.'))
        domain.remove_prefix(1);
    if (domain.empty())
        return nullptr;
    for (auto &entry : ZBCookies().domains) {
        if (equalsNoCase(entry->ddomain, domain))
            return entry.get();
    }
    return nullptr;
}

bool domain_matches(std::string_view host, std::string_view domain)
{
    if (host.empty() || domain.empty())
        return false;
    if (equalsNoCase(host, domain))
        return true;
    // The extra 2 stands for the dot and at least one character before it. "a.b.com" lies inside
    // "b.com", but "ab.com" does not, as the match must begin at a label.
    return host.size() >= domain.size() + 2 && host[host.size() - domain.size() - 1] == '.' &&
           equalsNoCase(host.substr(host.size() - domain.size()), domain);
}

bool cookie_path_prefix(std::string_view cookie_path, std::string_view request_path)
{
    auto trim = [](std::string_view path) {
        while (path.size() > 1 && path.back() == '/')
            path.remove_suffix(1);
        return path;
    };
    cookie_path = trim(cookie_path);
    request_path = trim(request_path);
    if (cookie_path.size() > request_path.size() || !request_path.starts_with(cookie_path))
        return false;
    // A plain prefix is not enough: "/foo" covers "/foo" and "/foo/bar" but not "/foobar". The
    // root needs its own test, because its slash is already part of the prefix.
    return cookie_path.size() == request_path.size() || cookie_path == "/" || request_path[cookie_path.size()] == '/';
}

bool port_in_list(int port, std::string_view list)
{
    // A list that does not begin with a digit matches no port at all, whatever numbers follow.
    if (list.empty() || !isAsciiDigit(list.front()))
        return false;
    while (!list.empty()) {
        size_t start = 0;
        while (start < list.size() && !isAsciiDigit(list[start]))
            ++start;
        size_t end = start;
        while (end < list.size() && isAsciiDigit(list[end]))
            ++end;
        if (end > start) {
            std::optional<int64_t> number = parseDigits(list.substr(start, end - start));
            if (number && *number == port)
                return true;
        }
        list.remove_prefix(end);
    }
    return false;
}

void ZBJarSetCookie(std::string_view set_cookie, std::string_view set_cookie2, std::string_view address)
{
    if (!setting::set_cookies || (set_cookie.empty() && set_cookie2.empty()))
        return;
    std::optional<CookieRequest> request = requestOf(address);
    if (!request)
        return;
    bool version2 = !set_cookie2.empty();
    HeaderParser parser{*request, version2, {}, std::nullopt, 0};
    // When both headers are present, Set-Cookie2 is used and Set-Cookie is ignored, so a cookie
    // sent in both is not stored twice.
    parser.parse(version2 ? set_cookie2 : set_cookie);
    bool secureOnly = startsWithNoCase(address, "https:") && setting::force_ssl_cookies_secure;
    for (ZBCookiePtr &cookie : parser.cookies) {
        if (secureOnly)
            cookie->flags |= COOKIE_FLAG_SECURE;
        store_cookie(std::move(cookie), request->host, request->path);
    }
}

void store_cookie(ZBCookiePtr cookie, std::string_view host, std::string_view path)
{
    ZBCookieJar &jar = ZBCookies();
    ZBCookieDomain *entry = find_domain_entry(cookie->domain);
    bool askPath = false;
    if (!cookie_path_prefix(cookie->path, path)) {
        if (entry && entry->invcheck_bv == INVCHECK_STRICT)
            return;
        // A path that does not cover the request's is refused under STRICT, accepted silently
        // under LOOSE and otherwise asked about. The question waits until the domain has passed,
        // so nobody is asked about a cookie that is refused anyway.
        askPath = !entry || entry->invcheck_bv == INVCHECK_QUERY;
    }
    if (!domainWithinSite(*cookie, host)) {
        ZB_TRACE("ZBCookie: domain %s refused for host %s\n", cookie->ddomain, host);
        return;
    }
    // A cookie for its host alone needs no check of a domain.
    if (cookie->has(COOKIE_FLAG_DOMAIN_SET) && !domainAcceptable(*cookie, host, entry))
        return;
    if (askPath && !ZBConfirmOrForced(
                       cookiePreset(),
                       HTSprintf(_("Accept invalid cookie path=%s as a prefix of '%s'?"), cookie->path, path), false))
        return;
    if (!entry)
        entry = &newDomain(cookie->domain);

    int64_t moment = now();
    bool replacement = false;
    std::string ddomain = lowerCopy(cookie->ddomain);
    auto &list = entry->cookie_list;
    // One pass drops expired cookies and the one that the new cookie replaces: same domain
    // ignoring case, same path and same name.
    size_t removed = std::erase_if(list, [&](const ZBCookiePtr &old) {
        if (old->expired(moment))
            return true;
        if (lowerCopy(old->ddomain) == ddomain && old->path == cookie->path && old->name == cookie->name) {
            replacement = true;
            return true;
        }
        return false;
    });
    jar.total_cookies -= static_cast<int>(removed);
    // Must follow the removal, which shifts positions. As the list runs from longest path to
    // shortest, the count of paths at least as long is the insertion place: lengths 10, 5, 5, 1
    // and a new 5 give 3, behind its equals.
    size_t at = static_cast<size_t>(std::count_if(
        list.begin(), list.end(), [&](const ZBCookiePtr &old) { return old->path.size() >= cookie->path.size(); }));

    // An expired cookie is how a server deletes one: the old copy is already gone by now, and
    // nothing takes its place.
    if (cookie->expired(moment)) {
        ZB_TRACE("ZBCookie: %s has expired\n", cookie->name);
        return;
    }
    // Tested after the removal, so a replacement fits even into a list that was full.
    if (static_cast<int>(list.size()) >= setting::max_cookies_domain ||
        jar.total_cookies >= setting::max_cookies_global) {
        ZB_TRACE("ZBCookie: no room for %s\n", cookie->name);
        return;
    }
    // A domain set to never takes no cookie, not even one kept from an earlier run.
    bool allowed = entry->bv != COOKIE_REJECT_ALWAYS && ((replacement || cookie->has(COOKIE_FLAG_FROM_FILE)) ||
                                                         ZBConfirmCookie(entry, host, cookie->name, cookie->value));
    if (!allowed) {
        ZB_TRACE("ZBCookie: %s rejected\n", cookie->name);
        return;
    }
    ZB_TRACE("ZBCookie: storing %s for %s%s\n", cookie->name, cookie->domain, cookie->path);
    list.insert(list.begin() + static_cast<long>(at), std::move(cookie));
    ++jar.total_cookies;
}

bool ZBConfirmCookie(ZBCookieDomain *domain, std::string_view server, std::string_view name, std::string_view value)
{
    if (!domain)
        return false;
    // The rule travels as a plain int that the question may change, and is written back to the
    // domain, so the answer also governs its later cookies.
    int rule = domain->bv;
    bool allowed = ZBConfirmCookieRule(rule, domain->domain, server, name, value);
    domain->bv = static_cast<ZBCookieAllow>(rule);
    return allowed;
}
