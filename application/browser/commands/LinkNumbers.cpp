// Link numbers: a digit key or the link-number command asks for a number, which follows that link, goes to it
// ("g"), or goes to a page ("p"), absolute or relative to where the user stands ("+3g", "-1p").
#include "application/browser/commands/Commands.h"

#include "application/browser/Documents.h"
#include "application/browser/MainLoop.h"
#include "application/browser/Page.h"
#include "application/document/GridText.h"
#include "application/system/Host.h"
#include "application/terminal/CommandTable.h"
#include "application/terminal/Curses.h"
#include "application/terminal/Messages.h"
#include "application/terminal/Prompt.h"
#include "application/terminal/ScreenLinks.h"
#include "application/terminal/Settings.h"
#include "application/terminal/StatusLine.h"
#include "application/view/Lookups.h"
#include "application/view/PageDisplay.h"
#include "base/HTString.h"
#include "base/Printf.h"
#include "base/Trace.h"
#include "base/Translate.h"
#include "library/host/Host.h"

#include <algorithm>
#include <cctype>

// Turns typed text such as "12", "12g" or "2+p" into a move through the document.
// ZBLinkNumberCommand seeds the prompt with the digit key pressed, follow_link_number reads the
// answer and sorts it into a result code with the details in ZBChosenLink, and runLinkNumber acts
// on that code. ZBParseLinkNumber and ZBChoosePage only compute and touch no page state. Going to
// another line sets the top line and the requested link, while going to a link on the shown screen
// changes the current link directly.
ZBLinkNumberAnswer ZBParseLinkNumber(std::string_view text)
{
    ZBLinkNumberAnswer answer;
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    long n = 0;
    // The cap is applied after each digit, so a long run of digits stays at 100000000 instead of
    // overflowing.
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
        n = std::min(n * 10 + (text[i] - '0'), 100000000L);
    answer.number = static_cast<int>(n);
    char suffix = i < text.size() ? text[i] : '\0';
    // The sign is read after the digits: "3+g" gives number 3, sign '+' and letter 'G', while a
    // plain "3" leaves the letter at '\0'.
    if (suffix == '+' || suffix == '-') {
        answer.sign = suffix;
        suffix = i + 1 < text.size() ? text[i + 1] : '\0';
    }
    answer.letter = static_cast<char>(std::toupper(static_cast<unsigned char>(suffix)));
    return answer;
}

ZBPageChoice ZBChoosePage(const ZBLinkNumberAnswer &answer, int lines, int shown_line, int display)
{
    int pages = lines >= display ? (lines + display) / display : 1;
    int currentPage = shown_line >= display ? (shown_line + display) / display : 1;
    int n = answer.number;
    // A missing or zero number means page 1 on its own, but no movement beside a sign, so "+p"
    // stays on the current page.
    if (n < 1)
        n = answer.sign ? 0 : 1;
    if (answer.sign == '+')
        n += currentPage;
    else if (answer.sign == '-')
        n = currentPage - n;
    ZBPageChoice choice;
    // Both flags are taken before the clamp, which would hide that the request was out of range;
    // runLinkNumber picks its message by them.
    choice.past_end = n > pages;
    choice.before_start = n < 1;
    choice.page = std::clamp(n, 1, pages);
    choice.line = display * (choice.page - 1) + 1;
    return choice;
}

