/*
 * Checks how start-up turns arguments, restriction lists, environment variables and signals into
 * global settings and exit codes. Most parser tests build an argument vector, run it through one
 * pass and then read the globals that the pass has written. Because those globals outlive a call,
 * several tests reset them between two runs. Paths that end the program run in a child process
 * through EXPECT_EXIT, which compares the exit status and the text on standard error. The last
 * tests cover the signal handlers, the clean-up at exit and the choice of the locale.
 */
#include "application/startup/CommandLine.h"
#include "application/Settings.h"
#include "application/document/Settings.h"
#include "application/features/viewers/Settings.h"
#include "application/startup/ExitAndSignals.h"
#include "application/startup/OptionTable.h"
#include "application/startup/Restrictions.h"
#include "application/startup/Startup.h"
#include "application/system/Settings.h"
#include "application/terminal/Settings.h"
#include "base/Settings.h"
#include "library/Settings.h"
#include "library/address/Settings.h"
#include "library/markup/Settings.h"
#include "library/streams/Settings.h"

#include "base/ExitList.h"
#include "base/OutOfMemory.h"

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

/// Runs one pass over the arguments, as start-up does, and keeps their storage for the test to look at.
struct Arguments {
    // Lays the arguments out as main receives them: the program name at index 0, then the list,
    // then a null pointer that argc does not count.
    explicit Arguments(std::initializer_list<const char *> list)
    {
        storage.emplace_back("zorbel");
        for (const char *argument : list)
            storage.emplace_back(argument);
        // Pointers are taken only once every string is in place. A growing vector moves its
        // strings, and a short string keeps its characters inside the object, so an earlier
        // pointer would dangle.
        for (std::string &argument : storage)
            pointers.push_back(argument.data());
        pointers.push_back(nullptr);
    }
    // The same object can go through several passes. The parser gets writable characters, and what
    // it changes in them can be seen in pointers afterwards.
    void pass(unsigned mask) { ZBParseArguments(static_cast<int>(storage.size()), pointers.data(), mask); }
    int argc() { return static_cast<int>(storage.size()); }

    std::vector<std::string> storage;
    std::vector<char *> pointers;
};

TEST(OptionTable, HasEveryOptionOnceWithOnePass)
{
    // The number is exact, so adding or removing an option means changing it here too.
    EXPECT_EQ(ZBOptionTable().size(), 140u);
    for (const OptionRow &row : ZBOptionTable()) {
        // The pass bits are cut out of the type and must equal one single pass. A row with no
        // pass, or with two such as PASS_1 | PASS_3, equals none of the three.
        unsigned pass = row.type & (PASS_1 | PASS_2 | PASS_3);
        EXPECT_TRUE(pass == PASS_1 || pass == PASS_2 || pass == PASS_3) << row.name;
        EXPECT_TRUE(row.help && *row.help) << row.name;
    }
}

TEST(ParseArg, SpellingsOfAnOption)
{
    for (const char *spelling : {"-dump", "--dump", "-dump="}) {
        // Cleared in every round, so that each spelling has to set the flag by itself.
        setting::ZBDumpMode = false;
        Arguments({spelling}).pass(PASS_1);
        EXPECT_TRUE(setting::ZBDumpMode) << spelling;
    }
    // A value inside the same argument may follow '=', ':' or a blank.
    Arguments({"-cookie-file=/tmp/jar", "-connect_timeout:7", "-read_timeout 9"}).pass(PASS_3);
    EXPECT_EQ(setting::cookie_file, "/tmp/jar");
    EXPECT_EQ(setting::connect_timeout, 7);
    EXPECT_EQ(setting::read_timeout, 9);
}

