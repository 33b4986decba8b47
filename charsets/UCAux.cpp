/*
 * Decides how text in one charset reaches a display in another, and keeps one shared state that
 * says how 8-bit, control and CJK bytes are treated. ZBSelectDisplayCharset is the way in for a
 * new display charset: it calls HTMLSetCharacterHandling, which derives raw mode, CJK mode and the
 * charset for unlabelled documents from the display, the assumed charset and the raw-mode default.
 * UCSetTransParams turns a pair of charsets into flags and reads the CJK mode, so the state must
 * be derived before a CJK document's flags are filled. The setters change single fields, which a
 * later derivation may overwrite.
 */
#include "charsets/UCAux.h"

#include "base/HTString.h"
#include "base/Trace.h"
#include "charsets/UCRegistry.h"

#include "base/SwitchedSetting.h"

#include <string_view>

namespace {

/// What the display charset and raw mode decide about the handling of characters.
struct CharacterHandlingState {
    SwitchedSetting<bool> default_raw_mode{setting::default_raw_mode};
    /// Raw 8-bit or CJK mode in force.
    bool raw_mode = setting::raw_mode;
    /// The MIME name assumed for unlabelled documents: the setting, or the charset of the document shown again.
    SwitchedSetting<std::string> assumed_name{setting::assume_charset};
    // Follows the document as well as the display: ZBSetCJKPairKind sets it for a pair, and
    // ZBResetCJKKind restores the display's value.
    int cjk_kind = NOCJK;
    ZBKanjiCode kanji_code = NOKANJI;
    UCHandle for_unspec = 0;
    bool pass_c1_raw = false;
    bool high_ctrl_shown = false;
    bool latin1_display = false;
    bool pass_8bit_raw = false;
    bool display_is_cjk = false;
    bool fold_8bit_case = true;
    bool csi_is_escape = false;
};
CharacterHandlingState state;

bool named(const UCCharsetInfo &info, std::string_view name) { return equalsNoCase(info.MIMEname, name); }

bool isTransparent(UCHandle handle) { return handle >= 0 && named(UCInfo(handle), "x-transparent"); }

bool isJapanese(std::string_view name) { return equalsNoCase(name, "euc-jp") || equalsNoCase(name, "shift_jis"); }

/// The handle of the charset assumed for documents that declare none.
UCHandle assumedCharset()
{
    const std::string &name = state.assumed_name.get();
    return name.empty() ? UCHandleLatin1() : safeUCGetZBhndl_byMIME(name);
}

} // namespace

void UCClearTransParams(UCTransParams &params)
{
    // Assigning an empty record resets every member, so `reserved` is carried over by hand.
    // UCSetTransParams, in contrast, zeroes it.
    int reserved = params.reserved;
    params = {};
    params.reserved = reserved;
}

void UCSetTransParams(UCTransParams &params, UCHandle from, const UCCharsetInfo &from_info, UCHandle to,
                      const UCCharsetInfo &to_info)
{
    const UCCharsetInfo &in = from_info;
    const UCCharsetInfo &out = to_info;
    ZB_TRACE("UCSetTransParams: from %s(%d) to %s(%d)\n", in.MIMEname, from, out.MIMEname, to);
    // Cleared before the branches because the CJK branch and the unknown-source branch do not
    // assign it; a record filled twice could otherwise keep an old true.
    params.c0_via_unicode = false;
    bool outUtf8 = out.kind == UCK_UTF8;
    bool outC0 = out.kind == UCK_C0_GRAPHIC;
    // Tested first, so x-transparent wins even when the other side is CJK. This branch leaves
    // via_unicode and from_unicode as the caller had them; in a record from UCTransParamsFor they
    // are false.
    if (named(in, "x-transparent") || named(out, "x-transparent")) {
        params.pass_all = true;
        params.cjk = false;
        params.input_utf8 = params.output_utf8 = false;
        params.same_charset_raw = true;
        params.strip_raw = false;
        params.pass_nbsp_shy_raw = true;
        params.raw_8bit = true;
        params.c0_via_unicode = in.kind == UCK_C0_GRAPHIC || outC0;
        params.c0_replaced = outC0;
    } else if (in.kind == UCK_CJK && state.cjk_kind != NOCJK) {
        // Reached only while CJK mode is on. With cjk_kind at NOCJK a CJK source takes the last
        // branch, where its registered kind makes it unknown unless it is direct.
        params.pass_all = false;
        params.cjk = true;
        params.input_utf8 = false;
        params.output_utf8 = outUtf8;
        params.same_charset_raw = false;
        params.pass_nbsp_shy_raw = true;
        params.raw_8bit = false;
        params.via_unicode = false;
        params.c0_replaced = false;
        params.from_unicode = false;
    } else {
        // A direct source needs no table to become Unicode: ISO-8859-1, UTF-8, or a charset with
        // compat bit 1 or 4 (4 is the value of UCC_BYTES_ARE_UNICODE).
        bool direct = from == UCHandleLatin1() || in.kind == UCK_UTF8 || (in.compat & (UCC_INTO_LATIN1 | 4));
        const UCCharsetInfo &registered = UCInfo(from);
        // The registry's record is tested here rather than `in`, which may be a document's own
        // copy. An unknown source is not sent through Unicode; its 8-bit bytes pass as they are.
        bool unknown = !direct && (from < 0 || registered.kind == UCK_CJK || named(registered, "x-transparent"));
        params.pass_all = false;
        params.cjk = false;
        params.input_utf8 = in.kind == UCK_UTF8;
        params.output_utf8 = outUtf8;
        params.strip_raw = false;
        params.c0_replaced = outC0;
        if (unknown) {
            params.same_charset_raw = !outUtf8 && from == to;
            // Where the source does use 160 and 173 as no-break space and soft hyphen, they must
            // not pass as plain bytes.
            params.pass_nbsp_shy_raw = !(in.ranges_b & UCB_NBSP_SHY_BYTES);
            params.raw_8bit = true;
            params.via_unicode = false;
            params.from_unicode = false;
        } else {
            // An eight-bit charset without compat bits, shown in itself, gets true here,
            // via_unicode true and from_unicode false. A UCK_C0_GRAPHIC source that is not direct
            // is left out even when `from` equals `to`, so that its graphic characters below 32
            // are translated.
            params.same_charset_raw = !outUtf8 && from == to && (direct || in.kind != UCK_C0_GRAPHIC);
            params.pass_nbsp_shy_raw = false;
            params.raw_8bit = false;
            params.via_unicode = !direct;
            params.c0_via_unicode = !direct && in.kind == UCK_C0_GRAPHIC;
            params.from_unicode = !params.same_charset_raw && to >= 0;
        }
    }
    params.reserved = 0;
}

