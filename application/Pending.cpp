// Stand-ins for functions whose modules are not built yet. Each one says so when it is first reached; the module that
// defines the real function deletes its stand-in here.
#include "application/Settings.h"
#include "application/browser/FetchPages.h"
#include "application/document/GridText.h"
#include "application/document/Host.h"
#include "application/document/Reparse.h"
#include "application/document/Settings.h"
#include "application/features/cookies/CookieFile.h"
#include "application/features/cookies/Cookies.h"
#include "application/features/viewers/HTInit.h"
#include "application/html/HTML.h"
#include "application/html/HTMLHandler.h"
#include "application/html/Host.h"
#include "application/html/PrettySource.h"
#include "application/startup/ExitAndSignals.h"
#include "application/startup/Seams.h"
#include "application/system/Host.h"
#include "application/system/URLType.h"
#include "application/terminal/CommandTable.h"
#include "application/terminal/Curses.h"
#include "application/terminal/Host.h"
#include "application/terminal/KeyCodes.h"
#include "application/terminal/KeyInput.h"
#include "application/terminal/KeyMap.h"
#include "application/terminal/Messages.h"
#include "application/terminal/Mouse.h"
#include "application/terminal/Prompt.h"
#include "application/terminal/ScreenLinks.h"
#include "application/terminal/Styles.h"
#include "application/view/DocumentInfo.h"
#include "application/view/PageDisplay.h"
#include "base/ExitList.h"
#include "base/Host.h"
#include "base/Printf.h"
#include "base/ZBStrings.h"
#include "charsets/CellWidth.h"
#include "charsets/UCAux.h"
#include "charsets/UCMap.h"
#include "charsets/UCRegistry.h"
#include "library/Settings.h"
#include "library/access/HTAABrow.h"
#include "library/access/HTRules.h"
#include "library/address/HTParse.h"
#include "library/host/Addresses.h"
#include "library/host/Host.h"
#include "library/host/Requests.h"
#include "library/markup/HTPlain.h"
#include "library/net/HTTCP.h"
#include "library/protocols/file/HTFile.h"
#include "library/protocols/ftp/HTFTP.h"
#include "library/protocols/wais/HTWSRC.h"
#include "library/streams/HTFormat.h"
#include <cstdio>
#include <cstdlib>
#include <poll.h>
#include <set>
#include <string>
#include <unistd.h>

namespace {

void notBuilt(const char *what)
{
    static std::set<std::string> told;
    if (told.insert(what).second)
        std::fprintf(stderr, "zorbel: %s is not built yet\n", what);
}

} // namespace

std::optional<PartialPage> ZBPartialPageOnScreen() { return std::nullopt; }

namespace {

HTLoadStatus pageNotBuilt(const char *page, HTStreamPtr &sink)
{
    notBuilt(page);
    HTStream_abort(sink);
    return load::NotLoaded;
}

} // namespace

HTLoadStatus ZBCacheJarPage(std::string_view, HTParentAnchor *, HTFormat, HTStreamPtr sink)
{
    return pageNotBuilt("the cache jar page", sink);
}

void ZBSetStatusMessageShown() {}

int HTReportLoadError(HTStream *, int number, std::string_view message)
{
    std::fprintf(stderr, "zorbel: %.*s\n", static_cast<int>(message.size()), message.data());
    return -number;
}

bool HText_isOtherMapDoc(HTParentAnchor *, std::string_view) { return false; }

int64_t HTMainAnchor_contentLength() { return -1; }

bool ZBSourceViewActive() { return false; }

void add_menu_item(std::string_view) { notBuilt("the directory editor"); }

void ZBDiredFreeMenu() {}

bool ZBJumpInit(std::string_view, std::string_view)
{
    notBuilt("the jump files");
    return true;
}

void HTAddGotoURL(std::string_view) {}

std::vector<std::string> ZBGotoURLs() { return {}; }

// What the fetch dispatcher asks of the pages and features that are not built yet.
namespace {

ZBFetchResult fetchNotBuilt(const char *what)
{
    notBuilt(what);
    return ZB_FETCH_NOTHING_NEW;
}

} // namespace


ZBFetchResult ZBPrint(ZBDocument &) { return fetchNotBuilt("the print menu"); }

void ZBDownload(std::string_view) { notBuilt("the download menu"); }

bool ZBDownloadOptionsPage(std::string_view, std::string_view)
{
    notBuilt("the download options page");
    return false;
}

