/*
 * Keeps two fixed-size lists, one of charsets and one of byte tables, and answers questions about
 * a charset from its handle, which is its index in the first list. Registration walks the built-in
 * rows in order: a row with a byte table fills an entry in both lists and links them by index, a
 * tableless row fills only a charset entry. After that the well-known handles are looked up by
 * name and kept. The accessors all go through one range check, so a bad handle gives a neutral
 * answer instead of an out-of-range read. Entity strings are the one part worked out later, on the
 * first request for a charset.
 */
#include "charsets/UCRegistry.h"

#include "base/HTString.h"
#include "base/Trace.h"
#include "base/ZBStrings.h"
#include "charsets/UCAux.h"
#include "charsets/UCTables.h"

#include <array>
#include <cstring>
#include <langinfo.h>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace {

// The position in the registry's array is the charset's handle, so entries are appended and never
// moved. A null `display_name` marks an unused entry and ends the searches.
struct CharsetEntry {
    UCCharsetInfo info;
    const char *display_name = nullptr;
    // 999 lies above every byte, so it means that no high byte is shown, and any real value wins
    // when registration takes the smaller of the two.
    int lowest_shown = 999;
    // Points either at a shared static table or into `own_entity_strings`, so the two must change
    // together.
    const char *const *entity_strings = UCSevenBitEntityStrings;
    /// Entity strings built for this charset, when they differ from the seven-bit ones.
    std::unique_ptr<const char *[]> own_entity_strings;
    /// The table and lowest byte shown that the entity strings are built from when first asked for: a run shows
    /// entities in one charset or two of the forty.
    std::optional<std::pair<const UCTableData *, int>> entity_source;
};

// Found through the charset's `table_handle`, not through the charset's handle. The two numbers
// differ as soon as presets or tableless charsets come in between.
struct UCTranslationTable {
    const char *MIMEname = "";
    const char *display_name = "";
    /// The registered data, which lives as long as the program: pointed at, the registry's 60 rows stay small.
    const UCTableData *data = nullptr;
    bool is_default = false;
    bool try_default = false;
    int reserved = 0;
    UCHandle charset_handle = UCNoCharset;
    int lowest_shown = 128;
    int kind = 0;
    int codepage = 0;
};

// Plain arrays of fixed size: a reference or pointer to an entry stays valid while later charsets
// are added.
struct Registry {
    std::array<CharsetEntry, UC_MAX_CHARSETS> charsets;
    int charsetCount = 0;
    std::array<UCTranslationTable, UC_MAX_CHARSETS> tables;
    int tableCount = 0;
    bool ready = false;
    UCHandle latin1 = UCNoCharset;
    UCHandle ascii = UCNoCharset;
    UCHandle utf8 = UCNoCharset;
    UCHandle transparent = UCNoCharset;
    /// The table whose maps are the default maps (US-ASCII's).
    int default_table = -1;
    UCHandle locale = UCNoCharset;

    // The two presets make handles 0 and 1 usable before registration. Registering the same MIME
    // names later fills these entries in place, so ISO-8859-1 stays 0 and US-ASCII stays 1,
    // although US-ASCII comes much later in the built-in rows.
    Registry()
    {
        charsets[0].info = {-1, "iso-8859-1", UCK_ISO_8BIT, 819, 3, 3, 0x1b0, 0x1b0};
        charsets[0].display_name = "Western (ISO-8859-1)";
        charsets[0].lowest_shown = 160;
        charsets[0].entity_strings = UCLatin1EntityStrings;
        charsets[1].info = {-1, "us-ascii", UCK_SEVEN_BIT, 0, 1, 1, 0x30, 0x30};
        charsets[1].display_name = "7 bit approximations (US-ASCII)";
        charsets[1].lowest_shown = 999;
    }

