/*
 * Feeds HTML to the parser that SGML_begin makes and compares what its target is told, which
 * EventLog writes down as one string, with the expected string. Most tables pass through
 * expectEvents, events and parse, so a row is read in one block, byte by byte and in three pieces,
 * and must give the same events each time. The parser works by process-wide settings (charsets,
 * tag soup, DTD, source view), which the fixtures set before a test and put back after it. The
 * last fixture turns on the source view and gives lexemes elements of their own, so that the marks
 * can be seen in the log.
 */
#include "EventLog.h"
#include "tests/unit/ScopedUnspecCharset.h"

#include "charsets/Settings.h"
#include "charsets/UCAux.h"
#include "charsets/UCRegistry.h"
#include "library/address/HTAnchor.h"
#include "library/markup/HTMLSourceMarks.h"
#include "library/markup/ReadingSwitches.h"
#include "library/markup/SGML.h"
#include "library/markup/Settings.h"

#include "base/ScopeGuards.h"

#include <gtest/gtest.h>

using namespace std::literals;

namespace {

// How the input is cut: Whole and InThirds go through put_block and ByteAtATime through
// put_character, so both ways into the parser are used.
enum class Feed { Whole, ByteAtATime, InThirds };

/// The events of a document, fed in one way.
std::string parse(std::string_view html, Feed feed = Feed::Whole, EventLog **sink = nullptr,
                  std::function<int(int, bool, HeapString *)> answer = {})
{
    // The target writes into this string until the parser has been freed, so it is declared before
    // both of them.
    std::string log;
    auto target = std::make_unique<EventLog>(log);
    target->answer = std::move(answer);
    // The pointer has to be taken before the target is moved into SGML_begin, since the move
    // leaves `target` null.
    if (sink)
        *sink = target.get();
    HTStreamPtr parser = SGML_begin(HTML_dtd, nullptr, std::move(target));
    switch (feed) {
    case Feed::Whole: parser->put_block(html); break;
    case Feed::ByteAtATime:
        for (char c : html)
            parser->put_character(c);
        break;
    case Feed::InThirds:
        // Ten bytes are cut into 4, 4 and 2, because the step is 10 / 3 + 1. The added 1 keeps the
        // step above zero for inputs shorter than three bytes, and substr cuts the last piece at
        // the end of the input.
        for (size_t i = 0; i < html.size(); i += html.size() / 3 + 1)
            parser->put_block(html.substr(i, html.size() / 3 + 1));
        break;
    }
    // Freeing comes before the log is returned because it still adds events: the end tags of
    // elements left open and the closing "|free".
    HTStream_free(parser);
    return log;
}

/// The events, after checking that they do not depend on how the input is cut.
std::string events(std::string_view html)
{
    // The uncut reading is the reference. A difference in the other two is reported as a failure
    // but does not stop the test, so the caller still compares this result with its own
    // expectation.
    std::string whole = parse(html);
    EXPECT_EQ(whole, parse(html, Feed::ByteAtATime)) << html;
    EXPECT_EQ(whole, parse(html, Feed::InThirds)) << html;
    return whole;
}

// The input is a string_view so that it can hold NUL bytes. The expected events are a plain C
// string, which ends at its first NUL.
struct Case {
    std::string_view html;
    const char *events;
};

// The parameter is true for tag soup and false for strict parsing; SetUp turns it into both the
// setting and the choice of DTD, which have to agree.
class Tokenizer : public testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        startCharsets();
        setting::tagsoup = GetParam();
        HTMLDTD_select(!GetParam());
    }
    void TearDown() override
    {
        // These are fixed values, the ones the strict mode uses, and not the values found before
        // the test.
        setting::tagsoup = 0;
        HTMLDTD_select(1);
    }
    // Member initialisers run before SetUp, so the comma expression starts the charsets before a
    // handle is asked for. `document` relies on that too and must stay below this member.
    ScopedValue<int> display{setting::character_set, (startCharsets(), UCHandleUtf8())};
    ScopedUnspecCharset document{UCHandleLatin1()};
};

