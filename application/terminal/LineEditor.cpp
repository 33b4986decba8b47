#include "application/terminal/LineEditor.h"

#include "application/terminal/EditKeyMaps.h"
#include "base/Trace.h"
#include "base/Translate.h"
#include "base/ZBStrings.h"
#include "charsets/CellWidth.h"
#include "charsets/Settings.h"
#include "charsets/UCAux.h"
#include "charsets/UCRegistry.h"
#include "library/host/Host.h"

#include <algorithm>
#include <cctype>

namespace {

/// What the line editor keeps from one edit to the next.
struct LineEditorState {
    /// The text last cut, which a yank puts back.
    std::string killBuffer;
};
LineEditorState state;

/// The field needs panning: arrows above a width of 4 and a margin of a quarter, at most 10 columns.
void setPanning(ZBEditLine &edit)
{
    if (edit.size <= edit.width)
        return;
    edit.arrows = edit.width > 4;
    edit.margin = edit.width <= 43 ? edit.width / 4 : 10;
}

bool limited(const ZBEditLine &edit) { return edit.maxlen > 0; }

void showLimit(bool show)
{
    if (!show)
        return;
    ZBShowStatus(_("Maximum length reached!  Delete text or move off field."), ZBStatusKind::Always);
}

ZBCharMode mode() { return ZBDisplayCharMode(); }

/// Where the character before `offset` begins.
int previousChar(const ZBEditLine &edit, int offset)
{
    std::string_view text = edit.buffer;
    int count = ZBCharCount(text, offset, mode());
    return static_cast<int>(ZBCharOffset(text, count - 1, mode()));
}

/// Where the character at `offset` ends.
int nextChar(const ZBEditLine &edit, int offset)
{
    std::string_view text = edit.buffer;
    int count = ZBCharCount(text, offset, mode());
    return static_cast<int>(ZBCharOffset(text, count + 1, mode()));
}

bool isWordByte(char c) { return byteOf(c) >= 0x80 || std::isalnum(byteOf(c)); }

int wordForward(const ZBEditLine &edit)
{
    int at = edit.cursor;
    while (at < edit.length() && isWordByte(edit.buffer[at]))
        ++at;
    while (at < edit.length() && !isWordByte(edit.buffer[at]))
        ++at;
    return at;
}

int wordBackward(const ZBEditLine &edit)
{
    int at = edit.cursor;
    while (at > 0 && !isWordByte(edit.buffer[at - 1]))
        --at;
    while (at > 0 && isWordByte(edit.buffer[at - 1]))
        --at;
    return at;
}

int markOffset(int mark) { return mark >= 0 ? mark : ~mark; }

/// Removes the bytes from..to; the mark becomes inactive and moves with the text.
void removeRange(ZBEditLine &edit, int from, int to)
{
    if (to <= from)
        return;
    edit.buffer.erase(from, to - from);
    if (edit.mark != -1) {
        int mark = markOffset(edit.mark);
        if (mark >= to)
            mark -= to - from;
        else if (mark > from)
            mark = from;
        edit.mark = ~mark;
    }
    edit.cursor = from;
}

/// The bytes of the character that starts at `at`.
size_t charLength(std::string_view bytes, size_t at)
{
    ZBCharMode how = mode();
    unsigned char byte = byteOf(bytes[at]);
    size_t length = 1;
    if (how.utf8 && byte >= 0xC0)
        length += static_cast<size_t>(ZBUtf8SeqExtra(bytes.substr(at)));
    else if (how.cjk && byte >= 0x80 && !(how.shift_jis && byte >= 0xA1 && byte <= 0xDF))
        length = 2;
    return std::min(length, bytes.size() - at);
}

/// The number of bytes of `bytes` that fit in `room`, whole characters only.
size_t wholeCharsIn(std::string_view bytes, size_t room)
{
    if (room >= bytes.size())
        return bytes.size();
    size_t at = 0;
    while (at < bytes.size()) {
        size_t length = charLength(bytes, at);
        if (at + length > room)
            break;
        at += length;
    }
    return at;
}

/// A continuation byte that no longer fits leaves no lone lead byte behind it.
void dropIncompleteCharacter(ZBEditLine &edit, std::string_view bytes)
{
    if (!mode().utf8 || bytes.empty() || !isUtf8Continuation(bytes[0]))
        return;
    int start = edit.cursor;
    while (start > 0 && isUtf8Continuation(edit.buffer[start - 1]))
        --start;
    if (start == 0)
        return;
    --start;
    if (byteOf(edit.buffer[start]) >= 0xC0)
        removeRange(edit, start, edit.cursor);
}

using Action = int (*)(ZBEditLine &, int key, bool show_limit);

int insertChar(ZBEditLine &edit, int key, bool show_limit)
{
    char byte = static_cast<char>(key & 0xff);
    ZBEditInsert(edit, std::string_view(&byte, 1), show_limit);
    return 0;
}

bool aixShown() { return ZBCJKKind() != NOCJK || UCLowestShown(setting::character_set) <= 151; }

int insertAix(ZBEditLine &edit, int key, bool show_limit)
{
    return aixShown() ? insertChar(edit, key, show_limit) : key;
}

int insertC1(ZBEditLine &edit, int key, bool show_limit)
{
    int c = (key & 0xff) + 64;
    if (c < UCLowestShown(setting::character_set))
        c = key & 0xff;
    if (limited(edit) && edit.length() >= edit.maxlen) {
        showLimit(show_limit);
        return c;
    }
    char byte = static_cast<char>(c);
    ZBEditInsert(edit, std::string_view(&byte, 1), show_limit);
    return 0;
}

int deletePrevious(ZBEditLine &edit, int, bool)
{
    if (edit.length() > 0 && edit.cursor > 0)
        removeRange(edit, previousChar(edit, edit.cursor), edit.cursor);
    return 0;
}

int deleteNext(ZBEditLine &edit, int key, bool show)
{
    if (edit.cursor < edit.length())
        edit.cursor = nextChar(edit, edit.cursor);
    return deletePrevious(edit, key, show);
}

int deleteNextWord(ZBEditLine &edit, int, bool)
{
    removeRange(edit, edit.cursor, wordForward(edit));
    return 0;
}

int deletePreviousWord(ZBEditLine &edit, int, bool)
{
    removeRange(edit, wordBackward(edit), edit.cursor);
    return 0;
}

int deleteToStart(ZBEditLine &edit, int, bool)
{
    removeRange(edit, 0, edit.cursor);
    return 0;
}

int deleteToEnd(ZBEditLine &edit, int, bool)
{
    int cursor = edit.cursor;
    removeRange(edit, edit.cursor, edit.length());
    edit.cursor = cursor;
    return 0;
}

int erase(ZBEditLine &edit, int, bool)
{
    edit.buffer.clear();
    edit.mark = -1;
    edit.cursor = 0;
    return 0;
}

int toStart(ZBEditLine &edit, int, bool)
{
    edit.cursor = 0;
    return 0;
}

int toEnd(ZBEditLine &edit, int, bool)
{
    edit.cursor = edit.length();
    return 0;
}

int forward(ZBEditLine &edit, int, bool)
{
    if (edit.cursor < edit.length())
        edit.cursor = nextChar(edit, edit.cursor);
    return 0;
}

int forwardOrLink(ZBEditLine &edit, int key, bool show)
{
    return edit.cursor < edit.length() ? forward(edit, key, show) : -key;
}

int backward(ZBEditLine &edit, int, bool)
{
    if (edit.cursor > 0)
        edit.cursor = previousChar(edit, edit.cursor);
    return 0;
}

int backwardOrLink(ZBEditLine &edit, int key, bool show) { return edit.cursor > 0 ? backward(edit, key, show) : -key; }

int wordRight(ZBEditLine &edit, int, bool)
{
    edit.cursor = wordForward(edit);
    return 0;
}

int wordLeft(ZBEditLine &edit, int, bool)
{
    edit.cursor = wordBackward(edit);
    return 0;
}

int lower(ZBEditLine &edit, int, bool)
{
    ZBLowerCase(edit.buffer, mode());
    return 0;
}

int upper(ZBEditLine &edit, int, bool)
{
    ZBUpperCase(edit.buffer, mode());
    return 0;
}

int transpose(ZBEditLine &edit, int key, bool)
{
    ZBCharMode how = mode();
    if (how.utf8 || how.cjk)
        return 0;
    if (edit.length() < 2 || edit.cursor == 0)
        return key;
    if (edit.cursor == edit.length())
        --edit.cursor;
    std::swap(edit.buffer[edit.cursor - 1], edit.buffer[edit.cursor]);
    if (edit.mark != -1) {
        int mark = markOffset(edit.mark);
        edit.mark = (mark == edit.cursor || mark == edit.cursor + 1) ? ~(edit.cursor - 1) : ~mark;
    }
    ++edit.cursor;
    return 0;
}

int setMark(ZBEditLine &edit, int, bool)
{
    edit.mark = edit.cursor;
    return 0;
}

int exchangeMark(ZBEditLine &edit, int, bool)
{
    int mark = edit.mark == -1 ? 0 : markOffset(edit.mark);
    edit.mark = mark;
    if (mark != edit.cursor)
        std::swap(edit.mark, edit.cursor);
    return 0;
}

int killRegion(ZBEditLine &edit, int, bool)
{
    int mark = edit.mark == -1 ? 0 : markOffset(edit.mark);
    mark = std::min(mark, edit.length());
    if (mark == edit.cursor) {
        edit.mark = mark;
        state.killBuffer.clear();
        return 0;
    }
    int from = std::min(mark, edit.cursor);
    int to = std::max(mark, edit.cursor);
    state.killBuffer = edit.buffer.substr(from, to - from);
    edit.mark = -1;
    removeRange(edit, from, to);
    edit.mark = ~from;
    return 0;
}

int yank(ZBEditLine &edit, int, bool show_limit)
{
    int start = edit.cursor;
    if (!state.killBuffer.empty())
        ZBEditInsert(edit, state.killBuffer, show_limit);
    edit.mark = ~start;
    return 0;
}

struct ActionRow {
    int action;
    Action perform;
    /// The action leaves the field as it was drawn.
    bool quiet = false;
};

constexpr ActionRow performed[] = {
    {ZBE_CHAR, insertChar},
    {ZBE_AIX, insertAix},
    {ZBE_C1CHAR, insertC1},
    {ZBE_DELN, deleteNext},
    {ZBE_DELP, deletePrevious},
    {ZBE_DELNW, deleteNextWord},
    {ZBE_DELPW, deletePreviousWord},
    {ZBE_DELBL, deleteToStart},
    {ZBE_DELEL, deleteToEnd},
    {ZBE_ERASE, erase},
    {ZBE_BOL, toStart},
    {ZBE_EOL, toEnd},
    {ZBE_FORW, forward},
    {ZBE_FORW_RL, forwardOrLink},
    {ZBE_BACK, backward},
    {ZBE_BACK_LL, backwardOrLink},
    {ZBE_FORWW, wordRight},
    {ZBE_BACKW, wordLeft},
    {ZBE_LOWER, lower},
    {ZBE_UPPER, upper},
    {ZBE_TPOS, transpose},
    {ZBE_SETMARK, setMark, true},
    {ZBE_XPMARK, exchangeMark},
    {ZBE_KILLREG, killRegion},
    {ZBE_YANK, yank},
};

} // namespace

