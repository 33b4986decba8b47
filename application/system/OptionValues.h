/// The values of an enumerated setting as the generated forms offer them: each row a value, the label shown in the
/// list and the name that the form posts for it.
#pragma once

#include <span>
#include <string_view>

class PageWriter;

struct ZBOptionValueRow {
    int value;
    /// Translatable.
    const char *label;
    /// Null leaves the row out of the form.
    const char *submit;
};
using ZBOptionValues = std::span<const ZBOptionValueRow>;

/// The value of the first row that posts `submitted`, or nothing.
const ZBOptionValueRow *ZBFindOptionValue(ZBOptionValues rows, std::string_view submitted);
/// The rows as the options of a select field, the row of `current` selected.
void ZBWriteEnumOptions(PageWriter &page, int current, ZBOptionValues rows);
