/*
 * Keeps one static table with a row for each kind of generated page, and writes the HTML that such
 * pages share. `ZBRegisterInternalPage` records addresses, `ZBIsInternalPage` recognises them, and
 * `ZBHistoryWanted` uses that to keep some pages out of the history. A page is made in order: open
 * its file, start it, write the body, finish it. The end of the file answers a special comment
 * with the document's address and registers the loaders of the program's own schemes.
 */
#include "application/system/InternalPages.h"

#include "application/system/Host.h"
#include "application/system/Settings.h"
#include "application/system/TempFiles.h"
#include "base/BuildConfig.h"
#include "base/File.h"
#include "base/HTList.h"
#include "base/HTString.h"
#include "base/Printf.h"
#include "base/Trace.h"
#include "base/Translate.h"
#include "base/ZBStrings.h"
#include "charsets/PageWriter.h"
#include "charsets/ZBCharUtils.h"
#include "library/access/HTAccess.h"
#include "library/host/TempFiles.h"
#include "library/streams/HTStream.h"

#include <algorithm>
#include <iterator>

namespace {

/// Older pages of the kind are kept and recognised.
constexpr int KEEPS_OLDER = 1;
/// The older pages are at most `default_cache_size`.
constexpr int TRIMMED = 2;

// What is remembered of one kind of page. A null `current` means that none is registered.
struct PageRow {
    int flags;
    HeapString current;
    /// Newest first.
    HTList<std::string> older;
    /// The temporary file that a page of the kind is written to, for the kinds that keep one.
    std::string file;
};

constexpr int kindCount = TRACE_LOG_PAGE + 1;

PageRow *rowOf(int kind)
{
    constexpr int kept = KEEPS_OLDER | TRIMMED;
    // Indexed by the kind's value, so the rows must stand in the order of the kinds. Rows missing
    // at the end would be accepted and have no flags.
    static PageRow rows[kindCount] = {
        {kept}, // history
        {0},    // download options
        {0},    // print options
        {kept}, // document information
        {kept}, // link list
        {kept}, // visited links
        {kept}, // configuration information
        {kept}, // options
        {0},    // directory-editor menu
        {0},    // file permissions
        {kept}, // upload options
        {kept}, // address list
        {kept}, // compile options
        {0},    // trace log
    };
    return kind >= 0 && kind < kindCount ? &rows[kind] : nullptr;
}

bool holds(const HTList<std::string> &list, std::string_view address)
{
    return std::find(list.begin(), list.end(), address) != list.end();
}

bool namesPage(std::string_view page, std::string_view address, int flags)
{
    if (!(flags & INTERNAL_PAGE_IGNORE_FRAGMENT))
        return address == page;
    // The character after the page's address must be '#': for "a.html", "a.html#top" matches but
    // "a.html2" does not.
    return address.starts_with(page) && (address.size() == page.size() || address[page.size()] == '#');
}

/// The directory of the help file, with its '/', or nothing.
std::string_view helpDirectory()
{
    // The slash is kept so that a file name can be appended directly: "docs/help/main.html" gives
    // "docs/help/".
    std::string_view file = setting::helpfile;
    size_t slash = file.rfind('/');
    return slash == std::string_view::npos ? std::string_view() : file.substr(0, slash + 1);
}

// Leaves the head open, because the charset line has to come between this and `headEnd`.
constexpr std::string_view headStart =
    "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\n<html>\n<head>\n";

/// What follows the charset line in the head of a page.
std::string headEnd(std::string_view title, std::string_view base)
{
    PageWriter page;
    // Compared with the translated names, so a caller must pass the translated title for the page
    // to get its base line.
    bool listPage = title == _("List Page") || title == _("Address List Page");
    if (listPage && !base.empty() && !contains(base, '"'))
        page.markup("<base href=\"").attribute(base).markup("\">\n");
    page.markup("<title>").text(title).markup("</title>\n</head>\n<body>\n");
    return page.take();
}

} // namespace

bool ZBIsInternalPage(std::string_view address, int kind, int flags)
{
    const PageRow *row = rowOf(kind);
    // Without a current page the older ones are not consulted, even if the row still has some.
    if (!row || !row->current)
        return false;
    if (namesPage(row->current, address, flags))
        return true;
    if (!(row->flags & KEEPS_OLDER))
        return false;
    return std::any_of(row->older.begin(), row->older.end(),
                       [&](const std::string &older) { return namesPage(older, address, flags); });
}

// Makes the address the kind's current one and moves the former one to the older pages where the
// kind keeps them. With A current, registering B leaves B current and A older; registering A again
// then changes nothing.
void ZBRegisterInternalPage(std::optional<std::string_view> address, int kind)
{
    PageRow *row = rowOf(kind);
    if (!row)
        return;
    if (row->current && address) {
        if (*address == row->current)
            return;
        if (row->flags & KEEPS_OLDER) {
            if (holds(row->older, *address))
                return;
            if (!holds(row->older, row->current)) {
                // Room is made before adding: with a limit of 10 and 10 older pages, one goes and
                // one comes. The `max` matters because a negative setting cast to size_t would
                // become huge and stop the trimming.
                if ((row->flags & TRIMMED) &&
                    row->older.count() >= static_cast<size_t>(std::max(setting::default_cache_size, 0)))
                    row->older.removeOldest();
                row->older.addObject(std::string(row->current));
            }
        }
    }
    // Comes last, as the former address is copied from here above. Without an address only the
    // current page is cleared; the older ones stay.
    row->current = address ? HeapString(*address) : HeapString();
}

