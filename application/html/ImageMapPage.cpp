// The page of one client-side image map: a list of links to its areas, written as HTML into the chain of the
// request. When the map is not known yet, its document is read first, for its maps only.
#include "application/FetchRequest.h"
#include "application/Settings.h"
#include "application/document/GridText.h"
#include "application/document/Settings.h"
#include "application/html/HTML.h"
#include "application/html/HTMLSwitches.h"
#include "application/html/Host.h"
#include "application/html/ImageMaps.h"
#include "application/system/Host.h"
#include "base/HTString.h"
#include "base/Printf.h"
#include "base/ScopeGuards.h"
#include "charsets/PageWriter.h"
#include "charsets/Settings.h"
#include "charsets/UCRegistry.h"
#include "library/access/HTAccess.h"
#include "library/address/HTAnchor.h"
#include "library/address/HTParse.h"
#include "library/host/Host.h"

namespace {

// Literal that findMapLink in Images.cpp writes before the map's address, so both must change
// together. With D for a document's address, "ZORBELIMGMAP:D#nav" asks for the page of the map
// stored as "D#nav".
constexpr std::string_view prefix = "ZORBELIMGMAP:";

/// The fields of the request that a load made from here changes, put back however the page ends.
struct SavedLoadState {
    // Takes the values at once, so the object has to exist before anything changes the request.
    explicit SavedLoadState(FetchRequest &request)
        : request(request), reloading(request.force_reload), force_reload(request.forceReload),
          output_format(request.outputFormat)
    {
    }
    // A copy would write the old values back a second time when it is destroyed, perhaps over a
    // later change.
    SavedLoadState(const SavedLoadState &) = delete;
    SavedLoadState &operator=(const SavedLoadState &) = delete;

    // May run more than once: loadForMaps calls it early and the destructor calls it again,
    // writing the same stored values.
    void restore() const
    {
        request.force_reload = reloading;
        request.forceReload = force_reload;
        request.outputFormat = output_format;
    }
    ~SavedLoadState() { restore(); }

    FetchRequest &request;
    // The names cross: this holds `request.force_reload`, while the int `force_reload` below holds
    // `request.forceReload`. They are two separate fields, and both have to be put back.
    bool reloading;
    int force_reload;
    HTFormat output_format;
};

HTLoadStatus refuse(std::string_view message)
{
    ZBShowAlert(message);
    return load::NotLoaded;
}

/// Reads the maps of the document: nothing of it is shown.
bool loadForMaps(const HTDocAddress &request, const SavedLoadState &saved)
{
    // `saved` is const, yet the request can be changed through it because the member is a
    // reference.
    saved.request.force_reload = true;
    saved.request.forceReload = 1;
    saved.request.outputFormat = WWW_PRESENT();
    // startMAP reads this switch to leave out its named anchor. It has to be off again before
    // another document is parsed, so it is cleared whether or not the load succeeded.
    HTML_setMapsOnly(true);
    bool loaded = HTAccess_loadAbsolute(request, saved.request);
    HTML_setMapsOnly(false);
    saved.restore();
    return loaded;
}

// Tries in turn the map's own title, the document's title, the title of the link followed and the
// fragment of the map's address; the first that is not empty wins. `document` may be null.
std::string pageTitle(const ZBImageMap &map, HTParentAnchor *document, std::string_view map_address)
{
    std::string title;
    if (map.title)
        title = *map.title;
    if (title.empty() && document)
        title = std::string(HTAnchor_title(document));
    if (title.empty()) {
        std::string link = ZBrequested_title();
        if (!equalsNoCase(link, "[USEMAP]"))
            title = link;
    }
    if (title.empty())
        title = std::string(HTFindFragment(map_address));
    return title.empty() ? std::string("[USEMAP]") : title;
}

std::string mapPage(const ZBImageMap &map, std::string_view title)
{
    // The chosen tag name is used again to close the list, so one variable serves both ends.
    std::string_view list = setting::keypad_mode != 0 ? "ul" : "ol";
    PageWriter page;
    page.markup("<html>\n<head>\n");
    page.markup(HTSprintf("<META %s content=\"text/html;charset=%s\">\n", "http-equiv=\"content-type\"",
                          UCMIMEName(setting::character_set)));
    // Titles and addresses come from documents and go through attribute() or address(); markup()
    // is kept for the tags written here.
    page.markup("<title>").attribute(title).markup("</title>\n");
    page.markup("</head>\n<body>\n");
    page.markup("<h1><em>").attribute(title).markup("</em></h1>\n");
    page.markup("<h2><em>MAP:</em>&nbsp;").attribute(map.address).markup("</h2>\n");
    page.markup(HTSprintf("<%s compact>\n", list));
    for (const ZBMapArea &area : map.areas) {
        page.markup("<li><a href=\"").address(area.address).markup("\"");
        if (setting::track_internal_links && area.internal)
            page.markup(" TYPE=\"internal link\"");
        page.markup("\n>").attribute(ZBformTitle(area.title)).markup("</a>\n");
    }
    page.markup(HTSprintf("</%s>\n</body>\n</html>\n", list));
    return page.take();
}

} // namespace

