/*
 * Runs shell commands in two ways, both through `startShell`: `ZBSystem` waits for a command to
 * end, while `ZBOpenCommandPipe` hands back a stream joined to it that `ZBCloseCommandPipe` must
 * close. Signal actions are changed around a run so that the command does not inherit what the
 * program ignores for itself. The clipboard functions build on the pipes and share one static
 * paste state: `ZBPasteFromClipboard` opens it, `ZBPasteRemainder` reads on, `ZBEndPaste` closes
 * it. The file copier runs a configured program or copies by itself, and the mail check keeps its
 * own static state between calls.
 */
#include "application/system/ExternalPrograms.h"

#include "application/system/Host.h"
#include "application/system/PendingSignal.h"
#include "application/system/Settings.h"
#include "application/system/TempFiles.h"
#include "base/File.h"
#include "base/Printf.h"
#include "base/ShellCommand.h"
#include "base/Trace.h"
#include "base/Translate.h"
#include "base/ZBStrings.h"
#include "library/protocols/file/HTFile.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <spawn.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

/// Sets a signal's action for its lifetime and puts the old one back.
class SignalAction {
public:
    SignalAction(int signal, void (*handler)(int)) : signal_(signal)
    {
        struct sigaction action = {};
        action.sa_handler = handler;
        sigemptyset(&action.sa_mask);
        changed_ = sigaction(signal, &action, &old_) == 0;
    }
    ~SignalAction()
    {
        // Without this test a failed change would be "restored" from the zeroed `old_`, replacing
        // the signal's real action.
        if (changed_)
            sigaction(signal_, &old_, nullptr);
    }
    // A copy would put the old action back twice, the first time while the other object still
    // counts on the new one.
    SignalAction(const SignalAction &) = delete;
    SignalAction &operator=(const SignalAction &) = delete;

private:
    int signal_;
    struct sigaction old_ = {};
    bool changed_ = false;
};

bool isIgnored(int signal)
{
    // A null new action makes sigaction only report the current one.
    struct sigaction current = {};
    return sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
}

// The command writes to the same descriptors directly, so text still in the program's own buffers
// would otherwise appear after the command's output.
void flushOutput()
{
    std::fflush(stdout);
    std::fflush(stderr);
}

/// Starts the shell on the command as system() and popen() do: posix_spawn's error, or 0.
int startShell(pid_t &child, const std::string &command, const posix_spawn_file_actions_t *actions,
               const posix_spawnattr_t *attributes)
{
    // The error comes back as the return value, not in errno; callers that promise errno copy it
    // there.
    const char *arguments[] = {"sh", "-c", command.c_str(), nullptr};
    return posix_spawn(&child, "/bin/sh", actions, attributes, const_cast<char **>(arguments), environ);
}

/// What system() does, with a wait that a signal to end the program cuts short: the shell runs the command with
/// interrupt and quit at their defaults, while the program ignores them until it ends.
int spawnShell(const std::string &command)
{
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    // A signal that was already ignored on entry stays ignored in the command. This must be
    // settled before both signals are set to ignored below, or `isIgnored` would be true for both
    // and neither would get its default back.
    for (int signal : {SIGINT, SIGQUIT})
        if (!isIgnored(signal))
            sigaddset(&defaults, signal);
    sigset_t mask;
    sigprocmask(SIG_SETMASK, nullptr, &mask);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setsigmask(&attributes, &mask);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    // Both objects last until the function returns, after the wait, so an interrupt key pressed
    // meanwhile reaches the command without ending the program.
    SignalAction interrupt(SIGINT, SIG_IGN);
    SignalAction quit(SIGQUIT, SIG_IGN);
    pid_t child = -1;
    int failure = startShell(child, command, nullptr, &attributes);
    posix_spawnattr_destroy(&attributes);
    if (failure != 0) {
        // As system() does: a shell that could not be run reports 127.
        errno = failure;
        // A wait status holds the exit code in its second byte: 127 << 8 is 32512, from which
        // WEXITSTATUS gets 127 back.
        return 127 << 8;
    }
    return ZBWaitChild(child);
}

