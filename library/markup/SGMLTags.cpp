// Start tags, end-tag names and attributes with their values in three quoting styles.
#include "library/markup/HTMLSourceMarks.h"
#include "library/markup/ReadingSwitches.h"
#include "library/markup/SGMLParser.h"
#include "library/markup/Settings.h"

#include "base/HTString.h"
#include "base/Trace.h"

namespace {

bool isNameCharacter(int c) { return isAsciiAlnum(c) || c == ':' || c == '-' || c == '.' || c == '_'; }

/// Appends a byte to a tag's name. Out of line: the runs take most of a name at once, and the growth of the string
/// would make the caller save its registers for the byte that ends the name as well.
[[gnu::noinline]] void appendNameByte(SGMLParser &me, int c) { me.string += static_cast<char>(c); }

void completeStartTag(SGMLParser &me)
{
    if (SGMLSourceView()) {
        SGML_psrcCloseBracket(me);
    } else if (me.current_tag && me.current_tag->name) {
        SGML_startElement(me);
    }
    me.state = S_text;
}

// The rare paths of a start tag's name are out of line, so that the usual tag keeps a small frame.

/// A name that begins with "URL:" is text, written with its "<".
[[gnu::noinline]] void startTagAsText(SGMLParser &me, SGMLChar ch)
{
    ZB_TRACE("SGML: Treating <%s%c as text\n", me.string, ch.c);
    std::string text = "<" + me.string;
    me.target->put_string(text);
    me.string.clear();
    me.state = S_text;
    SGML_putText(me, ch);
}

/// The source view shows a start tag's name.
[[gnu::noinline]] void writeSourceStartTag(SGMLParser &me, const HTTag *tag)
{
    bool known = tag != &HTML_unknownTag;
    std::string name = me.xml_declared ? me.string : SGML_sourceCase(me.string, setting::htmlsrc_tagname_xform);
    if (known) {
        SGML_psrcWrap(me, HTL_abracket, "<");
        SGML_psrcWrap(me, HTL_tag, name);
    } else {
        SGML_psrcMarks(me, HTL_badtag, true);
        me.target->put_string("<" + name);
        me.psrc_badtag_open = true;
    }
}

/// The name of a start tag is complete; `ch` ended it.
void startTagNamed(SGMLParser &me, SGMLChar ch)
{
    int c = ch.c;
    const HTTag *tag = SGML_findTag(me.dtd, me.string);
    if (c == '/')
        ZB_TRACE("SGML: `<%s/' found!\n", me.string);
    if (tag == &HTML_unknownTag && startsWithNoCase(me.string, "URL:"))
        return startTagAsText(me, ch);
    if (tag == &HTML_unknownTag)
        ZB_TRACE("SGML: *** Unknown element \"%s\"\n", me.string);
    if (SGMLSourceView())
        writeSourceStartTag(me, tag);
    me.current_tag = tag;
    if (c == '/')
        me.slashed_tag = tag;
    me.clearAttributes();
    me.current_attribute = -1;
    me.string.clear();
    if (c == '>' || c == '<') {
        completeStartTag(me);
        me.state = c == '>' ? S_text : S_tag;
    } else if (c == '/') {
        if (SGMLSourceView())
            SGML_psrcWrap(me, HTL_abracket, "/");
        else if (tag->name)
            SGML_startElement(me);
        me.state = S_tagname_slash;
    } else {
        me.state = S_tag_gap;
    }
}

} // namespace

namespace {

/// Any character after "<" but the "/" of an end tag. Out of line, so that a "/" costs no more than it needs.
[[gnu::noinline]] void tagCharacter(SGMLParser &me, SGMLChar ch)
{
    int c = ch.c;
    if (ch.U <= 126) {
        if (me.string.empty() ? isAsciiAlpha(c) : isNameCharacter(c))
            return appendNameByte(me, c);
        if (me.string.empty() && c == '!') {
            me.string = "!";
            me.after_bang = true;
            me.dash_seen = me.dashes_closed = me.in_doctype_bracket = false;
            me.first_bracket = me.second_bracket = false;
            me.state = S_exclamation;
            return;
        }
    }
    if (!me.string.empty())
        return startTagNamed(me, ch);
    if (c == '?' && ch.U <= 126) {
        ZB_TRACE("SGML: Found PI, looking for '>'\n");
        me.string = "?";
        me.state = S_pi;
        if (SGMLSourceView())
            SGML_psrcWrap(me, HTL_abracket, "<?");
        return;
    }
    if ((ch.U <= 126 && (c == '_' || c == ':')) || ch.U > 160) {
        ZB_TRACE("SGML: *** Invalid element %s\n", me.string);
        me.state = S_junk_tag;
        if (SGMLSourceView()) {
            SGML_psrcMarks(me, HTL_badtag, true);
            me.target->put_string("<");
            me.psrc_badtag_open = true;
            SGML_appendToken(me, ch);
            me.target->put_string(me.string);
            me.string.clear();
        }
        return;
    }
    if (SGMLSourceView())
        SGML_psrcWrap(me, HTL_badseq, "<");
    else
        me.target->put_string("<");
    me.state = S_text;
    SGML_textState(me, ch);
}

} // namespace

