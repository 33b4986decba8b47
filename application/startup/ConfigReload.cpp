/*
 * Reads the configuration again while the program runs, and writes the pages that show the
 * configuration and the build definitions. A reload saves the current options to a temporary file,
 * reads the main configuration, then reads the saved options on top, so that the user's choices
 * survive. Each page has a cache record with its file and address: a request either reuses that
 * address or has writePage produce the file again, and loadGenerated then loads it as the
 * document. Clearing the cached address is what forces a page to be written anew, and it has to
 * follow each reload.
 */
#include "application/startup/ConfigReload.h"
#include "application/FetchRequest.h"

#include "application/Settings.h"
#include "application/browser/FetchPages.h"
#include "application/document/GridText.h"
#include "application/features/DocumentRecord.h"
#include "application/features/history/History.h"
#include "application/html/CacheThru.h"
#include "application/html/HTMLSwitches.h"
#include "application/html/PrettySource.h"
#include "application/startup/ConfigFile.h"
#include "application/startup/ConfigKeys.h"
#include "application/startup/RcFile.h"
#include "application/startup/Seams.h"
#include "application/system/InternalPages.h"
#include "application/system/Paths.h"
#include "application/terminal/Curses.h"
#include "application/terminal/Settings.h"
#include "base/BuildConfig.h"
#include "base/File.h"
#include "base/HTString.h"
#include "base/Printf.h"
#include "base/Trace.h"
#include "base/Translate.h"
#include "charsets/PageWriter.h"
#include "library/Settings.h"
#include "library/access/HTAccess.h"
#include "library/address/HTAnchor.h"
#include "library/host/Host.h"
#include "library/host/TempFiles.h"
#include "library/markup/ReadingSwitches.h"
#include "library/streams/LoadState.h"

#include <unistd.h>

namespace {

/// What a reload must not change before the next run.
struct CookieChoice {
    bool persistent;
    // Owned copies, not views, because the reload overwrites the settings they are taken from.
    std::string file;
    std::string saveFile;
};

CookieChoice currentCookieChoice()
{
    return {setting::persistent_cookies, std::string(setting::cookie_file), std::string(setting::cookie_save_file)};
}

// Runs after both files have been read and puts back the cookie settings of this run. A changed
// on/off state is announced to the user, while changed file names are only traced.
void keepCookieChoice(const CookieChoice &before)
{
    if (setting::persistent_cookies != before.persistent) {
        setting::persistent_cookies = before.persistent;
        ZBShowAlert(_("persistent cookies state will be changed in next session only."));
    }
    // This tests the state just restored, not the one that was read. With persistence off in this
    // run, the file names are left as the configuration gave them.
    if (!setting::persistent_cookies)
        return;
    if (setting::cookie_file != before.file) {
        HTSACopy(setting::cookie_file, before.file);
        ZB_TRACE("cookie file can be changed in next session only, restored.\n");
    }
    if (setting::cookie_save_file != before.saveFile) {
        HTSACopy(setting::cookie_save_file, before.saveFile);
        ZB_TRACE("cookie save file can be changed in next session only, restored.\n");
    }
}

// A style sheet named in the settings is used as it stands; otherwise the address is that of
// zorbel.zss in the configuration directory.
std::string styleSheetURL()
{
    std::string sheet =
        setting::zss.empty() ? std::string(ZBConfigDirectory) + "/zorbel.zss" : std::string(setting::zss);
    return ZBFileURLFromPath(sheet);
}

} // namespace