const ZBImageMaps *ZBFindMapList(HTDocAddress &request, std::string &address_holder, std::string_view map_address,
                                 HTParentAnchor *page, HTParentAnchor **document)
{
    // The document's address is the map's address without its fragment: "D#nav" gives D. It stays
    // in the caller's string.
    address_holder = HTParse(map_address, "", PARSE_ALL_WITHOUT_ANCHOR);
    request = HTDocAddress{};
    request.address = address_holder;
    *document = nullptr;
    // A page with POST data stands for a map inside a POST result, so the document is looked up by
    // address and data together. The request points at the page's data instead of copying it, and
    // must not outlive it.
    if (page && page->post_data) {
        request.post_data = &*page->post_data;
        request.post_content_type = page->post_content_type.view();
        HTParentAnchor *target = HTAnchor_findAddress(request);
        request.safe = HTAnchor_isSafe(target);
        *document = target;
        // There is no falling back to the global list here: null means that this POST result has
        // no list yet.
        return target ? target->image_maps.get() : nullptr;
    }
    return ZBGlobalImageMaps();
}

// Finds the map, reads its document for maps only if that is needed, and then either redirects to
// the document or writes the list page into a text/html stream. Each failure is shown to the user
// and gives NotLoaded.
HTLoadStatus ZBLoadIMGmap(std::string_view address, HTParentAnchor *anchor, HTFormat format_out, HTStreamPtr sink,
                          LoadRequest &load)
{
    FetchRequest &fetch = ZBFetchRequestOf(load);
    SavedLoadState saved(fetch);
    // A second colon is required after the prefix, as the map's address has to carry a scheme:
    // "ZORBELIMGMAP:nav" is refused.
    if (!startsWithNoCase(address, prefix) || address.find(':', prefix.size()) == std::string_view::npos)
        return refuse("Misdirected client-side image MAP request!");
    std::string map_address(address.substr(prefix.size()));

    HTDocAddress request;
    std::string document_address;
    HTParentAnchor *document = nullptr;
    const ZBImageMaps *maps = ZBFindMapList(request, document_address, map_address, anchor, &document);
    // The document behind the map is fetched like any other request, and its areas are links of it.
    if (!ZBRequestAllowed(fetch, document_address))
        return load::NotLoaded;
    // Safety is only ever passed on to the page's anchor here, not withdrawn from it.
    if (request.safe && anchor)
        anchor->safe = true;

    ZBImageMap *map = maps ? maps->find(map_address) : nullptr;
    bool post = request.post_data != nullptr;
    // `post` is tested first because the POST data is dereferenced in the same expression.
    bool loaded_copy = post && HText_isLoadedPostDoc(document_address, *request.post_data, false);
    // Tells whether an empty map may simply send the user to its document. That holds for any
    // request without POST data, for a safe POST, and for a loaded copy reached by an internal
    // jump or with use_cached_copy.
    bool redirect_ok = !post || request.safe || (loaded_copy && (fetch.internal_jump || fetch.use_cached_copy));
    // An unknown map always needs its document read. A known but empty one is read again only when
    // redirecting is not acceptable.
    if (!map || (map->areas.empty() && !redirect_ok)) {
        // Reading the document again would repeat the POST. With a loaded copy and no forced
        // reload it is refused without a question; otherwise the user decides. A safe POST skips
        // both.
        if (post && !request.safe &&
            ((loaded_copy && !fetch.force_reload) || !ZBConfirm("Document from Form with POST content.  Resubmit?")))
            return refuse("Image map from POST response not available!");
        if (!loadForMaps(request, saved))
            return refuse("Client-side image MAP is not accessible!");
        // The load may have created the list or filled it, so the list, the document and the map
        // are all looked up afresh.
        maps = ZBFindMapList(request, document_address, map_address, anchor, &document);
        if (!maps)
            return refuse("No client-side image MAPs are available!");
        map = maps->find(map_address);
        if (!map)
            return refuse("Client-side image MAP is not available!");
    }

    // A map without areas has nothing to list, so the user is sent to the document itself, with
    // the POST data flagged when there was any.
    if (map->areas.empty()) {
        HTSACopy(HTLoad_outcome.redirectionLocation, document_address);
        HTLoad_outcome.redirectWithPost = post;
        return load::Redirecting;
    }

    // Each map has a page of its own: a page made for another map of the document is never shown for this one.
    if (anchor)
        anchor->no_cache = true;
    HTStreamPtr head = StreamStack(HTAtom_for("text/html"), format_out, sink, anchor);
    if (!head)
        return refuse(HTSprintf("Sorry, no known way of converting %s to %s.", "text/html",
                                format_out ? format_out->name : std::string("www/present")));
    // ZBFindMapList names a document only for POST results; for the others it is looked up here,
    // since pageTitle may need its title.
    if (!document)
        document = HTAnchor_findSimpleAddress(document_address);
    head->put_block(mapPage(*map, pageTitle(*map, document, map_address)));
    HTStream_free(head);
    return load::Loaded;
}
