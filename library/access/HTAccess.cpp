// The load dispatcher and the protocol registry.
#include "library/access/HTAccess.h"

#include "base/HTString.h"
#include "base/Printf.h"
#include "base/Trace.h"
#include "base/Translate.h"
#include "base/ZBStrings.h"
#include "charsets/UCAux.h"
#include "charsets/UCRegistry.h"
#include "library/access/HTRules.h"
#include "library/access/Settings.h"
#include "library/address/Authority.h"
#include "library/address/HTAnchor.h"
#include "library/address/HTParse.h"
#include "library/host/Host.h"
#include "library/net/HTTCP.h"
#include "library/streams/HTFileTypes.h"
#include "library/streams/MIMECharset.h"

#include <cstdio>
#include <cstdlib>

namespace {

/// The registry, newest first; filled on the first load.
HTList<const HTProtocol *> &HTAccess_protocols()
{
    static HTList<const HTProtocol *> list;
    return list;
}

// Looks a scheme up by its exact name, case included; null leads to load::NoProtocol in
// loadThroughRules.
const HTProtocol *findProtocol(std::string_view scheme)
{
    static bool filled = false;
    // The flag is set before the registration runs, so a lookup made during it would not register
    // everything a second time.
    if (!std::exchange(filled, true)) {
        HTAccess_registerProtocols();
        ZBRegisterInternalProtocols();
    }
    // With the newest entry first, a protocol registered later takes precedence over an earlier
    // one of the same name.
    for (const HTProtocol *protocol : HTAccess_protocols())
        if (scheme == protocol->name)
            return protocol;
    return nullptr;
}

// Compared with '>', so a count of 10 still passes and 11 is refused.
constexpr int redirectionLimit = 10;

// Sets the count back so that the next load does not start at the limit. The false is there for
// callers to return as the result of the load.
bool redirectionLimitReached(LoadRequest &request)
{
    request.redirectionCount = 0;
    ZBShowAlert(_("Redirection limit of 10 URL's reached."));
    return false;
}

// Leaves `pendingRedirection` alone: that is where HTAccess_loadDocument puts the target when it
// returns false for a redirection, just before it calls this.
void endRedirection()
{
    HTLoad_outcome.redirectionLocation.reset();
    HTLoad_outcome.permanentRedirection = false;
}

/// Shows the rendered copy again.
bool reuse(HTParentAnchor *anchor, HText *doc, LoadRequest &request)
{
    // HTAccess_loadDocument has reset the CJK kind by the time it gets here, so the kind is
    // settled for this document before it is selected.
    HTCharset_documentCJKKind(anchor);
    HText_select(doc);
    if (HTAnchor_format(anchor) == WWW_DIRED())
        HTLoad_outcome.DiredMode = true;
    request.redirectionCount = 0;
    return true;
}

enum class Decision { Reuse, Reload };

// Chooses for a document that is already rendered; HTAccess_loadDocument has dealt with
// `force_reload` before. That flag and `forceReload`, which is compared with 2 here, are separate
// fields.
Decision reuseOrReload(std::string_view address, HTParentAnchor *anchor, HText *doc, const LoadRequest &request)
{
    // The order matters: a `forceReload` of 2 wins even over a request to use the cached copy.
    if (request.forceReload == 2)
        return Decision::Reload;
    if (request.use_cached_copy)
        return Decision::Reuse;
    bool noCache = HText_isNoCache(doc);
    // Without link tracking, a no-cache document is loaded again just when HText_isOtherMapDoc
    // says so. With tracking, it is loaded again unless the request is an internal jump, and image
    // map addresses are loaded again either way.
    if (!setting::track_internal_links)
        return noCache && HText_isOtherMapDoc(anchor, address) ? Decision::Reload : Decision::Reuse;
    if (!request.internal_jump && noCache)
        return Decision::Reload;
    return startsWithNoCase(address, "ZORBELIMGMAP:") ? Decision::Reload : Decision::Reuse;
}

void prepareReload(HTParentAnchor *anchor, HText *doc, bool wasReloading, LoadRequest &request)
{
    if (doc && HText_hasChangedFields(doc))
        ZBShowAlert(_("Reloading document.  Any form entries will be lost!"));
    // The wish to reload holds for one load. HTAccess_loadDocument therefore notes it before
    // calling this and sets it again when the reload turns out to be a redirection.
    request.force_reload = false;
    // The POST data stays: a reload that the user confirms posts the same data again.
    if (wasReloading)
        anchor->title.reset();
}

/// The address on which the no_proxy list decides, or none when the host names a port of its own.
std::optional<std::string> noProxyTestAddress(std::string_view scheme, std::string_view address)
{
    auto withDefaultPort = [&](std::string_view prefix, std::string_view port,
                               std::optional<std::string_view> fallback) -> std::optional<std::string> {
        std::string host = HTParse(address, "", PARSE_HOST);
        if (!host.empty()) {
            // A host with a port of its own gives no test address, and loadThroughRules then goes
            // on to applyProxy without asking the no_proxy list.
            if (HTParsePort(host))
                return std::nullopt;
            return std::string(prefix) + host + std::string(port);
        }
        if (fallback)
            return std::string(*fallback);
        return std::nullopt;
    };
    if (scheme == "news") {
        std::optional<std::string> server;
        // An address without a host is tested as the server from NNTPSERVER. When that is not set
        // either, there is nothing to test and the result is none.
        if (auto value = ZBGetEnvNonEmpty("NNTPSERVER"))
            server = "news://" + std::string(*value) + ":119/";
        return withDefaultPort("news://", ":119/", server);
    }
    if (scheme == "wais")
        return withDefaultPort("wais://", ":210/", address);
    return std::string(address);
}

/// The physical address through a proxy or a gateway from the environment; false when neither is set.
bool applyProxy(std::string_view scheme, std::string &physical, LoadRequest &request)
{
    // Local file addresses that come this far share the variables of ftp: `ftp_proxy` and
    // `WWW_ftp_GATEWAY`.
    std::string name = scheme == "file" ? "ftp" : std::string(scheme);
    std::optional<std::string_view> gateway = ZBGetEnvNonEmpty(HTSprintf("WWW_%s_GATEWAY", name).c_str());
    std::optional<std::string_view> proxy = ZBGetEnvNonEmpty(HTSprintf("%s_proxy", name).c_str());
    // A proxy wins over a gateway when both are set, and `usingProxy` is set for a proxy alone.
    if (proxy) {
        std::string through(*proxy);
        size_t lastSlash = through.rfind('/');
        if (through.starts_with("http") && (lastSlash == std::string::npos || lastSlash < 8) && !through.ends_with('/'))
            through += '/';
        // The address after the rules, which already carries an image map's "?0,0".
        std::string target = physical;
        if (target.starts_with("file"))
            target.replace(0, 4, "ftp");
        // The whole target address follows the proxy's own, so the result begins with the proxy's
        // scheme; loadThroughRules reads the scheme again for that reason.
        through += target;
        physical = std::move(through);
        request.usingProxy = true;
        return true;
    }
    if (gateway) {
        // Host and path are taken without the scheme and stripped of leading slashes, so that
        // HTParse resolves them as a relative name below the gateway and not as a host or an
        // absolute path.
        std::string path = HTParse(physical, "", PARSE_HOST | PARSE_PATH | PARSE_PUNCTUATION);
        while (path.starts_with('/'))
            path.erase(0, 1);
        physical = HTParse(path, *gateway, PARSE_ALL);
        return true;
    }
    return false;
}

// For a positive status that the switch in HTAccess_loadDocument has no case for. It ends the
// program with exit code 1, so nothing after the call runs.
[[noreturn]] void internalError(HTLoadStatus status)
{
    std::fputs(_("**** HTAccess: socket or file number returned by obsolete load routine!\n"), stderr);
    std::fputs(_("**** HTAccess: Internal software error.  Please report this to the program's maintainers.\n"),
               stderr);
    writeFormatted(stderr, _("**** HTAccess: Status returned was: %d\n"), {HTLoadCode(status)});
    ZBExitRestoringSignals(1);
}

} // namespace

