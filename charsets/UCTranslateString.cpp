// The string translator: entities and character references, ISO-2022 escape sequences, bytes through Unicode, and
// the fall-backs for what the target cannot show.
#include "base/Ascii.h"
#include "base/Trace.h"
#include "base/ZBStrings.h"
#include "charsets/DisplayLadder.h"
#include "charsets/Entities.h"
#include "charsets/UCAux.h"
#include "charsets/UCMap.h"
#include "charsets/UCRegistry.h"
#include "charsets/Utf8.h"
#include "charsets/ZBCharUtils.h"

#include <climits>
#include <cstdint>
#include <cstring>
#include <optional>

namespace {

constexpr char ESC = '\033';

/// What the character being translated came from.
enum class Source { Byte, Utf8Sequence, HexReference, DecimalReference, Entity };

// One translation in progress. `run` reads `in` from `pos` and appends to `out`; the handlers turn
// bytes and references into a Unicode value, `value` picks the rule for it, and `fallback` takes
// what could not be written. `setUp` must fill the fields below before `run`.
struct Translator {
    // A view of the caller's text, which must stay unchanged until `run` has ended.
    std::string_view in;
    // A handler moves this past the input it took before it calls `value`, because `fallback`
    // takes the original to be what lies between `start` and `pos`.
    size_t pos = 0;
    std::string out;
    UCHandle from, to;
    UCTranslateFlags flags;
    UCTransParams params{};
    // Set when only references are turned and malformed UTF-8 mended; other bytes are then copied
    // without a look at the charsets.
    bool noTranslation = false;
    bool entities = false;
    bool inputUtf8 = false;
    bool outputUtf8 = false;
    bool c0Replaced = false;
    // Higher than any byte, so until `setUp` stores the charset's own limit no byte counts as
    // shown raw.
    int lowestShown = 999;

    bool address() const { return flags.stype == UCStringType::Address; }
    bool cjkMode() const { return ZBCJKKind() != NOCJK; }
    bool displayed() const { return !flags.hidden && !flags.back && flags.stype == UCStringType::Text; }

