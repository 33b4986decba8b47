// OBJECT in the HTML stream. An OBJECT that names a map or is declared or named is collected as source up to its
// balancing end tag and then handed back to the tokenizer as markup the browser can show (an IMG for a map, a FIG for
// shapes, or its own content); any other OBJECT shows its content, with a link to its data when images are links.
#include "application/html/LinkElements.h"

#include "application/document/Host.h"
#include "application/html/HTMLSwitches.h"
#include "base/Ascii.h"
#include "base/HTString.h"
#include "base/Trace.h"
#include "charsets/ZBCharUtils.h"
#include "library/markup/HTMLDTD.h"

namespace {

/// What an OBJECT start put on the element stack.
enum ObjectPush : char {
    COLLECTED = 'O', ///< OBJECT, its content collected
    AS_FIG = 'F',    ///< FIG: the OBJECT is shown as a figure
    MIXED = 'M',     ///< the second OBJECT row: its content is shown
};

void clearObject(HTMLHandler &me)
{
    ObjectState &o = me.obj;
    o.object.clear();
    o.object_scan = ObjectScan{};
    o.object_started = false;
    o.object_declare = o.object_shapes = o.object_ismap = false;
    for (HeapString *s : {&o.object_usemap, &o.object_id, &o.object_title, &o.object_data, &o.object_type,
                          &o.object_classid, &o.object_codebase, &o.object_codetype, &o.object_name})
        s->reset();
}

void keep(HeapString &holder, std::string text)
{
    if (text.empty())
        holder.reset();
    else
        HTSACopy(holder, text);
}

/// Whether the data of a plain OBJECT gets a link of its own.
bool dataLinkWanted(const HTMLHandler &me, bool param_seen)
{
    const ObjectState &o = me.obj;
    return HTML_linksForAllImages() && !HTML_mapsOnly() && !o.object_data.empty() && !param_seen &&
           o.object_classid.empty() && o.object_codebase.empty() && o.object_codetype.empty();
}

std::string_view dataLabel(const HTMLHandler &me)
{
    return startsWithNoCase(me.obj.object_type.view(), "image/") ? "(IMAGE)" : "(OBJECT)";
}

bool tagAt(std::string_view content, size_t at, std::string_view tag)
{
    if (!startsWithNoCase(content.substr(at), tag))
        return false;
    size_t after = at + tag.size();
    if (after >= content.size())
        return true;
    char c = content[after];
    return !(isAsciiAlnum(c) || c == '-' || c == '.' || c == ':' || c == '_');
}

/// Scans what was added to the content since the last scan.
const ObjectScan &scanContent(ObjectScan &scan, std::string_view content)
{
    size_t at = content.find('<', scan.scanned);
    while (at != std::string::npos) {
        if (size_t skip = ZBSkipComment(content.substr(at))) {
            at = content.find('<', at + skip);
            continue;
        }
        if (tagAt(content, at, "<PARAM") && scan.starts == 0) {
            scan.param_seen = true;
        } else if (tagAt(content, at, "<OBJECT")) {
            if (scan.starts++ == 0)
                scan.first_start = at;
        } else if (tagAt(content, at, "</OBJECT")) {
            if (scan.ends++ == 0)
                scan.first_end = at;
        } else if (tagAt(content, at, "<MAP")) {
            if (scan.first_map == std::string::npos)
                scan.first_map = at;
            scan.last_map_tag = at;
        } else if (tagAt(content, at, "</MAP")) {
            scan.last_map_tag = at;
        }
        at = content.find('<', at + 1);
    }
    scan.scanned = content.size();
    return scan;
}

/// An attribute value as markup that reads back as the same text.
std::string quoted(std::string_view name, std::string_view value)
{
    return HTSprintf(" %s=\"%s\"", name, ZBAttributeEscaped(value));
}

std::string idAndSource(const ObjectState &o)
{
    std::string markup;
    if (!o.object_id.empty())
        markup += quoted("ID", o.object_id);
    if (!o.object_data.empty() && o.object_classid.empty())
        markup += quoted("SRC", o.object_data);
    return markup;
}

std::string figTag(const ObjectState &o)
{
    return std::string("<FIG ISOBJECT IMAGEMAP") + (o.object_ismap ? " IMAGEMAP" : "") + idAndSource(o) + ">";
}

std::string imgTag(const ObjectState &o)
{
    std::string markup = "<IMG ISOBJECT" + idAndSource(o);
    if (!o.object_title.empty())
        markup += quoted("TITLE", o.object_title) + quoted("ALT", o.object_title);
    if (!o.object_usemap.empty())
        markup += quoted("USEMAP", o.object_usemap) + (o.object_ismap ? " ISMAP" : "");
    return markup + ">";
}

std::string dataLink(const HTMLHandler &me)
{
    std::string markup = me.link.inA ? "</A>" : "";
    markup += " -<A" + quoted("HREF", me.obj.object_data) + ">";
    markup += dataLabel(me);
    return markup + "</A> ";
}

/// Markup for the tokenizer to read after the end tag; without a way back it is kept as unparsed text.
void include(HTMLHandler &me, HeapString *insert, std::string_view markup)
{
    if (markup.empty())
        return;
    if (insert)
        HTSACat(*insert, markup);
    else
        HTSACat(me.unparsed, markup);
}

/// The content of an OBJECT whose nested OBJECTs balance, while only maps are read: the part with the maps.
std::string mapsOfNested(std::string_view content, const ObjectScan &scan)
{
    bool map_first = scan.first_map != std::string::npos && scan.first_map < scan.first_start;
    bool map_after_end = scan.last_map_tag != std::string::npos && scan.last_map_tag >= scan.first_end;
    std::string piece(content.substr(0, map_after_end ? content.size() : scan.first_end));
    if (!map_first)
        piece.erase(0, scan.first_start);
    if (!map_after_end)
        for (int i = 0; i < scan.ends; ++i)
            piece += "</OBJECT>";
    return piece;
}

void endBalanced(HTMLHandler &me, HeapString *insert, std::string_view content, const ObjectScan &scan)
{
    ObjectState &o = me.obj;
    bool maps_only = HTML_mapsOnly();
    ZB_TRACE("HTML:OBJECT content:\n%s\n", content);
    if (o.object_declare || !o.object_name.empty()) {
        if (!maps_only)
            HTML_add_named_anchor(me, o.object_id);
        ZB_TRACE(o.object_declare ? "HTML: DECLAREd OBJECT.  Ignoring!\n" : "HTML: NAMEd OBJECT.  Ignoring!\n");
        return;
    }
    if (scan.starts > 0) {
        if (scan.first_start >= scan.first_end) {
            if (me.badHtmlWanted())
                me.badHtmlMessage("Bad HTML: Unmatched OBJECT start and end tags.  Discarding content.\n");
            return;
        }
        if (maps_only) {
            ZB_TRACE("HTML: Recycling nested OBJECT%s.\n", scan.starts > 1 ? "s" : "");
            include(me, insert, mapsOfNested(content, scan));
            return;
        }
    }
    if (o.object_shapes && !maps_only) {
        ZB_TRACE("HTML: OBJECT has SHAPES.  Converting to FIG.\n");
        include(me, insert, figTag(o) + std::string(content) + "</FIG>");
        return;
    }
    if (!o.object_usemap.empty() && !maps_only) {
        ZB_TRACE("HTML: OBJECT has USEMAP.  Converting to IMG.\n");
        std::string markup = imgTag(o);
        if (scan.first_map != std::string::npos) {
            if (scan.starts > 0)
                ZB_TRACE("%s:\n%s\n", "HTML: MAP and nested OBJECT tags.  Recycling parts", content);
            else
                ZB_TRACE("HTML: MAP found, recycling object contents.\n");
            markup += content;
        }
        include(me, insert, markup);
        return;
    }
    if (!maps_only)
        HTML_add_named_anchor(me, o.object_id);
    include(me, insert, content);
    if (dataLinkWanted(me, scan.param_seen))
        include(me, insert, dataLink(me));
}

/// The content ended at the end tag of a nested OBJECT: collection goes on, or the content is shown as it is.
int endNested(HTMLHandler &me, HeapString *insert)
{
    ObjectState &o = me.obj;
    bool shows_as_is = o.object_name.empty() && !o.object_declare &&
                       ((o.object_shapes || !o.object_usemap.empty()) ? HTML_mapsOnly() : !dataLinkWanted(me, false));
    if (shows_as_is) {
        ZB_TRACE("%s:\n%s\n", "HTML: Nested OBJECT tags.  Recycling incomplete contents", o.object.view());
        std::string markup(o.object.view());
        markup += "</OBJECT>";
        include(me, insert, markup);
        clearObject(me);
        me.internalStart(HTML_OBJECT);
        return HT_OTHER_CONTENT_MODEL;
    }
    ZB_TRACE("HTML: Nested OBJECT tags.  Recycling.\n");
    o.object.append("</OBJECT>");
    if (!HTML_mapsOnly()) {
        me.restoreStyle(false);
        me.in_word = false;
    }
    return HT_RESTART_ELEMENT;
}

} // namespace

