/// Settings that the text model reads first of all: how links and fields are numbered, how lines are wrapped and
/// justified, and the size of the screen that lines are laid out for.
#pragma once

// default_cache_size, ZBDumpMode and ZBTraversal, which the system utilities read too, are settings of
// application/system.
#include "application/system/Settings.h"
#include "application/terminal/Settings.h"
#include "library/access/Settings.h"

namespace setting {

/// Link numbers go before the link text instead of after it.
inline bool number_links_on_left = true;
/// Field numbers go before the field instead of after it.
inline bool number_fields_on_left = true;
/// Links to the same document share one number.
inline bool unique_urls = false;
/// Link labels show the address instead of a number.
inline bool list_inline = false;
/// A link to a server-side image map is hidden when the image also has a client-side map.
inline bool no_ismap_if_usemap = false;
/// The highlighted source view shows no link numbers.
inline bool prettysrc_view_no_anchor_numbering = false;
/// The highlighted source view.
inline bool prettysrc = false;
/// Links without visible text: 0 merge, 1 listonly, 2 ignore.
inline int hiddenlinks = 1;
/// Underline and bold markers are kept, and shown by overstriking in dumps.
inline bool with_backspaces = false;
/// Preformatted lines are not wrapped.
inline bool dont_wrap_pre = false;
/// Underlined text is written between underscores in dumps.
inline bool substitute_underscores = false;
/// Lines are justified to both margins.
inline bool justify = false;
/// A line is justified only while its spare room is at most this share of the width, in per cent.
inline int justify_max_void_percent = 35;
/// Empty lines at the bottom of a document are removed.
inline bool trim_blank_lines = true;
/// Option lists with one choice are popups, not radio buttons.
inline bool use_select_popups = true;
/// Dumps carry no list of references.
inline bool nolist = false;
/// Pages are drawn while they load.
inline bool partial = true;
/// Half-width katakana are shown at full width.
inline bool conv_jisx0201kana = true;

/// Where document sources are kept for re-rendering: 0 none, 1 in a file, 2 in memory.
inline int source_cache = 0;
/// The source of an interrupted transfer: 0 dropped, 1 kept.
inline int source_cache_for_aborted = 0;
/// Traces the redraws of partial display.
inline bool debug_partial = false;
/// A break on an empty line adds no line.
inline bool collapse_br_tags = true;
/// Trailing white space is removed from edited field text.
inline bool trim_input_fields = false;
/// Fields of type text become editable only when activated.
inline bool textfields_need_activation = false;
/// The dump width given with -width; 0 until given.
inline int width = 0;
/// Only the list of references is written in a dump.
inline bool listonly = false;
/// Links are numbered (-number_links), form fields too (-number_fields), or nothing (-nonumbers).
inline bool number_links = false;
inline bool number_fields = false;
inline bool nonumbers = false;

} // namespace setting

/// The run modes that change layout. (The screen's size and the width of tables are in
/// application/terminal/LayoutSize.h.)
/// A scroll bar takes the last column of the laid-out text. Nothing sets it.
constexpr bool ZBShowScrollbar = false;
