// Text between tags, entity and numeric character references, and the ISO-2022 escapes of CJK text.
#include "library/markup/ReadingSwitches.h"
#include "library/markup/SGMLParser.h"
#include "library/markup/Settings.h"

#include "charsets/DisplayLadder.h"
#include "charsets/Entities.h"
#include "charsets/UCMap.h"

#include "base/Trace.h"

#include <array>
#include <climits>
#include <string>
#include <utility>

namespace {

bool cjkMode() { return ZBCJKKind() != 0; }
void putCharacter(SGMLParser &me, int c) { me.target->put_character(static_cast<char>(c)); }

void putUtf8(SGMLParser &me, std::string_view bytes)
{
    if (!bytes.empty())
        me.target->put_string(bytes);
}

/// Text that begins no markup after all: to the target, or in the source view with the bad-sequence marks.
void putBadSequence(SGMLParser &me, std::string_view text)
{
    if (SGMLSourceView())
        SGML_psrcWrap(me, HTL_badseq, text);
    else
        me.target->put_string(text);
}

/// The character as input text to read again: its byte, or its UTF-8 sequence.
std::string asInput(SGMLChar ch)
{
    std::string text;
    if (ch.U < 128 || ch.U > static_cast<int32_t>(UC_MAX))
        return std::string(1, static_cast<char>(ch.c));
    utf8Append(text, static_cast<char32_t>(ch.U));
    return text;
}

bool innermostIsMixed(const SGMLParser &me)
{
    return me.element_stack.empty() || me.element_stack.back()->contents == CONTENT_MIXED;
}

/// No-break space, soft hyphen and the wide spaces become the internal codes, except where spaces are kept.
bool specialSpace(SGMLParser &me, int32_t U)
{
    if (me.keep_spaces)
        return false;
    int code = U == 160                                ? HT_NON_BREAK_SPACE
               : U == 173                              ? LY_SOFT_HYPHEN
               : (U == 8194 || U == 8195 || U == 8201) ? HT_EN_SPACE
                                                       : 0;
    if (code == 0)
        return false;
    if (!SGMLSourceView())
        putCharacter(me, code);
    return true;
}

/// The output charset's byte for a code point, or its approximation (Dropped when it has neither).
DisplayRung translated(const SGMLParser &me, int32_t U)
{
    return climbLadder(U, me.out_handle, {UCLowestShown(me.out_handle), false, me.T.c0_replaced});
}

/// Writes what `translated` found; false when it found nothing.
bool putRung(SGMLParser &me, const DisplayRung &rung, bool write = true)
{
    if (rung.form == UCDisplayForm::Dropped)
        return false;
    if (write && rung.form == UCDisplayForm::Byte)
        putCharacter(me, rung.byte);
    else if (write)
        putUtf8(me, rung.text());
    return true;
}

/// Writes a code point as the output charset has it, or as an approximation; false when neither exists. With
/// `write` false only says whether it would. References to the same few ASCII characters come again and again, so
/// the byte of each is remembered.
bool putTranslated(SGMLParser &me, int32_t U, bool write = true)
{
    if (U < 0 || U >= static_cast<int32_t>(me.ascii_bytes.size()))
        return putRung(me, translated(me, U), write);
    unsigned short &known = me.ascii_bytes[U];
    if (known == SGMLParser::ASCII_UNKNOWN) {
        DisplayRung rung = translated(me, U);
        known = rung.form == UCDisplayForm::Byte ? rung.byte : SGMLParser::ASCII_NO_BYTE;
        return putRung(me, rung, write);
    }
    if (known == SGMLParser::ASCII_NO_BYTE)
        return putRung(me, translated(me, U), write);
    if (write)
        putCharacter(me, known);
    return true;
}

/// Whether UTF-8 output writes the code point: a C1 control never reaches the display.
bool writesUtf8(const SGMLParser &me, int32_t U) { return me.T.output_utf8 && U >= 160; }

bool putAsUtf8(SGMLParser &me, int32_t U)
{
    std::string bytes;
    if (!me.T.output_utf8 || !UCAppendShownUtf8(bytes, U))
        return false;
    putUtf8(me, bytes);
    return true;
}

/// The HTML-stage charset lacks the upper half of Latin-1, so that entity names stand in for it.
bool wantsEntityNames(const SGMLParser &me)
{
    return me.out_handle != UCHandleLatin1() && (UCCharsetKind(me.out_handle) & 2) == 0;
}

/// An entity name looked up lately, with its answer.
struct KnownEntity {
    std::string name;
    int32_t value = 0;
    bool set = false;
};

/// The entity names looked up lately.
struct EntityCacheState {
    std::array<KnownEntity, 64> known;
};

EntityCacheState state;

/// The character of an entity name, 0 for none. A page uses the same few names again and again, so the last name
/// looked up for each first letter and length is kept with its answer.
int32_t entityCharacter(std::string_view name)
{
    KnownEntity &last = state.known[(name.empty() ? 0 : byteOf(name[0]) + 7 * name.size()) & 63];
    if (!last.set || last.name != name)
        last = {std::string(name), static_cast<int32_t>(ZBEntityToUnicode(name)), true};
    return last.value;
}

/// Writes the named entity held in the token; sets `entity_handled` when it did.
void handleEntity(SGMLParser &me)
{
    me.entity_handled = false;
    const std::string name = me.string;
    int32_t U = entityCharacter(name);
    int32_t r = -1;
    bool handled = false;
    if (U != 0) {
        bool view = SGMLSourceView();
        if (specialSpace(me, U)) {
            handled = true;
        } else if (putTranslated(me, U, !view)) {
            handled = true;
        } else if (view ? writesUtf8(me, U) : putAsUtf8(me, U)) {
            handled = true;
        } else if (U >= 32 && U <= 126) {
            if (!view)
                putCharacter(me, U);
            handled = true;
        } else if (name == "zwnj" || name == "zwj" || name == "lrm" || name == "rlm") {
            ZB_TRACE("handle_entity: Ignoring '%s'.\n", name);
            handled = true;
        } else {
            r = UCTransUniChar(U, me.out_handle);
        }
    }
    if (handled) {
        // The source view writes the reference back once it knows whether a ";" belongs to it.
        me.entity_handled = true;
        return;
    }
    ZB_TRACE("SGML: Unknown entity '%s' %lX %ld\n", name, U, r);
    putBadSequence(me, "&" + name);
}

/// Writes the Latin-1 character `U` by its entity name; false when it has none.
bool putByEntityName(SGMLParser &me, int32_t U)
{
    std::string_view name = ZBLatin1EntityName(U - 160);
    if (name.empty())
        return false;
    std::string token = std::move(me.string);
    me.string = name;
    {
        SGMLScopedSourceView off(false);
        handleEntity(me);
    }
    if (!me.entity_handled)
        putCharacter(me, ';');
    me.string = std::move(token);
    return true;
}

/// A character inside OBJECT, passed on in the bytes as received.
void putRawContent(SGMLParser &me, SGMLChar ch)
{
    if (me.T.input_utf8 && me.utf.filled > 0) {
        putUtf8(me, me.utf.bytes());
        me.utf.clear();
    } else if (cjkMode() || (!me.T.output_utf8 && !me.T.from_unicode)) {
        putCharacter(me, me.T.same_charset_raw && ch.saved ? ch.saved : ch.c);
    } else if (ch.U >= 128) {
        std::string bytes;
        bool rawByte = ch.U == 0xFFFD && ch.saved && ZBPass8BitRaw() && ch.saved >= UCLowestShown(me.out_handle);
        utf8Append(bytes, static_cast<char32_t>(rawByte ? 0xF000 + ch.saved : ch.U));
        putUtf8(me, bytes);
    } else {
        putCharacter(me, ch.c);
    }
}

} // namespace

