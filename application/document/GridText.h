/// The text model of a rendered document: laid-out lines with marker bytes and colour-style changes, the link and
/// field anchors, the forms, named tab stops, hidden links and the page pool from which lines are allocated, and the
/// list of loaded documents. The HTML stream and the plain-text presenter fill it through `HText_addChar`,
/// `HText_addString` and the anchor, field and table calls below; the page display, lookups and dumps read it.
///
/// One document is built at a time, and it is always `ZBCurrentText()`.
#pragma once

#include "base/HTList.h"
#include "base/HeapString.h"
#include "base/StableStore.h"
#include "charsets/UCAux.h"
#include "library/host/Host.h"
#include "library/streams/LoadState.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <functional>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

struct FetchRequest;

struct HTParentAnchor;
struct HTChildAnchor;
struct HTStyle;
struct StblTable;

// ---------------------------------------------------------------------------------------------------------------
// Lines

/// Bytes below 9 in line data are markers, never text.
enum HTLineMarker : unsigned char {
    LY_NBSP = 1,             ///< a non-breaking space while the line may still be justified; a blank once finished
    LY_WIDE_SPACE = 2,       ///< never stored: appended as a blank
    LY_UNDERLINE_ON = 3,     ///< takes no column
    LY_UNDERLINE_OFF = 4,    ///< takes no column
    LY_BOLD_ON = 5,          ///< takes no column
    LY_BOLD_OFF = 6,         ///< takes no column
    LY_SOFT_HYPHEN_CHAR = 7, ///< a permitted break; shown as '-' only when it ends a line
    LY_SOFT_NEWLINE = 8,     ///< starts the continuation of a wrapped source or preformatted line; shown as '+'
};

/// Lines are kept below this many bytes, so that the last line always fits in its buffer.
constexpr int MAX_LINE = 1024;
/// The width of a line in wide mode.
constexpr int WIDE_LINE_WIDTH = 1014;
/// At most this many colour-style changes on one line.
constexpr int MAX_STYLES_ON_LINE = 64;

/// One colour-style change: at `column` (displayed characters from the start of the data) `style` starts or ends.
struct StyleChange {
    uint16_t column = 0;
    bool start = false;
    uint16_t style = 0;
};

/// One line. Finished lines live in the document's pool and are never freed one by one; a page has hundreds of
/// thousands, so a line is four small numbers followed by its data, and then by its style changes.
struct HTLine {
    uint16_t offset = 0;    ///< leading blank columns not stored in the data
    uint16_t size = 0;      ///< bytes of data
    uint16_t numstyles = 0; ///< colour-style changes at `styles()`
    uint16_t styles_at = 0; ///< where the style changes start, in bytes from `data`
    char data[];            ///< `size` bytes and a NUL

    std::string_view text() const { return {data, size}; }
    /// The `numstyles` colour-style changes.
    StyleChange *styles() { return reinterpret_cast<StyleChange *>(data + styles_at); }
    const StyleChange *styles() const { return reinterpret_cast<const StyleChange *>(data + styles_at); }
    /// The style changes are at `styles`, which lies after the data and less than 64 KiB from it.
    void setStyles(StyleChange *styles) { styles_at = static_cast<uint16_t>(reinterpret_cast<char *>(styles) - data); }
};
static_assert(sizeof(HTLine) == 8, "a line's record stays small");

// ---------------------------------------------------------------------------------------------------------------
// Anchors and fields

enum HTLinkType : unsigned char {
    HYPERTEXT_ANCHOR = 1,
    INPUT_ANCHOR = 2,
    INTERNAL_LINK_ANCHOR = 5,
};

struct FormField;

/// A visible piece of an anchor's text on a line after its first.
struct HightextPiece {
    const char *text = nullptr; ///< in the pool
    int16_t column = 0;         ///< screen column
};

/// A link or a form field of a document, in creation order. A page may have tens of thousands, so the small
/// members are packed together.
struct TextAnchor {
    TextAnchor *next = nullptr; ///< the next anchor in creation order
    int sgml_offset = 0;        ///< the tokenizer's character count when the anchor began
    int number = 0;             ///< link number; 0 for an anchor that is not a numbered link
    int display_number = 0;     ///< the number shown in "[n]" labels, 0 until set
    int line_num = 0;           ///< the line of the anchor's start
    int16_t column = 0;         ///< byte position while building; screen column after `HText_trimHightext`
    int16_t extent = 0;         ///< bytes of the anchor's text, across line breaks
    int16_t hightext_count = 0; ///< pieces of visible text, 0 before trimming
    HTLinkType link_type = HYPERTEXT_ANCHOR;
    bool show_anchor : 1 = false;        ///< the anchor has visible text
    bool inUnderline : 1 = false;        ///< it began inside underlined text
    bool took_shared_number : 1 = false; ///< with unique_urls, its label took a new shared number
    bool plain_link : 1 = false;         ///< a plain link whose child anchor is not made yet: see `address`
    /// The visible text on the first line, in the pool; with more pieces than one, a pointer to the others (each a
    /// `HightextPiece`) lies in the pool just before it.
    const char *hightext = nullptr;
    /// A field has no link source, and most links are never followed, so a plain link holds only its address until
    /// something asks for its child (`HText_linkChild`): the three share their room.
    union {
        HTChildAnchor *link_child = nullptr; ///< the link source in the anchor module, once made
        const char *address;                 ///< with `plain_link`: the address, in the document's record
        FormField *input_field;              ///< for an `INPUT_ANCHOR`: its field
    };

