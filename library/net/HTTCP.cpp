// Name look-ups, the timed connect and the timed read.
#include "library/net/HTTCP.h"

#include "base/Ascii.h"
#include "base/File.h"
#include "base/Trace.h"
#include "base/Translate.h"
#include "library/Settings.h"
#include "library/address/Authority.h"
#include "library/address/HTParse.h"
#include "library/host/Host.h"
#include "library/host/Requests.h"
#include "library/streams/HTFormat.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/select.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A failed poll leaves its reason in errno, EINTR included, so a caller has to look at errno
// before it treats `Failed` as final.
enum class Readiness { Ready, Empty, Failed };

/// One poll step on `fd`, for reading or for writing.
Readiness pollOnce(int fd, bool forWrite)
{
    // `FD_SET` with a descriptor of FD_SETSIZE or more would write past the end of the set. EBADF
    // makes both waits end as failed, since neither takes it for a signal. `fd` must not be
    // negative here.
    if (fd >= FD_SETSIZE) {
        errno = EBADF;
        return Readiness::Failed;
    }
    // `select` overwrites the set, and on some systems the timeout too, so both are built anew for
    // every step.
    fd_set set;
    FD_ZERO(&set);
    FD_SET(fd, &set);
    timeval step{0, HTTCP_pollStep};
    int n = forWrite ? select(fd + 1, nullptr, &set, nullptr, &step) : select(fd + 1, &set, nullptr, nullptr, &step);
    if (n > 0)
        return Readiness::Ready;
    return n == 0 ? Readiness::Empty : Readiness::Failed;
}

std::string numericPort(const sockaddr *address)
{
    char port[NI_MAXSERV] = {};
    // The length has to fit the family: anything but AF_INET6 is measured as an IPv4 address.
    socklen_t length = address->sa_family == AF_INET6 ? sizeof(sockaddr_in6) : sizeof(sockaddr_in);
    getnameinfo(address, length, nullptr, 0, port, sizeof port, NI_NUMERICSERV);
    return port;
}

// Converts each address and port to text, which is why `HTGetAddrInfo` calls it only while
// tracing.
void dumpAddresses(std::string_view host, const addrinfo *list)
{
    ZB_TRACE("dump_addrinfo %s:\n", host);
    int index = 0;
    for (const addrinfo *entry = list; entry; entry = entry->ai_next)
        ZB_TRACE("\t[%d] family %d, socktype %d, protocol %d addr %s port %s\n", index++, entry->ai_family,
                 entry->ai_socktype, entry->ai_protocol, HTSockAddrToText(entry->ai_addr), numericPort(entry->ai_addr));
}

/// How the connect of one address ended.
enum class Attempt { Connected, Failed, TimedOut, Interrupted };

/// Waits for a connect under way, in poll steps, until it is made, fails, times out or is interrupted.
Attempt awaitConnect(int fd, const addrinfo &entry)
{
    // The count starts at 1 and is tested after the poll: with a `connect_timeout` of 1, tries 1
    // to 9 divide to 0 and the tenth gives up, about one second in.
    for (int tries = 1;; ++tries) {
        if (setting::connect_timeout <= 0)
            return Attempt::TimedOut;
        Readiness ready = pollOnce(fd, true);
        // EINTR means that a signal cut the poll short and EALREADY that the connect is still
        // under way; neither says anything against the address.
        if (ready == Readiness::Failed && errno != EINTR && errno != EALREADY)
            return Attempt::Failed;
        // After a signal the socket is not asked again in this round, but the round still counts
        // as a try, so repeated signals cannot stretch the wait without end.
        if (ready != Readiness::Failed || errno != EINTR) {
            if (ready == Readiness::Empty && ZBPollInterrupt())
                return Attempt::Interrupted;
            // A second `connect` on the same socket reports how the first is going: EISCONN when
            // it is made, EALREADY while it is pending, another error when it failed. Writability
            // alone would not do, because a refused connect also makes the socket writable.
            int again = connect(fd, entry.ai_addr, entry.ai_addrlen);
            if (ready == Readiness::Ready) {
                if (again == 0 || errno == EISCONN)
                    return Attempt::Connected;
                if (errno != EALREADY && errno != EINPROGRESS)
                    return Attempt::Failed;
            } else if (again != 0 && errno != EISCONN && errno != EALREADY && errno != EAGAIN && errno != EINPROGRESS) {
                // Without a ready poll even 0 or EISCONN does not end the wait; the next poll then
                // finds the socket writable and the branch above confirms the connection. Only a
                // real error stops here.
                return Attempt::Failed;
            }
        }
        if (tries / 10 >= setting::connect_timeout)
            return Attempt::TimedOut;
    }
}

