/// The value choosers that the options screens share with the mouse and line-wrap menus: a value cycled in place, a
/// value picked from a popup, labels whose key letter stands out, and the interrupt handler of the options screens.
#pragma once

#include <span>
#include <string>
#include <string_view>

/// Cycles through `choices` in place at (row, column), -1 meaning column 36, starting at `current`; the chosen index,
/// or `current` when cancelled.
int ZBCycleOptionValue(int current, int row, int column, std::span<const std::string> choices);
/// Picks from a popup over (row, column), a negative column meaning 35; `count` 0 offers every choice. A cancel sets
/// `ZBOptionsInterrupt` and gives `current` back; `silent` shows no message on the way out.
int ZBEditOptionValue(int current, int row, int column, std::span<const std::string> choices, int count, bool view_only,
                      bool silent);
/// Draws a label at the cursor, each "(" ... ")" group in bold so that its key letter stands out.
void ZBDrawOptionLabel(std::string_view text);
/// The interrupt handler while an options screen is up: it sets `ZBOptionsInterrupt`.
void ZBOptionsInterruptHandler(int signal_number);
/// Installs `ZBOptionsInterruptHandler`, and puts the normal handler back.
void ZBInstallOptionsInterrupt();
void ZBRestoreInterruptHandler();
