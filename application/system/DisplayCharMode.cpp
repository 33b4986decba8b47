// What the string helpers of base need to know of the display charset.
#include "base/Host.h"
#include "base/ZBStrings.h"
#include "charsets/Settings.h"
#include "charsets/UCAux.h"
#include "charsets/UCMap.h"
#include "charsets/UCRegistry.h"

ZBCharMode ZBDisplayCharMode()
{
    return {
        .utf8 = UCHandleUtf8() != UCNoCharset && setting::character_set == UCHandleUtf8(),
        .cjk = ZBCJKKind() != NOCJK,
        .shift_jis = ZBDisplayKanjiCode() == SJIS,
        .fold_8bit = ZBFold8BitCase(),
    };
}

long ZBDisplayByteToUnicode(unsigned char byte) { return UCByteToUnicode(byte, setting::character_set); }
