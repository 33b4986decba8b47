/// The tokenizer's own record and the functions its families of states share. Only the tokenizer's files include it.
#pragma once

#include "library/markup/HTMLSourceMarks.h"
#include "library/markup/SGML.h"

#include "charsets/Settings.h"
#include "charsets/UCAux.h"
#include "charsets/UCRegistry.h"
#include "charsets/Utf8.h"

#include "base/Ascii.h"
#include "base/HeapString.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

enum SGMLState : int {
    S_text,
    S_attr,
    S_attr_gap,
    S_comment,
    S_cro,
    S_doctype,
    S_dollar,
    S_dollar_dq,
    S_dollar_paren,
    S_dollar_paren_dq,
    S_dollar_paren_sq,
    S_dollar_sq,
    S_dquoted,
    S_end,
    S_entity,
    S_equals,
    S_ero,
    S_esc,
    S_esc_dq,
    S_esc_sq,
    S_exclamation,
    S_in_kanji,
    S_incro,
    S_junk_tag,
    S_litteral,
    S_marked,
    S_nonascii_text,
    S_nonascii_text_dq,
    S_nonascii_text_sq,
    S_paren,
    S_paren_dq,
    S_paren_sq,
    S_pcdata,
    S_pi,
    S_script,
    S_sgmlatt,
    S_sgmlele,
    S_sgmlent,
    S_squoted,
    S_tag,
    S_tag_gap,
    S_tagname_slash,
    S_value,
    SGML_STATES
};

/// One character as a state sees it.
struct SGMLChar {
    /// The byte, or the code point when that is below 256.
    int c;
    /// The code point.
    int32_t U;
    /// The byte as received when a translation replaced it, else 0.
    int saved;
};

/// Text being read as input before the next byte of the document.
struct SGMLInput {
    std::string text;
    size_t index = 0;

    bool exhausted() const { return index >= text.size(); }
};

struct SGMLParser final : HTStream {
    SGMLParser(const HTDTD &dtd, HTParentAnchor *anchor, HTStructuredPtr target);

    std::string_view className() const override { return "SGMLParser"; }
    void free() override;
    void abort(int error) override;
    void put_character(char c) override { write(std::string_view(&c, 1)); }
    void put_block(std::string_view bytes) override { write(bytes); }

    void write(std::string_view bytes);
    /// Whether the bytes of printable ASCII reach the states as they are, as long as no charset is declared.
    bool readsAsIs() const { return ascii_as_is && utf.expected == 0; }
    /// Reads bytes from `i` on while they reach the states as they are; returns where it stopped.
    size_t readAscii(std::string_view bytes, size_t i);
    /// One byte or one value of 16-bit input.
    void character(int c);
    /// A character that passed the preamble, and everything it caused to be read again.
    void handle(SGMLChar ch);
    void handleState(SGMLChar ch);
    /// Whether a character left text to be read before the next one: its own recovery, an insertion of the target.
    bool hasInsertedText() const { return include || inserting; }
    void readInsertedText();
    /// Translates a C0 byte of a charset that has graphic characters there; false when it is finished or dropped.
    bool translateC0(SGMLChar &ch);
    /// Forgets the attributes of the last tag.
    void clearAttributes()
    {
        std::fill(present, present + MAX_ATTRIBUTES, false);
        given_count = 0;
    }
    /// Marks attribute `i` present without a value of its own: an empty value when an earlier tag gave attribute
    /// `i` one, else none.
    void giveAttribute(int i)
    {
        if (!present[i])
            given[given_count++] = static_cast<unsigned char>(i);
        present[i] = true;
        valued[i] = ever_valued[i];
        value[i].clear();
    }
    /// Gives attribute `i` of the tag being read the value `text`, whose room the token takes in exchange.
    void setAttribute(int i, std::string &text)
    {
        value[i].swap(text);
        valued[i] = ever_valued[i] = true;
    }

