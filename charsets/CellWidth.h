/// How many columns a character takes on a terminal. Width does not depend on the locale.
#pragma once

/// 0 for combining and format characters, 2 for East Asian wide and full-width ones, else 1.
int UCCellWidth(char32_t code);
