/*
 * Keeps the list of conversions from one format to another and uses it to build the stream that
 * turns incoming data into the wanted form. Registration fills the list; StreamStack asks
 * FindPresentation for a record and lets that record's converter wrap the sink. Formats are
 * interned atoms, so they are compared by pointer. List order matters, because among records that
 * fit equally well the first one is taken. Two small streams stand apart from the list: one only
 * notes that something was written to it, the other turns CR LF into LF.
 */
#include "library/streams/HTFormat.h"

#include "base/HTString.h"
#include "base/Trace.h"
#include "library/address/HTAnchor.h"
#include "library/host/Host.h"
#include "library/streams/Settings.h"

#include <cmath>

namespace {

// `cache` is the static of the calling function, so a name is interned on first use and later
// calls cost only a test.
HTFormat atom(HTFormat &cache, std::string_view name)
{
    if (!cache)
        cache = HTAtom_for(name);
    return cache;
}

} // namespace

#define ZB_FORMAT(function, name)                                                                                      \
    HTFormat function()                                                                                                \
    {                                                                                                                  \
        static HTFormat cache = nullptr;                                                                               \
        return atom(cache, name);                                                                                      \
    }
ZB_FORMAT(WWW_PRESENT, "www/present")
ZB_FORMAT(WWW_SOURCE, "www/source")
ZB_FORMAT(WWW_DUMP, "www/dump")
ZB_FORMAT(WWW_DOWNLOAD, "www/download")
ZB_FORMAT(WWW_MIME, "www/mime")
ZB_FORMAT(WWW_REDIRECTION, "message/x-http-redirection")
ZB_FORMAT(WWW_COMPRESSED, "www/compressed")
ZB_FORMAT(WWW_DEBUG, "www/debug")
ZB_FORMAT(WWW_DIRED, "www/dired")
ZB_FORMAT(WWW_WILDCARD, "*")
#undef ZB_FORMAT

namespace {

/// The presentation registered for "*": kept apart, and never chosen.
std::unique_ptr<HTPresentation> defaultPresentation;

float single(double value) { return static_cast<float>(value); }

// Fills in what both kinds of registration share; the converter, command and test are left to the
// caller.
std::unique_ptr<HTPresentation> makeRecord(std::string_view rep, std::string_view rep_out, HTFactors factors)
{
    auto record = std::make_unique<HTPresentation>();
    record->rep = HTAtom_for(rep);
    record->rep_out = HTAtom_for(rep_out);
    record->quality = single(factors.quality);
    record->secs = single(factors.secs);
    record->secs_per_byte = single(factors.secs_per_byte);
    record->maxbytes = factors.maxbytes;
    record->accept_opt = factors.media;
    return record;
}

// A record without a test passes. Otherwise PassesTest answers with 0 for success, and it gets the
// parameters of the anchor's content type only if there are any.
bool testPasses(const HTPresentation &record, HTParentAnchor *anchor)
{
    if (!record.test)
        return true;
    std::optional<std::string_view> params;
    if (anchor && anchor->content_type_params)
        params = anchor->content_type_params.view();
    return PassesTest(record.test.view(), params) == 0;
}

/// The part of a type before its '/'.
std::string_view majorType(std::string_view type) { return type.substr(0, type.find('/')); }

bool isSubtypeWildcard(std::string_view type)
{
    size_t slash = type.find('/');
    return slash != std::string_view::npos && slash + 1 < type.size() && type[slash + 1] == '*';
}

} // namespace

std::optional<int> HTMediaMaskFor(std::string_view name)
{
    // Each name from CONFIGFILE to SYSTEM takes in the sources of the one before it and adds one
    // more.
    static constexpr std::pair<std::string_view, int> masks[] = {
        {"INTERNAL", MEDIA_INTERNAL},
        {"CONFIGFILE", MEDIA_INTERNAL | MEDIA_CONFIGURED},
        {"USER", MEDIA_INTERNAL | MEDIA_CONFIGURED | MEDIA_PERSONAL_MAILCAP},
        {"SYSTEM", MEDIA_INTERNAL | MEDIA_CONFIGURED | MEDIA_PERSONAL_MAILCAP | MEDIA_SYSTEM_MAILCAP},
        {"ALL", 31},
    };
    for (auto [known, mask] : masks)
        if (equalsNoCase(known, name))
            return mask;
    return std::nullopt;
}

HTList<std::unique_ptr<HTPresentation>> &HTFormat_presentationList()
{
    // Built on the first call, so it is ready however early a registration comes. The records are
    // held by pointer and keep their addresses when the list is reordered, which
    // HTFormat_moveToFront relies on.
    static HTList<std::unique_ptr<HTPresentation>> list;
    return list;
}

