// Stand-ins for functions whose modules are not built yet. Each one says so when it is first reached; the module that
// defines the real function deletes its stand-in here.
#include "application/Settings.h"
#include "application/browser/FetchPages.h"
#include "application/document/Host.h"
#include "application/document/Settings.h"
#include "application/features/cookies/CookieFile.h"
#include "application/features/cookies/Cookies.h"
#include "application/features/viewers/HTInit.h"
#include "application/html/HTML.h"
#include "application/html/HTMLHandler.h"
#include "application/html/Host.h"
#include "application/html/PrettySource.h"
#include "application/startup/Seams.h"
#include "application/system/Host.h"
#include "application/system/URLType.h"
#include "application/terminal/KeyInput.h"
#include "application/terminal/Messages.h"
#include "base/ExitList.h"
#include "base/Host.h"
#include "base/Printf.h"
#include "base/ZBStrings.h"
#include "charsets/CellWidth.h"
#include "charsets/UCAux.h"
#include "charsets/UCMap.h"
#include "charsets/UCRegistry.h"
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

int ZBCursesActive = 0;

bool ZBHaveCmdScript() { return false; }

TransferCommand ZBReadTransferCommand()
{
    notBuilt("the key map");
    return TransferCommand::None;
}

std::optional<PartialPage> ZBPartialPageOnScreen() { return std::nullopt; }

namespace {

HTLoadStatus pageNotBuilt(const char *page, HTStreamPtr &sink)
{
    notBuilt(page);
    HTStream_abort(sink);
    return load::NotLoaded;
}

} // namespace

HTLoadStatus ZBEditMapPage(std::string_view, HTParentAnchor *, HTFormat, HTStreamPtr sink)
{
    return pageNotBuilt("the edit-key map page", sink);
}

HTLoadStatus ZBKeymapPage(std::string_view, HTParentAnchor *, HTFormat, HTStreamPtr sink)
{
    return pageNotBuilt("the key map page", sink);
}

HTLoadStatus ZBCacheJarPage(std::string_view, HTParentAnchor *, HTFormat, HTStreamPtr sink)
{
    return pageNotBuilt("the cache jar page", sink);
}

HTLoadStatus ZBMessagesPage(std::string_view, HTParentAnchor *, HTFormat, HTStreamPtr sink)
{
    return pageNotBuilt("the status-message page", sink);
}

void rateBAR(int64_t, int64_t) {}

void ZBSetStatusMessageShown() {}

int HTReportLoadError(HTStream *, int number, std::string_view message)
{
    std::fprintf(stderr, "zorbel: %.*s\n", static_cast<int>(message.size()), message.data());
    return -number;
}

bool HText_selectAnchor(HText *, HTChildAnchor *)
{
    notBuilt("the text model");
    return false;
}

bool HText_isOtherMapDoc(HTParentAnchor *, std::string_view) { return false; }

bool ZBShowTopLine(int) { return false; }

int HTdocument_line_count() { return 0; }

int ZBDisplayLines() { return 24; }

int64_t HTMainAnchor_contentLength() { return -1; }

bool ZBSourceViewActive() { return false; }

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

int ZBReadUpperKey()
{
    notBuilt("the key reader");
    return -1;
}

bool ZBKeyIsInterrupt(int) { return false; }

void ZBStopCurses() {}

void ZBStartCurses() {}

int ZBStyleHash(std::string_view)
{
    notBuilt("the colour styles");
    return 0;
}

int ZBPromptLine(std::string_view, std::string &, bool)
{
    notBuilt("the prompt editor");
    return -1;
}

// What start-up and the configuration ask of modules that are not built yet.
void ZBLeaveScreen() {}

void ZBSleepAlert() {}

void ZBnoVideo(int) { notBuilt("the screen attributes"); }

void ZBCloseCmdScriptAndLog() {}

int ZBKeyCodeByName(std::string_view)
{
    notBuilt("the key map");
    return -1;
}

int ZBRemapKey(std::string_view, std::string_view, bool)
{
    notBuilt("the key map");
    return 0;
}

int ZBCommandCodeByName(std::string_view) { return -1; }

int ZBSetEditKeyAction(int, int, int)
{
    notBuilt("the edit-key maps");
    return 0;
}

int ZBEditActionCode(std::string_view) { return -1; }

bool zorbel_chg_color(int, int, int)
{
    notBuilt("the colour pairs");
    return true;
}

int ZBDefaultForeground() { return -1; }

int ZBDefaultBackground() { return -1; }

void add_to_zss_list(std::string_view) { notBuilt("the colour styles"); }

void clear_zss_list() { notBuilt("the colour styles"); }

std::vector<std::string> ZBEditMapNames() { return {"Default"}; }

void set_default_bookmark_file(std::string_view) {}

void add_menu_item(std::string_view) { notBuilt("the directory editor"); }

void ZBDiredFreeMenu() {}

void ZBSetDisplayLines() {}

bool ZBJumpInit(std::string_view, std::string_view)
{
    notBuilt("the jump files");
    return true;
}

void SaveSession() {}

void ZBTraversalInterrupted() {}

void ZBOpenCmdScript(std::string_view) { notBuilt("the command script"); }

void ZBOpenCmdLog(const std::vector<std::string> &) { notBuilt("the command log"); }

void init_color_styles(std::string_view, std::string_view) {}

void ZBSetupTerminal(const char *) {}

void ZBSetNumberArrows() {}

int ZBRunInteractive()
{
    notBuilt("the interactive run");
    return 1;
}

void HTAddGotoURL(std::string_view) {}

// Until the fetch dispatcher offers its checks, only the port is checked.

void statusline(std::string_view) { notBuilt("the status line"); }

void ZBSleepInfo() {}

void ZBSleepMessage() {}

void ZBSleepProgress() {}

// What the fetch dispatcher asks of the pages and features that are not built yet.
namespace {

ZBFetchResult fetchNotBuilt(const char *what)
{
    notBuilt(what);
    return ZB_FETCH_NOTHING_NEW;
}

} // namespace

ZBFetchResult ZBConfigInfoPage(ZBDocument &) { return fetchNotBuilt("the configuration page"); }

ZBFetchResult ZBCompileOptionsPage(ZBDocument &) { return fetchNotBuilt("the compile options page"); }

ZBFetchResult postoptions(ZBDocument &) { return fetchNotBuilt("the options form"); }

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

bool ZBHistoryJump(ZBDocument &)
{
    notBuilt("the history");
    return false;
}

void reply_by_mail(std::string_view, std::string_view, std::string_view, std::string_view)
{
    notBuilt("the mail composer");
}

bool FindPound(std::string_view) { return false; }

void ZBAddVisitedLink(const ZBDocument &) {}

// What the HTTP client asks of modules that are not built yet.

std::string HTdocument_address() { return ""; }

int ZBScreenColumns() { return ZBcols; }

// As a dump answers: the domain's setting, else whether cookies are taken at all.
bool ZBConfirmCookie(ZBCookieDomain *domain, std::string_view, std::string_view, std::string_view)
{
    if (!domain || domain->bv == COOKIE_REJECT_ALWAYS)
        return false;
    return domain->bv == COOKIE_ACCEPT_ALWAYS || setting::set_cookies;
}
