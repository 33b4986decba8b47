// Moving through the shown document: by page, by half page or two lines, to its top or end, and from link to link.
#include "application/browser/commands/Commands.h"

#include "application/browser/Documents.h"
#include "application/browser/MainLoop.h"
#include "application/browser/Page.h"
#include "application/document/GridText.h"
#include "application/document/Settings.h"
#include "application/system/ExternalPrograms.h"
#include "application/system/Host.h"
#include "application/system/Settings.h"
#include "application/terminal/CommandTable.h"
#include "application/terminal/Curses.h"
#include "application/terminal/Host.h"
#include "application/terminal/Messages.h"
#include "application/terminal/Mouse.h"
#include "application/terminal/ScreenLinks.h"
#include "application/terminal/Settings.h"
#include "application/view/LinkHighlight.h"
#include "application/view/Lookups.h"
#include "application/view/PageDisplay.h"
#include "base/Printf.h"
#include "base/Trace.h"
#include "base/Translate.h"
#include "library/host/Host.h"

#include <algorithm>
#include <cstdlib>
#include <unistd.h>

namespace {

// Moves the view and the current link in answer to movement keys. When the top line changes, a
// command calls ZBSetTopLine and names the link to select on the coming screen, either by index in
// requested_doc.link or by raising last_link_request; when the screen stays, ZBSetCurrentLink
// changes the link at once. Link commands first look for a target on the screen, then scroll by a
// screenful, then wrap or report the edge. The searches rely on screen_links being ordered by row,
// and wrapping from link to link is kept for documents that fit on one screen.
constexpr const char *atEnd = "You are already at the end of this document.";
constexpr const char *atBeginning = "You are already at the beginning of this document.";

// Hands out a reference, so assigning to it changes the shown link itself.
int &current(ZBPage &page) { return page.shown_doc.link; }
// Never below 1, so paging still advances when the display has no usable lines.
int lines() { return ZBDisplayLines() > 0 ? ZBDisplayLines() : 1; }

void info(const char *message) { ZBShowInfo(_(message)); }

// The link selected afterwards is the same one under its new index, or the first link if it
// scrolled away. With n = 2 and links on rows 1, 2 and 5, two links go: index 2 becomes 0, and
// index 1 also falls back to 0.
ZBCommand scrollDown(ZBPage &page, int n)
{
    if (!HTdocument_more_below()) {
        info(atEnd);
        return ZBNoFurtherCommand;
    }
    ZBSetTopLine(ZBGetTopLine() + n);
    // The page is drawn afresh and its links numbered from its new top: those above it leave the count.
    int gone = 0;
    while (gone < page.screen_link_count && page.screen_links[gone].row <= n)
        ++gone;
    int link = current(page) < 0 ? 0 : current(page);
    page.requested_doc.link = link < gone ? 0 : link - gone;
    return ZBNoFurtherCommand;
}

ZBCommand scrollUp(ZBLoopState &state, int n)
{
    ZBPage &page = state.page;
    int top = ZBGetTopLine();
    if (top <= 1) {
        info(atBeginning);
        return ZBNoFurtherCommand;
    }
    if (top - n < 1)
        n = top - 1;
    ZBSetTopLine(top - n);
    if (page.screen_link_count > 0 && current(page) >= 0 && page.screen_links[current(page)].row + n > lines())
        state.last_link_request = true;
    else
        page.requested_doc.link =
            (current(page) >= 0 ? current(page) : 0) + HText_countPageLinks(page.text(), top - n, n);
    return ZBNoFurtherCommand;
}

} // namespace

ZBLinkMove ZBNextLinkMove(int current, int count, bool more_below, int top_line)
{
    if (current < count - 1)
        return {ZBLinkStep::Move, current + 1};
    if (more_below)
        return {ZBLinkStep::Page, current};
    if (top_line == 1 && count > 0)
        return {ZBLinkStep::Wrap, 0};
    return {ZBLinkStep::AtEdge, current};
}

ZBLinkMove ZBPrevLinkMove(int current, int count, bool more_below, int top_line)
{
    if (current > 0 && current < count)
        return {ZBLinkStep::Move, current - 1};
    if (!more_below && top_line == 1 && count > 0)
        return {ZBLinkStep::Wrap, count - 1};
    if (top_line > 1)
        return {ZBLinkStep::Page, current};
    return {ZBLinkStep::AtEdge, current};
}

