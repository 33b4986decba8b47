// The style hash: names to slots. A name keeps its slot for the whole run, so that the slot numbers stored in the
// lines of rendered documents stay valid across sheet reloads; a full hash gives new names no style at all rather
// than taking a configured name's slot.
#include "application/terminal/Styles.h"

#include "application/system/Settings.h"
#include "base/HTString.h"
#include "base/Trace.h"
#include "library/markup/HTMLDTD.h"

#include <cctype>
#include <deque>
#include <vector>

namespace {

/// The slots in use: most of the hash stays empty, so a slot holds the place of its record, made when the slot is
/// first taken or configured.
class Slots {
public:
    ZBStyleSlot *find(int slot) const
    {
        if (places_.empty() || places_[slot] == 0)
            return nullptr;
        return &records_[places_[slot] - 1];
    }
    ZBStyleSlot &take(int slot)
    {
        if (places_.empty())
            places_.assign(CSHASHSIZE, 0);
        if (places_[slot] == 0) {
            records_.emplace_back();
            places_[slot] = static_cast<int>(records_.size());
        }
        return records_[places_[slot] - 1];
    }
    template <class Each> void forEach(Each each)
    {
        for (ZBStyleSlot &record : records_)
            each(record);
    }
    void clear()
    {
        places_.clear();
        places_.shrink_to_fit();
        records_.clear();
    }

private:
    std::vector<int> places_;                 ///< for each slot, 1 + the place of its record; 0 for none
    mutable std::deque<ZBStyleSlot> records_; ///< records stay where they are as more come
};

/// The hash and what speeds its use. The slots' records are made as names come, so that a run without styles never
/// touches them.
struct StyleHashState {
    Slots slots;
    int collisions = 0;
    /// The lowered name being looked up, kept to save an allocation for each look-up.
    std::string scratch;
    /// The slot of each element's name, once `tag_hashes_cached`.
    int tag_hashes[HTML_ALL_ELEMENTS] = {};
    bool tag_hashes_cached = false;
};
StyleHashState state;

int hashOf(std::string_view lowered)
{
    unsigned h = 0;
    for (char c : lowered)
        h = (static_cast<unsigned char>(c) + 3 * h) % CSHASHSIZE;
    return static_cast<int>(h);
}

int lookup(std::string_view lowered)
{
    int home = hashOf(lowered);
    for (int i = 0; i < CSHASHSIZE; ++i) {
        int slot = (home + i) % CSHASHSIZE;
        ZBStyleSlot *s = state.slots.find(slot);
        if (!s || s->name.empty()) {
            state.slots.take(slot).name = std::string(lowered);
            return slot;
        }
        if (s->name == lowered)
            return slot;
        ++state.collisions;
    }
    return -1;
}

} // namespace

int ZBStyleHash(std::string_view name)
{
    if (setting::ZBDumpMode)
        return 0;
    state.scratch.assign(name);
    for (char &c : state.scratch)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    // The empty name has a slot of its own too: it is stored as a name nothing else can have.
    if (state.scratch.empty())
        state.scratch = "\x01";
    return lookup(state.scratch);
}

int ZBStyleHash3(std::string_view a, std::string_view b, std::string_view c)
{
    std::string joined;
    joined.reserve(a.size() + b.size() + c.size());
    joined.append(a).append(b).append(c);
    return ZBStyleHash(joined);
}

const ZBStyleSlot *ZBStyleSlotAt(int slot)
{
    static const ZBStyleSlot free_slot;
    if (slot < 0 || slot >= CSHASHSIZE)
        return nullptr;
    const ZBStyleSlot *found = state.slots.find(slot);
    return found ? found : &free_slot;
}
ZBStyleSlot *ZBStyleSlotForWrite(int slot)
{
    return slot >= 0 && slot < CSHASHSIZE ? &state.slots.take(slot) : nullptr;
}

int ZBConfiguredStyle(std::string_view name)
{
    int slot = ZBStyleHash(name);
    const ZBStyleSlot *s = ZBStyleSlotAt(slot);
    return s && s->set ? slot : -1;
}

void ZBHashStatistics()
{
    int names = 0, used = 0;
    state.slots.forEach([&](const ZBStyleSlot &s) {
        names += !s.name.empty();
        used += s.set;
    });
    ZB_TRACE("Style hash:\n");
    ZB_TRACE("%5d names allocated\n", names);
    ZB_TRACE("%5d buckets used\n", used);
    ZB_TRACE("%5d hash collisions\n", state.collisions);
}

void ZBFreeStyleHash()
{
    state.slots.clear();
    state.scratch.clear();
    state.scratch.shrink_to_fit();
    state.collisions = 0;
    state.tag_hashes_cached = false;
}

void ZBClearStyleSettings()
{
    state.slots.forEach([](ZBStyleSlot &s) {
        s.set = false;
        s.colour_attr = -1;
        s.mono_attr = 0;
        s.attr_without_pair = 0;
    });
}

void ZBCacheTagStyleHashes()
{
    for (int i = 0; i < HTML_ELEMENTS; ++i) {
        std::string_view name = HTML_dtd.tags[i].nameView();
        state.tag_hashes[i] = name.empty() ? -1 : ZBStyleHash(name);
    }
    state.tag_hashes_cached = true;
}

int ZBTagStyleHash(int element)
{
    if (element < 0 || element >= HTML_ELEMENTS)
        return -1;
    if (setting::ZBDumpMode)
        return 0;
    if (!state.tag_hashes_cached)
        ZBCacheTagStyleHashes();
    return state.tag_hashes[element];
}

int ZBTrimClassPathHash(std::string_view tag, std::string &class_path)
{
    std::string key = ";";
    for (char c : tag.substr(0, 61))
        if (c != ' ' && c != '\t')
            key += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (class_path.empty())
        return ZBStyleHash(key.substr(1));
    size_t at = class_path.rfind(key);
    if (at == std::string::npos)
        return ZBStyleHash(class_path);
    int slot = ZBStyleHash(std::string_view(class_path).substr(at + 1));
    class_path.resize(at);
    return slot;
}

int ZBFastTrimClassPath(std::string_view tag, std::string &class_path)
{
    ZB_TRACE_WHEN(isTracing(TraceGroup::Style), "STYLE.fast-trim: [%s] from [%s]: ", tag, class_path);
    if (class_path.empty())
        return ZBStyleHash("");
    for (size_t at = class_path.rfind(';'); at != std::string::npos;
         at = at ? class_path.rfind(';', at - 1) : std::string::npos) {
        std::string_view after = std::string_view(class_path).substr(at + 1);
        if (after.size() >= tag.size() && equalsNoCase(after.substr(0, tag.size()), tag)) {
            int slot = ZBStyleHash(after);
            class_path.resize(at);
            ZB_TRACE_WHEN(isTracing(TraceGroup::Style), "success.\n");
            return slot;
        }
        if (at == 0)
            break;
    }
    ZB_TRACE_WHEN(isTracing(TraceGroup::Style), "failed.\n");
    return ZBStyleHash(class_path);
}
