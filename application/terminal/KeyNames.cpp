#include "application/terminal/KeyNames.h"

#include "application/terminal/KeyCodes.h"
#include "base/Printf.h"
#include "base/ZBStrings.h"
#include "charsets/Settings.h"
#include "charsets/UCRegistry.h"

#include <curses.h>
#include <optional>
#include <strings.h>
#include <utility>

namespace {

constexpr ZBKeySymbol symbols[] = {
    {"UPARROW", KEY_UP, key::UPARROW},
    {"DNARROW", KEY_DOWN, key::DNARROW},
    {"RTARROW", KEY_RIGHT, key::RTARROW},
    {"LTARROW", KEY_LEFT, key::LTARROW},
    {"PGDOWN", KEY_NPAGE, key::PGDOWN},
    {"PGUP", KEY_PPAGE, key::PGUP},
    {"HOME", KEY_HOME, key::HOME},
    {"END", KEY_END, key::END},
    {"F1", KEY_F(1), key::F1},
    {"F2", KEY_F(2), key::F2},
    {"F3", KEY_F(3), key::F2 + 1},
    {"F4", KEY_F(4), key::F2 + 2},
    {"F5", KEY_F(5), key::F2 + 3},
    {"F6", KEY_F(6), key::F2 + 4},
    {"F7", KEY_F(7), key::F2 + 5},
    {"F8", KEY_F(8), key::F2 + 6},
    {"F9", KEY_F(9), key::F2 + 7},
    {"F10", KEY_F(10), key::F2 + 8},
    {"F11", KEY_F(11), key::F2 + 9},
    {"F12", KEY_F(12), key::F12},
    {"DO_KEY", KEY_F(16), key::DO_KEY},
    {"FIND_KEY", KEY_FIND, key::FIND_KEY},
    {"SELECT_KEY", KEY_SELECT, key::SELECT_KEY},
    {"INSERT_KEY", KEY_IC, key::INSERT_KEY},
    {"REMOVE_KEY", KEY_DC, key::REMOVE_KEY},
    {"DO_NOTHING", key::DO_NOTHING | ZBKeyInternal, key::DO_NOTHING},
    {"BACKTAB_KEY", KEY_BTAB, key::BACKTAB_KEY},
};

struct KeyLabel {
    int code;
    const char *label;
};

constexpr KeyLabel labels[] = {
    {9, "<tab>"},
    {13, "<return>"},
    {27, "ESC"},
    {32, "<space>"},
    {60, "<"},
    {62, ">"},
    {127, "<delete>"},
    {key::UPARROW, "Up Arrow"},
    {key::DNARROW, "Down Arrow"},
    {key::RTARROW, "Right Arrow"},
    {key::LTARROW, "Left Arrow"},
    {key::PGDOWN, "Page Down"},
    {key::PGUP, "Page Up"},
    {key::HOME, "Home"},
    {key::END, "End"},
    {key::F1, "F1"},
    {key::F2, "F2"},
    {key::F2 + 1, "F3"},
    {key::F2 + 2, "F4"},
    {key::F2 + 3, "F5"},
    {key::F2 + 4, "F6"},
    {key::F2 + 5, "F7"},
    {key::F2 + 6, "F8"},
    {key::F2 + 7, "F9"},
    {key::F2 + 8, "F10"},
    {key::F2 + 9, "F11"},
    {key::F12, "F12"},
    {key::DO_KEY, "Do key"},
    {key::FIND_KEY, "Find key"},
    {key::SELECT_KEY, "Select key"},
    {key::INSERT_KEY, "Insert key"},
    {key::REMOVE_KEY, "Remove key"},
    {key::DO_NOTHING, "(DO_NOTHING)"},
    {key::BACKTAB_KEY, "Back Tab"},
    {key::MOUSE_KEY, "mouse pseudo key"},
};
static_assert(std::size(labels) == 35 && std::size(symbols) == 27);

const char *labelOf(int key)
{
    for (const KeyLabel &row : labels)
        if (row.code == key)
            return row.label;
    return nullptr;
}

/// A whole number as strtol reads it with `base`, or none.
std::optional<long> wholeNumber(std::string_view text, int base)
{
    std::string copy(text);
    char *end = nullptr;
    long value = std::strtol(copy.c_str(), &end, base);
    if (copy.empty() || *end != '\0')
        return std::nullopt;
    return value;
}

} // namespace

std::span<const ZBKeySymbol> ZBKeySymbols() { return symbols; }

std::string ZBKeyName(int key, bool for_page)
{
    if (const char *label = labelOf(key))
        return std::string(label).substr(0, 29);
    if (key >= 33 && key <= 126)
        return std::string(1, static_cast<char>(key));
    if (for_page && key >= 128 && key <= 255) {
        if (key >= UCLowestShown(setting::character_set))
            return std::string(1, static_cast<char>(key));
        return HTSprintf("0x%x", key);
    }
    if (key >= 0 && key < 32)
        return HTSprintf("^%c", key + 64);
    if (key >= 0 && key < 256)
        return HTSprintf("0x%x", key);
    return HTSprintf("key-0x%x", key);
}

int ZBKeyCodeByLabel(std::string_view text)
{
    if (text.size() == 1)
        return byteOf(text[0]) < 128 ? byteOf(text[0]) : -1;
    if (text.size() == 2 && text[0] == '^')
        return text[1] & 0x1f;
    if (text.size() > 2 && strncasecmp(text.data(), "0x", 2) == 0)
        if (std::optional<long> value = wholeNumber(text.substr(2), 16))
            return static_cast<int>(*value);
    if (text.size() > 6 && strncasecmp(text.data(), "key-", 4) == 0)
        if (std::optional<long> value = wholeNumber(text.substr(4), 0))
            return static_cast<int>(*value);
    for (const KeyLabel &row : labels)
        if (std::string_view(row.label).size() == text.size() && strncasecmp(row.label, text.data(), text.size()) == 0)
            return row.code;
    return -1;
}

int ZBFirstKeyInHelpOrder(const std::function<bool(int)> &wanted)
{
    constexpr std::pair<int, int> ranges[] = {{97, 122}, {32, 96}, {123, 126}, {0, 31}, {256, 660}, {127, 255}};
    for (auto [first, last] : ranges)
        for (int key = first; key <= last; ++key)
            if (wanted(key))
                return key;
    return -1;
}
