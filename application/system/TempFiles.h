/// The registry of temporary files. Each is created exclusively in a private directory, never over another file, and
/// all are removed at exit. The functions that the library calls are declared in library/host/TempFiles.h.
#pragma once

#include "library/host/TempFiles.h"

#include <cstdio>
#include <string>
#include <string_view>

/// The directory of temporary files, always ending in '/'. Start-up sets it.
const std::string &ZBTempDirectory();
void ZBSetTempDirectory(std::string_view directory);

/// The longest path of a temporary file, less one.
constexpr size_t ZBTempPathLimit = 256;

/// `directory` + "Z<pid>-<number>TMP" + `suffix` into `path`, with a fresh number each time. False when it does not
/// fit in `ZBTempPathLimit`; `path` then holds the name alone.
bool ZBMakeTempName(std::string &path, std::string_view directory, std::string_view suffix);

/// Creates and registers a new ".html" file in `directory`, for writing.
std::FILE *ZBOpenScratch(std::string &path, std::string_view directory);
/// Closes a registered file and opens it again for appending; null when it is not registered.
std::FILE *ZBReopenTemp(std::string_view path);

/// Removes every registered file and the private directory, if one was made. The exit path calls it.
void ZBCleanupTemp();
/// `ZBCleanupTemp` and forgets the temporary directory's name.
void ZBRemoveTempsAtExit();

/// Closes a stream that was read; false on a read error or for none. A registered temporary file stays registered.
bool ZBCloseInputFile(std::FILE *stream);
/// Closes a stream that was written; on a write error, or for none, alerts "Cannot write to file." and is false.
bool ZBCloseOutputFile(std::FILE *stream);

/// Whether `path` is a registered temporary file.
bool ZBIsTempFile(std::string_view path);
