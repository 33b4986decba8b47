// Stand-ins for functions whose modules are not built yet. Each one says so when it is reached; the module that
// defines the real function deletes its stand-in here.
#include "application/system/Host.h"
#include "base/ExitList.h"
#include "base/Host.h"
#include "library/net/HTTCP.h"

#include <cstdio>
#include <cstdlib>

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

void ZBShowProgress(std::string_view) { notBuilt("the status line"); }

void start_curses() { notBuilt("the screen"); }
void stop_curses() { notBuilt("the screen"); }
bool ZBHaveCmdScript() { return false; }
TransferCommand ZBReadTransferCommand()
{
    notBuilt("the key map");
    return TransferCommand::None;
}
bool ZBShowTopLine(int)
{
    notBuilt("the page display");
    return false;
}
std::optional<PartialPage> ZBPartialPageOnScreen() { return std::nullopt; }
std::string ZBRequestedAddress()
{
    notBuilt("the main loop");
    return "";
}
void ZBToggleTrace() { notBuilt("the trace switch"); }

std::string_view HTLocalHostName()
{
    static bool said = false;
    if (!said)
        notBuilt("the network layer");
    said = true;
    return "localhost";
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
