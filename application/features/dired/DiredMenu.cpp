// The "File Management Options" page: the entries that fit the current selection, from the built-in table or from
// the `dired_menu` lines of the configuration. Names on the page come from the file system, so each is escaped for
// the page, and percent-escaped where it goes into an action's address.
#include "application/FetchRequest.h"
#include "application/features/dired/DiredInternal.h"

#include "application/Settings.h"
#include "application/features/Settings.h"
#include "application/system/InternalPages.h"
#include "application/system/Paths.h"
#include "application/system/TempFiles.h"
#include "application/terminal/ScreenLinks.h"
#include "application/view/ScreenPage.h"
#include "base/HTString.h"
#include "base/Printf.h"
#include "base/Translate.h"
#include "base/ZBStrings.h"
#include "charsets/PageWriter.h"
#include "library/access/HTAccess.h"
#include "library/address/HTParse.h"
#include "library/host/Host.h"
#include "library/protocols/file/HTFile.h"
#include "library/streams/Settings.h"

#include <sys/stat.h>

namespace {

using Item = ZBDiredMenuItem;

const std::vector<Item> &builtInMenu()
{
    static const std::vector<Item> menu = {
        {Item::Any, "", "Change directory", "", "ZORBELDIRED://CHDIR"},
        {Item::Any, "", "New File", "(in current directory)", "ZORBELDIRED://NEW_FILE%d"},
        {Item::Any, "", "New Directory", "(in current directory)", "ZORBELDIRED://NEW_FOLDER%d"},
        {Item::File, "", "Modify File Name", "(of current selection)", "ZORBELDIRED://MODIFY_NAME%p"},
        {Item::Directory, "", "Modify Directory Name", "(of current selection)", "ZORBELDIRED://MODIFY_NAME%p"},
        {Item::Link, "", "Modify Name", "(of selected symbolic link)", "ZORBELDIRED://MODIFY_NAME%p"},
        {Item::File, "", "Modify File Permissions", "(of current selection)", "ZORBELDIRED://PERMIT_SRC%p"},
        {Item::Directory, "", "Modify Directory Permissions", "(of current selection)", "ZORBELDIRED://PERMIT_SRC%p"},
        {Item::File, "", "Change Location", "(of selected file)", "ZORBELDIRED://MODIFY_LOCATION%p"},
        {Item::Directory, "", "Change Location", "(of selected directory)", "ZORBELDIRED://MODIFY_LOCATION%p"},
        {Item::Link, "", "Change Location", "(of selected symbolic link)", "ZORBELDIRED://MODIFY_LOCATION%p"},
        {Item::File, "", "Remove File", "(current selection)", "ZORBELDIRED://REMOVE_SINGLE%p"},
        {Item::Directory, "", "Remove Directory", "(current selection)", "ZORBELDIRED://REMOVE_SINGLE%p"},
        {Item::Link, "", "Remove Symbolic Link", "(current selection)", "ZORBELDIRED://REMOVE_SINGLE%p"},
        {Item::File, ".tar.Z", "Expand", "(current selection)", "ZORBELDIRED://UNTAR_Z%p"},
        {Item::File, ".tar.gz", "Expand", "(current selection)", "ZORBELDIRED://UNTAR_GZ%p"},
        {Item::File, ".tgz", "Expand", "(current selection)", "ZORBELDIRED://UNTAR_GZ%p"},
        {Item::File, ".Z", "Uncompress", "(current selection)", "ZORBELDIRED://DECOMPRESS%p"},
        {Item::File, ".gz", "Uncompress", "(current selection)", "ZORBELDIRED://UNGZIP%p"},
        {Item::File, ".tar", "UnTar", "(current selection)", "ZORBELDIRED://UNTAR%p"},
        {Item::Directory, "", "Tar", "(current selection)", "ZORBELDIRED://TAR%p"},
        {Item::Directory, "", "Tar and compress", "(using GNU gzip)", "ZORBELDIRED://TAR_GZ%p"},
        {Item::File, "", "Compress", "(using Unix compress)", "ZORBELDIRED://COMPRESS%p"},
        {Item::File, "", "Compress", "(using gzip)", "ZORBELDIRED://GZIP%p"},
        {Item::Tagged, "", "Move all tagged items to another location.", "", "ZORBELDIRED://MOVE_TAGGED%d"},
        {Item::Tagged, "", "Remove all tagged files and directories.", "", "ZORBELDIRED://REMOVE_TAGGED"},
        {Item::Tagged, "", "Untag all tagged files and directories.", "", "ZORBELDIRED://CLEAR_TAGGED"},
    };
    return menu;
}

std::vector<Item> &configuredMenu()
{
    static std::vector<Item> menu;
    return menu;
}

std::string withLeadingSlash(std::string_view path)
{
    return path.starts_with('/') ? std::string(path) : "/" + std::string(path);
}

/// What the selection is, as a menu entry's type; Any for none or another kind.
int selectionType(const std::optional<std::string> &selection, const struct stat &status)
{
    if (!selection)
        return Item::Any;
    if (S_ISDIR(status.st_mode))
        return Item::Directory;
    if (S_ISREG(status.st_mode))
        return Item::File;
    if (S_ISLNK(status.st_mode))
        return Item::Link;
    return Item::Any;
}

bool entryShown(const Item &item, int selected, const std::optional<std::string> &selection)
{
    bool tagged = !ZBDiredTagged().empty();
    if (item.type == Item::Tagged)
        return tagged;
    if (tagged)
        return false;
    if (item.type != Item::Any && item.type != selected)
        return false;
    return item.suffix.empty() || (selection && selection->ends_with(item.suffix));
}

void writeTags(PageWriter &page, std::string_view directory_address)
{
    size_t count = ZBDiredTagged().count();
    page.markup("<em>")
        .text(_("Current selection:"))
        .markup("</em> ")
        .text(HTSprintf("%d ", static_cast<int>(count)))
        .text(count == 1 ? _("tagged item:") : _("tagged items:"));
    std::string base(directory_address);
    ZBAddTrailingSlash(base);
    if (base.empty())
        base = "file://localhost";
    size_t shown = 0;
    for (const std::string &tag : ZBDiredTagged()) {
        if (shown == 10) {
            page.text(" , ...");
            break;
        }
        page.markup(shown == 0 ? "" : " ,").markup("<br>\n&nbsp;&nbsp;&nbsp;");
        page.text(HTUnEscape(HTRelative(tag, base)));
        ++shown;
    }
    page.markup("<p>\n");
}

} // namespace

