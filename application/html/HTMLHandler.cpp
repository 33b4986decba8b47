// The HTML structured stream: the element stack, the common part of every start and end tag, and the end of a
// document. The text that comes between tags is in HTMLText.cpp.
#include "application/html/HTMLHandler.h"
#include "application/html/HTMLDivisions.h"

#include "application/Settings.h"
#include "application/document/GridText.h"
#include "application/document/Settings.h"
#include "application/html/HTMLSwitches.h"
#include "application/system/Host.h"
#include "application/terminal/Host.h"
#include "application/terminal/Styles.h"
#include "base/Ascii.h"
#include "base/HTString.h"
#include "base/Printf.h"
#include "base/Trace.h"
#include "base/Translate.h"
#include "base/ZBStrings.h"
#include "charsets/UCRegistry.h"
#include "library/Settings.h"
#include "library/address/HTAnchor.h"
#include "library/host/Host.h"
#include "library/markup/HTMLSourceMarks.h"
#include "library/markup/HTStyle.h"
#include "library/markup/SGML.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

bool isEmptyElement(int element) { return HTML_dtd.tags[element].contents == CONTENT_EMPTY; }

// The bottom entry of the element stack carries tag number -1, so traces can ask for a name below
// the table. Numbers from HTML_ELEMENTS up have no name of their own here.
std::string_view elementName(int element)
{
    if (element < 0)
        return "none";
    if (element >= HTML_ELEMENTS)
        return "special tag";
    return HTML_dtd.tags[element].nameView();
}

/// What an element adds to the class path: ";" and its name in lower case, made once for each element.
std::string_view classPathPart(int element)
{
    static const auto parts = [] {
        std::array<std::string, HTML_ALL_ELEMENTS> all;
        for (int e = 0; e < HTML_ALL_ELEMENTS; ++e) {
            all[e] = ";";
            all[e].append(elementName(e));
            asciiLowerInPlace(all[e]);
        }
        return all;
    }();
    return parts[element];
}

bool isHeading(int element) { return element >= HTML_H1 && element <= HTML_H6; }
bool isListElement(int element)
{
    return element == HTML_DIR || element == HTML_LI || element == HTML_MENU || element == HTML_OL ||
           element == HTML_UL;
}

// While one of these is open, start_element() records its depth in justify_wait_depth, and
// end_element() clears that when the same entry is popped.
bool notJustifiable(int element)
{
    return element == HTML_BANNER || isHeading(element) || element == HTML_PRE || element == HTML_XMP;
}

/// The alignment that a style has in the compiled sheet.
int16_t compiledAlignment(const HTStyle *style)
{
    std::string_view name = style->styleName();
    if (name == "DivCenter")
        return HT_CENTER;
    if (name == "DivRight")
        return HT_RIGHT;
    return HTML_heading_alignment(style);
}

} // namespace

void HTMLHandler::addClassName(std::string_view prefix, std::string_view name)
{
    // Only the newly appended part is lowered, and only ASCII letters: "." and "Note" added to
    // ";p" give ";p.note". Capacity grows in large steps because this runs for element after
    // element.
    size_t from = class_path.size();
    if (class_path.capacity() < from + prefix.size() + name.size() + 1)
        class_path.reserve(class_path.capacity() + 2 * (prefix.size() + name.size()) + 1024);
    class_path.append(prefix).append(name);
    for (size_t i = from; i < class_path.size(); ++i)
        if (class_path[i] >= 'A' && class_path[i] <= 'Z')
            class_path[i] = static_cast<char>(class_path[i] - 'A' + 'a');
}

void HTML_reset_list_counters(HTMLHandler &me)
{
    me.OL_Counter.fill(OL_NO_COUNTER);
    me.OL_Type.fill('1');
    me.last_item_number = 0;
    me.last_item_type = '1';
}

