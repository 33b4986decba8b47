/*
 * Shows a boxed list of choices over the page and returns the index of the chosen entry.
 * `ZBChoosePopupOption` sizes and places the box, then loops: draw, read a key or click, turn it
 * into a command, let `ZBPopupCommand` act on it. Movement changes just the `ZBPopupState`, whose
 * `current` and `first` entries count from 0, and the next round draws the result; outcomes that
 * need the screen or a prompt go back to the loop. Placement, paging, number parsing and searching
 * work on plain values without touching the screen. The last search query outlives the popup, so a
 * later one can repeat it.
 */
#include "application/terminal/Popup.h"

#include "application/system/Settings.h"
#include "application/terminal/CommandTable.h"
#include "application/terminal/Curses.h"
#include "application/terminal/Host.h"
#include "application/terminal/KeyCodes.h"
#include "application/terminal/KeyInput.h"
#include "application/terminal/KeyMap.h"
#include "application/terminal/Mouse.h"
#include "application/terminal/Prompt.h"
#include "application/terminal/Settings.h"
#include "application/terminal/StatusLine.h"
#include "application/terminal/Styles.h"
#include "application/terminal/Window.h"
#include "base/Ascii.h"
#include "base/Printf.h"
#include "base/Translate.h"
#include "base/ZBStrings.h"
#include "charsets/CellWidth.h"

#include <algorithm>

namespace {

// Pages count from 0: with 10 rows, entry 25 is on page 2. The `max` avoids a division by zero.
int pageOf(const ZBPopupState &state, int entry) { return entry / std::max(state.rows, 1); }

/// Keeps the current entry in view.
void follow(ZBPopupState &state)
{
    // Needs `count` of at least 1, as the clamp's bounds would otherwise cross.
    state.current = std::clamp(state.current, 0, state.count - 1);
    if (state.current < state.first)
        state.first = state.current;
    else if (state.current >= state.first + state.rows)
        state.first = state.current - state.rows + 1;
    // Scrolling has so far been the least that shows the entry: with 5 rows and `first` 0, entry 7
    // gives `first` 3. This clamp then keeps blank rows from showing below the last entry.
    state.first = std::clamp(state.first, 0, std::max(state.count - state.rows, 0));
}

// Stops at both ends without wrapping, since `follow` clamps the entry.
void moveBy(ZBPopupState &state, int delta)
{
    state.current += delta;
    follow(state);
}

void nextPage(ZBPopupState &state)
{
    int last = std::max(state.count - state.rows, 0);
    // With the last screen already in view there is nothing to scroll, so the selection jumps to
    // the last entry.
    if (state.first >= last) {
        state.current = state.count - 1;
        return;
    }
    // The entry moves as far as the view, so it keeps its row on the screen. With 25 entries, 10
    // rows, `first` 10 and `current` 12, `last` is 15: both move by 5, to 15 and 17.
    int moved = std::min(state.rows, last - state.first);
    state.first += moved;
    state.current = std::min(state.current + moved, state.count - 1);
}

void previousPage(ZBPopupState &state)
{
    // Mirrors `nextPage`: on the first screen the selection goes to the first entry.
    if (state.first == 0) {
        state.current = 0;
        return;
    }
    int moved = std::min(state.rows, state.first);
    state.first -= moved;
    state.current = std::max(state.current - moved, 0);
}

} // namespace

ZBPopupGeometry ZBPopupPlace(int current, int row, int column, int count, int width, int numberWidth, bool mouse,
                             int lines, int cols, bool novice)
{
    int top = std::max(0, row - current - 1);
    int height = count + 2;
    int usable = novice ? lines - 4 : lines - 2;
    if (mouse && usable > 2)
        --usable;
    // Two border lines and one entry are the smallest box that still shows something.
    usable = std::max(usable, 3);
    // A box that is too tall is cut to the usable lines and scrolls; one that is merely too low
    // slides up. On 24 lines outside novice mode and without the mouse, 22 are usable: 30 entries
    // need 32 lines, so the box gets top 0, height 22 and 20 rows.
    if (top + height > usable) {
        if (height > usable) {
            top = 0;
            height = usable;
        } else {
            top = usable - height;
        }
    }
    if (row >= top + height - 1 && row < lines)
        top = std::max(0, std::min(row - height + 2, usable - height));
    int rows = std::max(height - 2, 1);
    if (mouse) {
        // The 4 extra columns are the two borders and the blank on either side of the text. A box
        // that runs past the right edge is moved left, though never beyond column 1.
        int right = column + width + numberWidth + 4;
        if (right > cols)
            column -= right - cols;
        column = std::max(column, 1);
    }
    return {top, rows + 2, rows, column};
}

