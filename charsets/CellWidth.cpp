/*
 * Measures text in terminal columns by walking it one character at a time. Both text functions
 * step through `nextCell`, which judges ASCII and non-UTF-8 bytes by byte value and looks up the
 * rest by code point, so a text's width and its cut at a given width agree.
 */
#include "charsets/CellWidth.h"

#include "charsets/Utf8.h"

#include <algorithm>
#include <iterator>

namespace {

struct WidthRange {
    char32_t first;
    char32_t last;
    int width;
};

#include "charsets/generated/CellWidths.inc"

int byteWidth(unsigned char byte, const CellText &how)
{
    if (byte >= 32)
        return byte == 127 ? 0 : 1;
    return how.markers && (byte == 1 || byte == 2 || byte == 8) ? 1 : 0;
}

/// The width of the character at `position`, and its length in bytes.
std::pair<int, size_t> nextCell(std::string_view text, size_t position, const CellText &how)
{
    auto byte = static_cast<unsigned char>(text[position]);
    if (!how.utf8 || byte < 0x80)
        return {byteWidth(byte, how), 1};
    Utf8Char c = utf8Next(text, position);
    return {c.valid ? ZBCellWidth(c.value) : 1, c.length};
}

} // namespace

int ZBCellWidth(char32_t u)
{
    if (u >= 0x20 && u < 0x7F)
        return 1;
    // The search finds the first range that starts after `u`, so the one before it is the sole
    // candidate. This needs `widthRanges` sorted by `first`, without overlaps.
    auto found = std::upper_bound(std::begin(widthRanges), std::end(widthRanges), u,
                                  [](char32_t value, const WidthRange &range) { return value < range.first; });
    if (found == std::begin(widthRanges))
        return 1;
    --found;
    return u <= found->last ? found->width : 1;
}

size_t ZBTextWidth(std::string_view text, CellText how)
{
    size_t columns = 0;
    for (size_t i = 0; i < text.size();) {
        auto [width, length] = nextCell(text, i, how);
        columns += static_cast<size_t>(width);
        i += length;
    }
    return columns;
}

CellPrefix ZBTextPrefixForWidth(std::string_view text, size_t columns, CellText how)
{
    CellPrefix prefix{0, 0};
    while (prefix.bytes < text.size()) {
        auto [width, length] = nextCell(text, prefix.bytes, how);
        // Characters of width 0 still pass once the columns are used up, so combining marks stay
        // with their base character.
        if (prefix.columns + static_cast<size_t>(width) > columns)
            break;
        prefix.columns += static_cast<size_t>(width);
        prefix.bytes += length;
    }
    return prefix;
}