// Returns true only when a previously current link had its highlight removed. A repeated or
// out-of-range n changes nothing, and replacing an invalid current link stores n but still returns
// false. Drawing the new highlight is left to the caller or the next drawing.
bool ZBSetCurrentLink(ZBPage &page, int n)
{
    int &link = current(page);
    if (n == link || n < 0 || n >= page.screen_link_count)
        return false;
    if (link < 0 || link >= page.screen_link_count) {
        link = n;
        return false;
    }
    // Must run before the assignment, since link refers to the current index and the old one would
    // be lost.
    ZBhighlight(page, false, link, page.drawn_target);
    link = n;
    return true;
}

// On the last screen the key first jumps to the last link, and only a further press there reports
// the end.
ZBCommand ZBNextPageCommand(ZBLoopState &state)
{
    ZBPage &page = state.page;
    if (HTdocument_more_below()) {
        ZBSetTopLine(ZBGetTopLine() + lines());
        page.requested_doc.link = 0;
    } else if (current(page) < page.screen_link_count - 1) {
        ZBSetCurrentLink(page, page.screen_link_count - 1);
    } else {
        info(atEnd);
    }
    return ZBNoFurtherCommand;
}

ZBCommand ZBPrevPageCommand(ZBLoopState &state)
{
    ZBPage &page = state.page;
    int top = ZBGetTopLine();
    if (top > 1) {
        ZBSetTopLine(top - lines() < 1 ? 1 : top - lines());
        page.requested_doc.link = 0;
    } else if (current(page) > 0) {
        ZBSetCurrentLink(page, 0);
    } else {
        info(atBeginning);
    }
    return ZBNoFurtherCommand;
}

ZBCommand ZBDownTwoCommand(ZBLoopState &state) { return scrollDown(state.page, 2); }
ZBCommand ZBDownHalfCommand(ZBLoopState &state) { return scrollDown(state.page, lines() / 2); }
ZBCommand ZBUpTwoCommand(ZBLoopState &state) { return scrollUp(state, 2); }
ZBCommand ZBUpHalfCommand(ZBLoopState &state) { return scrollUp(state, lines() / 2); }

ZBCommand ZBHomeCommand(ZBLoopState &state)
{
    ZBPage &page = state.page;
    if (page.shown_doc.line > 1) {
        ZBSetTopLine(1);
        page.requested_doc.link = 0;
        return ZBNoFurtherCommand;
    }
    return ZBPrevPageCommand(state);
}

ZBCommand ZBEndCommand(ZBLoopState &state)
{
    // With 100 lines and 20 on the display, the top line becomes 100 - 20 + 2 = 82. A document too
    // short for this gives zero or less, or the present top line, and is handled as a next-page
    // key.
    int last = ZBCurrentText() ? HText_lineCount(ZBCurrentText()) - lines() + 2 : 0;
    if (last > 0 && last != ZBGetTopLine()) {
        ZBSetTopLine(last);
        state.last_link_request = true;
        return ZBNoFurtherCommand;
    }
    return ZBNextPageCommand(state);
}

ZBCommand ZBRefreshCommand(ZBLoopState &state)
{
    state.refresh = true;
    ZBForceRepaint();
    return ZBNoFurtherCommand;
}

ZBCommand ZBNextLinkCommand(ZBLoopState &state)
{
    ZBPage &page = state.page;
    ZBLinkMove move = ZBNextLinkMove(current(page), page.screen_link_count, HTdocument_more_below(), ZBGetTopLine());
    // A tab leaves a text area as a whole.
    if (state.key.is('\t') && move.step == ZBLinkStep::Move)
        if (int past = ZBNextLinkStop(page, current(page), 1); past != move.link)
            move = past >= 0 ? ZBLinkMove{ZBLinkStep::Move, past}
                             : ZBNextLinkMove(page.screen_link_count - 1, page.screen_link_count,
                                              HTdocument_more_below(), ZBGetTopLine());
    switch (move.step) {
    case ZBLinkStep::Move:
    case ZBLinkStep::Wrap: ZBSetCurrentLink(page, move.link); break;
    case ZBLinkStep::Page:
        ZBSetTopLine(ZBGetTopLine() + lines());
        page.requested_doc.link = 0;
        break;
    case ZBLinkStep::AtEdge: info(atEnd); break;
    }
    return ZBNoFurtherCommand;
}

