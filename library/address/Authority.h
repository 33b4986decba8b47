/// The authority of an address (user, password, host and port), split one way for everything that uses it: the port
/// check, the connection, the Host header, TLS, cookies and credentials.
#pragma once

#include <optional>
#include <string>
#include <string_view>

struct Authority {
    /// The user part as written (still %-escaped), up to its last '@'; empty when there is none.
    std::string_view user;
    /// After the first ':' of the user part; unset without one.
    std::optional<std::string_view> password;
    /// The host name or address; an IPv6 address keeps its brackets.
    std::string_view host;
    /// The port as written; unset when the address names none.
    std::optional<int> port;
    /// Whether the authority had a user part ('@').
    bool hasUser = false;

    /// The port to connect to: the one written, else `defaultPort`.
    int portOr(int defaultPort) const { return port.value_or(defaultPort); }
    /// The host without the brackets of an IPv6 address, as a resolver wants it.
    std::string_view bareHost() const;
    /// Host, and ":port" when one was written: the form of the Host header.
    std::string hostAndPort() const;
};

/// Splits the host part of an address ("user:password@host:port"). The user part runs to the last '@'; the host ends at
/// the first '/', '?' or '#'; a port is decimal digits. Nothing for a port that is not, for an unclosed IPv6
/// bracket, and for a host holding blanks or control characters.
std::optional<Authority> parseAuthority(std::string_view hostPart);

/// The authority of an absolute address ("scheme://authority/..."); nothing when it has none or it is refused.
std::optional<Authority> authorityOf(std::string_view address);
