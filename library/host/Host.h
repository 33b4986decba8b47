/// What the library asks of the program around it. Declarations only: the application defines them, and a test can
/// stand behind them.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

// Messages on the status line.

/// "Alert!: " and the message, with the alert pause.
void ZBShowAlert(std::string_view message);
/// An information message, with the information pause.
void ZBShowInfo(std::string_view message);
/// A user message, with the message pause.
void ZBShowUserMsg(std::string_view message);
/// A message on the status line, without a pause; nothing in the batch modes.
void ZBShowStatus(std::string_view message);
/// A yes-or-no question without a default: 1 yes, 0 no; no in a run without a screen.
int ZBConfirm(std::string_view question);

// Temporary files: every one lives in the program's private directory and is registered, so that it can be found by
// name or stream, reopened or removed, and all are removed at exit. `path` receives a file's path.

/// Creates a new temporary file ending in `suffix`: mode "w" writes, "a" appends, "b" writes bytes. Null on failure.
std::FILE *ZBOpenTemp(std::string &path, std::string_view suffix, const char *mode);
/// Reopens the registered file `path` for rewriting when that is safe, else makes a new one and changes `path`.
std::FILE *ZBOpenTempRewrite(std::string &path, std::string_view suffix, const char *mode);
/// Closes a registered file by name or by stream; it stays registered. An unregistered stream is left alone.
void ZBCloseTemp(std::string_view path);
void ZBCloseTempFP(std::FILE *stream);
/// Closes, removes and unregisters a registered file: the result of the removal, or -1 when it is not registered.
int ZBRemoveTemp(std::string_view path);
/// Records that a registered file now has another name.
void ZBRenamedTemp(std::string_view old_path, std::string_view new_path);
/// Moves a remembered temporary name into `path` and removes the file of that name. False when none was remembered.
bool ZBReuseTempName(std::string &path, std::string &remembered);

// Dates.

/// Seconds since 1970 of a date text. 0 for an empty text; with `allow_past` false also for a time that is not in the
/// future or a text that cannot be read; with `allow_past` true -1 for a text that cannot be read.
int64_t ZBmktime(std::string_view text, bool allow_past);
