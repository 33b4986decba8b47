// The actions behind the "ZORBELDIRED://" addresses of the menu, the permission form and the upload page.
#include "application/FetchRequest.h"
#include "application/features/dired/DiredInternal.h"

#include "application/features/Host.h"
#include "application/features/download/Download.h"
#include "application/features/history/History.h"
#include "application/system/Paths.h"
#include "base/HTString.h"
#include "base/Trace.h"
#include "library/access/HTAccess.h"
#include "library/address/HTParse.h"
#include "library/protocols/file/HTFile.h"

namespace {

constexpr std::string_view scheme = "ZORBELDIRED://";

/// What an action did: a count or status, and whether the listing is shown again afterwards.
struct Outcome {
    int result = 0;
    bool back = true;
};

std::string decodeSlashes(std::string_view address)
{
    std::string out;
    for (size_t i = 0; i < address.size(); ++i) {
        if (address[i] == '%' && i + 2 < address.size() && address[i + 1] == '2' &&
            (address[i + 2] == 'F' || address[i + 2] == 'f')) {
            out += '/';
            i += 2;
        } else {
            out += address[i];
        }
    }
    return out;
}

} // namespace

std::optional<std::string_view> dired_command_arg(std::string_view address, std::string_view command)
{
    if (!address.starts_with(scheme) || !address.substr(scheme.size()).starts_with(command))
        return std::nullopt;
    return address.substr(scheme.size() + command.size());
}

std::optional<std::string> ZBDiredLocalPath(std::string_view address)
{
    if (!startsWithNoCase(address, "file:"))
        return std::nullopt;
    std::string path = HTnameOfFile_WWW(address, false, true);
    path = std::string(ZBTrimOneSlash(path));
    if (path.size() > 511)
        return std::nullopt;
    return path;
}

bool local_dired(FetchRequest &request, ZBDocument &doc)
{
    ZB_TRACE("local_dired: called for <%s>.\n", doc.address);
    std::string address = decodeSlashes(doc.address.view());
    HTSACopy(doc.address, address);
    std::string plain = HTUnEscape(address);

    Outcome outcome;
    std::string form;
    if (dired_command_arg(plain, "CHDIR")) {
        // A directory changed to is listed; a refused or cancelled change goes back to the listing.
        ZBChangeDirectory(request);
        if (!startsWithNoCase(doc.address.view(), "ZORBELDIRED:"))
            return true;
        ZBpop(doc);
        return !doc.address.empty();
    } else if (auto arg = dired_command_arg(plain, "NEW_FILE")) {
        outcome.result = dired_touch_file(*arg);
    } else if (auto arg = dired_command_arg(plain, "NEW_FOLDER")) {
        outcome.result = dired_make_dir(*arg);
    } else if (auto arg = dired_command_arg(plain, "MODIFY_NAME")) {
        outcome.result = dired_rename_item(*arg);
    } else if (auto arg = dired_command_arg(plain, "MODIFY_LOCATION")) {
        outcome.result = dired_move_item(*arg);
    } else if (auto arg = dired_command_arg(address, "MOVE_TAGGED")) {
        // Still escaped: the directory is read as an address, which decodes it once.
        outcome.result = modify_tagged(*arg);
    } else if (auto arg = dired_command_arg(plain, "PERMIT_SRC")) {
        if (permit_location(request, std::nullopt, *arg, form) != -99)
            return false;
        HTSACopy(doc.address, form);
        return true;
    } else if (auto arg = dired_command_arg(address, "PERMIT_LOCATION")) {
        permit_location(request, *arg, std::nullopt, form);
    } else if (auto arg = dired_command_arg(plain, "REMOVE_SINGLE")) {
        outcome.result = dired_remove_item(*arg);
    } else if (dired_command_arg(plain, "REMOVE_TAGGED")) {
        outcome.result = ZBDiredRemoveTagged();
    } else if (dired_command_arg(plain, "CLEAR_TAGGED")) {
        ZBDiredClearTags();
    } else if (dired_command_arg(plain, "UPLOAD")) {
        outcome.result = ZBUpload(address.substr(scheme.size())) ? 1 : 0;
    } else {
        std::string_view rest = ZBTrimOneSlash(plain);
        if (rest.find('/') == std::string_view::npos)
            return false;
        if (!rest.starts_with(scheme) || !ZBDiredArchiveAction(request, rest.substr(scheme.size())))
            return false;
    }
    if (outcome.result > 0)
        request.force_reload = true;
    ZBpop(doc);
    return !doc.address.empty();
}