const HTTag *SGML_contextTag(const SGMLParser &me)
{
    if (SGMLSourceView())
        return me.current_tag;
    return me.element_stack.empty() ? nullptr : me.element_stack.back();
}

int SGML_contextContent(const SGMLParser &me)
{
    const HTTag *tag = SGML_contextTag(me);
    return tag ? tag->contents : -1;
}

void SGML_putString(SGMLParser &me, std::string_view text) { me.target->put_string(text); }

void SGML_putText(SGMLParser &me, SGMLChar ch)
{
    int32_t U = ch.U;
    const UCTransParams &T = me.T;
    if ((U == 160 || U == 173) && !me.keep_spaces && !T.pass_nbsp_shy_raw && !cjkMode())
        return putCharacter(me, U == 160 ? HT_NON_BREAK_SPACE : LY_SOFT_HYPHEN);
    if (T.same_charset_raw && ch.saved)
        return putCharacter(me, ch.saved);
    if (T.from_unicode && U > 159 && putTranslated(me, U))
        return;
    if (putAsUtf8(me, U))
        return;
    if (U >= 1 && U <= 126)
        return putCharacter(me, ch.c);
    if (U >= 161 && U <= 255 && !ZBPass8BitRaw() && (!T.raw_8bit || T.from_unicode) && !cjkMode() &&
        wantsEntityNames(me) && putByEntityName(me, U))
        return;
    if (T.output_utf8 && me.utf.filled > 0) {
        // A C1 control never reaches the display.
        if (U < 128 || U >= 160)
            putUtf8(me, me.utf.bytes());
        me.utf.clear();
        return;
    }
    // A character beyond one byte that has no translation is dropped whole, never by its last byte.
    if (U > 255 || ch.c < UCLowestShown(me.out_handle))
        return;
    if (!T.from_unicode || ZBPass8BitRaw())
        putCharacter(me, ch.c);
}

