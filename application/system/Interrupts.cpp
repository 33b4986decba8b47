/*
 * Decides, at points during a transfer, whether to stop it, and serves the other keys on the way.
 * ZBPollKeysForInterrupt checks in a fixed order: recorded signal, simulated key, the modes that
 * take no keys, the rate limit, the keyboard; after that it reads one command. Scrolling commands
 * go through ZBTransferScrollTop, which computes a line from the page it is given and leaves the
 * display to its caller. One state object keeps the simulated key, the last poll time and nozap
 * between calls.
 */
#include "application/system/Interrupts.h"

#include "application/system/ExternalPrograms.h"
#include "application/system/Host.h"
#include "application/system/PendingSignal.h"
#include "application/system/Settings.h"
#include "application/system/TraceLog.h"
#include "base/SwitchedSetting.h"
#include "base/Trace.h"
#include "base/Translate.h"

#include <sys/select.h>
#include <sys/time.h>

namespace {

struct InterruptState {
    /// Simulated interrupt keys not yet taken.
    int simulatedPending = 0;
    /// Tenths of seconds since 1970 at the last look at the keyboard.
    long long lastPoll = 0;
    /// The setting nozap, until the keyboard input first ends.
    SwitchedSetting<int> nozap{setting::nozap};
};
InterruptState state;

// Uses up one simulated key per call, so one request interrupts one poll.
bool useSimulatedKey()
{
    if (state.simulatedPending == 0)
        return false;
    --state.simulatedPending;
    if (setting::trace) {
        writeTrace("\r *** Got simulated 'Z' ***\n", {});
        std::fflush(ZBTraceStream());
        if (!ZBTraceLog())
            ZBSleepMs(setting::alertsecs);
    }
    return true;
}

/// At most one look at the keyboard in each tenth of a second.
bool pollDue()
{
    // Times are compared as whole tenths: 100 s and 250000 µs give 1002, and a second call in that
    // tenth is refused. Testing for equality lets polling go on when the clock is set back.
    struct timeval now;
    gettimeofday(&now, nullptr);
    long long tenths = static_cast<long long>(now.tv_sec) * 10 + now.tv_usec / 100000;
    if (tenths == state.lastPoll)
        return false;
    state.lastPoll = tenths;
    return true;
}

// The zero timeout makes select return at once; its -1 on an error counts as no key.
bool keyPending()
{
    fd_set input;
    FD_ZERO(&input);
    FD_SET(0, &input);
    struct timeval none = {0, 0};
    return select(1, &input, nullptr, nullptr, &none) > 0;
}

void copyAddressToClipboard()
{
    bool copied = ZBPasteToClipboard(ZBRequestedAddress()) == 0;
    ZBShowInfo(copied ? _("Download document URL put to clipboard.") : _("Copy to clipboard failed."));
}

void scrollPartialPage(TransferCommand command)
{
    std::optional<PartialPage> page = ZBPartialPageOnScreen();
    if (!page)
        return;
    if (std::optional<int> top = ZBTransferScrollTop(command, *page))
        ZBShowTopLine(*top);
}

} // namespace

void ZBSimulatedSuspend(int count)
{
    ZB_TRACE(count ? "\r *** Set simulated 'Z'" : "\r *** Unset simulated 'Z'");
    ZB_TRACE_WHEN(setting::trace && state.simulatedPending > 0, ", %d pending", state.simulatedPending);
    ZB_TRACE(" ***\n");
    // Requests do not add up: a count of 5 leaves one key pending.
    if (count == 0)
        state.simulatedPending = 0;
    else if (state.simulatedPending == 0)
        state.simulatedPending = 1;
}

int ZBNoZap() { return state.nozap.get(); }
void ZBEndInitialNoZap() { state.nozap.set(0); }

bool ZBPollKeysForInterrupt()
{
    // Between the blocks of a transfer, as in its waits, a signal to end the program ends it.
    ZBActOnPendingSignal();
    // Taken before the tests below, so a simulated key interrupts even in dump mode, with a
    // command script or under nozap.
    if (useSimulatedKey())
        return true;
    if (setting::ZBDumpMode || ZBHaveCmdScript() || ZBNoZap())
        return false;
    // The rate limit comes first, so that most calls in a busy transfer cost no select; it uses up
    // the tenth even when no key is pending.
    if (!pollDue() || !keyPending())
        return false;
    switch (TransferCommand command = ZBReadTransferCommand()) {
    case TransferCommand::Interrupt: return true;
    case TransferCommand::TraceToggle: ZBToggleTrace(); break;
    case TransferCommand::ToClipboard: copyAddressToClipboard(); break;
    case TransferCommand::None: break;
    default: scrollPartialPage(command); break;
    }
    return false;
}

std::optional<int> ZBTransferScrollTop(TransferCommand command, const PartialPage &page)
{
    const int top = page.top;
    const int lines = page.lines;
    std::optional<int> next;
    switch (command) {
    case TransferCommand::NextPage:
        if (page.moreBelow)
            next = top + lines;
        break;
    case TransferCommand::PrevPage:
        if (top >= 2)
            next = top - lines;
        break;
    case TransferCommand::UpTwo:
        if (top >= 2)
            next = top - 2;
        break;
    case TransferCommand::DownTwo:
        if (page.moreBelow)
            next = top + 2;
        break;
    case TransferCommand::UpHalf:
        if (top >= 2)
            next = top - lines / 2;
        break;
    case TransferCommand::DownHalf:
        if (page.moreBelow)
            next = top + lines / 2;
        break;
    case TransferCommand::Refresh: next = top; break;
    case TransferCommand::Home: next = 1; break;
    case TransferCommand::End:
        // Puts the last line at the bottom: 100 lines arrived and 20 on the screen give 81.
        if (page.moreBelow)
            next = page.lineCount - lines + 1;
        break;
    case TransferCommand::FastBackwardLink:
        if (top <= lines + 1) {
            next = top - lines;
        } else if (std::optional<int> line = page.previousLinkLine ? page.previousLinkLine() : std::nullopt) {
            // A link on the page above is shown by showing that page.
            next = *line + 1 >= top - lines ? top - lines : *line + 1;
        }
        break;
    // The callbacks may be unset, and calling an empty std::function throws, so each is tested
    // first.
    case TransferCommand::FastForwardLink:
        if (page.moreBelow && page.nextLinkLine)
            if (std::optional<int> line = page.nextLinkLine())
                next = *line + 1;
        break;
    case TransferCommand::Whereis:
    case TransferCommand::PrevSearch:
    case TransferCommand::NextSearch:
        if (page.search)
            next = page.search(command);
        break;
    default: break;
    }
    // Steps back may overshoot: top 15 less 20 lines is -5, which becomes 1.
    if (next && *next < 1)
        next = 1;
    return next;
}
