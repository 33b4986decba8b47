// Tables: the stream opens a division for each TABLE and tells the text model where rows and cells begin and end;
// the text model lays the innermost table out.
#include "application/html/HTMLDivisions.h"

#include "application/Settings.h"
#include "application/document/GridText.h"
#include "application/html/HTMLSwitches.h"
#include "base/Ascii.h"
#include "base/HTString.h"
#include "library/Settings.h"
#include "library/markup/HTStyle.h"

#include <algorithm>
#include <cstdlib>

namespace {

/// A SPAN, COLSPAN or ROWSPAN: its decimal value when it starts with a digit, else 1; saturated.
int spanOf(std::optional<std::string_view> value)
{
    // Testing for a digit first keeps out the signs and leading blanks that strtol would accept:
    // "-3" gives 1, "2x" gives 2 and "0" stays 0.
    if (!value || value->empty() || !isAsciiDigit(value->front()))
        return 1;
    long n = std::strtol(std::string(*value).c_str(), nullptr, 10);
    return static_cast<int>(std::clamp<long>(n, 0, 2147483647L));
}

// Goes by the style and not the element, so it also holds for other elements inside preformatted
// text.
bool inPre(const HTMLHandler &me) { return me.sp->style && me.sp->style->style_number == ST_Preformatted; }

/// No link or emphasis runs across cells.
void closeInline(HTMLHandler &me)
{
    if (me.link.inA)
        me.internalEnd(HTML_A);
    // HTML_U can stand for whichever emphasis element is open, since they all share
    // underline_level and the same end handler.
    if (me.underline_level > 0)
        me.internalEnd(HTML_U);
    me.applyPendingStyle();
}

void rowBreak(HTMLHandler &me)
{
    if (!HText_lastLineBlank(me.ensureText(), false)) {
        me.rememberSpace();
        HText_addChar(me.text, '\r');
    }
    me.in_word = false;
}

int startTABLE(HTMLHandler &me, const ElementArgs &args, int &)
{
    cancelStbl(me.ensureText());
    closeInline(me);
    me.in_table = true;
    // In preformatted text no division is opened and no table is started in the text model.
    // endTABLE makes the same test and then skips the matching steps, so the two must stay in
    // agreement.
    if (inPre(me)) {
        me.applyPendingStyle();
        me.idAnchor(args);
        return 0;
    }
    auto align = args.get(HTML_TABLE_ALIGN);
    int tableAlignment = -1;
    if (align && equalsNoCase(*align, "center")) {
        tableAlignment = HT_CENTER;
        // With centring off only the division moves to the left; the text model is still told
        // HT_CENTER.
        if (HTML_tableCentringOff())
            HTML_open_division(me, HT_LEFT, HTML_DLEFT, true);
        else
            HTML_open_division(me, HT_CENTER, HTML_DCENTER, true);
    } else if (align && equalsNoCase(*align, "right")) {
        tableAlignment = HT_RIGHT;
        HTML_open_division(me, HT_RIGHT, HTML_DRIGHT, true);
    } else {
        if (align && (equalsNoCase(*align, "left") || equalsNoCase(*align, "justify")))
            tableAlignment = HT_LEFT;
        // A table without a usable ALIGN still opens a left division, so that endTABLE has one
        // level to take back. Its own alignment stays -1 unless left or justify was given.
        HTML_open_division(me, HT_LEFT, HTML_DLEFT, true);
    }
    me.idAnchor(args);
    // Comes after the division is opened, so that any line end added there falls before the table.
    startStblTABLE(me.text, tableAlignment);
    return 0;
}

int endTABLE(HTMLHandler &me, int, HeapString *)
{
    me.in_table = false;
    if (inPre(me))
        return 0;
    if (me.division_level >= 0)
        --me.division_level;
    // The level has already gone down, so this entry belongs to the enclosing division: a table
    // inside a centred one brings the centring back.
    if (me.inDivision())
        me.setTopAlignment(me.division_alignments[me.division_level]);
    me.restoreStyle(true);
    endStblTABLE(me.ensureText());
    me.default_alignment = me.topStyle()->alignment;
    if (me.inList())
        HText_clearParagraphStart(me.text);
    return 0;
}

int startCAPTION(HTMLHandler &me, const ElementArgs &args, int &)
{
    // in_caption is passed by reference and stays true until endCAPTION; meanwhile
    // setParagraphAlignment separates paragraphs in a list by blank lines.
    HTML_start_labelled_block(me, args, "CAPTION:", me.in_caption);
    return 0;
}

int endCAPTION(HTMLHandler &me, int, HeapString *)
{
    HTML_end_labelled_block(me, me.in_caption);
    return 0;
}

int startRowGroup(HTMLHandler &me, const ElementArgs &args, int &)
{
    // A row still open is ended first, because HTML lets the end tag of TR be left out.
    endStblTR(me.ensureText());
    closeInline(me);
    if (me.in_table)
        startStblRowGroup(me.text, HTML_alignment_of(args.get(HTML_TR_ALIGN)));
    me.idAnchor(args);
    return 0;
}

int startCOL(HTMLHandler &me, const ElementArgs &args, int &)
{
    closeInline(me);
    if (me.in_table)
        startStblCOL(me.text, spanOf(args.get(HTML_COL_SPAN)), HTML_alignment_of(args.get(HTML_COL_ALIGN)),
                     args.element == HTML_COLGROUP);
    me.idAnchor(args);
    return 0;
}

int endCOLGROUP(HTMLHandler &me, int, HeapString *)
{
    if (me.in_table)
        endStblCOLGROUP(me.ensureText());
    return 0;
}

int startTR(HTMLHandler &me, const ElementArgs &args, int &)
{
    // Links and emphasis are closed before the break, so their closing codes land on the old line
    // and not in the new row.
    closeInline(me);
    rowBreak(me);
    if (inPre(me)) {
        me.idAnchor(args);
        me.text_since_block = false;
        return 0;
    }
    const HTStyle *top = me.topStyle();
    if (!me.resetBlockAlignment()) {
        if (me.inList())
            me.setTopAlignment(HT_LEFT);
        else if (me.inDivision())
            me.setTopAlignment(me.default_alignment);
        else if (top->style_number == ST_Normal || top->style_number == ST_Preformatted)
            me.setTopAlignment(HT_LEFT);
        else
            me.setTopAlignment(me.default_alignment);
    }
    int rowAlignment = -1;
    auto align = args.get(HTML_TR_ALIGN);
    // Read before text_since_block is cleared below. In a list with no text since the block began,
    // center and right are ignored and the row's alignment stays -1.
    bool restricted = me.inList() && !me.text_since_block;
    if (align && equalsNoCase(*align, "center") && !restricted) {
        me.setTopAlignment(HTML_tableCentringOff() ? HT_LEFT : HT_CENTER);
        rowAlignment = HT_CENTER;
    } else if (align && equalsNoCase(*align, "right") && !restricted) {
        me.setTopAlignment(HT_RIGHT);
        rowAlignment = HT_RIGHT;
    } else if (align && (equalsNoCase(*align, "left") || equalsNoCase(*align, "justify"))) {
        me.setTopAlignment(HT_LEFT);
        rowAlignment = HT_LEFT;
    }
    me.idAnchor(args);
    me.text_since_block = false;
    startStblTR(me.text, rowAlignment);
    return 0;
}

int endTR(HTMLHandler &me, int, HeapString *)
{
    // The row ends in the text model before the line does, so the break is not part of its last
    // cell.
    endStblTR(me.ensureText());
    rowBreak(me);
    return 0;
}

int startTD(HTMLHandler &me, const ElementArgs &args, int &)
{
    closeInline(me);
    me.idAnchor(args);
    // This blank parts the cell from the text before it and is written before the cell starts. It
    // relies on closeInline having applied the pending style, as putNormal drops blanks until
    // then.
    me.put_character(' ');
    startStblTD(me.ensureText(), spanOf(args.get(HTML_TD_COLSPAN)), spanOf(args.get(HTML_TD_ROWSPAN)),
                HTML_alignment_of(args.get(HTML_TD_ALIGN)), args.element == HTML_TH);
    me.in_word = false;
    return 0;
}

int endTD(HTMLHandler &me, int, HeapString *)
{
    endStblTD(me.ensureText());
    return 0;
}

// COL has no content and so no end handler. The row groups report only their start to the text
// model.
constexpr ElementCase tableCases[] = {
    {HTML_TABLE, startTABLE, endTABLE},
    {HTML_CAPTION, startCAPTION, endCAPTION},
    {HTML_THEAD, startRowGroup, HTML_keep_style},
    {HTML_TBODY, startRowGroup, HTML_keep_style},
    {HTML_TFOOT, startRowGroup, HTML_keep_style},
    {HTML_COL, startCOL, nullptr},
    {HTML_COLGROUP, startCOL, endCOLGROUP},
    {HTML_TR, startTR, endTR},
    {HTML_TD, startTD, endTD},
    {HTML_TH, startTD, endTD},
};

} // namespace

ElementCases HTML_tableCases() { return tableCases; }