void HTML_setup_charset_stage(HTMLHandler &me)
{
    HTParentAnchor *anchor = me.node_anchor;
    // The charset of the structured stage comes from the anchor, else from its text stage, else
    // from the user's setting. The choice is written back to the anchor, so later stages that ask
    // it get the same answer.
    me.UCZBhndl = HTAnchor_getUCZBhndl(anchor, UC_STAGE_STRUCTURED);
    if (me.UCZBhndl < 0) {
        int handle = HTAnchor_getUCZBhndl(anchor, UC_STAGE_TEXT);
        if (handle < 0) {
            handle = setting::character_set;
            HTAnchor_setUCInfoStage(anchor, handle, UC_STAGE_TEXT, 3);
        }
        HTAnchor_setUCInfoStage(anchor, handle, UC_STAGE_STRUCTURED, 3);
        me.UCZBhndl = HTAnchor_getUCZBhndl(anchor, UC_STAGE_STRUCTURED);
        // If the anchor still reports no handle after being set, the chosen one is used directly,
        // so UCInfo below gets that handle and not the negative one.
        if (me.UCZBhndl < 0)
            me.UCZBhndl = handle;
    }
    me.UCI = UCInfo(me.UCZBhndl);
}

// Prepares the stack, the styles and the charsets, but creates no text. The text object comes with
// the first applyStyle(), so charset information that reaches the anchor before then still counts.
HTMLHandler::HTMLHandler(HTParentAnchor *anchor, LoadOutcome &outcome, HTStreamPtr sink)
    : node_anchor(anchor), outcome(outcome), target(std::move(sink))
{
    ZB_TRACE("start HTML_new(parent %s, format %s)\n", anchor ? std::string(anchor->address()).c_str() : "<NULL>",
             "www/present");
    HTML_setup_styles();
    // The stack grows downwards from its last entry. That entry stands for the document itself,
    // with tag number -1, and is not popped; its style is what remains when the elements are
    // closed.
    sp = &stack[MAX_NESTING - 1];
    const HTStyle *normal = HTML_default_style();
    // The style object does not belong to this handler, so an alignment left on it by an earlier
    // document has to be cleared.
    HTStyle_setAlignment(normal, HT_LEFT);
    sp->style = normal;
    sp->tag_number = -1;
    new_style = normal;
    HTML_reset_list_counters(*this);
    if (anchor)
        anchor->base_from_document = false;
    HTML_setup_charset_stage(*this);
    UCClearTransParams(T);
    // The input charset is the one the parser stage reads; if that is unset, the one the document
    // was delivered in.
    inUCZBhndl = HTAnchor_getUCZBhndl(anchor, UC_STAGE_PARSER);
    if (inUCZBhndl < 0)
        inUCZBhndl = HTAnchor_getUCZBhndl(anchor, UC_STAGE_DELIVERED);
}

HTMLHandler::~HTMLHandler() = default;

HText *HTMLHandler::ensureText()
{
    if (!text)
        applyStyle();
    return text;
}

// Makes the pending style current. The first call also creates the text object, so this is where a
// document begins to exist; ensureText() and applyPendingStyle() both rely on that.
const HTStyle *HTMLHandler::applyStyle()
{
    if (text) {
        HText_setStyle(text, new_style);
    } else {
        // The anchor is asked again because its charset may have changed since the constructor
        // ran. The translation parameters must be set before the text is created, as they are
        // copied into it below.
        HTML_setup_charset_stage(*this);
        int textHandle = HTAnchor_getUCZBhndl(node_anchor, UC_STAGE_TEXT);
        if (textHandle < 0)
            textHandle = setting::character_set;
        UCSetTransParams(T, UCZBhndl, UCI, textHandle, UCInfo(textHandle));
        text = HText_NewWithTarget(node_anchor, target.get(), next.source_document);
        text->T = T;
        text->UCZBhndl = textHandle;
        HText_beginAppend(text);
        HText_setStyle(text, new_style);
        // A new document stands at the start of a line, as after every line end: a blank is what precedes.
        HText_rememberLastChar(text, ' ');
        in_word = false;
        old_style = new_style;
        style_change = false;
        HTML_base_from_headers(*this);
    }
    old_style = new_style;
    style_change = false;
    return new_style;
}

void HTMLHandler::applyPendingStyle()
{
    if (style_change || !text)
        applyStyle();
}

void HTMLHandler::changeStyle(const HTStyle *style, bool apply)
{
    // A null style or the one already chosen leaves style_change as it was, so a change still
    // waiting is not lost. The current word ends in either case.
    if (style && style != new_style) {
        new_style = style;
        style_change = true;
    }
    in_word = false;
    // Without apply the change waits for applyPendingStyle() or a later applyStyle(), so several
    // changes in a row cost one update of the text.
    if (apply && style_change)
        applyStyle();
}

