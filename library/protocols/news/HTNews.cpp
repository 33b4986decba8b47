// The news client: the kept connection, the command exchange with its retry policy, the logins, posting, and the
// three pages (group list, article list, article).
#include "library/protocols/news/HTNews.h"

#include "base/Ascii.h"
#include "base/HTString.h"
#include "base/Trace.h"
#include "base/Translate.h"
#include "base/ZBStrings.h"
#include "charsets/JapaneseCodes.h"
#include "library/Settings.h"
#include "library/address/HTAnchor.h"
#include "library/address/HTParse.h"
#include "library/host/Host.h"
#include "library/host/Requests.h"
#include "library/host/TempFiles.h"
#include "library/markup/HTMLDTD.h"
#include "library/markup/HTMLElements.h"
#include "library/net/Connection.h"
#include "library/net/HTTLS.h"
#include "library/protocols/LinkFinder.h"
#include "library/streams/HTPump.h"
#include "library/streams/HTStream.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <sstream>

namespace {

/// The most a peer may send on one line; the rest of a longer line is dropped so that replies stay in step.
constexpr size_t lineCap = 64 * 1024;
/// A command line was refused because it would hold CR, LF or NUL.
constexpr int commandRefused = -3;
/// The sender put into an article that has no From line.
constexpr std::string_view placeholderSender = "anonymous@nowhere.invalid";

struct NewsConnection {
    std::unique_ptr<Connection> connection = std::make_unique<Connection>();
    /// Host, port and security of the open connection: it is reused only for the same three.
    std::string key;
    std::string host;
    bool postingAllowed = false;
    std::string reply;
};

NewsConnection &news()
{
    static NewsConnection state;
    return state;
}

std::optional<std::string> &defaultHost()
{
    static std::optional<std::string> host;
    return host;
}

void forcedProgress(std::string_view message)
{
    ZBForceStatus = true;
    ZBShowProgress(message);
    ZBForceStatus = false;
}

void closeConnection();

/// The TLS connection over the open socket, with the server's name sent and checked against its certificate.
bool news_startTLS(std::string_view connectAddress)
{
    Connection &connection = *news().connection;
    HTTLSOutcome outcome = HTSSLConnectHTTP(connection, connectAddress, true);
    if (outcome == HTTLSOutcome::Connected) {
        const SSL_CIPHER *cipher = SSL_get_current_cipher(connection.tls());
        int bits = cipher ? SSL_CIPHER_get_bits(cipher, nullptr) : 0;
        forcedProgress(HTSprintf(_("Secure %d-bit %s (%s) NNTP connection"), bits,
                                 cipher ? SSL_CIPHER_get_version(cipher) : "",
                                 cipher ? SSL_CIPHER_get_name(cipher) : ""));
        return true;
    }
    ZB_TRACE("HTNews: Unable to complete SSL handshake for '%s', SSL_connect=%d, SSL error stack dump follows\n",
             connectAddress, static_cast<int>(outcome));
    while (unsigned long error = ERR_get_error()) {
        char text[256];
        ERR_error_string_n(error, text, sizeof text);
        ZB_TRACE("HTNews: SSL: %s\n", text);
    }
    if (outcome == HTTLSOutcome::TryAgain)
        ZBShowAlert(_("Unable to make secure connection to remote host."));
    closeConnection();
    return false;
}

/// What an open connection is reused for: the same host and port, and the same security.
std::string connectionKey(std::string_view host, bool secure)
{
    std::string key(host);
    for (char &c : key)
        c = ZBToLower(c);
    return key + (secure ? " tls" : " plain");
}

void closeConnection()
{
    news().connection->close();
    news().key.clear();
}

/// One line from the server without its line end; false at the end of the data.
bool readLine(std::string &line)
{
    line.clear();
    for (;;) {
        int c = HTGetCharacter();
        if (c < 0)
            return false;
        if (c == '\n')
            return true;
        if (line.size() < lineCap)
            line += static_cast<char>(c);
    }
}

/// Sends the command (none: only reads a reply) and answers the reply's code, 0 for a reply without a number, or a
/// negative status: -29998 interrupted, -1 connection lost, `commandRefused`.
int send_news_command(std::optional<std::string_view> command)
{
    NewsConnection &state = news();
    if (command) {
        if (!HTCommandLineIsSafe(*command))
            return commandRefused;
        if (command->starts_with("AUTHINFO PASS "))
            ZB_TRACE("NNTP command to be sent: AUTHINFO PASS ********\n");
        else
            ZB_TRACE("NNTP command to be sent: %s\n", *command);
        if (!state.connection->sendCommand(*command)) {
            ZB_TRACE("HTNews: Unable to send command. Disconnecting.\n");
            closeConnection();
            return -1;
        }
    }
    if (!readLine(state.reply)) {
        int fd = state.connection->fd();
        closeConnection();
        if (HTGetCharacter_interrupted) {
            ZB_TRACE("HTNews: Interrupted on read, closing socket %d\n", fd);
            HTGetCharacter_interrupted = false;
            return load::Interrupted;
        }
        ZB_TRACE("HTNews: EOF on read, closing socket %d\n", fd);
        return -1;
    }
    ZB_TRACE("NNTP Response: %s\n", state.reply);
    std::string_view cursor = state.reply;
    if (cursor.empty() || !isAsciiDigit(cursor.front()))
        return 0;
    return leadingInt(cursor);
}

// ---- Logins ----

std::optional<std::vector<HTNewsAuthInfo>> &logins()
{
    static std::optional<std::vector<HTNewsAuthInfo>> list;
    return list;
}

void loadLogins()
{
    if (logins())
        return;
    logins().emplace();
    std::ifstream file(ZBPathInHome(".newsauth", 256));
    if (!file)
        return;
    std::stringstream text;
    text << file.rdbuf();
    *logins() = HTNews_parseAuthFile(text.str());
}

void forgetLogin(HTNewsAuthInfo *record)
{
    if (record) {
        record->user.reset();
        record->password.reset();
    }
}

void storeLogin(std::string_view host, HTNewsAuthInfo *record, const std::string &user,
                const std::optional<std::string> &password)
{
    if (!record) {
        logins()->push_back({std::string(host), user, password});
        return;
    }
    record->user = user;
    if (password)
        record->password = password;
}

int lostDuringLogin(int status, HTNewsAuthInfo *record, const std::string &user,
                    const std::optional<std::string> &password)
{
    if (status == load::Interrupted)
        forcedProgress(_("Connection interrupted."));
    else
        ZBShowAlert(_("Connection closed ???"));
    if (record) {
        record->user = user;
        if (password)
            record->password = password;
    }
    return 502;
}

/// Logs in with AUTHINFO USER and PASS: 281 accepted, 502 refused or the connection failed, 0 cancelled.
int news_authorize(std::string_view host)
{
    if (host.empty())
        return 0;
    loadLogins();
    size_t index = 0;
    bool haveRecord = false;
    for (; index < logins()->size(); ++index)
        if ((*logins())[index].host == host) {
            haveRecord = true;
            break;
        }
    auto record = [&]() -> HTNewsAuthInfo * { return haveRecord ? &(*logins())[index] : nullptr; };
    std::optional<std::string> user = record() ? record()->user : std::nullopt;
    std::optional<std::string> password = record() ? record()->password : std::nullopt;
    if (!user || user->empty()) {
        std::string answer = ZBPromptString(HTSprintf(_("Username for news host '%s':"), host), std::nullopt);
        if (answer.empty())
            return 0;
        user = answer;
    }
    for (int userTries = 0;;) {
        int status = send_news_command(HTSprintf("AUTHINFO USER %.*s", 495, *user));
        if (status < 0)
            return lostDuringLogin(status, record(), *user, std::nullopt);
        if (status == 281) {
            storeLogin(host, record(), *user, std::nullopt);
            return 281;
        }
        if (status == 381) {
            for (int passTries = 0;;) {
                if (!password || password->empty()) {
                    std::string answer =
                        ZBPromptPassword(HTSprintf(_("Password for news host '%s':"), host).c_str(), std::nullopt);
                    if (answer.empty())
                        return 0;
                    password = answer;
                }
                status = send_news_command(HTSprintf("AUTHINFO PASS %.*s", 495, *password));
                if (status < 0)
                    return lostDuringLogin(status, record(), *user, password);
                if (status == 502) {
                    ZBShowAlert(news().reply);
                    forgetLogin(record());
                    return 502;
                }
                if (status == 281) {
                    storeLogin(host, record(), *user, password);
                    return 281;
                }
                ZBShowAlert(news().reply);
                if (++passTries >= 3 || !ZBConfirm(_("Change password?"))) {
                    forgetLogin(record());
                    return 0;
                }
                password.reset();
            }
        }
        ZBShowAlert(news().reply);
        if (++userTries >= 3 || !ZBConfirm(_("Change username?"))) {
            forgetLogin(record());
            return 0;
        }
        bool remembered = record() && record()->user == user;
        std::string answer = ZBPromptString(
            _("Username:"), remembered ? std::optional<std::string_view>(*record()->user) : std::nullopt);
        if (answer.empty()) {
            forgetLogin(record());
            return 0;
        }
        user = answer;
    }
}

// ---- The load ----

class NewsLoad {
public:
    NewsLoad(std::string_view address, HTParentAnchor *anchor, HTFormat format_out, HTStreamPtr sink)
        : address_(address), anchor_(anchor), format_(format_out), sink_(std::move(sink))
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
    bool openTLS(std::string_view connectAddress);
    int request(std::string command, bool &retried);
    HTLoadStatus post();

