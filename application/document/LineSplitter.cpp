// Line splitting: the last line is finished at a break point, the rest carried to a new last line, and the finished
// line aligned, justified and stored in the pool. Paragraph spacing and the end of a document are built on it.
#include "application/document/Host.h"
#include "application/document/LineText.h"
#include "application/document/Settings.h"
#include "base/Trace.h"
#include "library/access/HTAccess.h"
#include "library/markup/HTStyle.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

int rightIndent(const HText *text) { return text->style ? text->style->right_indent : 0; }
int alignmentOf(const HText *text) { return text->style ? text->style->alignment : int16_t{HT_LEFT}; }

/// A style that keeps its blanks: no wrapping, no free format, no spacing around it.
bool preformattedStyle(const HText *text)
{
    const HTStyle *style = text->style;
    return !style || (!style->word_wrap && !style->free_format && style->space_before == 0 && style->space_after == 0);
}

bool isSkippedAtBreak(unsigned char c) { return c == ' ' || c == LY_NBSP || c == LY_SOFT_HYPHEN_CHAR; }

void nbspToBlanks(HTLine *line)
{
    // Most lines hold none, and the search for one is much quicker than the replacing walk.
    if (std::memchr(line->data, LY_NBSP, line->size))
        std::replace(line->data, line->data + line->size, static_cast<char>(LY_NBSP), ' ');
}

/// The columns the finished line shows: markers take none, a soft hyphen at the end one.
int shownWidth(const HText *text, const HTLine *line)
{
    int width = displayedColumns(line->text(), measureOf(text));
    if (endsInSoftHyphen(line))
        ++width;
    return width;
}

/// Moves the mark 8 of a continued line in front of the emphasis that was carried onto it.
void markFirst(HTLine *line)
{
    auto isStart = [](char c) { return c == LY_UNDERLINE_ON || c == LY_BOLD_ON; };
    char *d = line->data;
    if (line->size < 2 || !isStart(d[0]))
        return;
    for (int at : {1, 2}) {
        if (line->size > at && d[at] == LY_SOFT_NEWLINE && std::all_of(d, d + at, isStart)) {
            std::memmove(d + 1, d, at);
            d[0] = LY_SOFT_NEWLINE;
            return;
        }
    }
}

/// Whether `data` holds a mark that starts or ends underlining or bold, looking a word at a time.
bool hasEmphasisMark(std::string_view data)
{
    size_t i = 0;
    for (; i + 8 <= data.size(); i += 8)
        if (wordHasByteBetween(wordAt(data.data() + i), LY_UNDERLINE_ON - 1, LY_BOLD_OFF + 1))
            return true;
    return std::any_of(data.begin() + static_cast<std::ptrdiff_t>(i), data.end(),
                       [](char c) { return byteOf(c) >= LY_UNDERLINE_ON && byteOf(c) <= LY_BOLD_OFF; });
}

/// Which emphasis is open at `split`: the last start seen before its end, scanning back.
void carriedEmphasis(LineBuilder &builder, const HTLine *line, unsigned split)
{
    builder.underline_on = builder.bold_on = false;
    if (!hasEmphasisMark(std::string_view(line->data, split)))
        return;
    bool underline_seen = false, bold_seen = false;
    for (unsigned i = split; i-- > 0;) {
        char c = line->data[i];
        if (!underline_seen && (c == LY_UNDERLINE_ON || c == LY_UNDERLINE_OFF)) {
            underline_seen = true;
            builder.underline_on = c == LY_UNDERLINE_ON;
        } else if (!bold_seen && (c == LY_BOLD_ON || c == LY_BOLD_OFF)) {
            bold_seen = true;
            builder.bold_on = c == LY_BOLD_ON;
        }
    }
    if (setting::ZBDumpMode && setting::substitute_underscores)
        builder.underline_on = false;
}

