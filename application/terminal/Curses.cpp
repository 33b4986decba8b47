// Starting and stopping curses, the terminal type, colours, the main and popup windows and the drawing primitives.
#include "application/terminal/Curses.h"

#include "application/Settings.h"
#include "application/system/ExternalPrograms.h"
#include "application/system/PendingSignal.h"
#include "application/terminal/Host.h"
#include "application/terminal/KeyInput.h"
#include "application/terminal/LayoutSize.h"
#include "application/terminal/Settings.h"
#include "application/terminal/StatusLine.h"
#include "application/terminal/Styles.h"
#include "base/ExitList.h"
#include "base/File.h"
#include "base/HTString.h"
#include "base/Host.h"
#include "base/Printf.h"
#include "base/SwitchedSetting.h"
#include "base/Trace.h"
#include "base/Translate.h"
#include "base/ZBStrings.h"
#include "charsets/CellWidth.h"
#include "charsets/Settings.h"
#include "charsets/UCAux.h"
#include "library/Settings.h"
#include "library/host/Host.h"
#include "library/host/Requests.h"

#include "application/terminal/Window.h"
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>
#include <utility>

namespace {

/// What the screen layer keeps for the life of the process: the curses screen and its windows, the colours, the
/// terminal modes it changed and the screen's geometry.
struct CursesState {
    /// The size pages are laid out for (`ZBLayout`).
    ZBLayoutSize layout;
    SCREEN *screen = nullptr;
    /// Curses was started once; it stays so when curses is stopped.
    bool initialised = false;
    /// Curses is on (`ZBCursesActive()`): every pause, alert and repaint tests it.
    bool CursesActive = false;
    ZBWindow main_window{nullptr};
    ZBWindow popup_window{nullptr};
    bool popup_shown = false;
    /// Rows that show the document (`ZBSetDisplayLines`).
    int display_lines = 22;
    /// The first column of the pad shown on the screen.
    int PadShift = 0;
    /// Attribute bits that are never drawn.
    int VideoMask = 0;
    /// The terminal reported colours at the first start.
    bool ColorCapable = false;
    /// The colour mode in force: the setting, off (1) where the terminal has no colours, or the options screens'.
    SwitchedSetting<int> color_mode{setting::color_mode};
    /// The default colours, which a sheet's "default:" line sets.
    int default_fg = 7, default_bg = 0;
    /// Basic colours 0..7; row 0 becomes the default colours when curses starts.
    ZBBasicColor basic_colors[8] = {{0, 7}, {4, 7}, {11, 4}, {2, 7}, {5, 7}, {4, 7}, {1, 7}, {5, 6}};
    ZBBasicColor emulation_pairs[25] = {};
    int limited_colors = 0;
    int assumed_pairs = -1;
    /// The terminal's own interrupt key while the screen takes Control-C as a key.
    std::optional<cc_t> interrupt_key;
    /// The screen took a new size that the page on it was not drawn for yet.
    bool page_drawn_for_old_size = false;
    /// The TERM entry handed to putenv, which keeps the pointer.
    std::string term_entry;
    /// The output modes before newline translation was switched (`ZBTtyNewlineMode`).
    struct termios saved_output_modes = {};
    bool newline_modes_read = false, newline_mode_available = true, newline_mode_switched = false;
    /// The mouse's click interval was checked once.
    bool mouse_interval_read = false;
};
CursesState state;

WINDOW *win(ZBWindow *window) { return window && window->win ? window->win : stdscr; }
WINDOW *mainWin() { return state.main_window.win ? state.main_window.win : stdscr; }
bool usingPad() { return state.main_window.win && state.main_window.win != stdscr; }

constexpr const char *unknownTerminals[] = {"network", "unknown", "dialup", "dumb", "switch", "ethernet"};

void putTerm(std::string_view value)
{
    state.term_entry = HTSprintf("TERM=%.106s", value);
    putenv(state.term_entry.data());
}

/// Colours above 16 count as 16, 9 to 15 as 8, 7 or fewer as 2.
int limitColors(int colors)
{
    if (colors > 16)
        return 16;
    if (colors <= 7)
        return 2;
    if (colors > 8 && colors < 16)
        return 8;
    return colors;
}

} // namespace