    // The pages.
    HTLoadStatus groupList(std::string_view pattern);
    HTLoadStatus articleList(const HTNewsRange &range);
    HTLoadStatus read_article();
    /// -1 lost, -29998 interrupted, else 1 with the next data line in `line` (its leading dot removed), 0 at the end.
    int dataLine(std::string &line);

    std::string address_;
    HTParentAnchor *anchor_;
    HTFormat format_;
    HTStreamPtr sink_;
    HTStructuredPtr target_;
    HTStreamPtr raw_;
    HTNewsAddress parsed_;
    bool diagnostic_ = false;
    bool ended_ = false;
};

void NewsLoad::start(int element)
{
    static const bool none[64] = {};
    const char *values[64] = {};
    target_->start_element(element, none, values, -1, nullptr);
}

void NewsLoad::startWith(int element, int attribute, const char *value)
{
    bool present[64] = {};
    const char *values[64] = {};
    present[attribute] = true;
    values[attribute] = value;
    target_->start_element(element, present, values, -1, nullptr);
}

void NewsLoad::end(int element) { target_->end_element(element, nullptr); }

void NewsLoad::endLine(int element)
{
    end(element);
    target_->put_character('\n');
}

void NewsLoad::text(std::string_view text)
{
    if (raw_)
        raw_->put_string(text);
    else if (target_)
        target_->put_string(text);
}

void NewsLoad::link(std::string_view reference, std::string_view text)
{
    std::string href(reference);
    HTMLDTD_startAnchor(*target_, nullptr, href.c_str());
    target_->put_string(text);
    end(HTML_A);
}

void NewsLoad::write_news_link(std::string_view text, std::string_view reference)
{
    size_t cut = 0;
    while (cut < reference.size() && reference[cut] != ',' && reference[cut] != '>' &&
           static_cast<unsigned char>(reference[cut]) > ' ')
        ++cut;
    link(parsed_.linkBase + std::string(reference.substr(0, cut)), text);
}

void NewsLoad::write_news_links(std::string_view list)
{
    while (!list.empty()) {
        while (!list.empty() && static_cast<unsigned char>(list.front()) <= ' ')
            list.remove_prefix(1);
        if (list.empty())
            break;
        size_t cut = list.find_first_of(", ");
        size_t length = cut == std::string_view::npos ? list.size() : cut + 1;
        std::string_view item = list.substr(0, length);
        list.remove_prefix(length);
        std::string_view reference = item;
        if (reference.starts_with('<'))
            reference.remove_prefix(1);
        write_news_link(item, reference);
        start(HTML_BR);
    }
}

void NewsLoad::abandon()
{
    if (target_)
        target_->abort(0);
    target_.reset();
    HTStream_abort(raw_);
    ended_ = true;
}

void NewsLoad::finish()
{
    if (ended_)
        return;
    if (target_)
        target_->free();
    target_.reset();
    HTStream_free(raw_);
    ended_ = true;
}

void NewsLoad::news_connection_lost()
{
    ZB_TRACE("HTNews: EOF on read, closing socket %d\n", news().connection->fd());
    closeConnection();
    text(_("Network Error: connection lost"));
    text("\n");
}

bool NewsLoad::openTLS(std::string_view connectAddress) { return news_startTLS(connectAddress); }

/// 0 when connected and greeted; 1 to try again; else the load's result.
int NewsLoad::connectOnce()
{
    NewsConnection &state = news();
    std::string connectAddress = parsed_.linkBase == "news:" ? "lose://" + state.host + "/" : parsed_.linkBase;
    if (parsed_.request == HTNewsRequest::Post || parsed_.request == HTNewsRequest::Reply)
        connectAddress = std::string(parsed_.secure ? "snews://" : "news://") + state.host + "/";
    ZB_TRACE("News: doing HTDoConnect on '%s'\n", connectAddress);
    forcedProgress(_("Connecting to NewsHost ..."));
    int status = state.connection->open(connectAddress, parsed_.secure ? "NNTPS" : "NNTP", parsed_.secure ? 563 : 119);
    if (status == load::Interrupted) {
        ZB_TRACE("HTNews: Interrupted on connect; recovering cleanly.\n");
        forcedProgress(_("Connection interrupted."));
        return load::NotLoaded;
    }
    if (status != 0) {
        ZB_TRACE("HTNews: Unable to connect to news host.\n");
        return 1;
    }
    ZB_TRACE("HTNews: Connected to news host %s.\n", state.host);
    if (parsed_.secure && !openTLS(connectAddress))
        return load::NotLoaded;
    HTFormat_initInput(*state.connection);
    status = send_news_command(std::nullopt);
    if (status / 100 != 2) {
        bool interrupted = status == load::Interrupted;
        closeConnection();
        if (interrupted) {
            forcedProgress(_("Connection interrupted."));
            return load::NotLoaded;
        }
        return 2;
    }
    state.postingAllowed = status == 200;
    state.key = connectionKey(state.host, parsed_.secure);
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
            if (parsed_.request != HTNewsRequest::Post && parsed_.request != HTNewsRequest::Reply)
                abandon();
            return status;
        }
        if (attempt == 0)
            continue;
        if (parsed_.request != HTNewsRequest::Post && parsed_.request != HTNewsRequest::Reply)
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
    if (parsed_.request == HTNewsRequest::Post || parsed_.request == HTNewsRequest::Reply)
        return 0;
    int status = send_news_command("mode reader");
    if (status == load::Interrupted) {
        forcedProgress(_("Connection interrupted."));
        abandon();
        return load::NotLoaded;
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
        return load::NotLoaded;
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
            return load::NotLoaded;
        }
        if (status == load::Interrupted) {
            forcedProgress(_("Connection interrupted."));
            abandon();
            return load::NotLoaded;
        }
        if (status < 0) {
            if (reconnected) {
                ZBShowAlert(_("Connection closed ???"));
                abandon();
                return load::NotLoaded;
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
            return load::NotLoaded;
        }
        if (status == 430 && command.starts_with("ARTICLE <") && startsWithNoCase(after, " No such article")) {
            ZBShowAlert(news().reply);
            abandon();
            return load::NotLoaded;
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
                return load::NotLoaded;
            }
            loggedIn = true;
            int login = news_authorize(news().host);
            if (login == 281)
                continue;
            if (login == 502 && !retried) {
                closeConnection();
                retried = true;
                if (int failed = connect(); failed != 0)
                    return failed;
                continue;
            }
            abandon();
            return load::NotLoaded;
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
        return load::NotLoaded;
    }
}