/// Moves the style changes at or after the new end of the finished line to the new line, and closes on the
/// finished line and reopens on the new one every style still open.
void carryStyles(HTLine *finished, HTLine *next, int end_column, int moved_from_column)
{
    StyleChange kept[MAX_STYLES_ON_LINE];
    int nkept = 0;
    std::vector<StyleChange> open;
    for (int i = 0; i < finished->numstyles; ++i) {
        StyleChange change = finished->styles()[i];
        if (change.column >= end_column) {
            if (next->numstyles < MAX_STYLES_ON_LINE) {
                change.column = static_cast<uint16_t>(std::max(0, change.column - moved_from_column));
                next->styles()[next->numstyles++] = change;
            } else {
                ZB_TRACE("BUG: style overflow before split_line.\n");
            }
            continue;
        }
        kept[nkept++] = change;
        if (change.start) {
            open.push_back(change);
        } else if (!open.empty() && open.back().style == change.style) {
            open.pop_back();
        } else {
            ZB_TRACE("BUG: styles improperly nested.\n");
        }
    }
    // Styles still open at the end: an end here and a start at the new line's beginning.
    std::vector<StyleChange> reopened;
    for (auto it = open.rbegin(); it != open.rend(); ++it) {
        if (nkept > 0 && kept[nkept - 1].start && kept[nkept - 1].style == it->style &&
            kept[nkept - 1].column == end_column) {
            --nkept;
        } else if (nkept < MAX_STYLES_ON_LINE) {
            kept[nkept++] = {static_cast<uint16_t>(end_column), false, it->style};
        } else {
            ZB_TRACE("BUG: style overflow before split_line.\n");
        }
        reopened.insert(reopened.begin(), {0, true, it->style});
    }
    int room = MAX_STYLES_ON_LINE - next->numstyles;
    if (static_cast<int>(reopened.size()) > room) {
        ZB_TRACE("BUG: style overflow after split_line.\n");
        reopened.resize(std::max(room, 0));
    }
    std::memmove(next->styles() + reopened.size(), next->styles(), next->numstyles * sizeof(StyleChange));
    std::copy(reopened.begin(), reopened.end(), next->styles());
    next->numstyles = static_cast<uint16_t>(next->numstyles + reopened.size());
    std::copy(kept, kept + nkept, finished->styles());
    finished->numstyles = static_cast<uint16_t>(nkept);
}

/// A pool copy of a line with its style changes. A finished line never grows in place.
HTLine *storeLine(HText *text, const HTLine *line)
{
    HTLine *stored = HText_newLine(text, *line, line->size + 1u);
    std::memcpy(stored->data, line->data, line->size);
    stored->data[line->size] = '\0';
    return stored;
}

struct SplitGeometry {
    int split = 0;   ///< where the line was cut
    int skipped = 0; ///< bytes dropped after the cut
    int end = 0;     ///< the finished line's size after trimming
    int trimmed = 0; ///< trailing blanks removed
    int carried = 0; ///< emphasis markers put in front of the new line
};

/// Anchors of the finished line whose text went to the new line follow it.
void moveAnchors(HText *text, int line_number, const SplitGeometry &g)
{
    TextAnchor *a = text->last_anchor_before_split ? text->last_anchor_before_split : text->first_anchor;
    bool moved_one = false;
    for (; a; a = a->next) {
        if (a->line_num > line_number)
            break;
        text->last_anchor_before_split = a;
        if (a->line_num < line_number)
            continue;
        int S = a->column, X = a->extent;
        if (S >= g.split || (S >= g.end && X != 0)) {
            int first_moved = g.split + g.skipped;
            if (S < first_moved) {
                a->extent = static_cast<int16_t>(std::max(0, X - (first_moved - S)));
                a->column = static_cast<int16_t>(g.carried);
            } else {
                a->column = static_cast<int16_t>(g.carried + S - first_moved);
            }
            ++a->line_num;
            moved_one = true;
        } else if (S >= g.end && X == 0 && ((a->number && !a->show_anchor) || moved_one)) {
            // An empty anchor after one that moved goes with it, so that anchors stay in the order of their lines.
            a->column = static_cast<int16_t>(g.carried);
            a->extent = 0;
            ++a->line_num;
            moved_one = true;
        } else if (S < g.end && S + X > g.end) {
            if (S + X > g.split + g.skipped)
                a->extent = static_cast<int16_t>(std::min(g.carried + X - g.skipped - g.trimmed, int{INT16_MAX}));
            else
                a->extent = static_cast<int16_t>(g.end - S);
        }
    }
}

