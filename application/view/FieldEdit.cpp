// Form fields on the screen: the action for each field type, the in-place editor of text fields and the help line.
#include "application/view/FieldEdit.h"
#include "application/view/LinkHighlight.h"

#include "application/Settings.h"
#include "application/document/Settings.h"
#include "application/system/ExternalPrograms.h"
#include "application/system/Host.h"
#include "application/system/Settings.h"
#include "application/terminal/CommandTable.h"
#include "application/terminal/Curses.h"
#include "application/terminal/EditKeyMaps.h"
#include "application/terminal/KeyCodes.h"
#include "application/terminal/KeyInput.h"
#include "application/terminal/KeyMap.h"
#include "application/terminal/LineEditor.h"
#include "application/terminal/Messages.h"
#include "application/terminal/Popup.h"
#include "application/terminal/ScreenLinks.h"
#include "application/terminal/Settings.h"
#include "base/HTString.h"
#include "base/Translate.h"
#include "base/ZBStrings.h"
#include "library/Settings.h"
#include "library/host/Host.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int MOUSE_SUBMIT_COMMAND = ZBKeyCommand | ZBK_MOUSE_SUBMIT;
constexpr int TAB_KEY = 9;
constexpr const char *enter_text = N_("Enter text.  Use arrows or tab to move off of field.");
constexpr const char *locked_text = N_("Use arrows or tab to move off of field.");

/// The cursor in the last edited field, -1 for none.
int remembered_cursor = -1;

/// The texts that screen links show for edited fields: a link keeps a pointer to its text.
std::string shown_texts[MAXLINKS];

void showValue(int link, const FormField *field)
{
    shown_texts[link] = ZBFieldShownText(field);
    ZBSetLinkText(link, shown_texts[link].c_str());
}

bool locked(const FormField *field) { return field->disabled || field->readonly; }
bool advanced() { return setting::default_user_mode >= 2; }
bool mailRestricted(const FormField *field) { return field->submit_method == URL_MAIL_METHOD && restriction::mail; }

void clearReload()
{
    ZBforce_reload = false;
    setting::reload = false;
}

int submit(FormField *field, HTFormRequest &request, bool &refresh)
{
    if (!HText_SubmitForm(field, request, std::string_view(field->name), std::string_view(field->value)))
        return key::DO_NOTHING;
    if (field->submit_method == URL_MAIL_METHOD)
        refresh = true;
    return ZB_FORM_SUBMITTED;
}

void markNoCache(const FormField *field)
{
    if (field->no_cache && field->submit_method != URL_MAIL_METHOD) {
        ZBforce_reload = true;
        setting::reload = true;
    }
}

int toggleCheckbox(int link, FormField *field)
{
    if (!locked(field)) {
        field->num_value = !field->num_value;
        ZBSetLinkText(link, field->num_value ? "[X]" : "[ ]");
    }
    return key::DO_NOTHING;
}

int checkRadio(int link, FormField *field)
{
    if (locked(field))
        return key::DO_NOTHING;
    if (field->num_value) {
        if (setting::default_user_mode == 0)
            ZBShowUserMsg(_("One radio button must be checked at all times!"));
        return key::DO_NOTHING;
    }
    for (int i = 0; i < screen_link_count; ++i) {
        FormField *other = screen_links[i].form_field;
        if (i != link && other && other->type == F_RADIO_TYPE && other->number == field->number &&
            other->name == field->name && other->num_value) {
            // The button that loses its mark is drawn again at once: only the current link is redrawn later.
            ZBSetLinkText(i, "( )");
            ZBhighlight(false, i, "");
        }
    }
    HText_checkRadio(field);
    ZBSetLinkText(link, "(*)");
    return key::DO_NOTHING;
}

int chooseOption(int link, FormField *field)
{
    if (field->select_list.empty()) {
        ZBShowAlert(_("Bad HTML!!  Unable to create popup window!"));
        return key::DO_NOTHING;
    }
    std::vector<std::string> choices;
    for (const FormOption &option : field->select_list)
        choices.emplace_back(option.name.view());
    const ScreenLink &at = screen_links[link];
    int chosen = ZBChoosePopupOption({.current = field->num_value,
                                      .row = at.row,
                                      .column = at.column,
                                      .choices = choices,
                                      .width = field->size,
                                      .count = static_cast<int>(choices.size()),
                                      .readOnly = locked(field)});
    if (!locked(field) && chosen >= 0 && chosen < static_cast<int>(choices.size())) {
        const FormOption &option = field->select_list[chosen];
        field->num_value = chosen;
        HTSACopy(field->value, option.name);
        HTSACopy(field->cp_submit_value, option.cp_submit_value);
        field->value_cs = option.value_cs;
    }
    return setting::enable_scrollback ? 12 : 23;
}

