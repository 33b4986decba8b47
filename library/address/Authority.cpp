/*
 * Splits the authority text of an address in one pass: the user part comes off first, then the
 * host, then the port, and a refusal at any step gives no result. The views in the result point
 * into the text being parsed, so that text must outlive them.
 */
#include "library/address/Authority.h"

#include "base/Ascii.h"
#include "base/ZBStrings.h"
#include "library/address/HTParse.h"

#include <algorithm>

namespace {

bool isBadHostByte(char c) { return byteOf(c) <= ' ' || byteOf(c) == 127; }

/// A port of decimal digits, up to 65535; the empty text means none was given.
std::optional<std::optional<int>> parsePort(std::string_view digits)
{
    // The outer optional tells a refusal from success, the inner one whether a port was given, so
    // "host:" is accepted with its port unset.
    if (digits.empty())
        return std::optional<int>();
    std::optional<int64_t> value = parseDigits(digits);
    if (!value || *value > 65535)
        return std::nullopt;
    return std::optional<int>(static_cast<int>(*value));
}

} // namespace

std::optional<Authority> parseAuthority(std::string_view hostPart)
{
    // Cutting here first keeps an '@' or ':' of the path or query from being taken for a
    // delimiter.
    hostPart = hostPart.substr(0, hostPart.find_first_of("/?#"));
    Authority authority;
    // With "a@b:c@h:80" the user is "a@b", the password "c" and the host "h".
    Split user = splitAtLast(hostPart, '@');
    std::string_view hostPort = hostPart;
    if (user.found) {
        authority.hasUser = true;
        Split password = splitAt(user.before, ':');
        authority.user = password.before;
        if (password.found)
            authority.password = password.after;
        hostPort = user.after;
    }

    std::string_view portText;
    bool hasPort = false;
    // The colons inside an IPv6 address would otherwise end the host early; after the bracket only
    // a port may follow, so "[::1]80" is refused.
    if (hostPort.starts_with('[')) {
        size_t close = hostPort.find(']');
        if (close == std::string_view::npos)
            return std::nullopt;
        authority.host = hostPort.substr(0, close + 1);
        std::string_view after = hostPort.substr(close + 1);
        if (!after.empty() && !after.starts_with(':'))
            return std::nullopt;
        hasPort = !after.empty();
        portText = hasPort ? after.substr(1) : after;
    } else {
        Split port = splitAt(hostPort, ':');
        authority.host = port.before;
        hasPort = port.found;
        portText = port.after;
    }
    if (std::any_of(authority.host.begin(), authority.host.end(), isBadHostByte))
        return std::nullopt;
    if (hasPort) {
        std::optional<std::optional<int>> port = parsePort(portText);
        if (!port)
            return std::nullopt;
        authority.port = *port;
    }
    return authority;
}

std::optional<Authority> authorityOf(std::string_view address)
{
    HTURLParts parts = HTScanURL(address);
    if (!parts.host)
        return std::nullopt;
    return parseAuthority(*parts.host);
}

std::string_view Authority::bareHost() const
{
    if (host.size() >= 2 && host.starts_with('[') && host.ends_with(']'))
        return host.substr(1, host.size() - 2);
    return host;
}

std::string Authority::hostAndPort() const
{
    std::string text(host);
    if (port)
        text += ":" + std::to_string(*port);
    return text;
}
