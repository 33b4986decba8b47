/*
 * Sorts addresses into kinds by their scheme, and answers related questions about local hosts,
 * proxies, ports and telnet-like access. The public type functions lead to `classify`, which picks
 * a prefix table by the first letter and hands what it does not recognise to `ZBURLTypeFallback`.
 * The `std::string` form respells the scheme in place, so functions that must leave their argument
 * alone work on a copy or a view. The host tests instead compare the parsed host with known names.
 * Two things last between calls: the localhost aliases and the remembered answer of the
 * bibliographic server.
 */
#include "application/system/URLType.h"
#include "application/FetchRequest.h"

#include "application/system/Host.h"
#include "application/system/Settings.h"
#include "base/HTList.h"
#include "base/HTString.h"
#include "base/Printf.h"
#include "base/Trace.h"
#include "base/Translate.h"
#include "base/ZBStrings.h"
#include "library/access/HTAccess.h"
#include "library/address/Authority.h"
#include "library/address/HTAnchor.h"
#include "library/address/HTParse.h"
#include "library/net/HTTCP.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <type_traits>

namespace {

// `spelling` is both the pattern, matched in any case, and the text written back over the match.
// Each one ends in ':', so "news:" cannot match the start of "newspost:", and the order of such
// neighbours in a table does not matter.
struct Prefix {
    std::string_view spelling;
    ZBURLTypeCode type;
};

/// The program's own schemes, in the order they are tried.
constexpr Prefix ownPrefixes[] = {
    {"zorbelexec:", ZORBELEXEC_URL_TYPE},         {"zorbelprog:", ZORBELPROG_URL_TYPE},
    {"zorbelcgi:", ZORBELCGI_URL_TYPE},           {"ZORBELPRINT:", ZORBELPRINT_URL_TYPE},
    {"ZORBELOPTIONS:", ZORBELOPTIONS_URL_TYPE},   {"ZORBELCFG:", ZORBELCFG_URL_TYPE},
    {"ZORBELMESSAGES:", ZORBELMESSAGES_URL_TYPE}, {"ZORBELCOMPILEOPTS:", ZORBELCOMPILEOPTS_URL_TYPE},
    {"ZORBELDOWNLOAD:", ZORBELDOWNLOAD_URL_TYPE}, {"ZORBELDIRED:", ZORBELDIRED_URL_TYPE},
    {"ZORBELEDITMAP:", ZORBELEDITMAP_URL_TYPE},   {"ZORBELHIST:", ZORBELHIST_URL_TYPE},
    {"ZORBELCACHE:", ZORBELCACHE_URL_TYPE},       {"ZORBELKEYMAP:", ZORBELKEYMAP_URL_TYPE},
    {"ZORBELIMGMAP:", ZORBELIMGMAP_URL_TYPE},     {"ZORBELCOOKIE:", ZORBELCOOKIE_URL_TYPE},
};

/// Schemes that need no "//", by their first letter.
constexpr Prefix openPrefixes[] = {
    {"bibp:", BIBP_URL_TYPE},           {"data:", DATA_URL_TYPE},
    {"mailto:", MAILTO_URL_TYPE},       {"news:", NEWS_URL_TYPE},
    {"nntp:", NNTP_URL_TYPE},           {"newspost:", NEWSPOST_URL_TYPE},
    {"newsreply:", NEWSREPLY_URL_TYPE}, {"snews:", SNEWS_URL_TYPE},
    {"snewspost:", NEWSPOST_URL_TYPE},  {"snewsreply:", NEWSREPLY_URL_TYPE},
};

/// Schemes that are known only when "//" follows their ':', by their first letter.
constexpr Prefix slashedPrefixes[] = {
    {"afs:", AFS_URL_TYPE},       {"cso:", CSO_URL_TYPE},       {"gopher:", GOPHER_URL_TYPE},
    {"http:", HTTP_URL_TYPE},     {"https:", HTTPS_URL_TYPE},   {"prospero:", PROSPERO_URL_TYPE},
    {"rlogin:", RLOGIN_URL_TYPE}, {"telnet:", TELNET_URL_TYPE}, {"tn3270:", TN3270_URL_TYPE},
    {"wais:", WAIS_URL_TYPE},
};

// The classification runs on a `std::string`, whose known scheme it respells, or on a `std::string_view`, which it
// leaves as it is and so needs no copy.

/// Whether the text at `at` begins with `keyword`, ignoring case; a `std::string` then takes the keyword's spelling.
template <class Text> bool matchPrefix(Text &text, size_t at, std::string_view keyword)
{
    if constexpr (std::is_same_v<Text, std::string>)
        return ZBMatchPrefixFix(text, at, keyword);
    else
        return at <= text.size() && startsWithNoCase(text.substr(at), keyword);
}

/// The first of the prefixes that begin with the letter and stand at `at`, respelled.
template <class Text, size_t N>
std::optional<ZBURLTypeCode> matchByLetter(Text &text, size_t at, char letter, const Prefix (&prefixes)[N])
{
    for (const Prefix &prefix : prefixes)
        if (ZBToLower(prefix.spelling[0]) == letter && matchPrefix(text, at, prefix.spelling))
            return prefix.type;
    return std::nullopt;
}

/// The kind of a Gopher address, by the type character after the '/' that follows its host.
ZBURLTypeCode gopherType(std::string_view text)
{
    size_t slash = text.size() > 11 ? text.find('/', 11) : std::string_view::npos;
    if (text.size() <= 10 || slash == std::string_view::npos || slash + 1 >= text.size())
        return GOPHER_URL_TYPE;
    switch (text[slash + 1]) {
    case 'w':
    case 'h':
    case 'H': return HTML_GOPHER_URL_TYPE;
    case 'T':
    case '8': return TELNET_GOPHER_URL_TYPE;
    case '7': return INDEX_GOPHER_URL_TYPE;
    default: return GOPHER_URL_TYPE;
    }
}

/// "file:", "ftp://" and "finger://".
std::optional<ZBURLTypeCode> fileLikeType(std::string &text, size_t at)
{
    // This view stays in use while `text` is respelled. That relies on the replacement being as
    // long as what it replaces, so that nothing moves and `rest` shows the new spelling.
    std::string_view rest = std::string_view(text).substr(at);
    if (ZBMatchPrefixFix(text, at, "file:")) {
        if (ZBIsLocalFileURL(rest))
            return FILE_URL_TYPE;
        // With "//", a file address that is not on this machine counts as FTP. Without it, the
        // text goes on to the fallback, its scheme already respelled.
        if (rest.substr(5).starts_with("//"))
            return FTP_URL_TYPE;
        return std::nullopt;
    }
    // Here "//" is tested before the respelling, so an "FTP:" without it keeps its case.
    if (rest.size() >= 6 && startsWithNoCase(rest, "ftp:") && rest.substr(4).starts_with("//")) {
        ZBMatchPrefixFix(text, at, "ftp:");
        return FTP_URL_TYPE;
    }
    if (rest.size() > 8 && startsWithNoCase(rest, "finger:") && rest.substr(7).starts_with("//")) {
        ZBMatchPrefixFix(text, at, "finger:");
        return FINGER_URL_TYPE;
    }
    return std::nullopt;
}

/// The schemes that are known only with "//", and "host:/path". Nothing sends the text to the fallback.
template <class Text> std::optional<ZBURLTypeCode> slashedType(Text &text, size_t at, char letter)
{
    std::string_view rest = std::string_view(text).substr(at);
    if (rest.size() > 2) {
        size_t colon = rest.find(':', 3);
        if (colon == std::string_view::npos || colon + 1 >= rest.size() || rest[colon + 1] != '/')
            return std::nullopt;
        if (colon + 2 >= rest.size() || rest[colon + 2] != '/')
            return HOST_PATH_URL_TYPE;
    }
    std::optional<ZBURLTypeCode> type = matchByLetter(text, at, letter, slashedPrefixes);
    if (type == GOPHER_URL_TYPE)
        return gopherType(rest);
    return type;
}

/// The host of an address with its port cut, if it has one that parses.
std::optional<std::string_view> hostOf(std::string_view address)
{
    std::optional<Authority> authority = authorityOf(address);
    if (!authority || authority->host.empty())
        return std::nullopt;
    return authority->host;
}

// The local-file test accepts these two names alone: neither `zorbel_host_name` nor an alias makes
// a "file:" address local.
bool isThisMachine(std::string_view host)
{
    return equalsNoCase(host, "localhost") || equalsNoCase(host, HTLocalHostName());
}

HTList<std::string> &localhostAliases()
{
    static HTList<std::string> aliases;
    return aliases;
}

/// Whether the environment has a non-empty "<scheme>_proxy".
std::optional<std::string_view> proxyFor(std::string_view scheme)
{
    // The scheme enters the variable name in the case it has, and Unix environment names are
    // case-sensitive. The value is returned, not just a yes or no, because `ZBUsesHTTPHeaders`
    // examines the proxy's own scheme.
    std::string name = std::string(scheme) + "_proxy";
    return ZBGetEnvNonEmpty(name.c_str());
}

/// A news or NNTP address that names one article, not a group or a list.
bool namesArticle(std::string_view address)
{
    HTURLParts parts = HTScanURL(address);
    std::string_view path = parts.absolute ? *parts.absolute : parts.relative.value_or("");
    size_t slash = path.rfind('/');
    if (slash == std::string_view::npos)
        return contains(path, '@');
    // Only the last segment counts: "group/123" ends in an article number, while the '-' in
    // "group/1-20" marks a range.
    std::string_view last = path.substr(slash + 1);
    return contains(last, '@') || (!last.empty() && isAsciiDigit(last[0]) && !contains(last, '-'));
}

/// The kind of an address by its scheme; see `ZBClassifyURLScheme`.
template <class Text> ZBURLTypeCode classify(Text &address)
{
    // An image-map address is classified once more after its prefix, so that the inner scheme is respelled too.
    bool imageMap = false;
    size_t at = 0;
    for (;;) {
        at += address.size() - at - ZBSkipSpace(std::string_view(address).substr(at)).size();
        if (at >= address.size() || address[at] == ':' || address[at] == '/')
            return imageMap ? ZORBELIMGMAP_URL_TYPE : NOT_A_URL_TYPE;
        char letter = ZBToLower(address[at]);
        std::optional<ZBURLTypeCode> type;
        if (letter == 'f') {
            // A local file and the fallback of a file address on no host are judged with "file:" respelled.
            if constexpr (std::is_same_v<Text, std::string>) {
                type = fileLikeType(address, at);
            } else {
                // A view cannot be respelled, so the whole address is copied and classified again
                // from its start. The `std::string` form has no such branch, so this recursion
                // goes one level deep, and the caller's text stays unchanged.
                std::string respelled(address);
                return classify(respelled);
            }
        } else if (letter == 'z') {
            type = matchByLetter(address, at, 'z', ownPrefixes);
        } else if (contains("bdmns", letter)) {
            // A scheme added to `openPrefixes` with a new first letter needs that letter in this
            // condition too, or the table is not consulted for it. The letters listed here never
            // reach `slashedPrefixes`.
            type = matchByLetter(address, at, letter, openPrefixes);
        } else {
            type = slashedType(address, at, letter);
        }
        if (type == ZORBELIMGMAP_URL_TYPE) {
            imageMap = true;
            at += std::string_view("ZORBELIMGMAP:").size();
            continue;
        }
        // The inner kind is dropped, as that pass served only to respell it. Returning before the
        // fallback keeps an image map of an unknown scheme an image map.
        if (imageMap)
            return ZORBELIMGMAP_URL_TYPE;
        return type ? *type : ZBURLTypeFallback(std::string_view(address).substr(at));
    }
}

/// The kind of an address; see `ZBURLType`.
template <class Text> ZBURLTypeCode typeOf(Text &address)
{
    // A bracketed IPv6 host such as "[::1]" contains colons but no scheme, so '[' is ruled out
    // before any colon is taken for the end of one.
    if (address.empty() || address.starts_with('[') || !contains(address, ':'))
        return NOT_A_URL_TYPE;
    return classify(address);
}

} // namespace

