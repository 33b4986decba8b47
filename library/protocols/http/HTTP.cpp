// The load function of http and https: connections, the status line and what it leads to.
#include "library/protocols/http/HTTP.h"

#include "base/Ascii.h"
#include "base/BuildConfig.h"
#include "base/HTString.h"
#include "base/Trace.h"
#include "base/Translate.h"
#include "library/Settings.h"
#include "library/access/HTAABrow.h"
#include "library/access/HTAAUtil.h"
#include "library/access/HTAccess.h"
#include "library/address/Authority.h"
#include "library/address/HTAnchor.h"
#include "library/address/HTParse.h"
#include "library/host/Host.h"
#include "library/host/Requests.h"
#include "library/net/Connection.h"
#include "library/net/HTTLS.h"
#include "library/protocols/file/HTFile.h"
#include "library/protocols/http/HTTPRequest.h"
#include "library/protocols/news/HTNews.h"
#include "library/streams/HTFileTypes.h"
#include "library/streams/HTPump.h"
#include "library/streams/LoadState.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

/// The status of a load given no address.
constexpr HTLoadStatus emptyAddress = HTLoadStatusOf(-2);
constexpr size_t initialReplyBuffer = 1536;
/// A first line longer than this without a line end starts a simple reply.
constexpr size_t longestStatusLine = 99;
/// A proxy's answer to CONNECT that runs longer than this without its empty line is refused.
constexpr size_t longestProxyAnswer = 65536;

bool isResetError(int error) { return error == ENOTCONN || error == ECONNRESET || error == EPIPE; }

bool haveProgramFor(int bit)
{
    switch (bit) {
    case 1: return HTGetProgramPath(ppGZIP) != nullptr;
    case 2: return HTGetProgramPath(ppINFLATE) != nullptr;
    case 4: return HTGetProgramPath(ppCOMPRESS) != nullptr;
    case 8: return HTGetProgramPath(ppBZIP2) != nullptr;
    default: return false;
    }
}

/// The port of an authority: the written one, else that of the address's scheme.
int portFor(const Authority &authority, std::string_view address)
{
    return authority.portOr(address.starts_with("https") ? 443 : 80);
}

std::string pathOf(std::string_view address) { return HTParse(address, "", PARSE_PATH | PARSE_PUNCTUATION); }

/// The status line as messages show it: a CR before the LF already became a blank; trailing blanks go.
std::string shownLine(std::string_view line)
{
    while (!line.empty() && (line.back() == ' ' || line.back() == '\r' || line.back() == '\n'))
        line.remove_suffix(1);
    return std::string(line);
}

/// The address without the credentials of a user part, for files and messages.
std::string withoutUserPart(std::string_view address)
{
    std::string text(address);
    HTURLParts parts = HTScanURL(address);
    if (parts.host) {
        if (size_t at = parts.host->rfind('@'); at != std::string_view::npos)
            text.erase(static_cast<size_t>(parts.host->data() - address.data()), at + 1);
    }
    return text;
}

/// What the next step of a load is.
enum class Next {
    /// Open a new connection and send the request again.
    Reconnect,
    /// Go on over the same connection: a tunnel was opened.
    SameConnection,
    Done,
};

/// One load: what it knows and has decided, kept together while connections come and go.
class HTTPLoad {
public:
    HTTPLoad(std::string_view address, HTParentAnchor *anchor, HTFormat format_out, HTStreamPtr sink,
             LoadRequest &request, LoadOutcome &outcome)
        : given_(address), address_(address), anchor_(anchor), formatOut_(format_out), sink_(std::move(sink)),
          request_(request), outcome_(outcome)
    {
        head_ = anchor_ && anchor_->head_request;
        post_ = anchor_ && anchor_->post_data && !head_;
    }

    HTLoadStatus run();
    int status() const { return status_; }
    void end()
    {
        connection_.close();
        HTStream_abort(sink_);
    }

private:
    using Handler = Next (HTTPLoad::*)();
    struct Row {
        HTTPAction action;
        Handler handler;
    };
    static const Row actions[];

