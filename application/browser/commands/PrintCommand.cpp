// The print key, and the cd command as the directory editor's menu asks for it.
#include "application/browser/commands/Commands.h"

#include "application/browser/Documents.h"
#include "application/document/GridText.h"
#include "application/features/Host.h"
#include "application/features/print/Print.h"
#include "application/system/InternalPages.h"
#include "base/HTString.h"
#include "base/Translate.h"

// Builds the print options page for the shown document and requests it as the next one to load,
// and also lets code without a loop state run the directory change.
int ZBPrintCommand(ZBLoopState &state)
{
    if (!HTMainText || ZBIsInternalPage(ZBshown_doc.address.view(), PRINT_OPTIONS_PAGE))
        return ZBNoFurtherCommand;
    std::string page;
    // The request is filled in only after the page was made, so a failure leaves it untouched.
    if (ZBPrintOptionsPage(page, ZBshown_doc.address.view(), HText_lineCount(HTMainText)) != 0)
        return ZBNoFurtherCommand;
    HTSACopy(ZBrequested_doc.address, page);
    HTSACopy(ZBrequested_doc.title, _("Printing Options"));
    ZBClearPostData(ZBrequested_doc);
    ZBrequested_doc.bookmark.reset();
    ZBrequested_doc.isHEAD = false;
    ZBrequested_doc.safe = false;
    ZBrequested_doc.internal_link = false;
    ZBrequested_doc.link = 0;
    state.force_load = true;
    return ZBNoFurtherCommand;
}

void ZBDiredChangeDirectory()
{
    // A temporary state satisfies ZBChdirCommand; what it records there, and its result, are
    // dropped on return.
    ZBLoopState state;
    ZBChdirCommand(state);
}
