/// The pages and hand-offs that the fetch dispatcher serves and that other modules provide: generated pages, the
/// history jump, the mail composer and the fragment look-up. Each stands here until its module takes it over.
#pragma once

#include "application/browser/Documents.h"

#include <string_view>

/// The configuration and the compile options pages; each gives a fetch result.
ZBFetchResult ZBConfigInfoPage(ZBDocument &doc);
ZBFetchResult ZBCompileOptionsPage(ZBDocument &doc);
/// The options form and its submission.
ZBFetchResult postoptions(ZBDocument &doc);
/// The print menu.
ZBFetchResult ZBPrint(ZBDocument &doc);
/// Starts the download that a download-menu address names.
void ZBDownload(std::string_view address);
/// The download options page for a file just downloaded; false when it could not be made.
bool ZBDownloadOptionsPage(std::string_view suggested_name, std::string_view file);
/// Makes `doc` the directory-editing view it names; false when there is nothing to show.
bool local_dired(ZBDocument &doc);
/// Makes `doc` the history entry that a history address names; false for none.
bool ZBHistoryJump(ZBDocument &doc);
/// Composes a message to `to` about `document`.
void reply_by_mail(std::string_view to, std::string_view document, std::string_view subject,
                   std::string_view reference);
/// Looks the fragment up in the loaded document and sets `ZBtarget_line`; false when it is not there.
bool FindPound(std::string_view fragment);
/// Records a shown document among the visited links.
void ZBAddVisitedLink(const ZBDocument &doc);
/// Writes the page about `doc` (the shown document, with its owner) and sets `page`'s address to it; 0, or -1 after
/// an alert.
int ZBDocInfoPage(const ZBDocument &doc, ZBDocument &page, std::string_view owner);
/// Writes the printing options for the document at `shown` of `lines` lines; `address` gets the page's address. 0,
/// or -1 when the page could not be written.
int ZBPrintOptionsPage(HeapString &address, std::string_view shown, int lines);