const ZBLayoutSize &ZBLayout = state.layout;

bool ZBCursesActive() { return state.CursesActive; }
bool ZBColorInUse() { return state.ColorCapable && (ZBColorMode() == 2 || ZBColorMode() == 3); }
int ZBColorMode() { return state.color_mode.get(); }
void ZBSetColorMode(int mode) { state.color_mode.set(mode); }
void ZBSettleColorMode() { state.color_mode.settle(); }

bool ZBTerminalTypeUnknown(const char *term)
{
    if (!term)
        return true;
    for (const char *name : unknownTerminals)
        if (equalsNoCase(term, name))
            return true;
    return false;
}

int ZBSetupTerminal(const char *term)
{
    if (auto display = ZBGetEnvNonEmpty("DISPLAY"))
        HTSACopy(setting::display, *display);
    else
        setting::display.reset();
    if (term)
        putTerm(term);
    if (ZBTerminalTypeUnknown(std::getenv("TERM"))) {
        std::printf("\n\n  %s\n\n", _("Your Terminal type is unknown!"));
        std::printf("  %s [vt100] ", _("Enter a terminal type:"));
        std::fflush(stdout);
        std::string answer;
        ZBReadWholeLine(answer, stdin);
        std::string_view typed = trimmed(answer);
        putTerm(typed.empty() ? std::string_view("vt100") : typed);
        std::printf("\n%s %s\n", _("TERMINAL TYPE IS SET TO"), std::getenv("TERM"));
        ZBSleepMessage();
    }
    start_curses();
    if (const char *name = termname(); name && std::string_view(name).starts_with("sun"))
        state.VideoMask = ZB_A_REVERSE;
    ZBReadScreenSize();
    return 1;
}

void ZBReadScreenSize()
{
    if (!state.initialised)
        return;
    state.layout.lines = LINES < 1 ? 24 : LINES;
    state.layout.cols = COLS < 1 ? 80 : COLS;
}

bool ZBTakeTerminalSize()
{
    ZBLayoutSize &size_now = state.layout;
    int oldLines = size_now.lines;
    int oldColumns = size_now.cols;
    struct winsize size = {};
    if (ioctl(0, TIOCGWINSZ, &size) == 0) {
        if (size.ws_row != 0)
            size_now.lines = size.ws_row;
        if (size.ws_col != 0)
            size_now.cols = size.ws_col;
    }
    if (size_now.lines <= 0)
        size_now.lines = 24;
    if (size_now.cols <= 0)
        size_now.cols = 80;
    return size_now.lines != oldLines || size_now.cols != oldColumns;
}

