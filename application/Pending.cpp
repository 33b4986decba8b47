// Stand-ins for functions whose modules are not built yet. Each one says so when it is first reached; the module that
// defines the real function deletes its stand-in here.
#include "application/document/GridText.h"
#include "application/document/Host.h"
#include "application/document/Settings.h"
#include "application/features/cookies/CookieFile.h"
#include "application/features/viewers/HTInit.h"
#include "application/html/HTML.h"
#include "application/html/PrettySource.h"
#include "application/startup/ExitAndSignals.h"
#include "application/startup/Seams.h"
#include "application/system/Host.h"
#include "application/terminal/Curses.h"
#include "application/terminal/Host.h"
#include "application/terminal/KeyInput.h"
#include "application/terminal/Mouse.h"
#include "application/terminal/ScreenLinks.h"
#include "application/terminal/Styles.h"
#include "application/view/PageDisplay.h"
#include "base/ExitList.h"
#include "base/Host.h"
#include "base/Printf.h"
#include "base/ZBStrings.h"
#include "charsets/CellWidth.h"
#include "charsets/UCAux.h"
#include "charsets/UCMap.h"
#include "charsets/UCRegistry.h"
#include "library/access/HTRules.h"
#include "library/host/Addresses.h"
#include "library/host/Host.h"
#include "library/markup/HTPlain.h"
#include "library/net/HTTCP.h"
#include "library/protocols/file/HTFile.h"
#include "library/protocols/ftp/HTFTP.h"
#include "library/protocols/wais/HTWSRC.h"
#include "library/streams/HTFormat.h"

#include <cstdio>
#include <cstdlib>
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

void ZBShowAlert(std::string_view) { notBuilt("the status line"); }
void ZBShowInfo(std::string_view) { notBuilt("the status line"); }
void ZBShowUserMsg(std::string_view) { notBuilt("the status line"); }
void ZBShowStatus(std::string_view) { notBuilt("the status line"); }
bool ZBConfirm(std::string_view)
{
    notBuilt("the status line");
    return false;
}
bool ZBConfirmCancelled() { return false; }

std::optional<PartialPage> ZBPartialPageOnScreen() { return std::nullopt; }
std::string ZBRequestedAddress()
{
    notBuilt("the main loop");
    return "";
}

bool HTHostResolves(std::string_view, int)
{
    notBuilt("the network layer");
    return false;
}
bool ZBGetHostByName(std::string_view)
{
    notBuilt("the network layer");
    ZBHostLookupStatus = -800;
    return false;
}

namespace {

HTLoadStatus pageNotBuilt(const char *page, HTStreamPtr &sink)
{
    notBuilt(page);
    HTStream_abort(sink);
    return load::NotLoaded;
}

} // namespace

HTLoadStatus ZBCgiLoad(std::string_view, HTParentAnchor *, HTFormat, HTStreamPtr sink)
{
    return pageNotBuilt("the local CGI", sink);
}
HTLoadStatus ZBLoadIMGmap(std::string_view, HTParentAnchor *, HTFormat, HTStreamPtr sink)
{
    return pageNotBuilt("the image-map page", sink);
}
HTLoadStatus ZBCookieJarPage(std::string_view, HTParentAnchor *, HTFormat, HTStreamPtr sink)
{
    return pageNotBuilt("the cookie jar page", sink);
}
HTLoadStatus ZBCacheJarPage(std::string_view, HTParentAnchor *, HTFormat, HTStreamPtr sink)
{
    return pageNotBuilt("the cache jar page", sink);
}
HTLoadStatus ZBMessagesPage(std::string_view, HTParentAnchor *, HTFormat, HTStreamPtr sink)
{
    return pageNotBuilt("the status-message page", sink);
}

// What the loading code asks of modules that are not built yet.

