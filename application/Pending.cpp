// Stand-ins for functions whose modules are not built yet. Each one says so when it is first reached; the module that
// defines the real function deletes its stand-in here.
#include "application/Settings.h"
#include "application/browser/FetchPages.h"
#include "application/browser/Host.h"
#include "application/document/Host.h"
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
#include "application/terminal/KeyCodes.h"
#include "application/terminal/KeyInput.h"
#include "application/terminal/KeyMap.h"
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

void ZBSetStatusMessageShown() {}

int HTReportLoadError(HTStream *, int number, std::string_view message)
{
    std::fprintf(stderr, "zorbel: %.*s\n", static_cast<int>(message.size()), message.data());
    return -number;
}

bool HText_isOtherMapDoc(HTParentAnchor *, std::string_view) { return false; }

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

namespace {

/// Bytes of a key sequence that follow without delay.
int nextByte(int timeout_ms)
{
    pollfd in{.fd = 0, .events = POLLIN, .revents = 0};
    unsigned char byte = 0;
    if (poll(&in, 1, timeout_ms) <= 0 || read(0, &byte, 1) != 1)
        return -1;
    return byte;
}

} // namespace

// The size-change flag of the signal handler, for the main loop.
bool ZBRecentSizeChange() { return ZBWindowSizeChanged != 0; }
void ZBSetRecentSizeChange(bool changed) { ZBWindowSizeChanged = changed ? 1 : 0; }

// Reads the terminal directly, decoding the arrow and page keys, until the key reader is merged.
int ZBReadMainKey()
{
    ZBRefresh();
    int c = nextByte(-1);
    if (c != 27)
        return c;
    int second = nextByte(50);
    if (second != '[' && second != 'O')
        return second < 0 ? 27 : second;
    int third = nextByte(50);
    switch (third) {
    case 'A': return key::UPARROW;
    case 'B': return key::DNARROW;
    case 'C': return key::RTARROW;
    case 'D': return key::LTARROW;
    case 'H': return key::HOME;
    case 'F': return key::END;
    case '5':
    case '6': nextByte(50); return third == '5' ? key::PGUP : key::PGDOWN;
    default: return 27;
    }
}

int ZBReadUpperKey()
{
    int c = ZBReadMainKey();
    return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c;
}

std::string ZBFirstKeyName(int code) { return code == ZBK_INDEX_SEARCH ? "s" : ""; }

// The default bindings that the loop needs, until the key map is merged.
int ZBCommandOfKey(int key)
{
    switch (key) {
    case 'q': return ZBK_QUIT;
    case 'Q': return ZBK_ABORT;
    case key::UPARROW: return ZBK_PREV_LINK;
    case key::DNARROW:
    case '\t': return ZBK_NEXT_LINK;
    case key::RTARROW:
    case '\r':
    case '\n': return ZBK_ACTIVATE;
    case key::LTARROW:
    case 'u': return ZBK_PREV_DOC;
    case 'U': return ZBK_NEXT_DOC;
    case ' ':
    case '+':
    case key::PGDOWN: return ZBK_NEXT_PAGE;
    case '-':
    case 'b':
    case key::PGUP: return ZBK_PREV_PAGE;
    case key::HOME: return ZBK_HOME;
    case key::END: return ZBK_END;
    case 8:
    case 127: return ZBK_HISTORY;
    case 'V': return ZBK_VLINKS;
    case 12: return ZBK_REFRESH;
    case 18: return ZBK_RELOAD;
    case key::DO_NOTHING: return ZBK_DO_NOTHING;
    default: return ZBK_UNMAPPED;
    }
}

bool ZBKeyIsInterrupt(int) { return false; }

int ZBPromptLine(std::string_view, std::string &, bool)
{
    notBuilt("the prompt editor");
    return -1;
}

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

std::vector<std::string> ZBEditMapNames() { return {"Default"}; }

void set_default_bookmark_file(std::string_view) {}

void add_menu_item(std::string_view) { notBuilt("the directory editor"); }

void ZBDiredFreeMenu() {}

bool ZBJumpInit(std::string_view, std::string_view)
{
    notBuilt("the jump files");
    return true;
}

void SaveSession() {}

void ZBTraversalInterrupted() {}

void ZBOpenCmdScript(std::string_view) { notBuilt("the command script"); }

void ZBOpenCmdLog(const std::vector<std::string> &) { notBuilt("the command log"); }

void ZBSetNumberArrows() {}

void HTAddGotoURL(std::string_view) {}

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

void reply_by_mail(std::string_view, std::string_view, std::string_view, std::string_view)
{
    notBuilt("the mail composer");
}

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

int ZBDefineBuiltinKeys() { return 0; }
