/// The whereis search: a string is sought in the links on the screen after (or before) the current one, in the
/// values of their form fields as they are shown, and then in the rest of the document's text.
#pragma once

#include <string>
#include <string_view>

struct FormField;
struct ZBScreenPage;
struct ZBSearchPosition;

/// Direction 0 asks for a new query (the caller empties `query`), 1 searches on, -1 back, with the query that the
/// last search remembered. True when a match was
/// found and made current; `doc` then holds the new top line and link when the text search moved the page
/// (`ZBSearchPosition::target_line` is set), or only the new link.
bool ZBWhereisSearch(const ZBScreenPage &page, ZBSearchPosition &doc, std::string &query, int direction);
/// Whether screen link n's text (its first ten pieces) or its field as shown contains `target`.
bool ZBWhereisLinkMatch(const ZBScreenPage &page, int n, std::string_view target);
/// Whether a field as shown contains `target`: a password as stars, a check box as "[X]" or "[ ]", a radio button
/// as "(*)" or "( )", an option list by its options; never a hidden field.
bool ZBWhereisFieldMatch(const FormField *field, std::string_view target);
