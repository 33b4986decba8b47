// The form commands: submit with an edited action, reset, and the text-area and editor commands. Each acts on the
// current field's form and leaves the fetch of a submission to the loop.
#include "application/browser/commands/Commands.h"

#include "application/Settings.h"
#include "application/browser/Documents.h"
#include "application/browser/LinkCheck.h"
#include "application/browser/MainLoop.h"
#include "application/browser/Page.h"
#include "application/document/GridText.h"
#include "application/document/Host.h"
#include "application/features/editor/ExternalEditor.h"
#include "application/system/Host.h"
#include "application/system/Settings.h"
#include "application/system/URLType.h"
#include "application/terminal/CommandTable.h"
#include "application/terminal/Curses.h"
#include "application/terminal/EditKeyMaps.h"
#include "application/terminal/KeyMap.h"
#include "application/terminal/Messages.h"
#include "application/terminal/ScreenLinks.h"
#include "application/terminal/Settings.h"
#include "application/view/FieldEdit.h"
#include "base/HTString.h"
#include "base/Printf.h"
#include "base/Translate.h"
#include "library/Settings.h"
#include "library/access/HTAccess.h"
#include "library/address/HTParse.h"
#include "library/host/Host.h"
#include "library/protocols/file/HTFile.h"
#include "library/protocols/file/Settings.h"

#include <memory>
#include <sys/stat.h>

namespace {

// The commands start from the current link's field, which is null when the link is not a form
// field. Submit and reset look for a real button of the same form on the screen and, failing that,
// work on a temporary copy of the field made to act as one. The editing commands change the
// field's text through the HText functions and set refresh so the page is drawn again. Nothing is
// fetched here: a submission is handed over by ZBTakeFormSubmission, and an edited file is read
// again through the request flags and the cleared shown address.
FormField *currentField(ZBPage &page) { return const_cast<FormField *>(ZBCurrentField(page)); }

void info(const char *message) { ZBShowInfo(_(message)); }

bool inTextArea(const FormField *field) { return field && field->type == F_TEXTAREA_TYPE; }

} // namespace

// Returns the field itself if it is already of the wanted kind, otherwise the first match with the
// same form number among the links now on screen. A button scrolled out of view is not found, and
// the callers then build one with MakeFormAction. A null field brings the alert, so callers need
// not report it again.
FormField *ZBFindFormButton(ZBPage &page, FormField *field, bool want_submit)
{
    if (!field) {
        ZBShowAlert(_("The current link is not in a FORM"));
        return nullptr;
    }
    auto wanted = [&](const FormField *f) { return want_submit ? ZBIsSubmitField(f) : f->type == F_RESET_TYPE; };
    if (wanted(field))
        return field;
    for (int i = 0; i < page.screen_link_count; ++i) {
        FormField *other = page.screen_links[i].type == WWW_FORM_LINK_TYPE ? page.screen_links[i].form_field : nullptr;
        if (other && other->number == field->number && wanted(other))
            return other;
    }
    return nullptr;
}

// Makes a stand-alone button out of any field of a form. The copy keeps the form number, which
// ties it to the right form, and belongs to the caller; the page's own field is not touched. A
// text field of form 2, for instance, yields a submit button of form 2.
std::unique_ptr<FormField> MakeFormAction(const FormField *field, bool submit)
{
    if (!field)
        return nullptr;
    auto made = std::make_unique<FormField>(*field);
    // An action the field already carries wins over the form's. If no form record is found the
    // action stays empty.
    if (submit && made->submit_action.empty()) {
        if (const FormRecord *form = HText_formByNumber(field->number)) {
            made->submit_action = form->action;
            made->submit_method = form->method;
            made->submit_enctype = form->enctype;
            made->submit_title = form->title;
            made->accept_cp = form->accept_cp;
        }
    }
    made->type = submit ? F_SUBMIT_TYPE : F_RESET_TYPE;
    return made;
}

