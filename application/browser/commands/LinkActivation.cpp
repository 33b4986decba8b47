// Following the current link, or acting on the current form field: the link becomes the requested document once
// the link check lets it through, and a field goes to the field editor, whose answer the loop handles in the turn.
#include "application/browser/commands/Commands.h"
#include "application/features/DocumentRecord.h"

#include "application/Settings.h"
#include "application/browser/Documents.h"
#include "application/browser/LinkCheck.h"
#include "application/browser/MainLoop.h"
#include "application/browser/Page.h"
#include "application/document/GridText.h"
#include "application/document/Settings.h"
#include "application/features/history/History.h"
#include "application/system/Host.h"
#include "application/system/InternalPages.h"
#include "application/system/Paths.h"
#include "application/system/Settings.h"
#include "application/system/URLType.h"
#include "application/terminal/CommandTable.h"
#include "application/terminal/Host.h"
#include "application/terminal/KeyCodes.h"
#include "application/terminal/KeyMap.h"
#include "application/terminal/Messages.h"
#include "application/terminal/Mouse.h"
#include "application/terminal/ScreenLinks.h"
#include "application/terminal/StatusLine.h"
#include "application/view/DocumentInfo.h"
#include "application/view/FieldEdit.h"
#include "application/view/LinkHighlight.h"
#include "application/view/PageDisplay.h"
#include "base/HTString.h"
#include "base/Translate.h"
#include "library/Settings.h"
#include "library/access/HTAccess.h"
#include "library/access/HTRules.h"
#include "library/access/Settings.h"
#include "library/address/HTParse.h"
#include "library/host/Host.h"
#include "library/streams/HTFormat.h"
#include "library/streams/LoadState.h"

#include <variant>

// Splits an activation by link type: a form link goes to activateField, any other to
// ZBFollowLinkAddress, which writes the target into page.requested_doc and raises force_load for
// the loop. Requests turned down by a check pass through refused(), so that their output format
// and reload flags do not reach the next one. A field edit yields a variant holding a submission,
// a command or a key; ZBFieldResultCommand turns it into the next command, or it waits in
// pending_field_answer. A submitting text field counts as both text and submit field, so
// activateField applies the steps of both kinds to it.
bool ZBIsTextField(const FormField *field)
{
    if (!field)
        return false;
    switch (field->type) {
    case F_TEXT_TYPE:
    case F_PASSWORD_TYPE:
    case F_TEXTAREA_TYPE:
    case F_FILE_TYPE:
    case F_TEXT_SUBMIT_TYPE: return true;
    default: return false;
    }
}

// Null gives false, so the result of ZBCurrentField can be passed in directly.
bool ZBIsSubmitField(const FormField *field)
{
    return field &&
           (field->type == F_SUBMIT_TYPE || field->type == F_TEXT_SUBMIT_TYPE || field->type == F_IMAGE_SUBMIT_TYPE);
}

// Null when the current link is out of range or is no form link. The range test has to come before
// the array access; on a page without links it rejects every index.
const FormField *ZBCurrentField(ZBPage &page)
{
    int n = page.shown_doc.link;
    if (n < 0 || n >= page.screen_link_count || page.screen_links[n].type != WWW_FORM_LINK_TYPE)
        return nullptr;
    return page.screen_links[n].form_field;
}

// Takes back a request already written into the requested record, for use when the user declines
// to send POST data after the new address was stored.
void ZBSetRequestedToShown(ZBPage &page)
{
    ZBDocument &to = page.requested_doc;
    const ZBDocument &from = page.shown_doc;
    ZBCopyRequest(to, from);
    to.title = from.title;
    to.safe = from.safe;
}

bool ZBPostDataMayBeDropped(ZBPage &page)
{
    if (!page.shown_doc.post_data)
        return true;
    // The empty history has to be ruled out first, because the entry is read at top - 1.
    if (ZBHistory().top == 0 || setting::always_resubmit_posts)
        return false;
    const ZBDocument &last = ZBHistory().entries[static_cast<size_t>(ZBHistory().top - 1)].doc;
    if (last.post_data != page.shown_doc.post_data)
        return false;
    std::string_view base = HTdocument_content_base();
    std::string_view address = ZBSkipImageMapPrefix(last.address.view());
    return !base.empty() && address.starts_with(base);
}

