// Reads, writes and the TLS handshake of one connection, all in timed, interruptible polls.
#include "library/net/Connection.h"

#include "base/Trace.h"
#include "library/host/Host.h"
#include "library/net/HTTCP.h"

#include <cerrno>
#include <csignal>
#include <ctime>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

/// Holds SIGPIPE back while the TLS library writes to a socket the peer may have closed, and drops the one raised.
class SigpipeBlocked {
public:
    SigpipeBlocked()
    {
        sigemptyset(&pipe_);
        sigaddset(&pipe_, SIGPIPE);
        sigset_t pending;
        sigpending(&pending);
        // A SIGPIPE already pending here was not raised by the guarded call, so the destructor
        // must leave it to be delivered.
        pendingBefore_ = sigismember(&pending, SIGPIPE) == 1;
        sigprocmask(SIG_BLOCK, &pipe_, &saved_);
    }
    SigpipeBlocked(const SigpipeBlocked &) = delete;
    SigpipeBlocked &operator=(const SigpipeBlocked &) = delete;
    ~SigpipeBlocked()
    {
        // The calls below may change errno, which callers still read once the guard has gone.
        int error = errno;
        if (!pendingBefore_) {
            timespec zero{};
            // The zero timeout makes this a poll that takes a pending SIGPIPE and ends when none
            // is left. It has to run before the old mask returns, since unblocking would deliver
            // the signal.
            while (sigtimedwait(&pipe_, nullptr, &zero) > 0) {
            }
        }
        sigprocmask(SIG_SETMASK, &saved_, nullptr);
        errno = error;
    }

private:
    sigset_t pipe_{};
    sigset_t saved_{};
    bool pendingBefore_ = false;
};

/// Waits for what the TLS library asked for; 0 to go on, or the status to give back.
long awaitTLS(int fd, int error)
{
    // A timeout and an interrupt both come back as the Interrupted code; only a failed wait gives
    // -1.
    switch (HTWaitSocket(fd, error == SSL_ERROR_WANT_WRITE)) {
    case HTWait::Ready: return 0;
    case HTWait::Failed: return -1;
    default: return HTLoadCode(load::Interrupted);
    }
}

} // namespace

void HTSSLFree::operator()(SSL *handle) const { SSL_free(handle); }

bool HTCommandLineIsSafe(std::string_view line)
{
    // The explicit length 3 keeps the NUL in the set; built from the bare literal, the view would
    // stop before it and hold only CR and LF.
    return line.find_first_of(std::string_view("\r\n\0", 3)) == line.npos;
}

int Connection::open(std::string_view address, std::string_view label, int defaultPort)
{
    close();
    return HTDoConnect(address, label, defaultPort, &fd_);
}

HTHandshake Connection::handshake(HTSSLHandle handle)
{
    // The handle is kept even when the handshake fails, until close() or the next handshake
    // replaces it.
    tls_ = std::move(handle);
    if (!tls_ || fd_ < 0 || !HTSetNonBlocking(fd_, true) || SSL_set_fd(tls_.get(), fd_) != 1)
        return HTHandshake::Failed;
    for (;;) {
        // SSL_get_error also looks at the thread's error queue, so an old entry could turn a plain
        // "want read" into a failure.
        ERR_clear_error();
        SigpipeBlocked quiet;
        int result = SSL_connect(tls_.get());
        if (result == 1)
            return HTHandshake::Done;
        int error = SSL_get_error(tls_.get(), result);
        if (error != SSL_ERROR_WANT_READ && error != SSL_ERROR_WANT_WRITE)
            return HTHandshake::Failed;
        switch (HTWaitSocket(fd_, error == SSL_ERROR_WANT_WRITE)) {
        case HTWait::Ready: break;
        case HTWait::Interrupted: return HTHandshake::Interrupted;
        case HTWait::TimedOut: return HTHandshake::TimedOut;
        case HTWait::Failed: return HTHandshake::Failed;
        }
    }
}

bool Connection::timedOut() const { return HTWaitTimedOut(); }