void ZBSetupEdit(ZBEditLine &edit, std::string_view text, int maxlen, int width, bool hidden)
{
    edit = ZBEditLine{};
    edit.hidden = hidden;
    edit.maxlen = maxlen > 0 ? maxlen : 0;
    edit.width = width;
    edit.size = edit.maxlen > 0 ? edit.maxlen : static_cast<int>(text.size()) + 1;
    edit.buffer.assign(text.substr(0, wholeCharsIn(text, static_cast<size_t>(edit.size))));
    edit.cursor = edit.length();
    setPanning(edit);
    ZB_TRACE("ZBSetupEdit buffer %lu, display %d:%s\n", static_cast<unsigned long>(edit.size), width,
             hidden ? std::string("********") : edit.buffer);
}

void ZBFinishEdit(ZBEditLine &edit)
{
    ZB_TRACE("ZBFinishEdit:%s\n", edit.hidden ? std::string("********") : edit.buffer);
    edit.buffer.clear();
    edit.buffer.shrink_to_fit();
    edit.columnMap.clear();
}

void ExtendEditor(ZBEditLine &edit, int length)
{
    if (edit.size > length + 1)
        return;
    if (limited(edit) && length + 1 >= edit.maxlen)
        return;
    ZB_TRACE("ExtendEditor from %lu to %lu\n", static_cast<unsigned long>(edit.size),
             static_cast<unsigned long>(length + 1));
    edit.size = length + 1;
    setPanning(edit);
}

