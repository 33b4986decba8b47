// Style names and sheets: slots, the lines of a sheet, colours on a small terminal, and what a reload keeps.
#include "application/terminal/Styles.h"
#include "application/terminal/Curses.h"
#include "base/BuildConfig.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace {

// Gives a test its own directory for sheets, a terminal without colours and a cleared style table.
// Styles and colour counts are global, so both are reset afterwards as well.
class Sheet : public testing::Test {
protected:
    std::string dir;

    void SetUp() override
    {
        // mkdtemp fills in the X's in place, so a string literal would not do.
        char pattern[] = "/tmp/zbstyleXXXXXX";
        dir = mkdtemp(pattern);
        ZBAssumeColors(0, 0);
        ZBResetStyles();
    }
    void TearDown() override
    {
        ZBResetStyles();
        ZBAssumeColors(0, 0);
        std::filesystem::remove_all(dir);
    }
    std::string write(const std::string &name, const std::string &lines)
    {
        std::string path = dir + "/" + name;
        std::ofstream(path) << lines;
        return path;
    }
    // Hashing a name yields its slot number, which ZBStyleSlotAt turns into the slot.
    const ZBStyleSlot &slot(std::string_view name) { return *ZBStyleSlotAt(ZBStyleHash(name)); }
    // Reads the sheet first and then runs the built-in initialisation, which leaves a style the
    // sheet has set as it was read. A failed ASSERT leaves only this helper, not the calling test.
    void load(const std::string &lines)
    {
        ASSERT_EQ(ZBReadStyleFile(write("sheet.zss", lines)), 0);
        initialise_default_stylesheet();
    }
};

TEST_F(Sheet, NamesIgnoreCaseAndKeepTheirSlotsAcrossReloads)
{
    EXPECT_EQ(ZBStyleHash("EM"), ZBStyleHash("em"));
    EXPECT_NE(ZBStyleHash("em"), ZBStyleHash("strong"));
    // The three parts are hashed as one joined name, "p.intro", again without regard to case.
    EXPECT_EQ(ZBStyleHash3("p", ".", "intro"), ZBStyleHash("P.Intro"));
    int intro = ZBStyleHash("p.intro");
    int em = ZBStyleHash("em");
    load("p.intro:bold\nem:underline\n");
    ZBResetStyles();
    ZBFreeCellStyles();
    load("em:bold\n");
    // Slot numbers survive a reset although the contents do not, so a number taken earlier stays
    // usable: "p.intro" keeps its slot but is no longer set.
    EXPECT_EQ(ZBStyleHash("p.intro"), intro);
    EXPECT_EQ(ZBStyleHash("em"), em);
    EXPECT_FALSE(slot("p.intro").set);
    EXPECT_EQ(slot("em").mono_attr, ZB_A_BOLD);
}

TEST_F(Sheet, LinesOfASheet)
{
    std::string inner = write("inner.zss", "strong:reverse\n");
    load("# comment\n\n  EM : Underline  \nem:bold\ninclude:" + inner +
         "\nDEFAULT:normal:red:blue\n"
         "default:normal:green:black\n");
    // The earlier of two lines for one object stays in effect.
    EXPECT_EQ(slot("em").mono_attr, ZB_A_UNDERLINE);
    // The line for "em" names no colours, and -1 marks a slot without a colour attribute.
    EXPECT_EQ(slot("em").colour_attr, -1);
    EXPECT_EQ(slot("strong").mono_attr, ZB_A_REVERSE);
    // Only the first "default:" line sets the default colours.
    EXPECT_EQ(ZBDefaultForeground(), 1);
    // Red is colour 1 and blue is colour 4 in the usual terminal order.
    EXPECT_EQ(ZBDefaultBackground(), 4);
}

TEST_F(Sheet, IncludesThatLoopStop)
{
    std::string path = dir + "/loop.zss";
    // The sheet includes itself, so reading has to stop by itself, still report success and keep
    // the lines already read.
    write("loop.zss", "em:bold\ninclude:" + path + "\n");
    EXPECT_EQ(ZBReadStyleFile(path), 0);
    initialise_default_stylesheet();
    EXPECT_EQ(slot("em").mono_attr, ZB_A_BOLD);
}

