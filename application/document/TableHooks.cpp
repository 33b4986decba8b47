// The table elements of a document, turned into calls of the table-layout engine; at the end of a table its lines
// are rebuilt so that the columns line up.
#include "application/document/LineText.h"
#include "application/document/Settings.h"
#include "application/document/TableLayout.h"
#include "base/Trace.h"
#include "library/markup/HTStyle.h"
#include "library/streams/HTPump.h"

#include <algorithm>

namespace {

// Each hook passes its event to the engine table in `text->stbl`, with the current line number and
// the column reached on that line. A negative answer from the engine drops the table, after which
// the hooks find `stbl` null and do nothing, so the text stays as it was written. One table is
// open at a time. At the end of the table the engine's column starts are turned into inserted
// blanks, line by line, and then the rebuilt lines get a common offset.
constexpr int MAX_SPAN = 200;

/// Columns taken by the line being built, markers and the continuation mark not counted.
int displayedPosition(const HText *text)
{
    return displayedColumns(text->lastLine()->text(), {.utf8 = text->T.output_utf8, .soft_newline = false});
}

// Row numbers come through here as well as plain results, so 0 and above count as success.
void failed(HText *text, int result)
{
    if (result < 0)
        cancelStbl(text);
}

/// `first_drawn` and `last_drawn` forget a line that changed, so that a partial redraw shows it again.
void lineChanged(HText *text, int line)
{
    if (text->first_drawn < 0)
        return;
    if (text->first_drawn >= line)
        text->first_drawn = text->last_drawn = -1;
    else if (text->last_drawn >= line)
        text->last_drawn = line - 1;
}

bool hasShownByte(const HText *text, const HTLine *line)
{
    return displayedColumns(line->text(), {.utf8 = text->T.output_utf8, .soft_newline = false}) > 0;
}

// A span above the maximum becomes 1, not the maximum: 500 gives 1. Zero passes through, because
// the engine reads it as "to the end".
int clampSpan(int span, const char *message)
{
    if (span > MAX_SPAN) {
        ZB_TRACE(message, span);
        return 1;
    }
    return span;
}

} // namespace

// Frees only the engine's record of the table. The lines written so far keep their text and
// offsets.
void cancelStbl(HText *text)
{
    if (!text || !text->stbl) {
        ZB_TRACE("cancelStbl: ignored.\n");
        return;
    }
    ZB_TRACE("cancelStbl: ok, will do.\n");
    Stbl_free(text->stbl);
    text->stbl = nullptr;
}

void startStblTABLE(HText *text, int alignment)
{
    if (!text)
        return;
    // A table that starts inside another one ends the layout of the outer one; the outer table's
    // later cells then go unaligned.
    if (text->stbl)
        cancelStbl(text);
    int limit = ZBwideLines() ? WIDE_LINE_WIDTH - 1 : ZBcols() - (ZBShowScrollbar ? 1 : 0);
    text->stbl = Stbl_startTABLE(alignment, limit);
    if (text->stbl) {
        ZB_TRACE("startStblTABLE: started.\n");
        // Remembered so that alignTableLines can start its anchor cursor here instead of at the
        // document's first anchor.
        text->last_anchor_before_stbl = text->last_anchor;
    } else {
        ZB_TRACE("startStblTABLE: failed.\n");
    }
}

void startStblRowGroup(HText *text, int alignment)
{
    if (text && text->stbl)
        failed(text, Stbl_addRowGroup(text->stbl, alignment));
}

void startStblCOL(HText *text, int span, int alignment, bool isgroup)
{
    if (!text || !text->stbl)
        return;
    if (span <= 0)
        span = 1;
    span = clampSpan(span, "*** SPAN=%d is too large, ignored!\n");
    failed(text, Stbl_addColInfo(text->stbl, span, alignment, isgroup));
}

void endStblCOLGROUP(HText *text)
{
    if (text && text->stbl)
        failed(text, Stbl_finishColGroup(text->stbl));
}

