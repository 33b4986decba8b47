#include "application/terminal/KeyInput.h"

#include "application/Settings.h"
#include "application/system/ExternalPrograms.h"
#include "application/system/Host.h"
#include "application/system/Interrupts.h"
#include "application/system/PendingSignal.h"
#include "application/system/SafeFiles.h"
#include "application/system/TempFiles.h"
#include "application/terminal/Curses.h"
#include "application/terminal/Host.h"
#include "application/terminal/KeyCodes.h"
#include "application/terminal/KeyDescriptions.h"
#include "application/terminal/KeyNames.h"
#include "application/terminal/Mouse.h"
#include "application/terminal/Settings.h"
#include "application/terminal/StatusLine.h"
#include "application/terminal/Window.h"
#include "base/Ascii.h"
#include "base/BuildConfig.h"
#include "base/File.h"
#include "base/Printf.h"
#include "base/Trace.h"
#include "base/ZBStrings.h"
#include "charsets/Settings.h"
#include "charsets/UCRegistry.h"
#include "library/host/Host.h"

#include <cerrno>
#include <cstdio>
#include <curses.h>
#include <optional>
#include <strings.h>

namespace {

/// The key reader's switches and its files, for the life of the program.
struct KeyInputState {
    /// A key description resolved to ESC: sequences are left to curses.
    bool escapeBound = false;
    /// Set explicitly, or else following the display charset: 0x9B starts a sequence where it shows nothing.
    std::optional<bool> csiAsEscape;
    File script;
    File log;
    /// Keys that the trace must not show while a hidden text is edited.
    bool keysHidden = false;
};
KeyInputState state;

bool csiStartsSequence() { return state.csiAsEscape.value_or(UCLowestShown(setting::character_set) > 155); }

constexpr int ESC = 27;
constexpr int CSI = 0x9b;

/// The program key that a final character names, or 0.
int finalKey(int c2, int c1)
{
    switch (c2) {
    case 'A':
    case 'x': return key::UPARROW;
    case 'B':
    case 'r': return key::DNARROW;
    case 'C':
    case 'v': return key::RTARROW;
    case 'D':
    case 't': return key::LTARROW;
    case 'P':
    case 'u': return key::F1;
    case 'q': return key::END;
    case 's': return key::PGDOWN;
    case 'w': return key::HOME;
    case 'y': return key::PGUP;
    case 'M': return '\n';
    case 'l': return '+';
    case 'm': return '-';
    case 'p': return '0';
    case 'k': return c1 == 'O' ? '+' : 0;
    default: return 0;
    }
}

/// "ESC [ n ~" and its longer forms; 0 when the sequence does not complete.
int bracketedDigit(int c2, const std::function<int()> &next)
{
    constexpr int tilde[] = {key::FIND_KEY, key::INSERT_KEY, key::REMOVE_KEY, key::SELECT_KEY, key::PGUP, key::PGDOWN};
    int d = next();
    if (d == '~')
        return tilde[c2 - '1'];
    if (c2 == '2' && (d == '8' || d == '9')) {
        int e = next();
        if (e == '~')
            return d == '8' ? key::F1 : key::DO_KEY;
        next();
        return 0;
    }
    if (d >= 0)
        next();
    return 0;
}

} // namespace

ZBDecodedKey ZBDecodeEscape(int first, const std::function<int()> &next)
{
    int c1 = next();
    if (c1 < 0)
        return {first, true, false};
    bool introduced = c1 == '[' || c1 == 'O';
    int c2 = introduced ? next() : c1;
    bool bracketed = c1 == '[' || first == CSI;
    bool meta = first == ESC && !introduced;
    if (int found = finalKey(c2, c1))
        return {found, true, false};
    if (c2 == 'k' && (c1 != 'O'))
        return meta ? ZBDecodedKey{ZBKeyMeta | c1, false, false} : ZBDecodedKey{first, true, false};
    if (bracketed && c2 == '[') {
        int c3 = next();
        return {c3 == 'A' ? key::F1 : first, true, false};
    }
    if (c2 >= '1' && c2 <= '6') {
        if (bracketed) {
            int found = bracketedDigit(c2, next);
            return {found ? found : first, true, false};
        }
        if (meta)
            return {ZBKeyMeta | c1, false, false};
        return {first, true, false}; // a digit after ESC O
    }
    if (meta)
        return {ZBKeyMeta | c1, false, false};
    if (isAsciiDigit(c2) && c1 == 'O')
        return {first, true, false};
    ZB_TRACE("Unknown key sequence: %d:%d:%d\n", first, c1, c2);
    return {first, true, true};
}

