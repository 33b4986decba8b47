/*
 * Lets the user change one option value, either by stepping through the choices in place or by
 * picking from a popup, and draws option labels. Both choosers clear `ZBOptionsInterrupt` before
 * they read keys and take it as a cancel once the SIGINT handler sets it. They leave it
 * differently: the cycler clears it again after a cancel, while the popup chooser sets it so that
 * its caller can tell a cancel from an unchanged value.
 */
#include "application/terminal/OptionChoosers.h"
#include "application/system/Host.h"
#include "application/system/PendingSignal.h"
#include "application/terminal/CommandTable.h"
#include "application/terminal/Curses.h"
#include "application/terminal/Host.h"
#include "application/terminal/KeyInput.h"
#include "application/terminal/KeyMap.h"
#include "application/terminal/Messages.h"
#include "application/terminal/Popup.h"
#include "application/terminal/Prompt.h"
#include "application/terminal/Settings.h"

#include "base/Translate.h"

#include <algorithm>
#include <csignal>

namespace {

void forcedStatus(std::string_view text) { ZBShowStatus(text, ZBStatusKind::Always); }

bool printable(int key) { return key >= ' ' && key < 0x7f; }

/// A key that cancels any chooser: ^C, ^G, or a key of its own bound to INTERRUPT.
bool cancels(int key) { return key == 3 || key == 7 || (!printable(key) && ZBKeyIsInterrupt(ZBKey(key))); }

// Pads with blanks up to `width`, the widest choice, so that a short value wipes out a longer one
// drawn before it: with width 8, "ON" is followed by 6 blanks.
void drawValue(int row, int column, int width, std::string_view text, bool marked)
{
    ZBMove(row, column);
    if (marked)
        ZBStartMarkReverse();
    ZBaddstr(text);
    int pad = width - ZBDisplayLength(text);
    for (int i = 0; i < pad; ++i)
        ZBaddch(' ');
    if (marked)
        ZBStopMarkReverse();
    // A visible cursor rests one column left of the value, so `column` has to be at least 1 here.
    if (marked && setting::show_cursor)
        ZBMove(row, column - 1);
    ZBRefresh();
}

/// What a command does in the cycler: the next index, or -1 to accept, -2 to cancel, -3 to repaint.
int cycleStep(ZBCommand command, int index, int count)
{
    // The digit is used as an index from 0, so 2 among four choices gives index 2, the third one.
    // A digit past the end only steps on: 7 at index 3 of four wraps to 0.
    if (int wanted = ZBDigitOfCommand(command)) {
        return wanted < count ? wanted : (index + 1) % count;
    }
    switch (command) {
    case ZBK_QUIT:
    case ZBK_ABORT:
    case ZBK_PREV_DOC: return -2;
    case ZBK_REFRESH: return -3;
    case ZBK_HOME: return 0;
    case ZBK_END: return count - 1;
    case ZBK_PREV_PAGE:
    case ZBK_UP_TWO:
    case ZBK_UP_HALF:
    case ZBK_PREV_LINK:
    case ZBK_LPOS_PREV_LINK:
    case ZBK_FASTBACKW_LINK:
    case ZBK_UP_LINK:
    case ZBK_LEFT_LINK: return index == 0 ? count - 1 : index - 1;
    case ZBK_ACTIVATE: return -1;
    // Keys with no meaning of their own land here too, which is why the prompt can say that any
    // key changes the value.
    default: return (index + 1) % count;
    }
}

} // namespace

