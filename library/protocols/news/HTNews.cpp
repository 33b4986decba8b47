// The news load: the address taken apart, the connection made and greeted, the request sent and judged with one
// retry policy (reconnect once, log in once for each command), posting, and the default news host.
#include "library/protocols/news/HTNews.h"

#include "base/Ascii.h"
#include "base/HTString.h"
#include "base/Trace.h"
#include "base/Translate.h"
#include "base/ZBStrings.h"
#include "library/Settings.h"
#include "library/access/HTAccess.h"
#include "library/address/HTAnchor.h"
#include "library/address/HTParse.h"
#include "library/host/Host.h"
#include "library/host/Requests.h"
#include "library/host/TempFiles.h"
#include "library/net/HTTLS.h"
#include "library/protocols/news/NewsSession.h"
#include "library/streams/HTPump.h"
#include "library/streams/HTStream.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace news_client {
namespace {

std::optional<std::string> &defaultHost()
{
    static std::optional<std::string> host;
    return host;
}

bool isPosting(const HTNewsAddress &address)
{
    return address.request == HTNewsRequest::Post || address.request == HTNewsRequest::Reply;
}

/// Writes the request that asks a news gateway for the secure server; it comes before the gateway's greeting.
void writeProxyCommand(std::string_view line)
{
    Connection &connection = *news().connection;
    bool written = connection.sendCommand(line) && connection.write("\r\n");
    ZB_TRACE("HTNews: Proxy command returned status '%d'.\n", written ? static_cast<int>(line.size()) + 4 : -1);
}

} // namespace

/// 0 when connected and greeted; 1 to try again; else the load's result.
int NewsLoad::connectOnce()
{
    NewsConnection &state = news();
    const std::string &connectAddress = parsed_.connectAddress;
    // A news proxy is spoken to in the clear on the news port, whatever the address it is asked for.
    bool secure = parsed_.secure && !viaProxy_;
    ZB_TRACE("News: doing HTDoConnect on '%s'\n", connectAddress);
    forcedProgress(_("Connecting to NewsHost ..."));
    int status = state.connection->open(connectAddress, secure ? "NNTPS" : "NNTP", secure ? 563 : 119);
    if (status == HTLoadCode(load::Interrupted)) {
        ZB_TRACE("HTNews: Interrupted on connect; recovering cleanly.\n");
        forcedProgress(_("Connection interrupted."));
        return HTLoadCode(load::NotLoaded);
    }
    if (status != 0) {
        ZB_TRACE("HTNews: Unable to connect to news host.\n");
        return 1;
    }
    ZB_TRACE("HTNews: Connected to news host %s.\n", state.host);
    if (secure && !news_startTLS(connectAddress))
        return HTLoadCode(load::NotLoaded);
    HTFormat_initInput(*state.connection);
    if (!parsed_.proxyCommand.empty())
        writeProxyCommand(parsed_.proxyCommand);
    status = send_news_command(std::nullopt);
    if (status / 100 != 2) {
        bool interrupted = status == HTLoadCode(load::Interrupted);
        closeConnection();
        if (interrupted) {
            forcedProgress(_("Connection interrupted."));
            return HTLoadCode(load::NotLoaded);
        }
        return 2;
    }
    state.postingAllowed = status == 200;
    state.key = connectionKey(state.host, secure, parsed_.gatewayHost);
    return 0;
}

/// 0 when the connection is open; else the load's result.
int NewsLoad::connect()
{
    NewsConnection &state = news();
    for (int attempt = 0;; ++attempt) {
        int status = connectOnce();
        if (status == 0)
            break;
        if (status < 0) {
            if (!isPosting(parsed_))
                abandon();
            return status;
        }
        if (attempt == 0)
            continue;
        if (!isPosting(parsed_))
            abandon();
        if (status == 1)
            return HTReportLoadError(nullptr, 500, HTSprintf(_("Could not access %s."), state.host));
        if (state.reply.empty())
            return HTReportLoadError(nullptr, 500,
                                     HTSprintf(_("Can't read news info, empty response from host %s"), state.host));
        return HTReportLoadError(
            nullptr, 500,
            HTSprintf(_("Can't read news info.  News host %.20s responded: %.200s"), state.host, state.reply));
    }
    if (isPosting(parsed_))
        return 0;
    int status = send_news_command("mode reader");
    if (status == HTLoadCode(load::Interrupted)) {
        forcedProgress(_("Connection interrupted."));
        abandon();
        return HTLoadCode(load::NotLoaded);
    }
    if (status == 480) {
        int login = news_authorize(state.host);
        if (login == 281) {
            send_news_command("mode reader");
            return 0;
        }
        if (login == 502)
            closeConnection();
        abandon();
        return HTLoadCode(load::NotLoaded);
    }
    return 0;
}