namespace {

// Curses puts the terminal back only where it draws: when the screen goes elsewhere (a command script's run with its
// output sent to a file), the interrupt key is given back here.

/// Control-C typed while the screen is up reaches the key reader as a key: it interrupts a transfer, cancels a prompt
/// and asks whether to quit, and typed work is not lost to a signal. The terminal gets its interrupt key back when
/// curses ends, and a SIGINT sent from elsewhere still goes to the handler. A traversal reads no keys to act on and
/// keeps Control-C as its way to stop, recorded by the handler.
void controlCAsKey()
{
    if (ZBTraversal())
        return;
    struct termios modes = {};
    if (tcgetattr(0, &modes) != 0)
        return;
    if (!state.interrupt_key)
        state.interrupt_key = modes.c_cc[VINTR];
    modes.c_cc[VINTR] = _POSIX_VDISABLE;
    tcsetattr(0, TCSANOW, &modes);
    def_prog_mode();
}

/// Gives the terminal its interrupt key back, when the screen had taken it.
void interruptKeyBack()
{
    if (!state.interrupt_key)
        return;
    struct termios modes = {};
    if (tcgetattr(0, &modes) == 0 && modes.c_cc[VINTR] != *state.interrupt_key) {
        modes.c_cc[VINTR] = *state.interrupt_key;
        tcsetattr(0, TCSANOW, &modes);
    }
    state.interrupt_key.reset();
}

void cbreakMode()
{
    cbreak();
    controlCAsKey();
    std::signal(SIGINT, ZBInterruptHandler);
    noecho();
    keypad(mainWin(), TRUE);
}

void firstStart()
{
    state.screen = newterm(nullptr, stdout, stdin);
    if (!state.screen) {
        HTFprintf(ZBTraceStream(), "%s\n", _("Terminal initialisation failed - unknown terminal type?"));
        ZBExitRestoringSignals(1);
    }
    state.initialised = true;
    // Every way out leaves the screen before anything more is printed.
    ZBatexit(stop_curses);
    ZBReadScreenSize();
    state.main_window.win = stdscr;
    if (setting::curses_pads) {
        // A pad as wide as the widest line, so that pages can be shifted sideways.
        if (WINDOW *pad = newpad(ZBlines(), WIDE_LINE_COLUMNS)) {
            state.main_window.win = pad;
            state.PadShift = 0;
            state.layout.wideLines = false;
            ZB_TRACE("using curses-pads\n");
        }
    }
    keypad(mainWin(), TRUE);
    if (ZBDefineBuiltinKeys() == -1) {
        stop_curses();
        ZBExitRestoringSignals(1);
    }
    if (has_colors()) {
        state.ColorCapable = true;
        start_color();
        use_default_colors();
        state.limited_colors = limitColors(COLORS);
        // The built-in style set takes its colours from the emulation pairs.
        zorbel_setup_colors();
    }
    if (!ZBStyleFile().empty() && access(ZBStyleFile().c_str(), R_OK) == 0)
        ZBLoadStyleSheet(ZBStyleFile());
    // Basic colour 0 takes the default colours before the styles are built from it, so that unstyled elements of
    // the built-in set are drawn in the terminal's own colours.
    if (state.ColorCapable) {
        state.basic_colors[0] = {state.default_fg, state.default_bg};
        zorbel_map_color(0);
        ZB_TRACE("zorbel_init_colors (default %d/%d)\n", state.default_fg, state.default_bg);
    } else if (ZBColorMode() != 0) {
        ZBSetColorMode(1);
    }
    initialise_default_stylesheet();
    // The bound ^S and ^Q must reach the key reader.
    struct termios modes = {};
    if (tcgetattr(0, &modes) == 0) {
        modes.c_iflag &= ~static_cast<tcflag_t>(IXON);
        tcsetattr(0, TCSANOW, &modes);
        def_prog_mode();
    }
    cbreakMode();
}

} // namespace

void start_curses()
{
    if (state.CursesActive)
        return;
    if (isatty(1) && ZBReopenInput() < 0) {
        std::fprintf(stderr, "Cannot open tty input\n");
        ZBExitRestoringSignals(1);
    }
    if (state.screen) {
        reset_prog_mode();
        cbreakMode();
    } else {
        firstStart();
    }
    ZBEnableMouse(true);
    std::fflush(stdin);
    std::fflush(stdout);
    std::fflush(stderr);
    state.CursesActive = true;
    ZB_TRACE("start_curses: done.\n");
}

/// Curses holds the terminal: after a start, and not ended since. A start that fails half-way counts too.
bool screenHeld() { return state.CursesActive || (state.initialised && !isendwin()); }

