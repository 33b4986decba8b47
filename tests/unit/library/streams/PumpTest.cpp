/*
 * Drives `HTCopy` with scripted connections and checks when it stops reading, which status it
 * returns and what the chain received. `copy` builds a response parser over a collecting sink,
 * hands over the bytes that came with the status line, and lets the pump read the rest from a
 * `ScriptedSource`. A read past the script sets `overrun`, which shows a pump that would have
 * waited on an open connection. The last two tests cover reading by character and parsing without
 * a file.
 */
#include "library/address/HTAnchor.h"
#include "library/streams/HTFormat.h"
#include "library/streams/HTMIME.h"
#include "library/streams/HTPump.h"
#include "tests/unit/library/streams/StreamHelpers.h"

#include <gtest/gtest.h>

namespace {

HTStreamPtr passOn(const HTPresentation &, HTParentAnchor *, LoadOutcome &, HTStreamPtr &sink)
{
    return std::move(sink);
}

class Pump : public ::testing::Test {
protected:
    void SetUp() override
    {
        HTFormat_presentationList().clear();
        HTSetConversion("www/mime", "www/present", HTMIMEConvert, {});
        HTSetConversion("text/plain", "www/present", passOn, {});
    }
    void TearDown() override { HTFormat_presentationList().clear(); }

    /// Pumps a response through a response parser as HTTP does: `early` is what came with the status line.
    HTLoadStatus copy(std::string_view early, std::vector<ScriptedSource::Read> reads)
    {
        // A new address for each copy, so that lengths and types from an earlier response do not
        // linger on the anchor.
        anchor = HTAnchor_findSimpleAddress("http://pump.test/" + std::to_string(++count));
        collected = std::make_shared<Collected>();
        HTStreamPtr sink = collectInto(collected);
        HTStreamPtr stack = StreamStack(WWW_MIME(), WWW_PRESENT(), sink, anchor, outcome);
        source = std::make_unique<ScriptedSource>(std::move(reads));
        HTLoadStatus status = HTCopy(anchor, outcome, *source, stack, early);
        HTStream_free(stack);
        return status;
    }

    HTParentAnchor *anchor = nullptr;
    std::shared_ptr<Collected> collected;
    // Kept in the fixture because tests look at `overrun` and `closed` after the copy is over.
    std::unique_ptr<ScriptedSource> source;
    int count = 0;
    LoadOutcome outcome;
};

TEST_F(Pump, StopsAtTheAnnouncedLengthWhereverTheReadsWereCut)
{
    // The body's first bytes came with the status line, and the header ends in the middle of a read.
    EXPECT_EQ(copy("Content-Length: 10\r\n\r\n123", {{"45"}, {"67890"}}), load::Loaded);
    EXPECT_EQ(collected->bytes, "1234567890");
    EXPECT_FALSE(source->overrun);
    EXPECT_TRUE(source->closed);
    // Counts body bytes only: 3 came early and 7 from the reads, while the header is left out.
    EXPECT_EQ(anchor->actual_length, 10);

    // All of it came with the status line: a connection kept open is not read again.
    for (std::string_view whole :
         {"Content-Length: 3\r\n\r\nabc", "Transfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n0\r\n\r\n"}) {
        EXPECT_EQ(copy(whole, {}), load::Loaded) << whole;
        EXPECT_EQ(collected->bytes, "abc");
        EXPECT_FALSE(source->overrun) << whole;
    }

    // The cut falls inside a header name, so the parser has to join the pieces before the length
    // is known.
    EXPECT_EQ(copy("", {{"Content-Le"}, {"ngth: 3\r\n\r\nab"}, {"c"}}), load::Loaded);
    EXPECT_EQ(collected->bytes, "abc");
    EXPECT_FALSE(source->overrun);
    EXPECT_EQ(anchor->actual_length, 3);
}

TEST_F(Pump, StopsAtTheLastChunk)
{
    // The cuts fall inside the chunk's data and between the two line-end characters of the last
    // size line. The body ends only with the blank line after it.
    EXPECT_EQ(copy("Transfer-Encoding: chunked\r\n\r\n3\r\nab", {{"c\r\n0\r"}, {"\n\r\n"}}), load::Loaded);
    EXPECT_EQ(collected->bytes, "abc");
    EXPECT_FALSE(source->overrun);
}

TEST_F(Pump, ShortBodiesArePartial)
{
    // With a length announced, any early stop gives Partial, whether the connection closes, resets
    // or fails. What had arrived stays in the sink.
    EXPECT_EQ(copy("Content-Length: 10\r\n\r\n", {{"12345"}, {"", 0}}), load::Partial);
    EXPECT_EQ(collected->bytes, "12345");
    EXPECT_EQ(copy("Content-Length: 10\r\n\r\n", {{"12345"}, {"", -1, ECONNRESET}}), load::Partial);
    EXPECT_EQ(copy("Content-Length: 10\r\n\r\n", {{"12345"}, {"", -1, EIO}}), load::Partial);
    // A body that stops coming until the time limit is cut short, and what came is kept: no interrupt of the user's.
    EXPECT_EQ(copy("Content-Length: 10\r\n\r\n", {{"12345"}, {"", HTLoadCode(load::Interrupted), EINTR, true}}),
              load::Partial);
    EXPECT_FALSE(collected->aborted);
    EXPECT_EQ(collected->bytes, "12345");
    // Without a length or chunks, the close of the connection is the normal end of the body, so
    // the same kind of stop counts as loaded.
    EXPECT_EQ(copy("", {{"Content-Type: text/plain\r\n\r\nall"}, {"", 0}}), load::Loaded);
}

TEST_F(Pump, InterruptsAndErrorsBeforeData)
{
    // The status depends on whether data had come. An interrupt before the first byte is a
    // failure, but one after it is reported as an interrupt and aborts the chain. A reset before
    // any data has a status of its own, unlike the reset above.
    EXPECT_EQ(copy("", {{"", HTLoadCode(load::Interrupted)}}), load::Failed);
    EXPECT_EQ(copy("", {{"Content-Type: text/plain\r\n\r\nab"}, {"", HTLoadCode(load::Interrupted)}}),
              load::Interrupted);
    EXPECT_TRUE(collected->aborted);
    EXPECT_EQ(copy("", {{"", -1, ECONNRESET}}), load::ResetBeforeData);
}

TEST(CharacterInput, SkipsCarriageReturnsAcrossRefills)
{
    // One carriage return ends the first refill and another begins the second; neither may come
    // through. The byte 0xff has to arrive as 255, because as a signed character it would be -1
    // and look like the end.
    ScriptedSource source({{"a\r"}, {"\r\nb\xff"}, {"", 0}});
    HTFormat_initInput(source);
    std::vector<int> got;
    for (int c; (c = HTGetCharacter()) != -1;)
        got.push_back(c);
    EXPECT_EQ(got, (std::vector<int>{'a', '\n', 'b', 255}));
    EXPECT_FALSE(HTGetCharacter_interrupted());
}

TEST(ParseFile, NoFileIsLoadedAtOnce)
{
    std::shared_ptr<Collected> collected = std::make_shared<Collected>();
    HTStreamPtr sink = collectInto(collected);
    LoadOutcome outcome;
    EXPECT_EQ(HTParseFile(HTAtom_for("text/plain"), WWW_PRESENT(), nullptr, outcome, nullptr, sink), load::Loaded);
    // Nothing was built, so the sink still belongs to the caller.
    EXPECT_NE(sink, nullptr);
}

} // namespace
