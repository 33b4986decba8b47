// Text-level elements: emphasis, insertions and deletions, quotations, sub- and superscripts, MATH, FONT, and the
// elements that only carry an ID.
#include "application/html/HTMLHandler.h"

#include "application/document/GridText.h"
#include "base/Trace.h"

namespace {

int startEmphasis(HTMLHandler &me, const ElementArgs &args, int &)
{
    me.applyPendingStyle();
    ++me.underline_level;
    me.idAnchor(args);
    // In a bold link or bold heading no code is sent, but the level has already gone up, so the
    // end tag still has its count to take back. in_underline records whether there is a code to
    // undo.
    if (!me.link.inBoldA && !me.in_bold_heading && !me.in_underline) {
        HText_addChar(me.text, LY_UNDERLINE_ON);
        me.in_underline = true;
        ZB_TRACE("Beginning underline\n");
    }
    ZB_TRACE("Underline Level is %d\n", me.underline_level);
    return 0;
}

int endEmphasis(HTMLHandler &me, int, HeapString *)
{
    // A stray end tag at level 0 changes nothing, so the counter never drops below zero here.
    if (me.underline_level > 0) {
        --me.underline_level;
        if (me.underline_level == 0 && me.in_underline) {
            HText_addChar(me.ensureText(), LY_UNDERLINE_OFF);
            me.in_underline = false;
            ZB_TRACE("Ending underline\n");
        }
    }
    return 0;
}

int startDEL(HTMLHandler &me, const ElementArgs &args, int &)
{
    me.idAnchor(args);
    me.bracketedLabel(args.element == HTML_INS ? "[INS:" : "[DEL:");
    me.put_character(' ');
    // A blank leaves in_word as the label set it, so it is cleared by hand; otherwise a following
    // line end would count as coming after a word.
    me.in_word = false;
    return 0;
}

int endDEL(HTMLHandler &me, int element, HeapString *)
{
    me.put_character(' ');
    me.bracketedLabel(element == HTML_INS ? ":INS]" : ":DEL]");
    me.put_character(' ');
    me.in_word = false;
    return 0;
}

// The mark is chosen before the level goes up: a double quote at level 0, a backquote at level 1,
// and so on by turns.
int startQ(HTMLHandler &me, const ElementArgs &args, int &)
{
    me.idAnchor(args);
    me.put_character(me.quote_level % 2 == 0 ? '"' : '`');
    ++me.quote_level;
    return 0;
}

int endQ(HTMLHandler &me, int, HeapString *)
{
    // The level goes down first, so that it equals the one at which the matching start chose its
    // mark. Closing an inner quotation takes 2 to 1 and gives a single quote; the outer one takes
    // 1 to 0 and gives a double quote.
    if (me.quote_level > 0)
        --me.quote_level;
    me.put_character(me.quote_level % 2 == 1 ? '\'' : '"');
    return 0;
}

// The bracket goes straight to the text model, past the character rules, so H with a subscript 2
// reads H[2]. SUP writes only its leading caret.
int startSUB(HTMLHandler &me, const ElementArgs &args, int &)
{
    HText_addChar(me.ensureText(), '[');
    me.idAnchor(args);
    return 0;
}

int endSUB(HTMLHandler &me, int, HeapString *)
{
    HText_addChar(me.ensureText(), ']');
    return 0;
}

int startSUP(HTMLHandler &me, const ElementArgs &args, int &)
{
    HText_addChar(me.ensureText(), '^');
    me.idAnchor(args);
    return 0;
}

int startMATH(HTMLHandler &me, const ElementArgs &args, int &)
{
    me.math.clear();
    me.idAnchor(args);
    return 0;
}

int endMATH(HTMLHandler &me, int, HeapString *)
{
    me.math.push_back(' ');
    if (me.math.size() > 2) {
        // The content is copied because the buffer is cleared before the text is written.
        std::string content(me.math.view());
        me.math.clear();
        me.ensureNewLine();
        bool was = me.in_underline;
        if (!was)
            HText_addChar(me.ensureText(), LY_UNDERLINE_ON);
        me.put_string("[MATH:");
        // Underlining goes off for the content and on again for the closing label. If it was on
        // before the element, it is left on afterwards.
        HText_addChar(me.text, LY_UNDERLINE_OFF);
        me.put_character(' ');
        me.put_string(content);
        HText_addChar(me.text, LY_UNDERLINE_ON);
        me.put_string(":MATH]");
        if (!me.in_underline)
            HText_addChar(me.text, LY_UNDERLINE_OFF);
        me.ensureNewLine();
    }
    me.math.clear();
    return 0;
}

int startFONT(HTMLHandler &me, const ElementArgs &, int &)
{
    me.in_font = true;
    return 0;
}

int endFONT(HTMLHandler &me, int, HeapString *)
{
    me.in_font = false;
    return 0;
}

// One handler can serve several elements, and startDEL and endDEL tell INS from the rest by the
// element number they are given.
constexpr ElementCase phraseCases[] = {
    {HTML_B, startEmphasis, endEmphasis},
    {HTML_BLINK, startEmphasis, endEmphasis},
    {HTML_CITE, startEmphasis, endEmphasis},
    {HTML_EM, startEmphasis, endEmphasis},
    {HTML_I, startEmphasis, endEmphasis},
    {HTML_STRONG, startEmphasis, endEmphasis},
    {HTML_U, startEmphasis, endEmphasis},
    {HTML_DEL, startDEL, endDEL},
    {HTML_S, startDEL, endDEL},
    {HTML_STRIKE, startDEL, endDEL},
    {HTML_INS, startDEL, endDEL},
    {HTML_Q, startQ, endQ},
    {HTML_SUB, startSUB, endSUB},
    {HTML_SUP, startSUP, HTML_keep_style},
    {HTML_MATH, startMATH, endMATH},
    {HTML_FONT, startFONT, endFONT},
    {HTML_ABBR, HTML_id_only, HTML_keep_style},
    {HTML_ACRONYM, HTML_id_only, HTML_keep_style},
    {HTML_AU, HTML_id_only, HTML_keep_style},
    {HTML_AUTHOR, HTML_id_only, HTML_keep_style},
    {HTML_BDO, HTML_id_only, HTML_keep_style},
    {HTML_BIG, HTML_id_only, HTML_keep_style},
    {HTML_CODE, HTML_id_only, HTML_keep_style},
    {HTML_DFN, HTML_id_only, HTML_keep_style},
    {HTML_KBD, HTML_id_only, HTML_keep_style},
    {HTML_SAMP, HTML_id_only, HTML_keep_style},
    {HTML_SMALL, HTML_id_only, HTML_keep_style},
    {HTML_SPAN, HTML_id_only, HTML_keep_style},
    {HTML_TT, HTML_id_only, HTML_keep_style},
    {HTML_VAR, HTML_id_only, HTML_keep_style},
    {HTML_BODYTEXT, HTML_id_only, nullptr},
    {HTML_TEXTFLOW, HTML_id_only, nullptr},
};

} // namespace

ElementCases HTML_phraseCases() { return phraseCases; }
