// Loading ftp addresses: the path, the transfer mode, retrieval of a file or a listing, and the final reply.
#include "base/HTString.h"
#include "base/Printf.h"
#include "base/Trace.h"
#include "base/Translate.h"
#include "library/address/HTAnchor.h"
#include "library/address/HTParse.h"
#include "library/host/Host.h"
#include "library/net/HTTCP.h"
#include "library/protocols/PageEvents.h"
#include "library/protocols/file/HTFile.h"
#include "library/protocols/ftp/FTPControl.h"
#include "library/streams/HTFileTypes.h"
#include "library/streams/HTPump.h"

#include <algorithm>
#include <cstdio>

namespace {

/// What the address asks for: the path to send, and the type forced by ";type=".
struct FTPPath {
    std::string path;
    char type = 0;
};

FTPPath pathOf(std::string_view address)
{
    FTPPath result;
    std::string path = HTParse(address, "", PARSE_PATH | PARSE_PUNCTUATION);
    if (path.empty() || path == "/") {
        result.path = "/";
        result.type = 'D';
        return result;
    }
    if (size_t semicolon = path.rfind(';'); semicolon != std::string::npos) {
        std::string_view rest = std::string_view(path).substr(semicolon + 1);
        if (consumePrefixNoCase(rest, "type=") && !rest.empty()) {
            char letter = ZBToUpper(rest.front());
            if (letter == 'D' || letter == 'I' || letter == 'A') {
                result.type = letter;
                path.resize(semicolon);
                if (path.empty())
                    path = "/";
            }
        }
    }
    result.path = HTUnEscape(path);
    return result;
}

/// The name whose suffix gives the content type: a ".me" ending is left out, except on Unix for all but READ.ME.
std::string typeName(std::string_view path, HTFTPServerType type)
{
    if (path.size() > 3) {
        size_t dot = path.rfind('.');
        std::string_view suffix = dot == std::string_view::npos ? "" : path.substr(dot);
        if (startsWithNoCase(suffix, ".me") && (suffix.size() == 3 || suffix[3] == ';')) {
            if (type != FTP_SRV_UNIX)
                return std::string(path.substr(0, dot));
            if (path.size() > 7 && endsWithNoCase(path, "read.me"))
                return std::string(path.substr(0, dot));
        }
    }
    return std::string(path);
}

bool isTextEncoding(const HTAtom *encoding)
{
    return encoding && (encoding->name == "8bit" || encoding->name == "7bit");
}

int setMode(FTPSession &session, bool binary)
{
    if (binary == session.binary)
        return 0;
    int reply = send_command(session, binary ? "TYPE I" : "TYPE A");
    if (reply != 2) {
        session.welcome.clear();
        return reply < 0 ? reply : -reply;
    }
    session.binary = binary;
    return 0;
}

/// A "/~user/rest" path moves to the user's home directory first.
void enterHome(FTPSession &session, std::string &path)
{
    if (path.size() < 2 || path[1] != '~')
        return;
    size_t slash = path.find('/', 1);
    std::string home = path.substr(1, slash == std::string::npos ? std::string::npos : slash - 1);
    if (send_command(session, "PWD") != 2)
        return;
    size_t quote = session.reply.find('"');
    if (quote == std::string::npos || quote + 1 >= session.reply.size() || session.reply[quote + 1] != '/')
        return;
    if (send_command(session, "CWD " + home) == 2)
        path = home + (slash == std::string::npos ? "" : path.substr(slash));
}

/// The result of a CWD: 0 when it went to the directory, else minus the reply class (or a negative status).
int changeDirectory(FTPSession &session, std::string_view directory)
{
    int reply = send_command(session, "CWD " + std::string(directory));
    return reply == 2 ? 0 : reply < 0 ? reply : -reply;
}

/// An absolute VMS path ("//device/dir/file"): the directory is entered by the first CWD the server takes, and
/// `path` becomes the file to fetch, or "000000" when the path names a directory that is now entered.
int mapAbsoluteVMSPath(FTPSession &session, std::string &path)
{
    std::string spec = HTVMSname("", std::string_view(path).substr(1));
    if (size_t bracket = spec.rfind(']'); bracket != std::string::npos) {
        std::string file = spec.substr(bracket + 1);
        if (changeDirectory(session, spec.substr(0, bracket + 1)) != 0) {
            // Some servers take the device and the directory only one at a time.
            size_t open = spec.find('[');
            if (int status = changeDirectory(session, spec.substr(0, open)); status < 0)
                return status;
            if (int status = changeDirectory(session, "[." + spec.substr(open + 1, bracket - open)); status < 0)
                return status;
        }
        path = file.empty() ? "000000" : file;
        return 0;
    }
    if (size_t colon = spec.find(':'); colon != std::string::npos && colon + 1 < spec.size()) {
        std::string device = spec.substr(0, colon);
        std::string name = spec.substr(colon + 1);
        // The name may be a directory on the device, or a file in its top directory.
        if (changeDirectory(session, device + ":[" + name + "]") == 0) {
            path = "000000";
            return 0;
        }
        int status = changeDirectory(session, device + ":[000000]");
        if (status < 0)
            status = changeDirectory(session, device + ":");
        if (status < 0)
            return status;
        path = name;
        return 0;
    }
    int status = changeDirectory(session, spec);
    if (status < 0)
        status = changeDirectory(session, spec + ":");
    if (status < 0)
        return status;
    path = "000000";
    return 0;
}

/// VMS paths: an absolute one is mapped to a device and directory; in a relative one a directory part becomes a CWD
/// to [.a.b]. ':' and '[' in the path are refused. 0, or the negative status that ends the load.
int mapVMSPath(FTPSession &session, std::string &path, bool &listNow)
{
    if (path.find(':') != std::string::npos || path.find('[') != std::string::npos)
        return HTLoadCode(load::Failed);
    if (path.size() > 1 && path.ends_with('/'))
        path.pop_back();
    if (path.starts_with("//")) {
        if (int status = mapAbsoluteVMSPath(session, path); status < 0)
            return status;
    }
    if (path == "/" || path == "/~" || path == "000000") {
        listNow = true;
        return 0;
    }
    if (path.starts_with("/~"))
        path.erase(0, 2);
    size_t first = path.find('/');
    size_t last = path.rfind('/');
    if (first != std::string::npos && last != first) {
        std::string directories = path.substr(first + 1, last - first - 1);
        std::replace(directories.begin(), directories.end(), '/', '.');
        if (int status = changeDirectory(session, "[." + directories + "]"); status < 0)
            return status;
        path = path.substr(last + 1);
    } else if (path.starts_with('/')) {
        path.erase(0, 1);
    }
    return 0;
}

/// CMS paths: each directory component is a CWD of its own. 0, or the negative status that ends the load.
int mapCMSPath(FTPSession &session, std::string &path, bool &listNow)
{
    if (path == "/") {
        listNow = true;
        return 0;
    }
    std::string rest = path.substr(1);
    bool whole = (startsWithNoCase(rest, "vmsysu:") && rest.find('.') != std::string::npos &&
                  rest.find('/', rest.find('.')) == std::string::npos) ||
                 (startsWithNoCase(rest, "anonymou.") && rest.find('/') == std::string::npos);
    if (whole) {
        if (int status = changeDirectory(session, rest); status < 0)
            return status;
        listNow = true;
        return 0;
    }
    for (size_t slash; (slash = rest.find('/')) != std::string::npos;) {
        std::string component = rest.substr(0, slash);
        if (changeDirectory(session, component) != 0) {
            rest = component;
            break;
        }
        rest = rest.substr(slash + 1);
        if (rest.empty()) {
            listNow = true;
            return 0;
        }
    }
    path = rest;
    return 0;
}

void closeAll(FTPSession &session)
{
    session.data->close();
    session.control.close();
    session.welcome.clear();
}

/// After the pump: the final reply decides whether the file came whole. A transfer the server calls broken (426,
/// 451) is kept as partial and its reply shown.
HTLoadStatus finishFile(FTPSession &session, HTLoadStatus pumped, HTStreamPtr &sink)
{
    ZB_TRACE("HTFTP: the transfer ended with %d\n", pumped);
    session.data->close();
    if (pumped == load::Interrupted || pumped == load::Failed || pumped == load::ResetBeforeData) {
        closeAll(session);
        // What came before an interrupt or a timeout is shown; when nothing came, there is no document.
        return pumped == load::Failed ? load::Interrupted : load::Loaded;
    }
    int reply = read_response(session, "");
    HTLoadStatus result = pumped == load::Partial ? load::Partial : load::Loaded;
    if (reply != 2) {
        if (!HTLoadFailed(pumped)) {
            ZBShowAlert(session.reply);
            result = load::Partial;
        } else {
            result = HTLoadStatusOf(HTReportLoadError(sink.get(), 500, session.reply));
        }
    }
    closeAll(session);
    return result;
}

HTLoadStatus retrieveFile(FTPSession &session, std::string_view address, HTFormat format, const HTAtom *encoding,
                          HTFormat format_out, HTStreamPtr sink)
{
    std::string path = HTUnEscape(HTParse(address, "", PARSE_PATH | PARSE_PUNCTUATION));
    session.welcome.clear();
    HTParentAnchor *anchor = session.anchor;
    if (encoding && encoding->name != "identity" && encoding->name != "8bit" && encoding->name != "binary" &&
        encoding->name != "7bit") {
        HTSACopy(anchor->content_type, format->name);
        HTSACopy(anchor->content_encoding, encoding->name);
        format = HTAtom_for("www/compressed");
    } else {
        size_t root = 0;
        CompressType compressed = HTCompressFileType(path, "._-", root);
        if (compressed != cftNone) {
            HTFormat inner = HTCharsetFormat(HTFile_formatOfName(path.substr(0, root)), anchor, -1);
            HTSACopy(anchor->content_type, inner->name);
            static constexpr const char *encodings[] = {"", "x-compress", "x-gzip", "x-bzip2", "x-deflate"};
            HTSACopy(anchor->content_encoding, encodings[compressed]);
            format = HTAtom_for("www/compressed");
        }
    }
    ZBShowProgress(_("Receiving FTP file."));
    HTLoadStatus pumped = HTParseSocket(format, format_out, anchor, *session.outcome, *session.data, sink);
    HTLoadStatus result = finishFile(session, pumped, sink);
    HTStream_abort(sink);
    return result;
}

/// The transfer mode a file wants: text in ASCII unless it is saved or shown as source, and ";type=" decides.
bool wantsBinary(const FTPSession &session, const HTAtom *encoding, HTFormat format_out, char type)
{
    if (type == 'A')
        return false;
    if (type == 'I')
        return true;
    if (!isTextEncoding(encoding))
        return true;
    return (format_out == WWW_SOURCE() || format_out == WWW_DOWNLOAD() || format_out == WWW_DUMP()) &&
           session.type != FTP_SRV_CMS;
}

/// Maps the path to what this kind of server understands. 0, or the negative status that ends the load.
int mapPath(FTPSession &session, std::string &path, bool &listNow)
{
    if (session.type == FTP_SRV_VMS)
        return mapVMSPath(session, path, listNow);
    if (session.type == FTP_SRV_CMS)
        return mapCMSPath(session, path, listNow);
    if (path.starts_with("//"))
        path.erase(0, 1);
    return 0;
}

/// Asks for the file: its size in binary mode, then RETR. 1 when it comes; 0 when the path is to be listed
/// instead; a negative status when the load ends.
int requestFile(FTPSession &session, const std::string &path)
{
    if (session.binary && send_command(session, "SIZE " + path) == 2) {
        long long size = 0;
        int code = 0;
        if (std::sscanf(session.reply.c_str(), "%d %lld", &code, &size) == 2 && session.anchor)
            session.anchor->content_length = size;
    }
    int reply = send_command(session, "RETR " + path);
    if (reply == 1)
        return 1;
    if (reply == 5 && session.broken_retr) {
        // This server refuses RETR of a directory in a way that breaks the connection: a fresh one lists it.
        session.control.close();
        if (int status = get_connection(session); status < 0)
            return status;
        if (int status = setup_connection(session); status < 0)
            return status;
    }
    return 0;
}

/// Asks for the listing of the path: 0 when it comes, else minus the class of the last reply.
int requestListing(FTPSession &session, const std::string &path, bool listNow)
{
    if (path != "/")
        session.welcome.clear();
    int reply = listNow ? 2 : send_command(session, "CWD " + path);
    if (reply == 2)
        reply = send_command(session, session.use_list ? "LIST" : "NLST");
    if (reply == 1)
        return 0;
    return reply < 0 ? reply : -reply;
}

} // namespace

