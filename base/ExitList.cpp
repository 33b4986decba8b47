/*
 * Keeps clean-up functions in a fixed array, filled from the front and emptied from the back, so
 * that registering one allocates nothing.
 */
#include "base/ExitList.h"

#include "base/Trace.h"

#include <algorithm>
#include <array>

namespace {

constexpr int slotCount = 50;

struct ExitListState {
    std::array<void (*)(), slotCount> slots{};
    int used = 0;
};
ExitListState state;

} // namespace

bool ZBatexit(void (*function)())
{
    auto end = state.slots.begin() + state.used;
    if (std::find(state.slots.begin(), end, function) != end)
        return true;
    if (state.used == slotCount) {
        ZB_TRACE("(ZB)atexit: Too many functions, ignoring one!\n");
        return false;
    }
    state.slots[state.used++] = function;
    return true;
}

void runExitList()
{
    // The count drops before the call, so a function registered meanwhile takes the freed slot and
    // runs next.
    while (state.used > 0)
        state.slots[--state.used]();
}
