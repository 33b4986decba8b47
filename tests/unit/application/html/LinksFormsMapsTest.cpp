// Links, images, objects, forms and image maps, from HTML source through the tokenizer and the HTML stream to the
// laid-out text.
#include "Render.h"

#include "application/FetchRequest.h"
#include "application/Settings.h"
#include "application/document/GridText.h"
#include "application/features/viewers/HTInit.h"
#include "application/html/HTMLSwitches.h"
#include "application/html/ImageMaps.h"
#include "application/html/LinkElements.h"
#include "application/system/Host.h"
#include "charsets/UCRegistry.h"
#include "library/access/HTAccess.h"
#include "tests/unit/library/streams/StreamHelpers.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <unistd.h>
#include <vector>

using testing::HasSubstr;
using testing::Not;

namespace {

// Adds to the page fixture what these tests look at: link addresses, form fields and the pages
// made for image maps.
class Links : public Render {
protected:
    // Puts back the settings that the tests change. It also runs after a failed ASSERT, which
    // leaves the test early, so the tests need no clean-up of their own; a test that changes
    // another setting should add it here.
    void TearDown() override
    {
        setting::keypad_mode = 0;
        setting::make_links_for_all_images = false;
        setting::make_pseudo_alts_for_inlines = true;
        setting::verbose_images = true;
        setting::use_select_popups = true;
        setting::track_internal_links = false;
        ZBFreeGlobalImageMaps();
        Render::TearDown();
    }

    /// The destinations of the document's links, in document order.
    static std::vector<std::string> destinations()
    {
        std::vector<std::string> out;
        // A link is kept in one of two forms: as a plain address, as long as no child anchor was
        // made for it, or as a child anchor that has a link. An anchor that merely names a place
        // has neither and is left out. Without a current text the list is empty.
        for (TextAnchor *a = ZBCurrentText() ? ZBCurrentText()->first_anchor : nullptr; a; a = a->next)
            if (const char *plain = a->plainAddress())
                out.push_back(HTLinkAddresses::address(plain));
            else if (HTAnchor_hasLink(a->madeChild()))
                out.push_back(HTAnchor_linkAddress(a->madeChild()).value_or(""));
        return out;
    }

    /// The fields of the document, in document order.
    static std::vector<FormField *> fields()
    {
        // Not copies: the pointers are those held by the anchors of the current text, so they are
        // to be used before another page is loaded.
        std::vector<FormField *> out;
        for (TextAnchor *a = ZBCurrentText() ? ZBCurrentText()->first_anchor : nullptr; a; a = a->next)
            if (a->field())
                out.push_back(a->field());
        return out;
    }

    /// The address of the document last rendered.
    std::string document() const { return std::string(anchor->address()); }

    /// The page of a map, as HTML, and the load status.
    static HTLoadStatus mapPage(std::string_view address, std::string &page)
    {
        // The page is added to the end of the string and the string is not cleared first, so a
        // test that asks for several pages has to clear it between them.
        HTParentAnchor *anchor = HTAnchor_findSimpleAddress(address);
        FetchRequest request;
        return ZBLoadIMGmap(address, anchor, HTAtom_for("text/html"), std::make_unique<AppendingStream>(page), request);
    }
};

} // namespace

TEST_F(Links, AnchorsLinkToTheirDestinationsAndNameTheirPlace)
{
    std::string out = render("<p>See <a href=\"a.html\">the A page</a>, <a href=\"\">top</a> and "
                             "<a name=here>here</a>; <a href=\"other.html#sec\" id=x>more</a>.");
    // The empty HREF leads to the document itself. The named anchor shows its text but is missing
    // from the destinations, and ID on a link makes a place just as NAME does.
    EXPECT_THAT(out, HasSubstr("See the A page, top and here; more."));
    EXPECT_EQ(destinations(), (std::vector<std::string>{"http://example.test/dir/a.html", document(),
                                                        "http://example.test/dir/other.html#sec"}));
    HTParentAnchor0 *core = anchor->parent;
    ASSERT_TRUE(core->children);
    EXPECT_TRUE(HTAnchor_findNamedChild(core, "here"));
    EXPECT_TRUE(HTAnchor_findNamedChild(core, "x"));
}

