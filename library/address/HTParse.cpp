/*
 * Splits addresses into parts, resolves one address against another and provides the path,
 * escaping, port and fragment helpers for that work. HTParse scans both addresses with HTScanURL,
 * writes scheme and host, picks or combines the path, adds the fragment, escapes blanks and
 * finally completes local file addresses. The scanned parts are views into the caller's text, so
 * that text must outlive them. The scan of the last base address is kept per thread, and the limit
 * on address length comes from the settings.
 */
#include "library/address/HTParse.h"

#include "base/Ascii.h"
#include "base/HTString.h"
#include "base/Trace.h"
#include "base/ZBStrings.h"
#include "library/address/Authority.h"
#include "library/address/Settings.h"
#include "library/host/Addresses.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <idn-free.h>
#include <idna.h>

namespace {

constexpr size_t npos = std::string_view::npos;

// Scanning

/// Schemes whose '#' belongs to the path even when the address has a host.
constexpr std::string_view fragmentInPathSchemes[] = {"nntp", "snews", "news", "data"};

bool isOneOf(std::string_view scheme, std::initializer_list<std::string_view> names)
{
    for (std::string_view name : names)
        if (equalsNoCase(scheme, name))
            return true;
    return false;
}

/// News, data and the program's own local addresses keep a '#' in their path.
bool keepsHashInPath(const HTURLParts &parts)
{
    // A cheap test on the first letter turns away most schemes, http among them, before any names
    // are compared.
    if (!parts.access || parts.access->empty() || !contains("znsdZNSD", parts.access->front()))
        return false;
    // Without a host, a scheme that begins with one of these letters keeps its '#', except
    // zorbelcgi. With a host, it must be one of the four listed schemes.
    if (!parts.host && !equalsNoCase(*parts.access, "zorbelcgi"))
        return true;
    for (std::string_view scheme : fragmentInPathSchemes)
        if (equalsNoCase(*parts.access, scheme))
            return true;
    return false;
}

// Writing the host

constexpr struct {
    std::string_view scheme;
    int port;
} defaultPorts[] = {
    {"http", 80},   {"https", 443},    {"gopher", 70},     {"ftp", 21},     {"wais", 210},      {"nntp", 119},
    {"news", 119},  {"newspost", 119}, {"newsreply", 119}, {"snews", 563},  {"snewspost", 563}, {"snewsreply", 563},
    {"finger", 79}, {"telnet", 23},    {"tn3270", 23},     {"rlogin", 513}, {"cso", 105},
};

/// The program's own schemes: its local programs and its internal pages.
bool isOwnScheme(std::string_view scheme) { return startsWithNoCase(scheme, "zorbel"); }

/// Decodes the %-escapes of a host name; nothing when one is malformed or stands for NUL.
std::optional<std::string> decodeHostName(std::string_view name)
{
    std::string decoded;
    for (size_t i = 0; i < name.size(); ++i) {
        if (name[i] != '%') {
            decoded += name[i];
            continue;
        }
        // A digit missing at the end of the name counts as -1, like one that is not hexadecimal,
        // so "a%4" is malformed. "%41" gives 4 * 16 + 1 = 65, the letter A.
        int high = i + 1 < name.size() ? hexValue(name[i + 1]) : -1;
        int low = i + 2 < name.size() ? hexValue(name[i + 2]) : -1;
        // NUL is refused because the decoded name is passed on as a C string, which would end
        // there.
        if (high < 0 || low < 0 || (high == 0 && low == 0))
            return std::nullopt;
        decoded += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return decoded;
}

/// An internationalised host name in its ASCII form; the name as it is when it needs none or cannot have one.
std::string asciiHostName(std::string_view name, std::string_view scheme)
{
    // A '%' makes the name count as not plain, since an escape may stand for a byte outside ASCII.
    bool plain = std::all_of(name.begin(), name.end(), [](char c) { return isAscii(byteOf(c)) && c != '%'; });
    if (plain || name.empty() || isOwnScheme(scheme))
        return std::string(name);
    std::optional<std::string> decoded = decodeHostName(name);
    if (!decoded) {
        ZB_TRACE("convert_to_idna: `%s' is malformed\n", name);
        return std::string(name);
    }
    char *converted = nullptr;
    int status = idna_to_ascii_8z(decoded->c_str(), &converted, IDNA_USE_STD3_ASCII_RULES);
    if (status != IDNA_SUCCESS) {
        ZB_TRACE("convert_to_idna: `%s': %s\n", *decoded, idna_strerror(static_cast<Idna_rc>(status)));
        // Failure gives back the name as it came, with its escapes, not the decoded form.
        return std::string(name);
    }
    // The library allocated the converted name, so it is copied first and then released with the
    // library's own function.
    std::string ascii = converted;
    idn_free(converted);
    return ascii;
}

/// The host part as it is written into an address: without the scheme's default port and a trailing dot, and with
/// its name in ASCII.
std::string normalisedHost(std::string_view hostPart, std::string_view scheme)
{
    // Most hosts are plain ASCII names without user, port, escapes or trailing dot, and are written as they are.
    auto plain = [](char c) {
        return isAscii(byteOf(c)) && c != ':' && c != '/' && c != '?' && c != '#' && c != '[' && c != ']' && c != '@' &&
               c != '%';
    };
    if (!hostPart.ends_with('.') && std::all_of(hostPart.begin(), hostPart.end(), plain))
        return std::string(hostPart);
    // The last '@' ends the user part, so an earlier one stays within it. The part keeps its '@'
    // and is written back unchanged.
    size_t at = hostPart.rfind('@');
    std::string_view user = at == npos ? std::string_view() : hostPart.substr(0, at + 1);
    std::string_view hostPort = hostPart.substr(user.size());

    std::string_view port;
    if (std::optional<HTPortAt> found = HTParsePort(hostPort)) {
        port = hostPort.substr(found->colon);
        hostPort = hostPort.substr(0, found->colon);
        if (found->port == HTDefaultPort(scheme))
            port = {};
    }
    if (hostPort.ends_with('.'))
        hostPort.remove_suffix(1);

    // Conversion stops at the first delimiter. A bracketed address such as "[::1]" starts with
    // one, so its name is empty and the text passes through unchanged.
    size_t nameEnd = std::min(findAnyOf(hostPort, ":/?#[]@"), hostPort.size());
    return std::string(user) + asciiHostName(hostPort.substr(0, nameEnd), scheme) +
           std::string(hostPort.substr(nameEnd)) + std::string(port);
}

// Combining paths

/// The related path with the given relative one in place of its last segment, parameters or query.
std::string combinePaths(std::string_view related, std::string_view relative)
{
    std::string path;
    path.reserve(1 + related.size() + relative.size());
    path += '/';
    path += related;
    // A '/' inside the query must not be taken for the end of a path segment. For "a/b?x=1/2" and
    // "c" the query starts at 4, the last '/' before it is at 2, and the result is "/a/c".
    size_t query = path.find('?');
    size_t cut;
    if (relative.starts_with(';'))
        cut = path.find(';');
    else if (relative.starts_with('?'))
        cut = query;
    else
        cut = path.rfind('/', query) + 1;
    // When the base has no ';' or '?' to cut at, the position is npos; the limit keeps the whole
    // path and the new part is simply added.
    path.resize(std::min(cut, path.size()));
    path += relative;
    HTSimplifyPathGuarded(path);
    // Simplifying can remove everything: "a/b" with ".." gives "/a/..", which shrinks to nothing
    // and stands for the root.
    if (path.empty())
        path = "/";
    return path;
}

/// Addresses whose spaces and control characters stay as typed: those of the program's local programs and of most of
/// its internal pages.
constexpr std::string_view ownSpacedPrefixes[] = {
    "zorbelcgi:",         "zorbelexec:",   "zorbelprog:",     "ZORBELCACHE:",    "ZORBELCFG:",
    "ZORBELCOMPILEOPTS:", "ZORBELCOOKIE:", "ZORBELDIRED:",    "ZORBELDOWNLOAD:", "ZORBELHIST:",
    "ZORBELIMGMAP:",      "ZORBELKEYMAP:", "ZORBELMESSAGES:", "ZORBELOPTIONS:",  "ZORBELPRINT:",
};

/// A space, or a control character other than NUL: from 1 to 32, or 127.
bool needsEscaping(char c) { return static_cast<unsigned>(byteOf(c)) - 1u < 32u || c == 0x7F; }

/// Whether any byte needs escaping. Eight bytes are looked at together for any below 33 or equal to 127; where one is,
/// the rest is looked at byte by byte.
bool anyNeedsEscaping(std::string_view text)
{
    constexpr uint64_t ones = 0x0101010101010101, highBits = ones * 0x80;
    size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        uint64_t bytes;
        // Copying the bytes avoids reading a 64-bit value from an address that may not be aligned
        // for it.
        std::memcpy(&bytes, text.data() + i, 8);
        // The exclusive or turns a byte of 127 into 0, so the second half of the test below looks
        // for a zero byte.
        uint64_t delete_ = bytes ^ (ones * 0x7F);
        // Masking with ~bytes rules out bytes from 128 up, whose high bit is set already. A NUL
        // also stops the loop, since it is below 33, but needsEscaping then passes over it in the
        // rest.
        if (((bytes - ones * 33) & ~bytes & highBits) || ((delete_ - ones) & ~delete_ & highBits))
            break;
    }
    return std::any_of(text.begin() + static_cast<std::ptrdiff_t>(i), text.end(), needsEscaping);
}

/// Spaces and control characters of the path and fragment become escapes, except in addresses that keep them.
void escapeSpaces(std::string &result, size_t pathStart)
{
    if (!anyNeedsEscaping(result))
        return;
    constexpr int unknownScheme = 1;
    if (ZBURLTypeOf(result) == unknownScheme) {
        ZB_TRACE("HTParse:      ignore:`%s'\n", result);
    } else if (std::any_of(std::begin(ownSpacedPrefixes), std::end(ownSpacedPrefixes),
                           [&](std::string_view prefix) { return startsWithNoCase(result, prefix); })) {
        ZB_TRACE("HTParse:      spaces:`%s'\n", result);
    } else {
        pathStart = std::min(pathStart, result.size());
        // Whatever was written before pathStart, the scheme and host, is carried over as it is.
        result = result.substr(0, pathStart) + HTEscapeControls(std::string_view(result).substr(pathStart), true);
        ZB_TRACE("HTParse:      encode:`%s'\n", result);
    }
}

/// The parts of one address, with room for the texts that combining makes.
struct Parts {
    HTURLParts parts;
    // Backs the path made by queryToPath. After that call parts.absolute points into this string,
    // so the object must stay where it is and the string must not change.
    std::string queryPath;

