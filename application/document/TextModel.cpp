// The document record, its page pool and the list of loaded documents.
#include "application/Settings.h"
#include "application/document/DocumentAnchors.h"
#include "application/document/GridText.h"
#include "application/document/Host.h"
#include "application/document/LineText.h"
#include "application/document/Reparse.h"
#include "application/document/Settings.h"
#include "application/system/InternalPages.h"
#include "base/OutOfMemory.h"
#include "base/Trace.h"
#include "base/Translate.h"
#include "charsets/UCAux.h"
#include "charsets/UCRegistry.h"
#include "library/host/Host.h"
#include "library/markup/HTStyle.h"
#include "library/markup/ReadingSwitches.h"
#include "library/markup/Settings.h"
#include "library/streams/HTPump.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace {

/// The loaded documents and the current one.
struct LoadedTextsState {
    // Not owned: it points at an entry of `loaded_texts`. Code that takes this entry out to free
    // it has to clear the pointer as well.
    HText *HTMainText = nullptr;
    // This can outlast the current document: HTuncache clears the text, while the anchor stays
    // until its release says that it is gone.
    HTParentAnchor *HTMainAnchor = nullptr;
    /// Newest first, each owned here.
    HTList<HText *> loaded_texts;
    /// Documents made so far.
    unsigned serials = 0;
};

LoadedTextsState state;

// The size of one `uint32_t`, the unit in which `allocate` counts; byte pages use the same page
// size but count in bytes.
constexpr size_t CELL = 4;
/// A page: its cells, then room for the link to the previous page and the count of cells used.
constexpr size_t PAGE_BYTES = (HTextPool::CELLS + 2) * CELL;

/// Whether the heap can still serve `bytes`: they are taken and given back at once.
bool probe(size_t bytes)
{
    void *memory = std::malloc(bytes);
    std::free(memory);
    return memory != nullptr;
}

std::string describe(HText *text)
{
    std::string address = text->node_anchor ? documentAnchors().address(text->node_anchor) : std::string();
    return address.empty() ? std::string("unknown anchor") : address;
}

bool hasPost(HText *text) { return text->node_anchor && documentAnchors().postData(text->node_anchor); }

// The document only leaves the list here and is not freed; that remains with the caller.
void removeFromLoaded(HText *text)
{
    state.loaded_texts.removeIf([text](HText *loaded) { return loaded == text; });
}

/// Frees older documents until the heap has room again; the newest stays. True when there is room.
bool freeOlderDocuments()
{
    size_t count = state.loaded_texts.count();
    // The loop runs from the oldest down to index 1: with three documents it visits 2 and then 1,
    // and with one or none it does not run. Removing at the end leaves the remaining indexes
    // valid.
    for (size_t n = count; n-- > 1;) {
        HText *victim = state.loaded_texts.objectAt(n);
        ZB_TRACE("\nBUG *** Emergency freeing document %d/%d for '%s'%s!\n", n + 1, count, describe(victim),
                 hasPost(victim) ? " with POST data" : "");
        state.loaded_texts.removeObjectAt(n);
        // The current document is not necessarily the newest, so it can be a victim, and the
        // pointer must not outlive it.
        if (victim == state.HTMainText)
            state.HTMainText = nullptr;
        HText_freeIfAny(victim);
        if (probe(4 * PAGE_BYTES))
            return true;
    }
    return false;
}

} // namespace

std::unique_ptr<uint32_t[]> HText_newPoolPage()
{
    // Room for four pages is asked for although one is needed, so that shortage is noticed while
    // there is still memory to react. Older documents are given up before the user is told
    // anything.
    if (!probe(4 * PAGE_BYTES) && !freeOlderDocuments()) {
        ZBSimulatedSuspend(1);
        HText *current = state.HTMainText;
        // Once the state is 2 the user has had the strongest warning, and further pages are
        // requested without repeating it.
        if (!current || current->memory_state < 2) {
            if (probe(2 * PAGE_BYTES)) {
                // The alert itself needs memory, hence the small probe. State 1 is set only along
                // with the message, so a warning that could not be shown is tried again at the
                // next page.
                if ((!current || current->memory_state == 0) && probe(700)) {
                    ZBShowAlert(_("Memory exhausted, will interrupt transfer!"));
                    if (current)
                        current->memory_state = 1;
                }
            } else {
                // Less than two pages are left: the open form is given up and the state goes to 2,
                // whether or not the message can still be shown.
                HText_disableCurrentForm();
                if (current && current->memory_state <= 1)
                    current->memory_state = 2;
                if (probe(700))
                    ZBShowAlert(_("Memory exhausted, display interrupted!"));
            }
        }
    }
    // The page is tried for even after a warning. Failure gives a null pointer, which the pool
    // turns into an out-of-memory stop, and the trailing parentheses set all cells to zero.
    return std::unique_ptr<uint32_t[]>(new (std::nothrow) uint32_t[PAGE_BYTES / CELL]());
}

