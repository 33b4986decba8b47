// Lookups on the current document: link numbers, lines and on-screen links, fragments, and the text search.
#include "application/view/Lookups.h"

#include "application/document/GridText.h"
#include "application/document/Settings.h"
#include "application/system/Host.h"
#include "application/terminal/Curses.h"
#include "application/terminal/ScreenLinks.h"
#include "application/terminal/Settings.h"
#include "application/view/AnchorIndex.h"
#include "application/view/PageDisplay.h"
#include "application/view/ScreenPage.h"
#include "base/Printf.h"
#include "base/Trace.h"
#include "base/Translate.h"
#include "base/ZBStrings.h"
#include "library/Settings.h"
#include "library/address/HTAnchor.h"

#include <algorithm>

namespace {

// Answers questions about links and lines by walking the document's anchor list, which the walks
// take to be in line order. Anchor lines and top_of_screen count from 0, while search positions
// and the results of FindPound count from 1, hence the many steps of one between them. A text
// search runs from HText_findTarget through lineHasTarget to HText_positionSearchHit, which fills
// in the caller's ZBSearchPosition. Link movement gathers anchors into groups in
// HText_findAdjacentLink and leaves the new top line to topForGroup. What counts as a visible link
// is decided here and shared by most of the walks.
bool isVisible(const TextAnchor *a)
{
    if (!a->show_anchor)
        return false;
    if (a->link_type == HYPERTEXT_ANCHOR || a->link_type == INTERNAL_LINK_ANCHOR)
        return true;
    return a->link_type == INPUT_ANCHOR && a->field() && a->field()->type != F_HIDDEN_TYPE;
}

// Unlike isVisible, this does not ask for show_anchor, so a field counts by its type alone.
bool isVisibleField(const TextAnchor *a)
{
    return a->link_type == INPUT_ANCHOR && a->field() && a->field()->type != F_HIDDEN_TYPE;
}

TextAnchor *anchorNumbered(HText *text, int n)
{
    if (!text || n <= 0)
        return nullptr;
    if (TextAnchor *found = text->anchor_by_number.find(n))
        return found;
    // A number that the index does not hold is looked for in the list itself; the first anchor
    // with it wins.
    for (TextAnchor *a = text->first_anchor; a; a = a->next)
        if (a->number == n)
            return a;
    return nullptr;
}

bool onPage(const HText *text, int line)
{
    return line >= text->top_of_screen && line < text->top_of_screen + ZBDisplayLines();
}

} // namespace

int HTdocument_line_count() { return ZBCurrentText() ? ZBCurrentText()->Lines : 0; }

// One byte is added for the break after each line and taken back for the last: lines of 10, 0 and
// 5 bytes give 11 + 1 + 6 - 1 = 17.
long HTdocument_size()
{
    if (!ZBCurrentText())
        return -1;
    long size = 0;
    for (int i = 0; i < ZBCurrentText()->Lines; ++i)
        size += ZBCurrentText()->lines[i]->size + 1;
    return size - 1;
}

int HTdocument_top_line() { return ZBCurrentText() ? ZBCurrentText()->top_of_screen : 0; }

// A document shorter than the page starts at 0. With 100 lines and a page of 24, a top of 120
// becomes 78, while 100 itself is kept.
int HText_clampTopLine(HText *text, int top)
{
    if (!text || text->Lines < ZBDisplayLines() || top < 0)
        return 0;
    if (top > text->Lines)
        return text->Lines - ZBDisplayLines() + 2;
    return top;
}

int HText_lineOfLink(HText *text, int n)
{
    TextAnchor *a = anchorNumbered(text, n);
    if (!a)
        return -1;
    if ((a->show_anchor && a->link_type != INPUT_ANCHOR) || isVisibleField(a))
        return a->line_num;
    return -1;
}