ZBPopupOutcome ZBPopupCommand(ZBPopupState &state, ZBCommand command)
{
    switch (command) {
    case ZBK_1:
    case ZBK_2:
    case ZBK_3:
    case ZBK_4:
    case ZBK_5:
    case ZBK_6:
    case ZBK_7:
    case ZBK_8:
    case ZBK_9:
    // The digit itself is not handled here; the loop recovers it from the command and puts it into
    // the prompt.
    case ZBK_F_LINK_NUM: return ZBPopupOutcome::NumberPrompt;
    case ZBK_QUIT:
    case ZBK_ABORT:
    case ZBK_PREV_DOC: return ZBPopupOutcome::Cancel;
    case ZBK_ACTIVATE: return ZBPopupOutcome::Choose;
    case ZBK_NEXT_LINK:
    case ZBK_LPOS_NEXT_LINK:
    case ZBK_FASTFORW_LINK:
    case ZBK_DOWN_LINK: moveBy(state, 1); break;
    case ZBK_PREV_LINK:
    case ZBK_LPOS_PREV_LINK:
    case ZBK_FASTBACKW_LINK:
    case ZBK_UP_LINK: moveBy(state, -1); break;
    case ZBK_NEXT_PAGE: nextPage(state); break;
    case ZBK_PREV_PAGE: previousPage(state); break;
    case ZBK_UP_TWO: moveBy(state, -2); break;
    case ZBK_DOWN_TWO: moveBy(state, 2); break;
    // Half of a one-row list would be 0 and the key would do nothing, hence the `max`.
    case ZBK_UP_HALF: moveBy(state, -std::max(state.rows / 2, 1)); break;
    case ZBK_DOWN_HALF: moveBy(state, std::max(state.rows / 2, 1)); break;
    case ZBK_HOME:
        state.current = 0;
        state.first = 0;
        break;
    case ZBK_END:
        state.current = state.count - 1;
        state.first = std::max(state.count - state.rows, 0);
        break;
    case ZBK_REFRESH: return ZBPopupOutcome::Repaint;
    case ZBK_WHEREIS: return ZBPopupOutcome::Search;
    case ZBK_NEXT: return ZBPopupOutcome::SearchAgain;
    // Unknown commands, including the one an ignored mouse event gives, leave the popup open and
    // unchanged.
    default: break;
    }
    return ZBPopupOutcome::Stay;
}

std::optional<ZBPopupNumber> ZBParsePopupNumber(std::string_view text)
{
    ZBPopupNumber parsed;
    text = trimmed(text);
    // Takes a sign and a "g" or "p" in either order, one of each at most, before or after the
    // digits: "+2p", "p+2" and "2p+" parse alike. A second mark of the same sort ends the run.
    auto takeMarks = [&] {
        while (!text.empty()) {
            char c = text[0];
            if ((c == '+' || c == '-') && !parsed.relative)
                parsed.relative = c;
            else if ((ZBToLower(c) == 'g' || ZBToLower(c) == 'p') && !parsed.kind)
                parsed.kind = ZBToLower(c);
            else
                break;
            text.remove_prefix(1);
        }
    };
    takeMarks();
    // Digits are required, so "p" or "+" alone is no number. Text left over after the closing
    // marks is ignored.
    if (text.empty() || !isAsciiDigit(text[0]))
        return std::nullopt;
    long number = 0;
    while (!text.empty() && isAsciiDigit(text[0])) {
        // The cap keeps the result within `int` and leaves room to add the current page or entry
        // to it.
        number = std::min<long>(number * 10 + (text[0] - '0'), 1L << 30);
        text.remove_prefix(1);
    }
    parsed.number = static_cast<int>(number);
    takeMarks();
    return parsed;
}

