/// The thin layer between the browser and curses: starting and stopping the screen (once per run, and around every
/// external program), the terminal type, colours and video attributes, the main window and the one popup window, the
/// screen size and the small drawing primitives that the other screen modules use. Only the files of this folder
/// include <curses.h>; everything else reaches the screen through these functions.
#pragma once

#include "application/system/Host.h"

#include <string_view>

/// True while curses is on, false while it is off. Every pause, alert and repaint tests it.
bool ZBCursesActive();
/// The terminal reported colours at the first start.
bool ZBColorCapable();
/// The first column of the pad shown on the screen (the page shifted sideways); and setting it, never below 0.
int ZBPadShift();
void ZBSetPadShift(int column);
/// The width of the pad, which holds the widest line.
constexpr int WIDE_LINE_COLUMNS = 1014;

// Curses attribute bits, by name, for the modules that do not include curses.
constexpr int ZB_A_NORMAL = 0;
constexpr int ZB_A_STANDOUT = 0x10000;
constexpr int ZB_A_UNDERLINE = 0x20000;
constexpr int ZB_A_REVERSE = 0x40000;
constexpr int ZB_A_BLINK = 0x80000;
constexpr int ZB_A_DIM = 0x100000;
constexpr int ZB_A_BOLD = 0x200000;
/// The attribute of colour pair `n`.
constexpr int ZBColorPairAttr(int n) { return n << 8; }
/// The pair number of an attribute.
constexpr int ZBPairOfAttr(int attr) { return (attr >> 8) & 0xff; }

/// Colour is drawn: the terminal has it and the colour mode in force is on or always.
bool ZBColorInUse();
/// The colour mode in force, as `setting::color_mode` counts: the setting until the screen finds no colours (off)
/// or the options screens choose another; a new value of the setting replaces it.
int ZBColorMode();
void ZBSetColorMode(int mode);
/// The setting takes the colour mode in force, so that a configuration reload changes it only where it decides.
void ZBSettleColorMode();

// Start, stop and terminal type.

/// Checks the terminal type (asking for one when it is unknown), then starts curses. Always 1.
int ZBSetupTerminal(const char *term);
/// Enters curses mode: the first time it makes the screen, later it resumes it. Exits on fatal terminal problems.
void start_curses();
/// Leaves curses mode; safe while curses is off.
void stop_curses();
// The same two for the features that run external programs, `ZBStopCurses` and `ZBStartCurses`, are declared in
// application/system/Host.h.
/// Leaves the screen for good before a message is printed: the cursor to the last line, which is cleared, and
/// curses stopped.
void ZBLeaveScreen();
/// Output newline translation around curses: on while curses is off, off while it draws.
void ZBTtyNewlineMode(bool on);
/// A terminal type that names no real terminal, so that the user is asked for one.
bool ZBTerminalTypeUnknown(const char *term);

// Colours and video attributes.

/// One of the 8 basic colours: colour numbers 0..15, or -1 for the terminal's default.
struct ZBBasicColor {
    int fg;
    int bg;
};
/// Makes the default colours those of cells drawn without a colour pair, when a sheet's "default:" line set them
/// (`given`); otherwise those cells keep the terminal's own colours. Nothing before curses has started.
void ZBApplyDefaultColors(bool given);
/// The default colours (7 on 0 until a sheet's "default:" line sets them).
int ZBDefaultForeground();
int ZBDefaultBackground();
void ZBSetDefaultColors(int fg, int bg);
/// The basic colours and the 24 emulation pairs made from them.
ZBBasicColor ZBGetBasicColor(int n);
ZBBasicColor ZBGetEmulationPair(int pair);
/// Copies every basic colour into its emulation pairs; start-up calls it once.
void zorbel_setup_colors();
/// Copies basic colour `n` (0..7) into emulation pairs n+1, n+9 and n+17; pair n+9 takes basic colour 0's background.
void zorbel_map_color(int n);
/// The COLOR configuration key: basic colour `n` becomes `fg` on `bg`. False, and nothing changes, for a number
/// outside 0..7 or an unknown colour (-3).
bool zorbel_chg_color(int n, int fg, int bg);
/// Suppresses attributes (-nobold, -noreverse, -nounderline): 1 bold, 2 reverse, 4 underline; the flags of several
/// options add up. 0 draws every attribute again.
void ZBnoVideo(int flags);
/// The attribute with the masked bits removed.
int ZBMaskedAttr(int attr);
/// The basic colour for a mix of bold, reverse or dim and underline, as an attribute with its emulation pair when
/// that pair differs from the default colours.
int ZBAttrToColorPair(int attr);
/// The basic colour that `ZBAttrToColorPair` picks for `attr`.
int ZBBasicColorOfAttr(int attr);
/// Curses COLORS and COLOR_PAIRS as this layer limits them (0 before colours start).
int ZBColors();
int ZBColorPairs();
/// Takes the terminal to have `colors` colours and `pairs` pairs, for reading sheets without one.
void ZBAssumeColors(int colors, int pairs);
/// Makes colour pair `pair` when curses has colours; else only counts it.
void ZBInitPair(int pair, int fg, int bg);
/// Turns mouse reporting on or off, only when the mouse is in use.
void ZBEnableMouse(bool on);