int ZBTranslateCursesKey(int value, int mode)
{
    if (value & ZBKeyCommandAction)
        return mode == ZBKEY_FORM || mode == ZBKEY_PROMPT ? value : ZBKeyCommand | (value & 0xff);
    if (value & ZBKeyInternal)
        return value & ~ZBKeyInternal;
    if (value & ZBKeyCommand)
        return value;
    int meta = value & ZBKeyMeta;
    int c = meta ? value & 0x7ff : value;
    struct Pair {
        int curses;
        int program;
    };
    static const Pair table[] = {
        {KEY_DOWN, key::DNARROW},  {KEY_UP, key::UPARROW},
        {KEY_LEFT, key::LTARROW},  {KEY_RIGHT, key::RTARROW},
        {KEY_HOME, key::HOME},     {KEY_A1, key::HOME},
        {KEY_BACKSPACE, 127},      {KEY_F(1), key::F1},
        {KEY_HELP, key::F1},       {KEY_F(16), key::DO_KEY},
        {KEY_REDO, key::DO_KEY},   {KEY_DC, key::REMOVE_KEY},
        {KEY_IC, key::INSERT_KEY}, {KEY_CLEAR, 18},
        {KEY_NPAGE, key::PGDOWN},  {KEY_C3, key::PGDOWN},
        {KEY_PPAGE, key::PGUP},    {KEY_A3, key::PGUP},
        {KEY_ENTER, 10},           {KEY_LL, key::END},
        {KEY_C1, key::END},        {KEY_END, key::END},
        {KEY_B2, key::DO_NOTHING}, {KEY_BTAB, key::BACKTAB_KEY},
        {KEY_FIND, key::FIND_KEY}, {KEY_SELECT, key::SELECT_KEY},
    };
    int result = c;
    bool found = false;
    for (const Pair &pair : table)
        if (pair.curses == c) {
            result = pair.program;
            found = true;
            break;
        }
    if (!found && c >= KEY_F(2) && c <= KEY_F(12))
        result = key::F2 + (c - KEY_F(2));
    else if (!found && c > ZBKeyMax)
        result = 0;
    return result | meta;
}

ZBScriptLine ZBParseScriptLine(std::string_view line)
{
    std::string_view rest = trimmed(line);
    std::string_view word = takeWord(rest);
    rest = ZBSkipSpace(rest);
    ZBScriptLine parsed;
    if (word.size() == 3 && strncasecmp(word.data(), "key", 3) == 0) {
        parsed.key = ZBKeyCodeByLabel(rest);
        if (parsed.key >= 0)
            parsed.kind = ZBScriptLine::Key;
    } else if (word == "set") {
        size_t end = rest.find_first_of("= \t");
        parsed.name = std::string(rest.substr(0, end));
        std::string_view value = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        parsed.value = std::string(ZBSkipSpace(value));
        parsed.kind = parsed.name.empty() ? ZBScriptLine::Skip : ZBScriptLine::Set;
    } else if (word.size() == 4 && strncasecmp(word.data(), "exit", 4) == 0) {
        parsed.kind = ZBScriptLine::Exit;
    }
    return parsed;
}

std::string ZBCmdLogHeader(const std::vector<std::string> &arguments, std::string_view version, std::string_view date)
{
    std::string header = HTSprintf("# Command logfile created by %s %s (%s)\n", "Zorbel", version, date);
    for (size_t n = 0; n < arguments.size(); ++n)
        header += HTSprintf("# Arg%d = %s\n", static_cast<int>(n), arguments[n]);
    return header;
}

void ZBSetCSIAsEscape(bool flag) { state.csiAsEscape = flag; }
void ZBSetEscapeBound() { state.escapeBound = true; }
bool ZBEscapeBound() { return state.escapeBound; }

void ZBOpenCmdScript(std::string_view path)
{
    if (path.empty())
        return;
    state.script = File(std::fopen(std::string(path).c_str(), "r"));
    ZB_TRACE("ZBOpenCmdScript(%s) %s\n", path, state.script ? "SUCCESS" : "FAIL");
}

bool ZBHaveCmdScript() { return static_cast<bool>(state.script); }

void ZBOpenCmdLog(const std::vector<std::string> &arguments)
{
    std::string_view path = setting::cmd_log.view();
    if (path.empty())
        return;
    state.log = ZBOpenNewFile(path);
    if (state.log)
        std::fputs(ZBCmdLogHeader(arguments, ZBVersion, "28 Dec 2026").c_str(), state.log.get());
}