// Takes the style of the top stack entry. In an end case the element's own entry has normally been
// popped already, so this is the style of the enclosing element.
void HTMLHandler::restoreStyle(bool apply) { changeStyle(sp->style, apply); }

void HTMLHandler::rememberSpace() { HText_rememberLastChar(text, ' '); }

// --- Start and end tags ---

int HTMLHandler::beginColourStyle(int element, const bool *present, const char **value)
{
    if (setting::ZBDumpMode) {
        // A dump draws no colours: it keeps no class path and computes no style at all.
        next.forced_style = -1;
        next.forced_class.clear();
        next.class_value.clear();
        return -1;
    }
    std::string_view name = elementName(element);
    // The path grows before the slot is known, and class names are appended behind it. The caller
    // saved the old length and cuts the path back to it when the element ends.
    class_path.append(classPathPart(element));
    int slot = -1;
    std::string classValue;
    if (next.forced_style >= 0 || !next.forced_class.empty()) {
        // The source view names the colour style of its highlighting elements itself.
        slot = next.forced_style;
        classValue = next.forced_class;
        // The forced style serves one element; without clearing it, the following element would
        // take it too.
        next.forced_style = -1;
        next.forced_class.clear();
        if (slot >= 0 && !classValue.empty())
            addClassName(".", classValue);
    } else {
        classValue = next.class_value;
    }
    // Cleared on both branches, so a class is not passed on to the next element.
    next.class_value.clear();
    // Without a class the slot comes straight from the element number. With one, "p.note" is tried
    // first for a P of class "note". If that style is configured, its slot is used and ".note"
    // joins the path; otherwise the slot stays that of plain "p" and the path is unchanged.
    if (slot < 0 && classValue.empty()) {
        slot = ZBTagStyleHash(element);
    } else if (slot < 0) {
        slot = ZBStyleHash(name);
        int classed = ZBStyleHash3(name, ".", classValue);
        if (const ZBStyleSlot *found = ZBStyleSlotAt(classed); found && found->set) {
            addClassName(".", classValue);
            slot = classed;
            ZB_TRACE_IF(TraceGroup::Style, "STYLE.start_element: <%s>.<%s>, hcode=%d.\n", name, classValue, slot);
        } else {
            ZB_TRACE_IF(TraceGroup::Style, "STYLE.start_element: <%s> (class <%s> not configured), hcode=%d.\n", name,
                        classValue, slot);
        }
    }
    current_style_slot = slot;
    if (element == HTML_INPUT) {
        // An input's type may have a style of its own, as "input.type.submit".
        const ZBStyleSlot *own = ZBStyleSlotAt(slot);
        std::string_view ownName = own && own->name != "\x01" ? std::string_view(own->name) : std::string_view();
        std::string_view type = present && present[HTML_INPUT_TYPE] && value && value[HTML_INPUT_TYPE]
                                    ? std::string_view(value[HTML_INPUT_TYPE])
                                    : std::string_view();
        // The typed style replaces the slot only if it is configured, so an input type without a
        // style keeps what was found above.
        int typed = ZBStyleHash3(ownName, ".type.", type);
        if (const ZBStyleSlot *found = ZBStyleSlotAt(typed); found && found->set) {
            addClassName(".type.", type);
            current_style_slot = typed;
        }
    }
    return current_style_slot;
}

