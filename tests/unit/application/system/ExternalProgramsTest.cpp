/*
 * Runs real shell commands, signals and file copies to check how the program deals with its
 * children, and checks the mail watch and the keys pressed during a transfer with made-up input.
 * Cases that end the process run inside EXPECT_EXIT, whose statement has a child process of its
 * own, so their handlers, filters and exits do not touch the other tests. The remaining tests
 * share the process, and put back the settings, environment and signal actions they change.
 */
#include "application/system/ExternalPrograms.h"
#include "application/system/Interrupts.h"
#include "application/system/PendingSignal.h"
#include "application/system/Settings.h"
#include "base/Settings.h"

#include <chrono>
#include <csignal>
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gmock/gmock.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Gives each test an empty directory of its own and clears the clipboard commands afterwards, as
// the environment would carry them into later tests.
class ExternalPrograms : public testing::Test {
protected:
    void SetUp() override
    {
        std::string name = (fs::temp_directory_path() / "zorbel-programs-XXXXXX").string();
        // mkdtemp writes the chosen letters over the X's in place, so it needs the string's own
        // buffer, and root is set only after it.
        ASSERT_TRUE(mkdtemp(name.data()));
        root = name;
    }
    void TearDown() override
    {
        unsetenv("RL_CLCOPY_CMD");
        unsetenv("RL_PASTE_CMD");
        fs::remove_all(root);
    }

    static std::string contentsOf(const fs::path &path)
    {
        std::ifstream in(path);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    fs::path root;
};

} // namespace

TEST_F(ExternalPrograms, TheShellGetsBackTheSignalsThatTheProgramIgnores)
{
    EXPECT_EQ(WEXITSTATUS(ZBSystem("exit 3")), 3);
    std::signal(SIGPIPE, SIG_IGN);
    // An ignored signal stays ignored through fork and exec. Had the shell inherited that, it
    // would outlive its own kill and exit with 0; death by SIGPIPE shows that it got the default
    // action.
    int status = ZBSystem("kill -PIPE $$; exit 0");
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGPIPE);
    struct sigaction after = {};
    // A null new action only asks for the current one: the program itself must still ignore
    // SIGPIPE after the command.
    sigaction(SIGPIPE, nullptr, &after);
    EXPECT_EQ(after.sa_handler, SIG_IGN);
    std::signal(SIGPIPE, SIG_DFL);
}

namespace {

/// Runs `wait` while another thread sends the program a signal to end; a wait that goes on fails the test.
[[noreturn]] void signalledDuring(void (*wait)())
{
    // The wake is opened before the handler is installed, so that a signal finds it ready.
    ZBOpenSignalWake();
    std::signal(SIGTERM, ZBInterruptHandler);
    std::thread([] {
        // The delay lets the main thread get into its wait before the signal comes.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        kill(getpid(), SIGTERM);
    }).detach();
    wait();
    std::fputs("the wait went on\n", stderr);
    // Reached only if the wait returns. The code 9 differs from the 0 that the tests expect, and
    // _Exit leaves without running exit handlers.
    std::_Exit(9);
}

/// Refuses this thread a descriptor for a child, as a kernel without one or a filter of system calls does.
void withoutChildDescriptors()
{
    // Loads the number of the system call. If it is pidfd_open the jump skips nothing and the next
    // statement returns ENOSYS; any other number skips one statement and is allowed.
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_pidfd_open, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | ENOSYS),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    sock_fprog program = {static_cast<unsigned short>(std::size(filter)), filter};
    // The kernel takes a filter from an unprivileged process only after this. Neither step can be
    // undone, so call this only in a process that is about to end.
    prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0);
    prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program);
    // Tries the call to prove that the filter works. The test looks for this text, so a run in
    // which the filter was not installed cannot pass.
    if (syscall(SYS_pidfd_open, getpid(), 0) < 0)
        std::fputs("without descriptors\n", stderr);
}

} // namespace

