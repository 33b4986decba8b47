/*
 * Directs the traces into a log file and lets the user view that file while the program runs.
 * Whether a log is open is told by ZBTraceLog, apart from whether tracing is on, so each command
 * tests both as it needs. To show the log, ZBShowTraceLog suspends tracing and hands back an
 * address to fetch; ZBResumeTraceAfterLog must follow with the same `suspended` flag.
 */
#include "application/system/TraceLog.h"

#include "application/system/Host.h"
#include "application/system/Paths.h"
#include "application/system/SafeFiles.h"
#include "base/BuildConfig.h"
#include "base/Translate.h"

#include <cstdio>

namespace {

struct TraceLogState {
    /// The trace log's path.
    std::string name;
};
TraceLogState state;

void flushOutputs()
{
    std::fflush(stdout);
    std::fflush(stderr);
}

/// The line of the heading about restrictions, or nothing.
const char *restrictionLine(const ZBRestrictionNotes &notes)
{
    // The order sets the precedence: validate hides the others, and "all" is not mentioned under
    // it. "all" with "default" has to be tested before either alone, or its line would never be
    // reached.
    if (notes.validate) {
        if (notes.anonymous_applied)
            return notes.default_given ? "Validate and some anonymous restrictions are set.\n"
                                       : "Validate restrictions set, additional anonymous restrictions ignored.\n";
        return notes.default_given ? "Validate restrictions set, restriction \"default\" was given.\n"
                                   : "Validate restrictions are set.\n";
    }
    if (notes.anonymous_applied)
        return notes.all_given ? "Anonymous restrictions set, restriction \"all\" was given.\n"
                               : "Anonymous restrictions are set.\n";
    if (notes.all_given && notes.default_given)
        return "Restrictions \"all\" and \"default\" were given.\n";
    if (notes.all_given)
        return "\"all\" restrictions are set.\n";
    if (notes.default_given)
        return "Restriction \"default\" was given.\n";
    return nullptr;
}

/// Creates the log anew and writes its heading.
bool startLog()
{
    // release gives up File's ownership, so the log stays open until one of the functions below
    // closes it.
    ZBSetTraceLog(ZBOpenNewFile(state.name).release());
    if (!ZBTraceLog()) {
        ZBTraceLogFailed();
        return false;
    }
    return ZBTraceLogHeader();
}

} // namespace

void ZBSetTraceLogName(std::string_view path) { state.name = path; }

// True also when there was nothing to do, so it does not prove that a log is open.
bool ZBOpenTraceLog()
{
    if (ZBTracing() && setting::tlog && !ZBTraceLog())
        return startLog();
    return true;
}

int ZBCloseTraceLog()
{
    if (!ZBTraceLog())
        return 0;
    flushOutputs();
    // Setting null hands back the former stream, so the log is detached before it is closed and no
    // trace can reach a closed stream.
    int result = std::fclose(ZBSetTraceLog(nullptr));
    return result;
}

void ZBTraceLogFailed()
{
    ZBSetTracing(false);
    const char *message = _("Trace Log open failed.  Trace off!");
    if (ZBCursesActive()) {
        ZBShowUserMsg(message);
        return;
    }
    std::fprintf(stderr, "%s\n", message);
    ZBExitRestoringSignals(1);
}

bool ZBTraceLogHeader()
{
    flushOutputs();
    ZB_TRACE("\t\t%s (%s)\n\n", _("Zorbel Trace Log"), ZBVersion);
    if (const char *line = restrictionLine(ZBRestrictionsGiven()))
        ZB_TRACE("%s", line);
    return true;
}

bool ZBSuspendTraceForLog(bool &suspended)
{
    // Written while the log is still attached, so the line appears in the page that is fetched.
    ZB_TRACE("\nTurning off TRACE for fetch of log.\n");
    if (ZBTraceLog()) {
        flushOutputs();
        std::fclose(ZBSetTraceLog(nullptr));
        // Opening it with "w" would replace the file and lose the traces about to be shown.
        ZBSetTraceLog(ZBOpenAppendFile(state.name).release());
        if (!ZBTraceLog()) {
            ZBTraceLogFailed();
            return false;
        }
    }
    // `suspended` is set only if tracing was on, so that resuming does not switch on what the user
    // had switched off.
    if (ZBTracing()) {
        ZBSetTracing(false);
        suspended = true;
    }
    return true;
}

void ZBResumeTraceAfterLog(bool &suspended)
{
    if (!suspended)
        return;
    // Tracing must be on before the message below, or that line would not be written. Clearing the
    // flag makes a second call do nothing.
    ZBSetTracing(true);
    suspended = false;
    ZB_TRACE("Turning TRACE back on.\n\n");
}

void ZBToggleTrace()
{
    bool wasOn = ZBTracing();
    ZBSetTracing(!wasOn);
    // Past this test tracing was just switched on, -tlog is set and no log is open, so one has to
    // be made.
    if (wasOn || !setting::tlog || ZBTraceLog()) {
        ZBShowUserMsg(wasOn ? _("Trace OFF!") : _("Trace ON!"));
        return;
    }
    // On failure startLog has already switched tracing off and told the user, so nothing more is
    // said.
    if (startLog())
        ZBShowUserMsg(_("Trace ON!"));
}

ZBTraceLogRequest ZBShowTraceLog(bool shown_is_log, bool &suspended, std::string &address)
{
    if (!ZBTraceLog()) {
        ZBShowUserMsg(_("No trace log has been started for this session."));
        return ZBTraceLogRequest::Nothing;
    }
    // The page already shown is tested first, so that tracing is not suspended without a fetch to
    // follow.
    if (shown_is_log || !ZBSuspendTraceForLog(suspended))
        return ZBTraceLogRequest::Nothing;
    address = ZBFileURLFromPath(state.name);
    return ZBTraceLogRequest::Fetch;
}
