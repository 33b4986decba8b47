/// Mouse clicks: a click becomes a key like any other (a link to make current or follow, scrolling, the buttons of
/// the top and bottom lines, the scroll bar) or a command chosen from the mouse menu. The mapping is pure; the
/// curses side reads the event.
#pragma once

#include "application/terminal/CommandTable.h"

#include <optional>
#include <vector>

/// A link or field on the screen as a click sees it.
struct ZBClickLink {
    /// Screen column and row of each text piece, the first piece first.
    struct Piece {
        int column;
        int row;
    };
    std::vector<Piece> pieces;
    /// Columns of the first piece (the field size for text-like fields).
    int width = 0;
    /// A text, password, textarea, file or text-submit field.
    bool textLike = false;
    bool textSubmit = false;
};

/// What a click meets.
struct ZBClickScreen {
    int lines = 24;
    int cols = 80;
    int displayLines = 22;
    bool scrollbar = false;
    bool scrollbarArrows = false;
    /// The thumb of the scroll bar is drawn from row `thumbTop` up to `thumbEnd` (rows of the bar, from 0).
    bool thumbShown = false;
    int thumbTop = 0;
    int thumbEnd = 0;
    int documentLines = 0;
    bool toolbar = false;
    bool hotPaste = false;
    bool forwardArrow = false;
    std::vector<ZBClickLink> links;
    /// The field being edited in mode 2 and the cursor's position.
    int editing = -1;
    int cursorRow = -1;
    int cursorColumn = -1;
};

/// What a click gives.
struct ZBClick {
    int key = -1;
    /// The chosen link, or -1 none, -2 the click was on the top or bottom line or the scroll bar.
    int mouseLink = -1;
    /// The event should be read again by the field editor.
    bool requeue = false;
    /// The page should start at this line.
    std::optional<int> topLine;
};

/// Distance between a click and a piece of link text; 0 inside.
int ZBClickDistance(int x, int y, int column, int row, int length);
/// The key for a button-1 click (clicks 1) or double click (2) at column x, row y in a reader mode.
ZBClick ZBMouseClickCommand(const ZBClickScreen &screen, int x, int y, int mode, int clicks);

/// One row of the mouse menu.
struct ZBMouseMenuRow {
    const char *label;
    ZBCommand command;
    /// 1 hidden when the click was on a link, 2 when it was not.
    int hiddenWhen;
    /// The row's place from the top, from 1.
    int place;
};
/// The rows shown for a click on a link or off one, and the index preselected.
std::vector<ZBMouseMenuRow> ZBMouseMenuRows(bool onLink, int &preselected);

/// The key of a KEY_MOUSE event in a reader mode; none when the event is to be ignored and the next key read.
std::optional<int> ZBMouseKey(int mode);
/// The link chosen by the last click (negative values as -1), which is then forgotten; and unchanged.
int ZBTakeMouseLink();
int ZBMouseLink();
/// Pushes the last event back for the field editor once; whether it did.
bool ZBRequeueMouse();
/// The last mouse event: its column, row and button state.
struct ZBMouseEvent {
    int x = 0;
    int y = 0;
    unsigned long buttons = 0;
};
std::optional<ZBMouseEvent> ZBReadMouseEvent();
/// The screen as the page shows it now, for `ZBMouseClickCommand`; the program defines it, since the key reader
/// that asks is not handed the page.
ZBClickScreen ZBCurrentClickScreen(int mode);