// Runs the colour style, then the element's start case, and then pushes the element on the stack
// unless it is EMPTY, an internal call or too deep. Returns the status of the start case, 0 for
// elements it ignores and -1 when the stack is full.
int HTMLHandler::start_element(int element, const bool *present, const char **value, int charset, HeapString *insert)
{
    if (element < 0 || element >= HTML_ALL_ELEMENTS)
        return 0;
    // When only maps are wanted, other elements are ignored before they touch the stack or the
    // class path. end_element() has a matching test.
    if (HTML_mapsOnly()) {
        if (element != HTML_A && element != HTML_AREA && element != HTML_BASE && element != HTML_MAP &&
            element != HTML_OBJECT && element != HTML_ALT_OBJECT)
            return 0;
    } else if (!text && style_change) {
        applyStyle();
    }
    // A negative charset, as internalStart() passes, means the handler's own one.
    int effective = charset < 0 ? UCZBhndl : charset;
    if (effective != tag_charset) {
        ZB_TRACE("me->tag_charset: %d -> %d", tag_charset, effective);
        ZB_TRACE(" (me->UCZBhndl: %d, tag_charset: %d)\n", UCZBhndl, charset);
        tag_charset = effective;
    }
    // Must be taken before beginColourStyle() appends to the path, since the cuts below and the
    // class marks return to this length.
    size_t pathLength = class_path.size();
    int number = element == HTML_ALT_OBJECT ? HTML_OBJECT : element;
    int slot = beginColourStyle(number, present, value);
    if (slot >= 0)
        HText_addStyleChange(text, slot, true);

    ElementArgs args{number, present, value, tag_charset, insert};
    // The start case may change this to push the element under another number; the end tag is
    // compared with the number that was pushed.
    int pushed = number;
    const ElementCase &row = element_cases[number];
    int status = row.start ? row.start(*this, args, pushed) : 0;

    // Counts the entries above the bottom one: 0 for an empty stack, 1 after the first push.
    int depth = static_cast<int>(&stack[MAX_NESTING - 1] - sp);
    bool marked = !setting::ZBDumpMode; // class marks serve the colour styles, which a dump has none of
    // A start case may stand the element in for LH, which the tag-soup table makes EMPTY.
    if (isEmptyElement(element) || (pushed == HTML_LH && isEmptyElement(HTML_LH))) {
        if (HTML_dtd.tags[element].has(TAG_STYLE_CONTAINER)) {
            // This element pushes no entry, so its mark takes the depth of the enclosing one. If
            // it has no end tag, closeClassMarks() ends its style when that enclosing entry is
            // popped.
            if (marked)
                class_marks.push_back({pathLength, slot, depth, number});
        } else {
            if (slot >= 0) {
                ZB_TRACE_IF(TraceGroup::Style, "STYLE.begin_element:ending \"EMPTY\" element style\n");
                HText_addStyleChange(text, slot, false);
            }
            class_path.resize(pathLength);
        }
    } else if (internal_calls > 0) {
        // One internal call is used up and nothing is pushed. The path is cut back at once because
        // no class mark will do it later.
        class_path.resize(pathLength);
        ZB_TRACE("HTML:begin_element: internal call (level %d), leaving on stack - `%s'\n", internal_calls,
                 std::string(elementName(number)).c_str());
        --internal_calls;
        return status;
    } else if (sp == &stack[0]) {
        // The alert appears once for a document. The flag stays set and also makes end_element()
        // ignore end tags that do not match the top entry, as their start tags may not have been
        // pushed.
        if (!nesting_reported) {
            ZBShowAlert(_("Maximum nesting of HTML elements exceeded."));
            ZB_TRACE("HTML: ****** Maximum nesting of %d tags exceeded!\n", MAX_NESTING);
        }
        nesting_reported = true;
        class_path.resize(pathLength);
        return -1;
    } else {
        // The mark is one deeper than the present stack, matching the entry pushed next. Pushed at
        // depth 3, it carries 4, and it closes when the stack is back at 3.
        if (marked)
            class_marks.push_back({pathLength, slot, depth + 1, pushed});
        --sp;
        // The start case has already run, so this records the style inside the element. It is what
        // restoreStyle() returns to when a child closes.
        sp->style = new_style;
        sp->tag_number = pushed;
        int depth = static_cast<int>(&stack[MAX_NESTING - 1] - sp);
        ZB_TRACE("HTML:begin_element[%d]: adding style to stack - %s (%s)\n", depth,
                 new_style ? std::string(new_style->styleName()).c_str() : "",
                 std::string(elementName(pushed)).c_str());
        // Only the outermost such element is recorded. With a PRE at depth 4, a heading inside it
        // at depth 5 changes nothing, and the wait ends when the entry at depth 4 is popped.
        if (text && text->justification.justify_wait_depth < 0 && notJustifiable(number))
            text->justification.justify_wait_depth = depth;
    }
    if (text && number == HTML_DT)
        text->justification.in_DT = true;
    else if (text && number == HTML_DD)
        text->justification.in_DT = false;
    return status;
}

