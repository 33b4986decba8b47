// The registry of file suffixes and the compression types.
#include "library/streams/HTFileTypes.h"

#include "base/HTString.h"
#include "base/Trace.h"
#include "base/ZBStrings.h"
#include "library/streams/Settings.h"
#include "library/streams/TypeMap.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace {

/// Lasting copies of short texts, in blocks that never move: the registry keeps thousands of suffixes and types.
class TextStore {
public:
    std::string_view keep(std::string_view text)
    {
        if (free_ < text.size()) {
            size_t size = std::max<size_t>(16384, text.size());
            blocks_.emplace_back(new char[size]);
            next_ = blocks_.back().get();
            free_ = size;
        }
        std::copy(text.begin(), text.end(), next_);
        std::string_view kept(next_, text.size());
        next_ += text.size();
        free_ -= text.size();
        return kept;
    }

private:
    std::vector<std::unique_ptr<char[]>> blocks_;
    char *next_ = nullptr;
    size_t free_ = 0;
};

constexpr uint32_t noRecord = UINT32_MAX;

struct HTSuffix {
    std::string_view suffix;
    /// The suffix in lower case: the key of the index.
    std::string_view lower;
    HTFormat rep = nullptr;
    /// The type of a row of a type map, until a lookup needs it interned as `rep`.
    std::string_view pendingType;
    const HTAtom *encoding = nullptr;
    HeapString description;
    float quality = 1.0f;
    /// The next older record with the same suffix in lower case, by its place in the registry.
    uint32_t older = noRecord;
    /// The record's place in the order of registration: a type map's suffixes are placed where the map was read,
    /// whenever they become records.
    uint64_t order = 0;
};

/// Records by their place, in blocks that are never moved or copied as more come: the memory of a record is touched
/// once.
class RecordStore {
public:
    size_t size() const { return size_; }
    HTSuffix &operator[](size_t at) { return blocks_[at / blockSize][at % blockSize]; }
    const HTSuffix &operator[](size_t at) const { return blocks_[at / blockSize][at % blockSize]; }
    HTSuffix &emplace_back()
    {
        if (size_ % blockSize == 0)
            blocks_.push_back(std::make_unique<HTSuffix[]>(blockSize));
        return (*this)[size_++];
    }

private:
    /// Small enough that the few records of a run without type maps take a page or two, as blocks are made whole.
    static constexpr size_t blockSize = 64;
    std::vector<std::unique_ptr<HTSuffix[]>> blocks_;
    size_t size_ = 0;
};

/// A table of suffixes whose rows become records when a name asks for their suffix, each as if it had been
/// registered in its turn when the table was added. Their atoms are made at once, so that each keeps the spelling it
/// would have had.
struct SuffixTable {
    std::span<const HTSuffixRow> rows;
    /// The rows' suffixes, measured once.
    std::vector<std::string_view> suffixes;
    std::vector<const HTAtom *> types, encodings;
    std::vector<bool> taken;
    /// What a suffix must be like to be named by a row: its first byte in lower case, and a length it may have.
    std::bitset<256> firstBytes;
    size_t longest = 0;
};

/// What is added but not yet made into records, with the place in the order of registration where it begins.
struct Pending {
    uint64_t order;
    std::optional<TypeMap> map;
    SuffixTable table;
};

/// The records, indexed by suffix without regard to case: a name is looked up by its tails rather than by walking them
/// all, and of the records found the one registered last wins.
struct SuffixRegistry {
    RecordStore records;
    /// The type maps and tables added, oldest first, whose suffixes become records when a name asks for them.
    std::vector<Pending> pending;
    uint64_t nextOrder = 0;
    /// Open addressing on the lower-case suffix: each used slot holds the place of the newest record of its suffix.
    std::vector<uint32_t> slots = std::vector<uint32_t>(1024, noRecord);
    size_t longest = 0;
    HTSuffix noDot{"*", "*"}, withDot{"*.*", "*.*"};
    TextStore texts;
    std::string_view lastType;
    /// The load under way asks that every name be taken as HTML.
    bool forceHtml = false;