// Size.

/// The screen's size, and the rows of it that show the document.
struct ZBScreenGeometry {
    int lines;         ///< rows of the terminal
    int cols;          ///< columns of the terminal
    int display_lines; ///< rows that show the document: the screen less the status, title and help rows
};
/// The geometry as this layer last set it: at start-up, after a resize and when the title or help rows change.
ZBScreenGeometry ZBScreenSize();
/// The screen's columns as curses reports them, 80 when it reports none.
int ZBScreenCols();
/// Reads the screen size from curses: below 1 becomes 24 lines and 80 columns.
void ZBReadScreenSize();
/// Asks the terminal for its size and takes it as `ZBlines` and `ZBcols`; a size it does not report stays, and none
/// at all becomes 24 lines and 80 columns. True when the size changed. It calls no curses function, so that the
/// window-size signal's handler can use it.
bool ZBTakeTerminalSize();
/// After a change of the window's size: curses takes the new `ZBlines` and `ZBcols`, the page's rows are counted
/// again and the cell cache is dropped; the caller redraws.
void ZBResizeScreen();
/// While the screen is up and the window has a size that curses was not told of (it changed during a transfer, where
/// no key is read): curses takes it, the rows below the page are blanked and the whole screen is sent again at the
/// next refresh. True when it did. The main loop still sees the change and renders the page anew.
bool ZBFollowWindowSize();
/// Recomputes the document rows: the screen less the status line, the title row and the two novice help lines.
void ZBSetDisplayLines();
/// Sets the document rows outright, for a page drawn without a terminal.
void ZBSetDisplayLines(int rows);
// The rows that show the document and the last column that text may use: `ZBDisplayLines` and `ZBUsableCols`
// (library/host/Host.h).

// Windows. A window is opaque outside this folder.

struct ZBWindow;
/// The window of the page, and the popup window if one is shown.
ZBWindow *ZBMainWindow();
ZBWindow *ZBPopupWindow();
/// The popup if one is shown, else the main window: keys are read from it.
ZBWindow *ZBActiveWindow();
/// A popup `height` rows high and `width` + 4 columns wide near (top, left); `left` and `width` may change. Null,
/// with an alert, when curses cannot make it.
ZBWindow *ZBCreatePopupWindow(int &top, int &left, int &height, int &width);
/// Installs the popup, or with null removes it and marks the main window for redrawing.
void ZBSetPopupWindow(ZBWindow *window);
/// Draws the popup's frame in the "menu.frame" style.
void ZBDrawPopupBorder(ZBWindow *window);
/// Puts the cursor at (row, col) of the window when the cursor is shown, else at the bottom right; refreshes.
void ZBParkCursor(ZBWindow *window, int row, int col);

// Drawing on the main window.

/// The main window is a pad wider than the screen, which can show lines without wrapping.
bool ZBMainWindowIsPad();
void ZBMove(int row, int col);
void ZBGetYX(int &row, int &col);
void ZBClearToEOL();
void ZBRefresh();
void ZBClearScreen();
void ZBEraseScreen();
/// Lets text written past the last row scroll the screen up, as the composing screens need, or stops it again.
void ZBScrolling(bool on);
/// Marks the whole terminal for redrawing at the next refresh.
void ZBForceRepaint();
/// Gives the main window the "normal" style's background.
void ZBRepaintBackground();
/// Writes the bytes of `text` (curses assembles multibyte characters); a TAB becomes blanks up to the next multiple
/// of 8 columns from where the write began.
void ZBwaddnstr(ZBWindow *window, std::string_view text);
void ZBaddstr(std::string_view text);
void ZBaddch(char c);
/// A line-drawing character of curses: 'l' left arrow, 'r' right arrow, 'u' up, 'd' down, 'b' block, 'c' checker.
void ZBaddACS(char which);
/// Writes `text`, then blanks up to `width` columns from where it began, never past the last usable column.
void ZBWritePadded(ZBWindow *window, int width, std::string_view text);
/// Sets and reads the main window's attribute.
void ZBSetAttr(ZBWindow *window, int attr);
int ZBGetAttr(ZBWindow *window);
/// The background of the main window: a blank with the attribute.
void ZBSetBackground(int attr);
/// The byte count for `length` (negative: all of `text`), at most `limit`.
int ZBBoundLength(std::string_view text, int length, int limit);
/// The bytes to write for `count` cells.
int ZBBoundCellLength(std::string_view text, int count);
/// The columns a text takes on the display.
int ZBDisplayLength(std::string_view text);
void ZBBeforeTitleHook();
void ZBAfterTitleHook();
/// Pauses `ms` milliseconds while curses is on.
void ZBNap(int ms);

// Attribute switches on the main window; where bold is named, `underline_links` swaps bold and underline.

void ZBStartHeadingBold();
void ZBStopHeadingBold();
void ZBStartBold();
void ZBStopBold();
void ZBUnderlineOrBoldOn();
void ZBUnderlineOrBoldOff();
void ZBStartReverse();
void ZBStopReverse();
void ZBStartMarkReverse();
void ZBStopMarkReverse();
/// Bold, reverse and underline on; and all three off.
void ZBStartAllAttributes();
void ZBStopAllAttributes();