// The two empty classes give each group of tests its own instantiation at the end of the
// namespace: Strict runs with false and TagSoup with true.
class Strict : public Tokenizer {};
class TagSoup : public Tokenizer {};

void expectEvents(std::initializer_list<Case> cases)
{
    for (const Case &c : cases)
        EXPECT_EQ(events(c.html), c.events) << c.html;
}

TEST_P(Strict, References)
{
    // A reference without its semicolon is still translated and the space after it stays; unknown
    // or unusable ones stay as they were written. A no-break space is \x01 in ordinary text but
    // its real UTF-8 bytes in a TEXTAREA. A lone "&" is kept before a tag and dropped at the end
    // of the input.
    expectEvents({
        {"a&amp;b", "a&b|free"},
        {"a&amp b", "a& b|free"},
        {"&foo;", "&foo;|free"},
        {"&#65;&#x41;", "AA|free"},
        {"&#;", "&#;|free"},
        {"&#x;", "&#x;|free"},
        {"&#99999999999;", "&#99999999999;|free"},
        {"&nbsp;", "\x01|free"},
        {"<textarea>&nbsp;</textarea>", "<TEXTAREA>\xC2\xA0</TEXTAREA>|free"},
        {"<p>a&zwnj;b", "<P>a<WBR>b</P>|free"},
        {"<p>a&#8204;b", "<P>a<WBR>b</P>|free"},
        {"a&", "a|free"},
        {"&<b>", "&<B></B>|free"},
    });
}

TEST_P(Strict, TagsAndAttributes)
{
    // End tags that the input lacks are added when the parser is freed. Of two equal attributes
    // the last one wins, an unknown element vanishes while its text stays, and a tag or comment
    // still open at the end gives no event.
    expectEvents({
        {"<b>x</b>", "<B>x</B>|free"},
        {"<A HREF=\"u\" name='n'>x</a>", "<A HREF=u NAME=n>x</A>|free"},
        {"<a href='x>y'>", "<A HREF=x>y></A>|free"},
        {"<a href=1 href=2>", "<A HREF=2></A>|free"},
        // A name spelled again another way, and one attribute in the tables of elements that take turns.
        {"<Span CLASS=a>x</SPAN><span class=b>y</span><P Class=c>z",
         "<SPAN CLASS=a>x</SPAN><SPAN CLASS=b>y</SPAN><P CLASS=c>z</P>|free"},
        {"<span id=1>x</span><section id=2>y</section><span id=3>z</span>",
         "<SPAN ID=1>x</SPAN><SECTION ID=2>y</SECTION><SPAN ID=3>z</SPAN>|free"},
        // Without '=' an attribute has no value, or an empty one once an earlier tag gave it a value.
        {"<input checked/>", "<INPUT CHECKED(null)>|free"},
        {"<a href=x><a name>", "<A HREF=x></A><A NAME(null)></A>|free"},
        {"<a name=x><a name>", "<A NAME=x></A><A NAME=></A>|free"},
        {"<foo bar=1>text</foo>", "text|free"},
        {"<URL:http://x/>", "<URL:http://x/>|free"},
        {"<em/stressed/ rest", "<EM>stressed</EM> rest|free"},
        {"<br/>x", "<BR>x|free"},
        {"a < b", "a < b|free"},
        {"<_x>y", "y|free"},
        {"<b", "|free"},
        {"<!-- c -->x", "x|free"},
        {"<!DOCTYPE html>x", "x|free"},
        {"<?xml version='1.0'?>x", "x|free"},
        {"<![CDATA[a<b]]>c", "a<bc|free"},
        {"<![CDATA[a]]b]]]>c", "a]]b]c|free"},
        {"<![INCLUDE[<b>x</b>]]>", "<B>x</B>|free"},
        {"<![IGNORE[x]]>y", "y|free"},
        {"<!-- open", "|free"},
    });
}

