/*
 * Checks host name rules, connecting, reading, writing and the names taken from certificates. The
 * network tests start a LoopbackServer, whose handler runs in another thread, and connect to the
 * address that base() gives. The server's destructor joins that thread, so what a handler has
 * stored may be read once the server is gone. The certificate tests need no connection: they build
 * certificates or name lists in memory and pass them to the matching functions.
 */
#include "library/net/Connection.h"
#include "base/ScopeGuards.h"
#include "library/Settings.h"
#include "library/net/HTTCP.h"
#include "library/net/HTTLS.h"
#include "tests/unit/RecordingHost.h"
#include "tests/unit/library/net/LoopbackServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

namespace {

using Clock = std::chrono::steady_clock;

/// Whether `fd` is an open descriptor.
bool isOpen(int fd) { return fcntl(fd, F_GETFD) != -1; }

/// A server that reads what it is sent and keeps the connection open until it is stopped.
LoopbackServer::Handler stall(std::string *received = nullptr)
{
    // The string is filled from the server's thread, so it must outlive the server and be read
    // only after the server is destroyed.
    return [received](Peer &peer) {
        char buffer[512];
        // A read that gets nothing within 50 ms is negative and the loop goes on; 0 means that the
        // client has closed. The five seconds also limit how long the server's destructor can wait
        // for this handler.
        for (auto start = Clock::now(); Clock::now() - start < std::chrono::seconds(5);) {
            long n = peer.read(buffer, sizeof buffer, 50);
            if (n == 0)
                return;
            if (n > 0 && received)
                received->append(buffer, static_cast<size_t>(n));
        }
    };
}

TEST(HostNames, Validity)
{
    struct Case {
        std::string name;
        bool valid;
    };
    // A label may have 63 characters but not 64. One dot at the end is accepted, while a leading
    // dot, an empty label and an empty name are not.
    for (const Case &c : {Case{"a.b", true}, Case{"a..b", false}, Case{".a", false}, Case{"-a.b", false},
                          Case{"a-.b", true}, Case{"a_b$", true}, Case{"a.b.", true}, Case{"", false},
                          Case{std::string(63, 'x'), true}, Case{std::string(64, 'x'), false}, Case{"a b", false}}) {
        EXPECT_EQ(HTValidHostName(c.name), c.valid) << c.name;
    }
}

TEST(HostNames, UserPartPrefix)
{
    struct Case {
        const char *host;
        std::optional<size_t> at;
        int reserved;
    };
    for (const Case &c :
         {Case{"user:pw@host", 7, 0}, Case{"@host", std::nullopt, 0}, Case{"user:@host", std::nullopt, 0},
          Case{"a/b@host", std::nullopt, 0}, Case{"a:b:c@h", std::nullopt, 0}, Case{"a%4@h", std::nullopt, 0},
          Case{"a//@h", 3, 2}, Case{"host", std::nullopt, 0}}) {
        // Starting from -1 shows whether the call set the count. It is compared only where a user
        // part is expected: "a//@h" has its "@" at index 3 and two reserved characters before it.
        int reserved = -1;
        EXPECT_EQ(HTFindUserPass(c.host, &reserved), c.at) << c.host;
        if (c.at) {
            EXPECT_EQ(reserved, c.reserved) << c.host;
        }
    }
    std::string host = "user:pw@host:80";
    HTTrimUserPass(host, true);
    EXPECT_EQ(host, "host");
    host = "first.last@host";
    HTTrimUserPass(host, true);
    EXPECT_EQ(host, "host");
}

TEST(Connect, RefusedEverywhereLeavesNoDescriptor)
{
    int port;
    {
        // The server lives only for this block. It supplies a port that was free a moment ago and
        // on which nothing listens afterwards.
        LoopbackServer closed(stall());
        port = closed.port();
    }
    int before = dup(0);
    close(before);
    // A value other than -1, so that the check below proves the failed call has written to it.
    int fd = 99;
    EXPECT_EQ(HTDoConnect("http://127.0.0.1:" + std::to_string(port) + "/", "HTTP", 80, &fd), -1);
    EXPECT_EQ(fd, -1);
    // The lowest free descriptor is the same as before: nothing was left open.
    int after = dup(0);
    EXPECT_EQ(after, before);
    close(after);
    // Names under .invalid are reserved and do not resolve, so this is a failed lookup, with a
    // result different from a refused connection.
    EXPECT_EQ(HTDoConnect("http://no-such-host.invalid/", "HTTP", 80, &fd), -204);
}

TEST(Connect, TakesHostAndPortFromTheAuthority)
{
    LoopbackServer server(stall());
    // The "@" in the second address comes after "?", outside the authority, so the connection must
    // still go to the local server and not to other.test.
    for (const std::string &address :
         {"http://user:pw@" + server.base() + "/", "http://" + server.base() + "?@other.test/"}) {
        int fd = -1;
        EXPECT_EQ(HTDoConnect(address, "HTTP", 80, &fd), 0) << address;
        EXPECT_TRUE(isOpen(fd));
        // On success the descriptor belongs to the caller. Closing it also lets the stalling
        // handler return, so that the server can accept the next connection.
        close(fd);
    }
}

TEST(Read, TimesOutAndIsInterrupted)
{
    LoopbackServer server(stall());
    Connection connection;
    ASSERT_EQ(connection.open("http://" + server.base() + "/", "HTTP", 80), 0);
    char buffer[16];
    {
        // The short timeout holds only in this block, so the read further down can end early only
        // through the interrupt.
        ScopedValue timeout(setting::read_timeout, 1);
        Clock::time_point start = Clock::now();
        EXPECT_EQ(connection.read(buffer), -29998);
        EXPECT_EQ(errno, EINTR);
        // The limit is a little under the full second, to leave room for the rounding of timers.
        EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(900));
    }
    RecordingHost host;
    host.interrupts = 1;
    EXPECT_EQ(connection.read(buffer), -29998);
    // The one pending interrupt has been used up by the read, which gave the same result as a
    // timeout.
    EXPECT_EQ(host.interrupts, 0);
    connection.close();
    // Closing a connection that is already closed must do no harm.
    connection.close();
    EXPECT_FALSE(connection.isOpen());
}