    /// A query after a host becomes the path.
    void queryToPath()
    {
        queryPath = "?" + std::string(*parts.query);
        parts.absolute = queryPath;
        parts.query.reset();
    }
};

std::string workingDirectory()
{
    // The error code form does not throw. On failure "." is returned, which ZBFillLocalFile puts
    // after a '/'.
    std::error_code error;
    std::filesystem::path directory = std::filesystem::current_path(error);
    return error ? "." : directory.string();
}

/// The parts of the address that others are resolved against. The links of a page all come with the same one, so the
/// last is remembered, by the places of its parts rather than by views, and scanned again only when it changes.
HTURLParts scanRelated(std::string_view related)
{
    using Member = std::optional<std::string_view> HTURLParts::*;
    static constexpr Member members[] = {&HTURLParts::access,   &HTURLParts::host,  &HTURLParts::absolute,
                                         &HTURLParts::relative, &HTURLParts::query, &HTURLParts::fragment};
    struct Place {
        size_t start, length;
    };
    struct Remembered {
        std::string address;
        std::optional<Place> places[std::size(members)];
    };
    // One entry per thread, so no lock is needed.
    thread_local std::optional<Remembered> last;
    if (!last || last->address != related) {
        // Positions are stored because the next caller may hold the same address in other memory.
        // A hit is rebuilt on the text passed in, so the views last as long as that text.
        HTURLParts parts = HTScanURL(related);
        // Starts a fresh entry, so parts that the new address lacks do not keep the places of the
        // old one.
        last.emplace();
        last->address = std::string(related);
        for (size_t i = 0; i < std::size(members); ++i)
            if (const std::optional<std::string_view> &part = parts.*members[i])
                last->places[i] = Place{static_cast<size_t>(part->data() - related.data()), part->size()};
    }
    HTURLParts parts;
    for (size_t i = 0; i < std::size(members); ++i)
        if (last->places[i])
            parts.*members[i] = related.substr(last->places[i]->start, last->places[i]->length);
    return parts;
}

std::string_view wantedWords(int wanted, int bit, std::string_view word) { return wanted & bit ? word : ""; }

// The whole path includes the strict path and the query, so it overrides them, and asking for both
// of these is the same as asking for the whole. After this cutPath sees at most one of the two
// narrower bits.
int normalisedWanted(int wanted)
{
    if (wanted & PARSE_PATH)
        return wanted & ~(PARSE_STRICTPATH | PARSE_QUERY);
    if ((wanted & PARSE_STRICTPATH) && (wanted & PARSE_QUERY))
        return (wanted | PARSE_PATH) & ~(PARSE_STRICTPATH | PARSE_QUERY);
    return wanted;
}

/// Writes the path of step by step inheritance, and says which case applied.
std::string inheritedPath(std::string_view aName, Parts &given, Parts &related, std::string_view scheme,
                          std::string_view written, bool punctuation)
{
    HTURLParts &g = given.parts;
    HTURLParts &r = related.parts;
    if (g.relative && !g.absolute &&
        (isOneOf(scheme, {"snews", "nntp"}) ||
         (equalsNoCase(scheme, "news") && startsWithNoCase(written, "news://")))) {
        g.absolute = g.relative;
        g.relative.reset();
    }
    // The order of the cases is the rule of inheritance: the address's own full path, then the
    // base's path with the relative one worked in, then either relative path by itself.
    if (g.absolute) {
        ZB_TRACE("HTParse: (ABS)\n");
        return (punctuation ? "/" : "") + std::string(*g.absolute);
    }
    if (r.absolute) {
        ZB_TRACE("HTParse: (Related-ABS)\n");
        return g.relative ? combinePaths(*r.absolute, *g.relative) : "/" + std::string(*r.absolute);
    }
    if (g.relative) {
        ZB_TRACE("HTParse: (REL)\n");
        return std::string(*g.relative);
    }
    if (r.relative) {
        ZB_TRACE("HTParse: (Related-REL)\n");
        return std::string(*r.relative);
    }
    ZB_TRACE("HTParse: (No inheritance)\n");
    // With nothing to inherit, the program's own addresses get no path, a bare "news:" gets "*"
    // and the others get "/".
    bool programAddress = startsWithNoCase(aName, "zorbelcgi:") || startsWithNoCase(aName, "zorbelexec:") ||
                          startsWithNoCase(aName, "zorbelprog:");
    if (programAddress)
        return "";
    return std::string(written) == "news:" ? "*" : "/";
}

std::string cutPath(std::string path, int wanted)
{
    // With no query, the strict path is the whole text and the query is empty. A query that is
    // found keeps its '?'.
    size_t query = path.find('?');
    if (wanted & PARSE_STRICTPATH)
        return path.substr(0, query);
    if (wanted & PARSE_QUERY)
        return query == npos ? "" : path.substr(query);
    return path;
}

} // namespace

