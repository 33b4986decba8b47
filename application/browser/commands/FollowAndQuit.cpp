// Quitting, and the key that does nothing.
#include "application/browser/commands/Commands.h"

#include "application/Settings.h"
#include "application/browser/Documents.h"
#include "application/document/GridText.h"
#include "application/system/InternalPages.h"
#include "application/terminal/CommandTable.h"
#include "application/terminal/KeyCodes.h"
#include "application/terminal/KeyMap.h"
#include "application/terminal/Messages.h"
#include "application/terminal/ScreenLinks.h"
#include "application/view/FieldEdit.h"
#include "application/view/PageDisplay.h"
#include "base/HTString.h"
#include "base/Translate.h"
#include "library/access/HTAccess.h"
#include "library/access/HTRules.h"
#include "library/access/Settings.h"
#include "library/host/Host.h"

// Quitting takes two steps: a yes to the question returns ZBK_ABORT as the next command, and the
// command for that code sets the loop's end flag and an exit status of 0. Any other answer keeps
// the loop running. The setting only picks the default answer.
ZBCommand ZBQuitCommand(ZBLoopState &)
{
    ZBDefaultAnswer byDefault = setting::quit_default_yes ? ZBDefaultAnswer::Yes : ZBDefaultAnswer::No;
    if (ZBConfirmWithDefault(_("Are you sure you want to quit?"), byDefault) == ZBAnswer::Yes)
        return ZBK_ABORT;
    ZBShowInfo(_("Excellent!!!"));
    return ZBNoFurtherCommand;
}

ZBCommand ZBAbortCommand(ZBLoopState &state)
{
    // Nothing is asked here, so a key bound straight to this command ends the loop without a
    // question.
    state.done = true;
    state.exit_status = 0;
    return ZBNoFurtherCommand;
}

ZBCommand ZBDoNothingCommand(ZBLoopState &) { return ZBNoFurtherCommand; }
