#include "library/access/HTAABrow.h"

#include "base/HTString.h"
#include "base/HeapString.h"
#include "base/Trace.h"
#include "base/Translate.h"
#include "base/ZBStrings.h"
#include "library/access/Base64.h"
#include "library/address/HTParse.h"
#include "library/host/Host.h"

#include <array>
#include <memory>
#include <utility>
#include <vector>

namespace {

struct HTAAServer;

using SchemeParams = std::array<std::optional<HTAssoc>, HTAA_MAX_SCHEMES>;

struct HTAASetup {
    HTAAServer *server = nullptr;
    std::string ctemplate;
    std::vector<HTAAAuthScheme> valid_schemes;
    std::optional<SchemeParams> scheme_specifics;
    /// The user asked to try again with other credentials.
    bool retry = false;
    /// The server refused the credentials last sent, and the user asked to try again.
    bool refused = false;
};

struct HTAARealm {
    std::string realmname;
    HeapString username;
    HeapString password;
};

struct HTAAServer {
    std::string hostname;
    int portnumber = 80;
    bool IsProxy = false;
    HTList<std::unique_ptr<HTAASetup>> setups;
    std::vector<HTAARealm> realms;
};

/// What the last composition was for, kept apart for servers and proxies: a 401 or 407 refers to it.
struct Current {
    std::string hostname;
    int port = 0;
    std::string docname;
    bool known = false;
    HTAASetup *setup = nullptr;
};

struct State {
    HTList<std::unique_ptr<HTAAServer>> servers;
    std::array<Current, 2> current;
};

State state;

Current &currentFor(bool proxy) { return state.current[proxy ? 1 : 0]; }

int normalPort(int port) { return port <= 0 ? 80 : port; }

/// The document name for traces: a query may hold what a form's user typed.
std::string_view withoutQuery(std::string_view docname) { return docname.substr(0, docname.find('?')); }

HTAAServer *HTAAServer_lookup(std::string_view hostname, int port, bool proxy)
{
    port = normalPort(port);
    for (auto &server : state.servers) {
        if (server->portnumber == port && server->hostname == hostname && server->IsProxy == proxy)
            return server.get();
    }
    return nullptr;
}

HTAAServer *HTAAServer_new(std::string_view hostname, int port, bool proxy)
{
    auto server = std::make_unique<HTAAServer>();
    server->hostname = hostname;
    server->portnumber = normalPort(port);
    server->IsProxy = proxy;
    return state.servers.addObject(std::move(server)).get();
}

HTAASetup *HTAASetup_new(HTAAServer *server, std::string_view templ, std::vector<HTAAAuthScheme> schemes,
                         std::optional<SchemeParams> params)
{
    if (!server || templ.empty())
        return nullptr;
    auto setup = std::make_unique<HTAASetup>();
    setup->server = server;
    setup->ctemplate = templ;
    setup->valid_schemes = std::move(schemes);
    setup->scheme_specifics = std::move(params);
    return server->setups.addObject(std::move(setup)).get();
}

HTAASetup *HTAASetup_lookup(std::string_view hostname, int port, std::string_view docname, bool proxy)
{
    if (hostname.empty() || docname.empty())
        return nullptr;
    HTAAServer *server = HTAAServer_lookup(hostname, port, proxy);
    if (!server)
        return nullptr;
    ZB_TRACE("%s (%s:%d:%s)\n", "HTAASetup_lookup: resolving setup for", hostname, normalPort(port),
             withoutQuery(docname));
    for (auto &setup : server->setups) {
        if (HTAATemplateMatches(setup->ctemplate, docname)) {
            ZB_TRACE("%s `%s' %s `%s'\n", "HTAASetup_lookup:", withoutQuery(docname), "matched template",
                     setup->ctemplate);
            return setup.get();
        }
        ZB_TRACE("%s `%s' %s `%s'\n", "HTAASetup_lookup:", withoutQuery(docname), "did NOT match template",
                 setup->ctemplate);
    }
    ZB_TRACE("%s `%s' %s\n", "HTAASetup_lookup: No template matched", withoutQuery(docname),
             "(so probably not protected)");
    return nullptr;
}

HTAARealm &findOrCreateRealm(HTAAServer &server, std::string_view name)
{
    for (HTAARealm &realm : server.realms) {
        if (realm.realmname == name)
            return realm;
    }
    ZB_TRACE("%s `%s' %s\n", "compose_auth_string: realm:", name, "not found -- creating");
    HTAARealm &realm = server.realms.emplace_back();
    realm.realmname = name;
    return realm;
}

/// Credentials written in the address, %-decoded, replace the realm's, with a word when they change it.
void takeCredentialsFromAddress(HTAARealm &realm, const Authority &authority)
{
    std::string user = HTUnEscape(authority.user);
    std::string password = HTUnEscape(authority.password.value_or(""));
    if (!user.empty()) {
        if (!realm.username.empty() && realm.username != user)
            ZBShowAlert(HTSprintf(_("username for realm %s changed from %s to %s"), realm.realmname,
                                  realm.username.view(), user));
        HTSACopy(realm.username, user);
    }
    if (!password.empty()) {
        if (!realm.password.empty() && realm.password != password)
            ZBShowAlert(HTSprintf(_("password for realm %s user %s changed"), realm.realmname, realm.username.view()));
        HTSACopy(realm.password, password);
    }
}

std::string promptText(const HTAASetup &setup, const HTAARealm &realm, bool proxy, bool viaProxy)
{
    const HTAAServer &server = *setup.server;
    std::string name = server.hostname;
    if (!proxy && viaProxy) {
        std::optional<Authority> fromTemplate = authorityOf(setup.ctemplate);
        if (fromTemplate && !fromTemplate->host.empty())
            name = fromTemplate->host;
    }
    std::string port = server.portnumber != 80 ? HTSprintf(":%d", server.portnumber) : std::string();
    return HTSprintf(_("Username for '%s' at %s '%s%s':"), realm.realmname, proxy ? "proxy" : "server",
                     name.empty() ? std::string("??") : name, port);
}

std::optional<std::string> compose_auth_string(const Authority &authority, HTAAAuthScheme scheme, HTAASetup *setup,
                                               bool proxy, bool viaProxy)
{
    if ((scheme != HTAA_BASIC && scheme != HTAA_PUBKEY) || !setup || !setup->scheme_specifics ||
        !(*setup->scheme_specifics)[scheme])
        return std::nullopt;
    std::optional<std::string_view> realmName = HTAssoc_lookup(&*(*setup->scheme_specifics)[scheme], "realm");
    if (!realmName)
        return std::nullopt;

    HTAAServer &server = *setup->server;
    bool known = false;
    for (HTAARealm &realm : server.realms)
        known = known || realm.realmname == *realmName;
    HTAARealm &realm = findOrCreateRealm(server, *realmName);
    if (authority.hasUser)
        setup->retry = true;
    bool remembered = known && !realm.username.empty() && !realm.password.empty() && !setup->retry;
    if (!remembered) {
        if (authority.hasUser)
            takeCredentialsFromAddress(realm, authority);
        // A refused password is not offered again: the user types the password anew, under the same user name.
        if (std::exchange(setup->refused, false))
            HTSACopy(realm.password, "");
        ZBPromptUserPassword(promptText(*setup, realm, proxy, viaProxy), realm.username, realm.password, proxy);
        if (!realm.username || !realm.password)
            return std::nullopt;
        if (realm.username.empty())
            return std::string();
    }
    if (scheme == HTAA_PUBKEY)
        return std::string();
    return HTBase64Encode(std::string(realm.username.view()) + ":" + std::string(realm.password.view()));
}

/// The first scheme offered that can be composed, in order of preference; Basic when nothing usable was offered.
HTAAAuthScheme chooseScheme(const HTAASetup &setup)
{
    for (HTAAAuthScheme scheme : {HTAA_BASIC, HTAA_PUBKEY, HTAA_KERBEROS_V4, HTAA_KERBEROS_V5}) {
        for (HTAAAuthScheme offered : setup.valid_schemes) {
            if (offered == scheme)
                return scheme;
        }
    }
    return HTAA_BASIC;
}

std::string_view headerName(bool proxy) { return proxy ? "Proxy-Authorization: " : "Authorization: "; }

} // namespace

