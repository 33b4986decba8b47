// The store of client-side image maps, and what MAP and AREA do in the HTML stream.
#include "application/html/ImageMaps.h"

#include "application/Settings.h"
#include "application/document/GridText.h"
#include "application/document/Settings.h"
#include "application/html/HTMLSwitches.h"
#include "application/html/LinkElements.h"
#include "base/Trace.h"
#include "library/address/HTAnchor.h"
#include "library/address/HTParse.h"

// One hash lookup on the exact, case-sensitive address, fragment included. The map stays owned by
// the list, and the caller may change it although the method is const.
ZBImageMap *ZBImageMaps::find(std::string_view address) const
{
    auto found = by_address.find(std::string(address));
    return found == by_address.end() ? nullptr : found->second;
}

namespace {

/// The maps of the documents that keep none of their own.
struct ImageMapsState {
    // Created by the first ZBAddImageMap that needs it; null until then and again after
    // ZBFreeGlobalImageMaps.
    std::shared_ptr<ZBImageMaps> ZBGlobalImageMaps;
};

ImageMapsState state;

/// A document keeps maps of its own when it is a POST result and internal links are told apart.
bool keepsOwnMaps(const HTParentAnchor *document)
{
    // A null document counts as keeping none, so its maps go to the global list.
    return setting::track_internal_links && document && document->post_data;
}

// Returns the holder by reference, not the list, so that ZBAddImageMap can put a new list into an
// empty one. The setting is read on each call, so changing it changes which list a POST result
// uses.
std::shared_ptr<ZBImageMaps> &listFor(HTParentAnchor *document)
{
    return keepsOwnMaps(document) ? document->image_maps : state.ZBGlobalImageMaps;
}

bool hasAddress(const HTParentAnchor *document) { return document && !document->address().empty(); }

} // namespace

bool ZBAddImageMap(std::string_view address, std::optional<std::string_view> title, HTParentAnchor *document)
{
    std::shared_ptr<ZBImageMaps> &maps = listFor(document);
    if (!maps)
        maps = std::make_shared<ZBImageMaps>();
    ZBImageMap *map = maps->find(address);
    if (!map) {
        // Each map is allocated on its own, so the pointers in `by_address` stay valid when the
        // vector grows.
        map = maps->newest_last.emplace_back(std::make_unique<ZBImageMap>()).get();
        map->address = std::string(address);
        maps->by_address.emplace(map->address, map);
    }
    // A repeated MAP reuses the entry: it keeps its place in the order but loses its areas and
    // title. Both containers are cleared together, as the index holds iterators into the list.
    map->areas.clear();
    map->area_by_address.clear();
    map->title.reset();
    // An empty title is stored as none, so that the "[USEMAP]" fallback of ZBPrintImageMaps
    // applies.
    if (title && !title->empty())
        map->title = std::string(*title);
    return true;
}

bool ZBAddImageMapChecked(std::string_view address, std::optional<std::string_view> title, HTParentAnchor *document)
{
    // Tested before listFor is used, so a rejected call creates no list.
    if (address.empty() || !hasAddress(document))
        return false;
    return ZBAddImageMap(address, title, document);
}

bool ZBAddMapElement(std::string_view map_address, std::string_view address, std::string_view title,
                     HTParentAnchor *document, bool internal)
{
    if (map_address.empty() || address.empty() || !hasAddress(document))
        return false;
    std::shared_ptr<ZBImageMaps> &maps = listFor(document);
    // With no global list at all, the list and the map are made on the spot. Once a list exists,
    // an area of an unknown map is refused, as it is for a document that keeps its own maps.
    if (!maps && !keepsOwnMaps(document))
        ZBAddImageMap(map_address, std::nullopt, document);
    // `maps` is a reference to the holder, so it already sees a list made just above.
    ZBImageMap *map = maps ? maps->find(map_address) : nullptr;
    if (!map)
        return false;
    std::string key(address);
    // The later of two areas with one address wins and moves to the end: a, b, a leaves b, a. The
    // list entry goes first, because its iterator is read from the index entry.
    if (auto old = map->area_by_address.find(key); old != map->area_by_address.end()) {
        map->areas.erase(old->second);
        map->area_by_address.erase(old);
    }
    ZBMapArea area{key, title.empty() ? key : std::string(title), setting::track_internal_links && internal};
    // List iterators survive insertions and the removal of other areas, which is what lets the
    // index keep them.
    map->area_by_address.emplace(key, map->areas.insert(map->areas.end(), std::move(area)));
    ZB_TRACE("ZBAddMapElement\n\tmap     %s\n\taddress %s\n\ttitle   %s)\n", map_address, address,
             map->areas.back().title);
    return true;
}

const ZBImageMaps *ZBGlobalImageMaps() { return state.ZBGlobalImageMaps.get(); }

// find() and ZBGlobalImageMaps hand out raw pointers, so none of them may be kept across this
// call.
void ZBFreeGlobalImageMaps() { state.ZBGlobalImageMaps.reset(); }