int HTML_start_OBJECT(HTMLHandler &me, const ElementArgs &args, int &pushed)
{
    ObjectState &o = me.obj;
    if (o.object_started) {
        o.object_pushes.push_back(COLLECTED);
        return 0;
    }
    clearObject(me);
    o.object_declare = args.has(HTML_OBJECT_DECLARE);
    o.object_shapes = args.has(HTML_OBJECT_SHAPES);
    o.object_ismap = args.has(HTML_OBJECT_ISMAP);
    auto expanded = [&](HeapString &holder, int attribute) {
        if (auto v = args.get(attribute))
            keep(holder, HTML_expanded(*v, me.tag_charset));
    };
    auto shown = [&](HeapString &holder, int attribute) {
        if (auto v = args.get(attribute))
            keep(holder, HTML_display_value(me, *v, me.tag_charset));
    };
    expanded(o.object_usemap, HTML_OBJECT_USEMAP);
    expanded(o.object_id, HTML_OBJECT_ID);
    expanded(o.object_data, HTML_OBJECT_DATA);
    expanded(o.object_codebase, HTML_OBJECT_CODEBASE);
    shown(o.object_title, HTML_OBJECT_TITLE);
    shown(o.object_type, HTML_OBJECT_TYPE);
    shown(o.object_classid, HTML_OBJECT_CLASSID);
    shown(o.object_codetype, HTML_OBJECT_CODETYPE);
    shown(o.object_name, HTML_OBJECT_NAME);

    if (!o.object_name.empty() || o.object_declare || (!o.object_usemap.empty() && !o.object_shapes)) {
        o.object_started = true;
        o.object_pushes.push_back(COLLECTED);
        return 0;
    }
    if (o.object_shapes) {
        std::string id(o.object_id.view());
        std::string src(o.object_classid.empty() ? o.object_data.view() : std::string_view());
        HTML_figure_start(me,
                          FigureArgs{.isobject = true,
                                     .imagemap = true,
                                     .id = std::string_view(id),
                                     .src = std::string_view(src),
                                     .convert = false},
                          me.tag_charset);
        clearObject(me);
        ++o.objects_figged_open;
        o.object_pushes.push_back(AS_FIG);
        pushed = HTML_FIG;
        return HT_OTHER_CONTENT_MODEL;
    }
    if (!HTML_mapsOnly()) {
        if (dataLinkWanted(me, false)) {
            std::string id = ZBAttributeEscaped(o.object_id.view());
            std::string data = ZBAttributeEscaped(o.object_data.view());
            std::string type(o.object_type.view());
            std::string_view label = dataLabel(me);
            HTMLDTD_startTypedAnchor(me, o.object_id.empty() ? nullptr : id.c_str(), data.c_str(),
                                     type.empty() ? nullptr : type.c_str(), me.tag_charset);
            HTML_add_text(me, label);
            me.end_element(HTML_A, nullptr);
        } else {
            HTML_add_named_anchor(me, o.object_id);
        }
    }
    clearObject(me);
    ++o.objects_mixed_open;
    o.object_pushes.push_back(MIXED);
    // Its content is shown: the second row keeps the stream from collecting it.
    pushed = HTML_ALT_OBJECT;
    return HT_OTHER_CONTENT_MODEL;
}

