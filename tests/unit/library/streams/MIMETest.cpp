/*
 * Feeds raw responses through the real MIME parser and checks what lands in the anchor, what body
 * comes out and how the end of the body is judged. `parse` builds a chain from parser to
 * collecting sink on a new anchor, feeds it, and records `bodyEnd` before freeing the chain.
 * Feeding whole and byte by byte must agree, because the network may cut a response anywhere. The
 * presentation list, charset registry and settings are shared by the process, so tests that change
 * them put them back or fill them only when needed.
 */
#include "charsets/Settings.h"
#include "charsets/UCAux.h"
#include "charsets/UCRegistry.h"
#include "library/access/HTAccess.h"
#include "library/address/HTAnchor.h"
#include "library/address/Settings.h"
#include "library/streams/HTFormat.h"
#include "library/streams/HTMIME.h"
#include "library/streams/MIMECharset.h"
#include "tests/unit/library/streams/StreamHelpers.h"

#include <gtest/gtest.h>

namespace {

// Hands back the sink itself, so the body arrives exactly as the parser released it.
HTStreamPtr passOn(const HTPresentation &, HTParentAnchor *, LoadOutcome &, HTStreamPtr &sink)
{
    return std::move(sink);
}

class ResponseParser : public ::testing::Test {
protected:
    // The charsets are registered once for the suite, before any test looks one up by its MIME
    // name.
    static void SetUpTestSuite() { ZBStartCharsets(); }

    void SetUp() override
    {
        HTFormat_presentationList().clear();
        HTSetConversion("www/mime", "www/present", HTMIMEConvert, {});
        HTSetConversion("message/x-http-redirection", "www/present", HTMIMERedirectConvert, {});
        for (const char *type : {"text/html", "text/plain", "application/octet-stream", "image/gif"})
            HTSetConversion(type, "www/present", passOn, {});
    }
    void TearDown() override { HTFormat_presentationList().clear(); }

    /// Parses a response (after its status line) into a fresh anchor, whole or a byte at a time; the body that
    /// reached the end of the chain.
    std::string parse(std::string_view response, bool byteAtATime = false, HTFormat type = WWW_MIME())
    {
        // The counter makes a new address each time. The same address would find the same anchor,
        // still holding the fields of the previous response.
        anchor = HTAnchor_findSimpleAddress("http://example.test/" + std::to_string(++count));
        auto collected = std::make_shared<Collected>();
        HTStreamPtr sink = collectInto(collected);
        HTStreamPtr parser = StreamStack(type, WWW_PRESENT(), sink, anchor, outcome);
        feed(*parser, response, byteAtATime);
        // Asked before the parser is freed, which ends its life.
        end = parser->bodyEnd();
        HTStream_free(parser);
        return collected->bytes;
    }