int runShell(const std::string &command)
{
    flushOutput();
    ZB_TRACE("ZBSystem(%s)\n", command);
    if (ZBTracing())
        std::fflush(ZBTraceStream());
    // The program ignores broken pipes; what it runs must not inherit that.
    std::optional<SignalAction> pipe;
    // An ignored signal stays ignored across exec, whereas a handler falls back to the default by
    // itself; so only the ignored case needs a change. `spawnShell` resets just interrupt and
    // quit.
    if (isIgnored(SIGPIPE))
        pipe.emplace(SIGPIPE, SIG_DFL);
    std::optional<SignalAction> stop;
    // With the default action, the suspend key stops the program together with the command, as
    // both are in the terminal's foreground group. This is left alone in dump mode, while the
    // screen runs or when suspending is restricted.
    if (!setting::ZBDumpMode && !ZBCursesActive() && !restriction::suspend)
        stop.emplace(SIGTSTP, SIG_DFL);
    int status = spawnShell(command);
    // Putting the signals back and flushing may overwrite errno, which tells the caller why the
    // shell could not be started.
    int error = errno;
    stop.reset();
    pipe.reset();
    flushOutput();
    errno = error;
    return status;
}

int copyWithProgram(const char *program, std::string_view from, std::string_view to)
{
    std::string command = HTBuildCommand("%s %s %s", {program, from, to});
    ZB_TRACE("command: %s\n", command);
    // The command gets the terminal to itself; the screen comes back whatever the status is.
    ZBStopCurses();
    int status = ZBSystem(command);
    ZBStartCurses();
    return status;
}

int copyBuiltIn(std::string_view from, std::string_view to)
{
    // Stays -1 unless both files open, so neither failure needs a branch of its own. The source is
    // opened first, so a missing source does not truncate the target.
    int result = -1;
    std::FILE *source = std::fopen(std::string(from).c_str(), "rb");
    if (source) {
        if (std::FILE *target = std::fopen(std::string(to).c_str(), "wb")) {
            char block[8192];
            result = 0;
            size_t got;
            while ((got = std::fread(block, 1, sizeof block, source)) > 0)
                if (std::fwrite(block, 1, got, target) != got) {
                    result = -1;
                    break;
                }
            // fread returns 0 at the end of the file and on an error alike; only ferror tells them
            // apart.
            if (std::ferror(source))
                result = -1;
            // Buffered bytes may reach the disk only on closing, so a full disk can show up here
            // first.
            if (!ZBCloseOutputFile(target))
                result = -1;
        }
        ZBCloseInputFile(source);
    }
    ZB_TRACE("builtin copy ->%d\n\tsource=%s\n\ttarget=%s\n", result, from, to);
    return result;
}

/// The stream on the program's end of a command's pipe. The end does not block: each read or write that would waits
/// beside the wake descriptor, so that a signal to end the program ends the wait for a command that writes or reads
/// nothing. Its cookie holds the descriptor.
int pipeEnd(void *cookie) { return *static_cast<int *>(cookie); }

/// A wait without a limit ends without the descriptor only while the program ends: what is left is not written.
ssize_t giveUp()
{
    errno = EPIPE;
    return -1;
}

// Returns what one read yields, 0 being the end of the command's output. An empty pipe or an
// interrupted read leads to a wait and another try.
ssize_t readPipe(void *cookie, char *buffer, size_t size)
{
    for (;;) {
        ssize_t got = read(pipeEnd(cookie), buffer, size);
        if (got >= 0 || (errno != EAGAIN && errno != EINTR))
            return got;
        if (ZBWaitReadable(pipeEnd(cookie), -1) == ZBWaitEnd::TimedOut)
            return giveUp();
    }
}

ssize_t writePipe(void *cookie, const char *buffer, size_t size)
{
    // Counts across partial writes. Of 100000 bytes a pipe may take 65536 at first; the next write
    // finds it full, the loop waits, and the remaining 34464 follow from `buffer + done`.
    size_t done = 0;
    while (done < size) {
        ssize_t put = write(pipeEnd(cookie), buffer + done, size - done);
        if (put > 0)
            done += static_cast<size_t>(put);
        else if ((put < 0 && errno != EAGAIN && errno != EINTR) ||
                 ZBWaitWritable(pipeEnd(cookie), -1) == ZBWaitEnd::TimedOut)
            return done > 0 ? static_cast<ssize_t>(done) : giveUp();
    }
    return static_cast<ssize_t>(done);
}

