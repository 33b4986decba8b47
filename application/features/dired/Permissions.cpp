// The "File Permission Options" form and its submission. Only the item of the form written last may be changed, and
// while changing execute permission is restricted a file keeps the execute bits it had.
#include "application/FetchRequest.h"
#include "application/features/dired/DiredInternal.h"

#include "application/system/Host.h"
#include "application/system/InternalPages.h"
#include "application/system/Paths.h"
#include "application/system/TempFiles.h"
#include "application/terminal/Messages.h"
#include "base/HTString.h"
#include "base/Printf.h"
#include "base/Trace.h"
#include "base/Translate.h"
#include "base/ZBStrings.h"
#include "charsets/PageWriter.h"
#include "library/Settings.h"
#include "library/access/HTAAProt.h"
#include "library/access/HTAccess.h"
#include "library/address/HTParse.h"
#include "library/host/Host.h"
#include "library/protocols/file/HTFile.h"
#include "library/streams/Settings.h"

#include <cstdio>
#include <sys/stat.h>

namespace {

struct ModeBit {
    std::string_view name;
    unsigned bit;
    bool execute;
};

constexpr ModeBit modeBits[] = {
    {"IRUSR", 0400, false}, {"IWUSR", 0200, false}, {"IXUSR", 0100, true}, {"IRGRP", 040, false}, {"IWGRP", 020, false},
    {"IXGRP", 010, true},   {"IROTH", 04, false},   {"IWOTH", 02, false},  {"IXOTH", 01, true},
};
constexpr unsigned executeBits = 0111;

struct FormState {
    std::string item;
    std::string file;
};
FormState &form()
{
    static FormState state;
    return state;
}

void writeBlock(PageWriter &page, const struct stat &status, size_t first, bool directory)
{
    static const char *const labels[] = {N_("Read"), N_("Write")};
    for (size_t k = 0; k < 3; ++k) {
        const ModeBit &bit = modeBits[first + k];
        if (bit.execute && !directory && restriction::change_exec_perms)
            continue;
        page.markup(HTSprintf("<Input Type=\"checkbox\" Name=\"mode\" Value=\"%s\" %s> ", bit.name,
                              (status.st_mode & bit.bit) ? "checked" : ""))
            .text(bit.execute ? (directory ? _("Search") : _("Execute")) : _(labels[k]))
            .markup("<Br>\n");
    }
}

void writeForm(std::FILE *file, std::string_view path, const struct stat &status)
{
    bool directory = S_ISDIR(status.st_mode);
    PageWriter page;
    page.markup("<Html><Head>\n<Title>")
        .text(_("File Permission Options"))
        .markup("</Title>\n</Head>\n<Body>\n<H1>")
        .text(_("Permissions for "))
        .text(ZBLastPathPart(path))
        .markup("</H1>\n<Form Action=\"")
        .attribute("ZORBELDIRED://PERMIT_LOCATION" + HTEscape(path, URL_SAFE_PATH))
        .markup("\">\n<Ol><Li>")
        .text(_("Specify permissions below:"))
        .markup("<Br><Br>\n")
        .text(_("Owner:"))
        .markup("<Br>\n");
    writeBlock(page, status, 0, directory);
    page.text(_("Group")).text(" ").text(HTAA_GidToName(status.st_gid)).markup(":<Br>\n");
    writeBlock(page, status, 3, directory);
    page.text(_("Others:")).markup("<Br>\n");
    writeBlock(page, status, 6, directory);
    page.markup("<Br>\n<Li><Input Type=\"submit\" Value=\"Submit\">  ")
        .text(_("form to permit"))
        .text(" ")
        .text(directory ? _("directory") : _("file"))
        .text(" ")
        .text(ZBLastPathPart(path))
        .markup(".\n</Ol>\n</Form>\n</Body></Html>");
    std::fputs(page.page().c_str(), file);
}

int writePermitForm(FetchRequest &request, std::string_view item, std::string &address)
{
    std::string path(ZBTrimTrailingSlashes(item));
    struct stat status;
    if (!ok_lstat(path, status))
        return 0;
    if (!S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode)) {
        ZBShowAlert(_("The selected item is not a file or a directory!  Request ignored."));
        return 0;
    }
    FormState &state = form();
    if (!state.file.empty())
        ZBRemoveTemp(state.file);
    std::FILE *file = ZBOpenTemp(state.file, ".html", "w");
    if (!file) {
        ZBShowAlert(_("Unable to open permit options file"));
        return 0;
    }
    address = ZBFileURLFromPath(state.file);
    ZBRegisterInternalPage(address, PERMISSIONS_PAGE);
    state.item = path;
    writeForm(file, path, status);
    ZBCloseOutputFile(file);
    request.force_html = true;
    request.force_reload = true;
    return -99;
}