HTURLParts HTScanURL(std::string_view address)
{
    HTURLParts parts;
    std::string_view rest = address;
    // A colon ends a scheme only when it comes before any '#', '/', ';' or '?', so "a/b:c" has no
    // scheme and is a relative path.
    size_t colon = findAnyOf(rest, ":#/;?");
    if (colon != npos && rest[colon] == ':') {
        parts.access = rest.substr(0, colon);
        rest.remove_prefix(colon + 1);
        if (rest.empty())
            return parts;
    }
    // The fragment is split off before the host and path are looked for, so their delimiters are
    // not searched for in it.
    Split hash = splitAt(rest, '#');
    if (hash.found)
        parts.fragment = hash.after;
    rest = hash.before;

    if (rest.starts_with("//")) {
        rest.remove_prefix(2);
        size_t end = findAnyOf(rest, "/?");
        parts.host = rest.substr(0, end);
        if (end != npos && rest[end] == '/')
            parts.absolute = rest.substr(end + 1);
        else if (end != npos)
            parts.query = rest.substr(end + 1);
    } else if (rest.starts_with('/')) {
        parts.absolute = rest.substr(1);
    } else if (!rest.empty()) {
        parts.relative = rest;
    }

    if (parts.fragment && keepsHashInPath(parts)) {
        // For "news:a#b" the path "a" grows to "a#b" and the fragment goes. An address with a host
        // but no path has nothing to extend and keeps its fragment.
        std::optional<std::string_view> &path = parts.absolute ? parts.absolute : parts.relative;
        if (path) {
            // The fragment ends the address, so the path runs on to its end.
            path = std::string_view(path->data(), address.data() + address.size() - path->data());
            parts.fragment.reset();
        }
    }
    return parts;
}

