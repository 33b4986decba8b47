// Rebuilding a finished line with blanks inserted, so that text lands on given columns: justification spreads
// words with it, and table layout lines up columns.
#include "application/document/LineText.h"

#include <algorithm>
#include <cstring>

namespace {

/// Blanks inserted (or, when negative, removed) before each byte position of the old line.
struct Shifts {
    std::vector<int> at; ///< the old byte position of each point
    std::vector<int> by; ///< the change there

    /// The total change at points at or before `position`.
    int upTo(int position, bool inclusive = true) const
    {
        int sum = 0;
        for (size_t i = 0; i < at.size() && (inclusive ? at[i] <= position : at[i] < position); ++i)
            sum += by[i];
        return sum;
    }
};

} // namespace

HTLine *HText_insertBlanks(HTLine *line, int line_number, HText *text, TextAnchor **cursor, int n, const int *oldpos,
                           const int *newpos)
{
    if (n <= 0 || !line || line->size == 0)
        return nullptr;
    int widest = 0;
    for (int k = 0; k < n; ++k)
        widest = std::max(widest, newpos[k] - oldpos[k]);
    if (line->size + widest > MAX_LINE - 2)
        return nullptr;

    Measure how{.utf8 = text->T.output_utf8, .soft_newline = false};
    std::string out;
    out.reserve(line->size + widest + n);
    Shifts shifts;
    std::string_view data = line->text();
    size_t i = 0;
    int cumulative = 0;
    std::vector<int> shift_after(n);
    for (int k = 0; k < n; ++k) {
        size_t point = std::max(i, byteOfColumn(data, oldpos[k], how));
        // Emphasis markers just before the point belong with the text after it.
        while (point > i && isEmphasisOrHyphen(byteOf(data[point - 1])))
            --point;
        out.append(data.substr(i, point - i));
        i = point;
        int change = 0;
        for (int at = oldpos[k] + cumulative; at < newpos[k]; ++at, ++change)
            out.push_back(' ');
        for (int at = oldpos[k] + cumulative; at > newpos[k] && !out.empty() && out.back() == ' '; --at, --change)
            out.pop_back();
        cumulative += change;
        shift_after[k] = cumulative;
        if (change) {
            shifts.at.push_back(static_cast<int>(point));
            shifts.by.push_back(change);
        }
    }
    out.append(data.substr(i));

    HTLine *rebuilt;
    bool is_last = text->lines.back() == line;
    if (is_last) {
        HTLineBuffer &other = text->line_buffers[1 - text->current_buffer];
        rebuilt = other.reset();
        *rebuilt = *line;
        rebuilt->setStyles(other.styles);
        std::copy(line->styles(), line->styles() + line->numstyles, other.styles);
        text->current_buffer = 1 - text->current_buffer;
    } else {
        rebuilt = HText_newLine(text, *line, out.size() + 1);
    }
    std::memcpy(rebuilt->data, out.data(), out.size());
    rebuilt->data[out.size()] = '\0';
    rebuilt->size = static_cast<uint16_t>(out.size());

    // Anchors move with their text, and grow by what was inserted inside them.
    TextAnchor *a = *cursor ? *cursor : text->first_anchor;
    TextAnchor *first_here = nullptr;
    for (; a && a->line_num <= line_number; a = a->next) {
        if (a->line_num == line_number - 1 && a->extent > 0) {
            const HTLine *previous = text->lines[line_number - 1];
            int rest = a->extent - std::max(0, previous->size - a->column);
            if (rest > 0)
                a->extent = static_cast<int16_t>(a->extent + shifts.upTo(rest, false));
        } else if (a->line_num == line_number) {
            if (!first_here)
                first_here = a;
            int start_shift = shifts.upTo(a->column);
            int end_shift = shifts.upTo(a->column + a->extent, false);
            a->column = static_cast<int16_t>(a->column + start_shift);
            a->extent = static_cast<int16_t>(std::max(0, a->extent + end_shift - start_shift));
        }
    }
    *cursor = first_here ? first_here : a ? a : text->last_anchor;

    // Style changes move right with the text before them.
    for (int s = 0; s < rebuilt->numstyles; ++s) {
        StyleChange &change = rebuilt->styles()[s];
        int moved = 0;
        for (int k = 0; k < n; ++k)
            if (oldpos[k] <= change.column)
                moved = shift_after[k];
        change.column = static_cast<uint16_t>(std::max(0, change.column + moved));
    }
    return rebuilt;
}
