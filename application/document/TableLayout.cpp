// The table-layout engine: from where each cell of a table begins and ends, the start column of every table column.
#include "application/document/TableLayout.h"
#include "base/Trace.h"

#include <algorithm>

namespace {

// Rows, cells and line breaks arrive in document order with a line number and a column, and are
// recorded in one StblTable. Each cell keeps its old position and length, while the column starts
// are pushed to the right as cells need room. A state machine follows the open cell and the one
// before it, to tell whether a row still fits on one line; when it does not, or the width limit is
// passed, the call returns -1 and the caller is expected to give the table up. Stbl_finishTABLE
// settles the columns and must run before Stbl_getCellStarts, which gives the old and new start of
// the cells on a line.
constexpr int GROWBY = 16;
constexpr int MAX_SPAN = 200;

// Ordered by state number, with CS_invalid first. Stbl_cellStateName looks names up at state + 1,
// so a new state needs its name at the matching place.
constexpr const char *state_names[] = {"CS_invalid", "CS__new", "CS__0new", "CS__0eb", "CS__eb",  "CS__0cb", "CS__cb",
                                       "CS__0ef",    "CS__ef",  "CS__0cf",  "CS__cf",  "CS__ebc", "CS__cbc"};

// The pointer goes into a vector and is good only until growRows adds rows.
StblRow *lastRow(StblTable *t) { return t->nrows > 0 ? &t->rows[t->nrows - 1] : nullptr; }

// `last_cell` is the column index of the cell's first column, not a count of cells. A null row
// gives null, so the result of lastRow can be passed straight in.
StblCell *lastCell(StblRow *row) { return row && row->last_cell >= 0 ? &row->cells[row->last_cell] : nullptr; }

// New rows are copies of the group template, so that cells held by a rowspan of 0 also appear in
// rows created later. Rows come in blocks of 16: asking for 2 in an empty table makes 16.
void growRows(StblTable *t, size_t needed)
{
    while (t->rows.size() < needed)
        for (int i = 0; i < GROWBY; ++i) {
            StblRow row = t->group_template;
            row.alignment = -1;
            t->rows.push_back(std::move(row));
        }
}

void growColumns(StblTable *t, size_t needed)
{
    while (t->sumcols.size() < needed) {
        size_t was = t->sumcols.size();
        t->sumcols.resize(was + GROWBY);
        // New columns start where the last known one starts, which keeps the starts from falling
        // back to 0 behind it.
        for (size_t i = was; i < t->sumcols.size(); ++i)
            t->sumcols[i].pos = i > 0 ? t->sumcols[i - 1].pos : 0;
    }
}

// The width is the start of the last column, without that column's own length. Callers that need
// the full width add the length themselves.
void updateWidth(StblTable *t) { t->width = t->ncols > 0 ? t->sumcols[t->ncols - 1].pos : 0; }

/// Fixes the row to `line`; false when it is fixed to another one already.
bool fixRow(StblRow *row, int line)
{
    // Once fixed, a row cannot move to another line; asking for the same line again succeeds.
    if (row->fixed_line && row->Line != line)
        return false;
    row->fixed_line = true;
    row->Line = line;
    return true;
}

// Gives the held-back length to the last cell. `pending_len` is not cleared here, so a caller that
// goes on to another cell has to zero it, or the next cell would inherit the length.
void takePendingLength(StblTable *t)
{
    StblCell *cell = lastCell(lastRow(t));
    if (cell && t->pending_len > 0)
        cell->len = t->pending_len;
}

/// The columns a cell spanning `colspan` from `icol` may fill.
int spannedWidth(const StblTable *t, int icol, int colspan)
{
    int last = std::min(icol + colspan, t->ncols) - 1;
    // The larger of two measures counts. For two columns starting at 0 and 10 with lengths 5 and
    // 4, the lengths plus one blank between them give 10, but the distance from the first start to
    // the last end gives 14, so the room is 14.
    int sum = colspan - 1;
    for (int c = icol; c <= last; ++c)
        sum += std::max(0, t->sumcols[c].len);
    int distance = t->sumcols[last].pos + std::max(0, t->sumcols[last].len) - t->sumcols[icol].pos;
    return std::max(sum, distance);
}

/// Widens the cell's columns to its length; false when the table becomes too wide.
bool accountWidth(StblTable *t, StblRow *row, int L)
{
    StblCell *cell = lastCell(row);
    int icol = row->last_cell;
    cell->len = L;
    StblColInfo &column = t->sumcols[icol];
    // A plain cell stretches its own column: length 8 in a column of 5 sets the column to 8 and
    // adds 3 to `maxpos`. A negative column length counts as 0.
    if (cell->colspan <= 1) {
        if (L > column.len) {
            t->maxpos += L - std::max(column.len, 0);
            column.len = L;
        }
    } else {
        // A spanning cell leaves the lengths of its columns alone and moves the columns behind it
        // instead. With a start of 0, a length of 20 and the next column at 14, that column and
        // those after it move by 6. A span that reaches the last column moves nothing.
        int room = spannedWidth(t, icol, cell->colspan);
        if (L > room) {
            t->maxpos += L - room;
            int after = icol + cell->colspan;
            if (after < t->ncols) {
                int shift = column.pos + L - t->sumcols[after].pos;
                for (int c = after; shift > 0 && c < t->ncols; ++c)
                    t->sumcols[c].pos += shift;
            }
        }
    }
    updateWidth(t);
    // Both ends are checked, because `width` does not include the length of the last column.
    return column.pos + L <= t->limit && t->width <= t->limit;
}

/// The cell-state machine for the end of a cell or a line break inside it.
struct Outcome {
    int state;
    int L = -1; ///< the cell's measured length, -1 when not measured here
    // Makes Stbl_finishCellInTable return -1, although the new state is stored all the same.
    bool fail = false;
};

// `own` says that the event falls on the line where the cell began, `end_td` that the cell ends
// rather than just its line, and `text` that the cell shows something on this line. The result is
// the next state and, where it is known, a length for accountWidth. CS_cbc as the next state
// counts as failure even without the `fail` flag.
Outcome nextState(StblTable *t, StblRow *row, StblCell *cell, bool own, bool end_td, bool text, int pos)
{
    int state = t->state;
    int here = pos - cell->pos;
    int recorded = std::max(cell->len, 0);
    // Text in a cell that stands behind others ties the row to this line. That fails when the row
    // is tied elsewhere or the state kept from before is CS_cbc.
    auto fixToCell = [&](Outcome o) {
        if (!fixRow(row, cell->Line) || t->pstate == CS_cbc)
            o.fail = true;
        return o;
    };
    switch (state) {
    // The cell did not start a line or a row. Starting at column 12 and ending at 20 on the same
    // line, it gets length 8 and fixes the row.
    case CS_new:
        if (own)
            return end_td ? (text ? fixToCell({CS_cf, here}) : Outcome{CS_ef, 0})
                          : (text ? fixToCell({CS_cb, here}) : Outcome{CS_eb});
        return end_td ? Outcome{text ? CS_cf : CS_ef} : Outcome{text ? CS_cb : CS_eb};
    case CS_0new:
    case CS_invalid:
        if (own) {
            if (end_td)
                return {text ? CS_0cf : CS_0ef, here};
            // Text followed by a line break: the length is held back in `pending_len` and not
            // accounted yet, since it depends on what follows whether the cell stays within one
            // line.
            if (text)
                t->pending_len = here;
            return {text ? CS_0cb : CS_0eb};
        }
        if (state == CS_invalid) {
            if (!text)
                return {state};
            if (end_td && recorded == 0) {
                cell->Line = -1;
                return {CS_cbc, 0};
            }
            return {CS_cbc, -1, true};
        }
        return end_td ? Outcome{text ? CS_0cf : CS_0ef} : Outcome{text ? CS_0cb : CS_0eb};
    case CS_0eb:
    case CS_eb:
        if (own) {
            if (end_td)
                return state == CS_0eb ? Outcome{CS_0ef, here} : Outcome{text ? CS_cf : CS_ef, here};
            return state == CS_0eb ? Outcome{CS_eb} : Outcome{text ? CS_ebc : state};
        }
        // Nothing was shown on the cell's first line. Text on a later line is accepted only if no
        // length above 0 was recorded for the cell.
        if (end_td) {
            int next = state == CS_0eb ? (text ? CS_0cf : CS_0ef) : CS_ef;
            return {next, -1, text && recorded > 0};
        }
        return text ? Outcome{CS_ebc, -1, recorded > 0} : Outcome{state};
    case CS_0cb:
        if (own)
            return end_td ? Outcome{text ? CS_cbc : CS_0cf, here} : Outcome{CS_cb};
        // The text stood before a line break. If nothing follows, the held-back length becomes the
        // cell's length: text up to column 5, a break and the cell's end at column 0 give length
        // 5. If text follows on the later line, the cell fills two lines and the table fails.
        if (end_td) {
            int L = text ? 0 : t->pending_len;
            t->pending_len = 0;
            // Remembered so that Stbl_finishRowInTable can put an unfixed row on the line of this
            // cell.
            if (!text && !row->fixed_line && t->first_broken_cell < 0)
                t->first_broken_cell = row->last_cell;
            return {text ? CS_cbc : CS_0cf, L};
        }
        if (text && !row->fixed_line)
            return {CS_cbc};
        return {state, t->pending_len};
    case CS_cb:
        if (own)
            return end_td ? Outcome{CS_cf, here} : Outcome{text ? CS_cbc : state};
        // More text after the break would need a second line for a cell that does not start its
        // row, so this fails.
        if (text)
            return {CS_cbc, -1, true};
        return {end_td ? CS_cf : state, t->pending_len, !fixRow(row, cell->Line)};
    case CS_0ef:
        if (own && end_td)
            return {CS_0ef, here};
        return {end_td ? state : CS_invalid};
    case CS_ef:
    case CS_cf: return {end_td ? CS_invalid : state};
    case CS_ebc:
        // Text stood only on a later line. If the cell ends without more of it, length 0 is
        // accounted, so that this text widens no column.
        if (!own && end_td)
            return {text ? CS_cbc : CS_invalid, 0};
        return {CS_invalid};
    case CS_cbc:
        if (own)
            return {CS_invalid};
        if (end_td)
            return {text ? CS_cbc : CS_invalid, 0, row->fixed_line && row->Line == cell->Line};
        return {text ? CS_cbc : CS_invalid};
    default: return {CS_invalid};
    }
}

// Resolves a colspan of 0. With column information it reaches to the end of the column group,
// whose last column carries Line -2: from column 1 in a group ending at column 2 it gives 2.
// Without it, the columns seen so far decide. The result is at least 1.
int remainingColspan(StblTable *t, int icell)
{
    int colspan = 0;
    if (icell < t->ncolinfo) {
        int c = icell;
        while (c < t->ncolinfo && t->sumcols[c].Line != -2)
            ++c;
        colspan = std::min(c, t->ncolinfo - 1) - icell + 1;
    } else {
        colspan = t->ncols - icell;
    }
    colspan = std::clamp(colspan, 0, MAX_SPAN);
    ZB_TRACE_IF(TraceGroup::Table, "TRST:get_remaining_colspan; colspan = %d\n", colspan);
    return std::max(colspan, 1);
}

// Holds places for a cell that reaches down from a row above. Alignment -2 marks them, and the
// first one carries the whole span so that a search can jump over it: index 2 with colspan 3
// continues at 5. `ncells` is not raised, so the row still counts as empty.
void reserveCellsInRow(StblRow &row, int icell, int colspan)
{
    size_t needed = static_cast<size_t>(icell) + colspan + 1;
    size_t growby = row.cells.size() < needed ? needed - row.cells.size() : 0;
    ZB_TRACE_IF(TraceGroup::Table, "TRST:Stbl_reserveCellsInRow(icell=%d, colspan=%d) growby=%d\n", icell, colspan,
                growby);
    if (growby)
        row.cells.resize(needed);
    for (int i = icell; i < icell + colspan; ++i)
        row.cells[i] = {.Line = -1, .pos = 0, .len = -1, .colspan = i == icell ? colspan : 0, .alignment = -2};
}

// The states in which the cell before began its row or its line; while the row is not fixed,
// placeCell can then still move that cell to a later line.
bool isPreviousAtStart(int pstate)
{
    return pstate == CS_invalid || pstate == CS_0new || pstate == CS_0eb || pstate == CS_0cb || pstate == CS_0ef ||
           pstate == CS_0cf;
}

/// Settles the row's line and the cell's position for a cell that starts on `lineno`; false on failure.
bool placeCell(StblTable *t, StblRow *row, int lineno, int &pos)
{
    StblCell *prev = lastCell(row);
    int ps = t->pstate;
    if (lineno == t->stateLine) {
        if ((ps == CS_new || ps == CS_cf) && !fixRow(row, lineno))
            return false;
    } else if (!row->fixed_line && (!prev || pos == 0)) {
        if (isPreviousAtStart(ps)) {
            if (prev) {
                int span = std::max(prev->colspan, 1);
                for (int i = row->last_cell; i < row->last_cell + span && i < static_cast<int>(row->cells.size()); ++i)
                    row->cells[i].Line = lineno, row->cells[i].pos = pos;
            }
            row->Line = lineno;
        } else if (ps == CS_cb && prev) {
            pos = prev->pos + std::max(prev->len, 0);
        }
        t->stateLine = lineno;
        return true;
    } else if (!row->fixed_line) {
        // The new cell stands behind other text on a new line. If the cells before it showed
        // nothing, only the state's line moves on; if one that was not at the start had text, the
        // row cannot be kept on one line and the call fails.
        switch (ps) {
        case CS_0new:
        case CS_0eb:
        case CS_0ef: t->stateLine = lineno; return true;
        case CS_cb:
        case CS_cf:
        case CS_cbc: return false;
        case CS_0cb:
        // The new line wins only if the cell stands to the right of the row's first cell;
        // otherwise the row stays where it is.
        case CS_0cf: fixRow(row, !row->cells.empty() && row->cells[0].pos < pos ? lineno : row->Line); break;
        default: fixRow(row, row->Line);
        }
    }
    // A cell on another line than its row gets the column it would have in the row. After a cell
    // at 3 with length 4, a cell at column 0 is taken to start at 7.
    if (lineno != row->Line && prev) {
        int first_pos = row->cells.empty() ? 0 : row->cells[0].pos;
        switch (ps) {
        case CS_new:
        case CS_eb:
        case CS_ef:
        case CS_ebc: pos = prev->pos; break;
        case CS_0cb:
        case CS_0cf:
            if (pos == 0 || pos <= first_pos)
                pos = prev->pos + std::max(prev->len, 0);
            break;
        case CS_cb:
        case CS_cf:
            if (pos > 0)
                return false;
            pos = prev->pos + std::max(prev->len, 0);
            break;
        default: break;
        }
    }
    t->stateLine = lineno;
    return true;
}

} // namespace

