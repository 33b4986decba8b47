/// Opening the files that a user asks for, without following another user's links, and checking a save target.
#pragma once

#include "base/File.h"
#include "library/host/Host.h"

#include <string>
#include <string_view>

/// Opens a file that the user will see. "w..." creates it exclusively with mode 0600, replacing only a file of the
/// user's own; "a..." appends only to the user's own file or creates it; other modes open it under umask 077.
File ZBSafeOpen(std::string_view path, const char *mode);
inline File ZBOpenNewFile(std::string_view path) { return ZBSafeOpen(path, "w"); }
inline File ZBOpenNewBinaryFile(std::string_view path) { return ZBSafeOpen(path, "wb"); }
inline File ZBOpenAppendFile(std::string_view path) { return ZBSafeOpen(path, "a+"); }

/// A regular file of the user's that only the user can write, reached without untrusted links.
bool IsOurFile(std::string_view path);
/// Gives a file of mode exactly 0600 the read and write bits for group and others that the umask allows.
void ZBRelaxFileMode(std::string_view path);

/// Whether a non-empty path opens for reading.
bool ZBFileReadable(std::string_view path);
/// Whether a new file can be made at `path`, probed without touching an existing one. On failure asks, outside the
/// batch modes, for a new name on the status line.
bool ZBCanCreateFile(std::string_view path);

/// Whether a file may be written there, asking before an existing file is overwritten: yes, no (ask for another
/// name), or cancelled.
ZBAnswer ZBValidateOutput(std::string_view path);

/// Checks and completes a save target: a pipe ("|command") unless spawning is restricted, else the tilde-expanded
/// path, made absolute. `target` receives the expanded text, `result` the full target. False for /dev/null and for a
/// refused pipe.
bool ZBCheckOutputTarget(std::string &result, std::string &target);
