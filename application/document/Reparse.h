/// Rendering the current document again from its kept source, without fetching it: after a change of the display
/// settings, or to switch between the rendered page and its source. Keeping the reader's place across the rebuild,
/// and fetching again when it is refused, are the callers' business.
#pragma once

#include "library/streams/HTFormat.h"

/// The kept source of the current document can be read.
bool HTcan_reparse_document();
/// A setting that the layout depends on changed since the current document was built (its height excepted).
bool HTdocument_settings_changed();
/// Builds the current document again from its kept source in the current output format; true when it was rebuilt,
/// also when only in part.
bool HTreparse_document();
/// The format the rebuild renders to: the source format when a source view was asked for, else the page. The
/// charsets found in the old rendering are forgotten, except for a source view, which shows the bytes as they came.
HTFormat HTreparse_prepare_format();
/// Marks the current document as a source view.
void HTdocument_mark_source();
/// The charset handle of the current document's first stage, -1 for none.
int HTdocument_charset_handle();
