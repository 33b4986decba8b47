/*
 * Checks that simple tables are lined up, first through whole documents and then on the table
 * engine alone. The helper `table` writes rows and cells as ordinary text between the start and
 * end calls, and the layout moves that text once the column widths are known. When a table cannot
 * be lined up, its layout is cancelled and the text stays as it was wrapped. The engine tests pass
 * line numbers and positions by hand and check return codes and cell indexes, so they free the
 * table themselves.
 */
#include "Layout.h"

#include "application/document/TableLayout.h"

#include <vector>

namespace {

// An alignment of -1 means that the cell asks for none of its own.
struct Cell {
    std::string text;
    int alignment = -1;
    int colspan = 1;
};
using Row = std::vector<Cell>;

/// Writes a table as the HTML stream does: each row on a line of its own, a blank between cells.
void table(HText *text, const std::vector<Row> &rows, int alignment = -1)
{
    startStblTABLE(text, alignment);
    bool first = true;
    for (const Row &row : rows) {
        // The newline goes between rows, not after the last one, so the table ends on the line of
        // its last cell.
        if (!first)
            HText_addChar(text, '\n');
        first = false;
        startStblTR(text, -1);
        bool first_cell = true;
        for (const Cell &cell : row) {
            if (!first_cell)
                HText_addChar(text, ' ');
            first_cell = false;
            // The cell is opened before its text and closed directly after it, so the blank
            // between cells belongs to neither.
            startStblTD(text, cell.colspan, 1, cell.alignment, false);
            HText_addString(text, cell.text);
            endStblTD(text);
        }
        endStblTR(text);
    }
    endStblTABLE(text);
}

} // namespace

TEST_F(Layout, TableColumnsLineUp)
{
    ZBSetCols(40);
    table(text, {{{"a"}, {"bb"}, {"c"}}, {{"dddd"}, {"e"}, {"ffffff"}}, {{"g"}, {"hhhhh"}, {"i"}}});
    // The widest cells are 4, 5 and 6, so with one blank between them the columns start at 0, 5
    // and 11.
    EXPECT_EQ(dump(), "a    bb    c\n"
                      "dddd e     ffffff\n"
                      "g    hhhhh i\n");
}

TEST_F(Layout, RightAndCentredCellsMoveWithinTheirColumn)
{
    ZBSetCols(40);
    table(text, {{{"name"}, {"count"}}, {{"x"}, {"7", 2}}, {{"y", 3}, {"42", 3}}});
    // 2 sets a cell against the right edge and 3 centres it. "y" has 3 spare columns, of which one
    // goes before it.
    EXPECT_EQ(dump(), "name count\n"
                      "x        7\n"
                      " y    42\n");
}

TEST_F(Layout, ATableWithWideCharactersLinesUpByCells)
{
    ZBSetCols(40);
    text->T.output_utf8 = true;
    table(text, {{{"\xE6\xBC\xA2\xE5\xAD\x97"}, {"a"}}, {{"b"}, {"c"}}});
    // The ideographs take 4 cells in 6 bytes, so "b" is followed by three blanks of padding and
    // the one between the cells.
    EXPECT_EQ(dump(), "\xE6\xBC\xA2\xE5\xAD\x97 a\n"
                      "b    c\n");
}

TEST_F(Layout, ACellThatWrapsCancelsTheLayoutAndKeepsTheText)
{
    table(text, {{{"short"}, {"a cell with far too many words"}}, {{"x"}, {"y"}}});
    // "short a cell with far" would need 21 columns, so the cell wraps and the layout is given up.
    // The later row stays unpadded as "x y".
    EXPECT_EQ(text->stbl, nullptr);
    EXPECT_EQ(dump(), "short a cell with\nfar too many words\nx y\n");
}

TEST_F(Layout, ACentredTableMovesAsAWhole)
{
    ZBSetCols(20);
    table(text, {{{"ab"}, {"cd"}}, {{"e"}, {"f"}}}, HT_CENTER);
    // The table is 5 wide and leaves 15 columns, of which 7 go before it. Both rows move by the
    // same amount, so their columns still line up.
    EXPECT_EQ(dump(), "       ab cd\n       e  f\n");
}

