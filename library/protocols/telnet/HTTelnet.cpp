// Handing telnet, rlogin and tn3270 addresses to the configured client programs.
#include "library/protocols/telnet/HTTelnet.h"

#include "base/Ascii.h"
#include "base/Printf.h"
#include "base/ShellCommand.h"
#include "base/Trace.h"
#include "base/Translate.h"
#include "library/Settings.h"
#include "library/address/HTParse.h"
#include "library/host/Host.h"
#include "library/net/HTTCP.h"
#include "library/protocols/file/HTFile.h"

#include <algorithm>
#include <cstdio>

namespace {

bool isHostCharacter(char c) { return isAsciiAlnum(c) || c == '-' || c == '.' || c == ':' || c == '@' || c == '_'; }

} // namespace

HTTelnetParse HTTelnet_parseHost(std::string_view hostPart)
{
    size_t at = hostPart.rfind('@');
    size_t from = at == std::string_view::npos ? 0 : at;
    size_t end = from;
    while (end < hostPart.size() && isHostCharacter(hostPart[end]))
        ++end;
    hostPart = hostPart.substr(0, end);
    HTTelnetTarget target;
    std::string_view host = hostPart;
    if (at != std::string_view::npos) {
        std::string_view user = hostPart.substr(0, at);
        host = hostPart.substr(at + 1);
        size_t colon = user.find(':');
        target.user = std::string(user.substr(0, colon));
        if (colon != std::string_view::npos)
            target.password = std::string(user.substr(colon + 1));
    }
    size_t colon = host.find(':');
    target.host = std::string(host.substr(0, colon));
    if (colon != std::string_view::npos)
        target.port = std::string(host.substr(colon + 1));
    if (target.host.empty())
        return {};
    if (!HTValidHostName(target.host))
        return {std::nullopt, N_("Invalid hostname %s"), target.host};
    // A port or user that the client would read as an option never reaches it.
    if (colon != std::string_view::npos &&
        (target.port.empty() || !std::all_of(target.port.begin(), target.port.end(), isAsciiDigit)))
        return {std::nullopt, N_("Invalid port number %s"), target.port};
    auto badCharacter = [](char c) { return isAsciiControl(static_cast<unsigned char>(c)); };
    if (target.user.starts_with('-') || std::any_of(target.user.begin(), target.user.end(), badCharacter))
        return {std::nullopt, N_("Invalid user name %s"), target.user};
    return {target, "", ""};
}

std::string HTTelnet_command(HTTelnetKind kind, std::string_view program, const HTTelnetTarget &target)
{
    // rlogin names the user with -l and takes no port; the others take the port.
    bool rlogin = kind == HTTelnetKind::Rlogin;
    const std::string &third = rlogin ? target.user : target.port;
    const char *format = third.empty() ? "%s %s" : rlogin ? "%s %s -l %s" : "%s %s %s";
    std::string command;
    HTAddExpandedParam(command, format, 1, program);
    HTAddParam(command, format, 2, target.host);
    if (!third.empty())
        HTAddParam(command, format, 3, third);
    HTEndParam(command, format, third.empty() ? 2 : 3);
    return command;
}

HTLoadStatus HTTelnet_load(std::string_view address, HTParentAnchor *, HTFormat, HTStreamPtr sink, LoadRequest &,
                           LoadOutcome &)
{
    if (sink) {
        ZB_TRACE("HTTelnet: Can't output a live session -- must be interactive!\n");
        HTStream_abort(sink);
        return load::NoData;
    }
    std::string scheme = HTParse(address, "file:", PARSE_ACCESS);
    HTTelnetKind kind = scheme == "rlogin"   ? HTTelnetKind::Rlogin
                        : scheme == "tn3270" ? HTTelnetKind::TN3270
                                             : HTTelnetKind::Telnet;
    std::string hostPart = HTParse(address, "", PARSE_HOST);
    HTTelnetParse parsed = HTTelnet_parseHost(hostPart);
    std::string prefix = HTSprintf(_("remote %s session:"), scheme);
    if (!parsed.target) {
        if (parsed.refusal.empty()) {
            ZB_TRACE("HTTelnet: No host specified!\n");
        } else {
            if (parsed.refusal == "Invalid hostname %s")
                ZB_TRACE("HTTelnet: Invalid hostname %s!\n", parsed.culprit.c_str());
            else
                ZB_TRACE("HTTelnet: Refused %s\n", hostPart.c_str());
            ZBAlertOrPrint(prefix, HTSprintf(_(parsed.refusal.c_str()), parsed.culprit));
        }
        return load::NoData;
    }
    const HTTelnetTarget &target = *parsed.target;
    int slot = kind == HTTelnetKind::Rlogin ? ppRLOGIN : kind == HTTelnetKind::TN3270 ? ppTN3270 : ppTELNET;
    const char *program = HTGetProgramPath(slot);
    if (!program || !*program) {
        ZBAlertOrPrint(prefix, _("No program is configured for this kind of session."));
        return load::NoData;
    }
    std::fflush(stdout);
    if (kind != HTTelnetKind::Rlogin && !target.user.empty()) {
        std::printf(_("When you are connected, log in as:  %s\n"), target.user.c_str());
        if (target.password)
            std::printf(_("                  The password is:  %s\n"), target.password->c_str());
        std::fflush(stdout);
    }
    ZBSystem(HTTelnet_command(kind, program, target));
    return load::NoData;
}
