/// What the block and table cases share: divisions (DIV, CENTER and TABLE open one) and labelled blocks.
#pragma once

#include "application/html/HTMLHandler.h"

/// Opens a division level with `alignment` and switches to the style of `slot`, applied; `table` for a TABLE.
void HTML_open_division(HTMLHandler &me, int alignment, int slot, bool table = false);
/// Closes the current division level and restores the style of the top entry.
void HTML_close_division(HTMLHandler &me);
/// 3 for "center", 2 for "right", 1 for "left" and "justify" (any case), -1 for others and none.
int HTML_alignment_of(std::optional<std::string_view> value);

/// CAPTION and CREDIT: ordinary lines after a blank line, beginning with an emphasised label; `open` is the element's
/// flag.
void HTML_start_labelled_block(HTMLHandler &me, const ElementArgs &args, std::string_view label, bool &open);
void HTML_end_labelled_block(HTMLHandler &me, bool &open);

/// Centre for Heading1 and HeadingCenter, right for HeadingRight, left for every other style.
int16_t HTML_heading_alignment(const HTStyle *style);
