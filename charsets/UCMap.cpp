/*
 * Translates single characters between the bytes of a charset and Unicode, asking the charset's
 * own table first and the default table, where allowed, after it. Lookups go through byteIn and
 * stringIn, which screen the value before searching; bytes and lengths come back as zero or more,
 * statuses as negative numbers. The translating functions, unlike the two plain map lookups, try
 * U+FFFD when a character has no match. UCByteToUnicode keeps unfinished UTF-8 between calls in
 * one shared collector, so the bytes of two texts must not be interleaved.
 */
#include "charsets/UCMap.h"

#include "charsets/UCTables.h"
#include "charsets/Utf8.h"

#include <algorithm>
#include <cstring>

namespace {

/// What every lookup checks before it looks in a table: `u` itself when the table decides, else a status.
long screened(long u)
{
    // Has to precede the range check: 0x1F600 becomes U+FFFD and can still be looked up, whereas
    // 0xFFFE and 0xFFFF are refused as UC_CONTROL.
    if (u > 0xFFFF)
        u = UC_REPLACEMENT;
    if (u < 32 || u > 0xFFFD)
        return UC_CONTROL;
    if ((u >= 0x200B && u <= 0x200F) || u == 0xFEFF)
        return UC_IGNORABLE;
    return u;
}

int byteIn(const UCTableData *table, long u)
{
    long v = screened(u);
    if (v < 0)
        return static_cast<int>(v);
    // Values in this range name a table position directly, so 0xF041 gives 0x41. This needs no
    // table and therefore comes before the null check.
    if (v >= 0xF000 && v <= 0xF1FF)
        return static_cast<int>(v & 0x1FF);
    if (!table)
        return UC_MAP_NOT_BUILT;
    int byte = inverseLookup(*table, static_cast<char32_t>(v));
    return byte >= 0 ? byte : UC_NOT_FOUND;
}

/// The replacement string for `u` in `table`, or a status.
const char *stringIn(const UCTableData *table, long u, int &status)
{
    long v = screened(u);
    // Holds the status for a miss; it becomes 0 only when a string is found.
    status = v < 0 ? static_cast<int>(v) : !table ? UC_MAP_NOT_BUILT : UC_NOT_FOUND;
    if (v < 0 || !table)
        return nullptr;
    const char *text = replacementLookup(*table, static_cast<char32_t>(v));
    if (text)
        status = 0;
    return text;
}

/// How a character is shown: a byte of the charset, or a string, or neither (with a status).
struct Shown {
    int byte = -1;
    const char *text = nullptr;
    int status = UC_NOT_FOUND;
};

Shown asByte(int byte) { return {.byte = byte, .status = 0}; }
Shown asText(const char *text) { return {.text = text, .status = 0}; }

/// Tries `u`, then U+FFFD, in the order of `UCUnicodeToString`.
Shown show(long u, UCHandle handle, bool single_byte_first)
{
    const UCCharsetInfo &info = UCInfo(handle);
    const UCTableData *defaults = UCDefaultTableData();
    const UCTableData *own = UCTable(handle);
    int status = 0;
    if (!own) {
        // For a charset without a table a negative codepage is itself the status, as for UTF-8.
        // CJK has 0 and goes on to the default table.
        if (info.codepage < 0)
            return {.status = info.codepage};
        if (!defaults)
            return {.status = UC_NO_DEFAULT};
    }
    bool isDefault = own && UCIsDefaultTable(handle);
    const UCTableData *first = own ? own : defaults;
    // The default table is asked second, where there is one to ask.
    const UCTableData *second = own && !isDefault && UCTryDefault(handle) ? defaults : nullptr;
    Shown found;
    auto byte = [&](const UCTableData *table, long value) {
        // With single_byte_first false no table is asked for a byte, not even for U+FFFD.
        // Requiring more than 31 discards statuses as well as control bytes.
        int b = table && single_byte_first ? byteIn(table, value) : -1;
        if (b > 31)
            found = asByte(b);
        return b > 31;
    };
    auto text = [&](const UCTableData *table, long value) {
        const char *t = table ? stringIn(table, value, status) : nullptr;
        if (t)
            found = asText(t);
        return t != nullptr;
    };
    // The charset's own string comes before a byte of the default table, because that byte belongs
    // to another charset's layout only as a fallback.
    if (byte(first, u) || text(first, u) || byte(second, u) || text(second, u))
        return found;
    // For U+FFFD the order changes: strings of both tables come before bytes. A control or
    // ignorable `u` gets here as well, since every status counts as a miss above.
    if (text(first, UC_REPLACEMENT) || text(second, UC_REPLACEMENT) || byte(first, UC_REPLACEMENT) ||
        byte(second, UC_REPLACEMENT))
        return found;
    return {};
}

int writeShown(const Shown &shown, char *buffer, size_t size)
{
    // Needs room for two chars, which the callers check before they come here.
    buffer[0] = '\0';
    if (shown.byte >= 0) {
        buffer[0] = static_cast<char>(shown.byte);
        buffer[1] = '\0';
        return 1;
    }
    if (!shown.text)
        return shown.status;
    // A string that does not fit is cut, and the shortened length is returned: five characters
    // into a buffer of size 4 store three and return 3.
    size_t length = std::min(std::strlen(shown.text), size - 1);
    std::memcpy(buffer, shown.text, length);
    buffer[length] = '\0';
    return static_cast<int>(length);
}

/// The UTF-8 collector of `UCByteToUnicode`: the bytes of the character begun so far.
struct CollectorState {
    unsigned char bytes[9];
    int fill = 0;
};
// One collector for all callers. A character begun in one text stays pending until an ASCII byte
// arrives or UCByteToUnicode is called with a negative handle.
CollectorState state;

int sequenceLength(unsigned char lead)
{
    // The length follows from the lead byte alone: 0xE2 gives 3. Continuation bytes, 0xFE and 0xFF
    // cannot start a character and give 0.
    if (lead >= 0xFC)
        return lead >= 0xFE ? 0 : 6;
    if (lead >= 0xF8)
        return 5;
    if (lead >= 0xF0)
        return 4;
    if (lead >= 0xE0)
        return 3;
    if (lead >= 0xC0)
        return 2;
    return 0;
}

long collectUtf8(unsigned char byte)
{
    // An ASCII byte drops an unfinished sequence without reporting it: 0xE2, 0x82, 'A' gives two
    // UC_INCOMPLETE_UTF8 and then 'A'.
    if (byte < 128) {
        state.fill = 0;
        return byte;
    }
    state.bytes[state.fill++] = byte;
    int wanted = sequenceLength(state.bytes[0]);
    // Continuation bytes are checked only when the sequence is full. 0xE2 0x82 0xAC yields U+20AC
    // with the third byte; a malformed sequence yields one U+FFFD for all its bytes.
    if (wanted && state.fill == wanted) {
        bool whole = true;
        for (int i = 1; i < wanted; ++i)
            whole &= isUtf8Continuation(state.bytes[i]);
        char text[10];
        std::memcpy(text, state.bytes, static_cast<size_t>(wanted));
        text[wanted] = '\0';
        state.fill = 0;
        const char *p = text;
        long u = whole ? UCUtf8DecodeChar(p) : -1;
        return u >= 0 ? u : static_cast<long>(UC_REPLACEMENT);
    }
    if (wanted == 0 || state.fill > wanted || state.fill >= 9) {
        state.fill = 0;
        return UC_REPLACEMENT;
    }
    return UC_INCOMPLETE_UTF8;
}

} // namespace