/// Connects one address of the list; the socket in `fd` when connected.
Attempt connectOne(const addrinfo &entry, FileDescriptor &fd)
{
    fd = FileDescriptor(socket(entry.ai_family, entry.ai_socktype, entry.ai_protocol));
    if (!fd) {
        ZBShowProgress(HTSprintf(_("socket failed: family %d addr %s port %s."), entry.ai_family,
                                 HTSockAddrToText(entry.ai_addr), numericPort(entry.ai_addr)));
        return Attempt::Failed;
    }
    // Not fatal: the `connect` below then blocks until it has an answer, without the interrupt
    // checks of `awaitConnect`.
    if (!HTSetNonBlocking(fd.get(), true))
        ZBShowProgress(_("Could not make connection non-blocking."));
    if (connect(fd.get(), entry.ai_addr, entry.ai_addrlen) == 0)
        return Attempt::Connected;
    // EINPROGRESS is the normal answer of a non-blocking connect, and the waiting starts there.
    // Any other error but EAGAIN settles this address, and `HTDoConnect` goes on to the next.
    if (errno != EINPROGRESS && errno != EAGAIN) {
        HTSocketErrorStatus("connect");
        return Attempt::Failed;
    }
    return awaitConnect(fd.get(), entry);
}

bool isHostByte(char c) { return isAsciiAlnum(c) || c == '$' || c == '+' || c == '-' || c == '_'; }

// The characters that end a host or user name. `HTFindUserPass` looks at them to judge what
// follows a reserved character, and `HTTrimUserPass` cuts at them.
constexpr std::string_view reservedEnd = ":/?#[]@";
constexpr std::string_view subDelimiters = "!$&'()*+,;=";

} // namespace

int HTSocketErrorStatus(std::string_view call)
{
    // Saved first because tracing may itself change errno, which callers still read after this
    // returns.
    int error = errno;
    ZB_TRACE("TCP: Error %d in `SOCKET_ERRNO' after call to %s() failed.\n\t%s\n", error, call, std::strerror(error));
    errno = error;
    return -error;
}

std::string HTSockAddrToText(const sockaddr *address)
{
    char host[64] = {};
    socklen_t length = address->sa_family == AF_INET6 ? sizeof(sockaddr_in6) : sizeof(sockaddr_in);
    if (getnameinfo(address, length, host, sizeof host, nullptr, 0, NI_NUMERICHOST) != 0)
        return "";
    return host;
}

// Splits the text before asking the resolver: "[::1]:8080" gives host "::1" and port "8080",
// "example.org" keeps the default port. Text without brackets is split at its last ':', so an IPv6
// address has to come in brackets.
HTAddrInfo HTGetAddrInfo(std::string_view hostAndPort, int defaultPort)
{
    std::string_view host = hostAndPort;
    std::string port = std::to_string(defaultPort);
    // Stays `npos` when the text names no port, which leaves `defaultPort` in place.
    size_t colon = std::string_view::npos;
    if (hostAndPort.starts_with('[') && hostAndPort.find(']') != std::string_view::npos) {
        size_t close = hostAndPort.find(']');
        host = hostAndPort.substr(1, close - 1);
        if (close + 1 < hostAndPort.size() && hostAndPort[close + 1] == ':')
            colon = close + 1;
    } else {
        colon = hostAndPort.rfind(':');
        if (colon != std::string_view::npos)
            host = hostAndPort.substr(0, colon);
    }
    if (colon != std::string_view::npos)
        port = std::string(hostAndPort.substr(colon + 1));
    addrinfo hints{};
    // Both IPv4 and IPv6 addresses are wanted. Naming the socket type keeps the resolver from
    // listing one address again for each type.
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo *list = nullptr;
    std::string hostText(host);
    if (int error = getaddrinfo(hostText.c_str(), port.c_str(), &hints, &list); error != 0) {
        ZB_TRACE("HTGetAddrInfo: getaddrinfo(%s, %s): %s\n", hostText, port, gai_strerror(error));
        return nullptr;
    }
    if (ZBTracing())
        dumpAddresses(hostText, list);
    return HTAddrInfo(list);
}