ZBCommand ZBPrevLinkCommand(ZBLoopState &state)
{
    ZBPage &page = state.page;
    ZBLinkMove move = ZBPrevLinkMove(current(page), page.screen_link_count, HTdocument_more_below(), ZBGetTopLine());
    switch (move.step) {
    case ZBLinkStep::Move:
    case ZBLinkStep::Wrap: ZBSetCurrentLink(page, move.link); break;
    case ZBLinkStep::Page: {
        int top = ZBGetTopLine();
        ZBSetTopLine(top - lines() < 1 ? 1 : top - lines());
        // Going backwards continues from the bottom of the earlier screen, so its last link is
        // asked for.
        state.last_link_request = true;
        break;
    }
    case ZBLinkStep::AtEdge: info(atBeginning); break;
    }
    return ZBNoFurtherCommand;
}

namespace {

/// The first or last link on the row of the current link, or the neighbour there.
int onSameRow(ZBPage &page, int from, int step, bool farthest)
{
    // Returning from unchanged makes the ZBSetCurrentLink call in the callers do nothing.
    if (from < 0 || from >= page.screen_link_count)
        return from;
    int row = page.screen_links[from].row;
    int found = from;
    // Stops at the first link on another row. With rows 3, 3, 3, 4 and from = 0, stepping right
    // gives link 1, or link 2 if farthest is set.
    for (int i = from + step; i >= 0 && i < page.screen_link_count && page.screen_links[i].row == row; i += step) {
        found = i;
        if (!farthest)
            break;
    }
    return found;
}

} // namespace

ZBCommand ZBFirstLinkCommand(ZBLoopState &state)
{
    ZBSetCurrentLink(state.page, onSameRow(state.page, current(state.page), -1, true));
    return ZBNoFurtherCommand;
}

ZBCommand ZBLastLinkCommand(ZBLoopState &state)
{
    ZBSetCurrentLink(state.page, onSameRow(state.page, current(state.page), 1, true));
    return ZBNoFurtherCommand;
}

ZBCommand ZBLeftLinkCommand(ZBLoopState &state)
{
    ZBSetCurrentLink(state.page, onSameRow(state.page, current(state.page), -1, false));
    return ZBNoFurtherCommand;
}

ZBCommand ZBRightLinkCommand(ZBLoopState &state)
{
    ZBSetCurrentLink(state.page, onSameRow(state.page, current(state.page), 1, false));
    return ZBNoFurtherCommand;
}

namespace {

constexpr const char *noneBelow = "There are no links below this line of the document.";
constexpr const char *noneAbove = "There are no links above this line of the document.";

/// Link i is another line of the text area of link j.
bool sameTextArea(ZBPage &page, int i, int j)
{
    const FormField *a = page.screen_links[i].form_field;
    // The form number must match as well as the id; names are compared only when the first field
    // has no textarea_id. Links without a form field never match.
    const FormField *b = page.screen_links[j].form_field;
    return a && b && a->type == F_TEXTAREA_TYPE && b->type == F_TEXTAREA_TYPE && a->number == b->number &&
           (a->textarea_id ? a->textarea_id == b->textarea_id : a->name.view() == b->name.view());
}

} // namespace

// Finds the next place to stop in the direction of step, treating a text area as one stop, or
// returns -1 if the screen has none. With links 1 to 3 forming a text area, going forward from 2
// gives 4, and going back from 4 gives 1. From outside the range, forward gives the first link and
// backward gives -1.
int ZBNextLinkStop(ZBPage &page, int from, int step)
{
    if (from < 0 || from >= page.screen_link_count)
        return step > 0 && page.screen_link_count > 0 ? 0 : -1;
    int i = from + step;
    // Compared with the starting link, so that leaving a text area skips its remaining lines but
    // halts at a different area right behind it.
    while (i >= 0 && i < page.screen_link_count && sameTextArea(page, i, from))
        i += step;
    if (step < 0 && i >= 0)
        // Backwards, a text area is entered at its first line.
        while (i > 0 && sameTextArea(page, i - 1, i))
            --i;
    return i >= 0 && i < page.screen_link_count ? i : -1;
}

