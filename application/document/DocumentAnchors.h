/// What the text model asks of the anchor module about the document it renders and the links in it. It goes through
/// this one seam, so that layout can be tested on its own.
#pragma once

#include <optional>
#include <string>

struct HTAtom;
struct HText;
struct HTParentAnchor;
struct HTChildAnchor;

class DocumentAnchors {
public:
    virtual ~DocumentAnchors() = default;

    /// The rendered document attached to the record, or null; and attaching one (null detaches).
    virtual HText *document(HTParentAnchor *anchor) = 0;
    virtual void setDocument(HTParentAnchor *anchor, HText *text) = 0;
    /// The document's address, empty for none.
    virtual std::string address(HTParentAnchor *anchor) = 0;
    virtual std::optional<std::string> postData(HTParentAnchor *anchor) = 0;
    virtual bool isHead(HTParentAnchor *anchor) = 0;
    virtual bool hasBookmark(HTParentAnchor *anchor) = 0;
    virtual bool noCache(HTParentAnchor *anchor) = 0;
    /// The charset of the document's rendered text; an unset one becomes `display` first.
    virtual int textCharset(HTParentAnchor *anchor, int display) = 0;
    /// The charset that the response or a META element declared, none when none did.
    virtual std::optional<std::string> declaredCharset(HTParentAnchor *) { return std::nullopt; }
    /// The output format that the request of the document's load or rebuild asked for; null for "www/present".
    virtual const HTAtom *outputFormat(HTParentAnchor *) { return nullptr; }
    /// Forgets the document's charset stages, which the next load sets again.
    virtual void forgetCharsets(HTParentAnchor *anchor) = 0;
    /// Detaches the document's unnamed children from their destinations.
    virtual void unlinkChildren(HTParentAnchor *anchor) = 0;
    /// A document is being freed: reset its charset stages, drop its cached source, unlink its children, detach it
    /// and delete the anchor if nothing else needs it. True when the anchor was deleted.
    virtual bool release(HTParentAnchor *anchor) = 0;

    /// The full address of the link's destination (with its fragment), none when it is not linked.
    virtual std::optional<std::string> destination(HTChildAnchor *child) = 0;
    /// Whether the link is linked at all.
    virtual bool hasDestination(HTChildAnchor *child) { return destination(child).has_value(); }
    /// The address of the destination's document (without fragment).
    virtual std::string destinationDocument(HTChildAnchor *child) = 0;
    /// The link source's own name, empty for none.
    virtual std::string name(HTChildAnchor *child) = 0;
    /// Whether the link has the "internal link" type.
    virtual bool isInternalLink(HTChildAnchor *child) = 0;
    /// Whether the link leads to a server-side image map.
    virtual bool isServerSideImageMap(HTChildAnchor *child) = 0;
};

/// The seam in use.
DocumentAnchors &documentAnchors();
/// Puts another in place (null restores the module's own); returns the one it replaces.
DocumentAnchors *setDocumentAnchors(DocumentAnchors *anchors);
