/*
 * Follows the way from a mailcap line to a viewer that gets its file. Templates are expanded with
 * quoting, mailcap entries become records in the global presentation list, and their tests are
 * answered in place or by the shell. The later tests pump bytes through streams chosen from that
 * list, which save, unpack or pass on the data and report a failed write in a LoadOutcome. A
 * leftover record would change which stream is chosen, so the tests that fill the list clear it
 * before and after. Several checks run real programs and need a POSIX shell, gzip and /dev/full.
 */
#include "application/features/messages/MessageRing.h"
#include "application/features/viewers/HTFWriter.h"
#include "application/features/viewers/HTInit.h"
#include "application/features/viewers/PlainTests.h"
#include "application/system/TempFiles.h"
#include "library/address/HTAnchor.h"
#include "library/host/Host.h"
#include "library/streams/HTFormat.h"
#include "library/streams/HTPump.h"
#include "tests/unit/library/streams/StreamHelpers.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {

// Removes the output after reading it, so that a command that writes nothing cannot pass on the
// text of the run before.
std::string runAndRead(const std::string &command, const std::string &output)
{
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    std::ifstream in(output);
    std::stringstream text;
    text << in.rdbuf();
    unlink(output.c_str());
    return text.str();
}

TEST(CommandTemplates, OutsideTextStaysLiteralInAnyQuotes)
{
    // Holds blanks, both kinds of quotes, a backslash, a semicolon and two forms of command
    // substitution. A single piece left unquoted would change the output or create the file
    // checked at the end.
    const std::string hostile = "a b'c\"d$(touch /tmp/zb-pwned)`x`;e\\f";
    const std::string output = "/tmp/zb-template-out-" + std::to_string(getpid());
    std::string quoted; // the same text as a quoted Content-Type parameter
    // Inside a quoted parameter a quote or backslash needs a backslash before it; the expansion
    // has to take these off again to give back the same text.
    for (char c : hostile)
        quoted += c == '"' || c == '\\' ? std::string("\\") + c : std::string(1, c);
    // Each code appears bare and inside quotes that the template brings along, since quoting that
    // suits one place would break in another. The doubled percent sign leaves a plain %s for
    // printf.
    for (std::string templ :
         {"printf %%s %s", "printf %%s '%s'", "printf %%s \"%s\"", "printf %%s x%{name}y", "printf %%s '%{name}'"}) {
        std::string command = HTInit_expandCommand(templ, hostile, "text/x; name=\"" + quoted + "\"") + " > " + output;
        bool parameter = templ.find("%{") != std::string::npos;
        // Only the template x%{name}y puts letters around the value; the others print it alone.
        std::string expected = parameter && templ.find('x') != std::string::npos ? "x" + hostile + "y" : hostile;
        EXPECT_EQ(runAndRead(command, output), expected) << templ;
    }
    EXPECT_NE(access("/tmp/zb-pwned", F_OK), 0);
}

TEST(CommandTemplates, Codes)
{
    // The semicolon stays with the type, so the quotes matter: a bare one would end the shell
    // command there.
    EXPECT_EQ(HTInit_expandCommand("v %t", "", "text/html; charset=utf-8"), "v 'text/html;'");
    // A type without a charset counts as ISO-8859-1.
    EXPECT_EQ(HTInit_expandCommand("v %{charset}", "", "text/html"), "v ISO-8859-1");
    // An absent parameter, %F and %n expand to nothing. Then %% gives one percent sign and \%
    // another, which leaves %%s.
    EXPECT_EQ(HTInit_expandCommand("v %{other}%F%n%%\\%s", "", "text/html"), "v %%s");
    std::string out;
    // With no type at all the charset cannot be filled in, and the call fails instead of using the
    // default.
    EXPECT_EQ(BuildCommand(out, "v %{charset}", "", std::nullopt), -1);
    EXPECT_TRUE(HTInit_usesFileName("view %s"));
    // Neither an escaped %s nor a parameter named s asks for the file.
    EXPECT_FALSE(HTInit_usesFileName("view \\%s %{s}"));
}