/// Sends the request and judges the reply: the accepted code, or a negative load result with the page ended.
int NewsLoad::request(std::string command, bool &retried)
{
    bool reconnected = false, loggedIn = false;
    for (;;) {
        int status = news().connection->isOpen() ? send_news_command(command) : -1;
        if (status == commandRefused) {
            ZBShowAlert(HTSprintf(_("Illegal URL: %s"), HTEscapeControls(address_, false)));
            abandon();
            return HTLoadCode(load::NotLoaded);
        }
        if (status == HTLoadCode(load::Interrupted)) {
            forcedProgress(_("Connection interrupted."));
            abandon();
            return HTLoadCode(load::NotLoaded);
        }
        if (status < 0) {
            if (reconnected) {
                ZBShowAlert(_("Connection closed ???"));
                abandon();
                return HTLoadCode(load::NotLoaded);
            }
            reconnected = true;
            if (int failed = connect(); failed != 0)
                return failed;
            continue;
        }
        std::string_view after = std::string_view(news().reply).substr(std::min<size_t>(3, news().reply.size()));
        if (status == 411 && command.starts_with("GROUP ") &&
            equalsNoCase(after, " No such group " + command.substr(6))) {
            ZBShowAlert(news().reply);
            abandon();
            return HTLoadCode(load::NotLoaded);
        }
        if (status == 430 && command.starts_with("ARTICLE <") && startsWithNoCase(after, " No such article")) {
            ZBShowAlert(news().reply);
            abandon();
            return HTLoadCode(load::NotLoaded);
        }
        if (status == 480) {
            if (command.starts_with("XGTITLE ") && !contains(news().reply, "uthenticat") &&
                !contains(news().reply, "uthor")) {
                command = "LIST NEWSGROUPS";
                continue;
            }
            if (loggedIn) {
                // Logged in once for this command already: the server will not have this login.
                ZBShowAlert(news().reply);
                abandon();
                return HTLoadCode(load::NotLoaded);
            }
            loggedIn = true;
            int login = news_authorize(news().host);
            if (login == 281)
                continue;
            if (login == 502)
                closeConnection();
            if (login == 502 && !retried) {
                retried = true;
                if (int failed = connect(); failed != 0)
                    return failed;
                continue;
            }
            abandon();
            return HTLoadCode(load::NotLoaded);
        }
        if (status / 100 == 2 || status == 340)
            return status;
        if (!retried) {
            forcedProgress(news().reply);
            closeConnection();
            retried = true;
            if (int failed = connect(); failed != 0)
                return failed;
            continue;
        }
        if (command.starts_with("XGTITLE ")) {
            command = "LIST NEWSGROUPS";
            continue;
        }
        ZBShowAlert(news().reply);
        closeConnection();
        abandon();
        return HTLoadCode(load::NotLoaded);
    }
}

