/*
 * Turns the text that names a key into an integer key value, and the key-map file into curses
 * `define_key` calls. Two callers' routes meet in `ZBParseKeyDescription`: configuration bindings
 * come through `ZBKeyCodeByName` and take program codes, while key-map lines come through `setkey`
 * and `unsetkey` and take curses codes, which `ZBTranslateCursesKey` converts when the key is
 * read. `ZBUnescapeKeyString` decodes the escapes for quoted characters, Meta keys and key
 * sequences. It may look up terminal capabilities, so those results depend on curses having a
 * terminal set up first.
 */
#include "application/terminal/KeyDescriptions.h"

#include "application/system/Paths.h"
#include "application/terminal/CommandTable.h"
#include "application/terminal/EditKeyMaps.h"
#include "application/terminal/KeyCodes.h"
#include "application/terminal/KeyInput.h"
#include "application/terminal/KeyNames.h"
#include "base/Ascii.h"
#include "base/File.h"
#include "base/Trace.h"
#include "base/Translate.h"
#include "base/ZBStrings.h"

#include <cstdint>
#include <cstdlib>
#include <curses.h>
#include <strings.h>
#include <term.h>

namespace {

// The size test comes first because a view need not end in a zero byte, so `strncasecmp` must not
// run past `text`.
bool startsNoCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && strncasecmp(text.data(), prefix.data(), prefix.size()) == 0;
}

bool equalNoCase(std::string_view a, std::string_view b) { return a.size() == b.size() && startsNoCase(a, b); }

/// A number as strtol reads it with base 0, with what follows it.
std::optional<long> leadingNumber(std::string_view text, std::string_view &rest)
{
    // `strtol` needs a terminated string, which a view does not promise. The copy has the same
    // offsets, so the distance to `end` also cuts `text`. Base 0 makes "010" 8 and "0x10" 16; an
    // overflow gives an extreme `long`, which the callers' range checks reject.
    std::string copy(text);
    char *end = nullptr;
    long value = std::strtol(copy.c_str(), &end, 0);
    if (end == copy.c_str())
        return std::nullopt;
    rest = text.substr(static_cast<size_t>(end - copy.c_str()));
    return value;
}

/// Up to `most` digits of `base` at `text[at]`.
int digitsValue(std::string_view text, size_t &at, int base, int most)
{
    // `at` is left on the first character not used, so the caller goes on from there. For "101" in
    // base 8 the value runs 1, 8, 65.
    int value = 0;
    for (int n = 0; n < most && at < text.size(); ++n, ++at) {
        int digit = hexValue(byteOf(text[at]));
        if (digit < 0 || digit >= base)
            break;
        value = value * base + digit;
    }
    return value;
}

const char *capabilityString(const char *shortName)
{
    // Before a terminal is set up there are no capabilities to ask for, so every name counts as
    // absent.
    if (!cur_term)
        return nullptr;
    char *found = tigetstr(shortName);
    // A name that is not a string capability gives the address -1.
    return reinterpret_cast<intptr_t>(found) == -1 ? nullptr : found;
}

int metaDescription(std::string_view rest)
{
    // Tested before the caret forms, so "Meta-^" is Meta with the caret itself.
    if (rest.size() == 1)
        return ZBKeyMeta | byteOf(rest[0]);
    // Needs its own case: '?' is 0x3f, just below the range that the next test accepts.
    if (rest == "^?")
        return ZBKeyMeta | 127;
    if (rest.size() == 2 && rest[0] == '^' && ((rest[1] >= 0x40 && rest[1] <= 0x5f) || isAsciiAlpha(rest[1])))
        return ZBKeyMeta | (rest[1] & 0x1f);
    if (!rest.empty() && (rest[0] == '\\' || rest[0] == '^')) {
        std::optional<std::string> bytes = ZBUnescapeKeyString(rest);
        if (bytes && bytes->size() <= 1)
            return ZBKeyMeta | (bytes->empty() ? 0 : byteOf((*bytes)[0]));
    }
    return -1;
}