class Mailcap : public ::testing::Test {
protected:
    void SetUp() override { HTFormat_presentationList().clear(); }
    void TearDown() override { HTFormat_presentationList().clear(); }

    // Returns nothing because the ASSERT macros can only be used in a void function. The file is
    // needed only while it is being read, so it is removed at once.
    void read(const std::string &text, int media)
    {
        char path[] = "/tmp/zbmailcapXXXXXX";
        int fd = mkstemp(path);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
        close(fd);
        ProcessMailcapFile(path, media);
        unlink(path);
    }

    // Gives the records in list order, which is the order of precedence that the tests compare.
    std::vector<std::string> commands()
    {
        std::vector<std::string> found;
        for (const auto &record : HTFormat_presentationList())
            found.push_back(std::string(record->rep->name) + "=" + std::string(record->command.view()));
        return found;
    }
};

// The system file is read first, yet its entry ends up last, behind the personal ones, which keep
// their order in the file. The entry for text/html and the line without a semicolon leave no
// record. The backslash joins two lines, and the blanks on either side of it both remain.
TEST_F(Mailcap, FileOrderAndPrecedence)
{
    // Makes the test of the image/png entry fail on any machine, so that the entry is dropped.
    unsetenv("DISPLAY");
    read("image/gif; system %s\n", MEDIA_SYSTEM_MAILCAP);
    read("# personal\n"
         "image/gif; first %s; q=0.0001\n"
         "image/gif; second %s\n"
         "text/html; never %s\n"
         "image/png; x11 %s; test=test -n \"$DISPLAY\"\n"
         "image/jpeg; joined \\\n %s\n"
         "no semicolon here\n",
         MEDIA_PERSONAL_MAILCAP);
    EXPECT_EQ(commands(), (std::vector<std::string>{"image/gif=first %s", "image/gif=second %s",
                                                    "image/jpeg=joined  %s", "image/gif=system %s"}));
    // A quality of 0.0001 is raised to 0.001.
    EXPECT_FLOAT_EQ(HTFormat_presentationList().objectAt(0)->quality, 0.001f);
}

// A test that does not depend on the document is decided while reading: "true" leaves a record
// without a test, "false" leaves none. One that names a parameter cannot be decided yet and is
// kept with its record.
TEST_F(Mailcap, TestsRunOnceOrWait)
{
    read("image/a; va %s; test=true\n"
         "image/b; vb %s; test=false\n"
         "image/c; vc %s; test=test %{charset} = UTF-8\n",
         MEDIA_PERSONAL_MAILCAP);
    std::vector<std::string> found;
    for (const auto &record : HTFormat_presentationList())
        found.push_back(std::string(record->rep->name) + (record->test ? "?" + std::string(record->test.view()) : ""));
    EXPECT_EQ(found, (std::vector<std::string>{"image/a", "image/c?test %{charset} = UTF-8"}));
}

// Both records fit the type, and the newer one is taken only if its kept test succeeds for this
// document. With koi8-r the test fails. Without a charset the default ISO-8859-1 is compared with
// UTF-8 and fails too, so the older command is used.
TEST_F(Mailcap, AKeptTestDecidesWithTheDocumentsParameters)
{
    HTSetPresentation("image/c", "older %s", std::nullopt, {});
    read("image/c; newer %s; test=test %{charset} = UTF-8\n", MEDIA_PERSONAL_MAILCAP);
    HTParentAnchor *anchor = HTAnchor_findSimpleAddress("http://mailcap.test/picture");
    struct Case {
        const char *params;
        const char *command;
    };
    for (Case c : {Case{"image/c; charset=UTF-8", "newer %s"}, Case{"image/c; charset=koi8-r", "older %s"},
                   Case{"image/c", "older %s"}}) {
        HTSACopy(anchor->content_type_params, c.params);
        HTPresentation fill;
        const HTPresentation *record = FindPresentation(HTAtom_for("image/c"), WWW_PRESENT(), &fill, anchor);
        ASSERT_NE(record, nullptr) << c.params;
        EXPECT_EQ(record->command.view(), c.command) << c.params;
    }
}

