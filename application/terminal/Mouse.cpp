/*
 * Turns mouse events into the keys and commands that the rest of the program handles. `ZBMouseKey`
 * takes an event from curses and the current layout of the screen; button 1 goes through
 * `ZBMouseClickCommand`, which tries the edge lines, the scroll bar, the links and then the
 * remaining area, while button 2 opens a menu. A key alone cannot say which link was meant, so the
 * link and the event stay in one shared state until the next click. `ZBTakeMouseLink` and
 * `ZBRequeueMouse` therefore have to be called after the key has been returned and before another
 * event is read.
 */
#include "application/terminal/Mouse.h"

#include "application/terminal/CommandTable.h"
#include "application/terminal/Host.h"
#include "application/terminal/KeyCodes.h"
#include "application/terminal/KeyInput.h"
#include "application/terminal/KeyMap.h"
#include "application/terminal/Popup.h"
#include "base/Trace.h"
#include "base/Translate.h"
#include "library/host/Host.h"

#include <algorithm>
#include <cmath>
#include <curses.h>

namespace {

// Marks the code as a command, so a click works even when no key is bound to it.
constexpr int commandKey(ZBCommand code) { return ZBKeyCommand | ZBCodeOf(code); }

/// The key bound to a command, or its command key.
int keyFor(ZBCommand code)
{
    int key = ZBFirstKeyForCommand(code);
    return key >= 0 ? key : commandKey(code);
}

ZBClick edgeLine(const ZBClickScreen &screen, int x, int y, int mode, int clicks)
{
    // -2 means that no link was hit but the click is dealt with. With -1 `ZBMouseKey` would hand
    // it back to the field editor while a form field is edited.
    ZBClick click{.mouseLink = -2};
    bool top = y == 0;
    int t = 0;
    if (top && screen.toolbar) {
        if (x == 0) {
            click.key = commandKey(ZBK_TOOLBAR);
            return click;
        }
        // The toolbar mark takes the first column, so the left zone and its arrows move one to the
        // right.
        t = 1;
    }
    if (top && screen.scrollbar && screen.hotPaste && x == screen.cols - 1) {
        click.key = commandKey(ZBK_PASTE_URL);
        return click;
    }
    int s = screen.scrollbar ? 1 : 0;
    bool left = x < 6 + t;
    // On 80 columns without a toolbar mark or scroll bar, the left zone is columns 0 to 5 and the
    // right zone 76 to 79; a scroll bar widens the right one to start at 75.
    bool right = x > screen.cols - s - 5;
    // On the prompt's own line the two zones move the cursor: one step for a click, to the end for
    // a double click.
    if (mode == ZBKEY_PROMPT && !top && (left || right)) {
        click.key = clicks == 2 ? (left ? key::HOME : key::END) : (left ? key::LTARROW : key::RTARROW);
        return click;
    }
    ZBCommand code;
    if (clicks == 2)
        code = left ? ZBK_MAIN_MENU : right ? ZBK_VLINKS : top ? ZBK_HOME : ZBK_END;
    else if (left)
        code = screen.forwardArrow && x - t > 2 ? ZBK_NEXT_DOC : ZBK_PREV_DOC;
    else
        code = right ? ZBK_HISTORY : top ? ZBK_PREV_PAGE : ZBK_NEXT_PAGE;
    click.key = commandKey(code);
    return click;
}

ZBClick scrollBar(const ZBClickScreen &screen, int y, int clicks)
{
    ZBClick click{.mouseLink = -2};
    // Row 0 belongs to the top line, so the bar starts at row 1, or at row 2 below an arrow. `r`
    // counts from there, and `h` is the bar's length without its arrows.
    int r = y - (screen.scrollbarArrows ? 2 : 1);
    int h = screen.displayLines - (screen.scrollbarArrows ? 2 : 0);
    if (r < 0) {
        click.key = commandKey(ZBK_UP_TWO);
    } else if (r >= h) {
        click.key = commandKey(ZBK_DOWN_TWO);
    } else if (clicks == 2) {
        // A bar of one row would divide by zero below, and a document that fits the screen has
        // nowhere to go.
        if (screen.documentLines > screen.displayLines && h > 1) {
            double share = static_cast<double>(r) / (h - 1);
            click.topLine = static_cast<int>(std::lround(share * (screen.documentLines - screen.displayLines + 1))) + 1;
        }
        // The jump is made through `topLine`, so the key itself must do nothing.
        click.key = keyFor(ZBK_DO_NOTHING);
    } else if (r < screen.thumbTop) {
        click.key = commandKey(ZBK_PREV_PAGE);
    } else if (r >= screen.thumbEnd) {
        click.key = commandKey(ZBK_NEXT_PAGE);
    } else {
        click.mouseLink = -1;
    }
    return click;
}

/// The nearest link within reach, or a click that follows or submits one; none when the click lies elsewhere.
std::optional<ZBClick> onLinks(const ZBClickScreen &screen, int x, int y, int mode, int clicks)
{
    int nearest = -1;
    // A link must be nearer than 29 to be chosen; of two at the same distance the first one wins.
    int nearestDistance = 29;
    for (int i = 0; i < static_cast<int>(screen.links.size()); ++i) {
        const ZBClickLink &link = screen.links[i];
        if (link.pieces.empty())
            continue;
        int distance = 1 << 20;
        for (const ZBClickLink::Piece &piece : link.pieces)
            distance = std::min(distance, ZBClickDistance(x, y, piece.column, piece.row, link.width));
        // The cell right behind a text field has distance 1 and so counts as a hit on the field.
        if (link.textLike && distance > 0)
            --distance;
        if (distance == 0) {
            const ZBClickLink::Piece &first = link.pieces.front();
            bool editing = mode == ZBKEY_FORM && i == screen.editing && screen.cursorRow == y &&
                           screen.cursorColumn >= first.column && screen.cursorColumn <= first.column + link.width;
            // The click is on the row of the field being edited. Without a link the result falls
            // through to `elsewhere`, whose -1 makes `ZBMouseKey` give the event to the field
            // editor.
            if (editing)
                return std::nullopt;
            if (clicks == 2 && link.textSubmit)
                return ZBClick{.key = commandKey(ZBK_MOUSE_SUBMIT), .mouseLink = i};
            // For a text field the event is to be read again once the field is active.
            return ZBClick{.key = commandKey(ZBK_ACTIVATE), .mouseLink = i, .requeue = link.textLike};
        }
        if (distance < nearestDistance) {
            nearestDistance = distance;
            nearest = i;
        }
    }
    if (nearest >= 0)
        return ZBClick{.key = commandKey(ZBK_CHANGE_LINK), .mouseLink = nearest};
    // A key of 0 tells the caller to go on to `elsewhere`.
    return ZBClick{.key = 0};
}

ZBClick elsewhere(const ZBClickScreen &screen, int y)
{
    int lines = screen.lines;
    ZBCommand code;
    // Integer products avoid rounding: on 24 lines, rows up to 5 go up half a screen, 6 to 12 two
    // lines up, 13 to 17 two lines down, and those from 18 half a screen down.
    if (2 * y <= lines)
        code = 4 * y < lines ? ZBK_UP_HALF : ZBK_UP_TWO;
    else
        code = 4 * y < 3 * lines ? ZBK_DOWN_TWO : ZBK_DOWN_HALF;
    return ZBClick{.key = commandKey(code), .mouseLink = -1};
}

/// The last click, for the life of the program.
struct MouseState {
    /// The screen link that the last click chose, or -1 for none (other negative values: no link to take).
    int mouseLink = -1;
    /// How often the saved event is still to be read again.
    int requeueCount = 0;
    MEVENT savedEvent{};
};
MouseState state;

/// The commands of the mouse menu that leave the field being edited.
bool leavesField(ZBCommand code)
{
    const ZBCommandRow *row = ZBCommandByCode(code);
    return row && row->menu.leaves_field;
}

int menuCommand(const ZBClickScreen &screen, const MEVENT &event, int mode)
{
    // Only asks what a single click here would hit; nothing is carried out yet.
    ZBClick click = ZBMouseClickCommand(screen, event.x, event.y, mode, 1);
    bool onLink = click.key == commandKey(ZBK_ACTIVATE);
    // A link that is merely near does not count, since that gives a different command.
    state.mouseLink = onLink ? click.mouseLink : -1;
    int preselected = 0;
    std::vector<ZBMouseMenuRow> rows = ZBMouseMenuRows(onLink, preselected);
    std::vector<std::string> labels;
    labels.reserve(rows.size());
    for (const ZBMouseMenuRow &row : rows)
        labels.emplace_back(row.label);
    int chosen = ZBChoosePopupOption(
        {.current = preselected, .row = event.y, .column = std::max(event.x - 5, 1), .choices = labels, .mouse = true});
    // A result outside the list, such as a negative one, is brought to the nearest row.
    ZBCommand code = rows[static_cast<size_t>(std::clamp(chosen, 0, static_cast<int>(rows.size()) - 1))].command;
    if (mode == ZBKEY_FORM && state.mouseLink == -1) {
        if (code == ZBK_ABORT) {
            code = ZBK_QUIT;
            // -3 stands for no link, yet keeps `ZBMouseKey` from returning the event to the field
            // editor, so that the command can leave the field.
            state.mouseLink = -3;
        } else if (leavesField(code)) {
            state.mouseLink = -3;
        } else if (code == ZBK_DO_NOTHING) {
            ZBShowLinkStatus();
        }
    } else if (code == ZBK_REFRESH || code == ZBK_DO_NOTHING) {
        // These commands do not act on a link, so the one under the click is dropped.
        state.mouseLink = -1;
    }
    // Both commands need a link; without one the user gets an alert and the screen is refreshed.
    if ((code == ZBK_MOUSE_SUBMIT || code == ZBK_ACTIVATE) && state.mouseLink == -1) {
        ZBShowAlert(_("No link chosen"));
        code = ZBK_REFRESH;
    }
    if (code == ZBK_MOUSE_SUBMIT && state.mouseLink >= 0 && ZBTextFieldsNeedActivation() &&
        state.mouseLink < static_cast<int>(screen.links.size()) && screen.links[state.mouseLink].textLike)
        code = ZBK_ACTIVATE;
    return keyFor(code);
}

} // namespace