// Besides returning the command, this stores the key in state.key, where activateField reads it
// afterwards. A submission leaves state.key as it was.
ZBCommand ZBFieldResultCommand(ZBLoopState &state, const ZBFieldResult &result)
{
    if (std::holds_alternative<ZBFormSubmitted>(result))
        return ZBK_DO_NOTHING;
    ZBKey key(0);
    if (const auto *command = std::get_if<ZBFieldCommand>(&result)) {
        // A command with a key bound to it is represented by that key; a negative result means
        // that none is bound, and the command's own code is wrapped in a key instead.
        int bound = ZBFirstKeyForCommand(command->command);
        key = bound >= 0 ? ZBKey(bound) : ZBKey::command(ZBCodeOf(command->command));
    } else {
        ZBKey typed = std::get<ZBFieldKey>(result).key;
        // Only a key marked as a command action keeps its flags; any other is rebuilt from its
        // bare code.
        key = typed.has(ZBKeyFlag::CommandAction) ? typed : ZBKey(typed.code());
    }
    state.key = key;
    // Zero and negative values, such as the end of the input, are not looked up as commands.
    if (key.value() <= 0)
        return ZBK_DO_NOTHING;
    return ZBCommandOfKey(key);
}

namespace {

int &current(ZBPage &page) { return page.shown_doc.link; }

// Title and address must both match, since any document could carry one of these titles. The
// titles are compared in their translated form.
bool isListPage(std::string_view address, std::string_view title)
{
    return (title == _("List Page") && ZBIsInternalPage(address, LIST_PAGE, INTERNAL_PAGE_IGNORE_FRAGMENT)) ||
           (title == _("Address List Page") &&
            ZBIsInternalPage(address, ADDRESS_LIST_PAGE, INTERNAL_PAGE_IGNORE_FRAGMENT));
}

/// What a refused activation leaves: nothing of a download, a HEAD request or a reload that led to it.
ZBCommand refused(FetchRequest &request)
{
    request.outputFormat = WWW_PRESENT();
    request.force_reload = false;
    request.reload = false;
    return ZBNoFurtherCommand;
}

/// A followed internal link on a link-list page leads back into the listed document, whose POST content may have to
/// go again. 1 when the user declined and the request was set back.
bool listPagePostDeclined(ZBPage &page, FetchRequest &request, ZBCommand command)
{
    // No POST data have to go again here, so this is a plain jump and the shown record keeps its
    // address.
    if (ZBPostDataMayBeDropped(page)) {
        request.internal_jump = true;
        return false;
    }
    bool loaded = HText_isLoadedPostDoc(page.requested_doc.address.view(), page.requested_doc.post_data, false);
    ZBPresetAnswer answer = setting::always_resubmit_posts && loaded ? ZBPresetAnswer::Yes : ZBPresetAnswer::Ask;
    // A "no" and a cancel both give false, and ZBConfirmCancelled tells them apart: a cancel
    // withdraws the request, while a "no" may still go on with the loaded copy or without the POST
    // data.
    if (!ZBConfirmPostResubmit(page.requested_doc.address.view(), page.requested_doc.title.view(), answer,
                               ZBPresetAnswer::Ask)) {
        if (ZBConfirmCancelled()) {
            ZBSetRequestedToShown(page);
            ZBShowInfo(_("Cancelled!!!"));
            return true;
        }
        // With the setting on and no reload asked for, a "no" means the loaded copy; if there is
        // none, nothing is left to show and the request is withdrawn. In the other case the
        // address is fetched as an ordinary link without its data.
        if (setting::always_resubmit_posts && command != ZBK_NOCACHE) {
            if (loaded) {
                request.force_reload = false;
            } else {
                ZBSetRequestedToShown(page);
                ZBShowInfo(_("Cancelled!!!"));
                return true;
            }
        } else {
            ZBClearPostData(page.requested_doc);
            page.requested_doc.internal_link = false;
            ZBShowAlert(_("Discarding POST data..."));
        }
    }
    // Reached after a "yes" and after a "no" that still leads to a document. Without its address
    // the shown record no longer matches the requested one.
    page.shown_doc.address.reset();
    return false;
}

/// Who asked for this address: a link on a jump target, the history or a bookmark page counts as typed by the user.
void markUserSpecified(ZBPage &page, FetchRequest &request)
{
    bool onJumpTarget = ZBIsJumpTarget(page.shown_doc.address.view());
    // Under the jump restriction a jump target falls through to the next test, where it still
    // counts as typed by the user but not as a shortcut.
    if (!restriction::jump && onJumpTarget) {
        request.from_jump_shortcut = true;
        request.user_specified_url = true;
    } else if (ZBIsInternalPage(page.shown_doc.address.view(), HISTORY_PAGE, INTERNAL_PAGE_IGNORE_FRAGMENT) ||
               page.shown_doc.title.view() == _("History Page") || !page.shown_doc.bookmark.empty() || onJumpTarget) {
        request.user_specified_url = true;
    } else if (setting::no_file_referer && startsWithNoCase(page.shown_doc.address.view(), "file:")) {
        request.no_referer_for_this = true;
    }
}

} // namespace

