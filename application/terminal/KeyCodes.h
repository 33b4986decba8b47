/// The key values that every reader of keys shares: bytes 0 to 255, the program's special keys from 0x100, and the
/// flag bits that travel with a key.
#pragma once

namespace key {
enum : int {
    UPARROW = 0x100,
    DNARROW = 0x101,
    RTARROW = 0x102,
    LTARROW = 0x103,
    PGDOWN = 0x104,
    PGUP = 0x105,
    HOME = 0x106,
    END = 0x107,
    F1 = 0x108,
    DO_KEY = 0x109,
    FIND_KEY = 0x10a,
    SELECT_KEY = 0x10b,
    INSERT_KEY = 0x10c,
    REMOVE_KEY = 0x10d,
    DO_NOTHING = 0x10e,
    BACKTAB_KEY = 0x10f,
    F2 = 0x110,
    F12 = 0x11a,
    MOUSE_KEY = 0x11d,
};
} // namespace key

/// The highest plain key value, and the number of slots of a key map (for the values -1 to that).
constexpr int ZBKeyMax = 659;
constexpr int ZBKeyMapSlots = 661;

constexpr int ZBKeyMeta = 0x2000;
/// The low byte is a main-loop command that the key stands for.
constexpr int ZBKeyCommand = 0x800;
/// The low byte is a command, bits 8 to 14 an edit action.
constexpr int ZBKeyCommandAction = 0x8000;
/// The value is already a program key code, not a curses one.
constexpr int ZBKeyInternal = 0x400;
/// Modifier bits of the edit-key maps: a repeated key, and the key after the first prefix.
constexpr int ZBKeyRepeat = 0x1000;
constexpr int ZBKeyModifier1 = 0x4000;

constexpr int ZBKeyControl(char c) { return c & 0x1f; }
