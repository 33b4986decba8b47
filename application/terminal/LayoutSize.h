/// The size that pages are laid out for and the screen is drawn at, and the choice of wide lines. The curses layer
/// owns it: it takes the terminal's size at start-up and after a resize; the dump options and the line-wrap command
/// change it through the functions below. The readers are inline, for the layout reads them for every character.
#pragma once

struct ZBLayoutSize {
    int lines = 24;         ///< rows of the terminal
    int cols = 80;          ///< columns that pages are laid out for
    bool wideLines = false; ///< lines are 1014 columns wide and the screen scrolls sideways
    int tableCols = 0;      ///< the width tables are placed in, in twelfths of `cols`; 0 is the line width
};

/// The curses layer's size, read-only.
extern const ZBLayoutSize &ZBLayout;

inline int ZBlines() { return ZBLayout.lines; }
inline int ZBcols() { return ZBLayout.cols; }
inline bool ZBwideLines() { return ZBLayout.wideLines; }
inline int ZBtableCols() { return ZBLayout.tableCols; }

/// Lays pages out for `cols` columns (the dump width, or a test's).
void ZBSetCols(int cols);
/// Takes the terminal to have `lines` rows, for a page drawn without one.
void ZBSetLines(int lines);
/// Chooses wide lines or not, and the width tables are placed in.
void ZBSetLineWrap(bool wide_lines, int table_cols);