void stop_curses()
{
    if (screenHeld()) {
        ZBFreeCellStyles();
        echo();
        ZBTtyNewlineMode(true);
        if (setting::use_mouse)
            mousemask(0, nullptr);
        if (state.screen || state.initialised)
            endwin();
    }
    interruptKeyBack();
    std::fflush(stdout);
    std::fflush(stderr);
    state.CursesActive = false;
    ZB_TRACE("stop_curses: done.\n");
    std::signal(SIGINT, SIG_DFL);
}

void ZBStopCurses() { stop_curses(); }
void ZBStartCurses() { start_curses(); }

void ZBLeaveScreen()
{
    if (!screenHeld())
        return;
    ZBMove(ZBlines() - 1, 0);
    ZBClearToEOL();
    ZBRefresh();
    stop_curses();
}

void ZBTtyNewlineMode(bool on)
{
    if (!state.newline_modes_read) {
        if (!state.initialised) {
            state.newline_mode_available = false;
            return;
        }
        state.newline_modes_read = true;
        if (tcgetattr(1, &state.saved_output_modes) != 0 || (state.saved_output_modes.c_oflag & ONLCR))
            state.newline_mode_available = false;
    }
    if (!state.newline_mode_available)
        return;
    // The switch waits for the output to be written but keeps the input: keys typed ahead are not lost.
    if (on && !state.newline_mode_switched) {
        struct termios with = state.saved_output_modes;
        with.c_oflag |= ONLCR;
        tcsetattr(1, TCSADRAIN, &with);
        def_prog_mode();
        state.newline_mode_switched = true;
        nonl();
    } else if (!on && state.newline_mode_switched) {
        tcsetattr(1, TCSADRAIN, &state.saved_output_modes);
        def_prog_mode();
        state.newline_mode_switched = false;
        nl();
        ZBRefresh();
    }
}

// Colours.

bool ZBColorCapable() { return state.ColorCapable; }
int ZBDefaultForeground() { return state.default_fg; }
int ZBDefaultBackground() { return state.default_bg; }
void ZBSetDefaultColors(int fg, int bg)
{
    state.default_fg = fg;
    state.default_bg = bg;
}
ZBBasicColor ZBGetBasicColor(int n) { return n >= 0 && n < 8 ? state.basic_colors[n] : ZBBasicColor{-1, -1}; }
ZBBasicColor ZBGetEmulationPair(int pair)
{
    return pair > 0 && pair <= 24 ? state.emulation_pairs[pair] : ZBBasicColor{-1, -1};
}
int ZBColors() { return state.limited_colors; }
int ZBColorPairs()
{
    if (state.assumed_pairs >= 0)
        return state.assumed_pairs;
    return state.ColorCapable && state.initialised ? COLOR_PAIRS : 0;
}

void ZBAssumeColors(int colors, int pairs)
{
    state.limited_colors = limitColors(colors);
    state.assumed_pairs = pairs;
    state.ColorCapable = colors > 0;
}

void ZBApplyDefaultColors(bool given)
{
    if (!state.ColorCapable || !state.initialised)
        return;
    int colors = std::max(state.limited_colors, 1);
    int fg = given && state.default_fg >= 0 ? state.default_fg % colors : -1;
    int bg = given && state.default_bg >= 0 ? state.default_bg % colors : -1;
    assume_default_colors(fg, bg);
}

void ZBInitPair(int pair, int fg, int bg)
{
    if (state.ColorCapable && state.initialised)
        init_pair(static_cast<short>(pair), static_cast<short>(fg), static_cast<short>(bg));
}

void zorbel_map_color(int n)
{
    if (n < 0 || n > 7)
        return;
    for (int pair : {n + 1, n + 9, n + 17}) {
        if (pair < 1 || pair > 24)
            continue;
        state.emulation_pairs[pair] = state.basic_colors[n];
        if (pair == n + 9)
            state.emulation_pairs[pair].bg = state.basic_colors[0].bg;
        if (pair < ZBColorPairs())
            ZBInitPair(pair, state.emulation_pairs[pair].fg, state.emulation_pairs[pair].bg);
    }
}