namespace {

// The values are copied when the document is created, so a later change of a setting can be told
// from what this document was made with.
void takeSnapshot(HTextSettingsSnapshot &snapshot)
{
    snapshot.CLICKABLE_IMAGES = setting::make_links_for_all_images;
    snapshot.PSEUDO_INLINE_ALTS = setting::make_pseudo_alts_for_inlines;
    snapshot.VERBOSE_IMG = setting::verbose_images;
    snapshot.RAW_MODE = ZBDefaultRawMode();
    snapshot.HISTORICAL_COMMENTS = SGMLHistoricalComments();
    snapshot.MINIMAL_COMMENTS = SGMLMinimalComments();
    snapshot.SOFT_DQUOTES = SGMLSoftDquotes();
    snapshot.OLD_DTD = static_cast<short>(setting::tagsoup);
    snapshot.KEYPAD_MODE = static_cast<short>(setting::keypad_mode);
    snapshot.lines = static_cast<short>(ZBlines());
    snapshot.cols = static_cast<short>(documentLineWidth());
}

/// How the document's text reaches the display, from its text charset.
void chooseTranslation(HText *text, HTParentAnchor *anchor)
{
    int display = setting::character_set;
    text->UCZBhndl = documentAnchors().textCharset(anchor, display);
    int known = UCCharsetCount();
    // Both charset handles must be in the table before they are used as indexes; otherwise the
    // translation keeps its initial values.
    if (text->UCZBhndl >= 0 && text->UCZBhndl < known && display >= 0 && display < known) {
        text->T = UCTransParamsFor(text->UCZBhndl, display);
        text->lowest_8bit_shown = UCLowestShown(display);
    }
    // The Japanese code follows the declared charset, as a META element sets it, or for a document that declares
    // none the assumed one.
    if (!anchor)
        return;
    std::optional<std::string> declared = documentAnchors().declaredCharset(anchor);
    // A declared name that is not known gives a handle outside the table. The name is then still
    // passed on, but without charset details.
    int handle = declared ? UCGetZBhndl_byMIME(*declared) : text->UCZBhndl;
    HText_setKcodeFromCharset(text, declared, handle >= 0 && handle < known ? &UCInfo(handle) : nullptr);
}

/// Whether the address is that of the current link-list or address-list page.
bool isLinkListPage(std::string_view address)
{
    // Without the first test an empty address could equal that of an internal page that has none.
    return !address.empty() &&
           (ZBInternalPageAddress(LIST_PAGE) == address || ZBInternalPageAddress(ADDRESS_LIST_PAGE) == address);
}

void setUpFirstLine(HText *text)
{
    // The first line is built in a line buffer, not in the pool, and the line table starts over
    // with it as its only entry.
    HTLineBuffer &buffer = text->line_buffers[0];
    HTLine *line = buffer.reset();
    text->current_buffer = 0;
    text->lines.restart(line);
}

} // namespace

void *HTextPool::allocate(size_t n, const char *label)
{
    // Sizes are rounded up to 8 bytes, so each block begins at a multiple of 8 within its page: 5
    // bytes take two cells, and so does a request for 0, which is treated as 1.
    size_t cells = ((n ? n : 1) + 7) / 8 * 8 / CELL;
    if (cells > CELLS) {
        // A block larger than a page gets a page of its own, kept behind the newest one.
        auto big = std::unique_ptr<uint32_t[]>(new (std::nothrow) uint32_t[cells]());
        if (!big)
            ZBOutOfMemory("GridText", label);
        void *block = big.get();
        // The last page is the one `used_` refers to. Putting the large block in front of it lets
        // small blocks go on filling that page.
        pages_.insert(pages_.end() - (pages_.empty() ? 0 : 1), std::move(big));
        return block;
    }
    // A block never spans two pages: if the rest is too small it is left unused and a new page
    // begins.
    if (used_ + cells > CELLS) {
        auto page = HText_newPoolPage();
        if (!page)
            ZBOutOfMemory("GridText", label);
        pages_.push_back(std::move(page));
        used_ = 0;
    }
    void *block = pages_.back().get() + used_;
    used_ += cells;
    return block;
}

