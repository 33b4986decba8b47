// Link anchors: beginning and ending links while text is built, their numbers and "[n]" labels, links without
// visible text, and the screen columns and visible text that anchors get once their lines are final.
#include "application/document/DocumentAnchors.h"
#include "application/document/LineText.h"
#include "application/document/Settings.h"
#include "base/HTString.h"
#include "base/Trace.h"
#include "base/ZBStrings.h"
#include "library/address/HTAnchor.h"
#include "library/markup/SGML.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <unordered_set>

namespace {

bool isBlankOrMarker(unsigned char c)
{
    return isMarkerByte(c) || isAsciiSpace(c) || c == LY_NBSP || c == LY_WIDE_SPACE;
}

TextAnchor *newAnchor(HText *text)
{
    TextAnchor *a = newAnchorRecord(text);
    linkAnchor(text, a);
    return a;
}

/// The full address that the link leads to, none when it is no link.
std::optional<std::string> linkAddress(const TextAnchor *a)
{
    if (const char *address = a->plainAddress())
        return HTLinkAddresses::address(address);
    return a->madeChild() ? documentAnchors().destination(a->madeChild()) : std::nullopt;
}

/// What links that share a number have in common: the destination document and the source name.
std::string sharingKey(const TextAnchor *a)
{
    DocumentAnchors &anchors = documentAnchors();
    std::string key;
    if (const char *address = a->plainAddress()) {
        key = HTLinkAddresses::address(address);
        key += '\0';
    } else if (a->madeChild()) {
        key = anchors.destinationDocument(a->madeChild());
        key += '\0';
        key += anchors.name(a->madeChild());
    }
    return key;
}

/// unique_urls: links to the same document under the same source name share one number.
int sharedNumber(HText *text, TextAnchor *a)
{
    auto [entry, added] = text->number_by_destination.try_emplace(sharingKey(a), 0);
    if (entry->second == 0) {
        entry->second = text->next_number++;
        a->took_shared_number = true;
    }
    return entry->second;
}

/// A hidden link that took the newest shared number for its label gives it back, so that the numbers shown stay
/// without gaps.
void giveBackSharedNumber(HText *text, TextAnchor *a)
{
    if (!a->took_shared_number || a->display_number != text->next_number - 1)
        return;
    text->number_by_destination.erase(sharingKey(a));
    --text->next_number;
    a->display_number = 0;
    a->took_shared_number = false;
}

/// Whether the link shows a label at all.
bool labelled(const HText *text, const TextAnchor *a)
{
    return a->number && !(text->source && setting::prettysrc_view_no_anchor_numbering) && linksNumbered();
}

/// "[n]", written in `buffer`: a label is made for every link, and needs no string of its own.
std::string_view numberLabel(int number, char (&buffer)[16])
{
    buffer[0] = '[';
    char *end = std::to_chars(buffer + 1, buffer + sizeof buffer - 1, number).ptr;
    *end++ = ']';
    return {buffer, static_cast<size_t>(end - buffer)};
}

/// Writes the label of a numbered link, "[n]" or the address in brackets.
void writeLabel(HText *text, TextAnchor *a, bool before)
{
    if (!labelled(text, a))
        return;
    a->display_number = setting::unique_urls ? sharedNumber(text, a) : a->number;
    HTLine *line = text->lastLine();
    char previous = line->size ? line->data[line->size - 1] : ' ';
    std::optional<std::string> address;
    char label[16];
    if (setting::list_inline)
        address = linkAddress(a);
    if (address && !address->empty())
        HText_addString(text, "[" + *address + "]");
    else
        HText_addString(text, numberLabel(a->display_number, label));
    if (text->Lines > 0 && previous != ' ')
        text->last_char = ']';
    if (before) {
        a->line_num = text->Lines;
        a->column = static_cast<int16_t>(text->lastLine()->size);
    }
}

TextAnchor *anchorToEnd(HText *text, int number)
{
    TextAnchor *a = text->last_anchor;
    if (a && number >= 1 && a->number != number) {
        if (TextAnchor *found = text->anchor_by_number.find(number))
            a = found;
    }
    return a;
}

/// Whether the anchor's bytes on line `n` from `from` on hold anything visible; a label does not count.
bool visibleOn(const HTLine *line, int from, bool label_counts)
{
    std::string_view part = line->text().substr(std::min<int>(std::max(from, 0), line->size));
    if (!label_counts && !part.empty() && part.back() == ']')
        return false;
    return std::any_of(part.begin(), part.end(), [](char c) { return !isBlankOrMarker(byteOf(c)); });
}

/// Removes a "[digits]" label that stands right before the anchor on the last line.
void removeLabelBefore(HText *text, TextAnchor *a)
{
    if (a->line_num != text->Lines)
        return;
    HTLine *line = text->lastLine();
    int end = a->column;
    if (end < 3 || line->data[end - 1] != ']')
        return;
    int start = end - 2;
    while (start > 0 && isAsciiDigit(line->data[start]))
        --start;
    if (line->data[start] != '[' || start == end - 2)
        return;
    int length = end - start;
    std::memmove(line->data + start, line->data + end, line->size - end + 1);
    line->size = static_cast<uint16_t>(line->size - length);
    if (text->permissible_split > start)
        text->permissible_split = std::max(start, text->permissible_split - length);
    a->column = static_cast<int16_t>(start);
    for (TextAnchor *later = a->next; later; later = later->next)
        if (later->line_num == a->line_num && later->column >= end)
            later->column = static_cast<int16_t>(later->column - length);
}

void recordHiddenLink(HText *text, TextAnchor *a)
{
    std::optional<std::string> address = linkAddress(a);
    if (!address)
        return;
    if (text->hiddenlinks == HIDDENLINKS_IGNORE && !text->hidden_links.empty())
        return;
    if (setting::unique_urls && text->hidden_link_set.count(*address))
        return;
    text->hidden_link_set.insert(*address);
    text->hidden_links.push_back(*address);
}

/// Ends or examines the open anchor: 1 when it has no visible text (and `finishing` is off).
int examineEnd(HText *text, int number, bool finishing)
{
    TextAnchor *a = anchorToEnd(text, number);
    if (!a)
        return 0;
    ZB_TRACE("GridText:HText_endAnchor0: number:%d link_type:%d\n", a->number, a->link_type);
    if (a->link_type == INPUT_ANCHOR) {
        ZB_TRACE("BUG: HText_endAnchor0: internal error: last anchor was input field!\n");
        return 0;
    }
    if (!a->number) {
        if (finishing) {
            a->show_anchor = false;
            a->extent = 0;
        }
        return 0;
    }
    HTLine *last = text->lastLine();
    int saved = a->extent;
    int extent;
    if (a->line_num >= text->Lines) {
        extent = last->size - a->column;
    } else {
        extent = text->lines[a->line_num]->size - a->column;
        for (int n = a->line_num + 1; n < text->Lines; ++n)
            extent += text->lines[n]->size;
        extent += static_cast<int>(ZBTrimTrailing(last->text()).size());
    }
    bool visible = visibleOn(last, a->line_num >= text->Lines ? a->column : 0, true);
    for (int n = text->Lines - 1; !visible && n >= a->line_num; --n)
        visible = visibleOn(text->lines[n], n == a->line_num ? a->column : 0, false);

    if (visible) {
        if (!finishing) {
            a->extent = static_cast<int16_t>(saved);
            return 0;
        }
        int trailing = 0;
        for (int i = last->size; i > 0 && (last->data[i - 1] == ' ' || last->data[i - 1] == LY_NBSP); --i)
            ++trailing;
        a->extent = static_cast<int16_t>(std::clamp(extent - trailing, 0, INT16_MAX));
        a->show_anchor = true;
        if (!setting::number_links_on_left)
            writeLabel(text, a, false);
    } else {
        if (!finishing)
            return 1;
        a->show_anchor = false;
        ZB_TRACE("HText_endAnchor0: hidden (line,pos,ext,BlankExtent):(%d,%d,%d,%d)", a->line_num, a->column, a->extent,
                 extent);
        // Only a label this link wrote before itself goes: with labels after the text, the "[n]" before a hidden
        // link is the previous link's, or the page's own text.
        bool own_label_before = setting::number_links_on_left && labelled(text, a);
        if (own_label_before && (text->hiddenlinks != HIDDENLINKS_MERGE ||
                                 (setting::no_ismap_if_usemap && a->isLink() &&
                                  !(text->node_anchor && documentAnchors().hasBookmark(text->node_anchor)) &&
                                  documentAnchors().isServerSideImageMap(HText_linkChild(text, *a)))))
            removeLabelBefore(text, a);
        a->extent = 0;
        // A merged hidden link shows its label alone, so that it can still be chosen.
        if (text->hiddenlinks == HIDDENLINKS_MERGE && !setting::number_links_on_left)
            writeLabel(text, a, false);
        if (text->hiddenlinks != HIDDENLINKS_MERGE) {
            text->anchor_by_number.remove(a->number, a);
            a->number = 0;
            --text->last_anchor_number;
            giveBackSharedNumber(text, a);
            recordHiddenLink(text, a);
        }
    }
    ZB_TRACE("->[%d](%d,%d,%d,%d)\n", a->number, a->line_num, a->column, a->extent, extent);
    return 0;
}

/// The room that the pointer to an anchor's later pieces takes in the pool, just before its first piece (an object
/// pointer is as wide as `void *`).
constexpr size_t piecesPointerSize = sizeof(void *);

/// The pieces of the anchor's visible text after the first, `hightext_count - 1` of them.
const HightextPiece *hightext_extra(const TextAnchor *a)
{
    const HightextPiece *pieces = nullptr;
    if (a->hightext_count > 1)
        std::memcpy(&pieces, a->hightext - piecesPointerSize, piecesPointerSize);
    return pieces;
}

/// Gives the anchor its visible text: `first` on its first line and the pieces `later` after it. The pieces after
/// the first are rare, so the anchor holds only the first: a pointer to the others goes in the pool just before it.
void setHightext(HText *text, TextAnchor *a, std::string_view first, const std::vector<HightextPiece> &later)
{
    a->hightext_count = static_cast<int16_t>(1 + later.size());
    if (later.empty()) {
        a->hightext = text->pool.copy(first);
        return;
    }
    auto *pieces = static_cast<HightextPiece *>(
        text->pool.allocateBytes(later.size() * sizeof(HightextPiece), alignof(HightextPiece)));
    std::copy(later.begin(), later.end(), pieces);
    char *block = static_cast<char *>(text->pool.allocateBytes(piecesPointerSize + first.size() + 1, 1));
    std::memcpy(block, &pieces, piecesPointerSize);
    std::memcpy(block + piecesPointerSize, first.data(), first.size());
    block[piecesPointerSize + first.size()] = '\0';
    a->hightext = block + piecesPointerSize;
}

std::string withoutMarkers(std::string_view bytes)
{
    std::string out(bytes.size(), '\0');
    auto end =
        std::remove_copy_if(bytes.begin(), bytes.end(), out.begin(), [](char c) { return isMarkerByte(byteOf(c)); });
    out.resize(static_cast<size_t>(end - out.begin()));
    return out;
}

/// A copy in the pool of `bytes` without markers, and for a link without trailing blanks. Most anchors' text holds
/// no marker, and is copied as it stands.
void setFirstPiece(HText *text, TextAnchor *a, std::string_view bytes, bool is_link,
                   const std::vector<HightextPiece> &later)
{
    std::string filtered;
    if (std::any_of(bytes.begin(), bytes.end(), [](char c) { return isMarkerByte(byteOf(c)); })) {
        filtered = withoutMarkers(bytes);
        bytes = filtered;
    }
    setHightext(text, a, is_link ? ZBTrimTrailing(bytes) : bytes, later);
}

/// Fixes one anchor's screen column and visible text. False when the lines it needs are not all there yet.
bool trimAnchor(HText *text, TextAnchor *a, bool final, int stop_line)
{
    bool is_link = a->link_type != INPUT_ANCHOR;
    // A partial trim that cannot finish leaves the anchor as it found it, for the next trim to start over.
    auto not_yet = [a, line_num = a->line_num, column = a->column, extent = a->extent] {
        a->line_num = line_num;
        a->column = column;
        a->extent = extent;
        a->hightext_count = 0;
        return false;
    };
    for (;;) {
        HTLine *line = text->lines[std::min(a->line_num, text->Lines)];
        a->column = static_cast<int16_t>(std::clamp<int>(a->column, 0, line->size));
        while (is_link && a->column < line->size && a->extent > 0 && isBlankOrMarker(byteOf(line->data[a->column]))) {
            ++a->column;
            --a->extent;
        }
        a->extent = std::max<int16_t>(a->extent, 0);
        if (a->column < line->size || a->line_num >= text->Lines || a->extent == 0) {
            if (a->column >= line->size)
                ZB_TRACE("found anchor at end of line, leaving it there\n");
            break;
        }
        ZB_TRACE("found anchor at end of line\n");
        ++a->line_num;
        a->column = 0;
    }
    // The line the text starts on is not finished: its offset is not known yet.
    if (!final && a->line_num >= stop_line)
        return not_yet();
    HTLine *line = text->lines[std::min(a->line_num, text->Lines)];
    int first = std::min<int>(a->extent, line->size - a->column);
    std::vector<HightextPiece> later;
    int missing = a->extent - first;
    for (int n = a->line_num + 1; missing > 0 && n <= text->Lines; ++n) {
        if (!final && n >= stop_line)
            return not_yet();
        HTLine *next = text->lines[n];
        std::string_view part = next->text().substr(0, std::min<int>(missing, next->size));
        missing -= static_cast<int>(part.size());
        int shift = static_cast<int>(std::count(part.begin(), part.end(), static_cast<char>(LY_SOFT_NEWLINE)));
        std::string extra = withoutMarkers(part);
        if (is_link)
            extra = std::string(ZBTrimTrailing(extra));
        if (!extra.empty() || missing > 0)
            later.push_back({text->pool.copy(extra), static_cast<int16_t>(next->offset + shift)});
        if (next->size == 0 && part.empty())
            break;
    }
    setFirstPiece(text, a, std::string_view(line->data + a->column, first), is_link, later);
    a->column = static_cast<int16_t>(line->offset + columnOfByte(line->text(), a->column, measureOf(text)));
    ZB_TRACE("GridText:     add link on line %d col %d [%d] %s\n", a->line_num, a->column, a->number,
             "in HText_trimHightext");
    return true;
}

} // namespace

