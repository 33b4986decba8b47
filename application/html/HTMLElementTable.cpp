// The element table, assembled from the rows that each family of elements exports.
#include "application/html/HTMLHandler.h"

#include <array>

namespace {

// Elements that no family covers keep a row with null cases. Rows are copied in family order, so a
// later family replaces an earlier one for the same element.
std::array<ElementCase, HTML_ALL_ELEMENTS> assemble()
{
    std::array<ElementCase, HTML_ALL_ELEMENTS> table{};
    for (int i = 0; i < HTML_ALL_ELEMENTS; ++i)
        table[i] = {i, nullptr, nullptr};
    for (ElementCases family : {HTML_blockCases(), HTML_listCases(), HTML_phraseCases(), HTML_tableCases(),
                                HTML_headCases(), HTML_linkCases(), HTML_formCases(), HTML_mapCases()})
        for (const ElementCase &row : family)
            if (row.element >= 0 && row.element < HTML_ALL_ELEMENTS)
                table[row.element] = row;
    return table;
}

} // namespace

ElementCases HTML_elementTable()
{
    // Assembled on the first call and kept for the life of the program.
    static const std::array<ElementCase, HTML_ALL_ELEMENTS> table = assemble();
    return table;
}

int HTML_no_start(HTMLHandler &, const ElementArgs &, int &) { return 0; }
// Differs from a null end case: commonEnd() restores the enclosing style when there is no end
// case, and this one prevents that.
int HTML_keep_style(HTMLHandler &, int, HeapString *) { return 0; }
int HTML_id_only(HTMLHandler &me, const ElementArgs &args, int &)
{
    me.idAnchor(args);
    return 0;
}