bool HTHostResolves(std::string_view hostAndPort, int port) { return HTGetAddrInfo(hostAndPort, port) != nullptr; }

int HTDoConnect(std::string_view address, std::string_view label, int defaultPort, int *socketOut)
{
    *socketOut = -1;
    // The host connected to is the host every check looked at: one split of the address, user part and all.
    std::optional<Authority> authority = authorityOf(address);
    // Used for the messages only; the name that is looked up is built from `authority` below.
    std::string host = authority ? std::string(authority->host) : std::string();
    if (authority && authority->hasUser) {
        // Only for the warning about a user part that looks like a host name.
        std::string hostPart = HTParse(address, "", PARSE_HOST);
        HTTrimUserPass(hostPart, false);
    }
    ZBShowProgress(HTSprintf("%s%s", _("Looking up "), host), ZBStatusKind::Always);
    HTAddrInfo list;
    if (authority && !authority->host.empty()) {
        // Brackets stay on an IPv6 host so that the port added next is not mistaken for a part of
        // the address: "[::1]" with default port 80 becomes "[::1]:80".
        std::string target =
            authority->host.starts_with('[') ? std::string(authority->host) : std::string(authority->bareHost());
        target += ":" + std::to_string(authority->portOr(defaultPort));
        list = HTGetAddrInfo(target, defaultPort);
    }
    // Reached without a look-up too, when the address has no authority or its host is empty.
    if (!list) {
        ZBShowProgress(HTSprintf(_("Unable to locate remote host %s."), host));
        return HTLoadCode(load::NoData);
    }
    ZBShowProgress(HTSprintf(_("Making %s connection to %s"), label, host));
    int status = HTLoadCode(load::Failed);
    // Addresses are tried in the resolver's order, and only a failed one leads to the next. A
    // timeout or an interrupt ends the whole call, so the user does not sit through one full
    // timeout per address.
    for (const addrinfo *entry = list.get(); entry; entry = entry->ai_next) {
        FileDescriptor fd;
        switch (connectOne(*entry, fd)) {
        case Attempt::Connected:
            // Non-blocking mode served the timed connect alone; callers are promised a blocking
            // socket. A failure here is reported, and the connection is still handed over.
            if (!HTSetNonBlocking(fd.get(), false))
                ZBShowProgress(_("Could not restore socket to blocking."));
            *socketOut = fd.release();
            return 0;
        case Attempt::TimedOut:
            ZBShowAlert(_("Connection failed (too many retries)."));
            return HTLoadCode(load::NoData);
        case Attempt::Interrupted:
            // Set so that a caller that looks at errno sees an interrupt, as after an interrupted
            // `HTWaitSocket`.
            errno = EINTR;
            ZB_TRACE("*** INTERRUPTED in middle of connect.\n");
            return HTLoadCode(load::Interrupted);
        case Attempt::Failed: status = HTLoadCode(load::Failed); break;
        }
    }
    return status;
}

namespace {

/// What the last socket wait and the last host look-up came to.
struct TCPState {
    bool lastWaitTimedOut = false;
    int HostLookupStatus = HT_HOST_FOUND;
};
// One state for the whole program: each new wait or look-up overwrites what the previous one left,
// so it has to be queried before the next one starts.
TCPState state;

} // namespace

bool HTWaitTimedOut() { return state.lastWaitTimedOut; }

int ZBHostLookupStatus() { return state.HostLookupStatus; }