    /// The slot of `lower`: the one that holds it, or the empty one where it belongs.
    uint32_t &slotOf(std::string_view lower)
    {
        size_t mask = slots.size() - 1, hash = std::hash<std::string_view>{}(lower);
        for (size_t at = hash & mask;; at = (at + 1) & mask)
            if (slots[at] == noRecord || records[slots[at]].lower == lower)
                return slots[at];
    }

    /// Keeps the table at most half full.
    void makeRoom()
    {
        if ((records.size() + 1) * 2 <= slots.size())
            return;
        std::vector<uint32_t> old(slots.size() * 2, noRecord);
        std::swap(old, slots);
        for (uint32_t newest : old)
            if (newest != noRecord)
                slotOf(records[newest].lower) = newest;
    }

    /// A lasting copy of a type; a record of the same type as the one before shares its copy.
    std::string_view keepType(std::string_view type)
    {
        if (type != lastType)
            lastType = texts.keep(type);
        return lastType;
    }

    /// The places of records taken by their order, newest first.
    void sortNewestFirst(std::vector<uint32_t> &places)
    {
        std::sort(places.begin(), places.end(),
                  [this](uint32_t a, uint32_t b) { return records[a].order > records[b].order; });
    }
};

SuffixRegistry &registry()
{
    // Never destroyed: nothing needs its records at exit.
    static auto &instance = *new SuffixRegistry;
    return instance;
}

} // namespace

void HTFile_setForceHtml(bool on) { registry().forceHtml = on; }

