// Forms and their fields in the text model: each field is an anchor with a field record, each form a record in the
// document's list.
#include "application/document/DocumentAnchors.h"
#include "application/document/Host.h"
#include "application/document/LineText.h"
#include "application/document/Settings.h"
#include "base/HTString.h"
#include "base/Trace.h"
#include "base/Translate.h"
#include "base/ZBStrings.h"
#include "charsets/JapaneseCodes.h"
#include "library/host/Host.h"
#include "library/markup/HTStyle.h"
#include "library/markup/SGML.h"

#include <algorithm>
#include <climits>

namespace {

/// The SELECT being built.
struct SelectState {
    HeapString name;
    int name_cs = -1;
    bool multiple = false;
    HeapString size;
    std::string width_text; ///< the longest option so far, padded with '.'
    bool open = false;
};

/// The form being built and its fields, in the document being built.
struct FormBuilderState {
    /// Owned here until `endForm`.
    std::unique_ptr<FormRecord> HTCurrentForm;
    /// The number of the last form begun.
    int HTFormNumber = 0;
    /// Visible fields begun in the current form.
    int HTFormFields = 0;
    /// Fields are created disabled.
    bool HTFormDisabled = false;
    SelectState select_state;
    /// The one visible field of the current form, while it has exactly one.
    FormField *lone_field = nullptr;
};

FormBuilderState state;

std::string lowerWithoutBlanks(std::string_view text)
{
    std::string out = ZBRemoveBlanks(text);
    std::transform(out.begin(), out.end(), out.begin(), ZBToLower);
    return out;
}

/// A number from an attribute: digits after optional blanks, saturating; none for a negative or absent one.
std::optional<int> attributeNumber(const std::optional<std::string> &text)
{
    if (!text)
        return std::nullopt;
    std::string_view digits = ZBSkipSpace(*text);
    consumePrefix(digits, "+");
    if (digits.empty() || !isAsciiDigit(digits[0]))
        return std::nullopt;
    long long value = 0;
    for (char c : digits) {
        if (!isAsciiDigit(c))
            break;
        value = std::min<long long>(value * 10 + (c - '0'), INT_MAX);
    }
    return static_cast<int>(value);
}

struct TypeName {
    const char *name;
    int type;
};
constexpr TypeName field_types[] = {
    {"password", F_PASSWORD_TYPE},
    {"checkbox", F_CHECKBOX_TYPE},
    {"radio", F_RADIO_TYPE},
    {"submit", F_SUBMIT_TYPE},
    {"image", F_IMAGE_SUBMIT_TYPE},
    {"reset", F_RESET_TYPE},
    {"OPTION_LIST", F_OPTION_LIST_TYPE},
    {"hidden", F_HIDDEN_TYPE},
    {"textarea", F_TEXTAREA_TYPE},
    {"range", F_RANGE_TYPE},
    {"file", F_FILE_TYPE},
    {"keygen", F_KEYGEN_TYPE},
    {"button", F_BUTTON_TYPE},
};

int typeOf(std::string_view name)
{
    for (const TypeName &row : field_types)
        if (equalsNoCase(name, row.name))
            return row.type;
    return F_TEXT_TYPE;
}

constexpr const char *type_descriptions[] = {
    N_("unknown form field"), N_("text entry field"),    N_("password entry field"), N_("checkbox"),
    N_("radio button"),       N_("submit button"),       N_("reset button"),         N_("popup menu"),
    N_("hidden form field"),  N_("text entry area"),     N_("range entry field"),    N_("file entry field"),
    N_("text-submit field"),  N_("image-submit button"), N_("keygen field"),         N_("script button"),
};

std::string groupKey(int form, std::string_view name)
{
    std::string key = std::to_string(form);
    key += '\0';
    key += name;
    return key;
}

bool isChecked(const FormField *field) { return field->num_value != 0; }

/// The fields of the current document that belong to form `number`.
template <class Action> void forEachFieldOf(int number, Action action)
{
    if (!ZBCurrentText())
        return;
    for (FormField &field : ZBCurrentText()->field_store)
        if (field.number == number)
            action(field);
}

/// Text from a page in CJK mode, in the display's Japanese code. What the conversion leaves of ESC and the other
/// controls, TAB apart, goes, as it would from the page's text.
std::string inDisplayCode(std::string_view text)
{
    if (ZBCJKKind() == NOCJK)
        return std::string(text);
    std::string out = ZBDisplayKanjiCode() == EUC    ? HTStrToEUC(text)
                      : ZBDisplayKanjiCode() == SJIS ? HTStrToSJIS(text)
                                                     : std::string(text);
    std::erase_if(out, [](char c) { return byteOf(c) < ' ' && c != '\t'; });
    return out;
}

std::string cleanedOptionText(std::string_view text)
{
    std::string out;
    for (char ch : text) {
        auto c = byteOf(ch);
        if (c == LY_NBSP || c == LY_WIDE_SPACE)
            out += ' ';
        else if (!isMarkerByte(c))
            out += ch;
    }
    return out;
}

std::string_view trimmedOption(std::string_view text)
{
    auto unwanted = [](char c) { return isAsciiSpace(c) || isMarkerByte(byteOf(c)); };
    while (!text.empty() && unwanted(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && unwanted(text.back()))
        text.remove_suffix(1);
    return text;
}

int columnsOf(const HText *text, std::string_view s) { return displayedColumns(s, measureOf(text)); }

std::string padded(std::string_view text, int columns, int to)
{
    std::string out(text);
    if (columns < to)
        out.append(to - columns, '.');
    return out;
}

void setSubmitData(FormField *field, const FormRecord *form)
{
    HTSACopy(field->submit_action, form->action);
    HTSACopy(field->submit_enctype, form->enctype);
    HTSACopy(field->submit_title, form->title);
    field->submit_method = form->method;
}

/// The width that the field's text may take on its line.
int roomForField(HText *text, TextAnchor *a, const FormField *field, int label_length)
{
    int base = text->stbl ? tablePlacementWidth() : ZBcols();
    int room = base + (ZBShowScrollbar ? 0 : 1) - label_length;
    switch (field->type) {
    case F_TEXT_TYPE:
    case F_SUBMIT_TYPE:
    case F_RESET_TYPE:
    case F_TEXTAREA_TYPE:
    case F_IMAGE_SUBMIT_TYPE:
        room -= (text->style ? text->style->left_indent + text->style->right_indent : 0) + 1;
        if (fieldsNumbered()) {
            if (setting::number_fields_on_left || field->type != F_TEXT_TYPE || a->column + 10 >= room)
                room -= label_length;
            else
                room -= a->column;
        }
        break;
    default: room -= 10;
    }
    return room;
}

} // namespace

std::string HText_fieldTypeName(int type)
{
    bool known = type > 0 && type < static_cast<int>(std::size(type_descriptions));
    return _(type_descriptions[known ? type : 0]);
}

const FormRecord *HText_currentForm() { return state.HTCurrentForm.get(); }

void HText_restartFormNumbers() { state.HTFormNumber = 0; }

void HText_dropOpenForm() { state.HTCurrentForm.reset(); }

void HText_disableCurrentForm()
{
    if (state.HTFormNumber == 0)
        return;
    state.HTFormDisabled = true;
    if (!ZBCurrentText())
        return;
    for (FormField &field : ZBCurrentText()->field_store)
        if (field.number == state.HTFormNumber)
            field.disabled = true;
}

void HText_beginForm(std::string_view action, std::string_view method, std::string_view enctype, std::string_view title,
                     std::string_view accept_cs)
{
    ++state.HTFormNumber;
    state.HTFormFields = 0;
    state.HTFormDisabled = false;
    state.lone_field = nullptr;
    auto form = std::make_unique<FormRecord>();
    form->number = state.HTFormNumber;
    if (!action.empty())
        HTSACopy(form->action, action);
    else
        HTSACopy(form->action, ZBCurrentText() && ZBCurrentText()->node_anchor
                                   ? documentAnchors().address(ZBCurrentText()->node_anchor)
                                   : std::string());
    if (startsWithNoCase(form->action, "mailto:"))
        form->method = URL_MAIL_METHOD;
    else if (equalsNoCase(method, "post") || equalsNoCase(method, "pget") ||
             startsWithNoCase(enctype, "multipart/form-data"))
        form->method = URL_POST_METHOD;
    if (!enctype.empty())
        HTSACopy(form->enctype, enctype);
    if (!title.empty())
        HTSACopy(form->title, title);
    if (!accept_cs.empty())
        HTSACopy(form->accept_cp, lowerWithoutBlanks(accept_cs));
    state.HTCurrentForm = std::move(form);
    ZB_TRACE("BeginForm: action:%s Method:%d%s%s%s%s%s%s\n", state.HTCurrentForm->action, state.HTCurrentForm->method,
             state.HTCurrentForm->title ? " Title:" : "", state.HTCurrentForm->title,
             state.HTCurrentForm->enctype ? " Enctype:" : "", state.HTCurrentForm->enctype,
             state.HTCurrentForm->accept_cp ? " Accept-charset:" : "", state.HTCurrentForm->accept_cp);
}

void endForm(HText *text)
{
    if (state.HTCurrentForm && text) {
        if (state.HTFormFields == 1 && state.lone_field &&
            (state.lone_field->type == F_TEXT_TYPE || state.lone_field->type == F_PASSWORD_TYPE ||
             state.lone_field->type == F_FILE_TYPE || state.lone_field->type == F_TEXT_SUBMIT_TYPE)) {
            // Return in the form's only field submits the form; the field keeps its type, so a password stays hidden.
            setSubmitData(state.lone_field, state.HTCurrentForm.get());
            state.lone_field->submits_on_return = true;
            if (state.HTFormDisabled)
                state.lone_field->disabled = true;
        }
        if (state.HTFormDisabled)
            state.HTCurrentForm->disabled = true;
        text->forms.appendObject(std::move(state.HTCurrentForm));
    } else if (!state.HTCurrentForm) {
        ZB_TRACE("endForm:    HTCurrentForm is missing!\n");
    } else {
        ZB_TRACE("endForm:    HText is missing!\n");
    }
    state.select_state = SelectState{};
    state.HTFormFields = 0;
    state.HTFormDisabled = false;
    state.lone_field = nullptr;
}

void HText_beginSelect(std::string_view name, int name_cs, bool multiple, std::string_view size)
{
    state.select_state = SelectState{};
    state.select_state.open = true;
    HTSACopy(state.select_state.name, name);
    state.select_state.name_cs = name_cs;
    state.select_state.multiple = multiple;
    HTSACopy(state.select_state.size, size);
    ZB_TRACE("HText_beginSelect: name=%s type=%d size=%s\n", name.empty() ? "<NULL>" : state.select_state.name.c_str(),
             multiple ? 3 : 4, size.empty() ? "<NULL>" : state.select_state.size.c_str());
    ZB_TRACE("HText_beginSelect: name_cs=%d \"%s\"\n", name_cs, name_cs >= 0 ? "" : "<UNKNOWN>");
}

namespace {

/// The radio group that a radio button joins; one of its buttons is checked, the first unless a later one says
/// otherwise. None for other fields.
HText::RadioGroup *radioGroupFor(HText *text, std::string_view type_text, const std::optional<std::string> &name,
                                 InputFieldData &input)
{
    HText::RadioGroup *group = nullptr;
    if (equalsNoCase(type_text, "radio") && name) {
        group = &text->radio_groups[groupKey(state.HTFormNumber, *name)];
        if (input.checked) {
            if (group->checked) {
                group->checked->num_value = 0;
                HTSACopy(group->checked->orig_value, "0");
                group->checked->orig_num_value = 0;
            }
        } else if (group->members.empty() || !text->first_anchor) {
            input.checked = true;
        }
    }

    return group;
}

/// The field's value, its load-time value and its size by its type.
void setValueByType(FormField *field, const InputFieldData &input)
{
    if (input.value) {
        if (field->type == F_OPTION_LIST_TYPE || field->type == F_CHECKBOX_TYPE)
            HTSACopy(field->cp_submit_value, *input.value);
        field->value_cs = input.value_cs;
    } else if (field->type != F_OPTION_LIST_TYPE) {
        HTSACopy(field->value, "");
    }
    // A button's label is its value as loaded, the default one included, so that a reset keeps it and it does not
    // count as changed.
    auto useDefault = [field](const char *fallback) {
        if (field->value.empty())
            HTSACopy(field->value, fallback);
        HTSACopy(field->orig_value, field->value);
        field->size = static_cast<int>(field->value.view().size());
    };
    switch (field->type) {
    case F_RESET_TYPE: useDefault("Reset"); break;
    case F_BUTTON_TYPE: useDefault("BUTTON"); break;
    case F_SUBMIT_TYPE:
    case F_IMAGE_SUBMIT_TYPE:
        useDefault(field->type == F_SUBMIT_TYPE ? "Submit" : "[IMAGE]-Submit");
        if (state.HTCurrentForm)
            setSubmitData(field, state.HTCurrentForm.get());
        break;
    case F_CHECKBOX_TYPE:
    case F_RADIO_TYPE:
        field->size = 3;
        if (field->value.empty())
            HTSACopy(field->value, field->type == F_CHECKBOX_TYPE ? "on" : "");
        HTSACopy(field->orig_value, field->num_value ? "1" : "0");
        break;
    case F_FILE_TYPE:
        // A page may not choose which local file is sent.
        HTSACopy(field->value, "");
        HTSACopy(field->orig_value, "");
        break;
    default:
        if (field->value)
            HTSACopy(field->orig_value, field->value);
    }
    if (input.accept_cp)
        HTSACopy(field->accept_cp, lowerWithoutBlanks(*input.accept_cp));
}

/// Numbers the field when fields are numbered; its label, empty for none.
std::string numberField(HText *text, TextAnchor *a, FormField *field)
{
    std::string label;
    bool unnumbered = field->type == F_HIDDEN_TYPE || field->type == F_RANGE_TYPE || field->type == F_KEYGEN_TYPE ||
                      field->type == F_BUTTON_TYPE;
    if (!unnumbered && fieldsNumbered()) {
        a->number = ++text->last_anchor_number;
        a->display_number = a->number;
        text->anchor_by_number.add(a->number, a);
        label = HTSprintf("[%d]", a->number);
        if (setting::number_fields_on_left) {
            // An option list's opening '[' is already written: "[n][" keeps the label apart from the list.
            HText_addString(text, field->type == F_OPTION_LIST_TYPE ? HTSprintf("%d][", a->number) : label);
            a->line_num = text->Lines;
            a->column = static_cast<int16_t>(text->lastLine()->size);
        }
    }
    return label;
}

/// Adds the field to the form being read.
void joinCurrentForm(FormField *field)
{
    if (state.HTCurrentForm) {
        if (!state.HTCurrentForm->first_field)
            state.HTCurrentForm->first_field = field;
        ++state.HTCurrentForm->field_count;
        state.HTCurrentForm->last_field = field;
        if (state.HTCurrentForm->method == URL_POST_METHOD)
            field->no_cache = true;
        if (state.HTCurrentForm->accept_cp.empty() && field->accept_cp)
            HTSACopy(state.HTCurrentForm->accept_cp, field->accept_cp);
    } else {
        ZB_TRACE("beginInput: HTCurrentForm is missing!\n");
    }
}

} // namespace

int HText_beginInput(HText *text, bool underline, InputFieldData &input)
{
    if (!text)
        return 0;
    std::string type_text = input.type.value_or("");
    ZB_TRACE("GridText: Entering HText_beginInput type=%s\n", type_text);
    TextAnchor *a = newAnchorRecord(text);
    a->sgml_offset = SGML_charCount();
    a->inUnderline = underline;
    std::optional<std::string> name = input.name;
    int name_cs = input.name_cs;

    bool from_select = equalsNoCase(type_text, "OPTION");
    if (from_select && !state.select_state.multiple && !setting::use_select_popups) {
        type_text = "RADIO";
        name = std::string(state.select_state.name.view());
        name_cs = state.select_state.name_cs;
        from_select = false;
    }
    HText::RadioGroup *group = radioGroupFor(text, type_text, name, input);
    FormField *field = &text->field_store.emplace_back();
    a->link_type = INPUT_ANCHOR;
    a->show_anchor = true;
    a->extent = 2;
    a->setField(field);
    field->number = state.HTFormNumber;
    field->disabled = state.HTFormDisabled || input.disabled;
    field->readonly = input.readonly;
    if (input.value) {
        bool convert = ZBCJKKind() != NOCJK && !equalsNoCase(type_text, "hidden");
        HTSACopy(field->value, convert ? inDisplayCode(*input.value) : *input.value);
        if (convert && ZBDisplayKanjiCode() != NOKANJI)
            input.value_cs = setting::character_set;
    }
    if (from_select) {
        type_text = state.select_state.multiple ? "CHECKBOX" : "OPTION_LIST";
        name = std::string(state.select_state.name.view());
        name_cs = state.select_state.name_cs;
        field->size_l = attributeNumber(std::string(state.select_state.size.view())).value_or(0);
    }
    field->size = attributeNumber(input.size).value_or(20);
    field->maxlength = attributeNumber(input.maxlength).value_or(0);
    field->num_value = input.checked;
    field->type = typeOf(type_text);
    if (field->type == F_TEXTAREA_TYPE) {
        if (input.textarea_start || text->textarea_count == 0)
            ++text->textarea_count;
        field->textarea_id = text->textarea_count;
    }
    if (field->type == F_FILE_TYPE)
        ZB_TRACE("ok, got a file uploader\n");
    if (field->type != F_HIDDEN_TYPE)
        ++state.HTFormFields;
    else
        field->size = 0;

    bool button = field->type == F_SUBMIT_TYPE || field->type == F_RESET_TYPE || field->type == F_IMAGE_SUBMIT_TYPE;
    if (!name && !button) {
        // Nothing could submit it: the field goes again, though the form still counts it.
        ZB_TRACE("GridText: No name present in input field; not displaying\n");
        text->field_store.pop_back();
        text->anchor_store.pop_back();
        return 0;
    }
    HTSACopy(field->name, name.value_or(""));
    field->name_cs = name_cs;
    linkAnchor(text, a);

    setValueByType(field, input);
    if (group) {
        group->members.push_back(field);
        if (field->num_value)
            group->checked = field;
    }

    std::string label = numberField(text, a, field);
    int label_length = static_cast<int>(label.size());
    int room = roomForField(text, a, field, label_length);
    field->size = std::max(1, std::min(field->size, room));
    if (field->type == F_SUBMIT_TYPE)
        input.value = std::string(field->value.view());

    joinCurrentForm(field);
    if (field->type != F_HIDDEN_TYPE)
        state.lone_field = state.HTFormFields == 1 ? field : nullptr;
    ZB_TRACE("Input link: name=%s\nvalue=%s\nsize=%d\n", field->name,
             field->type == F_PASSWORD_TYPE ? std::string_view("********") : field->value.view(), field->size);
    ZB_TRACE("Input link: name_cs=%d \"%s\" (from %d \"%s\")\n", field->name_cs, "", input.name_cs, "");
    ZB_TRACE("Input link: value_cs=%d \"%s\" (from %d \"%s\")\n", field->value_cs, "", input.value_cs, "");

    // A numbered field keeps room for its label inside the width asked for, on either side.
    if (!label.empty() && attributeNumber(input.size).value_or(0) > label_length)
        field->size = std::max(1, field->size - label_length);
    field->orig_num_value = field->num_value;
    return field->size;
}

std::optional<std::string> HText_setLastOptionValue(HText *text, std::string_view value,
                                                    std::optional<std::string_view> submit_value, int order,
                                                    bool checked, int value_cs, int submit_value_cs)
{
    if (!text || !text->last_anchor || text->last_anchor->link_type != INPUT_ANCHOR)
        return std::nullopt;
    FormField *field = text->last_anchor->field();
    ZB_TRACE("Entering HText_setLastOptionValue: value:\"%s\", checked:%s\n", value, checked ? "on" : "off");
    std::string_view shown = trimmedOption(value);

    if (state.select_state.open && state.select_state.multiple) {
        HTSACopy(field->value, shown);
        field->value_cs = value_cs;
        HText_addString(text, shown);
        return std::nullopt;
    }
    if (state.select_state.open && !setting::use_select_popups) {
        HTSACopy(field->value, submit_value ? *submit_value : shown);
        field->value_cs = submit_value ? submit_value_cs : value_cs;
        HText_addString(text, fieldsNumbered() ? HText_stripOptionNumber(shown) : std::string(shown));
        return std::nullopt;
    }
    if (field->type != F_OPTION_LIST_TYPE) {
        ZB_TRACE("HText_setLastOptionValue: last input_field not F_OPTION_LIST_TYPE (%d)\n", F_OPTION_LIST_TYPE);
        ZB_TRACE("                          but %d, ignoring!\n", field->type);
        return std::nullopt;
    }
    FormOption &option = field->select_list.emplace_back();
    HTSACopy(option.name, inDisplayCode(cleanedOptionText(shown)));
    option.value_cs = value_cs;
    if (submit_value) {
        HTSACopy(option.cp_submit_value, *submit_value);
        option.value_cs = submit_value_cs;
    } else {
        HTSACopy(option.cp_submit_value, HText_stripOptionNumber(option.name));
    }
    int width = columnsOf(text, option.name);
    int widest = columnsOf(text, state.select_state.width_text);
    if (field->select_list.size() == 1) {
        HTSACopy(field->value, option.name);
        HTSACopy(field->orig_value, option.name);
        HTSACopy(field->cp_submit_value, option.cp_submit_value);
        HTSACopy(field->orig_submit_value, option.cp_submit_value);
        field->num_value = field->orig_num_value = 0;
        state.select_state.width_text = std::string(option.name.view());
    } else if (width > widest) {
        state.select_state.width_text = padded(state.select_state.width_text, widest, width);
        widest = width;
    }
    if (checked) {
        field->num_value = field->orig_num_value = static_cast<int>(field->select_list.size()) - 1;
        HTSACopy(field->value, option.name);
        HTSACopy(field->orig_value, option.name);
        HTSACopy(field->cp_submit_value, option.cp_submit_value);
        HTSACopy(field->orig_submit_value, option.cp_submit_value);
        state.select_state.width_text = padded(option.name, width, std::max(widest, width));
    }
    ZB_TRACE("HText_setLastOptionValue:%s value=\"%s\"\n", order == LAST_ORDER ? " LAST_ORDER" : "", option.name);
    if (order != LAST_ORDER)
        return std::nullopt;
    field->size = columnsOf(text, state.select_state.width_text);
    return state.select_state.width_text;
}

int HText_getOptionNum(HText *text)
{
    if (!text || !text->last_anchor || !text->last_anchor->field() ||
        text->last_anchor->field()->type != F_OPTION_LIST_TYPE)
        return 0;
    return static_cast<int>(text->last_anchor->field()->select_list.size()) + 1;
}

FormRecord *HText_formByNumber(int n)
{
    if (!ZBCurrentText() || n < 1 || static_cast<size_t>(n) > ZBCurrentText()->forms.count())
        return nullptr;
    return ZBCurrentText()->forms.oldestFirst()[n - 1].get();
}

void HText_resetForm(FormField *form_field)
{
    if (!form_field)
        return;
    ZBShowStatus(_("Resetting form..."), ZBStatusKind::Always);
    forEachFieldOf(form_field->number, [](FormField &field) {
        switch (field.type) {
        case F_CHECKBOX_TYPE:
        case F_RADIO_TYPE: field.num_value = field.orig_value.view().starts_with('0') ? 0 : 1; break;
        case F_OPTION_LIST_TYPE:
            HTSACopy(field.value, field.orig_value);
            HTSACopy(field.cp_submit_value, field.orig_submit_value);
            field.num_value = field.orig_num_value;
            break;
        default: field.value = field.orig_value;
        }
    });
}

bool HText_hasChangedFields(HText *text)
{
    if (!text)
        return false;
    for (const FormField &field : text->field_store) {
        switch (field.type) {
        case F_CHECKBOX_TYPE:
        case F_RADIO_TYPE:
            if ((field.num_value != 0) != !field.orig_value.view().starts_with('0'))
                return true;
            break;
        case F_OPTION_LIST_TYPE:
            if (field.value != field.orig_value || field.cp_submit_value != field.orig_submit_value)
                return true;
            break;
        default:
            if (field.value != field.orig_value)
                return true;
        }
    }
    return false;
}

void HText_checkRadio(FormField *field)
{
    if (!field || !ZBCurrentText())
        return;
    auto group = ZBCurrentText()->radio_groups.find(groupKey(field->number, field->name));
    if (group != ZBCurrentText()->radio_groups.end()) {
        auto &members = group->second.members;
        auto checked = std::find_if(members.begin(), members.end(), isChecked);
        if (checked != members.end())
            (*checked)->num_value = 0;
    }
    field->num_value = 1;
}

bool HText_copyFormSubmitData(FormField *field)
{
    if (!state.HTCurrentForm || !field)
        return false;
    setSubmitData(field, state.HTCurrentForm.get());
    return true;
}

std::string HText_stripOptionNumber(std::string_view text)
{
    if (!fieldsNumbered() || text.size() < 3 || text[0] != '(' || !isAsciiDigit(text[1]))
        return std::string(text);
    size_t i = 1;
    while (i < text.size() && isAsciiDigit(text[i]))
        ++i;
    if (i >= text.size() || text[i] != ')')
        return std::string(text);
    ++i;
    while (i < 5 && i < text.size() && text[i] == '_')
        ++i;
    return std::string(text.substr(i));
}
