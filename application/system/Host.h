/// What the system utilities ask of the screen and the start-up code above them, besides what the library asks.
/// Declarations only.
#pragma once

#include "application/system/Interrupts.h"
#include "library/access/HTAccess.h"
#include "library/host/Host.h"
#include "library/streams/HTFormat.h"

#include <optional>
#include <string>
#include <string_view>

/// A user message, with the message pause.
void ZBShowUserMsg(std::string_view message);
/// Whether the last question was cancelled with an interrupt key; asking clears it.
bool ZBConfirmCancelled();
/// Ends the program as a recorded hang-up, terminate or interrupt signal asks, at a safe point (start-up's).
[[noreturn]] void ZBEndOnSignal(int signal_number);
/// True while the screen is running; the curses layer defines it.
bool ZBCursesActive();

// The screen and the keys, which the terminal layer provides.
/// Stops the screen for an external program, and starts it again (or for the first time).
void ZBStopCurses();
void ZBStartCurses();
/// A command script is playing the keys.
bool ZBHaveCmdScript();
/// Reads one pending key and says what it means during a transfer (Control-C and Control-G interrupt).
TransferCommand ZBReadTransferCommand();

// The main loop and the view, above.
/// The address of the document that the main loop fetches.
std::string ZBRequestedAddress();
/// The partly loaded page on the screen, when there is one with at least 3 lines.
std::optional<PartialPage> ZBPartialPageOnScreen();

// The loaders of the program's own schemes, which the modules of their pages provide (`HTLoader`).
/// The edit-map page for the selected map.
HTLoadStatus ZBEditMapPage(std::string_view address, HTParentAnchor *anchor, HTFormat format_out, HTStreamPtr sink,
                           LoadRequest &request, LoadOutcome &outcome);
/// The key-map page.
HTLoadStatus ZBKeymapPage(std::string_view address, HTParentAnchor *anchor, HTFormat format_out, HTStreamPtr sink,
                          LoadRequest &request, LoadOutcome &outcome);
/// The local-CGI scheme ("zorbelcgi:"), which says that this build runs no local scripts.
HTLoadStatus ZBCgiLoad(std::string_view address, HTParentAnchor *anchor, HTFormat format_out, HTStreamPtr sink,
                       LoadRequest &request, LoadOutcome &outcome);
/// The page of an image map's links.
HTLoadStatus ZBLoadIMGmap(std::string_view address, HTParentAnchor *anchor, HTFormat format_out, HTStreamPtr sink,
                          LoadRequest &request, LoadOutcome &outcome);
/// The page of the jar, and the actions of its links on cookies and domains.
HTLoadStatus ZBCookieJarPage(std::string_view address, HTParentAnchor *anchor, HTFormat format_out, HTStreamPtr sink,
                             LoadRequest &request, LoadOutcome &outcome);
/// The page of the kept sources.
HTLoadStatus ZBCacheJarPage(std::string_view address, HTParentAnchor *anchor, HTFormat format_out, HTStreamPtr sink,
                            LoadRequest &request, LoadOutcome &outcome);
/// The page of the messages shown.
HTLoadStatus ZBMessagesPage(std::string_view address, HTParentAnchor *anchor, HTFormat format_out, HTStreamPtr sink,
                            LoadRequest &request, LoadOutcome &outcome);

/// What the command line said of restrictions, for the heading of the trace log.
struct ZBRestrictionNotes {
    bool validate = false;          ///< -validate
    bool anonymous_applied = false; ///< the restrictions of anonymous accounts were applied
    bool all_given = false;         ///< the restriction "all" was given
    bool default_given = false;     ///< the restriction "default" was given
};
ZBRestrictionNotes ZBRestrictionsGiven();