TEST(Write, CommandLinesWithLineEndsAreNeverSent)
{
    std::string received;
    {
        LoopbackServer server(stall(&received));
        Connection connection;
        ASSERT_EQ(connection.open("http://" + server.base() + "/", "HTTP", 80), 0);
        EXPECT_FALSE(connection.sendCommand("USER x\r\nDELE y"));
        EXPECT_EQ(errno, EINVAL);
        // The length is given because the text holds a NUL; the eight bytes run to the "y" after
        // it.
        EXPECT_FALSE(connection.sendCommand(std::string_view("USER x\0y", 8)));
        EXPECT_TRUE(connection.sendCommand("USER ok"));
        connection.close();
    }
    // Read after the block, when the server's thread has been joined. Only the accepted command
    // arrived, with the line end that sendCommand adds.
    EXPECT_EQ(received, "USER ok\r\n");
}

TEST(Write, AClosedPeerGivesAnErrorNotSIGPIPE)
{
    // The default action of SIGPIPE would end the test program.
    struct sigaction defaultAction {};
    defaultAction.sa_handler = SIG_DFL;
    sigaction(SIGPIPE, &defaultAction, nullptr);
    LoopbackServer server([](Peer &) {});
    Connection connection;
    ASSERT_EQ(connection.open("http://" + server.base() + "/", "HTTP", 80), 0);
    std::string block(65536, 'x');
    bool failed = false;
    // The first writes can still succeed, as the system buffers them before the closed peer is
    // noticed. Up to 200 blocks of 64 KiB, 12.5 MiB, are tried.
    for (int i = 0; i < 200 && !failed; ++i)
        failed = !connection.write(block);
    EXPECT_TRUE(failed);
}

/// A certificate made in memory with the given subject fields and subjectAltName entries.
X509 *certificateWith(std::vector<std::pair<const char *, std::string>> subject, const char *altNames)
{
    // The caller owns the result and frees it with X509_free.
    X509 *certificate = X509_new();
    X509_NAME *name = X509_get_subject_name(certificate);
    // The length is passed along with the data, so a value may contain a NUL byte.
    for (auto &[field, value] : subject)
        X509_NAME_add_entry_by_txt(name, field, MBSTRING_ASC, reinterpret_cast<const unsigned char *>(value.data()),
                                   static_cast<int>(value.size()), -1, 0);
    if (altNames) {
        X509V3_CTX context;
        X509V3_set_ctx_nodb(&context);
        X509V3_set_ctx(&context, certificate, certificate, nullptr, nullptr, 0);
        X509_EXTENSION *extension = X509V3_EXT_conf_nid(nullptr, &context, NID_subject_alt_name, altNames);
        X509_add_ext(certificate, extension, -1);
        // X509_add_ext stores a copy, so the extension made here still has to be freed.
        X509_EXTENSION_free(extension);
    }
    return certificate;
}

