/*
 * Checks which registered conversion `StreamStack` picks for a pair of formats, how a stack is
 * valued, which types are offered to servers, and two small streams. The test converters record a
 * letter in `lastConverter` and pass the sink on, so a test can read which one ran. The sink
 * travels by reference: a converter that succeeds moves it out, one that fails leaves it with the
 * caller. The presentation list is shared by the whole process, so the fixture empties it before
 * and after each test.
 */
#include "library/streams/HTFormat.h"
#include "tests/unit/library/streams/StreamHelpers.h"

#include <gtest/gtest.h>

namespace {

std::string lastConverter;

// Each letter makes a function of its own, so converters can be told apart without carrying any
// state.
template <char Name> HTStreamPtr tagging(const HTPresentation &, HTParentAnchor *, LoadOutcome &, HTStreamPtr &sink)
{
    lastConverter = std::string(1, Name);
    return std::move(sink);
}

HTStreamPtr failing(const HTPresentation &, HTParentAnchor *, LoadOutcome &, HTStreamPtr &) { return nullptr; }

class Registry : public ::testing::Test {
protected:
    void SetUp() override
    {
        HTFormat_presentationList().clear();
        lastConverter.clear();
    }
    void TearDown() override { HTFormat_presentationList().clear(); }

    LoadOutcome outcome;

