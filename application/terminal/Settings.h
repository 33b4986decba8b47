/// The settings that the screen, the keys and the status line read.
#pragma once
#include "application/system/Settings.h"
// The size pages are laid out for, which most readers of these settings read too.
#include "application/terminal/LayoutSize.h"

#include "base/HeapString.h"

namespace setting {

/// Milliseconds a progress message stays.
inline int delaysecs = 0;
/// Milliseconds an information message stays.
inline int infosecs = 1000;
/// Milliseconds an ordinary message stays.
inline int messagesecs = 2000;
/// Milliseconds between the keys of a replayed command script.
inline int replaysecs = 0;
/// Messages do not pause.
inline bool no_pause = false;
/// The mouse selects links and menu entries.
inline bool use_mouse = false;
/// A scroll bar takes the rightmost column.
inline bool scrollbar = false;
/// The scroll bar has arrows at its ends.
inline bool scrollbar_arrow = true;
/// The terminal's own scroll-back keeps what was shown.
inline bool enable_scrollback = false;
/// The cursor stays visible on the current link.
inline bool show_cursor = false;
/// Links are underlined rather than bold.
inline bool underline_links = false;
/// Keys move as in Emacs.
inline bool emacs_keys_always_on = false;
/// Keys move as in vi.
inline bool vi_keys_always_on = false;
/// The left arrow in a text field asks before leaving the page.
inline bool leftarrow_in_textfield_prompt = false;
/// Interrupted system calls are not restarted after a window-size change.
inline bool nonrestarting_sigwinch = false;
/// How a transfer's progress is shown: 0 none, 1 bytes, 2 KiB, and with the estimated time and the meter above.
inline int show_kb_rate = 2;
/// The unit name shown for kilobytes.
inline SettingString show_kb_name{"KiB"};
/// The colour mode: 0 off for good (-nocolor), 1 off, 2 on where the terminal has colour, 3 always.
inline int color_mode = 2;
/// Colour as the settings file asks for it: -1 as the terminal allows, 0 never, 3 always.
inline int show_color = -1;
/// The terminal type given with -term, or null.
inline const char *term = nullptr;
/// Curses pads hold long lines, so that pages can be shifted sideways.
inline bool curses_pads = true;
/// The transfer rate is shown.
inline bool show_rate = true;
/// The "-more-" marker is left off the status line.
inline bool nomore = false;
/// Ordinary messages are not shown on the status line.
inline bool nostatus = false;

/// Searching tells capitals from small letters.
inline bool case_sensitive_searching = false;
/// No title row.
inline bool no_title = false;
/// How numbers show: 0 numbers are arrows, 1 links are numbered, 2 links and fields, 3 fields only.
inline int keypad_mode = 0;

} // namespace setting