bool ZBHaveImageMap(std::string_view address)
{
    // Maps that a POST result keeps for itself are not seen here.
    return state.ZBGlobalImageMaps && state.ZBGlobalImageMaps->find(address);
}

// Gives up this holder's share; the maps go when the last holder lets go.
void ZBFreeImageMaps(std::shared_ptr<ZBImageMaps> &maps) { maps.reset(); }

void ZBPrintImageMaps(std::FILE *file, const HTParentAnchor *current_page)
{
    if (!state.ZBGlobalImageMaps || !file)
        return;
    std::string current = current_page ? std::string(current_page->address()) : std::string();
    const auto &maps = state.ZBGlobalImageMaps->newest_last;
    // The vector grows at its end, so walking it backwards prints the newest map first.
    for (auto it = maps.rbegin(); it != maps.rend(); ++it) {
        const ZBImageMap &map = **it;
        std::string_view address = map.address;
        if (!current.empty()) {
            // Keeps the maps of the current page only. The address must match fully or go on with
            // '#': for page "D/a", "D/a#nav" is printed but "D/ab#nav" is not, as its rest begins
            // with 'b'.
            if (!address.starts_with(current))
                continue;
            std::string_view rest = address.substr(current.size());
            if (!rest.empty() && rest[0] != '#')
                continue;
        }
        std::fprintf(file, "\n%s\n", map.title ? map.title->c_str() : "[USEMAP]");
        std::fprintf(file, "%s\n", map.address.c_str());
        // Numbering starts again at 1 for each map.
        int count = 0;
        for (const ZBMapArea &area : map.areas) {
            std::fprintf(file, "%4d. %s", ++count, area.address.c_str());
            if (setting::track_internal_links && area.internal)
                std::fprintf(file, " TYPE=\"internal link\"");
            std::fputc('\n', file);
        }
    }
}

// ---------------------------------------------------------------------------------------------------------------
// MAP and AREA

namespace {

// NAME is preferred to ID. A MAP with neither has no address to be stored under and is ignored.
int startMAP(HTMLHandler &me, const ElementArgs &args, int &)
{
    std::string name;
    if (auto v = args.nonEmpty(HTML_MAP_NAME))
        name = HTML_expanded(*v, me.tag_charset);
    else if (auto id = args.nonEmpty(HTML_MAP_ID))
        name = HTML_expanded(*id, me.tag_charset);
    if (name.empty())
        return 0;
    // A load for maps only shows nothing, so there is no place for the name to mark.
    if (!HTML_mapsOnly())
        HTML_add_named_anchor(me, name);
    // The key uses the document's own address even when a BASE is in force, because ZBFindMapList
    // gets back to the document by cutting off the fragment.
    std::string address = HTParse(HTML_document_address(me), "", PARSE_ALL_WITHOUT_ANCHOR) + "#" + name;
    // Kept in the handler so that the AREAs that follow know their map; endMAP clears it.
    HTSACopy(me.link.map_address, address);
    std::optional<std::string> title;
    if (auto v = args.get(HTML_MAP_TITLE)) {
        std::string shown = HTML_display_value(me, *v, me.tag_charset);
        if (!shown.empty())
            title = shown;
    }
    ZBAddImageMapChecked(address, title, me.node_anchor);
    return 0;
}

// Once the address is cleared, startAREA ignores any AREA outside a MAP.
int endMAP(HTMLHandler &me, int, HeapString *)
{
    me.link.map_address.reset();
    return 0;
}

int startAREA(HTMLHandler &me, const ElementArgs &args, int &)
{
    auto href = args.nonEmpty(HTML_AREA_HREF);
    if (me.link.map_address.empty() || !href)
        return 0;
    // Noted before ZBLegitimizeHREF, which gets the string to change.
    bool internal = href->starts_with('#');
    std::string address(*href);
    ZBLegitimizeHREF(me, address, true, true);
    // Picks what the HREF is relative to. With a BASE and seek_frag_area_in_cur set, "#x" is
    // resolved against the document and "b.html" against the BASE; without a BASE both use the
    // document.
    bool own = !me.link.inBASE || ((address.empty() || address.starts_with('#')) && setting::seek_frag_area_in_cur);
    address = HTParse(address, own ? HTML_document_address(me) : HTML_base_address(me), PARSE_ALL);
    std::string title;
    // The choice looks at the raw attributes: an ALT that is not empty rules out TITLE even if its
    // display value is empty, and then the absolute address becomes the title.
    if (auto alt = args.nonEmpty(HTML_AREA_ALT))
        title = HTML_display_value(me, *alt, me.tag_charset);
    else if (auto t = args.nonEmpty(HTML_AREA_TITLE))
        title = HTML_display_value(me, *t, me.tag_charset);
    ZBAddMapElement(me.link.map_address, address, title.empty() ? address : title, me.node_anchor, internal);
    return 0;
}

// AREA has no content to close, hence no end function.
constexpr ElementCase map_cases[] = {
    {HTML_MAP, startMAP, endMAP},
    {HTML_AREA, startAREA, nullptr},
};

} // namespace

ElementCases HTML_mapCases() { return map_cases; }
