/// The curses window behind the opaque window of Curses.h; for the files of this folder only.
#pragma once

#include <curses.h>

struct ZBWindow {
    WINDOW *win;
};