// The order matters: save the options, clear what a read adds to, read the main configuration,
// read the saved options over it, then rebuild what depends on the result. Both failures return
// before any setting has been changed.
void ZBReloadConfiguration()
{
    // A reload works by saving the options and reading them back, so it does nothing at all where
    // saving them is restricted.
    if (restriction::option_save)
        return;
    std::string saved;
    std::FILE *file = ZBOpenTemp(saved, ".rc", "w");
    if (!file) {
        ZBAlertOrPrint(std::nullopt, _("Can't open temporary file!"));
        return;
    }
    if (!ZBWriteRcFile(file)) {
        ZBAlertOrPrint(std::nullopt, _("Unable to save Options!"));
        // The temporary file already exists at this point, so this early exit has to remove it
        // itself.
        ZBRemoveTemp(saved);
        return;
    }
    // Unlike the cookie names, nothing else waits for the next run: a reload goes on when they are unset.
    CookieChoice before = currentCookieChoice();
    // The source-view lists are built again from what the files now say; a kind they no longer name gets its default.
    HTMLSRC_free_caches();
    // What a command switched stays unless the files name it.
    SGMLSettleSwitches();
    HTML_settleTableCentring();
    ZBSettleColorMode();
    // Must come before read_cfg, which would otherwise add the menu items a second time and find
    // the old proxy variables still set.
    ZBFreeConfigState();
    CacheThru_rearmErrorAlert();
    read_cfg(setting::cfg.view(), "main program", 1, nullptr);
    // The saved file holds the whole of each list; read on top of what is there, it would give each twice.
    ZBClearRcLists();
    // Read after the main configuration, so that where both name an option the user's current
    // choice wins.
    read_rc(std::fopen(saved.c_str(), "re"));
    ZBRemoveTemp(saved);
    // Rebuilds the source-view lists freed above; it has to wait until both files have been read.
    HTMLSRC_reload_caches();
    ZBSetDisplayLines();
    // Comes last because either of the two reads may have changed the cookie settings.
    keepCookieChoice(before);
}

// Writes the body of the configuration page, from the introduction to the listing of the files.
// The pre element is closed and reopened on the way, so each branch has to leave it open for what
// follows.
void ZBWriteConfigInfo(std::FILE *page, std::string_view primary)
{
    HTFprintf(page, "<pre>\n");
    const char *readFrom = _("The following is read from your zorbel.cfg file.");
    if (restriction::zorbelcfg_xinfo) {
        HTFprintf(page, "<em>%s</em>\n\n", readFrom);
    } else {
        HTFprintf(page, "<em>%s\n%s", readFrom, _("Please read the distribution"));
        std::string defaultFile = ZBDefaultConfigFile();
        // The default file gets a link only when it is not the primary file. Otherwise its plain
        // name is enough, as the primary file is linked further down.
        if (primary != defaultFile) {
            writeBytes(page,
                       PageWriter().markup(" ").link(ZBFileURLFromPath(defaultFile), "zorbel.cfg").markup(" ").page());
            HTFprintf(page, "%s</em>\n\n", _("for more comments."));
        } else {
            HTFprintf(page, " </em>zorbel.cfg<em> ");
            HTFprintf(page, "%s</em>\n", _("for more comments."));
        }
    }
    if (restriction::compileopts_info) {
        HTFprintf(page, "%s ", _("See also"));
        writeBytes(page, PageWriter().link(styleSheetURL(), _("color-style configuration")).markup("\n\n").page());
    } else {
        // The list cannot stand inside preformatted text, so pre is closed before it and opened
        // again after it. The branch above stays on one line and needs neither.
        HTFprintf(page, "%s</pre><ul><li>", _("See also"));
        PageWriter links;
        links.link("ZORBELCOMPILEOPTS:", _("compile time options")).markup("<li>");
        links.link(styleSheetURL(), _("color-style configuration")).markup("</ul><pre>\n");
        writeBytes(page, links.page());
    }
    if (setting::default_user_mode == 2)
        HTFprintf(page, "  <a href=\"%s//reload\">%s</a>\n", "ZORBELCFG:", _("RELOAD THE CHANGES"));
    writeBytes(page, PageWriter()
                         .markup("\n    #<em>")
                         .text(_("Your primary configuration"))
                         .markup(" ")
                         .link(ZBFileURLFromPath(primary), primary)
                         .markup("</em>\n")
                         .page());
    // Showing reads the files in a mode of its own: no setting, and not the program paths, changes.
    ZBReadConfigFile(primary, "", 1, page, nullptr);
    HTFprintf(page, "</pre>\n");
}

