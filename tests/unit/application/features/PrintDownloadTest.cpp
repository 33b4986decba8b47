// What print and download links say, the page questions of printing, and the names that a download link suggests.
#include "application/FetchRequest.h"
#include "application/features/download/Download.h"
#include "application/features/messages/MessageRing.h"
#include "application/features/print/Print.h"
#include "application/system/Settings.h"

#include <gtest/gtest.h>

namespace {

TEST(PrintRequest, ReadsTheActionAndItsNumbers)
{
    ZBPrintRequest printer = ZBParsePrintRequest("PRINTER/number=2/pagelen=60/lines=300");
    EXPECT_EQ(printer.action, ZBPrintRequest::Printer);
    EXPECT_EQ(printer.number, 2);
    EXPECT_EQ(printer.pagelen, 60);
    EXPECT_EQ(printer.lines, 300);
    // A link without pagelen gets 66 lines a page.
    ZBPrintRequest file = ZBParsePrintRequest("LOCAL_FILE/lines=12");
    EXPECT_EQ(file.action, ZBPrintRequest::LocalFile);
    EXPECT_EQ(file.pagelen, 66);
    EXPECT_EQ(ZBParsePrintRequest("SOMETHING").action, ZBPrintRequest::None);
}

struct PageCase {
    int lines, page, pages;
};

class PrintPages : public testing::TestWithParam<PageCase> {};

TEST_P(PrintPages, CountsPagesOfOneLineMoreThanThePageLength)
{
    EXPECT_EQ(ZBPrintPageCount(GetParam().lines, GetParam().page), GetParam().pages);
}

// Four pages print without a question; the fifth asks.
INSTANTIATE_TEST_SUITE_P(Lengths, PrintPages,
                         testing::Values(PageCase{268, 66, 4}, PageCase{269, 66, 5}, PageCase{100, 24, 4},
                                         PageCase{101, 24, 5}, PageCase{0, 66, 0}));

TEST(PrintMail, HeaderTextsCarryNoLineBreaks)
{
    // CR and LF each turn into one blank, so the text after them stays inside the same header
    // line.
    EXPECT_EQ(ZBMailHeaderText("Title\r\nBcc: someone@example.org"), "Title  Bcc: someone@example.org");
    // The explicit length of 4 keeps the bytes after the embedded NUL; without it the string would
    // end after "a".
    EXPECT_EQ(ZBMailHeaderText(std::string("a\0b\x7f", 4)), "a b ");
}

struct LinkCase {
    const char *address;
    const char *file;
    const char *suggested;
};

class DownloadLinks : public testing::TestWithParam<LinkCase> {};

// A second decoding would turn %252F into a slash: one pass leaves %2F, which stays as text. After
// decoding, slashes and blanks become "-", and a leading dot or bar becomes "_".
TEST_P(DownloadLinks, DecodeTheSuggestedNameOnceIntoOnePlainName)
{
    // The setting is global and changes how slashes in the suggested name are treated, so these
    // cases need it empty.
    setting::save_space.clear();
    std::optional<ZBDownloadLink> link = ZBParseDownloadLink(GetParam().address);
    ASSERT_TRUE(link);
    EXPECT_EQ(link->method, -1);
    EXPECT_EQ(link->file, GetParam().file);
    EXPECT_EQ(link->suggested, GetParam().suggested);
}

INSTANTIATE_TEST_SUITE_P(
    Names, DownloadLinks,
    testing::Values(LinkCase{"ZORBELDOWNLOAD://Method=-1/File=/tmp/t%20x.bin/SugFile=a%20b.bin", "/tmp/t x.bin",
                             "a-b.bin"},
                    LinkCase{"ZORBELDOWNLOAD://Method=-1/File=/tmp/t/SugFile=..%252Fx", "/tmp/t", "_.%2Fx"},
                    LinkCase{"ZORBELDOWNLOAD://Method=-1/File=/tmp/t/SugFile=..%2Fx", "/tmp/t", "_.-x"},
                    LinkCase{"ZORBELDOWNLOAD://Method=-1/File=/tmp/t/SugFile=%7Crm%20-rf", "/tmp/t", "_rm--rf"},
                    LinkCase{"ZORBELDOWNLOAD://Method=-1/File=file://localhost/tmp/t", "/tmp/t", ""}));

// Slashes of the configured directory survive, while the one decoded from %2F behind it still
// becomes "-".
TEST(DownloadLinksSaveSpace, TheSaveDirectoryStaysAPath)
{
    setting::save_space = "/home/me/saved/";
    std::optional<ZBDownloadLink> link =
        ZBParseDownloadLink("ZORBELDOWNLOAD://Method=-1/File=/tmp/t/SugFile=/home/me/saved/a%2Fb");
    ASSERT_TRUE(link);
    EXPECT_EQ(link->suggested, "/home/me/saved/a-b");
    setting::save_space.clear();
}

TEST(DownloadLinksMalformed, AreRefused)
{
    // The first link lacks its file and the second its method; both parts are required.
    EXPECT_FALSE(ZBParseDownloadLink("ZORBELDOWNLOAD://Method=0"));
    EXPECT_FALSE(ZBParseDownloadLink("ZORBELDOWNLOAD://File=/tmp/t"));
    EXPECT_EQ(ZBParseDownloadLink("ZORBELDOWNLOAD://Method=3/File=/tmp/t")->method, 3);
}

TEST(DownloadStale, ALinkForAnotherFileIsRefused)
{
    std::string address = "http://example.org/a.bin";
    FetchRequest request;
    // This makes the given path the current download, which the link below is compared with.
    ASSERT_EQ(ZBDownloadOptionsPage(request, address, "/tmp/current-download"), 0);
    // Nothing is asked or copied: the link names a file that is not the current download.
    size_t before = ZBStoredMessages().size();
    ZBDownload("ZORBELDOWNLOAD://Method=-1/File=/etc/passwd/SugFile=x");
    std::vector<std::string> messages = ZBStoredMessages();
    // The count grows only while the ring has room, so the test needs a ring that is not yet full.
    // It also guards the call of back() on an empty list.
    ASSERT_GT(messages.size(), before);
    EXPECT_NE(messages.back().find("Unable to download file."), std::string::npos);
}

} // namespace