void HTSetPresentation(std::string_view rep, std::optional<std::string_view> command,
                       std::optional<std::string_view> test, HTFactors factors)
{
    auto record = makeRecord(rep, "www/present", factors);
    record->converter = HTSaveAndExecute;
    if (command)
        HTSACopy(record->command, *command);
    if (test)
        HTSACopy(record->test, *test);
    // A second "*" replaces the first. As it does not join the list, neither the searches nor the
    // filter see it.
    if (rep == "*")
        defaultPresentation = std::move(record);
    else
        HTFormat_presentationList().addObject(std::move(record));
}

void HTSetConversion(std::string_view rep_in, std::string_view rep_out, HTConverter converter, HTFactors factors)
{
    auto record = makeRecord(rep_in, rep_out, factors);
    record->converter = converter;
    // The conversion counts as offered until HTFilterPresentations decides afresh.
    record->get_accept = true;
    HTFormat_presentationList().addObject(std::move(record));
}

// An exact match whose test passes is returned at once, as a pointer into the list. Failing that,
// and only if `fill` is given, the best wildcard match is copied into `fill`, so the result then
// lives no longer than `fill` does.
const HTPresentation *FindPresentation(HTFormat rep_in, HTFormat rep_out, HTPresentation *fill, HTParentAnchor *anchor)
{
    const HTPresentation *strongWildcard = nullptr, *subtypeWildcard = nullptr, *weakWildcard = nullptr,
                         *sourceToAny = nullptr;
    HTFormat wildcard = WWW_WILDCARD(), source = WWW_SOURCE();
    for (const auto &pointer : HTFormat_presentationList()) {
        const HTPresentation &record = *pointer;
        if (record.rep == rep_in && record.rep_out == rep_out) {
            if (testPasses(record, anchor))
                return &record;
            continue;
        }
        if (!fill)
            continue;
        if (record.rep == rep_in && record.rep_out == wildcard) {
            // A slot keeps its first fit; looking at the slot before the test avoids running a
            // test whose answer would not matter.
            if (!strongWildcard && testPasses(record, anchor))
                strongWildcard = &record;
        } else if (!subtypeWildcard && isSubtypeWildcard(record.rep->name) && record.rep_out == rep_out &&
                   equalsNoCase(majorType(record.rep->name), majorType(rep_in->name)) && testPasses(record, anchor)) {
            subtypeWildcard = &record;
        } else if (record.rep == source) {
            if (record.rep_out == rep_out) {
                if (!weakWildcard && testPasses(record, anchor))
                    weakWildcard = &record;
            } else if (record.rep_out == wildcard && !sourceToAny && testPasses(record, anchor)) {
                sourceToAny = &record;
            }
        }
    }
    const HTPresentation *chosen = subtypeWildcard  ? subtypeWildcard
                                   : strongWildcard ? strongWildcard
                                   : weakWildcard   ? weakWildcard
                                                    : sourceToAny;
    if (!chosen)
        return nullptr;
    *fill = *chosen;
    // The converter must see the formats asked for, not the wildcards. Only the copy is changed,
    // so the registered record can serve other types.
    fill->rep = rep_in;
    fill->rep_out = rep_out;
    return fill;
}

// Gives null when a format is missing or no usable record is found; the sink has then not been
// moved and still belongs to the caller.
HTStreamPtr StreamStack(HTFormat rep_in, HTFormat rep_out, HTStreamPtr &sink, HTParentAnchor *anchor,
                        LoadOutcome &outcome)
{
    ZB_TRACE("StreamStack: Constructing stream stack for %s to %s\n", rep_in ? rep_in->name : "(null)",
             rep_out ? rep_out->name : "(null)");
    if (!rep_in || !rep_out)
        return nullptr;
    if (rep_in == rep_out)
        return std::move(sink);
    // `record` may point to this local, so a converter must copy what it needs later rather than
    // keep the reference.
    HTPresentation fill;
    const HTPresentation *record = FindPresentation(rep_in, rep_out, &fill, anchor);
    if (!record || !record->converter)
        return nullptr;
    return record->converter(*record, anchor, outcome, sink);
}

void HTFormat_moveToFront(HTFormat rep_in, HTFormat rep_out)
{
    auto &list = HTFormat_presentationList();
    // Without `fill` only an exact pair is found, and without an anchor its test gets no
    // parameters.
    const HTPresentation *found = FindPresentation(rep_in, rep_out, nullptr, nullptr);
    for (size_t i = 0; found && i < list.count(); ++i)
        if (list.objectAt(i).get() == found) {
            // The record returns to the place that addObject gives a new one. The indexes may have
            // shifted, so the loop must not go on.
            list.addObject(list.removeObjectAt(i));
            return;
        }
}

