/// Lists whose elements carry their own links, so that linking and unlinking allocate nothing and take constant time.
#pragma once

#include "base/Trace.h"

#include <cstddef>

/// The links that an element of an `HTLinkedList` carries, one pair for each list it may be in. Unlinked, both are
/// null.
template <class T> struct HTListNode {
    T *newer = nullptr;
    T *older = nullptr;
};

/// A list of elements that are not its own, newest first: `first()` is the newest. An element is in one such list per
/// node at most; destroying the list leaves the elements as they are, with stale links.
template <class T, HTListNode<T> T::*node> class HTLinkedList {
public:
    HTLinkedList() = default;
    HTLinkedList(const HTLinkedList &) = delete;
    HTLinkedList &operator=(const HTLinkedList &) = delete;

    bool empty() const { return newest_ == nullptr; }
    size_t count() const { return count_; }
    T *first() const { return newest_; }
    static T *next(const T *element) { return (element->*node).older; }
    static bool isLinked(const T &element, const HTLinkedList &list)
    {
        return (element.*node).newer || (element.*node).older || list.newest_ == &element;
    }

    /// Links at the newest end. An element that is linked already is refused: false.
    bool link(T &element)
    {
        if ((element.*node).newer || (element.*node).older || newest_ == &element) {
            ZB_TRACE("*** HTList: Refuse linking already linked obj %p, node %p, list %p\n", &element, &(element.*node),
                     this);
            return false;
        }
        (element.*node).older = newest_;
        if (newest_)
            (newest_->*node).newer = &element;
        newest_ = &element;
        ++count_;
        return true;
    }

    /// Unlinks an element that is in this list and clears its links.
    void unlink(T &element)
    {
        HTListNode<T> &links = element.*node;
        if (links.newer)
            (links.newer->*node).older = links.older;
        else
            newest_ = links.older;
        if (links.older)
            (links.older->*node).newer = links.newer;
        links = {};
        --count_;
    }

    /// Unlinks the newest element and returns it; null when the list is empty.
    T *unlinkFirst()
    {
        T *element = newest_;
        if (element)
            unlink(*element);
        return element;
    }

private:
    T *newest_ = nullptr;
    size_t count_ = 0;
};