bool HTParseFits(std::string_view aName, std::string_view relatedName)
{
    // Escaping turns one byte into three characters, hence the factor. Lengths of 10 and 20 need 3
    // * 30 + 166 = 256. The 64-bit sum avoids overflow, and a negative limit counts as 0, so
    // nothing fits.
    uint64_t needed = 3 * (uint64_t(aName.size()) + relatedName.size()) + 166;
    return needed <= uint64_t(std::max(setting::max_uri_size, 0));
}

std::string HTParse(std::string_view aName, std::string_view relatedName, int wanted)
{
    ZB_TRACE("HTParse: aName:`%s'\n", aName);
    ZB_TRACE("   relatedName:`%s'\n", relatedName);
    ZB_TRACE("   want:%s%s%s%s%s%s%s\n", wantedWords(wanted, PARSE_PUNCTUATION, " punc"),
             wantedWords(wanted, PARSE_ANCHOR, " anchor"), wantedWords(wanted, PARSE_PATH, " path"),
             wantedWords(wanted, PARSE_HOST, " host"), wantedWords(wanted, PARSE_ACCESS, " access"),
             wantedWords(wanted, PARSE_STRICTPATH, " PATH"), wantedWords(wanted, PARSE_QUERY, " QUERY"));
    // Text after a NUL is no part of an address.
    aName = aName.substr(0, aName.find('\0'));
    relatedName = relatedName.substr(0, relatedName.find('\0'));
    wanted = normalisedWanted(wanted);
    bool punctuation = wanted & PARSE_PUNCTUATION;

    if (!HTParseFits(aName, relatedName))
        return "";

    Parts given{HTScanURL(aName)};
    Parts related;
    HTURLParts &g = given.parts;
    HTURLParts &r = related.parts;
    // An address with scheme, host and path of its own takes nothing from the base, so the base is
    // not scanned.
    if (!(g.access && g.host && g.absolute) && !relatedName.empty())
        r = scanRelated(relatedName);

    if (g.access && g.host && !g.absolute && !g.relative &&
        (*g.access == "http" || *g.access == "https" || *g.access == "ftp"))
        g.absolute = "";
    // A base with another scheme lends neither host nor path.
    if (g.access && r.access && *g.access != *r.access)
        r = {.access = r.access};
    std::string_view scheme = g.access ? *g.access : r.access.value_or("");

    std::string result;
    // Room for the usual address at once: its parts are added one after another.
    result.reserve(aName.size() + relatedName.size() + 16);
    if ((wanted & PARSE_ACCESS) && (g.access || r.access)) {
        result += scheme;
        if (punctuation)
            result += ':';
    }
    std::optional<std::string_view> host = g.host ? g.host : r.host;
    if ((wanted & PARSE_HOST) && host) {
        if (punctuation)
            result += "//";
        result += normalisedHost(*host, scheme);
    }
    // The path is not written yet, so blanks disappear from the scheme and host alone. The start
    // of the path is measured after this, because the text may have become shorter.
    if (std::any_of(result.begin(), result.end(), [](char c) { return isAsciiSpace(c); }))
        result = ZBRemoveBlanks(result);

    if (g.query)
        given.queryToPath();
    if (r.query && !r.absolute)
        related.queryToPath();
    if (g.host && r.host && *g.host != *r.host) {
        r.absolute.reset();
        r.relative.reset();
        r.fragment.reset();
    }

    // A base with a host and no path stands for its root.
    if (r.host && !r.absolute && !r.relative)
        r.absolute = "";

    size_t pathStart = result.size();
    if (wanted & (PARSE_PATH | PARSE_STRICTPATH | PARSE_QUERY))
        result += cutPath(inheritedPath(aName, given, related, scheme, result, punctuation), wanted);

    // The fragment is taken from the given address alone; that of the base is not inherited.
    if ((wanted & PARSE_ANCHOR) && g.fragment && !g.fragment->empty()) {
        if (punctuation)
            result += '#';
        result += *g.fragment;
    }
    escapeSpaces(result, pathStart);
    ZB_TRACE("HTParse:      result:`%s'\n", result);

    constexpr int wholeAddress = PARSE_PUNCTUATION | PARSE_PATH | PARSE_HOST | PARSE_ACCESS;
    if (!relatedName.empty() && (wanted & wholeAddress) == wholeAddress) {
        // Completing a local file address makes sense for a whole address, so it is done when all
        // four parts were asked for and there is a base.
        ZBFillLocalFile(result, relatedName);
        ZB_TRACE("pass ZBFillLocalFile:`%s'\n", result);
    }
    return result;
}