int ZBCycleOptionValue(int current, int row, int column, std::span<const std::string> choices)
{
    int count = static_cast<int>(choices.size());
    if (count == 0)
        return current;
    int width = 0;
    for (const std::string &choice : choices)
        width = std::max(width, ZBDisplayLength(choice));
    if (column < 0)
        column = 36;
    // `current` may be out of range; the clamp makes it a valid index before it is used on
    // `choices`. It needs `count` of at least 1, which the early return ensures.
    int index = std::clamp(current, 0, count - 1);
    forcedStatus(_("Hit any key to change value; RETURN to accept."));
    drawValue(row, column, width, choices[static_cast<size_t>(index)], true);
    ZBOptionsInterrupt = false;
    bool cancelled = false;
    for (;;) {
        int key = ZBReadUpperKey();
        // Tested before the key is mapped to a command, so a pending interrupt cancels whatever
        // key came with it.
        if (ZBOptionsInterrupt || cancels(key)) {
            cancelled = true;
            break;
        }
        if (key == '\r' || key == '\n')
            break;
        int step = cycleStep(ZBCommandOfKey(ZBKey(key)), index, count);
        if (step == -1)
            break;
        if (step == -2) {
            cancelled = true;
            break;
        }
        if (step == -3)
            ZBForceRepaint();
        else
            index = step;
        drawValue(row, column, width, choices[static_cast<size_t>(index)], true);
    }
    if (cancelled) {
        ZBOptionsInterrupt = false;
        // Steps already taken are dropped by going back to the starting value, clamped as before,
        // so an out-of-range `current` does not come back unchanged from a cancel.
        index = std::clamp(current, 0, count - 1);
        ZBShowInfo(_("Cancelled!!!"));
        ZBShowInfo("");
    } else {
        forcedStatus(_("Value accepted!"));
    }
    // The last drawing is unmarked, which shows that the value is no longer being edited.
    drawValue(row, column, width, choices[static_cast<size_t>(index)], false);
    return index;
}

int ZBEditOptionValue(int current, int row, int column, std::span<const std::string> choices, int count, bool view_only,
                      bool silent)
{
    ZBOptionsInterrupt = false;
    bool cancelled = false;
    // Width -1 makes the popup measure the widest choice itself.
    int chosen = ZBChoosePopupOption({.current = current,
                                      .row = row,
                                      .column = column < 0 ? 35 : column,
                                      .choices = choices,
                                      .width = -1,
                                      .count = count,
                                      .readOnly = view_only,
                                      .cancelled = &cancelled});
    // The popup tells a cancel apart from choosing the entry that was current.
    if (cancelled) {
        ZBOptionsInterrupt = true;
        if (!silent)
            ZBShowUserMsg(_("Cancelled!!!"));
        forcedStatus("");
        return current;
    }
    // A read-only popup gives `current` back even after RETURN, so nothing was accepted and the
    // status line is just cleared.
    if (view_only || ZBOptionsInterrupt)
        forcedStatus("");
    else if (!silent)
        forcedStatus(_("Value accepted!"));
    return chosen;
}

void ZBDrawOptionLabel(std::string_view text)
{
    // Cut to 79 bytes so that the label stays within an 80-column line.
    std::string_view label = text.substr(0, 79);
    while (!label.empty()) {
        size_t open = label.find('(');
        ZBaddstr(label.substr(0, open));
        if (open == std::string_view::npos)
            break;
        size_t close = label.find(')', open);
        // An unclosed "(" makes the rest of the label bold. With "A(B)C", the rounds draw "A",
        // bold "(B)", then "C"; each round that goes on removes at least the "(", so the loop
        // ends.
        size_t end = close == std::string_view::npos ? label.size() : close + 1;
        ZBStartBold();
        ZBaddstr(label.substr(open, end - open));
        ZBStopBold();
        label.remove_prefix(end);
    }
}

void ZBOptionsInterruptHandler(int)
{
    ZBOptionsInterrupt = true;
    // Some systems put the default action back when a signal is delivered; without installing
    // itself again, a second ^C there would end the program.
    std::signal(SIGINT, ZBOptionsInterruptHandler);
}

void ZBInstallOptionsInterrupt() { std::signal(SIGINT, ZBOptionsInterruptHandler); }

// Installs a fixed handler, not the one that was active before, so install and restore pairs do
// not nest.
void ZBRestoreInterruptHandler() { std::signal(SIGINT, ZBInterruptHandler); }