void *HTextPool::allocateBytes(size_t n, size_t align, const char *label)
{
    // A large block would leave much of a page unused.
    if (n > CELLS * CELL / 4)
        return allocate(n, label);
    return onBytesPage(n, align, label);
}

HTLine *HTextPool::allocateLine(size_t n, const char *label)
{
    // Lines skip the test for large blocks, because refOfOlder finds a line only on a byte page.
    // The request therefore has to fit into one page.
    return static_cast<HTLine *>(onBytesPage(n, alignof(HTLine), label));
}

HTextPool::LineRef HTextPool::refOfOlder(const HTLine *line) const
{
    const char *at = reinterpret_cast<const char *>(line);
    // The search turns an address into a page number and a place within the page, starting with
    // the newest page. `std::less` gives a defined order even for pointers into different pages,
    // which the plain operator does not.
    for (size_t page = byte_pages_.size(); page-- > 0;) {
        const char *first = byte_pages_[page];
        if (!std::less<const char *>()(at, first) && std::less<const char *>()(at, first + CELLS * CELL)) {
            // The page number has to fit into the bits that the place leaves of 32, and the
            // highest such number is not given out.
            if (page >= (size_t{1} << (32 - REF_PLACE_BITS)) - 1)
                ZBOutOfMemory("GridText", "LineRef");
            return refAt(page, static_cast<size_t>(at - first));
        }
    }
    ZBOutOfMemory("GridText", "LineRef of a line outside the pool");
}

void *HTextPool::onBytesPage(size_t n, size_t align, const char *label)
{
    constexpr size_t page_bytes = CELLS * CELL;
    // Rounds up to the next multiple of `align`: 13 used bytes and an alignment of 4 give 16.
    size_t at = (bytes_used_ + align - 1) / align * align;
    if (!bytes_page_ || at + n > page_bytes) {
        auto page = HText_newPoolPage();
        if (!page)
            ZBOutOfMemory("GridText", label);
        // `pages_` owns the page and `byte_pages_` only records where it starts, so the address is
        // taken before ownership moves.
        bytes_page_ = reinterpret_cast<char *>(page.get());
        byte_pages_.push_back(bytes_page_);
        // The newest page stays last, for `allocate`.
        pages_.insert(pages_.end() - (pages_.empty() ? 0 : 1), std::move(page));
        // The bytes left on the old page are given up; the start of a page suits the alignment
        // without rounding.
        at = 0;
    }
    bytes_used_ = at + n;
    return bytes_page_ + at;
}

const char *HTextPool::copy(std::string_view text)
{
    // One byte more is taken, since a view need not end in a null byte but the copy does. It lives
    // as long as the pool.
    char *block = static_cast<char *>(allocateBytes(text.size() + 1, 1));
    std::memcpy(block, text.data(), text.size());
    block[text.size()] = '\0';
    return block;
}

HText::~HText() = default;

std::string_view HText_dots()
{
    // Built at the first call and shared from then on, so the returned view stays valid while the
    // program runs.
    static const std::string dots(1023, '.');
    return dots;
}

std::string_view HText_underscores()
{
    static const std::string underscores(1023, '_');
    return underscores;
}

// Settings of 0 or 1 count as 2. As newText adds the new document before it drops the oldest, a
// limit below 2 would leave no room for an earlier one.
int HText_cacheLimit() { return setting::default_cache_size < 2 ? 2 : setting::default_cache_size; }

