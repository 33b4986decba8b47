/*
 * Checks the default style sheet, the lookup, adding and removing of styles, and the tab stops.
 * The sheet owns its styles, and the table holds plain pointers to the same objects, indexed by
 * style number. Both are shared by the whole program, and HTML_default_stylesheet resets them at
 * each call, so a test may change them freely as long as the next user calls it again.
 */
#include "library/markup/HTStyle.h"
#include "base/ScopeGuards.h"
#include "base/Trace.h"
#include "library/Settings.h"

#include "tests/unit/ScopedTraceLog.h"

#include <gmock/gmock.h>

namespace {

// Each use resets the shared styles, so changes made through an earlier result are lost at the
// next call.
const HTStyleTable &defaultTable()
{
    const HTStyleTable *table = nullptr;
    HTML_default_stylesheet(table);
    return *table;
}

/// The column to which a tab at `column` moves, or 0 when no stop lies further right.
int nextStop(const HTTabStop *stops, int column)
{
    // The list ends at a stop with position 0 and must be in ascending order, since the first stop
    // beyond the column is returned.
    for (; stops->position; ++stops)
        if (stops->position > column)
            return stops->position;
    return 0;
}

} // namespace

TEST(HTStyle, DefaultSheetHoldsTheCompiledStylesInNumberOrder)
{
    const HTStyleTable *table = nullptr;
    HTStyleSheet *sheet = HTML_default_stylesheet(table);
    EXPECT_STREQ(sheet->name, "default.style");
    // This has to be an ASSERT, because the loop below indexes the styles and would run past the
    // end of a shorter sheet.
    ASSERT_EQ(sheet->styles.size(), 50u);
    for (int number = 0; number < HTML_STYLE_COUNT; ++number) {
        EXPECT_EQ(sheet->styles[number].get(), (*table)[number]);
        EXPECT_EQ((*table)[number]->style_number, number);
    }
    const HTStyle &pre = *(*table)[ST_Preformatted];
    EXPECT_EQ(pre.styleName(), "Preformatted");
    EXPECT_STREQ(pre.builtin_tag, "PRE");
    EXPECT_FALSE(pre.word_wrap || pre.free_format);
    const HTStyle &menu5 = *(*table)[20];
    EXPECT_EQ(menu5.styleName(), "Menu5");
    EXPECT_EQ(std::make_tuple(menu5.first_indent, menu5.left_indent, menu5.right_indent), std::make_tuple(28, 33, 6));
    EXPECT_EQ(menu5.tab_stops, nullptr);
    const HTStyle &address = *(*table)[39];
    EXPECT_EQ(std::make_tuple(address.space_before, address.space_after, address.alignment),
              std::make_tuple(2, 0, HT_LEFT));
    EXPECT_EQ((*table)[ST_HeadingRight]->alignment, HT_RIGHT);
}

TEST(HTStyle, EachCallUndoesChangesToTheSharedStyles)
{
    HTStyle *normal = defaultTable()[ST_Normal];
    normal->alignment = HT_CENTER;
    HTSACopy(normal->name, "Renamed");
    const HTStyleTable *table = nullptr;
    HTStyleSheet *sheet = HTML_default_stylesheet(table);
    // The style is restored in the same object, so pointers held from before the call remain
    // usable.
    EXPECT_EQ((*table)[ST_Normal], normal) << "reset in place";
    EXPECT_EQ(normal->alignment, HT_LEFT);
    EXPECT_EQ(normal->styleName(), "Normal");
    EXPECT_EQ(sheet->styles.size(), 50u);

    // A style added to the sheet is undone too, and so is one taken from it.
    HTStyleSheetAddStyle(sheet, HTStyleNewNamed("Extra"));
    HTML_default_stylesheet(table);
    ASSERT_EQ(sheet->styles.size(), 50u);
    // Removal hands ownership to the caller, so the style outlives its place in the sheet. The
    // next call has to fill the gap at the front, not just append, for the numbers to match again.
    std::unique_ptr<HTStyle> taken = HTStyleSheetRemoveStyle(sheet, sheet->styles.front().get());
    HTML_default_stylesheet(table);
    ASSERT_EQ(sheet->styles.size(), 50u);
    for (int number = 0; number < HTML_STYLE_COUNT; ++number)
        EXPECT_EQ((*table)[number]->style_number, number);
    EXPECT_EQ((*table)[ST_Normal]->styleName(), "Normal");
    EXPECT_EQ(HTStyleNamed(sheet, "Extra"), nullptr);
}

