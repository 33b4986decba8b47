// Stand-ins for functions whose modules are not built yet. Each one says so when it is reached; the module that
// defines the real function deletes its stand-in here.
#include "base/ExitList.h"
#include "application/document/Host.h"
#include "base/Host.h"
#include "charsets/CellWidth.h"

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

// Wide and combining characters by their main ranges, until the generated tables are here.
int UCCellWidth(char32_t code)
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

void ZBShowAlert(std::string_view message)
{
    notBuilt("the status line");
    std::fprintf(stderr, "%.*s\n", static_cast<int>(message.size()), message.data());
}

void ZBSimulatedSuspend(int) { notBuilt("the transfer interrupt"); }

void ZBWriteReferences(std::FILE *, bool) { notBuilt("the list of references"); }
