// Text in CJK mode: ISO-2022 escape sequences, two-byte characters that are stored and measured as one, and the
// automatic detection of the Japanese code of a document.
#include "application/document/LineText.h"
#include "application/document/Settings.h"
#include "base/Trace.h"
#include "charsets/JapaneseCodes.h"

namespace {

enum : int { DETECT_SJIS = 0, DETECT_EUC = 1, DETECT_UNDECIDED = 2, DETECT_MIXED = 3 };
enum : int { KCODE_NONE = 0, KCODE_EUC = 1, KCODE_SJIS = 2, KCODE_JIS = 3 };

void setDetected(HText *text, int code)
{
    if (text->detected_code == code)
        return;
    text->detected_code = code;
    switch (code) {
    case DETECT_EUC: ZB_TRACE("TH_JP_AUTO_DETECT: This document's kcode seems EUC.\n"); break;
    case DETECT_SJIS: ZB_TRACE("TH_JP_AUTO_DETECT: This document's kcode seems SJIS.\n"); break;
    case DETECT_MIXED: ZB_TRACE("TH_JP_AUTO_DETECT: This document's kcode seems mixed!\n"); break;
    default: ZB_TRACE("TH_JP_AUTO_DETECT: This document's kcode is unexpected!\n");
    }
}

bool isSjisLead(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xEF); }
bool isSjisTrail(unsigned char c) { return c >= 0x40 && c <= 0xFC && c != 0x7F; }
bool isHalfKana(unsigned char c) { return c >= 0xA1 && c <= 0xDF; }
bool isEucByte(unsigned char c) { return c >= 0xA1 && c <= 0xFE; }

/// Rules out the codes that a byte cannot belong to.
void detect(HText *text, unsigned char c)
{
    if (text->detected_code == DETECT_MIXED || text->specified_kcode == KCODE_EUC ||
        text->specified_kcode == KCODE_SJIS)
        return;
    auto notSjis = [text] {
        text->sjis_state = 2;
        setDetected(text, text->euc_state == 3 ? DETECT_MIXED : DETECT_EUC);
    };
    auto notEuc = [text] {
        text->euc_state = 3;
        setDetected(text, text->sjis_state == 2 ? DETECT_MIXED : DETECT_SJIS);
    };
    if (text->sjis_state == 0) {
        if (isSjisLead(c))
            text->sjis_state = 1;
        else if (c >= 0x80 && !isHalfKana(c))
            notSjis();
    } else if (text->sjis_state == 1) {
        if (isSjisTrail(c))
            text->sjis_state = 0;
        else
            notSjis();
    }
    if (text->euc_state == 0) {
        if (isEucByte(c))
            text->euc_state = 1;
        else if (c == 0x8E)
            text->euc_state = 2;
        else if (c >= 0x80)
            notEuc();
    } else if (text->euc_state == 1) {
        if (isEucByte(c))
            text->euc_state = 0;
        else
            notEuc();
    } else if (text->euc_state == 2) {
        if (isHalfKana(c))
            text->euc_state = 0;
        else
            notEuc();
    }
}

void leaveTwoByteMode(HText *text)
{
    text->pending_byte = 0;
    if (ZBCJKKind() == JAPANESE)
        text->kcode = KCODE_NONE;
}

/// The ISO-2022 escape states; true when the byte belongs to an escape sequence.
bool escape(HText *text, unsigned char &c)
{
    int &state = text->escape_state;
    switch (state) {
    case 0:
        if (c != 27)
            return false;
        state = 1;
        text->pending_byte = 0;
        return true;
    case 1:
        if (c == '$') {
            state = 2;
            return true;
        }
        if (c == '(') {
            state = 3;
            return true;
        }
        [[fallthrough]];
    case 2:
        if (c == 0x40 || c == 'B') {
            state = 4;
            text->kcode = KCODE_JIS;
        } else if (c == 'A') {
            state = 4;
        } else if (c == '(') {
            state = 5;
        } else {
            state = 0;
            return false;
        }
        return true;
    case 3:
        if (c == 'B' || c == 'J' || c == 'T') {
            state = 0;
        } else if (c == 'I') {
            state = 6;
            text->kcode = KCODE_JIS;
        } else {
            state = 0;
            return false;
        }
        text->permissible_split = text->lastLine()->size;
        return true;
    case 4:
        if (c == 27) {
            state = 1;
            leaveTwoByteMode(text);
            return true;
        }
        if (c < 32) {
            state = 0;
            leaveTwoByteMode(text);
            return false;
        }
        c |= 0x80;
        return false;
    case 5: state = c == 'C' ? 4 : 0; return state == 4;
    case 6:
        if (c == 27) {
            state = 1;
            text->pending_byte = 0;
            text->kcode = KCODE_NONE;
            return true;
        }
        text->pending_byte = 0x8E;
        c |= 0x80;
        return false;
    }
    return false;
}

