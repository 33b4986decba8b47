// The pumps and the byte-at-a-time input.
#include "library/streams/HTPump.h"

#include "base/Trace.h"
#include "base/Translate.h"
#include "library/address/HTAnchor.h"
#include "library/host/Host.h"
#include "library/streams/Settings.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <optional>

namespace {

/// What the pumps keep between one call and the next.
struct PumpState {
    /// One transfer at a time uses it: the whole of it for a connection, a block for a file or the byte-at-a-time
    /// input.
    std::array<char, HTFormat_connectionBlockSize> inputBuffer;
    /// The source of the byte-at-a-time input, and what of its last block is still to be read.
    HTByteSource *inputSource = nullptr;
    const char *inputCursor = nullptr;
    const char *inputEnd = nullptr;
    /// The last -1 of `HTGetCharacter` came from an interrupt.
    bool interrupted = false;
    /// A document is being shown while it loads; its line count at the last partial redraw.
    bool partial_display_active = false;
    int partial_display_line_count = 0;
};
PumpState state;
const std::span<char> HTFormat_blockBuffer(state.inputBuffer.data(), HTFormat_blockSize);

/// Every return of a pump switches partial display off.
struct EndsPartialDisplay {
    ~EndsPartialDisplay() { state.partial_display_active = false; }
};

HTLoadStatus interrupted(HTStreamPtr &sink, int64_t total)
{
    ZBShowProgress(_("Data transfer interrupted."));
    HTStream_abort(sink);
    return total > 0 ? load::Interrupted : load::Failed;
}

/// The part of a block that is body: what the response parser did not count as header.
int64_t bodyPart(long n, int64_t headerGrowth) { return headerGrowth > 0 ? std::max<int64_t>(n - headerGrowth, 0) : n; }

} // namespace

namespace {

/// One copy from a source into a sink: what has come, and the ways it ends.
struct Transfer {
    HTParentAnchor *anchor;
    HTByteSource &source;
    HTStreamPtr &sink;
    int64_t total = 0;

    int64_t limit() const { return anchor ? anchor->content_length : 0; }

    /// Whether what was announced has all come: the parser at the head knows the length or the last chunk, which it
    /// learns only from the headers, wherever the reads were cut.
    HTBodyEnd announced() const
    {
        HTBodyEnd end = sink->bodyEnd();
        if (end == HTBodyEnd::Unknown && limit() > 0)
            end = total >= limit() ? HTBodyEnd::Complete : HTBodyEnd::Incomplete;
        return end;
    }

    HTLoadStatus complete()
    {
        HTLoadStatus status = announced() == HTBodyEnd::Incomplete ? load::Partial : load::Loaded;
        if (anchor)
            anchor->actual_length = total;
        ZBShowProgress(_("Data transfer complete"));
        source.close();
        return status;
    }

    /// A body cut short: what came is kept, and the load reports it as partial.
    HTLoadStatus cutShort()
    {
        if (anchor)
            anchor->actual_length = total;
        source.close();
        return load::Partial;
    }

    /// A response that its parser refused is not read further.
    HTLoadStatus refused()
    {
        HTStream_abort(sink);
        source.close();
        return load::Refused;
    }

    HTLoadStatus failed()
    {
        HTStream_abort(sink);
        return load::Failed;
    }

    /// One block into the sink, its body bytes counted.
    void pass(std::string_view block)
    {
        auto n = static_cast<int64_t>(block.size());
        if (!anchor) {
            sink->put_block(block);
            total += n;
            rateBAR(total, 0);
        } else {
            int64_t headerBefore = anchor->header_length;
            bool wasReadingHeaders = anchor->counting_headers;
            sink->put_block(block);
            bool redirection = anchor->content_type == "message/x-http-redirection";
            if (wasReadingHeaders && anchor->counting_headers) {
                if (!redirection)
                    ZBShowStatus(_("Reading headers..."), ZBStatusKind::Ordinary);
            } else {
                total += bodyPart(n, anchor->header_length - headerBefore);
                if (!redirection)
                    rateBAR(total, limit());
            }
        }
        if (state.partial_display_active)
            HTFormat_partialDisplay();
    }

    /// How a read that failed with `error` ends the transfer.
    HTLoadStatus readFailed(int error)
    {
        if (error == ENOTCONN || error == ECONNRESET || error == EPIPE) {
            if (total == 0)
                return load::ResetBeforeData;
            ZBShowAlert(_("Unexpected server disconnect."));
            return complete();
        }
        ZBShowAlert(_("Unexpected read error."));
        return total == 0 ? failed() : cutShort();
    }

