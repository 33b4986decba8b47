/*
 * Checks the text of bookmark files without touching a disk: entries are built, shown and removed
 * as strings. Titles and addresses are escaped when an entry is made, and removal has to undo that
 * to compare an entry with the plain address of a link. A removal names a link by its number,
 * counted from 0, and by its address; both must agree before the text changes. The same removal
 * serves the HTML file and the hotlist, with a flag that selects the format.
 */
#include "application/features/bookmarks/Bookmarks.h"

#include "tests/unit/charsets/CharsetFixture.h"

#include <gtest/gtest.h>

namespace {

// The list is left open, as in a file to which entries are still added; the given lines carry
// their own line ends.
std::string fileWith(std::initializer_list<const char *> lines)
{
    std::string text = "<head>\n<title>Bookmark file</title>\n</head>\n<p>\n<ol>\n";
    for (const char *line : lines)
        text += line;
    return text;
}

} // namespace

TEST(Bookmarks, LettersAndIndexes)
{
    EXPECT_EQ(bookmark_letter(0), 'A');
    EXPECT_EQ(bookmark_letter(25), 'Z');
    // Only 0 to 25 have a letter; a larger index gives '?'. The way back takes either case and
    // gives -1 for what is no letter.
    EXPECT_EQ(bookmark_letter(26), '?');
    EXPECT_EQ(bookmark_index('c'), 2);
    EXPECT_EQ(bookmark_index('Z'), 25);
    EXPECT_EQ(bookmark_index('1'), -1);
}

TEST(Bookmarks, ALineIsOneLineWithItsAddressAndTitleEscaped)
{
    // The title is escaped first and then put into the line as it is, so "&" becomes "&amp;" just
    // once. Line ends must not split the entry: the one in the address turns into %0A, the one in
    // the title into a blank, and the control character is dropped.
    std::string line =
        ZBBookmarkLine("http://x.test/a?b=1&c=\"2\"\n<x>", ZBBookmarkTitle("Tom & \"Jerry\"\n<script>\x01", false));
    EXPECT_EQ(line, "<LI><a href=\"http://x.test/a?b=1&amp;c=%222%22%0A&lt;x&gt;\">Tom &amp; &quot;Jerry&quot; "
                    "&lt;script&gt;</a>\n");
    std::string head = ZBBookmarkFileHead();
    EXPECT_TRUE(head.starts_with("<head>\n")) << head;
    EXPECT_NE(head.find("<title>Bookmark file</title>\n</head>\n"), std::string::npos) << head;
    EXPECT_TRUE(head.ends_with("-->\n\n<p>\n<ol>\n")) << head;
}

// A suite of its own, as googletest does not let TEST and TEST_F share a suite name.
class BookmarkTitles : public CharsetTest {};

TEST_F(BookmarkTitles, NumericReferencesFollowAPlainComment)
{
    // Byte 0xE9 is 233, hence "&#233;" in the title and a plain "e" in the comment. There "--"
    // shrinks to "-", since a double hyphen could end the comment early. A title of plain ASCII
    // gets no comment.
    EXPECT_EQ(ZBBookmarkTitle("Caf\xe9 --x>", true), "<!-- Cafe -x&gt; -->Caf&#233; --x&gt;");
    EXPECT_EQ(ZBBookmarkTitle("plain", true), "plain");
}