int NewsLoad::dataLine(std::string &line)
{
    if (!readLine(line)) {
        if (HTGetCharacter_interrupted) {
            HTGetCharacter_interrupted = false;
            ZB_TRACE("HTNews: Interrupted on read, closing socket %d\n", news().connection->fd());
            closeConnection();
            return load::Interrupted;
        }
        return -1;
    }
    if (line == ".")
        return 0;
    if (line.starts_with('.'))
        line.erase(0, 1);
    return 1;
}

HTLoadStatus NewsLoad::groupList(std::string_view pattern)
{
    forcedProgress(_("Reading list of available newsgroups."));
    start(HTML_HEAD);
    start(HTML_TITLE);
    text(_("Newsgroups"));
    endLine(HTML_TITLE);
    endLine(HTML_HEAD);
    start(HTML_H1);
    text(_("Newsgroups"));
    endLine(HTML_H1);
    startWith(HTML_DL, HTML_DL_COMPACT, "");
    target_->put_character('\n');
    bool matched = false;
    std::string line;
    for (;;) {
        int got = readLine(line) ? 1 : -1;
        if (got < 0) {
            if (HTGetCharacter_interrupted) {
                HTGetCharacter_interrupted = false;
                closeConnection();
                forcedProgress(_("Connection interrupted."));
            } else {
                news_connection_lost();
            }
            finish();
            return load::Loaded;
        }
        if (line == ".")
            break;
        if (line.starts_with('#'))
            continue;
        if (line.starts_with('.')) {
            start(HTML_DT);
            text(std::string_view(line).substr(1));
            endLine(HTML_DT);
            continue;
        }
        size_t cut = 0;
        while (cut < line.size() && static_cast<unsigned char>(line[cut]) > ' ')
            ++cut;
        std::string_view name = std::string_view(line).substr(0, cut);
        if (!HTNews_groupMatches(pattern, name))
            continue;
        matched = true;
        start(HTML_DT);
        write_news_link(name, name);
        endLine(HTML_DT);
        if (cut + 1 < line.size()) {
            start(HTML_DD);
            text(std::string_view(line).substr(cut + 1));
            end(HTML_DD);
        }
    }
    if (!matched) {
        start(HTML_DT);
        text(HTSprintf(_("No matches for: %s"), pattern));
        end(HTML_DT);
    }
    endLine(HTML_DL);
    finish();
    return load::Loaded;
}