// Bytes above ASCII and NUL end the runs that names and values are read in: what follows must read as the same tag
// however the input is cut, and a name spelled before must not stand in for one that only begins the same way.
TEST_P(Strict, BytesAboveAsciiAndNulInTags)
{
    // The sv suffix is needed where the input holds a NUL, since a string_view made from a plain
    // literal would end there. In the first row neither "h\0ref" nor "href\xE9" counts as HREF, so
    // only the third attribute arrives.
    expectEvents({
        {"<a h\0ref=1 href\xE9=2 HREF=3>x</a>"sv, "<A HREF=3>x</A>|free"},
        {"<span>a</span><span\xE9>b</span>", "<SPAN>a</SPAN><SPAN>b</SPAN>|free"},
        {"<a title=\"\xE9\0&amp;\">x</a><a title>y</a><a TITLE=z\xE9>w</a>"sv,
         "<A TITLE=\xC3\xA9&amp;>x</A><A TITLE=>y</A><A TITLE=z\xC3\xA9>w</A>|free"},
        {"<p class=a CLASS=\xE9 class>x<p Class=\"b\">y", "<P CLASS=>x</P><P CLASS=b>y</P>|free"},
        {"<a href=\"u\">\xE9&#233;&eacute\0&lt</a"sv, "<A HREF=u>\xC3\xA9\xC3\xA9\xC3\xA9<</A>|free"},
    });
}

TEST_P(Strict, CommentsAndQuotesBySetting)
{
    // With the default settings a comment runs to "-->" even across inner dashes, and an attribute
    // value whose quote is never closed swallows the rest of the document.
    expectEvents({
        {"<!-- a -- -- b -->c", "c|free"},
        {"<a title=\"x>y", "|free"},
    });
    {
        // The inner block puts this setting back before the next one is tried. While it is on, the
        // first ">" ends the comment, so " b -->c" comes out as text.
        ScopedValue<bool> historical(setting::historical_comments, true);
        expectEvents({{"<!-- a > b -->c", " b -->c|free"}});
    }
    // Now a ">" ends the value as well as the tag, although the double quote is still open.
    ScopedValue<bool> soft(setting::soft_dquotes, true);
    expectEvents({{"<a title=\"x>y", "<A TITLE=x>y</A>|free"}});
}

TEST_P(Strict, EmptyXhtmlElements)
{
    // The setting is not enough by itself: "<span />" is an empty element, and leaves no event,
    // only after an XHTML document type. In the second row it is an ordinary start tag that is
    // closed at the end.
    ScopedValue<bool> xhtml(setting::xhtml_parsing, true);
    expectEvents({
        {"<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0//EN\"><span />x<br />", "x<BR>|free"},
        {"<span />x", "<SPAN>x</SPAN>|free"},
    });
}

TEST_P(Strict, LiteralContent)
{
    // SCRIPT, XMP and TEXTAREA keep inner tags as text until their own end tag, which may differ
    // in case or hold a space. A comment in a script is dropped, yet "<!b" stays. TITLE loses the
    // inner tags and keeps their text, and an end tag cut off by the end of input is not shown.
    expectEvents({
        {"<script>a<b>c</b></script>", "<SCRIPT>a<b>c</b></SCRIPT>|free"},
        {"<script>x</SCRIPT >y", "<SCRIPT>x</SCRIPT>y|free"},
        {"<script>a<!b</script>c", "<SCRIPT>a<!b</SCRIPT>c|free"},
        {"<script>a<!--x-->b</script>", "<SCRIPT>ab</SCRIPT>|free"},
        {"<xmp>&amp;<i></xmp>", "<XMP>&amp;<i></XMP>|free"},
        {"<title>a<b>c</b></title>", "<TITLE>ac</TITLE>|free"},
        {"<textarea><b></textarea>", "<TEXTAREA><b></TEXTAREA>|free"},
        {"<title>t</tit le>x", "<TITLE>t</TITLE>x|free"},
        {"<script>x</scr", "<SCRIPT>x</SCRIPT>|free"},
    });
}

