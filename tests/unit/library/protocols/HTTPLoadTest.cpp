#include "application/FetchRequest.h"
#include "base/File.h"
#include "base/ScopeGuards.h"
#include "base/Trace.h"
#include "library/Settings.h"
#include "library/access/HTAccess.h"
#include "library/address/HTAnchor.h"
#include "library/protocols/http/HTTP.h"
#include "library/streams/HTFileTypes.h"
#include "library/streams/HTFormat.h"
#include "library/streams/HTMIME.h"
#include "library/streams/LoadState.h"
#include "tests/unit/RecordingHost.h"
#include "tests/unit/library/protocols/HTTPHelpers.h"

#include "tests/unit/ScopedTraceLog.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

/// A server that reads the request and says nothing until it is stopped.
LoopbackServer::Handler silent(const LoopbackServer *const *self)
{
    return [self](Peer &peer) {
        peer.readRequest();
        char byte;
        while (!(*self)->stopping() && peer.read(&byte, 1, 50) != 0) {
        }
    };
}

class HTTPLoad : public ::testing::Test {
protected:
    void SetUp() override
    {
        useTestConversions();
        HTSetSuffix(".html", "text/html", "8bit", nullptr, 1.0);
        HTSetSuffix(".txt", "text/plain", "8bit", nullptr, 1.0);
        load.request.user_specified_url = true;
    }
    void TearDown() override { HTFormat_presentationList().clear(); }

    RecordingHost host;
    Loader load;
};

TEST_F(HTTPLoad, BodiesByLengthByChunksAndWithoutStatusLine)
{
    struct Case {
        std::string reply;
        std::string path;
        std::string body;
    };
    for (const Case &c : {
             Case{"HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 5\r\n\r\nhello", "/", "hello"},
             Case{"HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nTransfer-Encoding: chunked\r\n\r\n"
                  "3\r\nhel\r\n2\r\nlo\r\n0\r\n\r\n",
                  "/", "hello"},
             // An old server's bare document, and one so short that it has no line end.
             Case{"<p>bare\nsecond line\n", "/page.html", "<p>bare\nsecond line\n"},
             Case{"short", "/note.txt", "short"},
             Case{"HTTP/1.0 404 Not Found\r\nContent-Type: text/html\r\n\r\n<h1>gone</h1>", "/", "<h1>gone</h1>"},
         }) {
        LoopbackServer server(answer(c.reply));
        EXPECT_EQ(load("http://" + server.base() + c.path), 200) << c.reply;
        EXPECT_EQ(load.collected->bytes, c.body) << c.reply;
        EXPECT_TRUE(load.collected->freed);
    }
}

TEST_F(HTTPLoad, RequestTakesHostFromTheAuthorityAndEscapesControls)
{
    std::vector<std::string> seen;
    LoopbackServer server(answer("HTTP/1.0 200 OK\r\n\r\n", &seen));
    std::filesystem::path errors =
        std::filesystem::temp_directory_path() / ("zbhttp-errors-" + std::to_string(getpid()));
    std::filesystem::remove(errors);
    std::string errorFile = errors.string();
    ScopedValue errorSetting(setting::error_file, errorFile.c_str());

    EXPECT_EQ(load("http://bank.test:x@" + server.base() + "/a\r\nX-Injected: 1"), 200);
    EXPECT_EQ(load("http://" + server.base() + "?@other.test/"), 200);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_TRUE(seen[0].starts_with("GET /a%0D%0AX-Injected:%201 HTTP/1.0\r\nHost: " + server.base() + "\r\n"))
        << seen[0];
    EXPECT_TRUE(seen[1].starts_with("GET /?@other.test/ HTTP/1.0\r\nHost: " + server.base() + "\r\n")) << seen[1];
    EXPECT_EQ(seen[0].find("\r\nX-Injected"), std::string::npos);

    std::optional<std::string> logged = readWholeFile(errorFile);
    ASSERT_TRUE(logged);
    EXPECT_EQ(logged->find("bank.test:x@"), std::string::npos) << *logged;
    EXPECT_NE(logged->find("STATUS=HTTP/1.0 200 OK\n"), std::string::npos) << *logged;
    std::filesystem::remove(errors);
}

TEST_F(HTTPLoad, RedirectionsAndEmptyAnswers)
{
    {
        LoopbackServer server(answer("HTTP/1.0 301 Moved\r\nLocation: http://elsewhere.test/new\r\n\r\n"));
        EXPECT_EQ(load("http://" + server.base() + "/old"), 399);
        EXPECT_EQ(load.outcome.redirectionLocation, "http://elsewhere.test/new");
        EXPECT_TRUE(load.outcome.permanentRedirection);
    }
    {
        LoopbackServer server(answer("HTTP/1.0 204 No Content\r\n\r\n"));
        EXPECT_EQ(load("http://" + server.base() + "/"), -204);
        EXPECT_TRUE(load.outcome.no_new_data);
        EXPECT_EQ(load.outcome.LastReplyStatus, 204);
    }
}

