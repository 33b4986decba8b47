// The head of a document: TITLE, META, LINK, BASE, STYLE and SCRIPT, and the comments of mail archives.
#include "application/html/HTML.h"
#include "application/html/HTMLHandler.h"
#include "application/html/LinkElements.h"

#include "application/Settings.h"
#include "application/document/GridText.h"
#include "application/document/Reparse.h"
#include "application/document/Settings.h"
#include "application/html/Host.h"
#include "application/system/Host.h"
#include "application/system/URLType.h"
#include "application/terminal/Styles.h"
#include "base/Ascii.h"
#include "base/HTAtom.h"
#include "base/HTString.h"
#include "base/Printf.h"
#include "base/Trace.h"
#include "base/Translate.h"
#include "base/ZBStrings.h"
#include "charsets/JapaneseCodes.h"
#include "charsets/Settings.h"
#include "charsets/UCAux.h"
#include "charsets/UCRegistry.h"
#include "charsets/ZBCharUtils.h"
#include "library/Settings.h"
#include "library/address/HTAnchor.h"
#include "library/address/HTParse.h"
#include "library/address/Settings.h"
#include "library/host/Addresses.h"
#include "library/host/Host.h"
#include "library/net/HTTCP.h"
#include "library/streams/HTMIME.h"
#include "library/streams/MIMECharset.h"

#include <algorithm>