HTWait HTWaitSocket(int fd, bool forWrite)
{
    // Cleared on entry, so a timeout of an earlier wait is not reported for this one.
    state.lastWaitTimedOut = false;
    using Clock = std::chrono::steady_clock;
    Clock::time_point lastMeter = Clock::now();
    int sinceClock = 0;
    // `tries` grows on empty polls only. With a `read_timeout` of 20 the wait gives up after 200
    // of them, about 20 seconds; with 0 it gives up before the first poll.
    for (int tries = 0;;) {
        if (tries / 10 >= setting::read_timeout) {
            ZBShowAlert(_("Socket read failed (too many tries)."));
            // The same errno as for an interrupt, set after the alert so that the alert cannot
            // change it. `HTWaitTimedOut` tells the two apart.
            errno = EINTR;
            state.lastWaitTimedOut = true;
            return HTWait::TimedOut;
        }
        // The clock is read on every eleventh pass. With empty polls that is about once a second,
        // so the first `rateBAR` call comes a little over four seconds into a quiet wait.
        if (++sinceClock > 10) {
            sinceClock = 0;
            if (Clock::time_point now = Clock::now(); now - lastMeter > std::chrono::seconds(4)) {
                lastMeter = now;
                rateBAR(-1, 0);
            }
        }
        switch (pollOnce(fd, forWrite)) {
        case Readiness::Ready: return HTWait::Ready;
        case Readiness::Failed:
            if (errno != EINTR)
                return HTWait::Failed;
            // A signal's handler ran: the interrupt check acts on it at once.
            if (ZBPollInterrupt()) {
                errno = EINTR;
                return HTWait::Interrupted;
            }
            // A signal is not counted as a try: the poll it cut short may have waited hardly at
            // all.
            break;
        case Readiness::Empty:
            if (ZBPollInterrupt()) {
                errno = EINTR;
                return HTWait::Interrupted;
            }
            ++tries;
            break;
        }
    }
}

int HTDoRead(int fd, char *buffer, size_t size)
{
    // Reading a terminal here would swallow the user's own keystrokes.
    if (fd == 0 && isatty(0)) {
        ZB_TRACE("HTDoRead - refusing to read fd 0 which is a tty!\n");
        return -1;
    }
    if (fd < 0) {
        ZB_TRACE("HTDoRead - no file descriptor!\n");
        return -1;
    }
    // Checked before waiting because a socket with data ready passes `HTWaitSocket` without any
    // interrupt check; a long run of quick reads could otherwise not be stopped.
    if (ZBPollInterrupt()) {
        errno = EINTR;
        ZB_TRACE("HTDoRead - interrupted before starting!\n");
        return HTLoadCode(load::Interrupted);
    }
    using Clock = std::chrono::steady_clock;
    Clock::time_point start = Clock::now();
    // All returns from here on go through this, so the trace shows how long the call took, waiting
    // included.
    auto result = [&](int value) {
        ZB_TRACE_IF(TraceGroup::Timing, "...HTDoRead returns %d (%d seconds)\n", value,
                    static_cast<int>(std::chrono::duration_cast<std::chrono::seconds>(Clock::now() - start).count()));
        return value;
    };
    for (;;) {
        switch (HTWaitSocket(fd, false)) {
        case HTWait::Ready: break;
        case HTWait::Failed: return result(-1);
        // Interrupt and timeout share one result, with errno EINTR from the wait.
        default: return result(HTLoadCode(load::Interrupted));
        }
        ssize_t n;
        do
            n = ::read(fd, buffer, size);
        while (n < 0 && errno == EINTR);
        // The poll can report data that is gone by the time of the read. On a non-blocking socket
        // that shows as EAGAIN, and the wait starts over with a full timeout.
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            continue;
        if (n < 0) {
            HTSocketErrorStatus("read");
            return result(-1);
        }
        return result(static_cast<int>(n));
    }
}

bool HTValidHostName(std::string_view name)
{
    if (name.empty())
        return false;
    size_t label = 0;
    for (size_t i = 0; i < name.size(); ++i) {
        char c = name[i];
        if (c == '.') {
            // An empty label: refuses ".", a leading dot and "a..b". A dot at the very end passes,
            // because the loop ends before the next label is missed.
            if (label == 0)
                return false;
            label = 0;
            continue;
        }
        // Tested after the dot case, so index 253 may hold a final '.' but nothing else: 253
        // characters plus that dot.
        if (i >= 253)
            return false;
        if (label == 0 && (c == '+' || c == '-'))
            return false;
        // `label` counts the characters since the last dot; the 64th in a row is refused.
        if (!isHostByte(c) || ++label > 63)
            return false;
    }
    return true;
}

bool ZBGetHostByName(std::string_view name)
{
    static constexpr std::string_view self = "ZBGetHostByName";
    ZB_TRACE("%s: parsing `%s'.\n", self, name);
    if (ZBPollInterrupt()) {
        state.HostLookupStatus = HTLoadCode(load::Interrupted);
        ZB_TRACE("%s: INTERRUPTED for '%s'.\n", self, name);
        return false;
    }
    if (!HTValidHostName(name)) {
        state.HostLookupStatus = HT_HOST_INVALID;
        h_errno = NO_RECOVERY;
        return false;
    }
    // Holds while the resolver runs; one of the two results below replaces it.
    state.HostLookupStatus = HT_HOST_LOOKING;
    // The port plays no part in the answer. A valid host name holds no ':', so the text is not
    // split and 80 is merely passed along.
    if (HTGetAddrInfo(name, 80)) {
        state.HostLookupStatus = HT_HOST_FOUND;
        ZB_TRACE("%s: Resolved name to a hostent.\n", self);
        return true;
    }
    state.HostLookupStatus = HT_HOST_NOT_FOUND;
    ZB_TRACE("%s: Can't find internet node name `%s'.\n", self, name);
    return false;
}