int commandDescription(std::string_view rest)
{
    Split parts = splitAt(rest, ':');
    const ZBCommandRow *row = ZBCommandByName(parts.before);
    if (!row)
        return -1;
    if (!parts.found)
        return ZBKeyCommand | ZBCodeOf(row->code);
    // An unknown action rejects the whole description; it does not fall back to the plain command.
    int action = ZBEditActionCode(parts.after);
    if (action < 0)
        return -1;
    // The action sits above the command's low byte: action 3 with command 5 gives 0x305 under the
    // flag. `ZBTranslateCursesKey` relies on this layout when it keeps only `value & 0xff` outside
    // forms and prompts.
    return ZBKeyCommandAction | (action << 8) | ZBCodeOf(row->code);
}

} // namespace

std::optional<std::string> ZBUnescapeKeyString(std::string_view text)
{
    std::string out;
    size_t at = 0;
    // A zero byte becomes 0x80, because the sequence reaches `define_key` as a C string and a zero
    // would cut it short.
    auto put = [&out](int byte) { out += static_cast<char>(byte == 0 ? 0x80 : byte); };
    while (at < text.size()) {
        char c = text[at++];
        if (c == '\\' && at < text.size()) {
            char e = text[at++];
            switch (e) {
            case 'E':
            case 'e': put(27); break;
            case 'a':
                // The capability is appended as it is and may be several bytes; when the terminal
                // has none, nothing is added, so the result can be empty.
                if (const char *alarm = capabilityString("bel"))
                    out += alarm;
                break;
            case 'b': put(8); break;
            case 'f': put(12); break;
            case 'n': put(10); break;
            case 'r': put(13); break;
            case 't': put(9); break;
            case 'v': put(11); break;
            // The mask keeps the value to one byte: "\d300" gives 300 & 0xff = 44.
            case 'd': put(digitsValue(text, at, 10, 3) & 0xff); break;
            case 'x': put(digitsValue(text, at, 16, 2)); break;
            default:
                if (isAsciiDigit(e)) {
                    // Steps back because the digit already taken into `e` is the first of the
                    // octal number.
                    --at;
                    put(digitsValue(text, at, 8, 3) & 0xff);
                } else {
                    put(byteOf(e));
                }
            }
        } else if (c == '^' && at < text.size()) {
            // Only looked at, not consumed. A character that forms no caret escape is read again
            // as itself, so "^a" gives two bytes here, whereas `ZBParseKeyDescription` takes the
            // same text as control-A.
            char e = text[at];
            if (e == '(') {
                size_t close = text.find(')', at);
                if (close == std::string_view::npos)
                    return std::nullopt;
                // In "^(kf1)" `at` is 1 and `close` is 5, so three characters from index 2 are the
                // name, and reading resumes at 6.
                std::string expanded = ZBExpandTermcap(text.substr(at + 1, close - at - 1));
                if (expanded.empty())
                    return std::nullopt;
                out += expanded;
                at = close + 1;
            } else if (e == '?') {
                put(127);
                ++at;
            } else if (e >= 0x40 && e <= 0x5f) {
                put(e & 0x1f);
                ++at;
            } else {
                put('^');
            }
        } else {
            put(byteOf(c));
        }
    }
    return out;
}

std::string ZBExpandTermcap(std::string_view name)
{
    std::string wanted(name);
    const char *found = capabilityString(wanted.c_str());
    if (!found)
        for (int n = 0; strfnames[n]; ++n)
            if (wanted == strfnames[n]) {
                // `strfnames` and `strnames` run in parallel, so the index of a long name such as
                // "key_f1" gives its short name "kf1", the form `tigetstr` takes.
                found = capabilityString(strnames[n]);
                break;
            }
    return found ? std::string(found) : std::string();
}

std::optional<int> ZBQuotedKeyChar(std::string_view text)
{
    if (text.size() < 3)
        return std::nullopt;
    std::optional<std::string> bytes = ZBUnescapeKeyString(text.substr(1, text.size() - 2));
    if (!bytes || bytes->size() != 1)
        return std::nullopt;
    return byteOf((*bytes)[0]);
}