    void run();
    void escape();
    void shiftedRun();
    bool reference();
    bool numericReference(bool hex);
    bool namedEntity();
    void plainByte();
    void forwardByte(unsigned char c);
    void backByte(unsigned char c);
    /// Decides how value `u` is written; `Source` and the input it took tell the fall-back what to restore.
    void value(long u, Source source, size_t start);
    void translate(long u, Source source, size_t start);
    void fallback(long u, Source source, size_t start);
    void nbsp(Source source, size_t start);
    void shy(Source source, size_t start);
    void writeByte(unsigned char byte, Source source);
    void writeString(std::string_view text);
    void writeUtf8(long u);
    void writeEscaped(unsigned char byte);
};

// True when the charset has the no-break space at byte 160 and the soft hyphen at byte 173, so
// that both can be read and written without a table.
bool holdsNbspAndShy(UCHandle handle)
{
    return UCCharsetKind(handle) == UCK_ISO_8BIT || (UCInfo(handle).ranges_b & UCB_NBSP_SHY_BYTES);
}

void Translator::writeEscaped(unsigned char byte) { ZBAppendPercentEscape(out, static_cast<char>(byte)); }

void Translator::writeByte(unsigned char byte, Source source)
{
    // In an address a raw tab or line feed stays, but one that came from a reference is escaped: a
    // typed tab is copied, while the tab of &#9; becomes a percent escape.
    bool reference = source == Source::HexReference || source == Source::DecimalReference || source == Source::Entity;
    if (address() && (!(byte == '\t' || byte == '\n' || isAsciiPrint(byte)) || (reference && byte < 32))) {
        writeEscaped(byte);
        return;
    }
    // A line feed replaces a carriage return just written, so CR LF comes out as one line feed.
    // Hidden text keeps both.
    if (byte == '\n' && !flags.hidden && !out.empty() && out.back() == '\r') {
        out.back() = '\n';
        return;
    }
    out += static_cast<char>(byte);
}

void Translator::writeString(std::string_view text)
{
    // Only an address with something beyond printable ASCII, tab and line feed needs the slow way.
    // There each such byte is escaped by itself, so the UTF-8 form of U+00E9, C3 A9, gives two
    // escapes.
    bool plain = true;
    for (char c : text)
        plain &= c == '\t' || c == '\n' || isAsciiPrint(c);
    if (!address() || plain) {
        out += text;
        return;
    }
    for (char c : text)
        if (c == '\t' || c == '\n' || isAsciiPrint(c))
            out += c;
        else
            writeEscaped(byteOf(c));
}

void Translator::writeUtf8(long u)
{
    // A negative value is caught before the cast, which would make a huge number of it. Going
    // through `writeString` gives an address its percent escapes.
    std::string bytes;
    utf8Append(bytes, u < 0 ? UC_REPLACEMENT : static_cast<char32_t>(u));
    writeString(bytes);
}

void Translator::run()
{
    // Each round must move `pos` forward or the loop would not end. `reference` leaves `pos` alone
    // when it returns false, and the '&' is then read as a plain byte.
    while (pos < in.size()) {
        char c = in[pos];
        if (c == ESC)
            escape();
        else if (!(entities && c == '&' && reference()))
            plainByte();
    }
}

// ISO-2022 escape sequences pass whole; inside a shifted run nothing is translated.

void Translator::escape()
{
    // In text the escape sequence survives only for CJK display. Otherwise the ESC alone is
    // dropped, or written when the text is hidden, and the bytes after it are read as ordinary
    // text.
    bool keep = cjkMode() && !flags.hidden;
    ++pos;
    switch (flags.stype) {
    case UCStringType::Text:
        if (!keep) {
            if (flags.hidden)
                writeByte(byteOf(ESC), Source::Byte);
            return;
        }
        out += ESC;
        break;
    case UCStringType::Address: out += "%1B"; break;
    case UCStringType::MetaContent: break;
    }
    // Copies the next byte if it is in `set` and returns it; otherwise it takes nothing and
    // returns NUL. A sequence that breaks off thus leaves its next byte for `run`.
    auto next = [&](std::string_view set) {
        if (pos < in.size() && contains(set, in[pos])) {
            out += in[pos++];
            return in[pos - 1];
        }
        return '\0';
    };
    switch (next("$(")) {
    case '$':
        switch (next("@AB(")) {
        case '(':
            if (next("C"))
                shiftedRun();
            return;
        case '\0': return;
        default: shiftedRun(); return;
        }
    case '(':
        if (next("BJTI") == 'I')
            shiftedRun();
        return;
    default: return;
    }
}

void Translator::shiftedRun()
{
    // Bytes of a run can have ASCII values, '&' among them, so they are copied without being
    // looked at; otherwise part of a character could be taken for a reference. A run without a
    // closing escape lasts to the end of the text.
    while (pos < in.size()) {
        if (in[pos] != ESC) {
            out += in[pos++];
            continue;
        }
        if (flags.stype == UCStringType::Text && !(cjkMode() && !flags.hidden)) {
            out += in[pos++];
            continue;
        }
        // The escape sequence that ends the run is read as any other.
        return;
    }
}

// References.

bool Translator::reference()
{
    // Called with `pos` on the '&'. A false return has written nothing and moved nothing; true
    // means that the '&' at least has been dealt with, even if it was only copied.
    std::string_view rest = in.substr(pos);
    if (rest.size() >= 4 && rest[1] == '#') {
        if ((rest[2] == 'x' || rest[2] == 'X') && isAsciiHex(rest[3]))
            return numericReference(true);
        if (isAsciiDigit(rest[2]))
            return numericReference(false);
    }
    if (rest.size() >= 2 && isAsciiAlpha(rest[1]))
        return namedEntity();
    return false;
}

bool Translator::numericReference(bool hex)
{
    size_t start = pos;
    // The digits begin after "&#x" or after "&#".
    size_t digits = pos + (hex ? 3 : 2);
    size_t end = digits;
    while (end < in.size() && (hex ? isAsciiHex(in[end]) : isAsciiDigit(in[end])))
        ++end;
    long number = 0;
    Source source = hex ? Source::HexReference : Source::DecimalReference;
    // A number that is too large is not a reference: only the prefix is copied, and the digits are
    // then read as plain text, so the reference shows as it was typed.
    if (!UCScanNumber(number, in.substr(digits, end - digits), hex)) {
        out += in.substr(start, digits - start);
        pos = digits;
        return true;
    }
    // The semicolon is optional and is taken with the reference. If `fallback` later moves `pos`
    // back, the semicolon is read again and not lost.
    pos = end < in.size() && in[end] == ';' ? end + 1 : end;
    value(static_cast<long>(ZBWindowsC1ToUnicode(static_cast<char32_t>(number))), source, start);
    return true;
}

bool Translator::namedEntity()
{
    size_t start = pos;
    size_t end = pos + 1;
    while (end < in.size() && isAsciiAlnum(in[end]))
        ++end;
    char32_t u = ZBEntityToUnicode(in.substr(start + 1, end - start - 1));
    if (!u || (address() && end < in.size() && in[end] == '=')) {
        out += '&';
        pos = start + 1;
        return true;
    }
    pos = end < in.size() && in[end] == ';' ? end + 1 : end;
    value(static_cast<long>(u), Source::Entity, start);
    return true;
}

// Bytes.

void Translator::plainByte()
{
    auto c = byteOf(in[pos]);
    if (noTranslation) {
        if (c >= 0x80 && outputUtf8 && displayed()) {
            // Bytes that are not UTF-8 never reach a UTF-8 display.
            Utf8Char decoded = utf8Next(in, pos);
            // A valid sequence is copied whole, but one for a C1 control, such as C2 85, is
            // skipped without a trace. A malformed one gives a single U+FFFD for all the bytes it
            // took.
            if (decoded.valid && !(decoded.value >= 0x80 && decoded.value <= 0x9F))
                out += in.substr(pos, decoded.length);
            else if (!decoded.valid)
                writeUtf8(UC_REPLACEMENT);
            pos += decoded.length;
            return;
        }
        ++pos;
        writeByte(c, Source::Byte);
        return;
    }
    if (flags.back)
        backByte(c);
    else
        forwardByte(c);
}

void Translator::forwardByte(unsigned char c)
{
    // `pos` already stands after the byte here; only a valid UTF-8 sequence moves it further.
    size_t start = pos++;
    // 127 is left out on purpose, since `value` decides whether that control may be shown.
    if (c <= 126) {
        writeByte(c, Source::Byte);
        return;
    }
    long u;
    Source source = Source::Byte;
    if (inputUtf8) {
        // A stray or malformed byte keeps its own number as its value and stays a `Source::Byte`,
        // one byte long. `fallback` can tell it by that from a character that was decoded whole.
        u = c;
        if (c >= 0xC0) {
            Utf8Char decoded = utf8Next(in, start);
            if (decoded.valid) {
                u = static_cast<long>(decoded.value);
                source = Source::Utf8Sequence;
                pos = start + decoded.length;
            }
        }
    } else if (flags.use_markers && (c == 160 || c == 173) && holdsNbspAndShy(from)) {
        // The marks stand for the two characters until back-translation, where `backByte` turns
        // them into real ones again.
        out += c == 160 ? UC_MARK_NBSP : UC_MARK_SHY;
        return;
    } else if (params.via_unicode) {
        // A byte that the source table does not know goes on under its own number.
        u = UCByteToUnicode(c, from);
        if (u < 0)
            u = c;
    } else if (!params.from_unicode) {
        writeByte(c, Source::Byte);
        return;
    } else {
        u = c;
    }
    // The test is repeated for values that came through decoding or a table: the UTF-8 bytes C2 A0
    // reach this line as 160.
    if (flags.use_markers && (u == 160 || u == 173)) {
        out += u == 160 ? UC_MARK_NBSP : UC_MARK_SHY;
        return;
    }
    value(u, source, start);
}

void Translator::backByte(unsigned char c)
{
    // `pos` is moved only in the branches that finish the byte, because `forwardByte` at the end
    // moves it itself.
    size_t start = pos;
    if (c == UC_MARK_NBSP || c == UC_MARK_WIDE_SPACE || c == UC_MARK_SHY) {
        ++pos;
        if (c != UC_MARK_SHY && flags.plain_space) {
            out += ' ';
            return;
        }
        // A wide space becomes 160 too: which width it had is no longer known, so U+2003 comes
        // back as a no-break space.
        unsigned char byte = c == UC_MARK_SHY ? 173 : 160;
        if (outputUtf8)
            writeUtf8(byte);
        else if (holdsNbspAndShy(to) || !holdsNbspAndShy(from))
            writeByte(byte, Source::Byte);
        else
            value(byte, Source::Byte, start);
        return;
    }
    if (c <= 126 || params.pass_all) {
        ++pos;
        writeByte(c, Source::Byte);
        return;
    }
    // A direct answer of 128 or more is final. Anything lower is not trusted to stand for a high
    // byte, and the byte goes through Unicode with all the fall-backs.
    int translated = UCTranslateByte(c, to, from);
    if (translated >= 128) {
        ++pos;
        writeByte(static_cast<unsigned char>(translated), Source::Byte);
        return;
    }
    forwardByte(c);
}

// Values.

void Translator::value(long u, Source source, size_t start)
{
    // The order of the tests matters: controls are turned away first, so neither the address
    // branch nor the tables below get one that may not be shown. Tab, line feed and carriage
    // return pass.
    if (u < 32 && u != 9 && u != 10 && u != 13 && !cjkMode())
        return fallback(u, source, start);
    if (u == 127 && !ZBHighCtrlShown() && !cjkMode())
        return fallback(u, source, start);
    // The C1 controls never reach a UTF-8 display.
    if (u >= 128 && u <= 159 && (!ZBPassC1Raw() || (outputUtf8 && displayed())))
        return fallback(u, source, start);
    // An address never goes through the display tables, which could put a look-alike in place of
    // the character. For a target that is not UTF-8, 233 is escaped as the one byte E9, while
    // U+20AC is escaped as its three UTF-8 bytes.
    if (u >= 160 && address()) {
        if (u > 255 || outputUtf8)
            return writeUtf8(u);
        return writeByte(static_cast<unsigned char>(u), source);
    }
    if (u == 160)
        return nbsp(source, start);
    if (u == 173)
        return shy(source, start);
    translate(u, source, start);
}

void Translator::nbsp(Source source, size_t start)
{
    const UCCharsetInfo &target = UCInfo(to);
    // The byte itself is used for hidden text on the forward way and for targets that have it. A
    // plain space or a mark, when asked for, comes first; a target without any of these gets the
    // character from its table or else a space.
    bool asByte = (!flags.back && flags.hidden) || (target.compat & UCC_FROM_LATIN1) || holdsNbspAndShy(to);
    if (flags.plain_space)
        out += ' ';
    else if (flags.use_markers)
        out += UC_MARK_NBSP;
    else if (asByte && outputUtf8)
        writeUtf8(160);
    else if (asByte)
        writeByte(160, source);
    else if (target.repertoire & UCR_NBSP_BY_TABLE)
        translate(160, source, start);
    else
        out += ' ';
}

void Translator::shy(Source source, size_t start)
{
    bool asByte = flags.back ? holdsNbspAndShy(to) : flags.hidden;
    if (flags.plain_space)
        return;
    if (!flags.back && !flags.hidden && flags.use_markers) {
        out += UC_MARK_SHY;
        return;
    }
    if (asByte && outputUtf8)
        writeUtf8(173);
    else if (asByte)
        writeByte(173, source);
    else
        translate(173, source, start);
}

void Translator::translate(long u, Source source, size_t start)
{
    // The forms that give output return at once. What follows handles a value for which the ladder
    // found nothing to write.
    DisplayRung rung = climbLadder(u, to, {lowestShown, outputUtf8, c0Replaced});
    switch (rung.form) {
    case UCDisplayForm::Byte: return writeByte(rung.byte, source);
    case UCDisplayForm::Replacement: return writeString(rung.text());
    case UCDisplayForm::Utf8: return writeUtf8(u);
    case UCDisplayForm::Dropped: break;
    }
    // En, em and thin space have no byte here, so text gets a mark that `backByte` knows, or a
    // plain space. Hidden text keeps its original instead.
    if (u == 0x2002 || u == 0x2003 || u == 0x2009) {
        if (flags.hidden)
            return fallback(u, source, start);
        out += flags.plain_space ? ' ' : UC_MARK_WIDE_SPACE;
        return;
    }
    // Zero-width joiners and direction marks, U+200C to U+200F, have no shape of their own and
    // leave nothing behind.
    if (rung.status == UC_IGNORABLE || (u >= 0x200C && u <= 0x200F)) {
        ZB_TRACE("ZBUCFullyTranslateString: Ignoring '%lX'.\n", u);
        return;
    }
    // From here on the value is written as the byte of the same number, which only works up to
    // 255, and above 160 only where the target or the display is Latin-1.
    if (u > 255)
        return fallback(u, source, start);
    if (u <= 160 || ZBLatin1Display() || to == UCHandleLatin1())
        return writeByte(static_cast<unsigned char>(u), source);
    fallback(u, source, start);
}

void Translator::fallback(long u, Source source, size_t start)
{
    switch (source) {
    case Source::HexReference:
    case Source::DecimalReference:
        // The reference is shown as typed: for &#x2603; the "&#x" is copied and `pos` goes back to
        // the "2603;", which follows as plain text. Moving back only to the '&' would find the
        // same reference again without end.
        pos = start + (source == Source::HexReference ? 3 : 2);
        out += in.substr(start, pos - start);
        return;
    case Source::Entity:
        out += '&';
        pos = start + 1;
        return;
    case Source::Byte:
    case Source::Utf8Sequence: break;
    }
    // Never empty, since the byte handlers have moved `pos` past `start` by now; `original[0]`
    // relies on that.
    std::string_view original = in.substr(start, pos - start);
    auto first = byteOf(original[0]);
    if (!displayed()) {
        // Hidden and back-translated text keeps what it was given, a UTF-8 sequence whole.
        for (char c : original)
            writeByte(byteOf(c), Source::Byte);
        return;
    }
    if (outputUtf8) {
        // Never a stray byte or a C1 control on a UTF-8 display: a malformed byte shows as U+FFFD.
        bool c1 = u >= 128 && u <= 159;
        // A byte of another charset that stands for a C1 control gives nothing, while the same
        // byte in UTF-8 input is malformed and gives U+FFFD. A whole UTF-8 character that cannot
        // be shown also gives nothing.
        if (source == Source::Byte && first >= 128 && (inputUtf8 || !c1))
            writeUtf8(UC_REPLACEMENT);
        return;
    }
    if (source == Source::Byte && ZBPass8BitRaw() && first >= lowestShown) {
        out += static_cast<char>(first);
        return;
    }
    // The last resort names the value in at least two hex digits: U+2603 becomes "U2603", and 7
    // becomes "U07".
    out += HTSprintf("U%.2lX", u);
}

} // namespace