/// Spreads the spare columns over the gaps between the words of the line; the rebuilt line, or null.
HTLine *justifyLine(HText *text, HTLine *line, int line_number, int spare)
{
    Measure how = measureOf(text);
    std::string_view data = line->text();
    std::vector<int> starts; // columns where a word begins after a gap
    int column = columnOfByte(data, std::min<size_t>(text->builder.justify_start, data.size()), how);
    bool in_gap = false, seen_word = false;
    for (size_t i = text->builder.justify_start; i < data.size();) {
        size_t next = i + 1;
        while (how.utf8 && next < data.size() && isUtf8Continuation(byteOf(data[next])))
            ++next;
        if (data[i] == ' ') {
            in_gap = seen_word;
        } else {
            if (in_gap)
                starts.push_back(column);
            in_gap = false;
            seen_word = true;
        }
        column += displayedColumns(data.substr(i, next - i), how);
        i = next;
    }
    int gaps = static_cast<int>(starts.size());
    if (gaps == 0)
        return nullptr;
    std::vector<int> moved(gaps);
    int added = 0;
    for (int k = 0; k < gaps; ++k) {
        added += spare / gaps + (k < spare % gaps ? 1 : 0);
        moved[k] = starts[k] + added;
    }
    return HText_insertBlanks(line, line_number, text, &text->builder.justify_anchor_cursor, gaps, starts.data(),
                              moved.data());
}

/// The bytes of `data` that take no column.
int hiddenBytes(std::string_view data, Measure how)
{
    return static_cast<int>(data.size()) - displayedColumns(data, how);
}

} // namespace

