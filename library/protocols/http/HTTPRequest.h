/// The text of one HTTP request: request line, header lines in their order, and the body of a POST. Built by pure
/// functions from what the client has gathered, so that the wire text and its trace come from one place.
#pragma once

#include "base/HeapString.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct HTPresentation;

/// Which kind of request goes on the wire.
enum class HTTPRequestKind {
    /// Method, target, version and header lines.
    Full,
    /// Method and target only: the fallback for old servers.
    Simple,
    /// CONNECT to a proxy for a tunnel.
    Connect,
};

/// Everything one request is made of; the client gathers it, `HTTP_buildRequest` writes it.
struct HTTPRequestInput {
    HTTPRequestKind kind = HTTPRequestKind::Full;
    /// "GET", "HEAD" or "POST".
    std::string_view method = "GET";
    /// The request target: a path and query, or, through a proxy, the full document address.
    std::string_view target;
    /// The host and port of a CONNECT.
    std::string_view connectHost;
    /// The Host value: host and port of the document's own address; none without a host.
    std::optional<std::string> host;
    bool http11 = false;
    /// Lines that come before the cookies and credentials (Accept, User-Agent and the like), without CR LF.
    std::vector<std::string> headers;
    /// The Referer value; none for no line.
    std::optional<std::string> referer;
    /// Cookie, Authorization and Proxy-Authorization lines in the order of the route, without CR LF.
    std::vector<std::string> credentials;
    /// The POST body and its type; none for no body.
    const HTByteString *postData = nullptr;
    std::string_view postContentType;
    bool post = false;
};

/// The request as sent, and the same with credentials masked and without a body, for the trace.
struct HTTPRequest {
    std::string wire;
    std::string trace;
};

/// Writes the request. Control characters and blanks in the target, the Host and the Referer are %-encoded.
HTTPRequest HTTP_buildRequest(const HTTPRequestInput &input);

/// The Accept lines for the presentations offered, in list order, each line kept under about 252 characters, then
/// the catch-all "*/*;q=0.01".
std::vector<std::string> HTTP_acceptLines(const std::vector<const HTPresentation *> &offered);
/// The names of `preferred_encoding` whose programs are configured, joined by ", "; empty for none.
std::string HTTP_acceptEncoding(int preferred, bool (*haveProgram)(int bit));
/// The Accept-Charset value of `preferred_charset`: lower-cased, one trailing ',' dropped, ISO-8859-1 and US-ASCII
/// added at a low quality when missing.
std::string HTTP_acceptCharset(std::string_view preferred);
/// The User-Agent value, or none for a text of blanks only.
std::optional<std::string> HTTP_userAgent(std::string_view configured);
/// The Referer for `value` (the referring address): an image-map page gives its own address without a fragment; the
/// user part of the host is dropped.
std::string HTTP_refererValue(std::string_view value);
/// The Cookie2 and Cookie lines for what the cookie jar gave.
std::vector<std::string> HTTP_cookieLines(std::string_view cookies);
/// %-encodes the bytes up to 32 and 127, which a request line or header value must not carry raw.
std::string HTTP_escapeControls(std::string_view text);
