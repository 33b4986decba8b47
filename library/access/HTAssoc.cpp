/*
 * Pairs go in through `addObject` and are searched from the front of the list, so the newest
 * fitting pair wins.
 */
#include "library/access/HTAssoc.h"

#include "base/HTString.h"
#include "base/Trace.h"

void HTAssoc_add(HTAssoc *list, std::string_view name, std::string_view value)
{
    if (!list) {
        ZB_TRACE("HTAssoc_add: ERROR: assoc list NULL!!\n");
        return;
    }
    list->addObject({std::string(name), std::string(value)});
}

std::optional<std::string_view> HTAssoc_lookup(const HTAssoc *list, std::string_view name)
{
    if (!list)
        return std::nullopt;
    for (const HTAssocPair &pair : *list) {
        // The stored name may be the longer one: "char" finds "charset".
        if (startsWithNoCase(pair.name, name))
            return std::string_view(pair.value);
    }
    return std::nullopt;
}
