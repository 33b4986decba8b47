// The stack of open elements: the implied closes of strict parsing, the rules of tag-soup parsing, an open SELECT,
// and the answers by which the target keeps an element open.
#include "library/markup/ReadingSwitches.h"
#include "library/markup/SGMLParser.h"
#include "library/markup/Settings.h"

#include "base/HTString.h"
#include "base/Trace.h"

namespace {

const HTTag *innermost(const SGMLParser &me) { return me.element_stack.empty() ? nullptr : me.element_stack.back(); }

const char *nameOf(const HTTag *tag) { return tag && tag->name ? tag->name : "none"; }

int numberOf(const HTTag *tag) { return HTMLDTD_elementNumber(tag); }

const HTTag *row(const SGMLParser &me, int element) { return &me.dtd.tags[element]; }

// Derived from the innermost element alone, so it has to be called again whenever the top of the
// stack is pushed, popped or exchanged.
void updateKeepSpaces(SGMLParser &me)
{
    me.keep_spaces = !me.element_stack.empty() && me.element_stack.back()->has(TAG_KEEP_SPACES);
}

// `open_count` mirrors the stack by element number. SGML_endElement relies on it to know whether
// an element is open without a search, so entries should go on and off only through this function
// and popNode.
void push(SGMLParser &me, const HTTag *tag)
{
    me.element_stack.push_back(tag);
    ++me.open_count[numberOf(tag)];
    updateKeepSpaces(me);
}

void popNode(SGMLParser &me)
{
    --me.open_count[numberOf(me.element_stack.back())];
    me.element_stack.pop_back();
    updateKeepSpaces(me);
}

/// Whether a tag of `t` may close the open element `top`.
bool mayForceClose(const HTTag *t, const HTTag *top)
{
    // An element facing another of its own kind is judged by the HTML_SAME_ELEMENT bit, not by its
    // class, so a tag may close its class and yet nest in itself, or the reverse.
    return (t->canclose & (t == top ? HTML_SAME_ELEMENT : top->tagclass)) != 0;
}

// Reads the attributes of `current_tag`, so it holds only while that start tag is being handled.
bool noAttributes(const SGMLParser &me)
{
    for (int i = 0; i < me.current_tag->number_of_attributes; ++i)
        if (me.present[i])
            return false;
    return true;
}

// The verdict for SGML_startElement: go on with the start, drop the tag, or hand it to
// SGML_endElement.
enum class Nesting { Start, Ignore, AsEndTag };

/// The implied closes of strict parsing before a start tag of `t`.
Nesting checkNesting(SGMLParser &me, const HTTag *t)
{
    // `direct` goes to SGML_mayContain and becomes false after a forced close, while a supplied
    // end tag leaves it true. `closed` records either kind of close and rules out the later
    // conversion to an end tag.
    bool direct = true;
    bool closed = false;
    // Every further round follows a pop, so the loop ends at the latest with an empty stack, where
    // any element may start.
    while (!me.element_stack.empty()) {
        const HTTag *top = innermost(me);
        if (SGML_mayContain(t, top, direct))
            return Nesting::Start;
        if (top->has(TAG_OMIT_END)) {
            ZB_TRACE("SGML: End </%s> \t<- %s start <%s>\n", top->name, "supplied,", t->name);
            SGML_popElement(me);
            closed = true;
            continue;
        }
        if (mayForceClose(t, top)) {
            ZB_TRACE("SGML: End </%s> \t<- %s start <%s>\n", top->name, "***forced by", t->name);
            SGML_popElement(me);
            direct = false;
            closed = true;
            if (me.element_stack.empty())
                return Nesting::Start;
            const HTTag *now = innermost(me);
            // The same element is now on top, so the next round asks whether `t` may close its own
            // kind as well.
            if (now == t)
                continue;
            if (!SGML_mayContain(t, now, false)) {
                // The tag is dropped here, but the elements closed on the way stay closed.
                if (now->has(TAG_GUARD_CONTENT)) {
                    ZB_TRACE("SGML: Still open %s \t<- ***ignoring start <%s>\n", now->name, t->name);
                    return Nesting::Ignore;
                }
                ZB_TRACE("SGML: Still open %s \t<- ***invalid start <%s>\n", now->name, t->name);
            }
            return Nesting::Start;
        }
        ZB_TRACE("SGML: Still open %s \t<- ***invalid start <%s>\n", top->name, t->name);
        if (top->has(TAG_GUARD_CONTENT)) {
            ZB_TRACE("SGML: Still open %s \t<- ***ignoring start <%s>\n", top->name, t->name);
            return Nesting::Ignore;
        }
        // A bare start tag in an invalid place is taken for a mistyped end tag. Attributes, or an
        // element already closed for it, show that a start was meant.
        if (!closed && t->has(TAG_START_AS_END) && noAttributes(me)) {
            ZB_TRACE("SGML: Still open %s, ***converting invalid <%s> to </%s>\n", top->name, t->name, t->name);
            return Nesting::AsEndTag;
        }
        return Nesting::Start;
    }
    return Nesting::Start;
}

/// Elements that end an open SELECT when they start in it.
bool endsSelect(int element)
{
    switch (element) {
    case HTML_BUTTON:
    case HTML_FIELDSET:
    case HTML_FORM:
    case HTML_INPUT:
    case HTML_LABEL:
    case HTML_LEGEND:
    case HTML_SELECT:
    case HTML_TEXTAREA: return true;
    default: return false;
    }
}

const HTTag *selectRow(const SGMLParser &me) { return SGML_findTag(me.dtd, "SELECT"); }

/// The end of the innermost element, `t` or the one taken for it.
void endInnermost(SGMLParser &me, const HTTag *t)
{
    // While a SELECT is open, no end tag but its own gets through, whatever is on the stack.
    if (me.in_select) {
        if (numberOf(t) != HTML_SELECT) {
            ZB_TRACE("SGML: ***Ignoring end tag </%s> in SELECT block.\n", t->name);
            return;
        }
        me.in_select = false;
    }
    ZB_TRACE("SGML: End </%s>\n", t->name);
    // SGML_startElement never pushes an empty element, so its end tag has no entry to close.
    if (t->contents == CONTENT_EMPTY) {
        ZB_TRACE("SGML: ***Illegal end tag </%s> found.\n", t->name);
        return;
    }
    if (me.element_stack.empty()) {
        ZB_TRACE("SGML: Extra end tag </%s> found and ignored.\n", t->name);
        return;
    }
    const HTTag *top = innermost(me);
    if (numberOf(top) != numberOf(t)) {
        // With a single element open, a mismatched end tag is ignored, so the outermost one
        // survives. With two or more, the tag is taken as the end of the innermost, whatever its
        // name.
        if (me.element_stack.size() == 1) {
            ZB_TRACE("SGML: Found </%s> when expecting </%s>. </%s> ***Ignored.\n", t->name, top->name, t->name);
            return;
        }
        ZB_TRACE("SGML: Found </%s> when expecting </%s>. </%s> ***assumed.\n", t->name, top->name, top->name);
    }
    int number = numberOf(top);
    // Traces name what is on the stack, not the locals, so that no local needs an address.
    ZB_TRACE_IF(TraceGroup::Tokenizer, "tagnum(%p) = %d\n", me.element_stack.back(), top->number);
    if (!SGMLSourceView()) {
        // The target's answer decides whether the entry leaves the stack. Both special answers
        // return before popNode, so the element stays open and its count unchanged.
        int r = me.target->end_element(number, &me.include);
        if (r == HT_RESTART_ELEMENT) {
            ZB_TRACE("SGML: Restart <%s>\n", top->name);
            // The element begins again without attributes, since those of its start tag are no
            // longer at hand.
            me.target->start_element(number, me.no_present, me.no_values, me.tag_charset, &me.include);
            updateKeepSpaces(me);
            return;
        }
        if (r == HT_OTHER_CONTENT_MODEL) {
            ZB_TRACE("SGML: Continue with other content model for <%s>\n", top->name);
            // The row is exchanged in place: OBJECT takes its alternative row, and every other
            // element the plain row of its number.
            me.element_stack.back() = top == row(me, HTML_OBJECT) ? row(me, HTML_ALT_OBJECT) : row(me, number);
            updateKeepSpaces(me);
            return;
        }
    }
    popNode(me);
}

void notOpen(SGMLParser &me, const HTTag *t)
{
    // endInnermost only reports an empty element and returns, so this path does not pop anything.
    if (t->contents == CONTENT_EMPTY)
        return endInnermost(me, t);
    ZB_TRACE("SGML: Still open %s, ***no open %s for </%s>\n", nameOf(innermost(me)), t->name, t->name);
}

/// An end tag in tag-soup parsing, where most text-level and table elements are never on the stack.
void tagsoupEndTag(SGMLParser &me, const HTTag *t, int c)
{
    switch (numberOf(t)) {
    case HTML_A:
    case HTML_B:
    case HTML_BLINK:
    case HTML_CITE:
    case HTML_EM:
    case HTML_FONT:
    case HTML_FORM:
    case HTML_I:
    case HTML_P:
    case HTML_STRONG:
    case HTML_TT:
    case HTML_U:
        // The end of a FORM closes an open SELECT first and then goes on to the target; the other
        // elements of this group are ignored inside a SELECT.
        if (me.in_select) {
            if (numberOf(t) != HTML_FORM) {
                ZB_TRACE("SGML: ***Ignoring end tag </%s> in SELECT block.\n", t->name);
                return;
            }
            ZB_TRACE("SGML: ***Faking SELECT end tag before </%s> end tag.\n", t->name);
            SGML_endElement(me, selectRow(me));
        } else if (numberOf(t) == HTML_P) {
            ZB_TRACE("SGML: `</%s%c' found!  Treating as '<%s%c'.\n", t->name, c, t->name, c);
            // An end tag of P acts as a start tag. SGML_startElement reads `current_tag` and the
            // attribute arrays, so both must be set up here, or values left from an earlier tag
            // would be passed on.
            me.clearAttributes();
            me.current_tag = t;
            SGML_startElement(me);
            return;
        }
        ZB_TRACE("SGML: End </%s>\n", t->name);
        // The target is told directly and the stack is left alone, so these elements may end in
        // any order.
        me.target->end_element(numberOf(t), &me.include);
        return;
    case HTML_COLGROUP:
    case HTML_DD:
    case HTML_DT:
    case HTML_LH:
    case HTML_LI:
    case HTML_TBODY:
    case HTML_TD:
    case HTML_TFOOT:
    case HTML_TH:
    case HTML_THEAD:
    case HTML_TR: ZB_TRACE("SGML: `</%s%c' found!  Ignoring it.\n", t->name, c); return;
    default: SGML_endElement(me, t);
    }
}

/// An end tag in the source view, which shows it and does not act on it. Out of line, so that the usual end tag
/// keeps a small frame.
[[gnu::noinline]] void writeSourceEndTag(SGMLParser &me, SGMLChar ch, bool known)
{
    // XML names depend on case and are shown as written; others take the case chosen in the
    // settings.
    std::string name = me.xml_declared ? me.string : SGML_sourceCase(me.string, setting::htmlsrc_tagname_xform);
    SGML_psrcWrap(me, HTL_abracket, "</");
    if (known) {
        SGML_psrcWrap(me, HTL_tag, name);
    } else {
        // The bad-tag marks of an unknown end tag cover what follows it up to ">".
        SGML_psrcMarks(me, HTL_badtag, true);
        me.target->put_string(name);
        me.psrc_badtag_open = true;
    }
    if (ch.c == '>')
        SGML_psrcCloseBracket(me);
    else
        SGML_putText(me, ch);
}

} // namespace