    /// The number of charsets, counting the two preset entries before the first registration.
    int &count()
    {
        // The scan stops at the first entry without a display name, which gives 2 for the presets.
        // It runs only while the stored number is 0.
        if (charsetCount == 0)
            while (charsetCount < UC_MAX_CHARSETS && charsets[charsetCount].display_name)
                ++charsetCount;
        // Returned by reference: registration appends with `count++` on this very number.
        return charsetCount;
    }
};

Registry &registry()
{
    // Built on the first call, so the registry is complete, presets included, whichever code asks
    // for it first.
    static Registry instance;
    return instance;
}

// `UCInfo` returns a reference, so a bad handle needs an empty record that outlives the call.
const UCCharsetInfo noCharset{};

/// One row of the built-in charsets, in the order of registration. The names are held in the row rather than pointed
/// at, so that the loader has no addresses to fix up in the table at start.
struct BuiltIn {
    // Room for 19 characters and the NUL. A longer name in a row does not compile.
    char MIMEname[20];
    char display_name[40];
    int kind;
    int codepage;
    int lowest_shown;
    /// Registered without a table.
    bool tableless = false;
};

// The order decides the handles: new names follow the two presets, in row order. The registry
// keeps pointers to the names inside these rows, so the array must have static storage.
constexpr BuiltIn builtIns[] = {
    {"iso-8859-1", "Western (ISO-8859-1)", UCK_ISO_8BIT, 819, 160},
    {"iso-8859-15", "Western (ISO-8859-15)", UCK_ISO_8BIT, 0, 160},
    {"cp850", "Western (cp850)", UCK_EIGHT_BIT, 850, 128},
    {"windows-1252", "Western (windows-1252)", UCK_EIGHT_BIT, 1252, 128},
    {"cp437", "IBM PC US codepage (cp437)", UCK_EIGHT_BIT, 437, 128},
    {"dec-mcs", "DEC Multinational", UCK_ISO_8BIT, 0, 161},
    {"macintosh", "Macintosh (8 bit)", UCK_EIGHT_BIT, 0, 128},
    {"next", "NeXT character set", UCK_EIGHT_BIT, 0, 128},
    {"hp-roman8", "HP Roman8", UCK_EIGHT_BIT, 0, 160},
    {"euc-cn", "Chinese", UCK_CJK, 0, 128, true},
    {"euc-jp", "Japanese (EUC-JP)", UCK_CJK, 0, 128, true},
    {"shift_jis", "Japanese (Shift_JIS)", UCK_CJK, 0, 128, true},
    {"euc-kr", "Korean", UCK_CJK, 0, 128, true},
    {"big5", "Taipei (Big5)", UCK_CJK, 0, 128, true},
    {"viscii", "Vietnamese (VISCII)", UCK_C0_GRAPHIC, 0, 128},
    {"us-ascii", "7 bit approximations (US-ASCII)", UCK_SEVEN_BIT, 0, 999},
    {"x-transparent", "Transparent", UCK_EIGHT_BIT, UC_NO_DEFAULT, 128, true},
    {"iso-8859-2", "Eastern European (ISO-8859-2)", UCK_ISO_8BIT, 912, 160},
    {"cp852", "Eastern European (cp852)", UCK_EIGHT_BIT, 852, 128},
    {"windows-1250", "Eastern European (windows-1250)", UCK_EIGHT_BIT, 1250, 128},
    {"iso-8859-3", "Latin 3 (ISO-8859-3)", UCK_ISO_8BIT, 913, 160},
    {"iso-8859-4", "Latin 4 (ISO-8859-4)", UCK_ISO_8BIT, 914, 160},
    {"iso-8859-13", "Baltic Rim (ISO-8859-13)", UCK_ISO_8BIT, 0, 160},
    {"cp775", "Baltic Rim (cp775)", UCK_EIGHT_BIT, 775, 128},
    {"windows-1257", "Baltic Rim (windows-1257)", UCK_EIGHT_BIT, 1257, 128},
    {"iso-8859-5", "Cyrillic (ISO-8859-5)", UCK_ISO_8BIT, 915, 160},
    {"cp866", "Cyrillic (cp866)", UCK_EIGHT_BIT, 866, 128},
    {"windows-1251", "Cyrillic (windows-1251)", UCK_EIGHT_BIT, 1251, 128},
    {"koi8-r", "Cyrillic (KOI8-R)", UCK_EIGHT_BIT, 878, 128},
    {"iso-8859-6", "Arabic (ISO-8859-6)", UCK_ISO_8BIT, 1089, 160},
    {"cp864", "Arabic (cp864)", UCK_EIGHT_BIT, 864, 128},
    {"windows-1256", "Arabic (windows-1256)", UCK_EIGHT_BIT, 1256, 128},
    {"iso-8859-14", "Celtic (ISO-8859-14)", UCK_ISO_8BIT, 0, 160},
    {"iso-8859-7", "Greek (ISO-8859-7)", UCK_ISO_8BIT, 813, 160},
    {"cp737", "Greek (cp737)", UCK_EIGHT_BIT, 737, 128},
    {"cp869", "Greek2 (cp869)", UCK_EIGHT_BIT, 869, 134},
    {"windows-1253", "Greek (windows-1253)", UCK_EIGHT_BIT, 1253, 128},
    {"iso-8859-8", "Hebrew (ISO-8859-8)", UCK_ISO_8BIT, 916, 160},
    {"cp862", "Hebrew (cp862)", UCK_EIGHT_BIT, 862, 128},
    {"windows-1255", "Hebrew (windows-1255)", UCK_EIGHT_BIT, 1255, 128},
    {"iso-8859-9", "Turkish (ISO-8859-9)", UCK_ISO_8BIT, 920, 160},
    {"cp857", "Turkish (cp857)", UCK_EIGHT_BIT, 857, 128},
    {"iso-8859-10", "North European (ISO-8859-10)", UCK_ISO_8BIT, 0, 160},
    {"utf-8", "UNICODE (UTF-8)", UCK_UTF8, UC_NOT_FOUND, 128, true},
    {"mnemonic+ascii+0", "RFC 1345 w/o Intro", UCK_SEVEN_BIT, 0, 999},
    {"mnemonic", "RFC 1345 Mnemonic", UCK_SEVEN_BIT, 0, 999},
    {"cp866u", "Ukrainian Cyrillic (cp866u)", UCK_EIGHT_BIT, 0, 128},
    {"koi8-u", "Ukrainian Cyrillic (KOI8-U)", UCK_EIGHT_BIT, 0, 128},
    {"ptcp154", "Cyrillic-Asian (PT154)", UCK_EIGHT_BIT, 1540, 128},
};

