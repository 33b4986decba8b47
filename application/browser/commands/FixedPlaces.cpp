// The pages the program writes itself (document information, printing, link lists, key maps, the jars) and the
// fixed places (toolbar, index, help, main screen). A second press of a page's key on that page goes back instead.
#include "application/browser/commands/Commands.h"

#include "application/Settings.h"
#include "application/browser/Documents.h"
#include "application/browser/FetchPages.h"
#include "application/browser/LinkCheck.h"
#include "application/browser/MainLoop.h"
#include "application/browser/Page.h"
#include "application/document/GridText.h"
#include "application/features/history/History.h"
#include "application/features/linklists/LinkLists.h"
#include "application/features/print/Print.h"
#include "application/system/AddressExpansion.h"
#include "application/system/Host.h"
#include "application/system/InternalPages.h"
#include "application/system/TraceLog.h"
#include "application/terminal/CommandTable.h"
#include "application/terminal/KeyMap.h"
#include "application/terminal/Messages.h"
#include "application/terminal/ScreenLinks.h"
#include "application/view/DocumentInfo.h"
#include "application/view/LinkHighlight.h"
#include "application/view/Lookups.h"
#include "base/HTString.h"
#include "base/Translate.h"
#include "library/Settings.h"
#include "library/access/HTAccess.h"
#include "library/host/Host.h"

namespace {

// Most commands here answer their key in the same way: if the page it leads to is already shown
// they return ZBK_PREV_DOC or do nothing, and otherwise they fill the requested record, set
// force_load and return, so that the loop does the fetch. Pages written to a file are registered
// under a kind, which is how this test knows them again, whatever fragment the address carries.
// The key maps and jars are told by their address scheme instead. Flags such as force_reload and
// realm_override are set after the request is filled.
bool onOwnPage(int kind)
{
    return ZBIsInternalPage(ZBMainPage().shown_doc.address.view(), kind, INTERNAL_PAGE_IGNORE_FRAGMENT);
}

/// The requested record asks for `address` afresh: no POST content, no bookmark file, no flags.
void freshRequest(ZBLoopState &state, std::string_view address, std::optional<const char *> title)
{
    ZBRequestFresh(state.page, address, title ? std::optional<std::string_view>(_(*title)) : std::nullopt);
    state.page.requested_doc.link = 0;
    state.force_load = true;
}

// Sets the override when either validate mode or the realm setting is on, and otherwise leaves the
// flag as it was.
void realmStep(FetchRequest &request)
{
    if (ZBFetchOptions().validate || setting::realm)
        request.realm_override = true;
}

// Mode 1 gives the list page, mode 0 the address list. The page writer puts the new address into
// the requested record, so the steps that read that address must follow it; on a negative result
// nothing is titled, remembered or fetched.
ZBCommand listPage(ZBLoopState &state, int mode)
{
    ZBPage &page = state.page;
    // A copy of the document whose links are listed, kept so that the new page can be tied to it
    // once its address is known.
    ZBDocument listed = page.shown_doc;
    if (ZBAddressListPage(state.request, page.requested_doc, mode) < 0)
        return ZBNoFurtherCommand;
    HTSACopy(page.requested_doc.title, _(mode == 1 ? "List Page" : "Address List Page"));
    page.requested_doc.link = 0;
    ZBRememberListOrigin(page.requested_doc.address.view(), listed);
    realmStep(state.request);
    ZBSetRealmPrefix(ZBRealmPrefix::ListPage, page.requested_doc.address.view());
    state.force_load = true;
    return ZBNoFurtherCommand;
}

} // namespace

ZBCommand ZBPrintCommand(ZBLoopState &state)
{
    ZBPage &page = state.page;
    // Validate mode returns here, which is why the realm setting alone is tested further down
    // instead of calling realmStep.
    if (ZBFetchOptions().validate) {
        ZBUserMessageOnce(state, "The 'p'rint command is currently disabled.");
        return ZBNoFurtherCommand;
    }
    if (onOwnPage(PRINT_OPTIONS_PAGE))
        return ZBNoFurtherCommand;
    std::string address;
    if (ZBPrintOptionsPage(state.request, address, page.shown_doc.address.view(), HTdocument_line_count()) < 0)
        return ZBNoFurtherCommand;
    // Without the registration, the onOwnPage test above would not know this page at the next
    // press of the key.
    ZBRegisterInternalPage(address, PRINT_OPTIONS_PAGE);
    freshRequest(state, address, "Printing Options");
    state.push_force = true;
    if (setting::realm)
        state.request.realm_override = true;
    return ZBNoFurtherCommand;
}

ZBCommand ZBListCommand(ZBLoopState &state)
{
    ZBPage &page = state.page;
    // Both the title and the registered kind must match before the key goes back.
    if (page.shown_doc.title.view() == _("List Page") && onOwnPage(LIST_PAGE))
        return ZBK_PREV_DOC;
    return listPage(state, 1);
}

ZBCommand ZBAddressListCommand(ZBLoopState &state)
{
    if (onOwnPage(ADDRESS_LIST_PAGE))
        return ZBK_PREV_DOC;
    return listPage(state, 0);
}