bool ZBMatchPrefixFix(std::string &text, size_t at, std::string_view keyword)
{
    if (at > text.size() || !startsWithNoCase(std::string_view(text).substr(at), keyword))
        return false;
    text.replace(at, keyword.size(), keyword);
    return true;
}

ZBURLTypeCode ZBURLType(std::string &address) { return typeOf(address); }

int ZBURLTypeOf(std::string_view address) { return typeOf(address); }

ZBURLTypeCode ZBClassifyURLScheme(std::string &address) { return classify(address); }

ZBURLTypeCode ZBURLTypeFallback(std::string_view text)
{
    text = ZBSkipSpace(text);
    // Searching from 1 demands at least one character before the colon. A '/' ahead of it, as in
    // "dir/a:b", means that the colon belongs to a path.
    size_t colon = text.empty() ? std::string_view::npos : text.find(':', 1);
    if (colon == std::string_view::npos || contains(text.substr(0, colon), '/'))
        return NOT_A_URL_TYPE;
    // This comes before the port test, so even "host:80" counts as proxied when "host_proxy" is
    // set.
    if (proxyFor(text.substr(0, colon)))
        return PROXY_ONLY_URL_TYPE;
    std::string_view after = text.substr(colon + 1);
    std::string_view digits = takeWhile(after, isAsciiDigit);
    if (digits.empty())
        return UNKNOWN_URL_TYPE;
    // `after` now stands behind the digits. "host:80" and "host:80/x" read as a host with a port,
    // while "foo:80x" has an 'x' left over and stays an unknown scheme.
    return after.empty() || after.starts_with('/') ? NOT_A_URL_TYPE : UNKNOWN_URL_TYPE;
}

