// The tokenizer's frame: creation and end, block input with its byte-order marks, the preamble that decodes and
// translates each character, the dispatch to the families of states, and the loop that reads inserted text.
#include "charsets/Entities.h"
#include "charsets/UCMap.h"
#include "library/address/HTAnchor.h"
#include "library/markup/HTMLSourceMarks.h"
#include "library/markup/ReadingSwitches.h"
#include "library/markup/SGMLParser.h"
#include "library/markup/Settings.h"

#include "base/Trace.h"

#include <utility>

namespace {

/// What the tokenizer keeps from one document to the next.
struct TokenizerState {
    /// Characters read since the last `SGML_begin`.
    int char_count = 0;
    /// The source view's marks around each kind of token.
    std::vector<HTMLSRC_tagspec> start_marks[HTL_num_lexemes], end_marks[HTL_num_lexemes];
};

TokenizerState state;

constexpr const char *stateNames[SGML_STATES] = {
    "S_text",
    "S_attr",
    "S_attr_gap",
    "S_comment",
    "S_cro",
    "S_doctype",
    "S_dollar",
    "S_dollar_dq",
    "S_dollar_paren",
    "S_dollar_paren_dq",
    "S_dollar_paren_sq",
    "S_dollar_sq",
    "S_dquoted",
    "S_end",
    "S_entity",
    "S_equals",
    "S_ero",
    "S_esc",
    "S_esc_dq",
    "S_esc_sq",
    "S_exclamation",
    "S_in_kanji",
    "S_incro",
    "S_junk_tag",
    "S_litteral",
    "S_marked",
    "S_nonascii_text",
    "S_nonascii_text_dq",
    "S_nonascii_text_sq",
    "S_paren",
    "S_paren_dq",
    "S_paren_sq",
    "S_pcdata",
    "S_pi",
    "S_script",
    "S_sgmlatt",
    "S_sgmlele",
    "S_sgmlent",
    "S_squoted",
    "S_tag",
    "S_tag_gap",
    "S_tagname_slash",
    "S_value",
};

using StateHandler = void (*)(SGMLParser &, SGMLChar);

/// The function or the family of functions that handles each state.
constexpr StateHandler stateHandlers[SGML_STATES] = {
    SGML_textState,         // S_text
    SGML_attrState,         // S_attr
    SGML_attrGapState,      // S_attr_gap
    SGML_declarationStates, // S_comment
    SGML_referenceStates,   // S_cro
    SGML_declarationStates, // S_doctype
    SGML_iso2022States,     // S_dollar
    SGML_iso2022States,     // S_dollar_dq
    SGML_iso2022States,     // S_dollar_paren
    SGML_iso2022States,     // S_dollar_paren_dq
    SGML_iso2022States,     // S_dollar_paren_sq
    SGML_iso2022States,     // S_dollar_sq
    SGML_quotedState,       // S_dquoted
    SGML_endState,          // S_end
    SGML_entityStates,      // S_entity
    SGML_equalsState,       // S_equals
    SGML_entityStates,      // S_ero
    SGML_iso2022States,     // S_esc
    SGML_iso2022States,     // S_esc_dq
    SGML_iso2022States,     // S_esc_sq
    SGML_declarationStates, // S_exclamation
    SGML_iso2022States,     // S_in_kanji
    SGML_referenceStates,   // S_incro
    SGML_declarationStates, // S_junk_tag
    SGML_literalStates,     // S_litteral
    SGML_declarationStates, // S_marked
    SGML_iso2022States,     // S_nonascii_text
    SGML_iso2022States,     // S_nonascii_text_dq
    SGML_iso2022States,     // S_nonascii_text_sq
    SGML_iso2022States,     // S_paren
    SGML_iso2022States,     // S_paren_dq
    SGML_iso2022States,     // S_paren_sq
    SGML_literalStates,     // S_pcdata
    SGML_declarationStates, // S_pi
    SGML_literalStates,     // S_script
    SGML_declarationStates, // S_sgmlatt
    SGML_declarationStates, // S_sgmlele
    SGML_declarationStates, // S_sgmlent
    SGML_quotedState,       // S_squoted
    SGML_tagState,          // S_tag
    SGML_tagGapState,       // S_tag_gap
    SGML_tagnameSlashState, // S_tagname_slash
    SGML_valueState,        // S_value
};

/// The kinds of byte that states take in runs, as bits of `byteKinds`.
enum : unsigned char {
    /// Everything printable but the two bytes that open markup, and TAB, LF and CR: what text passes on.
    PLAIN_TEXT = 0x01,
    /// Printable ASCII but "=" and ">": what an attribute name appends.
    ATTRIBUTE_NAME = 0x02,
    /// Printable ASCII but ">".
    UNQUOTED_VALUE = 0x04,
    /// Printable ASCII and the space, but the double quote and ">".
    DOUBLE_QUOTED = 0x08,
    /// Printable ASCII and the space, but the single quote.
    SINGLE_QUOTED = 0x10,
    /// Letters, digits and ":-._".
    ELEMENT_NAME = 0x20,
    /// Letters: the first byte of an element name.
    NAME_START = 0x40,
    /// Space, TAB, LF and CR.
    BLANK = 0x80,
};

constexpr auto byteKinds = [] {
    std::array<unsigned char, 256> kinds{};
    auto mark = [&kinds](int b, unsigned char kind, bool yes) {
        if (yes)
            kinds[b] |= kind;
    };
    for (int b = 0; b < 128; ++b) {
        bool printable = b > ' ' && b <= '~';
        mark(b, PLAIN_TEXT, (b >= ' ' && b <= '~' && b != '<' && b != '&') || b == '\t' || b == '\n' || b == '\r');
        mark(b, ATTRIBUTE_NAME, printable && b != '=' && b != '>');
        mark(b, UNQUOTED_VALUE, printable && b != '>');
        mark(b, DOUBLE_QUOTED, (printable && b != '"' && b != '>') || b == ' ');
        mark(b, SINGLE_QUOTED, (printable && b != '\'') || b == ' ');
        mark(b, ELEMENT_NAME, isAsciiAlnum(b) || b == ':' || b == '-' || b == '.' || b == '_');
        mark(b, NAME_START, isAsciiAlpha(b));
        mark(b, BLANK, b == ' ' || b == '\t' || b == '\n' || b == '\r');
    }
    return kinds;
}();

/// The bytes that reach a state as they are when nothing translates them: printable ASCII, TAB, LF and CR.
constexpr auto asciiBytes = [] {
    std::array<bool, 256> plain{};
    for (int b = ' '; b <= '~'; ++b)
        plain[b] = true;
    plain['\t'] = plain['\n'] = plain['\r'] = true;
    return plain;
}();

/// What a state does with a run of bytes that it takes alike.
enum class RunUse : unsigned char { None, Text, Token, Skip };

/// The run that a state takes at once: the kinds of its bytes, of its first byte while the token is empty, and what
/// becomes of them.
struct StateRun {
    unsigned char bytes = 0, first = 0;
    RunUse use = RunUse::None;
};

constexpr auto stateRuns = [] {
    std::array<StateRun, SGML_STATES> runs{};
    runs[S_text] = {PLAIN_TEXT, PLAIN_TEXT, RunUse::Text};
    runs[S_attr] = {ATTRIBUTE_NAME, ATTRIBUTE_NAME, RunUse::Token};
    runs[S_value] = {UNQUOTED_VALUE, UNQUOTED_VALUE, RunUse::Token};
    runs[S_dquoted] = {DOUBLE_QUOTED, DOUBLE_QUOTED, RunUse::Token};
    runs[S_squoted] = {SINGLE_QUOTED, SINGLE_QUOTED, RunUse::Token};
    // An element name begins with a letter.
    runs[S_tag] = runs[S_end] = {ELEMENT_NAME, NAME_START, RunUse::Token};
    runs[S_tag_gap] = runs[S_attr_gap] = runs[S_equals] = {BLANK, BLANK, RunUse::Skip};
    return runs;
}();

constexpr bool runsAreOfOneKind()
{
    for (const StateRun &run : stateRuns)
        if ((run.bytes & (run.bytes - 1)) != 0 || (run.use == RunUse::None) != (run.bytes == 0 && run.first == 0))
            return false;
    return true;
}
static_assert(runsAreOfOneKind(), "a run tests the bytes it takes by one bit");

/// Takes the run of bytes at `i` that the state takes alike; returns its end, `i` for none.
size_t takeRun(SGMLParser &me, std::string_view bytes, size_t i)
{
    const StateRun &run = stateRuns[me.state];
    // A state without a run has no kinds of byte, so its test fails.
    if (!(byteKinds[byteOf(bytes[i])] & (me.string.empty() ? run.first : run.bytes)) ||
        (run.use == RunUse::Text && me.slashed_tag))
        return i;
    const unsigned char kind = run.bytes;
    auto kindAt = [&bytes](size_t at) { return byteKinds[byteOf(bytes[at])]; };
    size_t end = i + 1;
    // Four bytes at a time: each run is of one kind, one bit, which all four have when their kinds have it in common.
    while (end + 4 <= bytes.size() && (kindAt(end) & kindAt(end + 1) & kindAt(end + 2) & kindAt(end + 3) & kind))
        end += 4;
    while (end < bytes.size() && (kindAt(end) & kind))
        ++end;
    state.char_count += static_cast<int>(end - i);
    if (run.use == RunUse::Text)
        me.target->put_string(bytes.substr(i, end - i));
    else if (run.use == RunUse::Token)
        me.string.append(bytes.substr(i, end - i));
    return end;
}

} // namespace

