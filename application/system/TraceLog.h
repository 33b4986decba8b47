/// The trace log: with -tlog the traces go to a file in the home directory, which the user can open as a page.
#pragma once

#include "base/Trace.h"

#include <string>

namespace setting {
/// Traces go to a file rather than to standard error.
inline bool tlog = false;
} // namespace setting

/// The trace log's path; start-up sets it.
inline std::string ZBTraceLogName;

/// Opens the trace log when tracing and -tlog are on and none is open; writes its header. False when it failed.
bool ZBOpenTraceLog();
/// Closes an open trace log: the result of closing, 0 when none was open.
int ZBCloseTraceLog();
/// Switches tracing off and says so; before the screen starts this ends the program with status 1.
void ZBTraceLogFailed();
/// Writes the heading of the log: the program's name and version and the restrictions in force.
bool ZBTraceLogHeader();
/// Before the log is shown: closes it and reopens it for appending, and switches tracing off, setting `suspended`.
/// False when it could not be reopened.
bool ZBSuspendTraceForLog(bool &suspended);