    /// The field of a form-field anchor, else null.
    FormField *field() const { return link_type == INPUT_ANCHOR ? input_field : nullptr; }
    /// Makes the anchor the form field's.
    void setField(FormField *made)
    {
        link_type = INPUT_ANCHOR;
        plain_link = false;
        input_field = made;
    }
    /// The link source if it is made, else null.
    HTChildAnchor *madeChild() const { return plain_link || link_type == INPUT_ANCHOR ? nullptr : link_child; }
    /// The address of a plain link without a child, else null.
    const char *plainAddress() const { return plain_link ? address : nullptr; }
    /// Whether the anchor is a link source at all.
    bool isLink() const { return plain_link || madeChild(); }
};
static_assert(sizeof(TextAnchor) <= 48, "an anchor stays small");

/// The anchors of a document, in the order they were made.
using TextAnchorStore = StableStore<TextAnchor, 512>;

/// The first anchor with each link number. Numbers count up from 1, so a slot for each is smaller than a hash map;
/// a slot holds the anchor's place in the document's store, and the slots come in blocks, so that a page of many
/// links has no room to spare and nothing is copied as it grows.
class AnchorsByNumber {
public:
    explicit AnchorsByNumber(TextAnchorStore &store) : store_(store) {}

    /// The anchor with number `n`, or none.
    TextAnchor *find(int n) const
    {
        uint32_t place = slot(n);
        return place ? &store_[place - 1] : nullptr;
    }
    /// Records `a`, one of the store's, for `n` unless an anchor has that number already.
    void add(int n, TextAnchor *a)
    {
        if (n <= 0)
            return;
        size_t block = static_cast<size_t>(n) / BLOCK;
        while (block >= blocks_.size())
            blocks_.push_back(std::make_unique<uint32_t[]>(BLOCK));
        uint32_t &place = blocks_[block][static_cast<size_t>(n) % BLOCK];
        size_t k = store_.indexOf(a);
        if (!place && k < store_.size())
            place = static_cast<uint32_t>(k + 1);
    }
    /// Forgets `a` as the anchor of `n`.
    void remove(int n, const TextAnchor *a)
    {
        if (find(n) == a)
            blocks_[static_cast<size_t>(n) / BLOCK][static_cast<size_t>(n) % BLOCK] = 0;
    }
    void clear() { blocks_.clear(); }

private:
    static constexpr size_t BLOCK = 1024;
    uint32_t slot(int n) const
    {
        if (n <= 0)
            return 0;
        size_t block = static_cast<size_t>(n) / BLOCK;
        return block < blocks_.size() ? blocks_[block][static_cast<size_t>(n) % BLOCK] : 0;
    }
    TextAnchorStore &store_;
    /// The place in the store of each number's anchor, from 1; 0 for none.
    std::vector<std::unique_ptr<uint32_t[]>> blocks_;
};

/// Field types, in the numbers that stored forms and the submission use.
enum FormFieldType : int {
    F_TEXT_TYPE = 1,
    F_PASSWORD_TYPE = 2,
    F_CHECKBOX_TYPE = 3,
    F_RADIO_TYPE = 4,
    F_SUBMIT_TYPE = 5,
    F_RESET_TYPE = 6,
    F_OPTION_LIST_TYPE = 7,
    F_HIDDEN_TYPE = 8,
    F_TEXTAREA_TYPE = 9,
    F_RANGE_TYPE = 10,
    F_FILE_TYPE = 11,
    F_TEXT_SUBMIT_TYPE = 12,
    F_IMAGE_SUBMIT_TYPE = 13,
    F_KEYGEN_TYPE = 14,
    F_BUTTON_TYPE = 15,
};

enum FormMethod : int {
    URL_GET_METHOD = 1,
    URL_POST_METHOD = 2,
    URL_MAIL_METHOD = 3,
};

/// One option of an option list.
struct FormOption {
    HeapString name;            ///< the text shown
    HeapString cp_submit_value; ///< the value submitted
    int value_cs = -1;          ///< its charset handle
};