    HTParentAnchor *anchor = nullptr;
    HTBodyEnd end = HTBodyEnd::Unknown;
    int count = 0;
    LoadOutcome outcome;
};

// The folded Content-Language line loses its line break but keeps its three blanks. "Content-Type
// :" with a blank before the colon is not taken as that header, so text/html stands. The header
// length counts everything up to the body, which is the response less the 4 bytes of "body".
TEST_F(ResponseParser, HeadersReachTheRecordWhateverTheCuts)
{
    const std::string response = "Content-Type: TEXT/HTML; charset=\"ISO-8859-2\"\r\n"
                                 "Content-Language: a\r\n   b\r\n"
                                 "Content-Length: 4\r\n"
                                 "Content-Type : text/plain\r\n"
                                 "X-Junk: 1\r\n"
                                 "Last-Modified: \"yesterday\"\r\n"
                                 "\r\nbody";
    for (bool byteAtATime : {false, true}) {
        EXPECT_EQ(parse(response, byteAtATime), "body");
        EXPECT_EQ(anchor->content_type, "text/html");
        EXPECT_EQ(anchor->charset, "iso-8859-2");
        EXPECT_EQ(anchor->content_language, "a   b");
        EXPECT_EQ(anchor->content_length, 4);
        EXPECT_EQ(anchor->last_modified, "yesterday");
        EXPECT_EQ(anchor->header_length, static_cast<int64_t>(response.size() - 4));
        EXPECT_EQ(end, HTBodyEnd::Complete);
    }
}

TEST_F(ResponseParser, CacheControlAndPragma)
{
    struct Case {
        const char *header;
        bool noCache;
    };
    // The directives are compared as whole words: "max-age=0" counts but "max-age=00" does not,
    // and neither does "no-cache=x". One match anywhere in the list is enough.
    for (Case c :
         {Case{"Cache-Control: max-age=0", true}, Case{"Cache-Control: max-age=00", false},
          Case{"Cache-Control: no-cache=x", false}, Case{"Cache-Control: private, no-cache", true},
          Case{"Cache-Control: no-cache, no-store", true}, Case{"Pragma: no-cache", true}, Case{"Expires: 0", true}}) {
        parse(std::string(c.header) + "\n\n");
        EXPECT_EQ(anchor->no_cache, c.noCache) << c.header;
    }
}

TEST_F(ResponseParser, SuggestedFileNames)
{
    struct Case {
        const char *header;
        const char *name;
    };
    // An unquoted name ends at the semicolon, and the parameter name may have any letter case and
    // blanks around its "=". A quote that is never closed gives no name at all.
    for (Case c : {Case{"attachment; filename=\"a b.pdf\"", "a b.pdf"}, Case{"attachment; filename=a.pdf;x=1", "a.pdf"},
                   Case{"attachment; FILENAME = c.txt", "c.txt"}, Case{"attachment; filename=\"open", ""}}) {
        parse(std::string("Content-Disposition: ") + c.header + "\n\n");
        EXPECT_EQ(anchor->suggested_filename, c.name) << c.header;
    }
}

TEST_F(ResponseParser, ChunkedBodiesWhateverTheCuts)
{
    // The chunk extension and the trailer are skipped, and "after" lies beyond the end of the
    // body, so it is dropped too.
    const std::string response = "Transfer-Encoding: Chunked\r\n\r\n"
                                 "5;ext=1\r\nhello\r\n6\r\n world\r\n0\r\nTrailer: 12\r\n\r\nafter";
    for (bool byteAtATime : {false, true}) {
        EXPECT_EQ(parse(response, byteAtATime), "hello world");
        EXPECT_EQ(end, HTBodyEnd::Complete);
    }
    // Only 3 of the 5 announced bytes arrive; they are passed on, but the body is marked as cut
    // short.
    EXPECT_EQ(parse("Transfer-Encoding: chunked\n\n5\r\nhel"), "hel");
    EXPECT_EQ(end, HTBodyEnd::Incomplete);
    // Eighteen hex digits make 72 bits, more than a 64-bit size can hold. The chunk is given up
    // and none of its bytes pass.
    EXPECT_EQ(parse("Transfer-Encoding: chunked\n\nffffffffffffffffff\r\nxyz"), "");
}

TEST_F(ResponseParser, BodyWithoutHeaderLinesKeepsItsStart)
{
    // With an empty header the first line end already closes it, and the parser must not take the
    // next bytes for header text.
    EXPECT_EQ(parse("\r\n<p>body"), "<p>body");
    EXPECT_EQ(parse("\n<p>body"), "<p>body");
}

TEST_F(ResponseParser, InternalFormatsCannotBeNamed)
{
    // If the named internal type were obeyed, the body would go through the header parser again as
    // a second response. It is recorded as plain octets instead.
    parse("Content-Type: www/mime\n\nContent-Type: www/mime\n\nx");
    EXPECT_EQ(anchor->content_type, "application/octet-stream");
}

TEST_F(ResponseParser, LengthDecidesTheEnd)
{
    // The three cases differ: 5 of 10 bytes is incomplete, a negative length is treated as none so
    // the end is unknown, and a header that never reached its blank line is incomplete.
    parse("Content-Length: 10\n\n12345");
    EXPECT_EQ(end, HTBodyEnd::Incomplete);
    parse("Content-Length: -3\n\n12345");
    EXPECT_EQ(anchor->content_length, 0);
    EXPECT_EQ(end, HTBodyEnd::Unknown);
    parse("Content-Type: text/html");
    EXPECT_EQ(end, HTBodyEnd::Incomplete);
}

TEST_F(ResponseParser, HeaderPartWithoutEndIsRefused)
{
    // Many short lines, or one line of junk without end: either stops the response at its limit.
    std::string manyLines, oneLine = "X-Junk: ";
    for (int i = 0; i < 6000; ++i)
        manyLines += "X-" + std::to_string(i) + ": 1\r\n";
    // 2 MiB, twice the 1 MiB that the check below allows the stored headers.
    oneLine.append(size_t{2} << 20, 'a');
    for (const std::string &headers : {manyLines, oneLine}) {
        EXPECT_EQ(parse(headers + "\r\nbody"), "");
        EXPECT_EQ(end, HTBodyEnd::Refused);
        EXPECT_LE(anchor->headers.size(), (size_t{1} << 20) + 1); // and its NUL
    }
    // Just under the limit of lines, the response is taken.
    std::string lines;
    // With the Content-Length line this makes 4991 header lines, which pass, where the 6000 above
    // are refused.
    for (int i = 0; i < 4990; ++i)
        lines += "X-Line: 1\n";
    EXPECT_EQ(parse(lines + "Content-Length: 4\n\nbody"), "body");
    EXPECT_EQ(end, HTBodyEnd::Complete);
}

TEST_F(ResponseParser, UnknownCharsetLabelIsReadAsTheConfiguredOne)
{
    // The setting is global, so it returns to -1 below; otherwise later tests would inherit it.
    setting::assume_unrec_charset = UCGetZBhndl_byMIME("iso-8859-2");
    parse("Content-Type: text/html; charset=x-nobody-knows\n\nbody");
    EXPECT_EQ(anchor->content_type, "text/html");
    EXPECT_EQ(HTAnchor_getUCZBhndl(anchor, UC_STAGE_DELIVERED), setting::assume_unrec_charset);
    setting::assume_unrec_charset = -1;
}

TEST_F(ResponseParser, RedirectionTakesTheLocationAndDropsTheBody)
{
    EXPECT_EQ(parse("Location: http://other.test/\nContent-Type: text/html\n\nmoved", false, WWW_REDIRECTION()), "");
    EXPECT_EQ(outcome.redirectionLocation, "http://other.test/");
    // The body is dropped here as well, yet its chunks are still followed to the last one, so the
    // end is known to be complete.
    EXPECT_EQ(parse("Location: http://other.test/\nTransfer-Encoding: chunked\n\n5\r\nmoved\r\n0\r\n\r\n", false,
                    WWW_REDIRECTION()),
              "");
    EXPECT_EQ(end, HTBodyEnd::Complete);
}

} // namespace

