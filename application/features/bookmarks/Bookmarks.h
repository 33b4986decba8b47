/// Bookmarks: HTML files in the home directory, one link per line, shown like any document. Up to 26 files, one for
/// each letter (A is the default); a file in the old hotlist format is shown through a converted copy and added to in
/// its own format. Every text from a document is escaped, and kept to one line, on its way into a file.
#pragma once

#include <ctime>
#include <optional>
#include <string>
#include <string_view>

/// 'A'..'Z' for 0..25, '?' otherwise; and back, for a letter of either case (-1 otherwise).
char bookmark_letter(int index);
int bookmark_index(int c);

/// Sets the default bookmark file, the current one and slot A.
void set_default_bookmark_file(std::string_view name);
/// The current bookmark file: the slot last chosen.
const std::string &ZBCurrentBookmarkFile();
void ZBSetCurrentBookmarkFile(std::string_view name);

/// Shows a bookmark message; with sub-bookmarks in novice mode on the screen's last line.
void bookmark_status_message(std::string_view text);
/// "Bookmark file is not defined. Use %s to see options."
void bookmark_not_defined();
/// The full-screen chooser of a slot: 0..25, -2 cancelled, -1 when ACTIVATE finds no default file.
int select_sub_bookmark_menu();
/// Chooses a slot for the operation at hand: 0..25, -1 when no file is defined, -2 when cancelled.
int select_sub_bookmark_prompt();

/// The results of `get_bookmark_filename` besides a path.
inline constexpr std::string_view ZBBookmarkCancelled = "";
inline constexpr std::string_view ZBBookmarkUndefined = " ";
/// Chooses a slot and resolves its file: the path, `ZBBookmarkCancelled`, `ZBBookmarkUndefined`, or nothing when the
/// file cannot be read. `url_out` receives the address to show: the file, or the converted copy of a hotlist.
std::optional<std::string> get_bookmark_filename(std::string &url_out);
/// Adds a bookmark to a chosen file, asking for its title.
void save_bookmark_link(std::string_view address, std::string_view title);
/// Removes link `number` (0-based, in file order) from the bookmark file `name`, in the format of that file; refused,
/// and false, when the line of that link does not hold `address`.
bool remove_bookmark_link(int number, std::string_view name, std::string_view address);

// The file formats, apart from reading and writing.

/// The first line of a hotlist file.
inline constexpr std::string_view ZBHotlistMagic = "ncsa-xmosaic-hotlist-format-1";
/// The head of a new bookmark file, up to its list.
std::string ZBBookmarkFileHead();
/// One bookmark line: `<LI><a href="address">title</a>`, the address escaped, the title already made HTML.
std::string ZBBookmarkLine(std::string_view address, std::string_view html_title);
/// One hotlist bookmark: the address, a blank and the date of `when`, then the title, on two lines.
std::string ZBHotlistEntry(std::string_view address, std::string_view title, std::time_t when);
/// The HTML copy of a hotlist file.
std::string ZBHotlistAsHTML(std::string_view hotlist);
/// A title as it goes into a bookmark file: on one line, without control characters, escaped; with `ncr` 8-bit
/// characters as numeric references after a comment with their plain form.
std::string ZBBookmarkTitle(std::string_view title, bool ncr);

/// Why a removal failed.
enum class ZBBookmarkRemoval { Done, NotAlone, NotThatLink, NoSuchLink };
/// The file without link `number`; in `hotlist` format its two lines go. The link's href must name `address`, as it
/// stands or made absolute against `base`, the file's own address. Leaves `text` alone on failure.
ZBBookmarkRemoval ZBRemoveBookmarkFromText(std::string &text, int number, std::string_view address, bool hotlist,
                                           std::string_view base = "");
