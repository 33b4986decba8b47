// The HTML stream between the tokenizer and the text model: what pages look like once laid out.
#include "Render.h"

#include "application/Settings.h"
#include "application/features/messages/MessageRing.h"
#include "application/html/HTMLHandler.h"
#include "library/markup/ReadingSwitches.h"
#include "library/markup/Settings.h"

#include <algorithm>
#include <cstring>
#include <gmock/gmock.h>
#include <vector>

using namespace std::literals;
using testing::HasSubstr;
using testing::Not;

namespace {

/// The dump without the blank lines and the indents, one line of text per line.
std::string squeezed(const std::string &dump)
{
    // An example: "   a b\n\n     c" comes out as "a b\nc\n". Blanks at the end of a line are
    // kept, so a test that compares whole strings still notices them.
    std::string out;
    size_t start = 0;
    while (start < dump.size()) {
        size_t end = dump.find('\n', start);
        // A last line without a line end runs to the end of the dump. It still gets a line end in
        // the result, so expected texts can end with "\n" whatever the dump does.
        if (end == std::string::npos)
            end = dump.size();
        std::string_view line(dump.data() + start, end - start);
        // A line of nothing but spaces gives npos and is dropped. Tabs do not count as indent and
        // stay in the result.
        size_t first = line.find_first_not_of(' ');
        if (first != std::string_view::npos) {
            out.append(line.substr(first));
            out += '\n';
        }
        // When the last line had no line end, this puts start one past the size, which is enough
        // to end the loop.
        start = end + 1;
    }
    return out;
}

} // namespace

// One row of the table below: the HTML source and the text that squeezed() must leave of its dump.
struct TextCase {
    const char *html;
    const char *text;
};

class Words : public Render, public testing::WithParamInterface<TextCase> {};

// A line end in the source separates the words around it, whatever tags stand between them and however it is
// spelt; white space collapses; a document's leading blanks are dropped.
TEST_P(Words, LaidOut) { EXPECT_EQ(squeezed(render(GetParam().html)), GetParam().text); }

// Some rows differ by one detail. START=0 with TYPE=A begins at "A.", as letters have no zero,
// while the plain numbered list does begin at "0.". CONTINUE in an inner OL counts on from the
// outer list, so its first item is "2.". VALUE=10 renumbers that item and the ones after it.
// Quotes inside quotes change from double to single marks, and list ends with no open list are
// ignored.
INSTANTIATE_TEST_SUITE_P(
    Render, Words,
    testing::Values(
        TextCase{"a\r\nb", "a b\n"}, TextCase{"a\rb", "a b\n"}, TextCase{"a\nb", "a b\n"},
        TextCase{"  \n\n  lead", "lead\n"}, TextCase{"x<em>y</em>\nz", "xy z\n"},
        TextCase{"<span>x</span>\ny", "x y\n"}, TextCase{"<a name=n>x</a>\ny", "x y\n"},
        TextCase{"<bodytext>x</bodytext>\ny", "x y\n"}, TextCase{"<code>x</code>\r\n<code>y</code>", "x y\n"},
        TextCase{"<b>bold</b>\n<i>it</i>", "bold it\n"}, TextCase{"a \t \n b", "a b\n"},
        TextCase{"<p>one</p>\n<p>two</p>", "one\ntwo\n"}, TextCase{"<q>a <q>b</q> c</q>", "\"a `b' c\"\n"},
        TextCase{"x<del>gone</del>y", "x[DEL: gone :DEL] y\n"}, TextCase{"x<ins>new</ins>y", "x[INS: new :INS] y\n"},
        TextCase{"H<sub>2</sub>O x<sup>2</sup>", "H[2]O x^2\n"}, TextCase{"<ul><li>one<li>two</ul>", "* one\n* two\n"},
        TextCase{"<ol start=3><li>a<li>b</ol>", "3. a\n4. b\n"},
        TextCase{"<ol type=i><li>a<li>b<li>c<li>d</ol>", "i. a\nii. b\niii. c\niv. d\n"},
        TextCase{"<ol start=0 type=A><li>a</ol>", "A. a\n"}, TextCase{"<ol start=0><li>a</ol>", "0. a\n"},
        TextCase{"<ol><li>a<li value=10>b<li>c</ol>", "1. a\n10. b\n11. c\n"},
        TextCase{"<ol><li>a<ol continue><li>b</ol></ol>", "1. a\n2. b\n"},
        TextCase{"<ul><li>a<ul><li>b<ul><li>c</ul></ul></ul>", "* a\n+ b\no c\n"},
        TextCase{"<dl><dt>term<dd>meaning</dl>", "term\nmeaning\n"},
        TextCase{"</ul></ol>after<ul><li>x</ul>", "after\n* x\n"}));

