// Feeds any bytes, line by line, to the parsers of what FTP, Gopher, CSO, finger and news servers send: listing lines
// of every FTP dialect, reply lines and passive addresses, Gopher menu lines, CSO field and result lines, news
// addresses, ranges, authorisation files and article headers. The first byte chooses the dialect; a parser may
// refuse a line but must neither crash nor loop.
#include "application/startup/ProgramHost.h"
#include "library/protocols/cso/HTCSO.h"
#include "library/protocols/finger/HTFinger.h"
#include "library/protocols/ftp/HTFTP.h"
#include "library/protocols/gopher/HTGopher.h"
#include "library/protocols/news/HTNews.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

std::vector<std::string_view> linesOf(std::string_view text)
{
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        size_t end = text.find('\n');
        lines.push_back(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
    return lines;
}

void ftpListing(const std::vector<std::string_view> &lines, int type)
{
    HTFTPListing listing;
    listing.type = static_cast<HTFTPServerType>(type % (FTP_SRV_DLS + 1));
    set_current_date(listing, 1700000000);
    std::vector<HTFTPDirEntry> entries;
    entries.reserve(lines.size());
    for (std::string_view line : lines)
        entries.push_back(parse_dir_entry(std::string(line), listing));
    for (size_t i = 1; i < entries.size(); ++i) {
        for (int method = 0; method < 4; ++method)
            (void)compare_dir_entries(entries[i - 1], entries[i], method, listing);
        // Only a date of the twelve-character form has a sort key, as the comparison checks first.
        if (entries[i].date.size() == 12)
            (void)date_sort_key(entries[i], listing);
    }
}

void ftpReplies(const std::vector<std::string_view> &lines)
{
    HTFTPServerType current = FTP_SRV_GENERIC;
    for (std::string_view line : lines) {
        HTFTPReplyLine reply = HTFTP_replyLine(line);
        (void)HTFTP_replyClass(reply.code.value_or(0), current, "LIST");
        (void)HTFTP_epsvPort(line);
        (void)HTFTP_pasvAddress(line);
        current = HTFTP_identify(line, "ftp://fuzz/", current).type;
        (void)HTVMSname("node", line);
    }
}

void gopher(const std::vector<std::string_view> &lines)
{
    char lastType = '3';
    for (std::string_view line : lines) {
        (void)HTGopher_menuItem(line, lastType);
        (void)HTGopher_command(line);
        (void)HTGopher_deEscapeSelector(line);
        (void)HTGopher_escapeSelector(line);
    }
}

void cso(const std::vector<std::string_view> &lines)
{
    std::vector<CSOField> fields;
    size_t i = 0;
    while (i < lines.size() && HTCSO_addFieldLine(fields, lines[i]))
        ++i;
    (void)HTCSO_queryForm(fields, "fuzz", 105);
    int entry = -1;
    std::string warnings;
    for (; i < lines.size(); ++i) {
        (void)HTCSO_resultLine(fields, lines[i], entry);
        (void)HTCSO_queryCommand(fields, lines[i], warnings);
        (void)HTCSO_quoteValue(lines[i]);
    }
}

void news(std::string_view text, const std::vector<std::string_view> &lines)
{
    for (std::string_view line : lines) {
        (void)HTNews_parseAddress(line, "news.fuzz");
        (void)HTNews_parseRange(line);
        (void)HTNews_groupMatches(line, "comp.lang.c");
        (void)find_mail_address(line);
        (void)HTNews_findName(line);
        (void)HTFinger_parse(line);
        (void)HTFinger_queryLine(line, line);
    }
    (void)HTNews_parseAuthFile(text);
    (void)HTNews_articleWireText(text, "user@fuzz");
    if (text.size() >= 8) {
        auto number = [&](size_t at) {
            return static_cast<int>(static_cast<unsigned char>(text[at]) * 1000 +
                                    static_cast<unsigned char>(text[at + 1]));
        };
        (void)HTNews_chunk(number(0), number(2), number(4), number(6), 30, 100);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    ZBInstallProgramHost();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    std::string_view text(reinterpret_cast<const char *>(data) + 1, size - 1);
    std::vector<std::string_view> lines = linesOf(text);
    switch (data[0] % 5) {
    case 0: ftpListing(lines, data[0] / 5); break;
    case 1: ftpReplies(lines); break;
    case 2: gopher(lines); break;
    case 3: cso(lines); break;
    default: news(text, lines); break;
    }
    return 0;
}