namespace {

// A negative `charset` means that the tag carries none of its own, and the handle of the HTML
// stage, `me.UCZBhndl`, stands in. The result therefore depends on whether that stage has been set
// up by the time of the call.
std::string expanded(const HTMLHandler &me, std::string_view value, int charset)
{
    return HTML_expanded(value, charset < 0 ? me.UCZBhndl : charset);
}

// --- TITLE, STYLE, SCRIPT ---

int startTITLE(HTMLHandler &me, const ElementArgs &, int &)
{
    // The buffer fills between the start and the end tag, so it has to be empty here or leftover
    // text would run into the new title.
    me.title.clear();
    return 0;
}

/// On a bookmark page that is one of the sub-bookmark files, a heading with its description and file.
void bookmarkHeading(HTMLHandler &me, HeapString *insert)
{
    // The anchor is read without a test, so the caller must have made sure that there is one;
    // `endTITLE` does.
    std::string_view bookmark = me.node_anchor->bookmark.view();
    if (!insert || bookmark.empty())
        return;
    // With a single bookmark file there is nothing to tell apart: no heading when that file is the
    // page itself, or when none is configured.
    if (!setting::multi_bookmark_support && (setting::bookmark_file.empty() || setting::bookmark_file == bookmark))
        return;
    // The first slot that names this file wins. `bookmark` is not empty here, so an unused slot
    // with an empty name cannot match.
    for (int i = 0; i < 26; ++i) {
        if (setting::sub_bookmark_files[i] != bookmark)
            continue;
        std::string description(setting::sub_bookmark_descriptions[i].view());
        std::string file(setting::sub_bookmark_files[i].view());
        // The heading is markup that the tokenizer reads next, so both texts are escaped first; a
        // description holding "<B>" would otherwise act as a tag.
        ZBEntify(description, true);
        ZBEntify(file, true);
        std::string heading = std::string(insert->view()) + "<H2><EM>" + _("Description:") + "</EM> " +
                              (description.empty() ? std::string(_("(none)")) : description) +
                              "<BR><EM>&nbsp;&nbsp;&nbsp;" + _("Filepath:") + "</EM> " +
                              (file.empty() ? std::string(_("(unknown)")) : file) + "</H2>";
        // `heading` starts with a copy of what `insert` held, so replacing the whole string keeps
        // the earlier markup in front of the new heading.
        HTSACopy(*insert, heading);
        return;
    }
}

// The title is handed to the anchor before the bookmark heading is made, and the buffer is emptied
// last, with or without an anchor, so nothing is carried into a later TITLE.
int endTITLE(HTMLHandler &me, int, HeapString *insert)
{
    if (me.node_anchor) {
        HTAnchor_setTitle(me.node_anchor, me.title.view());
        bookmarkHeading(me, insert);
    }
    me.title.clear();
    return 0;
}

int startSTYLE(HTMLHandler &me, const ElementArgs &, int &)
{
    me.style_block.clear();
    return 0;
}

// The sheet's text has no effect on the page: it was kept out of the document by being collected,
// goes to the trace at most, and is dropped.
int endSTYLE(HTMLHandler &me, int, HeapString *)
{
    ZB_TRACE_IF(TraceGroup::Style, "HTML: STYLE content =\n%s\n", std::string(me.style_block.view()).c_str());
    me.style_block.clear();
    return 0;
}

int startSCRIPT(HTMLHandler &me, const ElementArgs &, int &)
{
    me.script.clear();
    return 0;
}

// As with STYLE, the collected text is traced and dropped; nothing here runs it or hands it on.
int endSCRIPT(HTMLHandler &me, int, HeapString *)
{
    ZB_TRACE("HTML: SCRIPT content =\n%s\n", std::string(me.script.view()).c_str());
    me.script.clear();
    return 0;
}

// --- BASE ---

bool schemeIs(std::string_view base, std::string_view scheme) { return equalsNoCase(base, scheme); }

int startBASE(HTMLHandler &me, const ElementArgs &args, int &)
{
    auto href = args.nonEmpty(HTML_BASE_HREF);
    if (!href || setting::localhost)
        return 0;
    ZB_TRACE("*HTML_BASE: initial href=`%s'\n", std::string(*href).c_str());
    std::string value(*href);
    int type = ZBLegitimizeHREF(me, value, true, true);
    if (type == ZORBELIMGMAP_URL_TYPE) {
        // The page of an image map bases its links on the map's own document.
        value = HTParse(std::string_view(value).substr(value.find(':') + 1), "",
                        PARSE_ACCESS | PARSE_HOST | PARSE_PATH | PARSE_PUNCTUATION);
        type = ZBURLTypeOf(value);
    }
    // The alert comes once for the life of the handler. The element is not dropped: the missing
    // parts are taken from the document's address below.
    if (type <= UNKNOWN_URL_TYPE) {
        ZB_TRACE("HTML: BASE '%s' is not an absolute URL.\n", value.c_str());
        if (!me.link.base_warned)
            ZBShowAlert(_("HREF in BASE tag is not an absolute URL."));
        me.link.base_warned = true;
    }
    std::string document = HTML_document_address(me);
    // The value is taken apart once; each part below is read from that one scan.
    HTURLParts parts = HTScanURL(value);
    // The scheme keeps its colon and comes without slashes ("http:"), which is the form that the
    // comparisons below rely on.
    std::string base = HTParse(value, document, PARSE_ACCESS | PARSE_PUNCTUATION);
    if (parts.host) {
        base += "//";
        base += *parts.host;
        if (base == "file://")
            base += "localhost";
    } else if (schemeIs(base, "file:")) {
        // A file address with no host part at all gets the same "//localhost", so both spellings
        // end in one form.
        base += "//localhost";
    } else if (!schemeIs(base, "news:")) {
        // For other schemes the document's host is borrowed. A news address is left without one,
        // since it may name a group or an article with no server.
        base += HTParse(document, "", PARSE_HOST | PARSE_PUNCTUATION);
    }
    std::string path = HTParse(value, "", PARSE_PATH | PARSE_PUNCTUATION);
    if (!path.empty()) {
        // The query goes before the last slash is looked for, because it may hold slashes itself:
        // "/cgi/run?dir=/a/b" becomes "/cgi/run" and then "/cgi/". A path with no slash adds
        // nothing, as `npos` + 1 is 0.
        path = path.substr(0, path.find('?'));
        path = path.substr(0, path.rfind('/') + 1);
        base += path;
    } else if (schemeIs(base, "news:")) {
        base += "*";
    } else if (startsWithNoCase(base, "news:") || startsWithNoCase(base, "nntp:") || startsWithNoCase(base, "snews:")) {
        base += "/*";
    } else {
        base += "/";
    }
    HTSACopy(me.link.base_href, base);
    // The base is held in two places, the link state of this stream and the anchor, and both have
    // to change together.
    me.link.inBASE = true;
    if (me.node_anchor) {
        HTSACopy(me.node_anchor->content_base, base);
        me.node_anchor->base_from_document = true;
    }
    ZB_TRACE("*HTML_BASE: final href=`%s'\n", base.c_str());
    return 0;
}

// --- META ---

/// The charset name that a META declares, lower case: the CHARSET value, or what follows "charset" in the CONTENT of
/// a Content-Type; empty for none.
std::string declaredCharset(std::string_view value, bool fromContent)
{
    // Lowering the whole value first lets the search for "charset" and the returned name ignore
    // case.
    std::string text = asciiLower(value);
    std::string_view rest = text;
    if (fromContent) {
        size_t at = rest.find("charset");
        if (at == std::string_view::npos)
            return {};
        rest.remove_prefix(at + 7);
    }
    // Blanks, quotes and equals signs are skipped in whatever order they come. From "text/html;
    // charset=ISO-8859-1" the rest is "=iso-8859-1", and the name returned is "iso-8859-1".
    while (!rest.empty() && (rest.front() == ' ' || rest.front() == '"' || rest.front() == '='))
        rest.remove_prefix(1);
    size_t end = 0;
    while (end < rest.size() && rest[end] != '"' && rest[end] != ':' && rest[end] != ';' &&
           !isAsciiControl(rest[end]) && rest[end] != ' ')
        ++end;
    return std::string(rest.substr(0, end));
}

/// The document's Japanese code from the name of its charset.
void setKcodeFromCharset(HTMLHandler &me, std::string_view name)
{
    // A name without a handle still goes to the text model, with a null record in place of its
    // charset information.
    int handle = UCGetZBhndl_byMIME(name);
    HText_setKcodeFromCharset(me.text, name, handle >= 0 ? &UCInfo(handle) : nullptr);
}

// Switches the document to the charset `handle`, recorded under `name`. The order matters: the
// anchor's parser stage is set and settled, then the HTML stage is derived, and only then can the
// two be compared and the translation from HTML stage to text stage be rebuilt.
void setDocumentCharset(HTMLHandler &me, std::string_view name, int handle)
{
    HTParentAnchor *anchor = me.node_anchor;
    if (anchor) {
        HTSACopy(anchor->charset, name);
        HTAnchor_setUCInfoStage(anchor, handle, UC_STAGE_PARSER, 3);
        HTCharset_settleStages(anchor, handle, UC_STAGE_PARSER);
    }
    // From here on `me.UCZBhndl` can be compared; before this call it may still be unset.
    HTML_setup_charset_stage(me);
    if (anchor && handle != me.UCZBhndl) {
        // What the document says it is now holds for every stage before the HTML stream, as if the headers had said it.
        HTAnchor_setUCInfoStage(anchor, handle, UC_STAGE_DELIVERED, 3);
        HTAnchor_setUCInfoStage(anchor, handle, UC_STAGE_PARSER, 3);
    }
    // When the anchor yields no parser stage, the declared handle serves. The text stage falls
    // back on the display charset in the same way, so that `UCInfo` below is given a usable
    // handle.
    int parser = HTAnchor_getUCZBhndl(anchor, UC_STAGE_PARSER);
    me.inUCZBhndl = parser >= 0 ? parser : handle;
    int textHandle = HTAnchor_getUCZBhndl(anchor, UC_STAGE_TEXT);
    if (textHandle < 0)
        textHandle = setting::character_set;
    UCSetTransParams(me.T, me.UCZBhndl, me.UCI, textHandle, UCInfo(textHandle));
    ZB_TRACE("ZBHandleMETA: New charset: %s\n", std::string(name).c_str());
    setKcodeFromCharset(me, name);
}

// Tries the declared charset first, then the assumed one for a name that is not known, and last
// the raw display. An empty name leaves the document as it was.
void metaCharset(HTMLHandler &me, std::string_view name)
{
    if (name.empty())
        return;
    int handle = UCGetZBhndl_byMIME(name);
    if (handle >= 0 && UCCanConvertCharset(handle, setting::character_set)) {
        setDocumentCharset(me, name, handle);
        return;
    }
    // Only an unknown name is replaced by an assumption. A known charset that cannot be converted
    // to the display's skips this, as reading it as another charset would be wrong for certain.
    if (handle < 0) {
        int assumed = setting::assume_unrec_charset >= 0 ? setting::assume_unrec_charset : UCZBhndl_for_unspec();
        if (assumed >= 0 && UCCanConvertCharset(assumed, setting::character_set)) {
            // The anchor records the name of the assumed charset, not the unknown one, so name and
            // handle agree.
            setDocumentCharset(me, UCMIMEName(assumed), assumed);
            return;
        }
    }
    // Nothing converts it: an ISO 8859 or Windows page on a display of those families is shown byte for byte.
    if (std::optional<std::string> raw = HTCharset_rawDisplayName(name); raw && me.node_anchor)
        HTSACopy(me.node_anchor->charset, *raw);
    ZBShowAlert(name);
}

// True when "no-cache" stands as a directive of its own: "no-cache, private" counts, while
// `no-cache="Set-Cookie"` does not, because an equals sign follows. A place that fails does not
// end the search.
bool isNoCacheDirective(std::string_view content)
{
    size_t at = findNoCase(content, "no-cache");
    while (at != std::string_view::npos) {
        std::string_view rest = content.substr(at + 8);
        size_t i = 0;
        while (i < rest.size() && rest[i] == ' ')
            ++i;
        // A comma, like a semicolon, ends the directive.
        if (i == rest.size() || rest[i] == ';' || rest[i] == ',')
            return true;
        // The search goes on one character past the last match. `next` counts from there, hence
        // `at + 1 + next` to get back to a position in `content`.
        size_t next = findNoCase(content.substr(at + 1), "no-cache");
        at = next == std::string_view::npos ? next : at + 1 + next;
    }
    return false;
}

// Looks at the first "max-age" alone. "max-age = 0" and "max-age=0, private" count; "max-age=05"
// does not, since another digit after the zero means that the number goes on.
bool isMaxAgeZero(std::string_view content)
{
    size_t at = findNoCase(content, "max-age");
    if (at == std::string_view::npos)
        return false;
    std::string_view rest = ZBSkipSpace(content.substr(at + 7));
    if (rest.empty() || rest.front() != '=')
        return false;
    rest = ZBSkipSpace(rest.substr(1));
    return !rest.empty() && rest.front() == '0' && (rest.size() == 1 || !isAsciiDigit(rest[1]));
}

// The mark goes on both the anchor and the text model. `isNoCache` reads the anchor's, which is
// how later META elements find out that the matter is settled.
void markNoCache(HTMLHandler &me)
{
    if (me.node_anchor)
        me.node_anchor->no_cache = true;
    HText_setNoCache(me.text);
}

bool isNoCache(const HTMLHandler &me) { return me.node_anchor && me.node_anchor->no_cache; }

void metaCache(HTMLHandler &me, std::string_view equiv, std::string_view content)
{
    if (equalsNoCase(content, "no-cache"))
        markNoCache(me);
    if (!equalsNoCase(equiv, "Cache-Control") || !me.node_anchor)
        return;
    // The first value is kept, so a META does not replace what was already recorded. Its
    // directives are still checked below, and can still turn caching off.
    if (me.node_anchor->cache_control.empty())
        HTSACopy(me.node_anchor->cache_control, asciiLower(content));
    if (!isNoCache(me) && (isNoCacheDirective(content) || isMaxAgeZero(content)))
        markNoCache(me);
}

void metaExpires(HTMLHandler &me, std::string_view content)
{
    if (!me.node_anchor)
        return;
    // The value is recorded even when the page is already marked, as the anchor's expiry is kept
    // apart from the mark.
    HTSACopy(me.node_anchor->expires, content);
    if (isNoCache(me))
        return;
    if (content == "0") {
        markNoCache(me);
        return;
    }
    std::string_view date = me.node_anchor->date.view();
    // With a recorded date, expiry is judged against that date and not against this machine's
    // clock. Equal times count as expired. A result of -1 on either side settles nothing, and the
    // page stays unmarked.
    if (!date.empty()) {
        time_t expires = ZBmktime(content, true), now = ZBmktime(date, true);
        if (expires != -1 && now != -1 && now >= expires)
            markNoCache(me);
    } else if (ZBmktime(content, false) == 0) {
        markNoCache(me);
    }
}

// Shows the refresh as a link that the reader may follow; nothing is loaded from here. For "5;
// URL=next.html" the line reads "REFRESH(5 sec):" and then the absolute address. Content that does
// not start with a number is ignored.
void metaRefresh(HTMLHandler &me, std::string_view content)
{
    std::string seconds, address;
    ZBParseRefreshURL(content, seconds, address);
    if (seconds.empty())
        return;
    std::string document = HTML_document_address(me);
    if (!address.empty()) {
        // Zero means that the address is relative. It is then resolved against the document's own
        // address, after a message to the user.
        if (ZBLegitimizeHREF(me, address, true, false) != 0) {
            ZBFillLocalFile(address, HTML_base_address(me));
        } else {
            ZBShowUserMsg("Refresh URL is not absolute.");
            address = HTParse(address, document, PARSE_ALL);
        }
    }
    // No address, or the page's own, means that the page reloads itself. The text is marked
    // against caching, since a kept copy would defeat the reload.
    if (address.empty() || address == document) {
        address = document;
        HText_setNoCache(me.ensureText());
    }
    std::string fragment;
    if (setting::track_internal_links && startsWithNoCase(address, "http")) {
        size_t hash = address.find('#');
        if (hash != std::string::npos) {
            fragment = address.substr(hash + 1);
            address.resize(hash);
        }
    }
    // The link written below needs an anchor of its own, so an open one is ended first. Bold is
    // switched off before the anchor closes, and the flags are cleared so that a later end of A
    // does not close it twice.
    if (me.link.inA) {
        if (me.link.inBoldA)
            HText_addChar(me.ensureText(), LY_BOLD_OFF);
        HText_endAnchor(me.ensureText(), me.link.CurrentANum);
        me.link.inA = me.link.inBoldA = false;
    }
    HTChildAnchor *child =
        me.node_anchor ? HTAnchor_findChildAndLink(me.node_anchor, fragment, address, nullptr) : nullptr;
    HText *text = me.ensureText();
    me.ensureNewLine();
    // Emphasis that is already on stays on after the label.
    if (!me.in_underline)
        HText_addChar(text, LY_UNDERLINE_ON);
    HText_addString(text, "REFRESH(" + seconds + " sec):");
    if (!me.in_underline)
        HText_addChar(text, LY_UNDERLINE_OFF);
    HText_addChar(text, ' ');
    int number = HText_beginAnchor(text, false, child);
    HText_addChar(text, LY_BOLD_ON);
    HText_addString(text, address);
    HText_addChar(text, LY_BOLD_OFF);
    HText_endAnchor(text, number);
    me.rememberSpace();
    me.ensureNewLine();
}

// The first file name wins: one that is already on the anchor is not replaced by a later META.
void metaDisposition(HTMLHandler &me, std::string_view content)
{
    if (!me.node_anchor || !me.node_anchor->suggested_filename.empty())
        return;
    size_t at = findNoCase(content, "filename");
    if (at == std::string_view::npos)
        return;
    std::string_view rest = ZBSkipSpace(content.substr(at + 8));
    if (!rest.empty() && rest.front() == '=')
        rest = ZBSkipSpace(rest.substr(1));
    std::string name(rest);
    // A quoted name is cut right after its closing quote, so parameters that follow are dropped:
    // from `"a b.txt"; x=1` only `"a b.txt"` is unquoted.
    if (!name.empty() && name.front() == '"') {
        size_t close = name.find('"', 1);
        if (close != std::string::npos)
            name.resize(close + 1);
        HTMIME_unquote(name);
    }
    if (name.empty())
        return;
    // White space becomes an underscore, so "a b.txt" is suggested as "a_b.txt".
    for (char &c : name)
        if (isAsciiSpace(c))
            c = '_';
    HTSACopy(me.node_anchor->suggested_filename, name);
}

// The charset is dealt with first and needs no HTTP-EQUIV when CHARSET is given. The other kinds
// need both HTTP-EQUIV and CONTENT, and are told apart without regard to case.
int startMETA(HTMLHandler &me, const ElementArgs &args, int &)
{
    auto collapsed = [&](int attribute) -> std::string {
        auto value = args.nonEmpty(attribute);
        return value ? expanded(me, ZBCollapseBlanks(*value, true), args.tag_charset) : std::string();
    };
    std::string equiv = std::string(trimmed(collapsed(HTML_META_HTTP_EQUIV)));
    std::string name = std::string(trimmed(collapsed(HTML_META_NAME)));
    std::string charset = std::string(trimmed(collapsed(HTML_META_CHARSET)));
    std::string content;
    // CONTENT is kept with its references unexpanded, unlike the other three values; the cookie
    // case passes it on in that form, and the other cases use an expanded copy.
    if (auto value = args.nonEmpty(HTML_META_CONTENT))
        content = std::string(trimmed(ZBCollapseBlanks(*value, false)));
    ZB_TRACE("ZBHandleMETA: HTTP-EQUIV=\"%s\" NAME=\"%s\" CONTENT=\"%s\" CHARSET=\"%s\"\n", equiv.c_str(), name.c_str(),
             content.c_str(), charset.c_str());

    // A charset name that the anchor already has, from an earlier META for instance, is not
    // overridden.
    bool hasCharsetName = me.node_anchor && !me.node_anchor->charset.empty();
    if (!hasCharsetName) {
        if (!charset.empty())
            metaCharset(me, declaredCharset(charset, false));
        else if (equalsNoCase(equiv, "Content-Type") && !content.empty()) {
            std::string declared = declaredCharset(expanded(me, content, args.tag_charset), true);
            // A Content-Type without a charset changes no stage. Only the Japanese code is
            // refreshed, from the charset that the parser stage has now.
            if (declared.empty())
                setKcodeFromCharset(me, UCMIMEName(me.inUCZBhndl));
            else
                metaCharset(me, declared);
        }
    }
    if (equiv.empty() || content.empty())
        return 0;
    // Expanded only now because the charset step above may have set the HTML stage, on which
    // `expanded` falls back when the tag has no charset.
    std::string value = expanded(me, content, args.tag_charset);
    if (equalsNoCase(equiv, "Pragma") || equalsNoCase(equiv, "Cache-Control")) {
        metaCache(me, equiv, value);
    } else if (equalsNoCase(equiv, "Expires")) {
        metaExpires(me, value);
    } else if (equalsNoCase(equiv, "Refresh")) {
        metaRefresh(me, value);
    } else if (equalsNoCase(equiv, "Content-Disposition")) {
        metaDisposition(me, value);
    } else if (equalsNoCase(equiv, "Set-Cookie")) {
        // A page sets cookies only for its own address, whatever its BASE says.
        std::string own = HTML_document_address(me);
        // Cookies belong to HTTP, so a page that came by another scheme, such as a local file,
        // sets none.
        if (startsWithNoCase(own, "http:") || startsWithNoCase(own, "https:"))
            ZBSetCookie(content, "", own);
    }
    return 0;
}

// --- LINK ---

constexpr const char *titledRels[] = {
    "Home",   "ToC",      "Contents",      "Index",       "Glossary",     "Copyright", "Help",
    "Search", "Bookmark", "Banner",        "Top",         "Origin",       "Navigator", "Disclaimer",
    "Author", "Editor",   "Publisher",     "Trademark",   "Hotlist",      "Begin",     "First",
    "End",    "Last",     "Documentation", "Biblioentry", "Bibliography", "Start",     "Appendix",
};
// Relations that say how another document stands to this one. When the link leaves the document
// and has no TITLE, they also become a link type, such as "RelTitle: Next".
constexpr const char *typedRels[] = {
    "Up",  "Next",    "Previous",    "Prev",       "Child",     "Sibling", "Parent",     "Meta",
    "URC", "Pointer", "Translation", "Definition", "Alternate", "Section", "Subsection", "Chapter",
};

bool oneOf(std::string_view word, std::span<const char *const> words)
{
    return std::any_of(words.begin(), words.end(), [word](const char *w) { return equalsNoCase(word, w); });
}

using Word = std::optional<std::string_view>;

// `address` is absolute or one of the program's own pages. `internal` is set for an empty HREF or
// one that starts with '#', and decides the link type in `linkTo`.
struct LinkTarget {
    std::string address;
    /// The link stays within the document.
    bool internal = false;
};

/// Where a LINK leads: its HREF made absolute, or for the relations Home, Help and Index without HREF the program's
/// own page. None when the element is ignored.
std::optional<LinkTarget> linkTarget(HTMLHandler &me, const ElementArgs &args, Word rel)
{
    if (!args.has(HTML_LINK_HREF)) {
        if (!rel || !(equalsNoCase(*rel, "Home") || equalsNoCase(*rel, "Help") || equalsNoCase(*rel, "Index"))) {
            if (rel)
                ZB_TRACE("HTML: LINK with REL=\"%s\" and no HREF ignored.\n", std::string(*rel).c_str());
            return std::nullopt;
        }
        std::string page = equalsNoCase(*rel, "Home")   ? ZBStartFile()
                           : equalsNoCase(*rel, "Help") ? std::string(setting::helpfile)
                                                        : std::string(setting::default_index_file);
        // A page that is not configured yields an empty name, and a link to nowhere is not worth
        // showing.
        if (page.empty())
            return std::nullopt;
        return LinkTarget{std::move(page)};
    }
    auto href = args.get(HTML_LINK_HREF);
    // HREF given without a value, or empty, stands for the base address.
    if (!href || href->empty())
        return LinkTarget{HTML_base_address(me), true};
    // A bare fragment is resolved against the document's address and not the base; otherwise a
    // BASE that names another place would lead "#x" out of the document.
    if (href->front() == '#')
        return LinkTarget{HTParse(*href, HTML_document_address(me), PARSE_ALL), true};
    std::string address(*href);
    ZBLegitimizeHREF(me, address, true, true);
    return LinkTarget{HTParse(address, HTML_base_address(me), PARSE_ALL)};
}

/// REV "made" or "owner", or REL "author": the address (and the title) of the document's owner. True when the link was
/// one of those.
bool tookOwner(HTMLHandler &me, const ElementArgs &args, Word rel, const std::string &address)
{
    auto rev = args.get(HTML_LINK_REV);
    if (!(rev && (equalsNoCase(*rev, "made") || equalsNoCase(*rev, "owner"))) && !(rel && equalsNoCase(*rel, "author")))
        return false;
    // The link counts as taken even with no anchor to record it on, so that `startLINK` does not
    // go on to display it.
    if (!me.node_anchor)
        return true;
    HTAnchor_setOwner(me.node_anchor, address);
    ZB_TRACE("HTML: DOC OWNER '%s' found\n", address.c_str());
    if (auto t = args.nonEmpty(HTML_LINK_TITLE)) {
        std::string ownerTitle = HTML_display_value(me, *t, args.tag_charset);
        // A title that comes out empty after translation is not stored, so it cannot wipe out an
        // earlier one.
        if (!ownerTitle.empty())
            HTAnchor_setOwnerTitle(me.node_anchor, ownerTitle);
    }
    return true;
}

// `title` is the text that the reader sees; `type` is used by `linkTo` alone, to make the atom of
// the link.
struct LinkLabel {
    std::string title;
    /// The link type, "RelTitle: " and the relation, or empty.
    std::string type;
};

/// The label that a relation shows, the TITLE attribute taking its place; none for a relation that shows nothing (a
/// citehost is recorded on the way).
std::optional<LinkLabel> linkLabel(HTMLHandler &me, const ElementArgs &args, std::string_view rel,
                                   const LinkTarget &target)
{
    LinkLabel label;
    if (oneOf(rel, titledRels)) {
        label.title = std::string(rel);
    } else if (oneOf(rel, typedRels)) {
        label.title = std::string(rel);
        if (!target.internal)
            label.type = "RelTitle: " + label.title;
    } else if (equalsNoCase(rel, "citehost")) {
        if (me.node_anchor) {
            HTAnchor_setCitehost(me.node_anchor, target.address);
            ZB_TRACE("HTML: citehost '%s' found\n", target.address.c_str());
        }
        return std::nullopt;
    } else {
        ZB_TRACE("HTML: LINK with REL=\"%s\" ignored.\n", std::string(rel).c_str());
        return std::nullopt;
    }
    if (auto t = args.nonEmpty(HTML_LINK_TITLE)) {
        std::string given = HTML_display_value(me, *t, args.tag_charset);
        if (!given.empty()) {
            label.title = given;
            // The type names the relation, which no longer matches the text once TITLE has
            // replaced it, so the link goes without one.
            label.type.clear();
        }
    }
    return label;
}

/// The link from the document, which also titles a destination that has no title of its own.
HTChildAnchor *linkTo(HTMLHandler &me, const LinkTarget &target, const LinkLabel &label)
{
    // An internal target gets the internal type whatever the label says. Otherwise the label's
    // type is used, or null when it is empty.
    const HTAtom *linkType = target.internal ? HTInternalLink() : label.type.empty() ? nullptr : HTAtom_for(label.type);
    HTChildAnchor *child = HTAnchor_findChildAndLink(me.node_anchor, "", target.address, linkType);
    if (HTAnchor *destination = HTAnchor_followLink(child)) {
        HTParentAnchor *parent = HTAnchor_parent(destination);
        // A destination that already has a title keeps it, and this document never titles itself
        // through its own link.
        if (parent && parent != me.node_anchor && HTAnchor_title(parent).empty())
            HTAnchor_setTitle(parent, label.title);
    }
    return child;
}

/// The toolbar mark '#' before the first LINK of the document, a blank before each later one.
void toolbarMark(HTMLHandler &me)
{
    // `me.text` is used directly, so the text model must exist; `startLINK` applies the pending
    // style first for that reason.
    HText *text = me.text;
    if (HText_hasToolbar(text)) {
        HText_addChar(text, ' ');
        return;
    }
    HTChildAnchor *toolbar = HTAnchor_findChildAndLink(me.node_anchor, "ZorbelPseudoToolbar", "", nullptr);
    int mark = HText_beginAnchor(text, false, toolbar);
    HText_addChar(text, '#');
    HText_endAnchor(text, mark);
    HText_rememberLastChar(text, ' ');
    // Set last, once the mark is written: from now on `HText_hasToolbar` holds, and the next LINK
    // adds only a blank.
    HText_setToolbar(text);
}

/// The link in bold, with its class; a classed link is drawn in a colour style of its own, named by its class and
/// title.
void writeLink(HTMLHandler &me, const ElementArgs &args, HTChildAnchor *child, const std::string &title)
{
    // With CLASS "nav" and title "Next" the style name is "link.nav.Next" and the text reads "Next
    // (nav)". The class is written in a dump too; only the colour style is left out there.
    HText *text = me.text;
    auto cls = args.nonEmpty(HTML_LINK_CLASS);
    int style = -1;
    if (cls && !setting::ZBDumpMode) {
        std::string name = HTSprintf("link.%s.%s", *cls, title);
        ZB_TRACE_IF(TraceGroup::Style, "STYLE.link: using style <%s>\n", name);
        style = ZBStyleHash(name);
        HText_addStyleChange(text, style, true);
    }
    int number = HText_beginAnchor(text, false, child);
    HText_addChar(text, LY_BOLD_ON);
    HText_addString(text, title);
    if (cls)
        HText_addString(text, " (" + std::string(*cls) + ")");
    HText_addChar(text, LY_BOLD_OFF);
    HText_endAnchor(text, number);
    // The style change is closed after the anchor, mirroring the start, and only if one was
    // opened; `style` is still -1 otherwise.
    if (style >= 0)
        HText_addStyleChange(text, style, false);
}

int startLINK(HTMLHandler &me, const ElementArgs &args, int &)
{
    Word rel = args.get(HTML_LINK_REL);
    std::optional<LinkTarget> target = linkTarget(me, args, rel);
    // The order of these tests matters. `tookOwner` needs a target, and it has to run before the
    // test for REL, because a link with REV "made" may have no REL at all.
    if (!target || tookOwner(me, args, rel, target->address) || !rel)
        return 0;
    std::optional<LinkLabel> label = linkLabel(me, args, *rel, *target);
    if (!label || label->title.empty() || !me.node_anchor)
        return 0;
    // An open A is ended through the handler, so the element stack stays in step with the text
    // before another anchor begins.
    if (me.link.inA)
        me.internalEnd(HTML_A);
    HTChildAnchor *child = linkTo(me, *target, *label);
    me.applyPendingStyle();
    toolbarMark(me);
    writeLink(me, args, child, label->title);
    return 0;
}

// --- HEAD end, NOFRAMES ---

int endHEAD(HTMLHandler &me, int, HeapString *)
{
    // The LINK toolbar is written as running text, so its paragraph has to be ended here or the
    // body would continue on the same line. A head without LINK output needs nothing.
    if (me.text && HText_hasToolbar(me.text))
        HText_endParagraph(me.text);
    return 0;
}

// The content is shown like any other block, set off by a blank line at both ends; the alignment
// is taken afresh each time from the style on top of the stack.
int startNOFRAMES(HTMLHandler &me, const ElementArgs &, int &)
{
    me.ensureBlankLine();
    me.setCurrentAlignment();
    return 0;
}

int endNOFRAMES(HTMLHandler &me, int, HeapString *)
{
    me.ensureBlankLine();
    me.setCurrentAlignment();
    return 0;
}

constexpr ElementCase headCases[] = {
    {HTML_TITLE, startTITLE, endTITLE},    {HTML_BASE, startBASE, nullptr},
    {HTML_META, startMETA, nullptr},       {HTML_LINK, startLINK, nullptr},
    {HTML_STYLE, startSTYLE, endSTYLE},    {HTML_SCRIPT, startSCRIPT, endSCRIPT},
    {HTML_HEAD, HTML_no_start, endHEAD},   {HTML_NOFRAMES, startNOFRAMES, endNOFRAMES},
    {HTML_NEXTID, HTML_no_start, nullptr},
};

} // namespace