const char *SGML_stateName(int state) { return state >= 0 && state < SGML_STATES ? stateNames[state] : "?"; }

int SGML_charCount() { return state.char_count + (SGMLSourceView() ? 1 : 0); }

const std::vector<HTMLSRC_tagspec> &HTMLSRC_marks(int lexeme, bool start)
{
    return start ? state.start_marks[lexeme] : state.end_marks[lexeme];
}

void HTMLSRC_setMarks(int lexeme, bool start, std::vector<HTMLSRC_tagspec> items)
{
    (start ? state.start_marks : state.end_marks)[lexeme] = std::move(items);
}

void HTMLSRC_clearMarks(int lexeme)
{
    state.start_marks[lexeme].clear();
    state.end_marks[lexeme].clear();
}

SGMLParser::SGMLParser(const HTDTD &dtd, HTParentAnchor *anchor, HTStructuredPtr target)
    : dtd(dtd), target(std::move(target)), node_anchor(anchor)
{
    string.reserve(128);
    element_stack.reserve(16);
    in_handle = HTAnchor_getUCZBhndl(anchor, UC_STAGE_PARSER);
    if (in_handle < 0 && anchor) {
        HTAnchor_copyUCInfoStage(anchor, UC_STAGE_PARSER, UC_STAGE_DELIVERED, -1);
        in_handle = HTAnchor_getUCZBhndl(anchor, UC_STAGE_PARSER);
    }
    if (in_handle < 0)
        in_handle = UCZBhndl_for_unspec();
    SGML_setupCharsets(*this, -1);
}