namespace {

/// A split past the end of the line is taken back to its end, or to its last blank when the line is overlong.
unsigned checkedSplit(const HTLine *line, unsigned split)
{
    if (split <= line->size)
        return split;
    ZB_TRACE("*** split_line: split==%u greater than last_line->size==%d !\n", split, line->size);
    if (split <= MAX_LINE)
        return line->size;
    const char *blank = static_cast<const char *>(memrchr(line->data, ' ', line->size));
    split = blank && blank - line->data >= 2 ? static_cast<unsigned>(blank - line->data) : line->size;
    ZB_TRACE("                split adjusted to %u.\n", split);
    return split;
}

/// Moves the text after the split to the new line, without the blanks at the break, and cuts the line there.
void moveTail(HText *text, HTLine *line, HTLine *next, SplitGeometry &g, bool keep_blanks)
{
    int from = g.split;
    if (!keep_blanks)
        while (from < line->size && isSkippedAtBreak(byteOf(line->data[from])))
            ++from;
    g.skipped = from - g.split;
    std::string_view moved(line->data + from, line->size - from);
    std::memcpy(next->data + next->size, moved.data(), moved.size());
    next->size = static_cast<uint16_t>(next->size + moved.size());
    next->data[next->size] = '\0';
    if (!moved.empty()) {
        text->builder.marker_count += hiddenBytes(moved, {.utf8 = text->T.output_utf8, .soft_newline = true});
        text->builder.utf8_extra_count += static_cast<int>(std::count_if(moved.begin(), moved.end(), [text](char c) {
            return text->T.output_utf8 && isUtf8Continuation(byteOf(c));
        }));
        size_t hyphen = moved.rfind(static_cast<char>(LY_SOFT_HYPHEN_CHAR));
        if (hyphen != std::string_view::npos)
            text->permissible_split = static_cast<int>(g.carried + hyphen + 1);
    }
    line->size = static_cast<uint16_t>(g.split);
    line->data[line->size] = '\0';
}

/// Sets the finished line's offset by its indent and alignment; returns the columns left over on it.
int alignFinishedLine(HText *text, HTLine *finished, int line_number, int indent)
{
    int spare = 0;
    int alignment = alignmentOf(text);
    int width = 0;
    if (text->builder.justify_this_line || alignment == HT_RIGHT || alignment == HT_CENTER || text->stbl) {
        width = shownWidth(text, finished);
        spare = std::max(0, widthLimit(text) - rightIndent(text) - indent - width);
        int offset = indent + finished->offset;
        if (alignment == HT_RIGHT)
            offset += spare;
        else if (alignment == HT_CENTER)
            offset += spare / 2;
        finished->offset = static_cast<uint16_t>(std::max(0, offset));
    } else {
        finished->offset = static_cast<uint16_t>(std::max(0, indent + finished->offset));
    }
    if (text->stbl)
        tableLineFinished(text, line_number, finished->offset, width);
    return spare;
}

/// Justifies the finished line when it asked for it and the gap is small enough, and turns the no-break spaces
/// that held words together back into blanks.
void justifyFinishedLine(HText *text, HTLine *finished, HTLine *next, int line_number, int spare, int indent)
{
    int percent = setting::justify_max_void_percent;
    bool asked = text->builder.justify_this_line && spare > 0 && !text->stbl && percent > 0 && percent <= 100;
    int room = asked ? ZBcols() - (ZBShowScrollbar ? 1 : 0) - rightIndent(text) - indent +
                           hiddenBytes(finished->text(), measureOf(text))
                     : 0;
    if (asked && room > 0 && percent >= spare * 100 / room) {
        if (HTLine *justified = justifyLine(text, finished, line_number, spare)) {
            replaceLine(text, line_number, justified);
            finished = justified;
        }
        nbspToBlanks(finished);
    } else if (mayJustify(text)) {
        if (next->size > 0 && !text->stbl)
            ZB_TRACE("BUG: justification: shouldn't happen - new line is not empty!\n\t'%.*s'\n", next->size,
                     next->data);
        nbspToBlanks(finished);
    } else {
        nbspToBlanks(finished);
        if (text->builder.appended_since_split)
            nbspToBlanks(next);
    }
    text->justification.can_justify_this_line = true;
    text->builder.justify_start = 0;
    text->builder.justify_this_line = false;
    text->builder.appended_since_split = false;
}

} // namespace

void split_line(HText *text, unsigned split)
{
    int indent = currentIndent(text);
    HTLine *line = text->lines.back();
    text->builder.marker_count = 0;
    text->builder.utf8_extra_count = 0;
    HTLineBuffer &other = text->line_buffers[1 - text->current_buffer];
    HTLine *next = other.reset();
    text->last_char = ' ';

    markFirst(line);
    split = checkedSplit(line, split);
    text->current_buffer = 1 - text->current_buffer;
    text->lines.push_back(next);
    ++text->Lines;
    text->permissible_split = 0;

    SplitGeometry g;
    g.split = split ? static_cast<int>(split) : line->size;
    if (split > 0) {
        carriedEmphasis(text->builder, line, split);
        if (text->builder.underline_on)
            next->data[next->size++] = LY_UNDERLINE_ON;
        if (text->builder.bold_on)
            next->data[next->size++] = LY_BOLD_ON;
        g.carried = next->size;
        text->builder.marker_count = g.carried;
    } else {
        text->builder.underline_on = text->builder.bold_on = false;
    }

    bool keep_blanks = !text->first_anchor && alignmentOf(text) == HT_LEFT && g.carried == 0 && preformattedStyle(text);
    moveTail(text, line, next, g, keep_blanks);
    // Columns are counted only for the style changes of a line that has some: most have none.
    int split_column = line->numstyles > 0 ? columnOfByte(line->text(), g.split, measureOf(text)) : 0;

    // Trailing blanks go, except where blanks are the text itself.
    bool plain_pre = g.skipped == 0 && keep_blanks &&
                     std::none_of(line->data, line->data + line->size, [](char c) { return isMarkerByte(byteOf(c)); });
    if (!(text->source && setting::prettysrc) && !plain_pre)
        while (line->size > 0 && (line->data[line->size - 1] == ' ' || line->data[line->size - 1] == LY_NBSP))
            line->data[--line->size] = '\0', ++g.trimmed;
    g.end = line->size;

    if (line->numstyles > 0)
        carryStyles(line, next, columnOfByte(line->text(), line->size, measureOf(text)), split_column + g.skipped);

    HTLine *finished = storeLine(text, line);
    int line_number = text->Lines - 1;
    replaceLine(text, line_number, finished);
    int spare = alignFinishedLine(text, finished, line_number, indent);
    text->in_line_1 = false;
    if (split > 0)
        moveAnchors(text, line_number, g);
    justifyFinishedLine(text, finished, next, line_number, spare, indent);
}