int ZBClickDistance(int x, int y, int column, int row, int length)
{
    // Columns weigh 6 and rows 9, with up to 9 more on another row. Four columns left of a link on
    // its row is h = 12 and distance 23, within the reach of `onLinks`; five columns is 29, just
    // outside. Directly above a link, one row is 18 and two rows 27.
    int h = 3 * (column - x);
    // The click is right of the link's start, so the distance is taken from its end; inside the
    // link this is still negative and becomes 0.
    if (h < 0)
        h = 3 * (x - column - length) + 1;
    int d = std::max(h, 0);
    if (y == row)
        return h < 1 ? 0 : 2 * d - 1;
    int distance = 9 * std::abs(row - y) + 2 * d;
    if (h < 9)
        distance += 9 - d;
    return distance;
}

ZBClick ZBMouseClickCommand(const ZBClickScreen &screen, int x, int y, int mode, int clicks)
{
    // The edge lines come first, so a link on them is not looked for.
    if (y == 0 || y == screen.lines - 1)
        return edgeLine(screen, x, y, mode, clicks);
    if (screen.scrollbar && screen.thumbShown && x == screen.cols - 1)
        return scrollBar(screen, y, clicks);
    if (std::optional<ZBClick> click = onLinks(screen, x, y, mode, clicks); click && click->key != 0)
        return *click;
    return elsewhere(screen, y);
}

