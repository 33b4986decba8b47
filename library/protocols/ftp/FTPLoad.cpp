// Loading ftp addresses: the path, the transfer mode, retrieval of a file or a listing, and the final reply.
#include "base/HTString.h"
#include "base/Printf.h"
#include "base/Trace.h"
#include "base/Translate.h"
#include "library/address/HTAnchor.h"
#include "library/address/HTParse.h"
#include "library/host/Host.h"
#include "library/net/HTTCP.h"
#include "library/protocols/file/HTFile.h"
#include "library/protocols/ftp/FTPControl.h"
#include "library/streams/HTFileTypes.h"
#include "library/streams/HTPump.h"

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

/// VMS paths: a directory part becomes a CWD to [.a.b]; ':' and '[' are refused. False when the load must end.
bool mapVMSPath(FTPSession &session, std::string &path, bool &listNow)
{
    if (path.find(':') != std::string::npos || path.find('[') != std::string::npos)
        return false;
    if (path.size() > 1 && path.ends_with('/'))
        path.pop_back();
    if (path == "/" || path == "/~") {
        listNow = true;
        return true;
    }
    if (path.starts_with("/~"))
        path.erase(0, 2);
    size_t first = path.find('/');
    size_t last = path.rfind('/');
    if (path.starts_with("//")) {
        std::string spec = HTVMSname("", std::string_view(path).substr(1));
        size_t bracket = spec.rfind(']');
        if (bracket != std::string::npos) {
            if (send_command(session, "CWD " + spec.substr(0, bracket + 1)) != 2)
                return false;
            path = spec.substr(bracket + 1);
        } else {
            path = spec;
        }
        return true;
    }
    if (first != std::string::npos && last != first) {
        std::string directories = path.substr(first + 1, last - first - 1);
        for (char &c : directories) {
            if (c == '/')
                c = '.';
        }
        if (send_command(session, "CWD [." + directories + "]") != 2)
            return false;
        path = path.substr(last + 1);
    } else if (path.starts_with('/')) {
        path.erase(0, 1);
    }
    return true;
}

/// CMS paths: each directory component is a CWD of its own.
bool mapCMSPath(FTPSession &session, std::string &path, bool &listNow)
{
    if (path == "/") {
        listNow = true;
        return true;
    }
    std::string rest = path.substr(1);
    bool whole = (startsWithNoCase(rest, "vmsysu:") && rest.find('.') != std::string::npos &&
                  rest.find('/', rest.find('.')) == std::string::npos) ||
                 (startsWithNoCase(rest, "anonymou.") && rest.find('/') == std::string::npos);
    if (whole) {
        if (send_command(session, "CWD " + rest) != 2)
            return false;
        listNow = true;
        return true;
    }
    for (size_t slash; (slash = rest.find('/')) != std::string::npos;) {
        std::string component = rest.substr(0, slash);
        if (send_command(session, "CWD " + component) != 2) {
            rest = component;
            break;
        }
        rest = rest.substr(slash + 1);
        if (rest.empty()) {
            listNow = true;
            return true;
        }
    }
    path = rest;
    return true;
}

void closeAll(FTPSession &session)
{
    session.data->close();
    session.control.close();
    session.welcome.clear();
}

/// After the pump: the final reply decides whether the file came whole. A transfer the server calls broken is kept
/// as partial and its reply shown.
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
    HTLoadStatus result = load::Loaded;
    if (reply == 4 || reply == 5 || (reply < 0 && pumped >= 0)) {
        ZBShowAlert(session.reply);
        result = pumped >= 0 ? load::Partial : HTReportLoadError(sink.get(), 500, session.reply);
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
    HTLoadStatus pumped = HTParseSocket(format, format_out, anchor, *session.data, sink);
    HTLoadStatus result = finishFile(session, pumped, sink);
    HTStream_abort(sink);
    return result;
}

} // namespace

HTLoadStatus HTFTPLoad(std::string_view address, HTParentAnchor *info, HTFormat format_out, HTStreamPtr sink,
                       bool passive)
{
    rateBAR(0, 0);
    FTPSession session;
    session.address = std::string(address);
    session.anchor = info;
    session.passive = passive;
    if (int status = get_connection(session); status < 0)
        return status;
    if (int status = setup_connection(session); status < 0)
        return status;

    std::string rawPath = HTParse(address, "", PARSE_PATH | PARSE_PUNCTUATION);
    if (session.type == FTP_SRV_CMS && containsNoCase(rawPath, "%2F")) {
        closeAll(session);
        return load::Failed;
    }
    FTPPath target = pathOf(address);
    std::string path = target.path;
    enterHome(session, path);

    const HTAtom *encoding = nullptr;
    HTFormat format = HTFile_formatOfName(typeName(path, session.type), &encoding);
    format = HTCharsetFormat(format, info, -1);

    bool binary = true;
    if (isTextEncoding(encoding))
        binary = (format_out == WWW_SOURCE() || format_out == WWW_DOWNLOAD() || format_out == WWW_DUMP()) &&
                 session.type != FTP_SRV_CMS;
    if (target.type == 'A')
        binary = false;
    else if (target.type == 'I')
        binary = true;
    if (int status = setMode(session, binary); status < 0) {
        closeAll(session);
        return status;
    }

    bool listNow = false;
    bool mapped = true;
    if (session.type == FTP_SRV_VMS)
        mapped = mapVMSPath(session, path, listNow);
    else if (session.type == FTP_SRV_CMS)
        mapped = mapCMSPath(session, path, listNow);
    else if (path.starts_with("//"))
        path.erase(0, 1);
    if (!mapped) {
        closeAll(session);
        return load::Failed;
    }

    bool isFile = false;
    if (target.type != 'D' && !listNow) {
        if (session.binary && send_command(session, "SIZE " + path) == 2) {
            long long size = 0;
            int code = 0;
            if (std::sscanf(session.reply.c_str(), "%d %lld", &code, &size) == 2 && info)
                info->content_length = size;
        }
        int reply = send_command(session, "RETR " + path);
        if (reply == 1) {
            isFile = true;
        } else if (reply == 5 && session.broken_retr) {
            session.control.close();
            if (int status = get_connection(session); status < 0)
                return status;
            if (int status = setup_connection(session); status < 0)
                return status;
        }
    }
    if (!isFile) {
        if (path != "/")
            session.welcome.clear();
        int reply = listNow ? 2 : send_command(session, "CWD " + path);
        if (reply == 2)
            reply = send_command(session, session.use_list ? "LIST" : "NLST");
        if (reply != 1) {
            closeAll(session);
            return reply < 0 ? reply : -reply;
        }
    }
    if (!session.passive) {
        if (int status = accept_data_connection(session); status < 0) {
            closeAll(session);
            return status;
        }
    }
    if (!isFile)
        return read_directory(session, format_out, std::move(sink));
    return retrieveFile(session, address, format, encoding, format_out, std::move(sink));
}