TEST(EndingSignals, EndAPauseAndTheWaitForAShellCommandAtOnce)
{
    // Whichever thread the handler runs on, the wait wakes and the program ends as the signal asks. The command
    // outlives the program, which does not wait for it to end.
    EXPECT_EXIT(signalledDuring([] { ZBSleepMs(60000); }), testing::ExitedWithCode(0), "");
    EXPECT_EXIT(signalledDuring([] { ZBSystem("sleep 2"); }), testing::ExitedWithCode(0), "");
    EXPECT_EXIT(signalledDuring([] {
                    ZBCommandPipe pipe = ZBOpenCommandPipe("sleep 2", true);
                    ZBCloseCommandPipe(pipe);
                }),
                testing::ExitedWithCode(0), "");
    // Without a descriptor for the child the wait looks at the child between short waits for the signal.
    EXPECT_EXIT(signalledDuring([] {
                    withoutChildDescriptors();
                    ZBSystem("sleep 2");
                }),
                testing::ExitedWithCode(0), "without descriptors");
}

/// A child forked to run another program has the program's handlers until it runs that program: a signal it gets
/// there is its own, and leaves the program's waits as they were.
[[noreturn]] void pauseAfterASignalToAForkedChild()
{
    ZBOpenSignalWake();
    pid_t child = fork();
    if (child == 0) {
        // Calls the handler directly, as if the signal had arrived between fork and exec.
        ZBInterruptHandler(SIGINT);
        _exit(0);
    }
    // Waiting for the child first makes sure that its handler has run before the pause begins, so
    // a wake that leaked into the parent would cut the pause short.
    waitpid(child, nullptr, 0);
    auto began = std::chrono::steady_clock::now();
    ZBSleepMs(300);
    bool paused = std::chrono::steady_clock::now() - began >= std::chrono::milliseconds(300);
    std::fputs(paused ? "paused\n" : "the pause was cut short\n", stderr);
    // Both outcomes exit with 0, so the text on stderr decides the test.
    std::_Exit(0);
}

TEST(EndingSignals, ASignalToAForkedChildLeavesTheProgramsWaits)
{
    EXPECT_EXIT(pauseAfterASignalToAForkedChild(), testing::ExitedWithCode(0), "^paused");
}

TEST_F(ExternalPrograms, CopiesFilesInBlocks)
{
    // Every seventh byte gets a letter that depends on its position (a, h, o, v, c and so on), so
    // that lost or swapped stretches are likely to show in the comparison.
    std::string data(20000, 'x');
    for (size_t i = 0; i < data.size(); i += 7)
        data[i] = static_cast<char>('a' + i % 26);
    // The unnamed stream is closed at the end of this statement, so the data is in the file before
    // it is copied.
    std::ofstream(root / "from") << data;
    EXPECT_EQ(ZBCopyFile((root / "from").string(), (root / "to").string()), 0);
    EXPECT_EQ(contentsOf(root / "to"), data);
    EXPECT_EQ(ZBCopyFile((root / "from").string(), (root / "missing" / "to").string()), -1);
    EXPECT_EQ(ZBCopyFile((root / "absent").string(), (root / "to2").string()), -1);
}

TEST_F(ExternalPrograms, ClipboardCommands)
{
    // No copy command is set yet, and that counts as a failure.
    EXPECT_EQ(ZBPasteToClipboard("text"), -1);
    setenv("RL_CLCOPY_CMD", ("cat > '" + (root / "clip").string() + "'").c_str(), 1);
    EXPECT_EQ(ZBPasteToClipboard("a b\nc"), 0);
    EXPECT_EQ(contentsOf(root / "clip"), "a b\nc");
    // The command reads all its input before it fails, so the -1 comes from its exit status and
    // not from a broken pipe.
    setenv("RL_CLCOPY_CMD", "cat >/dev/null; exit 1", 1);
    EXPECT_EQ(ZBPasteToClipboard("text"), -1);

    EXPECT_EQ(ZBPasteFromClipboard(), std::nullopt);
    setenv("RL_PASTE_CMD", "printf 'first line\\nsecond'", 1);
    // The first call gives one line with its newline, the next the rest as it stands, and
    // ZBEndPaste closes the sequence.
    EXPECT_EQ(ZBPasteFromClipboard(), "first line\n");
    EXPECT_EQ(ZBPasteRemainder(), "second");
    ZBEndPaste();
}