ZBPopupJump ZBPopupApplyNumber(ZBPopupState &state, const ZBPopupNumber &number)
{
    int rows = std::max(state.rows, 1);
    if (number.kind == 'p') {
        // Rounds up, so 25 entries in 10 rows make 3 pages. The current page is taken from the
        // first visible entry, not from the selected one.
        int pages = (state.count + rows - 1) / rows;
        int page = pageOf(state, state.first) + 1;
        int n = number.number;
        if (number.relative == '+')
            n = page + n;
        else if (number.relative == '-')
            n = page - n;
        // Page 1 and anything below it, such as "-5p" on page 2, mean the beginning; likewise a
        // page past the end means the last one.
        if (n < 2) {
            if (state.first == 0)
                return {false, _("You are already at the beginning of this option list.")};
            state.first = state.current = 0;
        } else if (n >= pages) {
            int last = std::max(state.count - rows, 0);
            if (state.first >= last)
                return {false, _("You are already at the end of this option list.")};
            // The last screen stays full while the selection goes to the start of the last page:
            // with 25 entries and 10 rows, `first` becomes 15 and `current` 20.
            state.first = last;
            state.current = (pages - 1) * rows < state.count ? (pages - 1) * rows : last;
            follow(state);
        } else {
            if (state.first == (n - 1) * rows)
                return {false, HTSprintf(_("You are already at page %d of this option list."), n)};
            state.first = state.current = (n - 1) * rows;
            follow(state);
        }
        return {};
    }
    // Typed numbers count from 1 and `current` from 0. With `current` 4, which is option 5, "+3"
    // targets option 8, index 7.
    int target = number.number;
    if (number.relative == '+')
        target = state.current + 1 + number.number;
    else if (number.relative == '-')
        target = state.current + 1 - number.number;
    // Unlike pages, option numbers out of range are refused, and the state is left as it was.
    if (target < 1 || target > state.count)
        return {false, _("You have entered an invalid option number.")};
    if (number.kind == 'g') {
        if (target - 1 == state.current)
            return {false, HTSprintf(_("Option number %d already is current."), target)};
        state.current = target - 1;
        follow(state);
        return {};
    }
    // A number without "g" or "p" both selects the entry and chooses it, which closes the popup.
    state.current = target - 1;
    follow(state);
    return {true, ""};
}

std::optional<int> ZBPopupFind(std::span<const std::string> shown, int current, std::string_view query,
                               bool case_sensitive)
{
    int count = static_cast<int>(shown.size());
    auto holds = [&](int i) {
        std::string_view text = shown[static_cast<size_t>(i)];
        return case_sensitive ? text.find(query) != std::string_view::npos
                              : ZBFindNoCase(text, query) != std::string_view::npos;
    };
    // Starts after the current entry so that repeating a search moves on, then wraps round to the
    // top. The current entry is tried last, so a sole match there is still found.
    for (int i = current + 1; i < count; ++i)
        if (holds(i))
            return i;
    for (int i = 0; i <= current && i < count; ++i)
        if (holds(i))
            return i;
    return std::nullopt;
}

std::string ZBPopupEntryText(std::string_view text, int index, int count, bool numbering)
{
    if (!numbering)
        return std::string(text);
    // All numbers are padded to the width of the largest so that the texts line up: entry 4 of 120
    // gets "  5: ". The colon and blank make up the 2 that `ZBChoosePopupOption` adds to the
    // digits for its number width.
    int digits = static_cast<int>(std::to_string(count).size());
    return HTSprintf("%*d: ", digits, index + 1) + std::string(text);
}

std::string ZBChoiceListHint(std::string_view current, bool read_only, bool mouse, bool advanced)
{
    // The order decides when several apply: read-only wins over the mouse, and the mouse over the
    // advanced hint.
    if (read_only)
        return _("UNMODIFIABLE choice list.  Use return or arrow keys to review or leave.");
    if (mouse)
        return _("Left mouse button or return to select, arrow keys to scroll.");
    if (advanced)
        return HTSprintf(_("(Choice entry \"%s\") Use arrow keys and return to select option."), current);
    return _("(Choice list) Hit return and use arrow keys and return to select option.");
}

