// The ring of status-line messages: made at the first store with the size the setting has then, and kept that size.
#include "application/features/messages/MessageRing.h"

#include "application/Settings.h"
#include "base/ZBStrings.h"

#include <algorithm>
#include <vector>

namespace {

/// The slots, used round; `next` is the slot the next message takes.
struct ZBMessageRing {
    std::vector<std::string> slots;
    size_t next = 0;
    size_t stored = 0;
};

ZBMessageRing &ring()
{
    static ZBMessageRing messages;
    return messages;
}

} // namespace

void ZBMessageRingAdd(std::string text)
{
    ZBMessageRing &r = ring();
    if (r.slots.empty())
        r.slots.resize(static_cast<size_t>(std::max(setting::status_buffer_size, 2)));
    if (r.next >= r.slots.size())
        r.next = 0;
    r.slots[r.next++] = std::move(text);
    r.stored = std::min(r.stored + 1, r.slots.size());
}

void ZBStoreMessage(std::string_view text) { ZBMessageRingAdd(std::string(text)); }

std::vector<std::string> ZBStoredMessages()
{
    const ZBMessageRing &r = ring();
    std::vector<std::string> out;
    size_t size = r.slots.size();
    for (size_t k = 0; k < r.stored; ++k)
        out.push_back(r.slots[(r.next + size - r.stored + k) % size]);
    return out;
}

std::string ZBMessageRingText()
{
    if (ring().slots.empty())
        return "";
    std::string text = "\n";
    for (const std::string &message : ZBStoredMessages())
        text += ZBVisibleControls(message) + "\n";
    return text;
}