HTStreamPtr SGML_begin(const HTDTD &dtd, HTParentAnchor *anchor, HTStructuredPtr target)
{
    auto me = std::make_unique<SGMLParser>(dtd, anchor, std::move(target));
    if (SGMLSourceView()) {
        me->target->next.source_document = true;
        {
            SGMLScopedSourceView off(false);
            me->write("<HTML><HEAD><TITLE>source</TITLE></HEAD><BODY><PRE>");
        }
        me->target->next.translate_string = false;
        me->bom_checked = false;
        me->bom_pending.clear();
    }
    state.char_count = 0;
    return me;
}

void SGMLParser::free()
{
    if (ended)
        return;
    if (!bom_checked) {
        bom_checked = true;
        std::string pending = std::exchange(bom_pending, {});
        write(pending);
    }
    ended = true;
    recover = {};
    includes.clear();
    csi = {};
    csi_address.reset();
    while (!element_stack.empty()) {
        const HTTag *tag = element_stack.back();
        element_stack.pop_back();
        --open_count[HTMLDTD_elementNumber(tag)];
        if (!SGMLSourceView())
            target->end_element(HTMLDTD_elementNumber(tag), &include);
        include.reset();
    }
    target->free();
}

void SGMLParser::abort(int error)
{
    if (ended)
        return;
    ended = true;
    target->abort(error);
    recover = {};
    includes.clear();
    csi = {};
    include.reset();
    element_stack.clear();
}

namespace {

/// How many of the first bytes decide whether they are a byte-order mark; 0 once they are no mark.
size_t byteOrderMarkLength(std::string_view head)
{
    static constexpr std::string_view marks[] = {"\xEF\xBB\xBF", "\xFF\xFE", "\xFE\xFF"};
    for (std::string_view mark : marks)
        if (mark.starts_with(head.substr(0, mark.size())))
            return mark.size();
    return 0;
}

} // namespace

