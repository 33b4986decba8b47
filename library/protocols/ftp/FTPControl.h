/// The FTP client's own state for one load: the control connection, the kind of server and the data connection.
#pragma once

#include "library/net/Connection.h"
#include "library/protocols/LineInput.h"
#include "library/protocols/ftp/HTFTP.h"

#include <memory>
#include <string>
#include <string_view>

struct HTParentAnchor;
struct LoadOutcome;

struct FTPSession {
    std::string address;
    HTParentAnchor *anchor = nullptr;
    /// Where the load's result goes.
    LoadOutcome *outcome = nullptr;
    bool passive = true;

    Connection control;
    /// The replies of the control connection, read apart from the pumps' buffer.
    HTLineReader replies{control};
    /// The data connection; replaced by an accepted one in active mode.
    std::unique_ptr<Connection> data = std::make_unique<Connection>();
    /// The listening socket of active mode, -1 when none.
    int listener = -1;

    HTFTPServerType type = FTP_SRV_GENERIC;
    bool use_list = false;
    bool unsure = false;
    bool broken_epsv = false;
    bool broken_retr = false;
    /// The transfer mode last set with TYPE; a fresh connection is in ASCII.
    bool binary = false;
    /// The last reply line read, without its line end.
    std::string reply;
    /// The banners of the greeting, the login and CWD, shown above a listing.
    std::string welcome;

    FTPSession() = default;
    FTPSession(const FTPSession &) = delete;
    FTPSession &operator=(const FTPSession &) = delete;
    ~FTPSession() { close_master_socket(); }
    void close_master_socket();
    /// The reply text: the line after its code and separator.
    std::string_view replyText() const;
};

/// Reads a reply (the greeting when `command` is empty): its class, or a negative status.
int read_response(FTPSession &session, std::string_view command);
/// Sends a command line and reads its reply.
int send_command(FTPSession &session, std::string_view command);
/// Connects, logs in and identifies the server: 0, or a negative status that was already reported.
int get_connection(FTPSession &session);
/// Opens (passive) or prepares (active) the data connection: 0, or a negative status.
int setup_connection(FTPSession &session);
/// Active mode: waits for the server's data connection, from the control connection's peer only.
int accept_data_connection(FTPSession &session);
/// Reads the listing on the data connection and writes its page.
HTLoadStatus read_directory(FTPSession &session, HTFormat format_out, HTStreamPtr sink);