void zorbel_setup_colors()
{
    for (int n = 0; n < 8; ++n)
        zorbel_map_color(n);
}

bool zorbel_chg_color(int n, int fg, int bg)
{
    if (n < 0 || n > 7 || fg == -3 || bg == -3)
        return false;
    state.basic_colors[n] = {fg, bg};
    zorbel_map_color(n);
    return true;
}

void ZBnoVideo(int flags)
{
    ZB_TRACE("ZBnoVideo(%d)\n", flags);
    if (flags == 0)
        state.VideoMask = 0;
    if (flags & 1)
        state.VideoMask |= ZB_A_BOLD;
    if (flags & 2)
        state.VideoMask |= ZB_A_REVERSE;
    if (flags & 4)
        state.VideoMask |= ZB_A_UNDERLINE;
}

int ZBMaskedAttr(int attr) { return attr & ~state.VideoMask; }

int ZBBasicColorOfAttr(int attr)
{
    return ((attr & ZB_A_BOLD) ? 1 : 0) + ((attr & (ZB_A_REVERSE | ZB_A_DIM)) ? 2 : 0) +
           ((attr & ZB_A_UNDERLINE) ? 4 : 0);
}

int ZBAttrToColorPair(int attr)
{
    int c = ZBBasicColorOfAttr(attr);
    int pair = c + 1;
    int result = 0;
    int colors = ZBColors();
    if (colors > 0 && state.basic_colors[c].fg >= colors && (state.basic_colors[c].fg & colors))
        result |= ZB_A_BOLD;
    ZBBasicColor p = state.emulation_pairs[pair];
    if (pair < ZBColorPairs() && (p.fg != state.default_fg || p.bg != state.default_bg))
        result |= ZBColorPairAttr(pair);
    return result;
}

void ZBEnableMouse(bool on)
{
    if (!setting::use_mouse || !state.initialised)
        return;
    if (on) {
        if (!state.mouse_interval_read) {
            state.mouse_interval_read = true;
            if (mouseinterval(-1) < 200)
                mouseinterval(300);
        }
        mousemask(0xbfffcff, nullptr);
    } else {
        mousemask(0, nullptr);
    }
}

// Size.

int ZBScreenCols() { return state.initialised && COLS > 0 ? COLS : 80; }
int ZBScreenColumns() { return ZBcols(); }
void ZBSetCols(int cols) { state.layout.cols = cols; }
void ZBSetLines(int lines) { state.layout.lines = lines; }

void ZBSetLineWrap(bool wide_lines, int table_cols)
{
    state.layout.wideLines = wide_lines;
    state.layout.tableCols = table_cols;
}
int ZBUsableCols() { return setting::scrollbar ? ZBcols() - 1 : ZBcols(); }

void ZBSetDisplayLines()
{
    state.display_lines = ZBlines() - 1 - (setting::no_title ? 0 : 1) - (setting::default_user_mode == 0 ? 2 : 0);
}

void ZBSetDisplayLines(int rows) { state.display_lines = rows; }
int ZBDisplayLines() { return state.display_lines; }
int ZBPadShift() { return state.PadShift; }
void ZBSetPadShift(int column) { state.PadShift = std::max(column, 0); }
ZBScreenGeometry ZBScreenSize() { return {ZBlines(), ZBcols(), state.display_lines}; }

void ZBResizeScreen()
{
    state.page_drawn_for_old_size = false;
    if (state.initialised) {
        resizeterm(ZBlines(), ZBcols());
        if (usingPad())
            wresize(state.main_window.win, ZBlines(), WIDE_LINE_COLUMNS);
    }
    ZBSetDisplayLines();
    ZBFreeCellStyles();
}

