// An index of the anchors of the current document by line, rebuilt when the document or its anchors change.
#include "application/view/AnchorIndex.h"

#include "application/document/GridText.h"

#include <algorithm>
#include <vector>

namespace {

// Keeps one list of anchor pointers for the document asked about last and answers line lookups
// from it by bisection. Each lookup first goes through `indexFor`, which rebuilds the list when
// the document, its last anchor or its anchor count differs from what was noted. Bisection needs
// ascending lines, so a list out of order is flagged and the lookups fall back to the first anchor
// or a full walk.
struct Index {
    const HText *text = nullptr;
    const TextAnchor *last = nullptr;
    size_t count = 0;
    bool ordered = true;
    std::vector<TextAnchor *> anchors;
};

Index &indexFor(HText *text)
{
    static Index index;
    if (index.text != text || index.last != text->last_anchor || index.count != text->anchor_store.size()) {
        index.text = text;
        index.last = text->last_anchor;
        index.count = text->anchor_store.size();
        index.anchors.clear();
        index.ordered = true;
        for (TextAnchor *a = text->first_anchor; a; a = a->next) {
            if (!index.anchors.empty() && index.anchors.back()->line_num > a->line_num)
                index.ordered = false;
            index.anchors.push_back(a);
        }
    }
    return index;
}

} // namespace

TextAnchor *ZBFirstAnchorFrom(HText *text, int line)
{
    if (!text)
        return nullptr;
    Index &index = indexFor(text);
    if (!index.ordered)
        return text->first_anchor;
    auto at = std::partition_point(index.anchors.begin(), index.anchors.end(),
                                   [line](const TextAnchor *a) { return a->line_num < line; });
    return at == index.anchors.end() ? nullptr : *at;
}

TextAnchor *ZBLastAnchorBefore(HText *text, int line)
{
    if (!text)
        return nullptr;
    Index &index = indexFor(text);
    if (!index.ordered) {
        // Without line order the whole list is walked, and the match latest in the list wins, not
        // the one on the highest line.
        TextAnchor *found = nullptr;
        for (TextAnchor *a = text->first_anchor; a; a = a->next)
            if (a->line_num < line)
                found = a;
        return found;
    }
    auto at = std::partition_point(index.anchors.begin(), index.anchors.end(),
                                   [line](const TextAnchor *a) { return a->line_num < line; });
    return at == index.anchors.begin() ? nullptr : *(at - 1);
}

TextAnchor *ZBLinkWalkStart(HText *text, int line, int &line_before,
                            const std::function<bool(const TextAnchor *, const TextAnchor *)> &same_group)
{
    // Set before the early returns, so that a walk from the first anchor gets -1.
    line_before = -1;
    if (!text)
        return nullptr;
    Index &index = indexFor(text);
    if (!index.ordered || index.anchors.empty())
        return text->first_anchor;
    auto at = std::partition_point(index.anchors.begin(), index.anchors.end(),
                                   [line](const TextAnchor *a) { return a->line_num < line; });
    if (at == index.anchors.begin())
        return text->first_anchor;
    size_t i = static_cast<size_t>(at - index.anchors.begin()) - 1;
    while (i > 0 && (index.anchors[i - 1]->line_num == index.anchors[i]->line_num ||
                     same_group(index.anchors[i - 1], index.anchors[i])))
        --i;
    if (i > 0)
        line_before = index.anchors[i - 1]->line_num;
    return index.anchors[i];
}
