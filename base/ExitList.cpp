#include "base/ExitList.h"

#include "base/Trace.h"

#include <algorithm>

namespace {

constexpr int slotCount = 50;
void (*slots[slotCount])();
int used = 0;

} // namespace

bool ZBatexit(void (*function)())
{
    if (std::find(slots, slots + used, function) != slots + used)
        return true;
    if (used == slotCount) {
        ZB_TRACE("(ZB)atexit: Too many functions, ignoring one!\n");
        return false;
    }
    slots[used++] = function;
    return true;
}

void runExitList()
{
    while (used > 0)
        slots[--used]();
}