// The span points into the constant array above, which lives as long as the program, so the
// element table may keep it.
ElementCases HTML_headCases() { return headCases; }

void HTML_base_from_headers(HTMLHandler &me)
{
    HTParentAnchor *anchor = me.node_anchor;
    if (!anchor)
        return;
    std::string source;
    // Content-Base goes first. Content-Location serves only when it is absolute, since a relative
    // one cannot act as a base by itself.
    if (!anchor->content_base.empty())
        source = anchor->content_base.view();
    else if (!anchor->content_location.empty() && ZBURLTypeOf(anchor->content_location.view()) != 0)
        source = anchor->content_location.view();
    source = ZBRemoveBlanks(source);
    if (source.empty())
        return;
    bool present[HTML_BASE_ATTRIBUTES] = {};
    const char *values[HTML_BASE_ATTRIBUTES] = {};
    present[HTML_BASE_HREF] = true;
    values[HTML_BASE_HREF] = source.c_str();
    // Going through the BASE element gives the header's address the same treatment as one in the
    // page. `values` points into `source`, which must stay alive and unchanged until the call
    // returns.
    me.internalStart(HTML_BASE, present, values);
}

std::optional<std::string> ZBContentParameter(std::string_view content, std::string_view name)
{
    // What stands before the first semicolon is never searched. For "5; URL=next.html" and the
    // name "URL", the part is "URL=next.html" and the value "next.html". A parameter without a
    // value gives an empty string, which differs from none.
    size_t semicolon = content.find(';');
    while (semicolon != std::string_view::npos) {
        std::string_view part = content.substr(semicolon + 1);
        while (!part.empty() && (part.front() == ';' || isAsciiSpace(part.front())))
            part.remove_prefix(1);
        // `part` runs to the end of the content, so once it is shorter than the name, no later
        // part can hold it either.
        if (part.size() < name.size())
            return std::nullopt;
        if (startsWithNoCase(part, name)) {
            std::string_view rest = part.substr(name.size());
            while (!rest.empty() && (isAsciiSpace(rest.front()) || rest.front() == '='))
                rest.remove_prefix(1);
            size_t end = 0;
            while (end < rest.size() && !isAsciiSpace(rest[end]) && byteOf(rest[end]) > ' ' && rest[end] != 127)
                ++end;
            std::string value(rest.substr(0, end));
            // Single quotes are removed only when something stands between them; with fewer than
            // three characters the value is returned as it is.
            if (value.size() >= 3 && value.front() == '\'' && value.back() == '\'')
                value = value.substr(1, value.size() - 2);
            return value;
        }
        size_t next = part.find(';');
        // `next` counts from the start of `part`. The difference of the two data pointers, which
        // view the same text, turns it back into a position in `content`.
        semicolon = next == std::string_view::npos ? next : static_cast<size_t>(part.data() - content.data()) + next;
    }
    return std::nullopt;
}