    /// The converter that `StreamStack` picks for the pair, or "" when it builds nothing.
    std::string chosen(std::string_view in, std::string_view out)
    {
        // Equal formats give a stack without running a converter, and a letter left from an
        // earlier call would then be reported as the choice.
        lastConverter.clear();
        auto collected = std::make_shared<Collected>();
        HTStreamPtr sink = collectInto(collected);
        HTStreamPtr stack = StreamStack(HTAtom_for(in), HTAtom_for(out), sink, nullptr, outcome);
        return stack ? lastConverter : "";
    }
};

TEST_F(Registry, SameFormatsGiveTheSinkItself)
{
    HTSetConversion("text/plain", "text/plain", tagging<'x'>, {});
    auto collected = std::make_shared<Collected>();
    HTStreamPtr sink = collectInto(collected);
    // Taken before the call, since the sink pointer may be moved from during it.
    HTStream *raw = sink.get();
    HTStreamPtr stack = StreamStack(HTAtom_for("text/plain"), HTAtom_for("text/plain"), sink, nullptr, outcome);
    EXPECT_EQ(stack.get(), raw);
    EXPECT_EQ(lastConverter, "");
}

// The wildcard is registered after the exact entry and still loses to it, so age decides only
// between entries that match equally well: "b" replaces "a".
TEST_F(Registry, ExactBeatsWildcardAndLaterBeatsEarlier)
{
    HTSetConversion("text/richtext", "www/present", tagging<'a'>, {});
    HTSetConversion("text/*", "www/present", tagging<'w'>, {});
    EXPECT_EQ(chosen("text/richtext", "www/present"), "a");
    EXPECT_EQ(chosen("text/enriched", "www/present"), "w");
    HTSetConversion("text/richtext", "www/present", tagging<'b'>, {});
    EXPECT_EQ(chosen("text/richtext", "www/present"), "b");
    EXPECT_EQ(chosen("image/gif", "www/present"), "");
}

// Each step adds one entry that beats those before it, which all stay registered. From weakest to
// strongest: source to anything, source to the wanted output, the exact input to anything, and the
// wildcard input to the wanted output.
TEST_F(Registry, WildcardOrderOfPreference)
{
    HTSetConversion("www/source", "*", tagging<'s'>, {});
    EXPECT_EQ(chosen("image/gif", "www/present"), "s");
    HTSetConversion("www/source", "www/present", tagging<'v'>, {});
    EXPECT_EQ(chosen("image/gif", "www/present"), "v");
    HTSetConversion("image/gif", "*", tagging<'g'>, {});
    EXPECT_EQ(chosen("image/gif", "www/present"), "g");
    HTSetConversion("image/*", "www/present", tagging<'i'>, {});
    EXPECT_EQ(chosen("image/gif", "www/present"), "i");
}

TEST_F(Registry, DefaultPresentationIsNeverChosenAndAFailingConverterLeavesTheSink)
{
    HTSetPresentation("*", "viewer %s", std::nullopt, {});
    // A presentation for "*" is kept out of the list that `StreamStack` searches.
    EXPECT_TRUE(HTFormat_presentationList().empty());
    HTSetConversion("text/x", "www/present", failing, {});
    auto collected = std::make_shared<Collected>();
    HTStreamPtr sink = collectInto(collected);
    EXPECT_EQ(StreamStack(HTAtom_for("text/x"), WWW_PRESENT(), sink, nullptr, outcome), nullptr);
    // The caller still owns the sink and can use it for something else.
    EXPECT_NE(sink, nullptr);
}

TEST_F(Registry, AcceptListOffersEachInputOnceForTheMediaMask)
{
    // Only text/html is left, once despite its two entries. The personal mailcap entry falls to
    // the media mask, www/mime is an internal format, and the entry with quality 2.0 is not
    // offered either.
    HTSetPresentation("image/gif", "view %s", std::nullopt, {.media = MEDIA_PERSONAL_MAILCAP});
    HTSetConversion("text/html", "www/present", tagging<'h'>, {.quality = 1.0});
    HTSetConversion("text/html", "www/present", tagging<'h'>, {.quality = 1.0});
    HTSetConversion("www/mime", "www/present", tagging<'m'>, {});
    HTSetConversion("text/x-big", "www/present", tagging<'q'>, {.quality = 2.0});
    HTFilterPresentations();
    std::vector<std::string> offered;
    for (const auto &record : HTFormat_presentationList())
        if (record->get_accept)
            offered.push_back(record->rep->name);
    EXPECT_EQ(offered, std::vector<std::string>{"text/html"});
}

TEST_F(Registry, StackValue)
{
    HTSetConversion("text/plain", "www/present", tagging<'p'>, {.quality = 0.5, .secs = 1e10});
    // When no conversion fits, the value is so low that any real one beats it; source output costs
    // nothing and gives 0.
    EXPECT_EQ(HTFormat_stackValue(HTAtom_for("image/gif"), WWW_PRESENT(), 1.0, 10), -1e30);
    EXPECT_EQ(HTFormat_stackValue(HTAtom_for("text/plain"), WWW_SOURCE(), 1.0, 10), 0);
    // The initial 1.0 times the quality 0.5, less 1 for the 1e10 seconds, makes -0.5. The length
    // is 0, so bytes add nothing.
    EXPECT_NEAR(HTFormat_stackValue(HTAtom_for("text/plain"), WWW_PRESENT(), 1.0, 0), -0.5, 1e-6);
}

TEST(NetToTextStream, LineEndsWholeOrByteAtATime)
{
    for (bool byteAtATime : {false, true}) {
        auto collected = std::make_shared<Collected>();
        HTStreamPtr stream = NetToText(collectInto(collected));
        // A carriage return is dropped before a line feed and at the very end, but kept before
        // "c". Fed one byte at a time, the stream has to remember it between calls.
        feed(*stream, "a\r\nb\rc\r", byteAtATime);
        HTStream_free(stream);
        EXPECT_EQ(collected->bytes, "a\nb\rc");
        EXPECT_TRUE(collected->freed);
    }
}

TEST(ErrorSink, OnlyDataSetsTheFlag)
{
    LoadOutcome outcome;
    HTStreamPtr sink = ErrorStream_new(outcome);
    // Empty writes must not count, or a response without a body would look as if an error page had
    // been shown.
    sink->put_string("");
    sink->put_block({});
    EXPECT_FALSE(outcome.errorStreamWritten);
    sink->put_block("x");
    EXPECT_TRUE(outcome.errorStreamWritten);
}

} // namespace
