// Links in the HTML stream: A, the named anchors, the cleaning of link addresses, and the elements that show an
// embedded thing by a label that may be a link (APPLET, EMBED, BGSOUND, FRAME, IFRAME, OVERLAY, FIG).
#include "application/html/LinkElements.h"

#include "application/Settings.h"
#include "application/document/GridText.h"
#include "application/document/Host.h"
#include "application/html/HTMLSwitches.h"
#include "application/system/CommandAddresses.h"
#include "application/system/Host.h"
#include "application/system/InternalPages.h"
#include "base/HTString.h"
#include "base/Trace.h"
#include "base/ZBStrings.h"
#include "charsets/UCRegistry.h"
#include "charsets/ZBCharUtils.h"
#include "library/address/HTAnchor.h"
#include "library/address/HTParse.h"
#include "library/address/Settings.h"
#include "library/host/Addresses.h"
#include "library/host/Host.h"

#include <array>

// ---------------------------------------------------------------------------------------------------------------
// Shared helpers

std::string HTML_document_address(const HTMLHandler &me)
{
    // Without a node anchor the address is empty, so callers need no null check of their own.
    return me.node_anchor ? std::string(me.node_anchor->address()) : std::string();
}

std::string HTML_base_address(const HTMLHandler &me)
{
    // A BASE without a usable address does not count; the document's own address then serves.
    if (me.link.inBASE && !me.link.base_href.empty())
        return std::string(me.link.base_href.view());
    return HTML_document_address(me);
}

std::string HTML_expanded(std::string_view value, int tag_charset)
{
    // Source and target charset are the same, so this only expands character references and does
    // not convert to the display charset. That suits names and addresses; text to be shown goes
    // through HTML_display_value.
    std::string text(value);
    constexpr UCTranslateFlags flags{.use_entities = true};
    if (!UCLeftAsItIs(text, flags))
        ZBUCFullyTranslateString(text, tag_charset, tag_charset, flags);
    return text;
}

std::string HTML_display_value(const HTMLHandler &me, std::string_view value, int tag_charset)
{
    std::string text = me.translated(value, tag_charset);
    ZBTrimHead(text);
    ZBTrimTail(text);
    return text;
}

void HTML_add_char(HTMLHandler &me, char c)
{
    // Writes straight to the text object, past put_character. The callers below use it for style
    // codes and for single marks between links, and without a text object it does nothing.
    if (me.text)
        HText_addChar(me.text, c);
}

void HTML_blank(HTMLHandler &me) { me.put_character(' '); }

void HTML_add_text(HTMLHandler &me, std::string_view text) { me.put_string(text); }

bool HTML_has_attributes(const ElementArgs &args, int count)
{
    for (int i = 0; i < count; ++i)
        if (args.has(i))
            return true;
    return false;
}

void HTML_bold_start(HTMLHandler &me)
{
    // Within a bold heading both this and HTML_bold_end write nothing. Otherwise the end of a link
    // would switch off the bold that belongs to the heading.
    if (!me.in_bold_heading)
        HTML_add_char(me, LY_BOLD_ON);
}

void HTML_bold_end(HTMLHandler &me)
{
    if (!me.in_bold_heading)
        HTML_add_char(me, LY_BOLD_OFF);
}

HTChildAnchor *HTML_current_link(HTMLHandler &me)
{
    // startA leaves a plain link with only CurrentPlainA set. The full child anchor is made here
    // on the first request and kept in CurrentA, so later calls return the same one.
    if (!me.link.CurrentA && me.link.CurrentPlainA && me.text)
        me.link.CurrentA = HText_linkChild(me.text, *me.link.CurrentPlainA);
    return me.link.CurrentA;
}

void HTML_end_open_anchor(HTMLHandler &me)
{
    // The close goes through the normal end-tag path, which resets bold, underline and the link
    // number. When no A is open nothing happens, so it can be called before any new link.
    if (me.link.inA)
        me.internalEnd(HTML_A);
}

void HTML_add_named_anchor(HTMLHandler &me, std::string_view name)
{
    if (!me.text || name.empty())
        return;
    // The anchor is opened and closed at once, so it marks a position and encloses no text. The
    // child stays in a local variable: CurrentA is untouched, and a name can be placed while a
    // link is being prepared.
    HTChildAnchor *child = HTAnchor_findChildAndLink(me.node_anchor, name, "", nullptr);
    HText_beginAnchor(me.text, me.in_underline, child);
    HText_endAnchor(me.text, 0);
}

