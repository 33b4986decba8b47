/// Every key the program acts on comes from `ZBReadCmdKey`: the next line of a command script when one is open,
/// otherwise the terminal, with escape sequences decoded, curses codes turned into the program's own, resizes,
/// interrupted reads and the end of input handled, mouse events translated, and each key written to the command log.
#pragma once

#include "application/system/Host.h"
#include "application/terminal/KeyCodes.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

/// The readers of keys, which treat the mouse and command-with-action keys differently.
enum ZBKeyMode : int {
    ZBKEY_MAIN = 0,
    ZBKEY_POPUP = 1,
    ZBKEY_FORM = 2,
    ZBKEY_PROMPT = 3,
    ZBKEY_ANSWER = 4,
};

/// One key (none: the command script ended).
ZBKey ZBReadCmdKey(int mode);
ZBKey ZBReadMainKey();
/// A form field's key: ^C arrives as ^G.
ZBKey ZBReadFormKey();
/// The next key of a one-letter answer as its value: ^C arrives as ^G, letters in upper case.
int ZBReadUpperKey();

/// The key stands for the INTERRUPT command: bound to it, or carrying the command itself (the key map's).
bool ZBKeyIsInterrupt(ZBKey key);

/// While a hidden text is edited, traces show no keys.
void ZBHideKeysFromTrace(bool hidden);

/// The 8-bit byte 0x9B starts an escape sequence, as ESC [ does. Until this is called the switch follows the display
/// charset: it is on where the charset shows no byte from 0x80 to 155.
void ZBSetCSIAsEscape(bool flag);
/// A key description resolved to ESC: from now on ESC is an ordinary key and sequences are left to curses.
void ZBSetEscapeBound();
bool ZBEscapeBound();
/// Gives curses the built-in escape sequences, then reads the key-map file; -1 when the screen cannot be used.
int ZBDefineBuiltinKeys();

/// The command script (-cmd_script) and the command log (-cmd_log).
void ZBOpenCmdScript(std::string_view path);
// Whether one plays the keys: `ZBHaveCmdScript` (application/system/Host.h).
/// Creates the log and writes its header: the program, its version and every argument (secrets already masked).
void ZBOpenCmdLog(const std::vector<std::string> &arguments);
void ZBCloseCmdScriptAndLog();

// The pure parts, for tests and the reader above.

/// What the bytes after ESC (or 0x9B) make.
struct ZBDecodedKey {
    int key;
    /// The value is a program key code; else a curses code still to translate.
    bool program;
    /// An unknown sequence, traced as one.
    bool unknown;
};
/// Decodes the escape sequence that `first` (ESC or 0x9B) starts; `next` gives the following bytes (-1 when none).
ZBDecodedKey ZBDecodeEscape(int first, const std::function<int()> &next);
/// The program key of a curses code in a reader mode; 0 for values past the key map.
int ZBTranslateCursesKey(int value, int mode);

/// A line of a command script.
struct ZBScriptLine {
    enum Kind { Skip, Key, Set, Exit } kind = Skip;
    int key = -1;
    std::string name;
    std::string value;
};
ZBScriptLine ZBParseScriptLine(std::string_view line);
/// The header of a command log.
std::string ZBCmdLogHeader(const std::vector<std::string> &arguments, std::string_view version, std::string_view date);