// The sample holds what depends on state kept between blocks: a CR LF pair, a title, preformatted
// blanks, a list, a table that is aligned and a line long enough to wrap.
TEST_F(Render, InputCutAnywhereGivesTheSameDocument)
{
    const std::string html = "<title>T</title><h2>Head</h2><p>Some <em>emphasised</em>\r\nwords and a long line of "
                             "text that wraps.<pre>\n  kept   as\n  is</pre><ul><li>item<li>another</ul>"
                             "<table><tr><td>a<td>b<tr><td>cc<td>d</table>end";
    // The page read in one piece is the reference. It is taken before the fixture is restarted,
    // since the comparison at the end needs it.
    std::string whole = render(html);
    ZBSetCols(80);
    // One string for each byte of the page, so that tags, attribute text and the CR LF pair are
    // all split between two calls.
    std::vector<std::string> bytes;
    for (char c : html)
        bytes.emplace_back(1, c);
    // The fixture is restarted by hand so that the second reading begins from the same state as
    // the first. The two calls must stay paired: the test framework runs TearDown once more when
    // the test ends.
    TearDown();
    SetUp();
    anchor = HTAnchor_findSimpleAddress("http://example.test/cut.html");
    HTPresentation record;
    record.rep_out = WWW_PRESENT();
    // The presenter takes a stream to write to. Layout into the text model has no such target, so
    // an empty pointer stands in its place.
    HTStreamPtr none;
    LoadOutcome outcome;
    HTStreamPtr chain = HTMLPresent(record, anchor, outcome, none);
    for (const std::string &b : bytes)
        chain->put_block(b);
    // The chain has to be ended before the dump is taken, because what is still open or held back
    // is finished at that point.
    HTStream_free(chain);
    EXPECT_EQ(dumped(), whole);
}

class FlowingText : public Render, public testing::WithParamInterface<const char *> {
protected:
    // The step is the number of bytes handed over at a time: the text's full length gives one
    // block, 1 gives a block for each byte.
    std::string read(size_t step)
    {
        // The counter is shared by all parameters and goes on counting through the run. A fresh
        // address for each reading keeps an anchor filled by one reading from being met by the
        // next.
        static int serial = 0;
        anchor = HTAnchor_findSimpleAddress("http://example.test/flow" + std::to_string(++serial) + ".html");
        return parsedInSteps(anchor, GetParam(), step, false);
    }
};

// Whole, text reaches the document in runs that take their blanks, tabs and line ends with them; a byte at a time,
// every character goes by the character rules. At any width both lay out the same.
TEST_P(FlowingText, WholeAndByteAtATimeReadTheSame)
{
    // At 80 columns most of these texts fit on their lines. At 12 they wrap after a word or two,
    // so a blank, tab or line end often falls just where a line is broken, which is where the two
    // ways of reading could part.
    for (int cols : {80, 12}) {
        ZBSetCols(cols);
        std::string whole = read(std::strlen(GetParam()));
        EXPECT_EQ(read(1), whole) << cols << " columns";
    }
}

// The rows put blanks, tabs and line ends next to tags, at the start and end of blocks, inside
// preformatted elements and at the end of the input. The last one has a word of 21 letters, which
// cannot fit into 12 columns at all.
INSTANTIATE_TEST_SUITE_P(
    Render, FlowingText,
    testing::Values("one\ttwo\nthree  four \n five<b>bold</b>\nsix <i> seven</i>\t\neight \t",
                    "<p>\n  lead\n<p>next\r\nline\r\n\r\nend\r \n<p>\tafter a tab",
                    "<ul>\n  <li>item one\n  <li>\titem\ttwo\n</ul>\n<pre>\n  kept   as\n\tis\n</pre>after\n pre",
                    "<dl><dt>\nterm\n<dd>\n meaning words\n</dl><blockquote>\n quoted\ttext \n</blockquote>x",
                    "<a href=x>link</a>\n<a href=y> two </a>\nword<br>\n next <code>c</code>\n<code>d</code> e",
                    "x<listing>a  b\n\tc</listing>y <xmp> p  q\n</xmp>\n z <h2> head\ting </h2>\n tail",
                    "words that wrap at the margin\nacross\tlines and  blanks with averyveryverylongword\nin it"));

/// Pages that once read differently whole and cut on a Japanese display: a stray lead byte before a META that names
/// another charset, which turns the display's CJK handling off for the rest of the page.
struct CutCase {
    // Becomes the last part of the test's name through the naming function given with the table,
    // so it may hold letters, digits and underscores but no blanks, and must differ from the other
    // names.
    const char *name;
    int cols;
    // The block size for the cut reading. Step 6 splits the 21 bytes of the first page into blocks
    // of 6, 6, 6 and 3: the stray byte with "<meta", then " chars", "et=utf" and "8>x".
    size_t step;
    // Passed on to parsedInSteps for all readings of a case, so that whole and cut input are ended
    // in the same way.
    bool cancel;
    // A view with its own length, because the longest page holds zero bytes at which a plain C
    // string would end. The sv suffix on the literals keeps those bytes.
    std::string_view html;
};

class JapaneseDisplayCuts : public Render, public testing::WithParamInterface<CutCase> {
protected:
    std::string read(size_t step)
    {
        // The CJK handling that a page's META turns off is the display's own again for each page.
        setting::character_set = UCGetZBhndl_byMIME("euc-jp");
        // Setting the variable is not enough: the display charset has to be selected from it
        // before the page is read, as the reading starts from the selected one.
        ZBSelectDisplayCharset(setting::character_set);
        ZBSetCols(GetParam().cols);
        static int serial = 0;
        anchor = HTAnchor_findSimpleAddress("http://example.test/japanese" + std::to_string(++serial) + ".html");
        return parsedInSteps(anchor, GetParam().html, step, GetParam().cancel);
    }
};

