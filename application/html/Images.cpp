// IMG in the HTML stream: the label that stands for an image, and the links an image may carry: to its client-side
// map page, to the server-side map of an enclosing link, and to the image itself.
#include "application/html/LinkElements.h"

#include "application/Settings.h"
#include "application/document/GridText.h"
#include "application/document/Host.h"
#include "application/document/Settings.h"
#include "base/HTString.h"
#include "base/Trace.h"
#include "charsets/ZBCharUtils.h"
#include "library/address/HTAnchor.h"
#include "library/address/HTParse.h"

namespace {

/// What an IMG start tag asks for, worked out before anything is written.
struct Image {
    // No value means that there was no SRC; an empty SRC is a different case.
    std::optional<std::string_view> src;
    /// The destination of the enclosing A.
    HTParentAnchor *enclosing = nullptr;
    // Set by findServerSideMap, and cleared again when a client-side map takes its place or when
    // imageLabel falls back to the bare title.
    bool ismap = false;
    /// "ZORBELIMGMAP:" and the map's address; empty without a usable USEMAP.
    std::string map_link;
    // The USEMAP began with '#', so the map link is made as an internal link.
    bool map_internal = false;
    std::string title;
    std::string label;
    std::string id;
};

/// "[file]" with `verbose_images` and a source that names a file, else the plain label.
std::string fileLabel(const Image &image, std::string_view plain)
{
    return setting::verbose_images && HTML_src_names_file(image.src) ? HTML_basename_label(image.src)
                                                                     : std::string(plain);
}

// A TITLE that is not empty takes the place of any bracketed label.
std::string orTitle(const Image &image, std::string fallback)
{
    if (!image.title.empty())
        return image.title;
    return fallback;
}

// Only an image inside an open A with a destination can belong to a server-side map. Otherwise
// `enclosing` stays null and `ismap` false.
void findServerSideMap(HTMLHandler &me, const ElementArgs &args, Image &image)
{
    HTChildAnchor *link = me.link.inA ? HTML_current_link(me) : nullptr;
    if (!link)
        return;
    image.enclosing = HTAnchor_parent(HTAnchor_followLink(link));
    if (!image.enclosing)
        return;
    std::string address(image.enclosing->address());
    if (image.enclosing->server_image_map) {
        ZB_TRACE("HTML: '%s' is an ISMAP script\n", address);
        image.ismap = true;
    } else if (args.has(HTML_IMG_ISMAP)) {
        ZB_TRACE("HTML: Designating '%s' as an ISMAP script\n", address);
        // The mark is set on the destination, not on the image, so later images linking to the
        // same place count as ISMAP even without the attribute.
        image.enclosing->server_image_map = true;
        image.ismap = true;
    }
}

void findMapLink(HTMLHandler &me, const ElementArgs &args, Image &image)
{
    auto usemap = args.nonEmpty(HTML_IMG_USEMAP);
    if (!usemap)
        return;
    std::string map(*usemap);
    // Taken from the raw value, before ZBLegitimizeHREF gets the string to change.
    image.map_internal = map.starts_with('#');
    ZBLegitimizeHREF(me, map, true, true);
    // A USEMAP without a fragment names no map: "nav" is ignored where "#nav" is used.
    if (map.find('#') == std::string::npos)
        return;
    // The base decides which document the map is looked for in: with a BASE, "#nav" belongs to the
    // current document only if seek_frag_map_in_cur is set.
    bool own = !me.link.inBASE || (map.starts_with('#') && setting::seek_frag_map_in_cur);
    std::string base = own ? HTML_document_address(me) : HTML_base_address(me);
    image.map_link = "ZORBELIMGMAP:" + HTParse(map, base, PARSE_ALL);
    // The client-side map wins. `enclosing` is dropped too, so closeEnclosing writes neither an
    // ISMAP label nor "[LINK]". This relies on findServerSideMap having run before.
    if (setting::no_ismap_if_usemap && image.ismap) {
        image.ismap = false;
        image.enclosing = nullptr;
    }
}

/// The text shown for the image.
std::string imageLabel(HTMLHandler &me, const ElementArgs &args, Image &image)
{
    // An ALT comes first, then the fallbacks. `image` is not const because a fallback may clear
    // `ismap`.
    bool links = HTML_linksForAllImages();
    bool has_map = !image.map_link.empty();
    auto alt = args.get(HTML_IMG_ALT);
    // The order ranks what the label has to stand for: client-side map, server-side map, enclosing
    // link, plain image. `anchor_ismap` covers an ISMAP attribute inside an A.
    auto fallbacks = [&](bool anchor_ismap) -> std::string {
        if (has_map)
            return orTitle(image, HTML_image_label(image.src, "USEMAP"));
        if (image.ismap || anchor_ismap)
            return orTitle(image, HTML_image_label(image.src, "ISMAP"));
        if (me.link.inA && image.enclosing)
            return orTitle(image, fileLabel(image, "[LINK]"));
        // With no ALT and both settings off, a plain image shows its title or nothing: an IMG with
        // only SRC gets an empty label.
        if (!anchor_ismap && !HTML_pseudoAltsForInlines() && !links && alt == std::nullopt) {
            image.ismap = false;
            return image.title;
        }
        return orTitle(image, args.has(HTML_IMG_ISOBJECT) ? "(OBJECT)" : fileLabel(image, "[INLINE]"));
    };
    // An empty ALT is respected and hides the image, unless images are shown as links, which need
    // some text.
    if (alt && (!links || !alt->empty())) {
        std::string label = me.translated(*alt, me.tag_charset);
        // When the label will be the text of a link, blanks around it are cut, and an ALT of
        // blanks alone is replaced by a fallback. Otherwise the ALT is kept as it is.
        if (links || has_map) {
            ZBTrimHead(label);
            ZBTrimTail(label);
            if (label.empty())
                return fallbacks(false);
        }
        return label;
    }
    return fallbacks(me.link.inA && args.has(HTML_IMG_ISMAP));
}

/// Closes the text of the enclosing A before the map link: a server-side map or the A's own link shows its label.
void closeEnclosing(HTMLHandler &me, const Image &image)
{
    // The dash is written only after a label, so it doesn't stand alone.
    bool labelled = image.ismap || image.enclosing;
    if (image.ismap) {
        HTML_blank(me);
        HTML_add_text(me, HTML_image_label(image.src, "ISMAP"));
    } else if (image.enclosing) {
        HTML_blank(me);
        HTML_add_text(me, "[LINK]");
    }
    // Bold ends before the anchor that contains it, and the number is zeroed because that anchor
    // is closed. `inA` stays true: the A element itself is still open.
    if (me.link.inBoldA)
        HTML_bold_end(me);
    me.link.inBoldA = false;
    HText_endAnchor(me.text, me.link.CurrentANum);
    me.link.CurrentANum = 0;
    if (labelled)
        HTML_add_char(me, '-');
}

void beginMapLink(HTMLHandler &me, const Image &image)
{
    me.link.CurrentPlainA = nullptr;
    // The map link replaces the A's link as the current one, so closeEnclosing must run first when
    // inside an A.
    me.link.CurrentA =
        HTAnchor_findChildAndLink(me.node_anchor, "", image.map_link, image.map_internal ? HTInternalLink() : nullptr);
    HTParentAnchor *dest = HTAnchor_parent(HTAnchor_followLink(me.link.CurrentA));
    // A title is given only to a destination that has none, so the first titled image sets it.
    if (dest && !image.title.empty() && HTAnchor_title(dest).empty())
        HTAnchor_setTitle(dest, image.title);
    me.link.CurrentANum = HText_beginAnchor(me.text, me.in_underline, me.link.CurrentA);
    // Leaves the link and its bold open; the caller decides when they end.
    if (!me.link.inBoldA)
        HTML_bold_start(me);
    me.link.inBoldA = true;
}

/// Ends the link just written (map link or the A's) and writes '-' before what follows.
void endLinkWithDash(HTMLHandler &me)
{
    if (me.link.inBoldA)
        HTML_bold_end(me);
    me.link.inBoldA = false;
    HText_endAnchor(me.text, me.link.CurrentANum);
    me.link.CurrentANum = 0;
    HTML_add_char(me, '-');
}

// Writes up to three links in a row. Inside an A with a map, the label "Plan" and verbose_images
// off, the text is "[LINK]-Plan-[IMAGE]"; without the map it is "Plan-[IMAGE]". Outside an A and
// without a map, "Plan" itself is the link to the image.
void writeWithImageLink(HTMLHandler &me, const ElementArgs &args, const Image &image, const std::string &address)
{
    bool has_map = !image.map_link.empty();
    std::string link_label = image.label;
    // If the label has been written already, the image link needs a text of its own; if not, it
    // carries the label.
    bool wrote_label = me.link.inA || has_map;
    if (me.link.inA && has_map) {
        closeEnclosing(me, image);
        HTML_add_named_anchor(me, image.id);
        beginMapLink(me, image);
        HTML_add_text(me, image.label);
        endLinkWithDash(me);
    } else if (me.link.inA) {
        HTML_blank(me);
        HTML_add_text(me, image.label);
        endLinkWithDash(me);
        HTML_add_named_anchor(me, image.id);
    } else if (has_map) {
        HTML_blank(me);
        HTML_add_named_anchor(me, image.id);
        beginMapLink(me, image);
        HTML_add_text(me, image.label);
        endLinkWithDash(me);
    } else {
        HTML_blank(me);
        HTML_add_named_anchor(me, image.id);
    }
    if (wrote_label) {
        if (args.has(HTML_IMG_ISOBJECT))
            link_label = has_map || image.ismap ? "(IMAGE)" : "(OBJECT)";
        else
            link_label = fileLabel(image, "[IMAGE]");
    }
    me.link.CurrentPlainA = nullptr;
    me.link.CurrentA = HTAnchor_findChildAndLink(me.node_anchor, "", address, nullptr);
    me.link.CurrentANum = HText_beginAnchor(me.text, me.in_underline, me.link.CurrentA);
    // Started without a test, because bold begun for an earlier link has been ended by
    // endLinkWithDash.
    HTML_bold_start(me);
    HTML_add_text(me, link_label);
    // Inside an A the image link is left open: `CurrentANum` and `inBoldA` stay set, so further
    // text of the A falls into this link.
    if (me.link.inA) {
        HTML_blank(me);
        me.link.inBoldA = true;
        return;
    }
    HTML_bold_end(me);
    HText_endAnchor(me.text, me.link.CurrentANum);
    me.link.CurrentANum = 0;
    HTML_blank(me);
}

void writeWithoutImageLink(HTMLHandler &me, const Image &image)
{
    // Without a map the label is plain text; inside an A it simply becomes part of that link.
    if (image.map_link.empty()) {
        HTML_blank(me);
        HTML_add_named_anchor(me, image.id);
        HTML_add_text(me, image.label);
        HTML_blank(me);
        return;
    }
    if (me.link.inA)
        closeEnclosing(me, image);
    else
        HTML_blank(me);
    HTML_add_named_anchor(me, image.id);
    beginMapLink(me, image);
    HTML_add_text(me, image.label);
    // Outside an A the map link ends here. Inside one it stays open, and the rest of the A's text
    // belongs to it.
    if (!me.link.inA) {
        HTML_bold_end(me);
        me.link.inBoldA = false;
        HText_endAnchor(me.text, me.link.CurrentANum);
        me.link.CurrentANum = 0;
    }
}

} // namespace

