/// The TCP layer: turns the host of an address into a connected socket, trying each address the name has in turn,
/// and reads without ever blocking the user interface for long. Every wait is made of polls of a tenth of a second,
/// after each of which the interrupt check runs, and gives up after the configured number of seconds. Also the small
/// host-name questions of the rest of the program.
#pragma once

#include <memory>
#include <netdb.h>
#include <optional>
#include <string>
#include <string_view>

struct sockaddr;

/// One poll step, in microseconds; a timeout of N seconds allows 10 N empty steps.
inline constexpr int HTTCP_pollStep = 100000;

inline constexpr int HT_HOST_FOUND = 0;
inline constexpr int HT_HOST_NOT_FOUND = -800;
inline constexpr int HT_HOST_INVALID = -406;
inline constexpr int HT_HOST_LOOKING = -900;

/// A list of addresses from the resolver.
struct HTAddrInfoFree {
    void operator()(addrinfo *list) const { freeaddrinfo(list); }
};
using HTAddrInfo = std::unique_ptr<addrinfo, HTAddrInfoFree>;

/// Connects to the host of `address` (its `Authority`: user part, brackets and port taken apart one way).
/// `label` only names the protocol in progress messages. 0 when connected, with the blocking socket in `*socketOut`;
/// -204 when the host does not resolve or the connect timed out; -29998 when the user interrupted; -1 when every
/// address failed. On every failure `*socketOut` is -1 and no descriptor stays open.
int HTDoConnect(std::string_view address, std::string_view label, int defaultPort, int *socketOut);

/// How a wait for a socket ended.
enum class HTWait { Ready, Interrupted, TimedOut, Failed };
/// Waits in poll steps until `fd` can be read (or written), running the interrupt check after each empty step and
/// giving up, with the alert "Socket read failed (too many tries).", after `read_timeout` seconds.
HTWait HTWaitSocket(int fd, bool forWrite);
/// Whether the latest wait gave up because `read_timeout` passed, rather than for the user's interrupt.
bool HTWaitTimedOut();

/// Reads at most `size` bytes: the count, 0 at the end of the data, -1 on an error or a bad descriptor, -29998 when
/// the user interrupted or `read_timeout` passed (errno is then EINTR).
int HTDoRead(int fd, char *buffer, size_t size);

/// The addresses of "host", "host:port" or "[v6]:port"; `defaultPort` when the text names no port. None on failure.
HTAddrInfo HTGetAddrInfo(std::string_view hostAndPort, int defaultPort);
/// Whether "host" or "host:port" resolves to at least one address (`port` when the text names none).
bool HTHostResolves(std::string_view hostAndPort, int port);
/// Whether the name resolves; `ZBHostLookupStatus` says why not.
bool ZBGetHostByName(std::string_view name);
/// What the last `ZBGetHostByName` found: 0 found, -800 not found, -406 not a valid host name, -29998 interrupted,
/// -900 while a look-up runs and for no name.
int ZBHostLookupStatus();
/// Labels of letters, digits, '$', '+', '-' and '_' up to 63 long, not starting with '+' or '-'; at most 253 in all
/// and one final '.'.
bool HTValidHostName(std::string_view name);
/// The name of the local host, found once.
std::string_view HTLocalHostName();
/// Puts a descriptor into non-blocking mode, or back into blocking mode; false when that fails.
bool HTSetNonBlocking(int fd, bool on);
/// Minus the current errno, which it leaves as it is; traces the failed call.
int HTSocketErrorStatus(std::string_view call);
/// The numeric host of an IPv4 or IPv6 socket address.
std::string HTSockAddrToText(const sockaddr *address);

/// Where the user[:password]@ prefix of a host part ends: the position of its '@', with `reserved` counting the
/// characters of "/?#[]" met; none when the text does not start with such a prefix.
std::optional<size_t> HTFindUserPass(std::string_view hostPart, int *reserved = nullptr);
/// Removes a user[:password]@ prefix from a host part, alerting (unless `quiet`) about one that looks like a mistake.
void HTTrimUserPass(std::string &hostPart, bool quiet);
