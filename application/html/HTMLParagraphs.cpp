// Line and paragraph breaks, paragraph alignment, divisions and the small helpers that every element case shares.
#include "application/html/HTMLDivisions.h"

#include "application/document/GridText.h"
#include "base/HTString.h"
#include "base/Trace.h"
#include "charsets/ZBCharUtils.h"
#include "library/markup/HTStyle.h"

namespace {

// Goes by the names that HTMLStyles.cpp gives the HTML_DCENTER, HTML_DLEFT and HTML_DRIGHT slots,
// so a division style renamed there must be renamed here too. A null style has an empty name and
// matches none.
bool isDivisionStyle(const HTStyle *style)
{
    std::string_view name = style ? style->styleName() : std::string_view();
    return name == "DivCenter" || name == "DivLeft" || name == "DivRight";
}

bool isPlainStyle(const HTStyle *style)
{
    return style && (style->style_number == ST_Normal || style->style_number == ST_Preformatted);
}

} // namespace

// Breaks the line only when it holds something, so a second call in a row adds nothing. Unlike
// lineBreak, it accepts a null text and clears in_word.
void HTMLHandler::ensureNewLine()
{
    if (text) {
        if (HText_lastLineBlank(text, false)) {
            if (inList())
                HText_clearParagraphStart(text);
        } else {
            rememberSpace();
            HText_addChar(text, '\r');
        }
    }
    in_word = false;
}

// Adds just the breaks that are lacking: two after a line with text, one when the last line is
// blank but the one before it is not, none when both are blank.
void HTMLHandler::ensureBlankLine()
{
    HText *t = ensureText();
    if (!HText_lastLineBlank(t, false)) {
        rememberSpace();
        HText_addChar(t, '\r');
        HText_addChar(t, '\r');
    } else if (!HText_prevLineBlank(t, false)) {
        rememberSpace();
        HText_addChar(t, '\r');
    } else if (inList()) {
        HText_clearParagraphStart(t);
    }
    in_word = false;
}

void HTMLHandler::lineBreak()
{
    HText *t = ensureText();
    if (!HText_lastLineBlank(t, false)) {
        rememberSpace();
        HText_addChar(t, '\r');
    }
}

void HTMLHandler::setCurrentAlignment()
{
    if (inList() || (!inDivision() && isPlainStyle(topStyle())))
        setTopAlignment(HT_LEFT);
    else
        setTopAlignment(default_alignment);
}

bool HTMLHandler::resetBlockAlignment()
{
    int top = topElement();
    if (top == HTML_ADDRESS || top == HTML_BLOCKQUOTE || top == HTML_BQ || top == HTML_FN || top == HTML_NOTE) {
        setTopAlignment(HT_LEFT);
        return true;
    }
    return false;
}

// Serves both the start and the end of a paragraph: first the break from what came before, then
// the alignment, last the reset of text_since_block. Both earlier steps read that flag, so the
// reset must stay at the end.
void HTMLHandler::setParagraphAlignment(const ElementArgs *args, int align, bool starting)
{
    if (starting) {
        if (obj.inAPPLET)
            obj.inAPPLETwithP = true;
        if (obj.inFIG)
            obj.inFIGwithP = true;
    }
    applyPendingStyle();
    const HTStyle *top = sp->style;
    if (!inList()) {
        if (topElement() == HTML_ADDRESS) {
            lineBreak();
        } else if (!starting) {
            // At a paragraph's end the style decides the gap: a space_after of 0 gives a line end,
            // any other value a blank line.
            if (top->space_after == 0)
                ensureNewLine();
            else
                ensureBlankLine();
        } else if (!(block_just_opened && !text_since_block)) {
            HText_endParagraph(text);
        }
        block_just_opened = false;
    } else if (text_since_block) {
        // In a list with no text since the block began, this branch is not reached, so a paragraph
        // that opens an item adds no break.
        if (obj.inAPPLET || obj.inFIG || in_caption || in_credit || top->space_after > 0 ||
            (starting && top->space_before > 0))
            ensureBlankLine();
        else
            ensureNewLine();
    }
    in_word = false;
    if (resetBlockAlignment()) {
        if (const HTStyle *own = HTML_element_style(topElement()))
            setTopAlignment(own->alignment);
    } else if ((inList() && isDivisionStyle(top)) || (!inDivision() && isPlainStyle(top))) {
        setTopAlignment(HT_LEFT);
    } else {
        setTopAlignment(default_alignment);
    }
    if (starting && args && align >= 0) {
        if (auto value = args->get(align)) {
            // Inside a list, center and right count only once text has come since the block began,
            // while left and justify are taken regardless. An unknown value leaves the alignment
            // chosen above.
            bool mayMove = !inList() || text_since_block;
            if (equalsNoCase(*value, "center") && mayMove)
                setTopAlignment(HT_CENTER);
            else if (equalsNoCase(*value, "right") && mayMove)
                setTopAlignment(HT_RIGHT);
            else if (equalsNoCase(*value, "left") || equalsNoCase(*value, "justify"))
                setTopAlignment(HT_LEFT);
        }
    }
    text_since_block = false;
}

