/*
 * Checks how tag specs such as "b.x i" become the lists of start and end marks held for a kind of
 * source token. A spec gets there by a direct parse, or by being configured and then built when
 * the caches are initialised or reloaded. The lists outlive the call that fills them, so the
 * fixture frees the caches after each test.
 */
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
    ASSERT_EQ(HTMLSRC_marks(HTL_tag, true).size(), 1u);
    EXPECT_EQ(HTMLSRC_marks(HTL_tag, true)[0].element, HTML_SPAN);
    EXPECT_EQ(HTMLSRC_marks(HTL_tag, true)[0].class_name, "htmlsrc_tag");
    EXPECT_TRUE(HTMLSRC_marks(HTL_tag, true)[0].is_start);
    ASSERT_EQ(HTMLSRC_marks(HTL_tag, false).size(), 1u);
    EXPECT_FALSE(HTMLSRC_marks(HTL_tag, false)[0].is_start);

    EXPECT_TRUE(HTMLSRC_parse_tagspec("b.x i", HTL_comm, false, true));
    // The lists keep the written order, so an end spec names its marks in reverse: b then i open,
    // i then b close.
    EXPECT_TRUE(HTMLSRC_parse_tagspec("!i !b", HTL_comm, false, false));
    ASSERT_EQ(HTMLSRC_marks(HTL_comm, true).size(), 2u);
    EXPECT_EQ(HTMLSRC_marks(HTL_comm, true)[0].element, HTML_B);
    EXPECT_EQ(HTMLSRC_marks(HTL_comm, true)[1].element, HTML_I);
    EXPECT_EQ(HTMLSRC_marks(HTL_comm, false)[1].element, HTML_B);
}

TEST_F(Tagspecs, BadItemsFailValidation)
{
    // A dot needs a class after it, an end mark takes none, and a comma does not part items.
    for (const char *bad : {"!span.x", "5b", "span.", "blah", "!!b", "b,i"})
        EXPECT_FALSE(HTMLSRC_parse_tagspec(bad, HTL_tag, true, true)) << bad;
    EXPECT_TRUE(HTMLSRC_parse_tagspec("  b.  x   ", HTL_tag, true, true));
    EXPECT_TRUE(HTMLSRC_parse_tagspec("", HTL_tag, true, true));
}

TEST_F(Tagspecs, ConfiguredValues)
{
    EXPECT_TRUE(HTMLSRC_configure("comm:b:!b"));
    EXPECT_EQ(HTMLSRC_configuredTagspec(HTL_comm), "b:!b");
    EXPECT_FALSE(HTMLSRC_configure("comm:blah"));
    EXPECT_FALSE(HTMLSRC_configure("nosuch:b"));
    EXPECT_EQ(HTMLSRC_configuredTagspec(HTL_comm), "b:!b");
    HTMLSRC_init_caches(false);
    // Initialising fills in a default where nothing was configured and leaves the configured comm
    // value alone.
    EXPECT_EQ(HTMLSRC_configuredTagspec(HTL_attrib), "span.htmlsrc_attrib:!span");
    EXPECT_EQ(HTMLSRC_configuredTagspec(HTL_comm), "b:!b");
}

TEST_F(Tagspecs, ReloadsKeepWhatWasConfigured)
{
    HTMLSRC_setTagspec(HTL_badseq, "b");
    std::string many;
    for (int i = 0; i < 750; ++i)
        many += "b ";
    HTMLSRC_setTagspec(HTL_entity, many);
    HTMLSRC_init_caches(false);
    EXPECT_TRUE(HTMLSRC_marks(HTL_badseq, false).empty());
    // 750 times two characters is 1500, of which 999 are kept.
    EXPECT_EQ(HTMLSRC_configuredTagspec(HTL_entity).view().size(), 999u);
    HTMLSRC_reload_caches();
    // Still one mark after the second build: a reload replaces the lists and does not add to them.
    ASSERT_EQ(HTMLSRC_marks(HTL_badseq, true).size(), 1u);
    EXPECT_EQ(HTMLSRC_marks(HTL_badseq, true)[0].element, HTML_B);
    EXPECT_EQ(HTMLSRC_marks(HTL_tag, true).size(), 1u);
}

} // namespace
