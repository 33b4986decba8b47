/// Where the links of a document lead, as the list page and the references show them.
#pragma once

#include "application/document/GridText.h"
#include "library/address/HTAnchor.h"

/// The destination of a link anchor of `text`, or null when it has none or leads to itself; its anchor is made now.
inline HTAnchor *ZBLinkDestination(const HText *text, TextAnchor &a)
{
    HTChildAnchor *child = HText_linkChild(text, a);
    if (!child)
        return nullptr;
    HTAnchor *dest = HTAnchor_followLink(child);
    return dest == child ? nullptr : dest;
}

/// Whether the link anchor has a destination other than itself; its destination's anchor is not made for this.
inline bool ZBHasLinkDestination(const HText *text, TextAnchor &a)
{
    if (a.plainAddress())
        return true;
    return a.madeChild() && (HTAnchor_linkPending(a.madeChild()) || ZBLinkDestination(text, a));
}

/// Whether the destination is a fragment inside its document rather than the document itself.
inline bool ZBIsFragmentDestination(HTAnchor *dest)
{
    HTParentAnchor *parent = HTAnchor_parent(dest);
    return parent && dest != parent && dest != parent->core();
}
