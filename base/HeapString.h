/// Owned text that may be unset: `HeapString`, one pointer wide, for the fields of records that exist by the thousand,
/// and `SettingString` for a setting's text.
#pragma once

#include "base/Printf.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

/// Bytes that may hold NUL, such as POST data. Where there may be none, it is a `std::optional` of this.
using HTByteString = std::string;

/// Makes the holder a copy of `data`, or empty for none; with the byte-string traces on, the call is traced.
void HTSABCopy(std::optional<HTByteString> &holder, const HTByteString *data);

/// Reads as a `std::string_view`, the empty one while unset, and is changed with `HTSACopy` and its companions.
/// The text ends at its first NUL.
class HeapString {
public:
    constexpr HeapString() = default;
    explicit HeapString(std::string_view text);
    HeapString(const HeapString &other);
    HeapString(HeapString &&) = default;
    HeapString &operator=(const HeapString &other) { return *this = HeapString(other); }
    HeapString &operator=(HeapString &&) = default;

    /// Whether it is set, if only to the empty text.
    explicit operator bool() const { return text_ != nullptr; }
    /// Whether it is unset or the empty text.
    bool empty() const { return !text_ || text_[0] == '\0'; }
    const char *c_str() const { return text_ ? text_.get() : ""; }
    std::string_view view() const { return c_str(); }
    operator std::string_view() const { return view(); }
    /// Makes it unset.
    void reset() { text_.reset(); }

    friend bool operator==(const HeapString &a, std::string_view b) { return a.view() == b; }
    friend bool operator==(const HeapString &a, const HeapString &b) { return a.view() == b.view(); }

private:
    std::unique_ptr<char[]> text_;
};

/// A setting's text: it reads and is changed like a `HeapString`, but its default is a literal that the compiler
/// places, and it is never destroyed, since a setting lives as long as the process. So a setting costs no code at
/// start or at exit in each file that includes its `Settings.h`.
class SettingString {
public:
    constexpr SettingString() = default;
    constexpr explicit SettingString(const char *literal) : text_(literal) {}
    SettingString(const SettingString &) = delete;
    SettingString &operator=(const SettingString &) = delete;

    /// Whether it is set, if only to the empty text.
    explicit operator bool() const { return text_ != nullptr; }
    /// Whether it is unset or the empty text.
    bool empty() const { return !text_ || text_[0] == '\0'; }
    const char *c_str() const { return text_ ? text_ : ""; }
    std::string_view view() const { return c_str(); }
    operator std::string_view() const { return view(); }
    /// Makes it a copy of `text`. `text` may be part of it.
    void assign(std::string_view text);
    /// Makes it unset.
    void reset();

    friend bool operator==(const SettingString &a, std::string_view b) { return a.view() == b; }

private:
    const char *text_ = nullptr;
    /// Whether `text_` is a copy on the heap rather than the default.
    bool owned_ = false;
};

/// Replaces the holder's text. `text` may be part of it.
inline void HTSACopy(HeapString &holder, std::string_view text) { holder = HeapString(text); }
inline void HTSACopy(SettingString &holder, std::string_view text) { holder.assign(text); }

/// Appends to the holder's text, copying the whole: collect long texts in a `std::string`.
void HTSACat(HeapString &holder, std::string_view text);
void HTSACat(SettingString &holder, std::string_view text);

template <class Holder, class... Args> void HTSAPrintf(Holder &holder, std::string_view format, const Args &...args)
{
    HTSACopy(holder, HTSprintf(format, args...));
}
