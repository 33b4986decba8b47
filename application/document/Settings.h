/// The settings that the text model reads: layout, link numbering, dumps and the source cache.
#pragma once

#include "base/HeapString.h"

namespace setting {

/// Rendered documents kept in memory; at least 2.
inline int default_cache_size = 10;
/// Where document sources are kept for re-rendering: 0 none, 1 in a file, 2 in memory.
inline int source_cache = 0;
/// The source of an interrupted transfer: 0 dropped, 1 kept.
inline int source_cache_for_aborted = 0;
/// A partly loaded document is shown while it loads.
inline bool partial = true;
/// Lines drawn before a partly loaded page is redrawn; -1 or less is a screenful.
inline int partial_thres = -1;
/// Traces the redraws of partial display.
inline bool debug_partial = false;
/// Links without text: 0 merged with the next, 1 listed only, 2 ignored.
inline int hiddenlinks = 1;
/// Lines are justified to both margins.
inline bool justify = false;
/// A line is justified only when at most this percentage of it would be blanks.
inline int justify_max_void_percent = 35;
/// Emphasis is stored with backspaces in dumps.
inline bool with_backspaces = false;
/// Preformatted text is not wrapped in dumps and is marked where it is wrapped on the screen.
inline bool dont_wrap_pre = false;
/// Underlined text is written _like this_ in dumps.
inline bool substitute_underscores = false;
/// Link and field numbers: 0 numbers act as arrows, 1 links numbered, 2 links and fields, 3 fields only.
inline int default_keypad_mode = 0;
/// Link numbers stand before the link.
inline bool number_links_on_left = true;
/// Field numbers stand before the field.
inline bool number_fields_on_left = true;
/// Links to the same address share one number.
inline bool unique_urls = false;
/// Link labels show the address in place of the number.
inline bool list_inline = false;
/// Links inside the same document are internal links.
inline bool track_internal_links = false;
/// Bottom blank lines are dropped, and a break after two empty lines adds none.
inline bool trim_blank_lines = true;
/// A break on an empty line adds no line.
inline bool collapse_br_tags = true;
/// Trailing white space is removed from edited field text.
inline bool trim_input_fields = false;
/// Searches tell upper from lower case.
inline bool case_sensitive_always_on = false;
/// Fields of type text become editable only when activated.
inline bool textfields_need_activation = false;
/// Single-choice selections are popup lists rather than lists of radio buttons.
inline bool use_select_popups = true;
/// The dump width given with -width; 0 until given.
inline int width = 0;
/// Dumps have no list of references.
inline bool nolist = false;
/// Only the list of references is written in a dump.
inline bool listonly = false;
/// Links are numbered.
inline bool number_links = false;
/// Form fields are numbered.
inline bool number_fields = false;
/// No numbering of links or fields at all.
inline bool nonumbers = false;
/// The source view labels no links.
inline bool prettysrc_view_no_anchor_numbering = false;

} // namespace setting
