/// What the highlighted source view wraps around each kind of source token, and what the tokenizer hands the HTML
/// stream with such a wrapping element.
#pragma once

#include <string>
#include <vector>

/// The kinds of source token.
enum HTMLSourceLexeme : int {
    HTL_comm,
    HTL_tag,
    HTL_attrib,
    HTL_attrval,
    HTL_abracket,
    HTL_entity,
    HTL_href,
    HTL_entire,
    HTL_badseq,
    HTL_badtag,
    HTL_badattr,
    HTL_sgmlspecial,
    HTL_num_lexemes
};

/// One element of a wrapping: started before the token's text, or ended after it.
struct HTMLSRC_tagspec {
    /// The colour-style hash of the name, or of the name, a dot and the class; 0 for an end item.
    int style = 0;
    /// "" when none.
    std::string class_name;
    int element = 0;
    bool is_start = false;
};

/// Per kind of token: the elements started before it (`start`) or those ended after it, in order. The tokenizer
/// keeps them for every document it reads.
const std::vector<HTMLSRC_tagspec> &HTMLSRC_marks(int lexeme, bool start);
void HTMLSRC_setMarks(int lexeme, bool start, std::vector<HTMLSRC_tagspec> items);
/// Forgets both lists of a kind of token.
void HTMLSRC_clearMarks(int lexeme);