    void detectTunnel();
    bool connect();
    Next exchange();
    Next startTLS();
    std::optional<HTTPRequest> buildRequest();
    bool credentialLines(std::vector<std::string> &lines);
    bool addAuthorization(std::vector<std::string> &lines, const Authority &authority, int port,
                          std::string_view document, bool proxy);
    void addCookies(std::vector<std::string> &lines, std::string_view address);
    Next send();
    Next readStatusLine();
    Next judge();
    Next retrySimple(std::string_view trace);
    Next done(HTLoadStatus status)
    {
        result_ = status;
        return Next::Done;
    }
    Next closeWith(HTLoadStatus status)
    {
        connection_.close();
        return done(status);
    }
    void writeErrorFile();
    std::string_view method() const { return connectMode_ ? "CONNECT" : head_ ? "HEAD" : post_ ? "POST" : "GET"; }

    // What the status decides.
    Next informational();
    Next success();
    Next noContent();
    Next resetContent();
    Next partialContent();
    Next redirect();
    Next otherRedirection();
    Next notModified();
    Next unauthorized();
    Next proxyUnauthorized();
    Next requestTimeout();
    Next error();
    Next unknown();
    Next tunnel();

    Next showAsText();
    Next passBodyOn();
    Next transfer(HTFormat format_in, std::string_view data);
    Next afterRedirection(HTLoadStatus pumped);
    Next resetBeforeBody(HTStreamPtr &stream, bool sinkGiven);
    Next alertAndShow();
    void presentDownloads()
    {
        if (!setting::ZBDumpMode && formatOut_ == WWW_DOWNLOAD())
            formatOut_ = WWW_PRESENT();
    }

    std::string_view given_;
    std::string address_;
    HTParentAnchor *anchor_;
    HTFormat formatOut_;
    HTStreamPtr sink_;
    LoadRequest &request_;
    LoadOutcome &outcome_;
    Connection connection_;

    bool head_ = false;
    bool post_ = false;
    bool connectMode_ = false;
    std::string connectAddress_;
    std::string connectHost_;
    bool tunnel_ = false;
    bool full_ = true;
    bool retried_ = false;
    bool tlsFirst_ = true;
    bool serverDeclined_ = false;
    bool proxyDeclined_ = false;
    bool followingRedirection_ = false;
    int status_ = 0;
    HTLoadStatus result_ = load::Failed;

    /// What has been read of the reply, and where the first line ends in it.
    std::string reply_;
    size_t lineLength_ = 0;
    size_t bodyStart_ = 0;
};

const HTTPLoad::Row HTTPLoad::actions[] = {
    {HTTPAction::Informational, &HTTPLoad::informational},
    {HTTPAction::Success, &HTTPLoad::success},
    {HTTPAction::NoContent, &HTTPLoad::noContent},
    {HTTPAction::ResetContent, &HTTPLoad::resetContent},
    {HTTPAction::PartialContent, &HTTPLoad::partialContent},
    {HTTPAction::Redirect, &HTTPLoad::redirect},
    {HTTPAction::OtherRedirection, &HTTPLoad::otherRedirection},
    {HTTPAction::NotModified, &HTTPLoad::notModified},
    {HTTPAction::Unauthorized, &HTTPLoad::unauthorized},
    {HTTPAction::ProxyUnauthorized, &HTTPLoad::proxyUnauthorized},
    {HTTPAction::RequestTimeout, &HTTPLoad::requestTimeout},
    {HTTPAction::Error, &HTTPLoad::error},
    {HTTPAction::Unknown, &HTTPLoad::unknown},
};

void HTTPLoad::detectTunnel()
{
    // Only the document's own scheme decides: "https://" further on in a query does not.
    if (!request_.usingProxy || !address_.starts_with("http://"))
        return;
    std::string document = HTParse(address_, "", PARSE_PATH);
    int port = 0;
    if (document.starts_with("https://"))
        port = 443;
    else if (document.starts_with("snews://"))
        port = 563;
    else
        return;
    connectAddress_ = document;
    std::optional<Authority> authority = authorityOf(document);
    if (!authority)
        return;
    connectHost_ = authority->host;
    connectHost_ += ":" + std::to_string(authority->portOr(port));
    connectMode_ = true;
    ZB_TRACE("HTTP: connect_url = '%s'\n", withoutUserPart(connectAddress_));
    ZB_TRACE("HTTP: connect_host = '%s'\n", connectHost_);
}