namespace {

/// The record's content type, interned when first asked for.
HTFormat typeOf(HTSuffix &record)
{
    if (!record.rep && !record.pendingType.empty()) {
        record.rep = HTAtom_for(record.pendingType);
        record.pendingType = {};
    }
    return record.rep;
}

bool hasType(const HTSuffix &record, HTFormat type)
{
    if (record.rep || record.pendingType.empty())
        return record.rep == type;
    // Atoms stand for names without regard to case.
    return type && equalsNoCase(record.pendingType, type->name);
}

bool isPlainEncoding(const HTAtom *encoding)
{
    if (!encoding)
        return true;
    std::string_view name = encoding->name;
    return equalsNoCase(name, "identity") || equalsNoCase(name, "8bit") || equalsNoCase(name, "binary") ||
           equalsNoCase(name, "7bit");
}

bool sameEncodingClass(const HTAtom *a, const HTAtom *b)
{
    bool plain = isPlainEncoding(a);
    return plain == isPlainEncoding(b) && (plain || a == b);
}

/// The record of `suffix` (`lower` in lower case) and the class of `encoding`: the one registered, or a new one
/// placed at `order`. A suffix has one record for each class.
HTSuffix &findOrAdd(std::string_view suffix, std::string_view lower, const HTAtom *encoding, uint64_t order)
{
    SuffixRegistry &r = registry();
    r.makeRoom();
    uint32_t &newest = r.slotOf(lower);
    for (uint32_t at = newest; at != noRecord; at = r.records[at].older)
        if (r.records[at].suffix == suffix && sameEncodingClass(r.records[at].encoding, encoding))
            return r.records[at];
    HTSuffix &record = r.records.emplace_back();
    record.suffix = r.texts.keep(suffix);
    record.lower = suffix == lower ? record.suffix : r.texts.keep(lower);
    record.older = newest;
    record.order = order;
    newest = static_cast<uint32_t>(r.records.size() - 1);
    r.longest = std::max(r.longest, suffix.size());
    return record;
}

/// Types whose files are text that a transfer must not treat as binary.
bool isEightBitType(std::string_view type)
{
    if (startsWithNoCase(type, "text/"))
        return true;
    std::string_view subtype = splitAt(type, '/').after;
    consumePrefixNoCase(subtype, "x-");
    for (std::string_view textual : {"tex", "latex", "texinfo", "postscript", "sh", "csh", "shar", "rtf", "troff"})
        if (equalsNoCase(subtype, textual))
            return true;
    return false;
}

/// Registers what a type map says of `suffix` (in lower case), as if it had been registered when the map was read.
void registerMapEntry(std::string_view suffix, const TypeMap::Entry &entry, uint64_t mapOrder)
{
    SuffixRegistry &r = registry();
    std::string type = asciiLower(entry.type);
    const HTAtom *encoding = HTAtom_for(isEightBitType(type) ? "8bit" : "binary");
    HTSuffix &record = findOrAdd(suffix, suffix, encoding, mapOrder + entry.firstAt);
    record.rep = nullptr;
    record.pendingType = r.keepType(type);
    record.encoding = encoding;
    record.description.reset();
    record.quality = 1.0f;
}

const char *orNone(const char *text) { return *text ? text : nullptr; }

/// Gives a record what a registration says of it; a registration without a type keeps the record's.
void setRecord(HTSuffix &record, HTFormat type, const HTAtom *encoding, const char *description, double quality)
{
    if (type) {
        record.rep = type;
        record.pendingType = {};
    }
    record.encoding = encoding;
    if (description)
        HTSACopy(record.description, description);
    else
        record.description.reset();
    record.quality = static_cast<float>(quality);
}

/// Registers a row of a table as HTSetSuffix does, at the place it would have had.
void registerRow(std::string_view lower, const SuffixTable &table, size_t row, uint64_t tableOrder)
{
    const HTSuffixRow &given = table.rows[row];
    HTSuffix &record = findOrAdd(table.suffixes[row], lower, table.encodings[row], tableOrder + row);
    setRecord(record, table.types[row], table.encodings[row], orNone(given.description), given.quality);
}

/// Makes records of what a table says of `lower`, in the table's order.
void takeFromTable(std::string_view lower, SuffixTable &table, uint64_t order)
{
    if (lower.empty() || lower.size() > table.longest || !table.firstBytes[byteOf(lower[0])])
        return;
    for (size_t row = 0; row < table.rows.size(); ++row)
        if (!table.taken[row] && equalsNoCase(table.suffixes[row], lower)) {
            table.taken[row] = true;
            registerRow(lower, table, row, order);
        }
}

/// Makes records of what the maps and tables say of `lower` before it is looked up or registered again.
void takePending(std::string_view lower)
{
    for (Pending &pending : registry().pending) {
        if (!pending.map)
            takeFromTable(lower, pending.table, pending.order);
        else if (lower.size() >= 2 && lower[0] == '.')
            if (std::optional<TypeMap::Entry> entry = pending.map->take(lower.substr(1)))
                registerMapEntry(lower, *entry, pending.order);
    }
}

/// Makes records of all that the maps and tables say, for a walk over every record.
void takeAllPending()
{
    SuffixRegistry &r = registry();
    for (Pending &pending : r.pending) {
        if (pending.map) {
            pending.map->takeAll([&](std::string_view word, const TypeMap::Entry &entry) {
                registerMapEntry("." + asciiLower(word), entry, pending.order);
            });
            continue;
        }
        SuffixTable &table = pending.table;
        for (size_t row = 0; row < table.rows.size(); ++row)
            if (!table.taken[row])
                registerRow(asciiLower(table.rows[row].suffix), table, row, pending.order);
    }
    r.pending.clear();
}

/// The record that a registration of `suffix` with `encoding` updates: the one of the same spelling and encoding
/// class, or a new one.
HTSuffix &recordFor(std::string_view suffix, const HTAtom *encoding)
{
    SuffixRegistry &r = registry();
    if (suffix == "*")
        return r.noDot;
    if (suffix == "*.*")
        return r.withDot;
    bool lowerAlready = std::none_of(suffix.begin(), suffix.end(), isAsciiUpper);
    std::string lowered = lowerAlready ? std::string() : asciiLower(suffix);
    std::string_view lower = lowerAlready ? suffix : std::string_view(lowered);
    takePending(lower);
    return findOrAdd(suffix, lower, encoding, r.nextOrder++);
}

/// The records whose suffix ends `name` (without regard to case), newest first.
std::vector<HTSuffix *> recordsEnding(std::string_view name)
{
    SuffixRegistry &r = registry();
    std::vector<uint32_t> found;
    std::string lower = asciiLower(name);
    for (size_t length = 1; length <= lower.size(); ++length) {
        std::string_view tail = std::string_view(lower).substr(lower.size() - length);
        takePending(tail);
        if (length > r.longest) {
            if (r.pending.empty())
                break;
            continue;
        }
        for (uint32_t at = r.slotOf(tail); at != noRecord; at = r.records[at].older)
            found.push_back(at);
    }
    r.sortNewestFirst(found);
    std::vector<HTSuffix *> records;
    records.reserve(found.size());
    for (uint32_t at : found)
        records.push_back(&r.records[at]);
    return records;
}

/// A name without its query: cut at '?', or else at "%3F".
std::string_view withoutQuery(std::string_view name)
{
    size_t cut = name.find('?');
    if (cut == std::string_view::npos)
        cut = findNoCase(name, "%3F");
    return name.substr(0, cut);
}

} // namespace