TEST(MailCheck, TellsOfMailOnceAndOfNewMailAsItComes)
{
    MailWatch watch;
    watch.startAt(100);
    EXPECT_EQ(watch.look({0, 100, 90}), std::nullopt);
    // The numbers act as the size, the time of writing and the time of reading. Here the mailbox
    // grew from 0 to 500; below, growth from 500 to 800 is news although both times are unchanged.
    EXPECT_EQ(watch.look({500, 100, 90}).value_or(""), std::string("*** You have new mail. ***"));
    EXPECT_EQ(watch.look({500, 100, 90}), std::nullopt);
    EXPECT_EQ(watch.look({800, 100, 90}).value_or(""), std::string("*** You have new mail. ***"));
    EXPECT_EQ(watch.look({800, 100, 90}), std::nullopt);
    // Written since the last look and not read since.
    EXPECT_EQ(watch.look({700, 200, 150}).value_or(""), std::string("*** You have new mail. ***"));
    EXPECT_EQ(watch.look({700, 200, 250}), std::nullopt);

    MailWatch first;
    first.startAt(100);
    // Written at 50, before the start at 100, and read since: the mail is there but not new, so
    // the wording differs.
    EXPECT_EQ(first.look({300, 50, 60}).value_or(""), std::string("*** You have mail. ***"));
}

TEST(Interrupts, ASimulatedKeyInterruptsOnce)
{
    setting::ZBDumpMode = true;
    ZBSimulatedSuspend(1);
    // A second key before the poll adds nothing: one poll takes the interrupt and the next finds
    // none. A call with 0 withdraws a key that is still waiting.
    ZBSimulatedSuspend(1);
    EXPECT_TRUE(ZBPollInterrupt());
    EXPECT_FALSE(ZBPollInterrupt());
    ZBSimulatedSuspend(1);
    ZBSimulatedSuspend(0);
    EXPECT_FALSE(ZBPollInterrupt());
    setting::ZBDumpMode = false;
}

TEST(Interrupts, ATracedSimulatedKeyPausesForTheAlertTimeInMilliseconds)
{
    setting::trace = true;
    // The value counts milliseconds whatever its name says. Taken as seconds it would pause for 40
    // s, which the upper bound of 30 s catches.
    setting::alertsecs = 40;
    ZBSimulatedSuspend(1);
    auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(ZBPollInterrupt());
    auto paused = std::chrono::steady_clock::now() - start;
    EXPECT_GE(paused, std::chrono::milliseconds(40));
    EXPECT_LT(paused, std::chrono::seconds(30));
    setting::trace = false;
    setting::alertsecs = 3000;
}

TEST(Interrupts, ScrollingAPartlyLoadedPage)
{
    PartialPage page{.top = 41, .lines = 20, .lineCount = 100, .moreBelow = true};
    page.previousLinkLine = [] { return std::optional<int>(9); };
    page.nextLinkLine = [] { return std::optional<int>(70); };
    page.search = [](TransferCommand) { return std::optional<int>(55); };
    const std::pair<TransferCommand, std::optional<int>> cases[] = {
        {TransferCommand::NextPage, 61},
        {TransferCommand::PrevPage, 21},
        {TransferCommand::UpTwo, 39},
        {TransferCommand::DownTwo, 43},
        {TransferCommand::UpHalf, 31},
        {TransferCommand::DownHalf, 51},
        {TransferCommand::Refresh, 41},
        {TransferCommand::Home, 1},
        {TransferCommand::End, 81},
        {TransferCommand::FastBackwardLink, 10},
        {TransferCommand::FastForwardLink, 71},
        {TransferCommand::Whereis, 55},
        {TransferCommand::None, std::nullopt},
        {TransferCommand::TraceToggle, std::nullopt},
    };
    // The last page starts at 100 - 20 + 1 = 81. Refresh answers with the present top, 41, whereas
    // nullopt means that the command does not scroll.
    for (const auto &[command, top] : cases)
        EXPECT_EQ(ZBTransferScrollTop(command, page), top) << static_cast<int>(command);

    // At the ends of what has arrived.
    PartialPage start{.top = 1, .lines = 20, .lineCount = 10, .moreBelow = false};
    for (TransferCommand command : {TransferCommand::NextPage, TransferCommand::PrevPage, TransferCommand::UpTwo,
                                    TransferCommand::DownHalf, TransferCommand::End, TransferCommand::FastForwardLink})
        EXPECT_EQ(ZBTransferScrollTop(command, start), std::nullopt) << static_cast<int>(command);
    PartialPage near{.top = 5, .lines = 20, .lineCount = 100, .moreBelow = true};
    EXPECT_EQ(ZBTransferScrollTop(TransferCommand::PrevPage, near), 1);
    EXPECT_EQ(ZBTransferScrollTop(TransferCommand::FastBackwardLink, near), 1);
}