// False only when the link check refuses. True also covers a declined POST question, so a caller
// cannot take it to mean that a load was requested. With by_number set, the page holding the link
// does not influence the request flags.
bool ZBFollowLinkAddress(ZBLoopState &state, std::string_view address, std::string_view title, int type,
                         ZBCommand command, bool by_number)
{
    ZBPage &page = state.page;
    // The check runs before the requested record is written, so a refused link leaves that record
    // unchanged.
    if (!ZBLinkAllowedHere(address)) {
        state.request.reload = false;
        refused(state.request);
        return false;
    }
    HTSACopy(page.requested_doc.address, address);
    HTSACopy(page.requested_doc.title, title);
    page.requested_doc.isHEAD = false;
    page.requested_doc.safe = false;
    // Without link tracking an internal link takes the ordinary route below, which drops the POST
    // data.
    bool internal = setting::track_internal_links && type == WWW_INTERN_LINK_TYPE;
    page.requested_doc.internal_link = internal;
    if (internal) {
        if (isListPage(page.shown_doc.address.view(), page.shown_doc.title.view())) {
            if (listPagePostDeclined(page, state.request, command))
                return true;
        } else if (command != ZBK_NOCACHE) {
            state.in_document = true;
        }
        // Unlike the ordinary route, this one keeps POST data already in the requested record,
        // unless listPagePostDeclined discarded them. If they are to be sent again, the request
        // must not be marked as a mere jump.
        if (!(setting::always_resubmit_posts && page.requested_doc.post_data))
            state.request.internal_jump = true;
        state.force_load = true;
        return true;
    }
    // An ordinary link sends no POST data. Clearing comes before the comparison, so that the
    // request is compared in its final form.
    ZBClearPostData(page.requested_doc);
    if (ZBDocumentsDiffer(page.requested_doc, page.shown_doc)) {
        // A link into the same document keeps the bookmark mark; only a different document loses
        // it.
        page.requested_doc.bookmark.reset();
        if (startsWithNoCase(address, "ZORBELMESSAGES:"))
            state.request.force_reload = true;
    }
    if (!by_number)
        markUserSpecified(page, state.request);
    page.requested_doc.link = 0;
    state.force_load = true;
    if (ZBInDiredMode()) {
        if (setting::auto_uncache_dirlists > 1)
            HTuncache(state.request);
        // Only slashes are unescaped: "a%2Fb" becomes "a/b", while other escapes stay as they are.
        std::string unescaped = HTUnEscapeSome(page.requested_doc.address.view(), "/");
        if (!startsWithNoCase(unescaped, "file://localhost/"))
            unescaped = std::string(ZBTrimTrailingSlashes(unescaped));
        HTSACopy(page.requested_doc.address, unescaped);
    }
    if (startsWithNoCase(page.shown_doc.address.view(), "ZORBELCOOKIE:") ||
        startsWithNoCase(page.shown_doc.address.view(), "ZORBELCACHE:"))
        HTuncache(state.request);
    return true;
}

