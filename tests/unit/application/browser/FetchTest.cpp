#include "application/browser/Documents.h"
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
        setting::localhost = false;
        setting::ftp_access = true;
        setting::news_access = true;
        restriction::mail = false;
    }
};

std::string lastMessage()
{
    std::vector<std::string> messages = ZBStoredMessages();
    return messages.empty() ? "" : messages.back();
}

} // namespace

TEST_F(InBatchMode, RefusedRequestsSayWhyAndBringNothingNew)
{
    struct Case {
        const char *address, *message;
        void (*setup)();
        bool restricted = true; ///< a restriction, which the link check applies too, rather than an unknown scheme
    } cases[] = {
        {"http://a.test:19/", "Alert!: Port 19 not permitted in URLs.", [] {}},
        {"http://a.test:65561/", "Alert!: Port 25 not permitted in URLs.", [] {}},
        {"http://a.test:65536/", "Alert!: Port 65536 not permitted in URLs.", [] {}},
        {"http://u:p@a.test:25/x", "Alert!: Port 25 not permitted in URLs.", [] {}},
        {"data:text/plain,x", "Alert!: Unsupported data: URL!  Use SHOWINFO, for now.", [] {}, false},
        {"zorbelexec:ls", "Execution capabilities are not compiled into this version.", [] {}, false},
        {"ftp://a.test/x", "Ftp access is disabled!", [] { setting::ftp_access = false; }},
        {"snews://a.test/group", "USENET news access is disabled!", [] { setting::news_access = false; }},
        {"http://remote.test/", "Only files and servers on the local host can be accessed.",
         [] { setting::localhost = true; }},
        {"mailto:someone@a.test", "Mail access is disabled!", [] { restriction::mail = true; }},
    };
    for (const Case &c : cases) {
        c.setup();
        ZBDocument doc;
        FetchRequest request;
        LoadOutcome outcome;
        HTSACopy(doc.address, c.address);
        EXPECT_EQ(getfile(doc, request, outcome).result, ZB_FETCH_NOTHING_NEW) << c.address;
        EXPECT_EQ(lastMessage(), c.message) << c.address;
        EXPECT_EQ(ZBRequestAllowed(FetchRequest{}, c.address), !c.restricted) << c.address;
        TearDown();
        SetUp();
    }
}

TEST_F(InBatchMode, AMailtoAddressInABatchRunComposesNothing)
{
    ZBDocument doc;
    FetchRequest request;
    LoadOutcome outcome;
    HTSACopy(doc.address, "mailto:someone@a.test");
    EXPECT_EQ(getfile(doc, request, outcome).result, ZB_FETCH_NOTHING_NEW);
    EXPECT_TRUE(ZBRequestAllowed(FetchRequest{}, "http://a.test/"));
}

TEST_F(InBatchMode, AddressesThatEndAfterTheHostGetTheirSlash)
{
    struct Case {
        const char *asked, *fetched;
    } cases[] = {
        {"http://localhost:1", "http://localhost:1/"},       {"http://localhost:1?query", "http://localhost:1?query"},
        {"ftp://localhost:1/dir/", "ftp://localhost:1/dir"}, {"ftp://localhost:1/", "ftp://localhost:1/"},
        {"ftp://localhost:1", "ftp://localhost:1/"},
    };
    for (const Case &c : cases) {
        ZBDocument doc;
        FetchRequest request;
        LoadOutcome outcome;
        HTSACopy(doc.address, c.asked);
        getfile(doc, request, outcome);
        EXPECT_EQ(doc.address, c.fetched) << c.asked;
    }
}
