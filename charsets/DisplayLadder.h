/// The display ladder that the string translator and the display encoder share.
#pragma once

#include "charsets/UCDefs.h"
#include "charsets/ZBCharUtils.h"

#include <string>
#include <string_view>

/// What the display ladder found for a character.
struct DisplayRung {
    UCDisplayForm form = UCDisplayForm::Dropped;
    unsigned char byte = 0;
    /// What the target's map said, when it gave no byte.
    int status = 0;
    char buffer[60] = {};
    int length = 0;
    std::string_view text() const { return {buffer, static_cast<size_t>(length)}; }
};

struct LadderTarget {
    int lowestShown;
    bool utf8;
    bool c0Replaced;
};

/// The display encoder's ladder: the target's byte, else its approximation, else UTF-8 where the output is UTF-8.
DisplayRung climbLadder(long u, UCHandle to, const LadderTarget &target);

/// The ladder's UTF-8 rung, for text that is shown: `u` of 128 or more as UTF-8, a surrogate or a value above
/// U+10FFFF as U+FFFD, a C1 control (U+0080 to U+009F) as nothing. False when nothing was written.
bool UCAppendShownUtf8(std::string &out, long u);
