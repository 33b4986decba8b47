/// What the history asks of the main loop above it. Declarations only.
#pragma once

/// Makes `line` (from 1) the first displayed line of the page.
void ZBSetTopLine(int line);