std::optional<ZBDiredMenuItem> ZBParseDiredMenuItem(std::string_view value)
{
    std::string_view fields[4];
    for (std::string_view &field : fields) {
        size_t colon = value.find(':');
        if (colon == std::string_view::npos)
            return std::nullopt;
        field = value.substr(0, colon);
        value.remove_prefix(colon + 1);
    }
    Item item;
    static constexpr std::pair<std::string_view, int> types[] = {
        {"tag", Item::Tagged}, {"dir", Item::Directory}, {"file", Item::File}, {"link", Item::Link}};
    for (auto [word, type] : types)
        if (equalsNoCase(fields[0], word))
            item.type = type;
    item.suffix = fields[1];
    item.link_text = fields[2];
    item.extra_text = fields[3];
    item.action = value;
    return item;
}

void add_menu_item(std::string_view value)
{
    if (std::optional<Item> item = ZBParseDiredMenuItem(value))
        configuredMenu().push_back(std::move(*item));
}

void ZBDiredFreeMenu() { configuredMenu().clear(); }

const std::vector<ZBDiredMenuItem> &ZBDiredMenuItems()
{
    return configuredMenu().empty() ? builtInMenu() : configuredMenu();
}

std::string ZBDiredExpand(std::string_view format, std::string_view path, std::string_view directory, bool check)
{
    constexpr size_t limit = ZBDiredExpandLimit - 1;
    std::string out;
    bool tooLong = false;
    auto add = [&](std::string_view text) {
        if (tooLong)
            return;
        if (out.size() + text.size() > limit) {
            out.append(text.substr(0, limit - out.size()));
            tooLong = true;
        } else {
            out.append(text);
        }
    };
    for (size_t i = 0; i < format.size() && !tooLong; ++i) {
        if (format[i] != '%' || i + 1 == format.size()) {
            add(format.substr(i, 1));
            continue;
        }
        char c = format[++i];
        switch (c) {
        case 'p': add(withLeadingSlash(path)); break;
        case 'd': add(withLeadingSlash(directory)); break;
        case 'f': add(ZBLastPathPart(path)); break;
        case 't':
            for (const std::string &tag : ZBDiredTagged()) {
                add(tag);
                add(" ");
            }
            break;
        case 'l':
            for (const std::string &tag : ZBDiredTagged()) {
                add(ZBLastPathPart(tag));
                add(" ");
            }
            break;
        case '%': add("%"); break;
        default: add(format.substr(i - 1, 2)); break;
        }
    }
    if (tooLong && check) {
        ZBShowAlert(_("Temporary URL or list would be too long."));
        return {};
    }
    return out;
}

