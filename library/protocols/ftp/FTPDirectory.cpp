// The page of an FTP directory listing: reading the lines, their order, and one line per entry in the list format.
#include "base/HTString.h"
#include "base/Printf.h"
#include "base/Trace.h"
#include "base/Translate.h"
#include "base/ZBStrings.h"
#include "library/Settings.h"
#include "library/address/HTParse.h"
#include "library/host/Host.h"
#include "library/markup/HTMLElements.h"
#include "library/net/HTTCP.h"
#include "library/protocols/PageEvents.h"
#include "library/protocols/file/HTFile.h"
#include "library/protocols/ftp/FTPControl.h"
#include "library/streams/HTFileTypes.h"
#include "library/streams/HTPump.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

constexpr size_t blockSize = 2048;

/// The link base of the entries: the last part of the path ("/foo/.." for the root).
std::string lastPath(std::string_view address, HTFTPServerType type)
{
    std::string path = HTParse(address, "", PARSE_PATH | PARSE_PUNCTUATION);
    std::string last;
    if (path.empty())
        last = "/";
    else if (path == "/")
        last = "/foo/..";
    else if (type == FTP_SRV_CMS)
        last = path;
    else
        last = path.substr(path.rfind('/') + 1);
    if (size_t semicolon = last.rfind(';'); semicolon != std::string::npos) {
        std::string_view rest = std::string_view(last).substr(semicolon + 1);
        if (consumePrefixNoCase(rest, "type=") && rest.size() == 1 &&
            std::string_view("DAIdai").find(rest[0]) != std::string_view::npos)
            last.resize(semicolon);
    }
    return last;
}

std::string typeOfName(std::string_view name, bool mimeName)
{
    std::string description;
    HTFormat format = HTFile_formatOfName(name, nullptr, &description);
    std::string_view mime = format ? std::string_view(format->name) : std::string_view("application/octet-stream");
    if (mimeName)
        return std::string(mime);
    if (!description.empty())
        return description;
    if (mime.starts_with("application/"))
        mime.remove_prefix(12);
    if (mime.starts_with("x-"))
        mime.remove_prefix(2);
    return std::string(mime);
}

std::string sizeText(int64_t size)
{
    return size > 1023 ? HTSprintf("%lldKb", static_cast<long long>(size / 1024))
                       : HTSprintf("%lld bytes", static_cast<long long>(size));
}

/// Writes one entry in the list format.
void writeEntry(PageEvents &page, std::string_view format, std::string_view base, const HTFTPDirEntry &entry)
{
    std::string line;
    auto field = [&line](std::string_view spec, std::string_view value) {
        if (spec.empty())
            line += value;
        else
            line += HTSprintf("%" + std::string(spec) + "s", std::string(value));
    };
    auto flush = [&] {
        page.text(line);
        line.clear();
    };
    bool special = entry.isDirectory() || entry.isLink();
    for (size_t i = 0; i < format.size();) {
        size_t percent = format.find('%', i);
        line += format.substr(i, percent == std::string_view::npos ? std::string_view::npos : percent - i);
        if (percent == std::string_view::npos)
            break;
        if (percent + 1 < format.size() && format[percent + 1] == '%') {
            line += "%%";
            i = percent + 2;
            continue;
        }
        size_t at = percent + 1;
        while (at < format.size() && std::string_view("0123456789 #'+-.").find(format[at]) != std::string_view::npos)
            ++at;
        std::string_view spec = format.substr(percent + 1, at - percent - 1);
        if (at >= format.size()) {
            line += spec;
            break;
        }
        char code = format[at];
        i = at + 1;
        switch (code) {
        case '%': field(spec, "%"); break;
        case 'A':
        case 'a':
            flush();
            HTFile_startDirAnchor(page.target(), base, entry.filename);
            page.text(entry.filename);
            page.end(HTML_A);
            if (code == 'a' && !entry.linkname.empty())
                line += " -> " + entry.linkname;
            break;
        case 'K':
            if (special) {
                field(spec, "");
                line += ' ';
                break;
            }
            [[fallthrough]];
        case 'k': field(spec, sizeText(entry.size)); break;
        case 'T': field(spec, special ? "" : typeOfName(entry.filename, true)); break;
        case 't':
            field(spec, entry.isDirectory()   ? _("Directory")
                        : entry.isLink()      ? _("Symbolic Link")
                        : !entry.type.empty() ? entry.type
                                              : typeOfName(entry.filename, false));
            break;
        case 'd': field(spec, entry.date.empty() ? " * " : entry.date); break;
        case 'g': field(spec, entry.group); break;
        case 'o': field(spec, entry.owner); break;
        case 'p': field(spec, entry.permissions); break;
        case 'l':
            line += spec.empty() ? HTSprintf("%lu", static_cast<unsigned long>(entry.linkcount))
                                 : HTSprintf("%" + std::string(spec) + "ld", static_cast<long>(entry.linkcount));
            break;
        case 's': line += HTSprintf("%" + std::string(spec) + "lld", static_cast<long long>(entry.size)); break;
        default: std::fprintf(stderr, "Unknown format character `%c' in list format\n", code); break;
        }
    }
    line = std::string(ZBTrimTrailing(line));
    if (!line.empty())
        page.text(line);
    page.put('\n');
}

