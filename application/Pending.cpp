// Stand-ins for functions whose modules are not built yet. Each one says so when it is reached; the module that
// defines the real function deletes its stand-in here.
#include "application/system/Host.h"
#include "base/ExitList.h"
#include "application/document/Host.h"
#include "base/Host.h"
#include "charsets/CellWidth.h"
#include "library/host/Addresses.h"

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

int ZBURLTypeOf(std::string_view)
{
    notBuilt("the address classification");
    return 0;
}

// Wide and combining characters by their main ranges, until the generated tables are here.
int ZBCellWidth(char32_t code)
{
    static bool told = false;
    if (!told) {
        notBuilt("the cell-width table");
        told = true;
    }
    if ((code >= 0x300 && code < 0x370) || (code >= 0x200B && code <= 0x200F) || (code >= 0xFE00 && code < 0xFE10))
        return 0;
    if ((code >= 0x1100 && code < 0x1160) || (code >= 0x2E80 && code < 0xA4D0) || (code >= 0xAC00 && code < 0xD7A4) ||
        (code >= 0xF900 && code < 0xFB00) || (code >= 0xFE30 && code < 0xFE50) || (code >= 0xFF00 && code < 0xFF61) ||
        (code >= 0xFFE0 && code < 0xFFE7) || (code >= 0x1F300 && code < 0x1F650) || (code >= 0x20000 && code < 0x3FFFE))
        return 2;
    return 1;
}

void ZBSimulatedSuspend(int) { notBuilt("the transfer interrupt"); }

void ZBWriteReferences(std::FILE *, bool) { notBuilt("the list of references"); }