std::string make_template(std::string_view docname)
{
    size_t slash = docname.rfind('/');
    std::string made = slash == std::string_view::npos ? "*" : std::string(docname.substr(0, slash + 1)) + "*";
    ZB_TRACE("make_template: made template `%s' for file `%s'\n", made, withoutQuery(docname));
    return made;
}

std::optional<std::string> HTAA_composeAuth(const Authority &authority, int port, std::string_view document, bool proxy,
                                            bool viaProxy)
{
    std::string_view hostname = authority.host;
    ZB_TRACE(proxy ? "Composing Proxy Authorization for %s:%d/%s\n" : "Composing Authorization for %s:%d/%s\n",
             hostname, port, withoutQuery(document));
    Current &current = currentFor(proxy);
    if (current.known && current.port == port && current.hostname == hostname && current.docname == document) {
        if (!current.setup)
            current.setup = HTAASetup_lookup(hostname, port, document, proxy);
    } else {
        current.hostname = hostname;
        current.port = port;
        current.docname = document;
        current.known = true;
        current.setup = HTAASetup_lookup(hostname, port, document, proxy);
    }
    HTAASetup *setup = current.setup;
    if (!setup)
        return std::nullopt;

    HTAAAuthScheme scheme = chooseScheme(*setup);
    if (scheme == HTAA_KERBEROS_V4 || scheme == HTAA_KERBEROS_V5) {
        std::string message =
            proxy ? _("This client doesn't know how to compose proxy authorization information for scheme")
                  : _("This client doesn't know how to compose authorization information for scheme");
        ZBShowAlert(message + HTSprintf(" `%s'", HTAASchemeName(scheme)));
        setup->retry = false;
        return std::nullopt;
    }
    std::optional<std::string> credentials = compose_auth_string(authority, scheme, setup, proxy, viaProxy);
    setup->retry = false;
    if (!credentials || credentials->empty())
        return credentials;
    return std::string(headerName(proxy)) + std::string(HTAASchemeName(scheme)) + " " + *credentials;
}

