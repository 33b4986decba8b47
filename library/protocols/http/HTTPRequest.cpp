// The text of a request.
#include "library/protocols/http/HTTPRequest.h"

#include "base/Ascii.h"
#include "base/HTString.h"
#include "base/Printf.h"
#include "library/address/Authority.h"
#include "library/address/HTParse.h"
#include "library/streams/HTFormat.h"

namespace {

constexpr std::string_view lineEnd = "\r\n";
/// An Accept line is ended before an item would take it past this length.
constexpr size_t acceptLineLimit = 252;

std::string acceptParameters(const HTPresentation &presentation)
{
    if (presentation.quality < 1) {
        if (presentation.maxbytes >= 1)
            return HTSprintf(";q=%4.3f;mxb=%lld", presentation.quality, presentation.maxbytes);
        return HTSprintf(";q=%4.3f", presentation.quality);
    }
    if (presentation.maxbytes > 0)
        return HTSprintf(";mxb=%lld", presentation.maxbytes);
    return "";
}

/// The header names whose values the trace never shows.
bool isSecretLine(std::string_view line)
{
    return startsWithNoCase(line, "Authorization:") || startsWithNoCase(line, "Proxy-Authorization:");
}

std::string maskedLine(std::string_view line)
{
    if (!isSecretLine(line))
        return std::string(line);
    return std::string(line.substr(0, line.find(':') + 1)) + " ********";
}

} // namespace

std::string HTTP_escapeControls(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (byteOf(c) <= ' ' || byteOf(c) == 127)
            out += HTSprintf("%%%02X", byteOf(c));
        else
            out += c;
    }
    return out;
}

std::vector<std::string> HTTP_acceptLines(const std::vector<const HTPresentation *> &offered)
{
    std::vector<std::string> lines;
    std::string line;
    for (const HTPresentation *presentation : offered) {
        std::string item = std::string(presentation->rep->name) + acceptParameters(*presentation);
        if (line.empty()) {
            line = "Accept: " + item;
        } else if (line.size() + 2 + item.size() > acceptLineLimit) {
            lines.push_back(std::move(line));
            line = "Accept: " + item;
        } else {
            line += ", " + item;
        }
    }
    line += line.empty() ? "Accept: */*;q=0.01" : ", */*;q=0.01";
    lines.push_back(std::move(line));
    return lines;
}

std::string HTTP_acceptEncoding(int preferred, bool (*haveProgram)(int bit))
{
    static constexpr struct {
        int bit;
        const char *name;
    } encodings[] = {{1, "gzip"}, {2, "deflate"}, {4, nullptr}, {8, "bzip2"}};
    std::string names;
    for (const auto &encoding : encodings) {
        if (!(preferred & encoding.bit) || !encoding.name || !haveProgram(encoding.bit))
            continue;
        if (!names.empty())
            names += ", ";
        names += encoding.name;
    }
    return names;
}

std::string HTTP_acceptCharset(std::string_view preferred)
{
    if (preferred.ends_with(','))
        preferred.remove_suffix(1);
    std::string value = asciiLower(preferred);
    if (value.find("iso-8859-1") == std::string::npos)
        value += ", iso-8859-1;q=0.01";
    if (value.find("us-ascii") == std::string::npos)
        value += ", us-ascii;q=0.01";
    return value;
}

std::optional<std::string> HTTP_userAgent(std::string_view configured)
{
    if (configured.find_first_not_of(' ') == std::string_view::npos)
        return std::nullopt;
    return std::string(configured.substr(0, 1521));
}

std::string HTTP_refererValue(std::string_view value)
{
    static constexpr std::string_view imageMap = "ZORBELIMGMAP:";
    if (startsWithNoCase(value, imageMap)) {
        value.remove_prefix(imageMap.size());
        value = value.substr(0, value.find('#'));
    }
    // The page's own address, without the credentials a user part may carry.
    std::string referer(value);
    HTURLParts parts = HTScanURL(value);
    if (parts.host) {
        if (std::optional<Authority> authority = parseAuthority(*parts.host); authority && authority->hasUser) {
            size_t start = static_cast<size_t>(parts.host->data() - value.data());
            size_t at = parts.host->rfind('@', parts.host->find_first_of("/?#"));
            referer.erase(start, at + 1);
        }
    }
    return HTTP_escapeControls(referer);
}

std::vector<std::string> HTTP_cookieLines(std::string_view cookies)
{
    std::vector<std::string> lines;
    if (!cookies.starts_with('$'))
        lines.emplace_back("Cookie2: $Version=\"1\"");
    if (!cookies.empty())
        lines.push_back("Cookie: " + std::string(cookies));
    return lines;
}

HTTPRequest HTTP_buildRequest(const HTTPRequestInput &input)
{
    HTTPRequest request;
    auto both = [&](std::string_view text) {
        request.wire += text;
        request.trace += text;
    };
    auto headerLine = [&](std::string_view line) {
        request.wire += line;
        request.wire += lineEnd;
        request.trace += maskedLine(line);
        request.trace += lineEnd;
    };
    std::string_view version = input.http11 ? "HTTP/1.1" : "HTTP/1.0";
    if (input.kind == HTTPRequestKind::Connect) {
        both(HTSprintf("CONNECT %s %s", HTTP_escapeControls(input.connectHost), version));
        both(lineEnd);
    } else {
        std::string target = HTTP_escapeControls(input.target);
        request.wire += HTSprintf("%s %s", input.method, target);
        // A query may carry what the user typed into a password field.
        request.trace += HTSprintf("%s %s", input.method, target.substr(0, target.find('?')));
        if (target.find('?') != std::string::npos)
            request.trace += "?...";
        if (input.kind == HTTPRequestKind::Full)
            both(HTSprintf(" %s", version));
        both(lineEnd);
    }
    if (input.kind != HTTPRequestKind::Simple) {
        if (input.host)
            headerLine("Host: " + HTTP_escapeControls(*input.host));
        if (input.http11)
            headerLine("Connection: close");
        for (const std::string &line : input.headers)
            headerLine(line);
        if (input.referer)
            headerLine("Referer: " + *input.referer);
        for (const std::string &line : input.credentials)
            headerLine(line);
    }
    if (input.post && input.kind != HTTPRequestKind::Connect) {
        size_t length = input.postData ? input.postData->size() : 0;
        both(HTSprintf("Content-type: %s", input.postContentType.empty() ? "lose" : input.postContentType));
        both(lineEnd);
        both(HTSprintf("Content-length: %d", static_cast<int64_t>(length)));
        both(lineEnd);
        both(lineEnd);
        if (input.postData)
            request.wire += *input.postData;
        request.trace += HTSprintf("[%d bytes of content]\n", static_cast<int64_t>(length));
    } else {
        both(lineEnd);
    }
    return request;
}
