/// Open files that close themselves, and reading and replacing whole files. After a failure `errno` says why.
#pragma once

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <utility>

/// A stdio stream. Whoever has written to it calls `close` and looks at the result.
class File {
public:
    File() = default;
    /// Takes `stream` over.
    explicit File(std::FILE *stream) : stream_(stream) {}
    /// Opens with a mode of `fopen`. Child processes do not inherit the file.
    File(std::string_view path, const char *mode);
    File(File &&other) noexcept : stream_(other.release()) {}
    File &operator=(File &&other) noexcept;
    ~File() { close(); }

    explicit operator bool() const { return stream_ != nullptr; }
    std::FILE *get() const { return stream_; }
    std::FILE *release() { return std::exchange(stream_, nullptr); }

    /// True when it was open and every read and write, the last flush included, succeeded.
    bool close();

private:
    std::FILE *stream_ = nullptr;
};

/// A descriptor of a file, pipe or socket.
class FileDescriptor {
public:
    FileDescriptor() = default;
    /// Takes `descriptor` over; a negative one is none.
    explicit FileDescriptor(int descriptor) : descriptor_(descriptor) {}
    FileDescriptor(FileDescriptor &&other) noexcept : descriptor_(other.release()) {}
    FileDescriptor &operator=(FileDescriptor &&other) noexcept;
    ~FileDescriptor() { close(); }

    explicit operator bool() const { return descriptor_ >= 0; }
    int get() const { return descriptor_; }
    int release() { return std::exchange(descriptor_, -1); }

    /// True when it was open and closed cleanly; only a failure changes `errno`.
    bool close();

private:
    int descriptor_ = -1;
};

/// False when not all of `bytes` could be written.
inline bool writeBytes(std::FILE *stream, std::string_view bytes)
{
    return bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), stream) == bytes.size();
}

/// Reads a line of any length, with its line end. False at the end of the input or on an error.
bool ZBReadWholeLine(std::string &line, std::FILE *stream);

/// All that is left of `stream`; nothing on an error.
std::optional<std::string> readToEnd(std::FILE *stream);
/// The bytes of a file read whole.
class FileBytes {
public:
    FileBytes() = default;
    FileBytes(std::unique_ptr<char[]> bytes, size_t size) : bytes_(std::move(bytes)), size_(size) {}
    /// Stays valid when the FileBytes is moved.
    std::string_view view() const { return {bytes_.get(), size_}; }

private:
    std::unique_ptr<char[]> bytes_;
    size_t size_ = 0;
};
std::optional<FileBytes> readBytesToEnd(const FileDescriptor &descriptor);
/// Opens a file for reading only; child processes do not inherit it.
FileDescriptor openForReading(std::string_view path);
std::optional<std::string> readWholeFile(std::string_view path);
std::optional<FileBytes> readFileBytes(std::string_view path);

/// Gives the file at `path` new contents, so that a reader, a crash or a full disk meets the old file or the new one
/// and never a part. An existing file keeps its permissions, less those that `mode` lacks. A symbolic link is followed,
/// and a device such as /dev/null is simply written to.
[[nodiscard]] bool ZBReplaceFile(std::string_view path, std::string_view contents, mode_t mode = 0600);
