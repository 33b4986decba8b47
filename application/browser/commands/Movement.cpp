// Moving through the shown document: by page, by half page or two lines, to its top or end, and from link to link.
#include "application/browser/commands/Commands.h"

#include "application/browser/Documents.h"
#include "application/browser/MainLoop.h"
#include "application/document/GridText.h"
#include "application/terminal/Curses.h"
#include "application/terminal/ScreenLinks.h"
#include "application/view/LinkHighlight.h"
#include "application/view/Lookups.h"
#include "application/view/PageDisplay.h"
#include "base/Translate.h"
#include "library/host/Host.h"

namespace {

constexpr const char *atEnd = "You are already at the end of this document.";
constexpr const char *atBeginning = "You are already at the beginning of this document.";

int &current() { return ZBshown_doc.link; }
int lines() { return display_lines > 0 ? display_lines : 1; }

void info(ZBLoopState &state, const char *message)
{
    ZBShowInfo(_(message));
    state.keep_message = true;
}

int scrollDown(ZBLoopState &state, int n)
{
    if (!HTdocument_more_below()) {
        info(state, atEnd);
        return ZBNoFurtherCommand;
    }
    ZBSetTopLine(ZBGetTopLine() + n);
    // The page is drawn afresh and its links numbered from its new top: those above it leave the count.
    int gone = 0;
    while (gone < screen_link_count && screen_links[gone].row <= n)
        ++gone;
    int link = current() < 0 ? 0 : current();
    ZBrequested_doc.link = link < gone ? 0 : link - gone;
    return ZBNoFurtherCommand;
}

int scrollUp(ZBLoopState &state, int n)
{
    int top = ZBGetTopLine();
    if (top <= 1) {
        info(state, atBeginning);
        return ZBNoFurtherCommand;
    }
    if (top - n < 1)
        n = top - 1;
    ZBSetTopLine(top - n);
    if (screen_link_count > 0 && current() >= 0 && screen_links[current()].row + n > lines())
        state.last_link_request = true;
    else
        ZBrequested_doc.link = (current() >= 0 ? current() : 0) + HText_countPageLinks(HTMainText, top - n, n);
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

bool ZBSetCurrentLink(int n)
{
    int &link = current();
    if (n == link || n < 0 || n >= screen_link_count)
        return false;
    if (link < 0 || link >= screen_link_count) {
        link = n;
        return false;
    }
    ZBhighlight(false, link, "");
    link = n;
    return true;
}

int ZBNextPageCommand(ZBLoopState &state)
{
    if (HTdocument_more_below()) {
        ZBSetTopLine(ZBGetTopLine() + lines());
        ZBrequested_doc.link = 0;
    } else if (current() < screen_link_count - 1) {
        ZBSetCurrentLink(screen_link_count - 1);
    } else {
        info(state, atEnd);
    }
    return ZBNoFurtherCommand;
}

int ZBPrevPageCommand(ZBLoopState &state)
{
    int top = ZBGetTopLine();
    if (top > 1) {
        ZBSetTopLine(top - lines() < 1 ? 1 : top - lines());
        ZBrequested_doc.link = 0;
    } else if (current() > 0) {
        ZBSetCurrentLink(0);
    } else {
        info(state, atBeginning);
    }
    return ZBNoFurtherCommand;
}

int ZBDownTwoCommand(ZBLoopState &state) { return scrollDown(state, 2); }
int ZBDownHalfCommand(ZBLoopState &state) { return scrollDown(state, lines() / 2); }
int ZBUpTwoCommand(ZBLoopState &state) { return scrollUp(state, 2); }
int ZBUpHalfCommand(ZBLoopState &state) { return scrollUp(state, lines() / 2); }

int ZBHomeCommand(ZBLoopState &state)
{
    if (ZBshown_doc.line > 1) {
        ZBSetTopLine(1);
        ZBrequested_doc.link = 0;
        return ZBNoFurtherCommand;
    }
    return ZBPrevPageCommand(state);
}

int ZBEndCommand(ZBLoopState &state)
{
    int last = HTMainText ? HText_lineCount(HTMainText) - lines() + 2 : 0;
    if (last > 0 && last != ZBGetTopLine()) {
        ZBSetTopLine(last);
        state.last_link_request = true;
        return ZBNoFurtherCommand;
    }
    return ZBNextPageCommand(state);
}

int ZBRefreshCommand(ZBLoopState &state)
{
    state.refresh = true;
    ZBForceRepaint();
    return ZBNoFurtherCommand;
}

int ZBNextLinkCommand(ZBLoopState &state)
{
    ZBLinkMove move = ZBNextLinkMove(current(), screen_link_count, HTdocument_more_below(), ZBGetTopLine());
    switch (move.step) {
    case ZBLinkStep::Move:
    case ZBLinkStep::Wrap: ZBSetCurrentLink(move.link); break;
    case ZBLinkStep::Page:
        ZBSetTopLine(ZBGetTopLine() + lines());
        ZBrequested_doc.link = 0;
        break;
    case ZBLinkStep::AtEdge: info(state, atEnd); break;
    }
    return ZBNoFurtherCommand;
}

int ZBPrevLinkCommand(ZBLoopState &state)
{
    ZBLinkMove move = ZBPrevLinkMove(current(), screen_link_count, HTdocument_more_below(), ZBGetTopLine());
    switch (move.step) {
    case ZBLinkStep::Move:
    case ZBLinkStep::Wrap: ZBSetCurrentLink(move.link); break;
    case ZBLinkStep::Page: {
        int top = ZBGetTopLine();
        ZBSetTopLine(top - lines() < 1 ? 1 : top - lines());
        state.last_link_request = true;
        break;
    }
    case ZBLinkStep::AtEdge: info(state, atBeginning); break;
    }
    return ZBNoFurtherCommand;
}

namespace {

/// The first or last link on the row of the current link, or the neighbour there.
int onSameRow(int from, int step, bool farthest)
{
    if (from < 0 || from >= screen_link_count)
        return from;
    int row = screen_links[from].row;
    int found = from;
    for (int i = from + step; i >= 0 && i < screen_link_count && screen_links[i].row == row; i += step) {
        found = i;
        if (!farthest)
            break;
    }
    return found;
}

} // namespace

int ZBFirstLinkCommand(ZBLoopState &)
{
    ZBSetCurrentLink(onSameRow(current(), -1, true));
    return ZBNoFurtherCommand;
}

int ZBLastLinkCommand(ZBLoopState &)
{
    ZBSetCurrentLink(onSameRow(current(), 1, true));
    return ZBNoFurtherCommand;
}

int ZBLeftLinkCommand(ZBLoopState &)
{
    ZBSetCurrentLink(onSameRow(current(), -1, false));
    return ZBNoFurtherCommand;
}

int ZBRightLinkCommand(ZBLoopState &)
{
    ZBSetCurrentLink(onSameRow(current(), 1, false));
    return ZBNoFurtherCommand;
}