// The popup on the screen.

namespace {

/// What the popups keep from one to the next.
struct PopupState {
    /// The last search in a popup, which searching again repeats.
    std::string previousQuery;
};
// Shared by all popups; inside functions with a `state` parameter the name means that parameter
// instead.
PopupState state;

bool numberingOn() { return setting::keypad_mode == 2 || setting::keypad_mode == 3; }

// One open popup. `choices` is a view of the caller's strings, which must outlive it, and supplies
// the text drawn; `shown` holds copies with their numbers and is what a search looks through, so
// with numbering on a query can match an entry's number.
struct PopupView {
    ZBWindow *window;
    ZBPopupState state;
    std::span<const std::string> choices;
    std::vector<std::string> shown;
    int width;
    bool numbering;
};

void ZBDrawPopupRow(PopupView &view, int index, bool current)
{
    WINDOW *win = view.window->win;
    // Row 0 of the window is the border, so the first visible entry is on row 1.
    int row = index - view.state.first + 1;
    wmove(win, row, 1);
    curses_w_style(view.window, ZBStyles().menu_entry, ZBSTACK_ON);
    waddch(win, ' ');
    std::string_view text = view.choices[static_cast<size_t>(index)];
    if (view.numbering) {
        int digits = static_cast<int>(std::to_string(view.state.count).size());
        curses_w_style(view.window, ZBStyles().menu_n, ZBSTACK_ON);
        waddstr(win, HTSprintf("%*d: ", digits, index + 1).c_str());
        curses_w_style(view.window, ZBStyles().menu_n, ZBSTACK_OFF);
    }
    // The active style covers the text alone; the number and the blanks at the sides keep the
    // styles of a plain row. Each style switched on is switched off again in reverse order, as the
    // styles are stacked.
    int style = current ? ZBStyles().menu_active : ZBStyles().menu_entry;
    curses_w_style(view.window, style, ZBSTACK_ON);
    ZBWritePadded(view.window, view.width, text);
    curses_w_style(view.window, style, ZBSTACK_OFF);
    waddch(win, ' ');
    curses_w_style(view.window, ZBStyles().menu_entry, ZBSTACK_OFF);
}

void drawAll(PopupView &view)
{
    for (int i = view.state.first; i < view.state.first + view.state.rows && i < view.state.count; ++i)
        ZBDrawPopupRow(view, i, false);
    ZBDrawPopupBorder(view.window);
    // The column of the blank after the text. With width 20 and 120 numbered entries it is 20 + 2
    // + 3 + 2 = 27: the number fills columns 2 to 6 and the text 7 to 26.
    int arrowColumn =
        view.width + 2 + (view.numbering ? static_cast<int>(std::to_string(view.state.count).size()) + 2 : 0);
    curses_w_style(view.window, ZBStyles().menu_sb, ZBSTACK_ON);
    if (view.state.first > 0)
        mvwaddch(view.window->win, 1, arrowColumn, ACS_UARROW);
    if (view.state.first + view.state.rows < view.state.count)
        mvwaddch(view.window->win, view.state.rows, arrowColumn, ACS_DARROW);
    curses_w_style(view.window, ZBStyles().menu_sb, ZBSTACK_OFF);
    // Drawn after the plain rows, which included this entry, so that its active style is the one
    // left on the screen.
    ZBDrawPopupRow(view, view.state.current, true);
    ZBParkCursor(view.window, view.state.current - view.state.first + 1, 1);
}

void showForced(std::string_view text) { statusline(text); }

void search(PopupView &view, bool again)
{
    std::string query;
    // Repeating falls back in steps: the last popup query, then the first of the program's earlier
    // queries, then the prompt. A fresh search comes with an empty query and goes straight to the
    // prompt.
    if (again) {
        query = state.previousQuery;
        if (query.empty()) {
            std::vector<std::string> earlier = ZBSearchQueries();
            if (!earlier.empty())
                query = earlier.front();
        }
    }
    if (query.empty()) {
        showForced(_("Enter a whereis query: "));
        std::string answer;
        int ended = ZBPromptQuery(answer, ZBSearchQueries());
        if (ended < 0) {
            ZBShowInfo(_("Cancelled!!!"));
            return;
        }
        query = answer;
    }
    if (query.empty())
        return;
    // The query is remembered before the search runs, so one that finds nothing can be repeated
    // too.
    HTAddSearchQuery(query);
    state.previousQuery = query;
    std::optional<int> hit = ZBPopupFind(view.shown, view.state.current, query, setting::case_sensitive_searching);
    if (!hit) {
        ZBShowInfo(HTSprintf(_("'%s' not found!"), query));
        return;
    }
    view.state.current = *hit;
    follow(view.state);
}

/// The number prompt; whether the entry it names is chosen.
bool ZBPromptPopupNumber(PopupView &view, int digit)
{
    showForced(_("Select option (or page) number: "));
    // The digit key that opened the prompt becomes the start of the answer, so typing 1 and then 2
    // enters 12; a digit of 0 starts with an empty answer.
    std::string answer = digit > 0 ? std::string(1, static_cast<char>('0' + digit)) : std::string();
    if (ZBgetBString(answer, false, 0, 0) < 0) {
        ZBShowInfo(_("Cancelled!!!"));
        return false;
    }
    std::optional<ZBPopupNumber> number = ZBParsePopupNumber(answer);
    if (!number)
        return false;
    ZBPopupJump jump = ZBPopupApplyNumber(view.state, *number);
    // A refused jump explains itself here and the popup stays open.
    if (!jump.message.empty())
        ZBShowInfo(jump.message);
    return jump.choose;
}

} // namespace