int closePipeEnd(void *cookie)
{
    // Takes over the descriptor's allocation that `pipeStream` released, and frees it after the
    // close.
    std::unique_ptr<int> end(static_cast<int *>(cookie));
    return close(*end);
}

// On success the stream owns `end` and closes it through `closePipeEnd`; on null the descriptor is
// still open and the caller must close it.
std::FILE *pipeStream(int end, bool forWrite)
{
    if (fcntl(end, F_SETFL, fcntl(end, F_GETFL) | O_NONBLOCK) != 0)
        return nullptr;
    cookie_io_functions_t functions = {};
    if (forWrite)
        functions.write = writePipe;
    else
        functions.read = readPipe;
    functions.close = closePipeEnd;
    auto cookie = std::make_unique<int>(end);
    std::FILE *stream = fopencookie(cookie.get(), forWrite ? "w" : "r", functions);
    if (stream)
        static_cast<void>(cookie.release()); // the stream's close frees it
    return stream;
}

struct PasteState {
    ZBCommandPipe command;
    // May be called at any time: with no open file `ZBCloseCommandPipe` returns at once.
    void close() { ZBCloseCommandPipe(command); }
};

PasteState &paste()
{
    static PasteState state;
    return state;
}

} // namespace

int ZBSystem(std::string_view command) { return runShell(std::string(command)); }

ZBCommandPipe ZBOpenCommandPipe(std::string_view command, bool forWrite)
{
    int ends[2];
    // Close-on-exec keeps the original ends out of every command started. A command holding the
    // writing end of its own input would never see that input end.
    if (pipe2(ends, O_CLOEXEC) != 0)
        return {};
    int childEnd = forWrite ? ends[0] : ends[1];
    int ownEnd = forWrite ? ends[1] : ends[0];
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The duplicate made in the child does not carry close-on-exec, so it alone survives as
    // standard input or output.
    posix_spawn_file_actions_adddup2(&actions, childEnd, forWrite ? 0 : 1);
    // The program ignores broken pipes; the command does not, so that it ends when its reader stops reading.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    ZBCommandPipe pipe;
    int failure = startShell(pipe.child, std::string(command), &actions, &attributes);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    // The program must drop its copy of the command's end: while it held the writing end, reading
    // the command's output would never reach the end.
    close(childEnd);
    if (failure == 0)
        pipe.file = pipeStream(ownEnd, forWrite);
    if (!pipe.file) {
        // Closed before the wait, so that a command still reading or writing notices and can
        // finish.
        close(ownEnd);
        if (failure == 0)
            ZBWaitChild(pipe.child);
        errno = failure != 0 ? failure : errno;
        return {};
    }
    return pipe;
}

int ZBCloseCommandPipe(ZBCommandPipe &pipe)
{
    if (!pipe.file)
        return -1;
    // The stream is closed before the wait, because a command that reads to the end of its input
    // finishes only then. Emptying the fields makes a second close return -1.
    std::fclose(std::exchange(pipe.file, nullptr));
    return ZBWaitChild(std::exchange(pipe.child, -1));
}

std::string_view ZBSystemPath(std::string_view path) { return path; }

int ZBCopyFile(std::string_view from, std::string_view to)
{
    const char *program = HTGetProgramPath(ppCOPY);
    int result = program && *program ? copyWithProgram(program, from, to) : copyBuiltIn(from, to);
    if (result != 0)
        ZBShowAlert(_("Cannot write to file."));
    return result;
}

// `exec` lets the user's shell take the place of the sh that starts it.
std::string_view ZBShellCommand() { return "exec $SHELL"; }

std::optional<std::string_view> ZBGetDisplayEnv() { return ZBGetEnvNonEmpty("DISPLAY"); }