namespace headers {

/// The decoded text of a header that may carry encoded words.
std::string decoded(std::string_view value)
{
    HeapString once, twice;
    HTmmdecode(once, value);
    HTrjis(twice, once.view());
    std::string result(twice.view());
    while (!result.empty() && result.back() == '\n')
        result.pop_back();
    return result;
}

std::string_view valueAfter(std::string_view line)
{
    size_t colon = line.find(':');
    std::string_view value = line.substr(colon + 1);
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t'))
        value.remove_prefix(1);
    while (!value.empty() && (value.back() == ' ' || value.back() == '\t'))
        value.remove_suffix(1);
    return value;
}

} // namespace headers

HTLoadStatus NewsLoad::articleList(const HTNewsRange &range)
{
    forcedProgress(_("Reading list of articles in newsgroup."));
    start(HTML_HEAD);
    start(HTML_TITLE);
    text(_("Newsgroup "));
    text(range.group);
    endLine(HTML_TITLE);
    endLine(HTML_HEAD);
    int code = 0, count = 0, first = 0, last = 0;
    std::sscanf(news().reply.c_str(), " %d %d %d %d", &code, &count, &first, &last);
    ZB_TRACE("Newsgroup status=%d, count=%d, (%d-%d) required:(%d-%d)\n", code, count, first, last, range.first,
             range.last);
    HTNewsChunk chunk =
        HTNews_chunk(first, last, range.first, range.last, setting::news_chunk_size, setting::news_max_chunk);
    if (last == 0) {
        text(_("\nNo articles in this group.\n"));
    } else if (chunk.start > chunk.end) {
        text(_("\nNo articles in this range.\n"));
    } else {
        start(HTML_H1);
        text(HTSprintf(_("%s,  Articles %d-%d"), range.group, chunk.start, chunk.end));
        endLine(HTML_H1);
        if (chunk.beforeTo > 0) {
            std::string before =
                HTSprintf("%s%s/%d-%d", parsed_.linkBase, range.group, chunk.beforeFrom, chunk.beforeTo);
            ZB_TRACE("    Block before is %s\n", before);
            text("(");
            link(before, _("Earlier articles"));
            text("...)\n");
            start(HTML_P);
            text("\n");
        }
        start(HTML_B);
        text(chunk.start == first && chunk.end == last ? _("All available articles in ") : _("Articles in "));
        text(range.group);
        end(HTML_B);
        text("\n");
        std::string startNumber = std::to_string(chunk.start);
        int listElement = setting::list_news_numbers ? HTML_OL : HTML_UL;
        if (setting::list_news_numbers)
            startWith(HTML_OL, HTML_OL_START, startNumber.c_str());
        else
            start(HTML_UL);
        for (int n = chunk.start; n <= chunk.end; ++n) {
            int status = send_news_command(HTSprintf("HEAD %d", n));
            if (status < 0) {
                if (status == load::Interrupted)
                    forcedProgress(_("Connection interrupted."));
                else
                    news_connection_lost();
                finish();
                return load::Loaded;
            }
            if (status != 221) {
                text("\n");
                start(HTML_LI);
                start(HTML_I);
                text(setting::list_news_numbers ? _("Status:") : HTSprintf(_("Status (ARTICLE %d):"), n));
                end(HTML_I);
                text(" ");
                text(news().reply);
                end(HTML_LI);
                continue;
            }
            std::string date, from, messageID, subject, line;
            for (;;) {
                int got = dataLine(line);
                if (got < 0) {
                    if (got == load::Interrupted)
                        forcedProgress(_("Connection interrupted."));
                    else
                        news_connection_lost();
                    finish();
                    return load::Loaded;
                }
                if (got == 0)
                    break;
                if (startsWithNoCase(line, "DATE:") && setting::list_news_dates)
                    date = headers::valueAfter(line);
                else if (startsWithNoCase(line, "FROM:"))
                    from = headers::decoded(headers::valueAfter(line));
                else if (startsWithNoCase(line, "MESSAGE-ID:")) {
                    std::string_view id = headers::valueAfter(line);
                    messageID = id.size() >= 2 ? std::string(id.substr(1, id.size() - 2)) : std::string();
                } else if (startsWithNoCase(line, "SUBJECT:"))
                    subject = headers::decoded(line.size() > 9 ? std::string_view(line).substr(9) : "");
            }
            text("\n");
            start(HTML_LI);
            std::string quoted = "\"" + subject + "\"";
            if (!messageID.empty())
                write_news_link(quoted, messageID);
            else
                text(quoted);
            if (!from.empty()) {
                text(" - ");
                if (setting::list_news_dates)
                    start(HTML_I);
                text(from);
                if (setting::list_news_dates)
                    end(HTML_I);
            }
            if (!date.empty()) {
                if (!diagnostic_)
                    for (char &c : date)
                        if (c == ' ')
                            c = '\1';
                text(HTSprintf(" [%.*s]", 509, date));
            }
            end(HTML_LI);
        }
        endLine(listElement);
        if (chunk.afterFrom > 0) {
            std::string after = chunk.afterTo < 0 ? parsed_.linkBase + range.group
                                                  : HTSprintf("%s%s/%d-%d", parsed_.linkBase, range.group,
                                                              chunk.afterFrom, chunk.afterTo);
            ZB_TRACE("    Block after is %s\n", after);
            text("(");
            link(after, _("Later articles"));
            text("...)\n");
        }
    }
    if (news().postingAllowed) {
        start(HTML_HR);
        text("\n");
        std::string post = (startsWithNoCase(parsed_.linkBase, "snews:") ? "snewspost://" : "newspost://") +
                           news().host + "/" + range.group;
        link(post, std::string(_("Post to ")) + range.group);
        text("\n");
    }
    finish();
    return load::Loaded;
}

