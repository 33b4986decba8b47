/// Translation decisions: how text in one charset is shown in another, and the character-handling state that the
/// display charset sets (raw mode, CJK mode, the charset assumed for unlabelled documents).
#pragma once

#include "charsets/Settings.h"
#include "charsets/UCDefs.h"

#include <string>

/// What to do with the characters of one (document charset, display charset) pair; consulted character by character.
struct UCTransParams {
    /// One of the two is x-transparent: everything passes unchanged.
    bool pass_all = false;
    /// A CJK document in CJK mode passes through.
    bool cjk = false;
    bool input_utf8 = false;
    bool output_utf8 = false;
    /// Source and target are the same charset and bytes can be used as they are.
    bool same_charset_raw = false;
    bool strip_raw = false;
    /// The bytes 160 and 173 may pass unchanged.
    bool pass_nbsp_shy_raw = false;
    /// 8-bit bytes of the source pass unchanged (nothing better is known).
    bool raw_8bit = false;
    /// Source bytes are translated to Unicode first.
    bool via_unicode = false;
    /// The source has graphic characters in the C0 positions, which are translated too.
    bool c0_via_unicode = false;
    /// The target has graphic characters in the C0 positions: a translation that lands on one becomes a string.
    bool c0_replaced = false;
    /// Translation from Unicode into the target is possible.
    bool from_unicode = false;
    int reserved = 0;
};

/// Clears the twelve flags; `reserved` stays.
void UCClearTransParams(UCTransParams &params);
/// Fills `params` for text in `from` (described by `from_info`, which may be a copy kept by a document) shown in `to`.
void UCSetTransParams(UCTransParams &params, UCHandle from, const UCCharsetInfo &from_info, UCHandle to,
                      const UCCharsetInfo &to_info);
/// The same with the registry's own records.
UCTransParams UCTransParamsFor(UCHandle from, UCHandle to);

/// Text in `a` shows unchanged in `b`.
bool UCCharsetPassesUnchanged(UCHandle a, UCHandle b);
/// Text in `a` can be converted into `b`.
bool UCCanConvertCharset(UCHandle a, UCHandle b);
/// A real charset that is neither CJK nor x-transparent.
bool UCIsTranslatableCharset(UCHandle handle);

// The character-handling state that the display charset sets.

/// Raw 8-bit or CJK mode in force: derived from the display charset and the raw-mode default, and changed by the
/// options screens, which show and save it (settings-file key raw_mode).
bool ZBRawMode();
void ZBSetRawMode(bool raw);
/// The MIME name of the charset assumed for documents that declare none: `setting::assume_charset`, or the charset
/// of a document while it is read again in the charset it was shown in.
const std::string &ZBAssumedCharsetName();
void ZBSetAssumedCharsetName(const std::string &name);

/// The raw-mode default, from which raw mode is derived: the setting default_raw_mode (option raw) until the options
/// form or the raw-mode command changes it.
bool ZBDefaultRawMode();
void ZBSetDefaultRawMode(bool raw);
/// A `ZBCJKKindCode`.
int ZBCJKKind();
void ZBSetCJKKind(int kind);
/// The Japanese code of the display, derived from the display charset.
ZBKanjiCode ZBDisplayKanjiCode();
void ZBSetDisplayKanjiCode(ZBKanjiCode code);
/// The charset assumed for documents that declare none.
UCHandle UCZBhndl_for_unspec();
void UCSetZBhndl_for_unspec(UCHandle handle);
/// The characters 128-159 may be written as bytes.
bool ZBPassC1Raw();
/// The display shows bytes from 130 or lower: DEL and such bytes are translated rather than escaped.
bool ZBHighCtrlShown();
/// The display takes Unicode 161-255 as the same bytes.
bool ZBLatin1Display();
/// An 8-bit byte that cannot be translated is written unchanged when the display shows it. A document in a charset
/// that the display shows directly sets it too.
bool ZBPass8BitRaw();
void ZBSetPass8BitRaw(bool pass);
/// The display charset is a CJK one.
bool ZBDisplayIsCJK();
/// Case-insensitive compares fold 8-bit characters too.
bool ZBFold8BitCase();
/// The key decoder takes the byte 0x9B as an escape introducer.
bool ZBCSIIsEscape();
/// Turns CJK mode and the pass flags off; what the display charset itself decides (a CJK display, case folding, the
/// escape byte, the assumed charset) stays.
void UCResetCharacterHandling();

/// Derives raw mode, CJK mode, the pass flags and `UCZBhndl_for_unspec` for display charset `display`.
void HTMLSetCharacterHandling(UCHandle display);
/// Makes `display` the display charset.
void ZBSelectDisplayCharset(UCHandle display);
/// Sets `ZBCJKKind` for a document in charset `documentMIME` on a display in `displayMIME`.
void ZBSetCJKPairKind(const char *documentMIME, const char *displayMIME);
/// Gives `ZBCJKKind` back the value that the display charset and raw mode set. A document whose charset is not
/// CJK switches CJK mode off while it is read; the next one starts again from the display's mode.
void ZBResetCJKKind();
/// Sets the raw-mode default so that `HTMLSetCharacterHandling(display)` yields `wanted`.
void ZBSetDefaultRawModeFlag(UCHandle display, bool wanted);
/// The characters to draw lines with on `display`: the defaults, with '|' and '-' for a zero default on UTF-8; both 0
/// for ISO-8859-1 or US-ASCII when the locale's charset is one of those two.
void UCLineDrawingChars(UCHandle display, int &vertical, int &horizontal, int verticalDefault, int horizontalDefault);