void HTSetSuffix(std::string_view suffix, const char *type, const char *encoding, const char *description,
                 double quality)
{
    const HTAtom *encodingAtom = encoding ? HTAtom_for(encoding) : nullptr;
    HTSuffix &record = recordFor(suffix, encodingAtom);
    setRecord(record, type ? HTAtom_for(type) : nullptr, encodingAtom, description, quality);
}

void HTAddTypeMap(FileBytes text)
{
    SuffixRegistry &r = registry();
    size_t size = text.view().size();
    r.pending.push_back(Pending{r.nextOrder, TypeMap(std::move(text)), {}});
    r.nextOrder += size + 1;
}

void HTAddSuffixTable(std::span<const HTSuffixRow> rows)
{
    SuffixRegistry &r = registry();
    SuffixTable table{.rows = rows, .taken = std::vector<bool>(rows.size())};
    table.suffixes.reserve(rows.size());
    table.encodings.reserve(rows.size());
    table.types.reserve(rows.size());
    for (const HTSuffixRow &row : rows) {
        table.encodings.push_back(HTAtom_for(row.encoding));
        table.types.push_back(*row.type ? HTAtom_for(row.type) : nullptr);
        std::string_view suffix = table.suffixes.emplace_back(row.suffix);
        if (!suffix.empty())
            table.firstBytes[byteOf(ZBToLower(suffix[0]))] = true;
        table.longest = std::max(table.longest, suffix.size());
    }
    // The catch-all rows have no place in the order, and nothing asks for them by suffix.
    for (size_t row = 0; row < rows.size(); ++row)
        if (std::string_view suffix = rows[row].suffix; suffix == "*" || suffix == "*.*") {
            table.taken[row] = true;
            HTSetSuffix(suffix, orNone(rows[row].type), rows[row].encoding, orNone(rows[row].description),
                        rows[row].quality);
        }
    r.pending.push_back(Pending{r.nextOrder, std::nullopt, std::move(table)});
    r.nextOrder += rows.size();
}

HTFormat HTFile_formatOfName(std::string_view name, const HTAtom **encoding, std::string *description)
{
    name = withoutQuery(name);
    const HTAtom *foundEncoding = nullptr;
    std::string foundDescription;
    auto result = [&](HTFormat type) {
        if (encoding)
            *encoding = foundEncoding;
        if (description)
            *description = foundDescription;
        return type;
    };
    if (registry().forceHtml) {
        foundEncoding = HTAtom_for("8bit");
        return result(HTAtom_for("text/html"));
    }
    for (HTSuffix *record : recordsEnding(name)) {
        foundEncoding = record->encoding;
        foundDescription = std::string(record->description.view());
        if (HTFormat type = typeOf(*record))
            return result(type);
        // An encoding alone, such as ".gz": the type comes from the suffix before it, as in ".tar.gz".
        std::string_view inner = name.substr(0, name.size() - record->suffix.size());
        for (HTSuffix *second : recordsEnding(inner)) {
            HTFormat type = typeOf(*second);
            if (!type)
                continue;
            if (foundDescription.empty())
                foundDescription = std::string(second->description.view());
            if (isPlainEncoding(foundEncoding) && !(foundEncoding && equalsNoCase(foundEncoding->name, "7bit")) &&
                !isPlainEncoding(second->encoding))
                foundEncoding = second->encoding;
            return result(type);
        }
    }
    const SuffixRegistry &r = registry();
    const HTSuffix &fallback = contains(name, '.') && r.withDot.rep ? r.withDot : r.noDot;
    if (!foundEncoding)
        foundEncoding = fallback.encoding ? fallback.encoding : HTAtom_for("binary");
    return result(fallback.rep ? fallback.rep : HTAtom_for("application/octet-stream"));
}