// The result is the row's index, and 0 also when there is no table or the engine refused the row,
// so 0 alone does not prove that a row exists.
int startStblTR(HText *text, int alignment)
{
    if (!text || !text->stbl)
        return 0;
    int row = Stbl_addRowToTable(text->stbl, alignment, text->Lines);
    failed(text, row);
    return std::max(row, 0);
}

void endStblTR(HText *) {}

void startStblTD(HText *text, int colspan, int rowspan, int alignment, bool isheader)
{
    if (!text || !text->stbl)
        return;
    // Only a negative value is replaced here. A colspan of 0 must reach the engine, which works
    // out the remaining columns itself.
    if (colspan < 0)
        colspan = 1;
    colspan = clampSpan(colspan, "*** COLSPAN=%d is too large, ignored!\n");
    rowspan = clampSpan(rowspan, "*** ROWSPAN=%d is too large, ignored!\n");
    failed(text, Stbl_addCellToTable(text->stbl, colspan, rowspan, alignment, isheader, text->Lines,
                                     text->lastLine()->offset, displayedPosition(text)));
}

void endStblTD(HText *text)
{
    if (!text || !text->stbl)
        return;
    failed(text,
           Stbl_finishCellInTable(text->stbl, true, text->Lines, text->lastLine()->offset, displayedPosition(text)));
}

// Reports a line break inside an open table. While endStblTABLE rebuilds lines, `laying_out_table`
// keeps such reports away from the engine, whose columns are settled by then.
void tableLineFinished(HText *text, int lineno, int offset, int width)
{
    if (!text->laying_out_table && text->stbl)
        failed(text, Stbl_finishCellInTable(text->stbl, false, lineno, offset, width));
}

namespace {

/// What laying out the lines of a finished table found.
struct TableRows {
    std::vector<int> lines;
    // Stays -1 when the engine knows no row on any of the lines; placeTable is then not called.
    int first_adjusted = -1;
    int widest = 0;
    int changed = 0;
};

/// Puts the cells of each line of the table at their columns' starts.
TableRows alignTableLines(HText *text, StblTable *table, int ncols, int first, int last)
{
    TableRows rows;
    std::vector<int> oldpos(ncols), newpos(ncols);
    // One cursor serves all lines and is handed on by address, so the lines have to be visited
    // from top to bottom.
    TextAnchor *cursor = text->last_anchor_before_stbl;
    for (int line = first; line <= last && line <= text->Lines; ++line) {
        int n = Stbl_getCellStarts(table, line, oldpos.data(), newpos.data());
        // A negative count means that no row is recorded for this line, as with the further lines
        // of a cell. Such a line is neither shifted nor measured. A count of 0 still gets the line
        // measured and placed with the table.
        if (n < 0)
            continue;
        if (rows.first_adjusted < 0) {
            rows.first_adjusted = line;
            ZB_TRACE("line %d first to adjust  --  newpos:", line);
            for (int i = 0; i < n; ++i)
                ZB_TRACE(" %d", newpos[i]);
            ZB_TRACE("\n");
        }
        // The last line is still being built. It is skipped while it shows nothing; otherwise it
        // is split off first, so that a finished line is rebuilt.
        if (line == text->Lines) {
            if (!hasShownByte(text, text->lastLine()))
                continue;
            split_line(text, 0);
        }
        HTLine *current = text->lines[line];
        if (n > 0) {
            if (HTLine *rebuilt = HText_insertBlanks(current, line, text, &cursor, n, oldpos.data(), newpos.data())) {
                replaceLine(text, line, rebuilt);
                current = rebuilt;
                ++rows.changed;
                lineChanged(text, line);
            }
        }
        // Measured after the blanks went in, since placeTable needs the final width of the widest
        // line.
        int width = displayedColumns(current->text(), {.utf8 = text->T.output_utf8, .soft_newline = false});
        rows.widest = std::max(rows.widest, width);
        if (n > 0) {
            ZB_TRACE("line %d true/max width:%d/%d oldpos:", line, width, rows.widest);
            for (int i = 0; i < n; ++i)
                ZB_TRACE(" %d", oldpos[i]);
            ZB_TRACE("\n");
        } else {
            ZB_TRACE("line %d true/max width:%d/%d oldpos: NONE\n", line, width, rows.widest);
        }
        rows.lines.push_back(line);
    }
    return rows;
}

/// Places the table as a whole by its alignment: every line of it gets the same offset.
void placeTable(HText *text, StblTable *table, const TableRows &rows, int last)
{
    int alignment = Stbl_getAlignment(table);
    const HTStyle *style = text->style;
    // A table without an alignment of its own follows the current style, or goes to the left when
    // there is no style.
    if (alignment < 0)
        alignment = style ? style->alignment : int16_t{HT_LEFT};
    int left = style ? style->left_indent : 0;
    int right = style ? style->right_indent : 0;
    int W = tablePlacementWidth();
    int scrollbar = ZBShowScrollbar ? 1 : 0;
    // With W = 80, indents of 4 on both sides and a widest line of 40, 32 columns are spare: a
    // centred table starts at 4 + 16 = 20, a right-aligned one at 4 + 32 = 36.
    int spare = W - scrollbar - right - left - rows.widest;
    if (spare < 0) {
        spare = 0;
        // A table too wide for the indents gives up the right one first, then the left. With W =
        // 80 and a left indent of 4, a width of 75 keeps the 4, a width of 78 leaves 2, and a
        // width of 82 leaves 0.
        if (W - left - rows.widest - scrollbar < 0) {
            left = W - rows.widest - scrollbar;
            if (left < 0) {
                ZB_TRACE("BUG: insertBlanks: resulting table too wide by %d positions!\n", -left);
                left = 0;
            }
        }
    }
    ZB_TRACE("changing offsets");
    int offset = std::max(0, left + (alignment == HT_RIGHT ? spare : alignment == HT_CENTER ? spare / 2 : 0));
    for (int line : rows.lines) {
        // The line still being built is not moved.
        if (line < rows.first_adjusted || line >= text->Lines)
            continue;
        HTLine *row_line = text->lines[line];
        if (row_line->offset != offset) {
            ZB_TRACE(" %d:%d", line, offset - row_line->offset);
            row_line->offset = static_cast<uint16_t>(offset);
            lineChanged(text, line);
        }
    }
    ZB_TRACE(" %d:done\n", last);
}

} // namespace