// A plain link makes neither its own child anchor nor one for its destination while the page is read; one that tells
// of its destination makes both at once. The child is made when something asks for it, and leads where the address
// says.
TEST_F(Links, OnlyALinkThatTellsOfItsDestinationMakesItsAnchorAtOnce)
{
    // The links differ in the TITLE. A title is stored on the anchor of the destination, so that
    // anchor, and a child leading to it, have to exist at once.
    render("<p><a href=\"plain.html\">plain</a> <a href=\"titled.html\" title=\"Titled page\">titled</a>");
    TextAnchor *plain = ZBCurrentText()->first_anchor;
    ASSERT_TRUE(plain && plain->next);
    TextAnchor *titled = plain->next;
    ASSERT_TRUE(plain->plainAddress());
    EXPECT_EQ(HTLinkAddresses::address(plain->plainAddress()), "http://example.test/dir/plain.html");
    EXPECT_EQ(plain->madeChild(), nullptr);
    // One child for two links: the titled one. The plain link has added nothing to the document's
    // anchor.
    EXPECT_EQ(anchor->unnamed_children.size(), 1u);
    EXPECT_FALSE(HTAnchor_linkPending(titled->madeChild()));
    EXPECT_EQ(HTAnchor_title(HTAnchor_findSimpleAddress("http://example.test/dir/titled.html")), "Titled page");

    // The first call makes the child and stores it in the link; the second returns the same one.
    HTChildAnchor *child = HText_linkChild(ZBCurrentText(), *plain);
    ASSERT_TRUE(child);
    EXPECT_EQ(plain->madeChild(), child);
    EXPECT_EQ(HText_linkChild(ZBCurrentText(), *plain), child);
    // The child knows its address but is not yet tied to an anchor for the destination. Following
    // it makes that tie, and leads to the anchor that a search for the address finds.
    EXPECT_TRUE(HTAnchor_linkPending(child));
    EXPECT_EQ(HTAnchor_followLink(child), HTAnchor_findSimpleAddress("http://example.test/dir/plain.html")->core());
}

TEST_F(Links, LeadingParentSegmentsDependOnTheScheme)
{
    // With FTP the segment "foo/.." is resolved away. With HTTP it stays in the middle of a path,
    // and just the steps that would climb above the root are removed.
    load({"<a href=\"/foo/../x.html\">x</a>"}, "ftp://ftp.example.test/pub/dir/");
    EXPECT_EQ(destinations(), std::vector<std::string>{"ftp://ftp.example.test/x.html"});
    load({"<a href=\"/foo/../x.html\">x</a> <a href=\"../../../up.html#frag\">up</a>"},
         "http://example.test/a/page.html");
    // The fragment stays with the address from which the climbing dots were removed.
    EXPECT_EQ(destinations(),
              (std::vector<std::string>{"http://example.test/foo/../x.html", "http://example.test/up.html#frag"}));
}

TEST_F(Links, AddressesAreCleaned)
{
    // The cleaning is called directly on a handler that has not read a page. Its document lies in
    // /a/b/, so two steps up reach the root and a third has nowhere to go.
    HTMLHandler me(HTAnchor_findSimpleAddress("http://example.test/a/b/page.html"), nullptr);
    ZBStartCharsets();
    // Set by hand, as there is no page whose charset would fill it in.
    me.tag_charset = UCGetZBhndl_byMIME("utf-8");
    // White space depends on its place: leading blanks go, a blank inside the address stays, a
    // line end or tab in the path vanishes, but a tab in the fragment becomes a blank. Three steps
    // up from /a/b/ give a path from the root, while a single "." or ".." just gets its slash.
    struct Case {
        const char *given;
        const char *cleaned;
    } cases[] = {
        {"  x.html", "x.html"},
        {"a b.html", "a b.html"},
        {"a\nb\tc.html", "abc.html"},
        {"x.html#one\ttwo", "x.html#one two"},
        {"a&amp;b.html", "a&b.html"},
        {".", "./"},
        {"..", "../"},
        {"../../../x.html#f", "/x.html#f"},
        {"../../..", "/"},
    };
    for (const Case &c : cases) {
        // A copy for each case, since the address is changed in place.
        std::string href = c.given;
        ZBLegitimizeHREF(me, href, true, true);
        EXPECT_EQ(href, c.cleaned) << c.given;
    }
}