TEST_F(Layout, ATableInsideATableCancelsTheOuterOne)
{
    ZBSetCols(40);
    startStblTABLE(text, -1);
    startStblTR(text, -1);
    startStblTD(text, 1, 1, -1, false);
    HText_addString(text, "outer\n");
    // The outer cell is still open here. The inner table ends the outer layout but is itself lined
    // up, as "x" padded to "long" shows.
    table(text, {{{"x"}, {"y"}}, {{"long"}, {"z"}}});
    EXPECT_EQ(text->stbl, nullptr);
    EXPECT_EQ(dump(), "outer\nx    y\nlong z\n");
}

TEST_F(Layout, LinksInATableMoveWithTheirCells)
{
    ZBSetCols(40);
    startStblTABLE(text, -1);
    startStblTR(text, -1);
    startStblTD(text, 1, 1, -1, false);
    HText_addString(text, "a");
    endStblTD(text);
    HText_addChar(text, ' ');
    startStblTD(text, 1, 1, -1, false);
    link("go", "http://a.test/");
    endStblTD(text);
    HText_addChar(text, '\n');
    startStblTR(text, -1);
    startStblTD(text, 1, 1, -1, false);
    HText_addString(text, "wide");
    endStblTD(text);
    HText_addChar(text, ' ');
    startStblTD(text, 1, 1, -1, false);
    HText_addString(text, "b");
    endStblTD(text);
    endStblTABLE(text);
    EXPECT_EQ(dump(), "a    [1]go\nwide b\n");
    // "go" was written at 5, after "a [1]". The first column grows from 1 to 4, and the link moves
    // by the same 3.
    EXPECT_EQ(text->first_anchor->column, 8);
    EXPECT_STREQ(text->first_anchor->hightext, "go");
}

TEST(TableEngine, SpansAndLimits)
{
    // Spans above 200 are ignored; a table wider than its limit fails.
    StblTable *t = Stbl_startTABLE(-1, 10);
    ASSERT_EQ(Stbl_addRowToTable(t, -1, 0), 0);
    EXPECT_EQ(Stbl_addCellToTable(t, 1, 1, -1, false, 0, 0, 0), 0);
    EXPECT_EQ(Stbl_finishCellInTable(t, true, 0, 0, 6), 0);
    EXPECT_EQ(Stbl_addCellToTable(t, 1, 1, -1, false, 0, 0, 7), 0);
    // The second cell runs from 7 to 12 and passes the limit of 10; the first ended at 6 and was
    // accepted.
    EXPECT_EQ(Stbl_finishCellInTable(t, true, 0, 0, 12), -1);
    Stbl_free(t);

    // ROWSPAN=0 keeps its column in the following rows of the group; a new group gives it back.
    t = Stbl_startTABLE(-1, 80);
    Stbl_addRowToTable(t, -1, 0);
    Stbl_addCellToTable(t, 1, 0, -1, false, 0, 0, 0);
    Stbl_finishCellInTable(t, true, 0, 0, 3);
    Stbl_addRowToTable(t, -1, 1);
    Stbl_addCellToTable(t, 1, 1, -1, false, 1, 0, 0);
    // The row's one cell gets index 1, because index 0 is still held by the span from above.
    EXPECT_EQ(t->rows[1].last_cell, 1);
    Stbl_finishCellInTable(t, true, 1, 0, 1);
    Stbl_addRowGroup(t, -1);
    Stbl_addRowToTable(t, -1, 2);
    Stbl_addCellToTable(t, 1, 1, -1, false, 2, 0, 0);
    // Without the new group this would be 1 again.
    EXPECT_EQ(t->rows[2].last_cell, 0);
    Stbl_free(t);
    EXPECT_STREQ(Stbl_cellStateName(CS_cbc), "CS__cbc");
    // A number that is no state gives "?", so the result can be printed without a check.
    EXPECT_STREQ(Stbl_cellStateName(42), "?");
}

TEST(TableEngine, ALongRowspanDoesNotLoseTheRowBeingFilled)
{
    StblTable *t = Stbl_startTABLE(-1, 80);
    Stbl_addRowToTable(t, -1, 0);
    EXPECT_EQ(Stbl_addCellToTable(t, 1, 40, -1, false, 0, 0, 0), 0);
    EXPECT_EQ(Stbl_finishCellInTable(t, true, 0, 0, 2), 0);
    EXPECT_EQ(Stbl_addCellToTable(t, 1, 1, -1, false, 0, 0, 3), 0);
    // The span reaches 39 rows beyond this one. The next cell must still land in row 0 beside the
    // first, hence index 1.
    EXPECT_EQ(t->rows[0].last_cell, 1);
    Stbl_free(t);
}
