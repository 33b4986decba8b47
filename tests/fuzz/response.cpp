// Feeds any bytes to the response parser as the rest of a response after its status line, whole and cut at a place
// the input chooses, and stops when the two runs do not give the same body and the same record.
#include "application/startup/ProgramHost.h"
#include "library/address/HTAnchor.h"
#include "library/streams/HTFormat.h"
#include "library/streams/HTMIME.h"
#include "tests/unit/library/streams/StreamHelpers.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

// Hands back the sink itself as the converted stream, so body bytes reach the collector unchanged.
// Ownership moves with it, which leaves the caller's pointer empty.
HTStreamPtr passOn(const HTPresentation &, HTParentAnchor *, LoadOutcome &, HTStreamPtr &sink)
{
    return std::move(sink);
}

// Sends the response in three pieces: a block up to the cut, up to three single characters, and
// the rest as a block. For 5 bytes cut at 4 that is 4 bytes, 1 character and an empty block. The
// min keeps the last substr in range, since a start beyond the end would throw.
std::string parse(std::string_view address, std::string_view response, size_t cut)
{
    HTParentAnchor *anchor = HTAnchor_findSimpleAddress(address);
    auto collected = std::make_shared<Collected>();
    HTStreamPtr sink = collectInto(collected);
    LoadOutcome outcome;
    HTStreamPtr parser = StreamStack(WWW_MIME(), WWW_PRESENT(), sink, anchor, outcome);
    parser->put_block(response.substr(0, cut));
    for (char c : response.substr(cut, 3))
        parser->put_character(c);
    parser->put_block(response.substr(std::min(cut + 3, response.size())));
    // Read before HTStream_free, which ends the parser; the collected bytes outlive it through the
    // shared pointer.
    int end = static_cast<int>(parser->bodyEnd());
    HTStream_free(parser);
    return collected->bytes + (collected->freed ? "|free" : "") + (collected->aborted ? "|abort" : "") + "|end " +
           std::to_string(end) + "|" + std::string(anchor->content_type.view()) + "|" +
           std::to_string(anchor->content_length) + "|" + std::string(anchor->charset.view()) + "|" +
           std::string(anchor->suggested_filename.view()) + "|" + std::to_string(anchor->header_length) + "|" +
           std::string(HTAnchor_serverHeaders(anchor));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    ZBInstallProgramHost();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static bool registered = [] {
        HTSetConversion("www/mime", "www/present", HTMIMEConvert, {});
        for (const char *type : {"text/html", "text/plain", "application/octet-stream", "www/compressed"})
            HTSetConversion(type, "www/present", passOn, {});
        return true;
    }();
    (void)registered;
    if (size == 0)
        return 0;
    std::string_view response(reinterpret_cast<const char *>(data) + 1, size - 1);
    // Adding 1 allows a cut at the very end and avoids a division by zero when no bytes follow the
    // first.
    size_t cut = data[0] % (response.size() + 1);
    // Different addresses give the runs separate anchors, so the fields compared come from each
    // run's own parse.
    if (parse("fuzz:whole", response, response.size()) != parse("fuzz:cut", response, cut))
        std::abort();
    return 0;
}
