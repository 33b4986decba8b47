// Elements that shape blocks of text: headings, paragraphs and breaks, rules, tab stops, the blocks with a paragraph
// style of their own, divisions, and the preformatted and literal elements.
#include "application/html/HTMLDivisions.h"

#include "application/Settings.h"
#include "application/document/GridText.h"
#include "application/document/Settings.h"
#include "base/Ascii.h"
#include "base/HTString.h"
#include "base/Printf.h"
#include "base/Trace.h"
#include "library/Settings.h"
#include "library/address/HTAnchor.h"
#include "library/host/Host.h"
#include "library/markup/HTStyle.h"

#include <algorithm>
#include <cstdlib>

namespace {

// DD and LH are not among these, so a heading directly inside one takes the ordinary heading route
// in startHeading, even within a list.
bool isListTop(int element)
{
    return element == HTML_DIR || element == HTML_LI || element == HTML_MENU || element == HTML_OL ||
           element == HTML_UL;
}

// The parsing mode is read from the DTD table in use: LH declared as empty marks the lenient one.
bool tagSoup() { return HTML_dtd.tags[HTML_LH].contents == CONTENT_EMPTY; }

// --- Headings ---

int startHeading(HTMLHandler &me, const ElementArgs &args, int &pushed)
{
    // A heading directly in a list is treated like a list header: it gets neither a heading style
    // nor the bold marker.
    if (me.inList() && isListTop(me.topElement())) {
        if (tagSoup()) {
            // Handled as a list header, which that table never pushes.
            pushed = HTML_LH;
        } else {
            // The list element itself is reported as pushed, with the style already on the stack,
            // so the heading keeps the look of its list.
            pushed = me.topElement();
            me.changeStyle(me.sp->style, false);
        }
        me.applyPendingStyle();
        // Only a heading that follows other text starts a new paragraph; one that opens the list
        // item stays on the item's first line.
        if (me.text_since_block || me.in_word) {
            HText_endParagraph(me.text);
            me.put_character(static_cast<char>(LY_NBSP));
            me.rememberSpace();
            me.in_word = false;
            me.text_since_block = false;
        }
        me.idAnchor(args);
        return 0;
    }
    const HTStyle *style = HTML_element_style(args.element);
    // ALIGN goes before the alignment of the division. An unknown ALIGN value keeps the element's
    // own style and does not fall back to the division.
    if (auto align = args.get(HTML_H_ALIGN)) {
        if (equalsNoCase(*align, "center"))
            style = HTML_element_style(HTML_HCENTER);
        else if (equalsNoCase(*align, "right"))
            style = HTML_element_style(HTML_HRIGHT);
        else if (equalsNoCase(*align, "left") || equalsNoCase(*align, "justify"))
            style = HTML_element_style(HTML_HLEFT);
    } else if (me.inDivision()) {
        switch (me.division_alignments[me.division_level]) {
        case HT_CENTER: style = HTML_element_style(HTML_HCENTER); break;
        case HT_LEFT: style = HTML_element_style(HTML_HLEFT); break;
        case HT_RIGHT: style = HTML_element_style(HTML_HRIGHT); break;
        default: style = me.new_style; break;
        }
    }
    me.changeStyle(style, true);
    me.idAnchor(args);
    // Bold is left alone inside a bold anchor, where it is already on. in_bold_heading keeps the
    // marker from being written twice and tells endHeading that one has to be closed.
    if ((setting::bold_headers || (args.element == HTML_H1 && setting::bold_h1)) && !me.link.inBoldA &&
        !me.in_bold_heading) {
        HText_addChar(me.text, LY_BOLD_ON);
        me.in_bold_heading = true;
    }
    return 0;
}

int endHeading(HTMLHandler &me, int, HeapString *)
{
    // Done before restoreStyle, while the heading's style can still be asked for its alignment; an
    // open division overrides that.
    if (me.inDivision())
        me.setTopAlignment(me.division_alignments[me.division_level]);
    else
        me.setTopAlignment(HTML_heading_alignment(me.topStyle()));
    me.restoreStyle(true);
    // The marker is held back while a bold anchor is open, as it would end the anchor's bold too.
    // The flag is cleared in either case.
    if (me.in_bold_heading && !me.link.inBoldA)
        HText_addChar(me.text, LY_BOLD_OFF);
    me.in_bold_heading = false;
    if (me.inList())
        HText_clearParagraphStart(me.text);
    // An underline that is still open in the markup but was switched off is turned on again for
    // the text after the heading.
    if (me.underline_level > 0 && !me.in_underline) {
        HText_addChar(me.text, LY_UNDERLINE_ON);
        me.in_underline = true;
    }
    return 0;
}

// --- Paragraphs and breaks ---

int startP(HTMLHandler &me, const ElementArgs &args, int &)
{
    me.setParagraphAlignment(&args, HTML_P_ALIGN, true);
    me.idAnchor(args);
    return 0;
}

// Shares setParagraphAlignment with startP. An end tag has no attributes, hence null and -1, and
// the last argument tells the two apart.
int endP(HTMLHandler &me, int, HeapString *)
{
    me.setParagraphAlignment(nullptr, -1, false);
    return 0;
}

int startBR(HTMLHandler &me, const ElementArgs &args, int &)
{
    me.applyPendingStyle();
    me.idAnchor(args);
    // Take three breaks in a row after a line of text. With collapsing, the first ends the line
    // and the others are skipped, as the last line is then blank. Otherwise the second adds a
    // blank line, and with trim_blank_lines the third is skipped because two blank lines already
    // stand there.
    bool lastBlank = HText_lastLineBlank(me.text, false);
    bool skip = setting::collapse_br_tags
                    ? lastBlank
                    : setting::trim_blank_lines && lastBlank && HText_prevLineBlank(me.text, false);
    if (!skip)
        me.lineBreak();
    // Reset even when the break was skipped, since the position is at the start of a line either
    // way.
    me.in_word = false;
    me.text_since_block = false;
    return 0;
}

// Writes no character: the text model is only told that the line may be split here.
int startWBR(HTMLHandler &me, const ElementArgs &args, int &)
{
    me.applyPendingStyle();
    me.idAnchor(args);
    HText_markSplitPoint(me.text);
    return 0;
}

int startHY(HTMLHandler &me, const ElementArgs &args, int &)
{
    me.applyPendingStyle();
    me.idAnchor(args);
    HText_addChar(me.text, LY_SOFT_HYPHEN_CHAR);
    return 0;
}

// --- Rules ---

/// Columns of a rule: the room of the style, or a percentage of it, at least one.
int ruleWidth(const HTMLHandler &me, std::optional<std::string_view> width)
{
    // With 80 columns, no scrollbar and indents of 3 and 3 the room is 74: a WIDTH of "50%" gives
    // 37 columns, no WIDTH gives 69.
    int room = ZBcols() - (ZBShowScrollbar ? 1 : 0);
    if (me.new_style)
        room -= me.new_style->left_indent + me.new_style->right_indent;
    // A width without a percent sign, and one outside 1 to 100 such as "150%", falls through to
    // the default. strtol needs a terminated string, which the view does not promise, hence the
    // copy.
    if (width && !width->empty() && isAsciiDigit(width->front()) && width->back() == '%') {
        long percent = std::strtol(std::string(*width).c_str(), nullptr, 10);
        if (percent >= 1 && percent <= 100)
            return std::max(1, static_cast<int>(room * percent / 100));
    }
    return std::max(1, room - 5);
}

int startHR(HTMLHandler &me, const ElementArgs &args, int &)
{
    me.applyPendingStyle();
    // Text on the current line is ended first. If two blank lines already stand there, one is
    // dropped, so that the rule does not sit below a double gap.
    if (!HText_lastLineBlank(me.text, false))
        me.lineBreak();
    else if (HText_prevLineBlank(me.text, false))
        HText_dropPrevLine(me.text);
    me.in_word = false;
    me.text_since_block = false;
    me.idAnchor(args);
    auto align = args.get(HTML_HR_ALIGN);
    // A rule is centred unless ALIGN says left or right.
    me.setTopAlignment(align && equalsNoCase(*align, "right")  ? HT_RIGHT
                       : align && equalsNoCase(*align, "left") ? HT_LEFT
                                                               : HT_CENTER);
    int width = ruleWidth(me, args.get(HTML_HR_WIDTH));
    me.put_string(std::string(width, '_'));
    HText_addChar(me.text, '\r');
    me.in_word = false;
    me.text_since_block = false;
    // The rule's alignment may be undone only now that the rule is written. Inside a list the
    // style's own alignment is restored, even if a division is open.
    if (me.inList() || !me.inDivision())
        me.setTopAlignment(HTML_heading_alignment(me.sp->style));
    else
        me.setTopAlignment(me.division_alignments[me.division_level]);
    // In a list or an ADDRESS a line end takes the place of a paragraph end, so the block goes on
    // after the rule.
    if (me.inList() || me.topElement() == HTML_ADDRESS) {
        me.rememberSpace();
        HText_addChar(me.text, '\r');
    } else {
        HText_endParagraph(me.text);
    }
    return 0;
}

// --- Tab stops ---

int startTAB(HTMLHandler &me, const ElementArgs &args, int &)
{
    bool any = false;
    for (int i = 0; i < HTML_TAB_ATTRIBUTES; ++i)
        any = any || args.has(i);
    if (!any) {
        ZB_TRACE("HTML: TAB tag has no attributes.  Ignored.\n");
        return 0;
    }
    // ensureText has to come first, as me.text is dereferenced just below without a test.
    cancelStbl(me.ensureText());
    me.applyPendingStyle();
    // Stretching the spaces of this line would move the text off the column that the tab is about
    // to reach.
    me.text->justification.can_justify_here = false;
    auto align = args.get(HTML_TAB_ALIGN);
    bool hasTo = args.has(HTML_TAB_TO);
    auto indent = args.get(HTML_TAB_INDENT);
    bool numericIndent = indent && !indent->empty() && isAsciiDigit(indent->front());
    // ALIGN must be "left" if given, and needs TO or INDENT to say where to go; otherwise a plain
    // space stands in for the tab.
    if ((align && !equalsNoCase(*align, "left")) || (align && !hasTo && !args.has(HTML_TAB_INDENT))) {
        ZB_TRACE("HTML: ALIGN not 'left'.  Using space instead of TAB.\n");
        // Columns counted from the left margin only hold in left-aligned text.
        me.put_character(' ');
    } else if (!me.resetBlockAlignment() && me.default_alignment != HT_LEFT) {
        ZB_TRACE("HTML: Not HT_LEFT.  Using space instead of TAB.\n");
        me.put_character(' ');
    } else if (hasTo || numericIndent) {
        std::optional<int> target;
        // TO wins over INDENT when both are given.
        if (hasTo) {
            // TO written without a value names no stop.
            std::string name = me.translated(args.get(HTML_TAB_TO).value_or(""), args.tag_charset);
            if (!name.empty())
                target = HText_tabColumn(me.text, name);
        } else {
            long n = std::strtol(std::string(*indent).c_str(), nullptr, 10);
            // INDENT="7" and INDENT="8" both give column 4. The cap is applied before the addition
            // and the cast, so a huge number cannot overflow either.
            target = static_cast<int>((std::min<long>(n, 100000) + 1) / 2); // half of it, rounded up
        }
        int column = HText_currentColumn(me.text);
        // The tab can only move right and within the line: from column 10 to stop 16 it writes six
        // spaces, to stop 10 none, and to stop 8 it becomes a single space.
        if (!target || column > *target || *target > HText_maxColumn(me.text)) {
            ZB_TRACE("HTML: Column out of bounds.  Using space instead of TAB.\n");
            me.put_character(' ');
        } else {
            for (int i = column; i < *target; ++i)
                HText_addChar(me.text, ' ');
            me.rememberSpace();
        }
    }
    me.in_word = false;
    // Handled after the move, so the name belongs to the place the tab has reached. A later TAB
    // with that name in TO looks it up through HText_tabColumn.
    if (auto id = args.get(HTML_TAB_ID)) {
        std::string name = me.translated(*id, args.tag_charset);
        if (!name.empty())
            HText_setTabID(me.text, name);
    }
    return 0;
}

// --- Blocks with a style of their own ---

void toolbarLink(HTMLHandler &me)
{
    HText *text = me.ensureText();
    // One toolbar per text, and only if the banner starts in the upper half of the first screen:
    // with 24 display lines, while the text has fewer than 12.
    if (HText_hasToolbar(text) || HText_lineCount(text) >= ZBDisplayLines() / 2)
        return;
    HTChildAnchor *child = HTAnchor_findChildAndLink(me.node_anchor, "ZorbelPseudoToolbar", "", nullptr);
    HText_beginAnchor(text, me.in_underline, child);
    // The anchor is closed at once and so encloses no text; it merely marks the spot.
    HText_endAnchor(text, 0);
    HText_setToolbar(text);
}

// One start handler for all blocks with a style of their own: it changes the style, then adds what
// a few of them need, a toolbar for banners and a label for notes and footnotes.
int startStyledBlock(HTMLHandler &me, const ElementArgs &args, int &)
{
    int element = args.element;
    // Inside a list an ADDRESS becomes just another paragraph, which keeps the style of the list.
    if (element == HTML_ADDRESS && me.inList()) {
        me.setParagraphAlignment(&args, -1, true);
        me.idAnchor(args);
        return 0;
    }
    int slot = element == HTML_MARQUEE ? HTML_BANNER : element;
    me.changeStyle(HTML_element_style(slot), true);
    // Holds when a block opens directly inside one of its own kind. The style is then the same as
    // outside, so the gap is asked for explicitly.
    if (me.topElement() == element)
        me.ensureBlankLine();
    if (element == HTML_BANNER || element == HTML_MARQUEE)
        toolbarLink(me);
    me.idAnchor(args);
    if (element == HTML_FN || element == HTML_NOTE) {
        std::string label = "FOOTNOTE:";
        if (element == HTML_NOTE) {
            // CLASS is looked at first and ROLE only if there is no CLASS, so another CLASS hides
            // a ROLE of "caution". CLASS="warning" gives "WARNING:".
            auto role = args.get(HTML_NOTE_CLASS);
            if (!role)
                role = args.get(HTML_NOTE_ROLE);
            label = "NOTE:";
            if (role && (equalsNoCase(*role, "caution") || equalsNoCase(*role, "warning"))) {
                label.assign(*role);
                for (char &c : label)
                    c = ZBToUpper(c);
                label += ':';
            }
        }
        me.bracketedLabel(label);
        me.put_character(' ');
        // Set after the label and its space, so that justification begins with the text of the
        // note and leaves the label as it is.
        HText_setJustifyStart(me.text);
        me.block_just_opened = true;
        // The label does not count as text of the block, so the note still passes for one without
        // text.
        me.text_since_block = false;
    }
    return 0;
}

int endStyledBlock(HTMLHandler &me, int element, HeapString *)
{
    me.restoreStyle(true);
    if (me.topElement() == element)
        me.ensureBlankLine();
    if (me.inList())
        HText_clearParagraphStart(me.text);
    if (element == HTML_FN || element == HTML_NOTE)
        me.block_just_opened = false;
    return 0;
}

// The start and end handlers must pass the same flag, in_credit, because the shared routines keep
// the state of the block in it.
int startCREDIT(HTMLHandler &me, const ElementArgs &args, int &)
{
    HTML_start_labelled_block(me, args, "CREDIT:", me.in_credit);
    return 0;
}

int endCREDIT(HTMLHandler &me, int, HeapString *)
{
    HTML_end_labelled_block(me, me.in_credit);
    return 0;
}

// --- Divisions ---

int startCENTER(HTMLHandler &me, const ElementArgs &args, int &)
{
    HTML_open_division(me, HT_CENTER, HTML_DCENTER);
    me.idAnchor(args);
    return 0;
}

int startDIV(HTMLHandler &me, const ElementArgs &args, int &)
{
    auto align = args.get(HTML_DIV_ALIGN);
    // Inside a list only "center" and "right" open a division of their own; "left" or "justify"
    // there goes to the last branch.
    bool listAlign = align && (equalsNoCase(*align, "center") || equalsNoCase(*align, "right"));
    if (align && (!me.inList() || listAlign)) {
        int alignment = HTML_alignment_of(align);
        if (alignment == HT_CENTER)
            HTML_open_division(me, HT_CENTER, HTML_DCENTER);
        else if (alignment == HT_RIGHT)
            HTML_open_division(me, HT_RIGHT, HTML_DRIGHT);
        else
            HTML_open_division(me, HT_LEFT, HTML_DLEFT);
    } else if (!me.inList()) {
        // A DIV without ALIGN outside a list is set to the left; it does not take over the
        // alignment of an enclosing division.
        HTML_open_division(me, HT_LEFT, HTML_DLEFT);
    } else {
        // Raising the level stops at MAX_DIVISIONS - 2, which keeps the index inside the array.
        // DIVs nested deeper share the last slot reached.
        if (me.division_level < MAX_DIVISIONS - 2)
            ++me.division_level;
        if (me.division_level < 0)
            me.division_level = 0;
        // Alignment starts from the left in the outermost division, directly inside a list
        // element, or when ALIGN is given; in other cases the current default carries on.
        int top = me.topElement();
        if (me.division_level == 0 || top == HTML_DD || top == HTML_DIR || top == HTML_LH || top == HTML_LI ||
            top == HTML_MENU || top == HTML_OL || top == HTML_UL || align)
            me.default_alignment = HT_LEFT;
        me.setParagraphAlignment(&args, HTML_DIV_ALIGN, true);
        // Stored after setParagraphAlignment, which may still change the default. Headings and
        // rules in this division read the slot to restore their alignment.
        me.division_alignments[me.division_level] = static_cast<short>(me.default_alignment);
    }
    me.idAnchor(args);
    return 0;
}

// Serves CENTER and DIV alike: both use the same stack of divisions, and the innermost is closed
// without regard to which element ended.
int endDivision(HTMLHandler &me, int, HeapString *)
{
    HTML_close_division(me);
    return 0;
}

// --- Preformatted and literal text ---

int startLiteral(HTMLHandler &me, const ElementArgs &args, int &)
{
    if (args.element == HTML_PRE)
        me.pre_started = false;
    me.changeStyle(HTML_element_style(args.element), true);
    me.idAnchor(args);
    // When a comment end is set, the running text is being written inside a comment. Ending it
    // here puts the literal text outside, and endLiteral starts the comment again.
    if (me.comment_end)
        HText_addString(me.text, me.comment_end);
    return 0;
}

int endLiteral(HTMLHandler &me, int element, HeapString *)
{
    if (element == HTML_PRE) {
        // The line of a PRE is ended before the comment is reopened, so that the comment starts on
        // a line of its own.
        HText_addChar(me.ensureText(), '\n');
        me.pre_started = false;
    }
    if (me.comment_start)
        HText_addString(me.ensureText(), me.comment_start);
    me.restoreStyle(false);
    // In a list the pending style is applied at once rather than with the next text, and the
    // paragraph start is cleared after that.
    if (me.inList()) {
        me.applyPendingStyle();
        HText_clearParagraphStart(me.text);
    }
    return 0;
}

// --- Sections and the document ---

int startSection(HTMLHandler &me, const ElementArgs &args, int &)
{
    me.idAnchor(args);
    // A paragraph is ended only in a text with a toolbar; elsewhere these elements leave nothing
    // but their ID target.
    if (HText_hasToolbar(me.ensureText()))
        HText_endParagraph(me.text);
    return 0;
}

// Only reports what is still open at the end of BODY or HTML; it closes nothing and changes no
// state.
int endDocument(HTMLHandler &me, int element, HeapString *)
{
    if (!(me.link.inA || me.form.inSELECT || me.form.inTEXTAREA) || !me.badHtmlWanted())
        return 0;
    bool select = me.form.inSELECT, textarea = me.form.inTEXTAREA, anchor = me.link.inA;
    const char *format = element == HTML_BODY ? "Bad HTML: %s%s%s%s%s not closed before BODY end tag *****\n"
                                              : "Bad HTML: %s%s%s%s%s not closed before HTML end tag *****\n";
    // The five parts fill the five places of the format, with commas only between names: SELECT
    // and A open gives "SELECT, A", TEXTAREA alone gives "TEXTAREA".
    me.badHtmlMessage(HTSprintf(format, select ? "SELECT" : "", select && (textarea || anchor) ? ", " : "",
                                textarea ? "TEXTAREA" : "", textarea && anchor ? ", " : "", anchor ? "A" : ""));
    return 0;
}

// Where several elements share a handler, it tells them apart by args.element at the start and by
// its element argument at the end, so a new row must suit the tests made in that handler.
constexpr ElementCase blockCases[] = {
    {HTML_H1, startHeading, endHeading},
    {HTML_H2, startHeading, endHeading},
    {HTML_H3, startHeading, endHeading},
    {HTML_H4, startHeading, endHeading},
    {HTML_H5, startHeading, endHeading},
    {HTML_H6, startHeading, endHeading},
    {HTML_P, startP, endP},
    {HTML_BR, startBR, nullptr},
    {HTML_HR, startHR, nullptr},
    {HTML_WBR, startWBR, nullptr},
    {HTML_HY, startHY, nullptr},
    {HTML_SHY, startHY, nullptr},
    {HTML_TAB, startTAB, nullptr},
    {HTML_ADDRESS, startStyledBlock, endStyledBlock},
    {HTML_BLOCKQUOTE, startStyledBlock, endStyledBlock},
    {HTML_BQ, startStyledBlock, endStyledBlock},
    {HTML_BANNER, startStyledBlock, endStyledBlock},
    {HTML_MARQUEE, startStyledBlock, endStyledBlock},
    {HTML_FN, startStyledBlock, endStyledBlock},
    {HTML_NOTE, startStyledBlock, endStyledBlock},
    {HTML_CREDIT, startCREDIT, endCREDIT},
    {HTML_CENTER, startCENTER, endDivision},
    {HTML_DIV, startDIV, endDivision},
    {HTML_PRE, startLiteral, endLiteral},
    {HTML_LISTING, startLiteral, endLiteral},
    {HTML_PLAINTEXT, startLiteral, endLiteral},
    {HTML_XMP, startLiteral, endLiteral},
    {HTML_ARTICLE, startSection, nullptr},
    {HTML_ASIDE, startSection, nullptr},
    {HTML_FOOTER, startSection, nullptr},
    {HTML_HEADER, startSection, nullptr},
    {HTML_MAIN, startSection, nullptr},
    {HTML_NAV, startSection, nullptr},
    {HTML_SECTION, startSection, nullptr},
    {HTML_BODY, startSection, endDocument},
    {HTML_HTML, HTML_no_start, endDocument},
};

} // namespace

ElementCases HTML_blockCases() { return blockCases; }