// Paths

namespace {

/// Where the segment that ends before the '/' at `slash` begins (at its own '/'), or npos.
size_t previousSlash(std::string_view path, size_t slash) { return slash == 0 ? npos : path.rfind('/', slash - 1); }

bool isDotDotAt(std::string_view path, size_t slash)
{
    // The dots must end the segment, so a name such as "..x" does not match.
    return path.substr(slash, 3) == "/.." && (slash + 3 == path.size() || contains("/?", path[slash + 3]));
}

/// Removes a ".." segment that stands directly before the query, with the segment before it but not that segment's
/// '/'.
void removeDotDotBeforeQuery(std::string &path, size_t query)
{
    if (path.size() < 5 || query < 3 || path.compare(query - 3, 3, "/..") != 0)
        return;
    // In "/a/..?q" the query is at 5, the slash at 2 and the one before it at 0; erasing four
    // characters from 1 leaves "/?q".
    size_t slash = query - 3;
    size_t before = previousSlash(path, slash);
    if (before == npos)
        return;
    std::string_view segment = std::string_view(path).substr(before + 1, slash - before - 1);
    bool afterSchemeSlashes = slash >= 2 && path[slash - 1] == '/' && path[slash - 2] == ':';
    if (segment == ".." || segment == "." || afterSchemeSlashes)
        return;
    path.erase(before + 1, query - before - 1);
}

} // namespace