void HTML_add_target_anchor(HTMLHandler &me, const ElementArgs &args, int attribute)
{
    if (!me.text)
        return;
    // A missing and an empty attribute are treated alike, as no name at all.
    if (auto value = args.nonEmpty(attribute))
        HTML_add_named_anchor(me, HTML_expanded(*value, me.tag_charset));
}

void HTMLHandler::addTargetAnchor(const ElementArgs &args, int id_attribute)
{
    HTML_add_target_anchor(*this, args, id_attribute);
}

namespace {

/// What follows the last '/', or all of it.
std::string_view fileName(std::string_view address)
{
    // "pics/logo.png" gives logo.png, and an address that ends in '/' gives an empty name.
    Split split = splitAtLast(address, '/');
    return split.found ? split.after : address;
}

} // namespace

bool HTML_src_names_file(std::optional<std::string_view> src)
{
    // A data: address carries the content itself, so its tail would be no file name but a stretch
    // of encoded data in the label.
    return src && !src->empty() && !startsWithNoCase(*src, "data:");
}

std::string HTML_image_label(std::optional<std::string_view> src, std::string_view word)
{
    // With verbose images on, the word IMG and the source /img/logo.png give [IMG:logo.png]. With
    // the setting off, or without a usable source, the label is [IMG].
    if (setting::verbose_images && HTML_src_names_file(src))
        return HTSprintf("[%s:%s]", word, fileName(*src));
    return HTSprintf("[%s]", word);
}

std::string HTML_basename_label(std::optional<std::string_view> value)
{
    return value ? HTSprintf("[%s]", fileName(*value)) : std::string("[]");
}

// ---------------------------------------------------------------------------------------------------------------
// Cleaning addresses

namespace {

constexpr std::string_view white = " \t\r\n";

/// Tabs and line ends inside a fragment become blanks.
std::string repairedFragment(std::string_view fragment) { return ZBCollapseBlanks(fragment, false); }

/// White space that a page put inside an address: in the fragment it becomes blanks; before it, line ends are
/// removed, and with them or a tab every other blank too.
void repairWhiteSpace(std::string &href)
{
    size_t blank = findAnyOf(href, white);
    if (blank == std::string::npos)
        return;
    size_t hash = href.find('#');
    // The first white space lies behind the '#', so the part before it has none and is kept as it
    // is. Without a '#' the position is npos, which is larger than any blank's, and the code below
    // runs.
    if (hash < blank) {
        href = href.substr(0, hash) + repairedFragment(std::string_view(href).substr(hash));
        return;
    }
    std::string head = href.substr(0, hash);
    std::string fragment = hash == std::string::npos ? std::string() : href.substr(hash);
    // Blanks alone are kept, as in "my file.html". A tab or line end shows that the address was
    // broken across lines, so "my \n file.html" becomes "myfile.html".
    if (findAnyOf(head, "\r\n\t") != std::string::npos)
        head = ZBRemoveBlanks(head);
    href = head + repairedFragment(fragment);
}

/// Leading "/.." segments removed from an absolute path; "/" when nothing remains.
std::string withoutLeadingDots(std::string_view path)
{
    // Three characters go each time, which leaves the slash that starts the next segment:
    // "/../../a" becomes "/../a" and then "/a". "/../.." shrinks to "/..", which the check after
    // the loop turns into "/".
    while (path.starts_with("/../"))
        path.remove_prefix(3);
    if (path == "/..")
        return "/";
    return std::string(path);
}

} // namespace