TEST_P(JapaneseDisplayCuts, WholeAndCutReadTheSame)
{
    // A step as large as the page hands it over in a single block, and that reading is the
    // reference for both cut ones.
    std::string whole = read(GetParam().html.size());
    EXPECT_EQ(read(GetParam().step), whole);
    // Single bytes split at all places, so the stray lead byte is on its own when the "<" after it
    // arrives.
    EXPECT_EQ(read(1), whole);
}

INSTANTIATE_TEST_SUITE_P(
    Findings, JapaneseDisplayCuts,
    testing::Values(
        CutCase{"StrayLeadByteThenMetaThenText", 54, 6, false, "\xfe<meta charset=utf8>x"sv},
        CutCase{"StrayLeadByteThenMeta", 54, 5, true, "\xfe<meta charset=utf8>"sv},
        CutCase{"MangledDocumentationPage", 22, 6, true,
                "<h1 align=right>T</h1><ol\x8a start=3 t\x01\x00\x00\x00i><li>a<li value=7>b<ul><li>c<\x01\x00` \x00"
                "\x00\xbex><>dl<dt>t<dd>d</dl><table \x01\x00\x00\x00qlign=center><tr><td colspanquot<td>y<tr><tt>z<n"
                "><n\xf6%w\xd6\xfd\x7f\x00\x00\x65=c\x7f\xfeU\x00`a\x00\x00\x61ution>n\x00\x03<\x0a<!DOCTYPE html>"
                "\x0a\x0a<html lang=\"en\">\x0a  <head>\x0a    <meta charset=\"utf-8\" />\x0a    <meta name=\"viewpor"
                "t\" content=\"width=device-width, initial-scale=1.0\" /><meta name=\"generator\" content=\"Docutils "
                "0.17.1: http://docutils.sourceforge.net/\" />\x0a\x0a  <title>add_compile_options &mdash; CMake 3.25"
                ".1 Documentation</title>\x0a\x0a    <link rel=\"stylesheet\" type=\"text/css\" hrefscript data-url_r"
                "oot=\"../\" id=\"documentation_options\" src=\"../_static/documentation_options.js\"></script>\x0a  "
                "  <script src=\"../_static/jquery.js\"></script>\x0a    <script src=\"../_statice_definitions\" href"
                "=\"add_compile_definitions.html\" />\x0a \x0a\x0a  </head><body>\x0a      <di0 slc\"s=adocumentwrapp"
                "er\">\x0a        <div class=\"bodywrapper\">\x0a          <div class=\"body\" role=\"main\">\x0a    "
                "        \x0a  <section id=\"add-compile-ol=\"search\" title=\"Search\" href=\"../search.html\" />"
                "\x0a    <link rel=\"next\" title=\"add_custom_command\" href=\"add_custom_command.html\" />\x0a    <"
                "link rel=\"prev\" title=\"add_compile_definivions\" href=\"add_compile_definitions.html\" />\x0a "
                "\x0a\x0a  </head><body>\x0a      <di0 slc\"s=adocumentwrapper\">\x0a        <div class=\"bodywrapper"
                "\">\x0a          <div class=\"body\" role=\"main\">\x0a            \x0a  <section id=\"add-compile-o"
                "ptions\">\x0a<span id=\"command:add_compile\x00\x04P<!--<html><head><title>Forms</title><base href="
                "\"http://fuzz.test/dir/\"><meta http-equiv=\"refresh\" content=\"5; URL=next.html\".o"sv}),
    [](const testing::TestParamInfo<CutCase> &info) { return std::string(info.param.name); });

// The source has a line end right after the tag, an empty line in the middle and two double
// blanks. The first line end is dropped; the empty line and the blanks stay as written.
TEST_F(Render, PreformattedTextKeepsItsLinesButNotTheFirstLineEnd)
{
    std::string out = render("<pre>\nfirst  line\n\n  third</pre>after");
    EXPECT_THAT(out, HasSubstr("first  line\n\n  third\n"));
    EXPECT_THAT(out, Not(HasSubstr("\n\nfirst")));
}

TEST_F(Render, AnAttributeWithoutAValueNamesNothing)
{
    // TO without a value is no stop: a space stands for the tab, as for an unknown stop.
    EXPECT_EQ(squeezed(render("<p>a<tab to>b")), "a b\n");
    // INDENT without a value is treated like TO without one: the tab is not dropped, which would
    // join the letters to "ab", but becomes one space.
    EXPECT_EQ(squeezed(render("<p>a<tab to indent>b")), "a b\n");
}

TEST_F(Render, TitleGoesToTheAnchorNotTheText)
{
    // The title holds a tab, a line end and a control character. The first two become single
    // spaces, and the control character is removed without leaving a gap before the "!".
    std::string out = render("<title>A\ttitle\nhere\a!</title><p>body");
    EXPECT_EQ(HTAnchor_title(anchor), "A title here!");
    EXPECT_EQ(squeezed(out), "body\n");
}