void refuseStale()
{
    const char *message = _("Special URL only valid from current File Permission menu!");
    if (ZBCursesActive())
        ZBShowAlert(message);
    else
        std::fprintf(stderr, "%s\n", message);
}

int applyPermitForm(FetchRequest &request, std::string_view submitted)
{
    FormState &state = form();
    size_t question = submitted.find('?');
    if (question == std::string_view::npos)
        return 0;
    std::string path = HTnameOfFile_WWW(submitted.substr(0, question), false, true);
    if (path.size() > 255)
        path.resize(255);
    if (state.item.empty() || path != state.item) {
        refuseStale();
        return 0;
    }
    struct stat status;
    if (!ok_stat(path, status))
        return 0;
    bool regular = S_ISREG(status.st_mode);
    if (!regular && !S_ISDIR(status.st_mode)) {
        ZBShowAlert(_("The selected item is not a file or a directory!  Request ignored."));
        return 0;
    }
    std::string_view query = submitted.substr(question + 1);
    for (std::string_view rest = query; !rest.empty();) {
        std::string_view item = rest.substr(0, rest.find('&'));
        rest.remove_prefix(std::min(rest.size(), item.size() + 1));
        if (!item.starts_with("mode=")) {
            ZBShowAlert(_("Invalid syntax format."));
            return 0;
        }
    }
    std::optional<unsigned> mode =
        ZBPermissionsFromQuery(query, status.st_mode, regular && restriction::change_exec_perms);
    if (!mode) {
        ZBShowAlert(_("Invalid mode format."));
        return 0;
    }
    bool done;
    if (const char *chmod = ZBDiredProgram(ppCHMOD)) {
        std::string octal = HTSprintf("%.4o", *mode);
        done = ZBExecv(chmod, {"chmod", octal, path}, HTSprintf("chmod %s %s", octal, path));
    } else {
        int result = ::chmod(path.c_str(), static_cast<mode_t>(*mode));
        ZB_TRACE("builtin chmod %.4o ->%d\n\t%s\n", *mode, result, path);
        done = result == 0;
    }
    if (!done)
        return -1;
    request.force_reload = true;
    return 1;
}

} // namespace

std::optional<unsigned> ZBPermissionsFromQuery(std::string_view query, unsigned old_mode, bool keep_exec)
{
    unsigned mode = keep_exec ? old_mode & executeBits : 0;
    while (!query.empty()) {
        std::string_view item = query.substr(0, query.find('&'));
        query.remove_prefix(std::min(query.size(), item.size() + 1));
        if (!item.starts_with("mode="))
            return std::nullopt;
        item.remove_prefix(5);
        const ModeBit *found = nullptr;
        for (const ModeBit &bit : modeBits)
            if (bit.name == item)
                found = &bit;
        if (!found)
            return std::nullopt;
        if (!(found->execute && keep_exec))
            mode |= found->bit;
    }
    return mode;
}

int permit_location(FetchRequest &request, std::optional<std::string_view> submitted,
                    std::optional<std::string_view> item, std::string &address)
{
    if (item)
        return writePermitForm(request, *item, address);
    if (submitted)
        return applyPermitForm(request, *submitted);
    return 0;
}