void NewsLoad::bodyLine(std::string_view line)
{
    auto plain = [this](std::string_view part) {
        while (!part.empty()) {
            size_t n = 0;
            size_t i = 0;
            for (; i < part.size(); ++i)
                if ((n = HTLinkLengthAt(part.substr(i))) > 0)
                    break;
            text(part.substr(0, i));
            if (i == part.size())
                return;
            std::string_view url = part.substr(i, n);
            link(url, url);
            part.remove_prefix(i + n);
        }
    };
    if (!setting::scan_for_buried_news_refs) {
        text(line);
        text("\n");
        return;
    }
    for (;;) {
        size_t found = line.find("rticle <");
        if (found == std::string_view::npos)
            break;
        std::string_view rest = line.substr(found + 7);
        size_t close = rest.rfind('>');
        size_t at = rest.rfind('@');
        if (close == std::string_view::npos || at == std::string_view::npos || at > close)
            break;
        plain(line.substr(0, found + 7));
        link(rest.substr(1, close - 1), rest.substr(0, close + 1));
        line = rest.substr(close + 1);
    }
    plain(line);
    text("\n");
}

HTLoadStatus NewsLoad::read_article()
{
    std::string line;
    auto endOfData = [&](int got) {
        if (got == load::Interrupted)
            return load::Interrupted;
        news_connection_lost();
        finish();
        return load::Loaded;
    };
    if (raw_ || diagnostic_) {
        if (diagnostic_) {
            start(HTML_XMP);
            text("\n");
        }
        for (;;) {
            int got = dataLine(line);
            if (got < 0)
                return endOfData(got);
            if (got == 0)
                break;
            text(line);
            text("\n");
        }
        if (diagnostic_)
            endLine(HTML_XMP);
        finish();
        return load::Loaded;
    }
    std::string subject, from, replyTo, organization, date, newsgroups, references, followupTo, joined;
    bool ended = false;
    auto interpret = [&](std::string_view header) {
        struct Field {
            std::string_view name;
            std::string *value;
            bool decode;
        };
        const Field fields[] = {
            {"SUBJECT:", &subject, true},
            {"FROM:", &from, true},
            {"REPLY-TO:", &replyTo, true},
            {"ORGANIZATION:", &organization, true},
            {"DATE:", &date, false},
            {"NEWSGROUPS:", &newsgroups, false},
            {"REFERENCES:", &references, false},
            {"FOLLOWUP-TO:", &followupTo, false},
        };
        for (const Field &field : fields)
            if (startsWithNoCase(header, field.name)) {
                std::string_view value = headers::valueAfter(header);
                *field.value = field.decode ? headers::decoded(value) : std::string(value);
                return;
            }
        if (startsWithNoCase(header, "MESSAGE-ID:")) {
            std::string_view id = headers::valueAfter(header);
            if (id.size() >= 2 && id.front() == '<' && id.back() == '>')
                HTAnchor_setMessageID(anchor_, id.substr(1, id.size() - 2));
        }
    };
    for (;;) {
        int got = dataLine(line);
        if (got < 0)
            return endOfData(got);
        if (got == 0) {
            ended = true;
            break;
        }
        if (!line.empty() && (line.front() == ' ' || line.front() == '\t') && !joined.empty()) {
            for (char &c : line)
                if (c == '\t')
                    c = ' ';
            joined += line;
            interpret(joined);
            continue;
        }
        if (line.empty() || static_cast<unsigned char>(line.front()) < ' ')
            break;
        joined = line;
        interpret(joined);
    }
    std::string title = subject.empty() ? _("No Subject") : subject;
    HTAnchor_setSubject(anchor_, title);
    start(HTML_HEAD);
    start(HTML_TITLE);
    text(title);
    endLine(HTML_TITLE);
    std::string mailto;
    std::string_view sender = !replyTo.empty() ? std::string_view(replyTo) : std::string_view(from);
    std::string mailAddress;
    if (!sender.empty()) {
        mailAddress = find_mail_address(sender);
        mailto =
            "mailto:" + (contains(mailAddress, '%') || contains(mailAddress, '?') ? HTEscape(mailAddress, URL_SAFE_PLUS)
                                                                                  : mailAddress);
        bool present[64] = {};
        const char *values[64] = {};
        present[HTML_LINK_REV] = present[HTML_LINK_HREF] = true;
        values[HTML_LINK_REV] = "made";
        values[HTML_LINK_HREF] = mailto.c_str();
        target_->start_element(HTML_LINK, present, values, -1, nullptr);
    }
    endLine(HTML_HEAD);
    start(HTML_H1);
    text(title);
    endLine(HTML_H1);
    startWith(HTML_DL, HTML_DL_COMPACT, "");
    target_->put_character('\n');
    auto row = [&](std::string_view label) {
        start(HTML_DT);
        start(HTML_B);
        text(label);
        end(HTML_B);
        text(" ");
    };
    if (!sender.empty()) {
        row(_("From:"));
        text(!from.empty() ? from : replyTo);
        endLine(HTML_DT);
        row(_("Reply to:"));
        ZB_TRACE("Trying to find name in: %s\n", sender);
        link(mailto, sender.starts_with('<') ? mailAddress : HTNews_findName(sender));
        start(HTML_BR);
        endLine(HTML_DT);
    }
    if (!date.empty()) {
        row(_("Date:"));
        text(date);
        endLine(HTML_DT);
    }
    if (!organization.empty()) {
        row(_("Organization:"));
        text(organization);
        endLine(HTML_DT);
    }
    auto cut = [](std::string &groups) {
        size_t at = groups.find('/');
        if (at == std::string::npos)
            at = groups.find('(');
        if (at != std::string::npos)
            groups.resize(at);
    };
    cut(newsgroups);
    cut(followupTo);
    bool posting = news().postingAllowed;
    if (!newsgroups.empty() && posting) {
        start(HTML_DT);
        start(HTML_B);
        text(_("Newsgroups:"));
        end(HTML_B);
        endLine(HTML_DT);
        start(HTML_DD);
        write_news_links(newsgroups);
        endLine(HTML_DD);
    }
    if (equalsNoCase(followupTo, "poster")) {
        row(_("Followup to:"));
        if (!mailto.empty())
            link(mailto, "poster");
        else
            text("poster");
        endLine(HTML_DT);
        followupTo.clear();
    }
    if (!newsgroups.empty() && posting) {
        bool secure = startsWithNoCase(parsed_.linkBase, "snews:");
        const std::string &groups = followupTo.empty() ? newsgroups : followupTo;
        std::string reply = (secure ? "snewsreply://" : "newsreply://") + news().host + "/" + groups;
        std::string_view id = HTAnchor_messageID(anchor_);
        if (!secure && !id.empty())
            reply += ";ref=" + (id.find_first_of("<& :/%;") != std::string_view::npos ? HTEscape(id, URL_SAFE_PLUS)
                                                                                      : std::string(id));
        row(_("Followup to:"));
        link(reply, contains(groups, ',') ? _("newsgroups") : _("newsgroup"));
        endLine(HTML_DT);
    }
    if (!references.empty()) {
        start(HTML_DT);
        start(HTML_B);
        text(_("References:"));
        end(HTML_B);
        endLine(HTML_DT);
        start(HTML_DD);
        write_news_links(references);
        endLine(HTML_DD);
    }
    endLine(HTML_DL);
    start(HTML_PRE);
    text("\n");
    if (!ended) {
        for (;;) {
            int got = readLine(line) ? 1 : -1;
            if (got < 0) {
                if (HTGetCharacter_interrupted) {
                    HTGetCharacter_interrupted = false;
                    ZB_TRACE("HTNews: Interrupted on read, closing socket %d\n", news().connection->fd());
                    closeConnection();
                    finish();
                    return load::Interrupted;
                }
                news_connection_lost();
                finish();
                return load::Loaded;
            }
            if (line == ".")
                break;
            if (line.starts_with('.')) {
                text(std::string_view(line).substr(1));
                text("\n");
            } else {
                bodyLine(line);
            }
        }
    }
    endLine(HTML_PRE);
    finish();
    return load::Loaded;
}