TEST_P(Strict, ImpliedCloses)
{
    // A start tag can close what may not contain it: the second LI ends both P and LI, and INPUT
    // ends the whole SELECT. End tags with nothing left to close are ignored, as is "</b>" after
    // the P has already closed B. A DIV directly in UL counts only when it has an attribute.
    expectEvents({
        {"<ul><li><p>a<li>b</ul>", "<UL><LI><P>a</P></LI><LI>b</LI></UL>|free"},
        {"<p>a<table>", "<P>a</P><TABLE></TABLE>|free"},
        {"<b>x<p>y</b>z", "<B>x</B><P>y</P>z|free"},
        {"<html></body>x", "<HTML>x</HTML>|free"},
        {"<select><option>a<b>c<input>", "<SELECT><OPTION>a</OPTION>c</SELECT><INPUT>|free"},
        {"<title>a<p>b</title>", "<TITLE>ab</TITLE>|free"},
        {"<ul><div>x</ul>", "<UL>x</UL>|free"},
        {"<ul><div class=a>x", "<UL><DIV CLASS=a>x</DIV></UL>|free"},
    });
}

TEST_P(TagSoup, Recovery)
{
    // The expected events need not balance in this mode: TD gets no end event, a stray "</p>"
    // gives a start of P, and "</form>" is passed on although no FORM was opened.
    expectEvents({
        {"<b>x</b>", "<B>x</B>|free"},
        {"<td>x</td>", "<TD>x|free"},
        {"x</p>y", "x<P>y|free"},
        {"<div><span>x</div>y", "<DIV><SPAN>x</SPAN>y</DIV>|free"},
        {"<select><option>a</form>", "<SELECT><OPTION>a</SELECT></FORM>|free"},
        {"<select><b>x</b></select>", "<SELECT>x</SELECT>|free"},
        {"<script>a<b>c</script>", "<SCRIPT>a<b>c</SCRIPT>|free"},
    });
}

/// Documents in one charset shown in another.
struct CharsetCase {
    // Here each row names its own pair of charset handles, in place of the Latin-1 document and
    // UTF-8 display of the fixture.
    int document;
    int display;
    const char *html;
    const char *events;
};