void ZBFieldHelpLines(bool locked)
{
    // Without curses there is no screen to position on.
    if (!ZBCursesActive())
        return;
    ZBMove(ZBlines() - 2, 0);
    ZBClearToEOL();
    if (locked) {
        ZBMove(ZBlines() - 1, 0);
        ZBClearToEOL();
        return;
    }
    ZBaddstr(_("            Enter text into the field by typing on the keyboard              "));
    ZBMove(ZBlines() - 1, 0);
    ZBClearToEOL();
    // Key code 21 is Ctrl-U; the mask keeps the low seven bits of its action for the comparison.
    // If Ctrl-U neither erases the field nor deletes back, the text names whichever key is bound
    // to erase or, failing that, to the other action. With neither bound, the bottom line stays
    // blank.
    int action = ZBEditKeyAction(ZBKey(21)) & 0x7f;
    if (action == ZBE_ERASE) {
        ZBaddstr(_("    Ctrl-U to delete all text in field, [Backspace] to delete a character    "));
    } else if (action == ZBE_DELBL) {
        ZBaddstr(_("      Ctrl-U to delete text in field, [Backspace] to delete a character    "));
    } else if (std::optional<std::string> erase = ZBQuoteKeyName(ZBEditKeyForAction(ZBE_ERASE))) {
        ZBaddstr(HTSprintf(_("    %s to delete all text in field, [Backspace] to delete a character    "), *erase));
    } else if (std::optional<std::string> delbl = ZBQuoteKeyName(ZBEditKeyForAction(ZBE_DELBL))) {
        ZBaddstr(HTSprintf(_("      %s to delete text in field, [Backspace] to delete a character    "), *delbl));
    }
    ZBRefresh();
}

ZBCommand ZBSubmitCommand(ZBLoopState &state)
{
    ZBPage &page = state.page;
    FormField *field = currentField(page);
    // Declared at this level because `button` may point into it until the command ends.
    std::unique_ptr<FormField> made;
    FormField *button = ZBFindFormButton(page, field, true);
    if (!button) {
        made = MakeFormAction(field, true);
        button = made.get();
    }
    // Reached with null only when there is no current field, and the alert has then been shown.
    if (!button)
        return ZBNoFurtherCommand;
    // The button may be the page's own field, so its action is kept and put back at the end: the
    // edit holds for this one submission.
    HeapString saved = button->submit_action;
    std::string action = ZBPromptString(_("Edit the form's submit-URL: "), saved.view());
    bool zorbelcgi =
        !action.empty() && (action[0] == 'Z' || action[0] == 'z') && startsWithNoCase(action, "zorbelcgi:");
    if (action.empty() || (!zorbelcgi && !action.starts_with("http"))) {
        ZBUserMessageOnce(state, "Sorry, the ACTION for this form is not an http URL.");
    } else {
        ZBShowInfo(_("Submitting form..."));
        HTSACopy(button->submit_action, action);
        HTFormRequest request;
        // The edited action meets the same check as any submission.
        if (HText_SubmitForm(button, request, std::string_view(button->name), std::string_view(button->value)) &&
            ZBTakeFormSubmission(state, request))
            page.requested_doc.isHEAD = false;
        // Set even when the submission is not taken, since the prompt and messages have written
        // over the screen.
        state.refresh = true;
    }
    button->submit_action = saved;
    return ZBNoFurtherCommand;
}

ZBCommand ZBResetCommand(ZBLoopState &state)
{
    FormField *field = currentField(state.page);
    std::unique_ptr<FormField> made;
    FormField *button = ZBFindFormButton(state.page, field, false);
    // A null field has already been reported by the search above, so only a field without a reset
    // button on screen gets a made one.
    if (!button && field) {
        made = MakeFormAction(field, false);
        button = made.get();
    }
    if (!button)
        return ZBNoFurtherCommand;
    ZBShowInfo(_("Resetting form..."));
    HText_resetForm(button);
    state.refresh = true;
    return ZBNoFurtherCommand;
}

ZBCommand ZBExternalEditField(ZBLoopState &state)
{
    ZBPage &page = state.page;
    if (setting::editor.empty()) {
        ZBUserMessageOnce(state, "No editor is defined!");
        return ZBNoFurtherCommand;
    }
    FormField *field = currentField(page);
    if (!ZBIsTextField(field)) {
        info("Not in a TEXTAREA; cannot use external editor.");
        return ZBNoFurtherCommand;
    }
    // The terminal is handed to the editor and taken back afterwards; both edit calls must stay
    // between the two curses calls.
    ZBStopCurses();
    if (inTextArea(field))
        HText_EditTextArea(field, page.screen_links[page.shown_doc.link].anchor_line);
    else
        HText_EditTextField(field);
    ZBStartCurses();
    state.refresh = true;
    return ZBNoFurtherCommand;
}

