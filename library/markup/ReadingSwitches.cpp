#include "library/markup/ReadingSwitches.h"

#include "library/markup/Settings.h"

#include "base/SwitchedSetting.h"

namespace {

struct ReadingSwitchState {
    SwitchedSetting<bool> soft_dquotes{setting::soft_dquotes};
    SwitchedSetting<bool> historical_comments{setting::historical_comments};
    SwitchedSetting<bool> minimal_comments{setting::minimal_comments};
};
ReadingSwitchState state;

} // namespace

bool SGMLSoftDquotes() { return state.soft_dquotes.get(); }
bool SGMLHistoricalComments() { return state.historical_comments.get(); }
bool SGMLMinimalComments() { return state.minimal_comments.get(); }

bool SGMLSwitchSoftDquotes() { return state.soft_dquotes.flip(); }
bool SGMLSwitchHistoricalComments() { return state.historical_comments.flip(); }
bool SGMLSwitchMinimalComments() { return state.minimal_comments.flip(); }

void SGMLSettleSwitches()
{
    state.soft_dquotes.settle();
    state.historical_comments.settle();
    state.minimal_comments.settle();
}