// A test answered in place must give the shell's answer; one the shell might read otherwise is left to it.
TEST(PlainTests, AnswerAsTheShellWould)
{
    namespace fs = std::filesystem;
    // The process number keeps test runs at the same time out of each other's files.
    fs::path dir = fs::temp_directory_path() / ("plain-tests-" + std::to_string(getpid()));
    fs::create_directories(dir / "sub");
    std::ofstream(dir / "empty").close();
    std::ofstream(dir / "full") << "x";
    std::ofstream(dir / "tool") << "#!/bin/sh\n";
    // The execute bit sets "tool" apart from "full", which has content but cannot be run.
    fs::permissions(dir / "tool", fs::perms::owner_all);
    fs::create_symlink(dir / "full", dir / "link");
    // One variable has a plain value, one has a value that reads like an operator, and one is
    // certainly unset, whatever the environment brings along.
    setenv("PLAIN_TEST_SET", "value", 1);
    setenv("PLAIN_TEST_DASH", "-n", 1);
    unsetenv("PLAIN_TEST_UNSET");
    std::string d = dir.string();
    struct Case {
        std::string test;
        bool inPlace;
    };
    // The flag tells whether an answer in place is expected, not whether the test succeeds. "test"
    // alone is false, while "test -z" is true, because a single word is only checked for not being
    // empty.
    const Case cases[] = {
        {"test -x " + d + "/tool", true},
        {"test -x " + d + "/full", true},
        {"test -x " + d + "/missing", true},
        {"test -e " + d + "/empty -a -s " + d + "/empty", true},
        {"test -f " + d + "/sub -o -d " + d + "/sub", true},
        {"test -h " + d + "/link -a ! -h " + d + "/full", true},
        {"[ -r '" + d + "/full' ]", true},
        {R"(test -n "$PLAIN_TEST_SET")", true},
        {R"(test -n "$PLAIN_TEST_UNSET" -o -z "${PLAIN_TEST_UNSET}")", true},
        {R"(test "$PLAIN_TEST_SET" = value)", true},
        {R"(test "x$PLAIN_TEST_SET" != xvalue)", true},
        {"test", true},
        {"test -z", true},
        {"test ! -e " + d + "/missing", true},
        {R"(test -n "$PLAIN_TEST_DASH")", false}, // the value looks like an operator
        {R"(test "-n" x)", false},                // so does a quoted operator
        {"test -x " + d + "/*", false},           // a glob
        {R"x(test -n "$(echo x)")x", false},      // a command substitution
        {"test -x /bin/sh && true", false},
        {R"(test -n "$PWD")", false}, // the shell's own variable
        {"test 1 -eq 1", false},
        {"which sh", false},
        {"test -x %s", false},
    };
    for (const Case &c : cases) {
        // No value means that the test is left to the shell. A given answer is compared with the
        // exit status of the real shell, which sees the same files and variables.
        std::optional<bool> answer = HTInit_plainTestAnswer(c.test);
        EXPECT_EQ(answer.has_value(), c.inPlace) << c.test;
        if (answer) {
            EXPECT_EQ(*answer, std::system(c.test.c_str()) == 0) << c.test;
        }
    }
    fs::remove_all(dir);
}

TEST(FileWriter, AFailedWriteFailsTheLoadOnce)
{
    // Writes to /dev/full fail with "no space left", which gives a full disk without filling one.
    std::FILE *full = std::fopen("/dev/full", "w");
    ASSERT_NE(full, nullptr);
    LoadOutcome outcome;
    HTStreamPtr writer = HTFWriter_new(full, outcome);
    // The block is larger than a usual stdio buffer, so a write reaches the device before the
    // stream is freed.
    writer->put_block(std::string(70000, 'x'));
    HTStream_free(writer);
    EXPECT_TRUE(outcome.outputFailed);
}

} // namespace

