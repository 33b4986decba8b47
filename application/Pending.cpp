// Stand-ins for functions whose modules are not built yet. Each one says so when it is reached; the module that
// defines the real function deletes its stand-in here.
#include "application/system/Host.h"
#include "base/ExitList.h"
#include "application/document/Host.h"
#include "base/Host.h"
#include "charsets/UCMap.h"
#include "charsets/UCRegistry.h"
#include "charsets/CellWidth.h"
#include "library/host/Addresses.h"
#include "application/features/cookies/CookieFile.h"
#include "application/html/HTMLHandler.h"
#include "application/html/Host.h"
#include "library/address/HTParse.h"
#include "application/terminal/KeyInput.h"
#include "base/ZBStrings.h"
#include "library/access/HTRules.h"
#include "library/markup/HTPlain.h"
#include "library/net/HTTCP.h"
#include "library/protocols/ftp/HTFTP.h"
#include "library/protocols/wais/HTWSRC.h"
#include "application/html/PrettySource.h"
#include "library/host/Host.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

void notBuilt(const char *what) { std::fprintf(stderr, "zorbel: %s is not built yet\n", what); }

} // namespace

void ZBExitProgram(int status)
{
    notBuilt("the exit path");
    runExitList();
    std::exit(status);
}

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

void ZBExitRestoringSignals(int status)
{
    notBuilt("the signal handlers");
    ZBExitProgram(status);
}

int ZBURLTypeOf(std::string_view)
{
    notBuilt("the address classification");
    return 0;
}

ZBRestrictionNotes ZBRestrictionsGiven()
{
    notBuilt("the restriction table");
    return {};
}
// What the loading code asks of modules that are not built yet.

void ZBShowProgress(std::string_view) { notBuilt("the status line"); }
void rateBAR(int64_t, int64_t) {}
void ZBSetStatusMessageShown() {}
bool ZBPollInterrupt() { return false; }
void ZBEnsureCurses(std::string_view) {}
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
int ZBGetTopLine() { return 1; }
bool ZBShowTopLine(int) { return false; }
int HTdocument_line_count() { return 0; }
int ZBDisplayLines() { return 24; }
int64_t HTMainAnchor_contentLength() { return -1; }
void ZBRegisterInternalProtocols() {}
void ZBRejectUnexpectedAccess(std::string_view, std::string_view) {}
void ZBSetCookie(std::string_view, std::string_view, std::string_view) { notBuilt("the cookie jar"); }
int ZBSystem(std::string_view command) { return std::system(std::string(command).c_str()); }
int ZBCopyFile(std::string_view from, std::string_view to)
{
    notBuilt("file copying");
    (void)from;
    (void)to;
    return -1;
}
std::optional<std::string_view> ZBGetDisplayEnv() { return ZBGetEnvNonEmpty("DISPLAY"); }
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
std::string_view HTLocalHostName()
{
    static std::string name = [] {
        char buffer[256] = {};
        return gethostname(buffer, sizeof buffer - 1) == 0 ? std::string(buffer) : std::string("localhost");
    }();
    return name;
}
std::optional<std::string> HTTranslateByRules(std::string_view address) { return std::string(address); }
int ZBReadUpperKey()
{
    notBuilt("the key reader");
    return -1;
}
bool ZBKeyIsInterrupt(int) { return false; }
void ZBStopCurses() {}
void ZBStartCurses() {}
void ZBStoreCookiesAtExit() {}


int ZBHandleCSIComment(std::string_view, std::string_view, HeapString &)
{
    notBuilt("the server-side-include comment");
    return 0;
}



int ZBStyleHash(std::string_view)
{
    notBuilt("the colour styles");
    return 0;
}

void ZBSimulatedSuspend(int) { notBuilt("the transfer interrupt"); }

void ZBWriteReferences(std::FILE *, bool) { notBuilt("the list of references"); }

bool ZBRequestAllowed(std::string_view)
{
    notBuilt("the request checks");
    return true;
}

std::string ZBLinkTitle() { return {}; }