TEST_F(Render, HeadingsRulesAndBreaks)
{
    // One page for three rules of layout. The widths below hold for a screen of 80 columns and
    // change with the margins of the styles.
    std::string out = render("<h1>Top</h1><p>text<hr><p>a<br><br><br>b<hr width=50%>");
    // A centred heading, and a rule 5 columns narrower than the Normal style's room (80 - 3 - 6).
    EXPECT_THAT(out, HasSubstr(std::string(38, ' ') + "Top\n"));
    // The room is 80 - 3 - 6 = 71 columns, and 71 - 5 = 66. The rule of 50% further down is 71 / 2
    // = 35, rounded down.
    EXPECT_THAT(out, HasSubstr(std::string(66, '_') + "\n"));
    // Half the room, centred.
    EXPECT_THAT(out, HasSubstr(" " + std::string(35, '_') + "\n"));
    // Consecutive breaks collapse.
    EXPECT_THAT(out, HasSubstr("   a\n   b\n"));
}

// A heading inside an item does not open a heading block of its own: it starts a new line within
// the list, and the text after its end tag goes on in that same line.
TEST_F(Render, HeadingInsideAListItemIsAListHeader)
{
    std::string out = squeezed(render("<ul><li>item<h3>Header</h3>\nmore</ul>"));
    EXPECT_THAT(out, HasSubstr("* item\n"));
    // The line end between the heading's end tag and "more" is kept as one space, which is why the
    // words do not run together.
    EXPECT_THAT(out, HasSubstr("Header more\n"));
}

// Both element tables put a list's header at the list's own indent, and the heading after the list is a heading again.
TEST_F(Render, HeadingInsideAListItemKeepsTheListIndentWithEitherTable)
{
    // The element tables decide which elements a heading closes, so the same source takes
    // different ways through the parser with each. The laid-out result has to be equal all the
    // same.
    for (int strict : {1, 0}) {
        HTMLDTD_select(strict);
        std::string out = render("<ul><li>one<h2>head</h2></ul><h2>real</h2>");
        // The strict table is put back before the result is checked, so no later test meets the
        // other one.
        HTMLDTD_select(1);
        // The item's bullet stands at column 5 and the header at column 4, the list's own indent.
        // The H2 after the list is back at column 0 with an empty line above it.
        EXPECT_EQ(out, "     * one\n    head\n\nreal\n") << (strict ? "strict" : "tag soup");
    }
}

TEST_F(Render, BlocksWithLabels)
{
    // The label comes from the element and its ROLE: a NOTE with role=warning is headed WARNING,
    // one without a role NOTE. The label and the content share a line.
    std::string out = squeezed(render("<fn>foot</fn><note role=warning>careful</note><note>plain</note>"
                                      "<blockquote>quoted</blockquote>"));
    EXPECT_THAT(out, HasSubstr("FOOTNOTE: foot\n"));
    EXPECT_THAT(out, HasSubstr("WARNING: careful\n"));
    EXPECT_THAT(out, HasSubstr("NOTE: plain\n"));
    EXPECT_THAT(out, HasSubstr("quoted\n"));
}

TEST_F(Render, CentredDivisionsAndAlignedParagraphs)
{
    // The room runs from column 3 to column 74, 71 wide. "mid" leaves 68 free, half of that is 34,
    // and 34 + 3 gives 37 blanks; "c2" leaves 69 and, rounded down, comes to 37 as well. "right"
    // ends at column 74, so it begins after 74 - 5 = 69 blanks. "left" shows that the alignment
    // ends with its division.
    std::string out = render("<center>mid</center><p align=right>right</p><div align=center>c2</div>left");
    EXPECT_THAT(out, HasSubstr(std::string(37, ' ') + "mid\n"));
    EXPECT_THAT(out, HasSubstr(std::string(69, ' ') + "right\n"));
    EXPECT_THAT(out, HasSubstr(std::string(37, ' ') + "c2\n"));
    EXPECT_THAT(out, HasSubstr("\n   left\n"));
}

TEST_F(Render, TablesAreAlignedInColumns)
{
    // A table at the very start of a document stands where any other would.
    std::string out = render("<table><tr><td>a<td>bb<tr><td>long cell<td>x</table>");
    // The first column is as wide as its longest cell, "long cell" with 9 letters, plus one blank
    // between columns. "a" is therefore followed by 9 blanks before "bb".
    EXPECT_EQ(out, "   a         bb\n   long cell x\n");
}

TEST_F(Render, ParagraphsInCellsLeaveTheTableAsWritten)
{
    // A paragraph breaks its cell over several lines, so the rows cannot be lined up: every cell's text stays
    // where it was written, in reading order, and nothing is inserted into it.
    std::string out = render("<table><tr><th><p>Name</p></th><th><p>Meaning</p></th></tr>"
                             "<tr><td><p>alpha</p></td><td><p>first letter</p></td></tr></table><p>after</p>");
    EXPECT_EQ(out, "   Name\n\n   Meaning\n\n   alpha\n\n   first letter\n\n   after\n");
}

