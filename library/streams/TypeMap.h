/// The text of a file of types and their suffixes ("text/html  html htm"), answered by suffix. A system's map names
/// some 1,500 suffixes and a run mostly asks for a handful: the first few are searched for in the text, and only a
/// run that asks for more indexes it. Each row becomes a registration only when a name asks for its suffix.
#pragma once

#include "base/File.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class TypeMap {
public:
    /// What the map says of a suffix: the type of the last row that names it, and the place in the text where it is
    /// first named, which gives its order among the map's suffixes.
    struct Entry {
        std::string_view type;
        size_t firstAt;
    };

    /// Lines end in CR, LF or CR LF. A line holds a type and the suffixes (without their dots) that it is given; a
    /// line whose type begins with '#' is a comment.
    explicit TypeMap(FileBytes text);
    TypeMap(TypeMap &&) = default;
    TypeMap &operator=(TypeMap &&) = default;

    /// The entry of `word` (in lower case) the first time it is asked for; nothing once it has been taken.
    std::optional<Entry> take(std::string_view word);
    /// Hands every entry not yet taken to `each`, with its word as the text spells it, and takes them all.
    void takeAll(const std::function<void(std::string_view word, const Entry &entry)> &each);

private:
    /// Places and lengths in the text, which is read to its first 4 GiB.
    struct Word {
        uint32_t at;
        uint32_t typeAt;
        uint32_t length;
        uint32_t typeLength;
        bool taken = false;
    };
    static constexpr uint32_t noWord = UINT32_MAX;

    /// Searching stops and indexing starts once this many words have been asked for.
    static constexpr size_t wordsSearched = 8;

    /// What the text says of `word`, found by reading it through.
    std::optional<Entry> search(std::string_view word) const;
    /// The type of the line holding a word at `at`, when the word is one of the line's suffixes.
    std::optional<std::string_view> typeOfSuffixAt(size_t at, size_t length) const;
    void index();
    /// Indexes the suffixes of the line from `start` to `end`, whose first blank or tab is at `gap`.
    void indexLine(size_t start, size_t gap, size_t end);
    void add(uint32_t at, uint32_t length, uint32_t typeAt, uint32_t typeLength);
    uint32_t &slotOf(std::string_view word);
    std::string_view text(size_t at, size_t length) const { return std::string_view(text_).substr(at, length); }

    FileBytes bytes_;
    std::string_view text_;
    /// The words asked for before the text is indexed.
    std::vector<std::string> asked_;
    bool indexed_ = false;
    std::vector<Word> words_;
    /// Open addressing on the word without regard to case, at most half full: each used slot holds a place in
    /// `words_`.
    std::vector<uint32_t> slots_;
    size_t longest_ = 0;
};
