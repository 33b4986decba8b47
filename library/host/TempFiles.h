/// The temporary files that the library asks the program for. Every one lives in the program's private directory and
/// is registered, so that it can be found by name or stream, reopened or removed, and all are removed at exit.
/// Declarations only: application/system defines them. `path` receives a file's path.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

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
/// Moves a remembered temporary name into `path`, clearing `remembered`, and removes the file of that name. False
/// when nothing was remembered.
bool ZBReuseTempName(std::string &path, std::string &remembered);
