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

/// What the command line said of restrictions, for the heading of the trace log.
struct ZBRestrictionNotes {
    bool validate = false;          ///< -validate
    bool anonymous_applied = false; ///< the restrictions of anonymous accounts were applied
    bool all_given = false;         ///< the restriction "all" was given
    bool default_given = false;     ///< the restriction "default" was given
};
ZBRestrictionNotes ZBRestrictionsGiven();