bool HTAccess_addProtocol(const HTProtocol *protocol)
{
    // The list keeps the pointer and not a copy, so the protocol must live as long as lookups are
    // made.
    HTAccess_protocols().addObject(protocol);
    return true;
}

bool HTAccess_noProxyFor(std::string_view url)
{
    // A lone "*" is decided before the address is parsed, so it also covers addresses without a
    // host.
    std::optional<std::string_view> noProxy = ZBGetEnvNonEmpty("no_proxy");
    if (noProxy && *noProxy == "*")
        return true;
    std::optional<Authority> authority = authorityOf(url);
    if (!authority || authority->host.empty())
        return false;
    std::string_view host = authority->host;
    std::string scheme = HTParse(url, "", PARSE_ACCESS);
    // A file on this machine needs no proxy, whether or not `no_proxy` is set; hence the order of
    // this test and the next.
    if (scheme == "file" && (equalsNoCase(host, "localhost") || equalsNoCase(host, HTLocalHostName())))
        return true;
    if (!noProxy)
        return false;
    // A scheme without a port of its own counts as HTTP's.
    int port = authority->portOr(HTDefaultPort(scheme));
    if (port == 0)
        port = 80;
    std::string_view list = *noProxy;
    while (!list.empty()) {
        // Entries end at a comma or at a byte up to the blank. Two separators in a row, as in "a,
        // b", give an empty entry, which the last test of the loop passes over.
        size_t end = 0;
        while (end < list.size() && list[end] != ',' && static_cast<unsigned char>(list[end]) > ' ')
            ++end;
        std::string_view entry = list.substr(0, end);
        // The last entry has no separator after it; the minimum keeps the removal within the list.
        list.remove_prefix(std::min(end + 1, list.size()));
        // Finds the last colon outside brackets, since an IPv6 address has colons of its own:
        // "[::1]:80" splits into "[::1]" and port 80, and "[::1]" has no port.
        int depth = 0;
        size_t colon = std::string_view::npos;
        for (size_t i = 0; i < entry.size(); ++i) {
            if (entry[i] == '[')
                ++depth;
            else if (entry[i] == ']')
                depth = std::max(depth - 1, 0);
            else if (entry[i] == ':' && depth == 0)
                colon = i;
        }
        // Zero stands for an entry without a port, which fits whatever port the address uses.
        int wantedPort = 0;
        if (colon != std::string_view::npos) {
            wantedPort = leadingInt(entry.substr(colon + 1));
            entry = entry.substr(0, colon);
        }
        if (wantedPort != 0 && wantedPort != port)
            continue;
        // Compares ends, case ignored: the entry "b.c" covers the host "a.b.c". With a port, as in
        // "b.c:81", it does so just for that port.
        if (!entry.empty() && entry.size() <= host.size() && endsWithNoCase(host, entry))
            return true;
    }
    return false;
}

