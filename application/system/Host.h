/// What the system utilities ask of the screen and the start-up code above them, besides what the library asks.
/// Declarations only.
#pragma once

#include "library/host/Host.h"

#include <string_view>

/// A user message, with the message pause.
void ZBShowUserMsg(std::string_view message);
/// Whether the last question was cancelled with an interrupt key; asking clears it.
bool ZBConfirmCancelled();
/// 1 while the screen is running; the curses layer defines it.
extern int ZBCursesActive;
