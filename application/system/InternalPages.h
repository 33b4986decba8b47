/// The pages that the browser writes itself (history, options, link lists and the like): temporary HTML files that
/// are loaded like any local file. The registry remembers which file holds the current page of each kind, and older
/// ones for some kinds, so that a later request for one of them is recognised.
#pragma once

#include "base/HeapString.h"
#include "library/host/Host.h"

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

class HTStream;

/// The kinds of generated pages. The numbers are part of the program's interfaces: keep them.
enum ZBInternalPageKind : int {
    HISTORY_PAGE = 0,
    DOWNLOAD_OPTIONS_PAGE = 1,
    PRINT_OPTIONS_PAGE = 2,
    DOCUMENT_INFO_PAGE = 3,
    LIST_PAGE = 4,
    VISITED_LINKS_PAGE = 5,
    CONFIG_INFO_PAGE = 6,
    OPTIONS_PAGE = 7,
    DIRED_MENU_PAGE = 8,
    PERMISSIONS_PAGE = 9,
    UPLOAD_OPTIONS_PAGE = 10,
    ADDRESS_LIST_PAGE = 11,
    COMPILE_OPTIONS_PAGE = 12,
    TRACE_LOG_PAGE = 13,
};

/// A flag of `ZBIsInternalPage`: a fragment ("#name") after the page's address still names the page.
constexpr int INTERNAL_PAGE_IGNORE_FRAGMENT = 1;

/// Whether `address` is the current page of the kind or, for kinds that keep them, one of its older pages.
bool ZBIsInternalPage(std::string_view address, int kind, int flags = 0);
/// Makes `address` the current page of the kind; none clears it. Kinds that keep older pages keep the one it
/// replaces, at most `default_cache_size` of them.
void ZBRegisterInternalPage(std::optional<std::string_view> address, int kind);
/// The current page of the kind, or nothing.
std::optional<std::string_view> ZBInternalPageAddress(int kind);

/// Whether a page counts as an ordinary document, which the history keeps: not the history, printing,
/// file-management, upload and file-permission pages, known by their title or, given one, by their address.
bool ZBHistoryWanted(std::string_view title, std::optional<std::string_view> address = std::nullopt);

/// Opens the ".html" file of a generated page in `path` for writing: with `reuse_tempfiles` and `reuse`, the file
/// that `path` names is written again; otherwise it is removed and a new one made. Alerts and gives null on failure.
std::FILE *ZBOpenInternalPageFile(std::string &path, bool reuse);
/// The same for the one file that the registry keeps for pages of the kind, reused when the settings allow; its path
/// goes to `path`.
std::FILE *ZBOpenInternalPageFileOf(int kind, std::string &path);

/// The head of a generated page, up to its opened body. `base`, the address of the document a list page is about,
/// becomes the page's base for the list pages.
void ZBStartInternalPage(std::FILE *file, std::string_view title, std::string_view base = "");
/// The same head without a base, into a stream.
void ZBStartInternalPageStream(HTStream &stream, std::string_view title);
/// The head and a heading with the program's name and version; in novice mode, and for pages that are ordinary
/// documents, a link to the help file too.
void ZBStartInternalPageTitled(std::FILE *file, std::string_view title, std::optional<std::string_view> helpFile,
                               std::string_view base = "");
/// The end of a generated page.
void ZBFinishInternalPage(std::FILE *file);
/// Writes the rest of a generated page's body (up to a NUL byte) and its end, and closes the file.
void ZBCompleteInternalPage(std::FILE *file, const std::string &body);

// `ZBHandleCSIComment`, the marker comment's line, and `ZBRegisterInternalProtocols`, which registers the program's
// own schemes with the load dispatcher, are declared in library/host/Host.h.