UCTransParams UCTransParamsFor(UCHandle from, UCHandle to)
{
    UCTransParams params;
    UCSetTransParams(params, from, UCInfo(from), to, UCInfo(to));
    return params;
}

bool UCCharsetPassesUnchanged(UCHandle a, UCHandle b)
{
    // The relation is one-way and the tests depend on their order: us-ascii passes into UTF-8, but
    // UTF-8 does not pass into us-ascii. Equal handles give true even if both are UCNoCharset.
    if (a == b)
        return true;
    if (a < 0)
        return false;
    const UCCharsetInfo &A = UCInfo(a);
    if (A.kind == UCK_SEVEN_BIT || named(A, "x-transparent") || named(A, "us-ascii"))
        return true;
    if (b < 0)
        return false;
    const UCCharsetInfo &B = UCInfo(b);
    if (b == UCHandleLatin1() && (A.compat & UCC_INTO_LATIN1))
        return true;
    if (named(B, "x-transparent"))
        return true;
    // Bytes from 128 up would have to be encoded anew for UTF-8, so only the seven-bit and
    // x-transparent sources accepted above can pass.
    if (B.kind == UCK_UTF8)
        return false;
    if (a == UCHandleLatin1() && (UCInfo(UCHandleLatin1()).compat & UCC_FROM_LATIN1))
        return true;
    return A.kind == UCK_CJK && state.cjk_kind == JAPANESE && isJapanese(A.MIMEname);
}

bool UCCanConvertCharset(UCHandle a, UCHandle b)
{
    if (a == b)
        return true;
    if (a < 0 || b < 0)
        return false;
    const UCCharsetInfo &A = UCInfo(a);
    const UCCharsetInfo &B = UCInfo(b);
    if (a == UCHandleLatin1())
        return true;
    // A CJK or x-transparent source has no byte table that leads to Unicode, so big5 to UTF-8
    // gives false.
    if (b == UCHandleLatin1() || B.kind == UCK_UTF8)
        return A.kind != UCK_CJK && !named(A, "x-transparent");
    if (named(A, "x-transparent") || named(B, "x-transparent") || named(A, "us-ascii"))
        return true;
    // Among CJK charsets only the two Japanese codes convert into each other: euc-jp to shift_jis
    // gives true, big5 to euc-cn false.
    if (A.kind == UCK_CJK)
        return B.kind == UCK_CJK && isJapanese(A.MIMEname) && isJapanese(B.MIMEname);
    return true;
}

bool UCIsTranslatableCharset(UCHandle handle)
{
    return handle >= 0 && UCCharsetKind(handle) != UCK_CJK && !isTransparent(handle);
}