// Expects `current_tag` and its attributes to be filled in. The order matters: strict nesting
// comes first, because its pops may close an open SELECT and clear `in_select`, which the next
// check reads. The element is pushed only after the target has answered, since the answer may
// change the row.
void SGML_startElement(SGMLParser &me)
{
    const HTTag *t = me.current_tag;
    if (!SGMLTagsoup()) {
        switch (checkNesting(me, t)) {
        case Nesting::Ignore: return;
        case Nesting::AsEndTag: return SGML_endElement(me, t);
        case Nesting::Start: break;
        }
    }
    int number = numberOf(t);
    // Inside a SELECT only OPTION starts normally. Form elements end the SELECT first and all
    // others are dropped; a SELECT within a SELECT therefore closes the old one, and `in_select`
    // is set again below.
    if (me.in_select && number != HTML_OPTION) {
        if (!endsSelect(number)) {
            ZB_TRACE("SGML: ***Ignoring start tag <%s> in SELECT block.\n", t->name);
            return;
        }
        ZB_TRACE("SGML: ***Faking SELECT end tag before <%s> start tag.\n", t->name);
        SGML_endElement(me, selectRow(me));
    }
    if (!me.in_select && number == HTML_SELECT)
        me.in_select = true;
    ZB_TRACE("SGML: Start <%s>\n", t->name);
    // Only the element's own attributes can have been given.
    for (int n = 0; n < me.given_count; ++n)
        if (int i = me.given[n]; i < t->number_of_attributes)
            me.value_pointers[i] = me.valued[i] ? me.value[i].c_str() : nullptr;
    int r = me.target->start_element(number, me.present, me.value_pointers.data(), me.tag_charset, &me.include);
    // The pointers refer to the strings in `me.value`, which later tags reuse. Resetting just the
    // given ones keeps the whole array null between tags without clearing it each time.
    for (int n = 0; n < me.given_count; ++n)
        me.value_pointers[me.given[n]] = nullptr;
    if (r == HT_OTHER_CONTENT_MODEL && t == row(me, HTML_OBJECT))
        t = row(me, HTML_ALT_OBJECT);
    if (t->contents == CONTENT_EMPTY) {
        // The check follows start_element, so the target has seen the META before the charset may
        // change.
        if (number == HTML_META)
            SGML_checkDeclaredCharset(me);
        return;
    }
    push(me, t);
}