HTLoadStatus HTFTPLoad(std::string_view address, HTParentAnchor *info, LoadOutcome &outcome, HTFormat format_out,
                       HTStreamPtr sink, bool passive)
{
    rateBAR(0, 0);
    FTPPath target = pathOf(address);
    // A path that would add commands is refused before anything is sent, and not tried again.
    if (HTRefuseUnsafeCommand(target.path))
        return load::NotLoaded;
    FTPSession session;
    session.address = std::string(address);
    session.anchor = info;
    session.outcome = &outcome;
    session.passive = passive;
    if (int status = get_connection(session); status < 0)
        return HTLoadStatusOf(status);
    if (int status = setup_connection(session); status < 0)
        return HTLoadStatusOf(status);

    std::string rawPath = HTParse(address, "", PARSE_PATH | PARSE_PUNCTUATION);
    if (session.type == FTP_SRV_CMS && containsNoCase(rawPath, "%2F")) {
        closeAll(session);
        return load::Failed;
    }
    std::string path = target.path;
    enterHome(session, path);

    const HTAtom *encoding = nullptr;
    HTFormat format = HTFile_formatOfName(typeName(path, session.type), &encoding);
    format = HTCharsetFormat(format, info, -1);
    if (int status = setMode(session, wantsBinary(session, encoding, format_out, target.type)); status < 0) {
        closeAll(session);
        return HTLoadStatusOf(status);
    }

    bool listNow = false;
    if (int status = mapPath(session, path, listNow); status < 0) {
        closeAll(session);
        return HTLoadStatusOf(status);
    }
    int isFile = target.type != 'D' && !listNow ? requestFile(session, path) : 0;
    if (isFile < 0)
        return HTLoadStatusOf(isFile);
    if (!isFile) {
        if (int status = requestListing(session, path, listNow); status < 0) {
            closeAll(session);
            return HTLoadStatusOf(status);
        }
    }
    if (!session.passive) {
        if (int status = accept_data_connection(session); status < 0) {
            closeAll(session);
            return HTLoadStatusOf(status);
        }
    }
    if (!isFile)
        return read_directory(session, format_out, std::move(sink));
    return retrieveFile(session, address, format, encoding, format_out, std::move(sink));
}