TextAnchor *newAnchorRecord(HText *text)
{
    TextAnchor *a = &text->anchor_store.emplace_back();
    a->line_num = text->Lines;
    a->column = static_cast<int16_t>(text->lastLine()->size);
    return a;
}

void linkAnchor(HText *text, TextAnchor *a)
{
    if (text->last_anchor)
        text->last_anchor->next = a;
    else
        text->first_anchor = a;
    text->last_anchor = a;
}

namespace {

/// A new link anchor at the current position; `link` gives it its destination and its number.
template <class Link> TextAnchor *beginLink(HText *text, bool underline, Link link)
{
    TextAnchor *a = newAnchor(text);
    a->sgml_offset = SGML_charCount();
    a->inUnderline = underline;
    link(*a);
    if (a->number)
        text->anchor_by_number.add(a->number, a);
    if (setting::number_links_on_left)
        writeLabel(text, a, true);
    return a;
}

} // namespace

int HText_beginAnchor(HText *text, bool underline, HTChildAnchor *child)
{
    if (!text)
        return 0;
    return beginLink(text, underline,
                     [&](TextAnchor &a) {
                         a.link_child = child;
                         DocumentAnchors &anchors = documentAnchors();
                         if (child && setting::track_internal_links && anchors.isInternalLink(child)) {
                             a.number = ++text->last_anchor_number;
                             a.link_type = INTERNAL_LINK_ANCHOR;
                         } else if (child && anchors.hasDestination(child)) {
                             a.number = ++text->last_anchor_number;
                         }
                     })
        ->number;
}

