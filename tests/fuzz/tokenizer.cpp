// Feeds any bytes to the tokenizer, whole and cut at places the input chooses, in both parsing modes and several
// charsets, and stops when the two runs do not give the same events.
#include "application/startup/ProgramHost.h"
#include "charsets/Settings.h"
#include "charsets/UCAux.h"
#include "charsets/UCRegistry.h"
#include "library/markup/HTMLDTD.h"
#include "library/markup/HTMLGen.h"
#include "library/markup/HTMLSourceMarks.h"
#include "library/markup/ReadingSwitches.h"
#include "library/markup/SGML.h"
#include "library/markup/Settings.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

// Flattens the parser's calls into one string, so that two runs can be compared as text. Element
// and attribute numbers stand in for names.
class Recorder final : public HTStructured {
public:
    explicit Recorder(std::string &log, bool insert) : log_(log), insert_(insert) {}
    std::string_view className() const override { return "Recorder"; }
    void free() override { log_ += "|free"; }
    void abort(int) override { log_ += "|abort"; }
    void put_character(char c) override { log_ += c; }
    void put_block(std::string_view bytes) override { log_ += bytes; }
    // Only attributes marked present are logged, and a null value is written differently from an
    // empty one, so a run that confuses the two is noticed.
    int start_element(int element, const bool *present, const char **value, int, HeapString *insert) override
    {
        log_ += "<" + std::to_string(element);
        const HTTag &tag = HTML_dtd.tags[element];
        for (int i = 0; i < tag.number_of_attributes; ++i)
            if (present[i])
                log_ += " " + std::to_string(i) + "=" + (value[i] ? value[i] : "(null)");
        log_ += ">";
        // With insertion on, a B element adds markup to the parser's own insert string, and an
        // OBJECT element returns a different content model. Both make the handler's answer part of
        // what is tested.
        if (insert_ && insert && element == HTML_B)
            HTSACat(*insert, "<i>&amp;</i>");
        return element == HTML_OBJECT && insert_ ? HT_OTHER_CONTENT_MODEL : 0;
    }
    int end_element(int element, HeapString *) override
    {
        log_ += "</" + std::to_string(element) + ">";
        return 0;
    }
    int put_entity(int) override { return 0; }

private:
    // A reference, because the parser owns and destroys the recorder while the log must remain to
    // be returned.
    std::string &log_;
    bool insert_;
};

/// Collects what the regenerator writes.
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

std::string run(std::string_view html, unsigned options, size_t step, bool regenerate)
{
    std::string log;
    HTStructuredPtr target =
        regenerate ? HTMLGenerator(std::make_unique<Output>(log)) : std::make_unique<Recorder>(log, options & 64);
    HTStreamPtr parser = SGML_begin(HTML_dtd, nullptr, std::move(target));
    // The step must be at least 1 or the loop would not advance. Ten bytes in steps of 4 arrive as
    // 4, 4 and 2; a step larger than the text sends it as one block.
    for (size_t i = 0; i < html.size(); i += step)
        parser->put_block(html.substr(i, step));
    if (options & 128)
        HTStream_abort(parser);
    else
        HTStream_free(parser);
    return log;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    ZBInstallProgramHost();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 3)
        return 0;
    unsigned options = data[0];
    size_t step = data[1] % 7 + 1;
    unsigned more = data[2];
    std::string_view html(reinterpret_cast<const char *>(data + 3), size - 3);
    static bool marks = [] {
        for (int i = 0; i < HTL_num_lexemes; ++i) {
            HTMLSRC_setMarks(i, true, {{0, "x", HTML_SPAN, true}});
            HTMLSRC_setMarks(i, false, {{0, "", HTML_SPAN, false}});
        }
        return true;
    }();
    (void)marks;
    // These settings are global and outlast a call, so they are assigned for each input; otherwise
    // a result would depend on the inputs before it.
    SGMLSetSourceView(more & 1);
    setting::historical_comments = more & 2;
    setting::minimal_comments = more & 4;
    setting::xhtml_parsing = more & 8;
    setting::htmlsrc_tagname_xform = (more >> 4) % 3;
    setting::tagsoup = options & 1;
    HTMLDTD_select(!(options & 1));
    // Charsets are started before the handles below are fetched, and only on the first input.
    static bool registered = ZBStartCharsets() != 0;
    (void)registered;
    const int charsets[] = {UCHandleLatin1(), UCHandleAscii(), UCHandleUtf8()};
    // The bits overlap. Options 45 gives 22 % 3 = 1, ASCII for documents naming no charset, and 5
    // % 3 = 2, UTF-8 for the display; the same byte turns on tag soup, the CJK kind and soft
    // quotes.
    UCSetZBhndl_for_unspec(charsets[(options >> 1) % 3]);
    setting::character_set = charsets[(options >> 3) % 3];
    ZBSetCJKKind((options & 32) ? 1 : 0);
    setting::html5_charsets = options & 2;
    setting::soft_dquotes = options & 4;
    bool regenerate = more & 128;
    if (run(html, options, html.size() + 1, regenerate) != run(html, options, step, regenerate))
        std::abort();
    return 0;
}
