// Switching windows between styles with a stack of saved attributes, and the per-cell record of the styles drawn.
#include "application/terminal/Curses.h"
#include "application/terminal/Styles.h"

#include "application/terminal/Settings.h"
#include "base/Trace.h"

#include "application/terminal/Window.h"
#include <vector>

namespace {

/// The attributes saved by switches that turn a style on.
struct {
    int saved[ZB_STYLE_STACK_MAX];
    int depth = 0;
} ZBStyleStack;

/// The style of each screen cell.
struct {
    int rows = 0, cols = 0;
    std::vector<int> cells;
} ZBCellStyles;

bool ensureCells()
{
    if (ZBCellStyles.cells.empty()) {
        ZBCellStyles.rows = std::max(ZBDisplayLines(), 1) + 2;
        ZBCellStyles.cols = std::max(ZBcols, 1);
        ZBCellStyles.cells.assign(static_cast<size_t>(ZBCellStyles.rows) * ZBCellStyles.cols, 0);
    }
    return true;
}

bool inside(int row, int col) { return row >= 0 && col >= 0 && row < ZBCellStyles.rows && col < ZBCellStyles.cols; }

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

bool isActiveEditStyle(int style)
{
    const ZBRememberedStyles &s = ZBStyles;
    return style == s.alink || style == s.edit_current || style == s.edit_active_marked || style == s.edit_active_pad ||
           style == s.edit_active_arrow || style == s.edit_active;
}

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
    if (!slot->set) {
        ZB_TRACE_WHEN(isTracing(TraceGroup::Style), "CSS.CS:Style %d not configured\n", style);
        return;
    }
    if (style == ZBStyles.html && direction != ZBSTACK_OFF) {
        ZBAttrset(window, slot->colour_attr, slot->mono_attr);
        recordCell(window, style);
        return;
    }
    switch (direction) {
    case ZBSTACK_OFF:
        if (ZBStyleStack.depth > 0) {
            --ZBStyleStack.depth;
            ZBSetAttr(window, ZBStyleStack.saved[ZBStyleStack.depth]);
        } else {
            ZBSetAttr(window, 0);
        }
        return;
    case ZBSTACK_ON:
        if (ZBStyleStack.depth >= ZB_STYLE_STACK_MAX) {
            ZB_TRACE_WHEN(isTracing(TraceGroup::Style), "........... %s (0x%x) %s\r\n",
                          "attribute cache FULL, dropping last", ZBStyleStack.saved[ZB_STYLE_STACK_MAX - 1],
                          "in ZorbelChangeStyle(curses_w_style)");
            ZBStyleStack.depth = ZB_STYLE_STACK_MAX - 1;
        }
        ZBStyleStack.saved[ZBStyleStack.depth++] = ZBGetAttr(window);
        [[fallthrough]];
    default:
        if (!isActiveEditStyle(style))
            recordCell(window, style);
        ZBAttrset(window, slot->colour_attr, slot->mono_attr);
        return;
    }
}

void ZBSetWindowStyle(int style, int direction) { curses_w_style(ZBMainWindow(), style, direction); }
void ZBStopLinkStyle(bool selected) { ZBSetWindowStyle(selected ? ZBStyles.alink : ZBStyles.a, ZBSTACK_OFF); }
int ZBStyleStackDepth() { return ZBStyleStack.depth; }
void ZBResetStyleStack() { ZBStyleStack.depth = 0; }

void ZBSetCellStyle(int row, int col, int style)
{
    ensureCells();
    if (inside(row, col))
        ZBCellStyles.cells[static_cast<size_t>(row) * ZBCellStyles.cols + col] = style;
}

int ZBGetCellStyle(int row, int col)
{
    ensureCells();
    return inside(row, col) ? ZBCellStyles.cells[static_cast<size_t>(row) * ZBCellStyles.cols + col] : 0;
}

bool ZBStyleCellValid(int row, int col)
{
    ensureCells();
    return inside(row, col);
}

void ZBClearStyleCache()
{
    // The cache follows the screen's size: a resized screen gets a cache of the new size.
    if (ZBCellStyles.rows != std::max(ZBDisplayLines(), 1) + 2 || ZBCellStyles.cols != std::max(ZBcols, 1))
        ZBCellStyles.cells.clear();
    ensureCells();
    std::fill(ZBCellStyles.cells.begin(), ZBCellStyles.cells.end(), 0);
}

void ZBFreeCellStyles()
{
    ZBCellStyles.cells.clear();
    ZBCellStyles.cells.shrink_to_fit();
}
