/*
 * Covers three small protocols by giving their parsing functions literal text and comparing the
 * results, without a connection. Gopher menu lines become items and gopher paths become commands;
 * finger addresses become a request or a refusal. The CSO tests share one list of fields built
 * from server lines, and use it in turn for the query form, the query command and the lines of a
 * result. Two functions keep state between calls in a variable of the caller: the last gopher item
 * type and the current CSO entry number.
 */
#include "library/protocols/cso/HTCSO.h"
#include "library/protocols/finger/HTFinger.h"
#include "library/protocols/gopher/HTGopher.h"

#include <gtest/gtest.h>

namespace {

// A menu line and the item expected from it. An item that is not a link has an empty href.
struct MenuLine {
    const char *line;
    HTGopherItem::Kind kind;
    const char *tag;
    const char *text;
    const char *href;
};

class GopherMenu : public testing::TestWithParam<MenuLine> {};

TEST_P(GopherMenu, Item)
{
    const MenuLine &row = GetParam();
    // A starting value for each row. With it a "+" line that follows no usable item is Bad, as the
    // "+Mirror" row expects.
    char lastType = '3';
    HTGopherItem item = HTGopher_menuItem(row.line, lastType);
    EXPECT_EQ(item.kind, row.kind) << row.line;
    EXPECT_EQ(item.tag, row.tag);
    EXPECT_EQ(item.text, row.text);
    EXPECT_EQ(item.href, row.href);
}

// A line is a type character and title, then selector, host and port, separated by tabs. The
// address is built as "/", type and selector, with the selector escaped, and port 0 is left out. A
// "9" at the start of the selector overrides type 0, so "9z" gives "/99z". Type 8 uses the
// selector as user name and "w" takes it as the whole address. Plain text gets seven blanks, the
// width of a tag such as " (DIR) ".
INSTANTIATE_TEST_SUITE_P(
    Lines, GopherMenu,
    testing::Values(MenuLine{"1Docs\t/docs\th\t70", HTGopherItem::Link, " (DIR) ", "Docs", "//h:70/1/docs"},
                    MenuLine{"0A b\t/a b%\th\t70\textra", HTGopherItem::Link, "(FILE) ", "A b", "//h:70/0/a%20b%25"},
                    MenuLine{"8Tel\t\th\t23", HTGopherItem::Link, " (TEL) ", "Tel", "telnet://h:23/"},
                    MenuLine{"8Tel\tguest\th\t23", HTGopherItem::Link, " (TEL) ", "Tel", "telnet://guest@h:23/"},
                    MenuLine{"TBig\t\th\t0", HTGopherItem::Link, "(3270) ", "Big", "tn3270://h/"},
                    MenuLine{"0Zip\t9z\th\t0", HTGopherItem::Link, " (BIN) ", "Zip", "//h/99z"},
                    MenuLine{"wWeb\thttp://x/\th\t70", HTGopherItem::Link, "(HTML) ", "Web", "http://x/"},
                    MenuLine{"iNote\t\terror.host\t1", HTGopherItem::Plain, "", "       Note", ""},
                    MenuLine{"0   \t/x\th\t70", HTGopherItem::Plain, "", "       ", ""},
                    MenuLine{"1No port\t/x\th", HTGopherItem::Bad, "", "1No port", ""},
                    MenuLine{"+Mirror\t/x\th\t70", HTGopherItem::Bad, "", "+Mirror", ""},
                    MenuLine{"Zodd\t/x\th\t70", HTGopherItem::Link, "(UNKN) ", "odd", "//h:70/Z/x"},
                    MenuLine{".", HTGopherItem::End, "", "", ""}));

TEST(GopherMenu, MirrorItemTakesTheTypeOfTheItemBefore)
{
    char lastType = '3';
    // Only its effect on lastType counts: the "+" line after it takes type 9 from there, but has
    // its own host, port and selector.
    HTGopher_menuItem("9File\t/f\th\t70", lastType);
    HTGopherItem mirror = HTGopher_menuItem("+Mirror\t/f\tm\t71", lastType);
    EXPECT_EQ(mirror.kind, HTGopherItem::Link);
    EXPECT_EQ(mirror.href, "//m:71/9/f");
}

TEST(GopherRequest, Commands)
{
    // The type character is removed from the path, the query follows after a tab and each "+"
    // becomes a blank. For type 2 the words go into a "query" command instead.
    EXPECT_EQ(HTGopher_command("/7sel?a+b").command, "sel\ta b");
    // A search item with no words to search for asks for a search page, and so does one with an
    // empty query.
    EXPECT_TRUE(HTGopher_command("/7sel").searchPage);
    EXPECT_TRUE(HTGopher_command("/7sel?").searchPage);
    EXPECT_EQ(HTGopher_command("/2?smith+j").command, "query smith j");
    EXPECT_EQ(HTGopher_command("/0/a%20b").command, "/a b");
    EXPECT_EQ(HTGopher_command("/").command, "");
    EXPECT_EQ(HTGopher_command("/").type, '1');
    // A character that is not a hex digit counts as 0, so "%4g" gives 0x40, and the unfinished
    // "%4" at the end is dropped. The expected literal is split in two because "\x40A" would be
    // read as one longer escape.
    EXPECT_EQ(HTGopher_deEscapeSelector("%4g%41%4"), std::string("\x40"
                                                                 "A",
                                                                 2));
}

TEST(Finger, QueryLines)
{
    struct Case {
        const char *address;
        const char *host;
        const char *query;
    };
    // "/w" is moved to the front of the query wherever the address has it. The user may stand
    // before the host or in the path, and a gopher address of type 0 on port 79 means the same.
    for (const Case &c :
         {Case{"finger://host/w/user", "host", "/w user"}, Case{"finger://user@host", "host", "user"},
          Case{"finger://host", "host", ""}, Case{"finger://host/w", "host", "/w"},
          Case{"finger://us%20er@host/w", "host", "/w us er"}, Case{"finger://host:79/bob", "host", "bob"},
          Case{"finger://host/bob/w", "host", "/w bob"}, Case{"gopher://host:79/0carol", "host", "carol"}}) {
        HTFingerParse parsed = HTFinger_parse(c.address);
        ASSERT_TRUE(parsed.request) << c.address;
        EXPECT_EQ(parsed.request->host, c.host);
        EXPECT_EQ(parsed.request->query, c.query) << c.address;
    }
    // A parse gives either a request or a refusal text. Any port but 79 is refused, as are an
    // empty host and gopher forms with a user or another type than 0.
    EXPECT_EQ(HTFinger_parse("finger://host:80/").refusal, "Invalid port number - will only use port 79!");
    EXPECT_EQ(HTFinger_parse("finger:///x").refusal, "Could not load data (no sitename in finger URL)");
    EXPECT_EQ(HTFinger_parse("gopher://u@host:79/0x").refusal, "Could not load data.");
    EXPECT_EQ(HTFinger_parse("gopher://host:79/1x").refusal, "Could not load data.");
}

// Despite its name this yields three fields. The first line for a number gives the field's name
// and attributes; a further line for the same number adds its description.
std::vector<CSOField> twoFields()
{
    std::vector<CSOField> fields;
    HTCSO_addFieldLine(fields, "-200:1:name:max 64 Indexed Lookup Public Default");
    HTCSO_addFieldLine(fields, "-200:1:name:Full <name>");
    HTCSO_addFieldLine(fields, "-200:2:phone:max 20 Lookup Public");
    // Has no Lookup attribute, so this field may be returned but not searched for.
    HTCSO_addFieldLine(fields, "-200:3:note:Public");
    return fields;
}

TEST(CSO, Fields)
{
    std::vector<CSOField> fields = twoFields();
    ASSERT_EQ(fields.size(), 3U);
    EXPECT_TRUE(fields[0].indexed);
    EXPECT_EQ(fields[0].lookup, 1);
    EXPECT_EQ(fields[0].max, 64);
    EXPECT_EQ(fields[0].description, "Full <name>");
    EXPECT_FALSE(fields[1].indexed);
    // A line without all its parts is rejected, and the caller learns of it from the result.
    EXPECT_FALSE(HTCSO_addFieldLine(fields, "-200:broken"));
}

TEST(CSO, FormEscapesServerTextAndLoopsOverFields)
{
    std::vector<CSOField> fields = twoFields();
    std::string form = HTCSO_queryForm(fields, "h<x>", 105);
    EXPECT_NE(form.find("Query Form for h&lt;x&gt;"), std::string::npos);
    EXPECT_NE(form.find("<I>Full &lt;name&gt;</I>*"), std::string::npos);
    EXPECT_NE(form.find("Last: <input name=\"q_1\" type=\"text\" size=49 maxlength=64>"), std::string::npos);
    // The query loop offers phone (a lookup field) but not the name field again, nor note.
    EXPECT_NE(form.find("<input name=\"q_2\" type=\"text\"  size=20 maxlength=20>"), std::string::npos);
    EXPECT_EQ(form.find("q_3"), std::string::npos);
    // Every field has a box for being returned, even one that cannot be searched. Only the first
    // is checked, the one whose line says Default.
    for (const char *box : {"name=\"r_1\" checked>", "name=\"r_2\">", "name=\"r_3\">"})
        EXPECT_NE(form.find(box), std::string::npos) << box;
    // The form is made from text with "$(" marks; one left over would mean that a mark was not
    // replaced.
    EXPECT_EQ(form.find("$("), std::string::npos);
}

TEST(CSO, QueryCommands)
{
    std::vector<CSOField> fields = twoFields();
    std::string warnings;
    // The number after q_ or r_ is that of the field: q_1 is name and r_2 is phone.
    EXPECT_EQ(HTCSO_queryCommand(fields, "q_1=smith&return=all", warnings), "query name=\"smith\" return all");
    // phone can be searched but is not indexed. With no indexed field among the conditions there
    // is no command, only an empty text.
    EXPECT_EQ(HTCSO_queryCommand(fields, "q_2=555", warnings), "");
    // The value is decoded first, then its quotes and backslashes get a backslash, so that they
    // cannot end the quoted text early.
    EXPECT_EQ(HTCSO_queryCommand(fields, "q_1=a%22b%5Cc+d%26e&r_2=on&return=selected", warnings),
              "query name=\"a\\\"b\\\\c d&e\" return phone");
    EXPECT_EQ(HTCSO_queryCommand(fields, "q_1=x&q_3=y", warnings), "query name=\"x\"");
    EXPECT_NE(warnings.find("non-lookup field ignored"), std::string::npos);
}

TEST(CSO, ResultLines)
{
    std::vector<CSOField> fields = twoFields();
    // Belongs to no entry, so the first line opens a heading. The function updates it, and the
    // calls below depend on their order.
    int entry = -1;
    EXPECT_EQ(HTCSO_resultLine(fields, "-200:0:Status <ok>", entry),
              "<HR><DL><DT>Information/status<DD><DL><DT>\n<DD>Status &lt;ok&gt;\n");
    // A new entry number first closes the two lists that the status line opened. The field's name
    // is replaced by its description, which is escaped like the value.
    std::string line = HTCSO_resultLine(fields, "-200:1: name: Smith <J>", entry);
    EXPECT_EQ(line, "</DL></DL>\n<HR><DL><DT>Entry 1:<DD><DL COMPACT><DT>\n<DT><I>Full &lt;name&gt;</I><DD>Smith "
                    "&lt;J&gt;\n");
    // The same entry number again, so only the field is written. It has no description and appears
    // under its name; the address becomes a link that ends before the comma.
    line = HTCSO_resultLine(fields, "-200:1: phone: see gopher://h/1x, ok", entry);
    EXPECT_EQ(line, "<DT><I>phone</I><DD>see <a href=\"gopher://h/1x\">gopher://h/1x</a>, ok\n");
}

} // namespace
