/// Paragraph styles: how the text model lays out a paragraph (indents, alignment, tab stops, wrapping, blank lines
/// around it). The program carries its styles compiled in; `HTML_default_stylesheet` makes them the one sheet in use.
#pragma once

#include "base/HeapString.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

/// Values of `HTStyle::alignment`.
enum HTAlignment : int16_t {
    HT_LEFT = 1,
    HT_RIGHT = 2,
    HT_CENTER = 3,
};

/// Bits of `HTStyle::font_flags`, applied by the line builder.
enum HTFontFlag : int {
    HT_CAPITALS = 1,       ///< the text is shown in capitals
    HT_DOUBLE_SPACED = 16, ///< a non-breaking space follows every character
};

/// One tab stop. A list of them ends with an entry whose `position` is 0.
struct HTTabStop {
    int kind;     ///< always 0
    int position; ///< the column of the stop
};

/// The number of compiled styles, and so the size of the style table.
constexpr int HTML_STYLE_COUNT = 50;

/// The style numbers that mean literal or preformatted text.
enum HTStyleNumber : int {
    ST_Normal = 0,
    ST_Example = 36,
    ST_Preformatted = 37,
    ST_Listing = 38,
    ST_Heading1 = 41,
    ST_HeadingRight = 49,
};

struct HTStyle {
    HeapString name;                      ///< a name given at run time
    const char *builtin_name = nullptr;   ///< the compiled name, used while `name` is unset
    int style_number = 0;                 ///< 0 to 49 for the compiled styles, -1 for a named one
    HeapString tag;                       ///< an element name given at run time
    const char *builtin_tag = nullptr;    ///< the element a compiled style is meant for
    int font_flags = 0;                   ///< `HTFontFlag` bits
    int first_indent = 0;                 ///< columns before the first line of a paragraph
    int left_indent = 0;                  ///< columns before its other lines
    int right_indent = 0;                 ///< columns kept free before the right margin
    int16_t alignment = 0;                ///< an `HTAlignment`, 0 while unset
    const HTTabStop *tab_stops = nullptr; ///< ended by a stop at column 0; none: no stops
    bool word_wrap = false;               ///< long lines break at a word boundary
    bool free_format = false;             ///< white space and line ends of the source collapse
    int space_before = 0;                 ///< blank lines wanted before a paragraph
    int space_after = 0;                  ///< blank lines wanted after it

    /// `name` when it is set, else `builtin_name`.
    std::string_view styleName() const;
};

/// A list of styles, which it owns, in the order in which they were added.
struct HTStyleSheet {
    const char *name = nullptr;
    std::vector<std::unique_ptr<HTStyle>> styles;
};

/// The compiled styles by number. Its entries live as long as the program.
using HTStyleTable = std::array<HTStyle *, HTML_STYLE_COUNT>;

/// A style with every field 0 or unset.
std::unique_ptr<HTStyle> HTStyleNew();
/// A style with that run-time name and the number -1.
std::unique_ptr<HTStyle> HTStyleNewNamed(std::string_view name);

/// The first style of the sheet with exactly that name, case counting; null when none has it (traced).
HTStyle *HTStyleNamed(HTStyleSheet *sheet, std::string_view name);
/// Appends the style at the end of the sheet's list, which takes it over.
HTStyleSheet *HTStyleSheetAddStyle(HTStyleSheet *sheet, std::unique_ptr<HTStyle> style);
/// Unlinks the style and gives it back to the caller; null, and the list unchanged, when it was not in the sheet.
std::unique_ptr<HTStyle> HTStyleSheetRemoveStyle(HTStyleSheet *sheet, HTStyle *style);

std::unique_ptr<HTStyleSheet> HTStyleSheetNew();

/// The style sheet in use, "default.style", with the compiled values: made at the first call, and every later call
/// undoes whatever was changed in its styles since. `table` receives the style table, indexed by style number.
/// With `no_margins` every indent is 0.
HTStyleSheet *HTML_default_stylesheet(const HTStyleTable *&table);

/// The sheet in use changes one of its styles for the document being read, until the next call of
/// `HTML_default_stylesheet`; a style that is not in it stays as it is.
void HTStyle_setAlignment(const HTStyle *style, int alignment);
void HTStyle_setSpacing(const HTStyle *style, int space_before, int space_after);

/// The style with which every document starts: "(Unstyled)", no indents, no wrapping, no blank lines.
HTStyle *HTStyle_unstyled();

/// The compiled tab stops: one every 8 columns from 8 to 176.
extern const HTTabStop HTStyle_tabsEvery8[];
