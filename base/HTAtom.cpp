#include "base/HTAtom.h"

#include "base/Ascii.h"
#include "base/HTString.h"

#include <vector>

namespace {

size_t caselessHash(std::string_view name)
{
    size_t hash = 0;
    for (char c : name)
        hash = hash * 31 + (byteOf(c) | ('a' - 'A'));
    return hash;
}

/// The atoms by name without regard to case, by open addressing at most half full: a program makes a few hundred
/// atoms as it starts, and a lookup measures the name once.
class AtomTable {
public:
    const HTAtom *&slotOf(std::string_view name, size_t hash)
    {
        size_t mask = slots_.size() - 1;
        for (size_t at = hash & mask;; at = (at + 1) & mask)
            if (!slots_[at] || equalsNoCase(slots_[at]->name, name))
                return slots_[at];
    }

    /// Makes room for one more atom; the slots found before are no longer valid.
    bool makeRoom()
    {
        if ((count_ + 1) * 2 <= slots_.size())
            return false;
        std::vector<const HTAtom *> old(slots_.size() * 2);
        std::swap(old, slots_);
        for (const HTAtom *atom : old)
            if (atom)
                slotOf(atom->name, caselessHash(atom->name)) = atom;
        return true;
    }

    void added() { ++count_; }

private:
    std::vector<const HTAtom *> slots_ = std::vector<const HTAtom *>(256);
    size_t count_ = 0;
};

} // namespace

const HTAtom *HTAtom_for(std::string_view name)
{
    static auto &atoms = *new AtomTable;
    // Callers tend to ask for the same few atoms in turn: the last two answers are tried first, by their exact name.
    static const HTAtom *recent[2] = {};
    for (const HTAtom *atom : recent)
        if (atom && atom->name == name)
            return atom;
    size_t hash = caselessHash(name);
    const HTAtom **slot = &atoms.slotOf(name, hash);
    if (!*slot) {
        if (atoms.makeRoom())
            slot = &atoms.slotOf(name, hash);
        *slot = new HTAtom{std::string(name)};
        atoms.added();
    }
    recent[1] = recent[0];
    recent[0] = *slot;
    return *slot;
}