void ZBCloseCmdScriptAndLog()
{
    if (state.log)
        ZBCloseOutputFile(state.log.release());
    state.script = File();
    setting::cmd_log.reset();
    setting::cmd_script.reset();
}

namespace {

/// The next key of the command script; none when the script ended.
std::optional<int> scriptKey()
{
    std::string line;
    while (state.script && ZBReadWholeLine(line, state.script.get())) {
        ZBScriptLine parsed = ZBParseScriptLine(line);
        switch (parsed.kind) {
        case ZBScriptLine::Key:
            if (std::feof(state.script.get()))
                state.script = File();
            ZBSleepReplay();
            if (ZBCursesActive())
                ZBRefresh();
            return parsed.key;
        case ZBScriptLine::Set:
            if (ZBSetConfigValue(parsed.name, parsed.value))
                ZB_TRACE("ZBSetConfigValue(%s, %s)\n", parsed.name, parsed.value);
            else if (ZBsetRcValue(parsed.name, parsed.value))
                ZB_TRACE("ZBsetRcValue(%s, %s)\n", parsed.name, parsed.value);
            else
                ZB_TRACE("?? set ignored %s\n", parsed.name);
            break;
        case ZBScriptLine::Exit: ZBExitRestoringSignals(0);
        case ZBScriptLine::Skip: break;
        }
    }
    state.script = File();
    return std::nullopt;
}

ZBKey finish(int mode, int value)
{
    ZB_TRACE_WHEN(setting::trace && !state.keysHidden, "ZBReadCmdKey(%d) ->%s (%#x)\n", mode, ZBKeyName(value, true),
                  value);
    // The characters of a hidden answer stay out of the log; the key that ends it is kept, so a replay goes on.
    bool secret = state.keysHidden && value >= 32 && value <= 255 && value != 127;
    if (state.log && !secret)
        std::fprintf(state.log.get(), "key %s\n", ZBKeyName(value, false).c_str());
    return ZBKey(value);
}

/// The window that keys are read from: the popup while one is shown.
WINDOW *activeWindow()
{
    ZBWindow *window = ZBActiveWindow();
    return window && window->win ? window->win : stdscr;
}

/// Waits for a key without blocking in curses: the wait ends on a key, on a signal to end the program (which ends it
/// there), and on a new window size, which gives ERR with EINTR so that the page is drawn again at once. Other
/// handlers (an interrupt that a form or a mail only notes) leave the wait going, as a restarted read would.
int getKey()
{
    WINDOW *window = activeWindow();
    if (!window)
        return wgetch(window);
    int c = ERR;
    for (;;) {
        // A key that curses holds already, or that the terminal has, comes without a wait.
        nodelay(window, TRUE);
        c = wgetch(window);
        nodelay(window, FALSE);
        if (c != ERR)
            break;
        if (ZBWaitReadable(0, -1) != ZBWaitEnd::Interrupted) {
            // Input is there, or its end: the read does not wait.
            errno = 0;
            c = wgetch(window);
            break;
        }
        if (ZBRecentSizeChange()) {
            errno = EINTR;
            return ERR;
        }
    }
    // Reading may have turned the terminal's newline translation back on.
    ZBTtyNewlineMode(!ZBCursesActive());
    return c;
}

struct TerminalValue {
    int value;
    /// The value is the key to return as it is.
    bool final;
};

/// One read of the terminal, with the interrupted read and the end of input handled. None means read again.
std::optional<TerminalValue> terminalValue(int mode)
{
    if (errno == EINTR)
        errno = 0;
    std::clearerr(stdin);
    int c = getKey();
    int failure = errno;
    ZB_TRACE_WHEN(setting::trace && !state.keysHidden, "GETCH%d: Got %#x.\n", mode, c);
    if (c == ERR && failure == EINTR) {
        ZB_TRACE("Got EOF with EINTR, recent_sizechange so far is %d\n", ZBRecentSizeChange() ? 1 : 0);
        if (!ZBRecentSizeChange()) {
            ZBOnWindowResize(0);
            ZB_TRACE("Now recent_sizechange is %d\n", ZBRecentSizeChange() ? 1 : 0);
        }
        errno = 0;
        return TerminalValue{key::DO_NOTHING, true};
    }
    bool ended = c == ERR || std::feof(stdin) || std::ferror(stdin);
    if (ended && ZBNoZap() > 1) {
        ZB_TRACE("nozap: Got EOF, curses %s, stdin is %p, ZBNoZapKey reduced from %d to 0.\n",
                 ZBCursesActive() ? "on" : "off", static_cast<const void *>(stdin), ZBNoZap());
        ZBEndInitialNoZap();
        if (ZBReopenInput() > 0) {
            if (ZBCursesActive()) {
                ZBStopCurses();
                ZBStartCurses();
                refresh();
            }
            return std::nullopt;
        }
    }
    if (ended) {
        if (ZBRecentSizeChange())
            return TerminalValue{7, true};
        ZBShutdown();
        ZBExitProgram(0);
    }
    return TerminalValue{c, false};
}

} // namespace

