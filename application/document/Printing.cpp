// The current document as plain text: for printing, mail and the batch dump, and the crawl page files. Also the
// list of search queries.
#include "application/document/Host.h"
#include "application/document/LineText.h"
#include "application/document/Settings.h"
#include "base/Trace.h"
#include "charsets/UCAux.h"
#include "charsets/UCRegistry.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_map>

namespace {

/// The trace-mask bit of the traces of printing.
constexpr auto PRINT_TRACES = TraceGroup(0x80);

/// What a form field shows in a dump, in place of the text the line holds for it.
struct FieldText {
    int column = 0;    ///< screen column of the field's start
    int size = 0;      ///< columns it takes
    std::string shown; ///< its text, cut or padded to `size` columns
};

bool isIndexed(int type)
{
    switch (type) {
    case F_TEXT_TYPE:
    case F_PASSWORD_TYPE:
    case F_CHECKBOX_TYPE:
    case F_RADIO_TYPE:
    case F_OPTION_LIST_TYPE:
    case F_TEXTAREA_TYPE:
    case F_RANGE_TYPE:
    case F_FILE_TYPE: return true;
    default: return false;
    }
}

/// The text of a field, as wide as the field: a password never shows.
std::string fieldText(const HText *text, const FormField &field)
{
    std::string value;
    switch (field.type) {
    case F_PASSWORD_TYPE: value.assign(displayedColumns(field.value, measureOf(text)), '_'); break;
    case F_CHECKBOX_TYPE: value = field.num_value ? "[X]" : "[ ]"; break;
    case F_RADIO_TYPE: value = field.num_value ? "(*)" : "( )"; break;
    default: value = field.value.view();
    }
    char fill = field.type == F_RANGE_TYPE || field.type == F_FILE_TYPE ? ' ' : '_';
    if (field.type == F_CHECKBOX_TYPE || field.type == F_RADIO_TYPE)
        fill = ' ';
    Measure how = measureOf(text);
    std::string shown = value.substr(0, byteOfColumn(value, field.size, how));
    int columns = displayedColumns(shown, how);
    if (columns < field.size)
        shown.append(field.size - columns, fill);
    return shown;
}

using FieldIndex = std::unordered_map<int, std::vector<FieldText>>;

FieldIndex indexFields(const HText *text)
{
    FieldIndex index;
    for (const TextAnchor *a = text->first_anchor; a; a = a->next) {
        const FormField *field = a->field();
        if (a->link_type != INPUT_ANCHOR || !a->show_anchor || !field || !isIndexed(field->type) ||
            a->line_num > text->Lines) {
            ZB_TRACE_IF(PRINT_TRACES, "skipping\n");
            continue;
        }
        auto &entries = index[a->line_num];
        FieldText entry{a->column, field->size, fieldText(text, *field)};
        ZB_TRACE_IF(PRINT_TRACES, "line %d.%d %d %s->%s(%s)\n", a->line_num, a->column, field->size,
                    HText_fieldTypeName(field->type), entry.shown, field->type == F_PASSWORD_TYPE ? "" : "value");
        auto at =
            std::find_if(entries.begin(), entries.end(), [&](const FieldText &e) { return e.column >= entry.column; });
        entries.insert(at, std::move(entry));
    }
    return index;
}

/// Writes characters with emphasis by overstriking. The output gathers in a buffer that goes to the file in large
/// writes: a dump writes a few short pieces for each line.
struct Writer {
    std::FILE *file;
    bool overstrike = false;
    bool bold = false, underline = false;
    std::string pending = reserved();

    /// A page's worth: the buffer stays on the pages it was given first.
    static constexpr size_t FLUSH_AT = 4096;
    static std::string reserved()
    {
        std::string buffer;
        buffer.reserve(2 * FLUSH_AT);
        return buffer;
    }

    void flush()
    {
        std::fwrite(pending.data(), 1, pending.size(), file);
        pending.clear();
    }
    void write(std::string_view bytes)
    {
        pending.append(bytes);
        if (pending.size() >= FLUSH_AT)
            flush();
    }
    void write(char c) { pending.push_back(c); }
    /// `n` blanks, the indent of a line.
    void blanks(int n) { pending.append(static_cast<size_t>(std::max(n, 0)), ' '); }
    void softHyphen()
    {
        flush();
        HText_putSoftHyphen(file);
    }

