// The visited links: every document shown in this run, once, kept in first-visit order, in last-visit order and as
// a tree of which document led to which. Addresses are found by hash.
#include "application/FetchRequest.h"
#include "application/features/history/History.h"
#include "application/system/OptionValues.h"

#include "application/Settings.h"
#include "application/html/HTML.h"
#include "application/system/InternalPages.h"
#include "application/system/Paths.h"
#include "application/system/TempFiles.h"
#include "base/HTString.h"
#include "base/Printf.h"
#include "base/Translate.h"
#include "charsets/PageWriter.h"
#include "library/access/HTAccess.h"
#include "library/host/Requests.h"
#include "library/streams/Settings.h"

#include <algorithm>
#include <cstdio>
#include <list>
#include <unordered_map>

namespace {

/// One visited document; nodes are made once and never freed.
struct ZBVisitedLink {
    std::string title;
    std::string address;
    int level = 0;
};

struct Visited {
    /// First-visit order; nodes never move or die.
    std::vector<std::unique_ptr<ZBVisitedLink>> first;
    /// Tree order.
    std::vector<ZBVisitedLink *> tree;
    /// Last-visit order, oldest first.
    std::list<ZBVisitedLink *> last;
    std::unordered_map<std::string, std::pair<ZBVisitedLink *, std::list<ZBVisitedLink *>::iterator>> byAddress;
    ZBVisitedLink *marked = nullptr;
    ZBVisitedLink *parent = nullptr;
};
Visited V;

/// Pages whose visit leaves the parent as it is, and pages that end a chain of visits.
bool keepsParent(std::string_view address)
{
    return ZBIsInternalPage(address, HISTORY_PAGE, INTERNAL_PAGE_IGNORE_FRAGMENT) ||
           ZBIsInternalPage(address, VISITED_LINKS_PAGE, INTERNAL_PAGE_IGNORE_FRAGMENT) ||
           ZBIsInternalPage(address, DOCUMENT_INFO_PAGE, INTERNAL_PAGE_IGNORE_FRAGMENT) ||
           startsWithNoCase(address, "ZORBELMESSAGES:");
}

bool clearsParent(std::string_view address)
{
    for (int kind :
         {DIRED_MENU_PAGE, UPLOAD_OPTIONS_PAGE, PERMISSIONS_PAGE, PRINT_OPTIONS_PAGE, DOWNLOAD_OPTIONS_PAGE,
          OPTIONS_PAGE, LIST_PAGE, ADDRESS_LIST_PAGE, COMPILE_OPTIONS_PAGE, CONFIG_INFO_PAGE, TRACE_LOG_PAGE})
        if (ZBIsInternalPage(address, kind, INTERNAL_PAGE_IGNORE_FRAGMENT))
            return true;
    for (std::string_view prefix : {"ZORBELEDITMAP:", "ZORBELKEYMAP:", "ZORBELCOOKIE:"})
        if (startsWithNoCase(address, prefix))
            return true;
    return false;
}

void insertInTree(ZBVisitedLink *node)
{
    if (!V.parent) {
        node->level = 0;
        V.tree.push_back(node);
        return;
    }
    auto at = std::find(V.tree.begin(), V.tree.end(), V.parent);
    int level = V.parent->level;
    ++at;
    while (at != V.tree.end() && (*at)->level > level)
        ++at;
    node->level = level + 1;
    V.tree.insert(at, node);
}

} // namespace

void ZBAddVisitedLink(const ZBDocument &doc)
{
    std::string_view address = doc.address.view();
    if (address.empty()) {
        V.parent = nullptr;
        return;
    }
    // POST results, bookmark pages and HEAD results are not listed: the page's caption says so.
    if (doc.post_data || !doc.bookmark.empty() || doc.isHEAD)
        return;
    if (address.starts_with("ZORBEL") || address.starts_with("file://localhost/")) {
        if (keepsParent(address))
            return;
        if (clearsParent(address)) {
            V.parent = nullptr;
            return;
        }
    }
    auto found = V.byAddress.find(std::string(address));
    if (found != V.byAddress.end()) {
        ZBVisitedLink *node = found->second.first;
        V.last.erase(found->second.second);
        found->second.second = V.last.insert(V.last.end(), node);
        V.marked = V.parent = node;
        return;
    }
    std::string_view title = doc.title.view();
    auto node = std::make_unique<ZBVisitedLink>(
        ZBVisitedLink{.title = ZBformTitle(title.empty() ? _("(No title.)") : title), .address = std::string(address)});
    ZBVisitedLink *raw = node.get();
    V.first.push_back(std::move(node));
    insertInTree(raw);
    V.byAddress.emplace(raw->address, std::make_pair(raw, V.last.insert(V.last.end(), raw)));
    V.marked = V.parent = raw;
}

