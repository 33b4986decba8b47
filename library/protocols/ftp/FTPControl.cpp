// The FTP control connection: replies, commands, the login, the kind of server and the data connection.
#include "library/protocols/ftp/FTPControl.h"

#include "base/HTString.h"
#include "base/Printf.h"
#include "base/Trace.h"
#include "base/Translate.h"
#include "library/Settings.h"
#include "library/address/Authority.h"
#include "library/address/HTAnchor.h"
#include "library/address/HTParse.h"
#include "library/host/Host.h"
#include "library/net/HTTCP.h"
#include "library/protocols/LineInput.h"
#include "library/protocols/PageEvents.h"
#include "library/protocols/ftp/Settings.h"
#include "library/streams/HTPump.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

/// Reply lines are read whole up to this length; the rest of a longer one is dropped.
constexpr size_t replyCap = 65536;
constexpr int ftpPort = 21;

/// The login whose password was typed last: user "@" host (with its port), and the password.
struct RememberedLogin {
    std::string login;
    std::optional<std::string> password;
};
RememberedLogin remembered;

bool matchesAny(const HTList<std::string> &patterns, std::string_view line)
{
    for (const std::string &pattern : patterns) {
        if (containsNoCase(line, pattern))
            return true;
    }
    return false;
}

void close_connection(FTPSession &session) { session.control.close(); }

/// The peer of the control connection, as a numeric host.
std::string controlPeer(const FTPSession &session)
{
    sockaddr_storage peer{};
    socklen_t length = sizeof peer;
    if (getpeername(session.control.fd(), reinterpret_cast<sockaddr *>(&peer), &length) != 0)
        return "";
    return HTSockAddrToText(reinterpret_cast<sockaddr *>(&peer));
}

std::string hostForAddress(const std::string &host)
{
    return host.find(':') != std::string::npos ? "[" + host + "]" : host;
}

} // namespace

void HTClearFTPPassword() { remembered.password.reset(); }

void FTPSession::close_master_socket()
{
    if (listener >= 0 && ::close(listener) != 0)
        HTSocketErrorStatus(_("close master socket"));
    listener = -1;
}

std::string_view FTPSession::replyText() const
{
    return reply.size() > 4 ? std::string_view(reply).substr(4) : std::string_view();
}

int read_response(FTPSession &session, std::string_view command)
{
    std::optional<int> pending;
    int code = 0;
    for (;;) {
        HTLineRead read = session.replies.read(session.reply, replyCap);
        if (read == HTLineRead::Interrupted) {
            close_connection(session);
            return HTLoadCode(load::Interrupted);
        }
        if (read == HTLineRead::End) {
            session.reply = "000 *** TCP read error on response";
            close_connection(session);
            return HTLoadCode(load::Failed);
        }
        ZB_TRACE("FTP: %s\n", session.reply.c_str());
        std::string_view line = session.reply;
        if (line.starts_with("230-") || line.starts_with("250-") || line.starts_with("220-"))
            session.welcome += std::string(line.substr(4)) + "\n";
        HTFTPReplyLine parsed = HTFTP_replyLine(line);
        if (parsed.code)
            code = *parsed.code;
        if (code == 220) {
            session.broken_retr = session.broken_retr || matchesAny(setting::broken_ftp_retr, line);
            session.broken_epsv = session.broken_epsv || matchesAny(setting::broken_ftp_epsv, line);
        }
        if (!pending) {
            if (parsed.code && parsed.continues) {
                pending = code;
                continue;
            }
            break;
        }
        if (parsed.code && *parsed.code == *pending && line.size() > 3 && line[3] == ' ')
            break;
    }
    int result = HTFTP_replyClass(code, session.type, command);
    if (result < 0)
        close_connection(session);
    return result;
}

int send_command(FTPSession &session, std::string_view command)
{
    if (!session.control.isOpen())
        return -99;
    ZB_TRACE("FTP: sending %s\n", startsWithNoCase(command, "PASS ") ? "PASS ****" : std::string(command).c_str());
    if (HTRefuseUnsafeCommand(command))
        return HTLoadCode(load::Failed);
    if (!session.control.sendCommand(command)) {
        int error = errno;
        close_connection(session);
        return error == EINTR ? HTLoadCode(load::Interrupted) : -error;
    }
    return read_response(session, command);
}

