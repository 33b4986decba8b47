// The HTML structured stream's text: the rules by which characters reach the text model or a collection buffer,
// taken one by one or in runs, and entities.
#include "application/html/HTMLHandler.h"

#include "application/document/GridText.h"
#include "application/html/HTMLSwitches.h"
#include "base/Ascii.h"
#include "charsets/UCRegistry.h"
#include "charsets/ZBCharUtils.h"
#include "library/markup/HTMLSourceMarks.h"
#include "library/markup/HTStyle.h"

#include <vector>

namespace {

bool isPreformatted(const HTStyle *style) { return style && style->style_number == ST_Preformatted; }
bool isLiteral(const HTStyle *style)
{
    return style && (style->style_number == ST_Example || style->style_number == ST_Listing);
}

/// Bytes that the character rules treat one by one; runs of all others go to the text model in one step.
bool isSpecial(unsigned char c) { return c <= ' '; }
/// Which blanks a run passes over as it stands: none, single ones between words (flowing text), or all (preformatted).
enum class RunBlanks { none, single, all };

/// Whether the eight bytes of `word` may all go with a run: no control byte, and blanks only as `blanks` lets them
/// (a single blank, not the last byte, so that what follows it is known).
bool wordPasses(uint64_t word, RunBlanks blanks)
{
    constexpr uint64_t ones = 0x0101010101010101ULL, lows = ones * 0x7F, highs = ones * 0x80;
    // Exact high bits, with no carry between bytes: bytes below the blank, and blanks.
    uint64_t control = ~(((word & lows) + ones * (0x80 - ' ')) | word) & highs;
    uint64_t x = word ^ (ones * ' ');
    uint64_t blank = ~(((x & lows) + lows) | x) & highs;
    switch (blanks) {
    case RunBlanks::none: return (control | blank) == 0;
    case RunBlanks::single: return control == 0 && (blank & (blank << 8)) == 0 && (blank >> 56) == 0;
    case RunBlanks::all: return control == 0;
    }
    return false;
}

/// The high bits of the bytes of `word` past printable ASCII: DEL and all above it.
uint64_t beyondAscii(uint64_t word)
{
    constexpr uint64_t ones = 0x0101010101010101ULL, lows = ones * 0x7F, highs = ones * 0x80;
    return (((word & lows) + ones) | word) & highs;
}

/// Where the bytes above the blank that start at `from` end, taken a word at a time (with the blanks that `blanks`
/// lets pass in a word). `beyond` gains a bit when one of them is past printable ASCII, so that the text model need
/// not look at them again.
size_t wordEnd(std::string_view s, size_t from, RunBlanks blanks, uint64_t &beyond)
{
    size_t i = from;
    for (; i + 8 <= s.size(); i += 8) {
        uint64_t word = wordAt(s.data() + i);
        if (!wordPasses(word, blanks))
            break;
        beyond |= beyondAscii(word);
    }
    for (; i < s.size() && !isSpecial(static_cast<unsigned char>(s[i])); ++i)
        beyond |= static_cast<unsigned char>(s[i]) >= 0x7F;
    return i;
}

/// Elements whose characters never reach the text as they come: they are collected, or dropped (a comment).
bool keepsOwnText(int element)
{
    switch (element) {
    case HTML_COMMENT:
    case HTML_MATH:
    case HTML_OBJECT:
    case HTML_OPTION:
    case HTML_SCRIPT:
    case HTML_STYLE:
    case HTML_TEXTAREA:
    case HTML_TITLE: return true;
    default: return false;
    }
}

/// Elements whose text is added as it stands, neither flowing nor preformatted.
bool isLiteralElement(int element)
{
    return element == HTML_LISTING || element == HTML_PLAINTEXT || element == HTML_XMP;
}

/// A blank, tab or line end: in flowing text after a word each comes to one blank.
bool isGap(char c) { return c == ' ' || c == '\t' || c == '\n'; }

/// Where the run that starts at `from` ends: its words, with the blanks of plain preformatted text, or in flowing text
/// with the gap between two words and, in plain text, the one after the last word. The places of the tabs and line
/// ends among those gaps, counted from `from`, are added to `gaps`; `beyond` gains a bit when a byte of the run is past
/// printable ASCII.
size_t runEnd(std::string_view s, size_t from, RunBlanks blanks, bool plain, std::vector<size_t> &gaps,
              uint64_t &beyond)
{
    size_t end = from + 1;
    while ((end = wordEnd(s, end, blanks, beyond)) < s.size()) {
        if (blanks == RunBlanks::all && s[end] == ' ') {
            ++end;
            continue;
        }
        if (blanks != RunBlanks::single || !isGap(s[end]))
            break;
        // In flowing text a gap after a word comes to one blank. Between two words it goes with them; at the end of
        // the run it is the run's last blank, and what follows it goes by the character rules.
        bool between = end + 1 < s.size() && !isSpecial(static_cast<unsigned char>(s[end + 1]));
        if (!between && !plain)
            break;
        if (s[end] != ' ')
            gaps.push_back(end - from);
        ++end;
        if (!between)
            break;
    }
    return end;
}
} // namespace

