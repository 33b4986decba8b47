/// The signals that end the program (hang-up, terminate, interrupt) are only recorded by their handler, which can
/// interrupt anything, an allocation among them, and so does nothing more there. The program ends as the signal asks
/// at its next safe point: a wait for a key, a socket, a child or a pause, the interrupt check between the blocks of
/// a transfer, or its own exit.
#pragma once

#include <sys/types.h>

/// The handler of hang-up, terminate and interrupt: records the first signal and wakes the wait in progress.
void ZBInterruptHandler(int signal_number);
/// Opens the descriptor that a recorded signal makes readable, so that no wait can miss it. Called once, before the
/// handlers are installed.
void ZBOpenSignalWake();
/// The signal recorded and not yet acted on, or 0.
int ZBPendingSignal();
/// A safe point: with a recorded signal, ends the program as the signal asks (`ZBEndOnSignal`); otherwise returns.
/// Within that ending it returns at once.
void ZBActOnPendingSignal();
/// A fault or the end of memory ends the program in its own way: from here on no safe point acts on a recorded signal,
/// and a wait goes on only while none is recorded.
void ZBForgoPendingSignal();

/// How a wait ended.
enum class ZBWaitEnd {
    Ready,
    TimedOut,
    /// Another signal's handler ran: a window-size change, for instance.
    Interrupted,
};
/// Waits until `fd` can be read (-1: no descriptor), `milliseconds` have passed (-1: no limit) or a handler ran. A
/// recorded ending signal is acted on at once.
ZBWaitEnd ZBWaitReadable(int fd, int milliseconds);
/// The same wait for room to write to `fd`.
ZBWaitEnd ZBWaitWritable(int fd, int milliseconds);
/// Waits for the child to end and gives its wait status, or -1 with errno set; a recorded ending signal is acted on
/// at once, and leaves the child running as it is.
int ZBWaitChild(pid_t child);