void HTSimplifyPath(std::string &path)
{
    // Every step below removes a "." or ".." segment: a path without "/." has none. Dots are fewer than slashes.
    if (path.size() < 3)
        return;
    bool dotSegment = false;
    for (size_t dot = path.find('.', 1); dot != npos && !dotSegment; dot = path.find('.', dot + 1))
        dotSegment = path[dot - 1] == '/';
    if (!dotSegment)
        return;
    // The walk stops at the query, whose dots and slashes are left alone.
    size_t i = 2;
    while (i < path.size() && path[i] != '?') {
        if (path[i] != '/') {
            ++i;
            continue;
        }
        std::string_view after = std::string_view(path).substr(i + 1);
        if (after.starts_with("./")) {
            // The index stays where it is, so that the '/' now standing there is examined in turn:
            // "/a/./b" becomes "/a/b".
            path.erase(i, 2);
        } else if (after == "." || after.starts_with(".?")) {
            path.erase(i + 1, 1);
        } else if (isDotDotAt(path, i)) {
            size_t before = previousSlash(path, i);
            bool removable = before != npos && std::string_view(path).substr(before, i - before) != "/.." &&
                             !(before >= 3 && path[before - 1] == '/');
            if (!removable) {
                ++i;
                continue;
            }
            path.erase(before, i + 3 - before);
            // Going back to the earlier '/' lets a following ".." remove the next segment up:
            // "/a/b/../../c" becomes "/a/../c" and then "/c".
            i = before;
        } else {
            ++i;
        }
    }
    if (i < path.size() && path[i] == '?') {
        if (i >= 2 && path[i - 1] == '.' && path[i - 2] == '/')
            path.erase(i - 1, 1);
        else
            removeDotDotBeforeQuery(path, i);
    }
}

void HTSimplifyPathGuarded(std::string &path)
{
    // The walk in HTSimplifyPath begins at the third character, so it would run past a '?' in the
    // first two and treat the query as path.
    if (path.size() > 1 && path.substr(0, 3).find('?') == npos)
        HTSimplifyPath(path);
}