void ZBShowProgress(std::string_view) { notBuilt("the status line"); }
void ZBSetStatusMessageShown() {}
int HTReportLoadError(HTStream *, int number, std::string_view message)
{
    std::fprintf(stderr, "zorbel: %.*s\n", static_cast<int>(message.size()), message.data());
    return -number;
}
HTStructuredPtr HTML_new(HTParentAnchor *, HTFormat, HTStreamPtr)
{
    notBuilt("the HTML stream");
    return nullptr;
}
bool HText_isOtherMapDoc(HTParentAnchor *, std::string_view) { return false; }
int64_t HTMainAnchor_contentLength() { return -1; }
void ZBSetCookie(std::string_view, std::string_view, std::string_view) { notBuilt("the cookie jar"); }
void ZBParseRefreshURL(std::string_view, std::string &seconds, std::string &address)
{
    notBuilt("the refresh parser");
    seconds.clear();
    address.clear();
}
bool ZBSourceViewActive() { return false; }

HTStreamPtr HTMLPresent(const HTPresentation &, HTParentAnchor *, HTStreamPtr &)
{
    notBuilt("the HTML converter");
    return nullptr;
}
HTStreamPtr HTMLToPlain(const HTPresentation &, HTParentAnchor *, HTStreamPtr &)
{
    notBuilt("the HTML converter");
    return nullptr;
}
HTStreamPtr HTMLToC(const HTPresentation &, HTParentAnchor *, HTStreamPtr &)
{
    notBuilt("the HTML converter");
    return nullptr;
}
HTStreamPtr HTMLParsedPresent(const HTPresentation &, HTParentAnchor *, HTStreamPtr &)
{
    notBuilt("the HTML converter");
    return nullptr;
}
HTStreamPtr HTWSRCConvert(const HTPresentation &, HTParentAnchor *, HTStreamPtr &)
{
    notBuilt("the WAIS source parser");
    return nullptr;
}
HTLoadStatus HTFTPLoad(std::string_view, HTParentAnchor *, HTFormat, HTStreamPtr, bool)
{
    notBuilt("FTP");
    return load::Failed;
}
std::string_view HTLocalHostName()
{
    static std::string name = [] {
        char buffer[256] = {};
        return gethostname(buffer, sizeof buffer - 1) == 0 ? std::string(buffer) : std::string("localhost");
    }();
    return name;
}
std::optional<std::string> HTTranslateByRules(std::string_view address) { return std::string(address); }
void ZBStoreCookiesAtExit() {}

int ZBLocalFileAddress(HTParentAnchor *, HeapString &)
{
    notBuilt("the local-file check of comments");
    return 0;
}

int ZBHandleArchiveComment(HTParentAnchor *, std::string_view)
{
    notBuilt("the mail-archive comment");
    return 0;
}

const HTStyle *HTML_element_style(int)
{
    notBuilt("the HTML stream");
    return nullptr;
}

void ZBWriteReferences(std::FILE *, bool) { notBuilt("the list of references"); }

bool ZBForceStatus = false;
// What start-up and the configuration ask of modules that are not built yet.

bool HTReadRulesFile(std::string_view)
{
    notBuilt("the rules file");
    return true;
}
void HTParseRuleLine(std::string_view) { notBuilt("the rules file"); }
void set_default_bookmark_file(std::string_view) {}
void add_menu_item(std::string_view) { notBuilt("the directory editor"); }
void ZBDiredFreeMenu() {}
bool ZBJumpInit(std::string_view, std::string_view)
{
    notBuilt("the jump files");
    return true;
}
void ZBConfigCookies() {}
void ZBStoreCookies(std::string_view) {}
void SaveSession() {}
void ZBTraversalInterrupted() {}
void ZBLoadCookies(std::string_view) {}
int ZBRunBatch(const std::vector<std::string> &)
{
    notBuilt("the batch run");
    return 1;
}
int ZBRunInteractive()
{
    notBuilt("the interactive run");
    return 1;
}
void HTAddGotoURL(std::string_view) {}

// What the keys, the prompts and the mouse ask of the start-up code and the main loop.

bool ZBRecentSizeChange() { return ZBWindowSizeChanged != 0; }
void ZBSetRecentSizeChange(bool changed) { ZBWindowSizeChanged = changed ? 1 : 0; }
void ZBShowLinkStatus() { notBuilt("the link status line"); }
void ZBSetTopLine(int) { notBuilt("the main loop"); }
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