std::string_view HTLocalHostName()
{
    static const std::string name = [] {
        // One byte more than `gethostname` may fill, so the text ends in NUL even when the name is
        // cut.
        char buffer[65] = {};
        std::string found = gethostname(buffer, sizeof buffer - 1) == 0 ? std::string(buffer) : "localhost";
        ZB_TRACE("TCP: Local host name is %s\n", found);
        return found;
    }();
    return name;
}

// Scans up to the first '@' and gives up at anything that cannot stand in a user part.
// "user:pw@host" gives 7; "host:80" gives none, as no '@' follows.
std::optional<size_t> HTFindUserPass(std::string_view hostPart, int *reserved)
{
    int count = 0;
    if (reserved)
        *reserved = 0;
    bool colon = false;
    for (size_t i = 0; i < hostPart.size(); ++i) {
        char c = hostPart[i];
        if (c == ':') {
            // A user part has one ':' at most, between name and password.
            if (colon)
                return std::nullopt;
            colon = true;
        } else if (c == '@') {
            // An empty name, or an empty password as in "user:@host", does not count as a prefix.
            if (i == 0 || hostPart[i - 1] == ':')
                return std::nullopt;
            if (reserved)
                *reserved = count;
            return i;
        } else if (std::string_view("/?#[]").find(c) != std::string_view::npos) {
            ++count;
            if (i + 1 >= hostPart.size() || reservedEnd.find(hostPart[i + 1]) == std::string_view::npos)
                return std::nullopt;
        } else if (c == '%') {
            if (i + 2 >= hostPart.size() || !isAsciiHex(hostPart[i + 1]) || !isAsciiHex(hostPart[i + 2]))
                return std::nullopt;
        } else if (!isAsciiAlnum(c) && std::string_view("-._~").find(c) == std::string_view::npos &&
                   subDelimiters.find(c) == std::string_view::npos) {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

// Normally the host after the '@' is kept, without its port: "user:pw@host:80" becomes "host".
// Text without a user prefix is left untouched, port included.
void HTTrimUserPass(std::string &hostPart, bool quiet)
{
    int reserved = 0;
    std::optional<size_t> at = HTFindUserPass(hostPart, &reserved);
    if (!at)
        return;
    std::string copied = hostPart.substr(0, *at);
    std::string user = copied;
    std::string host = hostPart.substr(*at + 1);
    // Reserved characters go first and are not counted; the next loop counts the delimiters it
    // strips, so that a user part of nothing but punctuation, such as "!!", can be told from an
    // empty one.
    while (!user.empty() && reservedEnd.find(user.back()) != std::string::npos)
        user.pop_back();
    int punctuation = 0;
    while (!user.empty() && subDelimiters.find(user.back()) != std::string::npos) {
        user.pop_back();
        ++punctuation;
    }
    host = host.substr(0, host.find_first_of(reservedEnd));
    ZB_TRACE("trim auth:    result:`%s'\n", host);
    std::string message;
    std::string name = user.substr(0, user.find(':'));
    if (user.empty() && punctuation > 0)
        message = HTSprintf(_("User/password contains only punctuation: %s"), copied);
    else if (name.find('.') != std::string::npos)
        message = HTSprintf(_("User/password may be confused with hostname: '%s' (e.g, '%s')"), copied, name);
    if (!message.empty() && !quiet)
        ZBShowAlert(message);
    hostPart = reserved == 0 ? host : user;
    ZB_TRACE("trim host:    result:`%s'\n", hostPart);
}

bool HTSetNonBlocking(int fd, bool on)
{
    // Read first so that the other flags of the descriptor survive the change.
    int flags = fcntl(fd, F_GETFL);
    if (flags < 0)
        return false;
    return fcntl(fd, F_SETFL, on ? flags | O_NONBLOCK : flags & ~O_NONBLOCK) == 0;
}