namespace {

void pageDown(ZBPage &page)
{
    ZBSetTopLine(ZBGetTopLine() + lines());
    page.requested_doc.link = 0;
}

void onceForKey(ZBLoopState &state, const char *message)
{
    if (ZBKeyNotYetAnswered(state))
        info(message);
}

/// The middle column of link n's first text piece.
int middleOf(ZBPage &page, int n)
{
    const ScreenLink &link = page.screen_links[n];
    int width = link.first_piece ? static_cast<int>(std::string_view(link.first_piece).size()) : 0;
    // A form field is as wide as its size, whatever text it holds.
    if (link.type == WWW_FORM_LINK_TYPE && link.form_field)
        width = link.form_field->size;
    return link.column + width / 2;
}

} // namespace

// Tries the next stop on the screen, then a page down, then the first link when the document fits
// on one screen. Otherwise the message appears only if ZBKeyNotYetAnswered allows it.
ZBCommand ZBFastForwardLinkCommand(ZBLoopState &state)
{
    ZBPage &page = state.page;
    int next = ZBNextLinkStop(page, current(page), 1);
    if (next >= 0) {
        ZBSetCurrentLink(page, next);
    } else if (HTdocument_more_below()) {
        pageDown(page);
    } else if (ZBGetTopLine() == 1 && page.screen_link_count > 0) {
        ZBSetCurrentLink(page, 0);
    } else {
        onceForKey(state, noneBelow);
    }
    return ZBNoFurtherCommand;
}

ZBCommand ZBFastBackwardLinkCommand(ZBLoopState &state)
{
    ZBPage &page = state.page;
    int previous = ZBNextLinkStop(page, current(page), -1);
    if (previous >= 0 && current(page) >= 0 && current(page) < page.screen_link_count) {
        ZBSetCurrentLink(page, previous);
    } else if (ZBGetTopLine() > 1) {
        int top = ZBGetTopLine();
        ZBSetTopLine(top - lines() < 1 ? 1 : top - lines());
        state.last_link_request = true;
    } else if (!HTdocument_more_below() && page.screen_link_count > 0) {
        ZBSetCurrentLink(page, ZBNextLinkStop(page, page.screen_link_count, -1) >= 0
                                   ? ZBNextLinkStop(page, page.screen_link_count, -1)
                                   : 0);
    } else {
        onceForKey(state, noneAbove);
    }
    return ZBNoFurtherCommand;
}

