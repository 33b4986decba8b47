// Feeds any bytes to the response parser as the rest of a response after its status line, whole and cut at a place
// the input chooses, and stops when the two runs do not give the same body and the same record.
#include "library/address/HTAnchor.h"
#include "library/streams/HTFormat.h"
#include "library/streams/HTMIME.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

class Output final : public HTStream {
public:
    explicit Output(std::string &log) : log_(log) {}
    std::string_view className() const override { return "Output"; }
    void free() override { log_ += "|free"; }
    void abort(int) override { log_ += "|abort"; }
    void put_character(char c) override { log_ += c; }
    void put_block(std::string_view bytes) override { log_ += bytes; }

private:
    std::string &log_;
};

HTStreamPtr passOn(const HTPresentation &, HTParentAnchor *, HTStreamPtr &sink) { return std::move(sink); }

std::string parse(std::string_view address, std::string_view response, size_t cut)
{
    HTParentAnchor *anchor = HTAnchor_findSimpleAddress(address);
    std::string log;
    HTStreamPtr sink = std::make_unique<Output>(log);
    HTStreamPtr parser = StreamStack(WWW_MIME(), WWW_PRESENT(), sink, anchor);
    parser->put_block(response.substr(0, cut));
    for (char c : response.substr(cut, 3))
        parser->put_character(c);
    parser->put_block(response.substr(std::min(cut + 3, response.size())));
    log += "|end " + std::to_string(static_cast<int>(parser->bodyEnd()));
    HTStream_free(parser);
    log += "|" + std::string(anchor->content_type.view()) + "|" + std::to_string(anchor->content_length) + "|" +
           std::string(anchor->charset.view()) + "|" + std::string(anchor->suggested_filename.view()) + "|" +
           std::to_string(anchor->header_length) + "|" + std::string(HTAnchor_serverHeaders(anchor));
    return log;
}

} // namespace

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
    size_t cut = data[0] % (response.size() + 1);
    if (parse("fuzz:whole", response, response.size()) != parse("fuzz:cut", response, cut))
        std::abort();
    return 0;
}
