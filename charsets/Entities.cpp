#include "charsets/Entities.h"

#include "charsets/UCTables.h"

#include <algorithm>
#include <iterator>

namespace {

/// The name is held in place (the longest is 8 bytes), so that the table is constant data that needs no fixing up
/// when the program starts.
struct EntityRow {
    char name[10];
    char16_t value;
};

#include "charsets/generated/Entities.inc"

} // namespace

const char *const *const UCSevenBitEntityStrings = entitySevenBit;
const char *const *const UCLatin1EntityStrings = entityLatin1;
const char *const *const UCLatin1EntityNames = entityNames112;

char32_t ZBEntityToUnicode(std::string_view name)
{
    if (name.empty())
        return 0;
    auto found = std::lower_bound(std::begin(entityRows), std::end(entityRows), name,
                                  [](const EntityRow &row, std::string_view n) { return row.name < n; });
    return found != std::end(entityRows) && found->name == name ? found->value : 0;
}

const char *ZBLatin1EntityName(int n) { return n >= 0 && n < 96 ? latin1EntityNames[n] : ""; }

char32_t ZBWindowsC1ToUnicode(char32_t c)
{
    if (c == 1)
        return 0x263A;
    return c >= 128 && c <= 159 ? windows1252C1[c - 128] : c;
}

int ZBEntityCount() { return static_cast<int>(std::size(entityRows)); }
