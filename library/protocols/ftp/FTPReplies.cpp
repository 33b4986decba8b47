// The pure side of the FTP control connection: reply lines and classes, the SYST table, the passive-mode replies and
// the anonymous password.
#include "base/Ascii.h"
#include "base/HTString.h"
#include "base/Printf.h"
#include "library/protocols/ftp/HTFTP.h"

#include <charconv>
#include <cstdio>

namespace {

/// One row of the SYST table: how the text is matched, and what it says.
struct SystemRow {
    // Matching is case-sensitive. Begins tests only the start of the text, Contains any position
    // in it.
    enum Match { Begins, Contains } match;
    const char *text;
    HTFTPSystem system;
};

// The first matching row wins, so the MachTen row must stay above the "UNIX" row, which its text
// also contains. Values in the inner braces follow the field order of HTFTPSystem: type, use_list,
// guessPwd, unsure, macb, dirstyle.
constexpr SystemRow systemRows[] = {
    {SystemRow::Begins, "UNIX Type: L8 MAC-OS MachTen", {FTP_SRV_MACHTEN, true}},
    {SystemRow::Contains, "UNIX", {FTP_SRV_UNIX, true}},
    {SystemRow::Contains, "Unix", {FTP_SRV_UNIX, true}},
    {SystemRow::Contains, "MSDOS", {FTP_SRV_MSDOS, true}},
    {SystemRow::Begins, "VMS", {FTP_SRV_VMS, true}},
    {SystemRow::Begins, "VM/CMS", {FTP_SRV_CMS, true}},
    {SystemRow::Begins, "VM ", {FTP_SRV_CMS, true}},
    {SystemRow::Begins, "DCTS", {FTP_SRV_DCTS, false}},
    {SystemRow::Contains, "MAC-OS TCP/Connect II", {FTP_SRV_TCPC, false, true, true}},
};
// The rows after the NetPresenz test of the greeting.
constexpr SystemRow laterSystemRows[] = {
    {SystemRow::Begins, "MACOS Peter's Server", {FTP_SRV_MACOS, true, false, false, "MACB"}},
    {SystemRow::Begins, "Windows_NT", {FTP_SRV_NT, false, false, false, nullptr, true}},
    {SystemRow::Begins, "Windows2000", {FTP_SRV_W2K, false, false, false, nullptr, true}},
    {SystemRow::Begins, "MS Windows", {FTP_SRV_MSWIN, true}},
    {SystemRow::Begins, "MACOS AppleShare IP FTP Server", {FTP_SRV_APPLESHARE, true, false, false, "MACB E"}},
};

bool matches(const SystemRow &row, std::string_view text)
{
    return row.match == SystemRow::Begins ? text.starts_with(row.text) : text.find(row.text) != std::string_view::npos;
}

} // namespace

// The SYST text is tried against the first table, then the kind found in the greeting counts, then
// the second table, and last comes the generic guess.
HTFTPSystem HTFTP_identify(std::string_view text, std::string_view address, HTFTPServerType current)
{
    for (const SystemRow &row : systemRows) {
        if (!matches(row, text))
            continue;
        HTFTPSystem system = row.system;
        if (system.type == FTP_SRV_VMS) {
            // A MadGoat server on VMS is handled as UNIX when the address names a home directory.
            // At least one character must follow "/~": "/~joe" switches the type, a bare "/~"
            // leaves it VMS. The other flags of the row stay.
            size_t tilde = address.find("/~");
            if (tilde != std::string_view::npos && tilde + 2 < address.size() &&
                text.find("MadGoat") != std::string_view::npos)
                system.type = FTP_SRV_UNIX;
        }
        return system;
    }
    if (current == FTP_SRV_NETPRESENZ)
        return {FTP_SRV_NETPRESENZ, true, false, false, "MACB E"};
    for (const SystemRow &row : laterSystemRows) {
        if (matches(row, text))
            return row.system;
    }
    // Nothing matched, so both guessPwd and unsure are set and PWD has a say in the kind.
    return {FTP_SRV_GENERIC, false, true, true};
}

HTFTPReplyLine HTFTP_replyLine(std::string_view line)
{
    HTFTPReplyLine reply;
    int code = 0;
    // from_chars skips no leading blanks, so an indented continuation line yields no code.
    // "230-Hello" gives 230 and continues, "230 Hello" gives 230 alone.
    auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), code);
    if (error != std::errc() || end == line.data())
        return reply;
    reply.code = code;
    // The bound is tested before `end` is read, because a string_view need not end in a NUL.
    reply.continues = end < line.data() + line.size() && *end == '-';
    return reply;
}

int HTFTP_replyClass(int code, HTFTPServerType type, std::string_view command)
{
    // Tested before the division, which would make it an ordinary class 4.
    if (code == 421)
        return -1;
    // CWD is matched as a prefix because its argument follows it, CDUP as the whole command.
    if (code == 255)
        return type == FTP_SRV_CMS && (startsWithNoCase(command, "CWD") || equalsNoCase(command, "CDUP")) ? 5 : 2;
    return code / 100;
}

std::optional<int> HTFTP_epsvPort(std::string_view reply)
{
    size_t blank = reply.find_first_of(" \t");
    if (blank == std::string_view::npos)
        return std::nullopt;
    // In "229 Ok (|||6446|)" the search starts at the blank after 229, and open + 4 skips "(|||"
    // to reach 6446. The size test guarantees at least one character there.
    size_t open = reply.find('(', blank);
    if (open == std::string_view::npos || reply.size() < open + 5)
        return std::nullopt;
    std::string_view rest = reply.substr(open + 4);
    int port = 0;
    auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), port);
    // A number that runs to the very end of the reply is refused, since its closing delimiter is
    // absent and digits may be lost. Overflow shows up in `error`.
    if (error != std::errc() || end == rest.data() || end == rest.data() + rest.size() || port <= 0 || port > 65535)
        return std::nullopt;
    return port;
}

std::optional<HTFTPHostPort> HTFTP_pasvAddress(std::string_view reply)
{
    size_t comma = reply.find(',');
    if (comma == std::string_view::npos)
        return std::nullopt;
    // Walking back over the digits finds the first number without relying on a parenthesis: in
    // "227 Ok (10,0,0,5,4,1)" it stops at the 1 of 10, and the code 227 is never touched.
    size_t start = comma;
    while (start > 0 && isAsciiDigit(reply[start - 1]))
        --start;
    // sscanf needs a terminated string, which the view does not promise.
    std::string text(reply.substr(start));
    int n[6] = {};
    if (std::sscanf(text.c_str(), "%d,%d,%d,%d,%d,%d", &n[0], &n[1], &n[2], &n[3], &n[4], &n[5]) != 6)
        return std::nullopt;
    for (int value : n) {
        if (value < 0 || value > 255)
            return std::nullopt;
    }
    // The port comes high byte first: 4,1 gives 4 * 256 + 1 = 1025.
    return HTFTPHostPort{HTSprintf("%d.%d.%d.%d", n[0], n[1], n[2], n[3]), n[4] * 256 + n[5]};
}

std::string HTFTP_anonymousPassword(std::string_view from, std::string_view localHost)
{
    size_t at = from.find('@');
    std::string_view name = from.substr(0, at);
    std::string_view host = at == std::string_view::npos || at + 1 == from.size() ? localHost : from.substr(at + 1);
    if (host.find('.') == std::string_view::npos)
        host = {};
    return std::string(name) + "@" + std::string(host);
}
