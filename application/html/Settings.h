/// Settings that only the HTML stream reads. Those that the configuration also offers live with the rest of the
/// program's settings.
#pragma once

namespace setting {
/// Only image maps are read from documents (the rest is skipped): set while a map's document is read for its maps.
inline bool image_maps_only = false;
} // namespace setting