    const HTDTD &dtd;
    HTStructuredPtr target;
    const HTTag *current_tag = nullptr;
    const HTTag *slashed_tag = nullptr;
    bool extended_html = false;
    bool xml_declared = false;
    bool in_select = false;
    bool keep_spaces = false;
    int current_attribute = -1;
    bool current_is_class = false;
    /// The text of the current token.
    std::string string;
    int leading_spaces = 0;
    int trailing_spaces = 0;
    /// The open elements, innermost last.
    std::vector<const HTTag *> element_stack;
    /// How many of each element are open, by element number.
    std::array<int, HTML_ALL_ELEMENTS> open_count{};
    SGMLState state = S_text;
    int kanji_lead = 0;
    bool present[MAX_ATTRIBUTES] = {};
    /// The value of each attribute that `present` marks; the strings keep their room from one tag to the next.
    std::array<std::string, MAX_ATTRIBUTES> value;
    /// Which of the present attributes have a value (perhaps empty); which attributes any tag gave one.
    std::array<bool, MAX_ATTRIBUTES> valued{}, ever_valued{};
    /// The attributes that `present` marks, in the order given, so that a tag costs what it holds.
    std::array<unsigned char, MAX_ATTRIBUTES> given{};
    int given_count = 0;
    /// What the target receives as the values: null but for the attributes of the tag being sent.
    std::array<const char *, MAX_ATTRIBUTES> value_pointers{};
    bool after_bang = false, dash_seen = false, dashes_closed = false, in_doctype_bracket = false;
    bool first_bracket = false, second_bracket = false, is_hex = false;
    /// Inside the content of a CDATA section; `cdata_brackets` counts the "]" held back.
    bool in_cdata = false;
    int cdata_brackets = 0;
    HTParentAnchor *node_anchor;
    int in_handle = -1, out_handle = -1;
    Utf8Decoder utf;
    UCTransParams T;
    /// Nothing translates printable ASCII, TAB, LF and CR in this charset: they reach the states as they are.
    bool ascii_as_is = false;
    /// The output charset's byte for each ASCII code point written by reference, as far as it was looked up.
    static constexpr unsigned short ASCII_UNKNOWN = 0x100, ASCII_NO_BYTE = 0x101;
    std::array<unsigned short, 128> ascii_bytes = [] {
        std::array<unsigned short, 128> unknown{};
        unknown.fill(ASCII_UNKNOWN);
        return unknown;
    }();
    int tag_charset = -1;
    /// Bytes held while the first bytes may still be a byte-order mark; a byte of 16-bit input waiting for its pair.
    std::string bom_pending;
    bool bom_checked = false;
    int ucs2_pending = -1;
    /// Text the tokenizer itself reads again; it goes before everything else.
    SGMLInput recover;
    /// Insertion texts of the target, the newest last and read first.
    std::vector<SGMLInput> includes;
    /// The text made for a server-side-include comment.
    SGMLInput csi;
    /// Set when `recover`, `includes` or `csi` is given text, cleared when all three are read: one test a character.
    bool inserting = false;
    HeapString include;
    HeapString csi_address;
    bool psrc_name_value = false, psrc_href_value = false;
    /// In the source view, the bad-tag marks are open up to the next ">".
    bool psrc_badtag_open = false;
    /// Set by `handle_entity` when it wrote the reference.
    bool entity_handled = false;
    bool ended = false;
    /// The charset that a document without an anchor declared for itself (META, an XML declaration), -1 for none.
    int declared_charset = -1;
    /// What an element started without a tag of its own is given: no attributes.
    bool no_present[MAX_ATTRIBUTES] = {};
    const char *no_values[MAX_ATTRIBUTES] = {};
};

// Text and references
void SGML_textState(SGMLParser &me, SGMLChar ch);
void SGML_entityStates(SGMLParser &me, SGMLChar ch);
void SGML_referenceStates(SGMLParser &me, SGMLChar ch);
void SGML_iso2022States(SGMLParser &me, SGMLChar ch);
/// Writes a character of text to the target by the translation rules.
void SGML_putText(SGMLParser &me, SGMLChar ch);
void SGML_putString(SGMLParser &me, std::string_view text);
/// Ends the element of a start tag whose name was followed by "/", at "/" or ">"; false when `ch` does not.
bool SGML_nullEndTag(SGMLParser &me, SGMLChar ch);
/// The content model of the innermost open element (in the source view, of the last tag), -1 with none.
int SGML_contextContent(const SGMLParser &me);
const HTTag *SGML_contextTag(const SGMLParser &me);
// Tags and attributes: each state's function
void SGML_tagState(SGMLParser &me, SGMLChar ch);
void SGML_endState(SGMLParser &me, SGMLChar ch);
void SGML_tagGapState(SGMLParser &me, SGMLChar ch);
void SGML_attrState(SGMLParser &me, SGMLChar ch);
void SGML_attrGapState(SGMLParser &me, SGMLChar ch);
void SGML_equalsState(SGMLParser &me, SGMLChar ch);
void SGML_valueState(SGMLParser &me, SGMLChar ch);
/// S_squoted and S_dquoted.
void SGML_quotedState(SGMLParser &me, SGMLChar ch);
void SGML_tagnameSlashState(SGMLParser &me, SGMLChar ch);
/// Appends a character to the token in the charset of the tag texts.
void SGML_appendToken(SGMLParser &me, SGMLChar ch);
// Literal content
void SGML_literalStates(SGMLParser &me, SGMLChar ch);
// Comments and declarations
void SGML_declarationStates(SGMLParser &me, SGMLChar ch);
// The element stack
void SGML_startElement(SGMLParser &me);
void SGML_endElement(SGMLParser &me, const HTTag *tag);
void SGML_popElement(SGMLParser &me);
void SGML_endTagArrived(SGMLParser &me, SGMLChar ch);
// Charsets
void SGML_setupCharsets(SGMLParser &me, int handle);
void SGML_checkDeclaredCharset(SGMLParser &me);
/// The document says it is in charset `handle` (a byte-order mark, an XML declaration), with that lock level.
void SGML_declareCharset(SGMLParser &me, int handle, int lock);
/// Text that the tokenizer reads again before anything else.
void SGML_recover(SGMLParser &me, std::string_view text);
/// Takes insertion text that the target left in `include`.
void SGML_takeInclude(SGMLParser &me);
// The source view
void SGML_psrcMarks(SGMLParser &me, int kind, bool start);
/// Writes text in the source view, wrapped in the marks of a lexeme.
void SGML_psrcWrap(SGMLParser &me, int kind, std::string_view text);
/// Writes the ">" that ends a tag in the source view: inside the bad-tag marks when they are open, which it closes.
void SGML_psrcCloseBracket(SGMLParser &me);
/// A name in the case that the source view writes it in (`xform` 0 lower, 1 as written, 2 upper).
std::string SGML_sourceCase(std::string_view name, int xform);
