// The seam between the text model and the anchor module.
#include "application/document/DocumentAnchors.h"
#include "library/address/HTAnchor.h"

namespace {

/// The anchor module itself.
class AnchorModule final : public DocumentAnchors {
public:
    HText *document(HTParentAnchor *anchor) override { return HTAnchor_document(anchor); }
    void setDocument(HTParentAnchor *anchor, HText *text) override { HTAnchor_setDocument(anchor, text); }
    std::string address(HTParentAnchor *anchor) override { return HTAnchor_address(anchor).value_or(""); }
    std::optional<std::string> postData(HTParentAnchor *anchor) override
    {
        return anchor ? anchor->post_data : std::nullopt;
    }
    bool isHead(HTParentAnchor *anchor) override { return anchor && anchor->head_request; }
    bool hasBookmark(HTParentAnchor *anchor) override { return anchor && !anchor->bookmark.empty(); }
    bool noCache(HTParentAnchor *anchor) override { return anchor && anchor->no_cache; }
    const HTAtom *outputFormat(HTParentAnchor *anchor) override { return anchor ? anchor->output_format : nullptr; }
    int textCharset(HTParentAnchor *anchor, int display) override
    {
        if (!anchor)
            return display;
        if (HTAnchor_getUCZBhndl(anchor, UC_STAGE_TEXT) < 0)
            HTAnchor_setUCInfoStage(anchor, display, UC_STAGE_TEXT, 3);
        return HTAnchor_getUCZBhndl(anchor, UC_STAGE_TEXT);
    }
    std::optional<std::string> declaredCharset(HTParentAnchor *anchor) override
    {
        if (!anchor || anchor->charset.empty())
            return std::nullopt;
        return std::string(anchor->charset.view());
    }
    void forgetCharsets(HTParentAnchor *anchor) override
    {
        if (anchor)
            anchor->charset_stages.reset();
    }
    void unlinkChildren(HTParentAnchor *anchor) override { HTAnchor_unlinkChildren(anchor); }
    bool release(HTParentAnchor *anchor) override
    {
        HTAnchor_resetUCInfoStage(anchor, -1, UC_STAGE_STRUCTURED, 0);
        HTAnchor_resetUCInfoStage(anchor, -1, UC_STAGE_TEXT, 0);
        HTAnchor_clearSourceCache(anchor);
        HTAnchor_unlinkChildren(anchor);
        HTAnchor_setDocument(anchor, nullptr);
        return HTAnchor_delete(anchor->parent);
    }

    std::optional<std::string> destination(HTChildAnchor *child) override { return HTAnchor_linkAddress(child); }
    bool hasDestination(HTChildAnchor *child) override { return HTAnchor_hasLink(child); }
    std::string destinationDocument(HTChildAnchor *child) override { return std::string(HTAnchor_linkDocument(child)); }
    std::string name(HTChildAnchor *child) override { return child ? std::string(child->name.view()) : ""; }
    bool isInternalLink(HTChildAnchor *child) override { return child && child->type == HTInternalLink(); }
    bool isServerSideImageMap(HTChildAnchor *child) override
    {
        HTAnchor *dest = HTAnchor_followLink(child);
        return dest && HTAnchor_isISMAPScript(dest);
    }
};

/// The anchor module and the one the text model asks: the module itself, or a test's stand-in.
struct AnchorsState {
    AnchorModule module;
    DocumentAnchors *inUse = &module;
};

AnchorsState state;

} // namespace

DocumentAnchors &documentAnchors() { return *state.inUse; }

DocumentAnchors *setDocumentAnchors(DocumentAnchors *anchors)
{
    DocumentAnchors *old = state.inUse;
    state.inUse = anchors ? anchors : &state.module;
    return old;
}