// Strict parsing closes inner elements until the named one is on top, then lets endInnermost
// finish it. With X, Y and Z open, an end tag for X pops Z and Y if each has an optional end or
// may be forced closed.
void SGML_endElement(SGMLParser &me, const HTTag *t)
{
    if (me.element_stack.empty())
        return SGMLTagsoup() ? endInnermost(me, t) : notOpen(me, t);
    if (SGMLTagsoup())
        return endInnermost(me, t);
    int number = numberOf(t);
    bool popped = false;
    while (me.open_count[number] > 0 && numberOf(innermost(me)) != number) {
        const HTTag *top = innermost(me);
        if (top->has(TAG_OMIT_END)) {
            ZB_TRACE("SGML: End </%s> \t<- %s end </%s>\n", top->name, "supplied,", t->name);
        } else if (mayForceClose(t, top)) {
            ZB_TRACE("SGML: End </%s> \t<- %s end </%s>\n", top->name, "***forced by", t->name);
        } else {
            ZB_TRACE("SGML: Nesting <%s>...<%s> \t<- ***invalid end </%s>\n", t->name, top->name, t->name);
            // The end tag is given up at the first element that may not be closed; those popped
            // before it stay closed.
            return;
        }
        SGML_popElement(me);
        popped = true;
        if (me.element_stack.empty())
            return notOpen(me, t);
    }
    if (me.open_count[number] > 0)
        return endInnermost(me, t);
    if (!popped) {
        const HTTag *top = innermost(me);
        // A stray end tag of such an element is dropped without effect where its start tag would
        // have been allowed.
        if (t->has(TAG_IGNORE_STRAY_END) && SGML_mayContain(t, top, true)) {
            ZB_TRACE("SGML: </%s> ignored\n", t->name);
            return;
        }
        if (top->has(TAG_OMIT_END) || mayForceClose(t, top)) {
            if (top->has(TAG_OMIT_END))
                ZB_TRACE("SGML: End </%s> \t<- %s end </%s>\n", top->name, "supplied,", t->name);
            else
                ZB_TRACE("SGML: End </%s> \t<- %s end </%s>\n", top->name, "***forced by", t->name);
            // An end tag with no open element closes at most one entry, the innermost, and is then
            // reported as unmatched.
            SGML_popElement(me);
        }
    }
    notOpen(me, t);
}