TEST_F(Links, ImageLabels)
{
    // VERBOSE chooses between the file name and a general word, and an ALT or TITLE text wins over
    // both. An empty ALT is a text too: it leaves no label. A data address has no file name, so
    // the general word is used even when names are wanted.
    struct Case {
        bool verbose, pseudo;
        const char *html;
        const char *shown;
    } cases[] = {
        {true, true, "<img src=\"/pics/a.gif\">", "[a.gif] )"},
        {false, true, "<img src=\"/pics/a.gif\">", "[INLINE] )"},
        {true, true, "<img src=\"data:image/png;base64,iVBORw0KGgo/AAAA\">", "[INLINE] )"},
        {true, true, "<img alt=\"A picture\" src=a.gif>", "A picture )"},
        {true, true, "<img alt=\"\" src=a.gif>", ")"},
        {true, true, "<img title=\"Titled\" src=a.gif>", "Titled )"},
        {true, true, "<a href=b.html><img src=/p/b.png></a>", "[b.png] )"},
        {false, true, "<a href=b.html><img src=/p/b.png></a>", "[LINK] )"},
        {true, true, "<a href=map.cgi><img src=m.gif ismap></a>", "[ISMAP:m.gif] )"},
        {true, true, "<img src=\"/p/z.gif\" usemap=\"#m\">", "[USEMAP:z.gif])"},
        {true, true, "<img src=\"z.gif\" usemap=\"#m\">", "[USEMAP:z.gif])"},
        {false, true, "<img src=\"/p/z.gif\" usemap=\"#m\">", "[USEMAP])"},
    };
    for (const Case &c : cases) {
        setting::verbose_images = c.verbose;
        setting::make_pseudo_alts_for_inlines = c.pseudo;
        // The image stands between brackets in the source. Expecting the closing one as well shows
        // where the label ends, which a search for the label alone would not.
        EXPECT_THAT(render(std::string("<p>(") + c.html + ")"), HasSubstr(std::string("( ") + c.shown)) << c.html;
    }
    // Without made-up labels an image that has no ALT leaves nothing but the blank around it.
    setting::make_pseudo_alts_for_inlines = false;
    EXPECT_THAT(render("<p>(<img src=\"/pics/a.gif\">)"), HasSubstr("( )"));
}

TEST_F(Links, ImageMapsLinkToTheirPage)
{
    // Two kinds of map: ISMAP is handled by the server, so the link keeps its address and that
    // address is marked; USEMAP gets a link to a page made from the MAP element.
    render("<p><a href=map.cgi><img src=m.gif ismap></a> <img src=z.gif usemap=#m>"
           "<map name=m title=\"The map\"><area href=one.html alt=One><area href=\"#two\"></map>");
    // Maps are stored under the document's address with the map's name as fragment. The link to
    // the map's page is the same key with a prefix.
    std::string map_address = document() + "#m";
    EXPECT_EQ(destinations(),
              (std::vector<std::string>{"http://example.test/dir/map.cgi", "ZORBELIMGMAP:" + map_address}));
    EXPECT_TRUE(HTAnchor_isISMAPScript(HTAnchor_findSimpleAddress("http://example.test/dir/map.cgi")));
    ASSERT_TRUE(ZBHaveImageMap(map_address));
    const ZBImageMap *map = ZBGlobalImageMaps()->find(map_address);
    ASSERT_EQ(map->areas.size(), 2u);
    EXPECT_EQ(map->title.value_or(""), "The map");
    EXPECT_EQ(map->areas.front().address, "http://example.test/dir/one.html");
    EXPECT_EQ(map->areas.front().title, "One");
    // An AREA without ALT takes its full address as its title.
    EXPECT_EQ(map->areas.back().title, document() + "#two");
}