bool ZBIsLocalFileURL(std::string_view address)
{
    if (HTParse(address, "", PARSE_ACCESS) != "file")
        return false;
    std::optional<std::string_view> host = hostOf(address);
    return host && isThisMachine(*host);
}

bool ZBCheckLocalFileURL(std::optional<std::string_view> address) { return address && ZBIsLocalFileURL(*address); }

bool ZBIsLocalHost(std::string_view address)
{
    // The scheme is not checked, so an address of any kind can pass. Aliases are not consulted
    // here; `ZBIsLocalhostAlias` answers for them.
    std::optional<std::string_view> host = hostOf(address);
    return host && (isThisMachine(*host) ||
                    (!setting::zorbel_host_name.empty() && equalsNoCase(*host, setting::zorbel_host_name)));
}

void ZBAddLocalhostAlias(std::string_view host)
{
    if (!host.empty())
        localhostAliases().addObject(std::string(host));
}

bool ZBIsLocalhostAlias(std::string_view address)
{
    std::optional<std::string_view> host = hostOf(address);
    if (!host)
        return false;
    const HTList<std::string> &aliases = localhostAliases();
    // This comparison is exact, unlike the other host tests: an alias added as "Box" does not
    // match the host "box".
    return std::any_of(aliases.begin(), aliases.end(), [&](const std::string &alias) { return alias == *host; });
}

