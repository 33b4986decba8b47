/// The charset registry: every charset the browser can read or show, found by MIME name or display name. Start-up
/// registers the built-in charsets once; the lists do not change after that.
#pragma once

#include "charsets/UCDefs.h"

#include <optional>
#include <string>
#include <string_view>

/// The most charsets and byte tables the registry holds.
constexpr int UC_MAX_CHARSETS = 60;
/// The number of Latin-1 entities of the element tables, and so the size of an entity-string table.
constexpr int UC_ENTITY_STRINGS = 112;

/// The well-known handles, set by `UCRegisterAllCharsets`; -1 until then.
UCHandle UCHandleLatin1();
UCHandle UCHandleAscii();
UCHandle UCHandleUtf8();
UCHandle UCHandleTransparent();
/// The charset of the locale, once `ZBFindLocaleCharset` has found it.
UCHandle ZBLocaleCharset();

/// Registers the built-in charsets and returns the x-transparent handle. Before it only ISO-8859-1 (0) and
/// US-ASCII (1) exist, without tables.
int UCRegisterAllCharsets();
/// Runs `UCRegisterAllCharsets` and returns the ready flag (1).
int ZBStartCharsets();

/// A replacement string for a Unicode value. The text is held in place rather than pointed at, so that the thousands
/// of rows are constant data that need no fixing up when the program starts.
struct UCReplacement {
    char16_t unicode;
    char text[8];
};
/// One entry of a table's inverse: the byte that shows a Unicode value.
struct UCByteOf {
    char16_t unicode;
    unsigned char byte;
};

/// A byte table: per byte the Unicode values it shows, the first its meaning; replacement strings for others.
struct UCTableData {
    /// 256 counts of values in `unicode_list`.
    const unsigned char *byte_counts;
    const char16_t *unicode_list;
    /// 256 first values, 0xFFFF for a byte that stands for nothing.
    const char16_t *first;
    /// Sorted by `unicode`; a value listed for several bytes shows as the last of them.
    const UCByteOf *inverse;
    int unicode_count;
    int inverse_count;
    /// Sorted by `unicode`.
    const UCReplacement *replacements;
    int replacement_count;
};

/// The rest of what `UC_Charset_Setup` takes.
struct UCSetupArguments {
    bool is_default = false;
    /// A character missing from the table falls back to the default table.
    bool try_default = true;
    int lowest_shown = 128;
    int kind = UCK_EIGHT_BIT;
    int codepage = 0;
};

/// Registers a charset with a byte table. The strings and table data must live as long as the program.
void UC_Charset_Setup(const char *MIMEname, const char *displayName, const UCTableData &table,
                      const UCSetupArguments &arguments);
/// Registers a charset without a table; its `codepage` is `code` when `has_codepage` or `code` is non-zero, else
/// `UC_NO_DEFAULT`.
void UC_NoUctb_Register_with_ZBCharSets(const char *MIMEname, const char *displayName, bool has_codepage, int kind,
                                        int code);

/// The number of registered charsets.
int UCCharsetCount();
/// The record of a charset; an empty record (kind 0, no table) for a bad handle.
const UCCharsetInfo &UCInfo(UCHandle handle);
/// The name shown in menus, or nullptr past the last charset.
const char *UCDisplayName(UCHandle handle);
/// The MIME name, "" for a bad handle.
const char *UCMIMEName(UCHandle handle);
/// The smallest byte of 128 or more that the charset shows; 999 when none.
int UCLowestShown(UCHandle handle);
/// `kind`, 0 for a negative handle.
int UCCharsetKind(UCHandle handle);
/// Whether charset `handle` has a byte table.
bool UCHasTable(UCHandle handle);
/// The table of the charset, or nullptr.
const UCTableData *UCTable(UCHandle handle);
/// Whether a missing character falls back to the default table.
bool UCTryDefault(UCHandle handle);

/// The handle for a MIME name, aliases and spellings included (iso8859-2, ibm850, cp-1252, utf8...), or -1.
UCHandle UCGetZBhndl_byMIME(std::string_view name);
/// The same, with ISO-8859-1 for an unknown name.
UCHandle safeUCGetZBhndl_byMIME(std::string_view name);
/// A display name, an old display name or a MIME name; trailing white space is ignored.
UCHandle UCGetZBhndl_byAnyName(std::string_view name);

/// What the HTML stream writes for the entity of number `entity` (0-111) when `handle` is the display charset.
const char *UCEntityString(UCHandle handle, int entity);
/// The whole table of a charset, `UC_ENTITY_STRINGS` strings in entity-number order.
const char *const *UCEntityStrings(UCHandle handle);
/// The Latin-1 entity names in entity-number order (byte order of the names).
extern const char *const *const UCLatin1EntityNames;

/// The locale's charset as the display charset, and its codeset as the charset assumed for documents.
struct ZBLocaleChoice {
    UCHandle handle;
    std::string codeset;
};
/// Finds the locale's charset and remembers it in `ZBLocaleCharset`. Gives it as the charset to display and assume
/// when `setting::locale_charset` asks for it, unless it is ASCII or a charset is already assumed.
std::optional<ZBLocaleChoice> ZBFindLocaleCharset();