/// One field of a form.
struct FormField {
    HeapString name;                     ///< empty allowed for submit, reset and image buttons
    int number = 0;                      ///< the number of its form
    int type = F_TEXT_TYPE;              ///< a `FormFieldType`
    HeapString value;                    ///< the current value; for option lists the chosen option's text
    HeapString orig_value;               ///< the value at load time; "1" or "0" for checkboxes and radio buttons
    int size = 0;                        ///< width in columns
    int maxlength = 0;                   ///< 0 for none
    int num_value = 0;                   ///< checked, or the index of the chosen option
    std::vector<FormOption> select_list; ///< options of an option list, in order
    HeapString submit_action;
    int submit_method = 0;
    HeapString submit_enctype;
    HeapString submit_title;
    bool no_cache = false;        ///< the field belongs to a POST form
    HeapString cp_submit_value;   ///< submit value of the chosen option
    HeapString orig_submit_value; ///< and at load time
    int orig_num_value = 0;       ///< the option chosen at load time
    int size_l = 0;               ///< list size of a SELECT
    bool disabled = false;
    bool readonly = false;
    bool submits_on_return = false; ///< the form's only field: Return in it submits the form
    int name_cs = -1;
    int value_cs = -1;
    HeapString accept_cp; ///< accepted charsets, without blanks, lower case
    /// For a text-area line: the TEXTAREA element it belongs to, counted from 1 in the document. Lines of one
    /// element are one submitted item and one editing unit, whatever their neighbours are called.
    int textarea_id = 0;
};

/// One FORM of a document.
struct FormRecord {
    int number = 0;        ///< from 1, in document order
    bool disabled = false; ///< memory ran out while the form was built
    HeapString action;     ///< the document's address when the FORM gives none
    int method = URL_GET_METHOD;
    HeapString enctype;
    HeapString title;
    FormField *first_field = nullptr;
    FormField *last_field = nullptr;
    int field_count = 0;
    HeapString accept_cp;      ///< without blanks, lower case
    HeapString chosen_charset; ///< the charset its last submission chose from `accept_cp`
};

/// What the HTML stream knows of one INPUT, BUTTON, SELECT option or TEXTAREA.
struct InputFieldData {
    bool checked = false;
    bool disabled = false;
    bool readonly = false;
    std::optional<std::string> maxlength;
    std::optional<std::string> name;
    std::optional<std::string> size;
    std::optional<std::string> type;
    std::optional<std::string> value;
    int name_cs = -1;
    int value_cs = -1;
    std::optional<std::string> accept_cp;
    /// The first line of a TEXTAREA: it starts a new element.
    bool textarea_start = false;
};

/// A named tab stop.
struct TabStop {
    HeapString name;
    int column = 0;
};

// ---------------------------------------------------------------------------------------------------------------
// The document

/// The settings in force when the document was built, for deciding whether to rebuild it.
/// The HTML stream fills in the flags it reads; the text model records the keypad mode and the screen size.
struct HTextSettingsSnapshot {
    bool CLICKABLE_IMAGES = false, PSEUDO_INLINE_ALTS = false, VERBOSE_IMG = false, RAW_MODE = false;
    bool HISTORICAL_COMMENTS = false, MINIMAL_COMMENTS = false, SOFT_DQUOTES = false;
    short OLD_DTD = 0, KEYPAD_MODE = 0, lines = 0, cols = 0;
};

enum HiddenLinks : int { HIDDENLINKS_MERGE = 0, HIDDENLINKS_SEPARATE = 1, HIDDENLINKS_IGNORE = 2 };

/// A line being built, with room for the longest line and its style changes.
struct HTLineBuffer {
    alignas(HTLine) char storage[sizeof(HTLine) + MAX_LINE + 6] = {};
    StyleChange styles[MAX_STYLES_ON_LINE] = {};

    /// Empties the line, whose style changes are the buffer's own.
    HTLine *reset()
    {
        auto *line = new (storage) HTLine{};
        line->setStyles(styles);
        line->data[0] = '\0';
        return line;
    }
};

/// The page pool: blocks of lines and their strings, freed only with the document.
class HTextPool {
public:
    /// `n` bytes, rounded up to 8; a request that does not fit starts a new page.
    void *allocate(size_t n, const char *label = "ALLOC_IN_POOL");
    size_t pageCount() const { return pages_.size(); }
    /// Cells of 4 bytes used on the newest page.
    size_t usedCells() const { return used_; }
    /// `n` bytes at a multiple of `align`, packed with the other blocks of this kind on pages of their own: text
    /// takes no more room than it needs.
    void *allocateBytes(size_t n, size_t align, const char *label = "ALLOC_IN_POOL");
    /// A copy of `text` with a NUL.
    const char *copy(std::string_view text);
    /// Room for a line of `n` bytes (at most a page) on the pages that `allocateBytes` fills, so that the line has
    /// a `LineRef`.
    HTLine *allocateLine(size_t n, const char *label);