namespace {

struct CJKRow {
    const char *name;
    ZBKanjiCode kanji;
    int kind;
};

// All rows but shift_jis share EUC, so the language can be told from `kind` but not from `kanji`.
constexpr CJKRow cjkRows[] = {
    {"euc-cn", EUC, CHINESE}, {"euc-jp", EUC, JAPANESE}, {"shift_jis", SJIS, JAPANESE},
    {"euc-kr", EUC, KOREAN},  {"big5", EUC, TAIPEI},
};

const CJKRow *cjkRowFor(UCHandle display)
{
    for (const CJKRow &row : cjkRows)
        if (named(UCInfo(display), row.name))
            return &row;
    return nullptr;
}

void setCJKHandling(UCHandle display, UCHandle assumed)
{
    // Must come first, because the raw-mode decision below reads the kind set here.
    if (const CJKRow *row = cjkRowFor(display)) {
        state.kanji_code = row->kanji;
        state.cjk_kind = row->kind;
    }
    state.pass_8bit_raw = state.latin1_display = state.pass_c1_raw = false;
    if (state.default_raw_mode.get()) {
        state.raw_mode = state.cjk_kind != NOCJK;
        state.high_ctrl_shown = state.raw_mode;
    } else {
        // The kind is dropped again without raw mode, while kanji_code keeps the display's value.
        state.cjk_kind = NOCJK;
        state.raw_mode = false;
        state.high_ctrl_shown = false;
    }
    // In raw mode unlabelled text is taken to be in the display charset. Otherwise the assumed
    // charset serves, but the display itself or another CJK charset gives way to ISO-8859-1, since
    // CJK mode is then off.
    if (state.raw_mode)
        state.for_unspec = display;
    else if (assumed == display || UCCharsetKind(assumed) == UCK_CJK)
        state.for_unspec = UCHandleLatin1();
    else
        state.for_unspec = assumed;
}

void setByteHandling(UCHandle display, UCHandle assumed)
{
    state.kanji_code = NOKANJI;
    state.cjk_kind = NOCJK;
    // The default counts as it stands when the display is the assumed charset, and inverted when
    // it is not: a default of false gives raw mode off for equal charsets and on for different
    // ones. ZBSetDefaultRawModeFlag relies on this rule, so the two must change together.
    state.raw_mode = display == assumed ? state.default_raw_mode.get() : !state.default_raw_mode.get();
    const UCCharsetInfo &info = UCInfo(display);
    state.latin1_display = (info.compat & UCC_FROM_LATIN1) || (info.ranges_b & UCB_LATIN1_BYTES);
    state.pass_c1_raw = false;
    if (state.raw_mode) {
        // A lowest shown byte of 128 meets both limits; 160 meets this one but not the next, as it
        // is above 130.
        state.pass_8bit_raw = UCLowestShown(display) <= 160;
        state.high_ctrl_shown = UCLowestShown(display) <= 130;
        state.for_unspec = display;
    } else {
        state.pass_8bit_raw = false;
        if (display == assumed) {
            state.high_ctrl_shown = UCLowestShown(assumed) <= 130;
            state.for_unspec = UCHandleLatin1();
        } else {
            state.high_ctrl_shown = false;
            state.for_unspec = assumed;
        }
    }
}

} // namespace

void HTMLSetCharacterHandling(UCHandle display)
{
    // Kept for the traces below, since the helpers overwrite both fields.
    bool oldRaw = state.raw_mode;
    UCHandle oldUnspec = state.for_unspec;
    UCHandle assumed = assumedCharset();
    if (UCCharsetKind(display) == UCK_CJK)
        setCJKHandling(display, assumed);
    else
        setByteHandling(display, assumed);
    // 155 is 0x9B. If the lowest shown byte is 160, 0x9B is not a character of the display and can
    // introduce an escape; if it is 128, the byte must stay a character.
    state.csi_is_escape = UCLowestShown(display) > 155;
    if (oldRaw != state.raw_mode)
        ZB_TRACE("HTMLSetCharacterHandling: ZBRawMode changed %s -> %s\n", oldRaw ? "ON" : "OFF",
                 state.raw_mode ? "ON" : "OFF");
    if (oldUnspec != state.for_unspec)
        ZB_TRACE("HTMLSetCharacterHandling: UCZBhndl_for_unspec changed %d -> %d\n", oldUnspec, state.for_unspec);
}

void ZBSelectDisplayCharset(UCHandle display)
{
    state.display_is_cjk = UCCharsetKind(display) == UCK_CJK;
    HTMLSetCharacterHandling(display);
    std::string_view name = UCMIMEName(display);
    // A CJK display folds whatever the setting says, and names starting with cp or windows do not;
    // for the rest force_8bit_toupper turns folding off.
    if (state.display_is_cjk)
        state.fold_8bit_case = true;
    else if (startsWithNoCase(name, "cp") || startsWithNoCase(name, "windows"))
        state.fold_8bit_case = false;
    else
        state.fold_8bit_case = !setting::force_8bit_toupper;
}

