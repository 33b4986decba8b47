/// The home directory, tilde expansion, file addresses of paths, suggested save names and small path helpers.
#pragma once

#include "library/host/Host.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// The user's home directory: HOME when it names a directory, else that of the password entry, else "/tmp".
const std::string &CheckDir();

/// Expands a leading "~" or "~user"; with `anywhere`, also the first "~" after a '/'.
std::string ZBTildeExpand(std::string_view path, bool anywhere);
// The home directory, '/' and a name: `ZBPathInHome` (library/host/Host.h).
/// An absolute name as it is, a "~" name expanded, any other name in the home directory.
std::string ZBHomeRelativePath(std::string_view name);
/// `name` as a file inside the home directory ("./"-prefixed when it holds a '/'), cut to `size` - 1; nothing for an
/// absolute name, an address, a name with "..", one ending in '/' and the like.
std::optional<std::string> ZBHomeFileName(std::string_view name, size_t size = 256);
/// An absolute name as it is; otherwise `save_space` when set, else the name in the home directory.
std::string ZBResolveSavePath(std::string_view name);

/// "file://localhost" and the path, a relative one after the working directory.
std::string ZBFileURLFromPath(std::string_view path);
/// The working directory, or "." when it cannot be read.
std::string ZBWorkingDirectory();

/// A plain file name for saving the document at `address`: unescaped once, its last part, with blanks, quotes,
/// slashes, control characters and a leading '|' or '~' as '-'.
std::string ZBSuggestSaveName(std::string_view address);
/// The same cleaning for a name that is already decoded.
std::string ZBPlainFileName(std::string_view name);

/// Puts `name` first in the recently used file names; an empty name is ignored.
void ZBRememberFileName(std::string_view name);
/// The recently used file names, newest first.
const std::vector<std::string> &ZBRecentFileNames();

/// Where the last '/' stands, or nothing.
std::optional<size_t> ZBLastSlash(std::string_view path);
/// Cuts `text` at its first '#' and gives that position, or nothing when there is none.
std::optional<size_t> ZBCutFragment(std::string &text);
/// Without one trailing '/'.
std::string_view ZBTrimOneSlash(std::string_view path);
/// Without any trailing '/'.
std::string_view ZBTrimTrailingSlashes(std::string_view path);
/// Appends '/' to a text that is not empty and does not end in one; gives the new length.
size_t ZBAddSlashIfMissing(std::string &path);
inline void ZBAddTrailingSlash(std::string &path) { ZBAddSlashIfMissing(path); }
constexpr bool ZBIsAbsolutePath(std::string_view path) { return path.starts_with('/'); }
constexpr bool ZBIsRootPath(std::string_view path) { return path == "/"; }
/// rename(), with its result.
int ZBRename(std::string_view from, std::string_view to);