int ZBParseKeyDescription(std::string_view text, bool use_program_codes)
{
    if (text.empty())
        return -1;
    // Comes before the number test, so "5" is the character 5 (0x35); the code 5 has to be written
    // "05" or "0x5".
    if (text.size() == 1)
        return byteOf(text[0]);
    if (text.size() == 2 && text[0] == '^')
        return text[1] & 0x1f;
    if (isAsciiDigit(text[0])) {
        std::string_view rest;
        std::optional<long> value = leadingNumber(text, rest);
        // Text after the number is accepted unless it starts with a letter or digit.
        if (!value || (!rest.empty() && isAsciiAlnum(rest[0])) || *value < 0 || *value > 0xffff)
            return -1;
        // The flag makes `ZBTranslateCursesKey` return the number unchanged, without looking it up
        // as a curses code.
        return *value >= 256 ? static_cast<int>(*value) | ZBKeyInternal : static_cast<int>(*value);
    }
    if (text[0] == '\'')
        return ZBQuotedKeyChar(text).value_or(-1);
    if (startsNoCase(text, "Meta-"))
        return metaDescription(text.substr(5));
    if (startsNoCase(text, "ZAC:"))
        return commandDescription(text.substr(4));
    for (const ZBKeySymbol &symbol : ZBKeySymbols())
        if (equalNoCase(symbol.name, text))
            return use_program_codes ? symbol.programCode : symbol.cursesCode;
    return -1;
}

int ZBKeyCodeByName(std::string_view text)
{
    int value = -1;
    if (text.size() == 1) {
        // Unlike `ZBParseKeyDescription`, a lone byte of 128 or more is refused.
        value = byteOf(text[0]) < 128 ? byteOf(text[0]) : -1;
    } else if (text.size() == 2 && text[0] == '^') {
        value = text[1] & 0x1f;
    } else if (text.size() >= 2 && isAsciiDigit(text[0])) {
        std::string_view rest;
        std::optional<long> number = leadingNumber(text, rest);
        // Stricter than `ZBParseKeyDescription`: nothing may follow the number, and no internal
        // flag is added.
        value = number && rest.empty() && *number >= 0 && *number <= 0xffff ? static_cast<int>(*number) : -1;
    } else {
        value = ZBParseKeyDescription(text, true);
        if (value >= 0 && (value & 0x700))
            value &= ~ZBKeyInternal;
    }
    // "^[", "27", "033" and "0x1b" all arrive here as 27. The switch is global: `ZBReadCmdKey`
    // then stops decoding escape sequences for every key.
    if (value == 27)
        ZBSetEscapeBound();
    return value;
}

std::optional<size_t> ZBSkipKeymapToken(std::string_view text)
{
    size_t at = 0;
    char quote = 0;
    while (at < text.size()) {
        char c = text[at];
        if (!quote && isAsciiSpace(c))
            break;
        // A backslash takes the next character with it, inside quotes or out, so an escaped quote
        // or space does not end anything. The token `"\e[A"` has length 6.
        if (c == '\\') {
            if (at + 1 >= text.size())
                return std::nullopt;
            at += 2;
            continue;
        }
        // Only the quote that opened the text closes it; the other kind is an ordinary character
        // inside.
        if (quote && c == quote)
            quote = 0;
        else if (!quote && (c == '"' || c == '\''))
            quote = c;
        ++at;
    }
    if (quote)
        return std::nullopt;
    return at;
}

