/*
 * Checks the pages that the program writes for itself: the register that knows their addresses,
 * the heads and titles they start with, the files they go to and the marker comment replaced by an
 * address. Page writers run against a scratch stream and their output is compared as text. The
 * register and the settings are global, so a page registered by one test is still known in the
 * next, and each changed setting is put back.
 */
#include "application/system/InternalPages.h"
#include "application/system/Settings.h"
#include "application/system/TempFiles.h"
#include "library/host/TempFiles.h"

#include <cstdio>
#include <filesystem>
#include <gmock/gmock.h>
#include <unistd.h>

using testing::HasSubstr;
using testing::Not;

namespace fs = std::filesystem;

namespace {

/// What a page writer wrote.
template <class Write> std::string written(Write write)
{
    // The file has no name to clean up and vanishes when it is closed.
    std::FILE *file = std::tmpfile();
    write(file);
    // A stream that was written must be repositioned before it is read; this also goes back to the
    // start.
    std::rewind(file);
    std::string text;
    // An int is needed to tell EOF from a byte of value 255.
    for (int c; (c = std::fgetc(file)) != EOF;)
        text += static_cast<char>(c);
    std::fclose(file);
    return text;
}

} // namespace

TEST(InternalPages, RecognisesTheCurrentAndOlderPages)
{
    // Three older pages are kept beside the current one: after five registrations L5 is current,
    // L4 to L2 are still known and L1 has dropped out.
    setting::default_cache_size = 3;
    for (const char *page :
         {"file://localhost/tmp/L1.html", "file://localhost/tmp/L2.html", "file://localhost/tmp/L3.html",
          "file://localhost/tmp/L4.html", "file://localhost/tmp/L5.html"})
        ZBRegisterInternalPage(page, LIST_PAGE);
    EXPECT_EQ(ZBInternalPageAddress(LIST_PAGE), "file://localhost/tmp/L5.html");
    for (const char *kept : {"L5", "L4", "L3", "L2"})
        EXPECT_TRUE(ZBIsInternalPage("file://localhost/tmp/" + std::string(kept) + ".html", LIST_PAGE)) << kept;
    EXPECT_FALSE(ZBIsInternalPage("file://localhost/tmp/L1.html", LIST_PAGE));

    // Registering a page that is known already changes nothing.
    ZBRegisterInternalPage("file://localhost/tmp/L5.html", LIST_PAGE);
    // An older page that is registered again does not become current, and L2 is not pushed out by
    // it.
    ZBRegisterInternalPage("file://localhost/tmp/L3.html", LIST_PAGE);
    EXPECT_EQ(ZBInternalPageAddress(LIST_PAGE), "file://localhost/tmp/L5.html");
    EXPECT_TRUE(ZBIsInternalPage("file://localhost/tmp/L2.html", LIST_PAGE));

    // Kinds that keep no older pages forget them.
    ZBRegisterInternalPage("file://localhost/tmp/D1.html", DOWNLOAD_OPTIONS_PAGE);
    ZBRegisterInternalPage("file://localhost/tmp/D2.html", DOWNLOAD_OPTIONS_PAGE);
    EXPECT_FALSE(ZBIsInternalPage("file://localhost/tmp/D1.html", DOWNLOAD_OPTIONS_PAGE));
    // Each kind has its own register: a list page is no download options page.
    EXPECT_FALSE(ZBIsInternalPage("file://localhost/tmp/L5.html", DOWNLOAD_OPTIONS_PAGE));

    // Registering no address clears the kind, so even its current page is no longer recognised.
    ZBRegisterInternalPage(std::nullopt, DOWNLOAD_OPTIONS_PAGE);
    EXPECT_FALSE(ZBIsInternalPage("file://localhost/tmp/D2.html", DOWNLOAD_OPTIONS_PAGE));
    // A kind outside the known ones is ignored, without an error and without being remembered.
    ZBRegisterInternalPage("file://localhost/tmp/X.html", 99);
    EXPECT_FALSE(ZBIsInternalPage("file://localhost/tmp/X.html", 99));
    setting::default_cache_size = 10;
}

TEST(InternalPages, AFragmentStillNamesThePageWhenAsked)
{
    ZBRegisterInternalPage("file://localhost/tmp/H.html", HISTORY_PAGE);
    // With the flag, the known address must be followed by a '#' or by nothing. H.htmlx merely
    // begins with the same letters and is refused, and without the flag only the exact address
    // counts.
    EXPECT_TRUE(ZBIsInternalPage("file://localhost/tmp/H.html#top", HISTORY_PAGE, INTERNAL_PAGE_IGNORE_FRAGMENT));
    EXPECT_TRUE(ZBIsInternalPage("file://localhost/tmp/H.html", HISTORY_PAGE, INTERNAL_PAGE_IGNORE_FRAGMENT));
    EXPECT_FALSE(ZBIsInternalPage("file://localhost/tmp/H.htmlx", HISTORY_PAGE, INTERNAL_PAGE_IGNORE_FRAGMENT));
    EXPECT_FALSE(ZBIsInternalPage("file://localhost/tmp/H.html#top", HISTORY_PAGE));

    EXPECT_FALSE(ZBHistoryWanted("History Page"));
    EXPECT_TRUE(ZBHistoryWanted("Some document"));
    // With no title to go by the address decides, which works here because H.html was registered
    // above.
    EXPECT_FALSE(ZBHistoryWanted("", "file://localhost/tmp/H.html"));
    EXPECT_TRUE(ZBHistoryWanted("", "file://localhost/tmp/other.html"));
    EXPECT_TRUE(ZBHistoryWanted("", "http://example.org/H.html"));
}

