/// The vocabulary of the charset registry: handles, kinds, the record of one charset and the status codes that the
/// translation primitives return.
#pragma once

/// The index of a charset in the registry; `UCNoCharset` when there is none.
using UCHandle = int;
constexpr UCHandle UCNoCharset = -1;

/// What kind of bytes a charset is made of.
enum UCKind : int {
    UCK_SEVEN_BIT = 0,
    UCK_EIGHT_BIT = 1,
    /// Eight-bit, and the bytes 128-159 are control codes.
    UCK_ISO_8BIT = 2,
    /// Eight-bit, with graphic characters in the C0 positions.
    UCK_C0_GRAPHIC = 3,
    /// Multi-byte CJK codes.
    UCK_CJK = 5,
    UCK_UTF8 = 7,
};

/// Bits of `UCCharsetInfo::repertoire`, `compat` and `ranges_b`.
enum UCInfoBits : int {
    /// repertoire: the display charset's own table may show the no-break space.
    UCR_NBSP_BY_TABLE = 2,
    /// compat: text passes unchanged into an ISO-8859-1 display.
    UCC_INTO_LATIN1 = 1,
    /// compat: ISO-8859-1 text passes unchanged into it.
    UCC_FROM_LATIN1 = 2,
    /// compat: bytes equal their Unicode values.
    UCC_BYTES_ARE_UNICODE = 4,
    /// ranges_b: the no-break space and the soft hyphen are the bytes 160 and 173.
    UCB_NBSP_SHY_BYTES = 0x80,
    /// ranges_b: Unicode 161-255 are the same bytes.
    UCB_LATIN1_BYTES = 0x100,
};

/// One registered charset.
struct UCCharsetInfo {
    /// Its byte table, -1 for a charset without one.
    int table_handle = -1;
    /// Compared ignoring ASCII case.
    const char *MIMEname = "";
    int kind = UCK_SEVEN_BIT;
    /// The code-page number, 0 when none; for a table-less charset what a non-ASCII character translates to
    /// (`UC_NOT_FOUND` for UTF-8, `UC_NO_DEFAULT` for x-transparent, 0 for CJK).
    int codepage = 0;
    int repertoire = 0;
    int compat = 0;
    int ranges_a = 0;
    int ranges_b = 0;
};

/// What the translation primitives return instead of a byte, a value or a length.
enum UCStatus : int {
    /// A control character, or a value out of range.
    UC_CONTROL = -1,
    /// A character that is ignored: U+200B to U+200F and U+FEFF.
    UC_IGNORABLE = -2,
    UC_MAP_NOT_BUILT = -3,
    UC_NOT_FOUND = -4,
    /// A UTF-8 sequence is still incomplete.
    UC_INCOMPLETE_UTF8 = -10,
    /// No byte table, or a bad handle.
    UC_NO_TABLE = -11,
    /// No default table, or the target is x-transparent.
    UC_NO_DEFAULT = -12,
    UC_BUFFER_TOO_SMALL = -13,
};

/// The CJK mode of the display (`ZBCJKKind()`).
enum ZBCJKKindCode : int { NOCJK = 0, JAPANESE = 1, CHINESE = 2, KOREAN = 3, TAIPEI = 4 };

/// The Japanese code of the display (`ZBDisplayKanjiCode()`).
enum ZBKanjiCode : int { NOKANJI = 0, EUC = 1, SJIS = 2 };

/// The marker bytes of the text model that characters may become.
constexpr char UC_MARK_NBSP = 1;
constexpr char UC_MARK_WIDE_SPACE = 2;
constexpr char UC_MARK_SHY = 7;
