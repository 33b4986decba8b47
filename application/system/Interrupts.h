/// Whether the user wants to stop the transfer in progress. Network waits ask after every empty poll; a key that
/// does not interrupt may scroll the part of the page that has arrived, and is used up either way. A recorded signal
/// to end the program ends it here.
#pragma once

#include <functional>
#include <optional>

/// The commands that mean something while a transfer runs; the key map turns a key into one of them.
enum class TransferCommand {
    None,
    /// The interrupt command, Control-C or Control-G.
    Interrupt,
    TraceToggle,
    ToClipboard,
    NextPage,
    PrevPage,
    UpTwo,
    DownTwo,
    UpHalf,
    DownHalf,
    Refresh,
    Home,
    End,
    FastBackwardLink,
    FastForwardLink,
    Whereis,
    PrevSearch,
    NextSearch,
};

/// True when the user interrupts the transfer. Never waits: it reads a key only when one is pending, and looks at
/// most once every tenth of a second. The program's interrupt check, which the library and the rest of the program
/// reach through `ZBPollInterrupt` (library/host/Host.h).
bool ZBPollKeysForInterrupt();

/// The interrupt keys are not taken: 1 for the run, 2 until the keyboard input first ends, as the setting nozap.
int ZBNoZap();
/// The keyboard input ended: a nozap that held only initially is over.
void ZBEndInitialNoZap();

/// Adds a pending simulated interrupt key ("Z") when `count` is not 0 and none is pending; 0 clears them. For tests.
void ZBSimulatedSuspend(int count);

/// The partly loaded page on the screen, as the scrolling commands of a transfer see it. Lines count from 1.
struct PartialPage {
    /// The first line shown.
    int top;
    /// The document lines on the screen.
    int lines;
    /// The lines that have arrived.
    int lineCount;
    /// Lines follow those on the screen.
    bool moreBelow;
    /// The line of the previous link on another line than the top one, when there is one.
    std::function<std::optional<int>()> previousLinkLine;
    /// The line of the next link after those on the screen, when there is one.
    std::function<std::optional<int>()> nextLinkLine;
    /// The line that the search of the command finds.
    std::function<std::optional<int>(TransferCommand)> search;
};

/// The first line to show after a scrolling command during a transfer, or nothing when the page stays as it is.
std::optional<int> ZBTransferScrollTop(TransferCommand command, const PartialPage &page);
