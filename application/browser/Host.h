/// What the main loop asks of the start-up code below it. Declarations only.
#pragma once

/// The terminal's size changed and the loop has not redrawn for it yet; the flag is the signal handler's.
bool ZBRecentSizeChange();
void ZBSetRecentSizeChange(bool changed);
