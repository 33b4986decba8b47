/*
 * Cuts a file into words and single-character items, reading one character at a time. All calls
 * share one `Lexer`, which holds one pushed-back item, the line count and the text of the last
 * word; that text stays until the next item is really read from a file.
 */
#include "library/access/HTLex.h"

#include "base/Printf.h"

#include <utility>

namespace {

constexpr size_t maxWord = 39;

struct Lexer {
    HTAALexItem pushedBack = LEX_NONE;
    std::FILE *file = nullptr;
    int line = 1;
    std::string word;
};

Lexer lexer;

constexpr bool isItemChar(int c) { return c == '\n' || c == ':' || c == ',' || c == '(' || c == ')' || c == '@'; }
constexpr bool isSeparator(int c) { return c == ' ' || c == '\t' || c == '\r'; }

HTAALexItem itemOf(int c)
{
    switch (c) {
    case '\n': ++lexer.line; return LEX_REC_SEP;
    case ':': return LEX_FIELD_SEP;
    case ',': return LEX_ITEM_SEP;
    case '(': return LEX_OPEN_PAREN;
    case ')': return LEX_CLOSE_PAREN;
    // Callers test `isItemChar` first, so '@' is what remains.
    default: return LEX_AT_SIGN;
    }
}

} // namespace

HTAALexItem HTAALexNext(std::FILE *file)
{
    // Comes before anything is read or cleared, so the word's text survives and a line end is not
    // counted twice.
    if (lexer.pushedBack != LEX_NONE)
        return std::exchange(lexer.pushedBack, LEX_NONE);
    if (file != lexer.file) {
        lexer.file = file;
        lexer.line = 1;
    }
    lexer.word.clear();
    bool inWord = false;
    bool templ = false;
    for (;;) {
        int c = std::getc(file);
        if (c == EOF) {
            if (inWord)
                return templ ? LEX_TMPL_STR : LEX_ALPH_STR;
            return LEX_EOF;
        }
        if (isSeparator(c) || isItemChar(c)) {
            if (inWord) {
                // The character that ends a word goes back, to be read as its own item: "a,b"
                // gives a word, a comma and a word.
                std::ungetc(c, file);
                return templ ? LEX_TMPL_STR : LEX_ALPH_STR;
            }
            if (isItemChar(c))
                return itemOf(c);
            continue;
        }
        inWord = true;
        // Longer words are cut, but read to their end; a '*' past the cut still makes a template.
        if (lexer.word.size() < maxWord)
            lexer.word += static_cast<char>(c);
        if (c == '*')
            templ = true;
    }
}

void HTAALexStart(std::FILE *file)
{
    lexer.file = file;
    lexer.line = 1;
    lexer.pushedBack = LEX_NONE;
}

void HTAALexPushBack(HTAALexItem item) { lexer.pushedBack = item; }

std::string_view HTAALexText() { return lexer.word; }

int HTAALexLine() { return lexer.line; }

std::string HTAALexItemName(HTAALexItem item)
{
    // Indexed by the item's number, so the order must follow the enum.
    static constexpr const char *names[] = {
        "NO-LEX-ITEM", "end-of-file", "record separator (newline)", "field separator ':'", "item separator ','",
        "'('",         "')'",         "address qualifier '@'"};
    if (item >= LEX_NONE && item <= LEX_AT_SIGN)
        return names[item];
    std::string_view word = std::string_view(lexer.word).substr(0, 40);
    if (item == LEX_ALPH_STR)
        return HTSprintf("alphanumeric string '%s'", word);
    if (item == LEX_TMPL_STR)
        return HTSprintf("template string '%s'", word);
    return "UNKNOWN-LEX-ITEM";
}
