// Stand-ins for functions whose modules are not built yet. Each one says so when it is first reached; the module that
// defines the real function deletes its stand-in here.
#include "application/Settings.h"
#include "application/browser/FetchPages.h"
#include "application/document/GridText.h"
#include "application/document/Host.h"
#include "application/document/Reparse.h"
#include "application/document/Settings.h"
#include "application/features/cookies/CookieFile.h"
#include "application/features/cookies/Cookies.h"
#include "application/features/viewers/HTInit.h"
#include "application/html/HTML.h"
#include "application/html/HTMLHandler.h"
#include "application/html/Host.h"
#include "application/html/PrettySource.h"
#include "application/startup/ExitAndSignals.h"
#include "application/startup/Seams.h"
#include "application/system/Host.h"
#include "application/system/URLType.h"
#include "application/terminal/CommandTable.h"
#include "application/terminal/Curses.h"
#include "application/terminal/Host.h"
#include "application/terminal/KeyCodes.h"
#include "application/terminal/KeyInput.h"
#include "application/terminal/KeyMap.h"
#include "application/terminal/Messages.h"
#include "application/terminal/Mouse.h"
#include "application/terminal/Prompt.h"
#include "application/terminal/ScreenLinks.h"
#include "application/terminal/Styles.h"
#include "application/view/DocumentInfo.h"
#include "application/view/PageDisplay.h"
#include "base/ExitList.h"
#include "base/Host.h"
#include "base/Printf.h"
#include "base/ZBStrings.h"
#include "charsets/CellWidth.h"
#include "charsets/UCAux.h"
#include "charsets/UCMap.h"
#include "charsets/UCRegistry.h"
#include "library/Settings.h"
#include "library/access/HTAABrow.h"
#include "library/access/HTRules.h"
#include "library/address/HTParse.h"
#include "library/host/Addresses.h"
#include "library/host/Host.h"
#include "library/host/Requests.h"
#include "library/markup/HTPlain.h"
#include "library/net/HTTCP.h"
#include "library/protocols/file/HTFile.h"
#include "library/protocols/ftp/HTFTP.h"
#include "library/protocols/wais/HTWSRC.h"
#include "library/streams/HTFormat.h"
#include <cstdio>
#include <cstdlib>
#include <poll.h>
#include <set>
#include <string>
#include <unistd.h>

// Answers questions from the screen, key and prompt code, partly with fixed results and partly
// from shared variables. The partial page, the status-message notice and the content length depend
// on no state, so repeated calls give the same result. The size-change pair shares
// ZBWindowSizeChanged: what the setter stores is what the next query reports.
std::optional<PartialPage> ZBPartialPageOnScreen() { return std::nullopt; }

// Keeps no record of the call, so no function here can tell later that a message was shown.
void ZBSetStatusMessageShown() {}

// -1 cannot be a byte count, whereas 0 could be the length of an empty document; test for a
// negative value before using the result as a size.
int64_t HTMainAnchor_contentLength() { return -1; }

// What the keys, the prompts and the mouse ask of the start-up code and the main loop.
bool ZBRecentSizeChange() { return ZBWindowSizeChanged != 0; }

// Stores just 1 or 0, while the query takes any nonzero value as a change. Passing false drops a
// pending change, so act on the new size first.
void ZBSetRecentSizeChange(bool changed) { ZBWindowSizeChanged = changed ? 1 : 0; }

// Reads the setting at each call, so a change to it counts from the next call on.
bool ZBTextFieldsNeedActivation() { return setting::textfields_need_activation; }