const char *Stbl_cellStateName(int state)
{
    return state >= CS_invalid && state <= CS_cbc ? state_names[state + 1] : "?";
}

StblTable *Stbl_startTABLE(int alignment, int width_limit)
{
    ZB_TRACE_IF(TraceGroup::Table, "TRST:Stbl_startTABLE(align=%d)\n", alignment);
    auto *t = new StblTable;
    t->alignment = alignment;
    t->limit = width_limit;
    return t;
}

void Stbl_free(StblTable *table)
{
    ZB_TRACE_IF(TraceGroup::Table, "TRST:Stbl_free()\n");
    delete table;
}

int Stbl_addRowToTable(StblTable *t, int alignment, int lineno)
{
    ZB_TRACE_IF(TraceGroup::Table, "TRST:Stbl_addRowToTable(alignment=%d, lineno=%d)\n", alignment, lineno);
    if (!t)
        return -1;
    StblRow *last = lastRow(t);
    // A row whose end was not announced is closed here. This has to come before growRows, which
    // can move the rows and leave `last` dangling.
    if (last && last->ncells > 0) {
        takePendingLength(t);
        Stbl_finishRowInTable(t);
        // When the new row begins on the line the old one is fixed to, the old row gives the line
        // up and is no longer found by its number.
        if (last->fixed_line && last->Line == lineno)
            last->Line = -1;
    }
    t->pending_len = 0;
    t->open_cell_pos = -1;
    // One row more than needed, because the row after the new one is reset below.
    growRows(t, t->nrows + 2);
    StblRow &row = t->rows[t->nrows];
    row.Line = lineno;
    if (t->nrows == 0)
        t->startline = lineno;
    // The row's own alignment comes first, then that of the row group, then that of the table.
    // Zero counts as given; only negative values pass on.
    row.alignment = alignment >= 0 ? alignment : t->rowgroup_alignment >= 0 ? t->rowgroup_alignment : t->alignment;
    ++t->nrows;
    // Columns announced by a group that was not closed are taken over as soon as a row starts.
    if (t->pending_group_cols > t->ncolinfo) {
        t->ncolinfo = t->pending_group_cols;
        t->pending_group_cols = 0;
    }
    t->rows[t->nrows].Line = -1;
    t->rows[t->nrows].ended = 0;
    return t->nrows - 1;
}