int HText_beginPlainLink(HText *text, bool underline, const char *address, TextAnchor **made)
{
    if (!text)
        return 0;
    TextAnchor *a = beginLink(text, underline, [&](TextAnchor &link) {
        link.plain_link = true;
        link.address = address;
        link.number = ++text->last_anchor_number;
    });
    if (made)
        *made = a;
    return a->number;
}

HTChildAnchor *HText_linkChild(const HText *text, TextAnchor &a)
{
    if (a.plain_link) {
        HTChildAnchor *child = HTAnchor_plainLinkChild(text->node_anchor, a.address);
        if (!child)
            return nullptr;
        a.plain_link = false;
        a.link_child = child;
    }
    return a.madeChild();
}

void HText_endAnchor(HText *text, int number)
{
    if (text)
        examineEnd(text, number, true);
}

bool HText_anchorIsBlank(HText *text, int number) { return text && examineEnd(text, number, false) == 1; }

void HText_appendFieldNumber(HText *text)
{
    if (!text || !text->last_anchor || setting::number_fields_on_left)
        return;
    if (fieldsNumbered() && text->last_anchor->number)
        HText_addString(text, HTSprintf("[%d]", text->last_anchor->display_number));
}

int HText_displayNumber(TextAnchor *anchor)
{
    if (!anchor)
        return 0;
    if (!anchor->display_number && anchor->number)
        anchor->display_number =
            setting::unique_urls && ZBCurrentText() ? sharedNumber(ZBCurrentText(), anchor) : anchor->number;
    return anchor->display_number;
}