std::optional<std::string_view> guess_scheme(std::string_view host)
{
    if (!setting::guess_scheme)
        return std::nullopt;
    static constexpr std::pair<std::string_view, std::string_view> guesses[] = {
        {"www.", "http://"}, {"ftp.", "ftp://"}, {"gopher.", "gopher://"}, {"wais.", "wais://"}, {"cso.", "cso://"},
        {"ns.", "cso://"},   {"ph.", "cso://"},  {"finger.", "finger://"}, {"news.", "news://"}, {"nntp.", "nntp://"},
    };
    std::optional<std::string_view> scheme;
    // The first matching start wins. The result points into the static table, so it stays valid
    // after `host` is gone.
    for (const auto &[start, guessed] : guesses)
        if (startsWithNoCase(host, start)) {
            scheme = guessed;
            break;
        }
    ZB_TRACE("guess_scheme(%s) -> '%s'\n", host, scheme.value_or(""));
    return scheme;
}

std::string_view ZBSkipImageMapPrefix(std::string_view address)
{
    if (startsWithNoCase(address, ZBImageMapPrefix))
        address.remove_prefix(ZBImageMapPrefix.size());
    return address;
}

bool ZBUsesHTTPHeaders(std::string_view address)
{
    if (address.empty())
        return false;
    if (address.starts_with("http"))
        return true;
    std::string copy(address);
    ZBURLTypeCode type = ZBURLType(copy);
    if (type == NOT_A_URL_TYPE || type == ZORBELCGI_URL_TYPE)
        return false;
    if ((type == NEWS_URL_TYPE || type == NNTP_URL_TYPE) && namesArticle(copy))
        return true;
    // Returning before the proxy lookup means that a "file_proxy" variable has no effect on local
    // files.
    if (type == FILE_URL_TYPE)
        return false;
    std::optional<std::string_view> proxy = proxyFor(HTParse(copy, "", PARSE_ACCESS));
    return proxy && (startsWithNoCase(*proxy, "http:") || startsWithNoCase(*proxy, "zorbelcgi:")) &&
           !HTAccess_noProxyFor(copy);
}