int HText_offsetOfLink(HText *text, int n)
{
    TextAnchor *a = anchorNumbered(text, n);
    return a ? a->sgml_offset : -1;
}

int HText_linkNumberAtOffset(HText *text, int offset)
{
    if (!text || !text->first_anchor)
        return -1;
    const TextAnchor *nearest = nullptr;
    for (const TextAnchor *a = text->first_anchor; a; a = a->next) {
        if (a->sgml_offset == offset && a->number >= 0)
            return a->number;
        // The comparison is strict, so of two anchors equally far away the earlier one stays:
        // offset 15 between anchors at 10 and 20 gives the one at 10.
        if (!nearest || std::abs(a->sgml_offset - offset) < std::abs(nearest->sgml_offset - offset))
            nearest = a;
    }
    return nearest->number;
}

int HText_pageIndexOfLink(HText *text, int top, int n)
{
    if (!text || !anchorNumbered(text, n))
        return 0;
    int count = 0;
    for (const TextAnchor *a = ZBFirstAnchorFrom(text, top); a; a = a->next) {
        // The number is tested before the anchor is counted, so the result is the link's index
        // from 0. An unknown number also gives 0.
        if (a->number == n)
            return count;
        if (a->line_num >= top && ((a->show_anchor && a->link_type != INPUT_ANCHOR) || isVisibleField(a)))
            ++count;
    }
    return 0;
}

int HText_countPageLinks(HText *text, int top, int lines)
{
    if (!text)
        return 0;
    int first = top - 1, last = top + lines - 2;
    int count = 0;
    for (const TextAnchor *a = ZBFirstAnchorFrom(text, first); a && a->line_num <= last; a = a->next)
        if (a->line_num >= first && isVisible(a))
            ++count;
    return count;
}

int HTGetRelLinkNum(const ZBScreenPage &page, int n, int sign, int current)
{
    HText *text = page.text();
    ZB_TRACE("HTGetRelLinkNum(%d,%d,%d) -- HTMainText=%p\n", n, sign, current, static_cast<const void *>(text));
    if (!text)
        return 0;
    if (sign == 0)
        return n;
    int top = text->top_of_screen;
    bool haveCurrent = current >= 0 && current < page.screen_link_count;
    int curLine = haveCurrent ? page.screen_links[current].anchor_line : -1;
    int curColumn = haveCurrent ? page.screen_links[current].column : -1;
    int curAnchor = haveCurrent ? page.screen_links[current].anchor_number : 0;
    bool on_screen = haveCurrent && curLine >= top && curLine < top + ZBDisplayLines();
    ZB_TRACE("  scrtop=%d, curline=%d, curanchor=%d, display_lines=%d, %s\n", top, curLine, curAnchor, ZBDisplayLines(),
             on_screen ? "on_screen" : "0");
    // With a numbered current link on the page the sum is plain: from link 12, "+3" is 15 and "-3"
    // is 9.
    if (on_screen && curAnchor) {
        ZB_TRACE("curanchor=%d at line %d on screen\n", curAnchor, curLine);
        return sign == '+' ? curAnchor + n : curAnchor - n;
    }
    // Otherwise the count starts from the last numbered anchor above the page, or before the
    // current link when that is on the page without a number. If no such anchor is passed, the
    // current link's own number stays, 0 without one.
    int reference = curAnchor;
    bool remembered = false;
    TextAnchor *a = text->first_anchor;
    for (; a && a->line_num < top; a = a->next) {
        ZB_TRACE("  a->line_num=%d, a->number=%d\n", a->line_num, a->number);
        if (a->number) {
            reference = a->number;
            remembered = true;
        }
    }
    if (on_screen) {
        for (; a && (a->line_num < curLine || (a->line_num == curLine && a->column < curColumn)); a = a->next)
            if (a->number) {
                reference = a->number;
                remembered = true;
            }
    }
    ZB_TRACE("  a=%p, l=%p, curanchor=%d\n", static_cast<const void *>(a),
             static_cast<const void *>(a ? HText_line(text, a->line_num) : nullptr), reference);
    if (sign == '+')
        return reference + n;
    // The reference already lies before the position, so it is itself the first link back: with
    // reference 7, "-1" gives 7 and "+1" gives 8.
    if (remembered)
        return reference - n + 1;
    for (; a; a = a->next)
        if (a->number)
            return a->number - n;
    return 0;
}

