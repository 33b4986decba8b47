/*
 * Reads whole files through descriptors or stdio streams, and replaces a file by writing a
 * temporary one next to it and renaming that over the old. A replacement first looks at what the
 * path names now, then follows its symbolic links, and only then writes, with the ending signals
 * held back. Both owner classes give up their handle through `release` before closing it, so that
 * no handle is closed twice.
 */
#include "base/File.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

/// The name at which a chain of symbolic links ends, whether or not a file of that name exists.
std::optional<std::string> followLinks(std::string path)
{
    constexpr int longestChain = 40;
    for (int step = 0; step < longestChain; ++step) {
        std::string target(PATH_MAX, '\0');
        ssize_t length = readlink(path.c_str(), target.data(), target.size());
        // A failing readlink ends the chain: the name is not a link, or nothing is there yet.
        if (length <= 0)
            return path;
        // readlink writes no terminating NUL; its result is the only mark of the length.
        target.resize(length);
        // A relative target counts from the directory of the link: /etc/a pointing to b/c gives
        // /etc/b/c. Without a slash in `path`, rfind gives npos, which plus 1 is 0, and the target
        // stands alone.
        path = target.starts_with('/') ? target : path.substr(0, path.rfind('/') + 1) + target;
    }
    errno = ELOOP;
    return std::nullopt;
}

mode_t currentUmask()
{
    // The mask can only be read by setting another, so it is 0 for the whole process until the
    // next line puts it back.
    mode_t mask = umask(0);
    umask(mask);
    return mask;
}

/// Holds back the signals that end the program while it lives, so that a replacement that has begun is finished and
/// leaves no file of its own beside the one it replaces.
class EndingSignalsHeld {
public:
    EndingSignalsHeld()
    {
        sigset_t ending;
        sigemptyset(&ending);
        for (int signal : {SIGHUP, SIGINT, SIGQUIT, SIGTERM})
            sigaddset(&ending, signal);
        sigprocmask(SIG_BLOCK, &ending, &kept_);
    }
    ~EndingSignalsHeld() { sigprocmask(SIG_SETMASK, &kept_, nullptr); }
    EndingSignalsHeld(const EndingSignalsHeld &) = delete;
    EndingSignalsHeld &operator=(const EndingSignalsHeld &) = delete;

private:
    // The caller's mask, restored whole: a signal it had blocked already stays blocked, and one
    // that arrived meanwhile is delivered then.
    sigset_t kept_;
};

bool writeBesideAndRename(const std::string &path, std::string_view contents, mode_t mode)
{
    // Declared first and so destroyed last, after the new file has been renamed or removed.
    EndingSignalsHeld held;
    // The temporary file is in the same directory because rename cannot cross file systems.
    std::string beside = path + ".XXXXXX";
    FileDescriptor descriptor(mkostemp(beside.data(), O_CLOEXEC));
    if (!descriptor)
        return false;
    int number = descriptor.get();
    File file(fdopen(number, "w"));
    // The stream owns the descriptor only if fdopen succeeded; otherwise `descriptor` still closes
    // it.
    if (file)
        descriptor.release();
    // The order matters: fflush hands stdio's buffer to the system before fsync puts it on the
    // disk, and the rename comes last, so that the name never leads to unfinished contents.
    // mkostemp creates the file for its owner alone, hence the fchmod.
    if (file && writeBytes(file.get(), contents) && std::fflush(file.get()) == 0 && fchmod(number, mode) == 0 &&
        fsync(number) == 0 && file.close() && rename(beside.c_str(), path.c_str()) == 0)
        return true;
    // Closing and unlinking may change `errno`, so the first failure is kept across them.
    int error = errno;
    file.close();
    unlink(beside.c_str());
    errno = error;
    return false;
}

} // namespace

File::File(std::string_view path, const char *mode)
{
    // A C string would end at an embedded NUL and name another file. The added 'e' turns "w" into
    // "we", which closes the file on exec.
    if (path.find('\0') == std::string_view::npos)
        stream_ = std::fopen(std::string(path).c_str(), (std::string(mode) + 'e').c_str());
    else
        errno = ENOENT;
}

File &File::operator=(File &&other) noexcept
{
    // Emptying `other` before closing makes self-assignment harmless: the stream is taken out,
    // nothing is closed, and it is put back.
    std::FILE *stream = other.release();
    close();
    stream_ = stream;
    return *this;
}