void Stbl_finishRowInTable(StblTable *t)
{
    ZB_TRACE_IF(TraceGroup::Table, "TRST:Stbl_finishRowInTable()\n");
    StblRow *row = t ? lastRow(t) : nullptr;
    if (!row)
        return;
    row->ended = 1;
    takePendingLength(t);
    t->state = t->pstate = CS_invalid;
    t->stateLine = -1;
    // A row not tied to a line takes that of its first cell that was broken after its text. The
    // state is reset before the next row so that nothing carries over.
    if (t->first_broken_cell >= 0 && !row->fixed_line && row->cells[t->first_broken_cell].Line >= 0)
        row->Line = row->cells[t->first_broken_cell].Line;
    t->first_broken_cell = -1;
}

int Stbl_addCellToTable(StblTable *t, int colspan, int rowspan, int alignment, bool isheader, int lineno, int, int pos)
{
    ZB_TRACE_IF(TraceGroup::Table, "TRST:Stbl_addCellToTable(lineno=%d, pos=%d, isheader=%d, cs=%d, rs=%d, al=%d)\n",
                lineno, pos, isheader, colspan, rowspan, alignment);
    StblRow *row = t ? lastRow(t) : nullptr;
    if (!row)
        return -1;
    // A cell after a finished row opens a new row by itself. `ended` is also set by some line
    // breaks, so cells that follow such a break do not join the old row.
    if (row->ended) {
        if (Stbl_addRowToTable(t, alignment, lineno) < 0)
            return -1;
        row = lastRow(t);
    }
    // Closes a cell whose end was not announced; without an open cell this does nothing.
    if (Stbl_finishCellInTable(t, true, lineno, 0, pos) < 0)
        return -1;

    // The search starts behind the previous cell's span and jumps over places held by cells from
    // above. After a plain cell in column 0, with columns 1 and 2 held, the new cell goes to
    // column 3.
    int icell = row->last_cell < 0 ? 0 : row->last_cell + std::max(row->cells[row->last_cell].colspan, 1);
    while (icell < static_cast<int>(row->cells.size()) && row->cells[icell].alignment == -2)
        icell += std::max(row->cells[icell].colspan, 1);
    if (colspan == 0)
        colspan = remainingColspan(t, icell);
    ZB_TRACE_IF(TraceGroup::Table, "TRST:Stbl_addCellToRow, line=%d, pos=%d, colspan=%d\n", lineno, pos, colspan);
    ZB_TRACE_IF(TraceGroup::Table, "TRST: ncells=%d, stateLine=%d, pending_len=%d, pstate=%s, state=%s\n", row->ncells,
                t->stateLine, t->pending_len, Stbl_cellStateName(t->pstate), Stbl_cellStateName(t->state));
    // Empty cells do not replace the remembered state: after a cell with text and then an empty
    // one, the state of the cell with text still decides how the next cell is placed.
    if (!(t->pstate != CS_invalid && (t->state == CS_0ef || t->state == CS_ef || t->state == CS_0new)))
        t->pstate = t->state;
    if (t->pstate != CS_cbc)
        takePendingLength(t);
    t->pending_len = 0;
    if (!placeCell(t, row, lineno, pos))
        return -1;
    t->open_cell_pos = pos;
    // Has to be decided before `last_cell` is changed below, because the first cell of a row is
    // recognised by it.
    t->state = (row->last_cell < 0 || pos == 0) ? CS_0new : CS_new;

    // The size is rounded up to a multiple of 16 above the need: column 0 with colspan 1 gives 16
    // cells, column 15 gives 32.
    if (row->cells.size() < static_cast<size_t>(icell) + colspan)
        row->cells.resize((icell + colspan + GROWBY) / GROWBY * GROWBY,
                          StblCell{.Line = -1, .pos = 0, .len = -1, .colspan = 1, .alignment = -1});
    int col_alignment = icell < t->ncolinfo ? t->sumcols[icell].alignment : -1;
    StblCell &cell = row->cells[icell];
    // Alignment is taken from the cell, then its column, then the row, where only values above 0
    // count. After that a header cell gets 3, which Stbl_getCellStarts centres, and a plain cell
    // gets 1, which stays at the column's start.
    cell = {.Line = lineno,
            .pos = pos,
            .len = -1,
            .colspan = colspan,
            .alignment = alignment > 0        ? alignment
                         : col_alignment > 0  ? col_alignment
                         : row->alignment > 0 ? row->alignment
                         : isheader           ? 3
                                              : 1};
    // The covered columns get colspan 0, by which Stbl_getCellStarts recognises them as no cells
    // of their own.
    for (int i = icell + 1; i < icell + colspan; ++i)
        row->cells[i] = {.Line = lineno, .pos = pos, .len = -1, .colspan = 0, .alignment = 1};
    int previous = row->last_cell;
    row->last_cell = icell;
    row->ncells = icell + colspan;

    if (rowspan != 1) {
        if (colspan > MAX_SPAN) {
            ZB_TRACE_IF(TraceGroup::Table, "TRST:*** COLSPAN=%d is too large, ignored!\n", colspan);
        } else if (rowspan > MAX_SPAN) {
            ZB_TRACE_IF(TraceGroup::Table, "TRST:*** ROWSPAN=%d is too large, ignored!\n", rowspan);
        } else {
            ZB_TRACE_IF(TraceGroup::Table, "TRST:Stbl_reserveCellsInTable(icell=%d, colspan=%d, rowspan=%d)\n", icell,
                        colspan, rowspan);
            // A rowspan of 0 lasts until the next row group: the places are held in the rows that
            // exist already and, through the template, in those growRows makes later.
            if (rowspan == 0) {
                reserveCellsInRow(t->group_template, icell, colspan);
                for (size_t r = t->nrows; r < t->rows.size(); ++r)
                    reserveCellsInRow(t->rows[r], icell, colspan);
            } else {
                growRows(t, t->nrows + rowspan);
                // `nrows` already counts the current row, so a rowspan of 3 holds places in the
                // next two rows.
                for (int r = t->nrows; r < t->nrows + rowspan - 1; ++r)
                    reserveCellsInRow(t->rows[r], icell, colspan);
                row = lastRow(t); // the rows may have moved
            }
        }
    }

    growColumns(t, icell + colspan + 1);
    t->ncols = std::max(t->ncols, icell + colspan);
    if (colspan > 1)
        t->sumcols[icell + colspan].colspan = -colspan;
    // Where the cell would stand once the cells before it are at their columns.
    int at = pos;
    if (previous >= 0) {
        const StblCell &prev = row->cells[previous];
        // If the previous cell stands at 5 but its column at 9, a new cell at 12 is expected at
        // 16. If its column starts further left, this column and those behind it move right by the
        // difference, which keeps their distances. Columns never move left here.
        at = pos + t->sumcols[previous].pos - prev.pos;
    }
    if (at > t->sumcols[icell].pos) {
        int shift = at - t->sumcols[icell].pos;
        for (int c = icell; c < static_cast<int>(t->sumcols.size()); ++c)
            t->sumcols[c].pos += shift;
    }
    updateWidth(t);
    return t->width > t->limit ? -1 : 0;
}

