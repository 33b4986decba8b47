/// A connection to a server, plain or over TLS: the one door through which every protocol reads and writes. Every
/// wait, the TLS handshake included, is made of the TCP layer's short polls with the interrupt check between them and
/// gives up after `read_timeout`; a write never raises SIGPIPE; a command line holding CR, LF or NUL is never sent.
#pragma once

#include "library/streams/HTPump.h"

#include <memory>
#include <span>
#include <string_view>
#include <utility>

struct ssl_st;
using SSL = ssl_st;

/// Frees a TLS handle.
struct HTSSLFree {
    void operator()(SSL *handle) const;
};
using HTSSLHandle = std::unique_ptr<SSL, HTSSLFree>;

/// How a TLS handshake ended.
enum class HTHandshake {
    Done,
    /// The peer or the library refused; the library's error queue says why.
    Failed,
    Interrupted,
    TimedOut,
};

class Connection final : public HTByteSource {
public:
    Connection() = default;
    /// Takes over a connected socket.
    explicit Connection(int fd) : fd_(fd) {}
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;
    ~Connection() override { close(); }

    /// Connects as `HTDoConnect` does and returns its status; the connection is open when it is 0.
    int open(std::string_view address, std::string_view label, int defaultPort);
    bool isOpen() const { return fd_ >= 0; }
    bool timedOut() const override;
    int fd() const { return fd_; }
    /// The TLS handle once `handshake` has been called; null on a plain connection.
    SSL *tls() const { return tls_.get(); }

    /// Runs the client side of a TLS handshake over the connection, which takes the handle over.
    HTHandshake handshake(HTSSLHandle handle);

    /// Up to `buffer.size()` bytes as `HTDoRead` counts them: through TLS once a handshake was made.
    long read(std::span<char> buffer) override;
    /// Writes all of `bytes`, waiting in the same polls as reads. False when it could not, with errno saying why
    /// (EINTR for an interrupt or a timeout).
    bool write(std::string_view bytes);
    /// Writes `line` followed by CR LF. A line holding CR, LF or NUL is refused (false, errno EINVAL) unsent.
    bool sendCommand(std::string_view line);
    /// Gives up a plain connection's socket to the caller, who closes it; the connection is closed after.
    int release() { return std::exchange(fd_, -1); }
    /// Ends TLS and closes the socket; a second call does nothing.
    void close() override;

private:
    int fd_ = -1;
    HTSSLHandle tls_;
};

/// Whether a command line may be sent: it holds no CR, LF or NUL.
bool HTCommandLineIsSafe(std::string_view line);