void HTMLHandler::bracketedLabel(std::string_view label)
{
    // The underline codes are sent only if underlining is off at this point, so a label within
    // emphasis does not end that emphasis early.
    bool was = in_underline;
    if (!was)
        HText_addChar(ensureText(), LY_UNDERLINE_ON);
    put_string(label);
    if (!was)
        HText_addChar(text, LY_UNDERLINE_OFF);
}

std::string HTMLHandler::translated(std::string_view value, int charset, bool plain_space) const
{
    std::string out(value);
    UCTranslateFlags flags;
    flags.use_entities = true;
    flags.plain_space = plain_space;
    ZBUCFullyTranslateString(out, charset < 0 ? UCZBhndl : charset, setting::character_set, flags);
    return out;
}

// --- Divisions ---

void HTML_open_division(HTMLHandler &me, int alignment, int slot, bool table)
{
    // The level stops at MAX_DIVISIONS - 2. Past that a division still gets its style, but its
    // alignment takes over the deepest entry.
    if (me.division_level < MAX_DIVISIONS - 2)
        ++me.division_level;
    else if (table)
        ZB_TRACE("HTML: ****** Maximum nesting of %d divisions/tables exceeded!\n", MAX_DIVISIONS);
    else
        ZB_TRACE("HTML: ****** Maximum nesting of %d divisions exceeded!\n", MAX_DIVISIONS);
    if (me.division_level < 0)
        me.division_level = 0;
    // Text already written gets its line end before the style changes, so that it stays out of the
    // new division's alignment.
    if (me.text_since_block)
        me.ensureNewLine();
    me.division_alignments[me.division_level] = static_cast<short>(alignment);
    me.changeStyle(HTML_element_style(slot), true);
    me.default_alignment = me.new_style ? static_cast<int>(me.new_style->alignment) : static_cast<int>(HT_LEFT);
}

void HTML_close_division(HTMLHandler &me)
{
    if (me.division_level >= 0)
        --me.division_level;
    // After the step down, division_level names the enclosing division, whose recorded alignment
    // is put back if the top style has another.
    if (me.inDivision() && me.topStyle()->alignment != me.division_alignments[me.division_level]) {
        if (me.text_since_block)
            me.ensureNewLine();
        me.setTopAlignment(me.division_alignments[me.division_level]);
    }
    bool unchanged = me.sp->style == me.new_style && !me.style_change;
    me.restoreStyle(true);
    if (unchanged && me.text_since_block)
        me.ensureNewLine();
    if (me.inList())
        HText_clearParagraphStart(me.text);
    me.default_alignment = me.topStyle()->alignment;
}

int HTML_alignment_of(std::optional<std::string_view> value)
{
    if (!value)
        return -1;
    if (equalsNoCase(*value, "center"))
        return HT_CENTER;
    if (equalsNoCase(*value, "right"))
        return HT_RIGHT;
    if (equalsNoCase(*value, "left") || equalsNoCase(*value, "justify"))
        return HT_LEFT;
    return -1;
}

void HTMLHandler::idAnchor(const ElementArgs &args)
{
    // The number of the ID attribute is looked up once for each element, on the first call, and
    // kept for the rest of the run.
    static const std::array<int, HTML_ALL_ELEMENTS> idAttribute = [] {
        std::array<int, HTML_ALL_ELEMENTS> numbers{};
        for (int i = 0; i < HTML_ALL_ELEMENTS; ++i)
            numbers[i] = HTMLDTD_attributeNumber(HTML_dtd.tags[i], "ID");
        return numbers;
    }();
    if (args.element < 0 || args.element >= HTML_ALL_ELEMENTS)
        return;
    int id = idAttribute[args.element];
    if (id >= 0 && args.nonEmpty(id))
        addTargetAnchor(args, id);
}

void HTML_start_labelled_block(HTMLHandler &me, const ElementArgs &args, std::string_view label, bool &open)
{
    me.ensureBlankLine();
    me.setCurrentAlignment();
    open = true;
    me.idAnchor(args);
    me.bracketedLabel(label);
    me.put_character(' ');
    HText_setJustifyStart(me.text);
    if (me.obj.inAPPLET)
        me.obj.inAPPLETwithP = true;
    if (me.obj.inFIG)
        me.obj.inFIGwithP = true;
    me.in_word = false;
    // Writing the label has set text_since_block and cleared block_just_opened, so both are put
    // back after it. Outside a list, a P that follows at once then ends no paragraph.
    me.block_just_opened = true;
    me.text_since_block = false;
}

void HTML_end_labelled_block(HTMLHandler &me, bool &open)
{
    me.ensureBlankLine();
    me.setCurrentAlignment();
    open = false;
    me.restoreStyle(false);
    me.in_word = false;
    me.block_just_opened = false;
}

// Heading1 is centred like HeadingCenter. Any other name but HeadingRight gives left, as does a
// null style, so Heading2 comes out left.
int16_t HTML_heading_alignment(const HTStyle *style)
{
    std::string_view name = style ? style->styleName() : std::string_view();
    if (name == "Heading1" || name == "HeadingCenter")
        return HT_CENTER;
    return name == "HeadingRight" ? HT_RIGHT : HT_LEFT;
}
