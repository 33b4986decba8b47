/// What the form elements of the HTML stream share across their files: where a field goes on the line, how a
/// button's label is written, and the cases of option lists and text areas.
#pragma once

#include "application/html/LinkElements.h"

/// The current text is laid out as it stands (PRE and its kin, or a style without word wrap).
bool HTML_preformatted(const HTMLHandler &me);
/// Before a field: in preformatted text the line is ended when fewer than `room` columns are left; in wrapping text
/// a blank is written when `blank_first`.
void HTML_place_field(HTMLHandler &me, int room, bool blank_first);
/// A button's label padded to the field's width `n`; in wrapping text its blanks do not break.
void HTML_write_button_label(HTMLHandler &me, std::string_view label, int n, bool pre);
/// Writes a field's shown text, which the text model already holds in the display's code: in CJK mode it is not
/// converted again from the document's Japanese code.
void HTML_write_field_text(HTMLHandler &me, std::string_view shown);

int HTML_start_SELECT(HTMLHandler &me, const ElementArgs &args, int &pushed);
int HTML_end_SELECT(HTMLHandler &me, int element, HeapString *insert);
int HTML_start_OPTION(HTMLHandler &me, const ElementArgs &args, int &pushed);
int HTML_start_TEXTAREA(HTMLHandler &me, const ElementArgs &args, int &pushed);
int HTML_end_TEXTAREA(HTMLHandler &me, int element, HeapString *insert);
/// The SELECT start itself, once an open SELECT has been ended.
void ZBHandleSELECT(HTMLHandler &me, const ElementArgs &args);