int HTGetLinkInfo(const ZBScreenPage &page, int n, bool want_goto, ZBLinkInfoResult &out)
{
    HText *text = page.text();
    if (!text)
        return LINK_NONE;
    // One pass keeps three things ready for when link n turns up: `count`, the visible links from
    // the top line on; `position`, the link's place on its line from 1; and the last earlier line
    // with a visible link.
    int count = 0, position = 0, lastLine = -1, previousVisibleLine = -1;
    for (TextAnchor *a = text->first_anchor; a; a = a->next) {
        bool visible = isVisible(a);
        if (visible) {
            if (a->line_num != lastLine) {
                previousVisibleLine = lastLine;
                position = 0;
                lastLine = a->line_num;
            }
            ++position;
            if (a->line_num >= text->top_of_screen)
                ++count;
        }
        if (a->number != n)
            continue;
        if (want_goto || a->link_type == INPUT_ANCHOR) {
            if (!a->show_anchor)
                return LINK_NONE;
            if (onPage(text, a->line_num) && count <= page.screen_link_count) {
                out.line = text->top_of_screen;
                out.index = count - 1;
                return LINK_LINE_FOUND;
            }
            int back = ZBDisplayLines() < 4 ? ZBDisplayLines() - 1 : 3;
            out.line = std::max({a->line_num - back, previousVisibleLine + 1, 0});
            out.index = position - 1;
            return LINK_LINE_FOUND;
        }
        const char *piece = HText_hightextPiece(a, 0);
        out.hightext = piece ? std::string(ZBSkipSpace(piece)) : std::string();
        HTChildAnchor *child = HText_linkChild(text, *a);
        HTAnchor *dest = child ? HTAnchor_followLink(child) : nullptr;
        out.has_address = dest != nullptr;
        if (ZBTraversal()) {
            out.address = dest ? HTAnchor_address(HTAnchor_parent(dest)).value_or("") : "";
            return LINK_ADDRESS;
        }
        if (setting::track_internal_links && a->link_type == INTERNAL_LINK_ANCHOR && a->madeChild()) {
            HTAnchor *typed = HTAnchor_followTypedLink(a->madeChild(), HTInternalLink());
            // The link is internal only when the typed link leads to the same destination as the
            // ordinary one; otherwise the plain address below is returned.
            if (typed && typed == dest) {
                out.address = HTAnchor_address(typed).value_or("");
                return LINK_INTERNAL;
            }
            if (typed)
                ZB_TRACE("HTGetLinkInfo: unexpected typed link to %s!\n", HTAnchor_address(typed).value_or(""));
        }
        // A link without a destination still returns LINK_ADDRESS, with an empty address;
        // has_address tells the two apart.
        out.address = dest ? HTAnchor_address(dest).value_or("") : "";
        return LINK_ADDRESS;
    }
    return LINK_NONE;
}

std::optional<int> FindPound(std::string_view name)
{
    ZB_TRACE("FindPound: searching for \"%s\"\n", name);
    if (!ZBCurrentText())
        return std::nullopt;
    for (TextAnchor *a = ZBCurrentText()->first_anchor; a; a = a->next) {
        HTChildAnchor *child = a->madeChild();
        if (!child || !child->name || child->name.view() != name)
            continue;
        int line = a->line_num + 1;
        ZB_TRACE("FindPound: Selecting anchor [%d] at line %d\n", a->number, line);
        return name == "ZorbelPseudoToolbar" ? a->line_num : line;
    }
    return std::nullopt;
}