/// Reads the listing into lines. On an interrupt `interrupted` is set and what came before it is kept.
std::vector<std::string> readLines(Connection &data, bool vms, bool &interrupted, long &bytes)
{
    std::vector<std::string> lines;
    std::string line;
    char buffer[blockSize];
    long shown = 0;
    interrupted = false;
    for (;;) {
        if (ZBPollInterrupt()) {
            interrupted = true;
            break;
        }
        long got = data.read(std::span<char>(buffer, sizeof buffer));
        if (got == HTLoadCode(load::Interrupted)) {
            interrupted = true;
            break;
        }
        if (got <= 0)
            break;
        bytes += got;
        for (long i = 0; i < got; ++i) {
            char c = buffer[i];
            if (c == '\r' || c == '\n') {
                if (!line.empty())
                    lines.push_back(std::move(line));
                line.clear();
            } else if (vms && c == ' ' && line.empty() && !lines.empty()) {
                // A VMS entry goes on in an indented line.
                line = std::move(lines.back());
                lines.pop_back();
                line.push_back(' ');
            } else {
                line.push_back(c);
            }
        }
        if (bytes > shown + 1024) {
            ZBShowProgress(HTSprintf(_("Transferred %d bytes"), static_cast<int>(bytes)));
            shown = bytes;
        }
    }
    if (!line.empty())
        lines.push_back(std::move(line));
    return lines;
}

} // namespace

std::string HTVMSname(std::string_view node, std::string_view path)
{
    std::string prefix;
    std::string_view nodeName = node.substr(0, node.find('.'));
    std::string_view local = HTLocalHostName();
    local = local.substr(0, local.find('.'));
    if (!node.empty() && !equalsNoCase(node, "localhost") && !equalsNoCase(nodeName, local))
        prefix = std::string(nodeName) + "::";
    std::string_view rest = path.starts_with('/') ? path.substr(1) : path;
    size_t first = rest.find('/');
    if (first == std::string_view::npos)
        return prefix + std::string(rest);
    std::string_view device = rest.substr(0, first);
    size_t last = rest.rfind('/');
    std::string_view file = rest.substr(last + 1);
    if (first == last)
        return HTSprintf("%s%s:%s", prefix, std::string(device), std::string(file));
    std::string directories(rest.substr(first + 1, last - first - 1));
    std::replace(directories.begin(), directories.end(), '/', '.');
    return HTSprintf("%s%s:[%s]%s", prefix, std::string(device), directories, std::string(file));
}

HTLoadStatus read_directory(FTPSession &session, HTFormat format_out, HTStreamPtr sink)
{
    if (session.type == FTP_SRV_UNIX && !session.unsure &&
        session.reply == "150 Opening ASCII mode data connection for /bin/dl.")
        session.type = FTP_SRV_DLS;
    HTFTPListing listing;
    listing.type = session.type;
    listing.unsure = session.unsure;
    set_current_date(listing, std::time(nullptr));

    ZBShowProgress(_("Receiving FTP directory."));
    bool interrupted = false;
    long bytes = 0;
    std::vector<std::string> lines = readLines(*session.data, session.type == FTP_SRV_VMS, interrupted, bytes);
    session.data->close();
    if (interrupted && bytes == 0) {
        HTStream_abort(sink);
        read_response(session, "");
        return load::Interrupted;
    }

    PageEvents page(session.anchor, *session.outcome, format_out, std::move(sink));
    HTFile_writeDirHeading(page.target(), session.anchor, format_out, session.type == FTP_SRV_VMS);
    std::string base = lastPath(session.address, session.type);
    page.put('\n');

    std::vector<HTFTPDirEntry> entries;
    for (std::string &line : lines) {
        HTFTPDirEntry entry = parse_dir_entry(std::move(line), listing);
        if (entry.display)
            entries.push_back(std::move(entry));
    }
    int method = setting::file_sorting_method;
    std::stable_sort(entries.begin(), entries.end(), [&](const HTFTPDirEntry &a, const HTFTPDirEntry &b) {
        return compare_dir_entries(a, b, method, listing);
    });

    page.start(HTML_PRE);
    if (!session.welcome.empty()) {
        page.start(HTML_HR);
        page.put('\n');
        page.text(session.welcome);
        session.welcome.clear();
        page.start(HTML_HR);
    }
    page.put('\n');
    std::string format(setting::ftp_format.view());
    for (const HTFTPDirEntry &entry : entries)
        writeEntry(page, format, base, entry);
    page.end(HTML_PRE);
    page.end(HTML_BODY);
    page.finish();
    if (interrupted || ZBPollInterrupt())
        ZBShowProgress(_("Data transfer interrupted."));
    if (session.control.isOpen())
        read_response(session, "");
    session.control.close();
    return load::Loaded;
}