namespace {

/// Follows the redirections remembered as permanent, which change `anchor`. Nothing when the load goes on; else its
/// result.
std::optional<bool> followRememberedRedirections(HTParentAnchor *&anchor, LoadRequest &request)
{
    // A posted request is not sent to a remembered target; it goes on with its own address.
    if (anchor->post_data)
        return std::nullopt;
    // The mark "Location=" is written by HTAccess_loadDocument after a permanent redirection; its
    // nine characters are cut off below. The count ends a circle of addresses that point at each
    // other, since the eleventh step is refused.
    while (anchor->physical.view().starts_with("Location=")) {
        if (++request.redirectionCount > redirectionLimit) {
            HTLoad_outcome.pendingRedirection.reset();
            return redirectionLimitReached(request);
        }
        HTSACopy(HTLoad_outcome.pendingRedirection, anchor->physical.view().substr(9));
        // `anchor` is about to be replaced, and the new one takes over the bookmark, the HEAD
        // request and the safe mark of the old.
        HTParentAnchor *old = anchor;
        anchor = HTAnchor_findAddress({.address = HTLoad_outcome.pendingRedirection.view(),
                                       .bookmark = old->bookmark.view(),
                                       .head_request = old->head_request,
                                       .safe = old->safe});
    }
    // HTAccess_loadDocument cleared this before the call, so a value means that at least one step
    // was followed. The load ends here with false, and the final address is left in
    // `pendingRedirection`.
    if (HTLoad_outcome.pendingRedirection) {
        HTLoad_outcome.redirectionLocation.reset();
        return false;
    }
    return std::nullopt;
}

/// Applies the rules and the proxies to the address and has its protocol load it.
HTLoadStatus loadThroughRules(std::string_view address, HTParentAnchor *anchor, HTFormat format_out, HTStreamPtr sink,
                              LoadRequest &request)
{
    HTLoadStatus status = HTLoadStatusOf(0);
    // Cleared before the rules run, so that a proxy used by an earlier load does not carry over to
    // this one.
    request.usingProxy = false;
    std::optional<std::string> translated = HTTranslateByRules(address, request);
    std::string physical;
    // Drops the charset known from the earlier load, so that it does not outlive the copy it
    // described.
    if (request.forceReload) {
        anchor->charset.reset();
        anchor->charset_stages.reset();
    }
    if (!translated) {
        // No translation has two meanings: the rules set a new location, or they forbid the
        // address. The location tells them apart, and a refusal is reported to the sink as error
        // 500.
        if (HTLoad_outcome.redirectionLocation) {
            status = load::Redirecting;
        } else {
            ZBEnsureCurses("show alert:");
            status = HTLoadStatusOf(HTReportLoadError(sink.get(), 500, _("Access forbidden by rule")));
        }
    } else {
        physical = std::move(*translated);
        if (HTAnchor_isISMAPScript(anchor))
            physical += "?0,0";
        bool choose = true;
        // The rules may have settled the matter already. Both marks are eight characters long, and
        // after either one the environment variables are not consulted.
        if (physical.starts_with("Proxied=")) {
            physical.erase(0, 8);
            request.usingProxy = true;
            choose = false;
        } else if (physical.starts_with("NoProxy=")) {
            physical.erase(0, 8);
            choose = false;
        }
        std::string scheme = HTParse(physical, "file:", PARSE_ACCESS);
        if (choose) {
            std::optional<std::string> test = noProxyTestAddress(scheme, physical);
            // The no_proxy test comes first and a match leaves the address direct. If applyProxy
            // changed the address, the scheme that counts from here on is that of the proxy or
            // gateway, with http as the fallback.
            if (!(test && HTAccess_noProxyFor(*test)) && applyProxy(scheme, physical, request))
                scheme = HTParse(physical, "http:", PARSE_ACCESS);
        }
        // Has to come before the load, which reads the address back from `anchor->physical`.
        HTAnchor_setPhysical(anchor, physical);
        const HTProtocol *protocol = findProtocol(scheme);
        if (!protocol) {
            status = load::NoProtocol;
        } else {
            HTAnchor_setProtocol(anchor, protocol);
            ZBRejectUnexpectedAccess(address, physical);
            // `guarded` and the forced HTML setting hold just while the protocol loads. A new way
            // out between here and their reset would have to undo both.
            anchor->core()->guarded = true;
            HTFile_setForceHtml(request.force_html);
            status = protocol->load(anchor->physical.view(), anchor, format_out, std::move(sink), request);
            HTFile_setForceHtml(false);
            anchor->core()->guarded = false;
            // Puts the assumed charset back if one was pushed; otherwise it does nothing.
            ZBUCPopAssumed();
        }
    }
    return status;
}

} // namespace

