// Rendering a page again from its kept source, and the Cache Jar that lists and discards loaded pages.
#include "Render.h"

#include "application/FetchRequest.h"
#include "application/document/Reparse.h"
#include "application/terminal/Curses.h"
#include "library/access/HTAccess.h"
#include "library/markup/HTPlain.h"
#include "library/markup/Settings.h"

namespace {

const HTProtocol http{"http", nullptr};

// Adds to Render what a rebuild needs: converters from HTML to the page and to the source view,
// and a source cache that is on while the test loads its pages.
class Reparse : public Render {
protected:
    void SetUp() override
    {
        Render::SetUp();
        // SetUp runs before each test, but the conversions stay registered for the whole process,
        // so they are added once.
        static bool registered = false;
        if (!registered) {
            HTSetConversion("text/html", "www/present", HTMLPresent, {.quality = 1.0});
            HTSetConversion("text/html", "www/source", HTPlain_new, {.quality = 1.0});
        }
        registered = true;
        setting::source_cache = 2;
    }
    void TearDown() override
    {
        setting::source_cache = 0;
        Render::TearDown();
    }

    // Without an address each page gets a new one, so nothing set on an earlier anchor reaches it.
    // The protocol is set before the load, which finds the same anchor again by its name.
    void loadPage(std::string_view html, const std::string &address = "")
    {
        static int serial = 0;
        std::string name = address.empty() ? "http://example.test/kept" + std::to_string(++serial) + ".html" : address;
        HTAnchor_setProtocol(HTAnchor_findSimpleAddress(name), &http);
        load({html}, name);
    }

    /// The request of the rebuilds.
    LoadRequest request;
};

} // namespace

TEST_F(Reparse, SourceAndBackFromTheKeptCopyAndAFormatChangeKeepsTheView)
{
    loadPage("<title>T</title><h1>Heading</h1><p>Body text");
    ASSERT_TRUE(HTcan_reparse_document());
    EXPECT_NE(dumped().find("Heading"), std::string::npos);

    request.outputFormat = WWW_SOURCE();
    ASSERT_TRUE(HTreparse_document(request));
    EXPECT_TRUE(ZBCurrentText()->source);
    // Tags in the dump show that the source itself was laid out as text.
    EXPECT_NE(dumped().find("<h1>Heading</h1>"), std::string::npos);

    request.outputFormat = WWW_PRESENT();
    ASSERT_TRUE(HTreparse_document(request));
    EXPECT_FALSE(ZBCurrentText()->source);
    // A rebuild for changed settings, with no view asked for, renders the page again, never its source.
    request.outputFormat = nullptr;
    ASSERT_TRUE(HTreparse_document(request));
    EXPECT_FALSE(ZBCurrentText()->source);
    std::string page = dumped();
    EXPECT_NE(page.find("Heading"), std::string::npos);
    // "Heading" occurs in both views, so the missing tag is what tells the page from its source.
    EXPECT_EQ(page.find("<h1>"), std::string::npos);
}

TEST_F(Reparse, NothingKeptMeansNoRebuild)
{
    // Switched off before the load, because the source has to be kept while the page comes in.
    setting::source_cache = 0;
    loadPage("<p>not kept");
    EXPECT_FALSE(HTcan_reparse_document());
    EXPECT_FALSE(HTreparse_document(request));
}

TEST_F(Reparse, OnlyTheWidthCountsAsAChangedScreen)
{
    ZBSetCols(80);
    loadPage("<p>sized");
    int lines = ZBlines();
    ZBSetLines(lines + 5);
    EXPECT_FALSE(HTdocument_settings_changed());
    ZBSetCols(60);
    EXPECT_TRUE(HTdocument_settings_changed());
    ZBSetLines(lines);
    ZBSetCols(80);
    // Back at 80 columns the page counts as unchanged: the comparison is with the width at the
    // load, not a flag that stays set once the screen has changed.
    EXPECT_FALSE(HTdocument_settings_changed());
}

TEST_F(Reparse, MinimalCommentsCountOnlyWithoutHistoricalOnes)
{
    for (bool historical : {true, false}) {
        setting::historical_comments = historical;
        // Loaded anew in each round, so that the page is made under the current historical setting
        // and just the minimal one differs afterwards.
        loadPage("<p>commented");
        setting::minimal_comments = !setting::minimal_comments;
        EXPECT_EQ(HTdocument_settings_changed(), !historical);
        // Flipped back, so the next round and later tests start from the same value.
        setting::minimal_comments = !setting::minimal_comments;
    }
}