/// A "/" or ">" that ends the element of a start tag whose name was followed by "/"; false when it is none.
bool SGML_nullEndTag(SGMLParser &me, SGMLChar ch)
{
    const HTTag *tag = me.slashed_tag;
    if (!tag || !tag->name || ch.U > 126 || !(ch.c == '/' || (ch.c == '>' && me.state == S_tagname_slash)))
        return false;
    // The source view shows the character whatever it ends.
    if (SGMLSourceView())
        ch.c == '>' ? SGML_psrcCloseBracket(me) : SGML_psrcWrap(me, HTL_abracket, "/");
    else if (tag->contents != CONTENT_EMPTY || tag->has(TAG_STYLE_CONTAINER))
        SGML_recover(me, "</" + std::string(tag->nameView()) + ">");
    me.slashed_tag = nullptr;
    return true;
}

namespace {

/// A "<" in text: what follows is a tag, or literal content that ends at the element's own end tag.
void openTag(SGMLParser &me)
{
    int cm = SGML_contextContent(me);
    me.string.clear();
    me.slashed_tag = nullptr;
    me.state = cm == CONTENT_PCDATA                           ? S_pcdata
               : cm == CONTENT_LITERAL || cm == CONTENT_CDATA ? S_litteral
               : cm == CONTENT_SCRIPT                         ? S_script
                                                              : S_tag;
}

/// Any other character in text. Out of line, so that a "<" costs no more than it needs.
[[gnu::noinline]] void textCharacter(SGMLParser &me, SGMLChar ch)
{
    int c = ch.c;
    if (cjkMode() && ch.U == c) {
        if (c >= 0x80) {
            me.kanji_lead = c;
            me.state = S_in_kanji;
            return;
        }
        if (c == 27) {
            putCharacter(me, c);
            me.state = S_esc;
            return;
        }
    }
    if (c == '&' && ch.U <= 126) {
        int cm = SGML_contextContent(me);
        if (cm < 0 || cm == CONTENT_EMPTY || cm == CONTENT_RCDATA || cm == CONTENT_MIXED || cm == CONTENT_ELEMENT ||
            cm == CONTENT_PCDATA) {
            me.string.clear();
            me.state = S_ero;
            return;
        }
    }
    if (SGML_nullEndTag(me, ch))
        return;
    if (!SGMLSourceView() && !me.element_stack.empty() && me.element_stack.back()->has(TAG_RAW_CONTENT))
        return putRawContent(me, ch);
    SGML_putText(me, ch);
}

} // namespace

void SGML_textState(SGMLParser &me, SGMLChar ch)
{
    // The most common byte of markup on a short path.
    if (ch.c == '<' && ch.U <= 126)
        return openTag(me);
    textCharacter(me, ch);
}