void HText_resetJustification(HText *text)
{
    text->justification.justify_wait_depth =
        (!setting::justify || (setting::prettysrc && text->output_source)) ? 30002 : -1;
    text->justification.can_justify_here = text->justification.can_justify_this_line = true;
    text->justification.in_DT = text->justification.form_in_htext = false;
    text->builder.justify_this_line = false;
    text->builder.justify_start = 0;
    text->builder.appended_since_split = false;
    text->builder.justify_anchor_cursor = nullptr;
}

void HText_ensureBlankLines(HText *text, int n)
{
    if (!text)
        return;
    auto hasContent = [](const HTLine *line) {
        return std::any_of(line->data, line->data + line->size, [](char ch) {
            auto c = byteOf(ch);
            return !isMarkerByte(c) && !isUtf8Continuation(c);
        });
    };
    int splits = 0;
    if (hasContent(text->lines.back())) {
        splits = n + 1;
    } else if (text->Lines == 0) {
        splits = (setting::no_title || n == 1) ? 0 : n;
    } else {
        splits = n;
        for (int i = text->Lines - 1; i >= 0 && splits > 0 && !hasContent(text->lines[i]); --i)
            --splits;
    }
    for (int i = 0; i < splits; ++i)
        split_line(text, 0);
    text->in_line_1 = true;
}

void HText_endParagraph(HText *text)
{
    if (text && text->style)
        HText_ensureBlankLines(text, std::max(text->style->space_before, text->style->space_after));
}

void HText_setStyle(HText *text, const HTStyle *style)
{
    if (!text || !style)
        return;
    int after = text->style ? text->style->space_after : 0;
    ZB_TRACE("GridText: Change to style %s\n", style->styleName());
    HText_ensureBlankLines(text, std::max(after, style->space_before));
    text->style = style;
}

void HText_endAppend(HText *text)
{
    if (!text)
        return;
    ZB_TRACE("GridText: Entering HText_endAppend\n");
    split_line(text, 0);
    if (text->memory_state) {
        // The transfer was stopped for want of memory: the page is cut short, whatever the load says.
        HTLoad_outcome.loadIncomplete = true;
        finishOpenTable(text, true);
        ZBSimulatedSuspend(0);
        text->memory_state = 0;
    } else {
        finishOpenTable(text, false);
    }
    if (setting::trim_blank_lines) {
        // A line that an anchor stands on stays, so that every anchor keeps a line.
        int anchored = -1;
        for (const TextAnchor *a = text->first_anchor; a; a = a->next)
            anchored = std::max(anchored, a->line_num);
        while (text->Lines > 0 && text->lines.back()->size == 0 && anchored < text->Lines) {
            ZB_TRACE("GridText: Removing bottom blank line: `%s'\n", text->lines.back()->data);
            text->lines.pop_back();
            --text->Lines;
            ZB_TRACE("GridText: New bottom line: `%s'\n", text->lines.back()->data);
        }
    }
    HText_trimHightext(text, true, -1);
}