void SGMLParser::write(std::string_view bytes)
{
    if (ended)
        return;
    if (!bom_checked) {
        // The first bytes are held until they show whether they are a byte-order mark, however they arrive.
        size_t wanted = 3;
        while (!bytes.empty() && bom_pending.size() < wanted) {
            bom_pending += bytes.front();
            bytes.remove_prefix(1);
            wanted = byteOrderMarkLength(bom_pending);
            if (wanted == 0)
                break;
        }
        if (wanted != 0 && bom_pending.size() < wanted)
            return;
        bom_checked = true;
        std::string pending = std::exchange(bom_pending, {});
        if (wanted != 0) {
            bool utf8 = pending.size() == 3;
            ZB_TRACE(utf8                   ? "SGML_write found UTF-8 BOM\n"
                     : pending[0] == '\xFF' ? "SGML_write found UCS-2 LE BOM\n"
                                            : "SGML_write found UCS-2 BE BOM\n");
            SGML_declareCharset(*this, UCHandleUtf8(), 4);
            if (!utf8)
                T.reserved = pending[0] == '\xFF' ? -1 : 1;
        } else {
            write(pending);
        }
    }
    if (T.reserved != 0) {
        for (char byte : bytes) {
            if (ucs2_pending < 0) {
                ucs2_pending = byteOf(byte);
                continue;
            }
            int unit = T.reserved < 0 ? ucs2_pending | byteOf(byte) << 8 : ucs2_pending << 8 | byteOf(byte);
            ucs2_pending = -1;
            if (unit < 0x80) {
                character(unit);
                continue;
            }
            std::string utf8;
            utf8Append(utf8, static_cast<char32_t>(unit));
            for (char b : utf8)
                character(byteOf(b));
        }
        return;
    }
    bool runs = !isTracing(TraceGroup::Tokenizer) && ZBCJKKind() == 0;
    size_t i = 0;
    while (i < bytes.size()) {
        if (runs && readsAsIs())
            i = readAscii(bytes, i);
        if (i < bytes.size())
            character(byteOf(bytes[i++]));
    }
}

size_t SGMLParser::readAscii(std::string_view bytes, size_t i)
{
    // What the preamble comes to for ASCII characters when nothing translates them: no bytes of a sequence are kept.
    // Only the characters of inserted text can change that here.
    auto forgetSequence = [this] {
        if (T.input_utf8)
            utf.filled = 0;
    };
    forgetSequence();
    while (i < bytes.size()) {
        i = takeRun(*this, bytes, i);
        if (i == bytes.size() || !asciiBytes[byteOf(bytes[i])])
            return i;
        int c = byteOf(bytes[i++]);
        ++::state.char_count;
        stateHandlers[state](*this, {c, c, 0});
        if (hasInsertedText()) {
            readInsertedText();
            forgetSequence();
        }
        // A charset that the document declares takes effect at once, within this block too: only a state changes it.
        if (!readsAsIs())
            return i;
    }
    return i;
}

void SGMLParser::character(int c)
{
    ++::state.char_count;
    SGMLChar ch{c, c, 0};
    if (T.input_utf8 && c < 0x80 && utf.expected == 0) {
        utf.filled = 0; // what the decoder does with ASCII between sequences
    } else if (T.input_utf8) {
        switch (utf.decode(static_cast<unsigned char>(c))) {
        case Utf8Decoder::Incomplete: return;
        case Utf8Decoder::Ascii: break;
        case Utf8Decoder::Complete:
        case Utf8Decoder::Invalid:
            ch.U = static_cast<int32_t>(utf.value);
            ch.c = ch.U < 256 ? ch.U : c;
            // A direction mark decodes as nothing.
            if (ch.U != 0)
                handle(ch);
            utf.clear();
            return;
        }
    }
    // TAB, LF and CR keep their meaning in a charset that shows graphics at the other control bytes.
    bool c0 = ch.U >= 1 && ch.U <= 31 && ch.U != '\t' && ch.U != '\n' && ch.U != '\r' && T.c0_via_unicode;
    if (T.via_unicode && (ch.U >= UCLowestShown(in_handle) || c0)) {
        auto u = static_cast<int32_t>(UCByteToUnicode(static_cast<unsigned char>(c), in_handle));
        if (u > 0) {
            ch.saved = c;
            ch.U = u;
            if (u < 256)
                ch.c = u;
        }
    } else if (c0 && !translateC0(ch)) {
        return;
    }
    bool cjk = ZBCJKKind() != 0;
    for (;;) {
        if (ch.U < 32) {
            if (ch.U != '\t' && ch.U != '\n' && ch.U != '\r' && !cjk)
                return;
        } else if (ch.U == 127) {
            if (!T.pass_all && UCLowestShown(in_handle) > 127 && !cjk)
                return;
        } else if (ch.U >= 128 && ch.U < 160) {
            if (!T.pass_all && ch.U < UCLowestShown(in_handle) && !cjk) {
                bool webCharset = in_handle == UCHandleLatin1() || in_handle == UCHandleAscii();
                int32_t mapped = ZBWindowsC1ToUnicode(ch.U);
                if (!webCharset || !setting::html5_charsets || mapped == ch.U)
                    return;
                ch.U = mapped;
                continue;
            }
        }
        break;
    }
    handle(ch);
}