namespace {

struct Challenges {
    std::vector<HTAAAuthScheme> offered;
    std::optional<SchemeParams> params;
    std::optional<std::string> templ;
    int count = 0;
};

void readChallenge(Challenges &found, std::string_view field, std::optional<std::string_view> scheme,
                   std::string_view rest, bool proxy)
{
    if (!scheme || scheme->empty() || rest.empty()) {
        std::string_view s = scheme.value_or("");
        ZBShowAlert(
            HTSprintf(_("Invalid header '%s%s%s%s%s'"), field, s.empty() ? "" : " ", s, rest.empty() ? "" : " ", rest));
        return;
    }
    HTAAAuthScheme number = HTAASchemeNumber(*scheme);
    if (number == HTAA_UNKNOWN) {
        ZB_TRACE("Unknown scheme `%s' %s\n", *scheme,
                 proxy ? "in Proxy-Authenticate: field" : "in WWW-Authenticate: field");
        return;
    }
    bool listed = false;
    for (HTAAAuthScheme offered : found.offered)
        listed = listed || offered == number;
    if (!listed)
        found.offered.push_back(number);
    if (!found.params)
        found.params.emplace();
    (*found.params)[number] = HTAAParseChallengeParams(rest);
    ++found.count;
}

Challenges readChallenges(bool proxy)
{
    Challenges found;
    ZB_TRACE("Server reply header lines:\n");
    for (std::optional<std::string> line = HTAA_getUnfoldedLine(); line && !line->empty();
         line = HTAA_getUnfoldedLine()) {
        size_t colon = line->find(':');
        if (colon == std::string::npos) {
            ZB_TRACE("Invalid header line `%s' ignored\n", *line);
            continue;
        }
        std::string_view field = std::string_view(*line).substr(0, colon + 1);
        std::string_view cursor = std::string_view(*line).substr(colon + 1);
        std::optional<std::string_view> scheme = HTNextField(cursor);
        std::string_view rest = trimmed(cursor);
        if (!proxy && equalsNoCase(field, "WWW-Protection-Template:")) {
            found.templ = std::string(scheme.value_or(""));
            ZB_TRACE("Protection template set to `%s'\n", *found.templ);
        } else if (equalsNoCase(field, proxy ? "Proxy-Authenticate:" : "WWW-Authenticate:")) {
            readChallenge(found, field, scheme, rest, proxy);
        }
    }
    return found;
}

} // namespace

bool HTAA_shouldRetryWithAuth(std::string_view headers, bool proxy, HTAAReadMore readMore)
{
    HTAA_setupReader(headers, std::move(readMore));
    Challenges found = readChallenges(proxy);
    Current &current = currentFor(proxy);
    if (found.count == 0) {
        current.setup = nullptr;
        return false;
    }
    if (current.setup) {
        current.setup->scheme_specifics = std::move(found.params);
        if (ZBConfirm(_("Authorization failed.  Retry?"))) {
            current.setup->retry = true;
            current.setup->refused = true;
            return true;
        }
        current.setup = nullptr;
        return false;
    }
    HTAAServer *server = HTAAServer_lookup(current.hostname, current.port, proxy);
    if (!server)
        server = HTAAServer_new(current.hostname, current.port, proxy);
    std::string templ = found.templ && !found.templ->empty() ? *found.templ
                        : proxy                              ? std::string("*")
                                                             : make_template(current.docname);
    current.setup = HTAASetup_new(server, templ, std::move(found.offered), std::move(found.params));
    ZBShowAlert(proxy ? _("Proxy authorization required -- retrying")
                      : _("Access without authorization denied -- retrying"));
    return current.setup != nullptr;
}

bool HTAA_hasUserPassInURL(std::string_view hostPart)
{
    std::optional<Authority> authority = parseAuthority(hostPart);
    return authority && authority->hasUser;
}

void HTClearHTTPAuthInfo() { state = State(); }