namespace {

// Passes the caller's outcome on to the writer; that is how the failure gets back to the load.
HTStreamPtr fullDisk(const HTPresentation &, HTParentAnchor *, LoadOutcome &outcome, HTStreamPtr &)
{
    return HTFWriter_new(std::fopen("/dev/full", "w"), outcome);
}

TEST(FileWriter, AFailedWriteFailsTheLoad)
{
    // With the list empty, the converter set next is the only one that can be chosen.
    HTFormat_presentationList().clear();
    HTSetConversion("text/plain", "www/present", fullDisk, {});
    std::FILE *input = std::tmpfile();
    ASSERT_NE(input, nullptr);
    std::fputs(std::string(10000, 'x').c_str(), input);
    std::rewind(input);
    HTStreamPtr none;
    LoadOutcome outcome;
    EXPECT_EQ(HTParseFile(HTAtom_for("text/plain"), WWW_PRESENT(), nullptr, outcome, input, none), load::Failed);
    // The failure is reported by the returned status, and the flag is down again afterwards.
    EXPECT_FALSE(outcome.outputFailed);
    std::fclose(input);
    HTFormat_presentationList().clear();
}

} // namespace

namespace {

// Collects what showHere streams receive. It is shared by the tests below, so SetUp empties it.
std::string shown;

HTStreamPtr showHere(const HTPresentation &, HTParentAnchor *, LoadOutcome &, HTStreamPtr &)
{
    return std::make_unique<AppendingStream>(shown);
}

// Gives each test its own temporary directory and an empty list, so that files and converters of
// one test do not reach the next.
class Handing : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string name = "/tmp/zb-viewers-XXXXXX";
        // mkdtemp changes the name in place. It is stored as root only after success, because
        // TearDown deletes whatever root names.
        ASSERT_TRUE(mkdtemp(name.data()));
        root = name;
        ZBSetTempDirectory(root);
        HTFormat_presentationList().clear();
        shown.clear();
    }
    void TearDown() override
    {
        HTFormat_presentationList().clear();
        // The temporary files are cleaned up while their directory still exists; the directory
        // goes last.
        ZBCleanupTemp();
        EXPECT_EQ(std::system(("rm -rf " + root).c_str()), 0);
    }

    /// Pumps `bytes` through the chain that the registry builds for the anchor's type.
    HTLoadStatus pump(HTParentAnchor *anchor, HTFormat type, const std::string &bytes)
    {
        std::FILE *input = std::tmpfile();
        std::fwrite(bytes.data(), 1, bytes.size(), input);
        // Without going back to the start, the load would read from the end of the file and see no
        // bytes.
        std::rewind(input);
        HTStreamPtr none;
        HTLoadStatus status = HTParseFile(type, WWW_PRESENT(), anchor, outcome, input, none);
        std::fclose(input);
        return status;
    }

    /// A plain text page at `address` that comes gzipped, with the text shown here.
    static HTParentAnchor *packedTextPage(const char *address)
    {
        // Once the data is unpacked it is shown by the content type of the anchor, so a converter
        // for text/plain has to be set.
        HTSetConversion("text/plain", "www/present", showHere, {});
        HTParentAnchor *anchor = HTAnchor_findSimpleAddress(address);
        HTSACopy(anchor->content_type, "text/plain");
        HTSACopy(anchor->content_encoding, "gzip");
        return anchor;
    }

    /// The unpacking stream for the anchor, on its way to `out`.
    HTStreamPtr unpacker(HTParentAnchor *anchor, HTFormat out)
    {
        HTStreamPtr none;
        HTPresentation record;
        // The record is filled by hand, so the registry is not asked. Its output format tells
        // whether the data is to be shown or downloaded.
        record.rep = WWW_COMPRESSED();
        record.rep_out = out;
        return HTCompressed(record, anchor, outcome, none);
    }

    std::string root;
    /// What the loads and writers of a test bring back.
    LoadOutcome outcome;
};

TEST_F(Handing, ViewerGetsTheSavedFile)
{
    std::string out = root + "/viewed";
    // The viewer is a plain copy command, so the copy shows exactly which bytes the saved file
    // held when the viewer ran.
    HTSetPresentation("image/x-test", "cp %s " + out, std::nullopt, {});
    HTParentAnchor *anchor = HTAnchor_findSimpleAddress("http://viewer.test/pic");
    HTSACopy(anchor->content_type, "image/x-test");
    EXPECT_EQ(pump(anchor, HTAtom_for("image/x-test"), "picture bytes"), load::Loaded);
    std::ifstream in(out);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "picture bytes");
}