void ZBParseRefreshURL(std::string_view content, std::string &seconds, std::string &address)
{
    // Only leading digits make up the seconds: "0.5; URL=x" gives "0", and content that starts
    // otherwise gives an empty string, by which `metaRefresh` knows to ignore it.
    std::string_view rest = ZBSkipSpace(content);
    size_t digits = 0;
    while (digits < rest.size() && isAsciiDigit(rest[digits]))
        ++digits;
    seconds = std::string(rest.substr(0, digits));
    // A missing URL and an empty one both come out as "", which callers take as the page itself.
    address = ZBContentParameter(content, "URL").value_or("");
    ZB_TRACE("ZBParseRefreshURL\n\tcontent: %s\n\tseconds: %s\n\taddress: %s\n", std::string(content).c_str(),
             seconds.c_str(), address.c_str());
}

// Returns 1 and fills `address` when the document is a file on this machine: no host, "localhost",
// or the machine's own name. In the other cases it returns 0 and leaves `address` untouched.
int ZBLocalFileAddress(HTParentAnchor *anchor, HeapString &address)
{
    if (!anchor)
        return 0;
    std::string_view own = anchor->address();
    if (!startsWithNoCase(own, "file:"))
        return 0;
    std::string host = HTParse(own, "", PARSE_HOST);
    if (!host.empty() && !equalsNoCase(host, "localhost") && !equalsNoCase(host, HTLocalHostName()))
        return 0;
    HTSACopy(address, own);
    return 1;
}