int UCScanNumber(long &value, std::string_view text, bool hex)
{
    // Cleared first, so after a failure the caller finds 0 and not an old number. Empty text, a
    // wrong digit and a number above INT_MAX all fail.
    value = 0;
    if (text.empty())
        return 0;
    long result = 0;
    for (char c : text) {
        int digit = hex ? hexValue(c) : (isAsciiDigit(c) ? c - '0' : -1);
        if (digit < 0)
            return 0;
        result = result * (hex ? 16 : 10) + digit;
        if (result > INT_MAX)
            return 0;
    }
    value = result;
    return 1;
}

namespace {

/// Well-formed UTF-8 without a C1 control.
bool isDisplayableUtf8(std::string_view text)
{
    for (size_t i = 0; i < text.size();) {
        if (byteOf(text[i]) < 0x80) {
            ++i;
            continue;
        }
        // A value up to 9F that took more than one byte is a C1 control: C2 85 is well-formed but
        // still refused.
        Utf8Char c = utf8Next(text, i);
        if (!c.valid || c.value <= 0x9F)
            return false;
        i += c.length;
    }
    return true;
}

/// Decides the set-up; false when the pair cannot be translated. `done` when the text stays as it is.
bool setUp(Translator &t, std::string_view text, bool &done)
{
    const UCTranslateFlags &f = t.flags;
    done = false;
    if (text.empty()) {
        done = true;
        return true;
    }
    // True when the bytes can stay as they are and at most references need work. The first
    // matching case counts: CJK display leaves bytes alone whatever the charsets are, and
    // back-translation or marks need a full pass even where the charsets would let the text
    // through.
    bool nt;
    if (ZBCJKKind() != NOCJK)
        nt = true;
    else if (t.to <= 0 && t.from == t.to)
        nt = !(f.back && t.to == 0);
    else if (f.back || f.use_markers)
        nt = false;
    else
        nt = UCCharsetPassesUnchanged(t.from, t.to);
    bool entitiesOnly = false;
    // Text for a UTF-8 display that is not UTF-8 is mended on the way.
    bool mend = UCCharsetKind(t.to) == UCK_UTF8 && t.displayed() && !isDisplayableUtf8(text);
    if (UCCanConvertCharset(t.from, t.to)) {
        if (t.to < 0 || (nt && !f.use_entities && !mend)) {
            done = true;
            return true;
        }
        entitiesOnly = nt;
    } else {
        if (t.to < 0)
            return false;
        if (!f.use_entities && !mend) {
            done = true;
            return !nt;
        }
        // No conversion exists for this pair, but references can still be turned and UTF-8 mended
        // while the other bytes stay.
        entitiesOnly = true;
    }
    t.entities = f.use_entities;
    t.lowestShown = UCLowestShown(t.to);
    if (entitiesOnly) {
        // `params` is not filled on this path, so the facts about the target come straight from
        // its charset kind.
        t.noTranslation = true;
        t.outputUtf8 = UCCharsetKind(t.to) == UCK_UTF8;
        t.c0Replaced = UCCharsetKind(t.to) == UCK_C0_GRAPHIC;
        return true;
    }
    UCSetTransParams(t.params, t.from, UCInfo(t.from), t.to, UCInfo(t.to));
    t.outputUtf8 = t.params.output_utf8;
    t.inputUtf8 = UCCharsetKind(t.from) == UCK_UTF8;
    t.c0Replaced = t.params.c0_replaced;
    return true;
}

} // namespace