TEST_F(HTTPLoad, AReplyShownAsTextIsWhatCameLineEndsIncluded)
{
    std::string reply = "HTTP/1.0 301 Moved\r\nLocation: /new\r\n\r\nbody";
    LoopbackServer server(answer(reply));
    ScopedValue wholeReply(setting::mime_header, true);
    EXPECT_EQ(load("http://" + server.base() + "/old"), 200);
    EXPECT_EQ(load.collected->bytes, reply);
}

TEST_F(HTTPLoad, AResetConnectionIsTriedOnceAsASimpleRequest)
{
    std::vector<std::string> seen;
    LoopbackServer server([&seen](Peer &peer) {
        seen.push_back(peer.readRequest());
        if (seen.size() == 1) {
            linger reset{1, 0};
            setsockopt(peer.fd(), SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
            return;
        }
        peer.send("plain old text\n");
    });
    EXPECT_EQ(load("http://" + server.base() + "/doc.txt"), 200);
    EXPECT_EQ(load.collected->bytes, "plain old text\n");
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1], "GET /doc.txt\r\n\r\n");
}

/// A server that asks for Basic credentials and lets in the request that carries some.
LoopbackServer::Handler basicGate(std::vector<std::string> *seen)
{
    return [seen](Peer &peer) {
        seen->push_back(peer.readRequest());
        if (seen->back().find("Authorization: Basic ") == std::string::npos)
            peer.send("HTTP/1.0 401 Unauthorized\r\nWWW-Authenticate: Basic realm=\"r\"\r\n\r\nno");
        else
            peer.send("HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\nwelcome");
    };
}

TEST_F(HTTPLoad, A401IsAnsweredWithTheAddressCredentialsWhichTheTraceNeverShows)
{
    std::vector<std::string> seen;
    LoopbackServer server(basicGate(&seen));
    std::FILE *trace = std::tmpfile();
    {
        ScopedValue tracing(setting::trace, true);
        ScopedTraceLog log(trace);
        EXPECT_EQ(load("http://user:pw@" + server.base() + "/private/?pw=hunter2"), 200);
    }
    EXPECT_EQ(load.collected->bytes, "welcome");
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_NE(seen[1].find("Authorization: Basic dXNlcjpwdw==\r\n"), std::string::npos) << seen[1];
    std::rewind(trace);
    std::optional<std::string> traced = readToEnd(trace);
    std::fclose(trace);
    ASSERT_TRUE(traced);
    // What the trace shows of the requests written; other modules trace the address as it was given.
    std::string requests;
    for (size_t at = 0; (at = traced->find("Writing:\n", at)) != std::string::npos; at += 8)
        requests += traced->substr(at, traced->find("-----", at) - at);
    EXPECT_NE(requests.find("Authorization: ********"), std::string::npos) << requests;
    for (const char *secret : {"dXNlcjpwdw==", "hunter2"})
        EXPECT_EQ(requests.find(secret), std::string::npos) << secret << "\n" << requests;
}

TEST_F(HTTPLoad, ThroughAProxyTheDocumentAddressGivesTheCredentials)
{
    std::vector<std::string> seen;
    LoopbackServer proxy(basicGate(&seen));
    std::string document = "http://user:pw@site.test/private/";
    load.request.usingProxy = true;
    EXPECT_EQ(load("http://" + proxy.base() + "/" + document, document), 200);
    EXPECT_EQ(load.collected->bytes, "welcome");
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_NE(seen[1].find("\r\nAuthorization: Basic dXNlcjpwdw==\r\n"), std::string::npos) << seen[1];
}

TEST_F(HTTPLoad, SilentServersTimeOutOrAreInterrupted)
{
    const LoopbackServer *self = nullptr;
    LoopbackServer server(silent(&self));
    self = &server;
    {
        ScopedValue timeout(setting::read_timeout, 1);
        auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(load("http://" + server.base() + "/"), -204);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4));
    }
    host.interrupts = 1;
    EXPECT_EQ(load("http://" + server.base() + "/"), -204);
    EXPECT_TRUE(load.collected->bytes.empty());
    EXPECT_EQ(host.interrupts, 0);
}

TEST_F(HTTPLoad, ProxiesGetTheFullAddressAndTunnelOnlyForSecureDocuments)
{
    std::vector<std::string> seen;
    LoopbackServer proxy(answer("HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\nvia proxy", &seen));
    std::string document = "http://site.test/page?next=https://other.test/";
    load.request.usingProxy = true;
    EXPECT_EQ(load("http://" + proxy.base() + "/" + document, document), 200);
    EXPECT_EQ(load.collected->bytes, "via proxy");
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_TRUE(seen[0].starts_with("GET " + document + " HTTP/1.0\r\nHost: site.test\r\n")) << seen[0];
}

TEST_F(HTTPLoad, AProxyRefusingATunnelFailsTheLoad)
{
    std::vector<std::string> seen;
    LoopbackServer proxy(
        answer("HTTP/1.0 403 Forbidden\r\nContent-Type: text/html\r\n\r\n<h1>the proxy's own page</h1>", &seen));
    std::string document = "https://secure.test/account";
    load.request.usingProxy = true;
    EXPECT_EQ(load("http://" + proxy.base() + "/" + document, document), -1);
    EXPECT_TRUE(load.collected->bytes.empty());
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_TRUE(seen[0].starts_with("CONNECT secure.test:443 HTTP/1.0\r\n")) << seen[0];
}

} // namespace
