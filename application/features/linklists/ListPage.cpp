// The link-list page ("List Page", with titles) and the address-list page of the current document: a generated
// page in which every address and title from the document is escaped.
#include "application/features/DocumentRecord.h"
#include "application/features/linklists/LinkLists.h"

#include "application/FetchRequest.h"
#include "application/document/GridText.h"
#include "application/document/Settings.h"
#include "application/features/linklists/LinkDestinations.h"
#include "application/system/Host.h"
#include "application/system/InternalPages.h"
#include "application/system/TempFiles.h"
#include "base/Translate.h"
#include "charsets/PageWriter.h"
#include "library/access/Settings.h"
#include "library/address/HTAnchor.h"
#include "library/streams/Settings.h"

#include <unordered_set>

namespace {

// The page file written last and the mode it was written for. The mode starts at -1, which equals
// neither 0 nor 1, so the first call cannot pass for a repeat of an earlier page.
struct ListState {
    std::string path;
    int mode = -1;
};

ListState &lastList()
{
    static ListState state;
    return state;
}

/// One visible anchor as a list item; false when it is skipped.
void listAnchor(PageWriter &page, TextAnchor &a, int mode, std::unordered_set<int> &listed, ZBDocument &doc)
{
    if (a.link_type == INPUT_ANCHOR) {
        if ((setting::keypad_mode == 2 || setting::keypad_mode == 3) && a.field())
            page.markup("<li><a id=" + std::to_string(a.number) + " href=\"#" + std::to_string(a.number) +
                        "\">form field</a> = <em>")
                .text(HText_fieldTypeName(a.field()->type))
                .markup("</em>\n");
        return;
    }
    // This call makes the link's child anchor, which is why `a.madeChild()` is used below without
    // a null test. In the condition that follows, the number is entered in `listed` last, so only
    // a link that passed the other tests claims it; later anchors with the same display number are
    // dropped.
    HTAnchor *dest = ZBLinkDestination(ZBCurrentText(), a);
    // A link without a number is a hidden one, listed with the hidden links.
    if (!dest || a.number <= 0 || !listed.insert(HText_displayNumber(&a)).second)
        return;
    bool internal = setting::track_internal_links && a.link_type == INTERNAL_LINK_ANCHOR;
    // Set only when the link stays within the same posted document. ZBAddressListPage reads the
    // flag at its end to decide whether the post data is kept.
    if (internal && ZBCurrentAnchor() && HTAnchor_parent(dest)->post_data == ZBCurrentAnchor()->post_data)
        doc.internal_link = true;
    std::string address = HTAnchor_address(dest).value_or("");
    std::string title = mode == 1 ? std::string(HTAnchor_title(HTAnchor_parent(dest))) : "";
    // A link of a relation such as "next" is titled by the relation.
    constexpr std::string_view relation = "RelTitle: ";
    // A type named "RelTitle: next" gives the title "(next)". In mode 0 the title stays empty and
    // the address is shown instead.
    if (mode == 1 && a.madeChild()->type && a.madeChild()->type->name.starts_with(relation))
        title = "(" + a.madeChild()->type->name.substr(relation.size()) + ")";
    page.markup("<li><a href=\"").address(address).markup("\"");
    if (internal)
        page.markup(" TYPE=\"internal link\"");
    page.markup(">");
    if (internal)
        page.text(_("(internal)"));
    if (!title.empty()) {
        // For a title "Guide" and an address ending in "#part2", the item reads "in Guide -
        // part2".
        if (ZBIsFragmentDestination(dest))
            page.text(_("in "));
        page.text(title);
        if (size_t hash = address.find('#'); hash != std::string::npos)
            page.text(" - ").text(address.substr(hash + 1));
    } else {
        page.text(address);
    }
    page.markup("</a>\n");
}

} // namespace

int ZBAddressListPage(FetchRequest &request, ZBDocument &doc, int mode)
{
    HText *text = ZBCurrentText();
    int hidden = HText_hiddenLinkCount(text);
    bool visible = HText_lastAnchorNumber(text) > 0;
    if (!visible && hidden == 0) {
        ZBShowAlert(_("There are no references from this document."));
        return -1;
    }
    // Hidden links alone make a page only under HIDDENLINKS_SEPARATE; the other settings end here,
    // before a file is opened.
    if (!visible && setting::hiddenlinks != HIDDENLINKS_SEPARATE) {
        ZBShowAlert(_("There are only hidden links from this document."));
        return -1;
    }
    ListState &last = lastList();
    // `last.path` is empty on the first call and gets its value from this one, so the document's
    // address can be built only afterwards. The mode is recorded after a successful open; a
    // failure leaves the earlier one in place.
    std::FILE *file = ZBOpenInternalPageFile(last.path, last.mode == mode);
    if (!file)
        return -1;
    last.mode = mode;
    HTSACopy(doc.address, "file://localhost" + last.path);
    ZBRegisterInternalPage(doc.address.view(), mode == 1 ? LIST_PAGE : ADDRESS_LIST_PAGE);
    request.force_html = true;

    std::string here = ZBCurrentAnchor() ? HTAnchor_address(ZBCurrentAnchor()).value_or("") : "";
    ZBStartInternalPageTitled(file, mode == 1 ? _("List Page") : _("Address List Page"),
                              std::string_view("keystrokes/follow_help.html"), here);
    PageWriter page;
    page.text(_("References in ")).text(here.empty() ? _("this document:") : here).markup("<p>\n");
    const char *list = setting::keypad_mode != 0 ? "ul" : "ol";
    bool ignoreHidden = setting::hiddenlinks == HIDDENLINKS_IGNORE;
    if (visible) {
        page.markup(std::string("<") + list + " compact>\n");
        if (hidden > 0)
            page.markup("<lh><em>").text(_("Visible links:")).markup("</em>\n");
        std::unordered_set<int> listed;
        for (TextAnchor *a = text->first_anchor; a; a = a->next)
            listAnchor(page, *a, mode, listed, doc);
    }
    if (hidden > 0 && !ignoreHidden) {
        // The visible list must be closed while `list` still holds its tag, because the next
        // assignment replaces it for the hidden list.
        if (visible)
            page.markup(std::string("\n</") + list + ">\n\n<p>\n");
        // In the unnumbered keypad mode the hidden links form an ordered list too, and "continue"
        // asks for its numbers to go on from the visible list.
        list = setting::keypad_mode != 0 ? "ul" : "ol continue";
        page.markup(std::string("<") + list + " compact>\n")
            .markup("<lh><em>")
            .text(_("Hidden links:"))
            .markup("</em>\n");
        for (const std::string &address : text->hidden_links)
            if (!address.empty())
                page.markup("<li><a href=\"").address(address).markup("\">").text(address).markup("</a>\n");
    }
    // A closing tag takes no attributes, so "ol continue" is cut to "ol"; "ul" is unchanged.
    std::string close = std::string(list).substr(0, 2);
    page.markup("\n</" + close + ">\n");
    ZBCompleteInternalPage(file, page.page());
    // Without an internal link the post data is cleared, so that the request for the generated
    // page does not carry the form data of the document it lists.
    if (!doc.internal_link)
        ZBClearPostData(doc);
    doc.isHEAD = false;
    doc.safe = false;
    return 0;
}