TEST_F(Reparse, ACacheJarLinkDiscardsExactlyItsDocument)
{
    loadPage("<title>Quote \" &amp; &lt;tag&gt;</title><p>first", "http://example.test/a\"b.html");
    HText *first = ZBCurrentText();
    loadPage("<title>Second</title><p>second");
    HText *second = ZBCurrentText();
    loadPage("<title>Jar</title><p>the jar itself");
    // The jar page is given its own anchor, by which its document is left out of the list.
    HTParentAnchor *jar = ZBCurrentText()->node_anchor;

    std::string page = ZBCacheJarText(jar);
    // Titles and addresses are escaped, quotes included; the page's own document is not listed.
    EXPECT_NE(page.find(">Quote \" &amp; &lt;tag&gt;</a>"), std::string::npos) << page;
    // A raw quote would end the href attribute early, so the address carries it as %22.
    EXPECT_NE(page.find("href=\"http://example.test/a%22b.html\""), std::string::npos) << page;
    EXPECT_EQ(page.find("the jar itself"), std::string::npos);
    // The closing quote is part of the search, so that serial 1 is not found inside 12.
    std::string link = "ZORBELCACHE:/" + std::to_string(first->serial) + "\"";
    EXPECT_NE(page.find(link), std::string::npos) << page;

    // Loading more documents moves the positions, not the document a link names.
    unsigned firstSerial = first->serial;
    loadPage("<p>a later page");
    EXPECT_TRUE(HText_discard(firstSerial));
    // The document is gone by now, so its pointer is just compared, and the serial was copied
    // before the discard.
    EXPECT_EQ(std::find(HText_loadedTexts().begin(), HText_loadedTexts().end(), first), HText_loadedTexts().end());
    EXPECT_NE(std::find(HText_loadedTexts().begin(), HText_loadedTexts().end(), second), HText_loadedTexts().end());
    // Gone already, or the document on the screen: nothing is freed.
    EXPECT_FALSE(HText_discard(firstSerial));
    EXPECT_FALSE(HText_discard(ZBCurrentText()->serial));
    // Four pages were loaded and one was discarded, which leaves three.
    EXPECT_EQ(HText_loadedTexts().count(), 3u);
}

TEST_F(Reparse, JapaneseCodesComeFromTheCharsetName)
{
    loadPage("<p>x");
    struct Case {
        const char *name;
        int kcode;
        bool cjk_stays;
    } cases[] = {
        {"Shift_JIS", 2, true},  {"x-euc-jp", 1, true},    {"EUC-KR", 1, true},
        {"cn-gb-2312", 1, true}, {"iso-8859-1", 0, false},
    };
    for (const Case &c : cases) {
        // Set again for each name, since a charset that is not CJK, like iso-8859-1, switches the
        // kind off for the whole program.
        ZBSetCJKKind(JAPANESE);
        HText_setKcodeFromCharset(ZBCurrentText(), c.name, nullptr);
        EXPECT_EQ(HText_getKcode(ZBCurrentText()), c.kcode) << c.name;
        EXPECT_EQ(HText_getSpecifiedKcode(ZBCurrentText()), c.kcode) << c.name;
        EXPECT_EQ(ZBCJKKind() != NOCJK, c.cjk_stays) << c.name;
    }
    // Neither a name nor a record: nothing changes.
    HText_setKcode(ZBCurrentText(), 2);
    // The code set to 2 just before must survive, which shows that a missing name is not treated
    // as code 0.
    HText_setKcodeFromCharset(ZBCurrentText(), std::nullopt, nullptr);
    EXPECT_EQ(HText_getKcode(ZBCurrentText()), 2);
    // The kind is global and neither TearDown resets it.
    ZBSetCJKKind(NOCJK);
}

TEST_F(Reparse, ANewDocumentTakesItsJapaneseCodeFromTheDeclaredOrAssumedCharset)
{
    // Declared by the response: no META needed.
    HTParentAnchor *declared = HTAnchor_findSimpleAddress("http://example.test/declared-sjis.html");
    // The charset has to be on the anchor before the load, as the document takes its code while it
    // is being made.
    HTSACopy(declared->charset, "Shift_JIS");
    loadPage("<p>x", "http://example.test/declared-sjis.html");
    EXPECT_EQ(HText_getKcode(ZBCurrentText()), 2);
    EXPECT_EQ(HText_getSpecifiedKcode(ZBCurrentText()), 2);

    // Declared by nothing: the assumed charset decides.
    setting::assume_charset = "euc-jp";
    // This page has a fresh address with no charset of its own, so euc-jp applies and gives code
    // 1.
    loadPage("<p>y");
    EXPECT_EQ(HText_getKcode(ZBCurrentText()), 1);
    // Cleared for the last check, where nothing names a charset and the code is 0, and so that
    // later tests do not inherit it.
    setting::assume_charset.clear();
    loadPage("<p>z");
    EXPECT_EQ(HText_getKcode(ZBCurrentText()), 0);
}
