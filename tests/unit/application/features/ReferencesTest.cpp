/*
 * Builds small documents in memory and compares the reference list, the generated list page, the
 * reject patterns, the traversal record and the message ring with exact text. Most tests use the
 * WithPage fixture: SetUp opens a text for appending, link() adds anchors, and finish() closes the
 * text before anything reads it. The page under test and the settings are global, so TearDown
 * frees the loaded text and puts the settings back. The list page tests write into a temporary
 * directory and remove it themselves.
 */
#include "application/FetchRequest.h"
#include "application/document/DocumentAnchors.h"
#include "application/document/GridText.h"
#include "application/document/Host.h"
#include "application/document/Settings.h"
#include "application/features/DocumentRecord.h"
#include "application/features/history/History.h"
#include "application/features/linklists/LinkLists.h"
#include "application/features/messages/MessageRing.h"
#include "application/system/TempFiles.h"
#include "library/address/HTAnchor.h"
#include "library/markup/HTStyle.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// open_memstream sets the buffer and its size for good only when the stream is closed, so fclose
// comes before the copy. The buffer belongs to the caller and is freed here.
std::string referencesOf(bool titles = false)
{
    char *buffer = nullptr;
    size_t size = 0;
    std::FILE *file = open_memstream(&buffer, &size);
    ZBWriteReferences(file, titles);
    std::fclose(file);
    std::string out(buffer, size);
    std::free(buffer);
    return out;
}

// Holds one page with an open text. The style is a member because the text is given its address,
// so it has to outlive the text.
struct WithPage : testing::Test {
    HTStyle style;
    HText *text = nullptr;
    HTParentAnchor *page = nullptr;

    void SetUp() override
    {
        setDocumentAnchors(nullptr);
        // References are numbered only with this setting; tests of the plain form switch it off
        // again.
        setting::keypad_mode = 1;
        style.builtin_name = "test";
        style.word_wrap = true;
        page = HTAnchor_findSimpleAddress("http://page.test/index");
        text = HText_New(page);
        HText_setStyle(text, &style);
        HText_beginAppend(text);
    }
    // Restores the settings that tests in this fixture change, so that the next test does not
    // number, merge or hide links differently.
    void TearDown() override
    {
        HText_freeLoaded();
        setting::keypad_mode = 0;
        setting::unique_urls = false;
        setting::hiddenlinks = HIDDENLINKS_SEPARATE;
    }

    // Adds one link whose label stands between the begin and the end of its anchor. The number
    // from HText_beginAnchor has to go to HText_endAnchor, and the blank keeps labels apart. Call
    // it only before finish().
    void link(std::string_view label, std::string_view href, const HTAtom *type = nullptr)
    {
        HTChildAnchor *child = HTAnchor_findChildAndLink(page, "", href, type);
        int number = HText_beginAnchor(text, false, child);
        HText_addString(text, label);
        HText_endAnchor(text, number);
        HText_addChar(text, ' ');
    }
    void finish() { HText_endAppend(text); }
};

} // namespace

// With unique_urls the third link shares number 1 with the first, so three links give two lines.
TEST_F(WithPage, ReferencesAreNumberedOnceForEachSharedNumber)
{
    setting::unique_urls = true;
    link("one", "http://a.test/x");
    link("two", "http://b.test/y");
    link("again", "http://a.test/x");
    finish();
    EXPECT_EQ(referencesOf(), "\nReferences\n\n   1. http://a.test/x\n   2. http://b.test/y\n");
}

TEST_F(WithPage, HiddenLinksFollowTheVisibleOnesAndContinueTheirNumbers)
{
    link("one", "http://a.test/x");
    // The empty address gets neither a line nor a number, and the real one continues at 2 after
    // the single visible link.
    text->hidden_links = {"http://hidden.test/", ""};
    finish();
    EXPECT_EQ(referencesOf(), "\nReferences\n\n   Visible links:\n   1. http://a.test/x\n\n   Hidden links:\n"
                              "   2. http://hidden.test/\n");
    // Once hidden links are ignored, the "Visible links:" line goes too, since there is nothing to
    // tell apart.
    setting::hiddenlinks = HIDDENLINKS_IGNORE;
    EXPECT_EQ(referencesOf(), "\nReferences\n\n   1. http://a.test/x\n");
}

