/// The fields of the options form, one for each setting it offers (made from the settings' rows and the form's own
/// rows), and the two things done with them: writing the form's fields and applying a posted name and value.
#pragma once

#include "application/startup/options/OptionChoices.h"
#include "application/startup/options/Options.h"
#include "application/system/OptionValues.h"
#include "base/HeapString.h"

#include <span>
#include <string_view>
#include <vector>

class PageWriter;
struct ZBZssEntry;

/// The text fields' widths.
struct FormContext {
    bool forms = true;
    int size = 43;
    int charset_size = 2;
};

/// One row of the form; a row without a name starts a section titled by its label.
struct OptionField {
    static constexpr int screenWidth = 0, charsetWidth = 1;

    const char *name;
    /// Translatable; `labelOf` gives it when it depends on the display.
    const char *label;
    ZBOptionValues values = {};
    /// The setting behind a select field, or behind a text field.
    bool *flag = nullptr;
    int *number = nullptr;
    SettingString *text = nullptr;
    /// Sets the value when more than the variable changes.
    void (*set)(int value) = nullptr;
    /// Drawn disabled and ignored when posted.
    bool (*locked)() = nullptr;
    /// Left out of the form; and ignored when posted unless `postedWhenHidden`.
    bool (*hidden)() = nullptr;
    const char *(*labelOf)() = nullptr;
    /// The settings-file keys that decide the "(!)" mark, separated by blanks; the name when null.
    const char *mark = nullptr;
    int width = screenWidth;
    OptionEffect effect = OptionEffect::None;
    /// The select shows and posts the opposite of the flag.
    bool inverted = false;
    void (*write)(PageWriter &page, const OptionField &field, const FormContext &context, bool disabled) = nullptr;
    void (*apply)(std::string_view value, ZBPostEffects &effects) = nullptr;
    bool postedWhenHidden = false;
};

std::span<const OptionField> ZBOptionFields();
/// The style-sheet choices offered by the form: OFF and one for each sheet, naming the sheets' own names; none
/// without sheets.
std::vector<ZBOptionValueRow> build_zss_enum(const std::vector<ZBZssEntry> &sheets);
/// The label column of a field: the label, the "(!)" mark of a setting that is not saved, and the padding.
void ZBWriteOptionLabel(PageWriter &page, std::string_view label, bool saved_to_disk);
/// Every section and field of the form.
void ZBWriteOptionFields(PageWriter &page, const FormContext &context);
/// The row of a field name, or null.
const OptionField *ZBOptionField(std::string_view name);
/// The value a select row shows, and setting it as a post does, with the row's after-effects.
int ZBOptionValue(const OptionField &field);
void ZBSetOptionValue(const OptionField &field, int value, ZBPostEffects &effects);
/// Applies one posted pair.
void ZBApplyOptionPair(const ZBPostPair &pair, ZBPostEffects &effects);