TEST_F(Handing, PackedPageIsUnpackedAndShown)
{
    std::string plain = root + "/page.txt";
    std::ofstream(plain) << "unpacked text\n";
    // gzip replaces page.txt with page.txt.gz, which is read next.
    ASSERT_EQ(std::system(("/usr/bin/gzip -n " + plain).c_str()), 0);
    std::ifstream packed(plain + ".gz");
    std::stringstream bytes;
    bytes << packed.rdbuf();

    HTParentAnchor *anchor = packedTextPage("http://packed.test/page");
    HTSetConversion("www/compressed", "www/present", HTCompressed, {});
    EXPECT_EQ(pump(anchor, WWW_COMPRESSED(), bytes.str()), load::Loaded);
    EXPECT_EQ(shown, "unpacked text\n");
    // The unpacked copy is named after the type of the text, not after its packing.
    EXPECT_TRUE(anchor->local_copy_file.view().ends_with(".txt")) << anchor->local_copy_file.view();
    std::vector<std::string> messages = ZBStoredMessages();
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back(), "Using file://localhost" + std::string(anchor->local_copy_file.view()));
}

TEST_F(Handing, PackedDownloadStaysPacked)
{
    HTParentAnchor *anchor = packedTextPage("http://packed.test/download");
    // A converter from the packed type to a download exists, so no unpacking is needed. The class
    // name below shows that its stream is returned directly.
    HTSetConversion("application/x-gzip", "www/download", showHere, {});
    HTStreamPtr stream = unpacker(anchor, WWW_DOWNLOAD());
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(stream->className(), "Appending");
}

// Ten bytes at a limit of ten are still whole; the eleventh makes the result cut short, with ten
// bytes kept. A program that writes and then exits with an error counts as failed, and its output
// is removed.
TEST_F(Handing, UnpackingStopsAtTheLimit)
{
    struct Case {
        const char *command;
        int64_t limit;
        ZBUnpacked result;
        std::uintmax_t size;
    } cases[] = {
        {"printf abc", 10, ZBUnpacked::Whole, 3},
        {"head -c 10 /dev/zero", 10, ZBUnpacked::Whole, 10},
        {"head -c 11 /dev/zero", 10, ZBUnpacked::CutShort, 10},
        // A program that writes without end is left to end on its broken pipe.
        {"yes", 100000, ZBUnpacked::CutShort, 100000},
        {"printf abc; exit 1", 10, ZBUnpacked::Failed, 0},
        {"/nonexistent/unpacker", 10, ZBUnpacked::Failed, 0},
    };
    // The target is shared by all cases on purpose: each run has to replace the file of the one
    // before, and the first failed one has to remove the 100000 bytes left there.
    std::string target = root + "/unpacked";
    for (const Case &c : cases) {
        EXPECT_EQ(ZBUnpackToFile(c.command, target, c.limit), c.result) << c.command;
        if (c.result == ZBUnpacked::Failed)
            EXPECT_FALSE(std::filesystem::exists(target)) << c.command;
        else
            EXPECT_EQ(std::filesystem::file_size(target), c.size) << c.command;
    }
}

TEST_F(Handing, FailedUnpackingLeavesNoFile)
{
    HTParentAnchor *anchor = packedTextPage("http://broken.test/page");
    HTStreamPtr writer = unpacker(anchor, WWW_PRESENT());
    ASSERT_NE(writer, nullptr);
    // The name is copied now, because the failure clears it in the anchor before the check that
    // the file is gone.
    std::string saved(anchor->local_copy_file.view());
    writer->put_block("not gzip at all");
    // Freeing the stream ends the data and starts the unpacking, so the outcome is checked only
    // after it.
    HTStream_free(writer);
    EXPECT_TRUE(outcome.outputFailed);
    EXPECT_EQ(shown, "");
    EXPECT_NE(access(saved.c_str(), F_OK), 0);
    EXPECT_FALSE(anchor->local_copy_file);
}

} // namespace
