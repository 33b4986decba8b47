// The download page and its links. The page names the temporary file and a suggested name in each link; a link is
// taken only for the file of the latest page, and the suggested name, decoded once, stays one plain name, so that
// only what the user types can be a path or a pipe.
#include "application/features/download/Download.h"
#include "application/FetchRequest.h"

#include "application/Settings.h"
#include "application/features/Settings.h"
#include "application/features/print/FilePrompt.h"
#include "application/features/viewers/Settings.h"
#include "application/system/ExternalPrograms.h"
#include "application/system/Host.h"
#include "application/system/InternalPages.h"
#include "application/system/Paths.h"
#include "application/system/SafeFiles.h"
#include "application/system/Settings.h"
#include "application/system/TempFiles.h"
#include "application/terminal/KeyMap.h"
#include "application/terminal/Messages.h"
#include "base/HTString.h"
#include "base/Printf.h"
#include "base/ShellCommand.h"
#include "base/Trace.h"
#include "base/Translate.h"
#include "base/ZBStrings.h"
#include "charsets/PageWriter.h"
#include "library/access/HTAccess.h"
#include "library/address/HTParse.h"
#include "library/host/Host.h"
#include "library/host/Requests.h"
#include "library/streams/Settings.h"

#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>

namespace {

constexpr std::string_view scheme = "ZORBELDOWNLOAD:";

/// The temporary file of the latest download page; links for any other file are refused.
std::string &currentFile()
{
    // Built on first use and empty until a download page has been written; ZBDownload takes the
    // empty string to mean that no page exists.
    static std::string file;
    return file;
}

void unable() { ZBShowAlert(_("Unable to download file.")); }

std::string downloadLink(int method, std::string_view file, std::string_view suggested)
{
    return HTSprintf("%s//Method=%d/File=%s/SugFile=%s", scheme, method, HTEscape(file, URL_SAFE_PATH),
                     HTEscape(suggested, URL_SAFE_PATH));
}

/// The suggested name of a link as one plain name, after the save directory when it begins with that.
std::string plainSuggestion(std::string_view suggested)
{
    // The save link of the page carries the save directory in front of the name, so that prefix is
    // set aside before the rest is made plain. With "/home/u/dl/" as the directory,
    // "/home/u/dl/a.txt" leaves "a.txt" for ZBPlainFileName, and the directory goes back in front
    // unchanged. An empty rest stays empty.
    std::string_view directory = setting::save_space;
    std::string_view name = suggested;
    bool inSaveSpace = !directory.empty() && name.starts_with(directory);
    if (inSaveSpace)
        name.remove_prefix(directory.size());
    std::string plain = name.empty() ? std::string() : ZBPlainFileName(name);
    return inSaveSpace ? std::string(directory) + plain : plain;
}

void saveToDisk(const ZBDownloadLink &link)
{
    // The page shows no save link under this restriction, but a link that arrives some other way
    // must be refused here as well.
    if (restriction::disk_save) {
        unable();
        return;
    }
    ZBShowForcedStatus(N_("Enter a filename: "));
    ZBFilePromptState state;
    // A No from ZBCheckOutputName asks for another name, with the prompt state kept between
    // rounds; an answer that is neither Yes nor No ends the save.
    for (;;) {
        std::optional<std::string> name = ZBReadFileName(link.suggested, state, true);
        if (!name) {
            ZBShowInfo(_("Cancelling!"));
            return;
        }
        std::string path;
        if (!ZBCheckOutputTarget(path, *name)) {
            ZBShowInfo(_("Cancelling!"));
            return;
        }
        ZBAnswer verdict = ZBCheckOutputName(path, false);
        if (verdict == ZBAnswer::No)
            continue;
        if (verdict != ZBAnswer::Yes)
            return;
        ZB_TRACE("ZBDownload: filename is %s\n", path);
        ZBShowInfo(_("Saving..."));
        // Whether the path existed has to be learned before the copy, because afterwards a partial
        // file and an older one look alike. lstat does not follow links, so even a dangling
        // symbolic link counts as existing and is left in place when the copy fails.
        struct stat before {};
        bool existed = lstat(path.c_str(), &before) == 0;
        if (ZBCopyFile(link.file, path) == 0)
            ZBRelaxFileMode(path);
        else if (!existed)
            std::remove(path.c_str()); // what a failed copy made is no copy of the download
        // Remembers the name as typed, not the resolved path, and does so after a failed copy too.
        ZBRememberFileName(*name);
        return;
    }
}

/// The name for a download command that takes one; nothing when cancelled.
std::optional<std::string> commandTarget(const ZBDownloadLink &link)
{
    ZBShowForcedStatus(N_("Enter a filename: "));
    ZBFilePromptState state;
    for (;;) {
        std::optional<std::string> name = ZBReadFileName(link.suggested, state, true);
        // Typing /dev/null counts as cancelling here, just as giving no name does.
        if (!name || *name == "/dev/null") {
            ZBShowInfo(_("Cancelling!"));
            return std::nullopt;
        }
        // A refused dot file name does not end the command: the prompt changes and the loop asks
        // again.
        if (ZBRefuseDotFileName(*name)) {
            ZBShowForcedStatus(N_("Enter a new filename: "));
            continue;
        }
        return name;
    }
}

void runDownloader(const ZBDownloadLink &link)
{
    // ZBDownload sends negative methods to saveToDisk, so the cast to an unsigned index loses
    // nothing. The test of `known` must come before each use of the index, since the number comes
    // from the link text and may lie past the end of the list.
    size_t n = static_cast<size_t>(link.method);
    bool known = n < setting::downloaders.size();
    if (restriction::download && !(known && setting::downloaders[n].always_enabled)) {
        unable();
        return;
    }
    if (!known || setting::downloaders[n].command.empty()) {
        ZBShowAlert(_("ERROR! - download command is misconfigured."));
        unable();
        return;
    }
    const ZBListItem &item = setting::downloaders[n];
    std::string command;
    std::optional<std::string> target;
    // A template with two or more arguments takes the temporary file and a target name, so the
    // user is asked for one. Otherwise the command gets the temporary file alone and `target`
    // stays unset, which later also skips remembering a name.
    if (HTCountCommandArgs(item.command) >= 2) {
        target = commandTarget(link);
        if (!target)
            return;
        command = HTBuildCommand(item.command, {link.file, ZBCommandFileName(*target)});
    } else {
        command = HTBuildCommand(item.command, {link.file});
    }
    ZB_TRACE("command: %s\n", command);
    // The command needs the terminal to itself; the screen is started again before the failure
    // alert, which is drawn on it.
    ZBStopCurses();
    int status = ZBSystem(command);
    ZBStartCurses();
    if (target)
        ZBRememberFileName(*target);
    if (status != 0)
        ZBShowAlert(HTSprintf(_("The command failed: %s"), command));
}

} // namespace