// Cleans `href` in place and returns its URL type, or 0 for an empty or relative address. White
// space goes first, then references are expanded, and only then is the type judged, since a
// reference may hide part of the scheme. `force_slash` and `strip_dots` matter only for relative
// addresses that begin with a dot.
int ZBLegitimizeHREF(HTMLHandler &me, std::string &href, bool force_slash, bool strip_dots)
{
    if (href.empty())
        return 0;
    // An address that ZBTrimExecURL takes on keeps its inner white space; the repair is for the
    // others. Either step may leave nothing, hence the second check for an empty address.
    if (!ZBTrimExecURL(href))
        repairWhiteSpace(href);
    if (href.empty())
        return 0;
    // As an address: "&copy=2" in a query stays as it is, and a control character that a reference makes is %XX.
    constexpr UCTranslateFlags asAddress{.use_entities = true, .hidden = true, .stype = UCStringType::Address};
    if (!UCLeftAsItIs(href, asAddress))
        ZBUCFullyTranslateString(href, me.tag_charset, me.tag_charset, asAddress);

    if (int kind = ZBURLTypeOf(href))
        return kind;
    // Only a relative address that begins with a dot is mended, against the base.
    if (href[0] != '.')
        return 0;
    std::string base = HTML_base_address(me);
    // With the slash "." and ".." name a directory explicitly. Against a file: base they stay as
    // written.
    if (force_slash && (href == "." || href == "..") && !startsWithNoCase(base, "file:"))
        href += '/';
    // The prefix "http" covers https as well. For other schemes a path that climbs above the root
    // is left alone.
    if (!setting::strip_dotdot_urls || !strip_dots || !startsWithNoCase(base, "http"))
        return 0;
    std::string absolute = HTParse(href, base, PARSE_ALL);
    std::string path = HTParse(absolute, "", PARSE_PATH | PARSE_PUNCTUATION);
    if (!path.starts_with("/../") && path != "/..")
        return 0;
    ZB_TRACE("ZBLegitimizeHREF: Bad value '%s' for http%s URL.\n", href, startsWithNoCase(base, "https") ? "s" : "");
    ZB_TRACE("                  Stripping lead dots.\n");
    // The flag keeps a page with many such links from repeating the message; the trace above is
    // still written for each one.
    if (!me.link.bad_partial_reported) {
        ZBShowUserMsg("Bad partial reference!  Stripping lead dots.");
        me.link.bad_partial_reported = true;
    }
    // The fragment stays with the address it belongs to.
    href = withoutLeadingDots(path) + HTParse(absolute, "", PARSE_ANCHOR | PARSE_PUNCTUATION);
    return 0;
}

// ---------------------------------------------------------------------------------------------------------------
// A