// --- Characters ---

/// Collection buffers: true when the character went to one.
bool HTMLHandler::collect(int top, int c)
{
    HTChunk *chunk = nullptr;
    switch (top) {
    case HTML_MATH: chunk = &math; break;
    case HTML_OBJECT: chunk = &obj.object; break;
    case HTML_OPTION:
    case HTML_SELECT: chunk = &form.option; break;
    case HTML_SCRIPT: chunk = &script; break;
    case HTML_STYLE: chunk = &style_block; break;
    case HTML_TEXTAREA: chunk = &form.textarea; break;
    case HTML_TITLE:
        if (c == 7)
            return true;
        title.push_back(c == '\t' || c == '\n' ? ' ' : static_cast<char>(c));
        return true;
    default: return false;
    }
    chunk->push_back(static_cast<char>(c));
    return true;
}

void HTMLHandler::put_character(char ch)
{
    int c = static_cast<unsigned char>(ch);
    int top = sp->tag_number;
    if (HTML_mapsOnly() && top != HTML_OBJECT)
        return;
    if (last_char == '\r' && c == '\n') {
        last_char = -1;
        return;
    }
    last_char = c;
    if (c == '\r')
        c = '\n';
    if (top == HTML_COMMENT)
        return;
    if (collect(top, c))
        return;
    if (form.inSELECT && top != HTML_A) {
        form.option.push_back(static_cast<char>(c));
        return;
    }
    const HTStyle *style = sp->style;
    bool elementTest = !form.inSELECT;
    if ((elementTest && top == HTML_PRE) || isPreformatted(style)) {
        putPreformatted(c);
    } else if ((elementTest && isLiteralElement(top)) || isLiteral(style)) {
        HText_addChar(text, static_cast<char>(c));
        block_just_opened = false;
        text_since_block = true;
        HText_rememberLastChar(text, c == '\t' || c == '\n' ? ' ' : static_cast<char>(c));
    } else {
        putNormal(c);
    }
}

void HTMLHandler::putPreformatted(int c)
{
    bool add = c != '\n' || (pre_started && !(block_just_opened && !text_since_block));
    pre_started = true;
    if (add) {
        applyPendingStyle();
        HText_addChar(text, static_cast<char>(c));
        block_just_opened = false;
        text_since_block = true;
    }
    HText_rememberLastChar(text, c == '\t' || c == '\n' ? ' ' : static_cast<char>(c));
}

void HTMLHandler::putNormal(int c)
{
    auto add = [this](char byte) {
        HText_addChar(text, byte);
        block_just_opened = false;
        text_since_block = true;
    };
    if (style_change) {
        if (c == ' ' || c == '\n')
            return;
        applyStyle();
        if (c == '\t') {
            if (HText_lastChar(text) != ' ')
                add(' ');
        } else {
            add(static_cast<char>(c));
            in_word = true;
        }
    } else if (c == '\n') {
        // A line end separates the words around it, whatever tags stood between them.
        if (HText_lastChar(text) != ' ' && (in_word || !HText_lastLineBlank(text, true)))
            add(' ');
        in_word = false;
    } else if (c == ' ' || c == '\t') {
        if (HText_lastChar(text) != ' ')
            add(' ');
    } else {
        add(static_cast<char>(c));
        in_word = true;
    }
    HText_rememberLastChar(text, c == '\t' || c == '\n' ? ' ' : static_cast<char>(c));
}

