/// The HTML structured stream: it receives the tokenizer's element events and text and builds the rendered document.
/// Each element has a start and an end case, found in a table that is assembled from the rows that each family of
/// elements exports (blocks, lists, phrases, tables, head, links, images and objects, forms, maps). The handler
/// keeps the stack of open elements with their paragraph styles, decides what each character does (the text model,
/// or one of the collection buffers of TITLE, STYLE, SCRIPT, OPTION, TEXTAREA, OBJECT and MATH), and offers the
/// helpers that the cases share.
#pragma once

#include "application/html/HTMLLinkState.h"
#include "base/HTChunk.h"
#include "base/HeapString.h"
#include "charsets/UCAux.h"
#include "library/markup/HTMLDTD.h"
#include "library/markup/HTStyle.h"
#include "library/streams/HTStream.h"
#include "library/streams/LoadState.h"

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct HText;
struct HTStyle;
struct HTParentAnchor;
class HTMLHandler;

/// Element slots of the style table beyond the element numbers.
enum HTMLStyleSlot : int {
    HTML_LIST1 = 127,     ///< List1 to List6: lists nested 1 to 6 deep
    HTML_MENU1 = 133,     ///< Menu1 to Menu6
    HTML_GLOSSARY1 = 139, ///< Glossary1 to Glossary6
    HTML_GLOSSARY1_COMPACT = 145,
    HTML_HCENTER = 151,
    HTML_HLEFT = 152,
    HTML_HRIGHT = 153,
    HTML_DCENTER = 154,
    HTML_DLEFT = 155,
    HTML_DRIGHT = 156,
    HTML_STYLE_SLOTS = 157,
};

/// At most this many elements are open at once, counting the bottom entry.
constexpr int MAX_NESTING = 800;
/// Division levels (DIV, CENTER, TABLE) kept apart.
constexpr int MAX_DIVISIONS = 800;
/// Ordered-list counters; deeper lists share the last one.
constexpr int OL_SLOTS = 12;
/// `OL_Counter` values: no counter set, and "continue the enclosing list".
constexpr int OL_NO_COUNTER = -29998;
constexpr int OL_CONTINUE = -29999;

/// The attributes of one start tag, as the tokenizer gave them.
struct ElementArgs {
    int element = 0;
    const bool *present = nullptr;
    const char **value = nullptr;
    /// The charset in which the values are written.
    int tag_charset = -1;
    /// Markup the stream may leave for the tokenizer to read next; may be null.
    HeapString *insert = nullptr;

    /// Whether the attribute was given (with or without a value).
    bool has(int attribute) const { return attribute >= 0 && present && present[attribute]; }
    /// Its value when given with one.
    std::optional<std::string_view> get(int attribute) const
    {
        if (!has(attribute) || !value || !value[attribute])
            return std::nullopt;
        return std::string_view(value[attribute]);
    }
    /// Its value when given with a non-empty one.
    std::optional<std::string_view> nonEmpty(int attribute) const
    {
        auto v = get(attribute);
        return v && !v->empty() ? v : std::nullopt;
    }
};

/// A start case: what an element does between the common prologue and the push. Returns 0, or
/// HT_OTHER_CONTENT_MODEL; it may change `pushed` (the element number that goes on the stack).
using ElementStart = int (*)(HTMLHandler &me, const ElementArgs &args, int &pushed);
/// An end case: what an element does after the pop (or without one). Returns 0 or a code for the tokenizer.
using ElementEnd = int (*)(HTMLHandler &me, int element, HeapString *insert);

/// One row of the element table. A null start does nothing; a null end takes the default end (restore the style of
/// the new top entry, not applied).
struct ElementCase {
    int element;
    ElementStart start;
    ElementEnd end;
};

using ElementCases = std::span<const ElementCase>;

// Each family of elements exports its rows; the table is assembled from all of them, and no element may appear in
// two families.
ElementCases HTML_blockCases();  ///< headings, paragraphs, breaks, rules, blocks, divisions, PRE
ElementCases HTML_listCases();   ///< lists and their items
ElementCases HTML_phraseCases(); ///< emphasis, quotations, insertions, sub- and superscripts, MATH, FONT, ID-only
ElementCases HTML_tableCases();  ///< TABLE and its parts
ElementCases HTML_headCases();   ///< TITLE, META, LINK, BASE, STYLE, SCRIPT, HEAD, NOFRAMES
ElementCases HTML_linkCases();   ///< A, IMG, OBJECT, APPLET, EMBED, FIG, IFRAME, FRAME, BGSOUND, SPOT, LABEL...
ElementCases HTML_formCases();   ///< FORM, INPUT, SELECT, OPTION, TEXTAREA, BUTTON, ISINDEX, KEYGEN, FIELDSET...
ElementCases HTML_mapCases();    ///< MAP and AREA