void SGML_tagState(SGMLParser &me, SGMLChar ch)
{
    if (ch.c == '/' && ch.U <= 126 && me.string.empty()) {
        me.state = S_end;
        return;
    }
    tagCharacter(me, ch);
}

namespace {

/// Stores a value for the current attribute; in the source view writes it instead.
/// The source view shows an attribute value, in its quotes, as the link or the anchor that it names.
[[gnu::noinline]] void writeSourceValue(SGMLParser &me, std::string_view quote)
{
    std::string text = std::move(me.string);
    me.string.clear();
    std::string shown = std::string(quote) + text + std::string(quote);
    bool href = me.psrc_href_value, name = me.psrc_name_value;
    me.psrc_href_value = me.psrc_name_value = false;
    if (name) {
        HTMLDTD_startAnchor(*me.target, text.c_str(), nullptr);
        me.target->end_element(HTML_A, &me.include);
    }
    if (href) {
        SGML_psrcMarks(me, HTL_href, true);
        HTMLDTD_startAnchor(*me.target, nullptr, text.c_str());
    }
    // The HTML stream expands the references of a value it shows.
    SGML_psrcMarks(me, HTL_attrval, true);
    me.target->next.translate_string = true;
    me.target->put_string(shown);
    SGML_psrcMarks(me, HTL_attrval, false);
    if (href) {
        me.target->end_element(HTML_A, &me.include);
        SGML_psrcMarks(me, HTL_href, false);
    }
}

void setAttrValue(SGMLParser &me, std::string_view quote)
{
    if (SGMLSourceView())
        return writeSourceValue(me, quote);
    // The token keeps its room for the next one. The traces name it, not a local, so that no local needs an address.
    if (me.current_attribute < 0) {
        ZB_TRACE("SGML: Attribute value %s ***ignored\n", me.string);
        me.string.clear();
        return;
    }
    if (me.current_is_class) {
        std::string &class_value = me.target->next.class_value;
        class_value.assign(std::string_view(me.string).substr(0, 255));
        ZB_TRACE("SGML: class is '%s'\n", class_value);
    } else {
        ZB_TRACE("SGML: attribute value is '%s'\n", me.string);
    }
    // The value takes the token's room, and the token the room of the value before.
    me.setAttribute(me.current_attribute, me.string);
    me.string.clear();
    me.current_attribute = -1;
}

/// An empty-element tag in the XHTML form, "/>": an element that would be empty is dropped.
void emptyElementTag(SGMLParser &me)
{
    const HTTag *t = me.current_tag;
    bool drop = me.extended_html && setting::xhtml_parsing && !setting::preparsed && t && t->name &&
                !t->has(TAG_START_AS_END) && t->contents != CONTENT_EMPTY && t->tagclass != 0x100 &&
                (t->tagclass == 0x40 || (t->contains != 0 && t->icontains != 0));
    ZB_TRACE("SGML Do%s ignore_when_empty:%s\n", drop ? "" : " not", "/");
    if (drop) {
        ZB_TRACE("SGML discarding empty %s\n", t->name);
        static const HTTag nothing = {.number = -1};
        me.current_tag = &nothing;
    }
}

/// The source view shows an attribute's name, marked `bad` when the element has no such attribute, and the
/// character `c` that ended it when that is "=" or a space.
[[gnu::noinline]] void writeSourceAttributeName(SGMLParser &me, int c, bool bad)
{
    me.target->put_string(" ");
    SGML_psrcWrap(me, bad ? HTL_badattr : HTL_attrib, SGML_sourceCase(me.string, setting::htmlsrc_attrname_xform));
    if (c == '=' || c == ' ')
        me.target->put_character(static_cast<char>(c));
}

/// The name of an attribute is complete; `ch` ended it.
void attributeNamed(SGMLParser &me, SGMLChar ch)
{
    int c = ch.c;
    if (c == '>' && me.string == "/") {
        if (SGMLSourceView())
            SGML_psrcWrap(me, HTL_abracket, "/");
        emptyElementTag(me);
        me.string.clear();
        return completeStartTag(me);
    }
    // "<input checked/>": the slash closes the tag and is no part of the name.
    bool slashed = c == '>' && me.string.size() > 1 && me.string.back() == '/';
    if (slashed)
        me.string.pop_back();
    const HTTag *t = me.current_tag;
    me.current_attribute = -1;
    if (t && t != &HTML_unknownTag) {
        int i = HTMLDTD_attributeNumber(*t, me.string);
        if (i < 0) {
            ZB_TRACE("SGML: Unknown attribute %s for tag %s\n", me.string, t->name ? t->name : "");
        } else {
            me.current_attribute = i;
            me.giveAttribute(i);
            me.current_is_class = t->attributes[i].type == HTMLA_CLASS;
            me.psrc_href_value = t->attributes[i].type == HTMLA_URL;
            me.psrc_name_value = t->attributes[i].type == HTMLA_ID;
            ZB_TRACE("SGML: found attribute %s, %d\n", me.string, me.current_is_class ? 1 : 0);
        }
    }
    if (SGMLSourceView())
        writeSourceAttributeName(me, c, t && t != &HTML_unknownTag && me.current_attribute < 0);
    me.string.clear();
    if (c == '>') {
        if (slashed) {
            if (SGMLSourceView())
                SGML_psrcWrap(me, HTL_abracket, "/");
            emptyElementTag(me);
        }
        completeStartTag(me);
    } else {
        me.state = c == '=' ? S_equals : S_attr_gap;
    }
}

} // namespace