TEST_F(Links, EveryImageCanBeALink)
{
    setting::make_links_for_all_images = true;
    // Four elements but three links: the OBJECT with a CLASSID for Java gets none. The empty ALT,
    // which would hide the image, does not hold here, because the link needs something to show.
    std::string out = render("<p><img src=/p/a.gif alt=\"\"> <object data=x.png type=image/png></object> "
                             "<object data=y.bin classid=java:Y></object> <embed src=s.mid>");
    EXPECT_THAT(out, HasSubstr("[a.gif]"));
    EXPECT_THAT(out, HasSubstr("(IMAGE)"));
    EXPECT_THAT(out, HasSubstr("[EMBED]"));
    EXPECT_EQ(destinations(), (std::vector<std::string>{"http://example.test/p/a.gif", "http://example.test/dir/x.png",
                                                        "http://example.test/dir/s.mid"}));

    // Inside a link the image's own links follow the link's text, each after a '-'.
    out = render("<p><a href=x.html>see <img src=/i/p.png></a> <a href=y.html><img src=r.gif usemap=#mm></a> "
                 "<applet code=A.class codebase=/cls/ alt=Applet></applet>");
    // The first image gives its label within the outer link and then a link of its own. The second
    // gives three parts: its label in the outer link, the link to its map and the link to the
    // image file. The applet's address is CODEBASE and CODE joined.
    EXPECT_THAT(out, HasSubstr("see [p.png]-[p.png] [LINK]-[USEMAP:r.gif]-[r.gif] Applet"));
    EXPECT_EQ(destinations(),
              (std::vector<std::string>{"http://example.test/dir/x.html", "http://example.test/i/p.png",
                                        "http://example.test/dir/y.html", "ZORBELIMGMAP:" + document() + "#mm",
                                        "http://example.test/dir/r.gif", "http://example.test/cls/A.class"}));
}

TEST_F(Links, ObjectsWithMapsBecomeImages)
{
    // The title is in single quotes and holds double quotes and a reference, so a value that was
    // written out and parsed again without care would be cut at the first quote.
    std::string out = render("<p><object data=\"z.gif\" usemap=\"#m\" title='Say \"hi\" &amp; go'>"
                             "<map name=m><area href=one.html alt=One></map></object> after");
    // The OBJECT's values reach the image unchanged, quotes and all.
    EXPECT_THAT(out, HasSubstr("Say \"hi\" & go"));
    EXPECT_THAT(out, HasSubstr("after"));
    std::string map_address = document() + "#m";
    EXPECT_EQ(destinations(), std::vector<std::string>{"ZORBELIMGMAP:" + map_address});
    ASSERT_TRUE(ZBHaveImageMap(map_address));
    // The MAP inside the OBJECT is still read, although the OBJECT itself is shown as an image.
    EXPECT_EQ(ZBGlobalImageMaps()->find(map_address)->areas.size(), 1u);
}

TEST_F(Links, ObjectsShowTheirContentOrHideIt)
{
    // The first OBJECT shows its content with the markup in it. The second, which has a NAME,
    // hides its text and that of the OBJECT nested in it, and the page goes on after the outer end
    // tag. Its ID is still a place to link to.
    std::string out = render("<p>a <object data=x.swf>shown <b>content</b></object> b "
                             "<object name=n id=obj>secret<object data=y>inner</object> tail</object> c");
    EXPECT_THAT(out, HasSubstr("a shown content b"));
    EXPECT_THAT(out, Not(HasSubstr("secret")));
    EXPECT_THAT(out, Not(HasSubstr("inner")));
    EXPECT_THAT(out, HasSubstr(" c"));
    EXPECT_TRUE(HTAnchor_findNamedChild(anchor->parent, "obj"));

    // An OBJECT takes off the element stack only what it put there: the list goes on after it.
    out = render("<ul><li>a <object data=x.swf>in</object> b<li>c <object shapes data=m.gif>fig</object> d<li>e</ul>"
                 "<p>after <spot id=here> spot");
    EXPECT_THAT(out, HasSubstr("     * a in b\n     * c fig d\n     * e\n"));
    EXPECT_THAT(out, HasSubstr("after spot"));
    EXPECT_TRUE(HTAnchor_findNamedChild(anchor->parent, "here"));
}