namespace {

/// An A with COORDS inside a MAP also stands for an area of the map.
void recordAnchorArea(HTMLHandler &me, const ElementArgs &args)
{
    // AREA numbers its attributes differently from A, so the values are copied to AREA's own
    // positions before the element is started. Only the address and a non-empty title are passed
    // on.
    std::array<bool, HTML_AREA_ATTRIBUTES> present{};
    std::array<const char *, HTML_AREA_ATTRIBUTES> value{};
    if (args.has(HTML_A_HREF)) {
        present[HTML_AREA_HREF] = true;
        value[HTML_AREA_HREF] = args.value[HTML_A_HREF];
    }
    if (args.nonEmpty(HTML_A_TITLE)) {
        present[HTML_AREA_TITLE] = true;
        value[HTML_AREA_TITLE] = args.value[HTML_A_TITLE];
    }
    me.internalStart(HTML_AREA, present.data(), value.data());
}

/// The program's own pages of links may mark links as internal; documents may not claim it.
bool typedInternalAllowed(const HTMLHandler &me)
{
    std::string address = HTML_document_address(me);
    return startsWithNoCase(address, "ZORBELIMGMAP:") || ZBIsInternalPage(address, LIST_PAGE) ||
           ZBIsInternalPage(address, ADDRESS_LIST_PAGE);
}

/// TITLE, CHARSET and ISMAP tell things about the destination document.
void describeDestination(HTMLHandler &me, const ElementArgs &args)
{
    // An anchor that only has a name leads nowhere, so there is no destination to describe.
    if (!HTAnchor_hasLink(me.link.CurrentA))
        return;
    // Most links say nothing of their destination, whose anchor is then made only when something asks for it.
    if (!args.has(HTML_A_TITLE) && !args.has(HTML_A_CHARSET) && !args.has(HTML_A_ISMAP)) {
        // Only the address is marked as a destination. Going on to HTAnchor_parent for every link
        // would make a document anchor for each one on a page.
        HTAnchor_markLinkDestination(me.link.CurrentA);
        return;
    }
    HTParentAnchor *dest = HTAnchor_parent(HTAnchor_followLink(me.link.CurrentA));
    if (auto title = args.get(HTML_A_TITLE)) {
        std::string shown = HTML_display_value(me, *title, me.tag_charset);
        // A title that the destination already has is kept; the link's TITLE only fills a gap.
        if (!shown.empty() && HTAnchor_title(dest).empty())
            HTAnchor_setTitle(dest, shown);
    }
    if (auto charset = args.nonEmpty(HTML_A_CHARSET)) {
        int handle = UCGetZBhndl_byMIME(*charset);
        if (handle < 0)
            handle = setting::assume_unrec_charset;
        // A link back to the same document must not change the charset of the page being parsed.
        // An unknown charset name falls back to the configured one, and a handle that is still
        // negative sets nothing.
        if (dest != me.node_anchor && handle >= 0) {
            HTAnchor_setUCInfoStage(dest, handle, UC_STAGE_DELIVERED, 1);
            HTAnchor_setUCInfoStage(dest, handle, UC_STAGE_PARSER, 2);
        }
    }
    if (args.has(HTML_A_ISMAP))
        dest->server_image_map = true;
}

int startA(HTMLHandler &me, const ElementArgs &args, int &)
{
    // This stands before the check for maps only, because in that mode the areas are what is
    // wanted and the link itself is not made.
    if (!me.link.map_address.empty() && args.has(HTML_A_COORDS))
        recordAnchorArea(me, args);
    if (HTML_mapsOnly())
        return 0;
    // Links do not nest, so an A still open ends here. The flag must be set after that call, since
    // endA clears it.
    HTML_end_open_anchor(me);
    me.link.inA = true;

    std::string name;
    // A non-empty ID takes precedence over NAME; the anchor gets a single name.
    if (auto id = args.nonEmpty(HTML_A_ID))
        name = HTML_expanded(*id, me.tag_charset);
    else if (auto named = args.nonEmpty(HTML_A_NAME))
        name = HTML_expanded(*named, me.tag_charset);

    std::string href;
    bool internal = false;
    if (args.has(HTML_A_HREF)) {
        me.link.inBoldA = true;
        std::string_view given = args.get(HTML_A_HREF).value_or("");
        // An empty HREF is treated as "#", a reference into the same document, and so becomes an
        // internal link.
        if (given.empty())
            given = "#";
        if (given[0] == '#') {
            internal = true;
            // A bare fragment only has its references expanded. ZBLegitimizeHREF is not needed, as
            // there is no path or scheme to mend.
            href = HTML_expanded(given, me.tag_charset);
        } else {
            href = std::string(given);
            // A result of 0 means that the address has no scheme of its own. In ftp and file
            // documents the seven characters "/foo/.." are then cut off, so "/foo/../pub" becomes
            // "/pub".
            if (ZBLegitimizeHREF(me, href, true, true) == 0 && href.starts_with("/foo/..")) {
                std::string document = HTML_document_address(me);
                if (startsWithNoCase(document, "ftp:") || startsWithNoCase(document, "file:"))
                    href.erase(0, 7);
            }
        }
        // An image map that the server evaluates needs a request, even when the address looks like
        // a fragment, so the internal type is not given to it.
        if (args.has(HTML_A_ISMAP))
            internal = false;
    } else {
        me.link.inBoldA = setting::bold_name_anchors;
    }

    const HTAtom *type = nullptr;
    if (auto given = args.get(HTML_A_TYPE))
        type = HTAtom_for(*given);
    // An internal link without a TYPE gets the internal type here. A document that writes that
    // type on any other address loses it below, unless it is one of the program's own link pages.
    if (internal && !type) {
        type = HTInternalLink();
    } else if (!internal && type && equalsNoCase(type->name, "internal link") && !typedInternalAllowed(me)) {
        ZB_TRACE("HTML: Found invalid HREF=\"%s\" TYPE=\"%s\"!\n", href, type->name);
        type = nullptr;
    }

    // The plain link of an earlier A must go, or HTML_current_link could make an anchor for the
    // wrong link.
    me.link.CurrentPlainA = nullptr;
    // A plain link that says nothing of its destination holds only its address until something asks for more.
    const char *plain = nullptr;
    // The short form holds nothing but an address, so any name, type, title, charset or ISMAP
    // rules it out. HTAnchor_plainLinkAddress may also return null, and the full anchor is then
    // made below.
    if (me.text && name.empty() && !type && !internal && !args.has(HTML_A_TITLE) && !args.has(HTML_A_CHARSET) &&
        !args.has(HTML_A_ISMAP))
        plain = HTAnchor_plainLinkAddress(me.node_anchor, href);
    if (plain) {
        // CurrentA stays null while CurrentPlainA is set; HTML_current_link takes this pair as the
        // sign that the full anchor can still be made.
        me.link.CurrentA = nullptr;
        HTAnchor_markAddressDestination(plain);
        me.link.CurrentANum = HText_beginPlainLink(me.text, me.in_underline, plain, &me.link.CurrentPlainA);
        if (me.link.inBoldA)
            HTML_bold_start(me);
        // With this setting an A without HREF ends at once, so the text after it is not part of
        // the anchor. The end tag that follows later finds inA cleared and does nothing.
        if (setting::force_empty_hrefless_a && !args.has(HTML_A_HREF))
            me.internalEnd(HTML_A);
        return 0;
    }
    // The anchor is made and described even without a text object; only the visible part depends
    // on one.
    me.link.CurrentA = HTAnchor_findChildAndLink(me.node_anchor, name, href, type);
    describeDestination(me, args);
    if (me.text) {
        me.link.CurrentANum = HText_beginAnchor(me.text, me.in_underline, me.link.CurrentA);
        if (me.link.inBoldA)
            HTML_bold_start(me);
    }
    if (setting::force_empty_hrefless_a && !args.has(HTML_A_HREF))
        me.internalEnd(HTML_A);
    return 0;
}

int endA(HTMLHandler &me, int, HeapString *)
{
    // Covers a stray end tag and an A that HTML_end_open_anchor has already closed.
    if (!me.link.inA)
        return 0;
    me.link.inA = false;
    // The marker has to be written before HText_endAnchor so that it falls inside the link; a link
    // with no visible text would otherwise leave nothing to see.
    if (!setting::hidden_link_marker.empty() && me.text && HText_anchorIsBlank(me.text, me.link.CurrentANum))
        HText_addString(me.text, setting::hidden_link_marker);
    // Pending style is settled while the link is still open, then bold ends, and the anchor closes
    // last, so the style codes stay within the link that caused them.
    me.applyPendingStyle();
    if (me.link.inBoldA)
        HTML_bold_end(me);
    if (me.text)
        HText_endAnchor(me.text, me.link.CurrentANum);
    me.link.CurrentANum = 0;
    me.link.inBoldA = false;
    // If underlining is still asked for by an enclosing element but is switched off at this point,
    // it is resumed after the link.
    if (me.underline_level > 0 && !me.in_underline) {
        HTML_add_char(me, LY_UNDERLINE_ON);
        me.in_underline = true;
    }
    return 0;
}

// ---------------------------------------------------------------------------------------------------------------
// Labelled links

/// A link with a label for an applet, embedded object or sound. Inside an A the A's own link is closed first and the
/// new one stays open until the A ends.
void labelledLink(HTMLHandler &me, std::string_view address, std::string_view label, bool sound)
{
    if (!me.text)
        return;
    // Only the text anchor ends here; inA stays true. The '-' separates the two links, and the end
    // tag of the A later closes the new one through CurrentANum.
    if (me.link.inA) {
        if (me.link.inBoldA)
            HTML_bold_end(me);
        HText_endAnchor(me.text, me.link.CurrentANum);
        HTML_add_char(me, '-');
    } else if (sound) {
        // The applet and embed callers have written a blank before they get here, but the sound
        // caller has not.
        HTML_blank(me);
    }
    me.link.CurrentPlainA = nullptr;
    me.link.CurrentA = HTAnchor_findChildAndLink(me.node_anchor, "", address, nullptr);
    me.link.CurrentANum = HText_beginAnchor(me.text, me.in_underline, me.link.CurrentA);
    HTML_bold_start(me);
    HTML_add_text(me, label);
    if (!me.link.inA) {
        HTML_bold_end(me);
        HText_endAnchor(me.text, me.link.CurrentANum);
        me.link.CurrentANum = 0;
    } else {
        // Outside an A the link is complete at this point. Inside one its bold is still on, and
        // endA switches it off only when this flag is set, even if the A itself was not bold.
        me.link.inBoldA = true;
    }
    HTML_blank(me);
    me.in_word = false;
}

/// A label written as text, with a blank after it.
void writeLabel(HTMLHandler &me, std::string_view label)
{
    if (label.empty())
        return;
    HTML_add_text(me, label);
    HTML_blank(me);
    me.in_word = false;
}

/// ID, else NAME, names the element's position.
void idOrNameAnchor(HTMLHandler &me, const ElementArgs &args, int id, int name)
{
    // ID is tested here rather than tried, because HTML_add_target_anchor does not report whether
    // it placed a name.
    if (args.nonEmpty(id))
        HTML_add_target_anchor(me, args, id);
    else
        HTML_add_target_anchor(me, args, name);
}

/// ALT in the display charset: trimmed, with `fallback` for an empty or missing one, when links are made; a missing
/// ALT otherwise gives `fallback` only when pseudo-labels are wanted (`pseudo`).
std::string altLabel(HTMLHandler &me, const ElementArgs &args, int alt, std::string_view fallback, bool pseudo)
{
    auto value = args.get(alt);
    if (HTML_linksForAllImages()) {
        std::string label = value ? HTML_display_value(me, *value, me.tag_charset) : std::string();
        return label.empty() ? std::string(fallback) : label;
    }
    // An ALT that is present but empty is returned as it is, so ALT="" shows nothing, while a
    // missing one may still give the fallback.
    if (value)
        return me.translated(*value, me.tag_charset);
    return pseudo ? std::string(fallback) : std::string();
}

/// An address attribute cleaned without its leading dots stripped; empty when there is none.
std::string cleanedAddress(HTMLHandler &me, const ElementArgs &args, int attribute)
{
    auto value = args.nonEmpty(attribute);
    if (!value)
        return {};
    std::string address(*value);
    ZBLegitimizeHREF(me, address, true, true);
    return address;
}

int startAPPLET(HTMLHandler &me, const ElementArgs &args, int &)
{
    me.obj.inAPPLET = true;
    me.obj.inAPPLETwithP = false;
    HTML_blank(me);
    idOrNameAnchor(me, args, HTML_APPLET_ID, HTML_APPLET_NAME);
    std::string label = altLabel(me, args, HTML_APPLET_ALT, "[APPLET]", false);
    auto code = args.nonEmpty(HTML_APPLET_CODE);
    if (HTML_linksForAllImages() && code) {
        std::string base = HTML_base_address(me);
        std::string codebase = ZBRemoveBlanks(args.get(HTML_APPLET_CODEBASE).value_or(""));
        codebase = HTML_expanded(codebase, me.tag_charset);
        if (codebase.empty())
            codebase = "/";
        if (codebase.back() != '/')
            codebase += '/';
        ZBLegitimizeHREF(me, codebase, true, false);
        std::string codebase_absolute = HTParse(codebase, base, PARSE_ALL);
        std::string program(*code);
        ZBLegitimizeHREF(me, program, true, false);
        std::string address = HTParse(program, codebase_absolute.empty() ? base : codebase_absolute, PARSE_ALL);
        // When no address comes out, control falls to the plain label below, as it does without a
        // CODE or with image links switched off.
        if (!address.empty()) {
            labelledLink(me, address, label, false);
            return 0;
        }
    }
    writeLabel(me, label);
    return 0;
}

int endAPPLET(HTMLHandler &me, int, HeapString *)
{
    // Content that held a paragraph is closed with a blank line, other content with a single blank
    // so that the applet stays within its line. The flags are reset only after this choice has
    // used them.
    if (me.obj.inAPPLETwithP)
        me.ensureBlankLine();
    else
        HTML_blank(me);
    me.setCurrentAlignment();
    me.obj.inAPPLET = me.obj.inAPPLETwithP = false;
    return 0;
}

int startEMBED(HTMLHandler &me, const ElementArgs &args, int &)
{
    // Links for all images imply the leading blank too, so labelledLink can rely on it being
    // there.
    bool pseudo = HTML_pseudoAltsForInlines() || HTML_linksForAllImages();
    if (pseudo)
        HTML_blank(me);
    idOrNameAnchor(me, args, HTML_EMBED_ID, HTML_EMBED_NAME);
    std::string label = altLabel(me, args, HTML_EMBED_ALT, "[EMBED]", pseudo);
    std::string address = cleanedAddress(me, args, HTML_EMBED_SRC);
    if (HTML_linksForAllImages() && !address.empty())
        labelledLink(me, address, label, false);
    else
        writeLabel(me, label);
    return 0;
}

int startBGSOUND(HTMLHandler &me, const ElementArgs &args, int &)
{
    // A sound has no text of its own to fall back on, so without image links nothing is shown.
    if (!HTML_linksForAllImages())
        return 0;
    std::string address = cleanedAddress(me, args, HTML_BGSOUND_SRC);
    if (!address.empty())
        labelledLink(me, address, "[BGSOUND]", true);
    return 0;
}

/// FRAME and IFRAME: a line of their own with the word, the frame's name and a link to its source.
void frameLink(HTMLHandler &me, const ElementArgs &args, std::string_view word, int name_attr, int src_attr,
               int id_attr, bool blank_line)
{
    std::string label;
    if (auto name = args.get(name_attr))
        label = HTML_display_value(me, *name, me.tag_charset);
    std::string address = cleanedAddress(me, args, src_attr);
    if (address.empty()) {
        // A frame without a source shows nothing, but its ID can still be the target of a link.
        HTML_add_target_anchor(me, args, id_attr);
        return;
    }
    // The open A must end before CurrentA is replaced, since closing it works on the current
    // link's state.
    HTML_end_open_anchor(me);
    me.link.CurrentPlainA = nullptr;
    me.link.CurrentA = HTAnchor_findChildAndLink(me.node_anchor, "", address, nullptr);
    if (blank_line) {
        me.ensureBlankLine();
        me.setCurrentAlignment();
    } else {
        me.ensureNewLine();
    }
    // The line with the frame's word and link is kept from being stretched. The old value is put
    // back after the line has ended, so the following text is justified as before.
    bool saved = me.text ? me.text->justification.can_justify_this_line : true;
    if (me.text)
        me.text->justification.can_justify_this_line = false;
    // Inside text that is already underlined neither code is written; switching off after the word
    // would end the surrounding underline.
    if (!me.in_underline)
        HTML_add_char(me, LY_UNDERLINE_ON);
    HTML_add_text(me, word);
    if (!me.in_underline)
        HTML_add_char(me, LY_UNDERLINE_OFF);
    HTML_blank(me);
    // The ID is placed before the link opens, so the two anchors follow one another and do not
    // overlap. CurrentA, prepared above, is not changed by it.
    HTML_add_target_anchor(me, args, id_attr);
    if (me.text) {
        me.link.CurrentANum = HText_beginAnchor(me.text, me.in_underline, me.link.CurrentA);
        HTML_bold_start(me);
        // A frame without a usable name shows its address instead, so the link always has visible
        // text.
        HTML_add_text(me, label.empty() ? std::string_view(address) : std::string_view(label));
        HTML_bold_end(me);
        HText_endAnchor(me.text, 0);
        me.link.CurrentANum = 0;
    }
    me.ensureNewLine();
    if (me.text)
        me.text->justification.can_justify_this_line = saved;
}

int startFRAME(HTMLHandler &me, const ElementArgs &args, int &)
{
    frameLink(me, args, "FRAME:", HTML_FRAME_NAME, HTML_FRAME_SRC, HTML_FRAME_ID, false);
    return 0;
}

int startIFRAME(HTMLHandler &me, const ElementArgs &args, int &)
{
    frameLink(me, args, "IFRAME:", HTML_IFRAME_NAME, HTML_IFRAME_SRC, HTML_IFRAME_ID, true);
    return 0;
}

int endIFRAME(HTMLHandler &me, int, HeapString *)
{
    me.ensureBlankLine();
    me.setCurrentAlignment();
    return 0;
}

int startOVERLAY(HTMLHandler &me, const ElementArgs &args, int &)
{
    // An overlay only has meaning within an open figure; anywhere else it is ignored.
    if (!HTML_linksForAllImages() || !me.obj.inFIG || !me.text)
        return 0;
    std::string address = cleanedAddress(me, args, HTML_OVERLAY_SRC);
    if (address.empty())
        return 0;
    HTML_end_open_anchor(me);
    me.link.CurrentPlainA = nullptr;
    me.link.CurrentA = HTAnchor_findChildAndLink(me.node_anchor, "", address, nullptr);
    HTML_blank(me);
    // The '+' ties the overlay visibly to the figure before it and stays outside the link.
    HTML_add_char(me, '+');
    me.link.CurrentANum = HText_beginAnchor(me.text, me.in_underline, me.link.CurrentA);
    HTML_bold_start(me);
    HTML_add_text(me, "[OVERLAY]");
    HTML_bold_end(me);
    HText_endAnchor(me.text, me.link.CurrentANum);
    me.link.CurrentANum = 0;
    HTML_blank(me);
    return 0;
}

// ---------------------------------------------------------------------------------------------------------------
// FIG, FIGURE and the elements that only name their position

int startFIG(HTMLHandler &me, const ElementArgs &args, int &)
{
    // Any attribute sends the element through HTML_figure_start. A bare FIG has neither a name nor
    // a source, so the same opening steps as for a figure that is no object are done here.
    if (HTML_has_attributes(args, HTML_FIG_ATTRIBUTES)) {
        HTML_figure_start(me,
                          FigureArgs{.isobject = args.has(HTML_FIG_ISOBJECT),
                                     .imagemap = args.has(HTML_FIG_IMAGEMAP),
                                     .id = args.get(HTML_FIG_ID),
                                     .src = args.get(HTML_FIG_SRC),
                                     .convert = true},
                          me.tag_charset);
        return 0;
    }
    me.obj.inFIG = true;
    HTML_end_open_anchor(me);
    me.ensureBlankLine();
    me.setCurrentAlignment();
    me.obj.inFIGwithP = true;
    me.in_word = false;
    return 0;
}

int endFIG(HTMLHandler &me, int, HeapString *)
{
    HTML_figure_end(me);
    return 0;
}

int startIdOnly(HTMLHandler &me, const ElementArgs &args, int &)
{
    HTML_add_target_anchor(me, args, HTML_GEN_ID);
    return 0;
}

int startFIGURE(HTMLHandler &me, const ElementArgs &args, int &)
{
    HTML_add_target_anchor(me, args, HTML_GEN5_ID);
    return 0;
}

// Pairs each element with its start and end handler; a null end means that the end tag has no work
// to do here. The table has static storage, so what HTML_linkCases returns stays valid after the
// call.
constexpr ElementCase link_cases[] = {
    {HTML_A, startA, endA},
    {HTML_IMG, HTML_start_IMG, nullptr},
    {HTML_OBJECT, HTML_start_OBJECT, HTML_end_OBJECT},
    {HTML_APPLET, startAPPLET, endAPPLET},
    {HTML_EMBED, startEMBED, nullptr},
    {HTML_BGSOUND, startBGSOUND, nullptr},
    {HTML_FRAME, startFRAME, nullptr},
    {HTML_IFRAME, startIFRAME, endIFRAME},
    {HTML_OVERLAY, startOVERLAY, nullptr},
    {HTML_FIG, startFIG, endFIG},
    {HTML_FIGURE, startFIGURE, nullptr},
    {HTML_SPOT, startIdOnly, nullptr},
};

} // namespace

