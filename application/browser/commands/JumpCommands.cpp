// The JUMP command: a shortcut from a jump file becomes the requested address, its "%s" markers filled with the
// user's answers.
#include "application/browser/commands/Commands.h"

#include "application/browser/Documents.h"
#include "application/browser/Page.h"
#include "application/features/jump/JumpFiles.h"
#include "application/system/CommandAddresses.h"
#include "application/terminal/Messages.h"
#include "application/terminal/Prompt.h"
#include "base/Printf.h"
#include "base/Trace.h"
#include "base/Translate.h"
#include "base/ZBStrings.h"
#include "library/Settings.h"
#include "library/access/HTRules.h"
#include "library/address/HTParse.h"

namespace {

// Builds the address in stages: ZBJumpCommand resolves the shortcut against the start file and
// tidies it before the markers are filled, so typed text passes through neither step.
// ZBFillJumpMarkers gets its answers through a callback, here the terminal prompt of askParameter,
// and encodes each one before inserting it. A missing answer ends the command before the requested
// document is touched.
constexpr std::string_view reserved = ":/?#[]@!$&'()*+,;=%";

std::optional<std::string> askParameter(int number)
{
    std::string prompt = HTSprintf(_("Query parameter %d: "), number);
    if (prompt.size() > 1023)
        prompt.resize(1023);
    std::string answer;
    ZBShowStatus(prompt, ZBStatusKind::Always);
    // An empty line counts as a cancel just like a negative result, so a marker is never filled
    // with nothing.
    if (ZBgetBString(answer, false, 0, ZBRECALL_NONE) < 0 || answer.empty()) {
        ZBShowInfo(_("Cancelled!!!"));
        return std::nullopt;
    }
    return answer;
}

} // namespace

// A space becomes '+', so a typed '+' has to be escaped like the other reserved characters to stay
// distinct: "a b&c" gives "a+b%26c".
std::string ZBEncodeJumpAnswer(std::string_view answer)
{
    std::string coded;
    for (char c : answer) {
        auto byte = static_cast<unsigned char>(c);
        if (c == ' ') {
            coded += '+';
        } else if (byte >= 0x80 || byte < 0x20 || reserved.find(c) != std::string_view::npos) {
            ZBAppendPercentEscape(coded, c);
        } else {
            coded += c;
        }
    }
    return coded;
}

// False means that an answer was withheld; the address then keeps the answers already inserted,
// and the caller must not use it. For "q=%s&r=%s" the answers "1 2" and "3" give "q=1+2&r=3".
bool ZBFillJumpMarkers(std::string &address, const std::function<std::optional<std::string>(int)> &ask)
{
    // The search goes on after each inserted answer: what the user typed is never taken for a marker.
    size_t from = 0;
    for (int number = 1;; ++number) {
        size_t marker = address.find("%s", from);
        if (marker == std::string::npos)
            return true;
        ZB_TRACE("Prompt for query param%d: %s\n", number, address);
        std::optional<std::string> answer = ask(number);
        if (!answer)
            return false;
        std::string coded = ZBEncodeJumpAnswer(*answer);
        ZB_TRACE("  reply: %s\n", *answer);
        ZB_TRACE("  coded: %s\n", coded);
        address.replace(marker, 2, coded);
        from = marker + coded.size();
        ZB_TRACE("  subst: %s\n", address);
    }
}

bool check_JUMP_param(std::string &address)
{
    ZB_TRACE("check_JUMP_param: %s\n", address);
    return ZBFillJumpMarkers(address, askParameter);
}

ZBCommand ZBJumpCommand(ZBLoopState &state)
{
    ZBPage &page = state.page;
    if (!ZBHaveJumpFile()) {
        ZBUserMessageOnce(state, "No jump file is currently available.");
        return ZBNoFurtherCommand;
    }
    state.request.from_jump_shortcut = true;
    std::optional<std::string> shortcut = ZBJumpToShortcut(state.key.value());
    if (!shortcut) {
        state.request.from_jump_shortcut = false;
        return ZBNoFurtherCommand;
    }
    std::string address = HTParse(*shortcut, ZBStartFile(), PARSE_ALL);
    // The trim works on a copy, which counts only when it reports success; otherwise the unchanged
    // address has its blanks removed instead.
    std::string tidied = address;
    if (ZBTrimExecURL(tidied))
        address = tidied;
    else
        address = ZBRemoveBlanks(address);
    if (!check_JUMP_param(address)) {
        return ZBNoFurtherCommand;
    }
    ZBDocument &req = page.requested_doc;
    HTSACopy(req.address, address);
    ZBSetRealmPrefix(ZBRealmPrefix::JumpTarget, address);
    // The requested record may still hold an earlier request, whose POST data, bookmark and flags
    // must not travel with the new address.
    ZBClearPostData(req);
    req.bookmark.reset();
    req.internal_link = req.isHEAD = req.safe = false;
    state.request.user_specified_url = true;
    return ZBNoFurtherCommand;
}