    void put(std::string_view character)
    {
        if (bold) {
            write(character);
            pending.append(character.size(), '\b');
        } else if (underline) {
            pending.append(character.size(), '_');
            pending.append(character.size(), '\b');
        }
        write(character);
    }

    void marker(unsigned char c)
    {
        if (setting::ZBDumpMode && setting::substitute_underscores && (c == LY_UNDERLINE_ON || c == LY_UNDERLINE_OFF)) {
            write('_');
            return;
        }
        if (!overstrike)
            return;
        switch (c) {
        case LY_BOLD_ON:
            bold = true;
            underline = false;
            break;
        case LY_BOLD_OFF: bold = false; break;
        case LY_UNDERLINE_ON: underline = !bold; break;
        case LY_UNDERLINE_OFF: underline = false; break;
        }
    }
};

/// The part of a field's text still to be written when its line ended inside it.
struct Carry {
    std::string rest;
    int columns = 0;
};

/// Writes the data of a line that holds no field and needs no overstriking: the runs between markers go out whole.
void writePlainLine(Writer &out, std::string_view data)
{
    size_t start = 0;
    for (size_t i = 0; i < data.size(); ++i) {
        // Stretches without a marker are passed a word at a time.
        while (i + 8 <= data.size() &&
               !wordHasByteBetween(wordAt(data.data() + i), LY_UNDERLINE_ON - 1, LY_SOFT_NEWLINE + 1))
            i += 8;
        if (i == data.size())
            break;
        auto c = byteOf(data[i]);
        if (!isMarkerByte(c))
            continue;
        out.write(data.substr(start, i - start));
        start = i + 1;
        if (c == LY_SOFT_HYPHEN_CHAR && i + 1 == data.size())
            out.softHyphen();
        else if (c != LY_SOFT_NEWLINE)
            out.marker(c);
    }
    out.write(data.substr(start));
}

/// Writes one line's data, putting field texts over the columns their fields cover.
void writeLine(HText *text, Writer &out, const HTLine *line, const std::vector<FieldText> *fields, Carry &carry)
{
    // Most lines end in a byte that stays: they are written where they are. Any other is trimmed in a copy, on the
    // stack for a line of the usual size.
    std::string_view data = line->text();
    char small[MAX_LINE + 1];
    std::string large;
    auto c = data.empty() ? 0 : byteOf(data.back());
    if (!text->source && (isAsciiSpace(c) || isMarkerByte(c))) {
        char *copy = small;
        if (line->size > MAX_LINE) {
            large.resize(line->size);
            copy = large.data();
        }
        std::memcpy(copy, line->data, line->size);
        data = std::string_view(copy, static_cast<size_t>(HText_trimLineEnd(text, copy, line->size)));
    }
    if (!fields && carry.columns <= 0 && !out.overstrike) {
        writePlainLine(out, data);
        return;
    }
    Measure how = measureOf(text);
    int column = line->offset;
    size_t next_field = 0;
    for (size_t i = 0; i < data.size();) {
        auto c = byteOf(data[i]);
        if (c == LY_SOFT_HYPHEN_CHAR && i + 1 == data.size()) {
            out.softHyphen();
            return;
        }
        if (isMarkerByte(c)) {
            if (c != LY_SOFT_NEWLINE)
                out.marker(c);
            ++i;
            continue;
        }
        size_t length = 1;
        while (how.utf8 && i + length < data.size() && isUtf8Continuation(byteOf(data[i + length])))
            ++length;
        int width = displayedColumns(data.substr(i, length), how);
        if (carry.columns <= 0 && fields) {
            while (next_field < fields->size() && (*fields)[next_field].column < column)
                ++next_field;
            if (next_field < fields->size() && (*fields)[next_field].column == column) {
                carry.rest = (*fields)[next_field].shown;
                carry.columns = (*fields)[next_field].size;
                ++next_field;
            }
        }
        if (carry.columns > 0) {
            if (i == 0)
                ZB_TRACE_IF(PRINT_TRACES, "wrap %d:%d, offset %d\n", column, carry.columns, line->offset);
            // The field's own text in place of what the line holds for it, column for column.
            size_t take = byteOfColumn(carry.rest, width, how);
            if (take == 0 && !carry.rest.empty())
                take = std::min(carry.rest.size(), length);
            out.put(carry.rest.substr(0, take));
            carry.rest.erase(0, take);
            carry.columns -= width;
        } else {
            out.put(data.substr(i, length));
        }
        column += width;
        i += length;
    }
}

} // namespace