TEST_F(Links, InputFields)
{
    // Ten INPUTs that make eight fields: the RANGE gives none, and the text field without a name
    // is dropped.
    std::string out = render("<form action=/cgi method=post>"
                             "<input name=q value=\"two   words\" size=12>"
                             "<input type=hidden name=h value=\"a  &amp;  b\">"
                             "<input type=checkbox name=c value=\"x&amp;y\" checked>"
                             "<input type=radio name=r><input type=radio name=r checked>"
                             "<input type=range name=g><input type=file name=f value=\"/etc/passwd\">"
                             "<input value=nameless size=-3>"
                             "<input type=submit><input type=reset value=Clear></form>");
    std::vector<FormField *> f = fields();
    ASSERT_EQ(f.size(), 8u);
    // A text field's runs of blanks collapse to one, while a hidden field, which is sent but not
    // seen, keeps its value blank for blank.
    EXPECT_EQ(f[0]->value.view(), "two words");
    EXPECT_EQ(f[0]->size, 12);
    EXPECT_EQ(f[1]->type, F_HIDDEN_TYPE);
    EXPECT_EQ(f[1]->value.view(), "a  &  b");
    EXPECT_EQ(f[2]->value.view(), "x&y");
    EXPECT_EQ(f[4]->num_value, 1);
    EXPECT_EQ(f[3]->num_value, 0);
    EXPECT_EQ(f[5]->type, F_FILE_TYPE);
    // The value that the page gives for a file field is not taken over, so a page cannot fill in
    // which file is sent.
    EXPECT_EQ(f[5]->value.view(), "");
    // A field without a name is dropped; a submit button without one takes an empty name.
    EXPECT_EQ(f[6]->type, F_SUBMIT_TYPE);
    EXPECT_EQ(f[6]->name.view(), "");
    // The text "two words" has 9 letters and the field 12 columns, which leaves three underscores.
    EXPECT_THAT(out, HasSubstr("two words___ [X] ( ) (*)"));
    EXPECT_THAT(out, Not(HasSubstr("nameless")));
    EXPECT_THAT(out, HasSubstr("Submit Clear"));
}

TEST_F(Links, ImageButtonsAndButtons)
{
    // An image button is labelled with its file name and still acts as a submit button. A BUTTON
    // without VALUE or content is labelled after its type, and blanks in a VALUE collapse to one.
    std::string out = render("<form><input type=image src=/b/go.gif name=i>"
                             "<button name=b value=\"Press  me\"></button>"
                             "<button type=reset></button><button type=submit></button></form>");
    EXPECT_THAT(out, HasSubstr("[go.gif]-Submit"));
    EXPECT_THAT(out, HasSubstr("(Press me)"));
    EXPECT_THAT(out, HasSubstr("(Reset)"));
    EXPECT_THAT(out, HasSubstr("(Submit)"));
    // A button for a script says why it does nothing.
    EXPECT_THAT(render("<form><input type=button value=Calc></form>"), HasSubstr("[BUTTON Input] (not implemented)"));
}

TEST_F(Links, SelectLists)
{
    // Six options in all would be too many for the three fields expected: the first list is a
    // single field that holds its three options, while the MULTIPLE one makes a field for each of
    // its two. The popup is as wide as its longest option, "Three", so "Two" gets two underscores.
    const char *html = "<form><select name=s><option>One<option selected value=2>Two<option>Three</select>"
                       "<select name=m multiple><option>A<option selected>B</select></form>";
    std::string out = render(html);
    EXPECT_THAT(out, HasSubstr("[Two__]"));
    EXPECT_THAT(out, HasSubstr("[ ] A"));
    EXPECT_THAT(out, HasSubstr("[X] B"));
    std::vector<FormField *> f = fields();
    ASSERT_EQ(f.size(), 3u);
    ASSERT_EQ(f[0]->select_list.size(), 3u);
    // The chosen option is kept as its index, counted from 0. The value sent for it is the VALUE
    // attribute, not the text shown.
    EXPECT_EQ(f[0]->select_list[1].cp_submit_value.view(), "2");
    EXPECT_EQ(f[0]->num_value, 1);

    // Without popups the same source gives a radio button for each option, so the page is rendered
    // again after the switch.
    setting::use_select_popups = false;
    out = render(html);
    // Each option once, on a line of its own; the first is chosen when none is.
    EXPECT_THAT(out, HasSubstr("( ) One\n"));
    EXPECT_THAT(out, HasSubstr("(*) Two\n"));
    // The first and the last place of the word are the same, so it appears once.
    EXPECT_EQ(out.find("One"), out.rfind("One"));
}

TEST_F(Links, TextAreas)
{
    // A text area has one field for each line. Three lines of content in two rows make three, and
    // the empty area makes two for its rows, five in all.
    std::string out = render("<form><textarea name=t rows=2 cols=10>one\n&amp;lt;two\nthree</textarea>"
                             "<textarea name=e rows=2 cols=500></textarea></form>");
    // Three lines of content in two rows make three lines; the reference was expanded once, by the tokenizer.
    EXPECT_THAT(out, HasSubstr("   one_______\n   &lt;two___\n   three_____\n\n"));
    std::vector<FormField *> f = fields();
    ASSERT_EQ(f.size(), 5u);
    EXPECT_EQ(f[1]->value.view(), "&lt;two");
    // Too many columns are cut to the screen.
    EXPECT_LT(f[3]->size, 80);
    EXPECT_EQ(f[4]->value.view(), "");
}

