/// The directory editor: a local directory listing whose entries can be tagged, created, renamed, moved, removed,
/// archived, compressed and given new permissions. The main loop's directory-editing keys call the operations here
/// for the current link; the links of the "File Management Options" page are "ZORBELDIRED://" addresses, which the
/// fetch dispatcher hands to `local_dired`. Single items are handled by the configured programs, run with argument
/// vectors and no shell, or by the system calls; archive commands are shell command lines built from quoted words.
#pragma once

#include "application/features/DocumentRecord.h"
#include "base/HTList.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct FetchRequest;
struct ZBScreenPage;

/// The addresses of the tagged entries, newest first.
const HTList<std::string> &ZBDiredTagged();
/// Tags the entry, or takes its tag away when it has one: true when it is tagged now.
bool ZBDiredToggleTag(std::string_view address);

/// Carries out the action that the record's "ZORBELDIRED:" address names. May replace the address (the permission
/// form) or pop the history back to the listing; false when there is nothing to load.
bool local_dired(FetchRequest &request, ZBDocument &doc);

/// Asks for a file or a directory and creates it in the listed directory: 1 done, 0 refused, -1 failed.
int ZBDiredCreate(const ZBDocument &doc);
/// Moves the tagged items, or renames, moves or writes the permission form for the current link (the form's
/// address goes into `address`, and the result is -99).
int ZBDiredModify(const ZBScreenPage &page, FetchRequest &request, ZBDocument &doc, std::string &address);
/// Removes the tagged items, or the current link's entry.
int ZBDiredRemove(const ZBScreenPage &page, ZBDocument &doc);
/// Removes every tagged item after one question; the number removed, -1 when the first removal failed.
int ZBDiredRemoveTagged();
void ZBDiredClearTags();
/// Draws the tag mark of link n, '+' or a blank, when the page has links.
void ZBDiredShowTag(const ZBScreenPage &page, bool tagged, int n);
void ZBDiredDrawTag(const ZBScreenPage &page, bool tagged, int n);
/// Draws '+' beside every link on the screen whose address is tagged.
void ZBDiredRedrawTags(const ZBScreenPage &page, const HTList<std::string> &tags);

/// Moves the tagged items to a directory the user names; the number moved, 0 when nothing was done, -1 when the
/// first move failed.
int modify_tagged(std::string_view directory_address);

/// The "File Management Options" page for the listing and its current link; `address` receives the page's address.
int ZBDiredMenuPage(const ZBScreenPage &page, FetchRequest &request, const ZBDocument &doc, std::string &address);
/// A `dired_menu` line: TYPE:SUFFIX:LINK TEXT:EXTRA TEXT:ACTION. The first one replaces the built-in menu.
void add_menu_item(std::string_view value);
/// Forgets the configured entries; the built-in menu applies again.
void ZBDiredFreeMenu();

/// One entry of the menu.
struct ZBDiredMenuItem {
    enum Type : int { Any = 0, Tagged = 1, Directory = 2, File = 3, Link = 4 };
    int type = Any;
    std::string suffix;
    std::string link_text;
    std::string extra_text;
    std::string action;
};
/// The entries that apply: the configured ones, or the built-in table while none is configured.
const std::vector<ZBDiredMenuItem> &ZBDiredMenuItems();
/// A `dired_menu` value taken apart, or nothing when it has fewer than five fields.
std::optional<ZBDiredMenuItem> ZBParseDiredMenuItem(std::string_view value);

/// The longest expansion of a menu template, less one.
constexpr size_t ZBDiredExpandLimit = 2048;
/// Expands %p (the path), %d (the directory), %f (the path's last part), %t (the tagged addresses), %l (their last
/// parts) and %%. A result that would not fit is cut; with `check` it is refused with an alert and comes back empty.
std::string ZBDiredExpand(std::string_view format, std::string_view path, std::string_view directory, bool check);

/// The permission form for `item` (the form's address goes into `address`, result -99, 0 when refused), or, for a
/// submitted form's `submitted` address, the change it asks for: 1 done, -1 failed, 0 refused.
int permit_location(FetchRequest &request, std::optional<std::string_view> submitted,
                    std::optional<std::string_view> item, std::string &address);
/// The mode that a submitted form's query asks for, or nothing when one of its items is not a mode. With
/// `keep_exec`, the execute items are ignored and the execute bits of `old_mode` stay.
std::optional<unsigned> ZBPermissionsFromQuery(std::string_view query, unsigned old_mode, bool keep_exec);

/// The archive and compression actions: the shell command for an action ("TAR_GZ", "UNGZIP", ...) on a path, or
/// nothing when the action is not one of them. `missing` names the program key that is not configured, if any.
struct ZBArchiveCommand {
    std::string command;
    /// The file that the command makes, which must not exist yet; empty when it makes none of its own.
    std::string creates;
    std::string missing;
};
std::optional<ZBArchiveCommand> ZBDiredArchiveCommand(std::string_view action, std::string_view path);
/// The path up to its last '/' (the root stays "/"), or the whole path when it has none.
std::string dired_parent_dir(std::string_view path);

/// Runs a program with an argument vector, no shell, curses stopped; false after an alert naming `description`.
bool ZBExecv(const char *program, const std::vector<std::string> &argv, std::string_view description);
/// Moves `source` to `target` (into it, when it is a directory): 1 on success, negative on failure. An existing
/// entry at the final place is refused with an alert.
int move_file(std::string_view source, std::string_view target);
