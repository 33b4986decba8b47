/*
 * Checks how questions and messages behave when ZBDumpMode is on and nobody is there to answer.
 * Questions return fixed or preset answers, the command line's credentials serve a single prompt,
 * and messages go to a store, with alerts copied to standard error if bad_html_to_stderr is set.
 * The fixture switches these global settings off again and forgets the credentials, so that no
 * test inherits them.
 */
#include "application/terminal/Messages.h"
#include "application/features/messages/MessageRing.h"
#include "application/system/Settings.h"
#include "library/Settings.h"

#include <gtest/gtest.h>

namespace {

struct InBatchMode : testing::Test {
    void SetUp() override { setting::ZBDumpMode = true; }
    void TearDown() override
    {
        setting::ZBDumpMode = false;
        setting::bad_html_to_stderr = false;
        ZBForgetPresetCredentials();
    }
};

} // namespace

TEST_F(InBatchMode, QuestionsAnswerThemselves)
{
    // Batch mode overrides even a default of Yes.
    EXPECT_EQ(ZBConfirmWithDefault("Really?", ZBDefaultAnswer::Yes), ZBAnswer::No);
    EXPECT_FALSE(ZBConfirm("Really?"));
    EXPECT_TRUE(ZBConfirmOrForced(ZBPresetAnswer::Yes, "Take it?", false)) << "a forced answer stands";
    EXPECT_EQ(ZBPromptString("Name: ", "given"), "given");
    struct Case {
        int status;
        ZBPostRedirect answer;
    } redirections[] = {{301, ZBPostRedirect::UseGet},
                        {302, ZBPostRedirect::UseGet},
                        {303, ZBPostRedirect::UseGet},
                        {307, ZBPostRedirect::Cancel},
                        {308, ZBPostRedirect::Cancel}};
    // 301, 302 and 303 go on as GET, while 307 and 308 require the POST to be repeated and are
    // cancelled.
    for (auto [status, answer] : redirections)
        EXPECT_EQ(ZBConfirmPostRedirect("http://a.test/", status), answer) << status;
}

TEST_F(InBatchMode, CredentialsOfTheCommandLineAreUsedOnce)
{
    ZBSetPresetCredentials(false, {.user = "jo", .password = "secret"});
    HeapString user, password;
    testing::internal::CaptureStdout();
    ZBPromptUserPassword("", user, password, false);
    EXPECT_EQ(user, "jo");
    EXPECT_EQ(password, "secret");
    HeapString again, none;
    // The first prompt used up the preset pair, so this one falls back to the default user and an
    // empty password.
    ZBPromptUserPassword("", again, none, false);
    EXPECT_EQ(again, "WWWuser");
    EXPECT_EQ(none, "");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "\nzorbel: Username and Password required!!!\n");
}

TEST_F(InBatchMode, MessagesAreStoredButAlertsReachStandardErrorOnlyWithTheOption)
{
    testing::internal::CaptureStderr();
    ZBShowAlert("first");
    setting::bad_html_to_stderr = true;
    ZBShowAlert("second");
    ZBShowInfo("noted");
    ZBAlertOrPrint(std::string_view("Warning:"), "careful");
    // "first" is absent because the option was still off, and the plain info text is not copied
    // either.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Alert!: second\nWarning: careful!\n");
    std::vector<std::string> stored = ZBStoredMessages();
    // The store may already hold messages from earlier tests, so the last four are compared; the
    // size check keeps end() - 4 valid.
    ASSERT_GE(stored.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(stored.end() - 4, stored.end()),
              (std::vector<std::string>{"Alert!: first", "Alert!: second", "noted", "Alert!: careful"}));
}
