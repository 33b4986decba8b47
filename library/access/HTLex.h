/// The lexer of protection setup files and group definitions.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

/// The numbers are kept for messages.
enum HTAALexItem : int {
    LEX_NONE = 0,
    LEX_EOF = 1,
    LEX_REC_SEP = 2,
    LEX_FIELD_SEP = 3,
    LEX_ITEM_SEP = 4,
    LEX_OPEN_PAREN = 5,
    LEX_CLOSE_PAREN = 6,
    LEX_AT_SIGN = 7,
    LEX_ALPH_STR = 8,
    LEX_TMPL_STR = 9,
};

/// Starts reading a newly opened file: lines count from 1 and nothing is pushed back.
void HTAALexStart(std::FILE *file);
/// The next item of the file: a word (its text in `HTAALexText`), a separator, a line end or the end of the file.
HTAALexItem HTAALexNext(std::FILE *file);
/// The next call of `HTAALexNext` gives `item` again.
void HTAALexPushBack(HTAALexItem item);
/// The name of an item for messages; words come with their text.
std::string HTAALexItemName(HTAALexItem item);
/// The text of the last word, at most 39 characters.
std::string_view HTAALexText();
/// The number of the line being read, from 1.
int HTAALexLine();