// True for the charsets that must not fall back to the default table: US-ASCII, which is that
// table, and both mnemonic charsets, caught by their common prefix.
bool isBareMnemonic(std::string_view name) { return name == "us-ascii" || name.starts_with("mnemonic"); }

/// Entity strings for a new display charset: the seven-bit strings, except where the charset has the Latin-1
/// character as a byte it shows, or a replacement of its own for it.
/// The text of one byte, which lasts as long as the program.
const char *singleByte(int b)
{
    // Computed at compile time. Only the first character of each pair is set and the second stays
    // 0, so each pair is a NUL-terminated string.
    static constexpr auto texts = [] {
        std::array<std::array<char, 2>, 256> all{};
        for (int i = 0; i < 256; ++i)
            all[i][0] = static_cast<char>(i);
        return all;
    }();
    // The cast keeps the index within 0-255.
    return texts[static_cast<unsigned char>(b)].data();
}

// Works in two stages: it first notes, for U+00A0 to U+00FF, which byte and which replacement the
// charset has, then picks a string for each entity. Slot `u - 160` stands for value `u`. In cp437
// byte 130 shows U+00E9 (233), so `byteFor[73]` is 130 and that entity becomes the single byte
// 130.
void buildEntityStrings(CharsetEntry &entry, const UCTableData &data, int lowestShown)
{
    // A slot left at 0 means that no byte was found. The comparison with `lowestShown` below
    // rejects it for any positive `lowestShown`.
    std::array<int, 96> byteFor{};
    std::array<const char *, 96> replacementFor{};
    // With 999 the loop does not run, so a seven-bit charset can differ only by its replacements.
    // Bytes are visited in rising order, so of two bytes with the same first value the later one
    // is kept.
    for (int b = std::max(lowestShown, 0); b < 256; ++b) {
        long u = firstValue(data, static_cast<unsigned char>(b));
        if (u >= 160 && u <= 255)
            byteFor[u - 160] = b;
    }
    for (int i = 0; i < data.replacement_count; ++i) {
        const UCReplacement &row = data.replacements[i];
        if (row.unicode >= 160 && row.unicode <= 255)
            replacementFor[row.unicode - 160] = row.text;
    }
    auto strings = std::make_unique<const char *[]>(UC_ENTITY_STRINGS);
    bool differs = false;
    for (int i = 0; i < UC_ENTITY_STRINGS; ++i) {
        const char *seven = UCSevenBitEntityStrings[i];
        const char *latin1 = UCLatin1EntityStrings[i];
        const char *chosen = seven;
        int c = byteOf(latin1[0]);
        // Only entities whose Latin-1 string is one byte from 160 to 255 can change, which also
        // keeps `c - 160` within the 96 slots. The others keep the seven-bit string.
        if (c >= 160 && latin1[1] == '\0') {
            int t = byteFor[c - 160];
            // Replacements are considered when the charset shows no byte for the character, or
            // when that byte is already what the seven-bit string says. One with the same text as
            // the seven-bit string is passed over, so that it does not count as a difference.
            if (t < lowestShown || (byteOf(seven[0]) == t && seven[1] == '\0')) {
                const char *replacement = replacementFor[c - 160];
                if (replacement && std::string_view(replacement) != seven)
                    chosen = replacement;
            } else if (t == c) {
                // The charset has the character at its Latin-1 position, so the shared string
                // already holds the right byte.
                chosen = latin1;
            } else {
                chosen = singleByte(t);
            }
        }
        // Comparing pointers is enough: each branch that moves away from `seven` has already
        // established that the text is another one.
        differs |= chosen != seven;
        strings[i] = chosen;
    }
    // Without a difference the new array is dropped here and the entry goes on using the shared
    // table.
    if (differs) {
        // The address is taken before the move, because `strings` is null afterwards. The array
        // itself does not move.
        entry.entity_strings = strings.get();
        entry.own_entity_strings = std::move(strings);
    }
}

