// The pure side of the news client: addresses, group patterns, mail addresses and names in header texts, article
// chunks, the authorisation file and the article as it is sent.
#include "base/Ascii.h"
#include "base/HTString.h"
#include "base/Trace.h"
#include "base/ZBStrings.h"
#include "library/address/Authority.h"
#include "library/address/HTParse.h"
#include "library/protocols/news/HTNews.h"

#include <algorithm>

namespace {

bool isSecureKind(std::string_view address)
{
    return startsWithNoCase(address, "snews:") || startsWithNoCase(address, "snewspost:") ||
           startsWithNoCase(address, "snewsreply:");
}

/// The text after "scheme://host/" (empty when there is nothing after the host).
std::string_view afterHost(std::string_view address)
{
    size_t scheme = address.find("://");
    if (scheme == std::string_view::npos)
        return {};
    std::string_view rest = address.substr(scheme + 3);
    size_t slash = rest.find('/');
    return slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
}

} // namespace

namespace {

/// The text after the last '/', or after the last ':' when there is no '/'.
std::string_view afterLastSeparator(std::string_view address)
{
    size_t cut = address.rfind('/');
    if (cut == std::string_view::npos)
        cut = address.rfind(':');
    return cut == std::string_view::npos ? address : address.substr(cut + 1);
}

HTNewsRequest readingRequest(std::string_view selector)
{
    if (contains(selector, '@'))
        return HTNewsRequest::Article;
    if (contains(selector, '*') || selector.empty())
        return HTNewsRequest::GroupList;
    return HTNewsRequest::Group;
}

/// A secure address carried as the selector of a news gateway's address: the gateway is asked for the secure
/// server, whose host the page's links then name.
void applyGateway(HTNewsAddress &result, std::string_view inner, std::string_view currentHost)
{
    if (!isSecureKind(inner))
        return;
    // Host and port only: a user part would go to the gateway in the clear and into every link of the page.
    std::optional<Authority> authority = authorityOf(inner);
    std::string host = authority ? authority->hostAndPort() : HTParse(inner, "", PARSE_HOST);
    if (host.empty())
        host = std::string(currentHost);
    std::string target = "snews://" + host;
    if (target.size() > 251)
        target.resize(251);
    result.proxyCommand = "GET " + target;
    result.gatewayHost = host;
    result.linkBase = "snews://" + host + "/";
    if (result.request == HTNewsRequest::Post || result.request == HTNewsRequest::Reply)
        return;
    std::string_view selector = afterLastSeparator(inner);
    result.selector = selector.empty() ? "*" : std::string(selector);
    result.request = readingRequest(result.selector);
}

} // namespace

std::optional<HTNewsAddress> HTNews_parseAddress(std::string_view address, std::string_view defaultHost)
{
    HTNewsAddress result;
    result.secure = isSecureKind(address);
    result.host = HTParse(address, "", PARSE_HOST);
    std::string host = result.host.empty() ? std::string(defaultHost) : result.host;
    bool reading = address.starts_with("news:") || address.starts_with("nntp:");
    if (!reading) {
        static constexpr std::pair<std::string_view, HTNewsRequest> kinds[] = {
            {"snewspost:", HTNewsRequest::Post},
            {"snewsreply:", HTNewsRequest::Reply},
            {"newspost:", HTNewsRequest::Post},
            {"newsreply:", HTNewsRequest::Reply},
        };
        for (auto [word, kind] : kinds) {
            if (!contains(address, word))
                continue;
            result.request = kind;
            result.selector = std::string(afterLastSeparator(address));
            if (result.selector.empty())
                return std::nullopt;
            result.linkBase = std::string(result.secure ? "snews://" : "news://") + host + "/";
            result.connectAddress = result.linkBase;
            std::string_view inner = contains(address, "://") ? afterHost(address) : splitAt(address, ':').after;
            applyGateway(result, inner, host);
            return result;
        }
    }
    std::string_view selector;
    if (address.starts_with("news:") && !address.substr(5).starts_with('/')) {
        selector = address.substr(5);
        result.linkBase = "news:";
    } else {
        std::string_view scheme = address.starts_with("nntp:") ? "nntp://" : result.secure ? "snews://" : "news://";
        selector = afterHost(address);
        result.linkBase = std::string(scheme) + host + "/";
    }
    result.selector = selector.empty() ? "*" : std::string(selector);
    result.request = readingRequest(selector);
    // "news:" carries no host: the connect is given one in an address whose only use is to carry it.
    result.connectAddress = result.linkBase == "news:" ? "lose://" + host + "/" : result.linkBase;
    applyGateway(result, selector, host);
    return result;
}

HTNewsRange HTNews_parseRange(std::string_view selector)
{
    HTNewsRange range;
    auto [group, rest, found] = splitAt(selector, '/');
    range.group = std::string(group);
    if (rest.empty() || !isAsciiDigit(rest.front()))
        return range;
    std::string_view cursor = rest;
    std::optional<int64_t> first = takeInteger(cursor);
    if (!first || *first <= 0)
        return range;
    range.first = static_cast<int>(std::min<int64_t>(*first, 0x7fffffff));
    if (cursor.empty()) {
        range.last = range.first;
        return range;
    }
    if (!consumePrefix(cursor, "-"))
        return HTNewsRange{range.group};
    std::optional<int64_t> last = takeInteger(cursor);
    range.last = last ? static_cast<int>(std::min<int64_t>(*last, 0x7fffffff)) : 0;
    return range;
}

