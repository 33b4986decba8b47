/*
 * Typed text enters through ZBTypedTextToURL, which fills in local-file and news forms, hands text
 * of no known URL type to ZBExpandHostForURL and then makes the result absolute. The expansion
 * tries local meanings first and the network last: an absolute path, a home directory, a file in
 * the working directory, then a host name. ZBExpandHostName does its lookups through the resolver
 * it is given, so the guessing is independent of how names are looked up; the resolver passed here
 * also shows progress and reports interrupts.
 */
#include "application/system/AddressExpansion.h"

#include "application/system/ExternalPrograms.h"
#include "application/system/Host.h"
#include "application/system/Paths.h"
#include "application/system/Settings.h"
#include "application/system/URLType.h"
#include "base/HTString.h"
#include "base/Printf.h"
#include "base/Trace.h"
#include "base/Translate.h"
#include "base/ZBStrings.h"
#include "library/address/HTParse.h"
#include "library/host/Host.h"
#include "library/net/HTTCP.h"
#include "library/streams/HTFormat.h"

#include <cstdio>
#include <sys/stat.h>
#include <vector>

namespace {

// Existence is enough: a file that stat() finds counts even if it cannot be opened. fopen() is
// tried only after stat() fails.
bool isReadable(const std::string &path)
{
    struct stat status;
    if (stat(path.c_str(), &status) == 0)
        return true;
    if (std::FILE *file = std::fopen(path.c_str(), "r")) {
        std::fclose(file);
        return true;
    }
    return false;
}

std::string fileAddress(std::string_view path) { return "file://localhost" + HTEscape(path, URL_SAFE_PATH); }

/// The typed text as a path in the working directory.
std::string inWorkingDirectory(std::string_view text)
{
    return ZBSimplifyLocalPath(ZBWorkingDirectory() + "/" + std::string(text));
}

/// A text that begins with '/': always a file address.
std::string absolutePathAddress(const std::string &text)
{
    if (text == "/")
        return "file://localhost/";
    if (isReadable(text)) {
        std::string address = fileAddress(ZBSimplifyLocalPath(text));
        ZB_TRACE("Converted '%s' to '%s'\n", text, address);
        return address;
    }
    if (text.starts_with("/~")) {
        size_t slash = text.find('/', 2);
        std::string rest = slash == std::string::npos ? "" : text.substr(slash);
        return "file://localhost" + ZBSimplifyLocalPath(CheckDir() + rest);
    }
    return "file://localhost" + ZBSimplifyLocalPath(text);
}

/// A file in the working directory named by the text, or by the text decoded with its fragment set aside.
std::optional<std::string> relativePathAddress(std::string_view text)
{
    // The literal name goes first, so an existing file 'a#b' is not taken for file 'a' with
    // fragment 'b'.
    std::string candidate = inWorkingDirectory(text);
    if (isReadable(candidate))
        return fileAddress(candidate);
    // For 'my%20notes.html#top' this looks for 'my notes.html', then puts '#top' back undecoded
    // behind the escaped path.
    Split fragment = splitAt(text, '#');
    std::string decoded = inWorkingDirectory(HTUnEscape(fragment.before));
    if (isReadable(decoded))
        return fileAddress(decoded) + (fragment.found ? "#" + std::string(fragment.after) : "");
    return std::nullopt;
}

std::vector<std::string_view> listItems(std::string_view list)
{
    std::vector<std::string_view> items = splitWords(list, ", \t\r\n");
    // One empty item instead of none keeps the caller's loops running once, with nothing added to
    // the name. The items are views, so the list must outlive them.
    return items.empty() ? std::vector<std::string_view>{""} : items;
}

/// The real lookups, with progress on the screen.
HostLookup lookUp(std::string_view name, bool guessing)
{
    if (ZBCursesActive()) {
        std::string message = guessing ? HTSprintf("%s%s%s", _("Looking up "), name, _(", guessing..."))
                                       : HTSprintf("%s%s%s", _("Looking up "), name, _(" first"));
        ZBShowProgress(message);
    }
    bool found = guessing ? ZBGetHostByName(name) : HTHostResolves(name, 80);
    if (found)
        return HostLookup::Found;
    // The status is read only after a failure, to tell an interrupt by the user from an unknown
    // name.
    return ZBHostLookupStatus() == HTLoadCode(load::Interrupted) ? HostLookup::Interrupted : HostLookup::NotFound;
}

} // namespace

std::string ZBSimplifyLocalPath(std::string_view original)
{
    std::string path(original);
    if (!path.starts_with('/'))
        return path;
    HTSimplifyPathGuarded(path);
    // Steps left at the front would climb above the root, so they go one by one: '/../../etc'
    // becomes '/../etc', then '/etc'.
    for (;;) {
        if (path.starts_with("/./"))
            path.erase(0, 2);
        else if (path.starts_with("/../"))
            path.erase(0, 3);
        else if (path == "/." || path == "/..")
            path = "/";
        else
            break;
    }
    // Drops a '/' that simplifying left behind, but never the root itself.
    if (path.size() > 1 && path.ends_with('/') && !original.ends_with('/'))
        path.pop_back();
    return path;
}

