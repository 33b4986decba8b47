/// The news client's own state: the kept server connection with its last reply, the command exchange, the logins,
/// and one load with the page it writes. `HTNews.cpp` runs a load, `NewsConnection.cpp` talks to the server,
/// `NewsLogins.cpp` logs in, `NewsPages.cpp` writes the group list and the article list and `NewsArticle.cpp` one
/// article.
#pragma once

#include "library/net/Connection.h"
#include "library/protocols/news/HTNews.h"
#include "library/streams/HTStream.h"
#include "library/streams/LoadState.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct HTParentAnchor;

namespace news_client {

/// The most a peer may send on one line; the rest of a longer line is dropped so that replies stay in step.
inline constexpr size_t lineCap = 64 * 1024;
/// A command line was refused because it would hold CR, LF or NUL.
inline constexpr int commandRefused = -3;
/// The sender put into an article that has no From line.
inline constexpr std::string_view placeholderSender = "anonymous@nowhere.invalid";

struct NewsConnection {
    std::unique_ptr<Connection> connection = std::make_unique<Connection>();
    /// Host, port and security of the open connection: it is reused only for the same three.
    std::string key;
    std::string host;
    bool postingAllowed = false;
    std::string reply;
};
NewsConnection &news();

/// A progress message that shows even where status messages are suppressed.
void forcedProgress(std::string_view message);
void closeConnection();
/// The TLS connection over the open socket, with the server's name sent and checked against its certificate.
bool news_startTLS(std::string_view connectAddress);
/// What an open connection is reused for: the same host and port, the same security, and the same secure server
/// asked of a gateway.
std::string connectionKey(std::string_view host, bool secure, std::string_view gatewayHost);
/// One line from the server without its line end; false at the end of the data. A line longer than `lineCap` keeps
/// its start, and `cut` (when given) says so.
bool readLine(std::string &line, bool *cut = nullptr);
/// Sends the command (none: only reads a reply) and answers the reply's code, 0 for a reply without a number, or a
/// negative status: -29998 interrupted, -1 connection lost, `commandRefused`.
int send_news_command(std::optional<std::string_view> command);

/// Logs in with AUTHINFO USER and PASS: 281 accepted, 502 refused or the connection failed, 0 cancelled.
int news_authorize(std::string_view host);

/// The decoded text of a header that may carry encoded words.
std::string decodedHeader(std::string_view value);
/// The text after a header's colon, without the blanks around it.
std::string_view headerValue(std::string_view line);

/// The headers of an article that its page shows.
struct ArticleHeaders {
    std::string subject, from, replyTo, organization, date, newsgroups, references, followupTo;
};

/// One news load: the address taken apart, the request sent and judged, and the page written.
class NewsLoad {
public:
    /// `viaProxy`: the address is that of a news proxy, spoken to in the clear on the news port.
    NewsLoad(std::string_view address, HTParentAnchor *anchor, HTFormat format_out, HTStreamPtr sink,
             LoadRequest &request, bool viaProxy)
        : address_(address), anchor_(anchor), format_(format_out), sink_(std::move(sink)), request_(request),
          viaProxy_(viaProxy)
    {
    }
    HTLoadStatus run();

private:
    // The page.
    void start(int element);
    void startWith(int element, int attribute, const char *value);
    void end(int element);
    void endLine(int element);
    void text(std::string_view text);
    void link(std::string_view reference, std::string_view text);
    void write_news_link(std::string_view text, std::string_view reference);
    void write_news_links(std::string_view text);
    void bodyLine(std::string_view line);
    void abandon();
    void finish();
    void news_connection_lost();

    // The exchange.
    int connect();
    int connectOnce();
    int request(std::string command, bool &retried);
    HTLoadStatus post();
    /// The command for the request, or the load's result when the address cannot be asked for.
    std::optional<HTLoadStatus> prepareCommand(std::string &command, HTNewsRange &range);
    /// Makes the page or the plain-text stream; the load's result when there is none.
    std::optional<HTLoadStatus> openOutput();
    HTLoadStatus deliver(const HTNewsRange &range);
    HTLoadStatus articlePage();

    // The pages.
    HTLoadStatus groupList(std::string_view pattern);
    HTLoadStatus articleList(const HTNewsRange &range);
    void chunkLinkBefore(const HTNewsRange &range, const HTNewsChunk &chunk);
    void chunkLinkAfter(const HTNewsRange &range, const HTNewsChunk &chunk);
    /// One list item for article n; false when the data stopped and the page has been ended.
    bool articleItem(int n);
    void postingLink(std::string_view group);
    /// The host that posting and follow-up links name.
    std::string postingHost() const;
    HTLoadStatus read_article();
    HTLoadStatus rawArticle();
    /// -1 lost, -29998 interrupted, 0 at the end of the article, 1 at the end of the headers.
    int readHeaders(ArticleHeaders &headers);
    void interpretHeader(std::string_view header, ArticleHeaders &headers);
    /// The head of the article page; answers the mailto link of the sender (empty without one).
    std::string articleHead(const ArticleHeaders &headers, const std::string &title);
    void headerRows(ArticleHeaders &headers, const std::string &mailto);
    void followupRows(ArticleHeaders &headers, const std::string &mailto);
    HTLoadStatus articleBody();
    /// -1 lost, -29998 interrupted, else 1 with the next data line in `line` (its leading dot removed), 0 at the end.
    int dataLine(std::string &line);

    std::string address_;
    HTParentAnchor *anchor_;
    HTFormat format_;
    HTStreamPtr sink_;
    HTStructuredPtr target_;
    HTStreamPtr raw_;
    HTNewsAddress parsed_;
    LoadRequest &request_;
    bool viaProxy_;
    bool diagnostic_ = false;
    bool ended_ = false;
};

} // namespace news_client