TEST(Bookmarks, RemovalTakesOnlyTheLineOfThatLink)
{
    // Five lines hold six links: numbers 4 and 5 share the last line, so neither can go without
    // taking the other.
    const std::string original = fileWith({
        "<LI><a href=\"http://a.test/\">A</a>\n",
        "<LI><a href=\"http://b.test/\">B</a>\n",
        "<LI><a href=\"http://c.test/?x=1&amp;y=2\">C</a>\n",
        "<LI><a href=\"http://d.test/\">D</a>\n",
        "<LI><a href=\"http://e.test/\">E</a> <a href=\"http://f.test/\">F</a>\n",
    });
    struct Case {
        int number;
        // The address as a link has it, with "&" where the file says "&amp;".
        const char *address;
        ZBBookmarkRemoval result;
        // Text found only in the line to be removed; null means that the file must stay as it was.
        const char *gone;
    } cases[] = {
        {2, "http://c.test/?x=1&y=2", ZBBookmarkRemoval::Done, "c.test"},
        {3, "http://d.test/", ZBBookmarkRemoval::Done, "d.test"},
        // The line of link 1 holds another address: the link shown is not the link in the file.
        {1, "http://c.test/?x=1&y=2", ZBBookmarkRemoval::NotThatLink, nullptr},
        {4, "http://e.test/", ZBBookmarkRemoval::NotAlone, nullptr},
        {5, "http://f.test/", ZBBookmarkRemoval::NotAlone, nullptr},
        {6, "http://g.test/", ZBBookmarkRemoval::NoSuchLink, nullptr},
        // An address that merely begins the one in the file is another address.
        {0, "http://a.test", ZBBookmarkRemoval::NotThatLink, nullptr},
        {-1, "http://a.test/", ZBBookmarkRemoval::NoSuchLink, nullptr},
    };
    for (const Case &c : cases) {
        std::string text = original;
        EXPECT_EQ(ZBRemoveBookmarkFromText(text, c.number, c.address, false), c.result) << c.number;
        if (!c.gone) {
            EXPECT_EQ(text, original) << c.number;
            continue;
        }
        EXPECT_EQ(text.find(c.gone), std::string::npos) << c.number;
        // Every other line stays byte for byte.
        std::string expected = original;
        size_t at = expected.find(c.gone);
        // The line runs from after the previous line end through its own, so the erased length
        // includes that newline.
        size_t begin = expected.rfind('\n', at) + 1;
        expected.erase(begin, expected.find('\n', at) + 1 - begin);
        EXPECT_EQ(text, expected) << c.number;
    }

    // A relative href names the address it has against the file's own.
    std::string relative = "<LI><a href=\"x.html\">X</a>\n";
    // "x.html" resolved against the bookmark file's address gives the file in the same directory,
    // which is the address asked for.
    EXPECT_EQ(ZBRemoveBookmarkFromText(relative, 0, "file://localhost/home/u/x.html", false,
                                       "file://localhost/home/u/zorbel_bookmarks.html"),
              ZBBookmarkRemoval::Done);
    EXPECT_EQ(relative, "");

    // The first entry shares its line with the list's opening tag. Only the part from <LI> goes;
    // removing the whole line would take <ol> with it.
    std::string first = "<ol><LI><a href=\"http://a.test/\">A</a>\n<LI><a href=\"http://b.test/\">B</a>\n";
    EXPECT_EQ(ZBRemoveBookmarkFromText(first, 0, "http://a.test/", false), ZBBookmarkRemoval::Done);
    EXPECT_EQ(first, "<ol>\n<LI><a href=\"http://b.test/\">B</a>\n");
}

TEST(Bookmarks, AHotlistIsShownAsAListAndEditedInItsOwnFormat)
{
    // A blank ends the address in a hotlist entry and a line end ends the title, so the blank in
    // the address is stored as %20 and the tab in the title as a blank.
    std::string hotlist = std::string(ZBHotlistMagic) + "\nDefault\n" +
                          ZBHotlistEntry("http://a.test/x y", "First\tone", 0) +
                          ZBHotlistEntry("http://b.test/\"><b>", "<Second>", 0);
    EXPECT_NE(hotlist.find("\nhttp://a.test/x%20y "), std::string::npos) << hotlist;
    EXPECT_NE(hotlist.find("\nFirst one\n"), std::string::npos) << hotlist;

    std::string page = ZBHotlistAsHTML(hotlist);
    EXPECT_NE(page.find("<LI><a href=\"http://a.test/x%20y\">First one</a>\n"), std::string::npos) << page;
    // HTML escaping happens when the page is made; the hotlist itself keeps "<Second>" as it is.
    EXPECT_NE(page.find("<LI><a href=\"http://b.test/%22&gt;&lt;b&gt;\">&lt;Second&gt;</a>\n"), std::string::npos)
        << page;

    std::string edited = hotlist;
    // Entry 0 is a.test, so the number alone is not enough. The next call passes the address with
    // its blank and still matches the stored %20.
    EXPECT_EQ(ZBRemoveBookmarkFromText(edited, 0, "http://b.test/", true), ZBBookmarkRemoval::NotThatLink);
    EXPECT_EQ(ZBRemoveBookmarkFromText(edited, 0, "http://a.test/x y", true), ZBBookmarkRemoval::Done);
    EXPECT_EQ(edited.find("a.test"), std::string::npos) << edited;
    EXPECT_NE(edited.find("<Second>"), std::string::npos) << edited;
    EXPECT_TRUE(edited.starts_with(std::string(ZBHotlistMagic) + "\nDefault\n")) << edited;
}
