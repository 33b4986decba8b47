/*
 * Creates temporary files under numbered names, records each in one shared registry and deletes
 * them together at the end. ZBOpenTemp first settles which directory to use, then openNewTemp
 * draws names until one can be created, and registers the file. The closing functions find an
 * entry by path or by stream and clear its stream, but the entry stays until the file is removed
 * or everything is cleaned up. ZBOpenTempRewrite reuses a registered path where it can and
 * otherwise falls back to a new file, which changes the caller's path.
 */
#include "application/system/TempFiles.h"

#include "application/system/Host.h"
#include "application/system/SafeFiles.h"
#include "base/HTList.h"
#include "base/Trace.h"
#include "base/Translate.h"
#include "library/protocols/file/HTFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// An entry outlives its stream: `stream` is null once the file is closed, while `name` still
// serves to reopen or delete it. `output` selects the closing function, and with it whether a
// failure raises an alert.
struct ZBTempFile {
    std::string name;
    bool output = false;
    std::FILE *stream = nullptr;
};

/// How a new temporary file is opened.
enum class Kind { Text, Append, Binary };

// Entries are looked up by exact path text, so another spelling of the same path is not found.
struct Registry {
    HTList<ZBTempFile> files;
    std::string directory;
    /// 0 not yet decided; -1 the directory is used as it is; 1 a private subdirectory was made in it.
    int privacy = 0;

    ZBTempFile *find(std::string_view name)
    {
        auto found =
            std::find_if(files.begin(), files.end(), [name](const ZBTempFile &file) { return file.name == name; });
        return found == files.end() ? nullptr : &*found;
    }
    ZBTempFile *find(std::FILE *stream)
    {
        // Closed entries hold a null stream, so without the test of `stream` a search for null
        // would find the first closed file.
        auto found = std::find_if(files.begin(), files.end(),
                                  [stream](const ZBTempFile &file) { return stream && file.stream == stream; });
        return found == files.end() ? nullptr : &*found;
    }
    void unregister(std::string_view name)
    {
        files.removeIf([name](const ZBTempFile &file) { return file.name == name; });
    }
};

/// The numbers of temporary names. Each is given once: the random ones first, so that names are hard to guess, and,
/// once those are spent, ever larger ones.
class NameNumbers {
public:
    unsigned next()
    {
        if (!seeded_) {
            srandom(static_cast<unsigned>(std::time(nullptr)));
            seeded_ = true;
        }
        // All 10000 random numbers are used up; counting on from 10000 cannot repeat one of them.
        if (count_ == randomRange)
            return beyond_++;
        // random() gives 0 to 2^31 - 1, which is scaled to 1 to 10000, and the remainder turns
        // 10000 into 0. Half the range, 1073741824, gives 5001.
        auto number =
            static_cast<unsigned>(static_cast<double>(random()) * randomRange / 2147483648.0 + 1) % randomRange;
        // A number already used moves on to the next free one, from 9999 round to 0. The loop ends
        // because the test of `count_` above left at least one free.
        while (used_[number])
            number = (number + 1) % randomRange;
        used_[number] = true;
        ++count_;
        return number;
    }

private:
    static constexpr unsigned randomRange = 10000;
    std::vector<bool> used_ = std::vector<bool>(randomRange);
    unsigned count_ = 0;
    unsigned beyond_ = randomRange;
    bool seeded_ = false;
};

/// The files made so far and the numbers of their names.
struct TempFilesState {
    Registry registry;
    NameNumbers nameNumbers;
};
TempFilesState state;

// Only the first letter counts, and 'b' is a mode of its own here: "wb" gives Text, "b" gives
// Binary. A null or empty mode gives nothing.
std::optional<Kind> parseMode(const char *mode)
{
    switch (mode ? mode[0] : '\0') {
    case 'w': return Kind::Text;
    case 'a': return Kind::Append;
    case 'b': return Kind::Binary;
    }
    ZB_TRACE("%s at %d: BUG\n", __FILE__, __LINE__);
    ZB_TRACE("unexpected temporary-file mode %s\n", mode);
    return std::nullopt;
}

const char *streamMode(Kind kind)
{
    switch (kind) {
    case Kind::Append: return "a+";
    case Kind::Binary: return "wb";
    case Kind::Text: break;
    }
    return "w";
}