namespace {

std::string anonymousPassword()
{
    std::string_view from;
    if (!setting::anonftp_password.empty())
        from = setting::anonftp_password.view();
    else if (!setting::personal_mail_address.empty())
        from = setting::personal_mail_address.view();
    else if (const char *user = std::getenv("USER"); user && *user)
        from = user;
    else
        from = "WWWuser";
    return HTFTP_anonymousPassword(from, HTLocalHostName());
}

/// The user and password an address names; the password of a named user without one is asked once and remembered.
/// None when the address has no usable host.
std::optional<std::pair<std::string, std::optional<std::string>>> credentials(std::string_view address)
{
    std::optional<Authority> authority = authorityOf(address);
    if (!authority || authority->host.empty())
        return std::nullopt;
    if (!authority->hasUser)
        return std::pair<std::string, std::optional<std::string>>{"", std::nullopt};
    std::string user = HTUnEscape(authority->user.substr(0, authority->user.find(':')));
    if (authority->password)
        return std::pair{user, std::optional<std::string>(HTUnEscape(*authority->password))};
    std::string login = user + "@" + authority->hostAndPort();
    if (login != remembered.login || !remembered.password) {
        remembered.login = login;
        remembered.password.reset();
        std::string prompt = HTSprintf(_("Enter password for user %s@%s:"), user, authority->hostAndPort());
        std::string typed = ZBPromptPassword(prompt.c_str(), std::nullopt);
        remembered.password = typed;
    }
    return std::pair{user, remembered.password};
}

/// Cuts a greeting at " awaits your command" or " ready." for the document's server description.
void noteServer(FTPSession &session)
{
    if (session.reply.size() < 5) {
        if (session.anchor)
            HTSACopy(session.anchor->server, session.reply);
        return;
    }
    std::string text(session.replyText());
    size_t cut = text.find(" awaits your command");
    if (cut == std::string::npos)
        cut = text.find(" ready.");
    if (cut != std::string::npos)
        text.resize(cut);
    if (startsWithNoCase(text, "NetPresenz"))
        session.type = FTP_SRV_NETPRESENZ;
    if (session.anchor)
        HTSACopy(session.anchor->server, text);
}

void guess_server_from_pwd(FTPSession &session)
{
    if (send_command(session, "PWD") < 0)
        return;
    std::string line = session.reply;
    if (size_t quote = line.size() > 5 ? line.find('"', 5) : std::string::npos; quote != std::string::npos)
        line.resize(quote);
    size_t open = line.find('"');
    std::string_view directory =
        open == std::string::npos ? std::string_view() : std::string_view(line).substr(open + 1);
    if (session.type == FTP_SRV_TCPC) {
        if (directory.starts_with('/'))
            session.type = FTP_SRV_NCSA;
        send_command(session, "MACB");
    } else if (directory.starts_with('/')) {
        bool e = session.type == FTP_SRV_APPLESHARE || session.type == FTP_SRV_NETPRESENZ;
        if (send_command(session, e ? "MACB E" : "MACB") == 2) {
            session.type = FTP_SRV_NCSA;
        } else {
            session.type = FTP_SRV_UNIX;
            session.use_list = true;
        }
    } else if (!line.empty() && line.back() == ']') {
        session.type = FTP_SRV_VMS;
        session.use_list = true;
    } else {
        session.type = FTP_SRV_GENERIC;
    }
}

void set_unix_dirstyle(FTPSession &session)
{
    if (send_command(session, "SITE DIRSTYLE") != 2) {
        session.type = FTP_SRV_GENERIC;
        return;
    }
    session.use_list = true;
    std::string_view text = session.replyText();
    size_t msdos = text.find("MSDOS");
    if (msdos != std::string_view::npos && text.find(" off", msdos) != std::string_view::npos)
        return;
    send_command(session, "SITE DIRSTYLE");
}

void identify(FTPSession &session)
{
    if (session.type != FTP_SRV_NETPRESENZ)
        session.type = FTP_SRV_GENERIC;
    session.use_list = false;
    if (send_command(session, "SYST") != 2) {
        guess_server_from_pwd(session);
        return;
    }
    HTFTPSystem system = HTFTP_identify(session.replyText(), session.address, session.type);
    session.type = system.type;
    session.use_list = system.use_list;
    if (system.macb)
        send_command(session, system.macb);
    if (system.dirstyle)
        set_unix_dirstyle(session);
    if (system.guessPwd) {
        guess_server_from_pwd(session);
        session.unsure = true;
    }
    ZB_TRACE("HTFTP: server type %d\n", session.type);
}

int interrupted(FTPSession &session)
{
    ZBShowProgress(_("Connection interrupted."));
    close_connection(session);
    return HTLoadCode(load::Interrupted);
}

} // namespace