namespace {

ZBCommand mapPage(ZBLoopState &state, const char *address, const char *title)
{
    // Swallows a key that is held down: it must equal the two keys before it and have a repeat
    // count above 1. A single deliberate press still gets through.
    if (state.key == state.old_key && state.key == state.previous_key && state.repeat > 1)
        return ZBNoFurtherCommand;
    freshRequest(state, address, title);
    if (!restriction::dired_support)
        ZBShowDiredKeysOnKeymapPage(ZBInDiredMode());
    // The page depends on the current mode, as the line above shows, so a copy made earlier must
    // not be reused.
    state.request.force_reload = true;
    return ZBNoFurtherCommand;
}

// The prefix is compared without regard to case and covers every address below it: on
// ZORBELCOOKIE:/ or anything longer with that scheme, the cookie key goes back. Otherwise the jar
// is fetched anew with no title given, so that it shows its present contents.
ZBCommand jarPage(ZBLoopState &state, const char *prefix, const char *address)
{
    ZBPage &page = state.page;
    if (startsWithNoCase(page.shown_doc.address.view(), prefix))
        return ZBK_PREV_DOC;
    freshRequest(state, address, std::nullopt);
    state.request.force_reload = true;
    realmStep(state.request);
    return ZBNoFurtherCommand;
}

} // namespace

ZBCommand ZBKeymapCommand(ZBLoopState &state) { return mapPage(state, "ZORBELKEYMAP:", "Current Key Map"); }
ZBCommand ZBEditmapCommand(ZBLoopState &state) { return mapPage(state, "ZORBELEDITMAP:", "Current Edit-Key Map"); }
ZBCommand ZBCookieJarCommand(ZBLoopState &state) { return jarPage(state, "ZORBELCOOKIE:", "ZORBELCOOKIE:/"); }
ZBCommand ZBCacheJarCommand(ZBLoopState &state) { return jarPage(state, "ZORBELCACHE:", "ZORBELCACHE:/"); }

ZBCommand ZBTraceToggleCommand(ZBLoopState &)
{
    ZBToggleTrace();
    return ZBNoFurtherCommand;
}

ZBCommand ZBTraceLogCommand(ZBLoopState &state)
{
    std::string address;
    // The callee is told whether the log is already on screen and decides what is to happen;
    // `address` is used only when it asks for a fetch.
    if (ZBShowTraceLog(onOwnPage(TRACE_LOG_PAGE), state.trace_suspended, address) != ZBTraceLogRequest::Fetch) {
        return ZBNoFurtherCommand;
    }
    ZBRegisterInternalPage(address, TRACE_LOG_PAGE);
    freshRequest(state, address, "Zorbel Trace Log");
    realmStep(state.request);
    state.request.force_reload = true;
    return ZBNoFurtherCommand;
}

ZBCommand ZBToolbarCommand(ZBLoopState &state)
{
    ZBPage &page = state.page;
    if (!ZBKeyNotYetAnswered(state))
        return ZBNoFurtherCommand;
    if (!page.text() || !HText_hasToolbar(page.text())) {
        ZBShowUserMsg(_("Document has no Toolbar links or Banner."));
        return ZBNoFurtherCommand;
    }
    std::string_view shown = page.shown_doc.address.view();
    std::string address(shown.substr(0, shown.find('#')));
    address += "#ZorbelPseudoToolbar";
    HTSACopy(page.requested_doc.address, address);
    state.force_load = true;
    state.in_document = true;
    return ZBNoFurtherCommand;
}

ZBCommand ZBIndexCommand(ZBLoopState &state)
{
    ZBPage &page = state.page;
    std::string_view index = setting::default_index_file.view();
    if (index == page.shown_doc.address.view())
        return ZBNoFurtherCommand;
    if (index.empty()) {
        ZBUserMessageOnce(state, "No index is currently available.");
        return ZBNoFurtherCommand;
    }
    freshRequest(state, index, "System Index");
    return ZBNoFurtherCommand;
}

ZBCommand ZBHelpCommand(ZBLoopState &state)
{
    ZBPage &page = state.page;
    const FormField *field = ZBCurrentField(page);
    // Only the ZBK_DWIMHELP key, pressed in a text field that can be typed into, leads to the
    // edit-key map. A disabled or read-only field gets the ordinary help file.
    bool editMap = state.cmd == ZBK_DWIMHELP && ZBIsTextField(field) && !field->disabled && !field->readonly;
    std::string address =
        editMap ? std::string("ZORBELEDITMAP:") : ZBTypedTextToURL(setting::helpfile.view(), "helpfile");
    if (address == page.shown_doc.address.view())
        return ZBNoFurtherCommand;
    freshRequest(state, address, "Help Screen");
    return ZBNoFurtherCommand;
}

ZBCommand ZBMainMenuCommand(ZBLoopState &state)
{
    ZBPage &page = state.page;
    if (page.shown_doc.address.view() == setting::homepage.view()) {
        ZBUserMessageOnce(state, "You are already at main screen!");
        return ZBNoFurtherCommand;
    }
    // Leaving needs an explicit yes, as the default answer is No.
    if (ZBConfirmWithDefault(_("Do you really want to go to the Main screen?"), ZBDefaultAnswer::No) != ZBAnswer::Yes)
        return ZBNoFurtherCommand;
    freshRequest(state, setting::homepage.view(), "Entry into main screen");
    // The page being left is still on screen, so its current link is drawn without the highlight.
    // The range test covers a page without links and a negative index.
    if (page.shown_doc.link >= 0 && page.shown_doc.link < page.screen_link_count)
        ZBhighlight(page, false, page.shown_doc.link, state.target);
    // At a setting of 2 or more the listing is dropped from the cache on the way out, so a later
    // visit reads the directory again.
    if (ZBInDiredMode() && setting::auto_uncache_dirlists > 1)
        HTuncache(state.request);
    return ZBNoFurtherCommand;
}
