/// The settings that the load dispatcher reads.
#pragma once

namespace setting {

/// A link within a document seen before is followed to the copy already loaded, unless that one is marked no-cache.
inline bool track_internal_links = false;

} // namespace setting
