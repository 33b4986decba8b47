// The document-information page. Titles, addresses, header values and POST data come from servers, so every one of
// them goes into the page escaped.
#include "application/features/docinfo/DocInfo.h"

#include "application/Settings.h"
#include "application/document/GridText.h"
#include "application/html/HTML.h"
#include "application/system/InternalPages.h"
#include "application/system/Paths.h"
#include "application/system/Settings.h"
#include "application/system/TempFiles.h"
#include "application/terminal/Curses.h"
#include "application/terminal/KeyMap.h"
#include "application/terminal/ScreenLinks.h"
#include "application/terminal/Settings.h"
#include "application/view/DocumentInfo.h"
#include "application/view/Lookups.h"
#include "application/view/ScreenPage.h"
#include "base/BuildConfig.h"
#include "base/HTString.h"
#include "base/Printf.h"
#include "base/Trace.h"
#include "base/Translate.h"
#include "charsets/PageWriter.h"
#include "charsets/Settings.h"
#include "charsets/UCDefs.h"
#include "charsets/UCRegistry.h"
#include "library/access/HTAAProt.h"
#include "library/address/HTAnchor.h"
#include "library/address/HTParse.h"
#include "library/host/Host.h"
#include "library/protocols/file/HTFile.h"
#include "library/streams/Settings.h"

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <unistd.h>

