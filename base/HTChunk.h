/// A growable byte buffer for the places where a `std::string` will not do: it grows in place where it can, and it may
/// be allowed to fail.
#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>

class HTChunk {
public:
    enum class WhenFull {
        /// Running out of memory ends the program.
        Exit,
        /// Running out of memory empties the chunk for good, and `failed` says so.
        Fail,
    };

    constexpr HTChunk() = default;
    explicit constexpr HTChunk(WhenFull whenFull) : whenFull_(whenFull) {}
    HTChunk(HTChunk &&other) noexcept { swap(other); }
    HTChunk &operator=(HTChunk &&other) noexcept
    {
        swap(other);
        return *this;
    }
    ~HTChunk();

    void push_back(char byte)
    {
        if (size_ < allocated_ || grow(1))
            data_[size_++] = byte;
    }

    /// `bytes` must not be part of the chunk.
    void append(std::string_view bytes)
    {
        if (bytes.empty() || (bytes.size() > allocated_ - size_ && !grow(bytes.size())))
            return;
        std::memcpy(data_ + size_, bytes.data(), bytes.size());
        size_ += bytes.size();
    }

    /// Appends a code point in UTF-8, in the old form of up to six bytes that reaches every 31-bit value. A value
    /// below 128, negative ones included, is one byte: its low eight bits.
    void putUtf8(int code);

    /// Keeps the first `size` bytes, and the memory.
    void truncate(size_t size) { size_ = size < size_ ? size : size_; }
    void clear() { size_ = 0; }

    std::string_view view() const { return {data_, size_}; }
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    bool failed() const { return failed_; }

private:
    bool grow(size_t extra);
    void swap(HTChunk &other) noexcept;

    char *data_ = nullptr;
    size_t size_ = 0;
    size_t allocated_ = 0;
    WhenFull whenFull_ = WhenFull::Exit;
    bool failed_ = false;
};
