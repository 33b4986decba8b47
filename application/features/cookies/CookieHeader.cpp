#include "application/Settings.h"
#include "application/features/cookies/Cookies.h"
#include "base/HTString.h"
#include "base/Printf.h"
#include "base/Trace.h"
#include "base/Translate.h"
#include "base/ZBStrings.h"

namespace {

bool isIdle(const ZBCookieDomain &domain)
{
    return domain.cookie_list.empty() && domain.bv == COOKIE_ASK_USER && domain.invcheck_bv == INVCHECK_QUERY;
}

bool wanted(const ZBCookieEntry &cookie, std::string_view host, std::string_view path, int port, bool secure)
{
    // A cookie whose domain the server did not give is its host's alone.
    bool hostMatches =
        cookie.has(COOKIE_FLAG_DOMAIN_SET) ? domain_matches(host, cookie.ddomain) : equalsNoCase(host, cookie.ddomain);
    return !cookie.domain.empty() && !cookie.name.empty() && hostMatches &&
           (cookie.path.empty() || cookie_path_prefix(cookie.path, path)) &&
           (!cookie.has(COOKIE_FLAG_SECURE) || secure) && (!cookie.PortList || port_in_list(port, *cookie.PortList));
}

void appendCookie(std::string &header, const ZBCookieEntry &cookie)
{
    if (header.empty() && cookie.version > 0)
        HTSAPrintfCat(header, "$Version=\"%d\"; ", cookie.version);
    else if (!header.empty())
        header += "; ";
    header += cookie.name;
    header += '=';
    if (cookie.quoted)
        HTSAPrintfCat(header, "\"%s\"", cookie.value);
    else
        header += cookie.value;
    if (cookie.version <= 0)
        return;
    if (cookie.has(COOKIE_FLAG_PATH_SET))
        HTSAPrintfCat(header, "; $Path=\"%s\"", cookie.path);
    if (cookie.PortList && !cookie.PortList->empty() && cookie.PortList->front() >= '0' &&
        cookie.PortList->front() <= '9')
        HTSAPrintfCat(header, "; $Port=\"%s\"", *cookie.PortList);
    if (cookie.has(COOKIE_FLAG_DOMAIN_SET))
        HTSAPrintfCat(header, "; $Domain=\"%s\"", cookie.domain);
}

enum class ListKind { Accept, Reject, Strict, Loose, Query };

void applyDomainList(std::string_view list, ListKind kind)
{
    std::string_view cursor = list;
    while (!cursor.empty()) {
        std::string_view name = trimmed(ZBSplitToken(cursor, ","));
        if (name.empty())
            continue;
        ZBCookieDomain *entry = find_domain_entry(name);
        if (!entry) {
            auto made = std::make_unique<ZBCookieDomain>();
            made->domain = name;
            made->ddomain = name.starts_with('.') ? name.substr(1) : name;
            made->bv = kind == ListKind::Accept || kind == ListKind::Reject ? COOKIE_ACCEPT_ALWAYS : COOKIE_ASK_USER;
            entry = ZBCookies().domains.emplace_back(std::move(made)).get();
        }
        switch (kind) {
        case ListKind::Accept: entry->bv = COOKIE_ACCEPT_ALWAYS; break;
        case ListKind::Reject: entry->bv = COOKIE_REJECT_ALWAYS; break;
        case ListKind::Strict: entry->invcheck_bv = INVCHECK_STRICT; break;
        case ListKind::Loose: entry->invcheck_bv = INVCHECK_LOOSE; break;
        case ListKind::Query: entry->invcheck_bv = INVCHECK_QUERY; break;
        }
    }
}

} // namespace

std::optional<std::string> ZBJarRequestHeader(std::string_view host, std::string_view path, int port, bool secure)
{
    ZBCookieJar &jar = ZBCookies();
    path = path.substr(0, path.find('?'));
    int64_t now = static_cast<int64_t>(std::time(nullptr));
    std::string header;
    std::erase_if(jar.domains, [](const std::unique_ptr<ZBCookieDomain> &domain) { return isIdle(*domain); });
    for (auto &domain : jar.domains) {
        size_t removed = std::erase_if(domain->cookie_list, [&](const ZBCookiePtr &c) { return c->expired(now); });
        jar.total_cookies -= static_cast<int>(removed);
        // Nothing is sent to a domain set to never, whatever it still holds.
        if (domain->bv == COOKIE_REJECT_ALWAYS)
            continue;
        for (const ZBCookiePtr &cookie : domain->cookie_list) {
            if (wanted(*cookie, host, path, port, secure)) {
                ZB_TRACE("ZBCookie: sending %s\n", cookie->name);
                appendCookie(header, *cookie);
            }
        }
    }
    if (header.empty())
        return std::nullopt;
    return header;
}

void ZBConfigCookies()
{
    struct Source {
        SettingString *list;
        ListKind kind;
        bool keep;
    };
    const Source sources[] = {
        {&setting::cookie_accept_domains, ListKind::Accept, false},
        {&setting::cookie_reject_domains, ListKind::Reject, false},
        {&setting::cookie_strict_invalid_domains, ListKind::Strict, false},
        {&setting::cookie_loose_invalid_domains, ListKind::Loose, false},
        {&setting::cookie_query_invalid_domains, ListKind::Query, false},
        {&setting::user_cookie_accept_domains, ListKind::Accept, true},
        {&setting::user_cookie_reject_domains, ListKind::Reject, true},
        {&setting::user_cookie_strict_invalid_domains, ListKind::Strict, true},
        {&setting::user_cookie_loose_invalid_domains, ListKind::Loose, true},
        {&setting::user_cookie_query_invalid_domains, ListKind::Query, true},
    };
    for (const Source &source : sources) {
        if (!*source.list)
            continue;
        applyDomainList(*source.list, source.kind);
        if (!source.keep)
            source.list->reset();
    }
}
