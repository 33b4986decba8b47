// The batch modes of the run.
#include "library/RunModes.h"

namespace {

struct RunModesState {
    ZBRunModes modes;
};
RunModesState state;

} // namespace

const ZBRunModes &ZBRunMode = state.modes;

void ZBSetTraversal(bool on) { state.modes.traversal = on; }
void ZBSetCrawl(bool on) { state.modes.crawl = on; }