int Stbl_finishCellInTable(StblTable *t, bool end_td, int lineno, int off, int pos)
{
    ZB_TRACE_IF(TraceGroup::Table, "TRST:Stbl_finishCellInTable(lineno=%d, pos=%d, off=%d, end_td=%d)\n", lineno, pos,
                off, end_td);
    StblRow *row = t ? lastRow(t) : nullptr;
    StblCell *cell = lastCell(row);
    // A line that ends before the first row, such as a caption's, belongs to no cell and stays as written.
    if (!row)
        return end_td ? -1 : 0;
    // No cell is open. A line break here ends the row, so that the next cell starts a new one; a
    // second end of a cell is accepted and changes nothing.
    if (t->open_cell_pos < 0) {
        if (!end_td)
            row->ended = 2;
        return 0;
    }
    if (!cell)
        return -1;
    ZB_TRACE_IF(TraceGroup::Table, "TRST:Stbl_finishCellInRow line=%d pos=%d end_td=%d ncells=%d pnd_len=%d\n", lineno,
                pos, end_td, row->ncells, t->pending_len);
    bool own = lineno == cell->Line && lineno == t->stateLine;
    // On the cell's own line, text means getting past the cell's start; on a later line, any
    // column above 0 will do.
    bool text = own ? pos > t->open_cell_pos : pos > 0;
    ZB_TRACE_IF(TraceGroup::Table, "TRST: [lines: lastCell=%d state=%d multi=%d] empty=%d (prev)state=(%s) %s\n",
                cell->Line, t->stateLine, !own, !text, Stbl_cellStateName(t->pstate), Stbl_cellStateName(t->state));
    // Cleared after `text` was worked out from it, and even if the event fails, so the cell cannot
    // be ended twice.
    if (end_td)
        t->open_cell_pos = -1;
    Outcome o = nextState(t, row, cell, own, end_td, text, pos);
    t->state = o.state;
    int result = o.fail || o.state == CS_cbc ? -1 : 0;
    if (result == 0 && o.L >= 0) {
        if (!accountWidth(t, row, o.L))
            result = -1;
        // A line break that came with a measured length ends the row for the cells that follow.
        if (!end_td)
            row->ended = 2;
    }
    ZB_TRACE_IF(TraceGroup::Table, "TRST: => prev_state=%s, state=%s, return=%d\n", Stbl_cellStateName(t->pstate),
                Stbl_cellStateName(t->state), result);
    return result;
}

