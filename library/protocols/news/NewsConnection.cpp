// The kept news server connection: opening TLS over it, reading the server's lines and the command exchange.
#include "library/protocols/news/NewsSession.h"

#include "base/Ascii.h"
#include "base/HTString.h"
#include "base/Trace.h"
#include "base/Translate.h"
#include "base/ZBStrings.h"
#include "library/host/Host.h"
#include "library/host/Requests.h"
#include "library/net/HTTLS.h"
#include "library/streams/HTPump.h"

#include <openssl/err.h>
#include <openssl/ssl.h>

namespace news_client {

// The one connection state that all loads share, made at the first call. Its `reply` holds only
// the latest server line, so a caller that needs it must use it before sending another command.
NewsConnection &news()
{
    static NewsConnection state;
    return state;
}

void forcedProgress(std::string_view message) { ZBShowProgress(message, ZBStatusKind::Always); }

/// The TLS connection over the open socket, with the server's name sent and checked against its certificate.
bool news_startTLS(std::string_view connectAddress)
{
    // The socket must be open already. On failure the connection is closed here, so the caller
    // must not go on using it.
    Connection &connection = *news().connection;
    HTTLSOutcome outcome = HTSSLConnectHTTP(connection, connectAddress, true);
    if (outcome == HTTLSOutcome::Connected) {
        const SSL_CIPHER *cipher = SSL_get_current_cipher(connection.tls());
        // Without a cipher the message shows 0 bits and empty names, as the OpenSSL getters are
        // not called on null.
        int bits = cipher ? SSL_CIPHER_get_bits(cipher, nullptr) : 0;
        forcedProgress(HTSprintf(_("Secure %d-bit %s (%s) NNTP connection"), bits,
                                 cipher ? SSL_CIPHER_get_version(cipher) : "",
                                 cipher ? SSL_CIPHER_get_name(cipher) : ""));
        return true;
    }
    ZB_TRACE("HTNews: Unable to complete SSL handshake for '%s', SSL_connect=%d, SSL error stack dump follows\n",
             connectAddress, static_cast<int>(outcome));
    // ERR_get_error takes each error off OpenSSL's queue, so the loop ends when the queue is empty
    // and no old error turns up at a later TLS call.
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

// Builds the text that tells connections apart: "News.Host" with TLS gives "news.host tls", and a
// gateway adds " for " and its host. Lower case makes spellings of one host equal, while plain and
// TLS connections to it stay different.
std::string connectionKey(std::string_view host, bool secure, std::string_view gatewayHost)
{
    std::string key = std::string(host) + (secure ? " tls" : " plain");
    if (!gatewayHost.empty())
        key += " for " + std::string(gatewayHost);
    for (char &c : key)
        c = ZBToLower(c);
    return key;
}

// The key is cleared together with the socket, so it does not go on naming a connection that is
// closed.
void closeConnection()
{
    news().connection->close();
    news().key.clear();
}

// Reads up to the next '\n', which is not stored. False means that input ended or was interrupted;
// callers tell the two apart with HTGetCharacter_interrupted, and what was read of the line stays
// in `line`.
bool readLine(std::string &line, bool *cut)
{
    line.clear();
    if (cut)
        *cut = false;
    for (;;) {
        int c = HTGetCharacter();
        if (c < 0)
            return false;
        if (c == '\n')
            return true;
        // Bytes beyond `lineCap` are read but dropped, so the next call begins at a true line
        // start and not in the middle of a long line. `cut` tells the caller that something is
        // missing.
        if (line.size() < lineCap)
            line += static_cast<char>(c);
        else if (cut)
            *cut = true;
    }
}

/// Sends the command (none: only reads a reply) and answers the reply's code, 0 for a reply without a number, or a
/// negative status: -29998 interrupted, -1 connection lost, `commandRefused`.
int send_news_command(std::optional<std::string_view> command)
{
    NewsConnection &state = news();
    if (command) {
        // The check comes before anything is sent, so a refused command leaves the connection open
        // and in step.
        if (!HTCommandLineIsSafe(*command))
            return commandRefused;
        // The password must not reach the trace, so this command is traced with stars in its
        // place.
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
        // The descriptor is fetched first because the trace lines below still name it after the
        // connection is closed.
        int fd = state.connection->fd();
        closeConnection();
        if (HTGetCharacter_interrupted()) {
            ZB_TRACE("HTNews: Interrupted on read, closing socket %d\n", fd);
            HTGetCharacter_clearInterrupt();
            return HTLoadCode(load::Interrupted);
        }
        ZB_TRACE("HTNews: EOF on read, closing socket %d\n", fd);
        return -1;
    }
    ZB_TRACE("NNTP Response: %s\n", state.reply);
    // "211 12 1 12 misc.test" answers 211. A reply that does not begin with a digit gives 0, which
    // stays apart from the negative failures.
    std::string_view cursor = state.reply;
    if (cursor.empty() || !isAsciiDigit(cursor.front()))
        return 0;
    return leadingInt(cursor);
}

} // namespace news_client
