/*
 * Lengthens the buffer and encodes code points into it. Memory is obtained in `grow` alone, which
 * also settles what happens when there is none, so the appending methods need only its yes or no.
 */
#include "base/HTChunk.h"

#include "base/OutOfMemory.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

HTChunk::~HTChunk() { std::free(data_); }

bool HTChunk::grow(size_t extra)
{
    constexpr size_t smallest = 128;
    if (failed_)
        return false;
    // Doubling keeps repeated appends cheap: a full 128 bytes become 256 for one more byte, but
    // 628 for 500 more.
    size_t wanted = std::max({size_ + extra, 2 * allocated_, smallest});
    if (void *grown = std::realloc(data_, wanted)) {
        data_ = static_cast<char *>(grown);
        allocated_ = wanted;
        return true;
    }
    if (whenFull_ == WhenFull::Exit)
        ZBOutOfMemory("HTChunk", "HTChunkRealloc");
    // With both sizes at 0, later appends come back to `grow`, where `failed_` turns them away.
    std::free(std::exchange(data_, nullptr));
    size_ = allocated_ = 0;
    failed_ = true;
    return false;
}

void HTChunk::swap(HTChunk &other) noexcept
{
    std::swap(data_, other.data_);
    std::swap(size_, other.size_);
    std::swap(allocated_, other.allocated_);
    std::swap(whenFull_, other.whenFull_);
    std::swap(failed_, other.failed_);
}

void HTChunk::putUtf8(int code)
{
    if (code < 0x80) {
        push_back(static_cast<char>(code));
        return;
    }
    auto value = static_cast<unsigned>(code);
    // The number of bytes, and the marker bits of the first.
    constexpr struct {
        unsigned below;
        int length;
        unsigned char lead;
    } forms[] = {{0x800, 2, 0xC0}, {0x10000, 3, 0xE0}, {0x200000, 4, 0xF0}, {0x4000000, 5, 0xF8}, {0, 6, 0xFC}};
    for (auto form : forms) {
        if (form.below && value >= form.below)
            continue;
        char bytes[6];
        // Six bits go into each byte from the last backwards, and the lead takes the rest: 0x20AC
        // becomes E2 82 AC.
        for (int i = form.length - 1; i > 0; --i, value >>= 6)
            bytes[i] = static_cast<char>(0x80 | (value & 0x3F));
        bytes[0] = static_cast<char>(form.lead | value);
        append(std::string_view(bytes, form.length));
        return;
    }
}