TEST_F(Sheet, BrightColoursOnEightColourTerminal)
{
    ZBAssumeColors(8, 64);
    load("em:bold:brightblue:white\n");
    const ZBStyleSlot &em = slot("em");
    EXPECT_EQ(em.mono_attr, ZB_A_BOLD);
    // This has to hold before the bit test below, because -1 has all its bits set and would pass
    // it.
    ASSERT_GE(em.colour_attr, 0);
    // Eight colours have no bright blue of their own, so it is drawn as blue with the bold
    // attribute.
    EXPECT_TRUE(em.colour_attr & ZB_A_BOLD);
    EXPECT_NE(ZBPairOfAttr(em.colour_attr), 0);
    // The same colours share one pair.
    load("em:bold:brightblue:white\nb:bold:bold+blue:lightgray\n");
    // "brightblue" equals "bold+blue" and "white" equals "lightgray" here, so the two lines need a
    // single pair.
    EXPECT_EQ(ZBPairOfAttr(slot("em").colour_attr), ZBPairOfAttr(slot("b").colour_attr));
}

TEST_F(Sheet, LineWithoutColonEndsTheProgram)
{
    // parse_style ends the process, so the check runs it in a child process and matches the exit
    // code and the error text.
    EXPECT_EXIT(parse_style("em"), testing::ExitedWithCode(1), "Syntax Error parsing style");
}

TEST_F(Sheet, BuiltInSetAndFallbacks)
{
    initialise_default_stylesheet();
    EXPECT_EQ(slot("a").mono_attr, ZB_A_BOLD);
    // Without a sheet the emphasis elements, b and blink among them, are underlined; u is underlined and bold.
    for (std::string_view name : {"b", "blink", "em", "strong", "del"})
        EXPECT_EQ(slot(name).mono_attr, ZB_A_UNDERLINE) << name;
    EXPECT_EQ(slot("u").mono_attr, ZB_A_UNDERLINE | ZB_A_BOLD);
    EXPECT_EQ(slot("alink").mono_attr, ZB_A_BOLD | ZB_A_REVERSE | ZB_A_UNDERLINE);
    EXPECT_TRUE(slot("span.htmlsrc_tag").set);
    EXPECT_TRUE(slot("strong").set);
    // Styles that have no definition of their own for the active field and menu entry fall back to
    // the current link's style.
    EXPECT_EQ(ZBStyles().edit_active, ZBStyles().alink);
    EXPECT_EQ(ZBStyles().menu_active, ZBStyles().alink);
}

TEST_F(Sheet, TheOptionsFormChoosesASheetOrNone)
{
    std::string path = write("chosen.zss", "em:reverse\n");
    ZBChooseStyleSheet(path);
    // Choosing a sheet is followed by this call, which brings the styles in line with the choice.
    update_color_style();
    EXPECT_TRUE(ZBUseColorStyles());
    EXPECT_EQ(ZBStyleFile(), path);
    EXPECT_EQ(slot("em").mono_attr, ZB_A_REVERSE);
    // Without a sheet the built-in set is drawn, and the sheet stays named for a later choice.
    ZBChooseStyleSheet(std::nullopt);
    update_color_style();
    EXPECT_FALSE(ZBUseColorStyles());
    EXPECT_EQ(ZBStyleFile(), path);
    EXPECT_EQ(slot("em").mono_attr, ZB_A_UNDERLINE);
    ZBChooseStyleSheet(path);
}

TEST(StyleStack, OverflowDropsTheLastSavedAndUnsetStylesDoNotPop)
{
    ZBResetStyleStack();
    initialise_default_stylesheet();
    int em = ZBStyleHash("em");
    // 129 saves are more than the stack holds, so the depth must stop at its maximum.
    for (int i = 0; i < 129; ++i)
        ZBSetWindowStyle(em, ZBSTACK_ON);
    EXPECT_EQ(ZBStyleStackDepth(), ZB_STYLE_STACK_MAX);
    // A style that was never defined must not pop, or it would remove an entry saved by another
    // style.
    ZBSetWindowStyle(ZBStyleHash("no.such.style"), ZBSTACK_OFF);
    EXPECT_EQ(ZBStyleStackDepth(), ZB_STYLE_STACK_MAX);
    ZBSetWindowStyle(em, ZBSTACK_OFF);
    EXPECT_EQ(ZBStyleStackDepth(), ZB_STYLE_STACK_MAX - 1);
    ZBResetStyleStack();
}

