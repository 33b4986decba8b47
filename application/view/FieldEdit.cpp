// Form fields on the screen: the action for each field type, the in-place editor of text fields and the help line.
#include "application/view/FieldEdit.h"
#include "application/FetchRequest.h"
#include "application/view/LinkHighlight.h"

#include "application/Settings.h"
#include "application/document/Settings.h"
#include "application/system/ExternalPrograms.h"
#include "application/system/Host.h"
#include "application/system/Settings.h"
#include "application/terminal/CommandTable.h"
#include "application/terminal/Curses.h"
#include "application/terminal/EditKeyMaps.h"
#include "application/terminal/Host.h"
#include "application/terminal/KeyCodes.h"
#include "application/terminal/KeyInput.h"
#include "application/terminal/KeyMap.h"
#include "application/terminal/LineEditor.h"
#include "application/terminal/Messages.h"
#include "application/terminal/Mouse.h"
#include "application/terminal/Popup.h"
#include "application/terminal/ScreenLinks.h"
#include "application/terminal/Settings.h"
#include "application/view/ScreenPage.h"
#include "base/HTString.h"
#include "base/Translate.h"
#include "base/ZBStrings.h"
#include "library/Settings.h"
#include "library/access/HTAccess.h"
#include "library/host/Host.h"

#include <algorithm>
#include <vector>