namespace {

/// What the translation of `text` gives; nothing when it stays as it is. False when the pair cannot be translated.
bool translated(std::string_view text, UCHandle from, UCHandle to, const UCTranslateFlags &flags,
                std::optional<std::string> &result)
{
    Translator t{.in = text, .from = from, .to = to, .flags = flags};
    bool done = false;
    if (!setUp(t, text, done))
        return false;
    // This shortcut must come after `setUp`, which alone can report a pair that cannot be
    // translated, even for plain ASCII text.
    if (done || UCLeftAsItIs(text, flags))
        return true;
    t.out.reserve(text.size());
    t.run();
    // Trimming affects the result only; `UCLeftAsItIs` makes the matching test, so text with
    // blanks at its ends does not slip past this step.
    if (flags.stype != UCStringType::Text) {
        ZBTrimHead(t.out);
        ZBTrimTail(t.out);
    }
    // An equal result is not handed back, which spares the caller a needless replacement of its
    // string.
    if (t.out != text)
        result = std::move(t.out);
    return true;
}

} // namespace

// Text that no step of the translation would change: printable ASCII, tabs and line feeds, without a reference,
// with nothing to trim.
bool UCLeftAsItIs(std::string_view text, const UCTranslateFlags &flags)
{
    // Eight bytes at a time while they are all printable ASCII other than '&'; byte by byte from the first block that
    // has anything else.
    constexpr uint64_t ones = 0x0101010101010101, highBits = ones * 0x80;
    size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        uint64_t bytes;
        // Copying allows a block to start at any address, which reading it through a wider pointer
        // would not.
        std::memcpy(&bytes, text.data() + i, 8);
        // Taking 32 from a byte below it borrows and sets its top bit: 1F gives FF, while 20 gives
        // 00. A borrow can also mark the byte above, but only in a block that already has a hit.
        uint64_t belowSpace = (bytes - ones * ' ') & ~bytes & highBits;
        // Adding 1 to the low seven bits sets the top bit for 7F alone, as 7E only reaches 7F; the
        // OR adds the bytes from 80 up.
        uint64_t aboveTilde = (((bytes & ~highBits) + ones * (127 - '~')) | bytes) & highBits;
        // The XOR makes each '&' a zero byte, and the next line finds zero bytes by their borrow.
        uint64_t ampersands = bytes ^ (ones * '&');
        uint64_t ampersand = (ampersands - ones) & ~ampersands & highBits;
        // A hit does not yet mean false: a tab, a line feed, or an '&' when references are not
        // turned is still fine, and the loop below decides.
        if (belowSpace | aboveTilde | ampersand)
            break;
    }
    for (char c : text.substr(i))
        if (!(isAsciiPrint(c) || c == '\t' || c == '\n') || (c == '&' && flags.use_entities))
            return false;
    return flags.stype == UCStringType::Text ||
           (ZBTrimHead(text).size() == text.size() && ZBTrimTail(text).size() == text.size());
}

