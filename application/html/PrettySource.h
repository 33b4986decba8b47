/// The highlighting of the source view: for each kind of source token, the elements that the tokenizer wraps around
/// it, as configured by a tagspec ("span.htmlsrc_tag:!span": elements to start, a colon, elements to end).
#pragma once

#include "base/HeapString.h"
#include "library/host/Host.h"

#include <string_view>

constexpr int HTMLSRC_LEXEMES = 12;

/// The configuration names of the kinds of token, by number.
extern const char *const HTMLSRC_lexemeNames[HTMLSRC_LEXEMES];

/// The tagspec configured for a kind of token (unset for the default); after the lists are built, the one used.
const HeapString &HTMLSRC_configuredTagspec(int lexeme);
/// Stores the configured tagspec of a kind of token, without building its lists.
void HTMLSRC_setTagspec(int lexeme, std::string_view spec);

/// Parses one list of a tagspec. With `validate_only` it only checks the names; otherwise the items become the
/// lexeme's start list or end list, which stay as they were when the list is bad.
bool HTMLSRC_parse_tagspec(std::string_view text, int lexeme, bool validate_only, bool is_start_list);

/// Builds the lists of every kind of token. At start-up a bad tagspec ends the program; on a reload it leaves that
/// list empty.
void HTMLSRC_init_caches(bool reloading);

/// Forgets the configured tagspec and both lists of a kind of token, before the configuration stores a new one.
void HTMLSRC_free_lexeme(int lexeme);
void HTMLSRC_free_caches();

/// Takes the value of the `prettysrc_spec` key: a kind of token, ":" and its tagspec. False, and nothing changes, when
/// the kind is unknown or the tagspec bad.
bool HTMLSRC_configure(std::string_view value);

/// Builds every list again from the configured tagspecs, which stay. The configuration reload and the colour-style
/// reload call it, since the lists hold the styles' numbers.
void HTMLSRC_reload_caches();

// The number of a colour style, by name: `ZBStyleHash` (library/host/Host.h).
