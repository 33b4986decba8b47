/*
 * Picks the form in which a character is shown and appends it. `UCAppendForDisplay` settles ASCII
 * and control characters itself and hands the rest to `climbLadder`, whose `form` says which part
 * of the rung to append.
 */
#include "charsets/DisplayLadder.h"

#include "charsets/UCMap.h"
#include "charsets/UCRegistry.h"
#include "charsets/Utf8.h"

DisplayRung climbLadder(long u, UCHandle to, const LadderTarget &target)
{
    DisplayRung rung;
    int r = UCTransUniChar(u, to);
    // A byte from 127 up counts only if it reaches `lowestShown`: with 160, a map result of 150 is
    // refused here, but can still end as UTF-8.
    if (r >= 32 && r <= 255 && (r < 127 || r >= target.lowestShown)) {
        rung.form = UCDisplayForm::Byte;
        rung.byte = static_cast<unsigned char>(r);
        return rung;
    }
    rung.status = r;
    if (r == UC_NOT_FOUND || (r >= 1 && r <= 31 && target.c0Replaced)) {
        rung.length = UCUnicodeToString(rung.buffer, sizeof rung.buffer, u, to, false);
        if (rung.length >= 0) {
            rung.form = UCDisplayForm::Replacement;
            return rung;
        }
        // A failed lookup leaves a negative length, which `text()` would turn into a huge size.
        rung.length = 0;
    }
    if (target.utf8 && u >= 128)
        rung.form = UCDisplayForm::Utf8;
    return rung;
}

bool UCAppendShownUtf8(std::string &out, long u)
{
    if (u < 160)
        return false;
    utf8Append(out, u > static_cast<long>(UC_MAX) ? UC_REPLACEMENT : static_cast<char32_t>(u));
    return true;
}

UCDisplayForm UCAppendForDisplay(std::string &out, char32_t u, UCHandle display)
{
    if (u < 32 || u == 127) {
        if (u != '\t' && u != '\n' && u != '\r')
            return UCDisplayForm::Dropped;
        out += static_cast<char>(u);
        return UCDisplayForm::Byte;
    }
    if (u < 127) {
        out += static_cast<char>(u);
        return UCDisplayForm::Byte;
    }
    if (u <= 159)
        return UCDisplayForm::Dropped;
    int kind = UCCharsetKind(display);
    DisplayRung rung =
        climbLadder(static_cast<long>(u), display, {UCLowestShown(display), kind == UCK_UTF8, kind == UCK_C0_GRAPHIC});
    switch (rung.form) {
    case UCDisplayForm::Byte: out += static_cast<char>(rung.byte); break;
    case UCDisplayForm::Replacement: out += rung.text(); break;
    // `u` is at least 160 here, so the call does write something.
    case UCDisplayForm::Utf8: UCAppendShownUtf8(out, u); break;
    case UCDisplayForm::Dropped: break;
    }
    return rung.form;
}
