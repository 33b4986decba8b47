/// A store of records that stay where they are made, for tables of many small records that grow while pointers to
/// them are held.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <new>
#include <vector>

/// Records that stay where they are made, in blocks of `BLOCK`: a page of many has no room to spare, and nothing is
/// copied as it grows. Only the newest record may be taken back.
template <class T, size_t BLOCK> class StableStore {
public:
    StableStore() = default;
    StableStore(const StableStore &) = delete;
    StableStore &operator=(const StableStore &) = delete;
    ~StableStore() { clear(); }

    T &emplace_back()
    {
        if (size_ == blocks_.size() * BLOCK)
            blocks_.emplace_back(static_cast<T *>(::operator new(sizeof(T) * BLOCK)));
        T *made = new (blocks_[size_ / BLOCK].get() + size_ % BLOCK) T();
        ++size_;
        return *made;
    }
    void pop_back()
    {
        --size_;
        (blocks_[size_ / BLOCK].get() + size_ % BLOCK)->~T();
    }
    size_t size() const { return size_; }
    T &operator[](size_t k) const { return blocks_[k / BLOCK].get()[k % BLOCK]; }
    /// The place of `record`, one of the store's: looked for from the newest block, where it nearly always is.
    size_t indexOf(const T *record) const
    {
        if (size_ > 0 && record == &(*this)[size_ - 1])
            return size_ - 1;
        for (size_t block = blocks_.size(); block-- > 0;) {
            const T *first = blocks_[block].get();
            if (!std::less<const T *>()(record, first) && std::less<const T *>()(record, first + BLOCK))
                return block * BLOCK + static_cast<size_t>(record - first);
        }
        return size_;
    }
    void clear()
    {
        while (size_ > 0)
            pop_back();
        blocks_.clear();
    }

private:
    struct Free {
        void operator()(T *block) const { ::operator delete(block); }
    };
    std::vector<std::unique_ptr<T, Free>> blocks_;
    size_t size_ = 0;
};
