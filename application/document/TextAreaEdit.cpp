// Changing a text area after the document was built: in the external editor, by added lines and by an inserted
// file. New lines are copies of the line they follow with a cloned anchor and field; what follows moves down.
#include "application/document/GridText.h"
#include "application/document/Host.h"
#include "application/document/LineText.h"
#include "application/document/Settings.h"
#include "application/system/Host.h"
#include "application/system/Settings.h"
#include "application/terminal/Curses.h"
#include "application/terminal/Messages.h"
#include "base/File.h"
#include "base/HTString.h"
#include "base/Trace.h"
#include "base/Translate.h"
#include "base/ZBStrings.h"
#include "library/Settings.h"
#include "library/host/Host.h"
#include "library/host/TempFiles.h"
#include "library/protocols/file/Settings.h"

#include <algorithm>
#include <cstring>
#include <sys/stat.h>

namespace {

// Each editing entry point asks this before it changes a value. It reads the field straight away,
// so callers first rule out a null field or an empty area.
bool locked(const FormField *field) { return field->disabled || field->readonly; }

/// The anchors of the field's text area, in order.
std::vector<TextAnchor *> textAreaOf(HText *text, const FormField *field)
{
    // Each line of a text area is a field with an anchor of its own, and a shared `textarea_id`
    // ties them together. The result stays empty for a null argument or for any other type of
    // field, so callers need only test for emptiness.
    std::vector<TextAnchor *> lines;
    if (!text || !field || field->type != F_TEXTAREA_TYPE)
        return lines;
    // The area is one run in the anchor list. An anchor without a field inside the run is passed
    // over, while the first anchor with a foreign field ends the search.
    for (TextAnchor *a = text->first_anchor; a; a = a->next) {
        const FormField *f = a->field();
        bool member = f && f->type == F_TEXTAREA_TYPE && f->textarea_id == field->textarea_id;
        if (member)
            lines.push_back(a);
        else if (!lines.empty() && f)
            break;
    }
    return lines;
}

/// Rewrites the first "[old]" at or after byte `from` of line `number` as "[new]"; the change in length.
int increment_tagged_htline(HText *text, int number, int old_number, int new_number, size_t from)
{
    // The change is made on a string copy and written back only once its length is known to be
    // acceptable.
    HTLine *line = text->lines[number];
    std::string data(line->text());
    std::string old_label = HTSprintf("[%d]", old_number);
    size_t at = data.find(old_label, from);
    if (at == std::string::npos)
        return 0;
    std::string new_label = HTSprintf("[%d]", new_number);
    data.replace(at, old_label.size(), new_label);
    // A result this long is dropped before anything is written: the line keeps its old label and
    // the reported change is 0.
    if (data.size() >= 2 * MAX_LINE - 2)
        return 0;
    // "[9]" to "[10]" gives 1 and needs a larger line; "[10]" to "[12]" gives 0 and is overwritten
    // in place.
    int delta = static_cast<int>(new_label.size()) - static_cast<int>(old_label.size());
    if (delta > 0) {
        // The line grows: a new one takes its place.
        HTLine *grown = HText_newLine(text, *line, data.size() + 1);
        text->lines.set(number, grown);
        // These two point straight at a line, so they would go on showing the old text once the
        // table holds the new one.
        if (text->top_line == line)
            text->top_line = grown;
        if (text->next_line == line)
            text->next_line = grown;
        line = grown;
    }
    // HText_newLine copies the offset and the styles but no text, so a grown line gets its whole
    // text here, not just the new label.
    std::memcpy(line->data, data.data(), data.size());
    line->data[data.size()] = '\0';
    line->size = static_cast<uint16_t>(data.size());
    // Later anchors of the line move with the text.
    int column = static_cast<int>(at) + line->offset;
    // Anchors are not indexed by line, hence the walk over the whole list. The comparison is
    // strict: with a label at byte 0 and an indent of 3, an anchor at column 3 stays, while one at
    // column 8 moves to 9 when "[9]" becomes "[10]".
    for (TextAnchor *a = text->first_anchor; a && delta != 0; a = a->next)
        if (a->line_num == number && a->column > column)
            a->column = static_cast<int16_t>(a->column + delta);
    return delta;
}

/// Gives `to` the visible text pieces of `from`.
void HText_copyHightext(TextAnchor *to, const TextAnchor *from)
{
    to->hightext = from->hightext;
    to->hightext_count = from->hightext_count;
}

/// A new line after the anchor's line holding a copy of it, with a clone of the anchor and its field.
TextAnchor *insert_new_textarea_anchor(HText *text, TextAnchor *after)
{
    int number = after->line_num;
    HTLine *old_line = text->lines[number];
    HTLine *line = HText_newLine(text, *old_line, MAX_LINE + 20);
    std::memcpy(line->data, old_line->data, old_line->size);
    line->data[old_line->size] = '\0';
    // The table moves the later lines down at once, but the anchors on them keep their old
    // `line_num`. HText_shiftAfterTextarea corrects those in one pass after all lines are in.
    text->lines.insert(number + 1, line);
    ++text->Lines;

    // The anchor keeps this address, so the store must not move its elements when it grows.
    FormField *field = &text->field_store.emplace_back();
    const FormField *from = after->field();
    field->name = from->name;
    field->number = from->number;
    field->type = from->type;
    field->size = from->size;
    field->maxlength = from->maxlength;
    field->no_cache = from->no_cache;
    field->disabled = from->disabled;
    field->readonly = from->readonly;
    field->name_cs = from->name_cs;
    // The shared id is what makes textAreaOf count the new line as part of the area.
    field->textarea_id = from->textarea_id;
    field->accept_cp = from->accept_cp;
    // The clone takes the settings of the field but not its text; HText_setTextAreaLines may fill
    // it afterwards.
    HTSACopy(field->value, "");
    HTSACopy(field->orig_value, "");
    field->value_cs = setting::character_set;

    TextAnchor *a = &text->anchor_store.emplace_back();
    a->sgml_offset = after->sgml_offset;
    a->column = after->column;
    a->extent = after->extent;
    a->link_type = after->link_type;
    a->show_anchor = after->show_anchor;
    a->inUnderline = after->inUnderline;
    a->line_num = number + 1;
    a->setField(field);
    HText_copyHightext(a, after);
    // The list order is the order of the lines on the page, and textAreaOf relies on it, so the
    // clone goes directly behind its model.
    a->next = after->next;
    after->next = a;
    if (text->last_anchor == after)
        text->last_anchor = a;
    // The copied line still shows the label of its model: after anchor 4 the copy reads "[4]" and
    // is raised to "[5]". Until HText_shiftAfterTextarea has run, the next numbered anchor may
    // also be 5.
    if (fieldsNumbered() && after->number > 0) {
        a->number = after->number + 1;
        a->display_number = a->number;
        increment_tagged_htline(text, number + 1, after->number, a->number, 0);
    }
    return a;
}

/// Moves everything after `last` (the last line of a grown text area) down by `n` lines and renumbers it.
void HText_shiftAfterTextarea(HText *text, TextAnchor *last, int n)
{
    ZB_TRACE("GridText: adjusting struct's to add %d new line(s)\n", n);
    // This must follow growArea, with the same `n`: the lines are already in the table, and only
    // the anchors behind the area and their labels lag behind.
    bool numbered = fieldsNumbered();
    std::vector<TextAnchor *> renumbered;
    for (TextAnchor *a = last->next; a; a = a->next) {
        // The new line number has to be in place before the labels are changed, since
        // increment_tagged_htline looks the line up by it.
        a->line_num += n;
        if (numbered && a->number > 0)
            renumbered.push_back(a);
    }
    // Labels are found from the anchors, so no other text in "[n]" form is touched. The highest number goes first:
    // a label already raised to "[k+n]" is then never taken for the label of a later anchor k+n on its line.
    for (auto it = renumbered.rbegin(); it != renumbered.rend(); ++it) {
        // With `n` 2 and the labels "[5]" and "[7]" on one line, 7 becomes 9 first and then 5
        // becomes 7. The other way round, the search for "[7]" would find the label just raised
        // from 5.
        TextAnchor *a = *it;
        increment_tagged_htline(text, a->line_num, a->number, a->number + n, 0);
        a->number += n;
        a->display_number = a->number;
    }
    if (numbered) {
        // Cloning the anchors did not raise this count, so it is made up for here.
        text->last_anchor_number += n;
        // The index is built anew from the whole list, because the clones were never entered and
        // the later anchors have changed their numbers.
        text->anchor_by_number.clear();
        for (TextAnchor *a = text->first_anchor; a; a = a->next)
            if (a->number > 0)
                text->anchor_by_number.add(a->number, a);
    }
    // The page's screen links no longer match: the display builds them again.
    text->stale = true;
    ZB_TRACE("GridText: TextAnchor and HTLine struct's adjusted\n");
}

/// Adds `n` empty lines after the last line of the area.
TextAnchor *growArea(HText *text, std::vector<TextAnchor *> &area, int n)
{
    // The area must not be empty. Each clone is made from the one before it, so both the line
    // order and the numbers run on from the old last line.
    TextAnchor *last = area.back();
    for (int i = 0; i < n; ++i) {
        last = insert_new_textarea_anchor(text, last);
        area.push_back(last);
    }
    return last;
}

// A line break at the very end yields one more, empty line: "a\nb\n" gives "a", "b" and "". Empty
// content gives a single empty line, so callers cut the final break or test for emptiness first.
std::vector<std::string> splitLines(std::string_view content)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start <= content.size()) {
        size_t end = content.find('\n', start);
        if (end == std::string_view::npos) {
            lines.emplace_back(content.substr(start));
            break;
        }
        lines.emplace_back(content.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// The bytes and the charset they are in are always set together, so that the value can be read
// correctly later.
void setValue(FormField *field, std::string_view value, int cs)
{
    HTSACopy(field->value, value);
    field->value_cs = cs;
}

/// Writes `text` to a new temporary file; its path, or none.
std::optional<std::string> dumpToTemp(std::string_view content)
{
    std::string path;
    std::FILE *file = ZBOpenTemp(path, "", "w");
    if (!file)
        return std::nullopt;
    // A failed write is not noticed here; it shows up in the stream's error flag or in the flush
    // below, which also makes the text visible to an editor that opens the path.
    writeBytes(file, content);
    // The registry owns the stream and closes it once: a stream closed here would be closed again at the removal.
    bool written = std::fflush(file) == 0 && !std::ferror(file);
    ZBCloseTempFP(file);
    if (!written) {
        // A partly written file is removed, so the editor never gets a shortened text to work on.
        ZBRemoveTemp(path);
        return std::nullopt;
    }
    return path;
}

} // namespace

std::optional<std::string> HText_readEditedFile(std::string_view path)
{
    struct stat st {};
    std::string name(path);
    // The editor may have deleted the file or left something else at the path. The caller then
    // gets no content and leaves the field alone, which differs from an empty file, which clears
    // it.
    if (stat(name.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    std::optional<std::string> content = readWholeFile(name);
    if (!content)
        return std::nullopt;
    // Only the end of the whole text is trimmed, not each line. "a  \n\n" becomes "a" when input
    // fields are trimmed and "a  " otherwise, so blank lines at the end are lost in both cases.
    auto trailing = [](char c) { return setting::trim_input_fields ? isAsciiSpace(c) : c == '\r' || c == '\n'; };
    while (!content->empty() && trailing(content->back()))
        content->pop_back();
    return content;
}

// The result is the number of lines added to the page, and 0 also when the field is locked or has
// no area. An area grows here but never shrinks.
int HText_setTextAreaLines(HText *text, FormField *field, const std::vector<std::string> &content)
{
    std::vector<TextAnchor *> area = textAreaOf(text, field);
    if (area.empty() || locked(field))
        return 0;
    // Five lines for an area of three add two. The sizes are made signed first, because an
    // unsigned difference would wrap round when the content is the shorter one.
    int added = std::max(0, static_cast<int>(content.size()) - static_cast<int>(area.size()));
    if (added > 0)
        growArea(text, area, added);
    // Lines of the area beyond the content are blanked, so no old text is left below a shorter new
    // one.
    for (size_t i = 0; i < area.size(); ++i)
        setValue(area[i]->field(), i < content.size() ? std::string_view(content[i]) : std::string_view(),
                 setting::character_set);
    // growArea appended the clones to `area`, so its last element is now the last new line, behind
    // which the shift has to begin.
    if (added > 0)
        HText_shiftAfterTextarea(text, area.back(), added);
    ZB_TRACE("GridText: edited text inserted into zorbel struct's\n");
    return added;
}

// True only where wrapping could help: with a width of 10, "hello world" has a blank before the
// edge and counts, while a single word of 12 letters does not. Widths outside 5 to 1023 are never
// wrapped.
bool HText_textAreaNeedsWrap(const std::vector<std::string> &lines, int width)
{
    if (width < 5 || width > 1023)
        return false;
    for (const std::string &line : lines)
        if (static_cast<int>(line.size()) > width && line.find(' ') < static_cast<size_t>(width))
            return true;
    return false;
}

std::vector<std::string> HText_wrapTextAreaLines(std::vector<std::string> lines, int width)
{
    // The size is read again on each pass, so a remainder moved to the next line is itself
    // examined. With a width of 10, "hello brave world" becomes "hello", "brave" and "world".
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string &line = lines[i];
        if (static_cast<int>(line.size()) <= width)
            continue;
        // The search starts at index `width` itself: a blank there leaves exactly `width`
        // characters in front of it.
        size_t blank = line.rfind(' ', width);
        // A blank in the first quarter would leave a very short line, so with a width of 40 a
        // break before index 10 is refused and the line stays long.
        if (blank == std::string::npos || static_cast<int>(blank) < width / 4)
            continue;
        // The remainder is copied and the line cut before the insertion below, which may move the
        // strings and leave `line` dangling.
        std::string rest = line.substr(blank + 1);
        line.resize(blank);
        // The remainder flows into the following text. An empty next line marks a paragraph's end
        // and is kept by giving the remainder a line of its own.
        if (i + 1 < lines.size() && !lines[i + 1].empty())
            lines[i + 1] = rest + " " + lines[i + 1];
        else
            lines.insert(lines.begin() + static_cast<long>(i) + 1, rest);
    }
    return lines;
}

// Returns how far the cursor line `link_line` is from the first empty line behind the last filled
// one, or 0 when there is no such line or nothing was edited.
int HText_EditTextArea(FormField *field, int link_line)
{
    ZB_TRACE("GridText: entered HText_EditTextArea()\n");
    HText *text = ZBCurrentText();
    std::vector<TextAnchor *> area = textAreaOf(text, field);
    if (area.empty() || locked(field))
        return 0;
    std::string content;
    for (TextAnchor *a : area) {
        content += a->field()->value.view();
        content += '\n';
    }
    std::optional<std::string> path = dumpToTemp(content);
    if (!path)
        return 0;
    ZB_TRACE("GridText: TEXTAREA name=|%s| dumped to tempfile\n", field->name);
    ZB_TRACE("GridText: invoking editor (%s) on tempfile\n", setting::editor);
    int first_line = area.front()->line_num;
    std::string line_arg;
    if (link_line > first_line && editor_is_positionable())
        line_arg = std::to_string(link_line - first_line + 1);
    ExtEditForm(*path, line_arg, nullptr);
    ZB_TRACE("GridText: returned from editor (%s)\n", setting::editor);
    std::optional<std::string> edited = HText_readEditedFile(*path);
    ZBRemoveTemp(*path);
    if (!edited)
        return 0; // the field keeps its text
    // An emptied file gives no lines at all, and HText_setTextAreaLines then blanks the whole
    // area.
    std::vector<std::string> lines = edited->empty() ? std::vector<std::string>() : splitLines(*edited);
    if (HText_textAreaNeedsWrap(lines, field->size)) {
        ZBEnsureCurses("ask for confirmation:");
        ZBEraseScreen();
        if (ZBConfirmWithDefault(_("Wrap lines to fit displayed area?"), ZBDefaultAnswer::No) == ZBAnswer::Yes)
            lines = HText_wrapTextAreaLines(std::move(lines), field->size);
    }
    HText_setTextAreaLines(text, field, lines);
    ZB_TRACE("GridText: exiting HText_EditTextArea()\n");
    // HText_setTextAreaLines may have added lines that the earlier list does not hold, so the area
    // is collected again.
    area = textAreaOf(text, field);
    int last_filled = -1;
    for (size_t i = 0; i < area.size(); ++i)
        if (!area[i]->field()->value.empty())
            last_filled = static_cast<int>(i);
    if (last_filled + 1 >= static_cast<int>(area.size()))
        return 0;
    return area[last_filled + 1]->line_num - link_line;
}

void HText_EditTextField(FormField *field)
{
    ZB_TRACE("GridText: entered HText_EditTextField()\n");
    if (!field || locked(field))
        return;
    std::optional<std::string> path = dumpToTemp(std::string(field->value.view()) + "\n");
    if (!path)
        return;
    ZB_TRACE("GridText: text field |%s| dumped to tempfile\n",
             field->type == F_PASSWORD_TYPE ? std::string_view("********") : field->value.view());
    ExtEditForm(*path, "", nullptr);
    std::optional<std::string> edited = readWholeFile(*path);
    ZBRemoveTemp(*path);
    // A plain field holds one line, so everything from the first CR or LF on is dropped. If the
    // file cannot be read, the old value stays.
    if (edited) {
        std::string_view first = *edited;
        setValue(field, first.substr(0, first.find_first_of("\r\n")), setting::character_set);
    }
    ZB_TRACE("GridText: exiting HText_EditTextField()\n");
}

int HText_ExpandTextarea(FormField *field, int n)
{
    ZB_TRACE("GridText: entered HText_ExpandTextarea()\n");
    HText *text = ZBCurrentText();
    std::vector<TextAnchor *> area = textAreaOf(text, field);
    if (n <= 0 || area.empty() || locked(field))
        return 0;
    // The new lines go behind the last line of the area, whichever of its lines `field` is, and
    // stay empty.
    TextAnchor *last = growArea(text, area, n);
    HText_shiftAfterTextarea(text, last, n);
    ZB_TRACE("GridText: %d blank line(s) added to TEXTAREA name=|%s|\n", n, field->name);
    ZB_TRACE("GridText: exiting HText_ExpandTextarea()\n");
    return n;
}

int HText_InsertFile(FormField *field)
{
    ZB_TRACE("GridText: entered HText_InsertFile()\n");
    HText *text = ZBCurrentText();
    if (!text || !field || locked(field))
        return 0;
    std::optional<std::string> name = ZBPromptInsertFile();
    if (!name) {
        ZBShowInfo(_("File insert cancelled!!!"));
        ZB_TRACE("GridText: file insert cancelled - no filename provided\n");
        return 0;
    }
    std::string_view last_part = *name;
    // Without a slash, `rfind` gives `npos`, and adding 1 wraps to 0, which takes the whole name.
    // "notes/.x" is judged by ".x".
    last_part = last_part.substr(last_part.rfind('/') + 1);
    if (ZBDotFilesHidden() && last_part.starts_with('.')) {
        ZBShowInfo(_("File name may not begin with a dot."));
        return 0;
    }
    std::optional<std::string> content = readWholeFile(*name);
    if (!content) {
        ZBShowAlert(_("Can't open file for reading."));
        return 0;
    }
    if (content->empty()) {
        ZBShowInfo(_("Nothing to insert - file is 0-length."));
        ZB_TRACE("GridText: file insert aborted - file=|%s|- was 0-length\n", *name);
        return 0;
    }
    // Just one final line break goes, since splitLines would turn it into an extra empty line.
    // Further blank lines at the end of the file are kept.
    if (content->back() == '\n')
        content->pop_back();
    std::vector<std::string> lines = splitLines(*content);
    bool truncated = false;
    for (std::string &line : lines) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // The limit is in bytes and is tested after a CR has been removed, so a line of exactly
        // the permitted length from a CRLF file is not cut.
        if (line.size() > MAX_LINE - 1) {
            line.resize(MAX_LINE - 1);
            truncated = true;
        }
    }
    if (truncated)
        ZBShowAlert(_("Very long lines have been truncated!"));

    // The file goes in above the current line, whose text moves below the inserted lines.
    std::vector<TextAnchor *> area = textAreaOf(text, field);
    // A field stands for a single line, so its anchor tells which line of the area is the current
    // one. A field that is not a text area ends here too, as its area is empty.
    auto at = std::find_if(area.begin(), area.end(), [field](TextAnchor *a) { return a->field() == field; });
    if (at == area.end()) {
        ZB_TRACE("BUG: could not find anchor for TEXTAREA.\n");
        return 0;
    }
    size_t index = static_cast<size_t>(at - area.begin());
    std::vector<std::string> values;
    values.reserve(area.size() + lines.size());
    for (TextAnchor *a : area)
        values.emplace_back(a->field()->value.view());
    // Trailing empty lines of the area take the displaced text before new lines are added.
    size_t used = values.size();
    // The current line is kept even when empty. With "a", "b" and three empty lines, the cursor on
    // "b" and a file of "x" and "y", the values become "a", "x", "y", "b" and one empty line, and
    // the page does not grow.
    while (used > index + 1 && values[used - 1].empty())
        --used;
    values.resize(used);
    values.insert(values.begin() + static_cast<long>(index), lines.begin(), lines.end());
    while (values.size() < area.size())
        values.emplace_back();
    HText_setTextAreaLines(text, field, values);
    ZB_TRACE("GridText: file inserted into zorbel struct's\n");
    ZB_TRACE("GridText: exiting HText_InsertFile()\n");
    // This counts the lines of the file, which can be more than the page has grown by.
    return static_cast<int>(lines.size());
}
