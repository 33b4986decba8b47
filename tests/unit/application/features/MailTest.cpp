// Mail through a stub mail program that records its arguments and standard input, and the address lists.
#include "application/features/mail/Mail.h"
#include "application/Settings.h"
#include "application/features/messages/MessageRing.h"
#include "application/features/news/NewsPost.h"
#include "library/Settings.h"
#include "tests/unit/PrivateDirectory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

std::string readFile(const std::filesystem::path &path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

bool alerted(std::string_view message)
{
    std::vector<std::string> stored = ZBStoredMessages();
    return std::any_of(stored.begin(), stored.end(),
                       [&](const std::string &m) { return m.find(message) != std::string::npos; });
}

class StubMailer : public testing::Test {
protected:
    void SetUp() override
    {
        dir = privateDir() / testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::create_directories(dir);
        script = dir / "mailer";
        std::ofstream(script) << "#!/bin/sh\necho \"$@\" > '" << (dir / "args").string() << "'\ncat > '"
                              << (dir / "input").string() << "'\nexit $(cat '" << (dir / "status").string()
                              << "' 2>/dev/null || echo 0)\n";
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
        HTSACopy(setting::system_mail, script.string());
        HTSACopy(setting::system_mail_flags, "-t -oi");
        HTSACopy(setting::personal_mail_address, "me@here.example");
        setting::nocc = true;
        ZBDumpMode = true;
        restriction::mail = false;
    }
    void TearDown() override
    {
        HTSACopy(setting::system_mail, "unknown");
        HTSACopy(setting::personal_mail_address, "");
        setting::nocc = false;
        ZBDumpMode = false;
    }
    void failWith(int status) { std::ofstream(dir / "status") << status << "\n"; }
    std::string input() { return readFile(dir / "input"); }

    std::filesystem::path dir, script;
};

TEST_F(StubMailer, FormMailHeaderAndWrappedContent)
{
    std::string longLine(100, 'x');
    mail_form_submission("ann@example.org;bob@example.org?subject=Order&keywords=shop%20news&cc=carl@example.org",
                         "ignored", "name=Ann\n" + longLine + "\n", "text/plain");
    EXPECT_EQ(readFile(dir / "args"), "-t -oi\n");
    EXPECT_EQ(input(), "Mime-Version: 1.0\nContent-Type: text/plain\nTo: ann@example.org,bob@example.org\n"
                       "From: me@here.example\nCc: carl@example.org\nSubject: Order\nKeywords: shop news\n\n"
                       "name=Ann\n" +
                           std::string(78, 'x') + "\n" + std::string(22, 'x') + "\n");
}

TEST_F(StubMailer, FormMailRefusedOrFailed)
{
    mail_form_submission(",", "s", "content", "");
    EXPECT_TRUE(alerted("Malformed mailto form submission!  Cancelled!"));
    EXPECT_FALSE(std::filesystem::exists(dir / "input"));
    failWith(1);
    mail_form_submission("ann@example.org", "s", "content", "");
    EXPECT_TRUE(alerted("Mailto form submission failed!"));
}

TEST_F(StubMailer, BrokenLinkReportCarriesNoUserPartAndObeysTheRestriction)
{
    mailmsg("http://u:pw@gone.example/x", "the link", "owner@example.org", "http://jo:secret@site.example/page",
            "Page");
    std::string sent = input();
    EXPECT_NE(sent.find("To: owner@example.org\nSubject: Zorbel Error in http://site.example/page\n"
                        "Cc: me@here.example\nX-URL: http://site.example/page\n"),
              std::string::npos);
    EXPECT_NE(sent.find("The link   http://gone.example/x :?:  \ncalled \"the link\"\n"), std::string::npos);
    EXPECT_EQ(sent.find("secret"), std::string::npos);
    EXPECT_EQ(sent.find("pw@"), std::string::npos);

    std::filesystem::remove(dir / "input");
    restriction::mail = true;
    mailmsg("http://gone.example/x", "t", "owner@example.org", "http://site.example/", "Page");
    EXPECT_FALSE(std::filesystem::exists(dir / "input"));
}

TEST(MailAddresses, ListsAndCleaning)
{
    struct Case {
        const char *list, *expected;
        bool empty;
    } cases[] = {
        {"a@x;b@y", "a@x,b@y", false},
        {"a@x;b@y;", "a@x,b@y", false},
        {";", ";", false},
        {",", "", true},
        {"", "", true},
    };
    for (const Case &c : cases) {
        std::string list = c.list;
        EXPECT_EQ(mail_semicolons_to_commas(list), c.empty) << c.list;
        EXPECT_EQ(list, c.expected) << c.list;
    }
    std::string list;
    extract_field(list, "to=a@x&subject=s&TO=b@y&to=", "to=");
    EXPECT_EQ(list, "a@x,b@y");
    append_mail_address(list, " ,, c@z");
    EXPECT_EQ(list, "a@x,b@y,c@z");
    EXPECT_EQ(mail_address_sanitize("a%0Ab@x"), "a?b@x");
    EXPECT_TRUE(alerted("Warning!  Control codes in mail address replaced by ?"));
    EXPECT_EQ(extract_subject("subject=" + std::string(80, 's')), std::string(70, 's'));
    EXPECT_EQ(mail_safe_url("ftp://user:pass@host/a@b"), "ftp://host/a@b");
}

TEST(NewsPostTargets, ReferencesAndInjectedLines)
{
    struct Case {
        const char *text, *groups, *reference;
    } cases[] = {
        {"alt.test;ref=abc@example.org", "alt.test", "<abc@example.org>"},
        {"alt.test;ref=%3Cabc@example.org%3E", "alt.test", "<<abc@example.org>>"},
        {"alt.test;ref=noat", "alt.test", ""},
        {"alt.test%0D%0AApproved:%20yes", "alt.test??Approved: yes", ""},
        {"alt.test;ref=a@b%0AControl:%20cancel", "alt.test", "<a@b?Control: cancel>"},
    };
    for (const Case &c : cases) {
        auto [groups, reference] = ZBNewsPostTargets(c.text);
        EXPECT_EQ(groups, c.groups) << c.text;
        EXPECT_EQ(reference, c.reference) << c.text;
    }
}

} // namespace