    /// A line that `allocateLine` gave, as the number of its page and its place there: half the room of a pointer.
    using LineRef = uint32_t;
    static constexpr unsigned REF_PLACE_BITS = 12;
    LineRef refOf(const HTLine *line) const
    {
        // A line is nearly always on the newest page, made just now.
        if (!byte_pages_.empty() && byte_pages_.size() < (size_t{1} << (32 - REF_PLACE_BITS))) {
            const char *at = reinterpret_cast<const char *>(line), *first = byte_pages_.back();
            if (!std::less<const char *>()(at, first) && std::less<const char *>()(at, first + CELLS * 4))
                return refAt(byte_pages_.size() - 1, static_cast<size_t>(at - first));
        }
        return refOfOlder(line);
    }
    HTLine *lineAt(LineRef ref) const
    {
        return reinterpret_cast<HTLine *>(byte_pages_[ref >> REF_PLACE_BITS] +
                                          (ref & ((1u << REF_PLACE_BITS) - 1)) * alignof(HTLine));
    }

    static constexpr size_t CELLS = 2042;

private:
    void *onBytesPage(size_t n, size_t align, const char *label);
    LineRef refOfOlder(const HTLine *line) const;
    static LineRef refAt(size_t page, size_t offset)
    {
        return static_cast<LineRef>(page << REF_PLACE_BITS) | static_cast<LineRef>(offset / alignof(HTLine));
    }

    std::vector<std::unique_ptr<uint32_t[]>> pages_;
    size_t used_ = CELLS;
    char *bytes_page_ = nullptr; ///< the page that `allocateBytes` fills
    size_t bytes_used_ = 0;
    std::vector<char *> byte_pages_; ///< the pages that `allocateBytes` filled, oldest first
};

/// The lines of a document, in order. A page may have hundreds of thousands, so each is held as a `LineRef` into
/// the pool, or as one of the two line buffers (the last line, the one being built).
class LineList {
public:
    LineList(const HTextPool &pool, const HTLineBuffer *buffers) : pool_(pool), buffers_(buffers) {}
    LineList(const LineList &) = delete;
    LineList &operator=(const LineList &) = delete;

    HTLine *operator[](size_t n) const { return lineOf(refs_[n]); }
    /// The last line, the one being built: kept at hand, as the builder asks for it at every character.
    HTLine *back() const { return last_; }
    size_t size() const { return refs_.size(); }
    void set(size_t n, HTLine *line)
    {
        refs_[n] = refOf(line);
        if (n + 1 == refs_.size())
            last_ = line;
    }
    void push_back(HTLine *line)
    {
        refs_.push_back(refOf(line));
        last_ = line;
    }
    void pop_back()
    {
        refs_.pop_back();
        takeLast();
    }
    void insert(size_t n, HTLine *line)
    {
        refs_.insert(refs_.begin() + static_cast<long>(n), refOf(line));
        takeLast();
    }
    void erase(size_t n)
    {
        refs_.erase(refs_.begin() + static_cast<long>(n));
        takeLast();
    }
    /// Only `line`, which is a line buffer.
    void restart(HTLine *line)
    {
        refs_.assign(1, refOf(line));
        last_ = line;
    }

    /// The lines in order, for a range loop.
    class Iterator {
    public:
        Iterator(const LineList &list, size_t n) : list_(&list), n_(n) {}
        HTLine *operator*() const { return (*list_)[n_]; }
        Iterator &operator++()
        {
            ++n_;
            return *this;
        }
        bool operator!=(const Iterator &other) const { return n_ != other.n_; }

    private:
        const LineList *list_;
        size_t n_;
    };
    Iterator begin() const { return {*this, 0}; }
    Iterator end() const { return {*this, size()}; }

private:
    /// The refs of the two line buffers, above any that the pool gives.
    static constexpr HTextPool::LineRef BUFFER_REF = 0xFFFFFFFE;
    HTLine *lineOf(HTextPool::LineRef ref) const
    {
        if (ref >= BUFFER_REF)
            return reinterpret_cast<HTLine *>(const_cast<char *>(buffers_[ref - BUFFER_REF].storage));
        return pool_.lineAt(ref);
    }
    HTextPool::LineRef refOf(const HTLine *line) const
    {
        for (HTextPool::LineRef k = 0; k < 2; ++k)
            if (reinterpret_cast<const char *>(line) == buffers_[k].storage)
                return BUFFER_REF + k;
        return pool_.refOf(line);
    }

    void takeLast() { last_ = refs_.empty() ? nullptr : lineOf(refs_.back()); }

    const HTextPool &pool_;
    const HTLineBuffer *buffers_;
    std::vector<HTextPool::LineRef> refs_;
    HTLine *last_ = nullptr;
};

/// The state of the last line of a document being built, which describes it between two splits.
struct LineBuilder {
    int marker_count = 0;     ///< bytes of the last line that take no column
    int utf8_extra_count = 0; ///< continuation bytes on the last line
    bool underline_on = false;
    bool bold_on = false;
    bool justify_this_line = false;
    int justify_start = 0;
    bool appended_since_split = false;
    TextAnchor *justify_anchor_cursor = nullptr;
    /// A UTF-8 character still missing bytes: it is stored whole once complete.
    char pending[8] = {};
    int pending_have = 0;
    int pending_need = 0;
};

