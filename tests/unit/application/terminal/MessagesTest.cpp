#include "application/features/messages/MessageRing.h"
#include "application/system/Settings.h"
#include "application/terminal/Messages.h"
#include "library/Settings.h"

#include <gtest/gtest.h>

namespace {

struct InBatchMode : testing::Test {
    void SetUp() override { ZBDumpMode = true; }
    void TearDown() override
    {
        ZBDumpMode = false;
        setting::bad_html_to_stderr = false;
        ZBServerCredentials = {};
    }
};

} // namespace

TEST_F(InBatchMode, QuestionsAnswerThemselves)
{
    EXPECT_EQ(ZBConfirmWithDefault("Really?", 1), 0);
    EXPECT_FALSE(ZBConfirm("Really?"));
    EXPECT_EQ(ZBConfirmOrForced(1, "Take it?", 0), 1) << "a forced answer stands";
    EXPECT_EQ(ZBPromptString("Name: ", "given"), "given");
    struct Case {
        int status, answer;
    } redirections[] = {{301, 303}, {302, 303}, {303, 303}, {307, 0}, {308, 0}};
    for (auto [status, answer] : redirections)
        EXPECT_EQ(ZBConfirmPostRedirect("http://a.test/", status), answer) << status;
}

TEST_F(InBatchMode, CredentialsOfTheCommandLineAreUsedOnce)
{
    ZBServerCredentials = {.user = "jo", .password = "secret"};
    HeapString user, password;
    testing::internal::CaptureStdout();
    ZBPromptUserPassword("", user, password, false);
    EXPECT_EQ(user, "jo");
    EXPECT_EQ(password, "secret");
    HeapString again, none;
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
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Alert!: second\nWarning: careful!\n");
    std::vector<std::string> stored = ZBStoredMessages();
    ASSERT_GE(stored.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(stored.end() - 4, stored.end()),
              (std::vector<std::string>{"Alert!: first", "Alert!: second", "noted", "Alert!: careful"}));
}