// Pops the top entry where that is allowed and then lets commonEnd() run the end case. A
// mismatched end tag also pops the top entry, apart from the exceptions tested below.
int HTMLHandler::end_element(int element, HeapString *insert)
{
    if (element < 0 || element >= HTML_ALL_ELEMENTS)
        return 0;
    if (element == HTML_ALT_OBJECT)
        element = HTML_OBJECT;
    bool empty = isEmptyElement(element);
    if (sp->tag_number != element) {
        if (!empty)
            ZB_TRACE("HTML: end of element %s when expecting end of %s\n", std::string(elementName(element)).c_str(),
                     std::string(elementName(sp->tag_number)).c_str());
        // In this mode the start tags of other elements pushed nothing, so a mismatched end tag
        // must not pop an entry that belongs to a map.
        if (HTML_mapsOnly() && element != HTML_MAP && element != HTML_AREA && element != HTML_OBJECT)
            return 0;
    }
    bool skipped = false;
    int popped_depth = -1;
    if (!empty) {
        if (internal_calls > 0) {
            ZB_TRACE("HTML:end_element: Internal call (level %d), leaving on stack - %s\n", internal_calls,
                     std::string(elementName(sp->tag_number)).c_str());
            // The entry stays on the stack, and skipped tells closeClassMarks() to leave the class
            // marks that go with it.
            --internal_calls;
            skipped = true;
        } else if (isHeading(element) && isListElement(sp->tag_number)) {
            // A heading in a list is the list's header and keeps the list's style. With the strict table its start
            // pushed a copy of the list entry, which goes again here; with the tag-soup table (where LH is EMPTY) it
            // pushed nothing.
            if (!isEmptyElement(HTML_LH) && !stackEmpty())
                ++sp;
            return 0;
        } else if (nesting_reported && sp->tag_number != element) {
            return 0;
        } else if (element == HTML_SELECT && sp->tag_number != HTML_SELECT) {
            // A stray SELECT end tag would otherwise pop some other element's entry.
            return 0;
        } else if (stackEmpty()) {
            ZB_TRACE("Stack underflow error!  Tried to pop off more styles than exist in stack\n");
        } else {
            // Read before the pop, so that it is the same number start_element() computed after
            // the push.
            popped_depth = static_cast<int>(&stack[MAX_NESTING - 1] - sp);
            ZB_TRACE("HTML:end_element[%d]: Popped style off stack - %s\n", popped_depth,
                     sp->style ? std::string(sp->style->styleName()).c_str() : "");
            ++sp;
        }
    }
    // Has to follow the pop, because restoring a style reads the new top entry.
    int status = commonEnd(element, insert, skipped);
    if (text && popped_depth >= 0 && popped_depth == text->justification.justify_wait_depth)
        text->justification.justify_wait_depth = -1;
    return status;
}

int HTMLHandler::commonEnd(int element, HeapString *insert, bool skipped)
{
    if (form.inTEXTAREA && element != HTML_TEXTAREA && badHtmlWanted())
        badHtmlMessage("Bad HTML: Missing TEXTAREA end tag\n");
    // End cases write to the text, so it must exist by now. In the maps-only mode there may be
    // none.
    if (!text && !HTML_mapsOnly())
        applyStyle();
    const ElementCase &row = element_cases[element];
    int status = 0;
    // An end case takes over the restoring of the style completely; only elements without one get
    // the default, which leaves the change pending.
    if (row.end) {
        status = row.end(*this, element, insert);
    } else {
        restoreStyle(false);
    }
    appendUnparsed();
    closeClassMarks(element, skipped);
    return status;
}

