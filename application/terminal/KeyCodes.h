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

/// The flags that travel with a key value.
enum class ZBKeyFlag : int {
    /// The value is already a program key code, not a curses one.
    Internal = 0x400,
    /// The low byte is a main-loop command that the key stands for.
    Command = 0x800,
    /// Modifiers of the edit-key maps: a repeated key, and the key after the first prefix.
    Repeat = 0x1000,
    Meta = 0x2000,
    Modifier1 = 0x4000,
    /// The low byte is a command, bits 8 to 14 an edit action.
    CommandAction = 0x8000,
};
constexpr int ZBKeyMeta = static_cast<int>(ZBKeyFlag::Meta);
constexpr int ZBKeyCommand = static_cast<int>(ZBKeyFlag::Command);
constexpr int ZBKeyCommandAction = static_cast<int>(ZBKeyFlag::CommandAction);
constexpr int ZBKeyInternal = static_cast<int>(ZBKeyFlag::Internal);
constexpr int ZBKeyRepeat = static_cast<int>(ZBKeyFlag::Repeat);
constexpr int ZBKeyModifier1 = static_cast<int>(ZBKeyFlag::Modifier1);

/// A key as the readers give it: its code (a byte, a program key from 0x100, or a command in the low byte) with its
/// flags. The value as a whole is what the command log, the key-map file and the traces show; -1 is no key (the
/// command script ended).
class ZBKey {
public:
    constexpr ZBKey() = default;
    constexpr explicit ZBKey(int value) : value_(value) {}
    /// The key that stands for the main-loop command `code`.
    static constexpr ZBKey command(int code) { return ZBKey(ZBKeyCommand | code); }

    constexpr int value() const { return value_; }
    /// The key without its flags: the low 11 bits.
    constexpr int code() const { return value_ & 0x7ff; }
    /// The command of a command key: the low byte.
    constexpr int commandCode() const { return value_ & 0xff; }
    constexpr bool has(ZBKeyFlag flag) const { return (value_ & static_cast<int>(flag)) != 0; }
    constexpr ZBKey with(ZBKeyFlag flag) const { return ZBKey(value_ | static_cast<int>(flag)); }
    constexpr ZBKey without(ZBKeyFlag flag) const { return ZBKey(value_ & ~static_cast<int>(flag)); }
    /// A key that names a main-loop command itself: the command flag without an edit action.
    constexpr bool isCommand() const { return has(ZBKeyFlag::Command) && !has(ZBKeyFlag::CommandAction); }
    /// The key is exactly this value: a character or a program key without flags.
    constexpr bool is(int value) const { return value_ == value; }
    constexpr bool operator==(const ZBKey &) const = default;

private:
    int value_ = -1;
};

constexpr int ZBKeyControl(char c) { return c & 0x1f; }
