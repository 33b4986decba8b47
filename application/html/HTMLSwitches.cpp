/*
 * Keeps the values in force for three table and image settings, together with a flag for reading
 * documents for their maps. All of them live in one shared state object: the getters read it, the
 * switch functions flip an entry, and settling hands the three values over.
 */
#include "application/html/HTMLSwitches.h"

#include "application/Settings.h"
#include "application/document/Host.h"
#include "base/SwitchedSetting.h"

namespace {

struct HTMLSwitchState {
    SwitchedSetting<bool> no_table_center{setting::no_table_center};
    SwitchedSetting<bool> make_links_for_all_images{setting::make_links_for_all_images};
    SwitchedSetting<bool> make_pseudo_alts_for_inlines{setting::make_pseudo_alts_for_inlines};
    // A plain flag with no setting behind it, so HTML_settleSwitches leaves it out.
    bool maps_only = false;
};
HTMLSwitchState state;

} // namespace

bool HTML_tableCentringOff() { return state.no_table_center.get(); }
bool HTML_switchTableCentring() { return state.no_table_center.flip(); }

bool HTML_linksForAllImages() { return state.make_links_for_all_images.get(); }
bool HTML_pseudoAltsForInlines() { return state.make_pseudo_alts_for_inlines.get(); }
bool HTML_switchLinksForAllImages() { return state.make_links_for_all_images.flip(); }
bool HTML_switchPseudoAltsForInlines() { return state.make_pseudo_alts_for_inlines.flip(); }

void HTML_settleSwitches()
{
    settleAll(state.no_table_center, state.make_links_for_all_images, state.make_pseudo_alts_for_inlines);
}

bool HTML_mapsOnly() { return state.maps_only; }
void HTML_setMapsOnly(bool maps_only) { state.maps_only = maps_only; }