void HTMLHandler::closeClassMarks(int element, bool skipped)
{
    if (class_marks.empty())
        return;
    // Ends one colour style and cuts the path back to its length before that element. The marks
    // are closed from the newest back, so the path shrinks in the reverse order of its growth.
    auto close = [this] {
        const ClassMark &mark = class_marks.back();
        if (mark.slot >= 0) {
            ZB_TRACE_IF(TraceGroup::Style, "STYLE.end_element: ending non-\"EMPTY\" style <%s...>\n",
                        std::string_view(class_path).substr(std::min(mark.length + 1, class_path.size())));
            HText_addStyleChange(text, mark.slot, false);
        }
        class_path.resize(std::min(mark.length, class_path.size()));
        class_marks.pop_back();
    };
    if (isEmptyElement(element)) {
        // An EMPTY element has no stack entry to go by, so its mark closes only if it is the
        // newest one.
        if (!class_marks.empty() && class_marks.back().element == element)
            close();
        return;
    }
    if (skipped)
        return;
    int depth = static_cast<int>(&stack[MAX_NESTING - 1] - sp);
    // Closes several marks at once where needed: with the stack back at depth 2, marks of depth 4
    // and 3 both go, while one of depth 2 stays.
    while (!class_marks.empty() && class_marks.back().depth > depth)
        close();
}

void HTMLHandler::appendUnparsed()
{
    if (unparsed.empty())
        return;
    // Copied first, because the view points into the buffer that is reset next.
    std::string data(unparsed.view());
    unparsed.reset();
    HText_addString(ensureText(), " *** ZORBEL ERROR ***\rUnparsed data:\r");
    HText_addString(text, data);
}

void HTMLHandler::internalEnd(int element)
{
    // Ends an element without popping the stack: the raised count is used up in end_element().
    // EMPTY elements are not counted, as end_element() does not reach that test for them and the
    // count would hit a later element.
    if (!isEmptyElement(element))
        ++internal_calls;
    end_element(element, nullptr);
}

void HTMLHandler::internalStart(int element, const bool *present, const char **value)
{
    // Start cases index these arrays by attribute number, so a caller without attributes gets
    // full-length arrays of "not present" in place of null.
    static const bool none[MAX_ATTRIBUTES] = {};
    static const char *noValues[MAX_ATTRIBUTES] = {};
    start_element(element, present ? present : none, value ? value : noValues, -1, nullptr);
}

// --- Bad markup ---

bool HTMLHandler::badHtmlWanted()
{
    // Modes 1 and 2 want the messages. Mode 3 wants them while tracing; otherwise it shows one
    // general warning for the document and drops the details. Other values want nothing.
    switch (setting::bad_html) {
    case 1:
    case 2: return true;
    case 3:
        if (ZBTracing())
            return true;
        if (!bad_html_warned)
            ZBShowUserMsg("** Bad HTML!!  Use -trace to diagnose. **");
        bad_html_warned = true;
        return false;
    default: return false;
    }
}

void HTMLHandler::badHtmlMessage(std::string_view message)
{
    if (setting::ZBDumpMode && setting::bad_html_to_stderr) {
        // The trailing line ends are split off so that they are printed as they are, while the
        // text goes through ZBVisibleControls(). A message of nothing but line ends gives npos +
        // 1, which is 0, and so an empty line part.
        std::string_view line = message.substr(0, message.find_last_not_of('\n') + 1);
        HTFprintf(stderr, "%s%s", ZBVisibleControls(line), message.substr(line.size()));
    }
    if (setting::bad_html >= 1 && setting::bad_html <= 3)
        ZB_TRACE("%.*s", static_cast<int>(message.size()), message.data());
    // "message": kept among the recent status-line messages, without showing it.
    if (setting::bad_html == 2) {
        // Stored messages appear on a status line, so the line ends are taken off.
        while (message.ends_with('\n'))
            message.remove_suffix(1);
        ZBStoreMessage(message);
    }
}

// --- The end of a document ---

void HTMLHandler::closeOpenInline(bool traced)
{
    // Closes what the document left open. The ends are internal ones, which leave the stack alone:
    // the element need not be the top entry, and a pop could remove a different one.
    if (underline_level > 0 || in_underline) {
        if (traced)
            ZB_TRACE("HTML_free: Ending underline\n");
        HText_addChar(text, LY_UNDERLINE_OFF);
        underline_level = 0;
        in_underline = false;
    }
    if (link.inA) {
        if (traced)
            ZB_TRACE("HTML_free: Ending HTML_A\n");
        internalEnd(HTML_A);
    }
    if (in_font)
        internalEnd(HTML_FONT);
    if (form.inFORM)
        internalEnd(HTML_FORM);
}

