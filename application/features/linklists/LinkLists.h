/// Lists of the links of a document: the link-list pages, the references written after dumps and printouts, and the
/// files of the crawl and traversal modes, kept in the working directory.
#pragma once

#include "application/features/DocumentRecord.h"

#include <cstdio>
#include <string>
#include <string_view>

struct FetchRequest;

// `ZBWriteReferences` (application/document/Host.h): appends the numbered references of the current document to an
// open file; with `titles`, titles in place of addresses where they are known.

/// The text of an address as a list of references shows it: %XX escapes of printable UTF-8 decoded when the display
/// is UTF-8, while escapes of control characters, of blanks and of invalid UTF-8 stay escaped.
std::string ZBReferenceText(std::string_view address, bool utf8);
/// The same, appended to `out`.
void ZBAppendReferenceText(std::string &out, std::string_view address, bool utf8);

/// Writes the link-list page (mode 1, with titles) or the address-list page (mode 0) of the current document and
/// makes `doc` request it. 0, or -1 after a message when there is nothing to list or no file.
int ZBAddressListPage(FetchRequest &request, ZBDocument &doc, int mode);

// The crawl files. A file that cannot be opened ends the run with status 1.
/// Whether the address is listed in "traverse.dat"; a missing file is made empty.
bool ZBTraversalSeen(std::string_view address);
void ZBTraversalAdd(std::string_view address);
/// Appends the address and its title to "traverse2.dat".
void ZBTraversalFound(std::string_view address, std::string_view title);
void add_to_reject_list(std::string_view address);
/// Whether "reject.dat" rejects the address: an equal line, or a line ending in '*' that is a prefix of it.
bool lookup_reject(std::string_view address);
/// Whether one line of "reject.dat" rejects the address.
bool ZBRejectLineMatches(std::string_view line, std::string_view address);
/// Forgets what was read of the crawl files, so that the next question reads them again (a new run in the same
/// process, as the tests make).
void ZBTraversalForget();
/// After an interrupted traversal, appends the history stack to "traverse.dat", newest first, so that the run can be
/// taken up again.
void ZBTraversalInterrupted();