bool HTTPLoad::connect()
{
    outcome_.permanentRedirection = false;
    outcome_.keep_post_on_redirect = false;
    bool secure = address_.starts_with("https");
    int status = connection_.open(address_, secure ? "HTTPS" : "HTTP", secure ? 443 : 80);
    if (status == 0)
        return true;
    if (status == HTLoadCode(load::Interrupted)) {
        ZB_TRACE("HTTP: Interrupted on connect; recovering cleanly.\n");
        ZBShowProgress(_("Connection interrupted."));
    } else {
        ZB_TRACE("HTTP: Unable to connect to remote host for `%s' (errno = %d).\n", withoutUserPart(address_), errno);
        ZBShowAlert(_("Unable to connect to remote host."));
    }
    result_ = load::NotLoaded;
    return false;
}

HTLoadStatus HTTPLoad::run()
{
    detectTunnel();
    for (;;) {
        if (!connect())
            return result_;
        Next next;
        do
            next = exchange();
        while (next == Next::SameConnection);
        if (next == Next::Done)
            return result_;
        connection_.close();
    }
}

Next HTTPLoad::startTLS()
{
    switch (HTSSLConnectHTTP(connection_, address_, tlsFirst_)) {
    case HTTLSOutcome::Connected: return Next::SameConnection;
    case HTTLSOutcome::TryAgain:
        tlsFirst_ = false;
        if (tunnel_) {
            // The second attempt goes through a new tunnel, never straight to the server.
            address_ = given_;
            tunnel_ = false;
            connectMode_ = true;
        }
        return Next::Reconnect;
    case HTTLSOutcome::NotLoaded: break;
    }
    return closeWith(load::NotLoaded);
}

Next HTTPLoad::exchange()
{
    reply_.clear();
    if (!connectMode_ && (tunnel_ || address_.starts_with("https"))) {
        if (Next next = startTLS(); next != Next::SameConnection)
            return next;
    }
    if (Next next = send(); next != Next::SameConnection)
        return next;
    if (Next next = readStatusLine(); next != Next::SameConnection)
        return next;
    return judge();
}

void HTTPLoad::addCookies(std::vector<std::string> &lines, std::string_view address)
{
    std::optional<Authority> authority = authorityOf(address);
    if (!authority)
        return;
    bool secure = anchor_ && anchor_->address().starts_with("https");
    if (std::optional<std::string> cookies =
            ZBCookieRequestHeader(authority->bareHost(), pathOf(address), portFor(*authority, address), secure))
        for (std::string &line : HTTP_cookieLines(*cookies))
            lines.push_back(std::move(line));
}

bool HTTPLoad::addAuthorization(std::vector<std::string> &lines, const Authority &authority, int port,
                                std::string_view document, bool proxy)
{
    bool &declined = proxy ? proxyDeclined_ : serverDeclined_;
    std::optional<std::string> line =
        declined ? std::nullopt : HTAA_composeAuth(authority, port, document, proxy, request_.usingProxy && !proxy);
    if (!line) {
        ZB_TRACE(proxy ? "HTTP: Not sending proxy authorization (yet).\n" : "HTTP: Not sending authorization (yet).\n");
        return true;
    }
    if (!line->empty()) {
        lines.push_back(std::move(*line));
        return true;
    }
    if (setting::ZBDumpMode || ZBTraversal()) {
        ZBShowAlert(_("Can't proceed without a username and password."));
        return false;
    }
    if (!ZBConfirm(_("Proceed without a username and password?")))
        return false;
    declined = true;
    return true;
}

bool HTTPLoad::credentialLines(std::vector<std::string> &lines)
{
    std::optional<Authority> inUse = authorityOf(address_);
    if (!inUse)
        return true;
    if (connectMode_)
        return addAuthorization(lines, *inUse, portFor(*inUse, address_), HTParse(address_, "", PARSE_PATH), true);
    if (!request_.usingProxy || tunnel_) {
        addCookies(lines, address_);
        std::string path = HTParse(address_, "", PARSE_PATH);
        return addAuthorization(lines, *inUse, portFor(*inUse, address_), path, false);
    }
    std::string document = HTParse(address_, "", PARSE_PATH);
    if (std::optional<Authority> target = authorityOf(document)) {
        std::string path = HTParse(document, "", PARSE_PATH);
        if (!addAuthorization(lines, *target, portFor(*target, document), path, false))
            return false;
        if (document.starts_with("http"))
            addCookies(lines, document);
    }
    return addAuthorization(lines, *inUse, portFor(*inUse, address_), document, true);
}