std::optional<std::string_view> ZBInternalPageAddress(int kind)
{
    const PageRow *row = rowOf(kind);
    if (!row || !row->current)
        return std::nullopt;
    // The view refers to the row's own string, so copy it before registering another page of the
    // kind.
    return row->current.view();
}

// Decides by the title only when there is no address; otherwise by the address alone.
bool ZBHistoryWanted(std::string_view title, std::optional<std::string_view> address)
{
    if (!address) {
        static const char *const notDocuments[] = {"History Page", "Printing Options", "File Management Options",
                                                   "Upload Options", "File Permission Options"};
        return std::none_of(std::begin(notDocuments), std::end(notDocuments),
                            [&](const char *name) { return title == _(name); });
    }
    // Only a local file ending in .html is looked up in the table; other addresses are wanted
    // straight away.
    if (!address->starts_with("file://localhost/") || address->size() <= 5 || !address->ends_with(".html"))
        return true;
    static constexpr int notDocuments[] = {HISTORY_PAGE, PRINT_OPTIONS_PAGE, DIRED_MENU_PAGE, UPLOAD_OPTIONS_PAGE,
                                           PERMISSIONS_PAGE};
    return std::none_of(std::begin(notDocuments), std::end(notDocuments),
                        [&](int kind) { return ZBIsInternalPage(*address, kind, INTERNAL_PAGE_IGNORE_FRAGMENT); });
}

// `path` is read as well as written: it names the former file, which is either rewritten or
// removed before a new one is made, so that old files do not pile up.
std::FILE *ZBOpenInternalPageFile(std::string &path, bool reuse)
{
    std::FILE *file = nullptr;
    if (setting::reuse_tempfiles && reuse && !path.empty()) {
        file = ZBOpenTempRewrite(path, ".html", "wb");
    } else {
        if (!path.empty())
            ZBRemoveTemp(path);
        file = ZBOpenTemp(path, ".html", "wb");
    }
    if (!file)
        ZBShowAlert(_("Can't open temporary file!"));
    return file;
}

std::FILE *ZBOpenInternalPageFileOf(int kind, std::string &path)
{
    PageRow *row = rowOf(kind);
    if (!row)
        return nullptr;
    std::FILE *file = ZBOpenInternalPageFile(row->file, true);
    // Copied even when the open failed; for an unknown kind `path` is left as it was.
    path = row->file;
    return file;
}

void ZBStartInternalPage(std::FILE *file, std::string_view title, std::string_view base)
{
    writeBytes(file, headStart);
    // The charset line goes before the title, so that a reader knows the encoding before any
    // translated text.
    ZBWriteMetaCharsetToFile(file, -1);
    writeBytes(file, headEnd(title, base));
}

void ZBStartInternalPageStream(HTStream &stream, std::string_view title)
{
    stream.put_string(headStart);
    stream.put_string(ZBMetaCharsetLine(-1));
    stream.put_string(headEnd(title, ""));
}

void ZBStartInternalPageTitled(std::FILE *file, std::string_view title, std::optional<std::string_view> helpFile,
                               std::string_view base)
{
    ZBStartInternalPage(file, title, base);
    PageWriter heading;
    heading.markup("<h1>").text(title).markup(" (Zorbel").text(_(" Version ")).text(ZBVersion).markup(")");
    constexpr int novice = 0;
    // Called without an address, `ZBHistoryWanted` goes by the title here, so pages such as
    // "History Page" get no help link.
    if (setting::default_user_mode == novice && helpFile && ZBHistoryWanted(title))
        heading.markup(", ").link(std::string(helpDirectory()) + std::string(*helpFile), "help");
    heading.markup("</h1>\n");
    writeBytes(file, heading.page());
}

void ZBFinishInternalPage(std::FILE *file) { writeBytes(file, "</body>\n</html>"); }

// Closes the file as well, so the caller must not use it afterwards.
void ZBCompleteInternalPage(std::FILE *file, const std::string &body)
{
    std::fputs(body.c_str(), file);
    ZBFinishInternalPage(file);
    ZBCloseOutputFile(file);
}

int ZBHandleCSIComment(std::string_view address, std::string_view comment, HeapString &out)
{
    std::string_view rest = comment;
    // Returns 1 with `out` untouched for other comments. The case of the name is ignored:
    // "!--#ZORBELcsi" is accepted as well.
    if (!consumePrefix(rest, "!--#") || !startsWithNoCase(rest, "zorbelCSI"))
        return 1;
    // The address comes from outside: it must not add markup of its own.
    HTSACat(out, PageWriter().markup("\n<p align=\"center\">URL: ").text(address).markup("</p>\n\n").page());
    return 0;
}

void ZBRegisterInternalProtocols()
{
    // Static because pointers to the entries are handed over, and they must stay valid after this
    // function returns.
    static const HTProtocol protocols[] = {
        {"ZORBELEDITMAP", ZBEditMapPage},   {"ZORBELKEYMAP", ZBKeymapPage},    {"zorbelcgi", ZBCgiLoad},
        {"ZORBELIMGMAP", ZBLoadIMGmap},     {"ZORBELCOOKIE", ZBCookieJarPage}, {"ZORBELCACHE", ZBCacheJarPage},
        {"ZORBELMESSAGES", ZBMessagesPage},
    };
    for (const HTProtocol &protocol : protocols)
        HTAccess_addProtocol(&protocol);
}
