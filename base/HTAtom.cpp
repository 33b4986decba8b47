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
    // Callers tend to ask for the same few atoms in turn: the last two answers are tried first, by their exact name.
    static const HTAtom *recent[2] = {};
    for (const HTAtom *atom : recent)
        if (atom && atom->name == name)
            return atom;
    const HTAtom *atom;
    if (auto found = atoms.find(name); found != atoms.end()) {
        atom = found->second;
    } else {
        atom = new HTAtom{std::string(name)};
        atoms.emplace(atom->name, atom);
    }
    recent[1] = recent[0];
    recent[0] = atom;
    return atom;
}
