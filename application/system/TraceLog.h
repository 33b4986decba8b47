/// The trace log: with -tlog the traces go to a file in the home directory, which the user can open as a page.
#pragma once

#include "base/Trace.h"

#include <string>
#include <string_view>

namespace setting {
/// Traces go to a file rather than to standard error (-tlog).
inline bool tlog = false;
} // namespace setting

/// Sets the trace log's path; start-up does it.
void ZBSetTraceLogName(std::string_view path);

/// Opens the trace log anew when tracing and -tlog are on and none is open, and writes its heading. False when it
/// could not be made.
bool ZBOpenTraceLog();
/// Closes an open trace log: the result of closing, 0 when none was open.
int ZBCloseTraceLog();
/// Switches tracing off and says so; before the screen starts this ends the program with status 1.
void ZBTraceLogFailed();
/// Writes the heading of the log: the program's name and version and the restrictions in force.
bool ZBTraceLogHeader();
/// Before the log is shown: closes it and reopens it for appending, so that all of it can be read, and switches
/// tracing off, setting `suspended`. False when it could not be reopened.
bool ZBSuspendTraceForLog(bool &suspended);
/// After the log was fetched: tracing goes on where `ZBSuspendTraceForLog` stopped it.
void ZBResumeTraceAfterLog(bool &suspended);

/// The trace toggle command: tracing flips, and with -tlog the log is made at the first switch on.
void ZBToggleTrace();

/// What the command that shows the trace log asks of the main loop.
enum class ZBTraceLogRequest {
    Nothing, ///< no log, the log is already shown, or it could not be reopened
    Fetch,   ///< fetch `address` afresh as the trace-log page
};
/// The command that shows the trace log. `shown_is_log`: the page on the screen is the log already.
ZBTraceLogRequest ZBShowTraceLog(bool shown_is_log, bool &suspended, std::string &address);
