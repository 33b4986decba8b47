#include "application/startup/ExitAndSignals.h"
#include "application/document/Settings.h"
#include "application/system/Host.h"
#include "application/system/TempFiles.h"
#include "application/system/TraceLog.h"

#include "application/Settings.h"
#include "application/features/cookies/CookieFile.h"
#include "application/features/linklists/LinkLists.h"
#include "application/features/sessions/Sessions.h"
#include "application/startup/Seams.h"
#include "application/terminal/Curses.h"
#include "application/terminal/Host.h"
#include "application/terminal/KeyInput.h"
#include "application/terminal/Settings.h"
#include "base/BuildConfig.h"
#include "base/ExitList.h"
#include "base/OutOfMemory.h"
#include "base/Printf.h"
#include "base/Trace.h"
#include "base/Translate.h"
#include "library/Settings.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <utmp.h>

namespace {

/// The faults that end the program with its fatal-error report. Besides a bad address or instruction these are the
/// checks of the hardened build (a fortified call or the stack protector aborts), a bus error and a division by zero:
/// each leaves the terminal restored and the temporary files removed.
void setFatalSignals(void (*handler)(int))
{
    for (int fatal : {SIGSEGV, SIGILL, SIGBUS, SIGFPE, SIGABRT})
        std::signal(fatal, handler);
}

void ignoreTerminatingSignals()
{
    std::signal(SIGHUP, SIG_IGN);
    std::signal(SIGTERM, SIG_IGN);
    std::signal(SIGINT, SIG_IGN);
}

void flushOutputs()
{
    std::fflush(stderr);
    std::fflush(stdout);
}

/// What every end on a signal or a fault does first; the interactive clean-up is the normal end's.
void cleanUpBeforeExit()
{
    ignoreTerminatingSignals();
    if (ZBTraversal())
        ZBTraversalInterrupted();
    if (!setting::ZBDumpMode)
        ZBShutdown();
    ZBRestoreSignals();
}

/// The first steps after memory ran out: nothing may interrupt the clean-up, and the alert stays visible.
void beginOutOfMemoryExit()
{
    ignoreTerminatingSignals();
    std::signal(SIGSEGV, SIG_IGN);
    std::signal(SIGILL, SIG_IGN);
    flushOutputs();
    if (ZBCursesActive())
        ZBSleepAlert();
    cleanUpBeforeExit();
    std::signal(SIGSEGV, SIG_DFL);
    std::signal(SIGILL, SIG_DFL);
}

void reportOutOfMemory()
{
    ZBMemoryExhaustionReported();
    HTFprintf(stdout, "\r\n%s\r\n\r\n", _("Memory exhausted!  Program aborted!"));
    std::fflush(stdout);
}

void storeCookies()
{
    if (setting::persistent_cookies && !setting::cookie_save_file.empty())
        ZBStoreCookies(setting::cookie_save_file);
}

} // namespace

void ZBExitProgram(int status)
{
    // A signal that came before the end decides how the program ends, as it would have at a wait; the end of memory
    // comes first.
    if (ZBMemoryExhausted()) {
        ZBForgoPendingSignal();
        beginOutOfMemoryExit();
    }
    ZBActOnPendingSignal();
    runExitList();
    ZBCloseCmdScriptAndLog();
    ZBRemoveTempsAtExit();
    std::fflush(stderr);
    if (ZBMemoryExhausted())
        reportOutOfMemory();
    ZBCloseTraceLog();
    std::exit(status);
}

