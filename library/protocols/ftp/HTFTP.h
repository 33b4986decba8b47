/// The FTP client: the control connection and login, the kind of server, the data connection (passive or active,
/// always with the control connection's peer), retrieval of files and directory listings written as pages.
#pragma once

#include "library/streams/HTFormat.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct HTParentAnchor;

/// Loads an FTP address (or a file on another host), in passive mode or not.
HTLoadStatus HTFTPLoad(std::string_view address, HTParentAnchor *info, LoadOutcome &outcome, HTFormat format_out,
                       HTStreamPtr sink, bool passive);
/// Forgets the password typed for the last named user, so that the next visit asks again.
void HTClearFTPPassword();

enum HTFTPServerType : int {
    FTP_SRV_GENERIC = 0,
    FTP_SRV_MACHTEN = 1,
    FTP_SRV_UNIX = 2,
    FTP_SRV_VMS = 3,
    FTP_SRV_CMS = 4,
    FTP_SRV_DCTS = 5,
    FTP_SRV_TCPC = 6,
    FTP_SRV_MACOS = 7,
    FTP_SRV_NCSA = 8,
    FTP_SRV_NT = 9,
    FTP_SRV_W2K = 10,
    FTP_SRV_MSWIN = 11,
    FTP_SRV_MSDOS = 12,
    FTP_SRV_APPLESHARE = 13,
    FTP_SRV_NETPRESENZ = 14,
    FTP_SRV_DLS = 15,
};

/// What the reply to SYST says of the server.
struct HTFTPSystem {
    HTFTPServerType type = FTP_SRV_GENERIC;
    bool use_list = false;
    /// The kind is only a guess: PWD decides further, and the listing's first line is dropped.
    bool guessPwd = false;
    bool unsure = false;
    /// Sent after the identification, its reply ignored ("MACB" or "MACB E").
    const char *macb = nullptr;
    /// Windows servers: "SITE DIRSTYLE" chooses the listing style.
    bool dirstyle = false;
};
/// `text` is the reply text after the code; `address` the document's; `current` the kind the greeting showed.
HTFTPSystem HTFTP_identify(std::string_view text, std::string_view address, HTFTPServerType current);

/// One reply line: its code (none for a line that does not start with three digits) and whether a '-' follows it.
struct HTFTPReplyLine {
    std::optional<int> code;
    bool continues = false;
};
HTFTPReplyLine HTFTP_replyLine(std::string_view line);
/// The class a final reply code gives for the command sent (a 255 answer of a CMS server to CWD or CDUP counts as
/// a refusal); -1 for 421 (the server closes).
int HTFTP_replyClass(int code, HTFTPServerType type, std::string_view command);

/// The port of an EPSV reply ("(|||port|)" after the first blank), or none.
std::optional<int> HTFTP_epsvPort(std::string_view reply);
/// The host and port of a PASV reply (six numbers, starting at the digits before the first ','), or none.
struct HTFTPHostPort {
    std::string host;
    int port = 0;
};
std::optional<HTFTPHostPort> HTFTP_pasvAddress(std::string_view reply);

/// The password of an anonymous login: name "@" host, the host empty when it has no '.'. `from` is the first set of
/// the anonymous password, the personal mail address and USER; `localHost` stands in for a missing host.
std::string HTFTP_anonymousPassword(std::string_view from, std::string_view localHost);

/// One parsed listing line.
struct HTFTPDirEntry {
    std::string filename;
    std::string linkname;
    std::string type;
    std::string date;
    int64_t size = 0;
    bool display = true;
    int linkcount = 0;
    std::string permissions;
    std::string owner;
    std::string group;

    bool isDirectory() const;
    bool isLink() const;
};

/// What the parser of one listing reads and may change.
struct HTFTPListing {
    HTFTPServerType type = FTP_SRV_GENERIC;
    bool unsure = false;
    bool firstLine = true;
    /// A long name of a "dls" listing whose details follow on the next line.
    std::string pendingName;
    /// This year ("2024"), last year, and today as 9999MMDD.
    std::string thisYear;
    std::string lastYear;
    long today = 0;
};
/// Sets the date references of the listing from `now`.
void set_current_date(HTFTPListing &listing, time_t now);
/// Parses one listing line by the server kind.
HTFTPDirEntry parse_dir_entry(std::string line, HTFTPListing &listing);
/// The order of the page under `file_sorting_method`: true when `a` comes before `b`.
bool compare_dir_entries(const HTFTPDirEntry &a, const HTFTPDirEntry &b, int method, const HTFTPListing &listing);
/// The 13-character key of a date: year, month, day, hh:mm.
std::string date_sort_key(const HTFTPDirEntry &entry, const HTFTPListing &listing);
/// A VMS file specification for a path ("/a/b/c/file" gives "a:[b.c]file").
std::string HTVMSname(std::string_view node, std::string_view path);
