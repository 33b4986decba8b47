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

/// Per kind of token: the elements started before it and those ended after it, in order.
inline std::vector<HTMLSRC_tagspec> HTMLSRC_startList[HTL_num_lexemes];
inline std::vector<HTMLSRC_tagspec> HTMLSRC_endList[HTL_num_lexemes];

/// The class and style that the HTML stream takes for the next start tag instead of its own; unset after use.
inline std::string HTML_forcedClassName;
inline int HTML_forcedStyle = -1;
/// The HTML stream translates the references in the next string it is given.
inline bool HTML_translateNextString = false;
/// The next text model made is a source document.
inline bool HText_nextIsSource = false;