bool HText_selectAnchor(HText *text, HTChildAnchor *child, int &top_line)
{
    if (!text)
        return false;
    TextAnchor *a = text->first_anchor;
    while (a && a->madeChild() != child)
        a = a->next;
    if (!a) {
        ZB_TRACE("HText: No such anchor in this text!\n");
        return false;
    }
    if (ZBCurrentText() != text)
        HText_select(text);
    ZB_TRACE("HText: Selecting anchor [%d] at line %d\n", a->number, a->line_num);
    int top = text->top_of_screen;
    if (text->stale || a->line_num < top || a->line_num > top + ZBDisplayLines())
        top_line = a->line_num - ZBDisplayLines() / 3;
    return true;
}

namespace {

bool lineHasTarget(HText *text, int n, std::string_view target)
{
    for (TextAnchor *a = ZBFirstAnchorFrom(text, n); a && a->line_num == n; a = a->next)
        if (isVisible(a) && HText_anchorContains(a, target))
            return true;
    HTLine *line = HText_line(text, n);
    if (!line)
        return false;
    return setting::case_sensitive_searching ? ZBFindInLine(line->text(), target).has_value()
                                             : ZBFindInLineNoCase(line->text(), target).has_value();
}

} // namespace

void HText_findTarget(const ZBScreenPage &page, int start, ZBSearchPosition &doc, std::string_view target,
                      int direction)
{
    HText *text = ZBCurrentText();
    if (!text || target.empty())
        return;
    int lines = text->Lines + 1; // the last line counts too
    int n = start + direction;
    // Lines here count from 1; each line is searched once, the start line last.
    for (int step = 0; step < lines; ++step, n += direction) {
        if (n <= 0)
            n = lines;
        if (n > lines)
            n = 1;
        if (lineHasTarget(text, n - 1, target)) {
            HText_positionSearchHit(page, doc, n, start);
            return;
        }
    }
    ZBShowUserMsg(HTSprintf(_("'%s' not found!"), target));
}

void HText_positionSearchHit(const ZBScreenPage &page, ZBSearchPosition &doc, int hit, int start)
{
    doc.hit = hit;
    int t = doc.line - 1;
    // The hit is kept within the first G lines of a new page, so M, at most 3, is the number of
    // lines that may stand above it.
    int G = std::min(ZBDisplayLines(), 4), M = G - 1;
    int before = -1;
    if (t < hit && hit <= t + ZBDisplayLines() && page.screen_link_count > 0) {
        for (int i = 0; i < page.screen_link_count; ++i) {
            int line = doc.line + page.screen_links[i].row - 1;
            if (line == hit) {
                // A link on the hit's own line leaves the page where it is and becomes the current
                // link.
                doc.target_line = doc.line;
                doc.link = i;
                return;
            }
            if (line < hit)
                before = i;
        }
    }
    TextAnchor *last = page.text() ? ZBLastAnchorBefore(page.text(), hit) : nullptr;
    int A = last ? last->line_num + 1 : -1;
    int S = start, T = hit;
    // Keeps the page when the hit is among its first G lines and the search started at or below
    // the hit. Otherwise the hit goes M lines below the top: hit 50 gives 47, and a hit in the
    // first four lines gives 1.
    auto fallback = [&]() {
        if (t < T && S >= T && t + G >= T)
            return t + 1;
        return G < T ? T - M : 1;
    };
    int W;
    // Without an anchor at or above the hit there is no link to bring on the page with it.
    if (A >= 1 && A >= T - M) {
        if (t < T && S >= A)
            W = (S < T && T - S - 1 <= M) ? S + 1 : fallback();
        else
            W = A;
    } else if (S < T && T - S - 1 <= M) {
        W = S + 1;
    } else {
        W = fallback();
    }
    doc.target_line = W;
    if (W == doc.line && before >= 0)
        doc.link = before;
}