HTLoadStatus NewsLoad::post()
{
    NewsConnection &state = news();
    if (!state.postingAllowed) {
        ZBShowAlert(_("Cannot POST to this host."));
        return load::NotLoaded;
    }
    std::optional<std::string> file = ZBNewsPost(parsed_.selector, parsed_.request == HTNewsRequest::Reply);
    if (!file) {
        ZBShowProgress(_("Cancelled!!!"));
        return load::NotLoaded;
    }
    bool retried = false;
    int status = request("POST", retried);
    if (status != 340) {
        if (status >= 0)
            ZBShowAlert(_("Cannot POST to this host."));
        ZBRemoveTemp(*file);
        return load::NotLoaded;
    }
    std::ifstream input(*file, std::ios::binary);
    if (!input) {
        ZBShowAlert(_("Cannot open temporary file for news POST."));
        return load::NotLoaded;
    }
    std::stringstream article;
    article << input.rdbuf();
    input.close();
    ZBRemoveTemp(*file);
    if (!state.connection->write(HTNews_articleWireText(article.str(), placeholderSender))) {
        closeConnection();
        ZBShowAlert(_("Connection closed ???"));
        return load::NotLoaded;
    }
    status = send_news_command(std::nullopt);
    if (status == 240)
        ZBShowProgress(state.reply);
    else
        ZBShowAlert(status < 0 ? std::string(_("Connection closed ???")) : state.reply);
    return load::NotLoaded;
}