/// The cases of rows whose start or end does nothing (an end that keeps the current style).
int HTML_no_start(HTMLHandler &me, const ElementArgs &args, int &pushed);
int HTML_keep_style(HTMLHandler &me, int element, HeapString *insert);
/// The start of elements whose only action is their ID anchor.
int HTML_id_only(HTMLHandler &me, const ElementArgs &args, int &pushed);

/// The rows of element numbers 0 to 126, in their order; an element that has no cases has a row without them.
ElementCases HTML_elementTable();

/// The paragraph style of an element or style slot; the table is rebuilt first when the slot is empty.
const HTStyle *HTML_element_style(int slot);
/// Resets the default style sheet and fills the style table from it.
void HTML_setup_styles();
/// The style of the bottom entry, "Normal".
const HTStyle *HTML_default_style();

/// One entry of the element stack.
struct HTMLStackEntry {
    const HTStyle *style = nullptr;
    int tag_number = -1;
};

class HTMLHandler final : public HTStructured {
public:
    HTMLHandler(HTParentAnchor *anchor, LoadOutcome &outcome, HTStreamPtr target);
    ~HTMLHandler() override;

    std::string_view className() const override { return "Zorbel_HTML_Handler"; }
    void free() override;
    void abort(int error) override;
    void put_character(char c) override;
    void put_string(std::string_view text) override;
    void put_block(std::string_view bytes) override;
    int start_element(int element_number, const bool *present, const char **value, int tag_charset,
                      HeapString *insert) override;
    int end_element(int element_number, HeapString *insert) override;
    int put_entity(int entity_number) override;

    // --- Shared helpers of the element cases ---

    /// Applies the pending paragraph style, creating the text model on first use; returns the style.
    const HTStyle *applyStyle();
    /// Applies the pending style only when a change is pending.
    void applyPendingStyle();
    /// Makes `style` the pending style when it differs; clears `in_word`. With `apply`, applies it at once.
    void changeStyle(const HTStyle *style, bool apply);
    /// Takes the style of the top entry (after a pop).
    void restoreStyle(bool apply);
    /// Ends the line unless it holds nothing displayable; clears `in_word`.
    void ensureNewLine();
    /// Makes the next text start after a blank line; clears `in_word`.
    void ensureBlankLine();
    /// Ends the line when it is not blank.
    void lineBreak();
    /// The top style goes left in lists or outside divisions for Normal and Preformatted, else the division's.
    void setCurrentAlignment();
    /// For ADDRESS, BLOCKQUOTE, BQ, FN and NOTE tops: left alignment, and true.
    bool resetBlockAlignment();
    /// The paragraph break of P, DIV and ADDRESS; `align` is the ALIGN attribute number or -1.
    void setParagraphAlignment(const ElementArgs *args, int align, bool starting);
    /// Writes `label` emphasised unless emphasis is on already.
    void bracketedLabel(std::string_view label);
    /// Ends an element that the tokenizer keeps open, keeping the stream's stack in step with it.
    void internalEnd(int element);
    /// Starts an element from inside the stream (no attributes unless given).
    void internalStart(int element, const bool *present = nullptr, const char **value = nullptr);
    /// A named anchor for the value of attribute `id_attribute`, when given (named anchors belong to the link family).
    void addTargetAnchor(const ElementArgs &args, int id_attribute);
    /// The element's ID anchor, from its ID attribute.
    void idAnchor(const ElementArgs &args);
    /// An attribute value with references expanded and translated to the display charset.
    std::string translated(std::string_view value, int tag_charset, bool plain_space = true) const;
    /// Whether bad-HTML messages are wanted, and sending one.
    bool badHtmlWanted();
    void badHtmlMessage(std::string_view message);
    /// Remembers a space as the last character (what a line end leaves behind).
    void rememberSpace();
    /// Text to the document as ordinary characters, through the character rules.
    void putText(std::string_view text) { put_string(text); }

    /// The element on top of the stack, -1 for none.
    int topElement() const { return sp->tag_number; }
    /// The style of the top entry.
    const HTStyle *topStyle() const { return sp->style; }
    /// Changes the alignment of the top entry's style, which the sheet keeps for this document.
    void setTopAlignment(int alignment) const { HTStyle_setAlignment(sp->style, alignment); }
    bool stackEmpty() const { return sp == &stack[MAX_NESTING - 1]; }
    /// The entry below the top, or null.
    const HTMLStackEntry *belowTop() const { return stackEmpty() ? nullptr : sp + 1; }
    bool inList() const { return list_nesting_level >= 0; }
    bool inDivision() const { return division_level >= 0; }
    /// The text model, created with the pending style when there is none yet.
    HText *ensureText();

    // --- State ---

