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
    size_t wanted = std::max({size_ + extra, 2 * allocated_, smallest});
    if (void *grown = std::realloc(data_, wanted)) {
        data_ = static_cast<char *>(grown);
        allocated_ = wanted;
        return true;
    }
    if (whenFull_ == WhenFull::Exit)
        ZBOutOfMemory("HTChunk", "HTChunkRealloc");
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