// Picks a command for the loop to run next instead of editing: the text-area editor inside a text
// area, a refusal in a one-line text field, and otherwise the document editor unless that is
// restricted.
ZBCommand ZBDwimEditCommand(ZBLoopState &state)
{
    const FormField *field = ZBCurrentField(state.page);
    if (inTextArea(field))
        return ZBK_EDITTEXTAREA;
    if (field && field->type == F_TEXT_TYPE) {
        ZBUserMessageOnce(state, "This field cannot be (e)dited with an external editor.");
        return ZBNoFurtherCommand;
    }
    if (restriction::editor) {
        ZBUserMessageOnce(state, "External editing is currently disabled.");
        return ZBNoFurtherCommand;
    }
    return ZBK_EDIT;
}

ZBCommand ZBGrowTextAreaCommand(ZBLoopState &state)
{
    FormField *field = currentField(state.page);
    if (!inTextArea(field)) {
        info("Not in a TEXTAREA; cannot use command.");
        return ZBNoFurtherCommand;
    }
    HText_ExpandTextarea(field, 5);
    state.refresh = true;
    return ZBNoFurtherCommand;
}

ZBCommand ZBInsertFileCommand(ZBLoopState &state)
{
    FormField *field = currentField(state.page);
    if (!inTextArea(field)) {
        info("Not in a TEXTAREA; cannot use command.");
        return ZBNoFurtherCommand;
    }
    const char *refusal = nullptr;
    std::string message;
    // The goto restriction is tested first, so its message wins when several refusals apply.
    if (restriction::goto_file) {
        message = HTSprintf(_("You are not allowed to goto \"%s\" URLs"), "file:");
    } else if (restriction::file_url || setting::dir_access <= 1) {
        refusal = "Access to local files denied.";
    }
    if (refusal || !message.empty()) {
        // The refusal holds each time, but the message is shown only if this key press has not
        // been answered already.
        if (ZBKeyNotYetAnswered(state)) {
            ZBShowUserMsg(refusal ? _(refusal) : message);
            info("File insert cancelled!!!");
        }
        return ZBNoFurtherCommand;
    }
    HText_InsertFile(field);
    state.refresh = true;
    return ZBNoFurtherCommand;
}

ZBCommand ZBEditCommand(ZBLoopState &state)
{
    ZBPage &page = state.page;
    if (setting::editor.empty()) {
        ZBUserMessageOnce(state, "No editor is defined!");
        return ZBNoFurtherCommand;
    }
    // Outside the directory editor the document itself is edited; inside it, the file under the
    // current link.
    if (!ZBInDiredMode() || restriction::dired_support) {
        if (edit_current_file(page, page.requested_doc.address.view(), page.shown_doc.link, ZBGetTopLine())) {
            HTuncache(state.request);
            state.request.force_reload = true;
            // With the shown address cleared, the document no longer counts as already on screen,
            // and force_reload keeps the cached text from being used.
            page.shown_doc.address.reset();
        }
        return ZBNoFurtherCommand;
    }
    int n = page.shown_doc.link;
    if (page.screen_link_count == 0 || n < 0 || n >= page.screen_link_count)
        return ZBNoFurtherCommand;
    std::string address(page.screen_links[n].address.view());
    if (ZBURLTypeOf(address) != FILE_URL_TYPE)
        return ZBNoFurtherCommand;
    std::string path = HTnameOfFile_WWW(address, false, true);
    // From here on the name hides the helper info().
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) {
        ZBShowAlert(_("System error - failure to get status."));
        return ZBNoFurtherCommand;
    }
    // Directories, devices and other entries that are not regular files are passed over silently.
    if (!S_ISREG(info.st_mode))
        return ZBNoFurtherCommand;
    edit_current_file(page, HTUnEscapeSome(address, "/"), n, -1);
    // A setting of 1 is enough here, as the edit may have changed what the listing says about the
    // file.
    if (setting::auto_uncache_dirlists > 0)
        HTuncache(state.request);
    // The listing's address must be copied before it is reset on the next line. The listing is
    // requested again whether or not the editor changed the file.
    page.requested_doc.address = page.shown_doc.address;
    page.shown_doc.address.reset();
    return ZBNoFurtherCommand;
}
