/*
 * Turns posted names into rows and rows into option elements; a row without a posted name takes no
 * part in either direction.
 */
#include "application/system/OptionValues.h"

#include "base/Translate.h"
#include "charsets/PageWriter.h"

const ZBOptionValueRow *ZBFindOptionValue(ZBOptionValues rows, std::string_view submitted)
{
    // The result points into the caller's table and is valid only as long as that is.
    for (const ZBOptionValueRow &row : rows)
        if (row.submit && submitted == row.submit)
            return &row;
    return nullptr;
}

void ZBWriteEnumOptions(PageWriter &page, int current, ZBOptionValues rows)
{
    for (const ZBOptionValueRow &row : rows) {
        if (!row.submit)
            continue;
        page.markup("<option value=\"").attribute(row.submit).markup("\" ");
        page.markup(row.value == current ? "selected" : "").markup(">").text(_(row.label)).markup("\n");
    }
}
