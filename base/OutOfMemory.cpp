#include "base/OutOfMemory.h"

#include "base/Host.h"
#include "base/Translate.h"

#include <cstdio>
#include <cstdlib>
#include <new>

namespace {

/// Never touched, so it costs address space only; cookies and the session are saved with it.
constexpr size_t reserveSize = 2 << 20;
void *volatile reserve = nullptr;

} // namespace

void ZBOutOfMemory(const char *module, const char *operation)
{
    std::free(reserve);
    reserve = nullptr;
    std::fprintf(stderr, "\n\n\n%s %s: %s\n", module, operation, _("Memory exhausted!  Aborting..."));
    if (ZBMemoryExhausted) // the exit path itself has run out
        std::_Exit(-1);
    ZBMemoryExhausted = true;
    ZBExitProgram(-1);
}

void installOutOfMemoryHandler()
{
    reserve = std::malloc(reserveSize);
    std::set_new_handler([] { ZBOutOfMemory("zorbel", "new"); });
}
