/// What the files of the text model share: how line data is measured, and the state of the line being built.
#pragma once

#include "application/document/GridText.h"
#include "application/document/Settings.h"
#include "application/terminal/Settings.h"
#include "base/Ascii.h"
#include "charsets/CellWidth.h"
#include "library/markup/HTStyle.h"

#include <string_view>

/// Markers 3 to 7 never take a column.
constexpr bool isEmphasisOrHyphen(unsigned char c) { return c >= LY_UNDERLINE_ON && c <= LY_SOFT_HYPHEN_CHAR; }
/// Markers 3 to 8: what the anchor and print code skip.
constexpr bool isMarkerByte(unsigned char c) { return c >= LY_UNDERLINE_ON && c <= LY_SOFT_NEWLINE; }
constexpr bool isUtf8Continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

/// How many bytes the UTF-8 character starting with `lead` has (1 for anything else).
constexpr int utf8Length(unsigned char lead)
{
    if (lead >= 0xF0 && lead < 0xF8)
        return 4;
    if (lead >= 0xE0)
        return lead < 0xF0 ? 3 : 1;
    if (lead >= 0xC0)
        return 2;
    return 1;
}

/// Whether links get "[n]" labels and numbers (keypad modes 1 and 2), and whether form fields do (2 and 3).
inline bool linksNumbered() { return setting::keypad_mode == 1 || setting::keypad_mode == 2; }
inline bool fieldsNumbered() { return setting::keypad_mode == 2 || setting::keypad_mode == 3; }

/// The width of a line: 1014 columns in wide mode, else the screen's.
inline int documentLineWidth() { return ZBwideLines() ? WIDE_LINE_WIDTH : ZBcols(); }
/// The columns a laid-out table may take: its share in twelfths of the screen when one is set, else a line.
inline int tablePlacementWidth() { return ZBtableCols() > 0 ? ZBtableCols() * ZBcols() / 12 : documentLineWidth(); }

/// Which bytes count when a line is measured.
struct Measure {
    bool utf8 = false;        ///< characters take their cell width
    bool soft_newline = true; ///< the continuation mark takes a column
};

/// The columns that `data` takes: markers 3 to 7 none, a UTF-8 character its cell width, a CJK pair two.
int displayedColumns(std::string_view data, Measure how);
/// The columns of the bytes before `bytes` in `data`.
inline int columnOfByte(std::string_view data, size_t bytes, Measure how)
{
    return displayedColumns(data.substr(0, bytes), how);
}
/// The byte position in `data` at which `column` columns are reached (the end when never).
size_t byteOfColumn(std::string_view data, int column, Measure how);

/// The indent of the last line: the first-line indent at a paragraph's start, else the left indent.
inline int currentIndent(const HText *text)
{
    if (!text->style)
        return 0;
    return text->in_line_1 ? text->style->first_indent : text->style->left_indent;
}
/// The column that text may not reach: table or screen width, less the scroll bar.
int widthLimit(const HText *text);
/// Whether the current style and state allow the line to be justified.
bool mayJustify(const HText *text);
/// The measure that suits the document's display.
inline Measure measureOf(const HText *text) { return {.utf8 = text->T.output_utf8}; }
/// Whether the line ends in a soft hyphen, which takes a column should the line break there.
inline bool endsInSoftHyphen(const HTLine *line)
{
    return line->size > 0 && line->data[line->size - 1] == LY_SOFT_HYPHEN_CHAR;
}
/// The screen column of the current end of the last line, before any character is added (a soft hyphen at the end
/// counts). Inline, for it is asked for every piece of text added.
inline int lastLineColumn(const HText *text)
{
    const HTLine *line = text->lines.back();
    return currentIndent(text) + line->offset + line->size - text->builder.marker_count +
           (endsInSoftHyphen(line) ? 1 : 0);
}

/// Stores one character of `bytes` that takes `width` columns, breaking the line first when it would pass the margin.
void appendCharacterUnit(HText *text, std::string_view bytes, int width);
/// The CJK handling of one byte; true when it consumed the byte, else the byte, perhaps changed, goes on as usual.
bool takeCjkByte(HText *text, unsigned char &c);
/// Appends to the last line without any checks (the caller has made room).
void appendRaw(HText *text, std::string_view bytes);
/// The line before the last.
HTLine *previousLine(HText *text);
/// Gives the finished lines from `first` on their places in the line index after a line was replaced or removed.
void replaceLine(HText *text, int number, HTLine *line);
/// A new anchor at the current position, not yet in the document's list; and adding one at the list's end.
TextAnchor *newAnchorRecord(HText *text);
void linkAnchor(HText *text, TextAnchor *anchor);
/// Whether an output format is the source ("www/source").
bool outputIsSource(const HTAtom *format);
/// Resets the builder for a new document.
void resetLineBuilder(HText *text);
/// The table hooks for a line finished inside a table.
void tableLineFinished(HText *text, int lineno, int offset, int width);
/// Cancels or lays out an open table when the document ends.
void finishOpenTable(HText *text, bool cancel);