HTLoadStatus NewsLoad::run()
{
    NewsConnection &state = news();
    std::string host = HTGetNewsHost();
    std::optional<HTNewsAddress> parsed = HTNews_parseAddress(address_, host);
    if (!parsed) {
        ZBShowAlert(HTSprintf(_("Illegal URL: %s"), address_));
        HTStream_abort(sink_);
        return load::NoData;
    }
    parsed_ = std::move(*parsed);
    if (!parsed_.host.empty())
        host = parsed_.host;
    bool posting = parsed_.request == HTNewsRequest::Post || parsed_.request == HTNewsRequest::Reply;
    std::string key = connectionKey(host, parsed_.secure);
    if (state.connection->isOpen() && (!equalsNoCase(state.host, host) || state.key != key))
        closeConnection();
    state.host = host;

    // What is asked for, and its command.
    std::string command;
    HTNewsRange range;
    const std::string &selector = parsed_.selector;
    switch (parsed_.request) {
    case HTNewsRequest::GroupList:
        if (selector.size() > 249) {
            ZBShowAlert(_("URL too long"));
            HTStream_abort(sink_);
            return -400;
        }
        command = "XGTITLE " + selector;
        break;
    case HTNewsRequest::Article: {
        std::string id = (contains(selector, '<') ? "" : "<") + selector + (contains(selector, '>') ? "" : ">");
        if (id.size() > 251) {
            ZBShowAlert(_("URL too long"));
            HTStream_abort(sink_);
            return -400;
        }
        command = (anchor_ && anchor_->head_request ? "HEAD " : "ARTICLE ") + id;
        break;
    }
    case HTNewsRequest::Group:
        range = HTNews_parseRange(selector);
        if (range.group.size() > 255) {
            ZBShowAlert(_("URL too long"));
            HTStream_abort(sink_);
            return -400;
        }
        command = "GROUP " + range.group;
        break;
    case HTNewsRequest::Post:
    case HTNewsRequest::Reply: command = "POST"; break;
    }

    diagnostic_ = format_ == WWW_SOURCE() || format_ == WWW_DOWNLOAD() || format_ == WWW_DUMP();
    if (!posting) {
        if (parsed_.request == HTNewsRequest::Article && ((anchor_ && anchor_->head_request) || setting::mime_header)) {
            raw_ = StreamStack(HTAtom_for("text/plain"), format_, sink_, anchor_);
            if (!raw_) {
                ZBShowAlert(_("No target for raw text!"));
                HTStream_abort(sink_);
                return load::NotLoaded;
            }
            diagnostic_ = false;
        } else {
            target_ = HTML_new(anchor_, format_, std::move(sink_));
            if (!target_)
                return load::NotLoaded;
        }
    }

    if (!state.connection->isOpen())
        if (int failed = connect(); failed != 0) {
            HTStream_abort(sink_);
            return failed;
        }
    if (posting)
        return post();

    bool retried = false;
    int status = request(command, retried);
    if (status < 0)
        return status;
    if (parsed_.request == HTNewsRequest::GroupList)
        return groupList(selector);
    if (parsed_.request == HTNewsRequest::Article) {
        forcedProgress(_("Reading news article."));
        HTLoadStatus result = read_article();
        if (result == load::Interrupted) {
            forcedProgress(_("Connection interrupted."));
            return load::Loaded;
        }
        return result;
    }
    if (range.first > 0 && range.first == range.last) {
        retried = true;
        status =
            request(HTSprintf("%s %d", anchor_ && anchor_->head_request ? "HEAD" : "ARTICLE", range.first), retried);
        if (status < 0)
            return status;
        return read_article();
    }
    return articleList(range);
}

} // namespace