// Writes two tables of name and value. Names go out as markup padded to 35 characters and a space,
// so VERSION is followed by 29 spaces and all values start in the same column.
void ZBWriteCompileOptions(std::FILE *page)
{
    struct Definition {
        const char *name;
        std::string value;
    };
    // The row with empty strings prints as a blank line under the heading. The compiler puts in
    // the date and time of BUILT when it compiles this source file, so they do not move when only
    // other sources are rebuilt.
    const Definition derived[] = {
        {"", ""},
        {"VERSION", ZBVersion},
        {"CONFIG_DIRECTORY", ZBConfigDirectory},
        {"HELP_DIRECTORY", ZBHelpDirectory},
        {"LOCALE_DIRECTORY", ZBLocaleDirectory},
        {"COMPILER", __VERSION__},
        {"BUILT", __DATE__ " " __TIME__},
    };
    const Definition defined[] = {
        {"ALT_CHAR_SET", "acs_map"},   {"TLS", "OpenSSL"},      {"COLOUR_STYLES", "yes"},
        {"PERSISTENT_COOKIES", "yes"}, {"SOURCE_CACHE", "yes"},
    };
    HTFprintf(page, "<pre>\n");
    HTFprintf(page, "\n%s<br>\n<em>config.cache</em>\n",
              _("The following data were derived during the automatic configuration/build\nprocess of this copy of "
                "Zorbel.  When reporting a bug, please include a copy\nof this page."));
    for (const Definition &row : derived)
        writeBytes(page, PageWriter().markup(HTSprintf("%-35s ", row.name)).text(row.value).markup("\n").page());
    HTFprintf(page, "\n%s<br>\n<em>zorbel_cfg.h</em>\n",
              _("The following data were used as automatically-configured compile-time\ndefinitions when this copy "
                "of Zorbel was built."));
    for (const Definition &row : defined)
        writeBytes(page, PageWriter().markup(HTSprintf("%-35s ", row.name)).text(row.value).markup("\n").page());
    HTFprintf(page, "</pre>\n");
}

namespace {

/// A generated page and the file that holds it, kept while the file is there.
struct CachedPage {
    std::string path;
    // Empty while no usable page exists. The path outlives a cleared address and is handed to
    // ZBOpenInternalPageFile again at the next writing.
    std::string address;
};

// One record for the whole run, returned by reference, so that ZBConfigInfoPage can clear the
// address that ZBWriteConfigInfoPage would otherwise reuse.
CachedPage &cachedConfigPage()
{
    static CachedPage page;
    return page;
}

CachedPage &cachedCompilePage()
{
    static CachedPage page;
    return page;
}

/// The cached page when it can still be used: its file must be readable, and a forced reload of the -reload
/// option writes it again.
std::optional<std::string> reusable(FetchRequest &request, CachedPage &page)
{
    if (page.address.empty())
        return std::nullopt;
    // Both request flags must be set to force a rewrite; one alone leaves the cached page in use.
    // The file is checked each time because it may have been removed since it was written.
    if ((request.force_reload && request.forceReload) || access(page.path.c_str(), R_OK) != 0) {
        page.address.clear();
        return std::nullopt;
    }
    return page.address;
}

// Writes a page through the steps both pages share; writeBody gets the open file and supplies only
// the middle part. The title arrives untranslated, marked with N_ by the callers, and is
// translated here in the language now in force.
template <class WriteBody>
std::optional<std::string> writePage(FetchRequest &request, CachedPage &page, const char *title, int kind,
                                     WriteBody writeBody)
{
    std::FILE *file = ZBOpenInternalPageFile(page.path, true);
    if (!file)
        return std::nullopt;
    page.address = ZBFileURLFromPath(page.path);
    // The address may be the same as before although the file behind it has new content, so the
    // request is marked as a forced reload.
    request.force_reload = true;
    ZBStartInternalPageTitled(file, _(title), std::nullopt);
    writeBody(file);
    ZBFinishInternalPage(file);
    // The file is closed before its address is returned, so that whoever loads the page finds it
    // complete.
    ZBCloseTempFP(file);
    ZBRegisterInternalPage(page.address, kind);
    return page.address;
}

} // namespace