bool File::close()
{
    if (!stream_)
        return false;
    // The error flag is read now because the stream is gone after fclose, which runs even when the
    // flag is set.
    bool clean = !std::ferror(stream_);
    return std::fclose(release()) == 0 && clean;
}

FileDescriptor &FileDescriptor::operator=(FileDescriptor &&other) noexcept
{
    int descriptor = other.release();
    close();
    descriptor_ = descriptor;
    return *this;
}

bool FileDescriptor::close() { return descriptor_ >= 0 && ::close(release()) == 0; }

bool ZBReadWholeLine(std::string &line, std::FILE *stream)
{
    // Read by the C library into one buffer that each thread keeps, and copied out of it.
    thread_local std::unique_ptr<char, decltype(&std::free)> buffer{nullptr, &std::free};
    thread_local size_t capacity = 0;
    // getline may reallocate the buffer, so the owner lets go of it for the call and takes back
    // whichever pointer results, also after a failure.
    char *raw = buffer.release();
    ssize_t got = getline(&raw, &capacity, stream);
    buffer.reset(raw);
    if (got <= 0) {
        line.clear();
        return false;
    }
    line.assign(raw, static_cast<size_t>(got));
    // A last line without a newline still counts, unless an error cut it short.
    return line.back() == '\n' || !std::ferror(stream);
}

std::optional<std::string> readToEnd(std::FILE *stream)
{
    struct stat status;
    bool sizeKnown = fstat(fileno(stream), &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0;
    // The spare byte lets the first fread come up short at the end of the file: 100 bytes read
    // into 101 end the loop without growing.
    std::string contents(sizeKnown ? status.st_size + 1 : BUFSIZ, '\0');
    size_t used = 0;
    while ((used += std::fread(&contents[used], 1, contents.size() - used, stream)) == contents.size())
        contents.resize(2 * used);
    if (std::ferror(stream))
        return std::nullopt;
    contents.resize(used);
    return contents;
}

std::optional<FileBytes> readBytesToEnd(const FileDescriptor &descriptor)
{
    // Read straight into memory that is not cleared first: a stream would add a buffer and a copy, and a string
    // would be filled with zeros only to be overwritten.
    struct stat status;
    bool sizeKnown = fstat(descriptor.get(), &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0;
    size_t capacity = sizeKnown ? status.st_size + 1 : BUFSIZ;
    auto bytes = std::make_unique_for_overwrite<char[]>(capacity);
    size_t used = 0;
    for (;;) {
        ssize_t got = read(descriptor.get(), bytes.get() + used, capacity - used);
        if (got == 0)
            break;
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return std::nullopt;
        used += static_cast<size_t>(got);
        // A full buffer must grow before the next read, since asking for 0 bytes would return 0
        // and look like the end.
        if (used == capacity) {
            auto larger = std::make_unique_for_overwrite<char[]>(2 * capacity);
            std::copy_n(bytes.get(), used, larger.get());
            bytes = std::move(larger);
            capacity *= 2;
        }
    }
    return FileBytes(std::move(bytes), used);
}

FileDescriptor openForReading(std::string_view path)
{
    if (path.find('\0') != std::string_view::npos) {
        errno = ENOENT;
        return FileDescriptor();
    }
    return FileDescriptor(open(std::string(path).c_str(), O_RDONLY | O_CLOEXEC));
}

std::optional<FileBytes> readFileBytes(std::string_view path)
{
    FileDescriptor descriptor = openForReading(path);
    return descriptor ? readBytesToEnd(descriptor) : std::nullopt;
}

std::optional<std::string> readWholeFile(std::string_view path)
{
    std::optional<FileBytes> bytes = readFileBytes(path);
    return bytes ? std::optional<std::string>(bytes->view()) : std::nullopt;
}

bool ZBReplaceFile(std::string_view path, std::string_view contents, mode_t mode)
{
    std::string name(path);
    struct stat status;
    bool exists = stat(name.c_str(), &status) == 0;
    if (exists && !S_ISREG(status.st_mode)) {
        File device(name, "w");
        return device && writeBytes(device.get(), contents) && device.close();
    }
    if (exists && access(name.c_str(), W_OK) != 0) // renaming would get round the file's own protection
        return false;
    std::optional<std::string> target = followLinks(name);
    // An existing 0644 file with `mode` 0600 becomes 0600; a new one with `mode` 0666 under umask
    // 022 becomes 0644.
    return target && writeBesideAndRename(*target, contents, mode & (exists ? status.st_mode : ~currentUmask()));
}