// Gathers everything about the image first, then writes it in one of two ways, depending on
// whether the image gets a link to itself.
int HTML_start_IMG(HTMLHandler &me, const ElementArgs &args, int &)
{
    me.applyPendingStyle();
    Image image;
    if (!HTML_has_attributes(args, HTML_IMG_ATTRIBUTES)) {
        HTML_blank(me);
        if (HTML_pseudoAltsForInlines() || HTML_linksForAllImages())
            HTML_add_text(me, "[INLINE]");
        HTML_blank(me);
        me.in_word = false;
        return 0;
    }
    image.src = args.get(HTML_IMG_SRC);
    // The order matters: findMapLink may cancel what findServerSideMap found, and imageLabel reads
    // the results of both as well as the title.
    findServerSideMap(me, args, image);
    findMapLink(me, args, image);
    if (auto title = args.get(HTML_IMG_TITLE))
        image.title = HTML_display_value(me, *title, me.tag_charset);
    image.label = imageLabel(me, args, image);
    // A map link needs some text to be followed by.
    if (!image.map_link.empty() && image.label.empty())
        image.label = HTML_image_label(image.src, "USEMAP");
    ZB_TRACE("HTML IMG: USEMAP=%d ISMAP=%d ANCHOR=%d PARA=%d\n", !image.map_link.empty(), image.ismap, me.link.inA,
             me.text ? !HText_atParagraphStart(me.text) : 0);
    if (auto id = args.nonEmpty(HTML_IMG_ID))
        image.id = HTML_expanded(*id, me.tag_charset);
    // Without a text object nothing can be written, but a destination marked as a server-side map
    // keeps its mark.
    if (!me.text)
        return 0;

    std::string address;
    // The address stays empty when the setting is off or SRC is missing or empty, and may come out
    // empty from ZBLegitimizeHREF; then no image link is made.
    if (HTML_linksForAllImages() && image.src && !image.src->empty()) {
        address = std::string(*image.src);
        ZBLegitimizeHREF(me, address, true, true);
    }
    if (!address.empty())
        writeWithImageLink(me, args, image, address);
    else
        writeWithoutImageLink(me, image);
    me.in_word = false;
    return 0;
}