namespace {

std::string escaped(std::string_view text)
{
    PageWriter page;
    page.attribute(text);
    return page.take();
}

std::string heading(std::string_view text) { return "<h2>" + escaped(text) + "</h2>\n<dl compact>"; }

std::string timeText(std::time_t when)
{
    char buffer[64] = "";
    std::tm parts{};
    if (localtime_r(&when, &parts))
        std::strftime(buffer, sizeof buffer, "%a %b %e %H:%M:%S %Y", &parts);
    return buffer;
}

/// The lines of the rendered text, the last one counted when it holds anything.
int lineCount()
{
    int lines = HTdocument_line_count();
    HTLine *last = ZBCurrentText() ? HText_line(ZBCurrentText(), lines) : nullptr;
    return lines + (last && last->size > 0 ? 1 : 0);
}

bool advancedMode() { return setting::default_user_mode >= 2; }

/// A visible form field on the page on the screen.
bool formsMode(const ZBScreenPage &page)
{
    for (int i = 0; i < page.screen_link_count; ++i)
        if (page.screen_links[i].type == WWW_FORM_LINK_TYPE && page.screen_links[i].form_field &&
            page.screen_links[i].form_field->type != F_HIDDEN_TYPE)
            return true;
    return false;
}

std::string charsetText(HTParentAnchor *info)
{
    if (std::optional<std::string_view> declared = HTdocument_charset(); declared && !declared->empty())
        return std::string(*declared);
    if (!info)
        return {};
    UCInfoStage *stage0 = HTAnchor_getUCInfoStage(info, 0);
    UCInfoStage *stage1 = HTAnchor_getUCInfoStage(info, 1);
    UCInfoStage *taken =
        stage1 && stage1->info.MIMEname && *stage1->info.MIMEname && stage1->handle >= 0 ? stage1 : stage0;
    if (!taken || !taken->info.MIMEname || !*taken->info.MIMEname)
        return {};
    std::string name = taken->info.MIMEname;
    if (stage0 && stage0->handle >= 0)
        name += std::string(" ") + _("(assumed)");
    return name;
}

std::string modeText(const ZBScreenPage &page, const ZBDocument &doc)
{
    std::string mode = formsMode(page) ? _("forms mode") : HTdocument_is_source() ? _("source") : _("normal");
    if (doc.safe)
        mode += _(", safe");
    if (doc.internal_link)
        mode += _(", via internal link");
    if (advancedMode()) {
        if (ZBCurrentText() && ZBCurrentText()->no_cache)
            mode += _(", no-cache");
        if (ZBCurrentAnchor() && HTAnchor_isISMAPScript(ZBCurrentAnchor()))
            mode += _(", ISMAP script");
        if (!doc.bookmark.empty())
            mode += _(", bookmark file");
    }
    return mode;
}

std::string linkSection(const ZBScreenPage &page, const ZBDocument &doc, bool forms)
{
    int n = doc.link;
    if (page.screen_link_count <= 0 || n < 0 || n >= page.screen_link_count)
        return "<h2>" + escaped(_("No Links on the current page")) + "</h2>";
    const ScreenLink &link = page.screen_links[n];
    std::string out = heading(_("Link that you currently have selected"));
    out += ZBInfoRow(_("Linkname:"), link.first_piece ? link.first_piece : "");
    if (link.type == WWW_FORM_LINK_TYPE && link.form_field) {
        const FormField &field = *link.form_field;
        if (forms && field.submit_method != 0) {
            const char *method = field.submit_method == URL_POST_METHOD   ? "POST"
                                 : field.submit_method == URL_MAIL_METHOD ? "(email)"
                                                                          : "GET";
            out += ZBInfoRow(_("Method:"), method);
            out += ZBInfoRow(_("Enctype:"), field.submit_enctype.empty() ? "application/x-www-form-urlencoded"
                                                                         : field.submit_enctype.view());
        }
        if (!field.submit_action.empty())
            out += ZBInfoRow(_("Action:"), field.submit_action.view());
        else
            out += "<dt>&nbsp;" + escaped(_("(Form field)")) + "\n";
    } else {
        out += ZBInfoURLRow(link.address.view(), UCCharsetKind(setting::character_set) == UCK_UTF8);
    }
    return out + "\n</dl>\n";
}

std::string documentSection(const ZBScreenPage &page, const ZBDocument &doc, std::string_view owner)
{
    HTParentAnchor *info = ZBCurrentAnchor();
    std::string out = heading(_("File that you are currently viewing"));
    std::string title = ZBformTitle(doc.title.view());
    if (doc.isHEAD && title.find(" (HEAD)") == std::string::npos && title.find(" - HEAD") == std::string::npos)
        title += " (HEAD)";
    out += ZBInfoRow(_("Linkname:"), title);
    out += ZBInfoURLRow(doc.address.view(), UCCharsetKind(setting::character_set) == UCK_UTF8);
    if (std::string charset = charsetText(info); !charset.empty())
        out += ZBInfoRow(_("Charset:"), charset);
    if (!HTdocument_server().empty())
        out += ZBInfoRow(_("Server:"), HTdocument_server());
    if (!HTdocument_date().empty())
        out += ZBInfoRow(_("Date:"), HTdocument_date());
    if (!HTdocument_last_modified().empty())
        out += ZBInfoRow(_("Last Mod:"), HTdocument_last_modified());
    if (advancedMode() && info) {
        if (!info->expires.empty())
            out += ZBInfoRow(_("Expires:"), info->expires.view());
        if (!info->cache_control.empty())
            out += ZBInfoRow(_("Cache-Control:"), info->cache_control.view());
        if (info->content_length > 0)
            out += ZBInfoNumberRow(_("Content-Length:"), info->content_length, _("bytes"));
        else
            out += ZBInfoNumberRow(_("Length:"), std::max(HTdocument_size(), 0L), _("bytes"));
        if (!info->content_language.empty())
            out += ZBInfoRow(_("Language:"), info->content_language.view());
    }
    if (doc.post_data) {
        // Escaped in <pre>: inside a literal element the data could end it and write markup of their own.
        out += "<dt><em>" + escaped(_("Post Data:")) + "</em> <pre>" + escaped(std::string_view(*doc.post_data)) +
               "</pre>\n";
        out += ZBInfoRow(_("Post Content Type:"), doc.post_content_type.view());
    }
    out += ZBInfoRow(_("Owner(s):"), !owner.empty() ? owner : std::string_view(_("None")));
    out += ZBInfoNumberRow(_("size:"), lineCount(), _("lines"));
    out += ZBInfoRow(_("mode:"), modeText(page, doc));
    out += "\n</dl>\n";
    out += linkSection(page, doc, formsMode(page));
    if (std::string_view headers = HTdocument_server_headers(); !headers.empty())
        out += "<h2>" + escaped(_("Server Headers:")) + "</h2><pre>" + escaped(headers) + "</pre>";
    return out;
}

std::string directorySection(const ZBScreenPage &page, const ZBDocument &doc)
{
    std::string out = heading(_("Directory that you are currently viewing"));
    out += ZBInfoRow(_("Name:"), HTnameOfFile_WWW(doc.address.view(), false, true));
    out += ZBInfoURLRow(doc.address.view(), UCCharsetKind(setting::character_set) == UCK_UTF8);
    out += "\n</dl>\n";
    int n = doc.link;
    if (n < 0 || n >= page.screen_link_count)
        return out;
    std::string name = HTnameOfFile_WWW(page.screen_links[n].address.view(), false, true);
    struct stat status;
    if (lstat(name.c_str(), &status) != 0) {
        ZB_TRACE("lstat(%s) failed, errno=%d\n", name, errno);
        ZBShowAlert(_("Failed to obtain status of current link!"));
        return out;
    }
    constexpr int wide = 16;
    const char *kind = S_ISDIR(status.st_mode)   ? "Directory that you have currently selected"
                       : S_ISREG(status.st_mode) ? "File that you have currently selected"
                       : S_ISLNK(status.st_mode) ? "Symbolic link that you have currently selected"
                                                 : "Item that you have currently selected";
    out += heading(_(kind));
    out += ZBInfoRow(_("Full name:"), name, false, wide);
    if (S_ISLNK(status.st_mode)) {
        char target[1024];
        ssize_t length = readlink(name.c_str(), target, sizeof target - 1);
        out += ZBInfoRow(_("Points to file:"),
                         length >= 0 ? std::string(target, static_cast<size_t>(length)) : _("Unable to follow link"),
                         false, wide);
    }
    if (std::string_view owner = HTAA_UidToName(status.st_uid); !owner.empty())
        out += ZBInfoRow(_("Name of owner:"), owner, false, wide);
    if (std::string_view group = HTAA_GidToName(status.st_gid); !group.empty())
        out += ZBInfoRow(_("Group name:"), group, false, wide);
    if (S_ISREG(status.st_mode))
        out += ZBInfoNumberRow(_("File size:"), status.st_size, _("(bytes)"), wide);
    out += ZBInfoRow(_("Creation date:"), timeText(status.st_ctime), false, wide);
    out += ZBInfoRow(_("Last modified:"), timeText(status.st_mtime), false, wide);
    out += ZBInfoRow(_("Last accessed:"), timeText(status.st_atime), false, wide);
    out += "\n</dl>\n";
    out += heading(_("Access Permissions"));
    out += ZBInfoRow(_("Owner:"), ZBPermissionText(status.st_mode, 0));
    out += ZBInfoRow(_("Group:"), ZBPermissionText(status.st_mode, 1));
    out += ZBInfoRow(_("World:"), ZBPermissionText(status.st_mode, 2));
    return out + "\n</dl>\n";
}

} // namespace

