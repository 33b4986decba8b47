// Line building: text arrives a character or a run at a time and is laid into the last line of the document, which
// is broken when it would pass the right margin.
#include "application/document/LineText.h"
#include "application/document/Settings.h"
#include "base/HTAtom.h"
#include "base/Translate.h"
#include "base/ZBStrings.h"
#include "library/access/HTAccess.h"
#include "library/markup/HTStyle.h"

#include <algorithm>
#include <cstring>

// The rarer steps of adding a character (tabs, UTF-8 bytes, markers, continued lines) are kept out of line, so that
// adding a plain character, which happens for every one that is not in a run, costs few saved registers.

namespace {

constexpr int LAST_BYTE = MAX_LINE - 1; // a line never grows past this many bytes

HTLine *lastOf(HText *text) { return text->lines.back(); }

int rightIndent(const HText *text) { return text->style ? text->style->right_indent : 0; }

bool wraps(const HText *text) { return text->style && text->style->word_wrap; }

/// Preformatted text that is broken at the margin and continued after a '+' instead of being wrapped.
bool continuesWithMark(const HText *text)
{
    if (text != ZBCurrentText())
        return false;
    if (text->source)
        return true;
    return setting::dont_wrap_pre && !wraps(text) && !setting::ZBDumpMode && !(ZBCrawl() && ZBTraversal());
}

/// A soft hyphen is worth keeping only after some real text since the last break point.
bool softHyphenHasText(HText *text)
{
    HTLine *line = lastOf(text);
    std::string_view tail = line->text().substr(std::min<size_t>(text->permissible_split, line->size));
    return std::any_of(tail.begin(), tail.end(), [](char c) {
        auto b = byteOf(c);
        return !isMarkerByte(b) && !isAsciiSpace(b) && b != LY_NBSP && b != LY_WIDE_SPACE && b != '-';
    });
}

/// Breaks a preformatted or source line at its end and starts the continuation with the mark.
[[gnu::noinline]] void continueOnNextLine(HText *text)
{
    HTLine *line = lastOf(text);
    bool ended_in_blank = line->size > 0 && line->data[line->size - 1] == ' ';
    split_line(text, 0);
    appendRaw(text, std::string_view("\x08", 1));
    if (setting::dont_wrap_pre && ended_in_blank)
        appendRaw(text, " ");
}

/// A character of no width (a combining mark) stays with the character before it.
void appendUnit(HText *text, std::string_view bytes, int width)
{
    auto c = byteOf(bytes[0]);
    int n = static_cast<int>(bytes.size());
    if (width > 0 || c == LY_SOFT_HYPHEN_CHAR) {
        HTLine *line = lastOf(text);
        if (continuesWithMark(text) &&
            (line->offset + line->size - text->builder.marker_count + width > widthLimit(text) - rightIndent(text) ||
             line->size + n > LAST_BYTE))
            continueOnNextLine(text);
        if (c == ' ') {
            text->permissible_split = lastOf(text)->size;
            if (ZBCJKKind() == JAPANESE)
                text->kcode = 0;
        }
        line = lastOf(text);
        int column = lastLineColumn(text);
        bool fits = (ZBwideLines() && text->permissible_split == 0) ||
                    column + std::max(width, 1) + rightIndent(text) <= widthLimit(text);
        if (!fits) {
            if (wraps(text)) {
                if (!text->output_source) {
                    if (mayJustify(text))
                        text->builder.justify_this_line = true;
                    split_line(text, text->permissible_split);
                    if (c == ' ')
                        return;
                }
            } else if (!text->output_source &&
                       !((setting::ZBDumpMode || (ZBCrawl() && ZBTraversal())) && setting::dont_wrap_pre)) {
                split_line(text, 0);
            }
        }
    }
    if (lastOf(text)->size + n > LAST_BYTE)
        split_line(text, 0);

    if (c == LY_NBSP) {
        appendRaw(text, mayJustify(text) ? std::string_view("\x01", 1) : std::string_view(" "));
    } else {
        text->builder.appended_since_split = true;
        if (c >= 0x80)
            text->had_8bit = true;
        if (n == 1 && text->style && (text->style->font_flags & HT_CAPITALS)) {
            char upper = ZBToUpper(bytes[0]);
            appendRaw(text, std::string_view(&upper, 1));
        } else {
            appendRaw(text, bytes);
        }
        text->builder.marker_count += n - width;
        if (n > 1)
            text->builder.utf8_extra_count += n - 1;
        if (c == LY_SOFT_HYPHEN_CHAR)
            text->permissible_split = lastOf(text)->size;
    }
    if (text->style && (text->style->font_flags & HT_DOUBLE_SPACED) && c != LY_NBSP)
        appendUnit(text, std::string_view("\x01", 1), 1);
}

/// The target column of a tab, or none when the tab ends the line.
std::optional<int> tabTarget(const HText *text, int column)
{
    const HTStyle *style = text->style;
    if (style && style->tab_stops) {
        for (const HTTabStop *stop = style->tab_stops; stop->position; ++stop)
            if (stop->position > column)
                return stop->position;
        return std::nullopt;
    }
    if (style && text->in_line_1 && column < style->left_indent)
        return style->left_indent;
    return std::nullopt;
}

[[gnu::noinline]] void expandTab(HText *text)
{
    HTLine *line = lastOf(text);
    if (endsInSoftHyphen(line)) {
        line->data[--line->size] = '\0';
        --text->builder.marker_count;
    }
    int column = lastLineColumn(text);
    std::optional<int> target = tabTarget(text, column);
    int limit = widthLimit(text);
    if (target && *target > limit - rightIndent(text) && !text->output_source)
        target.reset();
    if (!target) {
        split_line(text, 0);
        return;
    }
    text->permissible_split = line->size;
    int goal = std::min(*target, limit);
    if (line->size == 0) {
        if (goal > column)
            line->offset = static_cast<uint16_t>(line->offset + goal - column);
        return;
    }
    for (; column < goal && line->size < LAST_BYTE; ++column)
        appendRaw(text, " ");
}

/// Whether a byte of a page that passes its bytes as they are is a C1 control, which the terminal would obey: a raw
/// byte from 0x80 to 0x9F on a display that does not show those, or the second byte of U+0080 to U+009F on a UTF-8
/// display, whose first byte is then taken back.
[[gnu::noinline]] bool droppedRawControl(HText *text, unsigned char c)
{
    if (c < text->lowest_8bit_shown)
        return true;
    HTLine *line = lastOf(text);
    if (!ZBDisplayCharMode().utf8 || line->size == 0 || byteOf(line->data[line->size - 1]) != 0xC2)
        return false;
    line->data[--line->size] = '\0';
    return true;
}

/// Completes or starts a UTF-8 character; a character is stored once all its bytes are here. The C1 controls,
/// U+0080 to U+009F, are dropped as the tokenizer drops them from ordinary text.
[[gnu::noinline]] void collectUtf8(HText *text, unsigned char c)
{
    if (isUtf8Continuation(c)) {
        if (text->builder.pending_need == 0)
            return; // a stray continuation byte
        text->builder.pending[text->builder.pending_have++] = static_cast<char>(c);
        if (text->builder.pending_have < text->builder.pending_need)
            return;
        std::string_view character(text->builder.pending, text->builder.pending_have);
        text->builder.pending_need = text->builder.pending_have = 0;
        if (byteOf(character[0]) == 0xC2 && byteOf(character[1]) < 0xA0)
            return;
        appendUnit(text, character, displayedColumns(character, {.utf8 = true}));
        return;
    }
    text->builder.pending_have = 0;
    text->builder.pending_need = utf8Length(c);
    if (text->builder.pending_need == 1) {
        text->builder.pending_need = 0; // not a lead byte
        return;
    }
    text->builder.pending[text->builder.pending_have++] = static_cast<char>(c);
}

[[gnu::noinline]] void acceptMarker(HText *text, unsigned char c)
{
    if (lastOf(text)->size > LAST_BYTE - 1 || !setting::with_backspaces || text->T.output_utf8 || ZBCJKKind() != NOCJK)
        return;
    bool counted = !(setting::ZBDumpMode && setting::substitute_underscores);
    switch (c) {
    case LY_UNDERLINE_ON:
    case LY_UNDERLINE_OFF:
        text->builder.underline_on = c == LY_UNDERLINE_ON;
        appendRaw(text, std::string_view(reinterpret_cast<const char *>(&c), 1));
        text->builder.marker_count += counted;
        break;
    case LY_BOLD_ON:
    case LY_BOLD_OFF:
        text->builder.bold_on = c == LY_BOLD_ON;
        appendRaw(text, std::string_view(reinterpret_cast<const char *>(&c), 1));
        ++text->builder.marker_count;
        break;
    default:
        if (softHyphenHasText(text))
            appendUnit(text, std::string_view("\x07", 1), 0);
    }
}

void HText_appendCharacter(HText *text, unsigned char c)
{
    if (c == 127)
        return;
    if (ZBCJKKind() != NOCJK) {
        if (takeCjkByte(text, c))
            return;
    } else if (c == 27) {
        return;
    }
    if (text->T.output_utf8 && c >= 0x80) {
        collectUtf8(text, c);
        return;
    }
    text->builder.pending_need = text->builder.pending_have = 0;
    if (c >= 0x80 && ZBCJKKind() == NOCJK &&
        (text->T.pass_all ? c < 0xA0 && droppedRawControl(text, c) : c < text->lowest_8bit_shown))
        return;
    if (isEmphasisOrHyphen(c)) {
        acceptMarker(text, c);
        return;
    }
    switch (c) {
    case LY_SOFT_NEWLINE:
        if (lastOf(text)->size < LAST_BYTE)
            appendRaw(text, std::string_view("\x08", 1));
        return;
    case '\n':
    case '\r':
        split_line(text, 0);
        text->in_line_1 = c == '\n';
        if (ZBCJKKind() == JAPANESE)
            text->kcode = 0;
        return;
    case '\t': expandTab(text); return;
    case LY_WIDE_SPACE: c = ' '; break;
    default:
        if (c < ' ' && c != LY_NBSP)
            return;
    }
    char byte = static_cast<char>(c);
    appendUnit(text, std::string_view(&byte, 1), 1);
}

/// The length of the leading run of plain printable ASCII that fits on the last line as it is. A caller that has
/// looked at every byte already says that all are `printable`.
size_t fittingRun(HText *text, std::string_view string, bool printable)
{
    // Of the font flags, only these change characters as they are added; the headings' own flag changes none.
    constexpr int per_character = HT_CAPITALS | HT_DOUBLE_SPACED;
    if (text->builder.pending_need || text->pending_byte || text->escape_state ||
        (text->style && (text->style->font_flags & per_character)) || currentIndent(text) < 0)
        return 0;
    HTLine *line = lastOf(text);
    int room = std::min(widthLimit(text) - rightIndent(text) - lastLineColumn(text), LAST_BYTE - line->size);
    if (room <= 0)
        return 0;
    if (printable)
        return std::min(string.size(), static_cast<size_t>(room));
    return byteRangeEnd(string.substr(0, static_cast<size_t>(room)), 0, ' ', '~');
}

/// Appends, taking runs of plain text in one step.
void appendString(HText *text, std::string_view string, bool printable = false)
{
    while (!string.empty() && text->memory_state < 3) {
        size_t run = fittingRun(text, string, printable);
        // A single character goes the same way, but for the state that a CJK page keeps between its bytes.
        if (run > 1 || (run == 1 && ZBCJKKind() == NOCJK)) {
            std::string_view part = string.substr(0, run);
            size_t blank = part.rfind(' ');
            if (blank != std::string_view::npos)
                text->permissible_split = lastOf(text)->size + static_cast<int>(blank);
            text->builder.appended_since_split = true;
            appendRaw(text, part);
        } else {
            run = 1;
            HText_appendCharacter(text, byteOf(string[0]));
        }
        string.remove_prefix(run);
    }
}

/// In the exhausted state the warning is written once, and then nothing more.
bool acceptingText(HText *text)
{
    if (text->memory_state == 2) {
        text->memory_state = 0;
        text->pending_byte = 0;
        appendString(text, _(" *** MEMORY EXHAUSTED ***"));
        text->memory_state = 3;
    }
    return text->memory_state < 3;
}

bool isBlankByte(unsigned char c) { return isAsciiSpace(c) || c == LY_NBSP || c == LY_WIDE_SPACE; }

int lineWidth(const HText *text, const HTLine *line, bool nonblank_only)
{
    int width = 0;
    std::string_view data = line->text();
    for (size_t i = 0; i < data.size();) {
        size_t next = i + 1;
        while (text->T.output_utf8 && next < data.size() && isUtf8Continuation(byteOf(data[next])))
            ++next;
        auto c = byteOf(data[i]);
        if (!isMarkerByte(c) && !(nonblank_only && isBlankByte(c)))
            width += displayedColumns(data.substr(i, next - i), measureOf(text));
        i = next;
    }
    return width;
}

bool lineBlank(const HTLine *line, bool blanks_too)
{
    return std::all_of(line->data, line->data + line->size, [blanks_too](char ch) {
        auto c = byteOf(ch);
        return isMarkerByte(c) || isUtf8Continuation(c) || (blanks_too && isBlankByte(c));
    });
}

} // namespace

