/// The pages and hand-offs that the fetch dispatcher serves and that other modules provide: generated pages, the
/// history jump, the mail composer and the fragment look-up. Each stands here until its module takes it over.
#pragma once

#include "application/browser/Documents.h"
#include "base/HTList.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

/// The configuration and the compile options pages; each gives a fetch result.
ZBFetchResult ZBConfigInfoPage(ZBDocument &doc);
ZBFetchResult ZBCompileOptionsPage(ZBDocument &doc);
/// The options form and its submission.
ZBFetchResult postoptions(ZBDocument &doc);
/// The key-driven options menu, which the OPTIONS command opens when the form is not chosen.
void options();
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

// What the commands of the main loop ask of the modules that serve them.

/// Switches the view the next rendering gives: > 0 source, < 0 rendered, 0 undoes the last switch to source.
void ZBSetSourceView(int mode);
/// Drops the loaded copy of the shown document and requests it again at the same line.
void ZBReloadInPlace();

/// The addresses of the tagged entries of directory editing, newest first.
inline HTList<std::string> ZBdired_tagged;
/// The "File Management Options" page for the listing `doc`; `address` receives the page's address.
int ZBDiredMenuPage(const ZBDocument &doc, std::string &address);
/// Creates a file or directory in the listing's directory; positive when the listing changed.
int ZBDiredCreate(const ZBDocument &doc);
/// Renames, moves or changes the permissions of the current or tagged entries; -99 for a redraw only, 0 for nothing.
int ZBDiredModify(ZBDocument &doc, std::string &address);
/// Removes the current or tagged entries.
int ZBDiredRemove(ZBDocument &doc);
/// Draws or clears the tag mark of link n.
void ZBDiredShowTag(bool tagged, int n);
/// The upload options page for the directory listed at `directory`; `address` receives its address. 0 or -1.
int ZBUploadOptionsPage(std::string &address, std::string_view directory);