std::optional<HTTPRequest> HTTPLoad::buildRequest()
{
    HTTPRequestInput input;
    input.kind = connectMode_ ? HTTPRequestKind::Connect : full_ ? HTTPRequestKind::Full : HTTPRequestKind::Simple;
    input.method = method();
    std::string target = pathOf(address_);
    if (request_.usingProxy && !tunnel_ && target.starts_with('/'))
        target.erase(0, 1);
    input.target = target;
    input.connectHost = connectHost_;
    input.http11 = setting::http_protocol != 0;
    if (std::optional<Authority> own = authorityOf(anchor_ ? anchor_->address() : address_))
        input.host = own->hostAndPort();
    input.post = post_;
    if (post_) {
        input.postData = &*anchor_->post_data;
        input.postContentType = anchor_->post_content_type.view();
    }
    if (input.kind == HTTPRequestKind::Simple)
        return HTTP_buildRequest(input);

    std::vector<const HTPresentation *> offered;
    for (const std::unique_ptr<HTPresentation> &presentation : HTFormat_presentationList())
        if (presentation->get_accept)
            offered.push_back(presentation.get());
    input.headers = HTTP_acceptLines(offered);
    if (setting::prepend_base_to_source && setting::ZBDumpMode) {
        ZB_TRACE("omit Accept-Encoding to work-around interaction with -source\n");
    } else if (std::string encodings = HTTP_acceptEncoding(setting::preferred_encoding, haveProgramFor);
               !encodings.empty()) {
        input.headers.push_back("Accept-Encoding: " + encodings);
    }
    if (!setting::preferred_language.empty())
        input.headers.push_back("Accept-Language: " + std::string(setting::preferred_language.view()));
    if (!setting::preferred_charset.empty())
        input.headers.push_back("Accept-Charset: " + HTTP_acceptCharset(setting::preferred_charset.view()));
    if (request_.forceReload) {
        input.headers.emplace_back("Pragma: no-cache");
        input.headers.emplace_back("Cache-Control: no-cache");
    }
    if (setting::send_useragent || restriction::useragent) {
        if (setting::useragent.empty())
            input.headers.push_back(HTSprintf("User-Agent: %s/%s  protolib-QK/%s", "Zorbel", ZBVersion, ZBVersion));
        else if (std::optional<std::string> agent = HTTP_userAgent(setting::useragent.view()))
            input.headers.push_back("User-Agent: " + *agent);
    }
    if (!setting::personal_mail_address.empty() && !setting::no_from_header)
        input.headers.push_back("From: " + std::string(setting::personal_mail_address.view()));
    if (!setting::no_referer_header && !request_.no_referer_for_this && !request_.user_specified_url) {
        std::string current = HTdocument_address();
        if (!current.empty())
            input.referer = HTTP_refererValue(request_.request_referer ? request_.request_referer.view()
                                                                       : std::string_view(current));
    }
    if (!credentialLines(input.credentials))
        return std::nullopt;
    return HTTP_buildRequest(input);
}

Next HTTPLoad::retrySimple(std::string_view trace)
{
    ZB_TRACE_WHEN(ZBTracing(), trace);
    ZBShowProgress(_("Retrying as HTTP0 request."));
    retried_ = true;
    full_ = false;
    return Next::Reconnect;
}

Next HTTPLoad::send()
{
    std::optional<HTTPRequest> request = buildRequest();
    if (!request)
        return closeWith(load::NotLoaded);
    ZBShowProgress(_("Sending HTTP request."), ZBStatusKind::Always);
    ZB_TRACE("Writing:\n%s----------------------------------\n", request->trace);
    if (!connection_.write(request->wire)) {
        if (isResetError(errno) && !post_ && !retried_)
            return retrySimple("HTTP: BONZO ON WRITE Trying again with HTTP0 request.\n");
        ZB_TRACE("HTTP: Hit unexpected network WRITE error; aborting connection.\n");
        connection_.close();
        ZBShowAlert(_("Unexpected network write error; connection aborted."));
        return done(load::Failed);
    }
    ZBShowProgress(_("HTTP request sent; waiting for response."));
    rateBAR(0, 0);
    return Next::SameConnection;
}

