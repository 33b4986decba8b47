/// What kind of address a text is, decided by its scheme; the tests for local hosts; and the port check that every
/// fetch passes first.
#pragma once

#include "library/host/Addresses.h"

#include <optional>
#include <string>
#include <string_view>

struct FetchRequest;
struct LoadOutcome;

/// The kind of an address. The numbers are part of the program's interfaces: keep them.
enum ZBURLTypeCode : int {
    NOT_A_URL_TYPE = 0,
    UNKNOWN_URL_TYPE = 1,
    HTTP_URL_TYPE = 2,
    /// "file:" on this machine.
    FILE_URL_TYPE = 3,
    /// "ftp://", or "file://" on another host.
    FTP_URL_TYPE = 4,
    /// "host:/path", fetched by FTP.
    HOST_PATH_URL_TYPE = 5,
    WAIS_URL_TYPE = 6,
    NEWS_URL_TYPE = 7,
    NNTP_URL_TYPE = 8,
    TELNET_URL_TYPE = 9,
    TN3270_URL_TYPE = 10,
    RLOGIN_URL_TYPE = 11,
    GOPHER_URL_TYPE = 12,
    /// Gopher types 'h', 'H' and 'w'.
    HTML_GOPHER_URL_TYPE = 13,
    /// Gopher types 'T' and '8'.
    TELNET_GOPHER_URL_TYPE = 14,
    /// Gopher type '7'.
    INDEX_GOPHER_URL_TYPE = 15,
    MAILTO_URL_TYPE = 16,
    BIBP_URL_TYPE = 17,
    FINGER_URL_TYPE = 18,
    CSO_URL_TYPE = 19,
    HTTPS_URL_TYPE = 20,
    SNEWS_URL_TYPE = 21,
    PROSPERO_URL_TYPE = 22,
    AFS_URL_TYPE = 23,
    DATA_URL_TYPE = 24,
    ZORBELCGI_URL_TYPE = 25,
    ZORBELEXEC_URL_TYPE = 26,
    ZORBELPROG_URL_TYPE = 27,
    NEWSPOST_URL_TYPE = 28,
    NEWSREPLY_URL_TYPE = 29,
    ZORBELCACHE_URL_TYPE = 32,
    ZORBELCFG_URL_TYPE = 33,
    ZORBELCOMPILEOPTS_URL_TYPE = 34,
    ZORBELCOOKIE_URL_TYPE = 35,
    ZORBELDIRED_URL_TYPE = 36,
    ZORBELDOWNLOAD_URL_TYPE = 37,
    ZORBELEDITMAP_URL_TYPE = 38,
    ZORBELHIST_URL_TYPE = 39,
    ZORBELIMGMAP_URL_TYPE = 40,
    ZORBELKEYMAP_URL_TYPE = 41,
    ZORBELMESSAGES_URL_TYPE = 42,
    ZORBELOPTIONS_URL_TYPE = 43,
    ZORBELPRINT_URL_TYPE = 44,
    /// An unknown scheme whose "<scheme>_proxy" variable is set.
    PROXY_ONLY_URL_TYPE = 45,
};

/// The kind of `address`: none for an empty text, one beginning with '[' or without ':'. Respells a known scheme in
/// place ("HTTP:" becomes "http:", "zorbelhist:" "ZORBELHIST:").
ZBURLTypeCode ZBURLType(std::string &address);
/// The same, without the checks for '[' and ':'.
ZBURLTypeCode ZBClassifyURLScheme(std::string &address);
/// The kind of a text that has no known scheme: a proxied unknown scheme, an unknown one, or no address ("host:80").
ZBURLTypeCode ZBURLTypeFallback(std::string_view text);
// The kind of an address that stays as it is: `ZBURLTypeOf` (library/host/Addresses.h).

/// Whether the text at `at` begins with `keyword`, ignoring case; if so, it now begins with the keyword's spelling.
bool ZBMatchPrefixFix(std::string &text, size_t at, std::string_view keyword);

/// A "file:" address on "localhost" or this machine's own name.
bool ZBIsLocalFileURL(std::string_view address);
/// The same; none is no such address.
bool ZBCheckLocalFileURL(std::optional<std::string_view> address);
/// The address's host is "localhost", `zorbel_host_name` or this machine's own name.
bool ZBIsLocalHost(std::string_view address);
/// Adds a host that counts as local (configuration `localhost_alias`); an empty name is ignored.
void ZBAddLocalhostAlias(std::string_view host);
/// The address's host is one of the localhost aliases.
bool ZBIsLocalhostAlias(std::string_view address);

/// The scheme, with "//", that a bare host name suggests ("www." gives "http://"), when `guess_scheme` is on.
std::optional<std::string_view> guess_scheme(std::string_view host);

/// The address is fetched with HTTP headers: HTTP itself, a news article, or a scheme sent through an HTTP proxy.
bool ZBUsesHTTPHeaders(std::string_view address);

/// The scheme of the pages that list an image map's areas as links; the map's own address follows it.
constexpr std::string_view ZBImageMapPrefix = "ZORBELIMGMAP:";
/// The address without a leading `ZBImageMapPrefix` (in any case).
std::string_view ZBSkipImageMapPrefix(std::string_view address);

/// A telnet-like address reached through another access scheme (the physical address after rules and proxies).
bool ZBIsUnexpectedAccess(std::string_view address, std::string_view physical);

/// Why the port of the address may not be fetched: the alert to show, or nothing when it may. Ports 19 and 25 and
/// any port above 65535 are refused, and so is an authority that does not parse, such as a port that is no number.
std::optional<std::string> ZBPortRefusal(std::string_view address);

/// Whether the local server of bibliographic addresses (`bibp_bibhost`) answers: the first call asks it for its icon,
/// as a traversal would, and later ones give that answer.
bool ZBBibHostAnswers(FetchRequest &request, LoadOutcome &outcome);
/// Asks the server now, and keeps its answer.
bool ZBProbeBibHost(FetchRequest &request, LoadOutcome &outcome);
