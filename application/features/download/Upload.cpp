// The upload page of the directory editor and its links: a configured upload command runs in the listed directory
// to receive a file whose name the user types, and only after the change into that directory succeeded.
#include "application/FetchRequest.h"
#include "application/features/download/Download.h"

#include "application/features/Settings.h"
#include "application/features/print/FilePrompt.h"
#include "application/system/ExternalPrograms.h"
#include "application/system/Host.h"
#include "application/system/InternalPages.h"
#include "application/system/Paths.h"
#include "application/system/SafeFiles.h"
#include "application/system/TempFiles.h"
#include "application/terminal/Messages.h"
#include "application/terminal/Prompt.h"
#include "base/Printf.h"
#include "base/ShellCommand.h"
#include "base/Trace.h"
#include "base/Translate.h"
#include "charsets/PageWriter.h"
#include "library/access/HTAccess.h"
#include "library/address/HTParse.h"
#include "library/host/Host.h"
#include "library/host/Requests.h"
#include "library/protocols/file/HTFile.h"
#include "library/streams/Settings.h"

#include <cstdlib>
#include <sys/stat.h>

namespace {

void unable() { ZBShowAlert(_("Unable to upload file.")); }

/// The file the upload command is to write, in `directory`; nothing when cancelled or refused.
std::optional<std::string> uploadTarget(std::string_view directory)
{
    // A No from ZBCheckOutputName brings another prompt, whereas an illegal name ends the upload
    // at once.
    ZBShowForcedStatus(N_("Enter a filename: "));
    for (;;) {
        std::string name;
        if (ZBgetBufString(name, false, 256, ZBRECALL_NONE) < 0 || name.empty()) {
            ZBShowInfo(_("Cancelling!"));
            return std::nullopt;
        }
        const char *illegal = nullptr;
        // The order decides which message appears: "../a" also contains a slash, so the narrower
        // test comes first. A tilde is refused only at the start, so "a~" passes. The texts are
        // only marked with N_ here and translated when shown.
        if (name.find("../") != std::string::npos)
            illegal = N_("Illegal redirection \"../\" found! Request ignored.");
        else if (name.find('/') != std::string::npos)
            illegal = N_("Illegal character \"/\" found! Request ignored.");
        else if (name.starts_with('~'))
            illegal = N_("Illegal redirection using \"~\" found! Request ignored.");
        if (illegal) {
            ZBShowAlert(_(illegal));
            ZBShowInfo(_("Cancelling!"));
            return std::nullopt;
        }
        // The output check needs the full path, not the bare name: "/home/u" and "a.txt" become
        // "/home/u/a.txt".
        std::string target = HTSprintf("%s/%s", directory, name);
        ZBAnswer verdict = ZBCheckOutputName(target, false);
        if (verdict == ZBAnswer::No)
            continue;
        if (verdict != ZBAnswer::Yes) {
            ZBShowInfo(_("Cancelling!"));
            return std::nullopt;
        }
        ZB_TRACE("ZBUpload: filename is %s", target);
        return target;
    }
}

} // namespace

int ZBUploadOptionsPage(FetchRequest &request, std::string &address, std::string_view directory_address)
{
    static std::string pagePath;
    std::FILE *page = ZBOpenInternalPageFile(pagePath, true);
    if (!page)
        return -1;
    // One ending slash is trimmed because uploadTarget later puts its own slash between directory
    // and name.
    std::string directory(ZBTrimOneSlash(HTnameOfFile_WWW(directory_address, false, true)));
    address = ZBFileURLFromPath(pagePath);
    ZBRegisterInternalPage(address, UPLOAD_OPTIONS_PAGE);
    ZBStartInternalPageTitled(page, _("Upload Options"), std::string_view("Zorbel_users_guide.html#DirEd"));
    PageWriter html;
    html.markup("<pre>\n   <em>")
        .text(_("Upload To:"))
        .markup("</em> ")
        .text(directory)
        .markup("\n\n")
        .text(_("Upload options:"))
        .markup("\n");
    // Escaped once for the whole list; ZBUpload decodes it again from the part after TO=.
    std::string escaped = HTEscape(directory, URL_SAFE_PATH);
    // The number in the link is the position in setting::uploaders, which ZBUpload uses as its
    // index, so the list must keep its order while the page is in use.
    for (size_t n = 0; n < setting::uploaders.size(); ++n) {
        const ZBListItem &item = setting::uploaders[n];
        html.markup("   ")
            .link(HTSprintf("ZORBELDIRED://UPLOAD=%d/TO=%s", static_cast<int>(n), escaped),
                  item.name.empty() ? _("No Name Given") : item.name)
            .markup("\n");
    }
    if (setting::uploaders.empty())
        html.markup("   &lt;NONE&gt;\n");
    html.markup("</pre>\n");
    ZBCompleteInternalPage(page, html.page());
    request.force_html = true;
    request.force_reload = true;
    return 0;
}

bool ZBUpload(std::string_view text)
{
    // In "UPLOAD=1/TO=/home/u" the marker stands at 9, so the directory is "/home/u" and the part
    // before it, less the slash, is "UPLOAD=1".
    size_t to = text.find("TO=");
    if (to == std::string_view::npos) {
        unable();
        return false;
    }
    std::string directory = HTUnEscape(text.substr(to + 3));
    // With the marker at 0, subtracting one would wrap to the largest size and take in the whole
    // text; the guard gives an empty part instead. Looking for UPLOAD= only in this part keeps a
    // directory name from supplying the number.
    std::string_view rest = text.substr(0, to == 0 ? 0 : to - 1);
    size_t upload = rest.find("UPLOAD=");
    if (upload == std::string_view::npos) {
        unable();
        return false;
    }
    long n = std::strtol(std::string(rest.substr(upload + 7)).c_str(), nullptr, 10);
    // The order of the tests matters: a negative number is ruled out before the cast and one past
    // the end before the list is indexed. An entry with an empty command is refused like an
    // unknown one.
    if (n < 0 || static_cast<size_t>(n) >= setting::uploaders.size() ||
        setting::uploaders[static_cast<size_t>(n)].command.empty()) {
        ZBShowAlert(_("ERROR! - upload command is misconfigured"));
        unable();
        return false;
    }
    const std::string &format = setting::uploaders[static_cast<size_t>(n)].command;
    std::optional<std::string> target;
    std::string command = format;
    // A template without arguments runs as configured and asks for no name; `target` then stays
    // unset and no file mode is changed afterwards.
    if (HTCountCommandArgs(format) > 0) {
        target = uploadTarget(directory);
        if (!target)
            return false;
        command = HTBuildCommand(format, {*target});
    }
    // The command runs only where it was meant to: after a failed change of directory it does not run at all.
    command = HTBuildCommand("cd %s && ", {directory}) + command;
    ZB_TRACE("command: %s\n", command);
    ZBStopCurses();
    int status = ZBSystem(command);
    ZBStartCurses();
    // Leaves the received file readable and writable by its owner alone, even after a command that
    // reported failure. The target includes the directory, because the cd takes effect in the
    // command's shell and not in this process.
    if (target)
        chmod(target->c_str(), 0600);
    if (status != 0)
        ZBShowAlert(HTSprintf(_("The command failed: %s"), command));
    // True says that the command was started, not that it succeeded: a nonzero status has only
    // been shown as an alert.
    return true;
}
