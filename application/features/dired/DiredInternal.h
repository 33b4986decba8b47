/// What the files of the directory editor share: the checks and single operations that the keys, the menu and the
/// tagged operations all use.
#pragma once

#include "application/features/dired/Dired.h"

#include <optional>
#include <string>
#include <string_view>
#include <sys/stat.h>

struct FetchRequest;

/// The program configured for a slot of the program paths, or null when it is unset or empty.
const char *ZBDiredProgram(int slot);
/// Names beginning with '.' may not be made: `no_dot_files` is on, `show_dotfiles` off, or dot files restricted.
bool ZBDiredDotFilesHidden();
/// stat and lstat, with the alert "Unable to get status" on failure.
bool ok_stat(std::string_view path, struct stat &status);
bool ok_lstat(std::string_view path, struct stat &status);
/// True when nothing, not even a dangling link, has the name; otherwise alerts what is there.
bool dired_name_unused(std::string_view path);
/// Alerts what is already at `path` (found by lstat); false when nothing is.
bool ZBDiredNameTaken(std::string_view path);
/// Asks for a name after `prompt`, starting from `name`; false when cancelled, empty or illegal.
bool dired_prompt_name(const char *prompt, std::string &name);
/// The destination is a directory of the source's owner; alerts otherwise.
bool dired_check_destination(const struct stat &destination, const struct stat &source);

int dired_touch_file(std::string_view directory);
int dired_make_dir(std::string_view directory);
int dired_rename_item(std::string_view path);
int dired_move_item(std::string_view path);
/// Asks, then removes one entry, a symbolic link as a link: 1 done, 0 refused, -1 failed.
int dired_remove_item(std::string_view path);
/// Removes one entry without asking: a directory with rmdir, anything else with remove. 1 or -1.
int dired_remove_path(std::string_view path, bool directory);
/// Whether the entry at `path` is a directory (true) or a file or link (false), by lstat; nothing, after an alert,
/// when it cannot be removed as either.
std::optional<bool> ZBDiredRemovable(std::string_view path);

/// The text after "ZORBELDIRED://" and the command, when the address begins with both.
std::optional<std::string_view> dired_command_arg(std::string_view address, std::string_view command);
/// The local path of a file address, without one trailing '/'; nothing for other addresses or paths above 511 bytes.
std::optional<std::string> ZBDiredLocalPath(std::string_view address);
/// Runs one archive or compression action on the unescaped path; false when it was none of them.
bool ZBDiredArchiveAction(FetchRequest &request, std::string_view command_and_path);
