// The index of a type map's text.
#include "library/streams/TypeMap.h"

#include "base/HTString.h"

#include <algorithm>
#include <cstring>

namespace {

bool isGap(char c) { return c == ' ' || c == '\t'; }

/// FNV-1a of the word without regard to case. Setting the bit that parts a capital from its small letter also makes
/// some other bytes alike, which only puts a few more words in the same slot.
size_t hashNoCase(std::string_view word)
{
    uint64_t hash = 14695981039346656037u;
    for (char c : word)
        hash = (hash ^ (static_cast<unsigned char>(c) | 0x20u)) * 1099511628211u;
    return static_cast<size_t>(hash);
}

/// The places of one byte in a text, asked for in increasing order: the answer is kept until it is passed, so that a
/// line without the byte costs no search.
class NextByte {
public:
    NextByte(std::string_view text, char byte) : text_(text), byte_(byte), next_(find(0)) {}
    /// The first place of the byte at or after `from`, or the size of the text.
    size_t from(size_t from)
    {
        if (next_ < from)
            next_ = find(from);
        return next_;
    }

private:
    size_t find(size_t from) const { return std::min(text_.find(byte_, from), text_.size()); }

    std::string_view text_;
    char byte_;
    size_t next_;
};

} // namespace

TypeMap::TypeMap(FileBytes text) : bytes_(std::move(text)), text_(bytes_.view().substr(0, UINT32_MAX)) {}

std::optional<std::string_view> TypeMap::typeOfSuffixAt(size_t at, size_t length) const
{
    auto isLineEnd = [](char c) { return c == '\n' || c == '\r'; };
    size_t end = at + length;
    if (at == 0 || !isGap(text_[at - 1]) || (end < text_.size() && !isGap(text_[end]) && !isLineEnd(text_[end])))
        return std::nullopt;
    size_t start = at;
    while (start > 0 && !isLineEnd(text_[start - 1]))
        --start;
    while (isGap(text_[start]))
        ++start;
    if (start == at || text_[start] == '#')
        return std::nullopt;
    // The type ends at a gap before the word.
    size_t typeEnd = start;
    while (!isGap(text_[typeEnd]))
        ++typeEnd;
    return text(start, typeEnd - start);
}

std::optional<TypeMap::Entry> TypeMap::search(std::string_view word) const
{
    // A word is found by its first letter in either case; a suffix follows a gap, which most such letters do not.
    NextByte small(text_, word[0]), capital(text_, ZBToUpper(word[0]));
    std::optional<Entry> found;
    for (size_t at = 0; (at = std::min(small.from(at), capital.from(at))) < text_.size(); ++at) {
        if (at == 0 || !isGap(text_[at - 1]) || !equalsNoCase(text(at, word.size()), word))
            continue;
        if (std::optional<std::string_view> type = typeOfSuffixAt(at, word.size()))
            found = Entry{*type, found ? found->firstAt : at};
    }
    return found;
}

void TypeMap::index()
{
    indexed_ = true;
    // A system's map names a suffix for about every 50 bytes: room for that many is made at once.
    size_t room = 256;
    while (room < text_.size() / 32)
        room *= 2;
    slots_.assign(room, noWord);
    words_.reserve(room / 2);
    NextByte lineFeed(text_, '\n'), carriageReturn(text_, '\r'), blank(text_, ' '), tab(text_, '\t');
    for (size_t start = 0; start < text_.size();) {
        size_t end = std::min(lineFeed.from(start), carriageReturn.from(start));
        // Most lines of a system's map are a type without suffixes: a line without a gap is passed over whole.
        size_t gap = std::min(blank.from(start), tab.from(start));
        if (gap < end)
            indexLine(start, gap, end);
        start = end + 1;
    }
    for (const std::string &word : asked_)
        if (uint32_t slot = slotOf(word); slot != noWord)
            words_[slot].taken = true;
    asked_.clear();
}

void TypeMap::indexLine(size_t start, size_t gap, size_t end)
{
    size_t at = start;
    while (at < end && isGap(text_[at]))
        ++at;
    size_t typeAt = at;
    at = at == start ? gap : at;
    while (at < end && !isGap(text_[at]))
        ++at;
    if (at == typeAt || text_[typeAt] == '#')
        return;
    size_t typeLength = at - typeAt;
    for (;;) {
        while (at < end && isGap(text_[at]))
            ++at;
        size_t wordAt = at;
        while (at < end && !isGap(text_[at]))
            ++at;
        if (at == wordAt)
            return;
        add(static_cast<uint32_t>(wordAt), static_cast<uint32_t>(at - wordAt), static_cast<uint32_t>(typeAt),
            static_cast<uint32_t>(typeLength));
    }
}

uint32_t &TypeMap::slotOf(std::string_view word)
{
    size_t mask = slots_.size() - 1;
    for (size_t at = hashNoCase(word) & mask;; at = (at + 1) & mask) {
        uint32_t &slot = slots_[at];
        if (slot == noWord || equalsNoCase(text(words_[slot].at, words_[slot].length), word))
            return slot;
    }
}

void TypeMap::add(uint32_t at, uint32_t length, uint32_t typeAt, uint32_t typeLength)
{
    if ((words_.size() + 1) * 2 > slots_.size()) {
        std::vector<uint32_t> old(slots_.size() * 2, noWord);
        std::swap(old, slots_);
        for (uint32_t place : old)
            if (place != noWord)
                slotOf(text(words_[place].at, words_[place].length)) = place;
    }
    uint32_t &slot = slotOf(text(at, length));
    if (slot != noWord) {
        // A suffix named again keeps its first place and takes the later type.
        words_[slot].typeAt = typeAt;
        words_[slot].typeLength = typeLength;
        return;
    }
    slot = static_cast<uint32_t>(words_.size());
    words_.push_back({.at = at, .typeAt = typeAt, .length = length, .typeLength = typeLength});
    longest_ = std::max<size_t>(longest_, length);
}

std::optional<TypeMap::Entry> TypeMap::take(std::string_view word)
{
    // A suffix of the map is a word of a line.
    if (word.empty() || word.find_first_of(" \t\r\n") != std::string_view::npos)
        return std::nullopt;
    if (!indexed_) {
        if (std::find(asked_.begin(), asked_.end(), word) != asked_.end())
            return std::nullopt;
        if (asked_.size() < wordsSearched) {
            asked_.emplace_back(word);
            return search(word);
        }
        index();
    }
    if (word.size() > longest_)
        return std::nullopt;
    uint32_t slot = slotOf(word);
    if (slot == noWord || words_[slot].taken)
        return std::nullopt;
    Word &found = words_[slot];
    found.taken = true;
    return Entry{text(found.typeAt, found.typeLength), found.at};
}

void TypeMap::takeAll(const std::function<void(std::string_view word, const Entry &entry)> &each)
{
    if (!indexed_)
        index();
    for (Word &word : words_)
        if (!word.taken) {
            word.taken = true;
            each(text(word.at, word.length), Entry{text(word.typeAt, word.typeLength), word.at});
        }
}