void ZBSetCJKPairKind(const char *documentMIME, const char *displayMIME)
{
    // A string_view must not be built from a null pointer. A null name becomes empty, matches no
    // charset and so ends in NOCJK.
    std::string_view document = documentMIME ? documentMIME : "";
    std::string_view display = displayMIME ? displayMIME : "";
    // These compares are exact, unlike `named`: "EUC-JP" in capitals gives NOCJK. The two Japanese
    // codes may be mixed, but the other charsets need the same name on both sides.
    auto both = [&](std::string_view name) { return document == name && display == name; };
    auto japanese = [](std::string_view name) { return name == "euc-jp" || name == "shift_jis"; };
    if (!state.raw_mode)
        state.cjk_kind = NOCJK;
    else if (japanese(document) && japanese(display))
        state.cjk_kind = JAPANESE;
    else if (both("euc-cn"))
        state.cjk_kind = CHINESE;
    else if (both("big5"))
        state.cjk_kind = TAIPEI;
    else if (both("euc-kr"))
        state.cjk_kind = KOREAN;
    else
        state.cjk_kind = NOCJK;
}

void ZBResetCJKKind()
{
    // Starts from the configured charset, not from the argument last given to
    // ZBSelectDisplayCharset, and from the raw mode in force at this moment.
    UCHandle display = setting::character_set;
    const CJKRow *row = UCCharsetKind(display) == UCK_CJK && state.raw_mode ? cjkRowFor(display) : nullptr;
    state.cjk_kind = row ? row->kind : NOCJK;
}

void ZBSetDefaultRawModeFlag(UCHandle display, bool wanted)
{
    // Undoes the inversion in setByteHandling: raw mode wanted on a byte display that differs from
    // the assumed charset stores false, which is later turned into true. A CJK display uses the
    // default uninverted.
    bool direct = UCCharsetKind(display) == UCK_CJK || display == assumedCharset();
    state.default_raw_mode.set(direct ? wanted : !wanted);
}

void UCLineDrawingChars(UCHandle display, int &vertical, int &horizontal, int verticalDefault, int horizontalDefault)
{
    vertical = verticalDefault;
    horizontal = horizontalDefault;
    if (display < 0)
        return;
    auto plain = [](UCHandle h) { return h >= 0 && (h == UCHandleAscii() || h == UCHandleLatin1()); };
    if (plain(display) && plain(ZBLocaleCharset())) {
        vertical = horizontal = 0;
        return;
    }
    // Each direction is replaced by itself: defaults of 0 and 5 give '|' and 5.
    if (UCCharsetKind(display) == UCK_UTF8) {
        if (!vertical)
            vertical = '|';
        if (!horizontal)
            horizontal = '-';
    }
}

bool ZBRawMode() { return state.raw_mode; }
// Changes this flag alone. CJK mode, the pass flags and for_unspec keep their values until
// HTMLSetCharacterHandling runs, which also derives raw mode afresh.
void ZBSetRawMode(bool raw) { state.raw_mode = raw; }
const std::string &ZBAssumedCharsetName() { return state.assumed_name.get(); }
void ZBSetAssumedCharsetName(const std::string &name) { state.assumed_name.set(name); }
bool ZBDefaultRawMode() { return state.default_raw_mode.get(); }
// Raw mode follows only at the next HTMLSetCharacterHandling.
void ZBSetDefaultRawMode(bool raw) { state.default_raw_mode.set(raw); }
int ZBCJKKind() { return state.cjk_kind; }
void ZBSetCJKKind(int kind) { state.cjk_kind = kind; }
ZBKanjiCode ZBDisplayKanjiCode() { return state.kanji_code; }
void ZBSetDisplayKanjiCode(ZBKanjiCode code) { state.kanji_code = code; }
UCHandle UCZBhndl_for_unspec() { return state.for_unspec; }
void UCSetZBhndl_for_unspec(UCHandle handle) { state.for_unspec = handle; }
bool ZBPassC1Raw() { return state.pass_c1_raw; }
bool ZBHighCtrlShown() { return state.high_ctrl_shown; }
bool ZBLatin1Display() { return state.latin1_display; }
bool ZBPass8BitRaw() { return state.pass_8bit_raw; }
void ZBSetPass8BitRaw(bool pass) { state.pass_8bit_raw = pass; }
bool ZBDisplayIsCJK() { return state.display_is_cjk; }
bool ZBFold8BitCase() { return state.fold_8bit_case; }
bool ZBCSIIsEscape() { return state.csi_is_escape; }

// Raw mode stays, so ZBResetCJKKind can bring the CJK mode back afterwards; the flags cleared here
// are derived again by HTMLSetCharacterHandling.
void UCResetCharacterHandling()
{
    state.cjk_kind = NOCJK;
    state.pass_c1_raw = state.high_ctrl_shown = state.latin1_display = state.pass_8bit_raw = false;
}
