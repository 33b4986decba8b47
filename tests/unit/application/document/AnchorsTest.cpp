#include "Layout.h"

#include "base/HTAtom.h"

namespace {

struct WithAnchorModule : testing::Test {
    void SetUp() override
    {
        setDocumentAnchors(nullptr);
        setting::keypad_mode = 1;
    }
    void TearDown() override
    {
        HText_freeLoaded();
        setting::keypad_mode = 0;
        setting::unique_urls = false;
    }
};

} // namespace

TEST_F(WithAnchorModule, RenderingADocumentAgainReplacesTheOldText)
{
    HTParentAnchor *page = HTAnchor_findSimpleAddress("http://a.test/page");
    HText *first = HText_New(page);
    EXPECT_EQ(HTAnchor_document(page), first);
    HText *second = HText_New(page);
    EXPECT_EQ(HTAnchor_document(page), second);
    ASSERT_EQ(HText_loadedTexts().count(), 1u);
    EXPECT_EQ(HText_loadedTexts().objectAt(0), second);
}

TEST_F(WithAnchorModule, LinksAreNumberedByTheirDestinations)
{
    setting::unique_urls = true;
    HTParentAnchor *page = HTAnchor_findSimpleAddress("http://a.test/index");
    HText *text = HText_New(page);
    HText_beginAppend(text);
    auto link = [&](std::string_view href, std::string_view words) {
        HTChildAnchor *child = HTAnchor_findChildAndLink(page, "", href, nullptr);
        HText_beginAnchor(text, false, child);
        HText_addString(text, words);
        HText_endAnchor(text, 0);
        HText_addChar(text, ' ');
    };
    link("doc#one", "a");
    link("other", "b");
    link("doc#two", "c");
    HText_beginAnchor(text, false, nullptr); // a fragment name, not a link
    HText_endAnchor(text, 0);
    HText_endAppend(text);
    EXPECT_EQ(std::string(HText_line(text, 0)->text()), "[1]a [2]b [1]c");
    EXPECT_EQ(HText_lastAnchorNumber(text), 3);
}
