// Small servers on the loopback address for tests of the network layer and the protocols: each runs in a thread of
// its own and answers the connections it accepts, one after another, with a handler of the test.
#pragma once

#include <openssl/err.h>
#include <openssl/ssl.h>

#include <arpa/inet.h>
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

/// One accepted connection, plain or TLS, as the handler sees it.
class Peer {
public:
    Peer(int fd, SSL *tls) : fd_(fd), tls_(tls) {}

    /// Up to `size` bytes within `timeoutMs`; 0 at the end, negative on an error or when nothing came.
    long read(char *buffer, size_t size, int timeoutMs = 5000)
    {
        if (!tls_ || SSL_pending(tls_) == 0) {
            pollfd ready{fd_, POLLIN, 0};
            if (poll(&ready, 1, timeoutMs) <= 0)
                return -1;
        }
        return tls_ ? SSL_read(tls_, buffer, static_cast<int>(size)) : ::read(fd_, buffer, size);
    }
    /// The header block to its empty line, and as many body bytes as Content-Length announces.
    std::string readRequest()
    {
        std::string text;
        char buffer[4096];
        size_t end;
        while ((end = text.find("\r\n\r\n")) == std::string::npos) {
            long n = read(buffer, sizeof buffer);
            if (n <= 0)
                return text;
            text.append(buffer, static_cast<size_t>(n));
        }
        size_t length = 0;
        if (size_t at = text.find("Content-length: "); at != std::string::npos && at < end)
            length = std::strtoul(text.c_str() + at + 16, nullptr, 10);
        while (text.size() < end + 4 + length) {
            long n = read(buffer, sizeof buffer);
            if (n <= 0)
                break;
            text.append(buffer, static_cast<size_t>(n));
        }
        return text;
    }
    bool send(std::string_view bytes)
    {
        while (!bytes.empty()) {
            long n = tls_ ? SSL_write(tls_, bytes.data(), static_cast<int>(bytes.size()))
                          : ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (n <= 0)
                return false;
            bytes.remove_prefix(static_cast<size_t>(n));
        }
        return true;
    }
    int fd() const { return fd_; }

private:
    int fd_;
    SSL *tls_;
};

/// Listens on 127.0.0.1 at a free port until it is destroyed.
class LoopbackServer {
public:
    using Handler = std::function<void(Peer &)>;

    /// With `tls`, every connection makes a TLS handshake first.
    explicit LoopbackServer(Handler handler, SSL_CTX *tls = nullptr) : handler_(std::move(handler)), tls_(tls)
    {
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        int on = 1;
        setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (bind(listener_, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 || listen(listener_, 8) != 0)
            std::abort();
        socklen_t length = sizeof address;
        getsockname(listener_, reinterpret_cast<sockaddr *>(&address), &length);
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { serve(); });
    }
    LoopbackServer(const LoopbackServer &) = delete;
    LoopbackServer &operator=(const LoopbackServer &) = delete;
    ~LoopbackServer()
    {
        stop_ = true;
        thread_.join();
        ::close(listener_);
    }

    int port() const { return port_; }
    std::string base() const { return "127.0.0.1:" + std::to_string(port_); }
    /// The connections accepted so far.
    int connections() const { return connections_; }
    /// Whether the server is being stopped: a handler that stalls should return then.
    bool stopping() const { return stop_; }

private:
    void serve()
    {
        // A client that hangs up must not end the test program through the server's writes.
        sigset_t pipe;
        sigemptyset(&pipe);
        sigaddset(&pipe, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
        // Connections already made are still answered after the stop.
        for (;;) {
            pollfd ready{listener_, POLLIN, 0};
            if (poll(&ready, 1, 50) <= 0) {
                if (stop_)
                    return;
                continue;
            }
            int fd = accept(listener_, nullptr, nullptr);
            if (fd < 0)
                continue;
            ++connections_;
            SSL *tls = nullptr;
            bool ok = true;
            if (tls_) {
                tls = SSL_new(tls_);
                SSL_set_fd(tls, fd);
                ok = SSL_accept(tls) == 1;
                ERR_clear_error();
            }
            if (ok) {
                Peer peer(fd, tls);
                handler_(peer);
            }
            if (tls) {
                if (ok)
                    SSL_shutdown(tls);
                SSL_free(tls);
            }
            ::close(fd);
        }
    }

    Handler handler_;
    SSL_CTX *tls_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_ = false;
    std::atomic<int> connections_ = 0;
    std::thread thread_;
};

/// A server context for TLS with the certificate and key of two PEM files.
inline SSL_CTX *serverContext(const std::string &certificate, const std::string &key)
{
    SSL_CTX *context = SSL_CTX_new(TLS_server_method());
    SSL_CTX_use_certificate_file(context, certificate.c_str(), SSL_FILETYPE_PEM);
    SSL_CTX_use_PrivateKey_file(context, key.c_str(), SSL_FILETYPE_PEM);
    return context;
}

/// Makes a self-signed certificate and its key in `directory` with `openssl req`: `name`.pem and `name`.key.
inline bool makeCertificate(const std::string &directory, const std::string &name, const std::string &subject,
                            const std::string &altNames)
{
    std::string command = "openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj '" + subject + "'" +
                          (altNames.empty() ? "" : " -addext 'subjectAltName=" + altNames + "'") + " -keyout '" +
                          directory + "/" + name + ".key' -out '" + directory + "/" + name + ".pem' 2>/dev/null";
    return std::system(command.c_str()) == 0;
}
