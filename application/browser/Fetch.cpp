// The fetch dispatcher: one turn of its loop for each redirection or rewrite of the requested address.
#include "application/browser/Documents.h"
#include "application/browser/FetchPages.h"
#include "application/view/DocumentInfo.h"
#include "application/view/Lookups.h"

#include "application/Settings.h"
#include "application/browser/Page.h"
#include "application/document/GridText.h"
#include "application/document/Host.h"
#include "application/features/DocumentRecord.h"
#include "application/features/dired/Dired.h"
#include "application/features/download/Download.h"
#include "application/features/history/History.h"
#include "application/features/print/Print.h"
#include "application/system/ExternalPrograms.h"
#include "application/system/Host.h"
#include "application/system/InternalPages.h"
#include "application/system/Paths.h"
#include "application/system/Settings.h"
#include "application/system/URLType.h"
#include "application/terminal/Messages.h"
#include "application/terminal/Settings.h"
#include "application/view/DocumentInfo.h"
#include "base/HTString.h"
#include "base/Printf.h"
#include "base/SwitchedSetting.h"
#include "base/Trace.h"
#include "base/Translate.h"
#include "base/ZBStrings.h"
#include "library/Settings.h"
#include "library/access/HTAccess.h"
#include "library/access/Settings.h"
#include "library/address/HTAnchor.h"
#include "library/address/HTParse.h"
#include "library/streams/LoadState.h"