TEST_F(Render, TableInsidePreIsWrittenRowByRow)
{
    // Inside PRE the cells are not lined up: a blank separates cells and a line end separates
    // rows.
    std::string out = render("<pre><table><tr><td>a<td>b<tr><td>c<td>d</table></pre>");
    EXPECT_THAT(squeezed(out), HasSubstr("a b\nc d\n"));
}

TEST_F(Render, OnlyTheInnerTableOfANestIsAligned)
{
    // The inner table stands in a cell of the outer one. Its first column is 3 wide because of
    // "rrr", so "p" gets three blanks before "q", one of them the separator.
    std::string out = render("<table><tr><td>outer one<td>x<tr><td><table><tr><td>p<td>q<tr><td>rrr<td>s</table>"
                             "<td>y</table>");
    EXPECT_THAT(out, HasSubstr("p   q\n"));
    EXPECT_THAT(out, HasSubstr("rrr s\n"));
}

TEST_F(Render, LinkRelationsMakeAToolbar)
{
    // The two LINKs take different ways. REL=Next becomes a toolbar entry labelled with the
    // relation, since there is no TITLE. REV=made adds nothing to the text and is kept on the
    // anchor as the document's owner.
    std::string out = render("<head><link rel=Next href=next.html><link rev=made href=mailto:me@example.test>"
                             "</head><body>text");
    EXPECT_THAT(out, HasSubstr("#Next\n"));
    EXPECT_EQ(HTAnchor_owner(anchor), "mailto:me@example.test");
}

TEST_F(Render, MetaRefreshWritesALinkLine)
{
    // A single CONTENT value holds both the delay and the address. They are taken apart at the ";"
    // and shown as a line of text; the test expects no reload.
    std::string out = render("<meta http-equiv=refresh content=\"5; URL=http://example.test/next.html\">text");
    EXPECT_THAT(out, HasSubstr("REFRESH(5 sec): http://example.test/next.html\n"));
}

TEST_F(Render, MetaExpiresAndCacheControlMarkTheDocumentNoCache)
{
    for (const char *meta : {"<meta http-equiv=Expires content=0>", "<meta http-equiv=Pragma content=no-cache>",
                             "<meta http-equiv=Cache-Control content=\"no-cache, private\">",
                             "<meta http-equiv=Cache-Control content=\"max-age = 0\">"}) {
        render(std::string(meta) + "text");
        EXPECT_TRUE(anchor->no_cache) << meta;
        // A new fixture for each spelling, since a mark left by the one before would hide a
        // spelling that is not recognised. The last round also leaves a fresh state for the check
        // that a max-age of 600 sets no mark.
        TearDown();
        SetUp();
    }
    render("<meta http-equiv=Cache-Control content=\"max-age=600\">text");
    EXPECT_FALSE(anchor->no_cache);
}

TEST_F(Render, MetaCharsetSwitchesTheRestOfTheDocument)
{
    // The text's two accented characters take two bytes each. Read in a one-byte charset they
    // would come out as four characters, so the unchanged bytes show that the META took effect
    // before the paragraph.
    std::string out = render("<meta charset=\"utf-8\"><p>caf\xc3\xa9 \xc2\xb6");
    EXPECT_THAT(out, HasSubstr("caf\xc3\xa9 \xc2\xb6\n"));
    EXPECT_EQ(anchor->charset, "utf-8");
}

TEST_F(Render, MetaCharsetHoldsForTheDocumentAndAnUnknownOneFallsBackToTheAssumedCharset)
{
    // Byte C1 is the small Cyrillic a in KOI8-R. The output is in UTF-8, where that letter is the
    // two bytes D0 B0.
    std::string out = render("<meta http-equiv=Content-Type content=\"text/html; charset=koi8-r\"><p>\xc1");
    EXPECT_THAT(out, HasSubstr("\xd0\xb0\n"));
    int koi8 = UCGetZBhndl_byMIME("koi8-r");
    // The charset has to be recorded for both stages, as delivered and as parsed, so that they
    // agree on how the rest of the page is read.
    EXPECT_EQ(HTAnchor_getUCZBhndl(anchor, UC_STAGE_DELIVERED), koi8);
    EXPECT_EQ(HTAnchor_getUCZBhndl(anchor, UC_STAGE_PARSER), koi8);

    // An unknown name is not kept on the anchor: what is stored there is the name of the charset
    // assumed for pages that give none.
    render("<meta charset=x-no-such-charset><p>text");
    EXPECT_EQ(anchor->charset, UCMIMEName(UCZBhndl_for_unspec()));
}

TEST_F(Render, MetaDispositionSuggestsAFileName)
{
    // The quotes are written as references because the value itself stands in double quotes. The
    // rows cover a quoted name whose blank becomes an underscore, a parameter name in mixed case
    // with blanks around the "=", an empty name and no name at all.
    struct Row {
        const char *content, *name;
    } const rows[] = {
        {"attachment; filename=&quot;my file.txt&quot;; size=3", "my_file.txt"},
        {"inline; FileName = report.pdf", "report.pdf"},
        {"attachment; filename=&quot;&quot;", ""},
        {"attachment", ""},
    };
    for (const Row &row : rows) {
        render(std::string("<meta http-equiv=Content-Disposition content=\"") + row.content + "\">text");
        EXPECT_EQ(anchor->suggested_filename, row.name) << row.content;
    }
}