TEST(InternalPages, HeadsEscapeWhatComesFromOutside)
{
    std::string list = written([](std::FILE *file) {
        // The '&' in the address must come out as &amp; inside the attribute, while the address
        // keeps its meaning.
        ZBStartInternalPage(file, "List Page", "http://example.org/a?b=1&c=2");
        ZBFinishInternalPage(file);
    });
    EXPECT_THAT(list, HasSubstr("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\n<html>\n<head>\n"));
    EXPECT_THAT(list, HasSubstr("<base href=\"http://example.org/a?b=1&amp;c=2\">\n<title>List Page</title>\n"));
    EXPECT_TRUE(list.ends_with("</head>\n<body>\n</body>\n</html>"));

    // A quote in the address drops the whole base element, rather than being escaped in it.
    EXPECT_THAT(written([](std::FILE *file) { ZBStartInternalPage(file, "List Page", "http://x/\"y"); }),
                Not(HasSubstr("<base")));
    // The same kind of address yields no base under another title: "Options" has none where "List
    // Page" does.
    EXPECT_THAT(written([](std::FILE *file) { ZBStartInternalPage(file, "Options", "http://x/"); }),
                Not(HasSubstr("<base")));
    EXPECT_THAT(written([](std::FILE *file) { ZBStartInternalPage(file, "a <b> & c", ""); }),
                HasSubstr("<title>a &lt;b&gt; &amp; c</title>"));
}

TEST(InternalPages, TitledPagesLinkTheirHelpForNovices)
{
    // The help link takes its directory from this address: about.html is replaced by the name
    // passed to the title function, here options.html.
    HTSACopy(setting::helpfile, "file://localhost/usr/share/zorbel/help/about.html");
    std::string options = written([](std::FILE *file) { ZBStartInternalPageTitled(file, "Options", "options.html"); });
    EXPECT_THAT(options, HasSubstr("<h1>Options (Zorbel Version "));
    EXPECT_THAT(options, HasSubstr(", <a href=\"file://localhost/usr/share/zorbel/help/options.html\">help</a></h1>"));

    std::string history =
        written([](std::FILE *file) { ZBStartInternalPageTitled(file, "History Page", "history.html"); });
    // The history page gets no help link, even for a novice who is given a help name.
    EXPECT_THAT(history, Not(HasSubstr("help</a>")));
    // Mode 0 is the novice's, and in mode 2 the link goes away.
    setting::default_user_mode = 2;
    EXPECT_THAT(written([](std::FILE *file) { ZBStartInternalPageTitled(file, "Options", "options.html"); }),
                Not(HasSubstr("help</a>")));
    setting::default_user_mode = 0;
    setting::helpfile.reset();
}

TEST(InternalPages, PageFilesAreNewUnlessReused)
{
    std::string name = (fs::temp_directory_path() / "zorbel-pages-XXXXXX").string();
    ASSERT_TRUE(mkdtemp(name.data()));
    ZBSetTempDirectory(name + "/");

    std::string path;
    std::FILE *first = ZBOpenInternalPageFile(path, false);
    ASSERT_TRUE(first);
    ZBCloseTempFP(first);
    std::string firstPath = path;
    EXPECT_TRUE(path.ends_with(".html"));

    // The path is both input and output. With true, the file it names is given up: a new name
    // comes back and the old file is deleted.
    std::FILE *second = ZBOpenInternalPageFile(path, true);
    ASSERT_TRUE(second);
    ZBCloseTempFP(second);
    EXPECT_NE(path, firstPath);
    EXPECT_FALSE(fs::exists(firstPath));

    // Under this setting the same call keeps the name, so the address of the page stays as it was.
    setting::reuse_tempfiles = true;
    std::string reusedPath = path;
    std::FILE *reused = ZBOpenInternalPageFile(path, true);
    ASSERT_TRUE(reused);
    ZBCloseTempFP(reused);
    EXPECT_EQ(path, reusedPath);
    setting::reuse_tempfiles = false;

    // The temporary files go first, while their directory still exists.
    ZBCleanupTemp();
    fs::remove_all(name);
}

TEST(InternalPages, TheAddressMarkerComment)
{
    HeapString out("<p>");
    // The text is appended, so the "<p>" already there stays, and the address is escaped for HTML.
    // The result 0 means that the comment was the marker, and 1 that it was something else.
    EXPECT_EQ(ZBHandleCSIComment("http://x/<b>&", "!--#ZorbelCSI --", out), 0);
    EXPECT_EQ(out, "<p>\n<p align=\"center\">URL: http://x/&lt;b&gt;&amp;</p>\n\n");
    // A space in place of the '#' is enough to make this an ordinary comment.
    EXPECT_EQ(ZBHandleCSIComment("http://x/", "!-- zorbelCSI --", out), 1);
    EXPECT_EQ(ZBHandleCSIComment("http://x/", "!--#include", out), 1);
}
