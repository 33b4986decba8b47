// Stand-ins for functions whose modules are not built yet. Each one says so when it is reached; the module that
// defines the real function deletes its stand-in here.
#include "application/system/Host.h"
#include "base/ExitList.h"
#include "base/Host.h"
#include "application/html/PrettySource.h"
#include "library/host/Addresses.h"
#include "library/host/Host.h"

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

int ZBLocalFileAddress(HTParentAnchor *, HeapString &)
{
    notBuilt("the local-file check of comments");
    return 0;
}

int ZBHandleCSIComment(std::string_view, std::string_view, HeapString &)
{
    notBuilt("the server-side-include comment");
    return 0;
}

int ZBHandleArchiveComment(HTParentAnchor *, std::string_view)
{
    notBuilt("the mail-archive comment");
    return 0;
}

HText *HText_New(HTParentAnchor *)
{
    notBuilt("the text model");
    return nullptr;
}

void HText_beginAppend(HText *) { notBuilt("the text model"); }
void HText_setStyle(HText *, const HTStyle *) { notBuilt("the text model"); }
void HText_addChar(HText *, char) { notBuilt("the text model"); }
void HText_addString(HText *, std::string_view) { notBuilt("the text model"); }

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

int ZBURLTypeOf(std::string_view)
{
    notBuilt("the address classification");
    return 0;
}
