#include "base/OutOfMemory.h"

#include "base/Host.h"
#include "base/Translate.h"

#include <cstdio>
#include <cstdlib>
#include <new>

namespace {

/// Never touched, so it costs address space only; cookies and the session are saved with it.
constexpr size_t reserveSize = 2 << 20;

struct OutOfMemoryState {
    void *volatile reserve = nullptr;
    bool exhausted = false;
};
OutOfMemoryState state;

} // namespace

bool ZBMemoryExhausted() { return state.exhausted; }
void ZBMemoryExhaustionReported() { state.exhausted = false; }

void ZBOutOfMemory(const char *module, const char *operation)
{
    std::free(state.reserve);
    state.reserve = nullptr;
    std::fprintf(stderr, "\n\n\n%s %s: %s\n", module, operation, _("Memory exhausted!  Aborting..."));
    if (state.exhausted) // the exit path itself has run out
        std::_Exit(-1);
    state.exhausted = true;
    ZBExitProgram(-1);
}

void installOutOfMemoryHandler()
{
    state.reserve = std::malloc(reserveSize);
    std::set_new_handler([] { ZBOutOfMemory("zorbel", "new"); });
}