TEST_F(Render, MailArchiveCommentsGiveTheMessageIdAndSubject)
{
    // The reference in the subject is expanded although it stands in a comment, which the
    // tokenizer does not otherwise treat as text.
    render("<!--X-Message-Id: 1234@example.test --><!--X-Subject: Re: the &amp; sign --><p>text");
    EXPECT_EQ(HTAnchor_messageID(anchor), "1234@example.test");
    EXPECT_EQ(HTAnchor_subject(anchor), "Re: the & sign");
    // An id without an at sign, or too short to be one, is no message id.
    render("<!--X-Message-Id: no-at-sign --><!--X-Message-Id: a@b --><p>text");
    EXPECT_EQ(HTAnchor_messageID(anchor), "");
}

TEST_F(Render, BaseIsBuiltFromTheDocumentWhenNotAbsolute)
{
    // A base that is only a path takes its scheme and host from the document. The file name and
    // the query after the last slash are cut off, so "/x/y/page.html?q" leaves the directory
    // "/x/y/".
    render("<base href=\"/x/y/page.html?q\">text");
    EXPECT_EQ(anchor->content_base, "http://example.test/x/y/");
    EXPECT_TRUE(anchor->base_from_document);
    render("<base href=\"http://other.test/a/b\">text");
    EXPECT_EQ(anchor->content_base, "http://other.test/a/");
    // The page of an image map is based on the map's document.
    render("<base href=\"ZORBELIMGMAP:http://other.test/maps/page.html#m\">text");
    EXPECT_EQ(anchor->content_base, "http://other.test/maps/");
}

TEST_F(Render, StyleAndScriptAreNotShown)
{
    // The content of both elements is dropped along with the tags, and neither leaves a blank or
    // an empty line that would show in front of "shown".
    std::string out = squeezed(render("<style>p { color: red }</style><script>var x = 1;</script>shown"));
    EXPECT_EQ(out, "shown\n");
}

TEST_F(Render, MathIsLabelled) { EXPECT_THAT(squeezed(render("<math>x+y</math>")), HasSubstr("[MATH: x+y :MATH]\n")); }

TEST(HTMLLabels, LettersAndRomanNumerals)
{
    struct Case {
        int n;
        const char *upper, *roman;
    };
    // Labels are padded on the left to three characters, dot included; longer ones are not cut.
    // Letters count without a zero: 26 is Z, 27 is AA, 702 = 26 * 26 + 26 is ZZ and 703 is AAA.
    // Three letters reach 18278, so 20000 stays at ZZZ, and its Roman label is the same as that of
    // 3000.
    for (Case c : {Case{1, " A.", " I."},
                   {2, " B.", "II."},
                   {4, " D.", "IV."},
                   {9, " I.", "IX."},
                   {14, " N.", "XIV."},
                   {20, " T.", "XX."},
                   {26, " Z.", "XXVI."},
                   {27, "AA.", "XXVII."},
                   {40, "AN.", "XL."},
                   {702, "ZZ.", "DCCII."},
                   {703, "AAA.", "DCCIII."},
                   {1999, "BXW.", "MCMXCIX."},
                   {3000, "DKJ.", "MMM."},
                   {20000, "ZZZ.", "MMM."}}) {
        EXPECT_EQ(ZBAlphaNumberUpper(c.n), c.upper) << c.n;
        EXPECT_EQ(ZBRomanNumberUpper(c.n), c.roman) << c.n;
    }
    EXPECT_EQ(ZBAlphaNumberLower(28), "ab.");
    EXPECT_EQ(ZBRomanNumberLower(1), " i.");
}

// The stream is driven directly, without the tokenizer, so the test can count elements exactly and
// pass numbers that no source text would produce.
TEST_F(Render, NestingLimitRefusesTheLastElementOnce)
{
    anchor = HTAnchor_findSimpleAddress("http://example.test/deep.html");
    LoadOutcome outcome;
    HTStructuredPtr stream = HTML_new(anchor, outcome, WWW_PRESENT(), nullptr);
    // No attribute is present, so the values are not looked at; both arrays still need an entry
    // for each attribute an element can have.
    bool present[MAX_ATTRIBUTES] = {};
    const char *values[MAX_ATTRIBUTES] = {};
    // MAX_NESTING - 1 block quotes are accepted. The next one is refused with -1, and trying again
    // gives the same answer, so a refused start leaves the stack as it was.
    for (int i = 1; i < MAX_NESTING; ++i)
        ASSERT_EQ(stream->start_element(HTML_BLOCKQUOTE, present, values, -1, nullptr), 0) << i;
    EXPECT_EQ(stream->start_element(HTML_BLOCKQUOTE, present, values, -1, nullptr), -1);
    EXPECT_EQ(stream->start_element(HTML_BLOCKQUOTE, present, values, -1, nullptr), -1);
    // An end that does not match the top is ignored once the limit was reached.
    EXPECT_EQ(stream->end_element(HTML_EM, nullptr), 0);
    // Entity 0 is the first of the table and HTML_ENTITIES the first number past its end, which is
    // answered with -4. Element numbers outside their table, below and above, are ignored and
    // return 0 instead.
    EXPECT_EQ(stream->put_entity(0), 0);
    EXPECT_EQ(stream->put_entity(HTML_ENTITIES), -4);
    EXPECT_EQ(stream->start_element(-1, present, values, -1, nullptr), 0);
    EXPECT_EQ(stream->end_element(HTML_ALL_ELEMENTS + 5, nullptr), 0);
    stream->free();
}