std::vector<ZBMouseMenuRow> ZBMouseMenuRows(bool onLink, int &preselected)
{
    std::vector<ZBMouseMenuRow> rows;
    for (const ZBCommandRow &row : ZBAllCommandRows())
        if (row.menu.label && row.menu.hidden_when != (onLink ? 1 : 2))
            rows.push_back({row.menu.label, row.code, row.menu.hidden_when, row.menu.place});
    std::ranges::sort(rows, {}, &ZBMouseMenuRow::place);
    // An index into the sorted rows, so it depends on the `place` values in the command table.
    preselected = onLink ? 1 : 9;
    return rows;
}

std::optional<ZBMouseEvent> ZBReadMouseEvent()
{
    // Overwrites the saved event, which is the one that `ZBRequeueMouse` puts back.
    if (getmouse(&state.savedEvent) != OK)
        return std::nullopt;
    return ZBMouseEvent{state.savedEvent.x, state.savedEvent.y, static_cast<unsigned long>(state.savedEvent.bstate)};
}

std::optional<int> ZBMouseKey(int mode)
{
    // The event is left in the queue for the popup to read.
    if (mode == ZBKEY_POPUP)
        return key::MOUSE_KEY;
    if (mode == ZBKEY_ANSWER) {
        MEVENT dropped;
        // Takes the event off the queue, so that it cannot turn up later as an answer to something
        // else.
        getmouse(&dropped);
        return key::DO_NOTHING;
    }
    state.mouseLink = -1;
    MEVENT event;
    if (getmouse(&event) != OK) {
        ZB_TRACE("Mouse error: no event available!\n");
        return mode == ZBKEY_MAIN ? 0 : key::DO_NOTHING;
    }
    // The state of the previous click is replaced before the new one is judged, so an old requeue
    // cannot bring back this event.
    state.savedEvent = event;
    state.requeueCount = 0;
    ZBClickScreen screen = ZBCurrentClickScreen(mode);
    int result = -1;
    auto click = [&](int clicks) {
        ZBClick found = ZBMouseClickCommand(screen, event.x, event.y, mode, clicks);
        state.mouseLink = found.mouseLink;
        if (found.requeue)
            state.requeueCount = 1;
        if (found.topLine)
            ZBSetTopLine(*found.topLine);
        return found.key;
    };
    if (event.bstate & BUTTON1_CLICKED) {
        result = click(1);
    } else if (event.bstate & BUTTON1_DOUBLE_CLICKED) {
        result = click(2);
        if (result == commandKey(ZBK_MOUSE_SUBMIT))
            return result;
    } else if (event.bstate & BUTTON3_CLICKED) {
        result = commandKey(ZBK_PREV_DOC);
    } else if (mode == ZBKEY_PROMPT || (event.bstate & 0xc63)) {
        return std::nullopt;
    } else if (event.bstate & BUTTON2_CLICKED) {
        result = menuCommand(screen, event, mode);
    } else if (event.bstate & BUTTON4_PRESSED) {
        result = keyFor(ZBK_UP_HALF);
    } else if (event.bstate & BUTTON5_PRESSED) {
        result = keyFor(ZBK_DOWN_HALF);
    }
    if (mode == ZBKEY_FORM && state.mouseLink == -1 && result != keyFor(ZBK_REFRESH) &&
        result != commandKey(ZBK_MOUSE_SUBMIT)) {
        // The KEY_MOUSE goes back and is read again, so that the event waits for the field editor.
        ungetmouse(&event);
        // `ungetmouse` also queues a KEY_MOUSE; this read removes it, and the returned key takes
        // its place.
        wgetch(stdscr);
        return key::MOUSE_KEY;
    }
    return result;
}

int ZBTakeMouseLink()
{
    // The special values -2 and -3 become -1 for the caller, and the link can be taken only once;
    // `ZBMouseLink` gives the raw value and keeps it.
    int link = state.mouseLink < 0 ? -1 : state.mouseLink;
    state.mouseLink = -1;
    return link;
}

int ZBMouseLink() { return state.mouseLink; }

bool ZBRequeueMouse()
{
    // A click on a text field allows one requeue, so a second call returns false and the event
    // cannot loop.
    if (state.requeueCount <= 0)
        return false;
    ungetmouse(&state.savedEvent);
    --state.requeueCount;
    return true;
}