int HText_hiddenLinkCount(HText *text) { return text ? static_cast<int>(text->hidden_links.size()) : 0; }

const char *HText_hiddenLinkAt(HText *text, int n)
{
    if (!text || n < 0 || n >= HText_hiddenLinkCount(text))
        return nullptr;
    return text->hidden_links[n].c_str();
}

void HText_trimHightext(HText *text, bool final, int stop_line)
{
    if (!text)
        return;
    if (final) {
        ZB_TRACE("GridText: Entering HText_trimHightext (final)\n");
    } else {
        stop_line = std::min(stop_line, text->Lines);
        ZB_TRACE("GridText: Entering HText_trimHightext (partial: 0..%d/%d)\n", stop_line, text->Lines);
    }
    // Anchors before `trimmed_up_to` are final; a partial run goes on from there.
    TextAnchor *a = text->trimmed_up_to ? text->trimmed_up_to->next : text->first_anchor;
    TextAnchor *table_start = text->stbl ? text->last_anchor_before_stbl : nullptr;
    bool table_open = text->stbl != nullptr;
    for (; a; a = a->next) {
        if (!final) {
            if (a->line_num >= stop_line || a->line_num >= text->Lines - 1)
                break;
            if (table_open && (!table_start || a == table_start->next))
                break;
            if (a->link_type != INPUT_ANCHOR && a->extent == 0 && !a->show_anchor &&
                a->number == text->last_anchor_number)
                break;
        }
        if (table_open && table_start == a)
            table_start = nullptr;
        if (!a->hightext && !trimAnchor(text, a, final, stop_line))
            break;
        text->trimmed_up_to = a;
    }
}

