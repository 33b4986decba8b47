#include "library/protocols/http/HTTPRequest.h"
#include "base/HTAtom.h"
#include "library/protocols/http/HTTP.h"
#include "library/streams/HTFormat.h"

#include <gtest/gtest.h>

#include <deque>

namespace {

/// Presentations that live as long as the test.
std::vector<const HTPresentation *> presentations(std::deque<HTPresentation> &store,
                                                  std::vector<std::tuple<std::string, float, int64_t>> rows)
{
    std::vector<const HTPresentation *> list;
    for (auto &[name, quality, maxbytes] : rows) {
        HTPresentation &p = store.emplace_back();
        p.rep = HTAtom_for(name);
        p.quality = quality;
        p.maxbytes = maxbytes;
        list.push_back(&p);
    }
    return list;
}

TEST(HTTPRequest, AcceptLines)
{
    std::deque<HTPresentation> store;
    EXPECT_EQ(HTTP_acceptLines({}), std::vector<std::string>{"Accept: */*;q=0.01"});
    EXPECT_EQ(HTTP_acceptLines(
                  presentations(store, {{"text/html", 1, 0}, {"a/b", 0.5f, 0}, {"c/d", 1, 1000}, {"e/f", 0.25f, 7}})),
              std::vector<std::string>{"Accept: text/html, a/b;q=0.500, c/d;mxb=1000, e/f;q=0.250;mxb=7, */*;q=0.01"});

    std::vector<std::tuple<std::string, float, int64_t>> many;
    many.reserve(60);
    for (int i = 0; i < 60; ++i)
        many.emplace_back("application/x-type-" + std::to_string(i), 1, 0);
    std::vector<std::string> lines = HTTP_acceptLines(presentations(store, many));
    ASSERT_GT(lines.size(), 2u);
    for (size_t i = 0; i + 1 < lines.size(); ++i) {
        EXPECT_LE(lines[i].size(), 252u);
        EXPECT_TRUE(lines[i].starts_with("Accept: application/x-type-"));
    }
    EXPECT_TRUE(lines.back().ends_with(", */*;q=0.01"));
}

TEST(HTTPRequest, NegotiationValues)
{
    EXPECT_EQ(HTTP_acceptCharset("UTF-8,"), "utf-8, iso-8859-1;q=0.01, us-ascii;q=0.01");
    EXPECT_EQ(HTTP_acceptCharset("ISO-8859-1, US-ASCII"), "iso-8859-1, us-ascii");
    EXPECT_EQ(HTTP_acceptEncoding(15, [](int bit) { return bit == 1; }), "gzip");
    EXPECT_EQ(HTTP_acceptEncoding(15, [](int) { return true; }), "gzip, deflate, bzip2");
    EXPECT_EQ(HTTP_acceptEncoding(0, [](int) { return true; }), "");
    EXPECT_EQ(HTTP_userAgent("   "), std::nullopt);
    EXPECT_EQ(HTTP_userAgent(std::string(2000, 'a'))->size(), 1521u);
    EXPECT_EQ(HTTP_cookieLines("a=1"), (std::vector<std::string>{"Cookie2: $Version=\"1\"", "Cookie: a=1"}));
    EXPECT_EQ(HTTP_cookieLines("$Version=\"1\"; a=1"), std::vector<std::string>{"Cookie: $Version=\"1\"; a=1"});
}

TEST(HTTPRequest, RefererCarriesNoUserPartNorControls)
{
    EXPECT_EQ(HTTP_refererValue("zorbelimgmap:http://site.test/map.html#m1"), "http://site.test/map.html");
    EXPECT_EQ(HTTP_refererValue("http://user:secret@site.test/a"), "http://site.test/a");
    EXPECT_EQ(HTTP_refererValue("http://site.test/a\r\nX: 1"), "http://site.test/a%0D%0AX:%201");
}

TEST(HTTPRequest, LinesInOrderAndATraceWithoutSecrets)
{
    HTByteString body = "user=me&pw=hunter2";
    HTTPRequestInput input{
        .method = "POST",
        .target = "/login?token=abc\r\nX-Injected: 1",
        .host = "site.test:8080",
        .http11 = true,
        .headers = {"Accept: */*;q=0.01"},
        .referer = "http://site.test/",
        .credentials = {"Cookie: sid=1", "Authorization: Basic c2VjcmV0"},
        .postData = &body,
        .postContentType = "application/x-www-form-urlencoded",
        .post = true,
    };
    HTTPRequest request = HTTP_buildRequest(input);
    EXPECT_EQ(request.wire, "POST /login?token=abc%0D%0AX-Injected:%201 HTTP/1.1\r\n"
                            "Host: site.test:8080\r\n"
                            "Connection: close\r\n"
                            "Accept: */*;q=0.01\r\n"
                            "Referer: http://site.test/\r\n"
                            "Cookie: sid=1\r\n"
                            "Authorization: Basic c2VjcmV0\r\n"
                            "Content-type: application/x-www-form-urlencoded\r\n"
                            "Content-length: 18\r\n"
                            "\r\n"
                            "user=me&pw=hunter2");
    for (const char *secret : {"c2VjcmV0", "hunter2", "token=abc"})
        EXPECT_EQ(request.trace.find(secret), std::string::npos) << secret;
    EXPECT_NE(request.trace.find("Authorization: ********"), std::string::npos);

    input.kind = HTTPRequestKind::Simple;
    input.post = false;
    input.target = "/x";
    EXPECT_EQ(HTTP_buildRequest(input).wire, "POST /x\r\n\r\n");
    input.kind = HTTPRequestKind::Connect;
    input.connectHost = "site.test:443";
    input.credentials = {"Proxy-Authorization: Basic eA=="};
    input.http11 = false;
    input.headers.clear();
    input.referer.reset();
    EXPECT_EQ(HTTP_buildRequest(input).wire,
              "CONNECT site.test:443 HTTP/1.0\r\nHost: site.test:8080\r\nProxy-Authorization: Basic eA==\r\n\r\n");
}

TEST(HTTPStatus, ActionsAndStatusLines)
{
    struct Case {
        int status;
        HTTPAction action;
    };
    for (Case c :
         {Case{100, HTTPAction::Informational}, Case{200, HTTPAction::Success}, Case{204, HTTPAction::NoContent},
          Case{205, HTTPAction::ResetContent}, Case{206, HTTPAction::PartialContent}, Case{301, HTTPAction::Redirect},
          Case{303, HTTPAction::Redirect}, Case{307, HTTPAction::Redirect}, Case{308, HTTPAction::OtherRedirection},
          Case{304, HTTPAction::NotModified}, Case{401, HTTPAction::Unauthorized},
          Case{407, HTTPAction::ProxyUnauthorized}, Case{408, HTTPAction::RequestTimeout}, Case{503, HTTPAction::Error},
          Case{99, HTTPAction::Unknown}, Case{600, HTTPAction::Unknown}})
        EXPECT_EQ(HTTP_actionFor(c.status), c.action) << c.status;
    int status = 0;
    EXPECT_TRUE(HTTP_isStatusLine("HTTP/1.1 404 Not Found ", &status));
    EXPECT_EQ(status, 404);
    EXPECT_FALSE(HTTP_isStatusLine("HTTP/11 200 OK", &status));
    EXPECT_FALSE(HTTP_isStatusLine("<html>HTTP/1.0 200", &status));
    EXPECT_FALSE(HTTP_isStatusLine("HTTP/1.0 OK", &status));
}

} // namespace
