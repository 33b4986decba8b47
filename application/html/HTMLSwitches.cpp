#include "application/html/HTMLSwitches.h"

#include "application/Settings.h"
#include "base/SwitchedSetting.h"

namespace {

struct HTMLSwitchState {
    SwitchedSetting<bool> no_table_center{setting::no_table_center};
    bool maps_only = false;
};
HTMLSwitchState state;

} // namespace

bool HTML_tableCentringOff() { return state.no_table_center.get(); }
bool HTML_switchTableCentring() { return state.no_table_center.flip(); }
void HTML_settleTableCentring() { state.no_table_center.settle(); }

bool HTML_mapsOnly() { return state.maps_only; }
void HTML_setMapsOnly(bool maps_only) { state.maps_only = maps_only; }