bool ZBFollowWindowSize()
{
    if (!state.CursesActive || !state.initialised || (LINES == ZBlines() && COLS == ZBcols()))
        return false;
    // The rows below the page, at the old size and at the new, hold the status and help lines: what stood there is
    // no longer where it belongs. The help lines are drawn at once; the status line comes with its next message.
    int titleRows = setting::no_title ? 0 : 1;
    int oldFirstBelowPage = state.display_lines + titleRows;
    ZBResizeScreen();
    for (int row = std::max(std::min(oldFirstBelowPage, state.display_lines + titleRows), 0); row < ZBlines(); ++row) {
        ZBMove(row, 0);
        ZBClearToEOL();
    }
    if (setting::default_user_mode == 0)
        ZBShowNoviceHelp();
    ZBForceRepaint();
    state.page_drawn_for_old_size = true;
    return true;
}

bool ZBPageNeedsNewSize()
{
    ZBFollowWindowSize();
    return std::exchange(state.page_drawn_for_old_size, false);
}

// Windows.

ZBWindow *ZBMainWindow() { return &state.main_window; }
ZBWindow *ZBPopupWindow() { return state.popup_shown ? &state.popup_window : nullptr; }
ZBWindow *ZBActiveWindow() { return state.popup_shown ? &state.popup_window : &state.main_window; }

ZBWindow *ZBCreatePopupWindow(int &top, int &left, int &height, int &width)
{
    int columns = ZBUsableCols();
    WINDOW *made = nullptr;
    if (left > 0 && left + width + 4 < columns)
        made = newwin(height, width + 4, top, left - 1);
    if (!made) {
        int column;
        if (width < columns - 3) {
            column = columns - width - 5;
            left = columns - width - 4;
            if (column < 0) {
                column = 0;
                left = 1;
            }
        } else {
            width = columns - 4;
            left = 1;
            column = 0;
        }
        made = newwin(height, width + 4, top, column);
    }
    if (!made) {
        ZBShowAlert(_("Unable to create popup window!"));
        return nullptr;
    }
    state.popup_window.win = made;
    ZBSetPopupWindow(&state.popup_window);
    return &state.popup_window;
}

void ZBSetPopupWindow(ZBWindow *window)
{
    if (window) {
        keypad(window->win, TRUE);
        const ZBStyleSlot *bg = ZBStyleSlotAt(ZBStyles().menu_bg);
        if (bg && bg->set)
            wbkgdset(window->win,
                     static_cast<chtype>(' ') |
                         static_cast<chtype>(ZBColorInUse() && bg->colour_attr >= 0 ? bg->colour_attr : bg->mono_attr));
        scrollok(window->win, TRUE);
        state.popup_shown = true;
        return;
    }
    touchwin(mainWin());
    if (state.popup_window.win)
        delwin(state.popup_window.win);
    state.popup_window.win = nullptr;
    state.popup_shown = false;
}

void ZBDrawPopupBorder(ZBWindow *window)
{
    curses_w_style(window, ZBStyles().menu_frame, ZBSTACK_ON);
    int vertical = 0, horizontal = 0;
    UCLineDrawingChars(setting::character_set, vertical, horizontal, 0, 0);
    if (vertical && horizontal) {
        bool stars = vertical == '*' || horizontal == '*';
        chtype corner1 = stars ? chtype{'*'} : chtype{'/'};
        chtype corner2 = stars ? chtype{'*'} : chtype{'\\'};
        wborder(win(window), vertical, vertical, horizontal, horizontal, corner1, corner2, corner2, corner1);
    } else {
        box(win(window), 0, 0);
    }
    curses_w_style(window, ZBStyles().menu_frame, ZBSTACK_OFF);
    wrefresh(win(window));
}

void ZBParkCursor(ZBWindow *window, int row, int col)
{
    if (setting::show_cursor)
        wmove(win(window), row, col);
    else
        wmove(mainWin(), ZBlines() - 1, setting::scrollbar ? ZBcols() - 2 : ZBcols() - 1);
    if (!window || window == &state.main_window)
        ZBRefresh();
    else
        wrefresh(window->win);
}

