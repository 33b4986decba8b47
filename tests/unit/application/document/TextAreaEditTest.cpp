// Text areas changed after loading: new lines, the document below them moved and renumbered, and edited files.
#include "application/document/GridText.h"
#include "application/document/Settings.h"
#include "tests/unit/application/html/Render.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// Each lookup walks ZBCurrentText() afresh, so a test calls it again after an edit to see the
// fields that the edit added.
class TextArea : public Render {
protected:
    void TearDown() override
    {
        // Settings are globals that outlive a test. Resetting them here covers a test that an
        // ASSERT ends early, which would otherwise pass its label or trimming mode on to the next
        // one.
        setting::keypad_mode = 0;
        setting::trim_input_fields = false;
        Render::TearDown();
    }
    // Gives one field per line of the area, in store order. The id is needed because two areas may
    // share a name; an area that is not found gives an empty vector, so indexing [0] needs a
    // match.
    static std::vector<FormField *> lines(std::string_view name, int textarea = 1)
    {
        std::vector<FormField *> out;
        for (FormField &f : ZBCurrentText()->field_store)
            if (f.type == F_TEXTAREA_TYPE && f.name.view() == name && f.textarea_id == textarea)
                out.push_back(&f);
        return out;
    }
    // Anchors without a field, such as plain links, are skipped before the name is read. The first
    // match wins and no match gives null.
    static TextAnchor *anchorNamed(std::string_view name)
    {
        for (TextAnchor *a = ZBCurrentText()->first_anchor; a; a = a->next)
            if (a->field() && a->field()->name.view() == name)
                return a;
        return nullptr;
    }
    static std::vector<std::string> values(const std::vector<FormField *> &fields)
    {
        std::vector<std::string> out;
        out.reserve(fields.size());
        for (const FormField *f : fields)
            out.emplace_back(f->value.view());
        return out;
    }
};

TEST_F(TextArea, GrowingMovesAndRenumbersWhatFollows)
{
    setting::keypad_mode = 2;
    load({"<form action=/q><textarea name=t rows=3>a\nb\nc</textarea><br><input name=after value=x></form>"});
    // The pointer is kept across the edit: the checks below need this same anchor to be moved and
    // renumbered in place, not replaced.
    TextAnchor *after = anchorNamed("after");
    int line = after->line_num, number = after->number;
    std::string label = "[" + std::to_string(number) + "]";
    ASSERT_NE(ZBCurrentText()->lines[line]->text().find(label), std::string_view::npos);

    // Five values for three lines add two, and the result is that growth. Each added line takes
    // both a screen line and a link number, so the input below shifts by 2 in both.
    EXPECT_EQ(HText_setTextAreaLines(ZBCurrentText(), lines("t")[0], {"1", "2", "3", "4", "5"}), 2);
    EXPECT_EQ(values(lines("t")), (std::vector<std::string>{"1", "2", "3", "4", "5"}));
    EXPECT_EQ(after->line_num, line + 2);
    EXPECT_EQ(after->number, number + 2);
    std::string new_label = "[" + std::to_string(number + 2) + "]";
    EXPECT_NE(ZBCurrentText()->lines[after->line_num]->text().find(new_label), std::string_view::npos);
    EXPECT_EQ(ZBCurrentText()->last_anchor_number, number + 2);
    EXPECT_TRUE(ZBCurrentText()->stale);

    // Fewer lines leave the others empty.
    EXPECT_EQ(HText_setTextAreaLines(ZBCurrentText(), lines("t")[0], {"only"}), 0);
    EXPECT_EQ(values(lines("t")), (std::vector<std::string>{"only", "", "", "", ""}));
}

TEST_F(TextArea, GrowingByOneRenumbersEachLabelOfALineOnce)
{
    // Two links on one line: "[n]" becomes "[n+1]", which the next link's label must not be taken for.
    setting::keypad_mode = 2;
    load({"<form action=/q><textarea name=t rows=1>a</textarea></form><p><a href=/x>x</a> <a href=/y>y</a>"});
    TextAnchor *x = ZBCurrentText()->last_anchor;
    // Ends on the next-to-last anchor, which is the first of the two links, since they are the
    // last anchors of the page.
    for (TextAnchor *a = ZBCurrentText()->first_anchor; a; a = a->next)
        if (a->next == ZBCurrentText()->last_anchor)
            x = a;
    int first = x->number;
    EXPECT_EQ(HText_ExpandTextarea(lines("t")[0], 1), 1);
    // The area's one line is number 1, so "[2]x [3]y" must become "[3]x [4]y". A search for the
    // old "[3]" from the start of the line would hit the label just written for x and turn it into
    // "[4]x".
    std::string expected = "[" + std::to_string(first + 1) + "]x [" + std::to_string(first + 2) + "]y";
    EXPECT_NE(ZBCurrentText()->lines[x->line_num]->text().find(expected), std::string_view::npos)
        << ZBCurrentText()->lines[x->line_num]->text();
}