namespace {

/// A new document for the anchor; `source_view` says whether it shows a highlighted source.
HText *newText(HTParentAnchor *anchor, bool source_view)
{
    DocumentAnchors &anchors = documentAnchors();
    auto *self = new HText;
    self->serial = ++state.serials;
    self->output_source = outputIsSource(anchors.outputFormat(anchor));
    ZB_TRACE("GridText: start HText_new\n");
    // Whether the previous document had UTF-8 text on the screen decides if the new one needs a
    // full repaint. The flag is then cleared, so that it is used once.
    if (state.HTMainText) {
        self->repaint_all = state.HTMainText->had_utf8;
        state.HTMainText->had_utf8 = false;
    }
    // An anchor has at most one document, so loading it again replaces the older one.
    if (HText *older = anchor ? anchors.document(anchor) : nullptr) {
        ZB_TRACE("GridText: Auto-uncaching\n");
        removeFromLoaded(older);
        anchors.unlinkChildren(anchor);
        // With its anchor taken away, the older document is freed without releasing that anchor,
        // which the new document is about to use.
        older->node_anchor = nullptr;
        if (older == state.HTMainText)
            state.HTMainText = nullptr;
        HText_freeIfAny(older);
        anchors.setDocument(anchor, nullptr);
    }
    state.loaded_texts.addObject(self);
    // The new document is already in the list and is its newest entry. As the limit is at least 2,
    // the one removed here is never the new one.
    if (state.loaded_texts.count() > static_cast<size_t>(HText_cacheLimit())) {
        ZB_TRACE("GridText: Freeing off cached doc.\n");
        HText *oldest = state.loaded_texts.removeOldest();
        if (oldest == state.HTMainText)
            state.HTMainText = nullptr;
        HText_freeIfAny(oldest);
    }
    self->node_anchor = anchor;
    setUpFirstLine(self);
    self->style = HTStyle_unstyled();
    takeSnapshot(self->snapshot);
    // A bookmark page and the link-list pages show each link as it is, hidden or not.
    bool merged = anchor && (anchors.hasBookmark(anchor) || isLinkListPage(anchors.address(anchor)));
    self->hiddenlinks = merged ? HIDDENLINKS_MERGE : setting::hiddenlinks;
    // The reply to a POST request is marked as not to be cached, just like a page whose anchor
    // asks for it.
    self->no_cache = anchor && (anchors.noCache(anchor) || anchors.postData(anchor));
    // With `prettysrc` on, the caller says whether this is a source view; otherwise the output
    // format decides.
    self->source = setting::prettysrc ? source_view : self->output_source;
    if (anchor)
        anchors.setDocument(anchor, self);
    HText_restartFormNumbers();
    chooseTranslation(self, anchor);
    state.HTMainText = self;
    state.HTMainAnchor = anchor;
    // Called only to have both strings built now instead of at their first use.
    HText_dots();
    HText_underscores();
    resetLineBuilder(self);
    if (setting::partial)
        HTFormat_startPartial();
    return self;
}

} // namespace

HText *HText_New(HTParentAnchor *anchor) { return newText(anchor, false); }

HText *HText_NewWithTarget(HTParentAnchor *anchor, HTStream *stream, bool source_view)
{
    HText *text = newText(anchor, source_view);
    text->target = stream;
    return text;
}

namespace {

/// Frees the document and what it owns, and lets its anchor go.
void HText_free(HText *text)
{
    // An unfinished table is cancelled while the document it belongs to still exists.
    if (text->stbl)
        cancelStbl(text);
    // When the release reports that the anchor is gone, the current-anchor pointer must not keep
    // it. A document whose anchor was taken away skips this step.
    if (text->node_anchor && documentAnchors().release(text->node_anchor) && state.HTMainAnchor == text->node_anchor)
        state.HTMainAnchor = nullptr;
    if (text == state.HTMainText)
        HText_dropOpenForm();
    // The caller must have removed the document from the list already, or the list would hold a
    // dangling pointer.
    delete text;
}

} // namespace

HText *ZBCurrentText() { return state.HTMainText; }

HTParentAnchor *ZBCurrentAnchor() { return state.HTMainAnchor; }

const HTList<HText *> &HText_loadedTexts() { return state.loaded_texts; }

void HText_freeLoaded()
{
    while (!state.loaded_texts.empty())
        HText_freeIfAny(state.loaded_texts.removeNewest());
    // Cleared last, so that HText_free can still recognise the current document and drop its open
    // form.
    state.HTMainText = nullptr;
}

void HText_freeIfAny(HText *text)
{
    if (text)
        HText_free(text);
}

void HText_select(HText *text)
{
    if (!text || text == state.HTMainText)
        return;
    text->page_has_target = false;
    // -1 says that no line is drawn, so neither document relies on what the screen showed before
    // the switch.
    text->first_drawn = text->last_drawn = -1;
    if (state.HTMainText) {
        state.HTMainText->first_drawn = state.HTMainText->last_drawn = -1;
        text->repaint_all = state.HTMainText->T.output_utf8 && state.HTMainText->had_8bit && state.HTMainText->had_utf8;
        state.HTMainText->had_utf8 = false;
        text->had_utf8 = false;
    }
    state.HTMainText = text;
    state.HTMainAnchor = text->node_anchor;
    // Taking the document out and adding it again makes it the newest, so it is the last to be
    // dropped when the cache is full. A document that is not in the list is not added.
    if (state.loaded_texts.removeObject(text))
        state.loaded_texts.addObject(text);
}