TEST(CertificateNames, ComeFromTheFieldsNotThePrintedSubject)
{
    // Printed on one line, this organisation field would look like a second common name; only the
    // real CN field may be listed.
    X509 *forged = certificateWith({{"O", "x/CN=victim.test"}, {"CN", "other.test"}}, nullptr);
    std::vector<HTCertName> names = HTSSLCertificateNames(forged);
    EXPECT_EQ(HTSSLNameList(names), "CN<other.test>");
    EXPECT_EQ(HTSSLMatchName("victim.test", names), nullptr);
    X509_free(forged);

    // The 22 bytes are "victim.test", a NUL and ".evil.test". Read as a C string the name would
    // end at the NUL, so such a name is left out altogether.
    X509 *embedded = certificateWith({{"CN", std::string("victim.test\0.evil.test", 22)}}, nullptr);
    EXPECT_TRUE(HTSSLCertificateNames(embedded).empty());
    X509_free(embedded);

    X509 *sans = certificateWith({}, "DNS:*.example.test,IP:127.0.0.1,IP:::1");
    names = HTSSLCertificateNames(sans);
    EXPECT_EQ(HTSSLNameList(names), "SAN<DNS=*.example.test>:SAN<IP=127.0.0.1>:SAN<IP=::1>");
    X509_free(sans);
}

TEST(CertificateNames, Matching)
{
    std::vector<HTCertName> names = {{HTCertName::DNS, "*.example.test"},
                                     {HTCertName::IP, "127.0.0.1"},
                                     {HTCertName::CommonName, "*.1.0.0"},
                                     {HTCertName::DNS, "10.0.0.1"}};
    struct Case {
        const char *server;
        bool matches;
    };
    for (Case c : {Case{"www.example.test", true}, Case{"WWW.Example.Test", true}, Case{"a.b.example.test", false},
                   Case{"example.test", false}, Case{"127.0.0.1", true}, Case{"127.1.0.0", false},
                   Case{"10.0.0.1", false}, Case{"::1", false}})
        EXPECT_EQ(HTSSLMatchName(c.server, names) != nullptr, c.matches) << c.server;
    // The common name stands for the host only where no DNS or IP entry is listed.
    std::vector<HTCertName> withList = {{HTCertName::CommonName, "victim.test"}, {HTCertName::DNS, "other.test"}};
    EXPECT_EQ(HTSSLMatchName("victim.test", withList), nullptr);
    EXPECT_NE(HTSSLMatchName("other.test", withList), nullptr);
    std::vector<HTCertName> nameOnly = {{HTCertName::CommonName, "victim.test"}};
    EXPECT_NE(HTSSLMatchName("victim.test", nameOnly), nullptr);
    EXPECT_EQ(HTSSLServerName("https://user:pw@[::1]:8443/x"), "::1");
    // Everything before the "@" is the user part, even when it looks like a host and a port.
    EXPECT_EQ(HTSSLServerName("https://bank.test:x@evil.test/"), "evil.test");
}

TEST(CertificateNames, QuestionsFitTheScreen)
{
    std::string question =
        HTSSLFitMessage("SSL error:host(%s)!=cert(%s)-Continue?", "host.test", std::string(200, 'n'), 80);
    // The long certificate name is cut and ends in "...", while the host stays whole. Both limits
    // tested here are six below the width: 74 for 80 and 34 for 40.
    EXPECT_LT(question.size(), 74u);
    EXPECT_NE(question.find("host.test"), std::string::npos);
    EXPECT_NE(question.find("...)-Continue?"), std::string::npos);
    EXPECT_EQ(HTSSLFitError("short", 80), "SSL error:short-Continue?");
    EXPECT_LT(HTSSLFitError(std::string(100, 'e'), 40).size(), 34u);
}

} // namespace
