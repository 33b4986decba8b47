// Comments, markup declarations, marked sections, processing instructions, and the rest of tags that cannot be used.
#include "library/host/Host.h"
#include "library/markup/HTMLSourceMarks.h"
#include "library/markup/ReadingSwitches.h"
#include "library/markup/SGMLParser.h"

#include "base/HTString.h"
#include "base/Trace.h"
#include "base/ZBStrings.h"

namespace {

// The comparison is signed, so control characters, zero and negative codes count as blank too.
bool isBlank(int32_t U) { return U <= ' '; }

// Common exit of the declaration states. The token holds neither the opening nor the closing angle
// bracket, so the source view adds both again; otherwise the text is only traced, and an empty
// `trace` suppresses even that. The dash flags are cleared because the next declaration reuses
// them.
void endDeclaration(SGMLParser &me, std::string_view trace, int lexeme = HTL_sgmlspecial)
{
    if (SGMLSourceView()) {
        SGML_psrcMarks(me, lexeme, true);
        me.target->next.translate_string = lexeme == HTL_comm;
        me.target->put_string("<" + me.string + ">");
        SGML_psrcMarks(me, lexeme, false);
    } else if (!trace.empty()) {
        ZB_TRACE(trace, me.string);
    }
    me.string.clear();
    me.dash_seen = me.dashes_closed = false;
    me.state = S_text;
}

void comment(SGMLParser &me)
{
    std::string_view text = me.string;
    ZB_TRACE("SGML Comment:\n<%s>\n", text);
    // Expansion waits until earlier inserted text is used up, because the assignment below
    // replaces `me.csi` as a whole. An expansion that gives no text leaves the input as it was.
    if (me.csi.exhausted() && text.starts_with("!--#") && ZBLocalFileAddress(me.node_anchor, me.csi_address) == 1) {
        HeapString out;
        ZBHandleCSIComment(me.csi_address.view(), text, out);
        if (!out.empty()) {
            me.csi = {std::string(out.view())};
            me.inserting = true;
        }
        return;
    }
    // Only mail archives write comments that say something about the document.
    if (text.starts_with("!--X-"))
        ZBHandleArchiveComment(me.node_anchor, text);
}

// Decides from the first characters after the exclamation mark which state reads the rest.
// `after_bang` holds for one character only and `dash_seen` for the one after it, so a comment
// needs its two dashes at once, and a marked section its bracket.
void exclamationState(SGMLParser &me, SGMLChar ch)
{
    int c = ch.c;
    if (me.after_bang && c == '-') {
        me.after_bang = false;
        me.dash_seen = true;
        me.string += '-';
        return;
    }
    if (me.after_bang && c == '[') {
        me.after_bang = false;
        me.first_bracket = true;
        me.second_bracket = false;
        me.string += '[';
        me.state = S_marked;
        return;
    }
    if (me.dash_seen && c == '-') {
        me.dash_seen = me.dashes_closed = false;
        me.string += '-';
        me.state = S_comment;
        return;
    }
    me.after_bang = me.dash_seen = false;
    if (c == '>')
        return endDeclaration(me, "SGML Identifier:\n<%s>\n");
    if (isBlank(ch.U)) {
        struct Declaration {
            const char *name;
            SGMLState state;
        };
        static constexpr Declaration declarations[] = {
            {"!DOCTYPE", S_doctype}, {"!ENTITY", S_sgmlent}, {"!ELEMENT", S_sgmlele}, {"!ATTLIST", S_sgmlatt}};
        for (const Declaration &d : declarations) {
            // The whole token is compared when a blank arrives, so only a keyword standing
            // directly after the opening matches. An unknown keyword stays in this state and runs
            // to the first ">".
            if (equalsNoCase(me.string, d.name)) {
                me.string += static_cast<char>(c);
                me.state = d.state;
                me.in_doctype_bracket = false;
                // The entity, element and attribute declarations start with their dashes balanced,
                // since sgmlDeclarationState accepts ">" only then. doctypeState does not look at
                // this flag.
                me.dashes_closed = d.state != S_doctype;
                me.dash_seen = false;
                return;
            }
        }
    }
    SGML_appendToken(me, ch);
}

void commentEnd(SGMLParser &me)
{
    if (SGMLSourceView())
        return endDeclaration(me, "", HTL_comm);
    // This must come before the clear, as `comment` works on a view of the token.
    comment(me);
    me.string.clear();
    me.dash_seen = me.dashes_closed = false;
    me.state = S_text;
}

// `dashes_closed` means that a pair of dashes has ended the comment text and nothing but blanks or
// dashes has followed. Both flags are false on entry, so the opening pair does not count as a
// closing one.
void commentState(SGMLParser &me, SGMLChar ch)
{
    int c = ch.c;
    if (SGMLHistoricalComments()) {
        if (c == '>')
            return commentEnd(me);
    } else if (c == '-') {
        if (!me.dash_seen) {
            me.dash_seen = true;
        } else {
            me.dash_seen = false;
            // A second pair directly after a closing one opens the comment again, unless the
            // minimal rules are on, where it stays closed. Four dashes and ">" therefore end a
            // comment under the minimal rules but not under the strict ones.
            me.dashes_closed = (SGMLMinimalComments() && me.dashes_closed) || !me.dashes_closed;
        }
    } else if (c == '>' && me.dashes_closed) {
        return commentEnd(me);
    } else {
        me.dash_seen = false;
        // Blanks leave the comment closed, so two dashes, a space and ">" still end it; any other
        // character makes the pair part of the text.
        if (!isBlank(ch.U))
            me.dashes_closed = false;
    }
    SGML_appendToken(me, ch);
}

void doctypeState(SGMLParser &me, SGMLChar ch)
{
    int c = ch.c;
    // Inside the bracketed subset ">" belongs to the nested declarations and must not end the
    // DOCTYPE.
    if (me.in_doctype_bracket) {
        if (c == ']')
            me.in_doctype_bracket = false;
        return SGML_appendToken(me, ch);
    }
    if (c == '>') {
        if (!SGMLSourceView() && contains(me.string, "DTD XHTML ")) {
            ZB_TRACE("...processing extended HTML\n");
            me.extended_html = true;
        }
        return endDeclaration(me, "SGML Doctype:\n<%s>\n");
    }
    // The bracket counts only after a blank: "html [" opens the subset, "html[" does not.
    if (c == '[' && !me.string.empty() && byteOf(me.string.back()) <= ' ')
        me.in_doctype_bracket = true;
    SGML_appendToken(me, ch);
}

void sgmlDeclarationState(SGMLParser &me, SGMLChar ch)
{
    int c = ch.c;
    if (c == '-') {
        // Each full pair of dashes switches between inside and outside a comment, and a ">" inside
        // one is kept as text. `dash_seen` falls back to false after the second dash, so three
        // dashes make one pair and a new first dash.
        if (me.dash_seen)
            me.dashes_closed = !me.dashes_closed;
        me.dash_seen = !me.dash_seen;
    } else if (c == '>' && me.dashes_closed) {
        const char *trace = me.state == S_sgmlatt   ? "SGML Attribute Declaration:\n<%s>\n"
                            : me.state == S_sgmlele ? "SGML Element Declaration:\n<%s>\n"
                                                    : "SGML Entity Declaration:\n<%s>\n";
        return endDeclaration(me, trace);
    } else {
        me.dash_seen = false;
    }
    SGML_appendToken(me, ch);
}

// Only an INCLUDE section leaves something behind: its content goes to `me.include`. The text of a
// CDATA section has been written by cdataContent already, and any other section is dropped after
// the trace.
void markedSectionEnd(SGMLParser &me)
{
    if (SGMLSourceView())
        return endDeclaration(me, "");
    ZB_TRACE("SGML Marked Section:\n<%s>\n", me.string);
    std::string_view section = me.string;
    constexpr std::string_view include = "![INCLUDE[";
    if (section.starts_with(include)) {
        size_t end = section.rfind("]]");
        // For "![INCLUDE[ab]]" the prefix is 10 long and `end` is 12, which leaves "ab". The test
        // against the prefix size keeps the unsigned subtraction from wrapping.
        std::string_view content = section.substr(include.size(), end != std::string_view::npos && end >= include.size()
                                                                      ? end - include.size()
                                                                      : std::string_view::npos);
        HTSACat(me.include, content);
    }
    me.string.clear();
    me.first_bracket = me.second_bracket = false;
    me.cdata_brackets = 0;
    me.state = S_text;
}

/// Writes the content of a CDATA section as text, holding back "]]" that may begin its end; only "]]>" ends it.
void cdataContent(SGMLParser &me, SGMLChar ch)
{
    // At most two brackets are held back. In "]]]>" the third one writes one bracket as text and
    // two stay held, so the ">" still ends the section.
    if (ch.c == ']' && ch.U == ']') {
        if (me.cdata_brackets == 2)
            me.target->put_character(']');
        else
            ++me.cdata_brackets;
        return;
    }
    if (ch.c == '>' && me.cdata_brackets == 2) {
        me.in_cdata = false;
        me.string += "]]";
        return markedSectionEnd(me);
    }
    // The held brackets turned out to be text and must go out before the current character to keep
    // the order.
    for (; me.cdata_brackets > 0; --me.cdata_brackets)
        me.target->put_character(']');
    SGML_putText(me, ch);
}

// `first_bracket` waits for the bracket after the keyword; `second_bracket` then stays set until
// "]]" and makes ">" plain content. A section that never gets its second bracket ends at the first
// ">".
void markedState(SGMLParser &me, SGMLChar ch)
{
    int c = ch.c;
    if (me.in_cdata)
        return cdataContent(me, ch);
    if (me.first_bracket && c == '[') {
        me.first_bracket = false;
        me.second_bracket = true;
        me.string += '[';
        // The source view collects CDATA like any other section, so that it can be shown whole at
        // the end.
        if (me.string == "![CDATA[" && !SGMLSourceView()) {
            me.in_cdata = true;
            me.cdata_brackets = 0;
        }
        return;
    }
    if (me.second_bracket && c == ']' && !me.string.empty() && me.string.back() == ']') {
        me.second_bracket = false;
        me.string += ']';
        return;
    }
    if (!me.second_bracket && c == '>')
        return markedSectionEnd(me);
    SGML_appendToken(me, ch);
}

/// Whether a processing instruction declares UTF-8 for the document, in any case and with either quote.
bool declaresUtf8(std::string_view pi)
{
    size_t at = pi.find("encoding=");
    if (at == std::string_view::npos)
        return false;
    std::string_view value = pi.substr(at + 9);
    if (!value.empty() && (value[0] == '"' || value[0] == '\''))
        value.remove_prefix(1);
    // Only the start of the value is compared, so the closing quote and whatever follows it do not
    // matter.
    return startsWithNoCase(value, "utf-8");
}

// Serves S_pi and every state without a case of its own in SGML_declarationStates; only S_pi acts
// on the text. The source view writes characters as they come, so at ">" just the bracket is left
// to close.
void instructionState(SGMLParser &me, SGMLChar ch)
{
    if (ch.c != '>') {
        SGML_appendToken(me, ch);
        if (SGMLSourceView())
            SGML_putText(me, ch);
        return;
    }
    if (SGMLSourceView())
        SGML_psrcCloseBracket(me);
    if (me.state == S_pi) {
        ZB_TRACE("SGML Processing instruction:\n<%s>\n", me.string);
        if (me.string.starts_with("?xml ")) {
            me.xml_declared = true;
            // Nothing is declared when the input is read as UTF-8 already.
            if (!me.T.input_utf8 && declaresUtf8(me.string)) {
                ZB_TRACE("...Use UTF-8 for XML\n");
                SGML_declareCharset(me, UCHandleUtf8(), 3);
            }
        }
    }
    me.string.clear();
    me.current_tag = nullptr;
    me.state = S_text;
}

} // namespace

void SGML_declarationStates(SGMLParser &me, SGMLChar ch)
{
    switch (me.state) {
    case S_exclamation: return exclamationState(me, ch);
    case S_comment: return commentState(me, ch);
    case S_doctype: return doctypeState(me, ch);
    case S_sgmlatt:
    case S_sgmlele:
    case S_sgmlent: return sgmlDeclarationState(me, ch);
    case S_marked: return markedState(me, ch);
    default: return instructionState(me, ch);
    }
}