TEST(ParseArg, ValuesThatFollowAndValuesThatDoNot)
{
    // -width takes the next argument as its value, but -dump takes none. So page.html stays an
    // address, even though -dump itself acts in another pass.
    Arguments({"-width", "100", "-dump", "page.html"}).pass(PASS_3);
    EXPECT_EQ(setting::width, 100);
    EXPECT_EQ(setting::startfile, "page.html");
    // Too large a width is cut to the upper limit, 1014, and not refused.
    Arguments({"-width=5000"}).pass(PASS_3);
    EXPECT_EQ(setting::width, 1014);
    // Seconds are stored as thousandths, so 1.5 becomes 1500. A word that is no number leaves the
    // earlier value in place.
    Arguments({"-delay=1.5"}).pass(PASS_3);
    EXPECT_EQ(setting::delaysecs, 1500);
    Arguments({"-delay=soon"}).pass(PASS_3);
    EXPECT_EQ(setting::delaysecs, 1500);
    // Hexadecimal is accepted too: 0x10 is 16.
    Arguments({"-partial_thres=0x10"}).pass(PASS_3);
    EXPECT_EQ(setting::partial_thres, 16);
}

TEST(ParseArg, FlagKinds)
{
    // A known start is needed here, because the result of a bare toggle depends on the value
    // before it: false, then true, then false again.
    setting::scrollbar = false;
    Arguments({"-scrollbar"}).pass(PASS_3);
    EXPECT_TRUE(setting::scrollbar);
    Arguments({"-scrollbar"}).pass(PASS_3);
    EXPECT_FALSE(setting::scrollbar) << "a toggle without a value inverts";
    // With a value the toggle is set and not inverted. -ftp works the other way round from its
    // setting: giving it leaves ftp_access false.
    Arguments({"-scrollbar=on", "-ftp"}).pass(PASS_3);
    EXPECT_TRUE(setting::scrollbar);
    EXPECT_FALSE(setting::ftp_access);
    Arguments({"-scrollbar=maybe"}).pass(PASS_3);
    EXPECT_TRUE(setting::scrollbar) << "an unknown word changes nothing";
    Arguments({"-justify-0"}).pass(PASS_3);
    EXPECT_FALSE(setting::justify) << "'-' followed by a digit starts a value";
}

TEST(ParseArg, OptionsActOnlyInTheirPass)
{
    // One vector goes through two passes. The first acts on -trace and steps over -justify without
    // an error, and the third then acts on -justify.
    Arguments arguments({"-justify", "-trace"});
    arguments.pass(PASS_1);
    EXPECT_TRUE(setting::trace);
    EXPECT_FALSE(setting::justify);
    arguments.pass(PASS_3);
    EXPECT_TRUE(setting::justify);
}

TEST(ParseArg, AfterTwoDashesEverythingIsAnAddress)
{
    // The dash stays part of the address, and the option of the same name is not carried out.
    Arguments({"--", "-justify"}).pass(PASS_3);
    EXPECT_FALSE(setting::justify);
    EXPECT_EQ(setting::startfile, "-justify");
}

TEST(ParseArg, DisplayCharsetIsNotDisplay)
{
    // -display is the beginning of -display_charset. With DISPLAY removed first, a parser that
    // stopped at the shorter name would show up as a variable that is set again.
    unsetenv("DISPLAY");
    testing::internal::CaptureStderr();
    Arguments({"-display_charset=no-such-charset"}).pass(PASS_3);
    std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(getenv("DISPLAY"), nullptr);
    EXPECT_NE(errors.find("ignoring unrecognized charset=no-such-charset"), std::string::npos);
}

TEST(ParseArg, UnknownOptionEndsWithUsage)
{
    // The parser ends the program here, so it runs in a child process. The pattern is looked for
    // in what the child wrote to standard error.
    EXPECT_EXIT(Arguments({"-no_such_option"}).pass(PASS_1), testing::ExitedWithCode(255),
                "Invalid Option: -no_such_option");
}

TEST(ParseArg, OnlyTagsoupChoosesTheParser)
{
    // Parsing must not put a default of its own over this value when the option is absent. The
    // second half starts from 0 to show that the option does change it.
    setting::tagsoup = 1; // as the configuration chose
    Arguments({"-justify"}).pass(PASS_3);
    EXPECT_EQ(setting::tagsoup, 1);
    setting::tagsoup = 0;
    Arguments({"-tagsoup"}).pass(PASS_3);
    EXPECT_EQ(setting::tagsoup, 1);
}