namespace {

// An empty text passes, so callers have to check the length themselves. Blanks are accepted only
// with `blanks`.
bool allPrintableAscii(std::string_view text, bool blanks)
{
    return std::all_of(text.begin(), text.end(),
                       [blanks](char c) { return isAsciiPrint(byteOf(c)) && (blanks || c != ' '); });
}

std::string translatedComment(std::string_view text)
{
    std::string out(text);
    UCTranslateFlags flags;
    flags.use_entities = true;
    // Source and target are both the display charset; with `use_entities` set, the call is there
    // for the character references that archives write into these comments.
    ZBUCFullyTranslateString(out, setting::character_set, setting::character_set, flags);
    return out;
}

} // namespace

// Takes a comment without its angle brackets, from "!--" to the closing " --", and returns 1 only
// when the anchor accepted the value. The prefixes are matched exactly, case and blanks included.
int ZBHandleArchiveComment(HTParentAnchor *anchor, std::string_view comment)
{
    if (!anchor || comment.empty())
        return 0;
    constexpr std::string_view idPrefix = "!--X-Message-Id: ", subjectPrefix = "!--X-Subject: ", tail = " --";
    if (comment.starts_with(idPrefix)) {
        std::string_view id = comment.substr(idPrefix.size());
        size_t end = id.find(tail);
        // The identifier is checked twice. The raw text may hold no blank before the tail; after
        // translation the check is repeated, because a reference can turn into a character that
        // was not visible before.
        if (end == std::string_view::npos || !allPrintableAscii(id.substr(0, end), false))
            return 0;
        std::string value = translatedComment(id);
        // Blanks are allowed this time, as the tail itself starts with one. The minimum of 8
        // includes the 3 characters of the tail, so an identifier has at least 5.
        if (!allPrintableAscii(value, true) || value.size() < 8 || !value.ends_with(tail))
            return 0;
        value.resize(value.size() - tail.size());
        size_t at = value.find('@');
        // There must be an at sign with at least one character after it.
        if (at == std::string::npos || at + 1 >= value.size())
            return 0;
        return HTAnchor_setMessageID(anchor, value) ? 1 : 0;
    }
    if (comment.starts_with(subjectPrefix)) {
        std::string_view subject = comment.substr(subjectPrefix.size());
        // A subject may hold blanks and bytes outside ASCII, so only control characters rule it
        // out.
        if (!std::all_of(subject.begin(), subject.end(), [](char c) { return !isAsciiControl(byteOf(c)); }))
            return 0;
        std::string value = translatedComment(subject);
        // A length of 3 would be the tail alone, that is, an empty subject.
        if (value.size() <= 3 || !value.ends_with(tail))
            return 0;
        value.resize(value.size() - tail.size());
        return HTAnchor_setSubject(anchor, value) ? 1 : 0;
    }
    return 0;
}

// Converts the text only for a Japanese display, to EUC for code 1 and to Shift JIS for code 2;
// otherwise it comes back unchanged.
std::string ZBformTitle(std::string_view text)
{
    if (ZBCJKKind() != JAPANESE)
        return std::string(text);
    switch (ZBDisplayKanjiCode()) {
    case 1: return HTStrToEUC(text);
    case 2: return HTStrToSJIS(text);
    default: ZB_TRACE("\nZBformTitle: kanji_code is an unexpected value."); return std::string(text);
    }
}