/// Creates `path` for the stream, never over an existing file or through a link. Null with `errno` on failure.
std::FILE *createExclusively(const std::string &path, Kind kind)
{
    // The access has to match streamMode, or fdopen refuses the descriptor: "a+" also reads, the
    // other two only write.
    int access = kind == Kind::Append ? O_RDWR | O_APPEND : O_WRONLY;
    int descriptor = open(path.c_str(), access | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (descriptor < 0)
        return nullptr;
    std::FILE *stream = fdopen(descriptor, streamMode(kind));
    if (!stream) {
        // close and unlink may change errno, which the caller tests for EEXIST and reports. The
        // file just made is deleted because it would otherwise remain without an entry in the
        // registry.
        int error = errno;
        close(descriptor);
        unlink(path.c_str());
        errno = error;
    }
    return stream;
}

/// Decides, once, whether the temporary directory can be used as it is: only when it is the user's own and nobody
/// else may write to it. Otherwise a private subdirectory is made in it, or the program cannot go on.
void ensurePrivateDirectory()
{
    // The decision holds until ZBSetTempDirectory resets it to 0.
    if (state.registry.privacy != 0)
        return;
    std::string &directory = state.registry.directory;
    if (directory.empty()) // start-up has not chosen one yet
        directory = "/tmp/";
    struct stat status {};
    // lstat does not follow links, so a link to a directory fails this test and gets a private
    // subdirectory too.
    if (lstat(directory.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) {
        if (status.st_uid == getuid() && (status.st_mode & (S_IWGRP | S_IWOTH)) == 0) {
            state.registry.privacy = -1;
            return;
        }
        ZB_TRACE("zorbel_temp_space is not our directory %s owner %d mode %03o\n", directory, status.st_uid,
                 status.st_mode & 0777);
    } else {
        ZB_TRACE("zorbel_temp_space is not a directory %s\n", directory);
    }
    // mkdtemp replaces the X's in place and makes the directory with mode 0700. A shared /tmp
    // owned by root takes this way when the user is not root.
    std::string name = directory + "zorbelXXXXXXXXXX";
    mode_t mask = umask(077);
    bool made = mkdtemp(name.data()) != nullptr;
    int error = errno;
    umask(mask);
    if (!made) {
        std::printf("%s: %s\n", name.c_str(), std::strerror(error));
        ZBExitRestoringSignals(1);
    }
    // The slash is needed because file names are appended directly; ZBCleanupTemp takes it off
    // again.
    directory = name + "/";
    state.registry.privacy = 1;
    ZB_TRACE("made subdirectory %s\n", directory);
}

/// Makes, opens and registers a new file in `directory`.
std::FILE *openNewTemp(std::string &path, std::string_view directory, std::string_view suffix, Kind kind)
{
    std::FILE *stream = nullptr;
    // A name that is already taken leads to another number; any other error ends the loop and is
    // reported as a failure.
    do {
        if (!ZBMakeTempName(path, directory, suffix))
            return nullptr;
        stream = createExclusively(path, kind);
    } while (!stream && errno == EEXIST);
    if (!stream) {
        ZB_TRACE("... ZBOpenTemp(%s) failed: %s\n", path, std::strerror(errno));
        return nullptr;
    }
    // Registration follows creation, so a file that was already there under a tried name is not
    // listed for deletion.
    state.registry.files.addObject({.name = path, .output = true, .stream = stream});
    ZB_TRACE("... ZBOpenTemp(%s)\n", path);
    return stream;
}

/// Closes the file's stream, if open, as what it was opened for.
void closeStream(ZBTempFile &file)
{
    if (!file.stream)
        return;
    std::FILE *stream = file.stream;
    // Cleared before the close, so that the entry does not keep a pointer to a closed stream.
    file.stream = nullptr;
    if (file.output)
        ZBCloseOutputFile(stream);
    else
        ZBCloseInputFile(stream);
}

// lstat also counts a link that leads nowhere as present.
bool exists(const std::string &path)
{
    struct stat status {};
    return lstat(path.c_str(), &status) == 0;
}

} // namespace

const std::string &ZBTempDirectory() { return state.registry.directory; }

void ZBSetTempDirectory(std::string_view directory)
{
    // Takes the name with or without its final slash: "/tmp" becomes "/tmp/". Resetting `privacy`
    // makes the next ZBOpenTemp examine the new directory.
    state.registry.directory = directory;
    if (!state.registry.directory.ends_with('/'))
        state.registry.directory += '/';
    state.registry.privacy = 0;
}

bool ZBMakeTempName(std::string &path, std::string_view directory, std::string_view suffix)
{
    // Process 4321 with number 17 and suffix ".html" gives "Z4321-17TMP.html", 16 characters. The
    // name alone is cut to 255.
    std::string name =
        HTSprintf("Z%u-%uTMP%s", getpid(), state.nameNumbers.next(), suffix).substr(0, ZBTempPathLimit - 1);
    // A directory of 239 characters with a name of 16 makes 255 and fits; one of 240 makes 256 and
    // does not.
    bool fits = directory.size() + name.size() < ZBTempPathLimit;
    path = fits ? std::string(directory) + name : name;
    ZB_TRACE("-> '%s'\n", path);
    return fits;
}

std::FILE *ZBOpenTemp(std::string &path, std::string_view suffix, const char *mode)
{
    ZB_TRACE("ZBOpenTemp(,%s,%s)\n", suffix, mode);
    // The mode is checked first, so that a bad one does not cause a directory to be made.
    std::optional<Kind> kind = parseMode(mode);
    if (!kind)
        return nullptr;
    ensurePrivateDirectory();
    return openNewTemp(path, state.registry.directory, suffix, *kind);
}

// The directory is used as given, without the check for a private one, and must end in '/' because
// the name is appended directly.
std::FILE *ZBOpenScratch(std::string &path, std::string_view directory)
{
    ZB_TRACE("ZBOpenScratch(%s)\n", directory);
    return openNewTemp(path, directory, ".html", Kind::Text);
}

// Callers must use `path` as it stands afterwards: each fallback to ZBOpenTemp puts a new name in
// it, while the old file stays registered.
std::FILE *ZBOpenTempRewrite(std::string &path, std::string_view suffix, const char *mode)
{
    ZB_TRACE("ZBOpenTempRewrite(%s,%s,%s)\n", path, suffix, mode);
    ZBTempFile *file = path.empty() ? nullptr : state.registry.find(path);
    if (!file)
        return ZBOpenTemp(path, suffix, mode);
    ZB_TRACE("...used before%s\n", file->stream ? ", still open!" : "");

    bool present = exists(path);
    bool ours = false;
    if (!HTFile_isEditable(path)) {
        ZB_TRACE("...%s%s\n", "", "is NOT our file.");
        // A file that is still open or present but not editable is left alone. Only a registered
        // file that has vanished goes on, to be created again under its old name.
        if (file->stream || present)
            return ZBOpenTemp(path, suffix, mode);
        if (!mode || !*mode) {
            file->stream = nullptr;
            return nullptr;
        }
    } else {
        ours = IsOurFile(path);
        ZB_TRACE("...%s%s\n", "exists and is writable, ", ours ? "is our file." : "is NOT our file.");
        if (file->stream || !ours)
            return ZBOpenTemp(path, suffix, mode);
    }

    std::optional<Kind> kind = parseMode(mode);
    if (!kind)
        return nullptr;
    std::FILE *stream = nullptr;
    // Text and Append empty the existing file in place and reopen it for appending, which then
    // starts at offset 0. Binary deletes the file and creates it anew.
    if (present && ours && *kind != Kind::Binary) {
        if (truncate(path.c_str(), 0) != 0) {
            ZB_TRACE("... truncate(%s,0) failed: %s\n", path, std::strerror(errno));
            return ZBOpenTemp(path, suffix, mode);
        }
        stream = ZBReopenTemp(path);
    } else {
        if (present && ours)
            remove(path.c_str());
        stream = createExclusively(path, *kind);
        // The path already has an entry, so that entry is updated; adding another would list the
        // file twice.
        file = state.registry.find(path);
        file->stream = stream;
        file->output = true;
    }
    ZB_TRACE("... ZBOpenTempRewrite(%s), %s\n", path, stream ? "ok" : "failed");
    return stream;
}

std::FILE *ZBReopenTemp(std::string_view path)
{
    ZBTempFile *file = state.registry.find(path);
    if (!file)
        return nullptr;
    // Closing first writes out what the old stream still buffers, before a second stream opens the
    // file.
    closeStream(*file);
    // The entry takes over the stream from File. If the open is refused, the entry stays with a
    // null stream and the caller gets null.
    file->stream = ZBOpenAppendFile(path).release();
    file->output = true;
    return file->stream;
}

void ZBCloseTemp(std::string_view path)
{
    ZB_TRACE("ZBCloseTemp(%s)\n", path);
    if (ZBTempFile *file = state.registry.find(path)) {
        bool open = file->stream != nullptr;
        closeStream(*file);
        ZB_TRACE("...ZBCloseTemp(%s)%s\n", path, open ? ", closed" : "");
    }
}

void ZBCloseTempFP(std::FILE *stream)
{
    ZB_TRACE("ZBCloseTempFP\n");
    // A stream that the registry does not know is left open.
    if (ZBTempFile *file = state.registry.find(stream)) {
        closeStream(*file);
        ZB_TRACE("...ZBCloseTempFP(%s)\n", file->name);
    }
}

// Gives the result of remove, or -1 without touching the disk when the path is empty or not
// registered.
int ZBRemoveTemp(std::string_view path)
{
    ZB_TRACE("ZBRemoveTemp(%s)\n", path);
    ZBTempFile *file = path.empty() ? nullptr : state.registry.find(path);
    if (!file)
        return -1;
    closeStream(*file);
    int result = remove(file->name.c_str());
    ZB_TRACE("...ZBRemoveTemp done(%d)%s\n", result, result ? ", failed" : "");
    // The entry goes even when the deletion failed. The path is copied because the view may refer
    // to the entry's own name, which is destroyed during the removal.
    state.registry.unregister(std::string(path));
    return result;
}

// Changes the registry alone; the file on disk is not renamed here. Without this, cleanup would
// look for the old name.
void ZBRenamedTemp(std::string_view old_path, std::string_view new_path)
{
    if (ZBTempFile *file = state.registry.find(old_path))
        file->name = new_path;
}

bool ZBReuseTempName(std::string &path, std::string &remembered)
{
    if (remembered.empty())
        return false;
    path = std::move(remembered);
    // A moved-from string has no guaranteed content; clearing it ensures that the name is handed
    // out once.
    remembered.clear();
    // A file that is already gone is no failure, and even a failed removal still hands out the
    // name.
    if (remove(path.c_str()) != 0 && errno != ENOENT)
        ZB_TRACE("cannot remove %s\n", path);
    return true;
}

void ZBCleanupTemp()
{
    for (ZBTempFile &file : state.registry.files) {
        closeStream(file);
        remove(file.name.c_str());
    }
    state.registry.files.clear();
    if (state.registry.privacy == 1) {
        std::string directory = state.registry.directory.substr(0, state.registry.directory.size() - 1);
        ZB_TRACE("ZBCleanupTemp removing %s\n", directory);
        // rmdir removes only an empty directory, so the files have to be deleted first.
        rmdir(directory.c_str());
        state.registry.privacy = -1;
    }
}

void ZBRemoveTempsAtExit()
{
    ZBCleanupTemp();
    state.registry.directory.clear();
}

bool ZBIsTempFile(std::string_view path) { return state.registry.find(path) != nullptr; }

bool ZBCloseInputFile(std::FILE *stream)
{
    if (!stream)
        return false;
    if (ZBTempFile *file = state.registry.find(stream))
        file->stream = nullptr;
    // The error flag is lost with the stream, so it is read before fclose.
    bool ok = !std::ferror(stream);
    std::fclose(stream);
    return ok;
}

bool ZBCloseOutputFile(std::FILE *stream)
{
    bool ok = stream != nullptr;
    if (stream) {
        if (ZBTempFile *file = state.registry.find(stream))
            file->stream = nullptr;
        ok = !std::ferror(stream);
        // Buffered data is written during fclose, so a full disk may show only here. fclose stands
        // first in the condition so that it runs even after an earlier error.
        ok = std::fclose(stream) == 0 && ok;
    }
    if (!ok)
        ZBShowAlert(_("Cannot write to file."));
    return ok;
}
