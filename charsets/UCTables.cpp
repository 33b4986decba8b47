/*
 * Finds a compiled-in table by its MIME name and answers single lookups in a table: Unicode to
 * byte, Unicode to replacement string, byte to Unicode. The table and strings handed out are the
 * tables' own, not copies, so a caller must not free them.
 */
#include "charsets/UCTables.h"

#include <algorithm>

namespace {

#include "charsets/generated/ByteTables.inc"

} // namespace

const UCTableData *generatedTable(std::string_view MIMEname)
{
    // Most names differ in their first byte, which is looked at before the name is measured.
    for (const GeneratedTable &table : generatedTables)
        if (!MIMEname.empty() && table.MIMEname[0] == MIMEname[0] && MIMEname == table.MIMEname)
            return &table.data;
    return nullptr;
}

int inverseLookup(const UCTableData &table, char32_t u)
{
    // The binary search works only while the entries ascend by `unicode`; it stops at the first
    // one not below `u`, which must still be compared.
    std::span<const UCByteOf> inverse(table.inverse, static_cast<size_t>(table.inverse_count));
    auto found = std::lower_bound(inverse.begin(), inverse.end(), u,
                                  [](const UCByteOf &entry, char32_t value) { return entry.unicode < value; });
    return found != inverse.end() && found->unicode == u ? found->byte : -1;
}

const char *replacementLookup(const UCTableData &table, char32_t u)
{
    std::span<const UCReplacement> rows(table.replacements, static_cast<size_t>(table.replacement_count));
    auto found = std::lower_bound(rows.begin(), rows.end(), u,
                                  [](const UCReplacement &row, char32_t value) { return row.unicode < value; });
    return found != rows.end() && found->unicode == u ? found->text : nullptr;
}

long firstValue(const UCTableData &table, unsigned char byte)
{
    // 0xFFFF marks a byte without a value; a table without this array answers so for each byte.
    char16_t value = table.first ? table.first[byte] : 0xFFFF;
    return value == 0xFFFF ? -1 : value;
}
