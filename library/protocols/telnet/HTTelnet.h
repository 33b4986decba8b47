/// Telnet, rlogin and tn3270 addresses: nothing is transferred; the configured client runs on the terminal.
#pragma once

#include "library/streams/HTFormat.h"

#include <optional>
#include <string>
#include <string_view>

struct HTParentAnchor;

/// Always -204: the current document stays.
HTLoadStatus HTTelnet_load(std::string_view address, HTParentAnchor *anchor, HTFormat format_out, HTStreamPtr sink,
                           LoadRequest &request, LoadOutcome &outcome);

enum class HTTelnetKind { Telnet = 0, Rlogin = 1, TN3270 = 2 };

/// What a session address holds: user, password, host and port, each checked.
struct HTTelnetTarget {
    std::string user;
    std::optional<std::string> password;
    std::string host;
    std::string port;
};
/// The target of a host part, or the alert text (with one "%s" for the part at fault) that refuses it; an empty
/// refusal with no target means there is no host at all.
struct HTTelnetParse {
    std::optional<HTTelnetTarget> target;
    std::string refusal;
    std::string culprit;
};
HTTelnetParse HTTelnet_parseHost(std::string_view hostPart);
/// The shell command that runs `program` for the target, every outside word quoted.
std::string HTTelnet_command(HTTelnetKind kind, std::string_view program, const HTTelnetTarget &target);
