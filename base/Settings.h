/// The settings that switch tracing.
#pragma once

namespace setting {

/// Modules write what they do to the trace stream.
inline bool trace = false;
/// The `TraceGroup` bits of the wordier traces that are wanted as well.
inline int trace_mask = 0;

} // namespace setting
