// The HTML converters: the source cache, the tokenizer and the HTML stream (or the regenerator) chained for the
// screen, for plain text, for C comments and for the parsed-source view.
#include "application/html/CacheThru.h"
#include "application/html/HTML.h"
#include "application/html/HTMLHandler.h"

#include "application/document/GridText.h"
#include "application/document/Settings.h"
#include "application/terminal/Styles.h"

#include "library/address/HTAnchor.h"
#include "library/host/Host.h"
#include "library/markup/HTMLDTD.h"
#include "library/markup/HTMLGen.h"
#include "library/markup/ReadingSwitches.h"
#include "library/markup/SGML.h"

#include "base/HTString.h"
#include "base/Trace.h"

#include <cstdio>

// Chooses the structured stream that receives the parsed tags. A null format, text/plain and the
// screen format get an HTMLHandler, which lays the document out and takes over the sink. Another
// format gets a generator that writes the markup out again into whatever StreamStack finds for
// text/html. The result is null when StreamStack finds nothing, and callers have to pass that on.
HTStructuredPtr HTML_new(HTParentAnchor *anchor, LoadOutcome &outcome, HTFormat format_out, HTStreamPtr sink)
{
    HTFormat plain = HTAtom_for("text/plain");
    if (format_out && format_out != plain && format_out != WWW_PRESENT()) {
        HTStreamPtr stack = StreamStack(HTAtom_for("text/html"), format_out, sink, anchor, outcome);
        if (!stack) {
            // The load fails with a message; the program goes on.
            std::fprintf(stderr, "\n** Internal error: can't parse HTML to %s\n", format_out->name.c_str());
            return nullptr;
        }
        return HTMLGenerator(std::move(stack));
    }
    return std::make_unique<HTMLHandler>(anchor, outcome, std::move(sink));
}

namespace {

/// The tokenizer in front of the structured stream, and the source cache in front of that.
HTStreamPtr chain(HTParentAnchor *anchor, HTStructuredPtr structured)
{
    // HTML_new has already printed its message when it returns null, so the null just travels on
    // to the caller as the failed result.
    if (!structured)
        return nullptr;
    // The element table is chosen at start-up; a program that has not chosen yet reads with the configured one.
    if (!HTML_dtd.tags[HTML_A].name)
        HTMLDTD_select(!SGMLTagsoup());
    // Built from the inside out: incoming data meets the cache first, then the tokenizer, then the
    // structured stream. Each stage owns the next one.
    return CacheThru_new(anchor, SGML_begin(HTML_dtd, anchor, std::move(structured)));
}

} // namespace

// The caller's sink is left untouched. With a null sink the handler has no target, so its free()
// leaves the finished text in memory and prints nothing.
HTStreamPtr HTMLPresent(const HTPresentation &, HTParentAnchor *anchor, LoadOutcome &outcome, HTStreamPtr &)
{
    return chain(anchor, HTML_new(anchor, outcome, WWW_PRESENT(), nullptr));
}

HTStreamPtr HTMLToPlain(const HTPresentation &record, HTParentAnchor *anchor, LoadOutcome &outcome, HTStreamPtr &sink)
{
    // The sink is moved from here, so the caller's pointer is empty afterwards, even when the
    // result is null.
    return chain(anchor, HTML_new(anchor, outcome, record.rep_out, std::move(sink)));
}

HTStreamPtr HTMLToC(const HTPresentation &, HTParentAnchor *anchor, LoadOutcome &outcome, HTStreamPtr &sink)
{
    // Has to be read before the sink is moved into the handler, because the moved-from pointer
    // would test as empty.
    bool toSink = static_cast<bool>(sink);
    if (toSink)
        sink->put_string("/* ");
    // The opening mark takes one of two routes. With a sink it has already gone out ahead of the
    // laid-out text, which the handler prints in its free(). Without one it becomes the first text
    // of the document itself.
    auto handler = std::make_unique<HTMLHandler>(anchor, outcome, std::move(sink));
    if (!toSink)
        handler->put_string("/* ");
    handler->comment_start = "/* ";
    // HTMLHandler::free() appends this to the text before closing it, so the closing mark follows
    // the whole document on both routes.
    handler->comment_end = " */\n";
    return chain(anchor, std::move(handler));
}