int submittingField(int link, FormField *field, HTFormRequest &request, bool &refresh, bool resume, bool submit_now)
{
    int key = 0;
    bool want_submit = false;
    if (!submit_now) {
        key = ZBEditFormField(link, resume, false);
        want_submit = key == MOUSE_SUBMIT_COMMAND || ((key == '\n' || key == '\r') && !locked(field));
        if ((key == '\n' || key == '\r') && locked(field))
            key = TAB_KEY;
    } else if (locked(field)) {
        key = TAB_KEY;
    } else {
        want_submit = true;
    }
    showValue(link, field);
    if (!want_submit)
        return key;
    if (field->submit_action.empty()) {
        ZBShowUserMsg(_("** Bad HTML!!  No form action defined. **"));
        return key::DO_NOTHING;
    }
    if (mailRestricted(field)) {
        ZBShowAlert(_("Mail disallowed!  Cannot submit."));
        return key::DO_NOTHING;
    }
    // Local and internal actions go through the main loop's own checks.
    if (!submit_now && ((startsWithNoCase(field->submit_action, "file:") && restriction::file_url) ||
                        startsWithNoCase(field->submit_action, "zorbel")))
        return MOUSE_SUBMIT_COMMAND;
    markNoCache(field);
    return submit(field, request, refresh);
}

/// The edit area of a field on its row.
int fieldWidth(const ScreenLink &link, const FormField *field)
{
    int right = ZBcols - (setting::scrollbar ? 1 : 0);
    return std::max(1, std::min(link.column + field->size, right) - link.column);
}

} // namespace

ZBPastePieces ZBSplitPaste(std::string_view text)
{
    ZBPastePieces pieces;
    size_t stop = 0;
    for (; stop < text.size() && (byteOf(text[stop]) >= 32 || text[stop] == '\t'); ++stop)
        pieces.line += text[stop] == '\t' ? ' ' : text[stop];
    std::string_view rest = text.substr(stop);
    while (!rest.empty() && rest.front() == '\r')
        rest.remove_prefix(1);
    if (rest.size() > 1 && rest.front() == '\n')
        pieces.rest = std::string(rest.substr(1));
    return pieces;
}

std::string ZBFieldShownText(const FormField *field)
{
    switch (field->type) {
    case F_PASSWORD_TYPE: return std::string(std::min<size_t>(field->value.view().size(), 1023), '*');
    case F_CHECKBOX_TYPE: return field->num_value ? "[X]" : "[ ]";
    case F_RADIO_TYPE: return field->num_value ? "(*)" : "( )";
    default: return std::string(field->value.view());
    }
}

int options_list(int link, HTFormRequest &request, bool &refresh, bool resume, bool submit_now, bool display_only)
{
    if (link < 0 || link >= screen_link_count || !screen_links[link].form_field)
        return key::DO_NOTHING;
    FormField *field = screen_links[link].form_field;
    const ScreenLink &at = screen_links[link];
    ZBMove(at.row - (setting::no_title ? 1 : 0), at.column);
    int result = key::DO_NOTHING;
    switch (field->type) {
    case F_CHECKBOX_TYPE: result = toggleCheckbox(link, field); break;
    case F_RADIO_TYPE: result = checkRadio(link, field); break;
    case F_SUBMIT_TYPE:
    case F_IMAGE_SUBMIT_TYPE:
        if (!locked(field)) {
            markNoCache(field);
            result = submit(field, request, refresh);
        }
        break;
    case F_RESET_TYPE:
        if (!locked(field)) {
            HText_resetForm(field);
            refresh = true;
        }
        break;
    case F_OPTION_LIST_TYPE: result = chooseOption(link, field); break;
    case F_TEXT_SUBMIT_TYPE:
        if (display_only) {
            ZBEditFormField(link, resume, true);
            break;
        }
        result = submittingField(link, field, request, refresh, resume, submit_now);
        break;
    case F_TEXT_TYPE:
    case F_PASSWORD_TYPE:
    case F_TEXTAREA_TYPE:
    case F_FILE_TYPE:
        if (field->submits_on_return && !display_only) {
            result = submittingField(link, field, request, refresh, resume, submit_now);
            break;
        }
        result = ZBEditFormField(link, resume, display_only);
        if (!display_only)
            showValue(link, field);
        break;
    default: break;
    }
    if (result != ZB_FORM_SUBMITTED)
        clearReload();
    return result;
}