TEST_F(Render, PlainTextConversionWritesTheLaidOutDocumentToTheSink)
{
    // A target that writes into a string of the test. The string is held by reference, so it can
    // still be read when the chain has been freed and the sink with it.
    struct Sink final : HTStream {
        std::string &out;
        explicit Sink(std::string &out) : out(out) {}
        std::string_view className() const override { return "test"; }
        // Marks the place where the end arrived, so the test sees that it came once and after all
        // the text.
        void free() override { out += "<end>"; }
        void abort(int) override {}
        void put_character(char c) override { out += c; }
        void put_block(std::string_view b) override { out += b; }
    };
    std::string out;
    anchor = HTAnchor_findSimpleAddress("http://example.test/plain.html");
    HTPresentation record;
    record.rep_out = HTAtom_for("text/plain");
    HTStreamPtr sink = std::make_unique<Sink>(out);
    LoadOutcome outcome;
    HTStreamPtr chain = HTMLToPlain(record, anchor, outcome, sink);
    chain->put_block("<h2>Title</h2><ul><li>item</ul>");
    // The end has to pass through the whole chain: the laid-out text is complete in the sink only
    // then.
    HTStream_free(chain);
    // The line end after "<end>" comes from squeezed(), which closes the last line; the sink
    // itself wrote none.
    EXPECT_EQ(squeezed(out), "Title\n* item\n<end>\n");
}

#include "SphinxPage.inc"

namespace {

// Declared ahead because visibleWords() ends by calling it, while its definition follows below.
std::vector<std::string> wordsOf(const std::string &text);

/// The words of a page's body as a reader sees them: tags, the head, and the markup of references left out.
std::vector<std::string> visibleWords(std::string_view html)
{
    std::string text;
    // Searches for the tag without attributes. A page whose BODY has some, or that has none, is
    // read from its start, head included.
    size_t body = html.find("<body>");
    html.remove_prefix(body == std::string_view::npos ? 0 : body);
    bool inTag = false;
    // A plain switch between "<" and ">": it knows nothing of quotes or comments, so a ">" within
    // an attribute value would end the tag early.
    for (size_t i = 0; i < html.size(); ++i) {
        char c = html[i];
        if (c == '<')
            inTag = true;
        else if (c == '>')
            inTag = false;
        else if (!inTag)
            text += c;
    }
    // References are replaced after the tags are gone. Done earlier, a "&lt;" would turn into a
    // "<" and be taken for the start of a tag.
    for (auto [from, to] : {std::pair{"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&#187;", "\xc2\xbb"}}) {
        // The search goes on from the place of the replacement, which ends because no replacement
        // contains the reference it stands for.
        for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at))
            text.replace(at, std::strlen(from), to);
    }
    return wordsOf(text);
}