bool ZBUCFullyTranslateString(std::string &text, UCHandle from, UCHandle to, const UCTranslateFlags &flags)
{
    // `text` is replaced only after the translation, which reads from it, is over. On false it is
    // unchanged.
    std::optional<std::string> result;
    if (!translated(text, from, to, flags, result))
        return false;
    if (result)
        text = std::move(*result);
    return true;
}

bool ZBUCFullyTranslateString(HeapString &text, UCHandle from, UCHandle to, const UCTranslateFlags &flags)
{
    std::optional<std::string> result;
    if (!translated(text.view(), from, to, flags, result))
        return false;
    if (result)
        HTSACopy(text, *result);
    return true;
}

namespace {

UCTranslateFlags withEntities(bool use_markers, bool plain_space, bool hidden, UCStringType stype)
{
    return {
        .use_entities = true, .use_markers = use_markers, .plain_space = plain_space, .hidden = hidden, .stype = stype};
}

// With `hidden` and `back` both set the text does not count as displayed, so a character without a
// counterpart keeps its original bytes.
UCTranslateFlags backFlags(bool plain_space) { return {.plain_space = plain_space, .hidden = true, .back = true}; }

} // namespace

bool ZBUCTranslateWithEntities(HeapString &text, UCHandle from, UCHandle to, bool use_markers, bool plain_space,
                               bool hidden, UCStringType stype)
{
    return ZBUCFullyTranslateString(text, from, to, withEntities(use_markers, plain_space, hidden, stype));
}

bool ZBUCTranslateWithEntities(std::string &text, UCHandle from, UCHandle to, bool use_markers, bool plain_space,
                               bool hidden, UCStringType stype)
{
    return ZBUCFullyTranslateString(text, from, to, withEntities(use_markers, plain_space, hidden, stype));
}

bool ZBUCTranslateBack(HeapString &text, UCHandle from, UCHandle to, bool plain_space)
{
    return ZBUCFullyTranslateString(text, from, to, backFlags(plain_space));
}

bool ZBUCTranslateBack(std::string &text, UCHandle from, UCHandle to, bool plain_space)
{
    return ZBUCFullyTranslateString(text, from, to, backFlags(plain_space));
}