TEST(ParseArg, SourceAndBaseInEitherOrder)
{
    // Each option alters what the other means, so both orders have to give www/download. -source
    // alone gives www/dump.
    Arguments({"-source", "-base"}).pass(PASS_3);
    EXPECT_EQ(ZBCommandLine.output_format, "www/download");
    // The result object keeps what a run has put there, so it is emptied before the next
    // combination.
    ZBCommandLine = {};
    Arguments({"-base", "-source"}).pass(PASS_3);
    EXPECT_EQ(ZBCommandLine.output_format, "www/download");
    ZBCommandLine = {};
    Arguments({"-source"}).pass(PASS_3);
    EXPECT_EQ(ZBCommandLine.output_format, "www/dump");
}

TEST(ParseArg, AddressesKeepTheirOrder)
{
    // Of several addresses the last becomes the start file. Those before it go to the list in the
    // order given.
    Arguments({"http://a.example/", "http://b.example/", "c.html"}).pass(PASS_3);
    EXPECT_EQ(ZBCommandLine.addresses, (std::vector<std::string>{"http://a.example/", "http://b.example/"}));
    EXPECT_EQ(setting::startfile, "c.html");
}

TEST(Credentials, DecodedStoredAndBlankedInTheArgument)
{
    // %3A is a colon and %41 is an A. The encoded colon belongs to the user name, so the argument
    // splits into "jo:b" and "pAss" and not after "jo".
    Arguments arguments({"-auth=jo%3Ab:p%41ss", "-pauth", "proxy:word"});
    arguments.pass(PASS_3);
    EXPECT_EQ(ZBCommandLine.auth_user, "jo:b");
    EXPECT_EQ(ZBCommandLine.auth_password, "pAss");
    EXPECT_EQ(ZBCommandLine.proxy_user, "proxy");
    EXPECT_EQ(ZBCommandLine.proxy_password, "word");
    // The value is overwritten in place with as many blanks as it had characters, 13 here and 10
    // below, while the option name stays readable. Index 3 is the separate argument after -pauth,
    // since index 0 holds the program name.
    EXPECT_STREQ(arguments.pointers[1], "-auth=             ");
    EXPECT_STREQ(arguments.pointers[3], "          ");
}

TEST(Credentials, MaskedInTracesAndLogs)
{
    // The mask has eight stars whatever the length of the value, so it does not tell how long the
    // secret is. -author shows that the option name must match as a whole.
    EXPECT_EQ(ZBMaskedArgument("-auth=jo:secret"), "-auth=********");
    EXPECT_EQ(ZBMaskedArgument("--pauth:jo:secret"), "--pauth:********");
    EXPECT_EQ(ZBMaskedArgument("-author=x"), "-author=x");
    EXPECT_EQ(ZBMaskedArgument("-dump"), "-dump");
    // A value in an argument of its own can be recognized only by the option before it, so this
    // form needs the whole vector. The argument after the value is left as it was.
    Arguments arguments({"-pauth", "jo:secret", "page.html"});
    EXPECT_EQ(ZBMaskedArguments(arguments.argc(), arguments.pointers.data()),
              (std::vector<std::string>{"zorbel", "-pauth", "********", "page.html"}));

    // With tracing on, neither password may reach standard error, whether it is joined to its
    // option or stands alone.
    setting::trace = true;
    testing::internal::CaptureStderr();
    Arguments({"-auth=jo:secret", "-pauth", "jo:other"}).pass(PASS_1);
    std::string trace = testing::internal::GetCapturedStderr();
    EXPECT_EQ(trace.find("secret"), std::string::npos) << trace;
    EXPECT_EQ(trace.find("other"), std::string::npos) << trace;
}

TEST(Restrictions, NamesPrefixesAndGroups)
{
    // Items are separated by commas, and a blank after the comma does not count. Later calls add
    // to what is already in force.
    ZBApplyRestrictions("bookmark, mail");
    EXPECT_TRUE(restriction::bookmark);
    EXPECT_TRUE(restriction::mail);
    EXPECT_FALSE(restriction::shell);
    // A shortened name is enough to reach exec_frozen, while shell stands for a group and sets
    // several flags at once.
    ZBApplyRestrictions("exec");
    EXPECT_TRUE(restriction::exec_frozen);
    ZBApplyRestrictions("shell");
    EXPECT_TRUE(restriction::goto_zorbelexec && restriction::goto_zorbelprog && restriction::goto_zorbelcgi);
    // The lookup has three answers: 0 for a known restriction that is not set, 1 for one that is
    // set, and -1 for an unknown name. Here dotf is another way to reach dot.
    EXPECT_EQ(ZBFindRestriction("dot"), 0);
    ZBApplyRestrictions("dotf");
    EXPECT_EQ(ZBFindRestriction("dot"), 1);
    EXPECT_TRUE(ZBDotFilesForbidden());
    EXPECT_EQ(ZBFindRestriction("nothing"), -1);
}

