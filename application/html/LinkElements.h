/// What links, images, objects, forms and image maps share in the HTML stream: cleaning the addresses that a page
/// gives, named anchors at the current position, the labels that stand for images, bold markers around link text,
/// and the element cases that the families call across their files.
#pragma once

#include "application/html/HTMLHandler.h"

#include <optional>
#include <string>
#include <string_view>

/// Cleans an address taken from an attribute: blanks and line ends that a page put inside it are repaired,
/// references are expanded in the tag charset, and with `strip_dots` (and the `strip_dotdot_urls` setting) leading
/// "/.." segments of an http document's relative address are dropped, its fragment kept. The address's kind
/// (non-zero for one with a scheme), or 0 for a relative or empty one.
int ZBLegitimizeHREF(HTMLHandler &me, std::string &href, bool force_slash, bool strip_dots);

/// A named anchor at the current position, from the attribute's value with references expanded; nothing for an
/// absent or empty value or before the document has text.
void HTML_add_target_anchor(HTMLHandler &me, const ElementArgs &args, int attribute);
/// The same for a name that needs no translation.
void HTML_add_named_anchor(HTMLHandler &me, std::string_view name);

/// "[word]", or with `verbose_images` and a non-empty `src` "[word:file]", file being what follows its last '/'.
std::string HTML_image_label(std::optional<std::string_view> src, std::string_view word);
/// "[file]" for the part of `value` after its last '/'; "[]" for none.
std::string HTML_basename_label(std::optional<std::string_view> value);
/// An image source whose file name a label may show: a non-empty one that is no data: address.
bool HTML_src_names_file(std::optional<std::string_view> src);

/// The address that relative links of the document are resolved against: BASE when one was seen, else the
/// document's own.
std::string HTML_base_address(const HTMLHandler &me);
/// The document's own address, without its fragment.
std::string HTML_document_address(const HTMLHandler &me);
/// A value with its references expanded, its charset unchanged.
std::string HTML_expanded(std::string_view value, int tag_charset);
/// A value converted to the display charset and trimmed of blanks and control characters at both ends.
std::string HTML_display_value(const HTMLHandler &me, std::string_view value, int tag_charset);

/// Whether the tag has any of its `count` attributes.
bool HTML_has_attributes(const ElementArgs &args, int count);

/// Bold markers around link text, left out while bold text is on already.
void HTML_bold_start(HTMLHandler &me);
void HTML_bold_end(HTMLHandler &me);
/// One byte or marker straight into the document.
void HTML_add_char(HTMLHandler &me, char c);
/// A blank, and a label, through the character rules of the stream.
void HTML_blank(HTMLHandler &me);
void HTML_add_text(HTMLHandler &me, std::string_view text);
/// Ends the open A through the handler, as its end tag would.
void HTML_end_open_anchor(HTMLHandler &me);
/// The child anchor of the open A, made now if the link had none yet; null for none.
HTChildAnchor *HTML_current_link(HTMLHandler &me);

/// The attributes of a FIG, or of the OBJECT that is shown as one.
struct FigureArgs {
    bool isobject = false;
    bool imagemap = false;
    std::optional<std::string_view> id;
    std::optional<std::string_view> src;
    /// The ID still holds references to expand.
    bool convert = true;
};
/// FIG start: a block (or a blank for an object), its ID anchor and, when images are links, a link to its source.
void HTML_figure_start(HTMLHandler &me, const FigureArgs &figure, int tag_charset);
/// FIG end.
void HTML_figure_end(HTMLHandler &me);

/// The element cases of images and objects, which the link family's rows name.
int HTML_start_IMG(HTMLHandler &me, const ElementArgs &args, int &pushed);
int HTML_start_OBJECT(HTMLHandler &me, const ElementArgs &args, int &pushed);
int HTML_end_OBJECT(HTMLHandler &me, int element, HeapString *insert);