/// Each registration compares its name with every name before it: compared byte by byte up to the first difference,
/// not measured first. Most differ in their first byte, which is looked at before the call.
bool sameName(const char *a, const char *b) { return a[0] == b[0] && std::strcmp(a, b) == 0; }

/// A charset entry for `MIMEname`: the existing one, or a new one appended; nullptr when the list is full.
CharsetEntry *findOrAppendCharset(const char *MIMEname, const char *displayName, const char *tooMany, bool &appended)
{
    Registry &r = registry();
    int &count = r.count();
    appended = false;
    for (int i = 0; i < count && r.charsets[i].display_name; ++i)
        if (sameName(r.charsets[i].info.MIMEname, MIMEname))
            return &r.charsets[i];
    // Tested after the search, so a name that is already present can still be updated when the
    // list is full.
    if (count >= UC_MAX_CHARSETS) {
        ZB_TRACE(tooMany, MIMEname, displayName);
        return nullptr;
    }
    // `count` refers to the registry's own number, so this makes the entry visible at once. The
    // caller still has to fill in `info`, including the MIME name that later searches compare.
    CharsetEntry &entry = r.charsets[count++];
    entry.lowest_shown = 999;
    entry.entity_strings = UCSevenBitEntityStrings;
    entry.display_name = displayName;
    appended = true;
    return &entry;
}

} // namespace