int HTML_end_OBJECT(HTMLHandler &me, int, HeapString *insert)
{
    ObjectState &o = me.obj;
    char kind = o.object_pushes.empty() ? static_cast<char>(MIXED) : o.object_pushes.back();
    if (!o.object_pushes.empty())
        o.object_pushes.pop_back();
    if (kind == AS_FIG) {
        if (o.objects_figged_open > 0)
            --o.objects_figged_open;
        HTML_figure_end(me);
        return 0;
    }
    if (kind == MIXED || !o.object_started) {
        if (kind == MIXED && o.objects_mixed_open > 0)
            --o.objects_mixed_open;
        me.restoreStyle(false);
        me.in_word = false;
        return 0;
    }

    std::string content(o.object.view());
    ObjectScan scan = scanContent(o.object_scan, content);
    if (scan.starts > scan.ends)
        return endNested(me, insert);
    if (scan.ends > scan.starts) {
        if (me.badHtmlWanted())
            me.badHtmlMessage(
                HTSprintf("Bad HTML: Unmatched OBJECT start and end tags.  Discarding content:\n%s\n", content));
    } else {
        endBalanced(me, insert, content, scan);
    }
    clearObject(me);
    if (!HTML_mapsOnly()) {
        me.restoreStyle(false);
        me.in_word = false;
    }
    return 0;
}