namespace {

/// A submit button, image button or submitting text field: refused when its form has no usable action.
bool submitAllowed(ZBPage &page, FetchRequest &request, const FormField *field)
{
    if (field->submit_action.empty()) {
        ZBShowUserMsg(_("** Bad HTML!!  No form action defined. **"));
        return false;
    }
    if (field->submit_method == URL_MAIL_METHOD && restriction::mail) {
        ZBShowAlert(_("Mail disallowed!  Cannot submit."));
        return false;
    }
    if (!ZBFormActionAllowed(field->submit_action.view()))
        return false;
    if (setting::realm)
        request.realm_override = true;
    if (setting::no_file_referer && startsWithNoCase(page.shown_doc.address.view(), "file:"))
        request.no_referer_for_this = true;
    return true;
}

// A missing title and an empty one are treated alike: the shown record's title stands in.
void documentTitleAsRequested(ZBPage &page)
{
    std::optional<std::string_view> title = HTdocument_title();
    HTSACopy(page.requested_doc.title, title && !title->empty() ? *title : page.shown_doc.title.view());
}

// The field passes up to three stages: a first press that only activates it, the checks for submit
// fields, and the run in ZBOptionsList, whose result decides what happens next. The choices follow
// typed, the command of the pressed key.
ZBCommand activateField(ZBLoopState &state, int n, ZBCommand command, ZBCommand typed)
{
    ZBPage &page = state.page;
    const ScreenLink &link = page.screen_links[n];
    FormField *field = link.form_field;
    bool text = ZBIsTextField(field);
    bool submitKind = ZBIsSubmitField(field);
    // Where text fields need activation, the first press only marks the field active and updates
    // the status line; editing starts with a later press, when field_activated is already set. A
    // mouse submit does not stop here.
    if (typed == ZBK_ACTIVATE && page.textfields_need_activation && text && !page.field_activated) {
        page.field_activated = true;
        ZBShowPageStatus(state.request, link.address.view(), link.type, field, 2);
        // The page's flag returns to the configured value, so a differing value set for this page
        // ends with the first activation.
        page.textfields_need_activation = setting::textfields_need_activation;
        return ZBNoFurtherCommand;
    }
    if (submitKind) {
        if (field->disabled)
            return refused(state.request);
        if (!submitAllowed(page, state.request, field))
            return refused(state.request);
        // The button's text serves as the title of the page to come; documentTitleAsRequested
        // replaces it when no new page follows. A mail form loads no such page and leaves the
        // title alone.
        if (field->submit_method != URL_MAIL_METHOD)
            HTSACopy(page.requested_doc.title, link.first_piece ? link.first_piece : "");
    }
    // These commands submit at once, without an edit first; a plain activation does not.
    bool submitNow = typed == ZBK_MOUSE_SUBMIT || typed == ZBK_NOCACHE || typed == ZBK_DOWNLOAD || typed == ZBK_HEAD;
    if (text) {
        int mode = typed == ZBK_NOCACHE || typed == ZBK_DOWNLOAD || typed == ZBK_HEAD ? 0 : 2;
        // A mouse submit gets mode 2 only on an activated field; on one not yet activated it is
        // handled like the reload, download and HEAD commands.
        if (typed == ZBK_MOUSE_SUBMIT && !page.field_activated)
            mode = 0;
        ZBFormFieldHelp(field, mode);
        if (setting::default_user_mode == 0 && page.field_activated &&
            (typed == ZBK_ACTIVATE || typed == ZBK_MOUSE_SUBMIT))
            ZBFieldHelpLines(field->disabled || field->readonly);
    }
    HTFormRequest request;
    bool refresh = false;
    ZBFieldResult r = ZBOptionsList(page, n, request, state.request, refresh, false, submitNow);
    // Combined with the old value, so that a redraw already asked for in this turn is not lost.
    state.refresh = state.refresh || refresh;
    if (std::holds_alternative<ZBFormSubmitted>(r)) {
        if (!ZBTakeFormSubmission(state, request))
            return refused(state.request);
        if (!refresh) {
            bool download = state.request.outputFormat == WWW_DOWNLOAD();
            // Downloading the result of a form whose document is already loaded would send its
            // data a second time, so the user is asked first, unless the request is marked safe.
            if (download && page.requested_doc.post_data && !page.requested_doc.safe &&
                HText_isLoadedPostDoc(page.requested_doc.address.view(), page.requested_doc.post_data, false) &&
                !ZBConfirm(_("Document from Form with POST content.  Resubmit?"))) {
                ZBShowInfo(_("Cancelled!!!"));
                state.request.outputFormat = WWW_PRESENT();
                state.request.force_reload = false;
                // The submission has already filled the requested record and may have raised
                // force_load, so both are taken back.
                ZBSetRequestedToShown(page);
                state.force_load = false;
                return ZBNoFurtherCommand;
            }
            if (setting::realm && !ZBFetchOptions().validate)
                state.request.realm_override = true;
        } else if (submitKind && field->submit_method != URL_MAIL_METHOD) {
            documentTitleAsRequested(page);
        }
        // The key that submitted the form is used up; replacing it keeps it from also running as a
        // command.
        state.key = ZBKey(key::DO_NOTHING);
        return ZBK_DO_NOTHING;
    }
    // Control-W in a field asks for a redraw only. The variants are equal only when both hold a
    // key and the keys match, so a command result never passes this test.
    if (r == ZBFieldResult{ZBFieldKey{ZBKey(ZBKeyControl('W'))}}) {
        state.refresh = true;
        return ZBK_DO_NOTHING;
    }
    if (submitKind && field->submit_method != URL_MAIL_METHOD)
        documentTitleAsRequested(page);
    if (text && (typed == ZBK_ACTIVATE || typed == ZBK_MOUSE_SUBMIT) && page.field_activated) {
        // The key that ended the edit is handled at the next turn, as the field editor's answer; the end of the
        // input (a negative key) is not.
        const auto *ended = std::get_if<ZBFieldKey>(&r);
        // A result that holds a command has no key to test and is always kept for the next turn.
        if (!ended || ended->key.value() >= 0)
            state.pending_field_answer = r;
        return ZBNoFurtherCommand;
    }
    (void)command;
    // This call has to come before the test below, because it stores the key in state.key. Fields
    // other than activated text fields get here, as do text fields used with other commands.
    ZBCommand next = ZBFieldResultCommand(state, r);
    // Return ends the edit and moves on to the next field; the key that ended it otherwise runs as a command.
    int key = state.key.code();
    // The flag test excludes a command whose code merely has the same number as a newline or
    // carriage return.
    if ((key == '\n' || key == '\r') && !state.key.has(ZBKeyFlag::Command))
        return ZBK_NEXT_LINK;
    // Passing ZBK_ACTIVATE on would activate the same field again.
    return next == ZBK_ACTIVATE ? ZBNoFurtherCommand : next;
}

} // namespace