// Closes the innermost element for good: unlike endInnermost it ignores the target's answer, so
// the callers' loops are sure to advance. It also clears `in_select`, which would otherwise
// outlive a SELECT closed by implication.
void SGML_popElement(SGMLParser &me)
{
    if (me.element_stack.empty())
        return;
    const HTTag *top = innermost(me);
    if (me.in_select && numberOf(top) == HTML_SELECT)
        me.in_select = false;
    if (!SGMLSourceView())
        me.target->end_element(numberOf(top), &me.include);
    popNode(me);
}

void SGML_endTagArrived(SGMLParser &me, SGMLChar ch)
{
    int c = ch.c;
    bool blank = ch.U <= ' ';
    // An end tag without a name stands for the innermost open element; with an empty stack it
    // counts as unknown.
    const HTTag *t = me.string.empty() ? innermost(me) : SGML_findTag(me.dtd, me.string);
    bool known = t && t != &HTML_unknownTag;
    if (SGMLSourceView()) {
        writeSourceEndTag(me, ch, known);
    } else if (!known) {
        ZB_TRACE("Unknown end tag </%s>\n", me.string);
    } else {
        me.current_tag = t;
        // The ordinary OBJECT row is put back before the end is handled, because endInnermost
        // compares the top with that row to choose the next content model.
        if (numberOf(t) == HTML_OBJECT && innermost(me) == row(me, HTML_ALT_OBJECT))
            me.element_stack.back() = row(me, HTML_OBJECT);
        if (c == '>' || blank) {
            if (SGMLTagsoup())
                tagsoupEndTag(me, t, c);
            else
                SGML_endElement(me, t);
        } else {
            // A name cut off by another character, such as a slash, skips the tag-soup table and
            // goes to the stack rules in both modes.
            SGML_endElement(me, t);
            ZB_TRACE("SGML: `</%s%c' found!\n", me.string, c);
        }
    }
    me.string.clear();
    me.current_attribute = -1;
    if (c == '>') {
        me.current_tag = nullptr;
        me.state = S_text;
    } else {
        // The name ended before ">", so the rest of the tag is read in S_junk_tag and does not
        // reach the text state.
        me.state = S_junk_tag;
    }
}