TEST(HTStyle, NoMarginsClearsOnlyTheIndents)
{
    {
        // The inner block ends the override, so the check after it sees the normal indent of 3
        // again.
        ScopedValue margins(setting::no_margins, true);
        for (const HTStyle *style : defaultTable()) {
            EXPECT_EQ(style->first_indent + style->left_indent + style->right_indent, 0) << style->styleName();
        }
        const HTStyle &heading = *defaultTable()[ST_Heading1];
        EXPECT_EQ(std::make_tuple(heading.alignment, heading.space_before, heading.space_after, heading.font_flags),
                  std::make_tuple(HT_CENTER, 1, 1, 2));
    }
    EXPECT_EQ(defaultTable()[ST_Normal]->left_indent, 3) << "read again at the next call";
}

TEST(HTStyle, FindsByExactName)
{
    const HTStyleTable *table = nullptr;
    HTStyleSheet *sheet = HTML_default_stylesheet(table);
    EXPECT_EQ(HTStyleNamed(sheet, "Heading1")->style_number, 41);
    {
        ScopedValue trace(setting::trace, true);
        ScopedTraceLog log(std::tmpfile());
        EXPECT_EQ(HTStyleNamed(sheet, "heading1"), nullptr);
        // The log was just written through the same stream, so it must be rewound before it can be
        // read.
        std::rewind(ZBTraceLog());
        char line[80] = "";
        EXPECT_STREQ(std::fgets(line, sizeof line, ZBTraceLog()), "StyleSheet: No style named `heading1'\n");
        std::fclose(ZBTraceLog());
    }

    HTStyleSheet own;
    // HTStyleSheetAddStyle returns the sheet, which allows the chaining; the new style is the last
    // entry. A style made by name alone has number -1, outside the table's range.
    HTStyle *named = HTStyleSheetAddStyle(&own, HTStyleNewNamed("Mine"))->styles.back().get();
    EXPECT_EQ(named->style_number, -1);
    EXPECT_EQ(HTStyleNamed(&own, "Mine"), named);
}

TEST(HTStyle, RemovingUnlinksOnlyAMember)
{
    HTStyleSheet sheet;
    HTStyleSheetAddStyle(&sheet, HTStyleNewNamed("first"));
    HTStyleSheetAddStyle(&sheet, HTStyleNewNamed("second"));
    auto stranger = HTStyleNewNamed("stranger");
    // A style that is not in the sheet gives null and stays owned by its holder.
    EXPECT_EQ(HTStyleSheetRemoveStyle(&sheet, stranger.get()), nullptr);
    EXPECT_EQ(sheet.styles.size(), 2u);
    std::unique_ptr<HTStyle> first = HTStyleSheetRemoveStyle(&sheet, sheet.styles.front().get());
    ASSERT_TRUE(first);
    EXPECT_EQ(first->styleName(), "first");
    EXPECT_EQ(sheet.styles.front()->styleName(), "second");
}

TEST(HTStyle, TabStopsEveryEightColumnsTo176)
{
    // A stop must lie strictly to the right: column 10 moves to 16, and 175 to 176, but at 176 the
    // list is exhausted and the helper gives 0.
    EXPECT_EQ(nextStop(HTStyle_tabsEvery8, 10), 16);
    EXPECT_EQ(nextStop(HTStyle_tabsEvery8, 175), 176);
    EXPECT_EQ(nextStop(HTStyle_tabsEvery8, 176), 0);
    const HTStyle &unstyled = *HTStyle_unstyled();
    EXPECT_EQ(unstyled.styleName(), "(Unstyled)");
    EXPECT_FALSE(unstyled.word_wrap || unstyled.free_format || unstyled.tab_stops);
}