bool HTAccess_loadDocument(std::string_view address, HTParentAnchor *anchor, HTFormat format_out, HTStreamPtr sink,
                           LoadRequest &request)
{
    if (address.empty() || !anchor)
        return false;
    anchor->output_format = request.outputFormat;
    // CJK mode belongs to the display; the page before may have switched it off for itself.
    ZBResetCJKKind();
    HTLoad_outcome.pendingRedirection.reset();
    HTLoad_outcome.permanentRedirection = false;
    if (request.redirectionCount > redirectionLimit)
        return redirectionLimitReached(request);

    HText *doc = HTAnchor_document(anchor);
    // An internal jump to posted content that is no longer held would post the data again. The
    // user is asked first, unless the anchor is marked safe or a reload was requested, and a
    // refusal ends the load.
    if (request.internal_jump && !doc && !request.force_reload && anchor->post_data && !anchor->safe &&
        !startsWithNoCase(address, "ZORBELIMGMAP:") &&
        !ZBConfirm(_("Document with POST content not found in cache.  Resubmit?")))
        return false;

    if (std::optional<bool> ended = followRememberedRedirections(anchor, request))
        return *ended;

    doc = HTAnchor_document(anchor);
    bool reloading = false;
    if (!doc || request.force_reload) {
        // Noted before prepareReload clears the flag; the redirection branch below needs it.
        reloading = request.force_reload;
        prepareReload(anchor, doc, request.force_reload, request);
    } else if (reuseOrReload(address, anchor, doc, request) == Decision::Reuse) {
        return reuse(anchor, doc, request);
    } else {
        reloading = true;
        prepareReload(anchor, doc, true, request);
    }

    HTLoadStatus status = loadThroughRules(address, anchor, format_out, std::move(sink), request);

    // The pointer is compared before it is used, because the failed load may have replaced or
    // dropped the document. If the old copy is still the anchor's, it is shown again and the load
    // counts as successful.
    if (HTLoadFailed(status) && doc && HTAnchor_document(anchor) == doc) {
        ZBShowAlert(_("Loading failed, use a previous copy."));
        endRedirection();
        return reuse(anchor, doc, request);
    }
    if (status == load::Redirecting) {
        ++request.redirectionCount;
        // A redirection to the very address just loaded is not followed, which would only lead
        // back here; it ends as a success.
        if (HTLoad_outcome.redirectionLocation == address) {
            endRedirection();
            return true;
        }
        // Remembered in place of the physical address, for followRememberedRedirections to use at
        // the next load of this anchor.
        if (HTLoad_outcome.permanentRedirection)
            HTAnchor_setPhysical(anchor, "Location=" + std::string(HTLoad_outcome.redirectionLocation.view()));
        HTLoad_outcome.pendingRedirection = HTLoad_outcome.redirectionLocation;
        // prepareReload cleared the flag, and without setting it again the target could be
        // answered from its cached copy.
        if (reloading)
            request.force_reload = true;
        // Must follow the copy to `pendingRedirection`, since it clears the location. The false
        // that follows means "go on with the pending address" rather than a failure.
        endRedirection();
        return false;
    }
    request.redirectionCount = 0;
    endRedirection();
    // A partial document still counts as loaded, with `loadIncomplete` to tell the difference. The
    // three statuses that return false do so without a further message; the remaining negative
    // ones are reported below.
    switch (status) {
    case load::Loaded: return true;
    case load::Partial:
        ZBShowAlert(_("Loading incomplete."));
        HTLoad_outcome.loadIncomplete = true;
        return true;
    case load::NoData:
    case load::NotLoaded:
    case load::Interrupted: return false;
    default: break;
    }
    if (HTLoadCode(status) > 0)
        internalError(status);
    ZBShowProgress(HTSprintf("%s `%s'", _("Can't Access"), address));
    HTReportLoadError(nullptr, 500, _("Unable to access document."));
    return false;
}