std::string HTRelative(std::string_view aName, std::string_view relatedName)
{
    size_t lastColon = npos;
    size_t lastSlash = npos;
    size_t thirdSlash = npos;
    int slashes = 0;
    size_t common = 0;
    for (; common < aName.size() && common < relatedName.size() && aName[common] == relatedName[common]; ++common) {
        if (aName[common] == ':')
            lastColon = common;
        if (aName[common] == '/') {
            lastSlash = common;
            if (++slashes == 3)
                thirdSlash = common;
        }
    }
    std::string result;
    // Without a common colon the schemes differ, and the address is kept whole.
    if (lastColon == npos) {
        result = aName;
    } else if (slashes <= 2) {
        // The scheme matches but the host does not, so the result starts at "//".
        result = aName.substr(lastColon + 1);
    } else if (slashes == 3) {
        // Just the host is shared, so the result is the path from its leading '/'.
        result = aName.substr(thirdSlash);
    } else {
        std::string_view rest = relatedName.substr(common);
        rest = rest.substr(0, rest.find('#'));
        for (char c : rest)
            if (c == '/')
                result += "../";
        result += aName.substr(lastSlash + 1);
    }
    ZB_TRACE("HTparse: `%s' expressed relative to\n   `%s' is\n   `%s'.\n", aName, relatedName, result);
    return result;
}

// Escaping

