// The content of literal, pcdata and script elements: everything is text up to the element's own end tag.
#include "library/markup/ReadingSwitches.h"
#include "library/markup/SGMLParser.h"
#include "library/markup/Settings.h"

#include "base/HTString.h"
#include "base/Trace.h"

namespace {

// Matches the characters after a "<" in literal, pcdata or script content, one per call, against
// the end tag of the element that SGML_contextTag gives. The held-back characters, without the
// "<", gather in me.string, and the two blank counts let the position in the name be worked out
// afresh at each call. A full match ends the element; a mismatch either returns the held
// characters to the target as text or hands them to the ordinary tag states.
bool isBlank(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

/// What looked like an end tag is text after all: "<" and the token but its last character, which is read again.
void flush(SGMLParser &me, SGMLChar ch)
{
    me.target->put_character('<');
    if (me.string.size() > 1)
        me.target->put_string(std::string_view(me.string).substr(0, me.string.size() - 1));
    // Token and state are reset before the character is read again, since resetting them
    // afterwards would overwrite whatever SGML_textState sets.
    me.string.clear();
    me.state = S_text;
    SGML_textState(me, ch);
}

void endTagComplete(SGMLParser &me, const HTTag *element)
{
    if (SGMLSourceView()) {
        SGML_psrcWrap(me, HTL_abracket, "</");
        std::string name(element->nameView());
        if (!me.xml_declared && setting::htmlsrc_tagname_xform == 0)
            name = asciiLower(name);
        SGML_psrcWrap(me, HTL_tag, name + std::string(me.trailing_spaces, ' '));
        SGML_psrcWrap(me, HTL_abracket, ">");
        // The source view ends no element here; its context is the last tag, so clearing that is
        // what leaves the literal content.
        me.current_tag = nullptr;
    } else {
        SGML_endElement(me, element);
    }
    me.string.clear();
    me.current_attribute = -1;
    me.leading_spaces = me.trailing_spaces = 0;
    me.state = S_text;
}

/// Inside a script only "<!--" opens markup: a comment.
bool scriptCommentOpener(SGMLParser &me, SGMLChar ch)
{
    std::string_view opener = "!--";
    size_t have = me.string.size();
    if (have >= opener.size() || !opener.starts_with(me.string))
        return false;
    if (ch.c != opener[have] || ch.U > 126) {
        // With nothing held yet the character may still be the "/" of the end tag, so the caller
        // goes on to match it.
        if (have == 0)
            return false;
        // flush drops the last character of the token, so the mismatch is appended first: "<!x"
        // writes "<!" and reads "x" again.
        me.string += static_cast<char>(ch.U <= 126 ? ch.c : 0x80);
        flush(me, ch);
        return true;
    }
    me.string += static_cast<char>(ch.c);
    if (me.string == opener) {
        me.after_bang = me.dash_seen = me.dashes_closed = false;
        me.state = S_comment;
    }
    return true;
}

/// A character of the tag that ended literal content is another tag after all: read on as such.
void otherTag(SGMLParser &me, SGMLChar ch, int pos)
{
    int c = ch.c;
    if (pos < 0) {
        if (!isAsciiAlpha(c))
            return flush(me, ch);
        me.string = std::string(1, static_cast<char>(c));
        me.state = S_tag;
        return;
    }
    if (!(pos > 0 || c == '>' || isAsciiAlpha(c)))
        return flush(me, ch);
    me.state = S_end;
    size_t slash = me.string.find('/');
    me.string.erase(0, slash + 1);
    // The same rule as in SGML_endState: a letter first, then name characters. In a title, "</ta"
    // goes on in S_end with "ta", while the ">" of "</ti>" is taken off again and ends the name
    // "ti".
    bool keep = ch.U <= 126 && (isAsciiAlnum(c) || c == '-' || c == '.' || c == ':' || c == '_') &&
                (me.string.size() > 1 || isAsciiAlpha(c));
    if (!keep) {
        me.string.pop_back();
        SGML_endState(me, ch);
    }
}

} // namespace

void SGML_literalStates(SGMLParser &me, SGMLChar ch)
{
    int c = ch.c;
    if (me.state == S_pcdata && me.string.empty() && ch.U <= 126) {
        if (c == '!') {
            me.string = "!";
            me.after_bang = true;
            me.dash_seen = me.dashes_closed = me.in_doctype_bracket = me.first_bracket = me.second_bracket = false;
            me.state = S_exclamation;
            return;
        }
        if (c == '?') {
            ZB_TRACE("SGML: Found PI in PCDATA, junking it until '>'\n");
            me.string = "?";
            me.state = S_pi;
            if (SGMLSourceView())
                SGML_psrcWrap(me, HTL_abracket, "<?");
            return;
        }
    }
    if (me.state == S_script && scriptCommentOpener(me, ch))
        return;
    me.string += static_cast<char>(ch.U <= 126 ? c : 0x80);
    const HTTag *element = SGML_contextTag(me);
    if (!element || !element->name) {
        me.string.pop_back();
        me.state = S_text;
        return SGML_textState(me, ch);
    }
    // Index of this character in the element's name, not counting the slash, the blanks and the
    // character itself; -1 until the slash is passed. For "</title >" the ">" makes the size 8,
    // and 8 - 2 - 1 = 5 is the length of the name, so the tag is complete.
    int pos = static_cast<int>(me.string.size()) - 2 - me.trailing_spaces - me.leading_spaces;
    char upper = ZBToUpper(static_cast<char>(c));
    bool ascii = ch.U <= 126;
    if (pos < 0) {
        if (ascii && c == '/')
            return;
        if (ascii && isBlank(c) && pos == -1) {
            ++me.leading_spaces;
            ZB_TRACE_IF(TraceGroup::Tokenizer, "leading spaces: %d\n", me.leading_spaces);
            return;
        }
    } else {
        if (ascii && pos < element->name_len && element->name[pos] == upper)
            return;
        if (ascii && c == '>' && pos == element->name_len)
            return endTagComplete(me, element);
        if (ascii && isBlank(c) && pos > 0) {
            ++me.trailing_spaces;
            ZB_TRACE_IF(TraceGroup::Tokenizer, "trailing spaces: %d\n", me.trailing_spaces);
            return;
        }
    }
    // The next token must count its blanks from zero; pos was worked out before this and stays
    // valid for otherTag.
    me.leading_spaces = me.trailing_spaces = 0;
    bool tagCheck;
    // Guarded content that is not CONTENT_LITERAL can give way to another tag in whichever state;
    // other content can do so only in S_pcdata, subject to the flags. Otherwise a "<b>" inside
    // stays text.
    if (element->contents == CONTENT_LITERAL || !element->has(TAG_GUARD_CONTENT))
        tagCheck = me.state == S_pcdata && element->has(TAG_OMIT_END | TAG_GUARD_CONTENT);
    else
        tagCheck = true;
    if (!tagCheck)
        return flush(me, ch);
    otherTag(me, ch, pos);
}
