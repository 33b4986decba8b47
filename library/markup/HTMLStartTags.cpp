// Start tags that the library writes itself, for anchors and the search prompt.
#include "library/markup/HTMLDTD.h"
#include "library/streams/HTStream.h"

namespace {

/// The attributes of one start tag being written.
struct StartTag {
    // Both arrays start out cleared, so an attribute that is not set is absent with a null value.
    bool present[MAX_ATTRIBUTES] = {};
    const char *value[MAX_ATTRIBUTES] = {};

    void set(int attribute, const char *text)
    {
        present[attribute] = true;
        // Keeps the pointer, not a copy: the text must stay valid until `start_element` has
        // returned.
        value[attribute] = text;
    }
};

bool given(const char *text) { return text && *text; }

} // namespace

void HTMLDTD_startAnchor(HTStructured &target, const char *name, const char *href)
{
    StartTag tag;
    if (given(name))
        tag.set(HTML_A_NAME, name);
    // An empty address still sends HREF with an empty value, whereas an empty name sends no NAME.
    if (href)
        tag.set(HTML_A_HREF, href);
    target.start_element(HTML_A, tag.present, tag.value, -1, nullptr);
}

void HTMLDTD_startTypedAnchor(HTStructured &target, const char *name, const char *href, const char *type,
                              int tag_charset)
{
    StartTag tag;
    if (given(name))
        tag.set(HTML_A_NAME, name);
    // Here an empty address leaves HREF out, unlike in `HTMLDTD_startAnchor`.
    if (given(href))
        tag.set(HTML_A_HREF, href);
    if (given(type))
        tag.set(HTML_A_TYPE, type);
    target.start_element(HTML_A, tag.present, tag.value, tag_charset, nullptr);
}

void HTMLDTD_startIsIndex(HTStructured &target, const char *prompt, const char *href)
{
    StartTag tag;
    if (given(prompt))
        tag.set(HTML_ISINDEX_PROMPT, prompt);
    // The same distinction: an empty prompt is left out, an empty address is sent.
    if (href)
        tag.set(HTML_ISINDEX_HREF, href);
    target.start_element(HTML_ISINDEX, tag.present, tag.value, -1, nullptr);
}