TEST_F(TextArea, ALabelThatGrowsAnotherDigitKeepsItsLine)
{
    // "[9]" becomes "[10]": the line needs more room than it had, and the page must show the longer one.
    setting::keypad_mode = 2;
    std::string links;
    // The area takes number 1, so these eight links are 2 to 9 and only the last one gains a
    // digit.
    for (int i = 2; i <= 9; ++i)
        links += "<a href=/l" + std::to_string(i) + ">l" + std::to_string(i) + "</a> ";
    load({"<form action=/q><textarea name=t rows=1>a</textarea></form><p>" + links + "<p>after"});
    TextAnchor *last = ZBCurrentText()->last_anchor;
    ASSERT_EQ(last->number, 9);
    int line = last->line_num;
    std::string before(ZBCurrentText()->lines[line]->text());
    // Makes the line about to grow the top of the page, to check that top_line still points at the
    // document's line afterwards.
    ZBCurrentText()->top_line = ZBCurrentText()->lines[line];
    EXPECT_EQ(HText_ExpandTextarea(lines("t")[0], 1), 1);
    EXPECT_EQ(last->line_num, line + 1);
    std::string grown(ZBCurrentText()->lines[last->line_num]->text());
    EXPECT_NE(grown.find("[9]l8 [10]l9"), std::string::npos) << grown;
    // Labels 2 to 8 become 3 to 9 at the same width; "[9]" to "[10]" adds the single character.
    EXPECT_EQ(grown.size(), before.size() + 1);
    EXPECT_EQ(ZBCurrentText()->top_line, ZBCurrentText()->lines[last->line_num]);
    EXPECT_EQ(ZBCurrentText()->lines[last->line_num + 2]->text(), "after");
}

TEST_F(TextArea, TwoAreasOfOneNameStayApart)
{
    load({"<form action=/q><textarea name=t rows=2>a\nb</textarea><textarea name=t rows=2>c\nd</textarea></form>"});
    EXPECT_EQ(HText_ExpandTextarea(lines("t", 1)[0], 2), 2);
    EXPECT_EQ(values(lines("t", 1)), (std::vector<std::string>{"a", "b", "", ""}));
    EXPECT_EQ(values(lines("t", 2)), (std::vector<std::string>{"c", "d"}));
    // Growing by zero is accepted and adds nothing: the four lines from the first call remain.
    EXPECT_EQ(HText_ExpandTextarea(lines("t", 1)[0], 0), 0);
    EXPECT_EQ(lines("t", 1).size(), 4u);
}

TEST_F(TextArea, LockedAreasNeverChange)
{
    // Both areas have two rows and one line of text, so the second field of each is empty. The
    // area u is the second of the form and therefore has id 2.
    load({"<form action=/q><textarea name=t rows=2 readonly>a</textarea>"
          "<textarea name=u rows=2 disabled>b</textarea></form>"});
    EXPECT_EQ(HText_ExpandTextarea(lines("t")[0], 3), 0);
    EXPECT_EQ(HText_setTextAreaLines(ZBCurrentText(), lines("u", 2)[0], {"x", "y", "z"}), 0);
    EXPECT_EQ(values(lines("t")), (std::vector<std::string>{"a", ""}));
    EXPECT_EQ(values(lines("u", 2)), (std::vector<std::string>{"b", ""}));
}

TEST_F(TextArea, EditedFiles)
{
    // The process id keeps test runs at the same time from sharing one file.
    std::string path = (std::filesystem::temp_directory_path() / ("edited" + std::to_string(getpid()))).string();
    // The unnamed stream is closed at the end of the statement, so the text is in the file before
    // it is read.
    std::ofstream(path) << "one\ntwo  \r\n\n";
    // The line ends at the end, "\r\n\n", are dropped, while the two blanks before them stay until
    // trim_input_fields is set.
    EXPECT_EQ(HText_readEditedFile(path), "one\ntwo  ");
    setting::trim_input_fields = true;
    EXPECT_EQ(HText_readEditedFile(path), "one\ntwo");
    std::ofstream(path, std::ios::trunc).flush();
    // An empty file is a valid edit and gives an empty string, distinct from the nullopt of a file
    // that cannot be read.
    EXPECT_EQ(HText_readEditedFile(path), "");
    std::filesystem::remove(path);
    // A file that cannot be read leaves the field as it was.
    EXPECT_EQ(HText_readEditedFile(path), std::nullopt);
}

TEST_F(TextArea, Wrapping)
{
    // Twelve characters exceed the limit of 10, but a word without a blank offers no place to
    // break, so no wrap is asked for.
    EXPECT_FALSE(HText_textAreaNeedsWrap({"short", "abcdefghijkl"}, 10));
    EXPECT_TRUE(HText_textAreaNeedsWrap({"abcd efghijkl"}, 10));
    // "abcd efgh" has 9 characters and " ijkl" would make it 14, so that word moves on. It joins
    // the following line, as "ijkl next" fits with 9.
    EXPECT_EQ(HText_wrapTextAreaLines({"abcd efgh ijkl", "next"}, 10),
              (std::vector<std::string>{"abcd efgh", "ijkl next"}));
    EXPECT_EQ(HText_wrapTextAreaLines({"abcd efgh ijkl"}, 10), (std::vector<std::string>{"abcd efgh", "ijkl"}));
}

} // namespace