int ZBOptionsList(int link, HTFormRequest &request, bool &refresh, bool resume, bool submit_now)
{
    return options_list(link, request, refresh, resume, submit_now, false);
}

int ZBEditFormField(int link, bool resume, bool display_only)
{
    FormField *field = screen_links[link].form_field;
    const ScreenLink &at = screen_links[link];
    std::string value(field->value.view());
    size_t head = 0;
    if (field->maxlength > 0 && value.size() > static_cast<size_t>(field->maxlength)) {
        head = value.size() - field->maxlength;
        if (!locked(field) && !mailRestricted(field)) {
            ZBShowUserMsg(_("Form field value exceeds buffer length!  Trim the tail."));
            ZBFormFieldHelp(field, display_only ? 0 : 1);
        }
    }
    ZBEditLine edit;
    ZBSetupEdit(edit, std::string_view(value).substr(head), field->maxlength, fieldWidth(at, field),
                field->type == F_PASSWORD_TYPE);
    edit.row = at.row - (setting::no_title ? 1 : 0);
    edit.column = at.column;
    edit.pad = '_';
    if (resume && remembered_cursor >= 0 && remembered_cursor <= edit.length())
        edit.cursor = remembered_cursor;
    ZBRefreshEdit(edit);
    if (display_only) {
        ZBFinishEdit(edit);
        return 0;
    }
    const std::string start = edit.buffer;
    // The keys typed into a password field stay out of the trace.
    struct Editing {
        Editing(int link, bool hidden)
        {
            ZBEditingLink = link;
            ZBHideKeysFromTrace(hidden);
        }
        ~Editing()
        {
            ZBEditingLink = -1;
            ZBHideKeysFromTrace(false);
        }
    } editing(link, field->type == F_PASSWORD_TYPE);
    int ended = 0;
    while (ended == 0) {
        int ch = ZBReadFormKey();
        if ((ch & ZBKeyCommand) && !(ch & ZBKeyCommandAction)) {
            ended = ch;
            break;
        }
        int action = ZBEditKeyAction(ch);
        int base = action & 0x7f;
        switch (base) {
        case ZBE_ENTER:
        case ZBE_PASS: ended = ch; break;
        case ZBE_TAB: ended = TAB_KEY; break;
        case ZBE_STOP:
            setting::textfields_need_activation = true;
            ended = ch;
            break;
        case ZBE_ABORT: ZBFinishEdit(edit); return key::DO_NOTHING;
        case ZBE_ZKCMD:
            ZBForceStatus = true;
            ZBShowStatus(_("Enter Zorbel keystroke command: "));
            ended = ZBReadMainKey();
            break;
        case ZBE_PASTE: {
            if (locked(field))
                break;
            std::optional<std::string> clip = ZBPasteFromClipboard();
            if (!clip || clip->empty()) {
                ZBShowInfo(_("Clipboard empty or Not text data."));
                break;
            }
            // The whole clipboard is read before any of it goes back: the first line goes in, the rest goes back
            // for the next field.
            *clip += ZBPasteRemainder();
            ZBEndPaste();
            ZBPastePieces pieces = ZBSplitPaste(*clip);
            ZBEditInsert(edit, pieces.line, true);
            bool next_line = pieces.rest.has_value();
            if (next_line)
                ZBPasteToClipboard(*pieces.rest);
            ZBForceStatus = true;
            ZBShowStatus(_(enter_text));
            ZBRefreshEdit(edit);
            if (next_line)
                ended = '\n';
            break;
        }
        case ZBE_BACK:
            if (edit.cursor == 0) {
                if (!setting::leftarrow_in_textfield_prompt && edit.buffer == start) {
                    ended = ch;
                    break;
                }
                if (ZBConfirmWithDefault(_("Do you want to go back to the previous document?"), 0)) {
                    ended = ch;
                    break;
                }
                ZBForceStatus = true;
                ZBShowStatus(locked(field) ? _(locked_text) : _(enter_text));
                ZBRefreshEdit(edit);
                break;
            }
            [[fallthrough]];
        default: {
            bool movement = (base >= ZBE_BOL && base <= ZBE_BACKW) || base == ZBE_SETMARK || base == ZBE_XPMARK;
            if (locked(field) && !movement)
                break;
            if (base == ZBE_NOP && ZBCommandOfKey(ch) == ZBK_REFRESH) {
                ended = ch;
                break;
            }
            int refused = ZBDoEditAction(edit, ch, base == ZBE_NOP ? ZBE_CHAR : base, true);
            if (refused != 0) {
                ended = refused < 0 ? -refused : refused;
                break;
            }
            ZBForceStatus = true;
            ZBShowStatus(_(enter_text));
            ZBRefreshEdit(edit);
            remembered_cursor = edit.cursor;
        }
        }
    }
    remembered_cursor = edit.cursor;
    if (edit.buffer != start && !locked(field)) {
        std::string result = head ? value.substr(0, head) + edit.buffer : edit.buffer;
        if (head)
            ZBShowUserMsg(_("Modified tail combined with head of form field value."));
        if (setting::trim_input_fields)
            while (!result.empty() && isAsciiSpace(result.back()))
                result.pop_back();
        HTSACopy(field->value, result);
        if (!result.empty())
            field->value_cs = setting::character_set;
    }
    ZBFinishEdit(edit);
    return ended;
}