bool ZBEditInsert(ZBEditLine &edit, std::string_view bytes, bool show_limit)
{
    size_t fit = bytes.size();
    if (limited(edit)) {
        size_t room = edit.length() >= edit.maxlen ? 0 : static_cast<size_t>(edit.maxlen - edit.length());
        fit = wholeCharsIn(bytes, room);
        if (fit < bytes.size())
            showLimit(show_limit);
        if (fit == 0) {
            dropIncompleteCharacter(edit, bytes);
            return false;
        }
    } else {
        ExtendEditor(edit, edit.length() + static_cast<int>(bytes.size()));
    }
    if (fit == 0)
        return false;
    edit.buffer.insert(static_cast<size_t>(edit.cursor), bytes.substr(0, fit));
    if (edit.mark != -1) {
        int mark = markOffset(edit.mark);
        if (mark > edit.cursor)
            mark += static_cast<int>(fit);
        edit.mark = ~mark;
    }
    edit.cursor += static_cast<int>(fit);
    edit.dirty = true;
    return true;
}

int ZBDoEditAction(ZBEditLine &edit, ZBKey key, int action, bool show_limit)
{
    if (edit.size <= 0)
        return 0;
    for (const ActionRow &row : performed) {
        if (row.action != action)
            continue;
        std::string before = row.quiet ? std::string() : edit.buffer;
        int cursor = edit.cursor;
        int result = row.perform(edit, key.value(), show_limit);
        if (!row.quiet && (cursor != edit.cursor || before != edit.buffer))
            edit.dirty = true;
        if (edit.length() + 1 > edit.size && !limited(edit))
            edit.size = edit.length() + 1;
        return result;
    }
    return key.value();
}