void HTAccess_reportIncomplete(std::string_view address)
{
    HTFprintf(stderr, "%s\n", ZBVisibleControls(HTSprintf(_("zorbel: the page is incomplete: %s"), address)));
}

bool HTAccess_loadAbsolute(const HTDocAddress &request, LoadRequest &loadRequest)
{
    HTParentAnchor *anchor = HTAnchor_findAddress(request);
    // Without a sink factory the load gets a null stream.
    HTStreamPtr sink = loadRequest.outputSink ? loadRequest.outputSink() : nullptr;
    bool loaded = HTAccess_loadDocument(request.address, anchor,
                                        loadRequest.outputFormat ? loadRequest.outputFormat : WWW_PRESENT(),
                                        std::move(sink), loadRequest);
    // A redirection also comes back as false, so its anchor arrives here too. The pointer was
    // passed by value, so this is the anchor found above and not one that a remembered redirection
    // led to.
    if (!loaded && anchor)
        HTAnchor_delete(anchor->core());
    return loaded;
}

bool HTAccess_loadRelative(std::string_view relative, HTParentAnchor *here, LoadRequest &request)
{
    std::string address(HTTrimWhitespace(relative));
    // Without `here` the base is empty, so a relative address stays unresolved. The fragment is
    // not among the parts asked for.
    std::string full =
        HTParse(address, here ? here->address() : "", PARSE_ACCESS | PARSE_HOST | PARSE_PATH | PARSE_PUNCTUATION);
    return HTAccess_loadAbsolute({.address = full}, request);
}

bool HTAccess_loadAnchor(HTAnchor *anchor, LoadRequest &request, int &top_line)
{
    HTParentAnchor *parent = HTAnchor_parent(anchor);
    if (!parent)
        return false;
    // The parent can be given as itself or as its core, and neither is a child. The cast on the
    // next line relies on this test.
    bool isChild = anchor != parent && anchor != parent->core();
    auto *child = isChild ? static_cast<HTChildAnchor *>(anchor) : nullptr;
    // A document already held is selected at once, without the reload decisions of
    // HTAccess_loadDocument, so even `force_reload` has no effect here.
    if (HText *doc = HTAnchor_document(parent)) {
        if (child)
            HText_selectAnchor(doc, child, top_line);
        else
            HText_select(doc);
        return true;
    }
    HTStreamPtr sink = request.outputSink ? request.outputSink() : nullptr;
    if (!HTAccess_loadDocument(parent->address(), parent, request.outputFormat ? request.outputFormat : WWW_PRESENT(),
                               std::move(sink), request))
        return false;
    // Looked up again because the load has just made it. There may be none, for example when the
    // output went to a sink that renders nothing.
    if (child)
        if (HText *doc = HTAnchor_document(parent))
            HText_selectAnchor(doc, child, top_line);
    return true;
}

