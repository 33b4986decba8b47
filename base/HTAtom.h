/// Interned names. Formats, encodings and link types are atoms, so that they compare by address.
#pragma once

#include <string>
#include <string_view>

struct HTAtom {
    /// Spelt as in the first request for it.
    const std::string name;
};

/// The one atom for all names that differ from `name` in ASCII case at most. Atoms are never freed.
const HTAtom *HTAtom_for(std::string_view name);
