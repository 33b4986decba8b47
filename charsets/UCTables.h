/// The compiled-in tables, and the lookups in them that the registry and the translators share.
#pragma once

#include "charsets/UCRegistry.h"

#include <span>
#include <string_view>

struct GeneratedTable {
    const char *MIMEname;
    UCTableData data;
};

/// The generated table for a MIME name (exact), or nullptr.
const UCTableData *generatedTable(std::string_view MIMEname);

/// The byte that shows `u` in `table` (its inverse), or -1.
int inverseLookup(const UCTableData &table, char32_t u);
/// The replacement string for `u` in `table`, or nullptr.
const char *replacementLookup(const UCTableData &table, char32_t u);
/// The first Unicode value of `byte` in `table`, or -1 when it stands for nothing.
long firstValue(const UCTableData &table, unsigned char byte);

/// The seven-bit and ISO-8859-1 entity strings, in entity-number order.
extern const char *const *const UCSevenBitEntityStrings;
extern const char *const *const UCLatin1EntityStrings;

/// Whether the charset's table is the default table.
bool UCIsDefaultTable(UCHandle handle);
/// The default table, or nullptr before it is registered.
const UCTableData *UCDefaultTableData();