void HTuncache(const LoadRequest &request)
{
    if (!state.HTMainText) {
        ZB_TRACE("HTuncache.. HTMainText already is NULL!");
        return;
    }
    // The next fetch's source view shows the bytes as the document was read, in its charsets.
    if (!outputIsSource(request.outputFormat) && state.HTMainText->node_anchor)
        documentAnchors().forgetCharsets(state.HTMainText->node_anchor);
    ZB_TRACE("\nHTuncache.. freeing document for '%s'%s\n", describe(state.HTMainText),
             hasPost(state.HTMainText) ? " with POST data" : "");
    // The pointer is kept aside because the shared one has to be cleared before the document is
    // freed.
    HText *text = state.HTMainText;
    removeFromLoaded(text);
    state.HTMainText = nullptr;
    HText_freeIfAny(text);
}

bool HText_discard(unsigned serial)
{
    for (HText *text : state.loaded_texts) {
        if (text->serial != serial)
            continue;
        // The current document is never discarded; the caller gets false, as for a serial that is
        // not found.
        if (text == state.HTMainText)
            return false;
        ZB_TRACE("\nHText_discard.. freeing document for '%s'\n", describe(text));
        // This changes the list that the loop is walking, which is possible only because the
        // function returns before the next step.
        removeFromLoaded(text);
        HText_freeIfAny(text);
        return true;
    }
    return false;
}

bool HText_isLoadedPostDoc(std::string_view address, const std::optional<std::string> &post_data, bool head)
{
    if (!post_data || address.empty())
        return false;
    DocumentAnchors &anchors = documentAnchors();
    for (HText *text : state.loaded_texts) {
        HTParentAnchor *anchor = text->node_anchor;
        // The address alone is not enough: the same address can be loaded with other POST data, or
        // for its head only, and those count as different documents.
        if (anchor && anchors.postData(anchor) == post_data && anchors.address(anchor) == address &&
            anchors.isHead(anchor) == head)
            return true;
    }
    return false;
}

void *HText_poolAlloc(HText *text, size_t n) { return text->pool.allocate(n); }

HTLine *HText_newLine(HText *text, const HTLine &like, size_t capacity)
{
    static_assert(alignof(StyleChange) == alignof(HTLine));
    // The styles sit in the same block behind the text area, at the next aligned place: with an
    // alignment of 4, a capacity of 10 puts them at 12. `capacity` must include the closing null
    // byte.
    size_t styles_at = (capacity + alignof(StyleChange) - 1) / alignof(StyleChange) * alignof(StyleChange);
    void *block =
        text->pool.allocateLine(sizeof(HTLine) + styles_at + like.numstyles * sizeof(StyleChange), "split_line_2");
    // The length is taken over from `like` but the text is not, so the caller has to write the
    // text before the line is read.
    auto *line = new (block) HTLine{.offset = like.offset, .size = like.size, .numstyles = like.numstyles};
    auto *styles = reinterpret_cast<StyleChange *>(line->data + styles_at);
    std::copy(like.styles(), like.styles() + like.numstyles, styles);
    line->setStyles(styles);
    return line;
}

void HText_setToolbar(HText *text)
{
    if (text)
        text->toolbar = true;
}
bool HText_hasToolbar(HText *text) { return text && text->toolbar; }
void HText_setNoCache(HText *text)
{
    if (text)
        text->no_cache = true;
}
bool HText_isNoCache(HText *text) { return text && text->no_cache; }
bool HText_isUTF8Output(HText *text) { return text && text->T.output_utf8; }
void HText_setStale(HText *text)
{
    if (text)
        text->stale = true;
}
// No document gives -1, which differs from 0, the number for a document without numbered anchors.
int HText_lastAnchorNumber(HText *text) { return text ? text->last_anchor_number : -1; }
int HText_lineCount(HText *text) { return text ? text->Lines : 0; }
HTLine *HText_line(HText *text, int n)
{
    // `n` may equal `Lines`: lines count from 0 and `Lines` is the index of the last one.
    if (!text || n < 0 || n > text->Lines)
        return nullptr;
    return text->lines[n];
}

int HText_getKcode(HText *text) { return text ? text->kcode : 0; }
void HText_setKcode(HText *text, int kcode)
{
    if (text)
        text->kcode = kcode;
}
int HText_getSpecifiedKcode(HText *text) { return text ? text->specified_kcode : 0; }
void HText_setSpecifiedKcode(HText *text, int kcode)
{
    if (text)
        text->specified_kcode = kcode;
}