void ZBSleepMs(int milliseconds)
{
    using Clock = std::chrono::steady_clock;
    // The end is fixed once on a steady clock, so interruptions do not lengthen the pause: one of
    // 1000 ms interrupted after 300 waits 700 more.
    Clock::time_point end = Clock::now() + std::chrono::milliseconds(milliseconds);
    for (;;) {
        // Rounded up, since 0.4 ms left would otherwise become 0 and end the pause early.
        auto left = std::chrono::ceil<std::chrono::milliseconds>(end - Clock::now()).count();
        // Another signal's handler (a new window size) does not shorten the pause.
        if (left <= 0 || ZBWaitReadable(-1, static_cast<int>(left)) != ZBWaitEnd::Interrupted)
            return;
    }
}

std::optional<std::string> ZBPasteFromClipboard()
{
    // The state holds a single command; opening another over it would lose the stream and leave
    // the old child without a wait.
    paste().close();
    std::optional<std::string_view> command = ZBGetEnvNonEmpty("RL_PASTE_CMD");
    if (!command)
        return std::nullopt;
    paste().command = ZBOpenCommandPipe(*command, false);
    if (!paste().command.file)
        return std::nullopt;
    // Line by line, in pieces of at most 1007 bytes, up to a piece that is short or ends a line.
    constexpr int chunk = 1007;
    std::string text;
    char buffer[chunk + 1];
    while (std::fgets(buffer, sizeof buffer, paste().command.file)) {
        std::string_view part(buffer);
        text += part;
        if (part.size() < chunk || part.find_first_of("\r\n") != std::string_view::npos)
            break;
    }
    // Empty when the command wrote nothing, unlike the missing value for a command that is unset
    // or did not start.
    return text;
}

std::string ZBPasteRemainder()
{
    std::string text;
    if (!paste().command.file)
        return text;
    char buffer[4096];
    for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, paste().command.file)) > 0;)
        text.append(buffer, got);
    return text;
}

void ZBEndPaste() { paste().close(); }

int ZBPasteToClipboard(std::string_view text)
{
    std::optional<std::string_view> command = ZBGetEnvNonEmpty("RL_CLCOPY_CMD");
    if (!command)
        return -1;
    ZBCommandPipe pipe = ZBOpenCommandPipe(*command, true);
    if (!pipe.file)
        return -1;
    bool written = writeBytes(pipe.file, text);
    // The close comes first in the condition, so that the command is waited for even when the
    // write failed.
    return ZBCloseCommandPipe(pipe) == 0 && written ? 0 : -1;
}

std::optional<const char *> MailWatch::look(const MailSpool &spool)
{
    std::optional<const char *> message;
    if (spool.size > 0) {
        // Changed since the last look and not read since. With a start at 1000, a spool modified
        // at 900 and read at 950 fails this and gives "You have mail" as the first look; modified
        // at 1100 and still read at 950, it gives "new mail".
        if (spool.modified != modified_ && spool.accessed < spool.modified)
            message = N_("*** You have new mail. ***");
        else if (!size_)
            message = N_("*** You have mail. ***");
        else if (spool.size > *size_)
            message = N_("*** You have new mail. ***");
    }
    // Recorded for an empty spool too, so mail arriving after it was emptied counts as growth from
    // 0.
    size_ = spool.size;
    modified_ = spool.modified;
    return message;
}

void ZBCheckMail()
{
    static bool disabled = false;
    static std::optional<std::string> spoolPath;
    static MailWatch watch;
    static time_t lastCheck = 0;
    if (disabled)
        return;
    time_t now = std::time(nullptr);
    if (!spoolPath) {
        std::optional<std::string_view> mail = ZBGetEnvNonEmpty("MAIL");
        if (!mail) {
            disabled = true;
            return;
        }
        spoolPath = std::string(*mail);
        watch.startAt(now);
    }
    // 0 stands for no check yet; after one, a call 59 seconds later returns here and one 60
    // seconds later looks again.
    if (lastCheck != 0 && now - lastCheck < 60)
        return;
    lastCheck = now;
    struct stat status;
    if (stat(spoolPath->c_str(), &status) != 0 || !S_ISREG(status.st_mode)) {
        disabled = true;
        return;
    }
    if (std::optional<const char *> message = watch.look({status.st_size, status.st_mtime, status.st_atime}))
        ZBShowUserMsg(_(*message));
}
