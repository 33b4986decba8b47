// The registry: handles by name, the built-in charsets, entity strings, translation decisions and the primitives.
#include "CharsetFixture.h"
#include "charsets/Entities.h"
#include "charsets/UCMap.h"
#include "charsets/UCTables.h"

#include <clocale>
#include <cstring>
#include <string>

namespace {

class Registry : public CharsetTest {};

TEST_F(Registry, NamesAndAliases)
{
    struct Row {
        const char *name;
        UCHandle handle;
    };
    // A handle is a charset's place in the registry, so these numbers move when a charset is put
    // in ahead of others. Names match in any case and by alias, and -1 means that the name is
    // unknown.
    const Row rows[] = {
        {"ISO8859-2", 17}, {"Iso8859-2", 17},    {"iso-8859-2", 17}, {"ibm850", 3},
        {"cp-1252", 4},    {"windows-874", -1},  {"UTF8", 43},       {"ANSI_X3.4-1968", 1},
        {"", -1},          {"koi-8", 28},        {"x-sjis", 12},     {"cn-gb-isoir165", 10},
        {"ibm866", 26},    {"windows-1251", 27}, {"MAC-ROMAN", 7},
    };
    for (const Row &row : rows)
        EXPECT_EQ(UCGetZBhndl_byMIME(row.name), row.handle) << row.name;
    EXPECT_EQ(UCGetZBhndl_byAnyName("ISO Latin 1 "), 0);
    EXPECT_EQ(UCGetZBhndl_byAnyName("Japanese (EUC)"), 11);
    EXPECT_EQ(UCGetZBhndl_byAnyName("Cyrillic (KOI8-R)"), 28);
    // This variant falls back to 0, Latin-1, for an unknown name, so its result can be used as a
    // handle without a test.
    EXPECT_EQ(safeUCGetZBhndl_byMIME("no-such-charset"), 0);
}

TEST_F(Registry, BuiltInCharsets)
{
    EXPECT_EQ(UCCharsetCount(), 49);
    EXPECT_STREQ(UCDisplayName(48), "Cyrillic-Asian (PT154)");
    // Handles run from 0 to 48, so 49 is the first without a name and gives null.
    EXPECT_EQ(UCDisplayName(49), nullptr);
    EXPECT_EQ(UCLowestShown(35), 134);
    // 43 is UTF-8 and 16 the transparent charset, as checked below; their codepage fields hold
    // marks in place of a number.
    EXPECT_EQ(UCInfo(43).codepage, UC_NOT_FOUND);
    EXPECT_EQ(UCInfo(16).codepage, UC_NO_DEFAULT);
    // The CJK charsets have no table and translate through the default one.
    EXPECT_EQ(UCInfo(11).codepage, 0);
    // The box-drawing line has no byte of its own here and comes out as a hyphen, through the
    // default table.
    EXPECT_EQ(UCTransUniChar(0x2500, 11), '-');
    EXPECT_EQ(UCInfo(0).compat, 3);
    EXPECT_EQ(UCInfo(2).compat, 0);
    EXPECT_EQ(UCHandleUtf8(), 43);
    EXPECT_EQ(UCHandleTransparent(), 16);
    // Registering again changes nothing.
    UCRegisterAllCharsets();
    EXPECT_EQ(UCCharsetCount(), 49);
    // Charsets and tables are numbered apart: charset 17 uses table 11.
    EXPECT_EQ(UCInfo(17).table_handle, 11);
}

TEST_F(Registry, EntityStringsOfDisplayCharsets)
{
    // Finds the name among the Latin-1 entity names and returns the charset's string at the same
    // index. An unknown name gives a question mark, which makes the comparison fail visibly.
    auto entity = [](UCHandle charset, const char *name) {
        for (int i = 0; i < UC_ENTITY_STRINGS; ++i)
            if (std::strcmp(UCLatin1EntityNames[i], name) == 0)
                return std::string(UCEntityString(charset, i));
        return std::string("?");
    };
    EXPECT_EQ(entity(0, "eacute"), "\xE9");
    // ASCII drops the acute accent but writes the grave one before its letter.
    EXPECT_EQ(entity(1, "eacute"), "e");
    EXPECT_EQ(entity(1, "agrave"), "`a");
    // The no-break space is given as byte 1, not as its Latin-1 byte 0xA0.
    EXPECT_EQ(entity(0, "nbsp"), "\x01");
    EXPECT_EQ(entity(h("cp437"), "eacute"), "\x82");
    EXPECT_EQ(entity(h("koi8-r"), "eacute"), "e");
    EXPECT_EQ(entity(h("koi8-r"), "deg"), "\x9C");
    EXPECT_EQ(entity(h("iso-8859-15"), "eacute"), "\xE9");
}

TEST_F(Registry, Primitives)
{
    EXPECT_EQ(UCDefaultMapLookup(0x200B), UC_IGNORABLE);
    EXPECT_EQ(UCDefaultMapLookup(0x1F), UC_CONTROL);
    // 0xF041 gives back its low byte, 0x41.
    EXPECT_EQ(UCDefaultMapLookup(0xF041), 0x41);
    EXPECT_EQ(UCTransUniChar(0x20AC, UCHandleAscii()), UC_NOT_FOUND);
    // This function answers with a single byte, so for UTF-8 it can serve ASCII alone: 0xE9 would
    // take two bytes and is reported as not found.
    EXPECT_EQ(UCTransUniChar(0xE9, UCHandleUtf8()), UC_NOT_FOUND);
    EXPECT_EQ(UCTransUniChar('a', UCHandleUtf8()), 'a');
    EXPECT_EQ(UCTransUniChar(0xE9, UCHandleTransparent()), UC_NO_DEFAULT);
    EXPECT_EQ(UCTransUniChar(0x2500, UCHandleAscii()), '-');
    EXPECT_EQ(UCTransUniChar(0x3000, UCHandleAscii()), ' ');
    EXPECT_EQ(UCByteToUnicode(0x81, h("windows-1252")), 0xFFFD);
    EXPECT_EQ(UCByteToUnicode(0x02, h("viscii")), 0x1EB2);
    // The decoder remembers the lead byte between calls, so these two lines must stay together and
    // in order: 0xC3 is incomplete, and 0xA9 then completes 0xE9.
    EXPECT_EQ(UCByteToUnicode(0xC3, UCHandleUtf8()), UC_INCOMPLETE_UTF8);
    EXPECT_EQ(UCByteToUnicode(0xA9, UCHandleUtf8()), 0xE9);
    // The target stands before the source here: 0xE9 in Latin-1 is 0x82 in cp850. UCByteToString,
    // further down, takes the source first.
    EXPECT_EQ(UCTranslateByte(0xE9, h("cp850"), UCHandleLatin1()), 0x82);
    EXPECT_EQ(UCTranslateByte(0xE9, UCHandleUtf8(), UCHandleLatin1()), UC_NO_TABLE);

    char buffer[60];
    // The result is the number of characters written, without the closing null.
    EXPECT_EQ(UCUnicodeToString(buffer, sizeof buffer, 0xC4, UCHandleAscii(), false), 2);
    EXPECT_STREQ(buffer, "Ae");
    EXPECT_EQ(UCUnicodeToString(buffer, sizeof buffer, 0x219E, UCHandleLatin1(), false), 2);
    EXPECT_STREQ(buffer, "\xAB-");
    EXPECT_EQ(UCUnicodeToString(buffer, sizeof buffer, 0x4E2D, UCHandleAscii(), false), UC_NOT_FOUND);
    EXPECT_EQ(UCUnicodeToString(buffer, sizeof buffer, 0x410, h("mnemonic+ascii+0"), false), 2);
    EXPECT_STREQ(buffer, "A=");
    // Three bytes leave room for two characters and the null, so " 1/2" is cut to " 1". With a
    // size of one, only the null would fit, and an error comes back.
    EXPECT_EQ(UCUnicodeToString(buffer, 3, 0xBD, UCHandleAscii(), false), 2);
    EXPECT_STREQ(buffer, " 1");
    EXPECT_EQ(UCUnicodeToString(buffer, 1, 0xBD, UCHandleAscii(), false), UC_BUFFER_TOO_SMALL);
    EXPECT_EQ(UCByteToString(buffer, sizeof buffer, 0xC4, UCHandleLatin1(), UCHandleAscii(), false), 2);
    EXPECT_STREQ(buffer, "Ae");
}

TEST_F(Registry, QuotedRows)
{
    // Further Unicode values shown as a byte.
    struct ByteRow {
        const char *charset;
        char32_t unicode;
        int byte;
    };
    // Near equivalents share a byte: the figure space 0x2007 shows as the no-break space, 160, the
    // Greek mu 0x3BC as the micro sign, 181, and the D with stroke 0x110 as Eth, 208.
    const ByteRow bytes[] = {
        {"iso-8859-1", 0x2007, 160}, {"iso-8859-1", 0x308, 168},  {"iso-8859-1", 0x304, 175},
        {"iso-8859-1", 0x30A, 176},  {"iso-8859-1", 0x3BC, 181},  {"iso-8859-1", 0x307, 183},
        {"iso-8859-1", 0x387, 183},  {"iso-8859-1", 0x2027, 183}, {"iso-8859-1", 0x327, 184},
        {"iso-8859-1", 0x110, 208},  {"us-ascii", 0x1360, ' '},   {"us-ascii", 0x2000, ' '},
        {"us-ascii", 0x2002, ' '},   {"us-ascii", 0x2004, ' '},   {"us-ascii", 0x200A, ' '},
        {"us-ascii", 0x205F, ' '},   {"us-ascii", 0x3000, ' '},   {"us-ascii", 0x303F, ' '},
        {"us-ascii", 0x250C, '+'},   {"us-ascii", 0x253C, '+'},   {"us-ascii", 0x256C, '+'},
        {"us-ascii", 0xFF0B, '+'},
    };
    for (const ByteRow &row : bytes)
        EXPECT_EQ(UCTransUniChar(row.unicode, h(row.charset)), row.byte)
            << row.charset << " " << static_cast<long>(row.unicode);
    // Replacement strings.
    struct TextRow {
        const char *charset;
        char32_t unicode;
        const char *text;
    };
    // A replacement may use the charset's own high bytes: for 0x219E, Latin-1 gives its
    // left-pointing quotation mark, 0xAB, and a hyphen.
    const TextRow texts[] = {
        {"us-ascii", 0xA9, "(c)"},        {"us-ascii", 0xC4, "Ae"},          {"us-ascii", 0xDF, "ss"},
        {"us-ascii", 0xBD, " 1/2"},       {"us-ascii", 0x132, "IJ"},         {"us-ascii", 0x1EA8, "A>2"},
        {"us-ascii", 0x1B, "ESC"},        {"mnemonic", 0x20, "SP"},          {"mnemonic+ascii+0", 0x24, "DO"},
        {"mnemonic", 0x410, "A="},        {"mnemonic+ascii+0", 0x410, "A="}, {"iso-8859-1", 0x219E, "\xAB-"},
        {"iso-8859-1", 0x2218, " \xB0 "}, {"iso-8859-10", 0x2122, "(TM)"},   {"dec-mcs", 0xAE, "(R)"},
        {"iso-8859-8", 0x5B0, ""},        {"iso-8859-8", 0x5C2, ""},
    };
    for (const TextRow &row : texts) {
        // The table pointer is followed at once, so each row must name a charset that has a table,
        // which the CJK ones do not. A null result becomes (none), so a row without a replacement
        // fails with readable text.
        const char *text = replacementLookup(*UCTable(h(row.charset)), row.unicode);
        EXPECT_STREQ(text ? text : "(none)", row.text) << row.charset << " " << static_cast<long>(row.unicode);
    }
}

TEST_F(Registry, Entities)
{
    EXPECT_EQ(ZBEntityCount(), 996);
    struct Row {
        const char *name;
        char32_t value;
    };
    // Entity names depend on case, so amp is known and AMP is not. A value of 0 means that there
    // is no such entity.
    const Row rows[] = {{"amp", 0x26},     {"nbsp", 0xA0},   {"apos", 0x27}, {"ensp", 0x2002}, {"zwnj", 0x200C},
                        {"euro", 0x20AC},  {"Aacgr", 0x386}, {"Acy", 0x410}, {"Agr", 0x391},   {"check", 0x2713},
                        {"phone", 0x260E}, {"hibar", 0xAF},  {"AMP", 0},     {"", 0},          {"nosuch", 0}};
    for (const Row &row : rows)
        EXPECT_EQ(ZBEntityToUnicode(row.name), row.value) << row.name;
    // The index counts from 160: 15 is 0xAF, the macron, and 95 would be 0xFF, so 96 is the first
    // out of range.
    EXPECT_STREQ(ZBLatin1EntityName(15), "hibar");
    EXPECT_STREQ(ZBLatin1EntityName(0), "nbsp");
    EXPECT_STREQ(ZBLatin1EntityName(96), "");
    // 150 is the en dash in windows-1252 and 129 is unassigned there. 1 gives the smiling face of
    // the old PC character set, and 160 lies past the C1 range and comes back unchanged.
    EXPECT_EQ(ZBWindowsC1ToUnicode(150), 0x2013u);
    EXPECT_EQ(ZBWindowsC1ToUnicode(129), 0xFFFDu);
    EXPECT_EQ(ZBWindowsC1ToUnicode(1), 0x263Au);
    EXPECT_EQ(ZBWindowsC1ToUnicode(160), 160u);
}

TEST_F(Registry, TranslationDecisions)
{
    UCTransParams p = UCTransParamsFor(h("koi8-r"), UCHandleUtf8());
    EXPECT_TRUE(p.via_unicode && p.output_utf8 && p.from_unicode);
    EXPECT_FALSE(p.same_charset_raw || p.pass_all);
    p = UCTransParamsFor(UCHandleLatin1(), UCHandleLatin1());
    EXPECT_TRUE(p.same_charset_raw);
    EXPECT_FALSE(p.from_unicode || p.via_unicode);
    // VISCII has letters below 32 as well, so its C0 bytes must go through Unicode along with the
    // high ones.
    p = UCTransParamsFor(h("viscii"), h("iso-8859-2"));
    EXPECT_TRUE(p.c0_via_unicode && p.via_unicode);
    p = UCTransParamsFor(UCHandleTransparent(), UCHandleUtf8());
    EXPECT_TRUE(p.pass_all && p.raw_8bit);
    // A CJK source cannot be translated for a display of another kind, so its high bytes are
    // passed on raw, and cjk stays false although the source is CJK.
    p = UCTransParamsFor(h("euc-jp"), UCHandleLatin1());
    EXPECT_TRUE(p.raw_8bit);
    EXPECT_FALSE(p.cjk);

    EXPECT_TRUE(UCCanConvertCharset(h("koi8-r"), UCHandleUtf8()));
    EXPECT_FALSE(UCCanConvertCharset(h("euc-jp"), UCHandleUtf8()));
    // ASCII text has the same bytes in KOI8-R, so nothing needs translating, while KOI8-R letters
    // take other bytes in UTF-8.
    EXPECT_TRUE(UCCharsetPassesUnchanged(UCHandleAscii(), h("koi8-r")));
    EXPECT_FALSE(UCCharsetPassesUnchanged(h("koi8-r"), UCHandleUtf8()));
    EXPECT_FALSE(UCIsTranslatableCharset(h("big5")));
}

TEST_F(Registry, DisplayCharsetSetsTheCharacterHandling)
{
    ZBSelectDisplayCharset(h("shift_jis"));
    EXPECT_EQ(ZBCJKKind(), JAPANESE);
    EXPECT_EQ(ZBDisplayKanjiCode(), SJIS);
    EXPECT_TRUE(ZBRawMode() && ZBDisplayIsCJK());
    // With a CJK display, a document that names no charset is taken to be in the display's own;
    // with KOI8-R below, in raw mode off, it is taken as Latin-1.
    EXPECT_EQ(UCZBhndl_for_unspec(), h("shift_jis"));

    ZBSelectDisplayCharset(h("koi8-r"));
    EXPECT_EQ(ZBCJKKind(), NOCJK);
    EXPECT_FALSE(ZBRawMode());
    EXPECT_TRUE(ZBFold8BitCase());
    EXPECT_EQ(UCZBhndl_for_unspec(), UCHandleLatin1());

    ZBSelectDisplayCharset(h("windows-1251"));
    EXPECT_FALSE(ZBFold8BitCase());

    // Raw mode is the default only for the assumed charset.
    ZBSelectDisplayCharset(UCHandleLatin1());
    EXPECT_TRUE(ZBRawMode());
    EXPECT_TRUE(ZBPass8BitRaw());
    // The flag takes effect through the call that follows. With raw mode then on, an unnamed
    // charset means KOI8-R, where it meant Latin-1 before.
    ZBSetDefaultRawModeFlag(h("koi8-r"), true);
    HTMLSetCharacterHandling(h("koi8-r"));
    EXPECT_TRUE(ZBRawMode());
    EXPECT_EQ(UCZBhndl_for_unspec(), h("koi8-r"));

    ZBSetRawMode(true);
    // Two charsets of one language give that language, even in different codes. Korean and Chinese
    // do not go together and give NOCJK.
    ZBSetCJKPairKind("euc-jp", "shift_jis");
    EXPECT_EQ(ZBCJKKind(), JAPANESE);
    ZBSetCJKPairKind("euc-kr", "big5");
    EXPECT_EQ(ZBCJKKind(), NOCJK);
}

TEST_F(Registry, LocaleCharset)
{
    const char *saved = std::setlocale(LC_CTYPE, nullptr);
    // setlocale may overwrite the string it returned, so the name is copied before the locale is
    // changed.
    std::string before = saved ? saved : "C";
    std::setlocale(LC_CTYPE, "C");
    setting::locale_charset = true;
    setting::character_set = 0;
    // The C locale's ASCII does not displace the display charset.
    EXPECT_FALSE(ZBFindLocaleCharset());
    // The locale's charset is still reported, although no choice was made from it.
    EXPECT_EQ(ZBLocaleCharset(), UCHandleAscii());
    // Not every system has this locale; setlocale then returns null and this part is left out.
    if (std::setlocale(LC_CTYPE, "C.UTF-8")) {
        std::optional<ZBLocaleChoice> choice = ZBFindLocaleCharset();
        ASSERT_TRUE(choice);
        EXPECT_EQ(choice->handle, UCHandleUtf8());
        EXPECT_EQ(choice->codeset, "UTF-8");
        // A charset already assumed keeps the display charset too.
        setting::assume_charset = "iso-8859-2";
        EXPECT_FALSE(ZBFindLocaleCharset());
        setting::assume_charset.clear();
    }
    // The fixture clears the assumed charset but neither of these settings, and the locale belongs
    // to the whole process, so all three are put back for the tests that follow.
    setting::character_set = 0;
    setting::locale_charset = false;
    std::setlocale(LC_CTYPE, before.c_str());
}

} // namespace