namespace {

/// The start realm and the last link-list page, visited-links page and jump target.
struct ZBRealmPrefixes {
    HeapString start;
    HeapString list_page;
    HeapString visited_page;
    HeapString jump_target;
};

/// What the fetch dispatcher keeps for the whole run.
struct FetchState {
    ZBFetchChoices choices;
    SwitchedSetting<std::string, SettingString> startfile{setting::startfile};
    ZBRealmPrefixes realm_prefixes;
};
FetchState state;

/// What one step of the dispatcher decided: a result, or go on with the next step.
using Step = std::optional<ZBFetchResult>;
// A Step tests true as soon as it holds a result, whatever that result is, so `if (Step s = ...)`
// ends the turn on a refusal and on a page already served alike. Only the empty Step lets the turn
// continue.
constexpr Step goOn = std::nullopt;

std::string loadedAddress() { return ZBCurrentAnchor() ? HTAnchor_address(ZBCurrentAnchor()).value_or("") : ""; }

ZBFetchResult shownOrNotFound(bool loaded) { return loaded ? ZB_FETCH_SHOWN : ZB_FETCH_NOT_FOUND; }

// Takes the untranslated text, looks up its translation and shows it. The result means that
// nothing new came, so a caller can return it directly as its own Step or result.
ZBFetchResult refuse(const char *message)
{
    ZBShowUserMsg(_(message));
    return ZB_FETCH_NOTHING_NEW;
}

/// Traces go to standard error when no trace file is open: give the reader a moment before the next message.
void tracePause()
{
    if (ZBTracing() && !ZBTraceLog() && setting::messagesecs > 0)
        ZBSleepMs(setting::messagesecs);
}

bool startsWithNonEmpty(std::string_view address, const HeapString &prefix)
{
    // Every string starts with the empty string, so without the first test a prefix that was not
    // set yet would match all addresses and lift the checks that use it.
    return !prefix.empty() && address.starts_with(prefix.view());
}

bool underRememberedPages(std::string_view address)
{
    return startsWithNonEmpty(address, state.realm_prefixes.list_page) ||
           startsWithNonEmpty(address, state.realm_prefixes.visited_page) ||
           startsWithNonEmpty(address, state.realm_prefixes.jump_target);
}

std::string helpDirectory()
{
    std::string_view help = setting::helpfile.view();
    size_t slash = help.rfind('/');
    return slash == std::string_view::npos ? std::string() : std::string(help.substr(0, slash + 1));
}

bool underHelp(std::string_view address)
{
    std::string help = helpDirectory();
    return !help.empty() && address.starts_with(help);
}

bool isOneOf(int code, std::initializer_list<int> codes)
{
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

// Declared ahead because validationCheck hands the addresses it accepts on to the realm rules,
// which are defined below it.
Step realmCheck(std::string_view address, int code, const ZBDocument &doc, const FetchRequest &request);

/// Under -validate only http, https and a few pages of the program's own pass.
Step validationCheck(std::string_view address, int code, const ZBDocument &doc, const FetchRequest &request)
{
    // Going on here does not skip the realm rules: firstChecks calls realmCheck itself when
    // -validate is off or overridden.
    if (!state.choices.validate || request.realm_override)
        return goOn;
    if (isOneOf(code, {HTTP_URL_TYPE, HTTPS_URL_TYPE, ZORBELCACHE_URL_TYPE, ZORBELEDITMAP_URL_TYPE, ZORBELHIST_URL_TYPE,
                       ZORBELIMGMAP_URL_TYPE, ZORBELKEYMAP_URL_TYPE, ZORBELMESSAGES_URL_TYPE}))
        return realmCheck(address, code, doc, request);
    // The cookie page and a submitted options form pass too, but not in a traversal, and under
    // -realm they must also meet the realm rules. An options address without post data gets no
    // such exception and falls through to the tests below.
    bool cookieJar = code == ZORBELCOOKIE_URL_TYPE;
    bool postedOptions = code == ZORBELOPTIONS_URL_TYPE && doc.post_data;
    if (cookieJar || postedOptions) {
        if (ZBTraversal())
            return ZB_FETCH_NOTHING_NEW;
        return setting::realm ? realmCheck(address, code, doc, request) : goOn;
    }
    // These pages pass without a call of realmCheck, so neither the start realm nor its traversal
    // rule applies to them under -validate.
    if (underHelp(address) || underRememberedPages(address))
        return goOn;
    return refuse("Not an http URL or form ACTION!");
}

bool subjectToRealm(int code)
{
    switch (code) {
    case MAILTO_URL_TYPE:
    case NEWSPOST_URL_TYPE:
    case NEWSREPLY_URL_TYPE: return false;
    // The test relies on the numeric order of the URL types: those from ZORBELCACHE_URL_TYPE to
    // ZORBELPRINT_URL_TYPE are exempt, except the directory editor's. A type added between these
    // two would become exempt from -realm as well.
    default: return code == ZORBELDIRED_URL_TYPE || code < ZORBELCACHE_URL_TYPE || code > ZORBELPRINT_URL_TYPE;
    }
}

Step realmCheck(std::string_view address, int code, const ZBDocument &doc, const FetchRequest &request)
{
    // The traversal rule comes before the tests for -realm and its override, so neither of them
    // can lift it. It refuses without a message, since a crawl meets such links all the time.
    if (ZBTraversal())
        return code == HTTP_URL_TYPE || code == HTTPS_URL_TYPE || code == ZORBELIMGMAP_URL_TYPE
                   ? goOn
                   : Step(ZB_FETCH_NOTHING_NEW);
    if (!setting::realm || request.realm_override || request.from_jump_shortcut)
        return goOn;
    if (startsWithNonEmpty(address, state.realm_prefixes.start) || !subjectToRealm(code) || doc.bookmark)
        return goOn;
    bool program = isOneOf(code, {ZORBELCGI_URL_TYPE, ZORBELEXEC_URL_TYPE, ZORBELPROG_URL_TYPE});
    // A program address found in a document passes here. One that the user typed goes on to the
    // tests below and is refused unless it lies under the help directory or a remembered page.
    if (program && !request.user_specified_url)
        return goOn;
    if (underHelp(address) || startsWithNonEmpty(address, state.realm_prefixes.list_page) ||
        startsWithNonEmpty(address, state.realm_prefixes.jump_target))
        return goOn;
    return refuse("URL is not in starting realm!");
}

bool acceptsPost(std::string_view address, int code)
{
    if (isOneOf(code, {HTTP_URL_TYPE, HTTPS_URL_TYPE, GOPHER_URL_TYPE, CSO_URL_TYPE, ZORBELCGI_URL_TYPE,
                       ZORBELOPTIONS_URL_TYPE, ZORBELIMGMAP_URL_TYPE, PROXY_ONLY_URL_TYPE}))
        return true;
    // The two link list pages are files, yet they keep their post data, because it belongs to the
    // document they were made from; other files lose it in fetchOnce.
    return code == FILE_URL_TYPE &&
           (ZBIsInternalPage(address, LIST_PAGE) || ZBIsInternalPage(address, ADDRESS_LIST_PAGE));
}

/// The pages of the program's own that need no load of their own here, and the schemes it cannot fetch.
Step programPage(ZBDocument &doc, int code, FetchRequest &request, LoadOutcome &outcome)
{
    ZBPage &page = ZBMainPage();
    switch (code) {
    case UNKNOWN_URL_TYPE:
    case PROSPERO_URL_TYPE:
    case AFS_URL_TYPE: ZBShowAlert(_("Unsupported URL scheme!")); return ZB_FETCH_NOTHING_NEW;
    case DATA_URL_TYPE: ZBShowAlert(_("Unsupported data: URL!  Use SHOWINFO, for now.")); return ZB_FETCH_NOTHING_NEW;
    case ZORBELCFG_URL_TYPE: return restriction::zorbelcfg_info ? goOn : Step(ZBConfigInfoPage(request, outcome, doc));
    case ZORBELCOMPILEOPTS_URL_TYPE:
        return restriction::compileopts_info ? goOn : Step(ZBCompileOptionsPage(request, outcome, doc));
    case ZORBELOPTIONS_URL_TYPE: return postoptions(request, outcome, doc);
    case ZORBELPRINT_URL_TYPE: return static_cast<ZBFetchResult>(ZBPrint(request, outcome, doc));
    case NEWSPOST_URL_TYPE:
    case NEWSREPLY_URL_TYPE:
        if (restriction::news_post)
            return refuse("News posting is disabled!");
        if (!setting::news_access)
            return refuse("USENET news access is disabled!");
        // The load's success is not looked at: a posting gives no document of its own, so the
        // caller keeps the one it shows.
        ZBLoadRequest(doc, request, outcome);
        return ZB_FETCH_NOTHING_NEW;
    case ZORBELDOWNLOAD_URL_TYPE:
        // The address must be used before the assignment below, which overwrites doc and with it
        // the text that this view points into.
        ZBDownload(doc.address.view());
        // The download page stays the shown document, so that its other links still work.
        doc = page.shown_doc;
        return ZB_FETCH_SHOWN;
    case ZORBELDIRED_URL_TYPE:
        if (restriction::dired_support)
            return refuse("File management support is disabled!");
        // The load runs only when local_dired returns true; otherwise the request ends as not
        // found without one.
        return shownOrNotFound(local_dired(request, doc) && ZBLoadRequest(doc, request, outcome));
    default: return goOn;
    }
}

// Runs on each turn that gets past the program's own pages, so a referer never survives from the
// turn before. When ZBRefererFor gives none, no_referer_for_this is set; the request outlives the
// turn, so later turns after a redirection send none either.
void chooseReferer(FetchRequest &request)
{
    request.request_referer.reset();
    std::string here = loadedAddress();
    if (setting::no_referer_header || request.no_referer_for_this)
        return;
    if (std::optional<std::string> referer = ZBRefererFor(request, here))
        HTSACopy(request.request_referer, *referer);
    else
        request.no_referer_for_this = true;
}

// Every path returns a result, never goOn, and fetchOnce depends on that when it dereferences the
// Step without a test.
Step composeMail(ZBDocument &doc, const FetchRequest &request)
{
    if (restriction::mail)
        return refuse("Mail access is disabled!");
    if (setting::ZBDumpMode)
        return ZB_FETCH_NOTHING_NEW;
    std::string_view address = doc.address.view();
    // Takes what follows the first colon: "mailto:someone" gives "someone". Without a colon, find
    // gives npos, adding 1 wraps to 0, and the whole address is kept.
    std::string to(address.substr(address.find(':') + 1));
    std::string subject(HTAnchor_title(HTAnchor_findSimpleAddress(address)));
    bool fromPage = ZBCurrentAnchor() && !request.user_specified_url;
    // A title stored for the mail address itself wins and is used unchanged. Only a subject
    // borrowed from the loaded page gets the reply mark: "Lunch" becomes "Re: Lunch", while "RE:
    // Lunch" stays, as the comparison ignores case.
    if (subject.empty() && fromPage) {
        subject = HTAnchor_subject(ZBCurrentAnchor());
        if (!subject.empty() && !startsWithNoCase(subject, "Re:"))
            subject = "Re: " + subject;
    }
    // A message written from a page is about that page and refers to its message id. For an
    // address the user typed, the loaded page has no bearing, so the address itself is named and
    // the reference is empty.
    if (fromPage)
        reply_by_mail(to, loadedAddress(), subject, ZBCurrentAnchor()->message_id.view());
    else
        reply_by_mail(to, address, subject, "");
    return ZB_FETCH_NOTHING_NEW;
}

/// Under -localhost only this machine and its aliases may be reached.
Step localHostCheck(std::string_view address, int code)
{
    if (!setting::localhost ||
        isOneOf(code, {ZORBELCGI_URL_TYPE, ZORBELCACHE_URL_TYPE, ZORBELCOOKIE_URL_TYPE, ZORBELEDITMAP_URL_TYPE,
                       ZORBELIMGMAP_URL_TYPE, ZORBELKEYMAP_URL_TYPE, ZORBELMESSAGES_URL_TYPE}))
        return goOn;
    const char *refusal = "Only files and servers on the local host can be accessed.";
    if (code == NEWS_URL_TYPE) {
        if (address.starts_with("news://") && !ZBIsLocalHost(address))
            return ZBIsLocalhostAlias(address) ? goOn : Step(refuse(refusal));
        return setting::news_access ? goOn : Step(refuse("USENET news access is disabled!"));
    }
    if (ZBIsLocalHost(address) || ZBIsLocalhostAlias(address))
        return goOn;
    return refuse(refusal);
}

Step accessCheck(int code)
{
    // fetchOnce handles mail addresses before it gets here, and composeMail tests the restriction
    // itself. This test serves ZBRequestAllowed, which composes nothing.
    if (code == MAILTO_URL_TYPE && restriction::mail)
        return refuse("Mail access is disabled!");
    if (isOneOf(code, {NEWS_URL_TYPE, NNTP_URL_TYPE, SNEWS_URL_TYPE}) && !setting::news_access)
        return refuse("USENET news access is disabled!");
    if (isOneOf(code, {FTP_URL_TYPE, HOST_PATH_URL_TYPE}) && !setting::ftp_access)
        return refuse("Ftp access is disabled!");
    return goOn;
}

/// A proxy that serves a telnet-like address as a document, rather than one that is itself a session.
bool servedByProxy(std::string_view address, const char *variable)
{
    // All conditions must hold: the variable is set and not empty, the address is not exempt from
    // proxies, and the proxy's own address is not a session scheme. Otherwise the caller opens a
    // session on the terminal.
    std::optional<std::string_view> proxy = ZBGetEnvNonEmpty(variable);
    return proxy && !HTAccess_noProxyFor(address) && !startsWithNoCase(*proxy, "telnet:") &&
           !startsWithNoCase(*proxy, "tn3270:") && !startsWithNoCase(*proxy, "rlogin:");
}

// The session needs the terminal for itself, so the screen library is stopped before the load and
// started again after it. In dump mode the function returns before the restart and records no
// visit. The load's outcome is ignored, because a session leaves no document to show.
Step handOffSession(ZBDocument &doc, bool recordVisit, FetchRequest &request, LoadOutcome &outcome)
{
    ZBStopCurses();
    ZBLoadRequest(doc, request, outcome);
    if (setting::ZBDumpMode)
        return ZB_FETCH_NOTHING_NEW;
    ZBStartCurses();
    std::fflush(stdout);
    if (recordVisit)
        ZBAddVisitedLink(doc);
    return ZB_FETCH_NOTHING_NEW;
}

Step sessionSchemes(ZBDocument &doc, int code, FetchRequest &request, LoadOutcome &outcome)
{
    std::string_view address = doc.address.view();
    if (isOneOf(code, {TELNET_URL_TYPE, TN3270_URL_TYPE, TELNET_GOPHER_URL_TYPE})) {
        if (!setting::telnet_access)
            return refuse("Telnet access is disabled!");
        if (restriction::telnet_port && address.size() > 7 && contains(address.substr(7), ':'))
            return refuse("Telnet port specifications are disabled.");
        const char *proxy = code == TN3270_URL_TYPE          ? "tn3270_proxy"
                            : code == TELNET_GOPHER_URL_TYPE ? "gopher_proxy"
                                                             : "telnet_proxy";
        // Going on means that the proxy returns a document, so the address is loaded further down
        // in fetchOnce like any other.
        return servedByProxy(address, proxy) ? goOn : handOffSession(doc, true, request, outcome);
    }
    if (code == RLOGIN_URL_TYPE) {
        if (!setting::rlogin_access)
            return refuse("Rlogin access is disabled!");
        return servedByProxy(address, "rlogin_proxy") ? goOn : handOffSession(doc, true, request, outcome);
    }
    return goOn;
}

/// A gopher search: "%09" separates the selector from the words. True when the address was rewritten.
bool rewriteGopherQuery(ZBDocument &doc)
{
    std::string_view address = doc.address.view();
    size_t tab = address.find("%09");
    if (tab == std::string_view::npos)
        return false;
    std::string rewritten(address.substr(0, tab));
    std::string_view words = address.substr(tab + 3);
    if (!words.empty() && words != "%09")
        rewritten += "?" + std::string(words.substr(0, words.find("%09")));
    HTSACopy(doc.address, rewritten);
    return true;
}

/// Gopher's HTML type: the selector names an HTTP address.
void rewriteGopherHtml(ZBDocument &doc, int &code)
{
    std::string_view address = doc.address.view();
    std::string host = HTParse(address, "", PARSE_HOST);
    std::string path = HTParse(address, "", PARSE_PATH);
    std::string_view selector = path;
    if (!consumePrefix(selector, "/hGET%20/") && !consumePrefix(selector, "hGET%20/"))
        return;
    std::string http = "http://" + host;
    if (!contains(host, ':'))
        http += ":70";
    http += "/";
    if (selector.size() > 1)
        http += selector;
    // Traced before the copy, since `address` is a view into doc.address and is no longer valid
    // once that is replaced.
    ZB_TRACE("getfile: URL '%s'\n", address);
    ZB_TRACE("  changed to '%s'\n", http);
    HTSACopy(doc.address, http);
    // The caller's code changes with the address, so fixHttpLikeAddresses, which runs next, treats
    // it as http. With a fragment the code stays, and that function leaves such an address alone
    // anyway.
    if (!contains(http, '#'))
        code = HTTP_URL_TYPE;
}

// Works on a copy of the address and writes it back only if it changed. `code` is passed by value,
// so turning a host path into ftp here does not alter the code that fetchOnce goes on with.
void fixHttpLikeAddresses(ZBDocument &doc, int code)
{
    std::string address(doc.address.view());
    if (contains(address, '#') ||
        !isOneOf(code, {HTTP_URL_TYPE, HTTPS_URL_TYPE, FTP_URL_TYPE, HOST_PATH_URL_TYPE, CSO_URL_TYPE}))
        return;
    std::string before = address;
    if (code == HOST_PATH_URL_TYPE) {
        size_t colon = address.find(':');
        address = "ftp://" + address.substr(0, colon) + address.substr(colon + 1);
        code = FTP_URL_TYPE;
    }
    if (code == FTP_URL_TYPE && address.ends_with('/')) {
        std::string path = HTParse(address, "", PARSE_PATH);
        bool proxied = ZBGetEnvNonEmpty("ftp_proxy") && !HTAccess_noProxyFor(address);
        if (path.size() > 1 && !proxied)
            address.pop_back();
    }
    size_t slashes = address.find("//");
    if (slashes != std::string::npos && address.find('/', slashes + 2) == std::string::npos) {
        bool http = code == HTTP_URL_TYPE || code == HTTPS_URL_TYPE;
        bool direct = slashes > 0 && address[slashes - 1] == ':';
        if (!http || (direct && !contains(address, '?')))
            address += '/';
    }
    if (address != before) {
        ZB_TRACE("fix_httplike_urls: URL '%s'\n", before);
        ZB_TRACE("            changed to '%s'\n", address);
        HTSACopy(doc.address, address);
    }
}

void rewriteBibp(ZBDocument &doc, FetchRequest &request, LoadOutcome &outcome)
{
    // The server is chosen in order: the configured bibhost if it answers, then the citehost of
    // the loaded page, then the global server. Each is joined directly to "bibp1.0/", so it has to
    // end with a slash.
    std::string base(ZBBibHostAnswers(request, outcome) ? setting::bibp_bibhost.view()
                     : ZBCurrentAnchor() && !HTAnchor_citehost(ZBCurrentAnchor()).empty()
                         ? HTAnchor_citehost(ZBCurrentAnchor())
                         : setting::bibp_globalserver.view());
    if (ZBCurrentAnchor() && !HTAnchor_citehost(ZBCurrentAnchor()).empty())
        base += "bibp1.0/resolve?citehost=" + std::string(HTAnchor_citehost(ZBCurrentAnchor())) + "&usin=";
    else
        base += "bibp1.0/resolve?usin=";
    std::string_view address = doc.address.view();
    // Skips the five characters of "bibp:". The minimum keeps the start within the address,
    // because substr throws beyond its end.
    base += address.substr(std::min<size_t>(5, address.size()));
    HTSACopy(doc.address, base);
}

/// The port, the kind of address, -validate and -realm, which every request meets first.
Step firstChecks(ZBDocument &doc, int &code, const FetchRequest &request)
{
    if (std::optional<std::string> refusal = ZBPortRefusal(doc.address.view())) {
        ZBShowAlert(*refusal);
        return ZB_FETCH_NOTHING_NEW;
    }
    // The type is taken from a separate string that is then written back, so doc holds the same
    // text that the checks below and the load work with.
    std::string address(doc.address.view());
    code = ZBURLType(address);
    HTSACopy(doc.address, address);
    if (code == NOT_A_URL_TYPE) {
        tracePause();
        ZBShowUserMsg(HTSprintf(_("Badly formed address %s"), address));
        return ZB_FETCH_NOTHING_NEW;
    }
    if (Step checked = validationCheck(address, code, doc, request))
        return checked;
    // With -validate in force, validationCheck has already applied the realm rules where they
    // count, and a second call would hold the pages it let through to them after all.
    if (state.choices.validate && !request.realm_override)
        return goOn;
    return realmCheck(address, code, doc, request);
}

/// What became of a load that succeeded.
ZBFetchResult afterLoad(ZBDocument &doc, FetchRequest &request, LoadOutcome &outcome, int &target_line)
{
    // The order matters in this branch: the suggested name and the visited link are taken while
    // doc still names the downloaded document. After that doc is turned into a request for the
    // options page, and the post data, HEAD flag and bookmark are cleared so that they do not go
    // along with it.
    if (outcome.download_file) {
        // The name comes from the document just downloaded, not from the page on the screen.
        HTParentAnchor *downloaded = ZBAnchorOf(doc);
        std::string suggested(downloaded ? downloaded->suggested_filename.view() : "");
        if (suggested.empty())
            suggested = doc.address.view();
        if (downloaded)
            HTadjust_save_suffix(suggested, downloaded, false);
        // ZBDownloadOptionsPage gets the document's address in `page`; what `page` holds after the
        // call becomes the address to load.
        std::string page(doc.address.view());
        std::string file(outcome.download_file.view());
        if (ZBDownloadOptionsPage(request, page, file, suggested) < 0)
            return ZB_FETCH_NOT_FOUND;
        ZBAddVisitedLink(doc);
        HTSACopy(doc.address, page);
        doc.internal_link = false;
        ZBClearPostData(doc);
        doc.bookmark.reset();
        doc.isHEAD = false;
        doc.safe = false;
        request.outputFormat = WWW_PRESENT();
        return shownOrNotFound(ZBLoadRequest(doc, request, outcome));
    }
    std::string_view address = doc.address.view();
    if (size_t hash = address.find('#'); hash != std::string_view::npos) {
        if (!ZBCurrentText())
            return ZB_FETCH_NOTHING_NEW;
        if (std::optional<int> line = FindPound(address.substr(hash + 1))) {
            target_line = *line;
            // A negative link tells the drawing code to make the first link on the top row current
            // instead of a numbered one.
            doc.link = -1;
        }
        return ZB_FETCH_SHOWN;
    }
    // The loaded document is the requested one only if address, HEAD flag and post data all agree,
    // as one address can give different pages for different form data. The main loop records that
    // visit itself. Otherwise the load succeeded without a new page, and the visit is recorded
    // here.
    if (ZBCurrentAnchor() && loadedAddress() == address && ZBCurrentAnchor()->head_request == doc.isHEAD &&
        ZBCurrentAnchor()->post_data == doc.post_data)
        return ZB_FETCH_SHOWN;
    if (!setting::ZBDumpMode)
        ZBAddVisitedLink(doc);
    return ZB_FETCH_NOTHING_NEW;
}

enum class Turn { Again, Done };

/// What became of a load that failed: a redirection to follow, or the end.
std::pair<Turn, ZBFetchResult> afterFailure(ZBDocument &doc, LoadOutcome &outcome)
{
    if (!outcome.pendingRedirection)
        return {Turn::Done, outcome.no_new_data ? ZB_FETCH_NOTHING_NEW : ZB_FETCH_NOT_FOUND};
    std::string target(outcome.pendingRedirection.view());
    // Cleared once copied, so that a later failed load does not follow the same redirection again.
    outcome.pendingRedirection.reset();
    if (!ZBRedirectionAllowed(doc.address.view(), target, outcome.permit_redirection))
        return {Turn::Done, ZB_FETCH_NOTHING_NEW};
    std::string_view old = doc.address.view();
    if (size_t hash = old.find('#'); hash != std::string_view::npos && !contains(target, '#')) {
        ZB_TRACE("getfile: Adding fragment '%s' to redirection URL.\n", old.substr(hash));
        target += old.substr(hash);
        doc.link = -1;
    }
    tracePause();
    status_message_arg(_("Using %s"), target);
    HTSACopy(doc.address, target);
    HTSACopy(doc.title, _("A URL specified by redirection"));
    // The post data goes along only when one of the two flags asks for it; otherwise the next turn
    // makes a plain request.
    if (!outcome.keep_post_on_redirect && !std::exchange(outcome.redirectWithPost, false))
        ZBClearPostData(doc);
    return {Turn::Again, ZB_FETCH_NOTHING_NEW};
}

/// One turn of the dispatcher's loop.
std::pair<Turn, ZBFetchResult> fetchOnce(ZBDocument &doc, FetchRequest &request, LoadOutcome &outcome, int &target_line)
{
    auto done = [](ZBFetchResult result) { return std::pair{Turn::Done, result}; };
    // The outcome is shared by all turns and by later requests. A download file left from before
    // would send afterLoad into its download branch after an ordinary load.
    outcome.permit_redirection = false;
    outcome.download_file.reset();
    outcome.no_new_data = false;
    outcome.keep_post_on_redirect = false;
    outcome.redirectWithPost = false;
    ZB_TRACE("getfile: getting %s\n\n", doc.address);

    int code = NOT_A_URL_TYPE;
    if (Step refused = firstChecks(doc, code, request))
        return done(*refused);
    std::string address(doc.address.view());
    // The request is not refused: the user is told, the data is dropped and the address is fetched
    // without it.
    if (doc.post_data && !acceptsPost(address, code)) {
        ZB_TRACE("getfile: dropping post_data!\n");
        ZBShowAlert(_("POST not supported for this URL - ignoring POST data!"));
        ZBClearPostData(doc);
    }
    if (Step page = programPage(doc, code, request, outcome))
        return done(*page);

    chooseReferer(request);
    if (code == ZORBELHIST_URL_TYPE) {
        if (!ZBHistoryJump(request, doc) || !doc.address)
            return done(ZB_FETCH_NOT_FOUND);
        if (setting::track_internal_links && doc.internal_link && !request.reload)
            request.internal_jump = true;
        outcome.DiredMode = false;
        return done(shownOrNotFound(ZBLoadRequest(doc, request, outcome)));
    }
    if (code == ZORBELEXEC_URL_TYPE || code == ZORBELPROG_URL_TYPE)
        return done(refuse("Execution capabilities are not compiled into this version."));
    if (code == MAILTO_URL_TYPE)
        return done(*composeMail(doc, request));
    // Comes before accessCheck, which makes up the news access test that this check skips for
    // aliases.
    if (Step refused = localHostCheck(doc.address.view(), code))
        return done(*refused);
    if (Step refused = accessCheck(code))
        return done(*refused);
    if (Step session = sessionSchemes(doc, code, request, outcome))
        return done(*session);
    if (code == INDEX_GOPHER_URL_TYPE && !contains(doc.address.view(), '?')) {
        // The rewritten address starts a new turn, so it passes every check again before it is
        // loaded.
        if (rewriteGopherQuery(doc))
            return {Turn::Again, ZB_FETCH_NOTHING_NEW};
        if (!ZBLoadRequest(doc, request, outcome))
            return done(ZB_FETCH_NOT_FOUND);
        // The index has to be loaded first, since the search is asked for on it. An answer of 3
        // means that no search took place; any other value is already a fetch result and is only
        // cast.
        int searched = do_www_search(request, outcome, doc.address);
        outcome.DiredMode = false;
        if (searched != 3)
            return done(static_cast<ZBFetchResult>(searched));
        // No search was made: back to the document the index was reached from.
        ZBpop(doc);
        return done(shownOrNotFound(ZBLoadRequest(doc, request, outcome)));
    }

    // Has to run before fixHttpLikeAddresses, because it can change both the address and the code
    // that decides what is fixed there.
    if (code == HTML_GOPHER_URL_TYPE)
        rewriteGopherHtml(doc, code);
    fixHttpLikeAddresses(doc, code);
    // The main loop copies this flag after a page is shown. Cleared here, it does not carry over
    // from a directory listing to an ordinary page; the directory editor's own addresses were
    // served earlier in the turn.
    outcome.DiredMode = false;
    if (code == BIBP_URL_TYPE)
        rewriteBibp(doc, request, outcome);
    else if (code == FILE_URL_TYPE && doc.address.view().starts_with('~'))
        HTSACopy(doc.address, ZBTildeExpand(doc.address.view(), false));
    tracePause();
    status_message_arg(_("Getting %s"), doc.address.view());
    if (ZBLoadRequest(doc, request, outcome))
        return done(afterLoad(doc, request, outcome, target_line));
    return afterFailure(doc, outcome);
}

} // namespace

const ZBFetchChoices &ZBFetchOptions() { return state.choices; }

void ZBSetFetchChoices(ZBFetchChoices choices) { state.choices = std::move(choices); }

// Hands the data over once: the exchange leaves nothing behind, so a second call returns no value
// and the start data cannot be sent twice.
std::optional<std::string> ZBTakeStartPostData() { return std::exchange(state.choices.post_data, std::nullopt); }

std::optional<std::string> ZBTakeStartGetData() { return std::exchange(state.choices.get_data, std::nullopt); }

std::string ZBStartFile() { return state.startfile.get(); }

void ZBSetStartFile(std::string_view address) { state.startfile.set(std::string(address)); }

void ZBSettleStartFile() { state.startfile.settle(); }

void ZBSetRealmPrefix(ZBRealmPrefix which, std::string_view address)
{
    ZBRealmPrefixes &prefixes = state.realm_prefixes;
    // A reference to the chosen field, so the copy below replaces the stored prefix itself. Any
    // value other than the three named selects the jump target.
    HeapString &kept = which == ZBRealmPrefix::Start         ? prefixes.start
                       : which == ZBRealmPrefix::ListPage    ? prefixes.list_page
                       : which == ZBRealmPrefix::VisitedPage ? prefixes.visited_page
                                                             : prefixes.jump_target;
    HTSACopy(kept, address);
}

bool ZBIsJumpTarget(std::string_view address)
{
    const HeapString &target = state.realm_prefixes.jump_target;
    // Compares the whole address, unlike the prefix tests of the checks. Without the first test an
    // empty address would equal a target that was never set.
    return !target.empty() && target.view() == address;
}

FetchOutcome getfile(ZBDocument &doc, FetchRequest &request, LoadOutcome &outcome)
{
    if (outcome.CancelDownload) {
        ZB_TRACE("getfile:    resetting ZBCancelDownload to FALSE\n");
        outcome.CancelDownload = false;
    }
    ZBSimulatedSuspend(0);
    // Reset once per call and not per turn, so a count kept in the request covers the whole chain
    // of redirections.
    request.redirectionCount = 0;
    FetchOutcome fetched;
    for (;;) {
        auto [turn, result] = fetchOnce(doc, request, outcome, fetched.target_line);
        if (turn == Turn::Done) {
            fetched.result = result;
            return fetched;
        }
    }
}

// Applies the checks of a real fetch to a blank document that holds only the address, and loads
// nothing. The checks show their own messages, so a refusal may already have been announced when
// this returns false. Post data is not considered.
bool ZBRequestAllowed(const FetchRequest &request, std::string_view address)
{
    ZBDocument doc;
    HTSACopy(doc.address, address);
    int code = NOT_A_URL_TYPE;
    // The order is needed: firstChecks sets `code`, which the other two read, and the first
    // refusal stops the rest, so at most one of them shows its message.
    return !firstChecks(doc, code, request) && !localHostCheck(doc.address.view(), code) && !accessCheck(code);
}

std::string ZBrequested_title() { return std::string(ZBMainPage().requested_doc.title.view()); }