Next HTTPLoad::readStatusLine()
{
    std::string buffer(initialReplyBuffer, '\0');
    size_t length = 0;
    for (;;) {
        long n = connection_.read(std::span<char>(buffer.data() + length, buffer.size() - length - 1));
        if (n > 0) {
            size_t start = length;
            length += static_cast<size_t>(n);
            rateBAR(static_cast<int64_t>(length), 0);
            reply_.assign(buffer.data(), length);
            if (size_t lf = reply_.find('\n', start); lf != std::string::npos) {
                lineLength_ = lf + 1;
                bodyStart_ = lf + 1;
                // The reply keeps its CR: a reply shown as text shows what came. Messages trim it with the line.
                return Next::SameConnection;
            }
            if (length > longestStatusLine)
                break;
            if (buffer.size() - length < 256)
                buffer.resize(buffer.size() * 2);
            continue;
        }
        if (n == 0 && length > 0)
            break; // A short reply without a line end is all there is.
        if (n == HTLoadCode(load::Interrupted)) {
            ZB_TRACE("HTTP: Interrupted initial read.\n");
            ZBShowProgress(_("Connection interrupted."));
            return closeWith(load::NoData);
        }
        if (n < 0 && isResetError(errno) && !post_ && !retried_)
            return retrySimple("HTTP: BONZO Trying again with HTTP0 request.\n");
        ZB_TRACE("HTTP: Hit unexpected network read error; aborting connection; status %d.\n", static_cast<int64_t>(n));
        connection_.close();
        ZBShowAlert(_("Unexpected network read error; connection aborted."));
        return done(load::Failed);
    }
    lineLength_ = reply_.size();
    bodyStart_ = reply_.size();
    return Next::SameConnection;
}

void HTTPLoad::writeErrorFile()
{
    if (!setting::error_file)
        return;
    if (std::FILE *file = std::fopen(setting::error_file, "a+")) {
        std::string line = shownLine(std::string_view(reply_).substr(0, lineLength_));
        writeFormatted(file, "   URL=%s (%s)\n", {withoutUserPart(address_), method()});
        writeFormatted(file, "STATUS=%s\n", {line});
        std::fclose(file);
    }
}

Next HTTPLoad::judge()
{
    std::string_view line = std::string_view(reply_).substr(0, lineLength_);
    if (full_ &&
        (line.starts_with("<TITLE>Bad File Request</TITLE>") || line.starts_with("Address should begin with") ||
         line.starts_with("<TITLE>Help ") || shownLine(line) == "Document address invalid or access not authorised")) {
        ZB_TRACE("HTTP: close socket %d to retry with HTTP0\n", connection_.fd());
        return retrySimple("");
    }
    int status = 0;
    bool statusLine = HTTP_isStatusLine(line, &status);
    ZB_TRACE("HTTP: Scanned %d fields from line_buffer\n", statusLine ? 2 : 0);
    writeErrorFile();
    if (!statusLine) {
        ZB_TRACE("--- Talking HTTP0.\n");
        const HTAtom *encoding = nullptr;
        HTFormat format = HTFile_formatOfName(address_, &encoding);
        if (format == HTAtom_for("text/plain")) {
            ZB_TRACE("HTTP: format_in being changed to text/HTML\n");
            format = HTAtom_for("text/html");
        }
        if (encoding && encoding->name != "identity" && encoding->name != "8bit" && encoding->name != "binary" &&
            encoding->name != "7bit" && anchor_) {
            HTAnchor_setFormat(anchor_, format);
            HTSACopy(anchor_->content_type, format->name);
            HTSACopy(anchor_->content_encoding, encoding->name);
            ZB_TRACE("        Treating as '%s' with encoding '%s'\n", format->name, encoding->name);
            format = WWW_COMPRESSED();
        }
        return transfer(format, reply_);
    }
    ZB_TRACE("--- Talking HTTP1.\n");
    status_ = status;
    // Known before the body: a batch run that ends with the body (a source written out) ends with this status.
    outcome_.LastReplyStatus = status;
    if (connectMode_ && status / 100 == 2)
        return tunnel();
    if (connectMode_ && status != 407) {
        // What a proxy says about a tunnel is never taken for the secure site's answer.
        ZBShowAlert(shownLine(line));
        return closeWith(load::Failed);
    }
    HTTPAction action = HTTP_actionFor(status);
    for (const Row &row : actions)
        if (row.action == action)
            return (this->*row.handler)();
    return error();
}

