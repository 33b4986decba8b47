#include "application/features/docinfo/DocInfo.h"

#include "application/system/TempFiles.h"
#include "application/view/ScreenPage.h"
#include "library/address/HTParse.h"
#include "tests/unit/PrivateDirectory.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>

namespace {

std::string pageOf(const ZBDocument &doc)
{
    ZBSetTempDirectory(privateDir().string() + "/");
    auto screen = std::make_unique<ZBScreenPage>();
    ZBDocument page;
    EXPECT_EQ(ZBDocInfoPage(*screen, doc, page, ""), 0);
    std::string path = HTParse(page.address.view(), "", PARSE_PATH | PARSE_PUNCTUATION);
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

TEST(DocInfo, RowsArePaddedAndEscaped)
{
    EXPECT_EQ(ZBInfoRow("URL:", "http://x.test/?a=\"1\"&b=<2>"),
              "<dt>&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;<em>URL:</em>http://x.test/?a=&quot;1&quot;&amp;b=&lt;2&gt;\n");
    EXPECT_EQ(ZBInfoRow("Full name:", "/tmp/x", false, 16),
              "<dt>&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;<em>Full name:</em>/tmp/x\n");
    // A UTF-8 display shows a %-escaped address decoded below it; a plain one gives one line.
    EXPECT_EQ(
        ZBInfoURLRow("http://x.test/caf%C3%A9", true),
        "<dt>&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;<em>URL:</em>http://x.test/caf%C3%A9\n<br>http://x.test/caf\xc3\xa9\n");
    EXPECT_EQ(ZBInfoURLRow("http://x.test/", true), "<dt>&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;<em>URL:</em>http://x.test/\n");
}

TEST(DocInfo, PermissionsByClass)
{
    EXPECT_EQ(ZBPermissionText(S_IFREG | 0750, 0), "read, write, execute");
    EXPECT_EQ(ZBPermissionText(S_IFREG | 0750, 1), "read, execute");
    EXPECT_EQ(ZBPermissionText(S_IFREG | 0750, 2), "");
    EXPECT_EQ(ZBPermissionText(S_IFDIR | 01777, 2), "read, write, search, sticky");
    EXPECT_EQ(ZBPermissionText(S_IFREG | 04755, 0), "read, write, execute, setuid");
}

TEST(DocInfo, PageNamesTheDocumentWithEverythingFromOutsideEscaped)
{
    ZBDocument doc;
    HTSACopy(doc.title, "Example");
    HTSACopy(doc.address, "http://x.test/\"><script>");
    doc.isHEAD = true;
    doc.post_data = HTByteString("a=1</xmp><b>");
    HTSACopy(doc.post_content_type, "application/x-www-form-urlencoded");
    std::string page = pageOf(doc);
    EXPECT_NE(page.find("<em>Linkname:</em>Example (HEAD)\n"), std::string::npos) << page;
    EXPECT_NE(page.find("http://x.test/&quot;&gt;&lt;script&gt;"), std::string::npos) << page;
    EXPECT_NE(page.find("<pre>a=1&lt;/xmp&gt;&lt;b&gt;</pre>"), std::string::npos) << page;
    EXPECT_EQ(page.find("<script>"), std::string::npos) << page;
    EXPECT_NE(page.find("No Links on the current page"), std::string::npos) << page;

    HTSACopy(doc.title, "Example (HEAD)");
    page = pageOf(doc);
    EXPECT_NE(page.find("<em>Linkname:</em>Example (HEAD)\n"), std::string::npos) << page;
}
