// Whether keys go to the current text field: the page's text fields may need activation first, and the current one
// may have been activated.
#include "application/browser/commands/Commands.h"

#include "application/terminal/Host.h"

namespace {

struct FieldActivationState {
    bool textfields_need_activation = false;
    bool field_activated = false;
};
FieldActivationState state;

} // namespace

bool ZBTextFieldsNeedActivation() { return state.textfields_need_activation; }
void ZBSetTextFieldsNeedActivation(bool need) { state.textfields_need_activation = need; }
void ZBRequireTextFieldActivation() { state.textfields_need_activation = true; }
bool ZBFieldActivated() { return state.field_activated; }
void ZBSetFieldActivated(bool activated) { state.field_activated = activated; }