bool ZBIsUnexpectedAccess(std::string_view address, std::string_view physical)
{
    if (!contains(address, "://"))
        return false;
    std::string copy(address);
    ZBURLTypeCode type = ZBURLType(copy);
    bool telnetLike =
        type == TELNET_URL_TYPE || type == RLOGIN_URL_TYPE || type == TN3270_URL_TYPE || type == TELNET_GOPHER_URL_TYPE;
    return telnetLike && !startsWithNoCase(physical, "telnet:") && !startsWithNoCase(physical, "rlogin:") &&
           !startsWithNoCase(physical, "tn3270:");
}

std::optional<std::string> ZBPortRefusal(std::string_view address)
{
    HTURLParts parts = HTScanURL(address);
    if (!parts.host)
        return std::nullopt;
    std::optional<Authority> authority = parseAuthority(*parts.host);
    if (authority && !authority->port)
        return std::nullopt;
    // If `port` is still empty after these branches, the authority is malformed. "h:99999" yields
    // 99999, so the refusal can name that port, while "h:abc" yields no number. Splitting at the
    // last ':' leaves the colons of an IPv6 host in the part before it.
    std::optional<int64_t> port;
    if (authority)
        port = *authority->port;
    else if (Split written = splitAtLast(*parts.host, ':'); written.found && parseAuthority(written.before))
        port = parseDigits(written.after); // digits that are too many for a port
    if (!port)
        return HTSprintf(_("Badly formed address %s"), address);
    // 19 + 65536 is 65555, which becomes 19 again when cut to 16 bits. Testing it ahead of the
    // range check reports it as port 19.
    if (*port == 19 || *port == 19 + 65536)
        return std::string(_("Port 19 not permitted in URLs."));
    if (*port == 25 || *port == 25 + 65536)
        return std::string(_("Port 25 not permitted in URLs."));
    if (*port > 65535)
        return HTSprintf(_("Port %lu not permitted in URLs."), static_cast<unsigned long>(*port));
    return std::nullopt;
}

void ZBEnsureCurses(std::string_view why)
{
    if (setting::ZBDumpMode || ZBCursesActive())
        return;
    ZB_TRACE("Forcing curses on to %s\n", why);
    ZBStartCurses();
}

void ZBRejectUnexpectedAccess(std::string_view address, std::string_view physical)
{
    // The classification stands last because it copies the address. The alert is the whole effect:
    // the caller gets no result to act on.
    if (setting::ZBDumpMode || ZBCursesActive() || !ZBIsUnexpectedAccess(address, physical))
        return;
    ZBEnsureCurses("show alert:");
    ZBShowAlert(_("Unexpected access protocol for this URL scheme."));
}

namespace {

struct BibHostState {
    /// The answer of the local server of bibliographic addresses, once it was asked.
    std::optional<bool> answers;
};
BibHostState state;

} // namespace

bool ZBProbeBibHost(FetchRequest &request, LoadOutcome &outcome)
{
    // The path is appended without a separator, so `bibp_bibhost` has to bring its own final '/'.
    std::string address = std::string(setting::bibp_bibhost.view()) + "bibp1.0/bibpicon.jpg";
    bool traversal = ZBTraversal();
    // Traversal is switched on for this load alone and then set back to its earlier value. A
    // return added in between would leave it on.
    ZBSetTraversal(true);
    state.answers = HTAccess_loadAbsolute(HTDocAddress{.address = address}, request, outcome);
    ZBSetTraversal(traversal);
    return *state.answers;
}

bool ZBBibHostAnswers(FetchRequest &request, LoadOutcome &outcome)
{
    // This tests whether an answer exists, not what it is: a remembered `false` is returned as
    // well, and the server is not asked again unless `ZBProbeBibHost` is called directly.
    // `request` and `outcome` are then left untouched.
    return state.answers ? *state.answers : ZBProbeBibHost(request, outcome);
}
