/// The anchors of a document by line, so that a page far down a long document is reached by bisection rather than by
/// walking every anchor before it.
#pragma once

struct HText;
struct TextAnchor;

/// The first anchor whose line is `line` or later, with every anchor after it reachable through `next`; the first
/// anchor when the anchors are not in line order.
TextAnchor *ZBFirstAnchorFrom(HText *text, int line);
/// The last anchor whose line is before `line`, or null.
TextAnchor *ZBLastAnchorBefore(HText *text, int line);

#include <functional>

/// Where a walk over the links near `line` may start instead of at the first anchor: the first anchor of the line of
/// the last anchor before `line`, stepped back over anchors that `same_group` joins to it, with the line of the
/// anchor before that in `line_before` (-1 for none). The first anchor when the anchors are not in line order.
TextAnchor *ZBLinkWalkStart(HText *text, int line, int &line_before,
                            const std::function<bool(const TextAnchor *, const TextAnchor *)> &same_group);
