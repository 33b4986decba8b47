/// Association lists: name and value pairs, newest first, looked up by a leading part of the name.
#pragma once

#include "base/HTList.h"

#include <optional>
#include <string>
#include <string_view>

struct HTAssocPair {
    std::string name;
    std::string value;
};

using HTAssoc = HTList<HTAssocPair>;

/// Adds a pair in front of the list; a null list only leaves a trace.
void HTAssoc_add(HTAssoc *list, std::string_view name, std::string_view value);
/// The value of the newest pair whose name begins with `name`, case ignored over the length of `name`.
std::optional<std::string_view> HTAssoc_lookup(const HTAssoc *list, std::string_view name);
