/// Settings that the HTML stream reads: links and images, how bad markup is reported, how headings, breaks and
/// tables are shown, and whether the source of pages is kept for re-reading.
#pragma once

#include "base/HeapString.h"

namespace setting {
/// Every image, applet, embedded object and sound with an address is also a link to it.
inline bool make_links_for_all_images = false;
/// Images without ALT are shown by a label such as "[INLINE]" instead of nothing.
inline bool make_pseudo_alts_for_inlines = true;
/// Image labels carry the image's file name.
inline bool verbose_images = true;
/// An A without HREF is written bold.
inline bool bold_name_anchors = false;
/// An A without HREF is ended at once.
inline bool force_empty_hrefless_a = false;
/// Text appended to a link that would otherwise show none.
inline HeapString hidden_link_marker;
/// A USEMAP beginning with '#' names a map of the document itself, not of its BASE.
inline bool seek_frag_map_in_cur = true;
/// An AREA HREF beginning with '#' is resolved against the document itself, not its BASE.
inline bool seek_frag_area_in_cur = true;
/// Leading "/.." segments of relative addresses in http documents are removed.
inline bool strip_dotdot_urls = true;
/// Only image maps are read from documents (the rest is skipped): set while a map's document is read for its maps.
inline bool image_maps_only = false;
/// Reports of bad markup: 0 ignore, 1 trace, 2 message (kept in the message history), 3 warn once per page.
inline int bad_html = 3;
/// Headings are written bold.
inline bool bold_headers = false;
/// The first-level heading is written bold.
inline bool bold_h1 = false;
/// Consecutive BR tags on an empty line give one line break.
inline bool collapse_br_tags = true;
/// Centred tables and rows keep a left-aligned paragraph style.
inline bool no_table_center = false;
/// The copy of an HTTP page's source: 0 none, 1 in a temporary file, 2 in memory.
inline int source_cache = 0;
/// A partial source of an interrupted transfer is kept (1) or dropped (0).
inline int source_cache_for_aborted = 0;
/// In dump mode, bad-markup reports go to standard error.
inline bool dump_to_stderr = false;
} // namespace setting

namespace restriction {
/// Only documents of this host may be reached.
inline bool localhost = false;
} // namespace restriction