HTLoadStatus NewsLoad::post()
{
    NewsConnection &state = news();
    if (!state.postingAllowed) {
        ZBShowAlert(_("Cannot POST to this host."));
        return load::NotLoaded;
    }
    std::optional<std::string> file = ZBNewsPost(parsed_.selector, parsed_.request == HTNewsRequest::Reply, request_);
    if (!file) {
        ZBShowProgress(_("Cancelled!!!"));
        return load::NotLoaded;
    }
    // The article is read before the server is asked to take one, and kept for the user when it is not taken.
    std::ifstream input(*file, std::ios::binary);
    if (!input) {
        ZBShowAlert(_("Cannot open temporary file for news POST."));
        ZBRemoveTemp(*file);
        return load::NotLoaded;
    }
    std::stringstream article;
    article << input.rdbuf();
    input.close();
    ZBRemoveTemp(*file);
    bool retried = false;
    int status = request("POST", retried);
    if (status != 340) {
        if (status >= 0)
            ZBShowAlert(_("Cannot POST to this host."));
        ZBKeepUnsentArticle(article.str());
        return load::NotLoaded;
    }
    if (!state.connection->write(HTNews_articleWireText(article.str(), placeholderSender))) {
        closeConnection();
        ZBShowAlert(_("Connection closed ???"));
        ZBKeepUnsentArticle(article.str());
        return load::NotLoaded;
    }
    status = send_news_command(std::nullopt);
    if (status == 240) {
        ZBShowProgress(state.reply);
        return load::NotLoaded;
    }
    ZBShowAlert(status < 0 ? std::string(_("Connection closed ???")) : state.reply);
    ZBKeepUnsentArticle(article.str());
    return load::NotLoaded;
}

HTLoadStatus NewsLoad::run()
{
    NewsConnection &state = news();
    std::string host = HTGetNewsHost();
    std::optional<HTNewsAddress> parsed = HTNews_parseAddress(address_, host);
    if (!parsed || !HTCommandLineIsSafe(parsed->proxyCommand)) {
        ZBShowAlert(HTSprintf(_("Illegal URL: %s"), HTEscapeControls(address_, false)));
        HTStream_abort(sink_);
        return load::NoData;
    }
    parsed_ = std::move(*parsed);
    if (!parsed_.host.empty())
        host = parsed_.host;
    std::string key = connectionKey(host, parsed_.secure && !viaProxy_, parsed_.gatewayHost);
    if (state.connection->isOpen() && (!equalsNoCase(state.host, host) || state.key != key))
        closeConnection();
    state.host = host;
    if (!parsed_.proxyCommand.empty())
        ZB_TRACE("HTNews: Proxy command is '%.*s'\n", static_cast<int>(parsed_.proxyCommand.size()),
                 parsed_.proxyCommand);

    std::string command;
    HTNewsRange range;
    if (std::optional<HTLoadStatus> refused = prepareCommand(command, range))
        return *refused;
    diagnostic_ = format_ == WWW_SOURCE() || format_ == WWW_DOWNLOAD() || format_ == WWW_DUMP();
    if (!isPosting(parsed_))
        if (std::optional<HTLoadStatus> none = openOutput())
            return *none;
    if (!state.connection->isOpen())
        if (int failed = connect(); failed != 0) {
            HTStream_abort(sink_);
            return HTLoadStatusOf(failed);
        }
    if (isPosting(parsed_))
        return post();
    bool retried = false;
    int status = request(command, retried);
    if (status < 0)
        return HTLoadStatusOf(status);
    return deliver(range);
}

std::optional<HTLoadStatus> NewsLoad::prepareCommand(std::string &command, HTNewsRange &range)
{
    auto tooLong = [this] {
        ZBShowAlert(_("URL too long"));
        HTStream_abort(sink_);
        return HTLoadStatusOf(-400);
    };
    const std::string &selector = parsed_.selector;
    switch (parsed_.request) {
    case HTNewsRequest::GroupList:
        if (selector.size() > 249)
            return tooLong();
        command = "XGTITLE " + selector;
        break;
    case HTNewsRequest::Article: {
        std::string id = (contains(selector, '<') ? "" : "<") + selector + (contains(selector, '>') ? "" : ">");
        if (id.size() > 251)
            return tooLong();
        command = (anchor_ && anchor_->head_request ? "HEAD " : "ARTICLE ") + id;
        break;
    }
    case HTNewsRequest::Group:
        range = HTNews_parseRange(selector);
        if (range.group.size() > 255)
            return tooLong();
        command = "GROUP " + range.group;
        break;
    case HTNewsRequest::Post:
    case HTNewsRequest::Reply: command = "POST"; break;
    }
    return std::nullopt;
}

std::optional<HTLoadStatus> NewsLoad::openOutput()
{
    if (parsed_.request == HTNewsRequest::Article && ((anchor_ && anchor_->head_request) || setting::mime_header)) {
        raw_ = StreamStack(HTAtom_for("text/plain"), format_, sink_, anchor_);
        if (!raw_) {
            ZBShowAlert(_("No target for raw text!"));
            HTStream_abort(sink_);
            return load::NotLoaded;
        }
        diagnostic_ = false;
        return std::nullopt;
    }
    target_ = HTML_new(anchor_, format_, std::move(sink_));
    if (!target_)
        return load::NotLoaded;
    return std::nullopt;
}