void UC_Charset_Setup(const char *MIMEname, const char *displayName, const UCTableData &data,
                      const UCSetupArguments &arguments)
{
    Registry &r = registry();
    int tableHandle = 0;
    // A name that is already there gets its row back and is overwritten. Otherwise the index stops
    // at `tableCount`, the first free row.
    while (tableHandle < r.tableCount && !sameName(r.tables[tableHandle].MIMEname, MIMEname))
        ++tableHandle;
    bool newTable = tableHandle == r.tableCount;
    if (newTable && r.tableCount >= UC_MAX_CHARSETS) {
        ZB_TRACE("UC_Charset_Setup: Too many.  Ignoring %s/%s.", MIMEname, displayName);
        return;
    }
    UCTranslationTable &table = r.tables[tableHandle];
    table.MIMEname = MIMEname;
    table.display_name = displayName;
    table.data = &data;
    table.is_default = arguments.is_default;
    table.try_default = arguments.try_default;
    // Only the index is remembered, so a later default table simply takes over the role.
    if (arguments.is_default)
        r.default_table = tableHandle;
    table.kind = arguments.kind;
    table.codepage = arguments.codepage;
    table.lowest_shown = arguments.kind == UCK_UTF8 ? 128 : arguments.lowest_shown;

    bool appended = false;
    // A full charset list does not stop the table from being registered. Its `charset_handle` then
    // remains `UCNoCharset` and no handle leads to it.
    CharsetEntry *entry = findOrAppendCharset(MIMEname, displayName,
                                              "UC_Register_with_ZBCharSets: Too many.  "
                                              "Ignoring %s/%s.",
                                              appended);
    table.charset_handle = UCNoCharset;
    if (entry) {
        entry->info.table_handle = tableHandle;
        entry->info.MIMEname = MIMEname;
        entry->info.kind = arguments.kind;
        entry->info.codepage = arguments.codepage;
        // A charset registered twice keeps the smaller bound, and table and entry are made to
        // agree. A new entry starts at 999, so dec-mcs ends with its own 161.
        int lowest = std::min(entry->lowest_shown, table.lowest_shown);
        entry->lowest_shown = table.lowest_shown = lowest;
        // Only a new entry gets a source to build from. The presets keep the entity strings that
        // the constructor gave them, and registering a charset again does not discard strings
        // already handed out.
        if (appended)
            entry->entity_source.emplace(table.data, lowest);
        // The distance from the start of the array is the handle.
        table.charset_handle = static_cast<int>(entry - r.charsets.data());
    }
    table.reserved = 0;
    ZB_TRACE_IF(TraceGroup::Configuration, "registered charset %d mime \"%s\" zorbel \"%s\"\n", tableHandle, MIMEname,
                displayName);
    // Counted only once the row is filled. The new row was beyond the end for the search above.
    if (newTable)
        ++r.tableCount;
}

void UC_NoUctb_Register_with_ZBCharSets(const char *MIMEname, const char *displayName, bool has_codepage, int kind,
                                        int code)
{
    Registry &r = registry();
    // A name known to either list is left untouched, so this never takes a table away from a
    // charset that has one.
    for (int t = 0; t < r.tableCount; ++t)
        if (sameName(r.tables[t].MIMEname, MIMEname))
            return;
    int &count = r.count();
    for (int i = 0; i < count && r.charsets[i].display_name; ++i)
        if (sameName(r.charsets[i].info.MIMEname, MIMEname))
            return;
    if (count >= UC_MAX_CHARSETS) {
        ZB_TRACE("UC_NoUctb_Register_with_ZBCharSets: Too many.  Ignoring %s/%s.", MIMEname, displayName);
        return;
    }
    CharsetEntry &entry = r.charsets[count++];
    // No entity source is set, so a charset registered here keeps the seven-bit entity strings.
    entry.lowest_shown = 128;
    entry.entity_strings = UCSevenBitEntityStrings;
    entry.display_name = displayName;
    entry.info = {};
    entry.info.table_handle = -1;
    entry.info.MIMEname = MIMEname;
    entry.info.kind = kind;
    // The flag is what lets code page 0 through: euc-cn passes true and 0 and keeps 0, while false
    // and 0 would give `UC_NO_DEFAULT`.
    entry.info.codepage = (has_codepage || code) ? code : UC_NO_DEFAULT;
}