void ZBHideKeysFromTrace(bool hidden) { state.keysHidden = hidden; }

ZBKey ZBReadCmdKey(int mode)
{
    // Every key read is a safe point: the keys of a command script come without a wait that would be one.
    ZBActOnPendingSignal();
    if (state.script) {
        if (std::optional<int> key = scriptKey())
            return finish(mode, *key);
        return ZBKey();
    }
    for (;;) {
        std::optional<TerminalValue> read = terminalValue(mode);
        if (!read)
            continue;
        if (read->final)
            return finish(mode, read->value);
        int c = read->value;
        if (!state.escapeBound && (c == ESC || (c == CSI && csiStartsSequence()))) {
            ZBDecodedKey decoded = ZBDecodeEscape(c, [] { return getKey(); });
            if (decoded.unknown && !ZBTraceLog() && setting::trace)
                ZBSleepMs(setting::messagesecs);
            if (decoded.program)
                return finish(mode, decoded.key);
            c = decoded.key;
        }
        int meta = c & ZBKeyMeta;
        int plain = c & ~ZBKeyMeta;
        if (plain == KEY_RESIZE) {
            ZB_TRACE("Got KEY_RESIZE, recent_sizechange so far is %d\n", ZBRecentSizeChange() ? 1 : 0);
            ZBOnWindowResize(0);
            ZB_TRACE("Now recent_sizechange is %d\n", ZBRecentSizeChange() ? 1 : 0);
            if (ZBRecentSizeChange())
                return finish(mode, key::DO_NOTHING);
            ZBSetRecentSizeChange(true);
            continue;
        }
        if (plain == KEY_MOUSE) {
            ZB_TRACE("KEY_MOUSE\n");
            std::optional<int> mouse = ZBMouseKey(mode);
            if (!mouse)
                continue;
            int value = *mouse;
            if (value > ZBKeyMax && !(value & (ZBKeyCommand | ZBKeyCommandAction)))
                value = 0;
            return finish(mode, value | (value > 0 ? meta : 0));
        }
        return finish(mode, ZBTranslateCursesKey(c, mode));
    }
}

ZBKey ZBReadMainKey() { return ZBReadCmdKey(ZBKEY_MAIN); }

ZBKey ZBReadFormKey()
{
    ZBKey key = ZBReadCmdKey(ZBKEY_FORM);
    return key.is(3) ? ZBKey(7) : key;
}

int ZBReadUpperKey()
{
    int c = ZBReadCmdKey(ZBKEY_ANSWER).value();
    if (c == 3)
        return 7;
    return isAsciiLower(c) ? c - 32 : c;
}

int ZBDefineBuiltinKeys()
{
    struct Sequence {
        const char *bytes;
        int code;
    };
    static const Sequence sequences[] = {
        {"\033[A", KEY_UP},      {"\033OA", KEY_UP},     {"\033[B", KEY_DOWN},  {"\033OB", KEY_DOWN},
        {"\033[C", KEY_RIGHT},   {"\033OC", KEY_RIGHT},  {"\033[D", KEY_LEFT},  {"\033OD", KEY_LEFT},
        {"\033[1~", KEY_FIND},   {"\033[2~", KEY_IC},    {"\033[3~", KEY_DC},   {"\033[4~", KEY_SELECT},
        {"\033[5~", KEY_PPAGE},  {"\033[6~", KEY_NPAGE}, {"\033[7~", KEY_HOME}, {"\033[8~", KEY_END},
        {"\033[11~", KEY_F(1)},  {"\033[28~", KEY_F(1)}, {"\033OP", KEY_F(1)},  {"\033[OP", KEY_F(1)},
        {"\033[29~", KEY_F(16)},
    };
    for (const Sequence &sequence : sequences)
        define_key(sequence.bytes, sequence.code);
    read_keymap_file();
    return 0;
}