// Works out `get_accept` for the whole list from the current `preferred_media_types`, so its
// result holds until that setting or the list changes.
void HTFilterPresentations()
{
    auto &list = HTFormat_presentationList();
    HTFormat present = WWW_PRESENT(), source = WWW_SOURCE();
    for (size_t i = 0; i < list.count(); ++i) {
        HTPresentation &record = *list.objectAt(i);
        // Cleared first, so that the `continue` below leaves the record not offered.
        record.get_accept = false;
        std::string_view name = record.rep->name;
        if (!(record.accept_opt & setting::preferred_media_types) || record.rep_out != present ||
            record.rep == source || equalsNoCase(name, "www/mime") || equalsNoCase(name, "www/compressed") ||
            record.quality < 0 || record.quality > 1)
            continue;
        // Only the first record of a type in list order can be offered, which keeps a type from
        // being offered twice.
        bool offeredBefore = false;
        for (size_t j = 0; j < i && !offeredBefore; ++j)
            offeredBefore = equalsNoCase(list.objectAt(j)->rep->name, name);
        record.get_accept = !offeredBefore;
    }
}

double HTFormat_stackValue(HTFormat rep_in, HTFormat rep_out, double initial_value, int64_t length)
{
    if (rep_out == WWW_SOURCE() || rep_out == rep_in)
        return 0;
    // Quality outweighs time by far: an initial value of 1, quality 0.5, 2 seconds and 1000 bytes
    // at 0.001 seconds each give about 0.5 - 3 / 1e10.
    for (const auto &record : HTFormat_presentationList())
        if (record->rep == rep_in && (record->rep_out == rep_out || record->rep_out == WWW_WILDCARD()))
            return single(initial_value * record->quality) -
                   (static_cast<double>(length) * record->secs_per_byte + record->secs) / 1e10f;
    // No record fits: a value so low that a real conversion with ordinary factors ranks above it.
    return -1e30;
}

namespace {

// Discards its input and records in the outcome only that there was some, so the outcome must
// outlive the stream.
class ErrorStream final : public HTStream {
public:
    explicit ErrorStream(LoadOutcome &outcome) : outcome_(outcome) {}
    std::string_view className() const override { return "ErrorStream"; }
    void free() override {}
    void abort(int) override {}
    void put_character(char) override { outcome_.errorStreamWritten = true; }
    // The `|=` lets an empty text leave the flag as it was, neither setting nor clearing it.
    void put_string(std::string_view text) override { outcome_.errorStreamWritten |= !text.empty(); }
    void put_block(std::string_view bytes) override { outcome_.errorStreamWritten |= !bytes.empty(); }

private:
    LoadOutcome &outcome_;
};

// Owns the sink and passes free and abort on to it. A CR is dropped only before LF; one followed
// by another byte is kept.
class NetToTextStream final : public HTStream {
public:
    explicit NetToTextStream(HTStreamPtr sink) : sink_(std::move(sink)) {}
    std::string_view className() const override { return "NetToText"; }
    void free() override { HTStream_free(sink_); }
    void abort(int error) override { HTStream_abort(sink_, error); }
    void put_character(char c) override { put_block({&c, 1}); }

    void put_block(std::string_view bytes) override
    {
        // Runs without CR go on as blocks; a CR waits for the byte after it.
        while (!bytes.empty()) {
            // The flag outlives the call, so a pair split between blocks is still joined: "a\r"
            // sends "a", and "\nb" then goes on without the CR. In "\r\r\n" the first CR is sent
            // and the second dropped.
            if (hadCR_) {
                hadCR_ = false;
                if (bytes.front() != '\n')
                    sink_->put_character('\r');
            }
            size_t cr = bytes.find('\r');
            if (cr == std::string_view::npos) {
                sink_->put_block(bytes);
                return;
            }
            // A CR at the very start has nothing before it, so no empty block is sent.
            if (cr > 0)
                sink_->put_block(bytes.substr(0, cr));
            hadCR_ = true;
            bytes.remove_prefix(cr + 1);
        }
    }

private:
    HTStreamPtr sink_;
    bool hadCR_ = false;
};

} // namespace

HTStreamPtr ErrorStream_new(LoadOutcome &outcome) { return std::make_unique<ErrorStream>(outcome); }

HTStreamPtr NetToText(HTStreamPtr sink) { return std::make_unique<NetToTextStream>(std::move(sink)); }