/// Whether the lines of a document being built may be justified, as the HTML stream switches it.
struct Justification {
    /// Justification waits until the element stack is back above this depth; -1 none, 30002 never.
    int justify_wait_depth = -1;
    bool can_justify_here = true;
    bool can_justify_this_line = true;
    bool in_DT = false;
    bool form_in_htext = false;
};

struct HText {
    HTParentAnchor *node_anchor = nullptr; ///< the document's information record
    /// Tells this document from any other loaded in the run, even one at the same address.
    unsigned serial = 0;
    int Lines = 0;
    TextAnchor *first_anchor = nullptr, *last_anchor = nullptr;
    TextAnchor *last_anchor_before_stbl = nullptr;  ///< the last anchor when the current table began
    TextAnchor *last_anchor_before_split = nullptr; ///< where line splitting looks for the anchors of the last line
    HTList<std::unique_ptr<FormRecord>> forms;      ///< the finished forms
    int last_anchor_number = 0;
    bool source = false;         ///< a source view
    bool output_source = false;  ///< built for the source output format ("www/source")
    LineBuilder builder;         ///< its last line, while it is built
    Justification justification; ///< while it is built
    bool toolbar = false;
    std::vector<TabStop> tabs;             ///< in creation order
    std::vector<std::string> hidden_links; ///< in document order
    int hiddenlinks = HIDDENLINKS_SEPARATE;
    bool no_cache = false;
    char last_char = 0;
    const HTStyle *style = nullptr;
    int top_of_screen = 0;
    HTLine *top_line = nullptr;  ///< the first line drawn
    HTLine *next_line = nullptr; ///< the line after the last row of the page last drawn
    int permissible_split = 0;
    bool in_line_1 = false;
    bool stale = true;
    bool page_has_target = false;
    bool had_utf8 = false;
    bool repaint_all = false;
    int next_number = 1;
    int first_drawn = -1, last_drawn = -1;
    StblTable *stbl = nullptr;
    /// While the table's own lines are rebuilt, finishing a line is no news for the table engine.
    bool laying_out_table = false;
    /// The Japanese code: 0 none, 1 EUC, 2 Shift_JIS; 3 while an escape sequence has switched to two-byte codes.
    int kcode = 0, specified_kcode = 0;
    /// Automatic detection of the Japanese code: overall 2 undecided, 1 EUC, 0 Shift_JIS, 3 mixed; and the state of
    /// a Shift_JIS and of an EUC pair.
    int detected_code = 2, sjis_state = 0, euc_state = 0;
    /// Where an ISO-2022 escape sequence stands (0 none).
    int escape_state = 0;
    /// The first byte of a two-byte character waiting for its second.
    int pending_byte = 0;
    int memory_state = 0;
    bool had_8bit = false;
    int UCZBhndl = -1;
    /// From the document's charset to the display; with `output_utf8` width comes from each character's cells.
    UCTransParams T;
    /// The lowest high byte the display charset shows; lower ones are dropped unless `T` passes everything.
    int lowest_8bit_shown = 160;
    HTStream *target = nullptr;
    HTextSettingsSnapshot snapshot;
    HTextPool pool;
    /// The last line is built in one of these; a finished line moves to the pool and the next starts in the other.
    HTLineBuffer line_buffers[2];
    int current_buffer = 0;
    /// Line i for i < Lines is finished; `lines[Lines]` is the last line, the one being built.
    LineList lines{pool, line_buffers};

    // Storage for anchors and fields; their addresses stay put.
    TextAnchorStore anchor_store;
    std::deque<FormField> field_store;
    /// The first anchor with each link number, for ending an anchor by its number.
    AnchorsByNumber anchor_by_number{anchor_store};
    /// unique_urls: the display number of each destination and link name.
    std::unordered_map<std::string, int> number_by_destination;
    /// Radio buttons of each group (form number and name), in document order, and the one checked at load time.
    struct RadioGroup {
        std::vector<FormField *> members;
        FormField *checked = nullptr;
    };
    std::unordered_map<std::string, RadioGroup> radio_groups;
    /// The addresses in `hidden_links`, for listing each once.
    std::unordered_set<std::string> hidden_link_set;
    /// TEXTAREA elements begun so far.
    int textarea_count = 0;
    /// The last anchor that a partial `HText_trimHightext` finished.
    TextAnchor *trimmed_up_to = nullptr;

    HText() = default;
    HText(const HText &) = delete;
    HText &operator=(const HText &) = delete;
    ~HText();

    HTLine *lastLine() const { return lines.back(); }
};

/// The current document (shown or being built), or none; and its information record.
HText *ZBCurrentText();
HTParentAnchor *ZBCurrentAnchor();
/// The loaded documents, newest first, each owned here.
const HTList<HText *> &HText_loadedTexts();
/// Frees every loaded document; none is current after.
void HText_freeLoaded();

/// Runs of '.' and '_' that fields and option lists take prefixes of.
std::string_view HText_dots();
std::string_view HText_underscores();