int get_connection(FTPSession &session)
{
    session.type = FTP_SRV_GENERIC;
    session.use_list = session.broken_epsv = session.broken_retr = session.unsure = false;
    session.binary = false;
    session.control.close();
    if (session.address.empty())
        return HTLoadCode(load::Failed);
    auto login = credentials(session.address);
    if (!login)
        return HTLoadCode(load::Failed);
    int status = session.control.open(session.address, "FTP", ftpPort);
    if (status < 0) {
        if (status == HTLoadCode(load::Interrupted)) {
            ZBShowProgress(_("Connection interrupted."));
            return HTLoadCode(load::NotLoaded);
        }
        ZBShowAlert(_("Unable to connect to FTP host."));
        return status;
    }
    session.replies = HTLineReader(session.control);
    session.welcome.clear();

    int reply = read_response(session, "");
    if (reply == HTLoadCode(load::Interrupted))
        return interrupted(session);
    session.type = FTP_SRV_GENERIC;
    if (reply == 2) {
        noteServer(session);
        const std::string &user = login->first;
        reply = send_command(session, "USER " + (user.empty() ? std::string("anonymous") : user));
    }
    if (reply == 3) {
        const std::optional<std::string> &password = login->second;
        reply = send_command(session, "PASS " + (password && !password->empty() ? *password : anonymousPassword()));
        if (reply == 3)
            reply = send_command(session, "ACCT noaccount");
    }
    if (reply == HTLoadCode(load::Interrupted))
        return interrupted(session);
    if (reply != 2) {
        ZB_TRACE("HTFTP: Login fail: %s\n", session.reply.c_str());
        // A refused login fails the load like any other failure, so that the other mode is tried too.
        ZBShowAlert(HTSprintf(_("Login failed: %s"), session.reply));
        close_connection(session);
        return HTLoadCode(load::Failed);
    }
    identify(session);
    return session.control.isOpen() ? 0 : HTLoadCode(load::Failed);
}