void ZBRestoreSignals()
{
    std::signal(SIGHUP, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    std::signal(SIGINT, SIG_DFL);
    if (restriction::suspend)
        std::signal(SIGTSTP, SIG_DFL);
}

void ZBExitRestoringSignals(int status)
{
    ZBRestoreSignals();
    ZBExitProgram(status);
}

void ZBShutdown()
{
    ignoreTerminatingSignals();
    if (ZBCursesActive())
        ZBLeaveScreen();
    storeCookies();
    SaveSession();
    ZBCleanupTemp();
    ZBCloseTraceLog();
}

void ZBEndOnSignal(int signal_number)
{
    if (signal_number == SIGHUP) {
        ignoreTerminatingSignals();
        if (ZBTraversal())
            ZBTraversalInterrupted();
        // A hang-up keeps what the user gathered: the cookies as well as the session.
        storeCookies();
        SaveSession();
        ZBCleanupTemp();
        ZBExitRestoringSignals(0);
    }
    cleanUpBeforeExit();
    HTFprintf(stdout, "\n\n%s %d\n\n", _("Exiting via interrupt:"), signal_number);
    std::fflush(stdout);
    // A batch run that was ended did not finish its output, and says so in its status.
    ZBExitRestoringSignals(setting::ZBDumpMode && signal_number == SIGTERM ? 1 : 0);
}

void ZBFatalSignalHandler(int signal_number)
{
    ZBForgoPendingSignal();
    ignoreTerminatingSignals();
    setFatalSignals(SIG_IGN);
    flushOutputs();
    if (ZBMemoryExhausted() && ZBCursesActive())
        ZBSleepAlert();
    cleanUpBeforeExit();
    setFatalSignals(SIG_DFL);
    if (ZBMemoryExhausted()) {
        reportOutOfMemory();
        ZBRestoreSignals();
        ZBExitProgram(1);
    }
    HTFprintf(stderr, "\r\nA Fatal error has occurred in %s Ver. %s\r\n", "Zorbel", ZBVersion);
    HTFprintf(stderr, "%s",
              "\r\nPlease ask your system administrator to confirm this fault and, if it is one,\r\n"
              "report it to the developers of Zorbel with a short description of the command\r\n"
              "or the address that led to it, the operating system and its version, the network\r\n"
              "software and anything else that may matter.\r\n");
    HTFprintf(stderr, "\r\nDo NOT mail the core file if one was generated.\r\n");
    HTFprintf(stderr, "\r\nZorbel now exiting with signal:  %d\r\n\r\n", signal_number);
    if (setting::no_forced_core_dump) {
        ZBRestoreSignals();
        ZBExitProgram(1);
    }
    std::abort();
}

void ZBSetSignalHandler(int signal_number, void (*handler)(int))
{
    if (signal_number == SIGWINCH && setting::nonrestarting_sigwinch) {
        struct sigaction action = {};
        action.sa_handler = handler;
        sigemptyset(&action.sa_mask);
        action.sa_flags = 0;
        sigaction(signal_number, &action, nullptr);
    } else {
        std::signal(signal_number, handler);
    }
}

void ZBOnWindowResize(int signal_number)
{
    // The handler may run between a failed call and the look at its errno: the size query must not change it.
    int error = errno;
    int oldLines = ZBlines();
    int oldColumns = ZBcols();
    if (ZBTakeTerminalSize()) {
        ZBWindowSizeChanged = 1;
        // The handler writes no trace: it may have interrupted a write to the same stream.
        if (signal_number == 0)
            ZB_TRACE("Window size changed from (%d,%d) to (%d,%d)\n", oldLines, oldColumns, ZBlines(), ZBcols());
    }
    ZBSetSignalHandler(SIGWINCH, ZBOnWindowResize);
    errno = error;
}

void ZBInstallSignalHandlers()
{
    ZBOpenSignalWake();
    if (!setting::ZBDumpMode)
        std::signal(SIGHUP, ZBInterruptHandler);
    std::signal(SIGTERM, ZBInterruptHandler);
    ZBSetSignalHandler(SIGWINCH, ZBOnWindowResize);
    if (!ZBTracing() && !setting::ZBDumpMode && !setting::stack_dump) {
        std::signal(SIGINT, ZBInterruptHandler);
        setFatalSignals(ZBFatalSignalHandler);
        std::signal(SIGPIPE, SIG_IGN);
    }
    if (restriction::suspend)
        std::signal(SIGTSTP, SIG_IGN);
}

int ZBToggleSigDfl(struct sigaction *saved, int mode)
{
    int result = 0;
    if (mode == 1) {
        struct sigaction current = {};
        if (sigaction(SIGTSTP, nullptr, &current) == 0) {
            if (current.sa_handler == SIG_DFL) {
                *saved = current;
                result = 1;
            } else {
                struct sigaction fallback = {};
                fallback.sa_handler = SIG_DFL;
                sigemptyset(&fallback.sa_mask);
                result = sigaction(SIGTSTP, &fallback, saved) == 0;
            }
        }
    } else {
        result = sigaction(SIGTSTP, saved, nullptr) == 0;
    }
    if (!result)
        ZB_TRACE("Error in ZBToggleSigDfl: %s\n", std::strerror(errno));
    return result;
}

bool ZBRemoteHostIsLocal(std::string_view remoteHost, std::string_view localDomain)
{
    if (remoteHost.empty())
        return true;
    // The domain counts only as whole labels: "evilexample.com" is not within "example.com" (nor ".example.com").
    return remoteHost.size() > localDomain.size() && remoteHost.ends_with(localDomain) &&
           (localDomain.starts_with('.') || remoteHost[remoteHost.size() - localDomain.size() - 1] == '.');
}

bool ZBUserIsLocal()
{
    const char *utmpFile = "/var/run/utmp";
    const char *terminal = ttyname(0);
    if (!terminal) {
        ZB_TRACE("Could not get ttyname (returned %s) or open UTMP file %s\n", "(null)", utmpFile);
        return false;
    }
    std::string_view path = terminal;
    std::string_view line;
    if (path.starts_with("/dev/"))
        line = path.substr(5);
    else if (size_t slash = path.rfind('/'); slash != std::string_view::npos)
        line = path.substr(slash + 1);
    if (line.empty()) {
        ZB_TRACE("Could not get ttyname (returned %s) or open UTMP file %s\n", terminal, utmpFile);
        return false;
    }
    std::FILE *file = std::fopen(utmpFile, "rbe");
    if (!file)
        return false;
    struct utmp record = {};
    bool local = false;
    while (std::fread(&record, sizeof record, 1, file) == 1) {
        std::string_view recordLine(record.ut_line, strnlen(record.ut_line, sizeof record.ut_line));
        // The whole name must agree: "pts/1" is not "pts/10".
        if (recordLine != line)
            continue;
        std::string_view host(record.ut_host, strnlen(record.ut_host, sizeof record.ut_host));
        local = ZBRemoteHostIsLocal(host, setting::local_domain);
        break;
    }
    std::fclose(file);
    return local;
}

bool ZBRecentSizeChange() { return ZBWindowSizeChanged != 0; }

void ZBSetRecentSizeChange(bool changed) { ZBWindowSizeChanged = changed ? 1 : 0; }