std::optional<ZBDownloadLink> ZBParseDownloadLink(std::string_view address)
{
    // The link is cut at its markers while still escaped and decoded afterwards, so an escaped
    // marker inside a name cannot move a cut. For Method=2/File=/tmp/x/SugFile=a.txt the parts are
    // 2, /tmp/x and a.txt.
    size_t fileAt = address.find("/File=");
    if (fileAt == std::string_view::npos)
        return std::nullopt;
    std::string_view file = address.substr(fileAt + 6);
    std::string_view suggested;
    // The search starts at 1, so a marker right at the start is not taken as the end of an empty
    // file name. Without the marker the suggested name stays empty and the rest of the address is
    // the file.
    if (size_t sug = file.find("/SugFile=", 1); sug != std::string_view::npos) {
        suggested = file.substr(sug + 9);
        file = file.substr(0, sug);
    }
    ZBDownloadLink link;
    if (startsWithNoCase(file, "file://localhost"))
        file.remove_prefix(16);
    else if (startsWithNoCase(file, "file:"))
        file.remove_prefix(5);
    link.file = HTUnEscape(file);
    link.suggested = plainSuggestion(HTUnEscape(suggested));
    // A Method= found after /File= belongs to a file name and must not choose the method. strtol
    // stops at the slash, so "-1/File=..." reads as -1.
    size_t methodAt = address.find("Method=");
    if (methodAt == std::string_view::npos || methodAt > fileAt)
        return std::nullopt;
    link.method = static_cast<int>(std::strtol(std::string(address.substr(methodAt + 7)).c_str(), nullptr, 10));
    return link;
}

