#include "Render.h"

#include "application/terminal/Styles.h"
#include "library/markup/HTMLGen.h"
#include "library/markup/HTPlain.h"
#include "library/markup/ReadingSwitches.h"
#include "library/markup/SGML.h"
#include "library/markup/Settings.h"

#include "base/ScopeGuards.h"

#include <algorithm>
#include <vector>

namespace {

class ParsedSource : public Render {};

/// The regenerated source marks each element's colour style in the document it fills, with its class.
TEST_F(ParsedSource, ColourStylesFollowTheElements)
{
    setting::preparsed = true;
    anchor = HTAnchor_findSimpleAddress("http://example.test/parsed.html");
    HTPresentation record;
    HTStreamPtr none;
    LoadOutcome outcome;
    HTStreamPtr plain = HTPlain_new(record, anchor, outcome, none);
    HTStreamPtr parser = SGML_begin(HTML_dtd, anchor, HTMLGenerator(std::move(plain)));
    parser->put_block("<p class=Intro>one <b>two</b> three</p><hr><link class=Nav rel=next href=n.html>");
    HTStream_free(parser);
    setting::preparsed = false;

    std::vector<std::pair<int, bool>> changes;
    for (HTLine *line : ZBCurrentText()->lines)
        for (int i = 0; i < line->numstyles; ++i)
            changes.emplace_back(line->styles()[i].style, line->styles()[i].start);
    int p = ZBStyleHash("p.intro"), b = ZBStyleHash("b"), hr = ZBStyleHash("hr");
    ASSERT_GE(changes.size(), 7U);
    EXPECT_EQ(changes[0], std::make_pair(p, true));
    EXPECT_EQ(changes[1], std::make_pair(b, true));
    EXPECT_FALSE(changes[2].second);
    EXPECT_FALSE(changes[3].second);
    EXPECT_EQ(changes[4], std::make_pair(hr, true));
    // A classed link's style is named by its class and relation, and spans its attributes.
    int link = ZBStyleHash("link.Nav.next");
    auto at = std::find(changes.begin(), changes.end(), std::make_pair(link, true));
    ASSERT_NE(at, changes.end());
    ASSERT_NE(at + 1, changes.end());
    EXPECT_EQ(*(at + 1), std::make_pair(link, false));
}

/// With the highlighted source on, the source view marks its own document as a source, and no document made after it:
/// the regenerated source's document is made before its tokenizer, and a page loaded next is an ordinary page.
TEST_F(ParsedSource, OnlyTheSourceViewsOwnDocumentIsASource)
{
    ScopedValue<bool> pretty(setting::prettysrc, true);
    {
        SGMLScopedSourceView view(true);
        load({"<p>one</p>"});
    }
    EXPECT_TRUE(ZBCurrentText()->source);

    setting::preparsed = true;
    HTPresentation record;
    HTStreamPtr none;
    LoadOutcome outcome;
    HTStreamPtr plain =
        HTPlain_new(record, HTAnchor_findSimpleAddress("http://example.test/regenerated.html"), outcome, none);
    {
        SGMLScopedSourceView view(true);
        HTStreamPtr parser = SGML_begin(HTML_dtd, nullptr, HTMLGenerator(std::move(plain)));
        parser->put_block("<p>two</p>");
        HTStream_free(parser);
    }
    setting::preparsed = false;
    load({"<p>three</p>"});
    EXPECT_FALSE(ZBCurrentText()->source);
}

} // namespace