TEST_P(Strict, Charsets)
{
    // With this setting on, the byte 0x96 of a Latin-1 document and the reference &#150; both come
    // out as U+2013, the bytes E2 80 93.
    ScopedValue<bool> html5(setting::html5_charsets, true);
    // Some literals are split because a hex escape takes in every hex digit after it: "\x80b"
    // would be read as one escape, not as a byte and the letter b.
    const CharsetCase cases[] = {
        {UCHandleLatin1(), UCHandleUtf8(), "caf\xE9 \x96", "caf\xC3\xA9 \xE2\x80\x93|free"},
        {UCHandleLatin1(), UCHandleUtf8(), "&#150;", "\xE2\x80\x93|free"},
        // Only characters reach a UTF-8 display: a surrogate or a value past U+10FFFF is U+FFFD, and a C1 control is
        // written as the reference it was.
        {UCHandleUtf8(), UCHandleUtf8(), "&#xD800;&#x110000;&#x85;\xC2\x85", "\xEF\xBF\xBD\xEF\xBF\xBD&#x85|free"},
        {UCHandleLatin1(), UCHandleAscii(),
         "caf\xE9\xA0\xAD"
         "!",
         "cafe\x01\x07!|free"},
        {UCHandleLatin1(), UCHandleLatin1(), "&#8205;&#8206;&#8207;\xE9", "\xE9|free"},
        {UCHandleUtf8(), UCHandleLatin1(), "caf\xC3\xA9", "caf\xE9|free"},
        // A character the display cannot show is dropped whole.
        {UCHandleUtf8(), UCHandleLatin1(),
         "a\xE4\xB8\x80"
         "b",
         "ab|free"},
        // A sequence cut short by ASCII is dropped; an overlong pair is one replacement character, and reading goes on
        // after it; the noncharacters U+FFFE and U+FFFF are replaced; a direction mark is dropped.
        {UCHandleUtf8(), UCHandleUtf8(), "\xC3<b>", "<B></B>|free"},
        {UCHandleUtf8(), UCHandleUtf8(),
         "a\xC0\xBC"
         "b",
         "a\xEF\xBF\xBD"
         "b|free"},
        {UCHandleUtf8(), UCHandleUtf8(), "\xEF\xBF\xBE\xEF\xBF\xBF!", "\xEF\xBF\xBD\xEF\xBF\xBD!|free"},
        {UCHandleUtf8(), UCHandleUtf8(),
         "a\xE2\x80\x8E"
         "b\xE2\x82\xC3\xA9",
         "ab\xC3\xA9|free"},
        {UCHandleUtf8(), UCHandleUtf8(), "<a title=\"\xC3\xA9\">", "<A TITLE=\xC3\xA9></A>|free"},
        // The content of a CDATA section is translated as other text is.
        {UCHandleLatin1(), UCHandleUtf8(), "<![CDATA[\xE9]]>", "\xC3\xA9|free"},
        {UCHandleLatin1(), UCHandleUtf8(), "<![CDATA[a]b]]>", "a]b|free"},
    };
    for (const CharsetCase &c : cases) {
        // These two locals hide the fixture's members of the same names and are undone after each
        // row, so no row sees the charsets of the one before.
        ScopedUnspecCharset document(c.document);
        ScopedValue<int> display(setting::character_set, c.display);
        EXPECT_EQ(events(c.html), c.events) << c.html;
    }
    // Even where raw bytes may pass, the last byte of a character that cannot be shown is no character.
    ZBSetPass8BitRaw(true);
    // The flag is changed through a function, so ScopedValue cannot hold it; the guard turns it
    // off when the test is left.
    ScopeExit rawOff([] { ZBSetPass8BitRaw(false); });
    ScopedUnspecCharset document{UCHandleUtf8()};
    ScopedValue<int> display(setting::character_set, UCHandleLatin1());
    // E4 B8 AD is U+4E2D, which Latin-1 lacks. Its last byte, 0xAD, would be a soft hyphen if it
    // were read alone, so nothing at all may appear between "a" and "b".
    EXPECT_EQ(events("a\xE4\xB8\xAD"
                     "b"),
              "ab|free");
}

TEST_P(Strict, ByteOrderMarks)
{
    ScopedUnspecCharset document{UCHandleLatin1()};
    // The mark overrides the Latin-1 set above, so C3 A9 stays one character, and the mark itself
    // is not shown. A mark cut short is given back as Latin-1 text: EF BB becomes C3 AF C2 BB. The
    // last two rows are UTF-16 in either byte order; 26 3A is U+263A, in UTF-8 E2 98 BA.
    expectEvents({
        {"\xEF\xBB\xBF\xC3\xA9", "\xC3\xA9|free"},
        {"\xEF\xBB\xBF", "|free"},
        {"\xEF\xBB"
         "x",
         "\xC3\xAF\xC2\xBB"
         "x|free"},
        {"\xFF\xFE<\0b\0>\0\xE9\0"sv, "<B>\xC3\xA9</B>|free"},
        {"\xFE\xFF\0<\0b\0>\x26\x3A"sv, "<B>\xE2\x98\xBA</B>|free"},
    });
}

