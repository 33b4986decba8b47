// Document records, their comparisons, and the two decisions of the dispatcher about what a request may carry to
// the next server: the Referer and a redirection.
#include "application/browser/Documents.h"

#include "application/Settings.h"
#include "application/system/Host.h"
#include "application/system/URLType.h"
#include "base/HTString.h"
#include "base/Printf.h"
#include "base/Trace.h"
#include "base/Translate.h"
#include "base/ZBStrings.h"
#include "library/Settings.h"
#include "library/address/HTParse.h"
#include "library/streams/LoadState.h"

#include <cstdio>

namespace {

std::string_view withoutFragment(std::string_view address) { return address.substr(0, address.find('#')); }

bool postDataDiffer(const ZBDocument &a, const ZBDocument &b)
{
    if (!a.post_data && !b.post_data)
        return false;
    if (!a.post_data || !b.post_data)
        return true;
    return *a.post_data != *b.post_data;
}

} // namespace

bool ZBDocumentsDiffer(const ZBDocument &a, const ZBDocument &b)
{
    if (!a.address || !b.address || a.isHEAD != b.isHEAD)
        return true;
    if (withoutFragment(a.address.view()) != withoutFragment(b.address.view()))
        return true;
    return postDataDiffer(a, b);
}

bool ZBDocumentsDifferImgmap(const ZBDocument &a, const ZBDocument &b)
{
    if (!a.address || !b.address || a.isHEAD != b.isHEAD)
        return true;
    std::string_view there = ZBSkipImageMapPrefix(b.address.view());
    if (there.empty() || there.starts_with('#'))
        return false;
    if (withoutFragment(ZBSkipImageMapPrefix(a.address.view())) != withoutFragment(there))
        return true;
    return postDataDiffer(a, b);
}

namespace {

/// The address without a user part and without a fragment.
std::string withoutUserAndFragment(std::string_view address)
{
    std::string out(withoutFragment(address));
    size_t slashes = out.find("//");
    if (slashes == std::string::npos || out.find(':') > slashes)
        return out;
    size_t start = slashes + 2;
    size_t end = out.find_first_of("/?", start);
    if (end == std::string::npos)
        end = out.size();
    size_t at = std::string_view(out).substr(start, end - start).rfind('@');
    if (at != std::string_view::npos)
        out.erase(start, at + 1);
    return out;
}

} // namespace

std::optional<std::string> ZBRefererFor(const FetchRequest &request, std::string_view address)
{
    if (setting::no_referer_header || request.no_referer_for_this || address.empty())
        return std::nullopt;
    address = ZBSkipImageMapPrefix(address);
    if (setting::no_file_referer && startsWithNoCase(address, "file:"))
        return std::nullopt;
    std::string cleaned = withoutUserAndFragment(address);
    size_t query = cleaned.find('?');
    if (query != std::string::npos && cleaned.find('=', query) != std::string::npos) {
        switch (setting::referer_with_query) {
        case 'S': break;
        case 'P': cleaned.erase(query); break;
        default: return std::nullopt;
        }
    }
    return cleaned;
}

namespace {

bool isProgramPage(int code)
{
    switch (code) {
    case ZORBELEXEC_URL_TYPE:
    case ZORBELPROG_URL_TYPE:
    case ZORBELCACHE_URL_TYPE:
    case ZORBELCFG_URL_TYPE:
    case ZORBELCOMPILEOPTS_URL_TYPE:
    case ZORBELCOOKIE_URL_TYPE:
    case ZORBELDIRED_URL_TYPE:
    case ZORBELDOWNLOAD_URL_TYPE:
    case ZORBELHIST_URL_TYPE:
    case ZORBELMESSAGES_URL_TYPE:
    case ZORBELOPTIONS_URL_TYPE:
    case ZORBELPRINT_URL_TYPE: return true;
    default: return false;
    }
}

/// Whether a goto restriction forbids the scheme of the address kind.
bool gotoForbids(int code)
{
    using namespace restriction;
    static constexpr std::pair<int, const bool *> rows[] = {
        {ZORBELCGI_URL_TYPE, &goto_zorbelcgi}, {BIBP_URL_TYPE, &goto_bibp},   {CSO_URL_TYPE, &goto_cso},
        {FINGER_URL_TYPE, &goto_finger},       {FTP_URL_TYPE, &goto_ftp},     {HOST_PATH_URL_TYPE, &goto_ftp},
        {GOPHER_URL_TYPE, &goto_gopher},       {HTTP_URL_TYPE, &goto_http},   {HTTPS_URL_TYPE, &goto_https},
        {MAILTO_URL_TYPE, &goto_mailto},       {NEWS_URL_TYPE, &goto_news},   {NNTP_URL_TYPE, &goto_nntp},
        {RLOGIN_URL_TYPE, &goto_rlogin},       {SNEWS_URL_TYPE, &goto_snews}, {TELNET_URL_TYPE, &goto_telnet},
        {TN3270_URL_TYPE, &goto_tn3270},       {WAIS_URL_TYPE, &goto_wais},
    };
    for (auto [kind, flag] : rows)
        if (kind == code)
            return *flag;
    return false;
}

/// A "file:" address of any host: one without a host, or with a host that the loader takes for this machine, reads
/// a local file too.
bool isLocalFile(int code, std::string_view address)
{
    return code == FILE_URL_TYPE || startsWithNoCase(address, "file:");
}

} // namespace

bool ZBRedirectionAllowed(std::string_view from, std::string &to, bool permitted)
{
    if (ZBURLTypeOf(to) == NOT_A_URL_TYPE) {
        ZBShowUserMsg(_("Location URL is not absolute."));
        if (std::string absolute = HTParse(to, from, PARSE_ALL); !absolute.empty())
            to = std::move(absolute);
    }
    if (permitted)
        return true;
    std::string target = to;
    int code = ZBURLType(target);
    // A server may not send a batch run to a local file, whose content would then be printed as its answer.
    // The page of an image map sends the user on to the map's own document, and comes from where that document does.
    std::string_view origin = from;
    if (startsWithNoCase(origin, "ZORBELIMGMAP:"))
        origin.remove_prefix(std::string_view("ZORBELIMGMAP:").size());
    bool fromNetwork = !isLocalFile(ZBURLTypeOf(origin), origin);
    bool refused = isProgramPage(code) ||
                   (ZBFetchOptions().validate && code != HTTP_URL_TYPE && code != HTTPS_URL_TYPE) ||
                   (isLocalFile(code, target) && (restriction::file_url || restriction::goto_file || fromNetwork)) ||
                   gotoForbids(code);
    if (!refused)
        return true;
    ZBShowAlert(_("Illegal redirection URL received from server!"));
    if (ZBCursesActive())
        ZBShowUserMsg(HTSprintf(_("Illegal URL: %s"), to));
    else
        HTFprintf(stderr, "%s\n", ZBVisibleControls(HTSprintf(_("Illegal URL: %s"), to)));
    return false;
}