std::string SGML_sourceCase(std::string_view name, int xform)
{
    return xform == 0 ? asciiLower(name) : xform == 2 ? asciiUpper(name) : std::string(name);
}

void SGML_appendToken(SGMLParser &me, SGMLChar ch)
{
    const UCTransParams &T = me.T;
    if (T.input_utf8 && me.utf.filled > 0) {
        me.string += me.utf.bytes();
    } else if (ZBCJKKind() != 0 || (!T.output_utf8 && !T.from_unicode)) {
        me.string += static_cast<char>(T.same_charset_raw && ch.saved ? ch.saved : ch.c);
    } else if (ch.U >= 128) {
        bool rawByte = ch.U == 0xFFFD && ch.saved && ZBPass8BitRaw() && ch.saved >= UCLowestShown(me.out_handle);
        utf8Append(me.string, static_cast<char32_t>(rawByte ? 0xF000 + ch.saved : ch.U));
    } else {
        me.string += static_cast<char>(ch.c);
    }
}

void SGML_endState(SGMLParser &me, SGMLChar ch)
{
    int c = ch.c;
    if (ch.U <= 126 && (me.string.empty() ? isAsciiAlpha(c) : isNameCharacter(c)))
        return appendNameByte(me, c);
    SGML_endTagArrived(me, ch);
}

void SGML_tagGapState(SGMLParser &me, SGMLChar ch)
{
    if (ch.U <= ' ')
        return;
    if (ch.c == '>')
        return completeStartTag(me);
    SGML_appendToken(me, ch);
    me.state = S_attr;
}

void SGML_attrState(SGMLParser &me, SGMLChar ch)
{
    int c = ch.c;
    if (ch.U > ' ' && c != '=' && c != '>')
        return SGML_appendToken(me, ch);
    attributeNamed(me, ch);
}

void SGML_attrGapState(SGMLParser &me, SGMLChar ch)
{
    int c = ch.c;
    if (ch.U <= ' ')
        return;
    if (c == '>')
        return completeStartTag(me);
    if (c == '=') {
        if (SGMLSourceView())
            me.target->put_character('=');
        me.state = S_equals;
        return;
    }
    SGML_appendToken(me, ch);
    me.state = S_attr;
}

void SGML_equalsState(SGMLParser &me, SGMLChar ch)
{
    int c = ch.c;
    if (ch.U <= ' ')
        return;
    if (c == '>') {
        ZB_TRACE("SGML: found = but no value\n");
        return completeStartTag(me);
    }
    if (c == '\'' || c == '"') {
        me.state = c == '\'' ? S_squoted : S_dquoted;
        return;
    }
    SGML_appendToken(me, ch);
    me.state = S_value;
}

void SGML_valueState(SGMLParser &me, SGMLChar ch)
{
    int c = ch.c;
    if (ch.U > ' ' && c != '>')
        return SGML_appendToken(me, ch);
    setAttrValue(me, "");
    me.state = S_tag_gap;
    if (c == '>')
        completeStartTag(me);
}

void SGML_quotedState(SGMLParser &me, SGMLChar ch)
{
    int c = ch.c;
    char quote = me.state == S_squoted ? '\'' : '"';
    if (c == quote) {
        setAttrValue(me, std::string_view(&quote, 1));
        me.state = S_tag_gap;
        return;
    }
    if (c == '>' && quote == '"' && SGMLSoftDquotes()) {
        setAttrValue(me, "\"");
        return completeStartTag(me);
    }
    SGML_appendToken(me, ch);
    if (c == 27)
        me.state = me.state == S_squoted ? S_esc_sq : S_esc_dq;
}

void SGML_tagnameSlashState(SGMLParser &me, SGMLChar ch)
{
    if (ch.c == '>' && me.slashed_tag && ch.U <= 126) {
        // Also for an unknown element, whose "/>" closes nothing.
        if (!SGML_nullEndTag(me, ch)) {
            me.slashed_tag = nullptr;
            if (SGMLSourceView())
                SGML_psrcCloseBracket(me);
        }
        me.state = S_text;
        return;
    }
    me.state = S_text;
    SGML_textState(me, ch);
}