bool HTNews_groupMatches(std::string_view pattern, std::string_view name)
{
    if (pattern.size() > 1 && pattern.front() == '*')
        return endsWithNoCase(name, pattern.substr(1));
    if (pattern.size() > 1 && pattern.back() == '*')
        return startsWithNoCase(name, pattern.substr(0, pattern.size() - 1));
    return true;
}

std::string find_mail_address(std::string_view text)
{
    ZB_TRACE("Trying to find address in: %s\n", text);
    size_t open = text.rfind('<');
    if (open != std::string_view::npos) {
        size_t close = text.find('>', open);
        size_t at = text.rfind('@');
        if (close != std::string_view::npos && at != std::string_view::npos && at > open && at < close)
            return std::string(trimmed(text.substr(open + 1, close - open - 1)));
    }
    size_t closeParen = text.rfind(')');
    size_t openParen = text.rfind('(');
    size_t firstAt = text.find('@');
    if (closeParen != std::string_view::npos && openParen != std::string_view::npos && openParen < closeParen &&
        firstAt != std::string_view::npos && firstAt < closeParen)
        return std::string(trimmed(text.substr(0, openParen)));
    size_t at = text.rfind('@');
    if (at != std::string_view::npos && at > 0) {
        size_t start = text.find_last_of(" \t", at);
        start = start == std::string_view::npos ? 0 : start + 1;
        size_t end = text.find_first_of(" \t", at);
        return std::string(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    }
    std::string_view cursor = text;
    return std::string(takeWord(cursor));
}

std::string HTNews_findName(std::string_view text)
{
    size_t openParen = text.rfind('(');
    size_t closeParen = text.rfind(')');
    if (openParen != std::string_view::npos && closeParen != std::string_view::npos && openParen < closeParen)
        return std::string(trimmed(text.substr(openParen + 1, closeParen - openParen - 1)));
    std::string name(text);
    size_t open = name.rfind('<');
    size_t close = name.rfind('>');
    if (open != std::string::npos && close != std::string::npos && open < close)
        name.erase(open, close - open + 1);
    return std::string(trimmed(name));
}

HTNewsChunk HTNews_chunk(int first, int last, int requestedFirst, int requestedLast, int chunkSize, int maxChunk)
{
    HTNewsChunk chunk;
    chunk.start = std::max(first, requestedFirst);
    chunk.end = (requestedLast == 0 || requestedLast > last) ? last : requestedLast;
    if (chunk.start > chunk.end)
        return chunk;
    if (chunk.end - chunk.start >= maxChunk)
        chunk.start = chunk.end - chunkSize + 1;
    if (first < chunk.start) {
        chunk.beforeFrom = first < chunk.start - maxChunk ? chunk.start - chunkSize : first;
        chunk.beforeTo = chunk.start - 1;
    }
    if (chunk.end < last) {
        chunk.afterFrom = chunk.end + 1;
        chunk.afterTo = last == chunk.end + chunkSize ? -1 : chunk.end + chunkSize;
    }
    return chunk;
}

std::vector<HTNewsAuthInfo> HTNews_parseAuthFile(std::string_view text)
{
    std::vector<HTNewsAuthInfo> logins;
    while (!text.empty()) {
        std::string_view line = takeLine(text);
        std::vector<std::string_view> words = splitWords(line, " \t\r");
        if (words.size() < 3)
            continue;
        logins.push_back({std::string(words[0]), std::string(words[2]), std::string(words[1])});
    }
    return logins;
}

namespace {

/// A line of the header part that is sent: a letter first, and a space right after its first ':'.
bool isHeaderLine(std::string_view line)
{
    size_t colon = line.find(':');
    if (line.empty() || !isAsciiAlpha(line.front()) || colon == std::string_view::npos)
        return false;
    size_t space = line.find(' ');
    return space == colon + 1;
}

} // namespace

std::string HTNews_articleWireText(std::string_view article, std::string_view placeholderSender)
{
    std::string wire;
    bool inHeader = true, sawHeader = false, hasSender = false;
    auto send = [&wire](std::string_view line) {
        if (line.starts_with('.'))
            wire += '.';
        wire.append(line);
        wire += "\r\n";
    };
    while (!article.empty()) {
        std::string_view line = takeLine(article);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        if (!inHeader) {
            send(line);
            continue;
        }
        if (line.empty()) {
            if (!sawHeader)
                continue;
            if (!hasSender)
                send(std::string("From: ") + std::string(placeholderSender));
            send(line);
            inHeader = false;
        } else if (line.front() == ' ' || line.front() == '\t') {
            send(line);
        } else if (isHeaderLine(line)) {
            sawHeader = true;
            if (startsWithNoCase(line, "From:"))
                hasSender = true;
            send(line);
        }
    }
    wire += ".\r\n";
    return wire;
}