int UCMapLookup(long u, UCHandle handle)
{
    // Asks a single table. A miss in the charset's own table is reported as UC_NOT_FOUND, with
    // neither the default table nor U+FFFD tried.
    const UCTableData *table = UCTable(handle);
    return byteIn(table ? table : UCDefaultTableData(), u);
}

int UCDefaultMapLookup(long u) { return byteIn(UCDefaultTableData(), u); }

int UCTransUniChar(long u, UCHandle handle)
{
    const UCCharsetInfo &info = UCInfo(handle);
    const UCTableData *defaults = UCDefaultTableData();
    const UCTableData *own = UCTable(handle);
    if (handle < 0 || handle >= UCCharsetCount())
        return UC_NO_TABLE;
    if (!own || UCIsDefaultTable(handle)) {
        // For UTF-8 'A' gives 65, while 0xE9 gives UC_NOT_FOUND, as no single byte can stand for
        // it.
        if (!own && info.codepage < 0)
            return u < 128 ? static_cast<int>(u) : info.codepage;
        if (!defaults)
            return UC_NO_DEFAULT;
        int byte = byteIn(defaults, u);
        // Only UC_NOT_FOUND leads to the replacement; UC_CONTROL and UC_IGNORABLE go back to the
        // caller.
        return byte == UC_NOT_FOUND ? byteIn(defaults, UC_REPLACEMENT) : byte;
    }
    int byte = byteIn(own, u);
    if (byte != UC_NOT_FOUND)
        return byte;
    if (!UCTryDefault(handle) || !defaults)
        return byteIn(own, UC_REPLACEMENT);
    // A true match in the default table is preferred to the charset's own U+FFFD, so the
    // replacement is looked up last.
    byte = byteIn(defaults, u);
    if (byte != UC_NOT_FOUND)
        return byte;
    byte = byteIn(own, UC_REPLACEMENT);
    return byte != UC_NOT_FOUND ? byte : byteIn(defaults, UC_REPLACEMENT);
}

