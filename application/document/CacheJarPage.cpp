// The Cache Jar: the list of loaded documents, from which one can be discarded. Each link names its document by
// the serial of its rendering, so that it discards exactly that document however the list has changed since.
#include "application/Settings.h"
#include "application/document/GridText.h"
#include "application/system/Host.h"
#include "application/system/InternalPages.h"
#include "application/terminal/KeyInput.h"
#include "application/terminal/Messages.h"
#include "base/BuildConfig.h"
#include "base/HTAtom.h"
#include "base/HTString.h"
#include "base/Printf.h"
#include "base/Trace.h"
#include "base/Translate.h"
#include "charsets/PageWriter.h"
#include "library/address/HTAnchor.h"
#include "library/streams/HTStream.h"
#include "library/streams/LoadState.h"

#include <charconv>

namespace {

constexpr std::string_view jarScheme = "ZORBELCACHE:";

HTLoadStatus nothingNew(LoadOutcome &outcome, HTStreamPtr &sink)
{
    outcome.no_new_data = true;
    HTStream_abort(sink);
    return load::NoData;
}

std::string helpBase()
{
    std::string_view help = setting::helpfile;
    size_t slash = help.rfind('/');
    return std::string(slash == std::string_view::npos ? std::string_view() : help.substr(0, slash + 1));
}

/// "Name: value  " for a header the document has.
void header(PageWriter &page, const char *name, const HeapString &value)
{
    if (!value.empty())
        page.markup(name).markup(": ").text(value.view()).markup("  ");
}

void fileLink(PageWriter &page, const char *name, const HeapString &path)
{
    if (path.empty())
        return;
    std::string url = "file://" + std::string(path.view());
    page.markup(name).markup(": ").link(url, path.view()).markup("  ");
}

void writeEntry(PageWriter &page, int position, const HText &text)
{
    const HTParentAnchor *info = text.node_anchor;
    std::string address(info ? info->address() : std::string_view());
    std::string_view title = info ? HTAnchor_title(info) : std::string_view();
    page.markup(HTSprintf("<p><em>%d.</em> ", position)).text(_("Title:")).markup(" ");
    page.link(std::string(jarScheme) + "/" + std::to_string(text.serial), title.empty() ? _("(No title.)") : title);
    page.markup("<br />").text(_("URL:")).markup(" ").link(address, address).markup("<br />");
    if (info) {
        if (info->content_length > 0)
            page.markup(HTSprintf("Size: %lld  ", static_cast<long long>(info->content_length)));
        if (text.Lines > 0)
            page.markup(HTSprintf("Lines: %d  ", text.Lines));
        fileLink(page, "File-Cache", info->local_copy_file);
        header(page, "Cache-Control", info->cache_control);
        header(page, "Content-Type", info->content_type);
        header(page, "Content-Language", info->content_language);
        header(page, "Content-Encoding", info->content_encoding);
        header(page, "Content-Location", info->content_location);
        header(page, "Content-Disposition", info->content_disposition);
        header(page, "Content-MD5", info->content_md5);
        header(page, "Message-ID", info->message_id);
        header(page, "Subject", info->subject);
        if (!info->owner.empty())
            page.markup("Owner: ").link(info->owner.view(), info->owner.view()).markup("  ");
        header(page, "Date", info->date);
        header(page, "Expires", info->expires);
        header(page, "Last-Modified", info->last_modified);
        header(page, "ETag", info->etag);
        if (!info->server.empty())
            page.markup("Server: <em>").text(info->server.view()).markup("</em>  ");
        fileLink(page, "Source-Cache-File", info->source_cache_file);
    }
    page.markup("<br />\n");
}

/// The serial after "ZORBELCACHE:/", 0 for none.
unsigned requestedSerial(std::string_view address)
{
    std::string_view rest = address.substr(std::min(address.size(), jarScheme.size()));
    if (!rest.starts_with('/'))
        return 0;
    rest.remove_prefix(1);
    unsigned serial = 0;
    auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), serial);
    return error == std::errc() ? serial : 0;
}

} // namespace

std::string ZBCacheJarText(const HTParentAnchor *own)
{
    PageWriter page;
    page.markup("<h1>").text("Zorbel").markup(" (").text(ZBVersion).markup(")").text(_(", help on "));
    page.link(helpBase() + "Zorbel_users_guide.html#Cache", _("Cache Jar")).markup("</h1>\n");
    // Oldest first, numbered by position from the newest; the page's own document is not listed.
    int position = static_cast<int>(HText_loadedTexts().count());
    for (auto it = HText_loadedTexts().oldestFirst().begin(); it != HText_loadedTexts().oldestFirst().end(); ++it) {
        --position;
        const HText *text = *it;
        if (text->node_anchor == own)
            continue;
        writeEntry(page, position, *text);
    }
    page.markup("</body></html>\n");
    return page.take();
}

HTLoadStatus ZBCacheJarPage(std::string_view address, HTParentAnchor *anchor, HTFormat format_out, HTStreamPtr sink,
                            LoadRequest &, LoadOutcome &outcome)
{
    if (HText_loadedTexts().empty()) {
        ZBShowProgress(_("The Cache Jar is empty."));
        ZBSleepMessage();
        return nothingNew(outcome, sink);
    }
    if (unsigned serial = requestedSerial(address)) {
        ZB_TRACE("ZORBELCACHE number is %d\n", serial);
        ZBShowStatus(_("D)elete cached document or C)ancel? (d,c): "), ZBStatusKind::Always);
        if (ZBReadUpperKey() == 'D' && !HText_discard(serial))
            ZBShowInfo(_("That document is no longer loaded."));
        return nothingNew(outcome, sink);
    }
    HTStreamPtr target = StreamStack(HTAtom_for("text/html"), format_out, sink, anchor, outcome);
    if (!target) {
        ZBShowAlert(HTSprintf(_("Sorry, no known way of converting %s to %s."), "text/html",
                              format_out ? std::string_view(format_out->name) : std::string_view("?")));
        HTStream_abort(sink);
        return load::NotLoaded;
    }
    ZBStartInternalPageStream(*target, _("Cache Jar"));
    target->put_block(ZBCacheJarText(anchor));
    HTStream_free(target);
    return load::Loaded;
}