int ZBDiredMenuPage(const ZBScreenPage &page, FetchRequest &request, const ZBDocument &doc, std::string &address)
{
    static std::string pagePath;
    std::FILE *file = ZBOpenInternalPageFile(pagePath, true);
    if (!file)
        return 0;
    address = ZBFileURLFromPath(pagePath);
    ZBRegisterInternalPage(address, DIRED_MENU_PAGE);

    std::optional<std::string> selection;
    struct stat status = {};
    if (doc.link >= 0 && doc.link < page.screen_link_count) {
        selection =
            std::string(ZBTrimOneSlash(HTnameOfFile_WWW(page.screen_links[doc.link].address.view(), false, true)));
        if (!ok_lstat(*selection, status)) {
            ZBCloseOutputFile(file);
            return 0;
        }
    }
    std::string directory(ZBTrimOneSlash(HTnameOfFile_WWW(doc.address.view(), false, true)));

    ZBStartInternalPageTitled(file, _("File Management Options"), std::string_view("keystrokes/dired_help.html"));
    PageWriter menu;
    menu.markup("<em>").text(_("Current directory:")).markup("</em> ").text(directory).markup("<br>\n");
    if (!ZBDiredTagged().empty())
        writeTags(menu, doc.address.view());
    else if (selection)
        menu.markup("<em>").text(_("Current selection:")).markup("</em> ").text(*selection).markup("<p>\n");
    else
        menu.markup("<em>")
            .text(_("Current selection:"))
            .markup("</em> ")
            .text(_("Nothing currently selected."))
            .markup(".<p>\n");

    int selected = selectionType(selection, status);
    std::string path = selection.value_or("");
    std::string escapedPath = HTEscape(path, URL_SAFE_PATH);
    std::string escapedDirectory = HTEscape(directory, URL_SAFE_PATH);
    for (const Item &item : ZBDiredMenuItems()) {
        if (!entryShown(item, selected, selection))
            continue;
        menu.markup("<a href=\"")
            .attribute(ZBDiredExpand(item.action, escapedPath, escapedDirectory, true))
            .markup("\">")
            .text(ZBDiredExpand(item.link_text, path, directory, false))
            .markup("</a> ")
            .text(ZBDiredExpand(item.extra_text, path, directory, false))
            .markup("<br>\n");
    }
    if (!setting::uploaders.empty()) {
        menu.markup("<p>Upload to current directory:<p>\n");
        for (size_t n = 0; n < setting::uploaders.size(); ++n)
            menu.markup("<a href=\"")
                .attribute(HTSprintf("ZORBELDIRED://UPLOAD=%d/TO=%s", static_cast<int>(n), escapedDirectory))
                .markup("\"> ")
                .text(setting::uploaders[n].name)
                .markup(" </a><br>\n");
    }
    ZBCompleteInternalPage(file, menu.page());
    request.force_html = true;
    request.force_reload = true;
    return 0;
}