// What the status decides.

Next HTTPLoad::alertAndShow()
{
    ZBShowAlert(shownLine(std::string_view(reply_).substr(0, lineLength_)));
    if (ZBTraversal())
        return closeWith(load::Failed);
    presentDownloads();
    return passBodyOn();
}

Next HTTPLoad::informational()
{
    ZBShowAlert(_("Got unexpected Informational Status."));
    return showAsText();
}

Next HTTPLoad::success()
{
    ZBShowProgress(shownLine(std::string_view(reply_).substr(0, lineLength_)));
    return head_ ? showAsText() : passBodyOn();
}

Next HTTPLoad::noContent()
{
    ZBShowAlert(shownLine(std::string_view(reply_).substr(0, lineLength_)));
    outcome_.no_new_data = true;
    return closeWith(load::NoData);
}

Next HTTPLoad::resetContent()
{
    ZBShowAlert(_("Request fulfilled.  Reset Content."));
    return closeWith(load::NoData);
}

Next HTTPLoad::partialContent()
{
    ZBShowAlert(shownLine(std::string_view(reply_).substr(0, lineLength_)));
    return closeWith(load::NoData);
}

Next HTTPLoad::requestTimeout() { return partialContent(); }

Next HTTPLoad::otherRedirection()
{
    if (setting::noredir || setting::mime_header || head_)
        return success();
    return alertAndShow();
}

Next HTTPLoad::notModified()
{
    if (setting::noredir || setting::mime_header || head_)
        return success();
    ZBShowAlert(_("Got unexpected 304 Not Modified status."));
    return showAsText();
}

Next HTTPLoad::error() { return alertAndShow(); }

Next HTTPLoad::unknown()
{
    ZBShowAlert(_("Unknown status reply from server!"));
    return alertAndShow();
}

Next HTTPLoad::redirect()
{
    if (setting::noredir || setting::mime_header || head_)
        return success();
    std::string line = shownLine(std::string_view(reply_).substr(0, lineLength_));
    if (post_ && status_ == 307 && (setting::ZBDumpMode || ZBTraversal())) {
        connection_.close();
        ZBShowAlert(_("Redirection of POST content requires user approval."));
        if (ZBTraversal())
            ZBShowProgress(line);
        return done(load::Failed);
    }
    ZBShowProgress(line);
    if (status_ == 301 && !post_) {
        outcome_.permanentRedirection = true;
    } else if (status_ == 301) {
        ZB_TRACE("HTTP: Have POST content.  Treating 301 (Permanent) as Temporary.\n");
        ZBShowAlert(_("Have POST content.  Treating Permanent Redirection as Temporary.\n"));
    }
    followingRedirection_ = true;
    if (ZBPollInterrupt()) {
        ZB_TRACE("HTTP: Interrupted followup read.\n");
        ZBShowProgress(_("Connection interrupted."));
        return closeWith(load::Interrupted);
    }
    if (setting::mime_header)
        return showAsText();
    if (anchor_)
        HTSACopy(anchor_->content_type, WWW_REDIRECTION()->name);
    if (ZBTraversal()) {
        formatOut_ = WWW_DEBUG();
        if (!sink_)
            sink_ = ErrorStream_new(outcome_);
    } else {
        presentDownloads();
    }
    return transfer(WWW_REDIRECTION(), std::string_view(reply_).substr(bodyStart_));
}

