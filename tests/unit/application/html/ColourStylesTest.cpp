// The colour styles that the HTML stream marks in the lines it builds: an element's own style, its class's when that
// is configured, an input's type, a classed LINK's, and none at all in a dump.
#include "Render.h"

#include "application/html/HTMLHandler.h"
#include "application/terminal/Curses.h"
#include "application/terminal/Styles.h"
#include "library/Settings.h"

#include <algorithm>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

class ColourStyles : public Render {
protected:
    // A name of this process's own: other test programs may run at the same time.
    std::filesystem::path sheet =
        std::filesystem::temp_directory_path() / ("zbcolourstyles-" + std::to_string(getpid()) + ".zss");

    void SetUp() override
    {
        Render::SetUp();
        ZBAssumeColors(0, 0);
        std::ofstream(sheet) << "em:underline\np.intro:bold\ninput.type.submit:reverse\nlink.nav.next:bold\n";
        ASSERT_EQ(ZBReadStyleFile(sheet.string()), 0);
        initialise_default_stylesheet();
    }
    void TearDown() override
    {
        ZBResetStyles();
        std::filesystem::remove(sheet);
        setting::ZBDumpMode = false;
        Render::TearDown();
    }

    /// Every style change of the document, in order: slot and whether it starts.
    static std::vector<std::pair<int, bool>> changes()
    {
        std::vector<std::pair<int, bool>> found;
        for (HTLine *line : ZBCurrentText()->lines)
            for (int i = 0; i < line->numstyles; ++i)
                found.emplace_back(line->styles()[i].style, line->styles()[i].start);
        return found;
    }
    static bool has(const std::vector<std::pair<int, bool>> &list, int slot, bool start)
    {
        return std::find(list.begin(), list.end(), std::make_pair(slot, start)) != list.end();
    }
};

TEST_F(ColourStyles, ElementsClassesAndInputTypesTakeTheirOwnSlots)
{
    load({"<h1>Head</h1><p class=Intro>one <em>two</em> <span class=unknown>three</span> <b class=x>four</b>"
          "<form><input type=submit value=Go><input name=q></form>"});
    auto list = changes();
    // Elements start and end their own style, configured or not: a later sheet may colour them.
    for (const char *name : {"h1", "em", "span", "b"}) {
        EXPECT_TRUE(has(list, ZBStyleHash(name), true)) << name;
        EXPECT_TRUE(has(list, ZBStyleHash(name), false)) << name;
    }
    // A configured class wins over the element; an unconfigured one leaves the element's style.
    EXPECT_TRUE(has(list, ZBStyleHash("p.intro"), true));
    EXPECT_FALSE(has(list, ZBStyleHash("p"), true));
    EXPECT_FALSE(has(list, ZBStyleHash("span.unknown"), true));
    // An input's type may have a style of its own.
    EXPECT_TRUE(has(list, ZBStyleHash("input.type.submit"), true));
    EXPECT_TRUE(has(list, ZBStyleHash("input"), true));
    // Each start has its end.
    for (auto [slot, start] : list)
        EXPECT_EQ(std::count(list.begin(), list.end(), std::make_pair(slot, true)),
                  std::count(list.begin(), list.end(), std::make_pair(slot, false)))
            << ZBStyleSlotAt(slot)->name;
}

TEST_F(ColourStyles, AClassedLinkRelationIsDrawnInItsOwnStyle)
{
    load({"<head><link rel=next class=Nav href=n.html></head><p>text"});
    auto list = changes();
    int link = ZBStyleHash("link.nav.next");
    EXPECT_TRUE(has(list, link, true));
    EXPECT_TRUE(has(list, link, false));
}

TEST_F(ColourStyles, ADumpMarksNoStyle)
{
    setting::ZBDumpMode = true;
    load({"<h1>Head</h1><p class=intro>one <em>two</em><head><link rel=next class=nav href=n.html>"});
    EXPECT_TRUE(changes().empty());
}

} // namespace