TEST(Restrictions, EmptyItemMeansAll)
{
    // The empty item between the two commas restricts everything, including flags that the list
    // does not name.
    ZBApplyRestrictions("mail,,");
    EXPECT_TRUE(restriction::goto_wais);
    EXPECT_TRUE(restriction::inside_telnet);
}

TEST(Restrictions, DefaultNeverLiftsWhatTheCommandLineSet)
{
    // The order matters: default comes second and would be the one to clear goto. It adds its own
    // restrictions, such as shell, and leaves goto_http allowed.
    ZBApplyRestrictions("goto,mail");
    ZBApplyRestrictions("default");
    EXPECT_TRUE(restriction::goto_) << "allowed by default, but forbidden on the command line";
    EXPECT_TRUE(restriction::mail);
    EXPECT_TRUE(restriction::shell);
    EXPECT_FALSE(restriction::goto_http);
}

TEST(Restrictions, UnknownNameEndsTheProgram)
{
    // A valid name before the unknown one does not save the run. The empty pattern accepts any
    // text on standard error.
    EXPECT_EXIT(ZBApplyRestrictions("bookmark,nonsense"), testing::ExitedWithCode(1), "");
}

TEST(Restrictions, ListInForce)
{
    std::FILE *out = std::tmpfile();
    // Printed once before and once after the restrictions are set, into the same file, so one
    // comparison covers both forms. goto_http was asked for as well, but the list shows no line
    // for it beside goto.
    ZBPrintRestrictions(out);
    ZBApplyRestrictions("goto,goto_http,mail");
    ZBPrintRestrictions(out);
    std::rewind(out);
    char text[512] = {};
    // Reading one byte less than the array holds leaves room for the terminating zero.
    text[std::fread(text, 1, sizeof text - 1, out)] = '\0';
    std::fclose(out);
    EXPECT_STREQ(text, "No restrictions set.\nRestrictions set:\n   goto\n   mail\n");
}

TEST(Usage, RowsLineUpInTheHelpColumn)
{
    std::FILE *out = std::tmpfile();
    ZBWriteUsage(out);
    std::rewind(out);
    std::string text(65536, '\0');
    // The buffer is cut to the number of bytes really read, so no padding zeros take part in the
    // searches.
    text.resize(std::fread(text.data(), 1, text.size(), out));
    std::fclose(out);
    EXPECT_TRUE(text.starts_with("USAGE: zorbel [options] [file]\nOptions are:\n"
                                 "  -                 receive options and arguments from stdin\n"));
    // The help text starts after 20 characters. "  -width=NUMBER" takes 15, so five blanks follow
    // it.
    EXPECT_NE(text.find("\n  -width=NUMBER     the width of dumps (80 when not given)\n"), std::string::npos);
    // This head alone is longer than the column, so its help moves to the next line behind 20
    // blanks.
    EXPECT_NE(text.find("\n  -assume_local_charset=MIMEname\n                    the charset of local files\n"),
              std::string::npos);
    EXPECT_NE(text.find("\n  -justify          justify text to both margins (off)\n"), std::string::npos);
    // A name that fills the head's room is still followed by a blank.
    EXPECT_NE(text.find("\n  -trim_input_fields drop trailing blanks"), std::string::npos);
    // The value at the end of the row is in seconds with three decimals, although the setting
    // counts thousandths.
    EXPECT_NE(text.find("\n  -delay=NNN        seconds that progress messages stay (fractions allowed) (0.000)\n"),
              std::string::npos);
    for (const OptionRow &row : ZBOptionTable())
        EXPECT_NE(text.find(std::string("\n  -") + row.name), std::string::npos) << row.name;
}