// ---------------------------------------------------------------------------------------------------------------
// Documents and the pool
//
// Declared with the library's seam and defined here: `HText_select` (makes a loaded document current and moves it to
// the front), `HText_hasChangedFields` and `HText_isNoCache`.

/// A new empty document for the anchor, made current and put at the front of the loaded list.
HText *HText_New(HTParentAnchor *anchor);
void HText_beginAppend(HText *text);
/// A null style does nothing.
void HText_setStyle(HText *text, const HTStyle *style);
/// Bytes of the display's text or marker bytes, appended while memory allows; a run is taken in one step with the
/// result of appending it byte by byte.
void HText_addChar(HText *text, char ch);
void HText_addString(HText *text, std::string_view string);

/// `HText_addString` for bytes that the caller has found all printable ASCII (blank to '~'), which are not looked at
/// again.
void HText_addPrintable(HText *text, std::string_view string);
/// `HText_New`, recording the stream that the HTML converter writes to; with `source_view` (and the highlighted
/// source on) the document shows a source.
HText *HText_NewWithTarget(HTParentAnchor *anchor, HTStream *stream, bool source_view);
/// Frees a document that may be null; it must be out of `loaded_texts` already.
void HText_freeIfAny(HText *text);
/// Frees the current document and takes it off the list.
void HTuncache(const LoadRequest &request);
/// The body of the Cache Jar page: every loaded document but the page's own (`own`), with a link that discards it.
std::string ZBCacheJarText(const HTParentAnchor *own);
/// Frees the loaded document with that serial, unless it is the current one; false when no such document is loaded.
bool HText_discard(unsigned serial);
/// For a document with POST data: whether a loaded document has the same data, address and HEAD flag.
bool HText_isLoadedPostDoc(std::string_view address, const std::optional<std::string> &post_data, bool head);
/// A zero-filled page of the pool; when memory runs short older documents are freed first, then the transfer is
/// interrupted and the document stops taking text. Null only when even that fails.
std::unique_ptr<uint32_t[]> HText_newPoolPage();
/// Memory that lives as long as the document.
void *HText_poolAlloc(HText *text, size_t n);
/// A new line in the pool with the numbers and style changes of `like` and room for `capacity` bytes of data, which
/// are not copied.
HTLine *HText_newLine(HText *text, const HTLine &like, size_t capacity);
/// Marks the fields of the form being built (or the last one begun) as disabled; nothing before the first form.
void HText_disableCurrentForm();
/// The largest number of loaded documents (the -cache option); below 2 counts as 2.
int HText_cacheLimit();

// ---------------------------------------------------------------------------------------------------------------
// Line building

/// A colour-style change at the current column of the last line; `start` false ends it.
void HText_addStyleChange(HText *text, int style, bool start);
/// Remembers the current column under `name`.
void HText_setTabID(HText *text, std::string_view name);
/// The column remembered under `name`, 0 for none.
int HText_tabColumn(HText *text, std::string_view name);
void HText_rememberLastChar(HText *text, char ch);
char HText_lastChar(HText *text);
/// Columns on the last line; with `nonblank_only` blanks do not count.
int HText_lastLineWidth(HText *text, bool nonblank_only);
int HText_prevLineWidth(HText *text, bool nonblank_only);
/// Whether the last line holds nothing that takes a column (with `blanks_too`, nothing but white space either).
bool HText_lastLineBlank(HText *text, bool blanks_too);
bool HText_prevLineBlank(HText *text, bool blanks_too);
void HText_clearParagraphStart(HText *text);
bool HText_atParagraphStart(HText *text);
/// Removes the line before the last one.
void HText_dropPrevLine(HText *text);
/// The column where the next character would go.
int HText_currentColumn(HText *text);
/// The last column text may reach, before the style's right indent.
int HText_maxColumn(HText *text);
/// The line may break after what it holds now.
void HText_markSplitPoint(HText *text);
/// Justification starts after what the line holds now (after a list bullet).
void HText_setJustifyStart(HText *text);

// ---------------------------------------------------------------------------------------------------------------
// Splitting and paragraphs

/// Finishes the last line of `text` (`ZBCurrentText()`) after `split` bytes (0: at its end). Anchors and open styles
/// move with the tail.
void split_line(HText *text, unsigned split);
/// Makes the next text start after at least `n` blank lines.
void HText_ensureBlankLines(HText *text, int n);
/// Blank lines for the end of a paragraph in the current style.
void HText_endParagraph(HText *text);
/// Closes the document: the last line is finished, an open table laid out, anchors given their screen columns.
void HText_endAppend(HText *text);
/// Justification starts afresh, as at the start of a document.
void HText_resetJustification(HText *text);
/// Rebuilds line `line_number` with blanks so that the text at each `oldpos[i]` moves to `newpos[i]` (displayed
/// columns). Anchors from `*cursor` on move with the text. The new line, or null when nothing could be done.
HTLine *HText_insertBlanks(HTLine *line, int line_number, HText *text, TextAnchor **cursor, int n, const int *oldpos,
                           const int *newpos);

