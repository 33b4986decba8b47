// Drawing a field of the line editor: the panned part of its text, the marked region, padding and scroll arrows.
#include "application/terminal/Curses.h"
#include "application/terminal/LineEditor.h"
#include "application/terminal/Settings.h"
#include "application/terminal/Styles.h"
#include "application/terminal/Window.h"
#include "base/Host.h"
#include "base/Trace.h"
#include "base/ZBStrings.h"
#include "charsets/CellWidth.h"
#include "charsets/Settings.h"
#include "charsets/UCAux.h"
#include "charsets/UCDefs.h"
#include "charsets/UCRegistry.h"

#include <algorithm>

namespace {

struct FieldStyles {
    int base;
    int pad;
    int marked;
    int arrow;
};

// A field on the screen's last row counts as the prompt and takes the prompt styles; a field on
// another row takes the active ones.
FieldStyles stylesOf(const ZBEditLine &edit)
{
    bool prompt = edit.row == ZBlines() - 1;
    ZB_TRACE_IF(TraceGroup::Style, "STYLE.getstr: switching to <edit.%s>.\n", prompt ? "prompt" : "active");
    const ZBRememberedStyles &styles = ZBStyles();
    if (prompt)
        return {styles.edit_prompt, styles.edit_prompt_pad, styles.edit_prompt_marked, styles.edit_prompt_arrow};
    return {styles.edit_active, styles.edit_active_pad, styles.edit_active_marked, styles.edit_active_arrow};
}

/// Whether the display shows the byte 0xA0 rather than a blank.
bool nbspShown()
{
    // Raw mode and a CJK display pass the byte through. Otherwise the display character set must
    // not be of the ISO 8-bit kind and must have a Unicode value for it.
    return ZBRawMode() || ZBCJKKind() != NOCJK ||
           (UCCharsetKind(setting::character_set) != UCK_ISO_8BIT && ZBDisplayByteToUnicode(0xA0) >= 0);
}

WINDOW *window() { return ZBMainWindow()->win; }

// A negative style is skipped both when switching on and when switching off, so each pair of calls
// stays balanced on the style stack.
void styled(int style, int direction)
{
    if (style >= 0)
        ZBSetWindowStyle(style, direction);
}

} // namespace

void ZBRefreshEdit(ZBEditLine &edit)
{
    ZB_TRACE("ZBRefreshEdit:%s\n", edit.hidden ? std::string("********") : edit.buffer);
    // Cleared before the curses test, so that a field without a screen counts as drawn too.
    edit.dirty = false;
    if (!ZBCursesActive())
        return;
    ZBEditLayout layout = ZBEditLayoutOf(edit);
    // Kept in the record, so that the next layout starts from the panning now on the screen.
    edit.pan = layout.pan;
    FieldStyles styles = stylesOf(edit);
    WINDOW *win = window();
    wmove(win, edit.row, edit.column);
    if (styles.base >= 0)
        ZBSetWindowStyle(styles.base, ZBSTACK_ON);
    else
        wattrset(win, A_NORMAL);
    int used = 0;
    if (layout.leftArrow) {
        styled(styles.arrow, ZBSTACK_ON);
        waddch(win, ACS_LARROW);
        styled(styles.arrow, ZBSTACK_OFF);
        used = 1;
    }
    // One entry more than there are bytes, for a cursor behind the last one. Bytes panned off to
    // the left keep this first text column.
    edit.columnMap.assign(edit.buffer.size() + 1, edit.column + used);
    std::string_view shown =
        std::string_view(edit.buffer).substr(static_cast<size_t>(layout.pan), static_cast<size_t>(layout.shownBytes));
    CellText cells{.utf8 = ZBDisplayCharMode().utf8};
    int column = used;
    bool marking = edit.mark >= 0;
    int markFrom = marking ? std::min(edit.mark, edit.cursor) : 0;
    int markTo = marking ? std::max(edit.mark, edit.cursor) : 0;
    size_t at = 0;
    while (at < shown.size()) {
        // At least one byte is taken, or the loop would not advance over a character for which no
        // prefix is found.
        size_t length = std::max<size_t>(ZBTextPrefixForWidth(shown.substr(at), 1, cells).bytes, 1);
        int offset = layout.pan + static_cast<int>(at);
        // Each byte of a multibyte character maps to the column where the character starts.
        for (size_t k = 0; k < length; ++k)
            edit.columnMap[static_cast<size_t>(offset) + k] = edit.column + column;
        std::string_view character = shown.substr(at, length);
        int width = std::max(static_cast<int>(ZBTextWidth(character, cells)), 1);
        if (edit.hidden) {
            styled(styles.pad, ZBSTACK_ON);
            // One star for each column, so the cursor column agrees with the hidden text's width.
            for (int n = 0; n < width; ++n)
                waddch(win, '*');
            styled(styles.pad, ZBSTACK_OFF);
        } else {
            // The region excludes its upper end: with the mark at 5 and the cursor at 2, bytes 2,
            // 3 and 4 are marked.
            bool inMark = marking && offset >= markFrom && offset < markTo;
            if (inMark)
                styled(styles.marked, ZBSTACK_ON);
            unsigned char byte = byteOf(character[0]);
            if (byte == 1 || byte == 2 || (byte == 0xA0 && length == 1 && !nbspShown())) {
                waddch(win, ' ');
            } else if (byte == '\t') {
                // Tab stops count from the field's left edge, not the screen's: at column 10 a tab
                // draws 6 blanks and ends at 16.
                width = 8 - column % 8;
                for (int n = 0; n < width; ++n)
                    waddch(win, ' ');
            } else {
                waddnstr(win, character.data(), static_cast<int>(character.size()));
            }
            if (inMark)
                styled(styles.marked, ZBSTACK_OFF);
        }
        column += width;
        at += length;
    }
    // Bytes beyond the shown part, and the end of the text, map to the column right after it.
    for (int n = layout.pan + layout.shownBytes; n <= edit.length(); ++n)
        edit.columnMap[static_cast<size_t>(n)] = edit.column + column;
    styled(styles.pad, ZBSTACK_ON);
    for (int n = column + (layout.rightArrow ? 1 : 0); n < edit.width; ++n)
        waddch(win, static_cast<unsigned char>(edit.pad));
    styled(styles.pad, ZBSTACK_OFF);
    if (layout.rightArrow) {
        ZB_TRACE("Draw right-scroller offset (%d + %d)\n", edit.column, column);
        // Padding may have moved the output position on; the arrow belongs directly after the
        // text.
        wmove(win, edit.row, edit.column + column);
        styled(styles.arrow, ZBSTACK_ON);
        waddch(win, ACS_RARROW);
        styled(styles.arrow, ZBSTACK_OFF);
    }
    // Clamped, because the column map has entries from 0 to the text's length only.
    int cursor = std::clamp(edit.cursor, 0, edit.length());
    wmove(win, edit.row, edit.columnMap[static_cast<size_t>(cursor)]);
    if (styles.base >= 0)
        ZBSetWindowStyle(styles.base, ZBSTACK_OFF);
    ZBRefresh();
}

void ZBRefreshEditIfDirty(ZBEditLine &edit)
{
    // A field of width 0 is not drawn and stays dirty.
    if (edit.dirty && edit.width != 0)
        ZBRefreshEdit(edit);
}