int ZBChoosePopupOption(const ZBPopupRequest &request)
{
    int count = request.count > 0 ? request.count : static_cast<int>(request.choices.size());
    // A `count` larger than the list is cut to its size, which the indexing and `first(count)`
    // below rely on.
    count = std::min(count, static_cast<int>(request.choices.size()));
    int given = request.current;
    int current = given < 0 ? 0 : given;
    // With fewer than two entries, or a current one outside the list, no window opens and
    // `cancelled` is not touched. A negative `current` does open the popup, at entry 0, but a
    // cancel still returns the negative value.
    if (count < 2 || current >= count)
        return given;
    bool numbering = numberingOn() && !request.ownNumbers;
    int width = request.width;
    if (width < 1)
        for (int i = 0; i < count; ++i)
            width = std::max(width, static_cast<int>(ZBTextWidth(request.choices[static_cast<size_t>(i)])));
    int numberWidth = numbering ? static_cast<int>(std::to_string(count).size()) + 2 : 0;
    ZBPopupGeometry place = ZBPopupPlace(current, request.row, request.column, count, width, numberWidth, request.mouse,
                                         ZBlines(), ZBcols(), setting::default_user_mode == 0);
    int top = place.top;
    int left = place.column;
    int height = place.height;
    int boxWidth = width + numberWidth;
    ZBWindow *window = ZBCreatePopupWindow(top, left, height, boxWidth);
    if (!window)
        return given;
    width = boxWidth - numberWidth;
    PopupView view{
        window,   {current, 0, place.rows, count}, request.choices.first(static_cast<size_t>(count)), {}, width,
        numbering};
    for (int i = 0; i < count; ++i)
        view.shown.push_back(ZBPopupEntryText(request.choices[static_cast<size_t>(i)], i, count, numbering));
    // Puts a current entry that lies below the first screen on the last row: with 10 rows, entry
    // 14 gives `first` 5.
    if (current >= place.rows)
        view.state.first = current - place.rows + 1;
    follow(view.state);
    showForced(ZBChoiceListHint(request.choices[static_cast<size_t>(current)], request.readOnly, request.mouse,
                                setting::default_user_mode == 2));
    ZBSetPopupWindow(window);
    // Stays at the given value unless an entry is chosen, so each way of cancelling returns it.
    int result = given;
    for (bool done = false; !done;) {
        drawAll(view);
        ZBKey c = ZBReadCmdKey(ZBKEY_POPUP);
        // Nothing here clears `ZBOptionsInterrupt`, so the caller has to do so beforehand, as
        // `ZBEditOptionValue` does; a flag still set would cancel at the first key.
        if (c.is(3) || c.is(7) || ZBKeyIsInterrupt(c) || ZBOptionsInterrupt) {
            if (request.cancelled)
                *request.cancelled = true;
            break;
        }
        ZBCommand command;
        if (c.is(key::MOUSE_KEY)) {
            int row = view.state.current - view.state.first + 1;
            command = ZBPopupMouseCommand(window, top, left, height, row, view.state);
        } else {
            command = ZBCommandOfKey(c);
        }
        switch (ZBPopupCommand(view.state, command)) {
        case ZBPopupOutcome::Choose:
            // Choosing in a read-only list closes it without changing the value.
            result = request.readOnly ? given : view.state.current;
            done = true;
            break;
        case ZBPopupOutcome::Cancel:
            if (request.cancelled)
                *request.cancelled = true;
            done = true;
            break;
        case ZBPopupOutcome::Repaint: ZBForceRepaint(); break;
        case ZBPopupOutcome::Search: search(view, false); break;
        case ZBPopupOutcome::SearchAgain: search(view, true); break;
        case ZBPopupOutcome::NumberPrompt:
            if (ZBPromptPopupNumber(view, ZBDigitOfCommand(command))) {
                result = request.readOnly ? given : view.state.current;
                done = true;
            }
            break;
        case ZBPopupOutcome::Stay: break;
        }
    }
    // Both the interrupt `break` and the normal end of the loop pass here, so the popup window
    // does not stay registered.
    ZBSetPopupWindow(nullptr);
    return result;
}

