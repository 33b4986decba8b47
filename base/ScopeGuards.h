/// Undoing something on every way out of a block.
#pragma once

#include <type_traits>
#include <utility>

/// Gives a variable another value until the end of the block.
template <class T> class ScopedValue {
public:
    ScopedValue(T &variable, std::type_identity_t<T> value)
        : variable_(variable), saved_(std::exchange(variable, std::move(value)))
    {
    }
    ScopedValue(const ScopedValue &) = delete;
    ScopedValue &operator=(const ScopedValue &) = delete;
    ~ScopedValue() { variable_ = std::move(saved_); }

private:
    T &variable_;
    T saved_;
};

/// Calls a function at the end of the block.
template <class Function> class ScopeExit {
public:
    explicit ScopeExit(Function function) : function_(std::move(function)) {}
    ScopeExit(const ScopeExit &) = delete;
    ScopeExit &operator=(const ScopeExit &) = delete;
    ~ScopeExit() { function_(); }

private:
    Function function_;
};
