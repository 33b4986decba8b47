/// What the page display asks of the program above it: the history's counts. Declarations only; the history defines
/// them.
#pragma once

/// The history's counts, which the title row's arrows show: the documents left behind, and the forward entries with
/// the one shown (0 when it is not recorded).
int ZBhistory_top();
int ZBhistory_extra();