/// Whether the high byte is read as half-width katakana standing alone.
bool singleKana(const HText *text, unsigned char c)
{
    bool sjis = text->kcode == KCODE_SJIS || (text->detected_code == DETECT_SJIS && !text->specified_kcode) ||
                (text->specified_kcode == KCODE_SJIS && text->kcode == KCODE_NONE);
    bool euc = text->kcode == KCODE_JIS || text->specified_kcode == KCODE_EUC || text->detected_code == DETECT_EUC;
    return ZBCJKKind() == JAPANESE && sjis && !euc && isHalfKana(c);
}

bool isEucPair(unsigned char a, unsigned char b)
{
    return (isEucByte(a) && isEucByte(b)) || (a == 0x8E && isHalfKana(b));
}
bool isSjisPair(unsigned char a, unsigned char b) { return isSjisLead(a) && isSjisTrail(b); }

/// Which code the pair is read in: what the document says or seems to be, else what the pair itself allows.
int codeOfPair(const HText *text, unsigned char a, unsigned char b)
{
    if (text->kcode == KCODE_JIS || text->kcode == KCODE_EUC)
        return KCODE_EUC;
    if (text->kcode == KCODE_SJIS)
        return KCODE_SJIS;
    if (text->specified_kcode)
        return text->specified_kcode;
    if (text->detected_code == DETECT_EUC)
        return KCODE_EUC;
    if (text->detected_code == DETECT_SJIS)
        return KCODE_SJIS;
    return isEucPair(a, b) ? KCODE_EUC : KCODE_SJIS;
}

/// The pair in the display's Japanese code, "==" when it is not Japanese.
KanjiPair toDisplayCode(const HText *text, unsigned char a, unsigned char b)
{
    int code = codeOfPair(text, a, b);
    if (code == KCODE_EUC ? !isEucPair(a, b) : !isSjisPair(a, b)) {
        ZB_TRACE("This character (%X:%X) doesn't seem Japanese\n", a, b);
        return {'=', '='};
    }
    if (code == KCODE_EUC) {
        if (a == 0x8E && setting::conv_jisx0201kana) {
            KanjiPair full = HTEUCHalfKanaToFull(a, b);
            return ZBDisplayKanjiCode() == SJIS ? HTEUCPairToSJIS(full.first, full.second) : full;
        }
        return ZBDisplayKanjiCode() == SJIS ? HTEUCPairToSJIS(a, b) : KanjiPair{a, b};
    }
    return ZBDisplayKanjiCode() == SJIS ? KanjiPair{a, b} : HTSJISPairToEUC(a, b);
}

} // namespace

bool takeCjkByte(HText *text, unsigned char &c)
{
    if (ZBCJKKind() == JAPANESE)
        detect(text, c);
    if (escape(text, c))
        return true;
    if (c < ' ')
        text->pending_byte = 0;
    if (c < 0x80 && !text->pending_byte)
        return false;
    if (!text->pending_byte) {
        if (singleKana(text, c)) {
            if (setting::conv_jisx0201kana) {
                KanjiPair full = ZBDisplayKanjiCode() == SJIS ? HTHalfKanaToSJIS(c) : HTEUCHalfKanaToFull(0x8E, c);
                char pair[] = {static_cast<char>(full.first), static_cast<char>(full.second)};
                appendCharacterUnit(text, std::string_view(pair, 2), 2);
            } else if (ZBDisplayKanjiCode() == EUC) {
                char pair[] = {static_cast<char>(0x8E), static_cast<char>(c)};
                appendCharacterUnit(text, std::string_view(pair, 2), 1);
            } else {
                char single = static_cast<char>(c);
                appendCharacterUnit(text, std::string_view(&single, 1), 1);
            }
            return true;
        }
        text->pending_byte = c;
        text->permissible_split = text->lastLine()->size;
        return true;
    }
    // The pair is one character of two columns, stored whole.
    KanjiPair stored{static_cast<unsigned char>(text->pending_byte), c};
    if (ZBCJKKind() == JAPANESE)
        stored = toDisplayCode(text, stored.first, stored.second);
    char pair[] = {static_cast<char>(stored.first), static_cast<char>(stored.second)};
    text->pending_byte = 0;
    appendCharacterUnit(text, std::string_view(pair, 2), 2);
    return true;
}