void HTML_figure_start(HTMLHandler &me, const FigureArgs &figure, int tag_charset)
{
    me.obj.inFIG = true;
    HTML_end_open_anchor(me);
    // An object can stand within a line and gets only a blank, while a figure starts a block of
    // its own. inFIGwithP records the choice, and HTML_figure_end uses it to close in the same
    // way.
    if (figure.isobject) {
        me.obj.inFIGwithP = false;
        HTML_blank(me);
    } else {
        me.ensureBlankLine();
        me.setCurrentAlignment();
        me.obj.inFIGwithP = true;
    }
    // `convert` tells whether the ID still holds character references to expand; otherwise it is
    // used as given.
    if (figure.id && !figure.id->empty())
        HTML_add_named_anchor(me, figure.convert ? HTML_expanded(*figure.id, tag_charset) : std::string(*figure.id));
    me.in_word = false;
    // Everything above also applies when no link is shown: the figure is open and its name is
    // placed whatever becomes of the source.
    if (!HTML_linksForAllImages() || !figure.src || figure.src->empty() || !me.text)
        return;
    // Judged on the source as written, before the cleaning below can change its beginning.
    bool internal = figure.src->starts_with('#');
    std::string address(*figure.src);
    ZBLegitimizeHREF(me, address, true, true);
    if (address.empty())
        return;
    me.link.CurrentPlainA = nullptr;
    me.link.CurrentA = HTAnchor_findChildAndLink(me.node_anchor, "", address, internal ? HTInternalLink() : nullptr);
    // The link is opened and closed within this function, so its number is not stored, and
    // CurrentANum stays as HTML_end_open_anchor left it.
    HText_beginAnchor(me.text, me.in_underline, me.link.CurrentA);
    HTML_bold_start(me);
    HTML_add_text(me, figure.isobject ? (figure.imagemap ? "(IMAGE)" : "(OBJECT)") : "[FIGURE]");
    HTML_bold_end(me);
    HText_endAnchor(me.text, 0);
    HTML_add_char(me, '-');
    HTML_blank(me);
}

void HTML_figure_end(HTMLHandler &me)
{
    // The spacing has to be chosen before the flags are cleared below, as it depends on how the
    // figure was opened.
    if (me.obj.inFIGwithP)
        me.ensureBlankLine();
    else
        HTML_blank(me);
    me.setCurrentAlignment();
    me.obj.inFIG = me.obj.inFIGwithP = false;
    me.restoreStyle(false);
    me.in_word = false;
    // Within a list the restored style is applied at once instead of waiting for the next text.
    if (me.inList())
        me.applyPendingStyle();
}

ElementCases HTML_linkCases() { return link_cases; }