TEST_P(Strict, TheDocumentsCharsetStagesDecide)
{
    HTParentAnchor *anchor = HTAnchor_findSimpleAddress("http://example.invalid/stages.html");
    // The parser stage is left unset here. The checks below expect it to follow the delivered
    // stage, and the structured stage to follow the text stage.
    HTAnchor_setUCInfoStage(anchor, UCHandleUtf8(), UC_STAGE_DELIVERED, 5);
    HTAnchor_setUCInfoStage(anchor, UCHandleLatin1(), UC_STAGE_TEXT, 1);
    std::string log;
    // SGML_begin is called directly because parse passes a null anchor, and the stages belong to
    // the anchor.
    HTStreamPtr parser = SGML_begin(HTML_dtd, anchor, std::make_unique<EventLog>(log));
    parser->put_block("caf\xC3\xA9");
    HTStream_free(parser);
    // The two bytes C3 A9 come out as the one byte E9: the text stage of the anchor decides,
    // although the display setting of the fixture is UTF-8.
    EXPECT_EQ(log, "caf\xE9|free");
    EXPECT_EQ(HTAnchor_getUCZBhndl(anchor, UC_STAGE_PARSER), UCHandleUtf8());
    EXPECT_EQ(HTAnchor_getUCZBhndl(anchor, UC_STAGE_STRUCTURED), UCHandleLatin1());

    // A byte-order mark sets the parser stage of a document that did not name its charset.
    HTParentAnchor *marked = HTAnchor_findSimpleAddress("http://example.invalid/marked.html");
    // The first parser is already freed, so the string can be emptied and used for the second
    // target.
    log.clear();
    parser = SGML_begin(HTML_dtd, marked, std::make_unique<EventLog>(log));
    parser->put_block("\xEF\xBB\xBF\xC3\xA9");
    HTStream_free(parser);
    EXPECT_EQ(HTAnchor_getUCZBhndl(marked, UC_STAGE_PARSER), UCHandleUtf8());
    EXPECT_EQ(log, "\xC3\xA9|free");
}

TEST_P(Strict, XmlDeclarationSetsUtf8)
{
    ScopedUnspecCharset document{UCHandleLatin1()};
    // The declared encoding replaces the Latin-1 set above, whatever its case, for attribute
    // values as well as text. In the last row the declaration names Latin-1, so the single byte E9
    // is translated to C3 A9.
    expectEvents({
        {"<?xml version='1.0' encoding='UTF-8'?><a title='\xC3\xA9'>\xC3\xA9", "<A TITLE=\xC3\xA9>\xC3\xA9</A>|free"},
        {"<?xml version=\"1.0\" encoding=\"utf-8\"?>\xC3\xA9", "\xC3\xA9|free"},
        {"<?xml version='1.0' encoding='iso-8859-1'?>\xE9", "\xC3\xA9|free"},
    });
}

TEST_P(Strict, EscapeSequencesInCjkMode)
{
    ZBSetCJKKind(JAPANESE);
    // The CJK kind is process-wide state, and the tests that follow expect it to be off.
    ScopeExit cjkOff([] { ZBSetCJKKind(NOCJK); });
    ScopedValue<int> display(setting::character_set, UCHandleLatin1());
    // Between ESC $ B and ESC ( B the bytes "<&" are character data and not markup; after the
    // return to text "<b>" is a tag again.
    expectEvents({
        {"\x1B$B<&\x1B(Bx<b>", "\x1B$B<&\x1B(Bx<B></B>|free"},
        // An unknown byte after ESC $ returns to text, where markup counts again.
        {"\x1B$x<b>", "\x1B$x<B></B>|free"},
        {"\xB0"
         "A",
         "\xB0"
         "A|free"},
    });
}

