#include "base/ScopeGuards.h"
#include "library/Settings.h"
#include "library/access/HTAccess.h"
#include "library/address/HTAnchor.h"
#include "library/protocols/http/HTTP.h"
#include "library/protocols/news/HTNews.h"
#include "library/streams/HTFormat.h"
#include "library/streams/HTMIME.h"
#include "tests/unit/RecordingHost.h"
#include "tests/unit/library/protocols/HTTPHelpers.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

namespace {

constexpr const char *page = "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 6\r\n\r\nsecret";

/// Certificates made with `openssl req` for the whole suite: "good" and "wrong" (for another name) are trusted
/// through `ssl_cert_file`, "stranger" is not.
class HTTPSLoad : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        directory = std::filesystem::temp_directory_path() / ("zbtls-" + std::to_string(getpid()));
        std::filesystem::create_directories(directory);
        std::string dir = directory.string();
        made = makeCertificate(dir, "good", "/CN=localhost", "DNS:localhost,IP:127.0.0.1") &&
               makeCertificate(dir, "wrong", "/CN=other.test", "DNS:other.test") &&
               makeCertificate(dir, "stranger", "/CN=localhost", "DNS:localhost,IP:127.0.0.1");
        std::ofstream trust(directory / "trust.pem");
        for (const char *name : {"good.pem", "wrong.pem"})
            trust << std::ifstream(directory / name).rdbuf();
        HTSACopy(setting::ssl_cert_file, (directory / "trust.pem").string());
    }
    static void TearDownTestSuite() { std::filesystem::remove_all(directory); }

    void SetUp() override
    {
        if (!made)
            GTEST_SKIP() << "openssl req could not make the certificates";
        useTestConversions();
    }
    void TearDown() override { HTFormat_presentationList().clear(); }

    static SSL_CTX *context(const char *name)
    {
        return serverContext((directory / (std::string(name) + ".pem")).string(),
                             (directory / (std::string(name) + ".key")).string());
    }

    static inline std::filesystem::path directory;
    static inline bool made = false;
    RecordingHost host;
    Loader load;
};

TEST_F(HTTPSLoad, ATrustedCertificateForTheNameLoads)
{
    SSL_CTX *tls = context("good");
    std::vector<std::string> requests;
    {
        LoopbackServer server(answer(page, &requests), tls);
        EXPECT_EQ(load("https://" + server.base() + "/doc"), 200);
        EXPECT_EQ(load.collected->bytes, "secret");
        EXPECT_EQ(load("https://user:pw@localhost:" + std::to_string(server.port()) + "/doc"), 200);
        EXPECT_EQ(load.collected->bytes, "secret");
    }
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_TRUE(requests[1].starts_with("GET /doc HTTP/1.0\r\nHost: localhost:")) << requests[1];
    SSL_CTX_free(tls);
}

TEST_F(HTTPSLoad, RefusedCertificatesEndTheLoadWithoutASecondAttempt)
{
    for (const char *name : {"wrong", "stranger"}) {
        SSL_CTX *tls = context(name);
        {
            LoopbackServer server(answer(page), tls);
            ScopedValue refuse(setting::force_ssl_prompt, 2);
            EXPECT_EQ(load("https://" + server.base() + "/"), -29999) << name;
            EXPECT_TRUE(load.collected->bytes.empty()) << name;
            EXPECT_EQ(server.connections(), 1) << name;
        }
        {
            LoopbackServer server(answer(page), tls);
            ScopedValue accept(setting::force_ssl_prompt, 1);
            EXPECT_EQ(load("https://" + server.base() + "/"), 200) << name;
            EXPECT_EQ(load.collected->bytes, "secret") << name;
        }
        SSL_CTX_free(tls);
    }
}

TEST_F(HTTPSLoad, AStalledHandshakeTimesOutOrIsInterrupted)
{
    // A server that accepts and never says a word of TLS.
    std::atomic<bool> done = false;
    LoopbackServer server([&done](Peer &peer) {
        char byte;
        while (!done && peer.read(&byte, 1, 50) != 0) {
        }
    });
    {
        ScopedValue timeout(setting::read_timeout, 1);
        auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(load("https://" + server.base() + "/"), -29999);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4));
    }
    host.interrupts = 1;
    EXPECT_EQ(load("https://" + server.base() + "/"), -29999);
    EXPECT_EQ(host.interrupts, 0);
    done = true;
}

TEST_F(HTTPSLoad, GarbageInsteadOfTLSGetsOneSecondAttempt)
{
    LoopbackServer server([](Peer &peer) { peer.send("HTTP/1.0 200 OK\r\n\r\nnot TLS at all"); });
    EXPECT_EQ(load("https://" + server.base() + "/"), -29999);
    EXPECT_TRUE(load.collected->bytes.empty());
    EXPECT_EQ(server.connections(), 2);
}