void SGML_entityStates(SGMLParser &me, SGMLChar ch)
{
    int c = ch.c;
    if (me.state == S_ero) {
        if (c == '#') {
            me.state = S_cro;
            return;
        }
        me.state = S_entity;
    }
    if (ch.U <= 126 && (isAsciiAlpha(c) || (!me.string.empty() && isAsciiDigit(c)))) {
        me.string += static_cast<char>(c);
        return;
    }
    me.state = S_text;
    if (me.string.empty()) {
        putBadSequence(me, "&");
        return SGML_textState(me, ch);
    }
    if (me.string == "zwnj" && innermostIsMixed(me) && !SGMLSourceView()) {
        ZB_TRACE("SGML_character: Handling 'zwnj' entity as 'WBR' element.\n");
        SGML_recover(me, c == ';' ? std::string("<WBR>") : "<WBR>" + asInput(ch));
        me.string.clear();
        return;
    }
    handleEntity(me);
    bool consumed = me.entity_handled && c == ';';
    if (me.entity_handled && SGMLSourceView())
        SGML_psrcWrap(me, HTL_entity, "&" + me.string + (consumed ? ";" : ""));
    me.string.clear();
    if (!consumed)
        SGML_textState(me, ch);
}

namespace {

enum class Reference { Written, AsText, Ignored };

/// What a numeric reference to `N` becomes, written already where it is Written.
Reference putReference(SGMLParser &me, int32_t N)
{
    bool view = SGMLSourceView();
    if (specialSpace(me, N))
        return Reference::Written;
    if (putTranslated(me, N, !view))
        return Reference::Written;
    if (view ? writesUtf8(me, N) : putAsUtf8(me, N))
        return Reference::Written;
    if (N >= 8205 && N <= 8207)
        return Reference::Ignored;
    if (N > 255)
        return Reference::AsText;
    bool asCharacter;
    if (N == 9 || N == 10 || N == 13 || N >= 32) {
        if (N == 127)
            asCharacter = ZBHighCtrlShown() || cjkMode();
        else if (N >= 128 && N <= 159)
            asCharacter = ZBPassC1Raw();
        else if (N > 160 && !ZBLatin1Display() && wantsEntityNames(me))
            return !view && putByEntityName(me, N) ? Reference::Written : view ? Reference::Written : Reference::AsText;
        else
            asCharacter = true;
    } else {
        asCharacter = cjkMode();
    }
    if (!asCharacter)
        return Reference::AsText;
    if (!view)
        putCharacter(me, N);
    return Reference::Written;
}

/// The value of the digits, or -1 when it does not fit an int.
long long referenceValue(std::string_view digits, bool hex)
{
    long long value = 0;
    for (char digit : digits) {
        value = value * (hex ? 16 : 10) + hexValue(digit);
        if (value > INT_MAX)
            return -1;
    }
    return value;
}

} // namespace

void SGML_referenceStates(SGMLParser &me, SGMLChar ch)
{
    int c = ch.c;
    if (me.state == S_cro) {
        if (ch.U < 127 && (c == 'x' || c == 'X')) {
            me.is_hex = true;
            me.state = S_incro;
            return;
        }
        if (ch.U < 127 && isAsciiDigit(c)) {
            me.string += static_cast<char>(c);
            me.is_hex = false;
            me.state = S_incro;
            return;
        }
        putBadSequence(me, "&#");
        me.state = S_text;
        return SGML_textState(me, ch);
    }
    if (ch.U < 127 && (me.is_hex ? isAsciiHex(c) : isAsciiDigit(c))) {
        me.string += static_cast<char>(c);
        return;
    }
    std::string opener = me.is_hex ? "&#x" : "&#";
    me.state = S_text;
    bool hex = std::exchange(me.is_hex, false);
    std::string digits = std::move(me.string);
    me.string.clear();
    if (digits.empty()) {
        putBadSequence(me, opener);
        return SGML_textState(me, ch);
    }
    long long value = referenceValue(digits, hex);
    if (value < 0) {
        putBadSequence(me, opener);
        SGML_recover(me, digits + asInput(ch));
        return;
    }
    int32_t N = static_cast<int32_t>(value);
    if ((me.in_handle == UCHandleLatin1() || me.in_handle == UCHandleAscii()) && setting::html5_charsets)
        N = ZBWindowsC1ToUnicode(N);
    if (N == 8204 && innermostIsMixed(me) && !SGMLSourceView()) {
        ZB_TRACE("SGML_character: Handling '8204' (zwnj) reference as 'WBR' element.\n");
        SGML_recover(me, c == ';' ? std::string("<WBR>") : "<WBR>" + asInput(ch));
        return;
    }
    std::string reference = opener + digits;
    switch (putReference(me, N)) {
    case Reference::Written:
        if (SGMLSourceView())
            SGML_psrcWrap(me, HTL_entity, reference + ";");
        break;
    case Reference::Ignored:
        ZB_TRACE("SGML_character: Ignoring '%s%s'.\n", opener, digits.substr(0, 63));
        if (SGMLSourceView())
            SGML_psrcWrap(me, HTL_badseq, c == ';' ? reference + ";" : reference);
        break;
    case Reference::AsText: putBadSequence(me, reference); break;
    }
    if (c != ';')
        SGML_textState(me, ch);
}

