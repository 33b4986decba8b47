/// The settings that the format registry, the pumps and the response parser read.
#pragma once

namespace setting {

/// The media classes whose presentations are offered in the Accept list ("preferred_media_types"): a mask of
/// `MediaClass` bits; INTERNAL 1, CONFIGFILE 5, USER 13, SYSTEM 29, ALL 31.
inline int preferred_media_types = 1;
/// The type of a response without Content-Type: 0 application/octet-stream, 1 text/plain, 2 text/html.
inline int preferred_content_type = 1;
/// Lines drawn before a partially loaded page is redrawn; -1 or less means a screenful.
inline int partial_thres = -1;

} // namespace setting
