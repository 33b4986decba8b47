/// Settings that the HTML stream reads.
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
} // namespace setting