std::optional<std::string> ZBWriteConfigInfoPage(FetchRequest &request, std::string_view address)
{
    CachedPage &page = cachedConfigPage();
    // Handles a reload address passed straight to this function. ZBConfigInfoPage passes plain
    // "ZORBELCFG:" after doing its own reload, so the configuration is not read twice for one
    // request.
    if (containsNoCase(address, "ZORBELCFG://reload") && !restriction::zorbelcfg_xinfo) {
        ZBReloadConfiguration();
        page.address.clear();
    }
    if (std::optional<std::string> cached = reusable(request, page))
        return cached;
    // The path of the configuration file is looked up when the body is written, which is after any
    // reload above.
    return writePage(request, page, N_("Zorbel.cfg Information"), CONFIG_INFO_PAGE,
                     [](std::FILE *file) { ZBWriteConfigInfo(file, setting::cfg.view()); });
}

std::optional<std::string> ZBWriteCompileOptionsPage(FetchRequest &request)
{
    CachedPage &page = cachedCompilePage();
    if (std::optional<std::string> cached = reusable(request, page))
        return cached;
    return writePage(request, page, N_("Configuration Definitions"), COMPILE_OPTIONS_PAGE, ZBWriteCompileOptions);
}

namespace {

/// Makes the generated page at `address` the requested document and loads it.
ZBFetchResult loadGenerated(FetchRequest &request, ZBDocument &doc, const std::optional<std::string> &address)
{
    // No address means that the page file could not be opened; the document then keeps its present
    // address.
    if (!address)
        return ZB_FETCH_NOT_FOUND;
    HTSACopy(doc.address, *address);
    return ZBLoadRequest(doc, request) ? ZB_FETCH_SHOWN : ZB_FETCH_NOT_FOUND;
}

/// The address of the loaded document when it is the configuration page that the history holds as its newest entry.
std::optional<std::string> shownConfigPage()
{
    // Compares with the translated title that writePage gave the page, so the two title texts have
    // to be changed together.
    if (!ZBCurrentAnchor() || HTAnchor_title(ZBCurrentAnchor()) != std::string_view(_("Zorbel.cfg Information")))
        return std::nullopt;
    std::string shown = HTAnchor_address(ZBCurrentAnchor()).value_or("");
    // The test for an empty history comes first, because entries[top - 1] does not exist when top
    // is 0.
    if (ZBHistory().top <= 0 || ZBHistory().entries[ZBHistory().top - 1].doc.address.view() != shown ||
        !ZBIsInternalPage(shown, CONFIG_INFO_PAGE))
        return std::nullopt;
    return shown;
}

} // namespace

// Shows the configuration page, after a reload when the address asks for one and the restriction
// allows it. A restricted reload request simply shows the page.
ZBFetchResult ZBConfigInfoPage(FetchRequest &request, ZBDocument &doc)
{
    if (containsNoCase(doc.address.view(), "ZORBELCFG://reload") && !restriction::zorbelcfg_xinfo) {
        ZBReloadConfiguration();
        // Reloading from the page itself: the old page leaves the history and the cache, so that the new one,
        // written to the same file, is read afresh.
        CachedPage &page = cachedConfigPage();
        if (std::optional<std::string> shown = shownConfigPage(); shown && page.address != *shown) {
            // Takes the old page off the history into doc, and the next call loads it again, so
            // that HTuncache finds it as the current document.
            ZBpop(doc);
            if (!loadGenerated(request, doc, std::string(doc.address.view())))
                return ZB_FETCH_NOT_FOUND;
            HTuncache(request);
            // Gives no address for this kind of page; writePage registers the new one below.
            ZBRegisterInternalPage(std::nullopt, CONFIG_INFO_PAGE);
        }
        // Without this, reusable would return the page written before the reload, which still
        // shows the old configuration.
        page.address.clear();
    }
    return loadGenerated(request, doc, ZBWriteConfigInfoPage(request, "ZORBELCFG:"));
}

// Nothing on this page changes during a run, so it has no reload step and is written again only
// when reusable turns the cached file down.
ZBFetchResult ZBCompileOptionsPage(FetchRequest &request, ZBDocument &doc)
{
    return loadGenerated(request, doc, ZBWriteCompileOptionsPage(request));
}