    /// After a block: the status the transfer ends with, or none while more is to come.
    std::optional<HTLoadStatus> afterBlock()
    {
        HTBodyEnd end = announced();
        if (end == HTBodyEnd::Refused)
            return refused();
        if (end == HTBodyEnd::Complete)
            return complete();
        return std::nullopt;
    }
};

} // namespace

HTLoadStatus HTCopy(HTParentAnchor *anchor, LoadOutcome &outcome, HTByteSource &source, HTStreamPtr &sink,
                    std::string_view first)
{
    EndsPartialDisplay ends;
    Transfer transfer{anchor, source, sink};
    rateBAR(0, 0);
    if (!first.empty()) {
        transfer.pass(first);
        if (transfer.announced() == HTBodyEnd::Refused)
            return transfer.refused();
        // The whole body may have come with the status line: a kept-open connection sends no more.
        if (!outcome.errorStreamWritten && transfer.announced() == HTBodyEnd::Complete)
            return transfer.complete();
    }
    for (;;) {
        if (outcome.errorStreamWritten) {
            outcome.errorStreamWritten = false;
            return transfer.failed();
        }
        if (ZBPollInterrupt())
            return interrupted(sink, transfer.total);
        long n = source.read(state.inputBuffer);
        // A body that stopped coming is cut short, not interrupted.
        if (n == HTLoadCode(load::Interrupted) && transfer.total > 0 && source.timedOut())
            return transfer.cutShort();
        if (n == HTLoadCode(load::Interrupted))
            return interrupted(sink, transfer.total);
        if (n == 0)
            return transfer.complete();
        if (n < 0)
            return transfer.readFailed(errno);
        transfer.pass(std::string_view(state.inputBuffer.data(), static_cast<size_t>(n)));
        if (auto status = transfer.afterBlock())
            return *status;
    }
}

namespace {

template <class NextBlock> HTLoadStatus pumpBlocks(HTStream &sink, NextBlock next, bool partialByLength)
{
    int64_t total = 0;
    for (std::string_view block; next(block);) {
        sink.put_block(block);
        total += static_cast<int64_t>(block.size());
        rateBAR(total, 0);
        if (state.partial_display_active && (!partialByLength || total != HTMainAnchor_contentLength()))
            HTFormat_partialDisplay();
        if (ZBPollInterrupt()) {
            ZBShowProgress(_("Data transfer interrupted."));
            return total > 0 ? load::Interrupted : load::Failed;
        }
    }
    return load::Loaded;
}

} // namespace

HTLoadStatus HTFormat_copyFile(std::FILE *file, HTStream &sink)
{
    bool gotData = false;
    HTLoadStatus status = pumpBlocks(
        sink,
        [&](std::string_view &block) {
            size_t n = std::fread(HTFormat_blockBuffer.data(), 1, HTFormat_blockBuffer.size(), file);
            block = {state.inputBuffer.data(), n};
            gotData |= n > 0;
            return n > 0;
        },
        true);
    if (status != load::Loaded)
        return status;
    if (std::ferror(file))
        return gotData ? load::Partial : load::Failed;
    return load::Loaded;
}

HTLoadStatus HTFormat_copyMem(const HTChunk &data, HTStream &sink)
{
    bool given = false;
    HTLoadStatus status = pumpBlocks(
        sink,
        [&](std::string_view &block) {
            if (given || data.empty())
                return false;
            given = true;
            block = data.view();
            return true;
        },
        false);
    return status == load::Loaded ? HTLoadStatusOf(0) : status;
}

// The byte-at-a-time input.

void HTFormat_initInput(HTByteSource &source)
{
    state.inputSource = &source;
    state.inputCursor = state.inputEnd = state.inputBuffer.data();
}

int HTGetCharacter()
{
    state.interrupted = false;
    for (;;) {
        if (state.inputCursor == state.inputEnd) {
            long n = state.inputSource ? state.inputSource->read(HTFormat_blockBuffer) : -1;
            if (n <= 0) {
                state.interrupted = n == HTLoadCode(load::Interrupted);
                if (state.interrupted)
                    ZB_TRACE("HTFormat: Interrupted in HTGetCharacter\n");
                else if (n < 0)
                    ZB_TRACE("HTFormat: File read error %d\n", static_cast<int>(n));
                return -1;
            }
            state.inputCursor = state.inputBuffer.data();
            state.inputEnd = state.inputCursor + n;
        }
        unsigned char c = static_cast<unsigned char>(*state.inputCursor++);
        if (c != '\r')
            return c;
    }
}

bool HTGetCharacter_interrupted() { return state.interrupted; }

void HTGetCharacter_clearInterrupt() { state.interrupted = false; }