namespace {

TEST(RefreshLine, AddressIsEscapedAndAbsentSecondsLeftOut)
{
    // The quotes become %22 inside the attribute, where they would otherwise end it, but stay as
    // they are in the visible text. The "&" is escaped in both places.
    EXPECT_EQ(HTMIME_refreshLine("5", "http://a.test/?x=1&y=\"2\""),
              "Refresh: 5 seconds <a href=\"http://a.test/?x=1&amp;y=%222%22\">http://a.test/?x=1&amp;y=\"2\"</a><br>");
    EXPECT_EQ(HTMIME_refreshLine("", "<b>"), "Refresh: <a href=\"&lt;b&gt;\">&lt;b&gt;</a><br>");
}

} // namespace

// The display charset is Japanese throughout. A page without a charset takes the display's mode, a
// Japanese one keeps it, and Latin or Korean pages switch it off.
TEST(DocumentCJKKind, APageShownAgainTakesTheModeItsCharsetGave)
{
    // This test has no fixture and may run alone or after the suite above, so it registers the
    // charsets only if that has not happened.
    if (UCCharsetCount() <= 2)
        ZBStartCharsets();
    setting::character_set = UCGetZBhndl_byMIME("euc-jp");
    ZBSelectDisplayCharset(setting::character_set);
    HTParentAnchor *anchor = HTAnchor_findSimpleAddress("http://example.test/cjk-kind");
    struct Row {
        const char *charset;
        int kind;
    } const rows[] = {{"", JAPANESE}, {"iso-8859-1", NOCJK}, {"shift_jis", JAPANESE}, {"euc-kr", NOCJK}};
    for (const Row &row : rows) {
        // Whatever the page before left behind.
        ZBSetCJKKind(row.kind == NOCJK ? JAPANESE : NOCJK);
        HTSACopy(anchor->charset, row.charset);
        // The mode was just set to the opposite of what the row expects, so a call that changes
        // nothing fails.
        HTCharset_documentCJKKind(anchor);
        EXPECT_EQ(ZBCJKKind(), row.kind) << row.charset;
    }
    // The display charset is process-wide; it goes back to Latin-1, which also clears the mode.
    setting::character_set = UCHandleLatin1();
    ZBSelectDisplayCharset(UCHandleLatin1());
    EXPECT_EQ(ZBCJKKind(), NOCJK);
}
