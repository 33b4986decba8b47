// The style hash: names to slots. A name keeps its slot for the whole run, so that the slot numbers stored in the
// lines of rendered documents stay valid across sheet reloads; a full hash gives new names no style at all rather
// than taking a configured name's slot.
#include "application/terminal/Styles.h"

#include "application/system/Settings.h"
#include "base/HTString.h"
#include "base/Trace.h"
#include "library/markup/HTMLDTD.h"

#include <array>
#include <cctype>

namespace {

std::array<ZBStyleSlot, CSHASHSIZE> &slots()
{
    static std::array<ZBStyleSlot, CSHASHSIZE> hash;
    return hash;
}
int collisions = 0;
std::string scratch;
int tagHashes[HTML_ALL_ELEMENTS] = {};
bool tagHashesCached = false;

int hashOf(std::string_view lowered)
{
    unsigned h = 0;
    for (char c : lowered)
        h = (static_cast<unsigned char>(c) + 3 * h) % CSHASHSIZE;
    return static_cast<int>(h);
}

int lookup(std::string_view lowered)
{
    auto &hash = slots();
    int home = hashOf(lowered);
    for (int i = 0; i < CSHASHSIZE; ++i) {
        int slot = (home + i) % CSHASHSIZE;
        ZBStyleSlot &s = hash[slot];
        if (s.name.empty()) {
            s.name = std::string(lowered);
            return slot;
        }
        if (s.name == lowered)
            return slot;
        ++collisions;
    }
    return -1;
}

} // namespace

int ZBStyleHash(std::string_view name)
{
    if (setting::ZBDumpMode)
        return 0;
    scratch.assign(name);
    for (char &c : scratch)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    // The empty name has a slot of its own too: it is stored as a name nothing else can have.
    if (scratch.empty())
        scratch = "\x01";
    return lookup(scratch);
}

int ZBStyleHash3(std::string_view a, std::string_view b, std::string_view c)
{
    std::string joined;
    joined.reserve(a.size() + b.size() + c.size());
    joined.append(a).append(b).append(c);
    return ZBStyleHash(joined);
}

const ZBStyleSlot *ZBStyleSlotAt(int slot) { return slot >= 0 && slot < CSHASHSIZE ? &slots()[slot] : nullptr; }
ZBStyleSlot *ZBStyleSlotForWrite(int slot) { return slot >= 0 && slot < CSHASHSIZE ? &slots()[slot] : nullptr; }

int ZBConfiguredStyle(std::string_view name)
{
    int slot = ZBStyleHash(name);
    const ZBStyleSlot *s = ZBStyleSlotAt(slot);
    return s && s->set ? slot : -1;
}

void ZBHashStatistics()
{
    int names = 0, used = 0;
    for (const ZBStyleSlot &s : slots()) {
        names += !s.name.empty();
        used += s.set;
    }
    ZB_TRACE("Style hash:\n");
    ZB_TRACE("%5d names allocated\n", names);
    ZB_TRACE("%5d buckets used\n", used);
    ZB_TRACE("%5d hash collisions\n", collisions);
}

void ZBFreeStyleHash()
{
    for (ZBStyleSlot &s : slots())
        s = ZBStyleSlot{};
    scratch.clear();
    scratch.shrink_to_fit();
    collisions = 0;
    tagHashesCached = false;
}

void ZBClearStyleSettings()
{
    for (ZBStyleSlot &s : slots()) {
        s.set = false;
        s.colour_attr = -1;
        s.mono_attr = 0;
        s.attr_without_pair = 0;
    }
}

void ZBCacheTagStyleHashes()
{
    for (int i = 0; i < HTML_ELEMENTS; ++i) {
        std::string_view name = HTML_dtd.tags[i].nameView();
        tagHashes[i] = name.empty() ? -1 : ZBStyleHash(name);
    }
    tagHashesCached = true;
}

int ZBTagStyleHash(int element)
{
    if (element < 0 || element >= HTML_ELEMENTS)
        return -1;
    if (setting::ZBDumpMode)
        return 0;
    if (!tagHashesCached)
        ZBCacheTagStyleHashes();
    return tagHashes[element];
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