int Stbl_addColInfo(StblTable *t, int span, int alignment, bool isgroup)
{
    ZB_TRACE_IF(TraceGroup::Table, "TRST:Stbl_addColInfo(cs=%d, al=%d, isgroup=%d)\n", span, alignment, isgroup);
    if (!t)
        return -1;
    if (isgroup) {
        // A group is placed behind the columns known so far, and the column before it is marked as
        // the end of its own group. `ncolinfo` does not move yet, so that single columns inside
        // the group can still describe the same places.
        int start = std::max(t->ncolinfo, t->pending_group_cols);
        growColumns(t, start + span + 1);
        t->pending_group_cols = start + span;
        if (start > 0)
            t->sumcols[start - 1].Line = -2;
        t->colgroup_alignment = alignment;
        for (int c = start; c < start + span; ++c)
            t->sumcols[c].alignment = alignment;
        return 0;
    }
    int start = t->ncolinfo, end = start + span;
    growColumns(t, std::max(end, t->pending_group_cols) + 1);
    // Single columns replace what the group's span said. After a group with span 3, one column of
    // span 1 sets column 0 and clears the alignment of columns 1 and 2, which later columns of the
    // group may fill.
    for (int c = end; c < t->pending_group_cols; ++c)
        t->sumcols[c].alignment = -1;
    // A column without an alignment takes that of the group it stands in.
    for (int c = start; c < end; ++c)
        t->sumcols[c].alignment = alignment >= 0 ? alignment : t->colgroup_alignment;
    t->ncolinfo = end;
    if (t->pending_group_cols < end)
        t->pending_group_cols = end;
    return 0;
}