int HText_linkNearestHit(HText *text, int top, int hit, std::string_view target)
{
    if (!text || hit < top)
        return 0;
    int index = 0;
    int above = -1;
    int onLine = -1;
    for (const TextAnchor *a = ZBFirstAnchorFrom(text, top - 1); a && a->line_num <= hit - 1; a = a->next) {
        if (a->line_num < top - 1 || !isVisible(a))
            continue;
        if (a->line_num < hit - 1) {
            above = index;
        } else {
            if (!target.empty() && HText_anchorContains(a, target))
                return index;
            if (onLine < 0)
                onLine = index;
        }
        ++index;
    }
    if (onLine >= 0)
        return onLine;
    return above >= 0 ? above : 0;
}

HTChildAnchor *HText_childAnchorOfLink(int n, const TextAnchor *&cursor)
{
    if (n <= 0 || !ZBCurrentText())
        return nullptr;
    // Link 1 restarts from the first anchor whatever the cursor holds. Other numbers are sought
    // from the cursor on, so it has to belong to the current document; a miss leaves it unchanged.
    const TextAnchor *a = (n == 1 || !cursor) ? ZBCurrentText()->first_anchor : cursor;
    for (; a; a = a->next)
        if (a->number == n) {
            cursor = a;
            return HText_linkChild(ZBCurrentText(), const_cast<TextAnchor &>(*a));
        }
    return nullptr;
}

std::optional<std::string> HText_fieldTypeOfLink(int n, std::string &out)
{
    HText *text = ZBCurrentText();
    TextAnchor *a = anchorNumbered(text, n);
    if (a && a->link_type == INPUT_ANCHOR && a->field()) {
        out = HText_fieldTypeName(a->field()->type);
        return out;
    }
    // Nothing is returned, and `out` is left alone, only when the document has anchors and none
    // has this positive number. A link that is not a field, or no document at all, gives the text
    // below.
    if (text && text->first_anchor && n > 0 && !a)
        return std::nullopt;
    out = _("unknown field or link");
    return out;
}

bool HText_nextInSameField(const ZBScreenPage &page, int current, int direction)
{
    if (!page.text() || current < 0 || current >= page.screen_link_count)
        return false;
    const ScreenLink &link = page.screen_links[current];
    // The walk starts at the field's line, so that it costs the same anywhere in a long document.
    TextAnchor *previous = ZBLastAnchorBefore(page.text(), link.anchor_line);
    for (TextAnchor *a = ZBFirstAnchorFrom(page.text(), link.anchor_line); a; previous = a, a = a->next) {
        // Once the current link's number is reached on an anchor of another field, the field
        // cannot follow and the walk gives up.
        if (link.anchor_number && a->number >= link.anchor_number && a->field() != link.form_field)
            return false;
        if (a->link_type != INPUT_ANCHOR || a->field() != link.form_field)
            continue;
        TextAnchor *other = direction < 0 ? previous : a->next;
        if (!other)
            return false;
        return HText_sameField(a->number, a->field(), other->number, other->field(), true);
    }
    return false;
}

namespace {

struct LinkGroup {
    TextAnchor *first = nullptr;
    int size = 0;
    int line_before = -1; ///< the last line with a visible link before the group's line
    int position = 0;     ///< of the group's first anchor among the visible links of its line, from 1
};

/// The new top for showing a group that starts on line d.
int topForGroup(HText *text, const LinkGroup &group)
{
    int d = group.first->line_num, t = text->top_of_screen, E = ZBDisplayLines();
    int g = 0;
    if (d < t && d > E)
        g = d + E * ((E + t - d - 1) / E) - t;
    else if (d >= t && d > E)
        g = text->Lines - d > E ? (d < t + E ? 3 : (d - t) % E) : d + E - text->Lines - 1;
    if (g < 0)
        g = 0;
    int top = g < E ? d - g : d - E + 1;
    // No earlier link may share the page above the group, since the caller gets the group's
    // position on its line as its index.
    if (group.line_before >= top)
        top = group.line_before + 1;
    return std::max(top, 0);
}

} // namespace