std::vector<std::string> wordsOf(const std::string &text)
{
    std::vector<std::string> words;
    std::string word;
    // The added blank ends the last word, which would otherwise not be stored. Runs of blanks give
    // no empty words, as a word is stored only if it has letters.
    for (char c : text + " ") {
        if (c == ' ' || c == '\n' || c == '\t') {
            if (!word.empty())
                words.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    return words;
}

} // namespace

TEST_F(Render, DocumentationPageKeepsAllItsTextInOrder)
{
    std::string out = render(sphinxPage);
    std::vector<std::string> shown = wordsOf(out);
    std::vector<std::string> expected = visibleWords(sphinxPage);
    // Every word of the page appears, in the page's order (the toolbar of LINK elements comes first).
    size_t at = 0;
    for (const std::string &word : expected) {
        auto found = std::find(shown.begin() + static_cast<long>(at), shown.end(), word);
        // Must end the test and not just report: going on after a missing word would set the next
        // start past the end of the list. Words that only the dump has, such as list marks, are
        // skipped over by the search.
        ASSERT_NE(found, shown.end()) << "lost: " << word << "\n" << out;
        at = static_cast<size_t>(found - shown.begin()) + 1;
    }
    EXPECT_EQ(HTAnchor_title(anchor), "add_compile_options \xe2\x80\x94 CMake 3.25.1 Documentation");
    // The toolbar line takes the titles of the LINKs in the head, in their order. These words are
    // not in the expected list, which begins at the body.
    EXPECT_THAT(out, HasSubstr("#Index Search add_custom_command add_compile_definitions\n"));
    EXPECT_THAT(out, HasSubstr("\nadd_compile_options(<option> ...)\n"));
    EXPECT_THAT(out, HasSubstr("\n    # warning level 4 and all warnings as errors\n"));
    EXPECT_THAT(out, HasSubstr("\nArguments\xc2\xb6\n"));
    // Paragraphs are filled to the width, not cut at the source's line ends.
    EXPECT_THAT(out, HasSubstr("\n   Adds options to the COMPILE_OPTIONS directory property. These options\n"));
}

TEST_F(Render, SourceViewShowsTheMarkupWithAttributeValuesExpanded)
{
    // A switch for the whole program. It is turned off right after rendering and before the check,
    // so that other pages are parsed as usual.
    SGMLSetSourceView(true);
    std::string out = render("<p class=\"x&amp;y\">a &amp; b</p>");
    SGMLSetSourceView(false);
    // Names are written in capitals. The reference in the attribute is already expanded, while the
    // one in the text is shown as it stands in the source.
    EXPECT_THAT(out, HasSubstr("<P CLASS=\"x&y\">a &amp; b</P>"));
}

TEST_F(Render, ASubBookmarkPageIsHeadedWithItsDescription)
{
    // The file and its description belong together by their index, here 1. The page finds its
    // description through the file name, so the same path is also stored as the anchor's bookmark,
    // and this must be done before the page is loaded.
    setting::multi_bookmark_support = 1;
    HTSACopy(setting::sub_bookmark_files[1], "/home/u/work.html");
    HTSACopy(setting::sub_bookmark_descriptions[1], "Work <&> play");
    anchor = HTAnchor_findSimpleAddress("file://localhost/home/u/work.html");
    HTSACopy(anchor->bookmark, "/home/u/work.html");
    load({"<title>Bookmarks</title><p>entries"}, "file://localhost/home/u/work.html");
    std::string out = squeezed(dumped());
    // The settings are put back before the checks and after the dump, which no longer depends on
    // them.
    setting::multi_bookmark_support = 0;
    setting::sub_bookmark_files[1].reset();
    setting::sub_bookmark_descriptions[1].reset();
    // The "<&>" comes out as written, so the description was not read as markup on its way into
    // the heading.
    EXPECT_THAT(out, HasSubstr("Description: Work <&> play\n"));
    EXPECT_THAT(out, HasSubstr("Filepath: /home/u/work.html\n"));
    EXPECT_THAT(out, HasSubstr("entries\n"));
}

TEST_F(Render, NoChainToTheWantedFormatFailsTheLoadInsteadOfEndingTheProgram)
{
    anchor = HTAnchor_findSimpleAddress("http://example.test/nowhere.html");
    // The message goes to the error output, so only that one call is run under the capture. The
    // capture has to be closed to get the text.
    testing::internal::CaptureStderr();
    LoadOutcome outcome;
    HTStructuredPtr stream = HTML_new(anchor, outcome, HTAtom_for("x-unknown/x-nothing"), nullptr);
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(stream, nullptr);
    EXPECT_THAT(said, HasSubstr("** Internal error: can't parse HTML to x-unknown/x-nothing"));
}

TEST_F(Render, ACancelledDocumentKeepsWhatArrived)
{
    anchor = HTAnchor_findSimpleAddress("http://example.test/cancelled.html");
    HTPresentation record;
    record.rep_out = WWW_PRESENT();
    HTStreamPtr none;
    LoadOutcome outcome;
    HTStreamPtr chain = HTMLPresent(record, anchor, outcome, none);
    // Neither element is closed, and the chain is then aborted instead of freed. The words within
    // both open elements must still be in the text.
    chain->put_block("<p>first part <b>bold");
    HTStream_abort(chain);
    EXPECT_EQ(squeezed(dumped()), "first part bold\n");
}

TEST_F(Render, ADocumentWithOnlyHiddenLinksSaysSoExceptInADump)
{
    // The two rounds use addresses of their own, so that the second does not meet the anchor of
    // the first.
    for (bool dump : {false, true}) {
        setting::ZBDumpMode = dump;
        anchor =
            HTAnchor_findSimpleAddress(dump ? "http://example.test/hidden2.html" : "http://example.test/hidden1.html");
        LoadOutcome outcome;
        HTStructuredPtr stream = HTML_new(anchor, outcome, WWW_PRESENT(), nullptr);
        stream->put_string("text");
        // The link is put into the text by hand, after the stream has made it and before the
        // stream is ended. The note about hidden links is written at the end of the document, so a
        // link added later would not be seen.
        ZBCurrentText()->hidden_links.push_back("http://example.test/elsewhere.html");
        stream->free();
        std::string out = squeezed(dumped());
        // Dump mode is reset only after the dump is read, as both the ending of the document and
        // its output belong to the mode under test.
        setting::ZBDumpMode = false;
        if (dump)
            EXPECT_EQ(out, "text\n");
        else
            EXPECT_EQ(out, "text\n[Document has only hidden links. Use the 'l'ist command.]\n");
    }
}

TEST_F(Render, BadHTMLSetToMessageIsKeptAmongTheRecentMessages)
{
    int saved = setting::bad_html;
    // With this value the complaint about a stray OPTION goes to the messages. The old value is
    // put back before the check, so the tests that follow keep their setting.
    setting::bad_html = 2;
    render("<p>before<option>stray</option>");
    setting::bad_html = saved;
    std::vector<std::string> messages = ZBStoredMessages();
    EXPECT_NE(std::find(messages.begin(), messages.end(), "Bad HTML: OPTION tag not within SELECT tag"),
              messages.end());
}