int UCRegisterAllCharsets()
{
    // Running this again does not lengthen the lists, since both registration functions recognise
    // the names already present.
    Registry &r = registry();
    r.ready = true;
    for (const BuiltIn &row : builtIns) {
        if (row.tableless) {
            // The CJK charsets keep code page 0, so that their characters translate through the default table.
            bool hasCodepage = row.codepage != 0 || row.kind == UCK_CJK;
            UC_NoUctb_Register_with_ZBCharSets(row.MIMEname, row.display_name, hasCodepage, row.kind, row.codepage);
            continue;
        }
        const UCTableData *data = generatedTable(row.MIMEname);
        // A row for which no table was generated is left out altogether, and the charsets after it
        // get lower handles. This is why the handles below are looked up by name.
        if (!data)
            continue;
        bool ascii = std::string_view(row.MIMEname) == "us-ascii";
        UC_Charset_Setup(row.MIMEname, row.display_name, *data,
                         {.is_default = ascii,
                          .try_default = !isBareMnemonic(row.MIMEname),
                          .lowest_shown = row.lowest_shown,
                          .kind = row.kind,
                          .codepage = row.codepage});
    }
    r.latin1 = UCGetZBhndl_byMIME("iso-8859-1");
    r.ascii = UCGetZBhndl_byMIME("us-ascii");
    r.utf8 = UCGetZBhndl_byMIME("utf-8");
    r.transparent = UCGetZBhndl_byMIME("x-transparent");
    return r.transparent;
}

int ZBStartCharsets()
{
    UCRegisterAllCharsets();
    return registry().ready ? 1 : 0;
}

int UCCharsetCount() { return registry().count(); }

namespace {

// The range check that the accessors share. It gives nullptr for a negative handle, one past the
// last charset, or an entry without a display name.
const CharsetEntry *entryOf(UCHandle handle)
{
    Registry &r = registry();
    if (handle < 0 || handle >= r.count() || !r.charsets[handle].display_name)
        return nullptr;
    return &r.charsets[handle];
}

// Gives nullptr as well for a valid charset without a table, such as utf-8 or euc-jp, and for the
// presets before registration. Callers must not take nullptr to mean a bad handle.
const UCTranslationTable *tableOf(UCHandle handle)
{
    const CharsetEntry *entry = entryOf(handle);
    if (!entry || entry->info.table_handle < 0 || entry->info.table_handle >= registry().tableCount)
        return nullptr;
    return &registry().tables[entry->info.table_handle];
}

} // namespace

const UCCharsetInfo &UCInfo(UCHandle handle)
{
    const CharsetEntry *entry = entryOf(handle);
    return entry ? entry->info : noCharset;
}

const char *UCDisplayName(UCHandle handle)
{
    const CharsetEntry *entry = entryOf(handle);
    return entry ? entry->display_name : nullptr;
}

const char *UCMIMEName(UCHandle handle) { return UCInfo(handle).MIMEname; }

int UCLowestShown(UCHandle handle)
{
    const CharsetEntry *entry = entryOf(handle);
    return entry ? entry->lowest_shown : 999;
}

int UCCharsetKind(UCHandle handle) { return handle < 0 ? 0 : UCInfo(handle).kind; }

