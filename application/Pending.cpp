// Stand-ins for functions whose modules are not built yet. Each one says so when it is first reached; the module that
// defines the real function deletes its stand-in here.
#include "application/document/Host.h"
#include "application/features/cookies/CookieFile.h"
#include "application/features/cookies/Cookies.h"
#include "application/html/HTML.h"
#include "application/html/PrettySource.h"
#include "application/Settings.h"
#include "application/features/viewers/HTInit.h"
#include "application/startup/Seams.h"
#include "application/system/Host.h"
#include "application/terminal/KeyInput.h"
#include "base/ExitList.h"
#include "base/Host.h"
#include "base/ZBStrings.h"
#include "charsets/CellWidth.h"
#include "base/Printf.h"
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
int ZBCursesActive = 0;

bool ZBHaveCmdScript() { return false; }
TransferCommand ZBReadTransferCommand()
{
    notBuilt("the key map");
    return TransferCommand::None;
}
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

HTLoadStatus ZBEditMapPage(std::string_view, HTParentAnchor *, HTFormat, HTStreamPtr sink)
{
    return pageNotBuilt("the edit-key map page", sink);
}
HTLoadStatus ZBKeymapPage(std::string_view, HTParentAnchor *, HTFormat, HTStreamPtr sink)
{
    return pageNotBuilt("the key map page", sink);
}
HTLoadStatus ZBCgiLoad(std::string_view, HTParentAnchor *, HTFormat, HTStreamPtr sink)
{
    return pageNotBuilt("the local CGI", sink);
}
HTLoadStatus ZBLoadIMGmap(std::string_view, HTParentAnchor *, HTFormat, HTStreamPtr sink)
{
    return pageNotBuilt("the image-map page", sink);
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
void rateBAR(int64_t, int64_t) {}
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
bool HText_selectAnchor(HText *, HTChildAnchor *)
{
    notBuilt("the text model");
    return false;
}
bool HText_isOtherMapDoc(HTParentAnchor *, std::string_view) { return false; }
int ZBGetTopLine() { return 1; }
bool ZBShowTopLine(int) { return false; }
int HTdocument_line_count() { return 0; }
int ZBDisplayLines() { return 24; }
int64_t HTMainAnchor_contentLength() { return -1; }
void ZBAlertOrPrint(std::optional<std::string_view> prefix, std::string_view text)
{
    if (prefix)
        std::fprintf(stderr, "%.*s %.*s!\n", static_cast<int>(prefix->size()), prefix->data(),
                     static_cast<int>(text.size()), text.data());
    else
        std::fprintf(stderr, "Alert!: %.*s\n", static_cast<int>(text.size()), text.data());
}
void ZBShowUserMsgFmt(std::string_view, std::string_view) { notBuilt("the status line"); }
void ZBSleepMessage() {}
bool ZBConfirmOrForced(int mode, std::string_view, bool default_answer)
{
    if (mode == 1 || mode == 2)
        return mode == 1;
    notBuilt("the status line");
    return default_answer;
}
// As a dump answers: the user's part of the address, or "WWWuser".
void ZBPromptUserPassword(std::string_view, HeapString &user, HeapString &password, bool)
{
    notBuilt("the password prompt");
    if (user.empty())
        HTSACopy(user, "WWWuser");
    if (!password)
        HTSACopy(password, "");
}
// As a dump answers: the domain's setting, else whether cookies are taken at all.
bool ZBConfirmCookie(ZBCookieDomain *domain, std::string_view, std::string_view, std::string_view)
{
    if (!domain || domain->bv == COOKIE_REJECT_ALWAYS)
        return false;
    return domain->bv == COOKIE_ACCEPT_ALWAYS || setting::set_cookies;
}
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
int ZBReadUpperKey()
{
    notBuilt("the key reader");
    return -1;
}
bool ZBKeyIsInterrupt(int) { return false; }
void ZBStopCurses() {}
void ZBStartCurses() {}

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

int ZBStyleHash(std::string_view)
{
    notBuilt("the colour styles");
    return 0;
}

void ZBWriteReferences(std::FILE *, bool) { notBuilt("the list of references"); }

int ZBPromptLine(std::string_view, std::string &, bool)
{
    notBuilt("the prompt editor");
    return -1;
}

bool ZBForceStatus = false;
// What start-up and the configuration ask of modules that are not built yet.

void ZBLeaveScreen() {}
void ZBSleepAlert() {}
void ZBnoVideo(int) { notBuilt("the screen attributes"); }
void ZBCloseCmdScriptAndLog() {}
void ZBRemapKeyLine(std::string_view) { notBuilt("the key map"); }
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
std::string ZBEscapeURL(std::string_view address)
{
    std::string out;
    for (char c : address) {
        if (byteOf(c) > 32 && byteOf(c) < 127)
            out += c;
        else
            out += HTSprintf("%%%02X", byteOf(c));
    }
    return out;
}
std::string ZBTypedTextToURL(std::string_view text, std::string_view) { return std::string(text); }
void HTAddGotoURL(std::string_view) {}
