#include "application/system/PendingSignal.h"

#include "application/system/Host.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

volatile std::sig_atomic_t recorded = 0;

struct PendingSignalState {
    /// The program is ending on the recorded signal: safe points no longer act, and waits no longer wait.
    bool ending = false;
    /// The two ends of the pipe that a recorded signal writes to. Both are set before any handler is installed.
    int wakeRead = -1;
    int wakeWrite = -1;
    /// The process that opened the pipe. A child forked to run another program shares the pipe and the handlers
    /// until it runs that program; a signal it gets there is its own and must not wake the program's waits.
    pid_t wakeOwner = -1;
};
PendingSignalState state;

/// How often a child without a descriptor is looked at, in milliseconds.
constexpr int childLookInterval = 50;

bool endingAlready() { return state.ending && recorded != 0; }

/// Waits for the child by its descriptor, beside the wake descriptor; false when the system has no such descriptor.
bool awaitChildExit(pid_t child)
{
    int descriptor = static_cast<int>(syscall(SYS_pidfd_open, child, 0));
    if (descriptor < 0)
        return false;
    for (;;) {
        pollfd waits[2] = {{descriptor, POLLIN, 0}, {state.wakeRead, POLLIN, 0}};
        int n = poll(waits, 2, -1);
        ZBActOnPendingSignal();
        if (n > 0 && waits[0].revents != 0)
            break;
        if (n < 0 && errno != EINTR)
            break;
    }
    close(descriptor);
    return true;
}

ZBWaitEnd waitFor(int fd, short events, int milliseconds)
{
    if (endingAlready())
        return ZBWaitEnd::TimedOut;
    ZBActOnPendingSignal();
    // The wake descriptor stays readable once written: a signal that came just before the wait ends it as well.
    pollfd waits[2] = {{fd, events, 0}, {state.wakeRead, POLLIN, 0}};
    int n = poll(waits, 2, milliseconds);
    int error = errno;
    ZBActOnPendingSignal();
    errno = error;
    if (n < 0)
        return error == EINTR ? ZBWaitEnd::Interrupted : ZBWaitEnd::Ready;
    if (n > 0 && waits[0].revents != 0)
        return ZBWaitEnd::Ready;
    return ZBWaitEnd::TimedOut;
}

} // namespace

void ZBInterruptHandler(int signal_number)
{
    if (recorded == 0)
        recorded = signal_number;
    if (state.wakeWrite >= 0 && getpid() == state.wakeOwner) {
        int error = errno;
        [[maybe_unused]] ssize_t written = write(state.wakeWrite, "!", 1);
        errno = error;
    }
}

void ZBOpenSignalWake()
{
    int ends[2];
    if (state.wakeRead >= 0 || pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    state.wakeRead = ends[0];
    state.wakeWrite = ends[1];
    state.wakeOwner = getpid();
}

int ZBPendingSignal() { return recorded; }

void ZBActOnPendingSignal()
{
    int signal_number = recorded;
    if (signal_number == 0 || state.ending)
        return;
    state.ending = true;
    ZBEndOnSignal(signal_number);
}

void ZBForgoPendingSignal() { state.ending = true; }

ZBWaitEnd ZBWaitReadable(int fd, int milliseconds) { return waitFor(fd, POLLIN, milliseconds); }

ZBWaitEnd ZBWaitWritable(int fd, int milliseconds) { return waitFor(fd, POLLOUT, milliseconds); }

int ZBWaitChild(pid_t child)
{
    // Once the child's descriptor says that it ended, or while the program ends, the wait may block. Without that
    // descriptor it may not: the handler restarts a blocking wait, which then misses the signal.
    bool mayBlock = endingAlready() || awaitChildExit(child);
    int status = 0;
    for (;;) {
        pid_t waited = waitpid(child, &status, mayBlock ? 0 : WNOHANG);
        if (waited == child)
            return status;
        if (waited < 0 && errno != EINTR)
            return -1;
        if (waited == 0)
            ZBWaitReadable(-1, childLookInterval);
        ZBActOnPendingSignal();
    }
}