HTLoadStatus HTFormat_copyNoCR(HTByteSource &source, HTStream &sink)
{
    HTFormat_initInput(source);
    for (int c; (c = HTGetCharacter()) != -1;)
        sink.put_character(static_cast<char>(c));
    return load::Failed;
}

// Stacks and pumps together.

void HTEndTransfer(HTStreamPtr &stack, LoadOutcome &outcome, HTLoadStatus status)
{
    if (status == load::Partial && stack)
        outcome.loadIncomplete = true;
    HTStream_free(stack);
}

namespace {

/// The message for a stack that cannot be built; silent when the error sink was already written.
HTLoadStatus noStack(HTFormat rep_in, HTFormat rep_out, HTStream *sink, LoadOutcome &outcome, bool silentAfterError)
{
    if (silentAfterError && outcome.errorStreamWritten) {
        outcome.errorStreamWritten = false;
        return load::Failed;
    }
    return HTLoadStatusOf(HTReportLoadError(
        sink, 501, HTSprintf(_("Sorry, no known way of converting %s to %s."), rep_in->name, rep_out->name)));
}

/// Ends the chain normally. A writer at its end that could not write its file turns the load into a failure.
HTLoadStatus endChain(HTStreamPtr &stack, LoadOutcome &outcome, HTLoadStatus status)
{
    HTEndTransfer(stack, outcome, status); // nothing for an aborted one
    if (std::exchange(outcome.outputFailed, false))
        return load::Failed;
    return status;
}

} // namespace

HTLoadStatus HTParseSocket(HTFormat rep_in, HTFormat rep_out, HTParentAnchor *anchor, LoadOutcome &outcome,
                           HTByteSource &source, HTStreamPtr &sink)
{
    outcome.outputFailed = false;
    HTStreamPtr stack = StreamStack(rep_in, rep_out, sink, anchor, outcome);
    if (!stack)
        return noStack(rep_in, rep_out, sink.get(), outcome, true);
    HTLoadStatus status = HTCopy(anchor, outcome, source, stack);
    return endChain(stack, outcome, status);
}

HTLoadStatus HTParseFile(HTFormat rep_in, HTFormat rep_out, HTParentAnchor *anchor, LoadOutcome &outcome,
                         std::FILE *file, HTStreamPtr &sink)
{
    EndsPartialDisplay ends;
    if (!file)
        return load::Loaded;
    outcome.outputFailed = false;
    HTStreamPtr stack = StreamStack(rep_in, rep_out, sink, anchor, outcome);
    if (!stack)
        return noStack(rep_in, rep_out, sink.get(), outcome, true);
    HTLoadStatus status = HTFormat_copyFile(file, *stack);
    if (status == load::Failed || status == load::Interrupted) {
        HTStream_abort(stack);
        return status == load::Failed ? load::NoData : load::Partial;
    }
    return endChain(stack, outcome, status == load::Loaded || HTLoadCode(status) <= 0 ? load::Loaded : load::Partial);
}

HTLoadStatus HTParseMem(HTFormat rep_in, HTFormat rep_out, HTParentAnchor *anchor, LoadOutcome &outcome,
                        const HTChunk &data, HTStreamPtr &sink)
{
    EndsPartialDisplay ends;
    outcome.outputFailed = false;
    HTStreamPtr stack = StreamStack(rep_in, rep_out, sink, anchor, outcome);
    if (!stack)
        return noStack(rep_in, rep_out, sink.get(), outcome, false);
    HTFormat_copyMem(data, *stack);
    return endChain(stack, outcome, load::Loaded);
}

// Partial display.

void HTFormat_partialDisplay()
{
    // A page drawn for another window size is drawn again for this one, however much of it has come.
    bool resized = ZBPageNeedsNewSize();
    int top = ZBGetTopLine();
    int lines = ZBDisplayLines();
    if (!resized && top + lines - 1 <= state.partial_display_line_count)
        return;
    int needed = setting::partial_thres > 0 ? top + setting::partial_thres - 1 : top + lines - 1;
    if (!resized && HTdocument_line_count() < needed)
        return;
    if (ZBShowTopLine(top))
        state.partial_display_line_count = HTdocument_line_count();
}

void HTFormat_maybeDisplay()
{
    if (state.partial_display_active)
        HTFormat_partialDisplay();
}

void HTFormat_startPartial()
{
    state.partial_display_active = true;
    state.partial_display_line_count = 0;
}

bool HTFormat_partialActive() { return state.partial_display_active; }

void HTFormat_partialLinesChanged(int changed)
{
    state.partial_display_line_count = std::max(0, state.partial_display_line_count - changed);
}

void HTFormat_endPartial() { state.partial_display_active = false; }