int HText_trimLineEnd(HText *text, char *data, int size)
{
    if ((text && text->source) || size <= 0)
        return std::max(size, 0);
    int last = size - 1;
    while (last >= 0 && (isAsciiSpace(byteOf(data[last])) || isMarkerByte(byteOf(data[last]))))
        --last;
    if (last == size - 1)
        return size;
    int out = last + 1;
    for (int i = last + 1; i < size; ++i)
        if (isMarkerByte(byteOf(data[i])))
            data[out++] = data[i];
    data[out] = '\0';
    return out;
}

void HText_putSoftHyphen(std::FILE *file)
{
    // A raw 8-bit dump writes the soft hyphen itself where the display charset shows it.
    int display = setting::character_set;
    if (setting::ZBDumpMode && ZBRawMode() && display >= 0 && display < UCCharsetCount() &&
        UCLowestShown(display) <= 173) {
        const UCCharsetInfo &info = UCInfo(display);
        if (info.kind == UCK_ISO_8BIT || (info.ranges_b & 0x80)) {
            std::fputc(173, file);
            return;
        }
    }
    std::fputc('-', file);
}

void HText_printToFile(HText *text, std::FILE *file, bool is_email, bool is_reply)
{
    if (!text)
        return;
    Writer out{file};
    out.overstrike = !is_email && !is_reply && setting::with_backspaces && !text->T.output_utf8;
    ZB_TRACE("countHTLines %u\n", text->Lines + 1);
    FieldIndex fields = indexFields(text);
    Carry carry;
    for (int n = 0; n <= text->Lines; ++n) {
        const HTLine *line = text->lines[n];
        bool continued = line->size > 0 && line->data[0] == LY_SOFT_NEWLINE;
        if (n > 0 && !continued)
            out.write('\n');
        if (!continued && (is_reply || (is_email && line->text().starts_with("From "))))
            out.write('>');
        if (line->size > 0)
            out.blanks(line->offset);
        ZB_TRACE_IF(PRINT_TRACES, "dump %d:%s\n", n, HTTraceEscapedBytes(line->text()));
        ZB_TRACE("size %d, offset %d, length %d\n", line->size, line->offset, [&] {
            std::string data(line->text());
            return HText_trimLineEnd(text, data.data(), static_cast<int>(data.size()));
        }());
        // Most documents have no fields, and most lines carry none.
        auto found = fields.empty() ? fields.end() : fields.find(n);
        writeLine(text, out, line, found == fields.end() ? nullptr : &found->second, carry);
        // Only a field whose text went on to the next line is continued there; trimmed blanks are not.
        if (carry.columns == 0 && carry.rest.empty())
            continue;
        if (std::all_of(carry.rest.begin(), carry.rest.end(), [](char c) { return c == ' '; }))
            carry = Carry{};
        else
            ZB_TRACE_IF(PRINT_TRACES, "field will wrap: %d\n", carry.columns);
    }
    out.write('\n');
    out.flush();
}

void HText_dumpForCrawl(std::FILE *file, std::string_view address, std::string_view title)
{
    HText *text = ZBCurrentText();
    if (!text)
        return;
    std::fprintf(file, "THE_URL:%.*s\n", static_cast<int>(address.size()), address.data());
    if (!title.empty())
        std::fprintf(file, "THE_TITLE:%.*s\n", static_cast<int>(title.size()), title.data());
    Writer out{file};
    Carry none;
    for (int n = 0; n <= text->Lines; ++n) {
        const HTLine *line = text->lines[n];
        if (line->size > 0)
            out.blanks(line->offset);
        writeLine(text, out, line, nullptr, none);
        bool next_continues =
            n < text->Lines && text->lines[n + 1]->size > 0 && text->lines[n + 1]->data[0] == LY_SOFT_NEWLINE;
        if (n < text->Lines && !next_continues)
            out.write('\n');
    }
    out.write('\n');
    out.flush();
    if (!setting::nolist && !setting::list_inline && linksNumbered())
        ZBWriteReferences(file, false);
}