// ---------------------------------------------------------------------------------------------------------------
// Links

/// Begins a link at the current position; returns its number, 0 when it is no numbered link.
int HText_beginAnchor(HText *text, bool underline, HTChildAnchor *child);
/// Begins a plain link to `address` (from `HTAnchor_plainLinkAddress`), whose child anchor is made when first needed.
/// Returns its number; `*made` is set to the text anchor.
int HText_beginPlainLink(HText *text, bool underline, const char *address, TextAnchor **made);
/// The link source of `a`, an anchor of `text`, made now for a plain link; null for an anchor that is no link.
HTChildAnchor *HText_linkChild(const HText *text, TextAnchor &a);
/// Ends the link with `number` (or the last one when 0 or not found).
void HText_endAnchor(HText *text, int number);
/// Whether the open link has no visible text so far.
bool HText_anchorIsBlank(HText *text, int number);
/// Writes "[n]" after a field when fields are numbered on the right.
void HText_appendFieldNumber(HText *text);
int HText_displayNumber(TextAnchor *anchor);
int HText_hiddenLinkCount(HText *text);
/// The n-th hidden link, counted from the newest; null when out of range.
const char *HText_hiddenLinkAt(HText *text, int n);
/// Gives every anchor its line, screen column and visible text; partially up to `stop_line` while loading.
void HText_trimHightext(HText *text, bool final, int stop_line);
void HText_appendHightextPiece(TextAnchor *anchor, std::string_view text, int column);
/// Visible text piece k (0 on the first line), leading white space skipped; null past the last.
const char *HText_hightextPiece(const TextAnchor *anchor, int k);
int HText_hightextColumn(const TextAnchor *anchor, int k);
bool HText_anchorContains(const TextAnchor *anchor, std::string_view string);
bool HText_sameField(int number_a, const FormField *field_a, int number_b, const FormField *field_b, bool lines);
int HText_lastAnchorNumber(HText *text);
int HText_lineCount(HText *text);
/// Finished line n, or the last line for n == Lines; null out of range.
HTLine *HText_line(HText *text, int n);

// ---------------------------------------------------------------------------------------------------------------
// Forms

/// The form being built, null outside one.
const FormRecord *HText_currentForm();
/// The forms of a new document are numbered from 1.
void HText_restartFormNumbers();
/// Frees the form being built, which its document no longer takes.
void HText_dropOpenForm();

void HText_beginForm(std::string_view action, std::string_view method, std::string_view enctype, std::string_view title,
                     std::string_view accept_cs);
void endForm(HText *text);
void HText_beginSelect(std::string_view name, int name_cs, bool multiple, std::string_view size);
/// Makes a field anchor at the current position and returns the columns its visible text takes; the caller writes
/// that text (for a submit button `input.value` becomes the text to show), then calls `HText_appendFieldNumber`.
/// A field without a name is shown, keeps `name` unset and is never submitted; a file field always starts empty.
int HText_beginInput(HText *text, bool underline, InputFieldData &input);
enum OptionOrder { FIRST_ORDER = 1, MIDDLE_ORDER = 2, LAST_ORDER = 3 };
/// Records an OPTION of the last option list; for the last one, the text to show for the list. The options of a
/// SELECT shown as checkboxes or radio buttons write their text themselves.
std::optional<std::string> HText_setLastOptionValue(HText *text, std::string_view value,
                                                    std::optional<std::string_view> submit_value, int order,
                                                    bool checked, int value_cs, int submit_value_cs);
int HText_getOptionNum(HText *text);
FormRecord *HText_formByNumber(int n);
/// Gives every field of the field's form its load-time state again.
void HText_resetForm(FormField *field);
void HText_checkRadio(FormField *field);
bool HText_copyFormSubmitData(FormField *field);
std::string HText_stripOptionNumber(std::string_view text);
/// The translated description of a field type.
std::string HText_fieldTypeName(int type);

// ---------------------------------------------------------------------------------------------------------------
// Submission

/// What a submitted form asks the main loop to fetch. The loop copies it into its document record: for GET the
/// address and no POST data; for POST the action, the body and its content type.
struct HTFormRequest {
    std::string address;
    std::optional<HTByteString> post_data;
    std::string post_content_type;
};

/// Submits the form of `button` (a submit or image button, or a field that submits) from the current document, as
/// if the button named `link_name` with `link_value` was pressed. True when `request` now holds a request to fetch;
/// false with no document or action, for a malformed mailto form, when a file to upload cannot be read (nothing is
/// sent), or when a mailto form went to the mailer.
bool HText_SubmitForm(FormField *button, HTFormRequest &request, std::optional<std::string_view> link_name,
                      std::optional<std::string_view> link_value);
