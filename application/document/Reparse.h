/// Rendering the current document again from its kept source, without fetching it: after a change of the display
/// settings, or to switch between the rendered page and its source. Keeping the reader's place across the rebuild,
/// and fetching again when it is refused, are the callers' business.
#pragma once

#include "library/streams/HTFormat.h"
#include "library/streams/LoadState.h"

#include <optional>
#include <string_view>

/// The kept source of the current document can be read.
bool HTcan_reparse_document();
/// A setting that the layout depends on changed since the current document was built (its height excepted).
bool HTdocument_settings_changed();
/// Builds the current document again from its kept source in the output format of the request; true when it was
/// rebuilt, also when only in part.
bool HTreparse_document(const LoadRequest &request);
/// The format the rebuild renders to: the source format when a source view was asked for, else the page. The
/// charsets found in the old rendering are forgotten, except for a source view, which shows the bytes as they came.
HTFormat HTreparse_prepare_format(const LoadRequest &request);
/// Marks the current document as a source view.
void HTdocument_mark_source();
/// The charset handle of the current document's first stage, -1 for none.
int HTdocument_charset_handle();

struct HText;
struct UCCharsetInfo;
/// Sets the document's Japanese code, as detected and as declared, from the name of its charset (an empty name
/// stands for the record's own): 2 for Shift_JIS, 1 for the other CJK charsets, else 0, which also ends CJK mode.
/// Without a name, a record with a name of its own clears the code unless the assumed charset is Japanese.
void HText_chooseKcode(HText *text, std::optional<std::string_view> name, const UCCharsetInfo *record);
/// The same, doing nothing for no document or when neither a name nor a record is given.
void HText_setKcodeFromCharset(HText *text, std::optional<std::string_view> name, const UCCharsetInfo *record);