TEST(Startup, TraceFileAndCookieFiles)
{
    char name[] = "/tmp/zorbel-home-XXXXXX";
    std::string home = mkdtemp(name);
    setenv("HOME", home.c_str(), 1);
    // An absolute name is used as it is, and a relative one is placed in the home directory.
    setenv("ZORBEL_TRACE_FILE", "/var/log/zorbel.trace", 1);
    EXPECT_EQ(ZBTraceFilePath(), "/var/log/zorbel.trace");
    setenv("ZORBEL_TRACE_FILE", "my.trace", 1);
    EXPECT_EQ(ZBTraceFilePath(), home + "/my.trace");

    // An emptied name leaves the choice to the program, which then takes one file in the home
    // directory for both reading and saving.
    HTSACopy(setting::cookie_file, "");
    ZBChooseCookieFiles();
    EXPECT_EQ(setting::cookie_file, home + "/.zorbel_cookies");
    EXPECT_EQ(setting::cookie_save_file, home + "/.zorbel_cookies");
    rmdir(home.c_str());
}

TEST(LocalUser, DomainMatchesWholeLabels)
{
    struct Case {
        const char *host;
        bool local;
    };
    // "badexample.org" ends with the same letters as the domain but not at a dot, so it is not
    // local. The bare domain is not local either, while an empty host is.
    const Case cases[] = {
        {"", true}, {"desk.example.org", true}, {"badexample.org", false}, {"example.org", false}, {"other.net", false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(ZBRemoteHostIsLocal(c.host, "example.org"), c.local) << c.host;
        // A dot at the front of the domain must not change any answer.
        EXPECT_EQ(ZBRemoteHostIsLocal(c.host, ".example.org"), c.local) << c.host << " with a leading dot";
    }
}

TEST(Signals, WindowSizeChangeWithoutChangeSetsNoFlag)
{
    // The first call brings the stored size up to date and may set the flag. Once it is cleared,
    // the second call sees the same size and has to leave it at 0.
    ZBOnWindowResize(SIGWINCH);
    ZBWindowSizeChanged = 0;
    ZBOnWindowResize(SIGWINCH);
    EXPECT_EQ(ZBWindowSizeChanged, 0);
}

TEST(Signals, TheWindowSizeHandlerKeepsErrno)
{
    // Without a terminal on standard input the size query fails; the code the signal interrupted still sees its own
    // error, say a read that would have blocked.
    int kept = dup(0);
    int nothing = open("/dev/null", O_RDONLY);
    ASSERT_GE(nothing, 0);
    dup2(nothing, 0);
    close(nothing);
    errno = EAGAIN;
    ZBOnWindowResize(SIGWINCH);
    // Copied at once, because the calls that restore the descriptor could change errno before the
    // comparison.
    int after = errno;
    dup2(kept, 0);
    close(kept);
    std::signal(SIGWINCH, SIG_DFL);
    EXPECT_EQ(after, EAGAIN);
}

} // namespace

