#include "application/features/viewers/HTFWriter.h"
#include "application/features/viewers/HTInit.h"
#include "library/host/Host.h"
#include "library/streams/HTFormat.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {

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
    const std::string hostile = "a b'c\"d$(touch /tmp/zb-pwned)`x`;e\\f";
    const std::string output = "/tmp/zb-template-out-" + std::to_string(getpid());
    std::string quoted; // the same text as a quoted Content-Type parameter
    for (char c : hostile)
        quoted += c == '"' || c == '\\' ? std::string("\\") + c : std::string(1, c);
    for (std::string templ : {"printf %%s %s", "printf %%s '%s'", "printf %%s \"%s\"", "printf %%s x%{name}y",
                              "printf %%s '%{name}'"}) {
        std::string command = HTInit_expandCommand(templ, hostile, "text/x; name=\"" + quoted + "\"") + " > " + output;
        bool parameter = templ.find("%{") != std::string::npos;
        std::string expected = parameter && templ.find('x') != std::string::npos ? "x" + hostile + "y" : hostile;
        EXPECT_EQ(runAndRead(command, output), expected) << templ;
    }
    EXPECT_NE(access("/tmp/zb-pwned", F_OK), 0);
}

TEST(CommandTemplates, Codes)
{
    EXPECT_EQ(HTInit_expandCommand("v %t", "", "text/html; charset=utf-8"), "v 'text/html;'");
    EXPECT_EQ(HTInit_expandCommand("v %{charset}", "", "text/html"), "v ISO-8859-1");
    EXPECT_EQ(HTInit_expandCommand("v %{other}%F%n%%\\%s", "", "text/html"), "v %%s");
    std::string out;
    EXPECT_EQ(BuildCommand(out, "v %{charset}", "", std::nullopt), -1);
    EXPECT_TRUE(HTInit_usesFileName("view %s"));
    EXPECT_FALSE(HTInit_usesFileName("view \\%s %{s}"));
}

class Mailcap : public ::testing::Test {
protected:
    void SetUp() override { HTFormat_presentationList().clear(); }
    void TearDown() override { HTFormat_presentationList().clear(); }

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

    std::vector<std::string> commands()
    {
        std::vector<std::string> found;
        for (const auto &record : HTFormat_presentationList())
            found.push_back(std::string(record->rep->name) + "=" + std::string(record->command.view()));
        return found;
    }
};

TEST_F(Mailcap, FileOrderAndPrecedence)
{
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
    EXPECT_FLOAT_EQ(HTFormat_presentationList().objectAt(0)->quality, 0.001f);
}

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

TEST(FileWriter, AFailedWriteFailsTheLoadOnce)
{
    std::FILE *full = std::fopen("/dev/full", "w");
    ASSERT_NE(full, nullptr);
    HTFormat_outputFailed = false;
    HTStreamPtr writer = HTFWriter_new(full);
    writer->put_block(std::string(70000, 'x'));
    HTStream_free(writer);
    EXPECT_TRUE(HTFormat_outputFailed);
    HTFormat_outputFailed = false;
}

} // namespace