int widthLimit(const HText *text)
{
    int limit = ZBcols();
    if (text->stbl)
        limit = ZBtableCols() > 0 ? ZBtableCols() * ZBcols() / 12 : (ZBwideLines() ? WIDE_LINE_WIDTH : ZBcols());
    return ZBShowScrollbar ? limit - 1 : limit;
}

bool mayJustify(const HText *text)
{
    int alignment = text->style ? text->style->alignment : int16_t{HT_LEFT};
    return text->justification.justify_wait_depth < 0 && (alignment == HT_LEFT || alignment <= 0) &&
           ZBCJKKind() == NOCJK && text->justification.can_justify_here && text->justification.can_justify_this_line &&
           !text->justification.in_DT && !text->justification.form_in_htext;
}

void appendCharacterUnit(HText *text, std::string_view bytes, int width) { appendUnit(text, bytes, width); }

void appendRaw(HText *text, std::string_view bytes)
{
    HTLine *line = lastOf(text);
    std::memcpy(line->data + line->size, bytes.data(), bytes.size());
    line->size = static_cast<uint16_t>(line->size + bytes.size());
    line->data[line->size] = '\0';
}

bool outputIsSource(const HTAtom *format) { return format && format == HTAtom_for("www/source"); }

void resetLineBuilder(HText *text)
{
    text->builder = LineBuilder{};
    HText_resetJustification(text);
}

