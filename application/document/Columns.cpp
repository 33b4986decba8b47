// Measuring line data in screen columns. Every count of columns in the text model comes through here.
#include "application/document/LineText.h"

namespace {

/// The code point of the UTF-8 character at the start of `bytes`, and its length; a broken one is one byte.
std::pair<char32_t, int> decodeUtf8(std::string_view bytes)
{
    auto lead = byteOf(bytes[0]);
    int length = utf8Length(lead);
    if (length == 1 || static_cast<size_t>(length) > bytes.size())
        return {lead, 1};
    char32_t code = lead & (0x3F >> (length - 1));
    for (int i = 1; i < length; ++i) {
        auto c = byteOf(bytes[i]);
        if (!isUtf8Continuation(c))
            return {lead, 1};
        code = code << 6 | (c & 0x3F);
    }
    return {code, length};
}

/// Columns of the character at the start of `bytes`, and its length in bytes.
std::pair<int, int> cellAt(std::string_view bytes, Measure how)
{
    auto c = byteOf(bytes[0]);
    if (isEmphasisOrHyphen(c))
        return {0, 1};
    if (c == LY_SOFT_NEWLINE)
        return {how.soft_newline ? 1 : 0, 1};
    if (c >= 0x80 && !how.utf8 && ZBCJKKind() != NOCJK && bytes.size() > 1) {
        // A two-byte character; half-width katakana written as 0x8E and the kana takes one column.
        auto second = byteOf(bytes[1]);
        return {c == 0x8E && second >= 0xA1 && second <= 0xDF ? 1 : 2, 2};
    }
    if (c < 0x80 || !how.utf8)
        return {1, 1};
    if (isUtf8Continuation(c))
        return {0, 1};
    auto [code, length] = decodeUtf8(bytes);
    return {length == 1 ? 1 : ZBCellWidth(code), length};
}

/// Where the run of plain ASCII that starts at `i` ends: each of its bytes takes one column.
size_t plainRunEnd(std::string_view data, size_t i) { return byteRangeEnd(data, i, LY_SOFT_NEWLINE + 1, 0x7F); }

} // namespace

int displayedColumns(std::string_view data, Measure how)
{
    int columns = 0;
    for (size_t i = 0; i < data.size();) {
        size_t run = plainRunEnd(data, i);
        columns += static_cast<int>(run - i);
        i = run;
        if (i == data.size())
            break;
        auto [width, length] = cellAt(data.substr(i), how);
        columns += width;
        i += length;
    }
    return columns;
}

size_t byteOfColumn(std::string_view data, int column, Measure how)
{
    int columns = 0;
    size_t i = 0;
    while (i < data.size()) {
        size_t run = std::min(plainRunEnd(data, i), i + static_cast<size_t>(std::max(column - columns, 0)));
        columns += static_cast<int>(run - i);
        i = run;
        if (i == data.size())
            break;
        auto [width, length] = cellAt(data.substr(i), how);
        if (columns + width > column)
            break;
        columns += width;
        i += length;
    }
    return i;
}