// Drawing.

bool ZBMainWindowIsPad() { return usingPad(); }

void ZBMove(int row, int col) { wmove(mainWin(), row, col); }
void ZBGetYX(int &row, int &col) { getyx(mainWin(), row, col); }
void ZBClearToEOL() { wclrtoeol(mainWin()); }
void ZBScrolling(bool on)
{
    if (state.initialised && mainWin())
        scrollok(mainWin(), on ? TRUE : FALSE);
}

void ZBRefresh()
{
    if (!state.initialised)
        return;
    if (!usingPad()) {
        wrefresh(mainWin());
        if (state.popup_shown && state.popup_window.win) {
            touchwin(state.popup_window.win);
            wrefresh(state.popup_window.win);
        }
        return;
    }
    int row = 0, col = 0;
    getyx(mainWin(), row, col);
    wmove(stdscr, row, std::min(col, std::max(ZBUsableCols() - 1, 0)));
    wnoutrefresh(stdscr);
    int columns = COLS > 0 ? COLS : 80;
    pnoutrefresh(mainWin(), 0, state.PadShift, 0, 0, ZBlines() - 1, columns - 1);
    if (state.popup_shown && state.popup_window.win) {
        touchwin(state.popup_window.win);
        wnoutrefresh(state.popup_window.win);
    }
    doupdate();
}
void ZBClearScreen()
{
    wclear(mainWin());
    ZBRepaintBackground();
}
void ZBEraseScreen()
{
    werase(mainWin());
    ZBRepaintBackground();
}
void ZBForceRepaint()
{
    if (state.initialised)
        clearok(curscr, TRUE);
}
void ZBRepaintBackground()
{
    if (!usingPad())
        return;
    const ZBStyleSlot *normal = ZBStyleSlotAt(ZBConfiguredStyle("normal"));
    if (normal && normal->colour_attr >= 0 && ZBColorInUse()) {
        wbkgd(mainWin(), static_cast<chtype>(' ') | static_cast<chtype>(normal->colour_attr));
        ZBRefresh();
    }
}
void ZBSetAttr(ZBWindow *window, int attr) { wattrset(win(window), ZBMaskedAttr(attr)); }
int ZBGetAttr(ZBWindow *window)
{
    attr_t attrs = 0;
    short pair = 0;
    wattr_get(win(window), &attrs, &pair, nullptr);
    return static_cast<int>(attrs) | ZBColorPairAttr(pair);
}
void ZBSetBackground(int attr)
{
    wbkgdset(mainWin(), static_cast<chtype>(' ') | static_cast<chtype>(ZBMaskedAttr(attr)));
}

/// One line of text at the cursor, cut at the screen's edge on the pad; a tab stops every eight columns from where
/// the line starts.
static void addLine(ZBWindow *window, std::string_view text)
{
    WINDOW *w = win(window);
    int row = 0, startColumn = 0;
    getyx(w, row, startColumn);
    // On the pad, text stops at the screen's edge unless wide lines run on into the columns shifted in.
    if (usingPad() && w == mainWin() && state.PadShift == 0 && !ZBwideLines()) {
        int room = ZBUsableCols() - startColumn;
        if (room <= 0)
            return;
        text = text.substr(0, ZBTextPrefixForWidth(text, static_cast<size_t>(room),
                                                   {.utf8 = ZBDisplayCharMode().utf8, .markers = true})
                                  .bytes);
    }
    ZB_TRACE_WHEN(isTracing(TraceGroup::Style), "[%2d,%2d] ZBwaddnstr(%.*s, %u)\n", row, startColumn,
                  static_cast<int>(text.size()), text, static_cast<unsigned>(text.size()));
    for (char c : text) {
        if (c == '\t') {
            int y = 0, x = 0;
            getyx(w, y, x);
            (void)y;
            int relative = x - startColumn;
            do {
                waddch(w, ' ');
                ++relative;
            } while (relative % 8 != 0);
            continue;
        }
        waddnstr(w, &c, 1);
    }
}