// Builds a query address from the keywords and loads it relative to `here`; false when the
// document has no search action.
bool HTSearch(std::string_view keywords, HTParentAnchor *here, LoadRequest &request)
{
    if (!here || !here->search_action)
        return false;
    while (!keywords.empty() && static_cast<unsigned char>(keywords.front()) >= 1 &&
           static_cast<unsigned char>(keywords.front()) <= 32)
        keywords.remove_prefix(1);
    while (!keywords.empty() && static_cast<unsigned char>(keywords.back()) <= 32)
        keywords.remove_suffix(1);
    std::string escaped;
    // Enough for the worst case, in which each byte becomes three characters.
    escaped.reserve(3 * keywords.size() + 1);
    for (char c : keywords) {
        // Outside CJK mode "a b&c" becomes "a+b%26c". With a CJK kind set, bytes above the blank
        // go through unchanged, so multibyte characters stay whole.
        auto byte = static_cast<unsigned char>(c);
        if (byte <= ' ')
            escaped += '+';
        else if (ZBCJKKind() != NOCJK || isAsciiAlnum(c) || contains("*-.@_", c))
            escaped += c;
        else
            escaped += HTSprintf("%%%02X", byte);
    }
    std::string_view action = here->search_action.view();
    // An earlier query is cut off first: the action "find?old" with the keyword "new" gives
    // "find?new".
    std::string address(action.substr(0, action.find('?')));
    address += '?';
    address += escaped;
    return HTAccess_loadRelative(address, here, request);
}

bool HTAccess_searchAbsolute(std::string_view keywords, std::string_view index_address, LoadRequest &request)
{
    // The anchor must already have a search action, since HTSearch gives up without one; the index
    // is not fetched to find out.
    return HTSearch(keywords, HTAnchor_findSimpleAddress(index_address), request);
}

HTStreamPtr HTAccess_saveStream(HTParentAnchor *anchor)
{
    const HTProtocol *protocol = HTAnchor_protocol(anchor);
    // Null both when the anchor has no protocol yet and when its protocol cannot save.
    return protocol && protocol->saveStream ? protocol->saveStream(anchor) : nullptr;
}

// The charset assumed for unlabelled documents follows the document shown again.

namespace {

/// What the dispatcher keeps from one load to the next: the charset handle and name that were assumed before the
/// push.
struct AccessState {
    // There is one level and no stack: a second push before the pop would overwrite what the first
    // one saved.
    bool pushed = false;
    int pushedCharset = -1;
    std::optional<std::string> pushedCharsetName;
};
AccessState state;

} // namespace

void ZBUCPushAssumed(HTParentAnchor *anchor)
{
    int handle = HTAnchor_getUCZBhndl(anchor, UC_STAGE_PARSER);
    // The handle is tested first, since a negative one names no charset. A charset without a MIME
    // name is treated like none.
    if (handle >= 0 && *UCMIMEName(handle)) {
        std::string previous = ZBAssumedCharsetName();
        state.pushedCharsetName = previous;
        // In Japanese mode the assumed name stays as it was, while the handle is still replaced
        // below.
        ZBSetAssumedCharsetName(ZBCJKKind() == JAPANESE ? previous : std::string(UCMIMEName(handle)));
        // The old handle has to be saved before UCSetZBhndl_for_unspec replaces it.
        state.pushedCharset = UCZBhndl_for_unspec();
        state.pushed = true;
        UCSetZBhndl_for_unspec(handle);
    } else {
        // With nothing pushed, the next ZBUCPopAssumed changes nothing, even if an earlier push
        // was still open.
        state.pushed = false;
        state.pushedCharsetName.reset();
    }
}

int ZBUCPopAssumed()
{
    // Clearing the flag as it is read makes a second pop harmless: it returns -1 and leaves the
    // charset as it is. Otherwise the restored handle is returned.
    if (!std::exchange(state.pushed, false))
        return -1;
    int restored = state.pushedCharset;
    UCSetZBhndl_for_unspec(restored);
    if (state.pushedCharsetName)
        ZBSetAssumedCharsetName(*state.pushedCharsetName);
    state.pushedCharsetName.reset();
    return restored;
}
