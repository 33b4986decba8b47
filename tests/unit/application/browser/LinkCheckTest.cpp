#include "application/browser/LinkCheck.h"

#include "application/Settings.h"
#include "application/browser/Documents.h"
#include "application/browser/Page.h"
#include "application/system/InternalPages.h"
#include "base/HTString.h"
#include "library/Settings.h"

#include <gtest/gtest.h>

namespace {

ZBLinkOrigin from(const char *address, const char *title = "", bool bookmark = false)
{
    return {address, title, bookmark};
}

ZBDocument document(const char *address, const char *title)
{
    ZBDocument doc;
    HTSACopy(doc.address, address);
    HTSACopy(doc.title, title);
    return doc;
}

} // namespace

TEST(LinkCheck, TheProgramsOwnActionsWorkOnlyFromTheirOwnPages)
{
    ZBRegisterInternalPage("file://localhost/tmp/z/history.html", HISTORY_PAGE);
    ZBRegisterInternalPage("file://localhost/tmp/z/print.html", PRINT_OPTIONS_PAGE);
    struct Case {
        const char *link;
        ZBLinkOrigin origin;
        bool allowed;
    } cases[] = {
        {"ZORBELHIST:/3", from("file://localhost/tmp/z/history.html"), true},
        {"ZORBELHIST:/3", from("http://served.test/"), false},
        {"zorbelhist:/3", from("http://served.test/"), false},
        {"ZORBELPRINT:/1", from("file://localhost/tmp/z/print.html"), true},
        {"ZORBELPRINT:/1", from("file://localhost/tmp/z/history.html"), false},
        {"ZORBELDIRED://REMOVE/etc/passwd", from("http://served.test/"), false},
        {"ZORBELDOWNLOAD:/x", from("http://served.test/"), false},
        {"ZORBELCOOKIE:/a.test", from("ZORBELCOOKIE:/", "Cookie Jar"), true},
        {"ZORBELCOOKIE:/a.test", from("ZORBELCOOKIE:/", "A served title"), false},
        {"ZORBELCACHE:/1", from("http://served.test/", "Cache Jar"), false},
        {"http://elsewhere.test/", from("http://served.test/"), true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ZBLinkAllowed(c.link, c.origin), c.allowed) << c.link << " from " << c.origin.address;
}

TEST(LinkCheck, LocalFilesUnderTheFileRestriction)
{
    HTSACopy(setting::helpfile, "file://localhost/usr/share/zorbel/help/index.html");
    struct Case {
        bool restricted;
        const char *link;
        ZBLinkOrigin origin;
        bool allowed;
    } cases[] = {
        {false, "file:///etc/passwd", from("http://served.test/"), true},
        {true, "file:///etc/passwd", from("http://served.test/"), false},
        {true, "FILE:///etc/passwd", from("http://served.test/"), false},
        // From a local page a local file may follow, but not from a bookmark page.
        {true, "file:///tmp/b.html", from("file:///tmp/a.html"), true},
        {true, "file:///tmp/b.html", from("file:///tmp/bookmarks.html", "Bookmark file", true), false},
        // The key-map page links into the help directory, and nowhere else.
        {true, "file://localhost/usr/share/zorbel/help/keys.html", from("ZORBELKEYMAP:"), true},
        {true, "file:///etc/passwd", from("ZORBELKEYMAP:"), false},
    };
    for (const Case &c : cases) {
        restriction::file_url = c.restricted;
        EXPECT_EQ(ZBLinkAllowed(c.link, c.origin), c.allowed) << c.link << " from " << c.origin.address;
    }
}

TEST(LinkCheck, ALinkListPageSpeaksForTheDocumentItLists)
{
    ZBPage &page = ZBMainPage();
    ZBRegisterInternalPage("file://localhost/tmp/z/history.html", HISTORY_PAGE);
    ZBRegisterInternalPage("file://localhost/tmp/z/list.html", LIST_PAGE);
    // A served page's list gives its links no more rights than the page had.
    ZBRememberListOrigin("file://localhost/tmp/z/list.html", document("http://served.test/", "Served"));
    page.shown_doc = document("file://localhost/tmp/z/list.html#3", "List Page");
    EXPECT_FALSE(ZBLinkAllowedHere("ZORBELHIST:/0"));
    restriction::file_url = true;
    EXPECT_FALSE(ZBLinkAllowedHere("file:///etc/passwd"));
    restriction::file_url = false;
    // The list of the history page keeps its links to history entries.
    ZBRememberListOrigin("file://localhost/tmp/z/list.html",
                         document("file://localhost/tmp/z/history.html", "History"));
    EXPECT_TRUE(ZBLinkAllowedHere("ZORBELHIST:/0"));
    // A list of that list still speaks for the history page.
    ZBRegisterInternalPage("file://localhost/tmp/z/list2.html", LIST_PAGE);
    ZBRememberListOrigin("file://localhost/tmp/z/list2.html", page.shown_doc);
    page.shown_doc = document("file://localhost/tmp/z/list2.html", "List Page");
    EXPECT_TRUE(ZBLinkAllowedHere("ZORBELHIST:/0"));
}

TEST(LinkCheck, FormActions)
{
    ZBPage &page = ZBMainPage();
    ZBRegisterInternalPage("file://localhost/tmp/z/permit.html", PERMISSIONS_PAGE);
    page.shown_doc = document("http://served.test/form.html", "Form");
    for (const char *action : {"ZORBELHIST:/1", "zorbelexec:rm -rf ~", "ZORBELDIRED://PERMIT_LOCATION/x",
                               "ZORBELIMGMAP:http://a.test/", "zorbelprog:ls"})
        EXPECT_FALSE(ZBFormActionAllowed(action)) << action;
    EXPECT_TRUE(ZBFormActionAllowed("http://served.test/search"));
    page.shown_doc = document("file://localhost/tmp/z/permit.html", "Permissions");
    EXPECT_TRUE(ZBFormActionAllowed("ZORBELDIRED://PERMIT_LOCATION/x"));
    EXPECT_FALSE(ZBFormActionAllowed("ZORBELDIRED://REMOVE/x"));
    restriction::file_url = true;
    EXPECT_FALSE(ZBFormActionAllowed("file:///tmp/x"));
}