TEST_P(Strict, InsertedMarkupIsReadBeforeTheRest)
{
    auto insertAtB = [](int element, bool start, HeapString *insert) {
        if (start && element == HTML_B)
            HTSACopy(*insert, "<i>in</i>");
        return 0;
    };
    EXPECT_EQ(parse("<b>x</b>", Feed::Whole, nullptr, insertAtB), "<B><I>in</I>x</B>|free");
    EXPECT_EQ(parse("<b>x</b>", Feed::ByteAtATime, nullptr, insertAtB), "<B><I>in</I>x</B>|free");
    // Text inserted while inserted text is read goes first, and nothing is read twice.
    auto nested = [](int element, bool start, HeapString *insert) {
        // B inserts "<i>1</i>2", and I, met while that is being read, inserts "<u>3</u>". The
        // newest text goes first, so the order is 3, 1, 2 and then the "x" of the document.
        if (start && element == HTML_B)
            HTSACopy(*insert, "<i>1</i>2");
        if (start && element == HTML_I)
            HTSACopy(*insert, "<u>3</u>");
        return 0;
    };
    EXPECT_EQ(parse("<b>x", Feed::Whole, nullptr, nested), "<B><I><U>3</U>1</I>2x</B>|free");
}

TEST_P(Strict, AnswersOfTheTarget)
{
    int restarts = 0;
    // The counter goes up only at the end of a DIV, since && stops earlier otherwise. The first
    // end asks for a restart and the second does not; without that limit each new DIV would ask
    // for another. The DIV opened again comes without its CLASS.
    auto restartOnce = [&](int element, bool start, HeapString *) {
        return !start && element == HTML_DIV && restarts++ == 0 ? HT_RESTART_ELEMENT : 0;
    };
    EXPECT_EQ(parse("<div class=c>x</div>y", Feed::Whole, nullptr, restartOnce),
              "<DIV CLASS=c>x</DIV><DIV>y</DIV>|free");
    auto mixedObject = [](int element, bool start, HeapString *) {
        return start && element == HTML_OBJECT ? HT_OTHER_CONTENT_MODEL : 0;
    };
    // The answer changes how OBJECT is read: its content is parsed as markup here, while without
    // the answer the next line gets the same content as plain text.
    EXPECT_EQ(parse("<object><b>x</b></object>", Feed::Whole, nullptr, mixedObject), "<OBJECT><B>x</B></OBJECT>|free");
    EXPECT_EQ(parse("<object><b>x</b></object>"), "<OBJECT><b>x</b></OBJECT>|free");
}

TEST_P(Strict, CharactersAreCounted)
{
    for (Feed feed : {Feed::Whole, Feed::ByteAtATime}) {
        parse("ab<b>c&amp;", feed);
        // The count is of source characters, markup included: 2 for "ab", 3 for "<b>", 1 for "c"
        // and 5 for "&amp;". The second round gives 11 again, so each parser starts from zero.
        EXPECT_EQ(SGML_charCount(), 11);
    }
}

TEST_P(Strict, AbortEndsTheTargetWithoutEndTags)
{
    std::string log;
    HTStreamPtr parser = SGML_begin(HTML_dtd, nullptr, std::make_unique<EventLog>(log));
    parser->put_block("<ul><li>x");
    // This call takes the place of HTStream_free, which would have closed LI and UL and logged
    // "|free".
    HTStream_abort(parser);
    EXPECT_EQ(log, "<UL><LI>x|abort");
}

TEST_P(Strict, DeepNestingAndLongTokens)
{
    std::string html;
    for (int i = 0; i < 100000; ++i)
        html += "<div>";
    std::string log = parse(html);
    // Every element adds "<DIV>" with 5 characters and "</DIV>" with 6, and the final "|free" adds
    // 5, which makes 1100005.
    EXPECT_EQ(log.size(), 100000 * (5 + 6) + 5);
    std::string comment = "<!--" + std::string(4 << 20, 'x') + "-->y";
    EXPECT_EQ(parse(comment), "y|free");
    std::string value = "<a title=\"" + std::string(4 << 20, 'v') + "\">";
    // Around the value stand "<A TITLE=" with 9 characters, ">" with 1, "</A>" with 4 and "|free"
    // with 5, 19 in all.
    EXPECT_EQ(parse(value).size(), (4u << 20) + 19);
}