Next HTTPLoad::afterRedirection(HTLoadStatus pumped)
{
    if (pumped == load::Interrupted || pumped == load::Failed) {
        outcome_.redirectionLocation.reset();
        ZB_TRACE("HTTP: Interrupted followup read.\n");
        return done(ZBTraversal() && pumped == load::Failed ? load::Failed : load::Interrupted);
    }
    if (!outcome_.redirectionLocation)
        return done(ZBTraversal() ? load::Failed : load::Loaded);
    ZBShowProgress(shownLine(std::string_view(reply_).substr(0, lineLength_)));
    if (post_ && status_ != 302 && status_ != 303) {
        switch (ZBConfirmPostRedirect(outcome_.redirectionLocation.view(), status_)) {
        case ZBPostRedirect::Cancel: outcome_.redirectionLocation.reset(); return done(load::NoData);
        case ZBPostRedirect::Proceed: outcome_.keep_post_on_redirect = true; break;
        case ZBPostRedirect::UseGet: break;
        }
    }
    return done(load::Redirecting);
}

/// The server hung up after the status line and before any of the body: a request that may be repeated is asked
/// again as a simple one; any other is not loaded, rather than shown as an empty document.
Next HTTPLoad::resetBeforeBody(HTStreamPtr &stream, bool sinkGiven)
{
    HTStream_abort(stream);
    if (followingRedirection_ && outcome_.redirectionLocation)
        return afterRedirection(load::Loaded);
    // A sink given by the caller went with the aborted stream: there is nothing left to load into.
    if (followingRedirection_ || retried_ || post_ || sinkGiven)
        return done(load::NotLoaded);
    return retrySimple("HTTP: Trying again with HTTP0 request.\n");
}

Next HTTPLoad::unauthorized()
{
    if (serverDeclined_)
        return passBodyOn();
    std::string_view headers = std::string_view(reply_).substr(bodyStart_);
    auto readMore = [this](char *buffer, size_t size) { return connection_.read(std::span<char>(buffer, size)); };
    if (HTAA_shouldRetryWithAuth(headers, false, readMore)) {
        ZB_TRACE("%s %d %s\n", "HTTP: close socket", connection_.fd(), "to retry with Access Authorization");
        connection_.close();
        // The credentials are those of the document's own address, also when a proxy carries it.
        std::string_view own = anchor_ ? anchor_->address() : given_;
        if (setting::ZBDumpMode && !HTAA_hasUserPassInURL(HTParse(own, "", PARSE_HOST)) && !ZBAuthOptionGiven(false)) {
            std::fputs("HTTP: Access authorization required.\n", stderr);
            std::fputs("       Use the -auth=id:pw parameter.\n", stderr);
            return done(load::NoData);
        }
        ZBShowProgress(_("Retrying with access authorization information."));
        if (request_.usingProxy && address_.starts_with("https://")) {
            address_ = given_;
            tunnel_ = false;
            connectMode_ = true;
        }
        return Next::Reconnect;
    }
    if (HTAA_readerRefused())
        return closeWith(load::Failed);
    if (ZBTraversal() || setting::ZBDumpMode) {
        serverDeclined_ = setting::ZBDumpMode;
        ZBShowAlert(_("Can't retry with authorization!  Contact the server's WebMaster."));
        return closeWith(load::Failed);
    }
    if (ZBConfirm(_("Show the 401 message body?")))
        return passBodyOn();
    return closeWith(load::Failed);
}

Next HTTPLoad::proxyUnauthorized()
{
    if (!request_.usingProxy || proxyDeclined_)
        return passBodyOn();
    std::string_view headers = std::string_view(reply_).substr(bodyStart_);
    auto readMore = [this](char *buffer, size_t size) { return connection_.read(std::span<char>(buffer, size)); };
    if (HTAA_shouldRetryWithAuth(headers, true, readMore)) {
        ZB_TRACE("%s %d %s\n", "HTTP: close socket", connection_.fd(), "to retry with Proxy Authorization");
        connection_.close();
        if (setting::ZBDumpMode && !ZBAuthOptionGiven(true)) {
            std::fputs("HTTP: Proxy authorization required.\n", stderr);
            std::fputs("       Use the -pauth=id:pw parameter.\n", stderr);
            return done(load::NoData);
        }
        ZBShowProgress(_("Retrying with proxy authorization information."));
        return Next::Reconnect;
    }
    if (HTAA_readerRefused())
        return closeWith(load::Failed);
    if (ZBTraversal() || setting::ZBDumpMode) {
        proxyDeclined_ = setting::ZBDumpMode;
        ZBShowAlert(_("Can't retry with proxy authorization!  Contact the server's WebMaster."));
        return closeWith(load::Failed);
    }
    if (ZBConfirm(_("Show the 407 message body?"))) {
        presentDownloads();
        return passBodyOn();
    }
    return closeWith(load::Failed);
}