namespace {

constexpr ZBFieldResult mouse_submit = ZBFieldCommand{ZBK_MOUSE_SUBMIT};
constexpr ZBFieldResult do_nothing = ZBFieldKey{ZBKey(key::DO_NOTHING)};
constexpr int TAB_KEY = 9;
constexpr const char *enter_text = N_("Enter text.  Use arrows or tab to move off of field.");
constexpr const char *locked_text = N_("Use arrows or tab to move off of field.");

/// The texts that screen links show for edited fields: a link keeps a pointer to its text. Made on first use, as a
/// run without a form never needs them.
std::string &shownText(int link)
{
    static auto *texts = new std::string[MAXLINKS];
    return texts[link];
}

void showValue(ZBScreenPage &page, int link, const FormField *field)
{
    std::string &shown = shownText(link);
    shown = ZBFieldShownText(field);
    ZBSetLinkText(page, link, shown.c_str());
}

bool locked(const FormField *field) { return field->disabled || field->readonly; }
bool advanced() { return setting::default_user_mode >= 2; }
bool mailRestricted(const FormField *field) { return field->submit_method == URL_MAIL_METHOD && restriction::mail; }

void clearReload(FetchRequest &fetch)
{
    fetch.force_reload = false;
    fetch.reload = false;
}

ZBFieldResult submit(FormField *field, HTFormRequest &request, bool &refresh)
{
    if (!HText_SubmitForm(field, request, std::string_view(field->name), std::string_view(field->value)))
        return do_nothing;
    if (field->submit_method == URL_MAIL_METHOD)
        refresh = true;
    return ZBFormSubmitted{};
}

void markNoCache(FetchRequest &fetch, const FormField *field)
{
    if (field->no_cache && field->submit_method != URL_MAIL_METHOD) {
        fetch.force_reload = true;
        fetch.reload = true;
    }
}

ZBFieldResult toggleCheckbox(ZBScreenPage &page, int link, FormField *field)
{
    if (!locked(field)) {
        field->num_value = !field->num_value;
        ZBSetLinkText(page, link, field->num_value ? "[X]" : "[ ]");
    }
    return do_nothing;
}

ZBFieldResult checkRadio(ZBScreenPage &page, int link, FormField *field)
{
    if (locked(field))
        return do_nothing;
    if (field->num_value) {
        if (setting::default_user_mode == 0)
            ZBShowUserMsg(_("One radio button must be checked at all times!"));
        return do_nothing;
    }
    for (int i = 0; i < page.screen_link_count; ++i) {
        FormField *other = page.screen_links[i].form_field;
        if (i != link && other && other->type == F_RADIO_TYPE && other->number == field->number &&
            other->name == field->name && other->num_value) {
            // The button that loses its mark is drawn again at once: only the current link is redrawn later.
            ZBSetLinkText(page, i, "( )");
            ZBhighlight(page, false, i, "");
        }
    }
    HText_checkRadio(field);
    ZBSetLinkText(page, link, "(*)");
    return do_nothing;
}

ZBFieldResult chooseOption(const ZBScreenPage &page, int link, FormField *field)
{
    if (field->select_list.empty()) {
        ZBShowAlert(_("Bad HTML!!  Unable to create popup window!"));
        return do_nothing;
    }
    std::vector<std::string> choices;
    for (const FormOption &option : field->select_list)
        choices.emplace_back(option.name.view());
    const ScreenLink &at = page.screen_links[link];
    int chosen = ZBChoosePopupOption({.current = field->num_value,
                                      .row = at.row,
                                      .column = at.column,
                                      .choices = choices,
                                      .width = field->size,
                                      .count = static_cast<int>(choices.size()),
                                      .readOnly = locked(field),
                                      // Where fields are numbered, each option's text begins with its number.
                                      .ownNumbers = true});
    if (!locked(field) && chosen >= 0 && chosen < static_cast<int>(choices.size())) {
        const FormOption &option = field->select_list[chosen];
        field->num_value = chosen;
        HTSACopy(field->value, option.name);
        HTSACopy(field->cp_submit_value, option.cp_submit_value);
        field->value_cs = option.value_cs;
    }
    // Control-L redraws; Control-W, which clears the screen first, where there is no scrollback to keep.
    return ZBFieldKey{ZBKey(setting::enable_scrollback ? ZBKeyControl('L') : ZBKeyControl('W'))};
}

ZBFieldResult submittingField(ZBScreenPage &page, int link, FormField *field, HTFormRequest &request,
                              FetchRequest &fetch, bool &refresh, bool resume, bool submit_now)
{
    ZBFieldResult ended = ZBFieldKey{};
    bool want_submit = false;
    if (!submit_now) {
        ended = ZBEditFormField(page, link, resume, false);
        bool enter = ended == ZBFieldResult{ZBFieldKey{ZBKey('\n')}} || ended == ZBFieldResult{ZBFieldKey{ZBKey('\r')}};
        want_submit = ended == mouse_submit || (enter && !locked(field));
        if (enter && locked(field))
            ended = ZBFieldKey{ZBKey(TAB_KEY)};
    } else if (locked(field)) {
        ended = ZBFieldKey{ZBKey(TAB_KEY)};
    } else {
        want_submit = true;
    }
    showValue(page, link, field);
    if (!want_submit)
        return ended;
    if (field->submit_action.empty()) {
        ZBShowUserMsg(_("** Bad HTML!!  No form action defined. **"));
        return do_nothing;
    }
    if (mailRestricted(field)) {
        ZBShowAlert(_("Mail disallowed!  Cannot submit."));
        return do_nothing;
    }
    // Local and internal actions go through the main loop's own checks.
    if (!submit_now && ((startsWithNoCase(field->submit_action, "file:") && restriction::file_url) ||
                        startsWithNoCase(field->submit_action, "zorbel")))
        return mouse_submit;
    markNoCache(fetch, field);
    return submit(field, request, refresh);
}

/// The edit area of a field on its row.
int fieldWidth(const ScreenLink &link, const FormField *field)
{
    int right = ZBUsableCols();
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

ZBFieldResult options_list(ZBScreenPage &page, int link, HTFormRequest &request, FetchRequest &fetch, bool &refresh,
                           bool resume, bool submit_now, bool display_only)
{
    if (link < 0 || link >= page.screen_link_count || !page.screen_links[link].form_field)
        return do_nothing;
    FormField *field = page.screen_links[link].form_field;
    const ScreenLink &at = page.screen_links[link];
    ZBMove(ZBLinkScreenRow(at), at.column);
    ZBFieldResult result = do_nothing;
    switch (field->type) {
    case F_CHECKBOX_TYPE: result = toggleCheckbox(page, link, field); break;
    case F_RADIO_TYPE: result = checkRadio(page, link, field); break;
    case F_SUBMIT_TYPE:
    case F_IMAGE_SUBMIT_TYPE:
        if (!locked(field)) {
            markNoCache(fetch, field);
            result = submit(field, request, refresh);
        }
        break;
    case F_RESET_TYPE:
        if (!locked(field)) {
            HText_resetForm(field);
            refresh = true;
        }
        break;
    case F_OPTION_LIST_TYPE: result = chooseOption(page, link, field); break;
    case F_TEXT_SUBMIT_TYPE:
        if (display_only) {
            ZBEditFormField(page, link, resume, true);
            break;
        }
        result = submittingField(page, link, field, request, fetch, refresh, resume, submit_now);
        break;
    case F_TEXT_TYPE:
    case F_PASSWORD_TYPE:
    case F_TEXTAREA_TYPE:
    case F_FILE_TYPE:
        if (field->submits_on_return && !display_only) {
            result = submittingField(page, link, field, request, fetch, refresh, resume, submit_now);
            break;
        }
        result = ZBEditFormField(page, link, resume, display_only);
        if (!display_only)
            showValue(page, link, field);
        break;
    default: break;
    }
    if (!std::holds_alternative<ZBFormSubmitted>(result))
        clearReload(fetch);
    return result;
}

ZBFieldResult ZBOptionsList(ZBScreenPage &page, int link, HTFormRequest &request, FetchRequest &fetch, bool &refresh,
                            bool resume, bool submit_now)
{
    return options_list(page, link, request, fetch, refresh, resume, submit_now, false);
}

namespace {

/// A field's value as the edit begins: only the tail that the maximum length allows is edited.
struct FieldValue {
    std::string whole;
    /// The bytes before the edited tail.
    size_t head = 0;
};

FieldValue valueToEdit(const FormField *field, bool display_only)
{
    FieldValue value{std::string(field->value.view())};
    if (field->maxlength > 0 && value.whole.size() > static_cast<size_t>(field->maxlength)) {
        value.head = value.whole.size() - field->maxlength;
        if (!locked(field) && !mailRestricted(field)) {
            ZBShowUserMsg(_("Form field value exceeds buffer length!  Trim the tail."));
            ZBFormFieldHelp(field, display_only ? 0 : 1);
        }
    }
    return value;
}

/// The edit record of the field on its row, drawn.
void setupFieldEdit(const ZBScreenPage &page, ZBEditLine &edit, int link, const FormField *field, std::string_view text,
                    bool resume)
{
    const ScreenLink &at = page.screen_links[link];
    ZBSetupEdit(edit, text, field->maxlength, fieldWidth(at, field), field->type == F_PASSWORD_TYPE);
    edit.row = ZBLinkScreenRow(at);
    edit.column = at.column;
    edit.pad = '_';
    if (resume && page.remembered_cursor >= 0 && page.remembered_cursor <= edit.length()) {
        edit.cursor = page.remembered_cursor;
        // At the start, the region up to the end is remembered but not shown.
        if (edit.cursor == 0)
            edit.mark = ~edit.length();
    }
    // The click that made the field current places the cursor too: it is read again from the start of the text.
    if (ZBRequeueMouse() && !resume)
        edit.cursor = 0;
    ZBRefreshEdit(edit);
}

void showEditStatus(const char *text) { ZBShowStatus(_(text), ZBStatusKind::Always); }

/// PASTE: the clipboard's first line goes into the field; what follows goes back for the next field, and the edit
/// then ends with Return (0 while it goes on).
int pasteIntoField(ZBEditLine &edit, const FormField *field)
{
    if (locked(field))
        return 0;
    std::optional<std::string> clip = ZBPasteFromClipboard();
    if (!clip || clip->empty()) {
        ZBShowInfo(_("Clipboard empty or Not text data."));
        return 0;
    }
    // The whole clipboard is read before any of it goes back.
    *clip += ZBPasteRemainder();
    ZBEndPaste();
    ZBPastePieces pieces = ZBSplitPaste(*clip);
    ZBEditInsert(edit, pieces.line, true);
    bool next_line = pieces.rest.has_value();
    if (next_line)
        ZBPasteToClipboard(*pieces.rest);
    showEditStatus(enter_text);
    ZBRefreshEdit(edit);
    return next_line ? '\n' : 0;
}

/// BACK at the start of the field leaves it (the main loop then goes back), after a question when the value was
/// changed or the setting asks for one; 0 while the edit goes on.
int backAtStart(ZBEditLine &edit, const FormField *field, const std::string &start, ZBKey ch)
{
    if (!setting::leftarrow_in_textfield_prompt && edit.buffer == start)
        return ch.value();
    if (ZBConfirmWithDefault(_("Do you want to go back to the previous document?"), ZBDefaultAnswer::No) ==
        ZBAnswer::Yes)
        return ch.value();
    showEditStatus(locked(field) ? locked_text : enter_text);
    ZBRefreshEdit(edit);
    return 0;
}

/// Any other action: movement everywhere, editing only on a field that is not locked; a refused action ends the
/// edit with its key (0 while it goes on).
int editAction(ZBScreenPage &page, ZBEditLine &edit, const FormField *field, ZBKey ch, int base)
{
    bool movement = (base >= ZBE_BOL && base <= ZBE_BACKW) || base == ZBE_SETMARK || base == ZBE_XPMARK;
    if (locked(field) && !movement)
        return 0;
    if (base == ZBE_NOP && ZBCommandOfKey(ch) == ZBK_REFRESH)
        return ch.value();
    int length = edit.length();
    int refused = ZBDoEditAction(edit, ch, base == ZBE_NOP ? ZBE_CHAR : base, true);
    if (refused != 0)
        return refused < 0 ? -refused : refused;
    // A full field that took nothing leaves the limit message on the status line.
    bool inserting = base == ZBE_NOP || base == ZBE_CHAR || base == ZBE_AIX || base == ZBE_C1CHAR || base == ZBE_YANK;
    if (!(inserting && edit.maxlen > 0 && edit.length() == length && length >= edit.maxlen))
        showEditStatus(enter_text);
    ZBRefreshEdit(edit);
    page.remembered_cursor = edit.cursor;
    return 0;
}

/// A click on the field's own row puts the cursor at the clicked column, a character at a time. A click anywhere
/// else that chose no link does nothing in the field.
void clickInField(ZBScreenPage &page, ZBEditLine &edit)
{
    std::optional<ZBMouseEvent> click = ZBReadMouseEvent();
    if (!click || click->y != edit.row)
        return;
    auto columnOf = [&edit](int offset) {
        return offset < static_cast<int>(edit.columnMap.size()) ? edit.columnMap[static_cast<size_t>(offset)]
                                                                : edit.column + offset;
    };
    auto moved = [&edit](int action) {
        int before = edit.cursor;
        ZBDoEditAction(edit, ZBKey(0), action, false);
        return edit.cursor != before;
    };
    while (edit.cursor < edit.length() && columnOf(edit.cursor) < click->x && moved(ZBE_FORW)) {
    }
    while (edit.cursor > 0 && columnOf(edit.cursor) > click->x && moved(ZBE_BACK)) {
    }
    ZBRefreshEdit(edit);
    page.remembered_cursor = edit.cursor;
}

/// Reads keys into the edit until one ends it (a key of 0 ends nothing); none when the edit was aborted and the
/// value must not be kept.
std::optional<ZBKey> readFieldKeys(ZBScreenPage &page, ZBEditLine &edit, const FormField *field,
                                   const std::string &start)
{
    ZBEditKeyModifiers keys;
    bool waitingForTrail = false;
    int ended = 0;
    while (ended == 0) {
        ZBTakeMouseLink();
        ZBKey ch = ZBReadFormKey();
        // A click that chose a link comes as a command key, and ends the edit like any command; so does a new
        // window size, which would otherwise be typed into the field, so that the page is drawn for it at once.
        if (ch.isCommand() || ch.is(key::DO_NOTHING))
            return ch;
        if (ch.is(key::MOUSE_KEY)) {
            clickInField(page, edit);
            continue;
        }
        ch = keys.modify(ch);
        int action = keys.action(ch);
        if (action & ZBE_COMMAND)
            return ZBKey::command(action & 0xff);
        // The second byte of a double-byte character, or nothing.
        if (waitingForTrail && action != ZBE_CHAR && action != ZBE_AIX)
            continue;
        waitingForTrail = false;
        int base = action & 0x7f;
        switch (base) {
        case ZBE_SETM1:
        case ZBE_SETM2: break;
        case ZBE_ENTER:
        case ZBE_PASS: ended = ch.value(); break;
        case ZBE_TAB: ended = TAB_KEY; break;
        case ZBE_STOP:
            ZBRequireTextFieldActivation();
            ended = ch.value();
            break;
        case ZBE_ABORT: return std::nullopt;
        case ZBE_ZKCMD:
            showEditStatus(N_("Enter Zorbel keystroke command: "));
            ended = ZBReadMainKey().value();
            break;
        case ZBE_PASTE: ended = pasteIntoField(edit, field); break;
        case ZBE_BACK:
            ended = edit.cursor == 0 ? backAtStart(edit, field, start, ch) : editAction(page, edit, field, ch, base);
            break;
        default:
            ended = editAction(page, edit, field, ch, base);
            waitingForTrail = ended == 0 && ZBTypedLeadByte(ch, action);
            break;
        }
    }
    return ZBKey(ended);
}

/// The edited text becomes the field's value: joined to the untouched head, trimmed when asked.
void storeEditedValue(FormField *field, const FieldValue &value, const std::string &edited)
{
    std::string result = value.head ? value.whole.substr(0, value.head) + edited : edited;
    if (value.head)
        ZBShowUserMsg(_("Modified tail combined with head of form field value."));
    if (setting::trim_input_fields)
        while (!result.empty() && isAsciiSpace(result.back()))
            result.pop_back();
    HTSACopy(field->value, result);
    if (!result.empty())
        field->value_cs = setting::character_set;
}

} // namespace

ZBFieldResult ZBEditFormField(ZBScreenPage &page, int link, bool resume, bool display_only)
{
    FormField *field = page.screen_links[link].form_field;
    FieldValue value = valueToEdit(field, display_only);
    ZBEditLine edit;
    setupFieldEdit(page, edit, link, field, std::string_view(value.whole).substr(value.head), resume);
    if (display_only) {
        ZBFinishEdit(edit);
        return ZBFieldKey{};
    }
    const std::string start = edit.buffer;
    // The keys typed into a password field stay out of the trace.
    struct Editing {
        Editing(ZBScreenPage &page, int link, bool hidden) : page(page)
        {
            page.EditingLink = link;
            ZBHideKeysFromTrace(hidden);
        }
        ~Editing()
        {
            page.EditingLink = -1;
            ZBHideKeysFromTrace(false);
        }
        ZBScreenPage &page;
    } editing(page, link, field->type == F_PASSWORD_TYPE);
    std::optional<ZBKey> ended = readFieldKeys(page, edit, field, start);
    if (!ended) {
        ZBFinishEdit(edit);
        return do_nothing;
    }
    page.remembered_cursor = edit.cursor;
    if (edit.buffer != start && !locked(field))
        storeEditedValue(field, value, edit.buffer);
    ZBFinishEdit(edit);
    // A key that stands for a main-loop command (a click that chose a link, an edit key bound to a command) ends the
    // edit as that command.
    if (ended->isCommand())
        return ZBFieldCommand{ZBCommandOfCode(ended->commandCode())};
    return ZBFieldKey{*ended};
}

namespace {

ZBFieldHelp plainHelp(const char *message, bool with_name = false)
{
    ZBFieldHelp help;
    help.message = message;
    help.with_name = with_name;
    return help;
}

/// A locked field: it cannot be changed, only left.
const char *lockedHelp(int type)
{
    switch (type) {
    case F_TEXT_TYPE:
    case F_TEXTAREA_TYPE: return N_("UNMODIFIABLE form text field.  Use UP or DOWN arrows or tab to move off.");
    case F_PASSWORD_TYPE: return N_("UNMODIFIABLE form password.  Use UP or DOWN arrows or tab to move off.");
    case F_CHECKBOX_TYPE: return N_("UNMODIFIABLE form checkbox.  Use UP or DOWN arrows or tab to move off.");
    case F_RADIO_TYPE: return N_("UNMODIFIABLE form radio button.  Use UP or DOWN arrows or tab to move off.");
    case F_SUBMIT_TYPE:
    case F_IMAGE_SUBMIT_TYPE: return N_("DISABLED form submit button.  Use UP or DOWN arrows or tab to move off.");
    case F_RESET_TYPE: return N_("DISABLED form reset button.  Use UP or DOWN arrows or tab to move off.");
    case F_OPTION_LIST_TYPE: return N_("UNMODIFIABLE option list.  Use return or arrow keys to review or leave.");
    case F_FILE_TYPE: return N_("UNMODIFIABLE file entry field.  Use UP or DOWN arrows or tab to move off.");
    case F_TEXT_SUBMIT_TYPE: return N_("UNMODIFIABLE form field.  Use UP or DOWN arrows or tab to move off.");
    case F_BUTTON_TYPE: return N_("DISABLED Script button.  Use UP or DOWN arrows or tab to move off.");
    default: return nullptr;
    }
}

ZBFieldHelp textHelp(bool active)
{
    if (active)
        return plainHelp(N_("(Textfield \"%s\") Enter text.  Use UP or DOWN arrows or tab to move off."), true);
    if (advanced())
        return plainHelp(N_("(Textfield \"%s\") Inactive.  Press <return> to activate."), true);
    return plainHelp(N_("(Text entry field) Inactive.  Press <return> to activate."));
}

ZBFieldHelp submitHelp(const FormField *field)
{
    bool mailto = field->submit_method == URL_MAIL_METHOD;
    if (mailRestricted(field))
        return plainHelp(N_("(mailto form submit button) Mail is disallowed so you cannot submit."));
    if (advanced()) {
        ZBFieldHelp help = plainHelp(mailto            ? N_("Submit mailto form to ")
                                     : field->no_cache ? N_("Submit to ")
                                                       : N_("Submit ('x' for no cache) to "));
        help.with_action = true;
        return help;
    }
    return plainHelp(mailto ? N_("(mailto form submit button) Use right-arrow or <return> to submit.")
                     : field->no_cache
                         ? N_("(Form submit button) Use right-arrow or <return> to submit.")
                         : N_("(Form submit button) Use right-arrow or <return> to submit ('x' for no cache)."));
}

/// A text area names the key of the external editor when one can be used.
ZBFieldHelp textAreaHelp(int mode, bool active)
{
    std::optional<std::string> key;
    if (!restriction::editor && !setting::editor.empty()) {
        key = ZBPreferredKeyName(ZBK_EDITTEXTAREA, mode);
        if (!key)
            key = ZBPreferredKeyName(ZBK_DWIMEDIT, mode);
    }
    bool adv = advanced();
    if (key) {
        const char *named =
            active ? N_("(Textarea \"%s\") Enter text. Use UP/DOWN arrows or TAB to move off (%s for editor).")
                   : N_("(Textarea \"%s\") Inactive.  Press <return> to activate (%s for editor).");
        const char *plain = active ? N_("(Textarea) Enter text. Use UP/DOWN arrows or TAB to move off (%s for editor).")
                                   : N_("(Textarea) Inactive.  Press <return> to activate (%s for editor).");
        ZBFieldHelp help = adv ? plainHelp(named, true) : plainHelp(plain);
        help.extra = *key;
        return help;
    }
    if (adv)
        return plainHelp(active ? N_("(Textarea \"%s\") Enter text. Use UP/DOWN arrows or TAB to move off.")
                                : N_("(Textarea \"%s\") Inactive.  Press <return> to activate."),
                         true);
    return plainHelp(active ? N_("(Textarea) Enter text. Use UP/DOWN arrows or TAB to move off.")
                            : N_("(Textarea) Inactive.  Press <return> to activate."));
}

/// A text field that submits its form: its help says how to submit, and with which key past the caches.
ZBFieldHelp textSubmitHelp(const FormField *field, int mode, bool active)
{
    if (field->submit_method == URL_MAIL_METHOD) {
        if (restriction::mail)
            return plainHelp(N_("(mailto form field) Mail is disallowed so you cannot submit."));
        return plainHelp(active ? N_("(mailto form field) Enter text.  Use <return> to submit, arrows to move off.")
                                : N_("(mailto form field) Inactive.  Press <return> to change."));
    }
    if (field->no_cache)
        return plainHelp(active ? N_("(Form field) Enter text.  Use <return> to submit, arrows or tab to move off.")
                                : N_("(Form field) Inactive. Press <return> to edit, press <return> twice to submit."));
    if (std::optional<std::string> key = ZBPreferredKeyName(ZBK_NOCACHE, mode)) {
        const char *message = active ? N_("(Form field) Enter text.  Use <return> to submit (%s for no cache).")
                                     : N_("(Form field) Inactive.  Use <return> to edit (%s to submit with no cache).");
        ZBFieldHelp help = plainHelp(message);
        help.extra = *key;
        return help;
    }
    return plainHelp(active ? N_("(Form field) Enter text.  Use <return> to submit.")
                            : N_("(Form field) Inactive.  Use <return> to edit."));
}

} // namespace

ZBFieldHelp ZBFieldHelpFor(const FormField *field, int mode)
{
    bool active = mode != 0;
    bool adv = advanced();
    // The only text field of a form submits it, and its help says so.
    int type = field->submits_on_return && field->type == F_TEXT_TYPE ? F_TEXT_SUBMIT_TYPE : field->type;
    if (locked(field))
        return plainHelp(lockedHelp(type));
    switch (type) {
    case F_TEXT_TYPE: return textHelp(active);
    case F_PASSWORD_TYPE:
        return plainHelp(active ? N_("(Password entry field) Enter text.  Use UP or DOWN arrows or tab to move off.")
                                : N_("(Password entry field) Inactive.  Press <return> to activate."));
    case F_CHECKBOX_TYPE:
        return adv ? plainHelp(N_("(Checkbox \"%s\")   Use right-arrow or <return> to toggle."), true)
                   : plainHelp(N_("(Checkbox Field)   Use right-arrow or <return> to toggle."));
    case F_RADIO_TYPE:
        return adv ? plainHelp(N_("(Radio Button \"%s\")   Use right-arrow or <return> to toggle."), true)
                   : plainHelp(N_("(Radio Button)   Use right-arrow or <return> to toggle."));
    case F_SUBMIT_TYPE:
    case F_IMAGE_SUBMIT_TYPE: return submitHelp(field);
    case F_RESET_TYPE:
        return plainHelp(N_("(Form reset button)   Use right-arrow or <return> to reset form to defaults."));
    case F_OPTION_LIST_TYPE:
        return adv ? plainHelp(N_("(Option list \"%s\") Hit return to select option."), true)
                   : plainHelp(N_("(Option list) Hit return and use arrow keys and return to select option."));
    case F_TEXTAREA_TYPE: return textAreaHelp(mode, active);
    case F_FILE_TYPE:
        return plainHelp(N_("(File entry field) Enter filename.  Use UP or DOWN arrows or tab to move off."));
    case F_TEXT_SUBMIT_TYPE: return textSubmitHelp(field, mode, active);
    case F_BUTTON_TYPE:
        return adv ? plainHelp(N_("(Script button \"%s\")   Use UP or DOWN arrows or tab to move off."), true)
                   : plainHelp(N_("(Script button)   Use UP or DOWN arrows or tab to move off."));
    default: return {};
    }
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
    ZBShowStatus(text, ZBStatusKind::Ordinary);
}