// Looks at the nearest row in the given direction that has links, and picks the one whose middle
// is closest to goal. For goal 20 and middles 8, 18 and 30 the distances are 12, 2 and 10, so the
// second wins. Returns -1 if from is invalid or no other row follows.
int ZBFindVerticalLink(ZBPage &page, int from, int direction, int goal)
{
    if (from < 0 || from >= page.screen_link_count)
        return -1;
    int row = page.screen_links[from].row;
    int targetRow = -1;
    int best = -1;
    int bestDistance = 0;
    for (int i = from + direction; i >= 0 && i < page.screen_link_count; i += direction) {
        int r = page.screen_links[i].row;
        if (r == row)
            continue;
        // The first differing row becomes the target, and reaching yet another row ends the
        // search.
        if (targetRow < 0)
            targetRow = r;
        else if (r != targetRow)
            break;
        int distance = std::abs(middleOf(page, i) - goal);
        // On a tie the link met first stays: the left one going down, the right one going up,
        // where links on a row run left to right.
        if (best < 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

namespace {

ZBCommand verticalLink(ZBLoopState &state, int direction)
{
    ZBPage &page = state.page;
    // The goal column survives a run of up and down keys. If it was 40 and the only link on a row
    // has its middle at 10, the next key still aims for 40 rather than drifting to 10.
    bool following = state.previous_cmd == ZBK_UP_LINK || state.previous_cmd == ZBK_DOWN_LINK;
    int n = current(page);
    if (n >= 0 && n < page.screen_link_count && (!following || state.goal_column < 0))
        state.goal_column = middleOf(page, n);
    int found = ZBFindVerticalLink(page, n, direction, state.goal_column);
    if (found >= 0) {
        ZBSetCurrentLink(page, found);
        return ZBNoFurtherCommand;
    }
    int top = ZBGetTopLine();
    if (direction > 0 && HTdocument_more_below()) {
        pageDown(page);
    } else if (direction < 0 && top > 1) {
        ZBSetTopLine(top - lines() < 1 ? 1 : top - lines());
        state.last_link_request = true;
    } else if (page.screen_link_count > 0) {
        // With links on the screen the message is about links in that direction; without them it
        // is about the document's edge.
        ZBShowUserMsg(_(direction > 0 ? noneBelow : noneAbove));
    } else {
        info(direction > 0 ? atEnd : atBeginning);
    }
    return ZBNoFurtherCommand;
}

} // namespace

ZBCommand ZBUpLinkCommand(ZBLoopState &state) { return verticalLink(state, -1); }
ZBCommand ZBDownLinkCommand(ZBLoopState &state) { return verticalLink(state, 1); }

ZBCommand ZBLposNextLinkCommand(ZBLoopState &state)
{
    state.resume_field = true;
    return ZBNextLinkCommand(state);
}

ZBCommand ZBLposPrevLinkCommand(ZBLoopState &state)
{
    state.resume_field = true;
    return ZBPrevLinkCommand(state);
}

// A larger repeat gives a larger step, up to a third of the width. For 80 columns it starts at 26
// and shrinks through 17, 11, 7, 4 and 2 to 1 until it no longer exceeds repeat: repeat 5 yields
// 4, repeat 1 yields 1, and repeat 30 keeps 26.
int ZBShiftStep(int columns, int repeat)
{
    if (columns <= 2)
        return repeat < 1 ? 1 : repeat;
    int step = columns / 3;
    while (step > repeat && step > 1)
        step = step * 2 / 3;
    return step < 1 ? 1 : step;
}

namespace {

ZBCommand shift(ZBLoopState &state, int direction)
{
    if (!ZBwideLines()) {
        ZBShowAlert(_("Shifting is disabled while line-wrap is in effect"));
        return ZBNoFurtherCommand;
    }
    int step = ZBShiftStep(ZBcols(), state.repeat);
    ZBSetPadShift(ZBPadShift() + direction * step);
    state.refresh = true;
    return ZBNoFurtherCommand;
}

} // namespace

ZBCommand ZBShiftLeftCommand(ZBLoopState &state) { return shift(state, -1); }
ZBCommand ZBShiftRightCommand(ZBLoopState &state) { return shift(state, 1); }

// Returns -1 only for a link index beyond the screen's links, after an alert. No pending click, a
// click on the current link and a completed move all return 0.
int ZBMoveToMouseLink(ZBPage &page, std::string_view target)
{
    int clicked = ZBTakeMouseLink();
    if (clicked < 0)
        return 0;
    if (clicked >= page.screen_link_count) {
        ZBShowAlert(HTSprintf(_("Internal error: Invalid mouse link %d!"), clicked));
        return -1;
    }
    // The new link is highlighted only after an old highlight was taken off; the short pause
    // leaves it visible before the caller goes on.
    if (ZBSetCurrentLink(page, clicked)) {
        ZBhighlight(page, true, clicked, target);
        ZBSleepMs(20);
    }
    return 0;
}

ZBCommand ZBChangeLinkCommand(ZBLoopState &state)
{
    ZBMoveToMouseLink(state.page, state.target);
    return ZBNoFurtherCommand;
}

// In a text field the key shows the status for that field, elsewhere a short help line that
// depends on whether more text follows.
ZBCommand ZBUnmappedCommand(ZBLoopState &state)
{
    ZBPage &page = state.page;
    const FormField *field = ZBCurrentField(page);
    if (ZBIsTextField(field)) {
        const ScreenLink &link = page.screen_links[current(page)];
        ZBShowPageStatus(state.request, link.address.view(), link.type, field, page.field_activated ? 2 : 0);
    } else {
        ZBShowInfo(HTdocument_more_below()
                       ? _("-- press space for more, use arrow keys to move, '?' for help, 'q' to quit.")
                       : _("Commands: Use arrow keys to move, '?' for help, 'q' to quit, '<-' to go back."));
    }
    // While tracing, the key's numeric value is also written near the right end of the bottom
    // line.
    if (ZBTracing() && ZBCursesActive()) {
        ZBMove(ZBlines() - 1, ZBcols() - 8);
        ZBaddstr(HTSprintf("%d", state.key.value()));
        ZBRefresh();
    }
    // The only message that stands through the next turn: the status line is not drawn over it.
    return ZBKeepMessage;
}