void ZBwaddnstr(ZBWindow *window, std::string_view text)
{
    // Each line is measured from the column where it starts, so a long line does not cut the ones after it.
    for (;;) {
        size_t end = text.find('\n');
        addLine(window, text.substr(0, end));
        if (end == std::string_view::npos)
            return;
        waddch(win(window), '\n');
        text.remove_prefix(end + 1);
    }
}

void ZBaddstr(std::string_view text) { ZBwaddnstr(&state.main_window, text); }
void ZBaddch(char c) { waddnstr(mainWin(), &c, 1); }

void ZBaddACS(char which)
{
    chtype glyph = ' ';
    switch (which) {
    case 'l': glyph = ACS_LARROW; break;
    case 'r': glyph = ACS_RARROW; break;
    case 'u': glyph = ACS_UARROW; break;
    case 'd': glyph = ACS_DARROW; break;
    case 'b': glyph = ACS_BLOCK; break;
    case 'c': glyph = ACS_CKBOARD; break;
    default: break;
    }
    waddch(mainWin(), glyph);
}

void ZBWritePadded(ZBWindow *window, int width, std::string_view text)
{
    WINDOW *w = win(window);
    int y = 0, start = 0;
    getyx(w, y, start);
    ZBwaddnstr(window, text);
    int x = 0;
    getyx(w, y, x);
    (void)y;
    int limit = std::min(start + width, ZBUsableCols());
    while (x < limit && x >= start) {
        waddch(w, ' ');
        ++x;
    }
}

int ZBBoundLength(std::string_view text, int length, int limit)
{
    if (text.empty() && length < 0)
        return 0;
    int n = length >= 0 ? length : static_cast<int>(text.size());
    return std::min(n, limit);
}

int ZBBoundCellLength(std::string_view, int count) { return count; }
int ZBDisplayLength(std::string_view text)
{
    return static_cast<int>(ZBTextWidth(text, {.utf8 = ZBDisplayCharMode().utf8, .markers = true}));
}
void ZBBeforeTitleHook() {}
void ZBAfterTitleHook() {}

void ZBNap(int ms)
{
    if (state.CursesActive && ms > 0)
        ZBSleepMs(ms);
}

// Attribute switches.

namespace {

int boldOrUnderline() { return setting::underline_links ? A_UNDERLINE : A_BOLD; }
int underlineOrBold() { return setting::underline_links ? A_BOLD : A_UNDERLINE; }
void on(int attr) { wattron(mainWin(), ZBMaskedAttr(attr)); }
void off(int attr) { wattroff(mainWin(), attr); }

} // namespace

void ZBStartHeadingBold()
{
    if (setting::bold_h1 || setting::bold_headers)
        on(boldOrUnderline());
}
void ZBStopHeadingBold()
{
    if (setting::bold_h1 || setting::bold_headers)
        off(boldOrUnderline());
}
void ZBStartBold() { on(boldOrUnderline()); }
void ZBStopBold() { off(boldOrUnderline()); }
void ZBUnderlineOrBoldOn() { on(boldOrUnderline()); }
void ZBUnderlineOrBoldOff() { off(boldOrUnderline()); }
void ZBStartReverse() { on(A_REVERSE); }
void ZBStopReverse() { off(A_REVERSE); }
void ZBStartMarkReverse() { on(A_REVERSE); }
void ZBStopMarkReverse() { off(A_REVERSE); }
void ZBStartAllAttributes()
{
    on(boldOrUnderline());
    on(A_REVERSE);
    on(underlineOrBold());
}
void ZBStopAllAttributes()
{
    off(underlineOrBold());
    off(A_REVERSE);
    off(boldOrUnderline());
}
