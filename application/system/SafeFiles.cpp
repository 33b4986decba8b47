/*
 * Opens files for the user and decides whether an existing one counts as the user's own.
 * ZBSafeOpen picks its path by the first letter of the mode: writing and appending go through
 * createNew for a new name and through IsOurFile for an existing one. IsOurFile first follows the
 * links to the final file, then checks the directories above that file. The save functions
 * complete a typed target and ask before an overwrite. Several steps branch on errno, so no call
 * may slip in between a failure and its test.
 */
#include "application/system/SafeFiles.h"

#include "application/system/Host.h"
#include "application/system/Paths.h"
#include "application/system/Settings.h"
#include "base/Trace.h"
#include "base/Translate.h"
#include "base/ZBStrings.h"
#include "library/protocols/file/Settings.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

/// The directory part of a path: "." for a bare name, "/" for a name in the root.
std::string directoryOf(std::string_view path)
{
    std::optional<size_t> slash = ZBLastSlash(path);
    if (!slash)
        return ".";
    if (*slash == 0)
        return "/";
    return std::string(path.substr(0, *slash));
}

// Gives nothing when `link` is not a link or cannot be read. A relative target counts from the
// directory of the link, not from the working directory: "/home/u/a" pointing to "b" gives
// "/home/u/b".
std::optional<std::string> linkTarget(const std::string &link)
{
    std::string target(256, '\0');
    for (;;) {
        ssize_t length = readlink(link.c_str(), target.data(), target.size());
        if (length < 0)
            return std::nullopt;
        // readlink neither ends the text with a null nor reports that it was cut, so only a length
        // below the buffer's size proves it whole. A target of exactly 256 bytes is read again
        // with 512.
        if (static_cast<size_t>(length) < target.size()) {
            target.resize(length);
            break;
        }
        target.resize(target.size() * 2);
    }
    if (!ZBIsAbsolutePath(target))
        target = directoryOf(link) + "/" + target;
    return target;
}

/// The file at the end of the chain of links from `path`, when it is a regular file of the user's that only the user
/// can write.
std::optional<std::string> ownFileBehind(std::string path)
{
    constexpr int mostLinks = 40; // as the kernel allows
    // Round 0 looks at `path` itself, so 41 rounds allow 40 links and then the file. A loop of
    // links runs out of rounds and gives nothing.
    for (int links = 0; links <= mostLinks; ++links) {
        struct stat status {};
        if (lstat(path.c_str(), &status) != 0)
            return std::nullopt;
        // Mode 0644 passes; 0664 fails on the group's write bit.
        if (S_ISREG(status.st_mode))
            return status.st_uid == getuid() && (status.st_mode & (S_IWGRP | S_IWOTH)) == 0 ? std::optional(path)
                                                                                            : std::nullopt;
        if (!S_ISLNK(status.st_mode))
            return std::nullopt;
        std::optional<std::string> target = linkTarget(path);
        if (!target)
            return std::nullopt;
        ZB_TRACE_IF(TraceGroup::Configuration, "IsOurSymlink(%s -> %s)\n", path, *target);
        path = std::move(*target);
    }
    return std::nullopt;
}

/// No directory on the way to `file` is a link that someone other than root could replace.
bool reachedSafely(const std::string &file)
{
    // True when the directory looked at in the round before, one level further down, is itself a
    // link. It starts false because `file` has already been resolved to a regular file.
    bool afterLink = false;
    for (std::string directory = directoryOf(file);; directory = directoryOf(directory)) {
        struct stat status {};
        if (lstat(directory.c_str(), &status) != 0)
            return false;
        // Whoever controls the directory that holds a link can exchange the link. With "/a/b/f"
        // and "/a/b" a link, the next round requires "/a" to belong to root and not to be writable
        // by others.
        if (afterLink && (status.st_uid != 0 || (status.st_mode & S_IWOTH)))
            return false;
        afterLink = S_ISLNK(status.st_mode);
        // The walk up ends at the root, or at "." for a relative path: "a/b" checks "a", then ".".
        if (directory == "/" || directory == ".")
            return true;
    }
}

/// Creates `path` anew with mode 0600 and opens it with `mode`; never writes through an existing file or link.
File createNew(std::string_view path, const char *mode)
{
    std::string name(path);
    // The access must agree with the mode given to fdopen below: "a+" becomes O_RDWR with
    // O_APPEND, "wb" stays O_WRONLY.
    int access = std::string_view(mode).find('+') != std::string_view::npos ? O_RDWR : O_WRONLY;
    if (mode[0] == 'a')
        access |= O_APPEND;
    // O_EXCL makes any existing name fail with EEXIST, even a link that leads nowhere. ZBSafeOpen
    // relies on that errno.
    int descriptor = open(name.c_str(), access | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (descriptor < 0)
        return File();
    File file(fdopen(descriptor, mode));
    // Without a stream nothing else owns the descriptor, so it is closed here.
    if (!file)
        close(descriptor);
    return file;
}

} // namespace