HTStreamPtr HTMLParsedPresent(const HTPresentation &record, HTParentAnchor *anchor, LoadOutcome &outcome,
                              HTStreamPtr &sink)
{
    // Without a sink the regenerated markup is shown as a plain text document, for which a
    // text/plain stack is built here. A sink that was handed in is used as it is and the charset
    // steps are skipped.
    HTStreamPtr out = std::move(sink);
    if (!out) {
        int parser = HTAnchor_getUCZBhndl(anchor, UC_STAGE_PARSER);
        int structured = HTAnchor_getUCZBhndl(anchor, UC_STAGE_STRUCTURED);
        if (structured < 0)
            structured = HTAnchor_getUCZBhndl(anchor, UC_STAGE_TEXT);
        // The text/plain stack is built while the anchor's parser stage names the charset of the
        // structured stage, or of the text stage if that one is unset. With parser 3 and
        // structured 7, the stage reads 7 during StreamStack and 3 again afterwards.
        if (structured >= 0)
            HTAnchor_setUCInfoStage(anchor, structured, UC_STAGE_PARSER, 5);
        // A request for source is turned into one for the screen, so that the markup is shown as a
        // document.
        HTFormat wanted = record.rep_out == WWW_SOURCE() ? WWW_PRESENT() : record.rep_out;
        HTStreamPtr none;
        out = StreamStack(HTAtom_for("text/plain"), wanted, none, anchor, outcome);
        // Puts the parser stage back before the null check below, so a failed stack also leaves
        // the old handle in place. A negative handle means the stage was unset, and then the reset
        // alone is enough.
        if (parser != structured) {
            HTAnchor_resetUCInfoStage(anchor, parser, UC_STAGE_PARSER, 0);
            if (parser >= 0)
                HTAnchor_setUCInfoStage(anchor, parser, UC_STAGE_PARSER, 2);
        }
        if (!out)
            return nullptr;
    }
    return CacheThru_new(anchor, SGML_begin(HTML_dtd, anchor, HTMLGenerator(std::move(out))));
}

// The negated number marks the failure for the caller: 404 comes back as -404.
int HTReportLoadError(HTStream *, int number, std::string_view message)
{
    ZBShowAlert(message);
    return -number;
}

int ZBDumpWidth() { return setting::width; }

HText *ZBDocumentBeingBuilt() { return ZBCurrentText(); }

int ZBStyleNumberColourAttr(int number);

// Adds an element to the class path and returns the style slot of its name. For a TD with class
// "Note" the path grows by ";td.note" and the hash is taken of "td.note". The element must be a
// valid index into the element table.
int ZBClassPathEnter(std::string &class_path, int element, std::string &class_value, bool &coloured)
{
    std::string name = asciiLower(HTML_dtd.tags[element].name);
    class_path += ";" + name;
    if (!class_value.empty()) {
        std::string cls = asciiLower(class_value);
        name += "." + cls;
        class_path += "." + cls;
    }
    // The class belongs to this element alone; left in place it would also be applied to the next
    // one.
    class_value.clear();
    int slot = ZBStyleHash(name);
    if (isTracing(TraceGroup::Style)) {
        ZB_TRACE("CSSTRIM:%s -> %d", name, slot);
        const ZBStyleSlot *found = ZBStyleSlotAt(slot);
        if (found && found->set) {
            ZB_TRACE(" ca=%d\n", found->colour_attr);
        } else {
            // For the trace, the part before the last dot is looked up as well: "td.note" gives
            // "td", and a name without a dot stays whole.
            size_t dot = name.rfind('.');
            std::string outer = name.substr(0, dot == std::string::npos ? name.size() : dot);
            ZB_TRACE(" (undefined) %s\n", name);
            ZB_TRACE("CSS:%s -> %d", outer, ZBStyleHash(outer));
        }
    }
    coloured = ZBStyleNumberColourAttr(element + 8) >= -1;
    return slot;
}

int ZBClassPathLeave(std::string &class_path, int element)
{
    return ZBTrimClassPathHash(HTML_dtd.tags[element].name, class_path);
}