// Returns a ZB_NUMBER code and fills in the parts of chosen that go with it. number ends as the
// clamped page, or as the link number after a sign has been resolved against current.
int follow_link_number(ZBPage &page, int first, int current, ZBChosenLink &chosen, int &number)
{
    std::string answer = first > 0 ? std::string(1, static_cast<char>(first)) : std::string();
    statusline(_("Follow link (or goto link or page) number: "));
    if (ZBgetBString(answer, false, 120, ZBRECALL_NONE) < 0 || answer.empty()) {
        ZBShowInfo(_("Cancelled!!!"));
        return ZB_NUMBER_CANCELLED;
    }
    ZBLinkNumberAnswer parsed = ZBParseLinkNumber(answer);
    number = parsed.number;
    ZB_TRACE("  temp=%s, *num=%d, rel='%c'\n", answer, number, parsed.sign ? parsed.sign : ' ');
    if (parsed.letter == 'P') {
        if (ZBDisplayLines() <= 0) {
            ZB_TRACE(" curline=%d, ZBlines=%d, display too small!\n", page.shown_doc.line, ZBlines());
            return ZB_NUMBER_INVALID;
        }
        ZBPageChoice choice =
            ZBChoosePage(parsed, page.text() ? HText_lineCount(page.text()) : 0, page.shown_doc.line, ZBDisplayLines());
        chosen.line = choice.line;
        chosen.page = choice;
        number = choice.page;
        return ZB_NUMBER_PAGE;
    }
    bool wantGoto = parsed.letter == 'G';
    if (parsed.sign)
        number = HTGetRelLinkNum(page, number, parsed.sign, current);
    // An answer without digits or sign, such as "g", parses as 0 and ends here.
    if (number < 1)
        return ZB_NUMBER_INVALID;
    ZBLinkInfoResult info;
    switch (HTGetLinkInfo(page, number, wantGoto, info)) {
    case LINK_INTERNAL:
        chosen.address = info.address;
        chosen.text = info.hightext;
        chosen.type = WWW_INTERN_LINK_TYPE;
        return ZB_NUMBER_FOLLOW;
    case LINK_LINE_FOUND:
        chosen.line = info.line + 1;
        chosen.link = info.index;
        return ZB_NUMBER_GOTO;
    case LINK_ADDRESS:
        chosen.address = info.address;
        chosen.text = info.hightext;
        chosen.type = WWW_LINK_TYPE;
        return ZB_NUMBER_FOLLOW;
    default: return ZB_NUMBER_INVALID;
    }
}

namespace {

ZBCommand runLinkNumber(ZBLoopState &state, int first)
{
    ZBPage &page = state.page;
    ZBChosenLink chosen;
    int number = 0;
    int result = follow_link_number(page, first, page.shown_doc.link, chosen, number);
    auto message = [&](std::string text) { ZBShowInfo(text); };
    auto userMessage = [&](std::string text) { ZBShowUserMsg(text); };
    switch (result) {
    case ZB_NUMBER_FOLLOW:
        ZBFollowLinkAddress(state, chosen.address, chosen.text, chosen.type, ZBK_ACTIVATE, true);
        break;
    case ZB_NUMBER_GOTO:
        // Another top line means a new drawing, so the link goes into requested_doc; on the same
        // screen the current link is changed in place.
        if (chosen.line != page.shown_doc.line) {
            ZBSetTopLine(chosen.line);
            page.requested_doc.link = chosen.link;
        } else if (chosen.link == page.shown_doc.link) {
            userMessage(HTSprintf(_("Link number %d already is current."), number));
        } else {
            ZBSetCurrentLink(page, chosen.link);
        }
        break;
    case ZB_NUMBER_PAGE:
        // An out-of-range page still moves the view when its clamped line differs from the shown
        // one; the messages are for when the view is already there.
        if (chosen.line != page.shown_doc.line) {
            ZBSetTopLine(chosen.line);
            page.requested_doc.link = 0;
        } else if (chosen.page.past_end) {
            message(_("You are already at the end of this document."));
        } else if (chosen.page.before_start) {
            message(_("You are already at the beginning of this document."));
        } else {
            message(HTSprintf(_("You are already at page %d of this document."), number));
        }
        break;
    case ZB_NUMBER_INVALID: userMessage(_("You have entered an invalid link number.")); break;
    // A cancelled prompt lands here, having already shown its message.
    default: break;
    }
    return ZBNoFurtherCommand;
}

} // namespace

ZBCommand ZBLinkNumberCommand(ZBLoopState &state)
{
    int first = 0;
    // Other commands leave first at 0, which opens the prompt empty.
    if (state.cmd >= ZBK_1 && state.cmd <= ZBK_9)
        first = '0' + ZBDigitOfCommand(state.cmd);
    return runLinkNumber(state, first);
}