void HText_addChar(HText *text, char ch)
{
    if (!text || !acceptingText(text))
        return;
    if (isAsciiPrint(byteOf(ch)))
        appendString(text, std::string_view(&ch, 1));
    else
        HText_appendCharacter(text, byteOf(ch));
}

void HText_addString(HText *text, std::string_view string)
{
    if (text && acceptingText(text))
        appendString(text, string);
}

void HText_addPrintable(HText *text, std::string_view string)
{
    if (text && acceptingText(text))
        appendString(text, string, true);
}

void HText_addStyleChange(HText *text, int style, bool start)
{
    if (!text)
        return;
    HTLine *line = lastOf(text);
    int column = std::max(0, line->size - text->builder.marker_count);
    if (!start && line->numstyles > 0) {
        StyleChange &last = line->styles()[line->numstyles - 1];
        if (last.start && last.style == style && last.column == column) {
            --line->numstyles;
            return;
        }
    }
    if (line->numstyles >= MAX_STYLES_ON_LINE)
        return;
    line->styles()[line->numstyles++] = {static_cast<uint16_t>(column), start, static_cast<uint16_t>(style)};
}

void HText_beginAppend(HText *text)
{
    text->permissible_split = 0;
    text->in_line_1 = true;
}

void HText_setTabID(HText *text, std::string_view name)
{
    if (!text || name.empty() ||
        std::any_of(text->tabs.begin(), text->tabs.end(), [name](const TabStop &tab) { return tab.name == name; }))
        return;
    text->tabs.push_back({HeapString(name), HText_currentColumn(text)});
}