TEST(CellCache, RecordsInsideAndIgnoresOutside)
{
    ZBClearStyleCache();
    ZBSetCellStyle(2, 5, 42);
    EXPECT_EQ(ZBGetCellStyle(2, 5), 42);
    EXPECT_TRUE(ZBStyleCellValid(0, 0));
    EXPECT_FALSE(ZBStyleCellValid(-1, 0));
    ZBSetCellStyle(10000, 10000, 7);
    // The write outside the cache was dropped, and reading there gives 0, the same as a cleared
    // cell.
    EXPECT_EQ(ZBGetCellStyle(10000, 10000), 0);
    ZBClearStyleCache();
    EXPECT_EQ(ZBGetCellStyle(2, 5), 0);
}

} // namespace

namespace {

TEST(ClassPath, EndingAnElementCutsThePathAtItsLastOpening)
{
    std::string path = ";body;div.note;p.intro;em";
    // Matching ignores case and finds the last ";em". The path is cut there, and the hash belongs
    // to the removed piece.
    EXPECT_EQ(ZBTrimClassPathHash("EM", path), ZBStyleHash("em"));
    EXPECT_EQ(path, ";body;div.note;p.intro");
    // The element name matches a piece that also carries a class, and the class stays part of the
    // hashed name.
    EXPECT_EQ(ZBFastTrimClassPath("P", path), ZBStyleHash("p.intro"));
    EXPECT_EQ(path, ";body;div.note");
    // No open "table" exists, so the path stays whole and its complete text is hashed.
    EXPECT_EQ(ZBFastTrimClassPath("table", path), ZBStyleHash(";body;div.note"));
    EXPECT_EQ(path, ";body;div.note");
    std::string empty;
    // With an empty path, the hash comes from the element name alone.
    EXPECT_EQ(ZBTrimClassPathHash("b", empty), ZBStyleHash("b"));
}

} // namespace

namespace {

TEST(ShippedSheets, EachColoursWhatTheProgramDraws)
{
    ZBAssumeColors(8, 64);
    for (const char *name :
         {"zorbel.zss", "blue-background.zss", "bright-blue.zss", "midnight.zss", "mild-colors.zss", "opaque.zss"}) {
        // Clears what the previous sheet set; otherwise its styles could hide a gap in the next
        // one.
        ZBResetStyles();
        // The sheets are read from the configured directory, so they must be present there for
        // this test to pass.
        std::string path = std::string(ZBConfigDirectory) + "/" + name;
        ASSERT_EQ(ZBReadStyleFile(path), 0) << path;
        initialise_default_stylesheet();
        for (const char *style : {"normal", "a", "alink", "status", "alert", "title", "whereis", "em", "strong", "h1",
                                  "edit.active", "edit.prompt", "menu.bg", "menu.active", "scroll.bar",
                                  "span.htmlsrc_tag", "span.htmlsrc_comment", "span.htmlsrc_badseq"}) {
            const ZBStyleSlot *slot = ZBStyleSlotAt(ZBStyleHash(style));
            ASSERT_NE(slot, nullptr);
            EXPECT_TRUE(slot->set) << name << " " << style;
        }
        // The current link stands out from the other links, in colour and without.
        const ZBStyleSlot *a = ZBStyleSlotAt(ZBStyleHash("a"));
        const ZBStyleSlot *alink = ZBStyleSlotAt(ZBStyleHash("alink"));
        EXPECT_NE(a->colour_attr, alink->colour_attr) << name;
        EXPECT_NE(a->mono_attr, alink->mono_attr) << name;
    }
    // Restores the state without styles and colours, since this test has no fixture to do it.
    ZBResetStyles();
    ZBAssumeColors(0, 0);
}

} // namespace