bool UCHasTable(UCHandle handle) { return tableOf(handle) != nullptr; }

const UCTableData *UCTable(UCHandle handle)
{
    const UCTranslationTable *table = tableOf(handle);
    return table ? table->data : nullptr;
}

// Also false for a charset without a table, whatever its code page says about the default table.
bool UCTryDefault(UCHandle handle)
{
    const UCTranslationTable *table = tableOf(handle);
    return table && table->try_default;
}

bool UCIsDefaultTable(UCHandle handle)
{
    const UCTranslationTable *table = tableOf(handle);
    return table && table->is_default;
}

const UCTableData *UCDefaultTableData()
{
    Registry &r = registry();
    // nullptr until a table has been registered as the default one.
    return r.default_table >= 0 && r.default_table < r.tableCount ? r.tables[r.default_table].data : nullptr;
}

const char *const *UCEntityStrings(UCHandle handle)
{
    if (!entryOf(handle))
        return UCSevenBitEntityStrings;
    // Fetched again from the registry because `entryOf` gives a const entry and the first request
    // changes it.
    CharsetEntry &entry = registry().charsets[handle];
    if (entry.entity_source) {
        // The source is emptied before the build, so this happens once per charset even when no
        // string turned out to differ. As nothing replaces the array later, a returned table stays
        // valid as long as the program runs.
        auto [data, lowest] = *std::exchange(entry.entity_source, std::nullopt);
        buildEntityStrings(entry, *data, lowest);
    }
    return entry.entity_strings;
}

const char *UCEntityString(UCHandle handle, int entity)
{
    // An entity number out of range gives "", while a bad handle still gives the seven-bit
    // strings.
    return entity >= 0 && entity < UC_ENTITY_STRINGS ? UCEntityStrings(handle)[entity] : "";
}

std::optional<ZBLocaleChoice> ZBFindLocaleCharset()
{
    ZB_TRACE("ZBFindLocaleCharset(%d)\n", setting::locale_charset);
    // `nl_langinfo` reports on the locale currently set, so `setlocale` has to come first. Without
    // it the answer is that of the C locale.
    const char *codeset = nl_langinfo(CODESET);
    if (!codeset || !*codeset) {
        ZB_TRACE("Cannot find a MIME name for locale\n");
        return std::nullopt;
    }
    UCHandle handle = UCGetZBhndl_byMIME(codeset);
    if (handle < 0) {
        ZB_TRACE("Cannot find a handle for MIME name \"%s\"\n", codeset);
        return std::nullopt;
    }
    // Stored before the settings are looked at, so `ZBLocaleCharset` knows the charset even when
    // nothing is returned. A failed search leaves an earlier value in place.
    registry().locale = handle;
    ZB_TRACE("Found name \"%s\" -> %d\n", codeset, handle);
    if (!setting::locale_charset)
        return std::nullopt;
    ZB_TRACE("...prior LocaleCharset '%s'\n", setting::assume_charset);
    // ASCII is what a plain C locale yields. Taking it would replace the display charset with
    // seven-bit approximations.
    if (handle == UCHandleAscii()) {
        ZB_TRACE("...prefer existing charset to ASCII\n");
        return std::nullopt;
    }
    if (!setting::assume_charset.empty()) {
        ZB_TRACE("...already assumed-charset\n");
        return std::nullopt;
    }
    // The codeset is copied into a string, since the text from `nl_langinfo` may be overwritten by
    // a later call or a change of locale.
    return ZBLocaleChoice{handle, codeset};
}

UCHandle UCHandleLatin1() { return registry().latin1; }
UCHandle UCHandleAscii() { return registry().ascii; }
UCHandle UCHandleUtf8() { return registry().utf8; }
UCHandle UCHandleTransparent() { return registry().transparent; }
UCHandle ZBLocaleCharset() { return registry().locale; }