int endStblTABLE(HText *text)
{
    if (!text || !text->stbl) {
        ZB_TRACE("endStblTABLE: ignored.\n");
        return 0;
    }
    ZB_TRACE("endStblTABLE: ok, will try.\n");
    StblTable *table = text->stbl;
    int ncols = Stbl_finishTABLE(table);
    ZB_TRACE("endStblTABLE: ncols = %d.\n", ncols);
    int changed = -1;
    // Without columns, or when the engine finds the table too wide, `first` stays -1 and the lines
    // are left as they are.
    int first = ncols > 0 ? Stbl_getStartLine(table) : -1;
    int last = text->Lines;
    if (first >= 0 && last >= first) {
        text->laying_out_table = true;
        TableRows rows = alignTableLines(text, table, ncols, first, last);
        text->laying_out_table = false;
        changed = rows.changed;
        if (rows.first_adjusted >= 0)
            placeTable(text, table, rows, last);
    }
    // A partial redraw shows the rebuilt lines again.
    if (changed > 0)
        HTFormat_partialLinesChanged(changed);
    ZB_TRACE("endStblTABLE: changed %d lines, done.\n", changed);
    Stbl_free(table);
    text->stbl = nullptr;
    ZB_TRACE("endStblTABLE: have%s enclosing table (%p)\n", " NO", static_cast<const void *>(nullptr));
    return 0;
}

// Closes a table that is still open: either dropped with its lines unaligned, or laid out from the
// rows received so far.
void finishOpenTable(HText *text, bool cancel)
{
    if (!text->stbl)
        return;
    if (cancel)
        cancelStbl(text);
    else
        endStblTABLE(text);
}
