/*
 * Checks the element table behind HTML_dtd: lookup by name, the two selectable sets of content
 * models, nesting rules and the helpers that emit start tags. The selected set is global state, so
 * the fixture selects set 1 before each test. The emitters write into an EventLog, whose text is
 * then compared.
 */
#include "EventLog.h"

#include "library/markup/HTMLDTD.h"

#include <gtest/gtest.h>

namespace {

class ElementTable : public testing::Test {
protected:
    void SetUp() override { HTMLDTD_select(1); }
};

TEST_F(ElementTable, NamesAreFoundInAnyCase)
{
    const HTTag *table = &HTML_dtd.tags[HTML_TABLE];
    for (const char *name : {"table", "TABLE", "TaBlE"})
        EXPECT_EQ(SGML_findTag(HTML_dtd, name), table) << name;
    // A well-formed but unknown name gives the shared HTML_unknownTag, while text that does not
    // start with a letter gives null, so callers have two failures to tell apart.
    for (const char *name : {"H7", "blah"})
        EXPECT_EQ(SGML_findTag(HTML_dtd, name), &HTML_unknownTag) << name;
    for (const char *name : {"1x", "!DOCTYPE", ""})
        EXPECT_EQ(SGML_findTag(HTML_dtd, name), nullptr) << name;
    EXPECT_EQ(SGML_findTag(HTML_dtd, "object"), &HTML_dtd.tags[HTML_OBJECT]);
    // Every row is found by its own name, the cache notwithstanding.
    for (int i = 0; i < HTML_ELEMENTS; ++i)
        EXPECT_EQ(SGML_findTag(HTML_dtd, HTML_dtd.tags[i].name), &HTML_dtd.tags[i]);
}

TEST_F(ElementTable, TheTwoSetsDifferInContentModelsOnly)
{
    // The rows are copied because the next HTMLDTD_select changes what HTML_dtd.tags shows.
    std::vector<HTTag> strict(HTML_dtd.tags, HTML_dtd.tags + HTML_ALL_ELEMENTS);
    HTMLDTD_select(0);
    int differing = 0;
    for (int i = 0; i < HTML_ALL_ELEMENTS; ++i) {
        const HTTag &a = strict[i], &b = HTML_dtd.tags[i];
        differing += a.contents != b.contents;
        EXPECT_TRUE(a.name == b.name && a.attributes == b.attributes && a.tagclass == b.tagclass &&
                    a.contains == b.contains && a.canclose == b.canclose && a.flags == b.flags)
            << a.name;
    }
    EXPECT_EQ(differing, 36);
    EXPECT_EQ(HTML_dtd.tags[HTML_A].contents, CONTENT_EMPTY);
    HTMLDTD_select(1);
    EXPECT_EQ(HTML_dtd.tags[HTML_A].contents, CONTENT_MIXED);
}

TEST_F(ElementTable, Nesting)
{
    const HTTag *tags = HTML_dtd.tags;
    EXPECT_FALSE(SGML_mayContain(&tags[HTML_P], &tags[HTML_P], true));
    // A P may not hold another P but may close one, so a second P ends the first.
    EXPECT_TRUE(tags[HTML_P].canclose & HTML_SAME_ELEMENT);
    EXPECT_TRUE(SGML_mayContain(&tags[HTML_LI], &tags[HTML_UL], true));
    EXPECT_TRUE(SGML_mayContain(&tags[HTML_LI], nullptr, false));
    EXPECT_EQ(HTMLDTD_attributeNumber(tags[HTML_A], "href"), HTML_A_HREF);
    EXPECT_EQ(HTMLDTD_attributeNumber(tags[HTML_A], "onclick"), -1);
    EXPECT_EQ(HTMLDTD_elementNumber(&tags[HTML_ALT_OBJECT]), HTML_OBJECT);
    EXPECT_EQ(HTMLDTD_elementNumber(&HTML_unknownTag), -1);
}

TEST_F(ElementTable, StartTagEmitters)
{
    std::string log;
    EventLog target(log);
    // Here an empty string still writes HREF=, whereas the typed anchor leaves its empty argument
    // out.
    HTMLDTD_startAnchor(target, "", "");
    HTMLDTD_startTypedAnchor(target, "n", "", "t", -1);
    HTMLDTD_startIsIndex(target, "Find", nullptr);
    EXPECT_EQ(log, "<A HREF=><A NAME=n TYPE=t><ISINDEX PROMPT=Find>");
}

} // namespace
