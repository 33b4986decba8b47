/// Running external programs: the one runner of shell commands, the file copier, the clipboard commands and the
/// check for new mail.
#pragma once

#include "library/host/Host.h"

#include <cstdio>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

// `ZBSystem`, the one way the program runs a shell command, and `ZBCopyFile` are declared in library/host/Host.h.
/// The path as the shell wants it.
std::string_view ZBSystemPath(std::string_view path);
/// A shell command started as popen() starts it, with a pipe to its standard input or from its standard output.
struct ZBCommandPipe {
    /// The program's end of the pipe; none when the command could not be started.
    std::FILE *file = nullptr;
    pid_t child = -1;
};
/// Starts the command with a pipe to its standard input (`forWrite`) or from its standard output.
ZBCommandPipe ZBOpenCommandPipe(std::string_view command, bool forWrite);
/// Closes the pipe and waits for the command as pclose() does, except that a signal to end the program ends the wait
/// and the program. The command's wait status, or -1 when there is none.
int ZBCloseCommandPipe(ZBCommandPipe &pipe);
/// The command of the shell escape.
std::string_view ZBShellCommand();
/// Pauses; a signal to end the program ends the pause and the program.
void ZBSleepMs(int milliseconds);

/// Reads the clipboard through the command in RL_PASTE_CMD, up to the end of its first line; nothing without one.
/// The command's pipe stays open until `ZBEndPaste` or the next paste.
std::optional<std::string> ZBPasteFromClipboard();
/// What the paste command writes after the part `ZBPasteFromClipboard` read.
std::string ZBPasteRemainder();
void ZBEndPaste();
/// Writes the text to the command in RL_CLCOPY_CMD: 0 when all was taken and the command succeeded, else -1.
int ZBPasteToClipboard(std::string_view text);

/// What the mail spool looks like at one check.
struct MailSpool {
    off_t size;
    time_t modified;
    time_t accessed;
};

/// The decisions of the mail check, kept apart from the clock and the file system.
class MailWatch {
public:
    /// The message for the spool as it is now, or nothing.
    std::optional<const char *> look(const MailSpool &spool);
    /// The modification time known before the first look.
    void startAt(time_t now) { modified_ = now; }

private:
    std::optional<off_t> size_;
    time_t modified_ = 0;
};

/// Checks the spool in MAIL, at most once a minute, and tells the user about new mail. A missing spool stops the
/// checks for good.
void ZBCheckMail();