bool SGMLParser::translateC0(SGMLChar &ch)
{
    if (T.from_unicode) {
        auto u = static_cast<int32_t>(UCByteToUnicode(static_cast<unsigned char>(ch.c), in_handle));
        if (u > 31 || (T.pass_all && u > 0)) {
            ch.saved = ch.c;
            ch.U = u;
            if (u < 256)
                ch.c = u;
        }
        return true;
    }
    char buffer[60];
    auto byte = static_cast<unsigned char>(ch.c);
    int r = T.pass_all ? UCByteToString(buffer, sizeof buffer, byte, in_handle, in_handle, false)
                       : UCByteToString(buffer, sizeof buffer, byte, in_handle, out_handle, true);
    if (r == 0)
        return false;
    if (r < 0)
        return true;
    if (buffer[0] == '\0') {
        // A control byte of the output charset.
        ch.c = ch.U = r;
        return true;
    }
    ch.c = ch.U = byteOf(buffer[0]);
    if (r > 1) {
        if (state == S_text) {
            target->put_string(std::string_view(buffer, static_cast<size_t>(r)));
            return false;
        }
        SGML_recover(*this, std::string_view(buffer + 1, static_cast<size_t>(r - 1)));
    }
    return true;
}

void SGMLParser::handleState(SGMLChar ch)
{
    ZB_TRACE_IF(TraceGroup::Tokenizer, "SGML before %s|%s|%c|\n", SGML_stateName(state), string, ch.c);
    stateHandlers[state](*this, ch);
    ZB_TRACE_IF(TraceGroup::Tokenizer, "SGML after  %s|%s|%c|\n", SGML_stateName(state), string, ch.c);
}

namespace {

/// The next character of an insertion text, a UTF-8 sequence when `utf8`; false for a direction mark, which decodes
/// as nothing.
bool nextInserted(SGMLInput &input, bool utf8, SGMLChar &next)
{
    int c = byteOf(input.text[input.index++]);
    next = {c, c, 0};
    if (!utf8 || c < 0x80)
        return true;
    Utf8Decoder decoder;
    auto result = decoder.decode(static_cast<unsigned char>(c));
    while (result == Utf8Decoder::Incomplete && !input.exhausted() &&
           isUtf8Continuation(static_cast<unsigned char>(input.text[input.index])))
        result = decoder.decode(byteOf(input.text[input.index++]));
    auto U = result == Utf8Decoder::Complete ? static_cast<int32_t>(decoder.value) : 0xFFFD;
    next = {U < 256 ? static_cast<int>(U) : c, U, 0};
    return U != 0;
}

} // namespace

void SGMLParser::handle(SGMLChar ch)
{
    handleState(ch);
    if (hasInsertedText())
        readInsertedText();
}

void SGMLParser::readInsertedText()
{
    // Text that a character caused to be read is read to its end before the next character.
    for (;;) {
        if (include)
            SGML_takeInclude(*this);
        if (!recover.exhausted()) {
            int c = byteOf(recover.text[recover.index++]);
            if (recover.exhausted())
                recover = {};
            utf.clear();
            handleState({c, c, 0});
        } else if (!includes.empty()) {
            SGMLInput &top = includes.back();
            SGMLChar next;
            bool shown = nextInserted(top, tag_charset == UCHandleUtf8() || T.from_unicode, next);
            if (top.exhausted())
                includes.pop_back();
            utf.clear();
            if (shown)
                handleState(next);
        } else if (!csi.exhausted()) {
            int c = byteOf(csi.text[csi.index++]);
            if (csi.exhausted())
                csi = {};
            utf.clear();
            handleState({c, c, 0});
        } else {
            inserting = false;
            return;
        }
    }
}

