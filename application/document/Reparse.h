/// Rendering the current document again from its kept source, without fetching it: after a change of the display
/// settings, or to switch between the rendered page and its source. Keeping the reader's place across the rebuild,
/// and fetching again when it is refused, are the callers' business.
#pragma once

/// The kept source of the current document can be read.
bool HTcan_reparse_document();
/// Builds the current document again from its kept source in the current output format; true when it was rebuilt,
/// also when only in part.
bool HTreparse_document();
