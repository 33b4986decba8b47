/// The records of documents: the one shown and the one requested, and the fetch dispatcher that turns a requested
/// record into the loaded document. The dispatcher checks ports and restrictions, serves the program's own pages by
/// address kind, follows redirections, and says in one of three codes what became of the request.
#pragma once

#include "application/FetchRequest.h"
#include "application/features/DocumentRecord.h"
#include "application/features/viewers/HTFWriter.h"
#include "application/html/Host.h"
#include "base/HeapString.h"

#include <optional>
#include <string>
#include <string_view>

/// Whether two records name different requests: addresses compared without fragment, the HEAD flag, the POST data.
bool ZBDocumentsDiffer(const ZBDocument &a, const ZBDocument &b);
/// The same, with an image-map prefix skipped on either side, and b only a fragment counting as the same document.
bool ZBDocumentsDifferImgmap(const ZBDocument &a, const ZBDocument &b);

/// How a fetch ended.
enum ZBFetchResult : int {
    /// The request failed; the caller goes back to the previous document.
    ZB_FETCH_NOT_FOUND = 0,
    /// The requested document is now the loaded one.
    ZB_FETCH_SHOWN = 1,
    /// Handled without a new page: refused with a message, handed to another program, or nothing new.
    ZB_FETCH_NOTHING_NEW = 3,
};

/// What `getfile` made of a request.
struct FetchOutcome {
    ZBFetchResult result = ZB_FETCH_NOT_FOUND;
    /// The line of a fragment found in the document already loaded; -1 for none.
    int target_line = -1;
};

/// Fetches the requested document. May rewrite `doc`, and spends the one-shot flags of `request`; what the loads bring
/// back besides is left in `outcome`, which the caller keeps from one fetch to the next.
FetchOutcome getfile(ZBDocument &doc, FetchRequest &request, LoadOutcome &outcome);

// `ZBRequestAllowed` and `ZBrequested_title` (application/html/Host.h): the checks of every request, for pages that
// lead to others, and the title of the link that led to the current request; `ZBStartFile` there is the address the
// run starts from.

/// The run starts from `address` instead.
void ZBSetStartFile(std::string_view address);
/// The setting startfile takes the start file in force, before the configuration files are read again.
void ZBSettleStartFile();

/// What the command line decided for fetching, which start-up fills in.
struct ZBFetchChoices {
    /// -validate: only http and https, and pages under the help directory or just generated.
    bool validate = false;
    /// The -homepage address, empty when none was given.
    std::string homepage;
    /// -post_data, or the query of -get_data.
    std::optional<std::string> post_data;
    std::optional<std::string> get_data;
};
/// What the command line decided; start-up gives it once.
const ZBFetchChoices &ZBFetchOptions();
void ZBSetFetchChoices(ZBFetchChoices choices);
/// The form data of -post_data or -get_data, which only the first document takes: once, then none.
std::optional<std::string> ZBTakeStartPostData();
std::optional<std::string> ZBTakeStartGetData();

// The records of the main loop, the shown document and the one requested: `ZBPage` (application/browser/Page.h).

/// The start realm and the last link-list page, visited-links page and jump target, which -validate and -realm
/// let through.
enum class ZBRealmPrefix { Start, ListPage, VisitedPage, JumpTarget };
/// Remembers the start realm, or the address of the last page of its kind.
void ZBSetRealmPrefix(ZBRealmPrefix which, std::string_view address);
/// Whether `address` is the jump target remembered last.
bool ZBIsJumpTarget(std::string_view address);

/// The Referer of a request from a page at `address`: none when it must not be sent. Never holds a user part or a
/// fragment; `referer_with_query` decides for an address whose query holds a '='.
std::optional<std::string> ZBRefererFor(const FetchRequest &request, std::string_view address);
/// Whether a redirection from `from` to `to` may be followed; false after the refusal was reported. A redirection
/// that a rule `permitted` (after a permitredirection rule) skips the checks of targets.
bool ZBRedirectionAllowed(std::string_view from, std::string &to, bool permitted);
