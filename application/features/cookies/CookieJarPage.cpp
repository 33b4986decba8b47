#include "application/Settings.h"
#include "application/features/cookies/CookieFile.h"
#include "application/features/cookies/Cookies.h"
#include "application/system/Host.h"
#include "application/system/InternalPages.h"
#include "application/terminal/KeyInput.h"
#include "base/BuildConfig.h"
#include "base/HTAtom.h"
#include "base/Printf.h"
#include "base/Translate.h"
#include "charsets/PageWriter.h"
#include "library/address/HTParse.h"
#include "library/streams/HTStream.h"
#include "library/streams/LoadState.h"

#include <algorithm>
#include <ctime>

namespace {

constexpr std::string_view jarScheme = "ZORBELCOOKIE:";

void progress(std::string_view message)
{
    ZBShowProgress(message);
    ZBSleepMessage();
}

/// An action was carried out, or there is nothing to show: the dispatcher counts it as nothing new.
HTLoadStatus nothingNew(LoadOutcome &outcome, HTStreamPtr &sink)
{
    outcome.no_new_data = true;
    HTStream_abort(sink);
    return load::NoData;
}

void removeDomain(ZBCookieDomain *domain)
{
    auto &domains = ZBCookies().domains;
    std::erase_if(domains, [&](const std::unique_ptr<ZBCookieDomain> &d) { return d.get() == domain; });
}

void eatAllCookies(ZBCookieDomain &domain)
{
    ZBCookies().total_cookies -= static_cast<int>(domain.cookie_list.size());
    domain.cookie_list.clear();
}

/// After a cookie or all of a domain's went: a domain that asks may go too.
void offerDomainRemoval(ZBCookieDomain *domain, std::string_view eaten)
{
    if (domain->bv == COOKIE_ASK_USER && domain->cookie_list.empty() && ZBConfirm(_("Delete this empty domain?"))) {
        removeDomain(domain);
        progress(_("The domain has been eaten!"));
    } else if (!eaten.empty()) {
        progress(eaten);
    }
}

void deleteCookie(ZBCookieDomain *domain, std::string_view id)
{
    auto &list = domain->cookie_list;
    auto found = std::find_if(list.begin(), list.end(), [&](const ZBCookiePtr &c) { return c->id == id; });
    if (found == list.end() || !ZBConfirm(_("Delete this cookie?")))
        return;
    list.erase(found);
    --ZBCookies().total_cookies;
    offerDomainRemoval(domain, _("The cookie has been eaten!"));
}

/// The question about a whole domain; true when the domain may have gone.
bool domainActions(ZBCookieDomain *domain)
{
    bool hasCookies = !domain->cookie_list.empty();
    ZBShowStatus(hasCookies ? _("D)elete domain's cookies, set allow A)lways/P)rompt/neV)er, or C)ancel? ")
                            : _("D)elete domain, set allow A)lways/P)rompt/neV)er, or C)ancel? "),
                 ZBStatusKind::Ordinary);
    for (;;) {
        int key = ZBReadUpperKey();
        switch (key) {
        case 'A':
            domain->bv = COOKIE_ACCEPT_ALWAYS;
            ZBShowUserMsgFmt(_("'A'lways allowing from domain '%s'."), domain->ddomain);
            return false;
        case 'P':
            domain->bv = COOKIE_ASK_USER;
            ZBShowUserMsgFmt(_("'P'rompting to allow from domain '%s'."), domain->ddomain);
            return false;
        case 'V':
            domain->bv = COOKIE_REJECT_ALWAYS;
            ZBShowUserMsgFmt(_("ne'V'er allowing from domain '%s'."), domain->ddomain);
            if (!hasCookies || !ZBConfirm(_("Delete all cookies in this domain?")))
                return false;
            [[fallthrough]];
        case 'D':
            if (!domain->cookie_list.empty()) {
                eatAllCookies(*domain);
                progress(_("All cookies in the domain have been eaten!"));
                offerDomainRemoval(domain, "");
            } else {
                removeDomain(domain);
                progress(_("The domain has been eaten!"));
            }
            return true;
        default:
            // No key at all (the input is gone) cancels as well.
            if (key == 'C' || key == 3 || key == 7 || key < 0 || ZBKeyIsInterrupt(ZBKey(key))) {
                ZBShowUserMsg(_("Cancelled!!!"));
                return false;
            }
        }
    }
}

std::string valueText(const ZBCookieEntry &cookie)
{
    std::string decoded = HTUnEscape(cookie.value);
    bool printable = std::all_of(decoded.begin(), decoded.end(), [](char c) { return c >= 32 && c <= 126; });
    return printable ? decoded : cookie.value;
}

std::string_view allowText(const ZBCookieDomain &domain)
{
    switch (domain.bv) {
    case COOKIE_REJECT_ALWAYS: return _("(Cookies never allowed.)");
    case COOKIE_ASK_USER: return _("(Cookies allowed via prompt.)");
    default: return _("(Cookies always allowed.)");
    }
}

void writeCookie(PageWriter &page, std::string_view domain, const ZBCookieEntry &cookie)
{
    page.markup("<dd><a href=\"").address(std::string(jarScheme) + "//" + std::string(domain) + "/" + cookie.id);
    page.markup("\"><em>");
    cookie.name.empty() ? page.text(_("(No name.)")) : page.text(cookie.name);
    page.markup("</em>=");
    cookie.value.empty() ? page.text(_("(No value.)")) : page.text(valueText(cookie));
    page.markup("</a>\n");
    if (cookie.has(COOKIE_FLAG_FROM_FILE))
        page.text(_("(from a previous session)")).markup("\n");
    page.markup("<dd><em>").text(_("Path:")).markup("</em> ").text(cookie.path.empty() ? "/" : cookie.path);
    page.markup("\n<dd><em>").text(_("Port:")).markup(HTSprintf("</em> %d <em>", cookie.port));
    page.text(_("Secure:")).markup("</em> ").text(cookie.has(COOKIE_FLAG_SECURE) ? _("YES") : _("NO"));
    page.markup(" <em>").text(_("Discard:")).markup("</em> ");
    page.text(cookie.has(COOKIE_FLAG_DISCARD) ? _("YES") : _("NO")).markup("\n");
    if (cookie.PortList)
        page.markup("<dd><em>").text(_("PortList:")).markup("</em> \"").text(*cookie.PortList).markup("\"\n");
    if (cookie.commentURL) {
        page.markup("<dd><em>").text(_("CommentURL:")).markup("</em> ");
        page.link(*cookie.commentURL, *cookie.commentURL).markup("\n");
    }
    if (cookie.comment)
        page.markup("<dd><em>").text(_("Comment:")).markup("</em> ").text(*cookie.comment).markup("\n");
    page.markup("<dd><em>").text(_("Maximum Gobble Date:")).markup("</em> ");
    time_t expires = static_cast<time_t>(cookie.expires);
    const char *date = cookie.has(COOKIE_FLAG_EXPIRES_SET) ? std::ctime(&expires) : nullptr;
    if (date)
        page.text(date);
    else
        page.text(_("(End of session.)")).markup("\n");
}

std::string helpBase()
{
    std::string_view help = setting::helpfile;
    size_t slash = help.rfind('/');
    return std::string(slash == std::string_view::npos ? std::string_view() : help.substr(0, slash + 1));
}

} // namespace

