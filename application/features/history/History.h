/// The history: the stack of documents the user has left, with the forward entries kept after stepping back, its
/// generated page and the jumps from that page; and the visited links, every document shown in this run.
#pragma once

#include "application/features/DocumentRecord.h"

#include <span>
#include <string>
#include <vector>

struct FetchRequest;

/// One entry of the stack: a document record and where its run of internal links began (-1: not an internal link).
struct ZBHistoryEntry {
    ZBDocument doc;
    int chain_start = -1;
};

/// The stack. Entries 0 .. top-1 are the documents left behind (0 the oldest). With `extra` non-zero, entry top is
/// the document shown and entries top+1 .. top+extra-1 are those the user can step forward to.
struct ZBHistoryStack {
    std::vector<ZBHistoryEntry> entries;
    int top = 0;
    int extra = 0;
    /// Allocated entries; grows to 2n+4 when index n does not fit.
    int capacity() const { return static_cast<int>(entries.size()); }
};
/// The stack of this run.
const ZBHistoryStack &ZBHistory();
/// Empties the stack, as a restored session does before it pushes its documents.
void ZBClearHistory();

/// Makes room for index n.
void ZBAllocHistory(int n);
/// Both name the same request: address, POST data, bookmark file and HEAD flag.
bool ZBSameDocument(const ZBDocument &a, const ZBDocument &b);
/// Pushes a document; true when the top moved, false when only the top entry's position was updated.
bool ZBpush(const ZBDocument &doc);
/// Pushes unless the address is empty or the page is one the history skips (then the next fetch takes the loaded
/// copy). `force` pushes every page with an address.
bool ZBpushIfWanted(FetchRequest &request, const ZBDocument &doc, bool force);
/// Back, dropping the forward entries: the top entry moves into `doc`. Nothing with an empty stack.
void ZBpop(ZBDocument &doc);
/// Copies entry n into `doc` and makes its line the top line.
void ZBpop_num(int n, ZBDocument &doc);
/// Drops the forward entries.
void clean_extra_history();
/// Before a step back that keeps the forward entries: records `doc` as the first forward entry.
void ZBhist_prev_register(FetchRequest &request, const ZBDocument &doc);
/// Back, keeping the forward entries.
void ZBhist_prev(ZBDocument &doc);
/// Forward: records the position in `doc` and copies the next entry into `newdoc`; false when there is none.
bool ZBhist_next(const ZBDocument &doc, ZBDocument &newdoc);
/// A document is shown: forward entries are dropped unless it is the first of them (or a page the history skips).
void ZBHistoryShown(const ZBDocument &doc);
/// Writes the history page; its address goes into `url_out`. -1 when the page file cannot be opened.
int ZBHistoryPage(FetchRequest &request, std::string &url_out);
/// The HTML of the history page, newest first, forward entries included.
std::string ZBHistoryPageBody();
/// Makes `doc`, which holds a history address "ZORBELHIST:n", history entry n; false when unusable or cancelled.
bool ZBHistoryJump(FetchRequest &request, ZBDocument &doc);
/// Writes "HISTORY label top/capacity (extra extra)" when tracing.
void ZBTraceHistory(const char *label);

/// Records a shown document among the visited links.
void ZBAddVisitedLink(const ZBDocument &doc);
/// Writes the visited-links page; `url_out` gets its address ("#current" appended when an entry is marked).
/// -1 when nothing was visited or the file cannot be opened; 3 plus the marked entry's position; 0 when none.
int ZBVisitedLinksPage(FetchRequest &request, std::string &url_out);

/// One visited document, for the page and the session file.
struct ZBVisitedEntry {
    std::string title;
    std::string address;
    int level = 0;
    bool marked = false;
};
/// The HTML of the visited-links page in `order`; `marked_at` gets the listing position of the marked entry, -1 for
/// none.
std::string ZBVisitedLinksPageBody(int order, int &marked_at);
/// The visited documents in the order that `visited_links` chooses (the numbers each row shows count up from 0, or
/// down in the reversed orders).
std::vector<ZBVisitedEntry> ZBVisitedLinksInOrder(int order);
/// Gives the visited document just added for `address` the level a saved session recorded, at most one below the
/// document before it in the tree. A document that was already known keeps its place.
void ZBSetVisitedLevel(std::string_view address, int level);
class PageWriter;
/// The select field of the page's order, also on the options form.
void ZBWriteVisitedLinksSelect(PageWriter &page, bool disabled);
/// The orders it offers.
struct ZBOptionValueRow;
std::span<const ZBOptionValueRow> ZBVisitedLinksChoices();
/// Forgets every visited link (for tests).
void ZBResetVisitedLinks();
