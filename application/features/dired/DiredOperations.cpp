// The operations on single entries of a listing: create, rename, move and remove. Every target is examined with
// lstat before anything is changed, so that an existing file, directory or link, even a dangling one, is never
// replaced; the configured programs run with argument vectors and no shell.
#include "application/features/dired/DiredInternal.h"

#include "application/system/ExternalPrograms.h"
#include "application/system/Host.h"
#include "application/system/Paths.h"
#include "application/system/PendingSignal.h"
#include "application/system/Settings.h"
#include "application/terminal/KeyInput.h"
#include "application/terminal/Messages.h"
#include "application/terminal/Prompt.h"
#include "base/Printf.h"
#include "base/Trace.h"
#include "base/Translate.h"
#include "base/ZBStrings.h"
#include "library/host/Requests.h"
#include "library/protocols/file/HTFile.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::string directoryPart(std::string_view path)
{
    std::optional<size_t> slash = ZBLastSlash(path);
    return slash ? std::string(path.substr(0, *slash + 1)) : std::string();
}

/// The item of a rename or move: a file or a directory that exists, its status in `status`.
bool fileOrDirectory(std::string &path, struct stat &status)
{
    path = std::string(ZBTrimTrailingSlashes(path));
    if (!ok_stat(path, status))
        return false;
    if (!S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode)) {
        ZBShowAlert(_("The selected item is not a file or a directory!  Request ignored."));
        return false;
    }
    return true;
}

int makeItem(std::string_view directory, bool folder)
{
    std::string name;
    if (!dired_prompt_name(folder ? _("Enter name for new directory: ") : _("Enter name of file to create: "), name))
        return 0;
    if (name.find("//") != std::string::npos) {
        ZBShowAlert(_("Illegal redirection \"//\" found! Request ignored."));
        return 0;
    }
    if (name.starts_with('~') || name.starts_with('/') || (name.starts_with('.') && ZBDiredDotFilesHidden()))
        return 0;
    std::string path(directory);
    ZBAddTrailingSlash(path);
    if (path.empty())
        path = "/";
    path += name;
    if (!dired_name_unused(path))
        return 0;
    if (folder) {
        if (const char *mkdir = ZBDiredProgram(ppMKDIR))
            return ZBExecv(mkdir, {"mkdir", path}, HTSprintf("make directory %s", path)) ? 1 : -1;
        int result = ::mkdir(path.c_str(), 0777);
        ZB_TRACE("builtin mkdir ->%d\n\t%s\n", result, path);
        return result == 0 ? 1 : -1;
    }
    if (const char *touch = ZBDiredProgram(ppTOUCH))
        return ZBExecv(touch, {"touch", path}, HTSprintf(_("touch %s"), path)) ? 1 : -1;
    // Exclusive creation: the name was free a moment ago, and nothing that appeared since is opened.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0666);
    int result = fd >= 0 ? 0 : -1;
    if (fd >= 0)
        ::close(fd);
    ZB_TRACE("builtin touch ->%d\n\t%s\n", result, path);
    return result == 0 ? 1 : -1;
}

} // namespace

const char *ZBDiredProgram(int slot)
{
    const char *path = HTGetProgramPath(slot);
    return path && *path ? path : nullptr;
}

/// An alert for an entry that is already at `path`; false when there is none.
bool ZBDiredNameTaken(std::string_view path)
{
    struct stat status;
    if (lstat(std::string(path).c_str(), &status) != 0)
        return false;
    ZBShowAlert(S_ISDIR(status.st_mode)   ? _("There is already a directory with that name!  Request ignored.")
                : S_ISREG(status.st_mode) ? _("There is already a file with that name!  Request ignored.")
                                          : _("The specified name is already in use!  Request ignored."));
    return true;
}

bool ZBDiredDotFilesHidden() { return setting::no_dot_files || !setting::show_dotfiles || restriction::dotfiles; }

bool ok_stat(std::string_view path, struct stat &status)
{
    ZB_TRACE("testing ok_stat(%s)\n", path);
    if (stat(std::string(path).c_str(), &status) == 0)
        return true;
    ZBShowAlert(HTSprintf(_("Unable to get status of '%s'."), path));
    return false;
}