ZBCommand ZBPopupMouseCommand(ZBWindow *window, int top, int left, int height, int current_row, ZBPopupState &state)
{
    std::optional<ZBMouseEvent> event = ZBReadMouseEvent();
    if (!event)
        return ZBK_DO_NOTHING;
    unsigned long buttons = event->buttons;
    bool click = buttons & BUTTON1_CLICKED;
    bool twice = buttons & BUTTON1_DOUBLE_CLICKED;
    bool thrice = buttons & BUTTON1_TRIPLE_CLICKED;
    // Without a button-1 click, a button-3 click closes the popup and other events are ignored.
    if (!click && !twice && !thrice)
        return (buttons & BUTTON3_CLICKED) ? ZBK_QUIT : ZBK_DO_NOTHING;
    int width = getmaxx(window->win);
    int r = event->y - top;
    int d = r - current_row;
    bool modifier = buttons & (BUTTON_SHIFT | BUTTON_CTRL | BUTTON_ALT);
    if ((event->x < left || event->x >= left + width) && !modifier)
        return ZBK_QUIT;
    // The bottom border moves forward by an entry, a page or to the end for one, two or three
    // clicks; the lines below the box move by a page at least. The top border and the lines above
    // it mirror this.
    if (r == height - 1)
        return thrice ? ZBK_END : twice ? ZBK_NEXT_PAGE : ZBK_NEXT_LINK;
    if (r >= height)
        return twice || thrice ? ZBK_END : ZBK_NEXT_PAGE;
    if (r == 0)
        return thrice ? ZBK_HOME : twice ? ZBK_PREV_PAGE : ZBK_PREV_LINK;
    if (r < 0)
        return twice || thrice ? ZBK_HOME : ZBK_PREV_PAGE;
    // Moves by the distance between the clicked row and the current one. With `first` 5 and
    // `current` 7 the current row is 3, so a click on row 5 selects entry 9.
    state.current += d;
    follow(state);
    bool inText = event->x > left && event->x < left + width - 1;
    // The state is already updated, so `ZBK_ACTIVATE` chooses the clicked entry. A click on a side
    // border or with a modifier key selects it without choosing.
    return inText && !modifier ? ZBK_ACTIVATE : ZBK_DO_NOTHING;
}