std::vector<ZBVisitedEntry> ZBVisitedLinksInOrder(int order)
{
    std::vector<ZBVisitedLink *> nodes;
    switch (order) {
    case 1: nodes = V.tree; break;
    case 2:
    case 6: nodes.assign(V.last.begin(), V.last.end()); break;
    default:
        for (const auto &n : V.first)
            nodes.push_back(n.get());
    }
    if (order & 4)
        std::reverse(nodes.begin(), nodes.end());
    std::vector<ZBVisitedEntry> out;
    out.reserve(nodes.size());
    for (ZBVisitedLink *n : nodes)
        out.push_back({.title = n->title, .address = n->address, .level = n->level, .marked = n == V.marked});
    return out;
}

void ZBSetVisitedLevel(std::string_view address, int level)
{
    auto found = V.byAddress.find(std::string(address));
    if (found == V.byAddress.end() || V.tree.empty() || V.tree.back() != found->second.first)
        return;
    int deepest = V.tree.size() > 1 ? V.tree[V.tree.size() - 2]->level + 1 : 0;
    found->second.first->level = std::clamp(level, 0, deepest);
}

void ZBResetVisitedLinks() { V = Visited{}; }

namespace {

std::string_view trimmedTitle(std::string_view text)
{
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ')
        text.remove_prefix(1);
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ')
        text.remove_suffix(1);
    return text;
}

// clang-format off
constexpr ZBOptionValueRow visitedOrders[] = {
    {0, N_("By First Visit"), "first_visited"},
    {4, N_("By First Visit Reversed"), "first_visited_reversed"},
    {1, N_("As Visit Tree"), "visit_tree"},
    {2, N_("By Last Visit"), "last_visited"},
    {6, N_("By Last Visit Reversed"), "last_visited_reversed"},
};
// clang-format on
} // namespace

std::span<const ZBOptionValueRow> ZBVisitedLinksChoices() { return visitedOrders; }

void ZBWriteVisitedLinksSelect(PageWriter &page, bool disabled)
{
    page.markup("<select name=\"visited_links\" ").markup(disabled ? "disabled" : "").markup(">\n");
    ZBWriteEnumOptions(page, setting::visited_links, visitedOrders);
    page.markup("</select>\n");
}

std::string ZBVisitedLinksPageBody(int order, int &marked_at)
{
    PageWriter page;
    page.markup("<form action=\"ZORBELOPTIONS:\" method=\"post\">\n");
    ZBWriteVisitedLinksSelect(page, false);
    page.markup("<input type=\"submit\" value=\"").attribute(_("Accept Changes")).markup("\">\n</form>\n<P>\n");
    page.markup("<pre>\n<em>")
        .text(_("You visited (POSTs, bookmark, menu and list files excluded):"))
        .markup("</em>\n");
    std::vector<ZBVisitedEntry> entries = ZBVisitedLinksInOrder(order);
    bool reversed = order & 4;
    marked_at = -1;
    for (size_t k = 0; k < entries.size(); ++k) {
        const ZBVisitedEntry &e = entries[k];
        int n = reversed ? static_cast<int>(entries.size() - 1 - k) : static_cast<int>(k);
        int width = n < 10 ? 2 : n < 100 ? 1 : 0;
        if (order == 1)
            width = std::min(2 * e.level > 24 ? (2 * e.level + 24) / 2 : 2 * e.level, 3 * ZBScreenColumns() / 4);
        // The marker of the latest document stands in the indent, its anchor right after it.
        std::string_view marker, anchor;
        if (e.marked) {
            marker = order == 1 && e.level != 0 ? "==>" : "=>";
            anchor = "<A NAME=current></A>";
            marked_at = static_cast<int>(k);
        }
        std::string_view title = trimmedTitle(e.title);
        page.markup(HTSprintf("%-*s%s<em>%d</em>. <tab id=t%d>", width, marker, anchor, n, n))
            .markup("<a href=\"")
            .address(e.address)
            .markup("\">")
            .attribute(title.empty() ? _("(No title.)") : title)
            .markup("</a>")
            .markup(HTSprintf("\n<tab to=t%d>", n))
            .attribute(e.address)
            .markup("\n");
    }
    page.markup("</pre>\n");
    return page.take();
}

int ZBVisitedLinksPage(FetchRequest &request, std::string &url_out)
{
    if (V.first.empty())
        return -1;
    std::string path;
    std::FILE *file = ZBOpenInternalPageFileOf(VISITED_LINKS_PAGE, path);
    if (!file)
        return -1;
    url_out = ZBFileURLFromPath(path);
    ZBRegisterInternalPage(url_out, VISITED_LINKS_PAGE);
    request.force_html = true;
    request.force_reload = true;
    ZBStartInternalPageTitled(file, _("Visited Links Page"), std::string_view("keystrokes/visited_help.html"));
    int marked = -1;
    ZBCompleteInternalPage(file, ZBVisitedLinksPageBody(setting::visited_links, marked));
    if (marked < 0)
        return 0;
    url_out += "#current";
    return 3 + marked;
}