int HText_tabColumn(HText *text, std::string_view name)
{
    if (!text || name.empty())
        return 0;
    for (const TabStop &tab : text->tabs)
        if (tab.name == name)
            return tab.column;
    return 0;
}

void HText_rememberLastChar(HText *text, char ch)
{
    if (text)
        text->last_char = ch;
}

char HText_lastChar(HText *text) { return text ? text->last_char : '\0'; }

int HText_lastLineWidth(HText *text, bool nonblank_only)
{
    return text ? lineWidth(text, lastOf(text), nonblank_only) : 0;
}

int HText_prevLineWidth(HText *text, bool nonblank_only)
{
    HTLine *line = text ? previousLine(text) : nullptr;
    return line ? lineWidth(text, line, nonblank_only) : 0;
}

bool HText_lastLineBlank(HText *text, bool blanks_too) { return !text || lineBlank(lastOf(text), blanks_too); }

bool HText_prevLineBlank(HText *text, bool blanks_too)
{
    HTLine *line = text ? previousLine(text) : nullptr;
    return !line || lineBlank(line, blanks_too);
}

void HText_clearParagraphStart(HText *text)
{
    if (text)
        text->in_line_1 = false;
}

bool HText_atParagraphStart(HText *text) { return !text || text->in_line_1; }

void HText_dropPrevLine(HText *text)
{
    if (!text || text->Lines <= 1)
        return;
    text->lines.erase(text->lines.size() - 2);
    --text->Lines;
    // Anchors of the dropped line and of the last one are now on the last line.
    TextAnchor *a = text->last_anchor_before_split ? text->last_anchor_before_split : text->first_anchor;
    for (; a; a = a->next) {
        if (a->line_num == text->Lines) {
            a->column = 0;
        } else if (a->line_num > text->Lines) {
            a->line_num = text->Lines;
        }
    }
}

int HText_currentColumn(HText *text)
{
    if (!text)
        return 0;
    HTLine *line = lastOf(text);
    return currentIndent(text) + line->offset + lineWidth(text, line, false);
}

int HText_maxColumn(HText *text)
{
    return (ZBwideLines() ? WIDE_LINE_WIDTH : ZBcols()) - (text ? rightIndent(text) : 0);
}

void HText_markSplitPoint(HText *text)
{
    if (text)
        text->permissible_split = lastOf(text)->size;
}

void HText_setJustifyStart(HText *text)
{
    if (text)
        text->builder.justify_start = lastOf(text)->size;
}

HTLine *previousLine(HText *text) { return text->Lines > 0 ? text->lines[text->Lines - 1] : nullptr; }

void replaceLine(HText *text, int number, HTLine *line) { text->lines.set(number, line); }