namespace {

/// For each character from 32 to 127, the masks that leave it as it is.
constexpr std::array<unsigned char, 96> safeClasses = [] {
    // Worked out at compile time. Characters that get no bits, '%' among them, are escaped under
    // every mask.
    std::array<unsigned char, 96> classes{};
    for (int c = 32; c < 128; ++c) {
        int bits = 0;
        if (isAsciiAlnum(c) || contains("*-.@_", static_cast<char>(c)))
            bits = URL_SAFE_WORD | URL_SAFE_PLUS | URL_SAFE_PATH;
        else if (c == '+')
            bits = URL_SAFE_PLUS | URL_SAFE_PATH;
        else if (c == '/')
            bits = URL_SAFE_PATH;
        classes[c - 32] = static_cast<unsigned char>(bits);
    }
    return classes;
}();

bool isSafe(char c, int mask)
{
    unsigned char byte = byteOf(c);
    // The range is tested before the table is read, as it has entries for 32 to 127 alone; bytes
    // from 128 up are thus not kept.
    return byte >= 32 && byte < 128 && (safeClasses[byte - 32] & mask);
}

/// Decodes the escapes whose byte `wanted` accepts.
template <class Wanted> std::string unescapeWhere(std::string_view text, Wanted wanted)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // A '%' without two hexadecimal digits after it is copied as it stands. Decoded bytes are
        // not looked at again, so "%2541" gives "%41".
        if (text[i] == '%' && i + 2 < text.size() && isAsciiHex(text[i + 1]) && isAsciiHex(text[i + 2])) {
            char byte = static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
            if (wanted(byte)) {
                out += byte;
                i += 2;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

} // namespace

std::string HTEscape(std::string_view text, int mask)
{
    return ZBPercentEscaped(text, [mask](char c) { return !isSafe(c, mask); });
}

std::string HTEscapePlus(std::string_view text, int mask)
{
    std::string out;
    for (char c : text) {
        // A space becomes '+' whatever the mask. A '+' in the text is escaped under URL_SAFE_WORD
        // but stays under the other two masks.
        if (c == ' ')
            out += '+';
        else if (isSafe(c, mask))
            out += c;
        else
            ZBAppendPercentEscape(out, c);
    }
    return out;
}

std::string HTEscapeUnsafe(std::string_view text)
{
    // A '%' is left alone, so escapes already in the text are not escaped twice.
    return ZBPercentEscaped(text, [](char c) { return byteOf(c) <= 32 || byteOf(c) >= 127; });
}

std::string HTEscapeControls(std::string_view text, bool spaces)
{
    return ZBPercentEscaped(
        text, [spaces](char c) { return (c == ' ' && spaces) || (c != '\0' && isAsciiControl(byteOf(c))); });
}

std::string HTUnEscape(std::string_view text)
{
    return unescapeWhere(text, [](char) { return true; });
}

std::string HTUnEscapeSome(std::string_view text, std::string_view set)
{
    // NUL stays escaped even if the set were to contain it.
    return unescapeWhere(text, [set](char c) { return c != '\0' && contains(set, c); });
}

std::optional<HTPortAt> HTParsePort(std::string_view host)
{
    // Colons inside brackets belong to the address, so "[::1]:80" gives colon 5 and port 80. A
    // user part is not recognised here, and "me:1@h" would give port 1, so normalisedHost cuts it
    // off first.
    int depth = 0;
    for (size_t i = 0; i < host.size(); ++i) {
        if (host[i] == '[')
            ++depth;
        else if (host[i] == ']')
            --depth;
        else if (host[i] == ':' && depth == 0 && i + 1 < host.size() && isAsciiDigit(host[i + 1])) {
            std::optional<int64_t> port = parseDigits(host.substr(i + 1));
            if (port) {
                // A larger number is limited to what an int can hold before it is converted.
                int value = static_cast<int>(std::min<int64_t>(*port, INT32_MAX));
                ZB_TRACE("HTParsePort %d\n", value);
                return HTPortAt{i, value};
            }
        }
    }
    return std::nullopt;
}

std::string_view HTTrimWhitespace(std::string_view text)
{
    constexpr std::string_view blanks = " \t\n";
    size_t first = text.find_first_not_of(blanks);
    // Blank text gives an empty view at its end, which still points into the caller's text.
    if (first == npos)
        return text.substr(text.size());
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

std::string_view HTFindFragment(std::string_view address)
{
    std::string_view none = address.substr(address.size());
    size_t hash = address.find('#');
    if (hash == npos || address.size() + 1 > size_t(std::max(setting::max_uri_size, 0)))
        return none;
    // Without a scheme before it, the first '#' begins the fragment: only a scheme keeps one in the path.
    if (address.find(':') > hash)
        return address.substr(hash + 1);
    // A '#' after a colon may belong to the path, so the full scan decides.
    HTURLParts parts = HTScanURL(address);
    return parts.fragment ? *parts.fragment : none;
}

int HTDefaultPort(std::string_view scheme)
{
    // Names are compared exactly, so the scheme must be in lower case. An unknown scheme gives 0.
    for (auto [name, port] : defaultPorts)
        if (scheme == name)
            return port;
    return 0;
}

// Returns whether the text was changed. Text without special characters is left as it is, even
// when quotes are asked for.
bool HTMake822Word(std::string &text, bool quoted)
{
    if (text.empty()) {
        text = quoted ? "\"\"" : "";
        return quoted;
    }
    auto needsQuoting = [](char c) {
        unsigned char byte = byteOf(c);
        return byte < 32 || byte >= 127 || contains(" \"(),.:;<>@[]", c);
    };
    if (std::none_of(text.begin(), text.end(), needsQuoting))
        return false;
    std::string word;
    word.reserve(2 * text.size() + 3);
    if (quoted)
        word += '"';
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        unsigned char byte = byteOf(c);
        if (c == '\n') {
            // The space after an escaped line end makes the next line a continuation.
            word += "\\\n ";
        } else if (c == '\r') {
            word += "\\\r";
            // In a CR LF pair the line feed adds the space, so the carriage return adds one only
            // when it stands alone.
            if (i + 1 >= text.size() || text[i + 1] != '\n')
                word += ' ';
        } else if (c == '"' || c == '\\' || byte == 127 || (byte < 32 && c != '\t') || (byte >= 128 && byte < 160)) {
            // With quotes, a"b becomes "a\"b". Characters such as '(' or a tab call for quoting
            // but need no backslash.
            word += '\\';
            word += c;
        } else {
            word += c;
        }
    }
    if (quoted)
        word += '"';
    text = std::move(word);
    return true;
}

void ZBFillLocalFile(std::string &address, std::string_view base)
{
    if (address.empty())
        return;
    if ((address == "//" || address.starts_with("///")) && startsWithNoCase(base, "file:"))
        address.insert(0, "file:");
    if (startsWithNoCase(address, "file:")) {
        if (address.size() == 5)
            address += "//localhost";
        else if (equalsNoCase(address, "file://"))
            address += "localhost";
        else if (startsWithNoCase(address, "file:///"))
            address = "file://localhost" + address.substr(7);
        else if (address[5] == '/' && address[6] != '/')
            address = "file://localhost" + address.substr(5);
    }
    // An address that still has no path stands for the working directory.
    if (address == "file://localhost") {
        std::string directory = workingDirectory();
        // A '%' or '#' in a directory name would be read as an escape or a fragment. The path mask
        // keeps the slashes.
        if (directory.find_first_of("%#") != npos)
            directory = HTEscape(directory, URL_SAFE_PATH);
        if (!directory.starts_with('/'))
            address += '/';
        address += directory;
    }
}