void ZBEditSetText(ZBEditLine &edit, std::string_view text)
{
    erase(edit, 0, false);
    for (char c : text)
        if ((ZBEditKeyAction(ZBKey(byteOf(c))) & ~ZBE_REPEAT) == ZBE_CHAR)
            ZBEditInsert(edit, std::string_view(&c, 1), false);
    edit.dirty = true;
}

std::string &ZBEditKillBuffer() { return state.killBuffer; }

ZBEditLayout ZBEditLayoutOf(const ZBEditLine &edit)
{
    ZBCharMode how = mode();
    CellText cells{.utf8 = how.utf8};
    std::string_view text = edit.buffer;
    int cursor = std::clamp(edit.cursor, 0, edit.length());
    int pan = std::clamp(edit.pan, 0, edit.length());
    int whole = static_cast<int>(ZBTextWidth(text, cells));
    int beforeCursor = static_cast<int>(ZBTextWidth(text.substr(0, cursor), cells));
    int beforePan = static_cast<int>(ZBTextWidth(text.substr(0, pan), cells));
    int first = beforePan;
    if (whole >= beforePan + edit.width && beforeCursor >= beforePan + edit.width - edit.margin)
        first = beforeCursor + edit.margin - edit.width;
    if (beforeCursor < beforePan + edit.margin)
        first = std::max(0, beforeCursor - edit.margin);
    if (first != beforePan)
        pan = static_cast<int>(ZBTextPrefixForWidth(text, static_cast<size_t>(std::max(first, 0)), cells).bytes);
    ZBEditLayout layout{.pan = pan, .leftArrow = edit.arrows && pan != 0, .shownBytes = 0, .rightArrow = false};
    int columns = edit.width - (layout.leftArrow ? 1 : 0);
    std::string_view shown = text.substr(pan);
    if (static_cast<int>(ZBTextWidth(shown, cells)) > columns) {
        layout.shownBytes =
            static_cast<int>(ZBTextPrefixForWidth(shown, static_cast<size_t>(std::max(columns - 1, 0)), cells).bytes);
        layout.rightArrow = edit.arrows && layout.shownBytes > 0;
    } else {
        layout.shownBytes = static_cast<int>(shown.size());
    }
    return layout;
}
