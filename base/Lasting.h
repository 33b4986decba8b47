/// A holder for a static object that lives until the process ends and is left out of the clean-up at exit.
#pragma once

/// `value` is built as usual, by the compiler where its constructor allows, and never destroyed: for large static
/// records whose destruction would only give memory back, touching each of their pages as the process ends. Only for
/// objects whose destruction has no other effect (no file to flush, no terminal to restore).
template <class T> union Lasting {
    T value;
    constexpr Lasting() : value() {}
    ~Lasting() {}
};
