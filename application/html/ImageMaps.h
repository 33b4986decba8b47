/// Client-side image maps: the MAP and AREA elements of documents are kept here, so that an image whose USEMAP names
/// a map can link to a generated page ("ZORBELIMGMAP:" and the map's address) that lists the map's areas as links.
#pragma once

#include "library/streams/HTFormat.h"

#include <cstdio>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct HTParentAnchor;
struct HTDocAddress;

/// One AREA of a map, or an A with COORDS inside the MAP.
struct ZBMapArea {
    /// Absolute.
    std::string address;
    /// ALT, else TITLE, else the address.
    std::string title;
    /// The HREF began with '#' or was empty (kept only with `track_internal_links`).
    bool internal = false;
};

/// One MAP.
struct ZBImageMap {
    /// The document's address, '#' and the map's name.
    std::string address;
    std::optional<std::string> title;
    /// In document order; an area of an address already present replaces it at the end.
    std::list<ZBMapArea> areas;
    std::unordered_map<std::string, std::list<ZBMapArea>::iterator> area_by_address;
};

/// A list of maps, newest first, found by address in one step.
struct ZBImageMaps {
    std::vector<std::unique_ptr<ZBImageMap>> newest_last;
    std::unordered_map<std::string, ZBImageMap *> by_address;

    ZBImageMap *find(std::string_view address) const;
};

/// The maps of every document that keeps none of its own; null before the first.
const ZBImageMaps *ZBGlobalImageMaps();
/// Forgets them all.
void ZBFreeGlobalImageMaps();

/// Adds a map, or empties the map of that address; true.
bool ZBAddImageMap(std::string_view address, std::optional<std::string_view> title, HTParentAnchor *document);
/// The same for a non-empty address of a document that has an address; else false.
bool ZBAddImageMapChecked(std::string_view address, std::optional<std::string_view> title, HTParentAnchor *document);
/// Adds an area to the map of `map_address`; false for an empty address or an unknown map.
bool ZBAddMapElement(std::string_view map_address, std::string_view address, std::string_view title,
                     HTParentAnchor *document, bool internal);
/// Whether the global list has a map of that address.
bool ZBHaveImageMap(std::string_view address);
/// Frees a list of maps with their areas.
void ZBFreeImageMaps(std::shared_ptr<ZBImageMaps> &maps);
/// The maps of the page (its address, perhaps with a fragment; all of them for none), for the
/// list of references of printed and dumped documents.
void ZBPrintImageMaps(std::FILE *file, const HTParentAnchor *current_page);

/// Where the maps of the document inside a map address are kept: fills `request` with the document's address (and
/// its POST data when the map page came from a POST result), sets `document` to that document when it keeps maps of
/// its own, and returns that list; else the global list, which may not exist yet.
const ZBImageMaps *ZBFindMapList(HTDocAddress &request, std::string &address_holder, std::string_view map_address,
                                 HTParentAnchor *page, HTParentAnchor **document);

// The load function of "ZORBELIMGMAP:" addresses, `ZBLoadIMGmap`, is declared with the other internal pages.