std::string ZBCookieJarText()
{
    PageWriter page;
    page.markup("<h1>").text("Zorbel").markup(" (").text(ZBVersion).markup(")").text(_(", help on "));
    page.link(helpBase() + "Zorbel_users_guide.html#Cookies", _("Cookie Jar")).markup("</h1>\n");
    page.markup("<div><em>").text(_("Note:")).markup("</em> ");
    page.text(_("Activate links to gobble up cookies or entire domains,")).markup("\n");
    page.text(_("or to change a domain's 'allow' setting.")).markup("</div>\n");
    page.markup("<dl compact>\n");
    for (const auto &domain : ZBCookies().domains) {
        std::string_view name = domain->ddomain;
        page.markup("<dt>").text(name).markup("<dd><a href=\"");
        page.address(std::string(jarScheme) + "//" + std::string(name) + "/");
        page.markup("\"><em>").text(_("Domain:")).markup("</em> ").text(name).markup("</a>\n");
        page.text(allowText(*domain)).markup("\n");
        for (const ZBCookiePtr &cookie : domain->cookie_list)
            writeCookie(page, name, *cookie);
        page.markup("\n");
    }
    page.markup("</dl>\n</body>\n</html>\n");
    return page.take();
}

HTLoadStatus ZBCookieJarPage(std::string_view address, HTParentAnchor *anchor, HTFormat format_out, HTStreamPtr sink,
                             LoadRequest &, LoadOutcome &outcome)
{
    ZBCookieJar &jar = ZBCookies();
    if (jar.domains.empty()) {
        progress(_("The Cookie Jar is empty."));
        return nothingNew(outcome, sink);
    }
    std::string host = HTParse(address, "", PARSE_HOST);
    std::string path = HTParse(address, "", PARSE_PATH);
    if (path.starts_with('/'))
        path.erase(0, 1);
    if (!host.empty()) {
        ZBCookieDomain *domain = find_domain_entry(host);
        bool mayHaveGone = true;
        if (domain && !path.empty())
            deleteCookie(domain, path);
        else if (domain)
            mayHaveGone = domainActions(domain);
        if (mayHaveGone && jar.domains.empty())
            progress(_("All of the cookies in the jar have been eaten!"));
        return nothingNew(outcome, sink);
    }

    HTFormat html = HTAtom_for("text/html");
    HTStreamPtr target = StreamStack(html, format_out, sink, anchor, outcome);
    if (!target) {
        ZBShowAlert(HTSprintf(_("Sorry, no known way of converting %s to %s."), "text/html",
                              format_out ? std::string_view(format_out->name) : std::string_view("?")));
        HTStream_abort(sink);
        return load::NotLoaded;
    }
    ZBStartInternalPageStream(*target, _("Cookie Jar"));
    target->put_block(ZBCookieJarText());
    HTStream_free(target);
    return load::Loaded;
}
