/// The ways out of the program and the signal handlers. Every way out leads to `ZBExitProgram` (base/Host.h).
#pragma once

#include "application/system/PendingSignal.h"
#include "base/Host.h"
#include "library/host/Host.h"

#include <csignal>
#include <string_view>

/// Puts hang-up, terminate and interrupt (and terminal stop under the `suspend` restriction) back to their defaults.
void ZBRestoreSignals();
// `ZBExitRestoringSignals` (library/host/Host.h): `ZBRestoreSignals`, then `ZBExitProgram`.
/// The normal end of an interactive run: the screen is left, cookies and the session are saved, temporary files go.
void ZBShutdown();

// `ZBInterruptHandler` (application/system/PendingSignal.h) records hang-up, terminate and interrupt;
// `ZBEndOnSignal` (application/system/Host.h) ends the program on one at the next safe point.
/// Faults: a bad address or instruction, a bus error, a division by zero, an abort.
void ZBFatalSignalHandler(int signal_number);
/// A change of the window size.
void ZBOnWindowResize(int signal_number);
/// Installs a handler; a window-size handler under `nonrestarting_sigwinch` does not restart interrupted calls.
void ZBSetSignalHandler(int signal_number, void (*handler)(int));
/// Installs the handlers of a run: fewer in the batch modes, while tracing or with -stack_dump.
void ZBInstallSignalHandlers();

/// Mode 1 saves the terminal-stop action and puts the default one in place; any other mode puts the saved one back.
/// 0 when that failed.
int ZBToggleSigDfl(struct sigaction *saved, int mode);

/// The window size changed; the main loop and the key reader clear it.
inline volatile std::sig_atomic_t ZBWindowSizeChanged = 0;

/// Whether the user counts as local: logged in on this machine or from within `local_domain`.
bool ZBUserIsLocal();
/// The decision of `ZBUserIsLocal` on a login's remote host: empty, or ending in `.` and the local domain.
bool ZBRemoteHostIsLocal(std::string_view remoteHost, std::string_view localDomain);