void HTMLHandler::put_string(std::string_view s)
{
    if (next.translate_string) {
        // The source view shows an attribute value or comment with its references expanded.
        next.translate_string = false;
        std::string copy(s);
        ZBUCTranslateWithEntities(copy, tag_charset < 0 ? UCZBhndl : tag_charset, setting::character_set, false, true,
                                  false, UCStringType::Text);
        put_block(copy);
        return;
    }
    put_block(s);
}

void HTMLHandler::put_block(std::string_view s)
{
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        int top = sp->tag_number;
        bool plain = !HTML_mapsOnly() && !form.inSELECT && !keepsOwnText(top);
        bool preformatted = top == HTML_PRE || isPreformatted(sp->style);
        bool normal = !(preformatted || isLiteralElement(top) || isLiteral(sp->style));
        // Blanks of preformatted text are added as they stand, so they go with the text around them.
        auto ordinary = [&](char byte) {
            return !isSpecial(static_cast<unsigned char>(byte)) || (plain && preformatted && byte == ' ');
        };
        if (plain && normal && top != HTML_SELECT && (c == ' ' || c == '\n') && blanksAddNothing()) {
            i = passBlanks(s, i);
            continue;
        }
        if ((!ordinary(static_cast<char>(c)) && !(plain && normal && leadsFlowingRun(s, i))) || last_char == '\r') {
            put_character(s[i++]);
            continue;
        }
        gap_ends.clear();
        if (c == '\t' || c == '\n')
            gap_ends.push_back(0);
        RunBlanks blanks = plain && preformatted ? RunBlanks::all : normal ? RunBlanks::single : RunBlanks::none;
        uint64_t beyond = c >= 0x7F;
        size_t end = runEnd(s, i, blanks, plain, gap_ends, beyond);
        std::string_view run = s.substr(i, end - i);
        i = end;
        if (!plain) {
            for (char ch : run)
                put_character(ch);
            continue;
        }
        // A run of ordinary characters: the same as adding them one by one.
        last_char = static_cast<unsigned char>(run.back());
        if (preformatted)
            pre_started = true;
        if (style_change || !text)
            applyStyle();
        bool ends_line = run.back() == '\n';
        if (!gap_ends.empty())
            run = gapsAsBlanks(run);
        if (beyond)
            HText_addString(text, run);
        else
            HText_addPrintable(text, run);
        block_just_opened = false;
        text_since_block = true;
        if (normal)
            in_word = !ends_line;
        HText_rememberLastChar(text, run.back());
    }
}

bool HTMLHandler::blanksAddNothing() const
{
    // Until a pending style is applied, blanks and line ends are dropped; after a blank they add nothing.
    return last_char != '\r' && (style_change || (text && HText_lastChar(text) == ' '));
}

size_t HTMLHandler::passBlanks(std::string_view s, size_t at)
{
    size_t end = at;
    bool line_end = false;
    for (; end < s.size() && (s[end] == ' ' || s[end] == '\n'); ++end)
        line_end = line_end || s[end] == '\n';
    last_char = static_cast<unsigned char>(s[end - 1]);
    // What the character rules leave behind: a line end separates the words around it.
    if (line_end && !style_change)
        in_word = false;
    return end;
}

bool HTMLHandler::leadsFlowingRun(std::string_view s, size_t at) const
{
    char c = s[at];
    if (!isGap(c) || at + 1 == s.size() || isSpecial(static_cast<unsigned char>(s[at + 1])))
        return false;
    // The gap before a word comes to a blank unless one precedes; a line end needs a word before it too.
    return text && !style_change && last_char != '\r' && HText_lastChar(text) != ' ' && (c != '\n' || in_word);
}

std::string_view HTMLHandler::gapsAsBlanks(std::string_view run)
{
    gap_buffer.assign(run);
    for (size_t at : gap_ends)
        gap_buffer[at] = ' ';
    return gap_buffer;
}

int HTMLHandler::put_entity(int entity_number)
{
    if (entity_number < 0 || entity_number >= HTML_ENTITIES)
        return -4;
    const char *s = UCEntityString(setting::character_set, entity_number);
    if (s)
        put_string(s);
    return 0;
}