namespace {

int connectData(FTPSession &session, const std::string &host, int port)
{
    std::string address = HTSprintf("%s//%s:%d/", "ftp:", hostForAddress(host), port);
    int status = session.data->open(address, "FTP data", port);
    if (status < 0) {
        session.data->close();
        return status == HTLoadCode(load::Interrupted) ? status : HTSocketErrorStatus(_("connect for data"));
    }
    return 0;
}

int openPassive(FTPSession &session)
{
    // Data connections go only to the control connection's peer, whatever host a reply names.
    std::string peer = controlPeer(session);
    if (peer.empty())
        return -99;
    if (!session.broken_epsv) {
        int reply = send_command(session, "EPSV");
        if (reply < 0)
            return reply;
        if (reply == 2) {
            std::optional<int> port = HTFTP_epsvPort(session.reply);
            if (!port)
                return -99;
            return connectData(session, peer, *port);
        }
    }
    int reply = send_command(session, "PASV");
    if (reply < 0)
        return reply;
    if (reply != 2)
        return -reply;
    std::optional<HTFTPHostPort> target = HTFTP_pasvAddress(session.reply);
    if (!target)
        return -99;
    if (target->host != peer)
        ZB_TRACE("HTFTP: PASV names %s; connecting to the server's %s instead\n", target->host.c_str(), peer.c_str());
    return connectData(session, peer, target->port);
}

int activeFailure(FTPSession &session, const char *call)
{
    int status = HTSocketErrorStatus(call);
    close_connection(session);
    session.close_master_socket();
    return status;
}

int openActive(FTPSession &session)
{
    sockaddr_storage local{};
    socklen_t length = sizeof local;
    if (getsockname(session.control.fd(), reinterpret_cast<sockaddr *>(&local), &length) != 0)
        return activeFailure(session, "getsockname failed");
    int family = local.ss_family;
    session.close_master_socket();
    session.listener = socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (session.listener < 0)
        return activeFailure(session, _("socket for master socket"));
    if (family == AF_INET)
        reinterpret_cast<sockaddr_in *>(&local)->sin_port = 0;
    else if (family == AF_INET6)
        reinterpret_cast<sockaddr_in6 *>(&local)->sin6_port = 0;
    if (bind(session.listener, reinterpret_cast<sockaddr *>(&local), length) != 0)
        return activeFailure(session, "bind");
    length = sizeof local;
    if (getsockname(session.listener, reinterpret_cast<sockaddr *>(&local), &length) != 0)
        return activeFailure(session, "getsockname");
    if (listen(session.listener, 1) != 0)
        return activeFailure(session, "listen");
    std::string command;
    if (family == AF_INET) {
        auto *in = reinterpret_cast<sockaddr_in *>(&local);
        auto *bytes = reinterpret_cast<const unsigned char *>(&in->sin_addr);
        int port = ntohs(in->sin_port);
        command = HTSprintf("PORT %d,%d,%d,%d,%d,%d", bytes[0], bytes[1], bytes[2], bytes[3], port >> 8, port & 255);
    } else if (family == AF_INET6) {
        command = HTSprintf("EPRT |%d|%s|%s|", 2, HTSockAddrToText(reinterpret_cast<sockaddr *>(&local)),
                            std::to_string(ntohs(reinterpret_cast<sockaddr_in6 *>(&local)->sin6_port)));
    } else {
        command = "JUNK";
    }
    int reply = send_command(session, command);
    if (reply == HTLoadCode(load::Interrupted)) {
        ZBShowProgress(_("Connection interrupted."));
        session.close_master_socket();
        return reply;
    }
    if (reply == 2)
        return 0;
    return reply < 0 ? reply : -reply;
}

} // namespace

int setup_connection(FTPSession &session)
{
    for (int attempt = 0;; ++attempt) {
        int status = session.passive ? openPassive(session) : openActive(session);
        // A lost connection gets one more try from the login; an interrupt does not.
        if (status >= 0 || attempt > 0 || status == HTLoadCode(load::Interrupted) || session.control.isOpen())
            return status;
        if (int login = get_connection(session); login < 0)
            return login;
    }
}

int accept_data_connection(FTPSession &session)
{
    std::string peer = controlPeer(session);
    for (;;) {
        HTWait wait = HTWaitSocket(session.listener, false);
        if (wait == HTWait::Interrupted)
            return HTLoadCode(load::Interrupted);
        if (wait != HTWait::Ready)
            return wait == HTWait::TimedOut ? HTLoadCode(load::Failed) : HTSocketErrorStatus("accept");
        sockaddr_storage from{};
        socklen_t length = sizeof from;
        int fd = accept4(session.listener, reinterpret_cast<sockaddr *>(&from), &length, SOCK_CLOEXEC);
        if (fd < 0)
            return HTSocketErrorStatus("accept");
        if (HTSockAddrToText(reinterpret_cast<sockaddr *>(&from)) == peer) {
            session.data = std::make_unique<Connection>(fd);
            return 0;
        }
        // Only the server may connect: anyone else is turned away and the wait goes on.
        ZB_TRACE("HTFTP: refused a data connection from %s\n",
                 HTSockAddrToText(reinterpret_cast<sockaddr *>(&from)).c_str());
        ::close(fd);
    }
}
