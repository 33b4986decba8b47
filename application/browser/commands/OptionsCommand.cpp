// The OPTIONS command: the options form, or the key-driven menu when the form is not chosen.
#include "application/browser/commands/Commands.h"

#include "application/Settings.h"
#include "application/browser/Documents.h"
#include "application/browser/FetchPages.h"
#include "application/system/InternalPages.h"
#include "application/terminal/CommandTable.h"
#include "application/view/FieldEdit.h"
#include "base/HTString.h"

// Either runs the menu on the spot and asks for a refresh, or sets up a forced load of the options
// page through the global requested document.
int ZBOptionsCommand(ZBLoopState &state)
{
    if (!setting::forms_options) {
        options();
        state.refresh = true;
        return ZBNoFurtherCommand;
    }
    // On the options page itself, the key acts as the command for the previous document.
    if (ZBIsInternalPage(ZBshown_doc.address.view(), OPTIONS_PAGE))
        return ZBK_PREV_DOC;
    HTSACopy(ZBrequested_doc.address, "ZORBELOPTIONS:/");
    // Clears what an earlier request left behind, so its post data and flags do not go along.
    ZBClearPostData(ZBrequested_doc);
    ZBrequested_doc.bookmark.reset();
    ZBrequested_doc.internal_link = false;
    ZBrequested_doc.isHEAD = false;
    ZBrequested_doc.safe = false;
    ZBforce_reload = true;
    if (ZBFetchOptions.validate || setting::realm)
        ZBrealm_override = true;
    state.force_load = true;
    return ZBNoFurtherCommand;
}
