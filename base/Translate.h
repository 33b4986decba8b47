/// Texts for the user pass through the message catalogue; traces do not.
#pragma once

/// The translation of `text`, or `text` itself. The result lives as long as the program.
const char *_(const char *text);

/// Marks a text in a table for the catalogue; it is translated with `_` where it is shown.
constexpr const char *N_(const char *text) { return text; }