/// A proxy that answers CONNECT and then carries bytes both ways between the client and `target`.
LoopbackServer::Handler tunnelTo(int target, std::vector<std::string> *requests)
{
    return [target, requests](Peer &peer) {
        requests->push_back(peer.readRequest());
        int server = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(static_cast<uint16_t>(target));
        if (connect(server, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
            close(server);
            return;
        }
        peer.send("HTTP/1.0 200 Connection established\r\nProxy-agent: test\r\n\r\n");
        pollfd both[2] = {{peer.fd(), POLLIN, 0}, {server, POLLIN, 0}};
        char buffer[4096];
        while (poll(both, 2, 5000) > 0) {
            int from = (both[0].revents & (POLLIN | POLLHUP)) ? 0 : 1;
            long n = read(both[from].fd, buffer, sizeof buffer);
            if (n <= 0 || send(both[1 - from].fd, buffer, static_cast<size_t>(n), MSG_NOSIGNAL) != n)
                break;
        }
        close(server);
    };
}

TEST_F(HTTPSLoad, ThroughAProxyTunnel)
{
    SSL_CTX *tls = context("good");
    std::vector<std::string> inner, outer;
    {
        LoopbackServer server(answer(page, &inner), tls);
        LoopbackServer proxy(tunnelTo(server.port(), &outer));
        std::string document = "https://" + server.base() + "/doc";
        load.request.usingProxy = true;
        EXPECT_EQ(load("http://" + proxy.base() + "/" + document, document), 200);
        EXPECT_EQ(load.collected->bytes, "secret");
    }
    ASSERT_EQ(outer.size(), 1u);
    ASSERT_EQ(inner.size(), 1u);
    EXPECT_TRUE(outer[0].starts_with("CONNECT 127.0.0.1:")) << outer[0];
    EXPECT_TRUE(inner[0].starts_with("GET /doc HTTP/1.0\r\nHost: 127.0.0.1:")) << inner[0];
    EXPECT_EQ(inner[0].find("Proxy-Authorization"), std::string::npos);
    SSL_CTX_free(tls);
}

TEST_F(HTTPSLoad, SecureNewsThroughAProxyTunnelGoesToTheNewsClient)
{
    SSL_CTX *tls = context("good");
    std::vector<std::string> outer;
    {
        LoopbackServer server([](Peer &peer) { peer.send("502 no reading here\r\n"); }, tls);
        LoopbackServer proxy(tunnelTo(server.port(), &outer));
        std::string document = "snews://" + server.base() + "/alt.test";
        load.request.usingProxy = true;
        // The greeting came over TLS through the tunnel: the news client reports what the server said, as an alert.
        EXPECT_NE(load("http://" + proxy.base() + "/" + document, document), 200);
        EXPECT_TRUE(host.alerted("responded: 502 no reading here")) << testing::PrintToString(host.said);
    }
    ASSERT_EQ(outer.size(), 1u);
    EXPECT_TRUE(outer[0].starts_with("CONNECT 127.0.0.1:")) << outer[0];
    SSL_CTX_free(tls);
}

TEST_F(HTTPSLoad, SecureNewsKeepsTheTunnelForTheRequest)
{
    SSL_CTX *tls = context("good");
    std::vector<std::string> outer, commands;
    auto newsServer = [&commands](Peer &peer) {
        peer.send("200 ready\r\n");
        std::string text;
        char buffer[512];
        for (long n; (n = peer.read(buffer, sizeof buffer)) > 0;) {
            text.append(buffer, static_cast<size_t>(n));
            for (size_t end; (end = text.find("\r\n")) != std::string::npos; text.erase(0, end + 2)) {
                commands.push_back(text.substr(0, end));
                peer.send(commands.back().starts_with("GROUP ") ? "211 0 0 0 alt.test\r\n" : "500 what\r\n");
            }
        }
    };
    {
        LoopbackServer server(newsServer, tls);
        LoopbackServer proxy(tunnelTo(server.port(), &outer));
        // The address names the server's port, which the host the tunnel was made for leaves out.
        std::string document = "snews://" + server.base() + "/alt.test";
        load.request.usingProxy = true;
        EXPECT_EQ(load("http://" + proxy.base() + "/" + document, document), 200);
        HTNews_closeConnection();
        EXPECT_EQ(server.connections(), 1) << "the news server was reached around the proxy";
    }
    EXPECT_EQ(outer.size(), 1u);
    EXPECT_EQ(commands, std::vector<std::string>{"GROUP alt.test"});
    SSL_CTX_free(tls);
}

} // namespace