void HText_appendHightextPiece(TextAnchor *anchor, std::string_view piece, int column)
{
    if (!anchor || !ZBCurrentText() || !anchor->hightext)
        return;
    const HightextPiece *pieces = hightext_extra(anchor);
    std::vector<HightextPiece> later(pieces, pieces + (anchor->hightext_count - 1));
    later.push_back({ZBCurrentText()->pool.copy(piece), static_cast<int16_t>(column)});
    setHightext(ZBCurrentText(), anchor, anchor->hightext, later);
}

namespace {

const char *rawPiece(const TextAnchor *anchor, int k, int &column)
{
    if (!anchor || k < 0 || k >= anchor->hightext_count)
        return nullptr;
    if (k == 0) {
        column = anchor->column;
        return anchor->hightext ? anchor->hightext : "";
    }
    const HightextPiece &piece = hightext_extra(anchor)[k - 1];
    column = piece.column;
    return piece.text;
}

} // namespace

const char *HText_hightextPiece(const TextAnchor *anchor, int k)
{
    int column = 0;
    const char *piece = rawPiece(anchor, k, column);
    while (piece && isAsciiSpace(*piece))
        ++piece;
    return piece;
}

int HText_hightextColumn(const TextAnchor *anchor, int k)
{
    int column = 0;
    const char *piece = rawPiece(anchor, k, column);
    if (!piece)
        return -1;
    while (isAsciiSpace(*piece))
        ++piece, ++column;
    return column;
}

bool HText_anchorContains(const TextAnchor *anchor, std::string_view string)
{
    if (!anchor || string.empty())
        return false;
    std::string joined;
    for (int k = 0; k < std::min<int>(anchor->hightext_count, 10); ++k)
        if (const char *piece = HText_hightextPiece(anchor, k))
            joined += piece;
    if (joined.empty() && anchor->field())
        joined = anchor->field()->value.view();
    if (setting::case_sensitive_searching)
        return contains(joined, string);
    return ZBDisplayCharMode().utf8 ? ZBFindInLineNoCase(joined, string).has_value() : containsNoCase(joined, string);
}

bool HText_sameField(int number_a, const FormField *field_a, int number_b, const FormField *field_b, bool lines)
{
    if (number_a > 0 && number_a == number_b)
        return true;
    if (field_a && field_a == field_b)
        return true;
    return lines && field_a && field_b && field_a->type == F_TEXTAREA_TYPE && field_b->type == F_TEXTAREA_TYPE &&
           field_a->number == field_b->number &&
           (field_a->name.empty() || field_b->name.empty() || field_a->name == field_b->name);
}
