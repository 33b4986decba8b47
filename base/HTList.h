/// A list in which the newest element comes first.
#pragma once

#include <algorithm>
#include <cstddef>
#include <deque>
#include <iterator>
#include <utility>

/// Position 0 and the start of a range-for are the newest element. Adding and removing at either end take constant
/// time; any change may move the elements.
template <class T> class HTList {
public:
    auto begin() { return items_.rbegin(); }
    auto end() { return items_.rend(); }
    auto begin() const { return items_.rbegin(); }
    auto end() const { return items_.rend(); }
    /// The elements in the order in which they were added.
    const std::deque<T> &oldestFirst() const { return items_; }

    bool empty() const { return items_.empty(); }
    size_t count() const { return items_.size(); }
    T &objectAt(size_t position) { return begin()[position]; }
    const T &objectAt(size_t position) const { return begin()[position]; }

    /// Adds at position 0.
    T &addObject(T object) { return items_.emplace_back(std::move(object)); }
    /// Adds behind the oldest element.
    void appendObject(T object) { items_.push_front(std::move(object)); }
    /// A position past the end means the end.
    void addObjectAt(T object, size_t position)
    {
        items_.insert(items_.end() - std::min(position, count()), std::move(object));
    }

    T removeObjectAt(size_t position)
    {
        T object = std::move(objectAt(position));
        items_.erase(items_.end() - 1 - position);
        return object;
    }
    T removeNewest() { return removeObjectAt(0); }
    T removeOldest() { return removeObjectAt(count() - 1); }

    /// Removes the newest element that equals `object`; false when there is none.
    template <class U> bool removeObject(const U &object)
    {
        auto found = std::find(begin(), end(), object);
        if (found == end())
            return false;
        removeObjectAt(found - begin());
        return true;
    }
    /// The position of the newest element that equals `object`, or -1.
    template <class U> long indexOf(const U &object) const
    {
        auto found = std::find(begin(), end(), object);
        return found == end() ? -1 : found - begin();
    }
    /// Turns the order round.
    void reverse() { std::reverse(items_.begin(), items_.end()); }
    /// Moves the elements of `other` behind the oldest of this list, leaving `other` empty.
    void appendList(HTList &other)
    {
        items_.insert(items_.begin(), std::make_move_iterator(other.items_.begin()),
                      std::make_move_iterator(other.items_.end()));
        other.items_.clear();
    }
    template <class Predicate> size_t removeIf(Predicate unwanted) { return std::erase_if(items_, unwanted); }
    void clear() { items_.clear(); }

private:
    std::deque<T> items_;
};