TEST_F(Links, FormsAndIndexes)
{
    // The first FORM is not closed when the second starts. The two fields must still belong to
    // different forms, each with its own address and method, and a form without METHOD uses GET.
    render("<form action=one.cgi><input name=a><form action=two.cgi method=post><input name=b></form>"
           "<isindex>");
    std::vector<FormField *> f = fields();
    ASSERT_EQ(f.size(), 2u);
    EXPECT_NE(f[0]->number, f[1]->number);
    std::vector<FormRecord *> forms;
    for (auto &form : ZBCurrentText()->forms.oldestFirst())
        forms.push_back(form.get());
    ASSERT_EQ(forms.size(), 2u);
    // Sorted by number, so that index 0 is the form opened first.
    std::sort(forms.begin(), forms.end(), [](FormRecord *a, FormRecord *b) { return a->number < b->number; });
    EXPECT_EQ(forms[0]->action.view(), "http://example.test/dir/one.cgi");
    EXPECT_EQ(forms[0]->method, URL_GET_METHOD);
    EXPECT_EQ(forms[1]->action.view(), "http://example.test/dir/two.cgi");
    EXPECT_EQ(forms[1]->method, URL_POST_METHOD);
    EXPECT_TRUE(HTAnchor_isIndex(anchor));
    EXPECT_EQ(anchor->search_prompt.view(), "Enter a database query: ");
}

TEST_F(Links, MapPages)
{
    // The map's name, title and area hold characters that mean something in HTML. The page made
    // from them is itself HTML, so they have to be written as references in text and as %22 in the
    // address.
    render("<map name=m title='Map &lt;one&gt;'><area href='a\"b.html' alt='Say \"<hi>\"'>"
           "<area href=two.html></map><map name=empty></map>");
    std::string map_page = "ZORBELIMGMAP:" + document() + "#m";
    std::string page;
    ASSERT_EQ(mapPage(map_page, page), load::Loaded);
    EXPECT_THAT(page, HasSubstr("<title>Map &lt;one&gt;</title>"));
    EXPECT_THAT(page, HasSubstr("<ol compact>"));
    EXPECT_THAT(page, HasSubstr("<li><a href=\"http://example.test/dir/a%22b.html\"\n>Say &quot;&lt;hi&gt;&quot;</a>"));
    // The area without ALT shows its address in place of a title.
    EXPECT_THAT(page,
                HasSubstr("<li><a href=\"http://example.test/dir/two.html\"\n>http://example.test/dir/two.html</a>"));
    // Each map has a page of its own, made again for every request.
    EXPECT_TRUE(HTAnchor_findSimpleAddress(map_page)->no_cache);

    // This setting changes the numbered list of areas to one without numbers. The page is made
    // again for the request, so the change shows at once.
    setting::keypad_mode = 1;
    page.clear();
    mapPage(map_page, page);
    EXPECT_THAT(page, HasSubstr("<ul compact>"));

    page.clear();
    // A map without areas has nothing to show, so the request is sent on to the document that
    // contains it. An address that names no document, or lacks the prefix, is not loaded.
    EXPECT_EQ(mapPage("ZORBELIMGMAP:" + document() + "#empty", page), load::Redirecting);
    EXPECT_EQ(HTLoad_outcome.redirectionLocation.view(), document());
    EXPECT_EQ(mapPage("ZORBELIMGMAP:nowhere", page), load::NotLoaded);
    // The document behind a map page is checked as any request is, even when its map is known: this port may not be
    // reached.
    load({"<map name=m><area href=x.html></map>"}, "http://example.test:25/page.html");
    ASSERT_TRUE(ZBHaveImageMap("http://example.test:25/page.html#m"));
    EXPECT_EQ(mapPage("ZORBELIMGMAP:http://example.test:25/page.html#m", page), load::NotLoaded);
    EXPECT_EQ(mapPage("http://example.test/", page), load::NotLoaded);
    // The string was cleared before the empty map, so this covers the redirect and all the refused
    // requests: none wrote a part of a page.
    EXPECT_TRUE(page.empty());
}