std::string HTFile_suffixOf(HTFormat type, const HTAtom *encoding)
{
    takeAllPending();
    const RecordStore &records = registry().records;
    const HTSuffix *newest = nullptr;
    for (size_t at = 0; at < records.size(); ++at)
        if (hasType(records[at], type) && sameEncodingClass(records[at].encoding, encoding) &&
            (!newest || records[at].order > newest->order))
            newest = &records[at];
    return newest ? std::string(newest->suffix) : "";
}

double HTFile_valueOf(std::string_view name)
{
    for (const HTSuffix *record : recordsEnding(name))
        if (name.ends_with(record->suffix)) {
            ZB_TRACE("File: Value of %s is %.3f\n", name, record->quality);
            return record->quality;
        }
    return 0.3;
}

// Compression.

namespace {

struct CompressRow {
    CompressType type;
    const char *suffix;
    const char *encoding;
    std::array<const char *, 2> contentTypes;
    std::array<const char *, 2> encodings;
};

constexpr CompressRow compressRows[] = {
    {cftCompress, ".Z", "compress", {"application/compress", "application/x-compress"}, {"compress", "x-compress"}},
    {cftGzip, ".gz", "gzip", {"application/gzip", "application/x-gzip"}, {"gzip", "x-gzip"}},
    {cftBzip2, ".bz2", "bzip2", {"application/bzip2", "application/x-bzip2"}, {"bzip2", "x-bzip2"}},
    {cftDeflate, ".zz", "deflate", {nullptr, nullptr}, {"deflate", "x-deflate"}},
};

const CompressRow *rowOf(CompressType type)
{
    for (const CompressRow &row : compressRows)
        if (row.type == type)
            return &row;
    return nullptr;
}

} // namespace

CompressType HTCompressFileType(std::string_view name, std::string_view separators, size_t &rootLength)
{
    name = withoutQuery(name);
    size_t length = name.size();
    auto separatedAt = [&](size_t suffixLength) {
        return length > suffixLength && contains(separators, name[length - suffixLength - 1]);
    };
    CompressType type = cftNone;
    size_t suffixLength = 0;
    if (length > 4 && endsWithNoCase(name, "bz2") && separatedAt(3)) {
        type = cftBzip2;
        suffixLength = 4;
    } else if (length >= 4 && endsWithNoCase(name, "gz") && separatedAt(2)) {
        type = cftGzip;
        suffixLength = 3;
    } else if (length >= 4 && endsWithNoCase(name, "zz") && separatedAt(2)) {
        type = cftDeflate;
        suffixLength = 3;
    } else if (length >= 3 && name.back() == 'Z' && separatedAt(1)) {
        type = cftCompress;
        suffixLength = 2;
    }
    rootLength = length - suffixLength;
    ZB_TRACE("HTCompressFileType(%s) returns %d:%s\n", name, static_cast<int>(type), name.substr(rootLength));
    return type;
}

const char *HTCompressTypeSuffix(CompressType type)
{
    const CompressRow *row = rowOf(type);
    return row ? row->suffix : "";
}

const char *HTCompressTypeEncoding(CompressType type)
{
    const CompressRow *row = rowOf(type);
    return row ? row->encoding : nullptr;
}

CompressType HTEncodingToCompressType(std::string_view encoding)
{
    for (const CompressRow &row : compressRows)
        for (const char *name : row.encodings)
            if (equalsNoCase(encoding, name))
                return row.type;
    return cftNone;
}

CompressType HTContentTypeToCompressType(std::string_view type)
{
    for (const CompressRow &row : compressRows)
        for (const char *name : row.contentTypes)
            if (name && startsWithNoCase(type, name))
                return row.type;
    return cftNone;
}
