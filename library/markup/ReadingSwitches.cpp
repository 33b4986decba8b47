/*
 * Keeps the run-time state behind the reading switches: four wrappers, each built over its
 * setting, which the query functions read and the switch functions flip, and a plain flag for the
 * source view.
 */
#include "library/markup/ReadingSwitches.h"

#include "library/markup/Settings.h"

#include "base/SwitchedSetting.h"

#include <utility>

namespace {

struct ReadingSwitchState {
    SwitchedSetting<bool> soft_dquotes{setting::soft_dquotes};
    SwitchedSetting<bool> historical_comments{setting::historical_comments};
    SwitchedSetting<bool> minimal_comments{setting::minimal_comments};
    SwitchedSetting<int> tagsoup{setting::tagsoup};
    // No setting stands behind this flag, so `SGMLSettleSwitches` leaves it out.
    bool psrcView = false;
};
ReadingSwitchState state;

} // namespace

bool SGMLSoftDquotes() { return state.soft_dquotes.get(); }
bool SGMLHistoricalComments() { return state.historical_comments.get(); }
bool SGMLMinimalComments() { return state.minimal_comments.get(); }
int SGMLTagsoup() { return state.tagsoup.get(); }

bool SGMLSwitchSoftDquotes() { return state.soft_dquotes.flip(); }
bool SGMLSwitchHistoricalComments() { return state.historical_comments.flip(); }
bool SGMLSwitchMinimalComments() { return state.minimal_comments.flip(); }
int SGMLSwitchTagsoup() { return state.tagsoup.flip(); }

void SGMLSettleSwitches()
{
    settleAll(state.soft_dquotes, state.historical_comments, state.minimal_comments, state.tagsoup);
}

bool SGMLSourceView() { return state.psrcView; }
// Returning the earlier value lets `SGMLScopedSourceView` restore it, so nested scopes unwind
// correctly.
bool SGMLSetSourceView(bool on) { return std::exchange(state.psrcView, on); }
