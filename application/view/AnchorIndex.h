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