/// The page for the accepted request.
HTLoadStatus NewsLoad::deliver(const HTNewsRange &range)
{
    if (parsed_.request == HTNewsRequest::GroupList)
        return groupList(parsed_.selector);
    if (parsed_.request == HTNewsRequest::Article) {
        forcedProgress(_("Reading news article."));
        return articlePage();
    }
    if (range.first > 0 && range.first == range.last) {
        bool retried = true;
        int status =
            request(HTSprintf("%s %d", anchor_ && anchor_->head_request ? "HEAD" : "ARTICLE", range.first), retried);
        if (status < 0)
            return HTLoadStatusOf(status);
        return articlePage();
    }
    return articleList(range);
}

/// The article page; an interrupted article keeps what was written.
HTLoadStatus NewsLoad::articlePage()
{
    HTLoadStatus result = read_article();
    if (result == load::Interrupted) {
        forcedProgress(_("Connection interrupted."));
        return load::Loaded;
    }
    return result;
}

} // namespace news_client

using namespace news_client;

HTLoadStatus HTNews_load(std::string_view address, HTParentAnchor *anchor, HTFormat format_out, HTStreamPtr sink,
                         LoadRequest &request)
{
    NewsLoad load(address, anchor, format_out, std::move(sink), request, request.usingProxy);
    return load.run();
}

HTLoadStatus HTNews_setupSSL(int socket, std::string_view address, HTParentAnchor *anchor, HTFormat format_out,
                             HTStreamPtr sink, LoadRequest &request)
{
    NewsConnection &state = news();
    closeConnection();
    state.connection = std::make_unique<Connection>(socket);
    if (!news_startTLS(address)) {
        HTStream_abort(sink);
        return load::NotLoaded;
    }
    HTFormat_initInput(*state.connection);
    // The host and key are the ones the load works out from the address, port included, so that it takes this
    // connection for its own instead of reaching the server around the proxy.
    std::optional<HTNewsAddress> parsed = HTNews_parseAddress(address, HTGetNewsHost());
    std::string host = parsed && !parsed->host.empty() ? parsed->host : HTGetNewsHost();
    int greeting = send_news_command(std::nullopt);
    if (greeting / 100 != 2) {
        closeConnection();
        return HTLoadStatusOf(HTReportLoadError(
            sink.get(), 500,
            HTSprintf(_("Can't read news info.  News host %.20s responded: %.200s"), host, state.reply)));
    }
    state.postingAllowed = greeting == 200;
    state.host = host;
    state.key = connectionKey(host, true, parsed ? parsed->gatewayHost : "");
    // The tunnel reaches the news server itself: the load speaks TLS to it as to a server reached directly.
    NewsLoad load(address, anchor, format_out, std::move(sink), request, false);
    return load.run();
}

std::string HTGetNewsHost()
{
    std::optional<std::string> &host = defaultHost();
    if (!host) {
        if (std::optional<std::string_view> server = ZBGetEnvNonEmpty("NNTPSERVER")) {
            host = std::string(*server);
            ZB_TRACE("HTNews: NNTPSERVER defined as `%s'\n", *host);
        } else if (std::FILE *file = std::fopen("/usr/local/lib/rn/server", "r")) {
            char line[65] = {};
            if (std::fgets(line, sizeof line, file)) {
                host = std::string(line);
                if (size_t feed = host->find('\n'); feed != std::string::npos)
                    host->resize(feed);
            }
            std::fclose(file);
            ZB_TRACE("HTNews: File /usr/local/lib/rn/server defines news host as `%s'\n", host.value_or(""));
        }
        if (!host || host->empty()) {
            host = "news";
            ZB_TRACE("HTNews: Defaulting news host to `%s'\n", *host);
        }
    }
    return *host;
}

void HTSetNewsHost(std::string_view host) { defaultHost() = std::string(host); }

void HTNews_closeConnection() { closeConnection(); }