int HText_findAdjacentLink(const ZBScreenPage &page, int current, int &top, int *index, int direction, bool merge)
{
    HText *text = page.text();
    if (!text)
        return ADJACENT_NONE;
    bool haveCurrent = current >= 0 && current < page.screen_link_count;
    const ScreenLink *link = haveCurrent ? &page.screen_links[current] : nullptr;
    LinkGroup previous, group;
    std::optional<LinkGroup> chosen;
    bool chosePrevious = false;
    bool currentIsGroup = false, currentWasPrevious = false;
    int lastLine = -1, lineBefore = -1, position = 0;
    bool pastTop = false;
    // The walk starts a page above the top or the current link, or at the group before that however far up it lies,
    // so that moving between links costs the same anywhere in a long document.
    int from = text->top_of_screen;
    if (link)
        from = std::min(from, link->anchor_line);
    auto sameGroup = [merge](const TextAnchor *a, const TextAnchor *b) {
        return HText_sameField(a->number, a->field(), b->number, b->field(), merge);
    };
    TextAnchor *start = ZBLinkWalkStart(text, from - ZBDisplayLines() - 1, lastLine, sameGroup);
    for (TextAnchor *a = start; a && !chosen; a = a->next) {
        if (!isVisible(a))
            continue;
        if (a->line_num != lastLine) {
            lineBefore = lastLine;
            lastLine = a->line_num;
            position = 0;
        }
        ++position;
        if (group.first && HText_sameField(group.first->number, group.first->field(), a->number, a->field(), merge)) {
            ++group.size;
        } else {
            previous = group;
            // Remembers whether the group just closed held the current link; if so, a forward move
            // takes the new group at once.
            currentWasPrevious = currentIsGroup;
            currentIsGroup = false;
            group = {a, 1, lineBefore, position};
            if (haveCurrent && direction > 0 && currentWasPrevious) {
                chosen = group;
                break;
            }
        }
        if (haveCurrent) {
            if (!currentIsGroup &&
                HText_sameField(link->anchor_number, link->form_field, a->number, a->field(), merge)) {
                currentIsGroup = true;
                if (direction < 0) {
                    if (!previous.first)
                        return ADJACENT_NONE;
                    chosen = previous;
                    chosePrevious = true;
                } else if (direction == 0) {
                    chosen = group;
                }
            }
        } else if (!pastTop && a->line_num >= text->top_of_screen) {
            // Without a current link, the first visible link at or below the top decides: forward
            // takes its group, the other directions the group before it.
            pastTop = true;
            if (direction == 0)
                chosen = previous.first ? previous : group;
            else if (direction > 0)
                chosen = group;
            else if (previous.first)
                chosen = previous;
            else
                return ADJACENT_NONE;
        }
    }
    if (!chosen) {
        // The walk ran out. Without a current link, and not moving forward, all visible links lie
        // above the top, so the last group is the nearest.
        if (haveCurrent || direction > 0 || !group.first)
            return ADJACENT_NONE;
        chosen = group;
    }
    int d = chosen->first->line_num, t = text->top_of_screen, E = ZBDisplayLines();
    if (d < t && d >= t - E) {
        bool single = chosen->size == 1;
        if ((!haveCurrent && single) ||
            (haveCurrent && direction < 0 && chosePrevious && single && group.first && group.first->line_num >= t))
            return ADJACENT_SCROLL_ONLY;
        if (chosen->first->next && chosen->first->next->line_num >= t)
            return ADJACENT_SCROLL_ONLY;
    }
    top = topForGroup(text, *chosen);
    if (index)
        *index = chosen->position - 1;
    return ADJACENT_MOVE;
}