ZBCommand ZBActivateLink(ZBLoopState &state, ZBCommand command, ZBCommand typed)
{
    ZBPage &page = state.page;
    // A mouse target may change the current link, so the index is read only after the move. A
    // negative result ends the activation with the reload flags cleared.
    if (ZBMoveToMouseLink(page, state.target) < 0) {
        state.request.force_reload = false;
        state.request.reload = false;
        return ZBNoFurtherCommand;
    }
    int n = current(page);
    if (page.screen_link_count == 0 || n < 0 || n >= page.screen_link_count)
        return refused(state.request);
    const ScreenLink &link = page.screen_links[n];
    // A form link without a field has nothing to act on and is refused.
    if (link.type == WWW_FORM_LINK_TYPE)
        return link.form_field ? activateField(state, n, command, typed) : refused(state.request);
    std::string address(link.address.view());
    std::string title(link.first_piece ? link.first_piece : "");
    if (!ZBFollowLinkAddress(state, address, title, link.type, command, false))
        return ZBNoFurtherCommand;
    return ZBNoFurtherCommand;
}

ZBCommand ZBActivateCommand(ZBLoopState &state) { return ZBActivateLink(state, state.cmd, ZBCommandOfKey(state.key)); }

ZBCommand ZBNoCacheCommand(ZBLoopState &state)
{
    ZBPage &page = state.page;
    const FormField *field = ZBCurrentField(page);
    // ZBCurrentField gives null for an ordinary link too, so the link type is tested separately:
    // only a form link that cannot submit gets the message.
    if (page.screen_link_count > 0 && current(page) >= 0 && current(page) < page.screen_link_count &&
        page.screen_links[current(page)].type == WWW_FORM_LINK_TYPE && !ZBIsSubmitField(field)) {
        ZBUserMessageOnce(state, "You are not on a form submission button or normal link.");
        return ZBNoFurtherCommand;
    }
    // The flags are raised before the activation, which builds the request they belong to. On a
    // page without links they stay untouched, and ZBActivateLink refuses.
    if (page.screen_link_count > 0) {
        state.request.force_reload = true;
        state.request.reload = true;
        state.request.forceReload = 1;
    }
    return ZBActivateLink(state, ZBK_NOCACHE, ZBK_NOCACHE);
}