std::optional<std::string> ZBExpandHostName(std::string_view text, const HostResolver &resolve, bool stopOnInterrupt)
{
    if (text.empty() || text.starts_with('#') || text.starts_with('/') || text.starts_with("..") ||
        text.starts_with("./"))
        return std::nullopt;
    size_t hostEnd = text.find('/');
    if (hostEnd == std::string_view::npos)
        hostEnd = text.find('#');
    std::string_view host = text.substr(0, hostEnd);
    std::string_view rest = hostEnd == std::string_view::npos ? "" : text.substr(hostEnd);
    std::string_view port;
    size_t colon = host.rfind(':');
    if (colon == 0)
        return std::nullopt;
    // The last colon starts a port only if a digit follows it and no ']' does: '[::1]:8080' has
    // the port ':8080', while the last colon of '[::1]' belongs to the address.
    if (colon != std::string_view::npos && colon + 1 < host.size() && isAsciiDigit(host[colon + 1]) &&
        !contains(host.substr(colon), ']')) {
        port = host.substr(colon);
        host = host.substr(0, colon);
    }
    Split user = splitAtLast(host, '@');
    // The lookup gets neither user nor port: 'me@example:81/x' asks for 'example'.
    std::string bare = HTUnEscape(user.found ? user.after : host);

    HostLookup first = resolve(bare, false);
    if (first == HostLookup::Found)
        return std::string(text);
    if (first == HostLookup::Interrupted && stopOnInterrupt) {
        ZB_TRACE("ZBExpandHostForURL: Interrupted while '%s' failed to resolve.\n", bare);
        return std::nullopt;
    }

    // A dot at one end of the name turns off guessing at that end: with the suffix '.com',
    // 'example.' becomes 'example.com' without any prefix, and '.example' gets prefixes but no
    // suffix.
    bool onlyEmptyPrefix = bare.ends_with('.') || setting::url_domain_prefixes.empty() || guess_scheme(text);
    std::vector<std::string_view> prefixes =
        onlyEmptyPrefix ? std::vector<std::string_view>{""} : listItems(setting::url_domain_prefixes);
    std::vector<std::string_view> suffixes = bare.starts_with('.') || setting::url_domain_suffixes.empty()
                                                 ? std::vector<std::string_view>{""}
                                                 : listItems(setting::url_domain_suffixes);
    std::string_view core = host;
    if (core.starts_with('.'))
        core.remove_prefix(1);
    if (core.ends_with('.'))
        core.remove_suffix(1);
    bool interrupted = false;
    for (std::string_view prefix : prefixes)
        for (std::string_view suffix : suffixes) {
            std::string candidate = std::string(prefix) + std::string(core) + std::string(suffix);
            // A port still in the combined name, such as one from a configured suffix, is cut off
            // before the lookup; the typed port was set aside earlier and comes back below.
            if (std::optional<HTPortAt> at = HTParsePort(candidate))
                candidate.erase(at->colon);
            candidate = HTUnEscape(candidate);
            HostLookup found = resolve(candidate, true);
            if (found == HostLookup::Interrupted) {
                if (stopOnInterrupt)
                    return std::nullopt;
                interrupted = true;
            }
            if (found != HostLookup::Found)
                continue;
            ZB_TRACE_WHEN(ZBTracing() && interrupted, "ZBExpandHostForURL: Ignoring interrupt because '%s' %s.\n",
                          candidate, "resolved");
            std::string expanded = candidate;
            if (!port.empty() && !contains(candidate, ':'))
                expanded += port;
            // A fragment needs a path before it: 'example#top' can become 'example.com/#top'.
            if (rest.starts_with('#'))
                expanded += '/';
            return expanded + std::string(rest);
        }
    ZB_TRACE_WHEN(ZBTracing() && interrupted, "ZBExpandHostForURL: Ignoring interrupt because '%s' %s.\n", bare,
                  "failed to resolve");
    return std::nullopt;
}

void ZBExpandHostForURL(std::string &text, bool keepTyped)
{
    if (text.empty())
        return;
    if (text.starts_with('/')) {
        text = absolutePathAddress(text);
    } else if (text.starts_with('~')) {
        text = "file://localhost" + ZBTildeExpand(text, false);
    } else if (std::optional<std::string> file = relativePathAddress(text)) {
        text = *file;
    } else {
        ZB_TRACE("Can't stat() or fopen() '%s'\n", text);
        std::optional<std::string> expanded = ZBExpandHostName(text, lookUp, ZBCursesActive());
        // The scheme is guessed from the text as typed, not from the completed name, and falls
        // back to http.
        if (expanded)
            text = std::string(guess_scheme(text).value_or("http://")) + *expanded;
        else if (!keepTyped)
            text = "file://localhost" + inWorkingDirectory(text);
        ZB_TRACE("Trying: '%s'\n", text);
    }
    // Without a trace log the traces go to the screen's terminal: give the user time to read them.
    if (ZBTracing() && !ZBTraceLog())
        ZBSleepMs(setting::alertsecs);
}

void ZBTypedTextToURL(std::string &text, std::string_view label, bool keepTyped)
{
    if (text.empty())
        return;
    ZBFillLocalFile(text, "file://localhost");
    if (equalsNoCase(text, "news:"))
        text += "*";
    else if (equalsNoCase(text, "snews:"))
        text += "/*";
    if (ZBURLType(text) == NOT_A_URL_TYPE) {
        ZB_TRACE("%s%s'%s' is not a URL\n", label, label.empty() ? "" : " ", text);
        ZBExpandHostForURL(text, keepTyped);
    }
    std::string absolute = HTParse(text, "", PARSE_ALL);
    // An empty parse result would wipe out the text, so it is ignored.
    if (!absolute.empty())
        text = absolute;
}

std::string ZBTypedTextToURL(std::string_view text, std::string_view label)
{
    std::string address(text);
    ZBTypedTextToURL(address, label, false);
    return address;
}