bool local_dired(ZBDocument &)
{
    notBuilt("the directory editor");
    return false;
}

// What the HTTP client asks of modules that are not built yet.
// As a dump answers: the domain's setting, else whether cookies are taken at all.
bool ZBConfirmCookie(ZBCookieDomain *domain, std::string_view, std::string_view, std::string_view)
{
    if (!domain || domain->bv == COOKIE_REJECT_ALWAYS)
        return false;
    if (domain->bv == COOKIE_ASK_USER && !ZBDumpMode && !setting::accept_all_cookies)
        notBuilt("the cookie question");
    return domain->bv == COOKIE_ACCEPT_ALWAYS || setting::set_cookies;
}

// What the keys, the prompts and the mouse ask of the start-up code and the main loop.
bool ZBRecentSizeChange() { return ZBWindowSizeChanged != 0; }

void ZBSetRecentSizeChange(bool changed) { ZBWindowSizeChanged = changed ? 1 : 0; }

bool ZBTextFieldsNeedActivation() { return setting::textfields_need_activation; }

std::vector<std::string> ZBSearchQueries() { return {search_queries.begin(), search_queries.end()}; }

ZBClickScreen ZBCurrentClickScreen(int mode)
{
    ZBClickScreen screen{.lines = ZBlines,
                         .cols = ZBcols,
                         .displayLines = display_lines,
                         .scrollbar = setting::scrollbar,
                         .scrollbarArrows = setting::scrollbar_arrow,
                         .thumbShown = ZBScrollbarBegin >= 0,
                         .thumbTop = ZBScrollbarBegin,
                         .thumbEnd = ZBScrollbarEnd,
                         .documentLines = HTMainText ? HText_lineCount(HTMainText) : 0,
                         .toolbar = HTMainText && HTMainText->toolbar,
                         .hotPaste = ZBStyles.hot_paste >= 0,
                         .forwardArrow = ZBStyles.forwbackw_arrow >= 0};
    (void)mode;
    int titleRows = setting::no_title ? 0 : 1;
    for (int i = 0; i < screen_link_count; ++i) {
        const ScreenLink &link = screen_links[i];
        ZBClickLink click;
        int type = link.type == WWW_FORM_LINK_TYPE && link.form_field ? link.form_field->type : 0;
        click.textLike = type == F_TEXT_TYPE || type == F_PASSWORD_TYPE || type == F_TEXTAREA_TYPE ||
                         type == F_FILE_TYPE || type == F_TEXT_SUBMIT_TYPE;
        click.textSubmit = type == F_TEXT_SUBMIT_TYPE;
        int row = link.row - 1 + titleRows;
        if (link.piece_count > 0) {
            click.pieces.push_back({link.column, row});
            for (size_t k = 0; k < link.extra_pieces.size(); ++k)
                click.pieces.push_back({link.extra_pieces[k].column, row + static_cast<int>(k) + 1});
        }
        click.width = click.textLike ? link.form_field->size
                                     : static_cast<int>(ZBTextWidth(link.first_piece ? link.first_piece : "",
                                                                    {.utf8 = ZBDisplayCharMode().utf8}));
        screen.links.push_back(std::move(click));
    }
    return screen;
}

// What the text areas ask of the external editor, which is not built yet.
bool editor_is_positionable() { return false; }

void ExtEditForm(std::string_view, std::string_view, const char *) { notBuilt("the external editor"); }

std::optional<std::string> ZBPromptInsertFile()
{
    notBuilt("the file-insertion prompt");
    return std::nullopt;
}

// What the main loop's commands ask of modules that are not built yet.
bool HTcan_reparse_document() { return false; }

bool HTreparse_document() { return false; }

void ZBSetSourceView(int) { notBuilt("the source view switch"); }

int ZBDiredMenuPage(const ZBDocument &, std::string &)
{
    notBuilt("the directory editor's menu");
    return 0;
}

int ZBDiredCreate(const ZBDocument &)
{
    notBuilt("the directory editor");
    return 0;
}

int ZBDiredModify(ZBDocument &, std::string &)
{
    notBuilt("the directory editor");
    return 0;
}

int ZBDiredRemove(ZBDocument &)
{
    notBuilt("the directory editor");
    return 0;
}

void ZBDiredShowTag(bool, int) { notBuilt("the directory editor's tags"); }

int ZBUploadOptionsPage(std::string &, std::string_view)
{
    notBuilt("the upload options page");
    return -1;
}