namespace {

struct EscapeRule {
    SGMLState state;
    /// The bytes that lead on, and where each leads; anything else leads to `otherwise`.
    const char *bytes;
    SGMLState next[4];
    SGMLState otherwise;
};

constexpr EscapeRule escapeRules[] = {
    {S_esc, "$(", {S_dollar, S_paren}, S_text},
    {S_dollar, "@AB(", {S_nonascii_text, S_nonascii_text, S_nonascii_text, S_dollar_paren}, S_text},
    {S_dollar_paren, "C", {S_nonascii_text}, S_text},
    {S_paren, "I", {S_nonascii_text}, S_text},
    {S_esc_dq, "$(", {S_dollar_dq, S_paren_dq}, S_dquoted},
    {S_dollar_dq, "@AB(", {S_nonascii_text_dq, S_nonascii_text_dq, S_nonascii_text_dq, S_dollar_paren_dq}, S_dquoted},
    {S_dollar_paren_dq, "C", {S_nonascii_text_dq}, S_dquoted},
    {S_paren_dq, "I", {S_nonascii_text_dq}, S_dquoted},
    {S_esc_sq, "$(", {S_dollar_sq, S_paren_sq}, S_squoted},
    {S_dollar_sq, "@AB(", {S_nonascii_text_sq, S_nonascii_text_sq, S_nonascii_text_sq, S_dollar_paren_sq}, S_squoted},
    {S_dollar_paren_sq, "C", {S_nonascii_text_sq}, S_squoted},
    {S_paren_sq, "I", {S_nonascii_text_sq}, S_squoted},
};

SGMLState afterEscapeByte(SGMLState state, int c)
{
    for (const EscapeRule &rule : escapeRules) {
        if (rule.state != state)
            continue;
        std::string_view bytes = rule.bytes;
        size_t at = c > 0 && c < 128 ? bytes.find(static_cast<char>(c)) : std::string_view::npos;
        return at == std::string_view::npos ? rule.otherwise : rule.next[at];
    }
    return S_text;
}

/// Whether `c` may follow `lead` in a Japanese double-byte character.
bool validKanjiPair(int lead, int c)
{
    if ((lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xEF))
        if (c >= 0x40 && c <= 0xFC && c != 0x7F)
            return true;
    if (lead >= 0xA1 && lead <= 0xFE && c >= 0xA1 && c <= 0xFE)
        return true;
    return lead == 0x8E && c >= 0xA1 && c <= 0xDF;
}

} // namespace

void SGML_iso2022States(SGMLParser &me, SGMLChar ch)
{
    int c = ch.c;
    switch (me.state) {
    case S_in_kanji:
        if (ZBCJKKind() == 1 && !validKanjiPair(me.kanji_lead, c)) {
            putCharacter(me, me.kanji_lead);
            me.state = S_text;
            return SGML_textState(me, ch);
        }
        putCharacter(me, me.kanji_lead);
        putCharacter(me, c);
        me.state = S_text;
        return;
    case S_nonascii_text:
        putCharacter(me, c);
        if (c == 27)
            me.state = S_esc;
        else if (c < 32)
            me.state = S_text;
        return;
    case S_nonascii_text_dq:
    case S_nonascii_text_sq:
        SGML_appendToken(me, ch);
        if (c == 27)
            me.state = me.state == S_nonascii_text_dq ? S_esc_dq : S_esc_sq;
        return;
    case S_esc:
    case S_dollar:
    case S_dollar_paren:
    case S_paren: putCharacter(me, c); break;
    default: SGML_appendToken(me, ch); break;
    }
    me.state = afterEscapeByte(me.state, c);
}
