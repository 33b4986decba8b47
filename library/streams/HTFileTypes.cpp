// The registry of file suffixes and the compression types.
#include "library/streams/HTFileTypes.h"

#include "base/HTString.h"
#include "base/StringMap.h"
#include "base/Trace.h"
#include "base/ZBStrings.h"
#include "library/streams/Settings.h"

#include <algorithm>
#include <array>
#include <deque>
#include <vector>

namespace {

struct HTSuffix {
    std::string suffix;
    HTFormat rep = nullptr;
    const HTAtom *encoding = nullptr;
    HeapString description;
    float quality = 1.0f;
    /// Registration order: the newest record is found first.
    size_t order = 0;
};

/// The records in registration order, indexed by suffix without regard to case: the system's type map registers some
/// 1,500, and a name is looked up by its tails rather than by walking them all.
struct SuffixRegistry {
    std::deque<HTSuffix> records;
    StringMap<std::vector<HTSuffix *>> byLowerSuffix;
    size_t longest = 0;
    HTSuffix noDot{"*"}, withDot{"*.*"};
};

SuffixRegistry &registry()
{
    // Never destroyed: nothing needs its records at exit.
    static auto &instance = *new SuffixRegistry;
    return instance;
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

/// The records whose suffix ends `name` (without regard to case), newest first.
std::vector<HTSuffix *> recordsEnding(std::string_view name)
{
    SuffixRegistry &r = registry();
    std::vector<HTSuffix *> found;
    std::string lower = asciiLower(name);
    for (size_t length = 1; length <= std::min(lower.size(), r.longest); ++length) {
        auto at = r.byLowerSuffix.find(std::string_view(lower).substr(lower.size() - length));
        if (at != r.byLowerSuffix.end())
            found.insert(found.end(), at->second.begin(), at->second.end());
    }
    std::sort(found.begin(), found.end(), [](const HTSuffix *a, const HTSuffix *b) { return a->order > b->order; });
    return found;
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
    SuffixRegistry &r = registry();
    const HTAtom *encodingAtom = encoding ? HTAtom_for(encoding) : nullptr;
    HTSuffix *record = nullptr;
    if (suffix == "*")
        record = &r.noDot;
    else if (suffix == "*.*")
        record = &r.withDot;
    else {
        std::string lower = asciiLower(suffix);
        auto &sameName = r.byLowerSuffix[lower];
        for (HTSuffix *candidate : sameName)
            if (candidate->suffix == suffix && sameEncodingClass(candidate->encoding, encodingAtom))
                record = candidate;
        if (!record) {
            record = &r.records.emplace_back();
            record->suffix = std::string(suffix);
            record->order = r.records.size();
            sameName.push_back(record);
            r.longest = std::max(r.longest, suffix.size());
        }
    }
    if (type)
        record->rep = HTAtom_for(type);
    record->encoding = encodingAtom;
    if (description)
        HTSACopy(record->description, description);
    else
        record->description.reset();
    record->quality = static_cast<float>(quality);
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
    if (setting::force_html) {
        foundEncoding = HTAtom_for("8bit");
        return result(HTAtom_for("text/html"));
    }
    for (const HTSuffix *record : recordsEnding(name)) {
        foundEncoding = record->encoding;
        foundDescription = std::string(record->description.view());
        if (record->rep)
            return result(record->rep);
        // An encoding alone, such as ".gz": the type comes from the suffix before it, as in ".tar.gz".
        std::string_view inner = name.substr(0, name.size() - record->suffix.size());
        for (const HTSuffix *second : recordsEnding(inner)) {
            if (!second->rep)
                continue;
            if (foundDescription.empty())
                foundDescription = std::string(second->description.view());
            if (isPlainEncoding(foundEncoding) && !(foundEncoding && equalsNoCase(foundEncoding->name, "7bit")) &&
                !isPlainEncoding(second->encoding))
                foundEncoding = second->encoding;
            return result(second->rep);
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
    const auto &records = registry().records;
    for (auto record = records.rbegin(); record != records.rend(); ++record)
        if (record->rep == type && sameEncodingClass(record->encoding, encoding))
            return record->suffix;
    return "";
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
