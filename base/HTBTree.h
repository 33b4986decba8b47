/// A sorted collection.
#pragma once

#include <functional>
#include <set>

/// A balanced tree in which equal elements stay in the order of their insertion.
template <class T, class Less = std::less<>> using HTBTree = std::multiset<T, Less>;