void HTMLHandler::writeLeftovers(bool write)
{
    struct Leftover {
        HTChunk &chunk;
        const char *bad;
        const char *trace;
    };
    Leftover leftovers[] = {
        {form.option, "Bad HTML: SELECT or OPTION not ended properly *****\n",
         "HTML_free: ***** leftover option data: %s\n"},
        {form.textarea, "Bad HTML: TEXTAREA not used properly *****\n",
         "HTML_free: ***** leftover textarea data: %s\n"},
    };
    for (Leftover &left : leftovers) {
        if (left.chunk.empty())
            continue;
        if (badHtmlWanted())
            badHtmlMessage(left.bad);
        // The data is copied before the chunk is cleared, since the view would not outlast that.
        std::string data(left.chunk.view());
        ZB_TRACE(left.trace, data.c_str());
        left.chunk.clear();
        if (write) {
            // The stack may still say SELECT or TEXTAREA: write the text as ordinary characters.
            bool inSelect = form.inSELECT;
            form.inSELECT = false;
            HTMLStackEntry *saved = sp;
            // The bottom entry has tag number -1, so the characters are treated as lying outside
            // the elements. The saved top is put back, as the rest of the closing still uses it.
            sp = &stack[MAX_NESTING - 1];
            put_string(data);
            sp = saved;
            form.inSELECT = inSelect;
        }
    }
}

void HTMLHandler::resetAlignments()
{
    // The styles outlive this document, and DIV or ALIGN may have changed their alignment. Both
    // free() and abort() end with this, so the next document starts from the compiled values.
    if (sp && sp->style)
        setTopAlignment(compiledAlignment(sp->style));
    HTStyle_setAlignment(HTML_element_style(HTML_PRE), HT_LEFT);
}

// Finishes the document; the order matters. Open elements and leftover data are written first,
// then the text is closed, and only then is it printed to a target.
void HTMLHandler::free()
{
    if (HTML_mapsOnly() && !text) {
        if (target)
            target->free();
        return;
    }
    // After this the text exists even for a document without content, and the steps below depend
    // on it.
    applyPendingStyle();
    if (comment_end)
        HText_addString(text, comment_end);
    closeOpenInline(true);
    writeLeftovers(true);
    // The notice is for a reader at the screen, so a dump leaves it out. It must be written before
    // HText_endAppend() closes the text.
    if (!setting::ZBDumpMode && HText_lastAnchorNumber(text) <= 0 && HText_hiddenLinkCount(text) > 0) {
        internalStart(HTML_P);
        put_character('[');
        internalStart(HTML_EM);
        put_string(_("Document has only hidden links.  Use the 'l'ist command."));
        end_element(HTML_EM, nullptr);
        put_character(']');
        end_element(HTML_P, nullptr);
    }
    appendUnparsed();
    if (HText_endAppend(text))
        outcome.loadIncomplete = true;
    if (target) {
        // Plain-text output: the laid-out document goes to the sink.
        char *buffer = nullptr;
        size_t size = 0;
        // The buffer and its size are final only after fclose(), so the block is passed on after
        // that and freed last. The std:: prefix is needed because this method's own name hides the
        // library's free().
        if (std::FILE *file = open_memstream(&buffer, &size)) {
            HText_printToFile(text, file, false, false);
            std::fclose(file);
            target->put_block(std::string_view(buffer, size));
            std::free(buffer);
        }
        // The sink is ended even if the memory file could not be opened.
        target->free();
    }
    resetAlignments();
}

// Unlike free(), it creates no text when there is none and only traces leftover form data. The
// target is told of the error and receives no laid-out document.
void HTMLHandler::abort(int error)
{
    if (text) {
        closeOpenInline(false);
        if (HText_endAppend(text))
            outcome.loadIncomplete = true;
    }
    if (!form.option.empty()) {
        ZB_TRACE("HTML_abort: SELECT or OPTION not ended properly *****\n");
        ZB_TRACE("HTML_abort: ***** leftover option data: %s\n", std::string(form.option.view()).c_str());
    }
    if (!form.textarea.empty()) {
        ZB_TRACE("HTML_abort: TEXTAREA not used properly *****\n");
        ZB_TRACE("HTML_abort: ***** leftover textarea data: %s\n", std::string(form.textarea.view()).c_str());
    }
    form.option.clear();
    form.textarea.clear();
    if (target)
        target->abort(error);
    resetAlignments();
}
