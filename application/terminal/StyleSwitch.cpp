// Switching windows between styles with a stack of saved attributes, and the per-cell record of the styles drawn.
#include "application/terminal/Curses.h"
#include "application/terminal/Styles.h"

#include "application/terminal/Settings.h"
#include "base/Trace.h"

#include "application/terminal/Window.h"
#include <vector>

namespace {

/// What style switching keeps between calls: the attributes to go back to, and the style drawn in each cell.
struct StyleSwitchState {
    /// The attributes saved by switches that turn a style on.
    struct {
        int saved[ZB_STYLE_STACK_MAX];
        int depth = 0;
    } StyleStack;
    /// The style of each screen cell, for a screen of `rows` by `cols`.
    struct {
        int rows = 0, cols = 0;
        // Stored row by row: in 80 columns, row 2 column 5 is element 2 * 80 + 5 = 165. Cleared
        // cells hold 0.
        std::vector<int> cells;
    } CellStyles;
};
StyleSwitchState state;

// Allocates on first use and after the cells were cleared or freed. A table that exists keeps its
// size even when the screen changes, until `ZBClearStyleCache` compares the two.
bool ensureCells()
{
    if (state.CellStyles.cells.empty()) {
        // The lower bounds of 1 keep the table from being empty when the screen reports no size:
        // 24 lines give 26 rows, 0 lines give 3.
        state.CellStyles.rows = std::max(ZBDisplayLines(), 1) + 2;
        state.CellStyles.cols = std::max(ZBcols(), 1);
        state.CellStyles.cells.assign(static_cast<size_t>(state.CellStyles.rows) * state.CellStyles.cols, 0);
    }
    return true;
}

bool inside(int row, int col)
{
    return row >= 0 && col >= 0 && row < state.CellStyles.rows && col < state.CellStyles.cols;
}

// The colour attribute is used only when colour is in use and the slot has one. A `colour_attr` of
// -1 falls through to the mono attribute even on a colour terminal, and a negative mono one gives
// plain text.
void ZBAttrset(ZBWindow *window, int colour_attr, int mono_attr)
{
    if (ZBColorInUse() && colour_attr >= 0) {
        ZB_TRACE_WHEN(isTracing(TraceGroup::Style), "CSS:ZBAttrset color %#x -> (%s)\n", colour_attr,
                      ZBAttrDescription(colour_attr));
        ZBSetAttr(window, colour_attr);
    } else if (mono_attr < 0) {
        ZB_TRACE_WHEN(isTracing(TraceGroup::Style), "CSS:ZBAttrset (A_NORMAL)\n");
        ZBSetAttr(window, 0);
    } else {
        ZB_TRACE_WHEN(isTracing(TraceGroup::Style), "CSS:ZBAttrset mono %#x -> (%s)\n", mono_attr,
                      ZBAttrDescription(mono_attr));
        ZBSetAttr(window, mono_attr);
    }
}

// These styles mark the current link or field. Leaving them out of the cell table keeps the style
// recorded beneath, which is needed to draw the link back.
bool isActiveEditStyle(int style)
{
    const ZBRememberedStyles &s = ZBStyles();
    return style == s.alink || style == s.edit_current || style == s.edit_active_marked || style == s.edit_active_pad ||
           style == s.edit_active_arrow || style == s.edit_active;
}

// Records at the cursor's position, so it must run before drawing moves the cursor.
void recordCell(ZBWindow *window, int style)
{
    if (window != ZBMainWindow() || !ZBCursesActive())
        return;
    int row = 0, col = 0;
    getyx(window->win ? window->win : stdscr, row, col);
    ZBSetCellStyle(row, col, style);
}

} // namespace

void curses_w_style(ZBWindow *window, int style, int direction)
{
    const ZBStyleSlot *slot = ZBStyleSlotAt(style);
    if (!slot)
        return;
    // An unconfigured style neither saves on ON nor restores on OFF, so such a pair leaves the
    // stack as it was.
    if (!slot->set) {
        ZB_TRACE_WHEN(isTracing(TraceGroup::Style), "CSS.CS:Style %d not configured\n", style);
        return;
    }
    if (style == ZBStyles().html && direction != ZBSTACK_OFF) {
        ZBAttrset(window, slot->colour_attr, slot->mono_attr);
        recordCell(window, style);
        return;
    }
    switch (direction) {
    case ZBSTACK_OFF:
        // An OFF with nothing saved gives plain attributes instead of reading before the array.
        if (state.StyleStack.depth > 0) {
            --state.StyleStack.depth;
            ZBSetAttr(window, state.StyleStack.saved[state.StyleStack.depth]);
        } else {
            ZBSetAttr(window, 0);
        }
        return;
    case ZBSTACK_ON:
        // With 128 attributes saved, the newest is given up: depth drops to 127 and the save below
        // refills that entry, so the array is not overrun.
        if (state.StyleStack.depth >= ZB_STYLE_STACK_MAX) {
            ZB_TRACE_WHEN(isTracing(TraceGroup::Style), "........... %s (0x%x) %s\r\n",
                          "attribute cache FULL, dropping last", state.StyleStack.saved[ZB_STYLE_STACK_MAX - 1],
                          "in ZorbelChangeStyle(curses_w_style)");
            state.StyleStack.depth = ZB_STYLE_STACK_MAX - 1;
        }
        state.StyleStack.saved[state.StyleStack.depth++] = ZBGetAttr(window);
        [[fallthrough]];
    default:
        if (!isActiveEditStyle(style))
            recordCell(window, style);
        ZBAttrset(window, slot->colour_attr, slot->mono_attr);
        return;
    }
}

void ZBSetWindowStyle(int style, int direction) { curses_w_style(ZBMainWindow(), style, direction); }
void ZBStopLinkStyle(bool selected) { ZBSetWindowStyle(selected ? ZBStyles().alink : ZBStyles().a, ZBSTACK_OFF); }
int ZBStyleStackDepth() { return state.StyleStack.depth; }
void ZBResetStyleStack() { state.StyleStack.depth = 0; }

void ZBSetCellStyle(int row, int col, int style)
{
    ensureCells();
    if (inside(row, col))
        state.CellStyles.cells[static_cast<size_t>(row) * state.CellStyles.cols + col] = style;
}

// Gives 0 both outside the table and in a cleared cell; `ZBStyleCellValid` tells the two apart.
int ZBGetCellStyle(int row, int col)
{
    ensureCells();
    return inside(row, col) ? state.CellStyles.cells[static_cast<size_t>(row) * state.CellStyles.cols + col] : 0;
}

bool ZBStyleCellValid(int row, int col)
{
    ensureCells();
    return inside(row, col);
}

void ZBClearStyleCache()
{
    // The cache follows the screen's size: a resized screen gets a cache of the new size.
    if (state.CellStyles.rows != std::max(ZBDisplayLines(), 1) + 2 || state.CellStyles.cols != std::max(ZBcols(), 1))
        state.CellStyles.cells.clear();
    ensureCells();
    // A table of unchanged size still holds the styles drawn before, so it is zeroed here.
    std::fill(state.CellStyles.cells.begin(), state.CellStyles.cells.end(), 0);
}

void ZBFreeCellStyles()
{
    state.CellStyles.cells.clear();
    state.CellStyles.cells.shrink_to_fit();
}