Next HTTPLoad::tunnel()
{
    // The proxy's header lines run to an empty line; the secure conversation starts after it.
    for (;;) {
        std::string_view rest = std::string_view(reply_).substr(bodyStart_);
        if (rest.starts_with("\r\n") || rest.starts_with("\n") || rest.find("\n\r\n") != rest.npos ||
            rest.find("\n\n") != rest.npos)
            break;
        char more[512];
        long n = reply_.size() < longestProxyAnswer ? connection_.read(more) : -1;
        if (n <= 0) {
            ZBShowAlert(_("Unexpected network read error; connection aborted."));
            return closeWith(n == HTLoadCode(load::Interrupted) ? load::NotLoaded : load::Failed);
        }
        reply_.append(more, static_cast<size_t>(n));
    }
    ZB_TRACE("HTTP: Proxy tunnel to '%s' established.\n", connectHost_);
    if (connectAddress_.starts_with("snews")) {
        // The news client makes the secure connection over the tunnel and loads the article or group.
        ZB_TRACE("      Will attempt handshake and snews connection.\n");
        return done(HTNews_setupSSL(connection_.release(), connectAddress_, anchor_, outcome_, formatOut_,
                                    std::move(sink_), request_));
    }
    outcome_.permanentRedirection = false;
    ZB_TRACE("      Will attempt handshake and resubmit headers.\n");
    tunnel_ = true;
    connectMode_ = false;
    retried_ = true;
    address_ = connectAddress_;
    return Next::SameConnection;
}

Next HTTPLoad::showAsText()
{
    if (ZBPollInterrupt())
        return closeWith(load::Interrupted);
    return transfer(HTAtom_for("text/plain"), reply_);
}

Next HTTPLoad::passBodyOn()
{
    if (ZBPollInterrupt())
        return closeWith(load::Interrupted);
    if (head_ || setting::mime_header)
        return showAsText();
    return transfer(WWW_MIME(), std::string_view(reply_).substr(bodyStart_));
}

Next HTTPLoad::transfer(HTFormat format_in, std::string_view data)
{
    bool sinkGiven = sink_ != nullptr;
    HTStreamPtr stream = StreamStack(format_in, formatOut_, sink_, anchor_, outcome_);
    if (!stream) {
        connection_.close();
        ZBShowProgress(HTSprintf(_("Sorry, no known way of converting %s to %s."), format_in->name, formatOut_->name));
        return done(load::Failed);
    }
    HTLoadStatus pumped = HTCopy(anchor_, outcome_, connection_, stream, data);
    connection_.close();
    if (pumped == load::ResetBeforeData)
        return resetBeforeBody(stream, sinkGiven);
    if (pumped == load::Refused)
        return done(load::Failed);
    // A redirection's body is not the document: only the document's own can be cut short.
    if (pumped != load::Failed && pumped != load::Interrupted)
        HTEndTransfer(stream, outcome_, followingRedirection_ ? load::Loaded : pumped);
    if (followingRedirection_)
        return afterRedirection(pumped);
    switch (pumped) {
    case load::Failed: return done(load::Interrupted);
    case load::Interrupted: return done(load::Loaded);
    case load::Partial: return done(load::Partial);
    default: return done(load::Loaded);
    }
}

} // namespace

HTLoadStatus HTLoadHTTP(std::string_view address, HTParentAnchor *anchor, HTFormat format_out, HTStreamPtr sink,
                        LoadRequest &request, LoadOutcome &outcome)
{
    if (address.empty()) {
        ZBShowProgress(_("Bad request!"));
        HTStream_abort(sink);
        return emptyAddress;
    }
    HTTPLoad load(address, anchor, format_out, std::move(sink), request, outcome);
    HTLoadStatus status = load.run();
    load.end();
    request.forceReload = 0;
    outcome.LastReplyStatus = load.status();
    return status;
}