/// Standard base64 in lines of 76 characters, each ended by "\n"; "" for no bytes.
std::string convert_to_base64(std::string_view bytes);
/// Bit 1: a byte of 0x80 or above; bit 2: a marker byte 1, 2 or 7. 0 for an empty text.
int HText_valueCharFlags(std::string_view text);
/// How a submitted name or value is written.
enum SubmitQuote : int { QUOTE_NONE = 0, QUOTE_MULTI = 1, QUOTE_BASE64 = 2, QUOTE_SPECIAL = 3 };
/// A value as it goes out: as it is, in base64, or escaped for a query.
std::string HText_encodeValue(std::string_view value, int quote);
/// A name as it goes out; for multipart the head of its part, `format` (a "%s" for the type) giving its type line.
std::string HText_encodeName(std::string_view name, int quote, std::optional<std::string_view> format);
/// Chooses from an accept-charset list the charset that the display charset converts into best; its name goes to
/// `chosen`. The handle, or -1 when none is usable.
int HText_chooseAcceptCharset(HeapString &chosen, int display, std::string_view list);
/// Appends the contents of the file `name` to `data`; false when it could not be read (after an alert), or when
/// local files may not be read.
bool HText_readUploadFile(std::string_view name, HTByteString &data);

// ---------------------------------------------------------------------------------------------------------------
// Text areas after loading
//
// A text area is the run of text-area lines of one TEXTAREA element. These operations take the current link's field
// and change its element only; a disabled or read-only field is never changed. Whatever adds lines moves the rest
// of the document down, renumbers the later labels and marks the page for new screen links.

/// Edits the whole text area in the external editor. The line of the first empty line after the edited text minus
/// `link_line`, 0 when there is none or nothing was edited.
int HText_EditTextArea(FormField *field, int link_line);
/// Edits one text field in the external editor.
void HText_EditTextField(FormField *field);
/// Adds `n` empty lines at the end of the text area; the lines added.
int HText_ExpandTextarea(FormField *field, int n);
/// Asks for a file and puts its lines in above the text-area line of `field`; the lines filled or added.
int HText_InsertFile(FormField *field);
/// The text an edited file holds, trailing line ends (or with trim_input_fields all white space) removed; "" for an
/// empty file; none when it cannot be read.
std::optional<std::string> HText_readEditedFile(std::string_view path);
/// Gives the lines of `content` to the text area of `field`, adding lines as needed and emptying the rest; the
/// number of lines added.
int HText_setTextAreaLines(HText *text, FormField *field, const std::vector<std::string> &content);
/// Breaks lines longer than `width` at their last blank within it (never before a quarter of it); the rest goes on
/// the next line, joined with it when that one has text.
std::vector<std::string> HText_wrapTextAreaLines(std::vector<std::string> lines, int width);
/// Whether some line is longer than `width` and has a blank where it could break.
bool HText_textAreaNeedsWrap(const std::vector<std::string> &lines, int width);

// ---------------------------------------------------------------------------------------------------------------
// Tables

void cancelStbl(HText *text);
void startStblTABLE(HText *text, int alignment);
void startStblRowGroup(HText *text, int alignment);
void startStblCOL(HText *text, int span, int alignment, bool isgroup);
void endStblCOLGROUP(HText *text);
int startStblTR(HText *text, int alignment);
void endStblTR(HText *text);
void startStblTD(HText *text, int colspan, int rowspan, int alignment, bool isheader);
void endStblTD(HText *text);
int endStblTABLE(HText *text);

// ---------------------------------------------------------------------------------------------------------------
// Printing

/// Writes the current document as text; mail and replies take no overstriking, replies get '>' at each line.
void HText_printToFile(HText *text, std::FILE *file, bool is_email, bool is_reply);
/// The crawl page of the current document.
void HText_dumpForCrawl(std::FILE *file, std::string_view address, std::string_view title);
/// Removes trailing white space, keeping the markers among it; the new length.
int HText_trimLineEnd(HText *text, char *data, int size);
void HText_putSoftHyphen(std::FILE *file);

/// Reads a query for the searchable index at `address` and loads the search: 1 when `address` is now the address of
/// the result, 0 when the search failed, 3 when there was nothing to do.
int do_www_search(FetchRequest &request, HeapString &address);
/// Shows `format` with `argument` in the place of its "%s" on the status line; no format ends a forced message.
void status_message_arg(const char *format, std::string_view argument);

/// The search queries, newest first; a query added again moves to the front.
const HTList<std::string> &HTSearchQueries();
void HTAddSearchQuery(std::string_view query);
void HTFreeSearchQueries();

// ---------------------------------------------------------------------------------------------------------------
// Small accessors

void HText_setToolbar(HText *text);
bool HText_hasToolbar(HText *text);
void HText_setNoCache(HText *text);
bool HText_isUTF8Output(HText *text);
void HText_setStale(HText *text);
/// The document's Japanese code (0 none, 1 EUC, 2 Shift_JIS), as detected and as declared.
int HText_getKcode(HText *text);
void HText_setKcode(HText *text, int kcode);
int HText_getSpecifiedKcode(HText *text);
void HText_setSpecifiedKcode(HText *text, int kcode);
