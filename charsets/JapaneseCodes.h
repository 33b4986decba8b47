/// Conversions between the three Japanese codes of JIS X 0208: ISO-2022-JP (7-bit JIS with escape sequences), EUC-JP
/// and Shift_JIS, for single characters and for whole strings, and the decoding of ISO-2022-JP in news headers.
#pragma once

#include "base/HeapString.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

/// The two bytes of one double-byte character.
struct KanjiPair {
    unsigned char first;
    unsigned char second;
    friend bool operator==(const KanjiPair &, const KanjiPair &) = default;
};

KanjiPair HTSJISPairToJIS(unsigned char s1, unsigned char s2);
KanjiPair HTJISPairToSJIS(unsigned char j1, unsigned char j2);
KanjiPair HTSJISPairToEUC(unsigned char s1, unsigned char s2);
/// 0x8E with 0xA1-0xDF (half-width katakana) goes through the kana table first.
KanjiPair HTEUCPairToSJIS(unsigned char e1, unsigned char e2);
/// The Shift_JIS pair of the full-width form of half-width kana `k` (0xA1-0xDF); another `k` is taken as the EUC pair
/// 0x8E, k.
KanjiPair HTHalfKanaToSJIS(unsigned char k);
/// For 0x8E with 0xA1-0xDF the full-width EUC pair; any other pair unchanged.
KanjiPair HTEUCHalfKanaToFull(unsigned char e1, unsigned char e2);
/// True exactly for the cells assigned in JIS X 0208 (1990).
bool HTIsJISX0208(unsigned char j1, unsigned char j2);

/// The text holds a byte 0x81-0x9F followed by a byte 0x40-0xFC other than 0x7F.
bool HTIsSJIS(std::string_view text);
/// Shift_JIS pairs to EUC; half-width katakana stay single bytes.
[[nodiscard]] std::string HTStrSJISToEUC(std::string_view text);
/// EUC pairs to Shift_JIS; a high byte without a partner is dropped.
[[nodiscard]] std::string HTStrEUCToSJIS(std::string_view text);
/// EUC to 7-bit JIS, each run of double-byte characters between `kanjiIn` and `kanjiOut`. Half-width katakana become
/// their full-width forms.
[[nodiscard]] std::string HTStrEUCToJIS(std::string_view text, std::string_view kanjiIn, std::string_view kanjiOut);
/// ISO-2022-JP, Shift_JIS or EUC to EUC.
[[nodiscard]] std::string HTStrToEUC(std::string_view text);
/// Anything `HTStrToEUC` takes to Shift_JIS; the text unchanged when the EUC form is not all double-byte characters.
[[nodiscard]] std::string HTStrToSJIS(std::string_view text);
/// To ISO-2022-JP with "\033$B" and "\033(B".
[[nodiscard]] std::string HTStrToJIS(std::string_view text);

/// Decodes the MIME encoded words (B or Q) of `text` for which `convert`, given the word's charset and its decoded
/// bytes, gives a text; `convert` is asked first with no bytes whether it takes the charset at all. Blanks between two
/// decoded words go; a word of a charset taken but without its closing "?=", or not decodable, is kept as text.
[[nodiscard]] std::string HTDecodeEncodedWords(
    std::string_view text,
    const std::function<std::optional<std::string>(std::string_view charset, std::string_view bytes)> &convert);
/// Decodes the ISO-2022-JP MIME encoded words of `text` into `target`. Blanks between two encoded words go; a word
/// without its closing "?=" is kept as text.
void HTmmdecode(HeapString &target, std::string_view text);
/// Puts back the ESC bytes of ISO-2022-JP escape sequences that lost them; 1 when the text was only copied (it holds
/// an ESC, or no '$'), else 0.
int HTrjis(HeapString &target, std::string_view text);
