// The seam between the text model and the anchor module.
#include "application/document/DocumentAnchors.h"

namespace {

/// Knows nothing of anchors: documents stand alone, and every link leads to a place without an address.
class Unlinked final : public DocumentAnchors {
public:
    HText *document(HTParentAnchor *) override { return nullptr; }
    void setDocument(HTParentAnchor *, HText *) override {}
    std::string address(HTParentAnchor *) override { return {}; }
    std::optional<std::string> postData(HTParentAnchor *) override { return std::nullopt; }
    bool isHead(HTParentAnchor *) override { return false; }
    bool hasBookmark(HTParentAnchor *) override { return false; }
    bool noCache(HTParentAnchor *) override { return false; }
    void unlinkChildren(HTParentAnchor *) override {}
    bool release(HTParentAnchor *) override { return false; }
    std::optional<std::string> destination(HTChildAnchor *child) override
    {
        return child ? std::optional<std::string>("") : std::nullopt;
    }
    std::string destinationDocument(HTChildAnchor *) override { return {}; }
    std::string name(HTChildAnchor *) override { return {}; }
    bool isInternalLink(HTChildAnchor *) override { return false; }
    bool isServerSideImageMap(HTChildAnchor *) override { return false; }
};

Unlinked unlinked;
DocumentAnchors *inUse = &unlinked;

} // namespace

DocumentAnchors &documentAnchors() { return *inUse; }

DocumentAnchors *setDocumentAnchors(DocumentAnchors *anchors)
{
    DocumentAnchors *old = inUse;
    inUse = anchors ? anchors : &unlinked;
    return old;
}