INSTANTIATE_TEST_SUITE_P(Modes, Strict, testing::Values(false));
INSTANTIATE_TEST_SUITE_P(Modes, TagSoup, testing::Values(true));

} // namespace

namespace {

// Shows the source of a document as marked-up text. Seven lexemes are each given an element of
// their own, so that the log tells which lexeme a piece of source was taken for.
class SourceView : public testing::Test {
protected:
    void SetUp() override
    {
        HTMLDTD_select(1);
        for (auto [lexeme, element] : {std::pair{HTL_tag, HTML_B},
                                       {HTL_attrib, HTML_I},
                                       {HTL_attrval, HTML_U},
                                       {HTL_comm, HTML_EM},
                                       {HTL_entity, HTML_TT},
                                       {HTL_badseq, HTML_S},
                                       {HTL_badtag, HTML_BIG}}) {
            // The marks before and after a lexeme are two separate lists: the first opens the
            // element and the second closes it, so a tag name appears as <B>P</B>.
            HTMLSRC_setMarks(lexeme, true, {{0, "", element, true}});
            HTMLSRC_setMarks(lexeme, false, {{0, "", element, false}});
        }
    }
    void TearDown() override
    {
        // Clears the marks of all lexemes, including those that SetUp left alone, as they are kept
        // outside the fixture.
        for (int i = 0; i < HTL_num_lexemes; ++i)
            HTMLSRC_clearMarks(i);
    }
    SGMLScopedSourceView view{true};
    ScopedValue<int> display{setting::character_set, (startCharsets(), UCHandleUtf8())};
};

TEST_F(SourceView, TokensAreWrappedInTheirElements)
{
    constexpr std::string_view header = "<HTML><HEAD><TITLE>source</TITLE></HEAD><BODY><PRE>";
    std::string shown = events("<p class=x>a &amp; b &zz; <!-- c --></p>");
    // An assertion that stops the test, because substr below throws when the text is shorter than
    // the header.
    ASSERT_TRUE(shown.starts_with(header)) << shown;
    // The outer "<" and ">" are characters of the source, while the B, I, U and other elements are
    // the marks. The known reference is marked with its semicolon; for the unknown one the mark
    // ends before it.
    EXPECT_EQ(shown.substr(header.size()),
              "<<B>P</B> <I>CLASS</I>=<U>x</U>>a <TT>&amp;</TT> b <S>&zz</S>; <EM><!-- c --></EM></<B>P</B>>|free");
}

/// Every byte of the source is shown, and the marks of a bad tag end at its ">".
TEST_F(SourceView, NothingOfTheSourceIsLost)
{
    constexpr size_t header = std::string_view("<HTML><HEAD><TITLE>source</TITLE></HEAD><BODY><PRE>").size();
    // After a known element's name the odd characters stay outside its mark. An unknown start tag
    // is marked from its "<", an unknown end tag only from the name after "</".
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"<br/>x", "<<B>BR</B>/>x|free"},     {"<em/w/ r", "<<B>EM</B>/w/ r|free"},
        {"</b x>y", "</<B>B</B> x>y|free"},   {"</zz q>y", "</<BIG>ZZ q></BIG>y|free"},
        {"<zz/>y", "<BIG><ZZ/></BIG>y|free"},
    };
    for (auto [html, shown] : cases)
        EXPECT_EQ(events(html).substr(header), shown) << html;
}

/// A reference the display shows only by translation is still an entity, not a bad sequence.
TEST_F(SourceView, TranslatedEntitiesAreEntities)
{
    ScopedValue<int> latin1{setting::character_set, UCHandleLatin1()};
    std::string shown = events("&eacute;&mdash;&zz;");
    // Latin-1 has the accented letter but no em dash, and still both references get the entity
    // mark TT; only the unknown name gets S.
    EXPECT_NE(shown.find("<TT>&eacute;</TT><TT>&mdash;</TT><S>&zz</S>"), std::string::npos) << shown;
}

} // namespace