    HTParentAnchor *node_anchor = nullptr;
    /// Where the load's result goes: a page cut short for want of memory makes the load incomplete.
    LoadOutcome &outcome;
    HText *text = nullptr;
    /// Dump output handed to the text model; null on the screen.
    HTStreamPtr target;

    LinkState link;
    ObjectState obj;
    FormState form;

    HTChunk title;
    HTChunk math;
    HTChunk style_block;
    HTChunk script;

    int list_nesting_level = -1;
    std::array<int, OL_SLOTS> OL_Counter{};
    std::array<char, OL_SLOTS> OL_Type{};
    int last_item_number = 0;
    char last_item_type = '1';

    int division_level = -1;
    std::array<short, MAX_DIVISIONS> division_alignments{};
    int default_alignment = 1;

    int underline_level = 0;
    bool in_underline = false;
    bool in_bold_heading = false;
    int quote_level = 0;
    bool in_caption = false, in_credit = false, in_font = false, in_table = false;

    /// The last byte given to put_character, -1 right after a CR LF pair.
    int last_char = -1;
    const char *comment_start = nullptr;
    const char *comment_end = nullptr;

    bool style_change = true;
    const HTStyle *new_style = nullptr;
    const HTStyle *old_style = nullptr;
    bool in_word = false;

    std::array<HTMLStackEntry, MAX_NESTING> stack{};
    HTMLStackEntry *sp = nullptr;
    bool nesting_reported = false;
    int internal_calls = 0;
    bool bad_html_warned = false;

    bool block_just_opened = false;
    bool text_since_block = false;
    bool pre_started = false;

    /// Source left unparsed, appended at the next end tag or at the end.
    HeapString unparsed;

    /// The HTML stage (2) of the document: its charset handle and record.
    int UCZBhndl = -1;
    UCCharsetInfo UCI{};
    /// The parser stage (1, or 0 when unset).
    int inUCZBhndl = -1;
    UCTransParams T{};
    int tag_charset = -1;

private:
    /// The element table, looked up once.
    ElementCases element_cases = HTML_elementTable();
    std::string gap_buffer;
    std::vector<size_t> gap_ends;

    void putNormal(int c);
    /// Whether blanks and line ends of flowing text would add nothing now; and passing a stretch of them from `at`
    /// (which must be one), with what the character rules would leave behind. Returns where the stretch ends.
    bool blanksAddNothing() const;
    size_t passBlanks(std::string_view s, size_t at);
    /// Whether the gap at `at` of flowing text starts a run with the word after it: the character rules would add
    /// it as a blank.
    bool leadsFlowingRun(std::string_view s, size_t at) const;
    /// The run with its tabs and line ends (at `gap_ends`) as the blanks they come to; it may live in `gap_buffer`
    /// until the next run.
    std::string_view gapsAsBlanks(std::string_view run);
    void putPreformatted(int c);
    bool collect(int top, int c);
    void closeOpenInline(bool traced);
    void writeLeftovers(bool write);
    void resetAlignments();
    void appendUnparsed();
    int commonEnd(int element, HeapString *insert, bool skipped);
    void closeClassMarks(int element, bool skipped);
    /// Appends `prefix` and `name`, in lower case, to the class path.
    void addClassName(std::string_view prefix, std::string_view name);
    /// Adds the element to the class path and gives the slot of its colour style: the one the source view forces,
    /// else its class's when that is configured, else the element's own; -1 for none (and always in a dump).
    int beginColourStyle(int element, const bool *present, const char **value);

    /// What each open element added to `class_path`, the colour style it began, and the stack depth it holds (an
    /// EMPTY element that keeps its style holds none, and its own end tag closes it), so that an end tag cuts the path
    /// back in one step, and ends that were skipped or never came are made up at the next end below them.
    struct ClassMark {
        size_t length;
        int slot;
        int depth;
        int element;
    };
    /// The colour-style class path of the open elements.
    std::string class_path;
    std::vector<ClassMark> class_marks;
    /// The colour-style slot of the element being handled.
    int current_style_slot = -1;
};

/// Sets the HTML stage of the document from the text stage or the display charset when it is unset.
void HTML_setup_charset_stage(HTMLHandler &me);
/// Sends the BASE that the response's Content-Base or Content-Location gives, when the text model is created.
void HTML_base_from_headers(HTMLHandler &me);
/// The value of parameter `name` in the parts after ';' of a META or header content, or none.
std::optional<std::string> ZBContentParameter(std::string_view content, std::string_view name);
/// List counters back to "no counter", types to '1'.
void HTML_reset_list_counters(HTMLHandler &me);

/// Ordered-list labels: letters and roman numerals with a full stop.
std::string ZBAlphaNumberUpper(int n);
std::string ZBAlphaNumberLower(int n);
std::string ZBRomanNumberUpper(int n);
std::string ZBRomanNumberLower(int n);
