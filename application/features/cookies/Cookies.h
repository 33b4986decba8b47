/// The cookie jar: the cookies that servers set, kept by domain, the parsing of Set-Cookie and Set-Cookie2 values,
/// the rules that decide whether a cookie is kept, and the Cookie header of later requests. The library reaches the
/// jar through the cookie interface of library/host/Host.h, which the program's implementation forwards to
/// `ZBJarSetCookie` and `ZBJarRequestHeader`.
#pragma once

#include "base/HTList.h"
#include "base/HeapString.h"
#include "library/host/Host.h"
#include "library/host/Requests.h"

#include <cstdint>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum ZBCookieFlag : int {
    COOKIE_FLAG_SECURE = 0x01,
    COOKIE_FLAG_DISCARD = 0x02,
    COOKIE_FLAG_EXPIRES_SET = 0x04,
    COOKIE_FLAG_DOMAIN_SET = 0x08,
    COOKIE_FLAG_PATH_SET = 0x10,
    COOKIE_FLAG_FROM_FILE = 0x20,
};

struct ZBCookieEntry {
    /// Unique while the cookie lives; names it in the jar page's links.
    std::string id;
    std::string name;
    std::string value;
    int version = 0;
    std::optional<std::string> comment;
    std::optional<std::string> commentURL;
    /// As given (with a leading dot when one was given or added), else the request host.
    std::string domain;
    /// `domain` without one leading '.'.
    std::string ddomain;
    int port = 80;
    std::optional<std::string> PortList;
    std::string path;
    int flags = 0;
    /// Seconds since 1970; meaningful with COOKIE_FLAG_EXPIRES_SET.
    int64_t expires = 0;
    /// The value travels between double quotes.
    bool quoted = false;

    bool has(int flag) const { return (flags & flag) != 0; }
    bool expired(int64_t now) const { return has(COOKIE_FLAG_EXPIRES_SET) && expires <= now; }
};

using ZBCookiePtr = std::unique_ptr<ZBCookieEntry>;

/// Whether cookies of a domain are kept: always, never, or after a question.
enum ZBCookieAllow : int { COOKIE_ACCEPT_ALWAYS = 0, COOKIE_REJECT_ALWAYS = 1, COOKIE_ASK_USER = 2 };
/// How cookies with a doubtful domain or path are treated.
enum ZBInvalidCheck : int { INVCHECK_QUERY = 0, INVCHECK_STRICT = 1, INVCHECK_LOOSE = 2 };

struct ZBCookieDomain {
    std::string domain;
    std::string ddomain;
    ZBCookieAllow bv = COOKIE_ASK_USER;
    ZBInvalidCheck invcheck_bv = INVCHECK_QUERY;
    /// Longest path first.
    std::vector<ZBCookiePtr> cookie_list;
};

/// The jar, oldest domain first, and the number of cookies in all of them.
struct ZBCookieJar {
    std::vector<std::unique_ptr<ZBCookieDomain>> domains;
    int total_cookies = 0;
};
ZBCookieJar &ZBCookies();

/// Takes the Set-Cookie and Set-Cookie2 values of a response for `address` into the jar.
void ZBJarSetCookie(std::string_view set_cookie, std::string_view set_cookie2, std::string_view address);
/// The value of the Cookie header for a request: `host` from the address's `Authority` (never its user part), the
/// request's path (its query is ignored), the port connected to, and whether the connection is secure. None when no
/// cookie applies.
std::optional<std::string> ZBJarRequestHeader(std::string_view host, std::string_view path, int port, bool secure);

/// Applies the rules to one cookie from `host` for `path` and keeps it or drops it.
void store_cookie(ZBCookiePtr cookie, std::string_view host, std::string_view path);

/// Applies the domain lists of the configuration and the settings file to the jar.
void ZBConfigCookies();

/// The jar domain named `domain` (one leading '.' ignored, case ignored), or null.
ZBCookieDomain *find_domain_entry(std::string_view domain);
/// `host` is `domain` or lies inside it.
bool domain_matches(std::string_view host, std::string_view domain);
/// The cookie's path covers the request's path.
bool cookie_path_prefix(std::string_view cookie_path, std::string_view request_path);
/// The port is one of the numbers of a port list such as "80, 8080".
bool port_in_list(int port, std::string_view list);

/// Asks whether a cookie may be kept, following the domain's allow setting, which the answer may change. The status
/// line provides it.
bool ZBConfirmCookie(ZBCookieDomain *domain, std::string_view server, std::string_view name, std::string_view value);