std::string_view ZBReleaseDate() { return "28 Dec 2026"; }

std::string ZBInfoRow(std::string_view label, std::string_view value, bool pre, int width)
{
    std::string out = "<dt>";
    for (int pad = static_cast<int>(label.size()); pad < width; ++pad)
        out += "&nbsp;";
    if (pre && ZBwideLines())
        return out + "<em>" + escaped(label) + "</em><pre>" + escaped(value) + "</pre>\n";
    return out + "<em>" + escaped(label) + "</em>" + escaped(value) + "\n";
}

std::string ZBInfoNumberRow(std::string_view label, long long number, std::string_view unit, int width)
{
    return ZBInfoRow(label, HTSprintf("%lld %s", number, unit), false, width);
}

std::string ZBInfoURLRow(std::string_view address, bool utf8_display)
{
    std::string out = ZBInfoRow(_("URL:"), address, true);
    if (utf8_display) {
        std::string decoded = HTUnEscape(address);
        if (decoded != address) {
            out.pop_back();
            out += "\n<br>" + escaped(decoded) + "\n";
        }
    }
    return out;
}

std::string ZBPermissionText(mode_t mode, int who)
{
    static constexpr mode_t bits[3][3] = {
        {S_IRUSR, S_IWUSR, S_IXUSR}, {S_IRGRP, S_IWGRP, S_IXGRP}, {S_IROTH, S_IWOTH, S_IXOTH}};
    static constexpr mode_t special[3] = {S_ISUID, S_ISGID, S_ISVTX};
    static constexpr const char *specialName[3] = {"setuid", "setgid", "sticky"};
    std::string out;
    auto add = [&](const char *word) {
        if (!out.empty())
            out += ", ";
        out += _(word);
    };
    if (mode & bits[who][0])
        add("read");
    if (mode & bits[who][1])
        add("write");
    if (mode & bits[who][2])
        add(S_ISDIR(mode) ? "search" : "execute");
    if (mode & special[who])
        add(specialName[who]);
    return out;
}

int ZBDocInfoPage(ZBScreenPage &page, const ZBDocument &doc, ZBDocument &page_doc, std::string_view owner)
{
    // The opener alerts "Can't open temporary file!" when it fails.
    std::string path;
    std::FILE *file = ZBOpenInternalPageFileOf(DOCUMENT_INFO_PAGE, path);
    if (!file)
        return -1;
    HTSACopy(page_doc.address, ZBFileURLFromPath(path));
    int n = doc.link;
    if (n >= 0 && n < page.screen_link_count) {
        std::string_view address = page.screen_links[n].address.view();
        if ((startsWithNoCase(address, "zorbelexec:") || startsWithNoCase(address, "zorbelprog:")) &&
            address.ends_with('/')) {
            std::string trimmed(address.substr(0, address.size() - 1));
            HTSACopy(page.screen_links[n].address, trimmed);
        }
    }
    ZBStartInternalPage(file, _("Information about the current document"));
    PageWriter head;
    head.markup("<h1>")
        .text("Zorbel ")
        .text(ZBVersion)
        .markup(" (")
        .text(ZBReleaseDate())
        .markup(") (")
        .link(setting::release_page.view(), _("latest release"))
        .markup(")</h1>\n");
    std::fputs(head.page().c_str(), file);
    bool dired = ZBInDiredMode() && page.screen_link_count > 0;
    std::fputs((dired ? directorySection(page, doc) : documentSection(page, doc, owner)).c_str(), file);
    ZBFinishInternalPage(file);
    ZBRefresh();
    ZBCloseOutputFile(file);
    return 0;
}
