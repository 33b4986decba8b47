/// Divisions (DIV, CENTER and TABLE open one), shared by the block and table cases.
#pragma once

#include "application/html/HTMLHandler.h"

/// Opens a division level with `alignment` and switches to the style of `slot`, applied. `what` names the kind in
/// the trace of the nesting limit.
void HTML_open_division(HTMLHandler &me, int alignment, int slot, const char *what = "divisions");
/// Closes the current division level and restores the style of the top entry.
void HTML_close_division(HTMLHandler &me);
/// 3 for "center", 2 for "right", 1 for "left" and "justify" (any case), -1 for others and none.
int HTML_alignment_of(std::optional<std::string_view> value);