bool ok_lstat(std::string_view path, struct stat &status)
{
    ZB_TRACE("testing ok_lstat(%s)\n", path);
    if (lstat(std::string(path).c_str(), &status) == 0)
        return true;
    ZBShowAlert(HTSprintf(_("Unable to get status of '%s'."), path));
    return false;
}

bool dired_name_unused(std::string_view path)
{
    struct stat status;
    // lstat: a dangling symbolic link is a name in use too.
    if (lstat(std::string(path).c_str(), &status) != 0) {
        if (errno == ENOENT)
            return true;
        ZBShowAlert(HTSprintf(_("Unable to get status of '%s'."), path));
        return false;
    }
    ZBDiredNameTaken(path);
    return false;
}

bool dired_prompt_name(const char *prompt, std::string &name)
{
    if (ZBPromptLine(prompt, name, false) < 0)
        return false;
    bool illegal =
        name.find("../") != std::string::npos || (ZBDiredDotFilesHidden() && ZBLastPathPart(name).starts_with('.'));
    if (illegal) {
        ZBShowAlert(_("Illegal filename; request ignored."));
        return false;
    }
    return !name.empty();
}

bool ZBExecv(const char *path, const std::vector<std::string> &argv, std::string_view description)
{
    ZB_TRACE("ZBExecv path='%s'\n", path);
    std::vector<char *> vector;
    for (size_t i = 0; i < argv.size(); ++i) {
        ZB_TRACE("argv[%d] = '%s'\n", static_cast<int>(i), argv[i]);
        vector.push_back(const_cast<char *>(argv[i].c_str()));
    }
    vector.push_back(nullptr);
    std::fflush(stdout);
    std::fflush(stderr);
    ZBStopCurses();
    pid_t child = fork();
    if (child == 0) {
        signal(SIGPIPE, SIG_DFL);
        execv(path, vector.data());
        _exit(1);
    }
    const char *failure = nullptr;
    if (child < 0) {
        failure = N_("Unable to %s due to system error!");
    } else {
        int status = ZBWaitChild(child);
        if (status < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
            failure = N_("Probable failure to %s due to system error!");
    }
    ZBStartCurses();
    if (failure) {
        ZBShowAlert(HTSprintf(_(failure), description));
        return false;
    }
    ZB_TRACE("ZBexecv ->%d\n", 0);
    return true;
}

int dired_touch_file(std::string_view directory) { return makeItem(directory, false); }

int dired_make_dir(std::string_view directory) { return makeItem(directory, true); }

int move_file(std::string_view source, std::string_view target)
{
    ZB_TRACE("move_file source=%s, target=%s\n", source, target);
    std::string final(target);
    struct stat status;
    if (stat(final.c_str(), &status) == 0 && S_ISDIR(status.st_mode))
        final = HTSprintf("%s/%s", ZBTrimTrailingSlashes(target), ZBLastPathPart(ZBTrimTrailingSlashes(source)));
    // Neither the program nor rename() may replace what is already there.
    if (ZBDiredNameTaken(final))
        return -1;
    if (const char *mv = ZBDiredProgram(ppMV))
        return ZBExecv(mv, {"mv", "--", std::string(source), final}, HTSprintf(_("move %s to %s"), source, target))
                   ? 1
                   : -1;
    int result = ZBRename(source, final);
    ZB_TRACE("builtin move ->%d\n\tsource=%s\n\ttarget=%s\n", result, source, final);
    if (result == 0)
        return 1;
    if (lstat(std::string(source).c_str(), &status) != 0 || !S_ISREG(status.st_mode))
        return -1;
    // Another file system: copy, and remove the source only when the copy is complete.
    if (int copied = ZBCopyFile(source, final); copied != 0)
        return copied < 0 ? copied : -1;
    int removed = remove(std::string(source).c_str());
    ZB_TRACE("...remove source after copying ->%d\n", removed);
    return removed == 0 ? 1 : -errno;
}

int dired_rename_item(std::string_view item)
{
    std::string path(item);
    struct stat status;
    if (!fileOrDirectory(path, status))
        return 0;
    std::string name(ZBLastPathPart(path));
    if (!dired_prompt_name(
            S_ISDIR(status.st_mode) ? _("Enter new name for directory: ") : _("Enter new name for file: "), name))
        return 0;
    if (name.find('/') != std::string::npos) {
        ZBShowAlert(_("Illegal character (path-separator) found! Request ignored."));
        return 0;
    }
    std::string target = directoryPart(path) + name;
    if (!dired_name_unused(target))
        return 0;
    return move_file(path, target);
}

int dired_move_item(std::string_view item)
{
    std::string path(item);
    struct stat status;
    if (!fileOrDirectory(path, status))
        return 0;
    std::string answer = directoryPart(path);
    if (!dired_prompt_name(S_ISDIR(status.st_mode) ? _("Enter new location for directory: ")
                                                   : _("Enter new location for file: "),
                           answer))
        return 0;
    if (answer == "~" || answer.starts_with("~/"))
        answer = CheckDir() + answer.substr(1);
    std::string destination;
    if (ZBIsAbsolutePath(answer)) {
        destination = answer;
    } else {
        std::string directory = directoryPart(path);
        if (directory.empty()) {
            ZBShowAlert(_("Unexpected failure - unable to find trailing path separator"));
            return 0;
        }
        destination = directory + answer;
    }
    struct stat target;
    if (!ok_stat(destination, target))
        return 0;
    if (target.st_dev == status.st_dev && target.st_ino == status.st_ino) {
        ZBShowAlert(_("Source and destination are the same location!  Request ignored!"));
        return 0;
    }
    if (!dired_check_destination(target, status))
        return 0;
    return move_file(path, destination);
}

bool dired_check_destination(const struct stat &destination, const struct stat &source)
{
    if (!S_ISDIR(destination.st_mode)) {
        ZBShowAlert(_("Destination is not a valid directory!  Request denied."));
        return false;
    }
    if (destination.st_uid != source.st_uid) {
        ZBShowAlert(_("Destination has different owner!  Request denied."));
        return false;
    }
    return true;
}

int dired_remove_path(std::string_view path, bool directory)
{
    std::string name(path);
    if (directory) {
        if (const char *rmdir = ZBDiredProgram(ppRMDIR))
            return ZBExecv(rmdir, {"rmdir", "--", name}, HTSprintf(_("remove %s"), path)) ? 1 : -1;
        int result = ::rmdir(name.c_str());
        ZB_TRACE("builtin rmdir ->%d\n\t%s\n", result, path);
        return result == 0 ? 1 : -1;
    }
    if (const char *rm = ZBDiredProgram(ppRM))
        return ZBExecv(rm, {"rm", "-f", "--", name}, HTSprintf(_("remove %s"), path)) ? 1 : -1;
    int result = ::remove(name.c_str());
    ZB_TRACE("builtin remove ->%d\n\t%s\n", result, path);
    return result == 0 ? 1 : -1;
}

std::optional<bool> ZBDiredRemovable(std::string_view path)
{
    struct stat status;
    if (!ok_lstat(path, status))
        return std::nullopt;
    if (S_ISDIR(status.st_mode))
        return true;
    if (S_ISREG(status.st_mode) || S_ISLNK(status.st_mode))
        return false;
    ZBShowAlert(HTSprintf(_("Unable to get status of '%s'."), path));
    return std::nullopt;
}

int dired_remove_item(std::string_view path)
{
    struct stat status;
    if (!ok_lstat(path, status))
        return 0;
    std::string_view name = ZBLastPathPart(path);
    std::string question;
    if (S_ISDIR(status.st_mode))
        question = name.size() > 36 ? _("Remove directory?") : HTSprintf(_("Remove directory '%s'?"), name);
    else if (S_ISREG(status.st_mode))
        question = name.size() > 59 ? _("Remove file?") : HTSprintf(_("Remove file '%s'?"), name);
    else if (S_ISLNK(status.st_mode))
        question = name.size() > 49 ? _("Remove symbolic link?") : HTSprintf(_("Remove symbolic link '%s'?"), name);
    else {
        ZBShowAlert(HTSprintf(_("Unable to get status of '%s'."), path));
        return 0;
    }
    if (!ZBConfirm(question))
        return 0;
    return dired_remove_path(path, S_ISDIR(status.st_mode));
}