ZBFieldHelp ZBFieldHelpFor(const FormField *field, int mode)
{
    bool active = mode != 0;
    bool adv = advanced();
    ZBFieldHelp help;
    // The only text field of a form submits it, and its help says so.
    int type = field->submits_on_return && field->type == F_TEXT_TYPE ? F_TEXT_SUBMIT_TYPE : field->type;
    auto set = [&help](const char *message, bool with_name = false) {
        help.message = message;
        help.with_name = with_name;
    };
    if (locked(field)) {
        switch (type) {
        case F_TEXT_TYPE:
        case F_TEXTAREA_TYPE:
            set(N_("UNMODIFIABLE form text field.  Use UP or DOWN arrows or tab to move off."));
            break;
        case F_PASSWORD_TYPE: set(N_("UNMODIFIABLE form password.  Use UP or DOWN arrows or tab to move off.")); break;
        case F_CHECKBOX_TYPE: set(N_("UNMODIFIABLE form checkbox.  Use UP or DOWN arrows or tab to move off.")); break;
        case F_RADIO_TYPE: set(N_("UNMODIFIABLE form radio button.  Use UP or DOWN arrows or tab to move off.")); break;
        case F_SUBMIT_TYPE:
        case F_IMAGE_SUBMIT_TYPE:
            set(N_("DISABLED form submit button.  Use UP or DOWN arrows or tab to move off."));
            break;
        case F_RESET_TYPE: set(N_("DISABLED form reset button.  Use UP or DOWN arrows or tab to move off.")); break;
        case F_OPTION_LIST_TYPE:
            set(N_("UNMODIFIABLE option list.  Use return or arrow keys to review or leave."));
            break;
        case F_FILE_TYPE: set(N_("UNMODIFIABLE file entry field.  Use UP or DOWN arrows or tab to move off.")); break;
        case F_TEXT_SUBMIT_TYPE: set(N_("UNMODIFIABLE form field.  Use UP or DOWN arrows or tab to move off.")); break;
        case F_BUTTON_TYPE: set(N_("DISABLED Script button.  Use UP or DOWN arrows or tab to move off.")); break;
        default: break;
        }
        return help;
    }
    switch (type) {
    case F_TEXT_TYPE:
        if (active)
            set(N_("(Textfield \"%s\") Enter text.  Use UP or DOWN arrows or tab to move off."), true);
        else if (adv)
            set(N_("(Textfield \"%s\") Inactive.  Press <return> to activate."), true);
        else
            set(N_("(Text entry field) Inactive.  Press <return> to activate."));
        break;
    case F_PASSWORD_TYPE:
        set(active ? N_("(Password entry field) Enter text.  Use UP or DOWN arrows or tab to move off.")
                   : N_("(Password entry field) Inactive.  Press <return> to activate."));
        break;
    case F_CHECKBOX_TYPE:
        if (adv)
            set(N_("(Checkbox \"%s\")   Use right-arrow or <return> to toggle."), true);
        else
            set(N_("(Checkbox Field)   Use right-arrow or <return> to toggle."));
        break;
    case F_RADIO_TYPE:
        if (adv)
            set(N_("(Radio Button \"%s\")   Use right-arrow or <return> to toggle."), true);
        else
            set(N_("(Radio Button)   Use right-arrow or <return> to toggle."));
        break;
    case F_SUBMIT_TYPE:
    case F_IMAGE_SUBMIT_TYPE:
        if (mailRestricted(field)) {
            set(N_("(mailto form submit button) Mail is disallowed so you cannot submit."));
        } else if (adv) {
            set(field->submit_method == URL_MAIL_METHOD ? N_("Submit mailto form to ")
                : field->no_cache                       ? N_("Submit to ")
                                                        : N_("Submit ('x' for no cache) to "));
            help.with_action = true;
        } else {
            set(field->submit_method == URL_MAIL_METHOD
                    ? N_("(mailto form submit button) Use right-arrow or <return> to submit.")
                : field->no_cache
                    ? N_("(Form submit button) Use right-arrow or <return> to submit.")
                    : N_("(Form submit button) Use right-arrow or <return> to submit ('x' for no cache)."));
        }
        break;
    case F_RESET_TYPE: set(N_("(Form reset button)   Use right-arrow or <return> to reset form to defaults.")); break;
    case F_OPTION_LIST_TYPE:
        if (adv)
            set(N_("(Option list \"%s\") Hit return to select option."), true);
        else
            set(N_("(Option list) Hit return and use arrow keys and return to select option."));
        break;
    case F_TEXTAREA_TYPE: {
        std::optional<std::string> key;
        if (!restriction::editor && !setting::editor.empty()) {
            key = ZBPreferredKeyName(ZBK_EDITTEXTAREA, mode);
            if (!key)
                key = ZBPreferredKeyName(ZBK_DWIMEDIT, mode);
        }
        if (key) {
            help.extra = *key;
            if (adv)
                set(active ? N_("(Textarea \"%s\") Enter text. Use UP/DOWN arrows or TAB to move off (%s for editor).")
                           : N_("(Textarea \"%s\") Inactive.  Press <return> to activate (%s for editor)."),
                    true);
            else
                set(active ? N_("(Textarea) Enter text. Use UP/DOWN arrows or TAB to move off (%s for editor).")
                           : N_("(Textarea) Inactive.  Press <return> to activate (%s for editor)."));
        } else if (adv) {
            set(active ? N_("(Textarea \"%s\") Enter text. Use UP/DOWN arrows or TAB to move off.")
                       : N_("(Textarea \"%s\") Inactive.  Press <return> to activate."),
                true);
        } else {
            set(active ? N_("(Textarea) Enter text. Use UP/DOWN arrows or TAB to move off.")
                       : N_("(Textarea) Inactive.  Press <return> to activate."));
        }
        break;
    }
    case F_FILE_TYPE: set(N_("(File entry field) Enter filename.  Use UP or DOWN arrows or tab to move off.")); break;
    case F_TEXT_SUBMIT_TYPE:
        if (field->submit_method == URL_MAIL_METHOD) {
            if (restriction::mail)
                set(N_("(mailto form field) Mail is disallowed so you cannot submit."));
            else
                set(active ? N_("(mailto form field) Enter text.  Use <return> to submit, arrows to move off.")
                           : N_("(mailto form field) Inactive.  Press <return> to change."));
        } else if (field->no_cache) {
            set(active ? N_("(Form field) Enter text.  Use <return> to submit, arrows or tab to move off.")
                       : N_("(Form field) Inactive. Press <return> to edit, press <return> twice to submit."));
        } else if (std::optional<std::string> key = ZBPreferredKeyName(ZBK_NOCACHE, mode)) {
            help.extra = *key;
            set(active ? N_("(Form field) Enter text.  Use <return> to submit (%s for no cache).")
                       : N_("(Form field) Inactive.  Use <return> to edit (%s to submit with no cache)."));
        } else {
            set(active ? N_("(Form field) Enter text.  Use <return> to submit.")
                       : N_("(Form field) Inactive.  Use <return> to edit."));
        }
        break;
    case F_BUTTON_TYPE:
        if (adv)
            set(N_("(Script button \"%s\")   Use UP or DOWN arrows or tab to move off."), true);
        else
            set(N_("(Script button)   Use UP or DOWN arrows or tab to move off."));
        break;
    default: break;
    }
    return help;
}

void ZBFormFieldHelp(const FormField *field, int mode)
{
    if (!field)
        return;
    ZBFieldHelp help = ZBFieldHelpFor(field, mode);
    if (!help.message)
        return;
    std::string text = _(help.message);
    if (help.with_action)
        text += field->submit_action.view();
    else if (help.with_name && !help.extra.empty())
        text = HTSprintf(text.c_str(), field->name.view(), help.extra);
    else if (help.with_name)
        text = HTSprintf(text.c_str(), field->name.view());
    else if (!help.extra.empty())
        text = HTSprintf(text.c_str(), help.extra);
    ZBShowStatus(text);
}
