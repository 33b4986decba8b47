/// The table-layout engine. The text model writes a table's cells as ordinary text and tells the engine where each
/// cell begins and ends on which line; when every row sits on one line the engine gives a start column for every
/// table column. It knows only line numbers, positions and lengths (displayed columns before a line's indent), never
/// the text. Every failure (memory, a cell over more than one line, a table too wide) means the table cannot be laid
/// out. Traces begin with "TRST:" and need the table trace group.
#pragma once

#include <unordered_map>
#include <vector>

/// States of the open cell, in the numbers the traces show.
enum StblCellState : int {
    CS_invalid = -1,
    CS_new = 0,  ///< opened in the middle of a line
    CS_0new = 1, ///< opened at the start of a line, or as the row's first cell
    CS_0eb = 2,  ///< as CS_0new, empty so far, a line break followed
    CS_eb = 3,   ///< as CS_new, empty so far, a line break followed
    CS_0cb = 4,  ///< as CS_0new, text on its first line, then a line break
    CS_cb = 5,   ///< as CS_new, text on its first line, then a line break
    CS_0ef = 6,  ///< as CS_0new, finished empty
    CS_ef = 7,   ///< as CS_new, finished empty
    CS_0cf = 8,  ///< as CS_0new, finished with text
    CS_cf = 9,   ///< as CS_new, finished with text
    CS_ebc = 10, ///< empty first line, text on a later line
    CS_cbc = 11, ///< text, line break, more text: more than one line
};

struct StblCell {
    int Line = -1;
    int pos = 0;
    int len = -1;      ///< -1 while not measured
    int colspan = 1;   ///< 0 in the cells that a span covers
    int alignment = 1; ///< 1 left, 2 right, 3 centre, -1 none, -2 reserved by an earlier ROWSPAN
};

struct StblRow {
    int Line = -1; ///< the line the row is fixed to, -1 while not settled
    int ncells = 0;
    bool fixed_line = false;
    int ended = 0; ///< 0 open, 1 finished, 2 a line break arrived: the next cell starts a new row
    std::vector<StblCell> cells;
    int alignment = -1;
    int last_cell = -1; ///< the index of the last cell added, -1 for none
};

struct StblColInfo {
    int Line = 0; ///< -2 marks the last column of a COLGROUP
    int pos = 0;
    int len = 0;        ///< the widest cell text of the column
    int colspan = 0;    ///< -n marks the end column of a span of n
    int alignment = -1; ///< from COL or COLGROUP
};

struct StblTable {
    int startline = 0;
    int nrows = 0;
    int ncols = 0;
    int maxpos = 0;
    int width = 0;
    int ncolinfo = 0;
    std::vector<StblColInfo> sumcols;
    std::vector<StblRow> rows;
    StblRow group_template;
    int alignment = -1, rowgroup_alignment = -1, colgroup_alignment = -1;
    int pending_group_cols = 0;
    int pstate = CS_invalid, state = CS_invalid;
    int stateLine = -1;
    int first_broken_cell = -1;
    int open_cell_pos = -1;
    int pending_len = 0;
    int limit = 0; ///< the widest a table may be
    /// The first row on each line, built when the table is finished.
    std::unordered_map<int, int> row_of_line;
};

/// A new table that may be at most `width_limit` columns wide.
StblTable *Stbl_startTABLE(int alignment, int width_limit);
void Stbl_free(StblTable *table);
/// The new row's index, or -1.
int Stbl_addRowToTable(StblTable *table, int alignment, int lineno);
void Stbl_finishRowInTable(StblTable *table);
int Stbl_addCellToTable(StblTable *table, int colspan, int rowspan, int alignment, bool isheader, int lineno,
                        int offset, int pos);
/// `end_td`: the cell ended at `pos` of line `lineno`; else line `lineno` was finished inside the cell with `pos`
/// displayed columns after its indent `off`.
int Stbl_finishCellInTable(StblTable *table, bool end_td, int lineno, int off, int pos);
int Stbl_addColInfo(StblTable *table, int span, int alignment, bool isgroup);
int Stbl_finishColGroup(StblTable *table);
int Stbl_addRowGroup(StblTable *table, int alignment);
/// The number of columns, or -1 when the table cannot be laid out.
int Stbl_finishTABLE(StblTable *table);
/// For the row on `line`: the old and new start of each cell that starts there. The count, -1 when no row is there.
int Stbl_getCellStarts(StblTable *table, int line, int *oldpos, int *newpos);
int Stbl_getAlignment(StblTable *table);
int Stbl_getStartLine(StblTable *table);
const char *Stbl_cellStateName(int state);
