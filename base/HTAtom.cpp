#include "base/HTAtom.h"

#include "base/Ascii.h"
#include "base/HTString.h"

#include <unordered_map>

namespace {

struct CaselessHash {
    size_t operator()(std::string_view name) const
    {
        size_t hash = 0;
        for (char c : name)
            hash = hash * 31 + (byteOf(c) | ('a' - 'A'));
        return hash;
    }
};

struct CaselessEqual {
    bool operator()(std::string_view a, std::string_view b) const { return equalsNoCase(a, b); }
};

} // namespace

const HTAtom *HTAtom_for(std::string_view name)
{
    static auto &atoms = *new std::unordered_map<std::string_view, const HTAtom *, CaselessHash, CaselessEqual>;
    if (auto found = atoms.find(name); found != atoms.end())
        return found->second;
    const HTAtom *atom = new HTAtom{std::string(name)};
    atoms.emplace(atom->name, atom);
    return atom;
}