int ZBDownloadOptionsPage(FetchRequest &request, std::string &address, std::string_view file,
                          std::string_view suggestion)
{
    static std::string pagePath;
    // The name must be made before `address` is replaced by the page's own address below. The
    // document's address also serves when a given suggestion yields an empty name.
    std::string suggested = suggestion.empty() ? std::string() : ZBSuggestSaveName(suggestion);
    if (suggested.empty())
        suggested = ZBSuggestSaveName(address);
    // Failing here leaves `address`, the request and the current file untouched, so links of the
    // previous page keep working.
    std::FILE *page = ZBOpenInternalPageFile(pagePath, false);
    if (!page)
        return -1;
    std::string downloaded = address;
    address = ZBFileURLFromPath(pagePath);
    currentFile() = std::string(file.substr(0, 255));
    request.force_reload = true;
    request.force_html = true;

    ZBStartInternalPageTitled(page, _("Download Options"), std::string_view("Zorbel_users_guide.html#RemoteSource"));
    bool novice = setting::default_user_mode == 0;
    PageWriter html;
    html.markup("<pre>\n<em>")
        .text(_("Downloaded link:"))
        .markup("</em> ")
        .text(downloaded)
        .markup("\n<em>")
        .text(_("Suggested file name:"))
        .markup("</em> ")
        .text(suggested)
        .markup("\n\n")
        .text(novice ? _("Standard download options:") : _("Download options:"))
        .markup("\n");
    // There are three outcomes: a notice when saving is restricted, no save entry at all in the
    // directory editor, and otherwise the save link, perhaps with a view link.
    if (restriction::disk_save) {
        html.markup("   <em>").text(_("Save to disk disabled.")).markup("</em>\n");
    } else if (!ZBInDiredMode()) {
        html.markup("   ")
            .link(downloadLink(-1, file, setting::save_space + suggested), _("Save to disk"))
            .markup("\n");
        std::string_view name = ZBLastPathPart(file);
        // Without a dot rfind gives npos, and min turns that into the length of the name, so the
        // suffix is empty. The size test asks for something before the dot: "a.html" has 6
        // characters against 5 and gets a view link, while ".html" does not.
        std::string_view suffix = name.substr(std::min(name.size(), name.rfind('.')));
        if (name.size() > suffix.size() && (file.ends_with(".html") || file.ends_with(".txt")))
            html.markup("   ").link(ZBFileURLFromPath(ZBResolveSavePath(file)), _("View temporary file")).markup("\n");
    }
    if (novice)
        html.markup("\n").text(_("Local additions:")).markup("\n");
    // The link carries the position in the full list, so skipped entries still count and
    // runDownloader finds the same entry. Changing the order of the list while a page is open
    // would make its links run other commands.
    for (size_t n = 0; n < setting::downloaders.size(); ++n) {
        const ZBListItem &item = setting::downloaders[n];
        if (!item.always_enabled && restriction::download)
            continue;
        html.markup("   ")
            .link(downloadLink(static_cast<int>(n), file, suggested),
                  item.name.empty() ? _("No Name Given") : item.name)
            .markup("\n");
    }
    html.markup("</pre>\n");
    ZBCompleteInternalPage(page, html.page());
    ZBRegisterInternalPage(address, DOWNLOAD_OPTIONS_PAGE);
    return 0;
}

void ZBDownload(std::string_view address)
{
    // Without this test a link with nothing after /File= would compare equal to the empty current
    // file.
    if (currentFile().empty()) {
        unable();
        return;
    }
    std::optional<ZBDownloadLink> link = ZBParseDownloadLink(address);
    // The link's file has been decoded and the stored one was never escaped, so the two compare
    // directly, byte for byte.
    if (!link || link->file != currentFile()) {
        unable();
        return;
    }
    if (link->method < 0)
        saveToDisk(*link);
    else
        runDownloader(*link);
}