TEST_F(Links, AMapNotSeenYetIsReadFromItsDocument)
{
    // Here the map's document has to be loaded from a file, so the formats and the file access are
    // set up first.
    HTFormatInit();
    HTFileInit();
    char path[] = "/tmp/zorbel-mapXXXXXX.html";
    // The 5 is the length of ".html", which stays in place while the six X are replaced. The name
    // must be in an array that can be written to, and the ending tells the loader that the file is
    // HTML.
    int fd = mkstemps(path, 5);
    ASSERT_GE(fd, 0);
    std::string html = "<p>text<img src=m.gif usemap=#far><map name=far><area href=dest.html alt=Dest></map>";
    ASSERT_EQ(write(fd, html.data(), html.size()), static_cast<ssize_t>(html.size()));
    close(fd);
    std::string document = std::string("file://localhost") + path;

    std::string page;
    EXPECT_EQ(mapPage("ZORBELIMGMAP:" + document + "#far", page), load::Loaded);
    EXPECT_THAT(page, HasSubstr(">Dest</a>"));
    // While the document was read just for its maps, a switch was on. It must be off again
    // afterwards, or later pages would be read the same way.
    EXPECT_FALSE(HTML_mapsOnly());
    // The document exists and is read, but has no map of that name, so the request fails.
    EXPECT_EQ(mapPage("ZORBELIMGMAP:" + document + "#nosuch", page), load::NotLoaded);
    unlink(path);
}

// Works on the store directly, without pages: a map must be added before its areas, and an area
// for an unknown map is refused.
TEST_F(Links, TheMapStore)
{
    HTParentAnchor *plain = HTAnchor_findSimpleAddress("http://example.test/store.html");
    std::string m = "http://example.test/store.html#m";
    EXPECT_TRUE(ZBAddImageMap(m, "Title", plain));
    EXPECT_FALSE(ZBAddMapElement("http://example.test/store.html#other", "http://example.test/a", "A", plain, false));
    EXPECT_TRUE(ZBAddMapElement(m, "http://example.test/a", "A", plain, false));
    EXPECT_TRUE(ZBAddMapElement(m, "http://example.test/b", "", plain, false));
    // An area of an address already there replaces it, at the end.
    EXPECT_TRUE(ZBAddMapElement(m, "http://example.test/a", "Again", plain, false));
    const ZBImageMap *map = ZBGlobalImageMaps()->find(m);
    // Three additions leave two areas, in the order b, a. The area for b had an empty title and
    // shows its address instead.
    ASSERT_EQ(map->areas.size(), 2u);
    EXPECT_EQ(map->areas.front().title, "http://example.test/b");
    EXPECT_EQ(map->areas.back().title, "Again");

    char *buffer = nullptr;
    size_t size = 0;
    // The stream allocates the buffer and sets the pointer and the size, which are valid for
    // reading once it is closed. The buffer is then the caller's to free.
    std::FILE *file = open_memstream(&buffer, &size);
    ZBPrintImageMaps(file, plain);
    std::fclose(file);
    // The list gives addresses, not titles, and numbers them in the order the areas now have.
    EXPECT_EQ(std::string(buffer, size),
              "\nTitle\nhttp://example.test/store.html#m\n   1. http://example.test/b\n   2. http://example.test/a\n");
    std::free(buffer);

    // Reading the document again starts its maps afresh.
    EXPECT_TRUE(ZBAddImageMap(m, std::nullopt, plain));
    EXPECT_TRUE(map->areas.empty());
    EXPECT_FALSE(map->title);

    // A POST result keeps its maps to itself when internal links are told apart.
    setting::track_internal_links = true;
    HTByteString data = "q=1";
    HTParentAnchor *posted =
        HTAnchor_findAddress(HTDocAddress{.address = "http://example.test/post", .post_data = &data});
    EXPECT_TRUE(ZBAddImageMap("http://example.test/post#p", std::nullopt, posted));
    EXPECT_TRUE(ZBAddMapElement("http://example.test/post#p", "http://example.test/post#top", "", posted, true));
    EXPECT_FALSE(ZBHaveImageMap("http://example.test/post#p"));
    ASSERT_TRUE(posted->image_maps);
    EXPECT_TRUE(posted->image_maps->find("http://example.test/post#p")->areas.front().internal);
}