namespace {

ZBKeymapLine setkey(std::string_view rest)
{
    ZB_TRACE_IF(TraceGroup::Configuration, "KEYMAP(PA): in=%s\n", rest);
    std::optional<size_t> first = ZBSkipKeymapToken(rest);
    if (!first || *first == 0) {
        ZB_TRACE("KEYMAP(SKIP) no key description\n");
        return {ZBKeymapLine::Fail};
    }
    std::string_view sequence = rest.substr(0, *first);
    std::string_view after = rest.substr(*first);
    if (after.empty() || !isAsciiSpace(after[0])) {
        ZB_TRACE("KEYMAP(SKIP) junk after key description: '%s'\n", after);
        return {ZBKeymapLine::Fail};
    }
    after = ZBSkipSpace(after);
    std::optional<size_t> second = ZBSkipKeymapToken(after);
    if (!second || *second == 0) {
        ZB_TRACE("KEYMAP(SKIP) no key expansion found\n");
        return {ZBKeymapLine::Fail};
    }
    // Curses codes are wanted here, since `define_key` makes `wgetch` return this value and the
    // translation to program keys follows later.
    int code = ZBParseKeyDescription(after.substr(0, *second), false);
    if (code < 0) {
        ZB_TRACE("KEYMAP(SKIP) could not map to keysym\n");
        return {ZBKeymapLine::Fail};
    }
    std::optional<std::string> bytes;
    if (sequence[0] == '\'') {
        if (std::optional<int> byte = ZBQuotedKeyChar(sequence))
            bytes = std::string(1, static_cast<char>(*byte));
    } else if (sequence[0] == '"' && sequence.size() >= 2) {
        bytes = ZBUnescapeKeyString(sequence.substr(1, sequence.size() - 2));
    }
    // An unquoted sequence, or one naming a capability this terminal lacks, ends here as `Ignore`:
    // it is traced only, while `Fail` is also reported on the error stream.
    if (!bytes || bytes->empty()) {
        ZB_TRACE("KEYMAP(SKIP) could unescape key\n");
        return {ZBKeymapLine::Ignore};
    }
    return {ZBKeymapLine::Define, *bytes, code};
}

// Bad input gives `Ignore`, so a faulty "unsetkey" line passes without a message, unlike most
// faulty "setkey" lines.
ZBKeymapLine unsetkey(std::string_view rest)
{
    std::optional<size_t> token = ZBSkipKeymapToken(rest);
    if (!token || *token == 0)
        return {ZBKeymapLine::Ignore};
    int code = ZBParseKeyDescription(rest.substr(0, *token), false);
    if (code < 0)
        return {ZBKeymapLine::Ignore};
    return {ZBKeymapLine::Undefine, "", code};
}

} // namespace

ZBKeymapLine ZBParseKeymapFileLine(std::string_view line)
{
    line = ZBSkipSpace(line);
    if (line.empty() || line[0] == '#')
        return {};
    struct Verb {
        std::string_view name;
        ZBKeymapLine (*handle)(std::string_view);
    };
    static constexpr Verb verbs[] = {{"setkey", setkey}, {"unsetkey", unsetkey}};
    // The line must be longer than the verb, so a bare "setkey" is ignored. The order of the table
    // does not matter, as neither name begins with the other.
    for (const Verb &verb : verbs)
        if (line.size() > verb.name.size() && line.starts_with(verb.name))
            return verb.handle(ZBSkipSpace(line.substr(verb.name.size())));
    return {};
}

// `ZBDefineBuiltinKeys` calls this after its own definitions, so a line here replaces a built-in
// one for the same sequence.
void read_keymap_file()
{
    std::string path = ZBPathInHome(".zorbel-keymaps");
    File file(std::fopen(path.c_str(), "r"));
    // Having no key-map file is normal and gives no message.
    if (!file)
        return;
    ZB_TRACE("read_keymap_file %s\n", path);
    std::string line;
    for (int number = 1; ZBReadWholeLine(line, file.get()); ++number) {
        ZBKeymapLine parsed = ZBParseKeymapFileLine(line);
        bool failed = parsed.kind == ZBKeymapLine::Fail;
        if (parsed.kind == ZBKeymapLine::Define) {
            if (ZBTraceLog())
                ZB_TRACE("KEYMAP(DEF) keysym=%#x, seq='%s'\n", parsed.code, HTTraceEscapedBytes(parsed.sequence));
            else
                ZB_TRACE("KEYMAP(DEF) keysym=%#x\n", parsed.code);
            failed = define_key(parsed.sequence.c_str(), parsed.code) == ERR;
        } else if (parsed.kind == ZBKeymapLine::Undefine) {
            // A null sequence removes what is bound to the code. The result is not checked, so
            // removing a code without a binding is not reported.
            define_key(nullptr, parsed.code);
        }
        if (failed)
            std::fprintf(stderr, _("Error processing line %d of %s\n"), number, path.c_str());
    }
}