void SGML_recover(SGMLParser &me, std::string_view text)
{
    if (me.recover.exhausted())
        me.recover = {};
    me.recover.text += text;
    me.inserting = true;
}

void SGML_takeInclude(SGMLParser &me)
{
    if (!me.include)
        return;
    if (!me.include.empty()) {
        me.includes.push_back({std::string(me.include.view())});
        me.inserting = true;
    }
    me.include.reset();
}

void SGML_setupCharsets(SGMLParser &me, int handle)
{
    if (handle < 0) {
        HTParentAnchor *anchor = me.node_anchor;
        int c = HTAnchor_getUCZBhndl(anchor, UC_STAGE_STRUCTURED);
        if (c < 0)
            c = HTAnchor_getUCZBhndl(anchor, UC_STAGE_TEXT);
        if (c < 0)
            c = setting::character_set;
        HTAnchor_setUCInfoStage(anchor, c, UC_STAGE_TEXT, 1);
        HTAnchor_setUCInfoStage(anchor, c, UC_STAGE_STRUCTURED, 1);
        int staged = HTAnchor_getUCZBhndl(anchor, UC_STAGE_STRUCTURED);
        me.out_handle = staged >= 0 ? staged : c;
    }
    me.T = UCTransParamsFor(me.in_handle, me.out_handle);
    me.ascii_bytes.fill(SGMLParser::ASCII_UNKNOWN);
    me.ascii_as_is = !me.T.c0_via_unicode && UCLowestShown(me.in_handle) > 126;
    if (ZBCJKKind() != 0)
        me.tag_charset = -1;
    else if (me.T.pass_all || me.T.input_utf8 || me.T.same_charset_raw || me.T.raw_8bit)
        me.tag_charset = me.in_handle;
    else if (me.T.output_utf8 || me.T.from_unicode)
        me.tag_charset = UCHandleUtf8();
    else
        me.tag_charset = UCHandleLatin1();
}

void SGML_checkDeclaredCharset(SGMLParser &me)
{
    int declared = me.node_anchor ? HTAnchor_getUCZBhndl(me.node_anchor, UC_STAGE_PARSER) : me.declared_charset;
    if (declared >= 0 && declared != me.in_handle) {
        me.in_handle = declared;
        int staged = HTAnchor_getUCZBhndl(me.node_anchor, UC_STAGE_STRUCTURED);
        if (staged >= 0)
            me.out_handle = staged;
        SGML_setupCharsets(me, me.out_handle);
    }
}

void SGML_declareCharset(SGMLParser &me, int handle, int lock)
{
    if (me.node_anchor)
        HTAnchor_setUCInfoStage(me.node_anchor, handle, UC_STAGE_PARSER, lock);
    else
        me.declared_charset = handle;
    SGML_checkDeclaredCharset(me);
}

void SGML_psrcMarks(SGMLParser &me, int kind, bool start)
{
    for (const HTMLSRC_tagspec &item : HTMLSRC_marks(kind, start)) {
        if (item.is_start) {
            me.target->next.forced_class = item.class_name;
            me.target->next.forced_style = item.style;
            ZB_TRACE("SRCSTART %d\n", kind);
            me.target->start_element(item.element, me.no_present, me.no_values, me.tag_charset, &me.include);
        } else {
            ZB_TRACE("SRCSTOP %d\n", kind);
            me.target->end_element(item.element, &me.include);
        }
    }
}

void SGML_psrcWrap(SGMLParser &me, int kind, std::string_view text)
{
    SGML_psrcMarks(me, kind, true);
    me.target->put_string(text);
    SGML_psrcMarks(me, kind, false);
}

void SGML_psrcCloseBracket(SGMLParser &me)
{
    if (!me.psrc_badtag_open)
        return SGML_psrcWrap(me, HTL_abracket, ">");
    me.target->put_string(">");
    SGML_psrcMarks(me, HTL_badtag, false);
    me.psrc_badtag_open = false;
}
