/// Where the links of a document lead, as the list page and the references show them.
#pragma once

#include "application/document/GridText.h"
#include "library/address/HTAnchor.h"

/// The destination of a link anchor, or null when it has none or leads to itself.
inline HTAnchor *ZBLinkDestination(const TextAnchor &a)
{
    if (!a.anchor)
        return nullptr;
    HTAnchor *dest = HTAnchor_followLink(a.anchor);
    return dest == a.anchor ? nullptr : dest;
}

/// Whether the link anchor has a destination other than itself; its destination's anchor is not made for this.
inline bool ZBHasLinkDestination(const TextAnchor &a)
{
    return a.anchor && (HTAnchor_linkPending(a.anchor) || ZBLinkDestination(a));
}

/// Whether the destination is a fragment inside its document rather than the document itself.
inline bool ZBIsFragmentDestination(HTAnchor *dest)
{
    HTParentAnchor *parent = HTAnchor_parent(dest);
    return parent && dest != parent && dest != parent->core();
}