TEST_F(WithPage, WithoutNumbersThereIsNoHeading)
{
    link("one", "http://a.test/x");
    finish();
    // The setting is changed after the text is finished, which shows that it is read when the
    // references are written.
    setting::keypad_mode = 0;
    EXPECT_EQ(referencesOf(), "http://a.test/x\n");
}

TEST_F(WithPage, ADocumentWithoutLinksHasNoReferences)
{
    HText_addString(text, "no links here");
    finish();
    EXPECT_EQ(referencesOf(), "");
}

// An escape is decoded only as part of a complete UTF-8 sequence for a character that can be
// shown. %C3%A9%C3 thus gives é and keeps the lone %C3, while %C2%9B is well formed but stays,
// because it stands for a control character. A decoded line feed would start a new line that looks
// like a further reference.
TEST(ReferenceText, EscapesThatCouldForgeTheOutputStayEscaped)
{
    struct Case {
        const char *address, *shown;
    } cases[] = {
        {"http://a.test/caf%C3%A9", "http://a.test/café"},
        {"http://a.test/%e2%82%ac?q=1", "http://a.test/€?q=1"},
        {"http://a.test/a%20b", "http://a.test/a b"},
        {"http://a.test/%1B[2J", "http://a.test/%1B[2J"},
        {"http://a.test/x%0A%0D   1. http://evil.test/", "http://a.test/x%0A%0D   1. http://evil.test/"},
        {"http://a.test/%C2%9B", "http://a.test/%C2%9B"},
        {"http://a.test/%7F", "http://a.test/%7F"},
        // A right-to-left override would show the rest of the line backwards; other format characters are unseen.
        {"http://a.test/%E2%80%AEgpj.exe", "http://a.test/%E2%80%AEgpj.exe"},
        {"http://a.test/a%E2%81%A6b%E2%80%8Bc%C2%AD", "http://a.test/a%E2%81%A6b%E2%80%8Bc%C2%AD"},
        {"http://a.test/%F3%A0%80%81%C2%AE", "http://a.test/%F3%A0%80%81®"},
        {"http://a.test/%FF%C3", "http://a.test/%FF%C3"},
        {"http://a.test/%C3%A9%C3", "http://a.test/é%C3"},
        {"http://a.test/100%", "http://a.test/100%"},
        {"http://a.test/%zz", "http://a.test/%zz"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ZBReferenceText(c.address, true), c.shown) << c.address;
    // Without the flag even an escape that could be shown is left alone.
    EXPECT_EQ(ZBReferenceText("http://a.test/caf%C3%A9", false), "http://a.test/caf%C3%A9");
}

// A final "*" makes the line a prefix, and "*" alone matches everything. Trailing blanks and tabs
// are dropped first, but a line of nothing else matches no address, not even the empty one.
TEST(RejectList, LinesMatchExactlyOrAsPrefixes)
{
    struct Case {
        const char *line, *address;
        bool rejected;
    } cases[] = {
        {"http://a.test/x", "http://a.test/x", true},
        {"http://a.test/x", "http://a.test/xy", false},
        {"http://a.test/*", "http://a.test/anything", true},
        {"http://a.test/*", "http://b.test/", false},
        {"*", "gopher://any.test/", true},
        {"http://a.test/x \t", "http://a.test/x", true},
        {"   ", "", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ZBRejectLineMatches(c.line, c.address), c.rejected) << c.line << " / " << c.address;
}

TEST(TraversalFile, AnInterruptionRecordsTheHistoryNewestFirst)
{
    namespace fs = std::filesystem;
    // mkdtemp writes the chosen name into this array, so it cannot be a string literal.
    char name[] = "/tmp/zorbel-traverse-XXXXXX";
    fs::path directory = mkdtemp(name);
    fs::path before = fs::current_path();
    // The record is written under a relative name, so the test moves into its own directory. It
    // has to move back before that directory is removed.
    fs::current_path(directory);
    // The history is shared by the whole process; entries of earlier tests would show up in the
    // expected text.
    ZBClearHistory();
    ZBTraversalInterrupted();
    EXPECT_FALSE(fs::exists("traverse.dat")) << "an empty history leaves nothing to rebuild";
    for (const char *page : {"http://a.test/", "http://b.test/"}) {
        ZBDocument doc;
        HTSACopy(doc.address, page);
        HTSACopy(doc.title, std::string("Title of ") + page);
        ZBpush(doc);
    }
    // The added address comes first in the file, and the interruption is appended below it without
    // replacing it.
    ZBTraversalAdd("http://a.test/");
    ZBTraversalInterrupted();
    std::ifstream file("traverse.dat");
    // The inner parentheses are needed: without them this line would declare a function.
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text,
              "http://a.test/\n\n\nTRAVERSAL WAS INTERRUPTED\n\n\t    here is a list of the history stack so that "
              "you may rebuild\n\nTitle of http://b.test/\thttp://b.test/\nTitle of http://a.test/\thttp://a.test/\n");
    ZBClearHistory();
    fs::current_path(before);
    fs::remove_all(directory);
}

TEST(MessageRing, KeepsTheNewestMessagesOldestFirst)
{
    // With room for three, the fourth message pushes out "one".
    setting::status_buffer_size = 3;
    for (const char *message : {"one", "two", "three", "four"})
        ZBStoreMessage(message);
    EXPECT_EQ(ZBStoredMessages(), (std::vector<std::string>{"two", "three", "four"}));
    // The text opens with a line break, and each message ends with one.
    EXPECT_EQ(ZBMessageRingText(), "\ntwo\nthree\nfour\n");
}

TEST_F(WithPage, TheListPageEscapesWhatTheDocumentGave)
{
    char folder[] = "/tmp/listpage-XXXXXX";
    ASSERT_TRUE(mkdtemp(folder));
    ZBSetTempDirectory(std::string(folder) + "/");
    // The address holds a quote and a bracket that would close the attribute and open a tag if
    // they were copied as they are.
    link("one", "http://a.test/x?a=1&b=\"><script>");
    HTAnchor_setTitle(HTAnchor_findSimpleAddress("http://a.test/x?a=1&b=\"><script>"), "<b>Title</b>");
    finish();
    ZBDocument doc;
    FetchRequest request;
    ASSERT_EQ(ZBAddressListPage(request, doc, 1), 0);
    // The page comes back as a file address; taking off the scheme and host leaves the path to
    // open.
    std::string path(doc.address.view().substr(std::string_view("file://localhost").size()));
    std::FILE *file = std::fopen(path.c_str(), "r");
    ASSERT_TRUE(file);
    std::string page;
    for (int c; (c = std::fgetc(file)) != EOF;)
        page += static_cast<char>(c);
    std::fclose(file);
    EXPECT_EQ(page.find("<script>"), std::string::npos) << page;
    EXPECT_EQ(page.find("<b>Title"), std::string::npos) << page;
    EXPECT_NE(page.find("&lt;b&gt;Title&lt;/b&gt;</a>"), std::string::npos) << page;
    EXPECT_NE(page.find("References in http://page.test/index<p>"), std::string::npos) << page;
    // rmdir removes only an empty directory, so the page has to go first.
    std::remove(path.c_str());
    rmdir(folder);
}

// The relation in the link type wins over the title of the target, so the first link reads
// "(next)". The second goes to a fragment of the same document and shows that document's title
// followed by the fragment name.
TEST_F(WithPage, TheListPageTitlesARelationLinkByItsRelation)
{
    char folder[] = "/tmp/listpage-XXXXXX";
    ASSERT_TRUE(mkdtemp(folder));
    ZBSetTempDirectory(std::string(folder) + "/");
    link("#", "http://a.test/2", HTAtom_for("RelTitle: next"));
    HTAnchor_setTitle(HTAnchor_findSimpleAddress("http://a.test/2"), "Chapter two");
    link("two", "http://a.test/2#s");
    finish();
    ZBDocument doc;
    FetchRequest request;
    ASSERT_EQ(ZBAddressListPage(request, doc, 1), 0);
    std::string path(doc.address.view().substr(std::string_view("file://localhost").size()));
    std::ifstream file(path);
    std::string page((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_NE(page.find(">(next)</a>"), std::string::npos) << page;
    EXPECT_NE(page.find(">in Chapter two - s</a>"), std::string::npos) << page;
    std::remove(path.c_str());
    rmdir(folder);
}

TEST_F(WithPage, AListPageNeedsLinks)
{
    HText_addString(text, "nothing to follow");
    finish();
    ZBDocument doc;
    FetchRequest request;
    EXPECT_EQ(ZBAddressListPage(request, doc, 0), -1);
    // Hidden links alone do not make a list page, not even when they are to be merged with the
    // visible ones.
    text->hidden_links = {"http://hidden.test/"};
    setting::hiddenlinks = HIDDENLINKS_MERGE;
    EXPECT_EQ(ZBAddressListPage(request, doc, 0), -1);
}