namespace {

// Writes to standard error because that is the stream EXPECT_EXIT compares with its pattern.
void sayCleanedUp() { std::fputs("cleaned up\n", stderr); }

TEST(ExitPath, RunsTheCleanUpAndEndsWithTheStatus)
{
    // Registered before the child processes start, so the clean-up is in place in each of them.
    // Both ways out must run it and pass their status on.
    ZBatexit(sayCleanedUp);
    EXPECT_EXIT(ZBExitProgram(3), testing::ExitedWithCode(3), "cleaned up");
    EXPECT_EXIT(ZBExitRestoringSignals(1), testing::ExitedWithCode(1), "cleaned up");
}

/// The handler only records the signal; the program ends on it at its next safe point, here the interrupt check.
[[noreturn]] void endAtSafePoint(int signal_number)
{
    ZBInterruptHandler(signal_number);
    // This text shows that the handler returned and did not end the program itself. If the check
    // after it returned as well, the run would end with status 9, which none of the tests accept.
    std::fputs("recorded\n", stderr);
    ZBPollInterrupt();
    std::fputs("went on\n", stderr);
    std::_Exit(9);
}

TEST(ExitPath, ASignalIsActedOnAtTheNextSafePointAndAnInterruptedBatchRunFails)
{
    // The same kind of interruption is a failure in a dump run and a success outside one: status 1
    // here and 0 below.
    setting::ZBDumpMode = true;
    EXPECT_EXIT(endAtSafePoint(SIGTERM), testing::ExitedWithCode(1), "recorded");
    setting::ZBDumpMode = false;
    EXPECT_EXIT(endAtSafePoint(SIGINT), testing::ExitedWithCode(0), "recorded");
    // The first signal recorded decides: a hang-up ends the run with success.
    EXPECT_EXIT((ZBInterruptHandler(SIGHUP), endAtSafePoint(SIGTERM)), testing::ExitedWithCode(0), "recorded");
}

/// A fault or the end of memory after a signal was recorded, before a safe point acted on it.
[[noreturn]] void faultAfterASignal(bool memory)
{
    // The signal stays recorded without being acted on, so the ending that follows runs while it
    // is still pending.
    ZBInterruptHandler(SIGTERM);
    if (memory) {
        ZBOutOfMemory("zorbel", "new");
    }
    // The test needs an ordinary exit with a status. A process ended by a signal would not match
    // ExitedWithCode.
    setting::no_forced_core_dump = true;
    ZBFatalSignalHandler(SIGSEGV);
    std::_Exit(9);
}

TEST(ExitPath, AFaultAfterARecordedSignalEndsAsAFault)
{
    // The fault's end holds, its status and its report, and the clean-up is not run a second time for the signal.
    EXPECT_EXIT(faultAfterASignal(false), testing::ExitedWithCode(1), "A Fatal error has occurred");
    EXPECT_EXIT(faultAfterASignal(true), testing::ExitedWithCode(255), "");
}

} // namespace

namespace {

/// Sets or clears the locale variables for one case, and puts every category back to "C" afterwards.
class LocaleEnvironment {
public:
    LocaleEnvironment(std::initializer_list<std::pair<const char *, const char *>> values)
    {
        // The variables are removed first, so neither the caller's environment nor an earlier case
        // can decide the outcome. LC_ALL, for one, would override all the others.
        for (const char *name : {"LC_ALL", "LANG", "LC_CTYPE", "LC_TIME", "LC_MESSAGES", "LC_PAPER"})
            unsetenv(name);
        for (auto [name, value] : values)
            setenv(name, value, 1);
    }
    ~LocaleEnvironment() { std::setlocale(LC_ALL, "C"); }
};

// A null name asks for the locale without changing it. For LC_ALL the answer is plain "C" only
// when every category is "C", so one comparison covers them all.
std::string localeOf(int category) { return std::setlocale(category, nullptr); }

} // namespace

TEST(UserLocale, TheCategoriesReadFollowTheEnvironmentAndAFailureLeavesAllAsTheyWere)
{
    if (!std::setlocale(LC_ALL, "C.UTF-8"))
        GTEST_SKIP() << "no C.UTF-8 locale here";
    // The probe above has already switched the locale, so it is set back before the function under
    // test runs.
    std::setlocale(LC_ALL, "C");
    for (auto values :
         {std::initializer_list<std::pair<const char *, const char *>>{{"LC_ALL", "C.UTF-8"}}, {{"LANG", "C.UTF-8"}}}) {
        // LC_ALL and LANG are tried in turn, and each alone must be enough for the four categories
        // checked.
        LocaleEnvironment environment(values);
        ZBTakeUserLocale();
        for (int category : {LC_CTYPE, LC_NUMERIC, LC_TIME, LC_MESSAGES})
            EXPECT_EQ(localeOf(category), "C.UTF-8") << category;
    }
    // One category that names a locale that is not there, whether one that is read or not, fails them all.
    for (const char *variable : {"LC_TIME", "LC_PAPER"}) {
        // LANG names a locale that exists, so the one bad category is the sole reason for the
        // failure. The categories that could have been set must stay at "C" too.
        LocaleEnvironment environment({{"LANG", "C.UTF-8"}, {variable, "xx_NOWHERE.UTF-8"}});
        ZBTakeUserLocale();
        EXPECT_EQ(localeOf(LC_ALL), "C") << variable;
    }
    LocaleEnvironment environment({{"LANG", "xx_NOWHERE.UTF-8"}});
    ZBTakeUserLocale();
    EXPECT_EQ(localeOf(LC_ALL), "C");
}