bool IsOurFile(std::string_view path)
{
    bool ours = false;
    // A leading '~' is not expanded here, so such a name is refused, as is an empty one.
    if (!path.empty() && !path.starts_with('~'))
        if (std::optional<std::string> file = ownFileBehind(std::string(path)))
            ours = reachedSafely(*file);
    ZB_TRACE_IF(TraceGroup::Configuration, "IsOurFile(%s) %d\n", path, ours);
    return ours;
}

File ZBSafeOpen(std::string_view path, const char *mode)
{
    std::string name(path);
    struct stat status {};
    switch (mode[0]) {
    case 'w': {
        File file = createNew(path, mode);
        // The old file is removed only after exclusive creation reported that the name is taken.
        // If the name is a link to the user's file, remove takes away the link and leaves its
        // target.
        if (!file && errno == EEXIST && IsOurFile(path) && remove(name.c_str()) == 0)
            file = createNew(path, mode);
        return file;
    }
    case 'a':
        // chmod follows links, so the ownership check has to come first.
        if (IsOurFile(path) && chmod(name.c_str(), 0600) == 0)
            return File(path, mode);
        // Only a missing name is created. A link that leads nowhere still satisfies lstat and is
        // refused.
        if (lstat(name.c_str(), &status) != 0 && errno == ENOENT)
            return createNew(path, mode);
        return File();
    default: {
        // The umask belongs to the whole process, so it is put back after the open. A missing file
        // passes the chmod test, since the mode may create it; another failure, such as a file of
        // another user's, gives an empty File.
        mode_t mask = umask(077);
        File file;
        if (chmod(name.c_str(), 0600) == 0 || errno == ENOENT)
            file = File(path, mode);
        umask(mask);
        return file;
    }
    }
}

void ZBRelaxFileMode(std::string_view path)
{
    std::string name(path);
    struct stat status {};
    if (lstat(name.c_str(), &status) != 0 || !S_ISREG(status.st_mode) || (status.st_mode & 07777) != 0600)
        return;
    // The umask can be read only by setting it, hence the second call that restores it.
    mode_t mask = umask(0);
    umask(mask);
    // With umask 022 the added bits are 0066 & ~022 = 0044, which gives 0644; with 077 the mode
    // stays 0600.
    chmod(name.c_str(), 0600 | (0066 & ~mask));
}

bool ZBFileReadable(std::string_view path) { return !path.empty() && openForReading(path); }

bool ZBCanCreateFile(std::string_view path)
{
    // An existing file is only asked about, never replaced to find out.
    std::string name(path);
    struct stat status {};
    bool can = false;
    if (lstat(name.c_str(), &status) == 0) {
        can = access(name.c_str(), W_OK) == 0;
    } else if (int descriptor = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
               descriptor >= 0) {
        close(descriptor);
        // The probe file must also go away again; if it cannot be removed, the answer is no.
        can = unlink(name.c_str()) == 0;
    }
    if (!can)
        ZBShowStatus(_("Enter a new filename: "), ZBStatusKind::Ordinary);
    return can;
}

ZBAnswer ZBValidateOutput(std::string_view path)
{
    ZB_TRACE("ZBValidateOutput '%s'\n", path);
    if (path.starts_with('|'))
        return ZBAnswer::Yes;
    if (ZBDotFilesHidden() && ZBLastPathPart(path).starts_with('.')) {
        ZBShowAlert(_("File name may not begin with a dot."));
        return ZBAnswer::No;
    }
    // An existing file is asked about even when it cannot be read: writing would replace it all the same.
    struct stat status {};
    if (ZBFileReadable(path) || lstat(std::string(path).c_str(), &status) == 0) {
        if (ZBConfirm(_("File exists.  Overwrite?")))
            return ZBAnswer::Yes;
        // ZBConfirm is false for a refusal and for a cancellation alike; this tells them apart.
        if (ZBConfirmCancelled()) {
            ZBShowInfo(_("Save request cancelled!!!"));
            return ZBAnswer::Cancelled;
        }
        return ZBAnswer::No;
    }
    return ZBCanCreateFile(path) ? ZBAnswer::Yes : ZBAnswer::No;
}

bool ZBCheckOutputTarget(std::string &result, std::string &target)
{
    if (target == "/dev/null")
        return false;
    if (target.starts_with('|')) {
        if (restriction::shell) {
            ZBShowUserMsg(_("Spawning is currently disabled."));
            return false;
        }
        result = target;
        return true;
    }
    target = ZBTildeExpand(target, true);
    // Trailing slashes are trimmed so that the join adds a single one: "/home/u/" and "a.txt" give
    // "/home/u/a.txt", while `target` stays "a.txt".
    result =
        ZBIsAbsolutePath(target) ? target : std::string(ZBTrimTrailingSlashes(ZBWorkingDirectory())) + "/" + target;
    return true;
}