int Stbl_finishColGroup(StblTable *t)
{
    ZB_TRACE_IF(TraceGroup::Table, "TRST:Stbl_finishColGroup()\n");
    if (!t)
        return -1;
    // Takes over the columns the group announced beyond those described singly, then marks the
    // last one as the group's end for remainingColspan.
    if (t->pending_group_cols >= t->ncolinfo) {
        t->ncolinfo = t->pending_group_cols;
        if (t->ncolinfo > 0) {
            growColumns(t, t->ncolinfo + 1);
            t->sumcols[t->ncolinfo - 1].Line = -2;
        }
    }
    t->pending_group_cols = 0;
    t->colgroup_alignment = -1;
    return 0;
}

int Stbl_addRowGroup(StblTable *t, int alignment)
{
    ZB_TRACE_IF(TraceGroup::Table, "TRST:Stbl_addRowGroup()\n");
    if (!t)
        return -1;
    ZB_TRACE_IF(TraceGroup::Table, "TRST:Stbl_cancelRowSpans()");
    // Row spans end with their row group, so places held in rows without cells of their own are
    // given up. Clearing the template does the same for rows not made yet.
    for (size_t r = t->nrows; r < t->rows.size(); ++r)
        if (t->rows[r].ncells == 0)
            t->rows[r].cells.clear();
    t->group_template = StblRow{};
    t->rowgroup_alignment = alignment;
    return 0;
}

