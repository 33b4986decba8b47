#include "application/html/PrettySource.h"

#include "library/markup/HTMLDTD.h"
#include "library/markup/HTMLSourceMarks.h"

#include <gtest/gtest.h>

namespace {

class Tagspecs : public testing::Test {
protected:
    void SetUp() override { HTMLDTD_select(1); }
    void TearDown() override { HTMLSRC_free_caches(); }
};

TEST_F(Tagspecs, ListsAreBuiltInOrder)
{
    HTMLSRC_init_caches(false);
    ASSERT_EQ(HTMLSRC_startList[HTL_tag].size(), 1u);
    EXPECT_EQ(HTMLSRC_startList[HTL_tag][0].element, HTML_SPAN);
    EXPECT_EQ(HTMLSRC_startList[HTL_tag][0].class_name, "htmlsrc_tag");
    EXPECT_TRUE(HTMLSRC_startList[HTL_tag][0].is_start);
    ASSERT_EQ(HTMLSRC_endList[HTL_tag].size(), 1u);
    EXPECT_FALSE(HTMLSRC_endList[HTL_tag][0].is_start);

    EXPECT_TRUE(HTMLSRC_parse_tagspec("b.x i", HTL_comm, false, true));
    EXPECT_TRUE(HTMLSRC_parse_tagspec("!i !b", HTL_comm, false, false));
    ASSERT_EQ(HTMLSRC_startList[HTL_comm].size(), 2u);
    EXPECT_EQ(HTMLSRC_startList[HTL_comm][0].element, HTML_B);
    EXPECT_EQ(HTMLSRC_startList[HTL_comm][1].element, HTML_I);
    EXPECT_EQ(HTMLSRC_endList[HTL_comm][1].element, HTML_B);
}

TEST_F(Tagspecs, BadItemsFailValidation)
{
    for (const char *bad : {"!span.x", "5b", "span.", "blah", "!!b", "b,i"})
        EXPECT_FALSE(HTMLSRC_parse_tagspec(bad, HTL_tag, true, true)) << bad;
    EXPECT_TRUE(HTMLSRC_parse_tagspec("  b.  x   ", HTL_tag, true, true));
    EXPECT_TRUE(HTMLSRC_parse_tagspec("", HTL_tag, true, true));
}

TEST_F(Tagspecs, ConfiguredValues)
{
    EXPECT_TRUE(HTMLSRC_configure("comm:b:!b"));
    EXPECT_EQ(HTMLSRC_tagspecs[HTL_comm], "b:!b");
    EXPECT_FALSE(HTMLSRC_configure("comm:blah"));
    EXPECT_FALSE(HTMLSRC_configure("nosuch:b"));
    EXPECT_EQ(HTMLSRC_tagspecs[HTL_comm], "b:!b");
    HTMLSRC_init_caches(false);
    EXPECT_EQ(HTMLSRC_tagspecs[HTL_attrib], "span.htmlsrc_attrib:!span");
    EXPECT_EQ(HTMLSRC_tagspecs[HTL_comm], "b:!b");
}

TEST_F(Tagspecs, ReloadsKeepWhatWasConfigured)
{
    HTSACopy(HTMLSRC_tagspecs[HTL_badseq], "b");
    std::string many;
    for (int i = 0; i < 750; ++i)
        many += "b ";
    HTSACopy(HTMLSRC_tagspecs[HTL_entity], many);
    HTMLSRC_init_caches(false);
    EXPECT_TRUE(HTMLSRC_endList[HTL_badseq].empty());
    EXPECT_EQ(HTMLSRC_tagspecs[HTL_entity].view().size(), 999u);
    HTMLSRC_reload_caches();
    ASSERT_EQ(HTMLSRC_startList[HTL_badseq].size(), 1u);
    EXPECT_EQ(HTMLSRC_startList[HTL_badseq][0].element, HTML_B);
    EXPECT_EQ(HTMLSRC_startList[HTL_tag].size(), 1u);
}

} // namespace
