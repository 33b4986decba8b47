/// What the system utilities ask of the screen and the start-up code above them. Declarations only.
#pragma once

#include <string_view>

/// "Alert!: " and the message, with the alert pause.
void ZBShowAlert(std::string_view message);
/// An information message, with the information pause.
void ZBShowInfo(std::string_view message);
/// A user message, with the message pause.
void ZBShowUserMsg(std::string_view message);
/// A message on the status line; nothing in the batch modes.
void ZBShowStatus(std::string_view message);
/// A yes-or-no question; true for yes. In a run without a screen the answer is no.
bool ZBConfirm(std::string_view question);
/// Whether the last question was cancelled with an interrupt key.
bool ZBConfirmCancelled();
/// 1 while the screen is running; the curses layer defines it.
extern int ZBCursesActive;

/// Ends the program through the exit path, with the signals restored.
[[noreturn]] void ZBExitRestoringSignals(int status);
