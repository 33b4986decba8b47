/// The pages and hand-offs that the fetch dispatcher serves and that other modules provide: generated pages, the
/// history jump, the mail composer and the fragment look-up. Each stands here until its module takes it over.
#pragma once

#include "application/browser/Documents.h"
#include "application/features/dired/Dired.h"
#include "application/features/download/Download.h"
#include "base/HTList.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

/// The configuration and the compile options pages; each gives a fetch result.
ZBFetchResult ZBConfigInfoPage(FetchRequest &request, ZBDocument &doc);
ZBFetchResult ZBCompileOptionsPage(FetchRequest &request, ZBDocument &doc);
/// The options form and its submission.
ZBFetchResult postoptions(FetchRequest &request, ZBDocument &doc);
/// The key-driven options menu, which the OPTIONS command opens when the form is not chosen.
void options();
/// Makes `doc` the history entry that a history address names; false for none.
bool ZBHistoryJump(FetchRequest &request, ZBDocument &doc);
/// Composes a message to `to` about `document`.
void reply_by_mail(std::string_view to, std::string_view document, std::string_view subject,
                   std::string_view reference);
/// Records a shown document among the visited links.
void ZBAddVisitedLink(const ZBDocument &doc);

// What the commands of the main loop ask of the modules that serve them.

/// Switches the view the next rendering gives: > 0 source, < 0 rendered, 0 undoes the last switch to source.
void ZBSetSourceView(FetchRequest &request, int mode);
/// Drops the loaded copy of the shown document and requests it again at the same line.
void ZBReloadInPlace(const FetchRequest &request);

// The directory editor and the upload page: application/features/dired/Dired.h and
// application/features/download/Download.h.