HTLoadStatus HTNews_load(std::string_view address, HTParentAnchor *anchor, HTFormat format_out, HTStreamPtr sink)
{
    NewsLoad load(address, anchor, format_out, std::move(sink));
    return load.run();
}

HTLoadStatus HTNews_setupSSL(int socket, std::string_view address, HTParentAnchor *anchor, HTFormat format_out,
                             HTStreamPtr sink)
{
    NewsConnection &state = news();
    closeConnection();
    state.connection = std::make_unique<Connection>(socket);
    if (!news_startTLS(address)) {
        HTStream_abort(sink);
        return load::NotLoaded;
    }
    HTFormat_initInput(*state.connection);
    int greeting = send_news_command(std::nullopt);
    if (greeting / 100 != 2) {
        closeConnection();
        return HTReportLoadError(sink.get(), 500,
                                 HTSprintf(_("Can't read news info.  News host %.20s responded: %.200s"),
                                           HTSSLServerName(address), state.reply));
    }
    state.postingAllowed = greeting == 200;
    std::string host = HTSSLServerName(address);
    state.host = host;
    state.key = connectionKey(host, true);
    return HTNews_load(address, anchor, format_out, std::move(sink));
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

void HTClearNNTPAuthInfo() { logins().reset(); }

void HTNews_closeConnection() { closeConnection(); }