int UCUnicodeToString(char *buffer, size_t size, long u, UCHandle handle, bool single_byte_first)
{
    if (size < 2)
        return UC_BUFFER_TOO_SMALL;
    return writeShown(show(u, handle, single_byte_first), buffer, size);
}

long UCByteToUnicode(unsigned char byte, UCHandle handle)
{
    // A negative handle also serves to empty the UTF-8 collector.
    if (handle < 0) {
        state.fill = 0;
        return UC_NO_TABLE;
    }
    if (handle == UCHandleLatin1())
        return byte;
    if (handle == UCHandleUtf8())
        return collectUtf8(byte);
    // ASCII skips the table, and so do control bytes, unless the charset has graphic characters
    // below 32.
    if ((byte >= 32 && byte < 128) || (byte < 32 && UCCharsetKind(handle) != UCK_C0_GRAPHIC))
        return byte;
    const UCTableData *table = UCTable(handle);
    if (!table || !table->unicode_count)
        return UC_NO_TABLE;
    long u = firstValue(*table, byte);
    return u >= 0 ? u : static_cast<long>(UC_REPLACEMENT);
}

namespace {

/// The byte of `to` that shows Unicode value `u`, falling back as the byte translation does.
int byteInTarget(long u, UCHandle to)
{
    const UCTableData *defaults = UCDefaultTableData();
    const UCTableData *own = UCTable(to);
    const UCTableData *first = own && !UCIsDefaultTable(to) ? own : defaults;
    bool withDefault = first != defaults && UCTryDefault(to);
    // The first round looks for `u` in both tables, the second for U+FFFD. Any result but
    // UC_NOT_FOUND, other statuses included, ends the search.
    for (long value : {u, static_cast<long>(UC_REPLACEMENT)}) {
        int byte = byteIn(first, value);
        if (byte == UC_NOT_FOUND && withDefault)
            byte = byteIn(defaults, value);
        if (byte != UC_NOT_FOUND)
            return byte;
    }
    return UC_NOT_FOUND;
}

/// The Unicode value of a byte of `from` through its table alone.
long tableValue(unsigned char byte, UCHandle from)
{
    const UCTableData *table = UCTable(from);
    // ASCII gets no shortcut here, unlike in UCByteToUnicode: without a table even 'A' becomes
    // U+FFFD.
    long u = table ? firstValue(*table, byte) : -1;
    return u >= 0 ? u : static_cast<long>(UC_REPLACEMENT);
}

/// Checks a source charset without a table; 0 when it has one.
int tablelessSource(UCHandle from)
{
    if (from < 0)
        return UC_NO_DEFAULT;
    if (UCHasTable(from))
        return 0;
    int codepage = UCInfo(from).codepage;
    if (codepage < 0)
        return codepage;
    return UCDefaultTableData() ? UC_NO_TABLE : UC_NO_DEFAULT;
}

} // namespace

int UCTranslateByte(unsigned char byte, UCHandle to, UCHandle from)
{
    // Comes before the table checks, so equal handles return the byte even for a charset without a
    // table.
    if (to == from)
        return byte;
    const UCTableData *target = UCTable(to);
    if (to < 0 || !target || !target->unicode_count)
        return UC_NO_TABLE;
    if (int status = tablelessSource(from))
        return status;
    return UCTranslateByteViaUnicode(byte, from, to);
}

int UCTranslateByteViaUnicode(unsigned char byte, UCHandle from, UCHandle to)
{
    return byteInTarget(tableValue(byte, from), to);
}

int UCByteToString(char *buffer, size_t size, unsigned char byte, UCHandle from, UCHandle to, bool sameMeansRaw)
{
    if (size < 2)
        return UC_BUFFER_TOO_SMALL;
    buffer[0] = '\0';
    // When sameMeansRaw is false, even equal charsets go through the tables, and `show` then looks
    // for strings only.
    if (from == to && sameMeansRaw) {
        buffer[0] = static_cast<char>(byte);
        buffer[1] = '\0';
        return 1;
    }
    if (from < 0 || !UCHasTable(from))
        return UC_NO_TABLE;
    if (!UCHasTable(to)) {
        int codepage = UCInfo(to).codepage;
        if (codepage < 0)
            return codepage;
        if (!UCDefaultTableData())
            return UC_NO_DEFAULT;
    }
    Shown shown = show(tableValue(byte, from), to, sameMeansRaw);
    if (shown.byte >= 1 && shown.byte <= 31)
        return shown.byte;
    if (shown.byte == 0)
        return 0;
    return writeShown(shown, buffer, size);
}
