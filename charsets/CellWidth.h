/// The one measure of how many terminal columns a text takes, for layout, tables, fields, highlights and the status
/// line. Widths come from the Unicode tables alone and never from the locale.
#pragma once

#include <cstddef>
#include <string_view>

/// 0 for combining marks, format characters and controls; 2 for East Asian wide and full-width characters; else 1.
int ZBCellWidth(char32_t u);

/// How a text is measured.
struct CellText {
    /// The text is UTF-8; else each byte is one column (a CJK double-byte character is two bytes and two columns).
    bool utf8 = false;
    /// The text holds the marker bytes of the text model: 1, 2 and 8 take a column, the other bytes below 32 none.
    /// Without it every control byte takes none.
    bool markers = false;
};

/// The columns that `text` takes. A malformed UTF-8 sequence counts as U+FFFD, one column.
size_t ZBTextWidth(std::string_view text, CellText how = {});

/// The longest prefix of `text` that fits in `columns`, never cutting a character, with the columns it takes.
struct CellPrefix {
    size_t bytes;
    size_t columns;
};
CellPrefix ZBTextPrefixForWidth(std::string_view text, size_t columns, CellText how = {});