int Stbl_finishTABLE(StblTable *t)
{
    ZB_TRACE_IF(TraceGroup::Table, "TRST:Stbl_finishTABLE()\n");
    if (!t || t->nrows <= 0 || t->ncols <= 0)
        return -1;
    takePendingLength(t);
    Stbl_finishRowInTable(t);
    // Goes from left to right, so that a column moved here pushes the next one too. With column 0
    // at 0 and length 6, a column 1 at 5 moves to 6.
    for (int c = 1; c < t->ncols; ++c) {
        const StblColInfo &before = t->sumcols[c - 1];
        t->sumcols[c].pos = std::max(t->sumcols[c].pos, before.pos + std::max(before.len, 0));
    }
    // Goes from the last row to the first, so when two rows share a line number the earlier row is
    // the one found.
    for (int r = t->nrows; r-- > 0;)
        t->row_of_line[t->rows[r].Line] = r;
    const StblColInfo &last = t->sumcols[t->ncols - 1];
    return last.pos + std::max(last.len, 0) <= t->limit ? t->ncols : -1;
}

// Returns the number of cells written to the two arrays, or -1 when no row belongs to the line.
// The caller has to give both arrays room for as many entries as the table has columns.
int Stbl_getCellStarts(StblTable *t, int line, int *oldpos, int *newpos)
{
    if (!t || t->nrows <= 0)
        return -1;
    auto found = t->row_of_line.find(line);
    if (found == t->row_of_line.end())
        return -1;
    const StblRow &row = t->rows[found->second];
    int count = 0;
    for (int i = 0; i < row.ncells && i < static_cast<int>(row.cells.size());) {
        const StblCell &cell = row.cells[i];
        int span = std::max(cell.colspan, 1);
        if (cell.colspan == 0 || cell.alignment == -2) {
            i += span;
            continue;
        }
        // Stops at the first cell that began on another line; the cells after it are not reported,
        // even if they are on this line.
        if (cell.Line != line)
            break;
        oldpos[count] = cell.pos;
        int start = t->sumcols[i].pos;
        if ((cell.alignment == 2 || cell.alignment == 3) && cell.len > 0) {
            // For a column at 10 with length 8 and the next column at 20, the room is 9, one
            // column being left free before the neighbour. A cell of length 3 then has 6 spare:
            // alignment 2 puts it at 16, alignment 3 at 13. Cells without a length stay at the
            // column's start.
            int room = span > 1 ? spannedWidth(t, i, span) : std::max(t->sumcols[i].len, 0);
            if (i + span < t->ncols)
                room = std::max(room, t->sumcols[i + span].pos - start - 1);
            int spare = std::max(0, room - cell.len);
            start += cell.alignment == 2 ? spare : spare / 2;
        }
        newpos[count++] = start;
        i += span;
    }
    return count;
}

int Stbl_getAlignment(StblTable *t) { return t ? t->alignment : -1; }

int Stbl_getStartLine(StblTable *t) { return t ? t->startline : -1; }