long Connection::read(std::span<char> buffer)
{
    if (!tls_)
        return HTDoRead(fd_, buffer.data(), buffer.size());
    if (fd_ < 0)
        return -1;
    // Asked before the first read because data already buffered in the TLS library is returned
    // without any wait that would notice the interrupt.
    if (ZBPollInterrupt()) {
        errno = EINTR;
        return HTLoadCode(load::Interrupted);
    }
    for (;;) {
        ERR_clear_error();
        size_t n = 0;
        SigpipeBlocked quiet;
        if (SSL_read_ex(tls_.get(), buffer.data(), buffer.size(), &n) == 1)
            return static_cast<long>(n);
        int error = SSL_get_error(tls_.get(), 0);
        if (error == SSL_ERROR_ZERO_RETURN)
            return 0;
        // A read can need the socket writable, and a write can need it readable, because the
        // protocol sends messages of its own.
        if (error == SSL_ERROR_WANT_READ || error == SSL_ERROR_WANT_WRITE) {
            if (long status = awaitTLS(fd_, error))
                return status;
            continue;
        }
        // Only SSL_ERROR_SYSCALL gives errno a meaning. A connection cut off without the TLS
        // closing message thus ends as -1 with ECONNRESET, not as the 0 of a proper end.
        if (error != SSL_ERROR_SYSCALL || errno == 0)
            errno = ECONNRESET;
        ZB_TRACE("TLS: read failed: %s\n", ERR_reason_error_string(ERR_peek_error()) ?: "");
        return -1;
    }
}

bool Connection::write(std::string_view bytes)
{
    if (fd_ < 0) {
        errno = ENOTCONN;
        return false;
    }
    while (!bytes.empty()) {
        size_t n = 0;
        int error = 0;
        if (tls_) {
            ERR_clear_error();
            SigpipeBlocked quiet;
            if (SSL_write_ex(tls_.get(), bytes.data(), bytes.size(), &n) != 1) {
                error = SSL_get_error(tls_.get(), 0);
                if (error != SSL_ERROR_WANT_READ && error != SSL_ERROR_WANT_WRITE) {
                    if (error != SSL_ERROR_SYSCALL || errno == 0)
                        errno = ECONNRESET;
                    return false;
                }
            }
        } else {
            // With these flags a closed peer gives EPIPE instead of a signal, and a full send
            // buffer gives EAGAIN instead of blocking.
            ssize_t sent = send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
            if (sent < 0 && errno == EINTR)
                continue;
            if (sent < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
                return false;
            // The plain socket borrows the TLS code so that awaitTLS polls for writability in both
            // cases.
            error = sent < 0 ? SSL_ERROR_WANT_WRITE : 0;
            n = sent < 0 ? 0 : static_cast<size_t>(sent);
        }
        // If send takes 600 of 1000 bytes, the loop goes on with the last 400. After a TLS retry
        // request n is 0, so the same pointer and length are passed again, as the library requires
        // by default.
        bytes.remove_prefix(n);
        if (error != 0 && awaitTLS(fd_, error) != 0) {
            errno = errno == 0 ? EIO : errno;
            return false;
        }
    }
    return true;
}

bool Connection::sendCommand(std::string_view line)
{
    // Checked before the line end is added, so a refused line sends nothing and an accepted one is
    // exactly one line.
    if (!HTCommandLineIsSafe(line)) {
        ZB_TRACE("Connection: refusing a command line holding CR, LF or NUL\n");
        errno = EINVAL;
        return false;
    }
    std::string text(line);
    text += "\r\n";
    return write(text);
}

void Connection::close()
{
    if (tls_) {
        SigpipeBlocked quiet;
        // Sends the closing message without waiting for the peer's, and needs both handle and
        // descriptor, so it comes before they are released.
        SSL_shutdown(tls_.get());
        tls_.reset();
    }
    // Setting fd_ to -1 makes a second close() harmless; the number may by then belong to another
    // descriptor.
    if (fd_ >= 0)
        ::close(std::exchange(fd_, -1));
}
