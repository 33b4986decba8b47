/// Printing: the "Printing Options" page for the document on the screen, and the actions of its links, which save
/// the document to a file or a pipe, mail it, show it on the terminal, send it to a printer attached to the
/// terminal, or hand a temporary copy to a configured printer command.
#pragma once

#include "application/features/DocumentRecord.h"

#include <optional>
#include <string>
#include <string_view>

struct FetchRequest;

/// Writes the page for the document at `document` of `lines` lines; `address` receives the page's address. -1 when
/// the page cannot be written.
int ZBPrintOptionsPage(FetchRequest &request, std::string &address, std::string_view document, int lines);
/// Carries out the print link in `doc`: goes back to the document printed from, loads it and prints it. 0 when it
/// cannot be loaded again, else 1.
int ZBPrint(FetchRequest &fetch, LoadOutcome &outcome, ZBDocument &doc);

/// What a print link asks for.
struct ZBPrintRequest {
    enum Action { None, LocalFile, ToScreen, LpAnsi, MailFile, Printer } action = None;
    int lines = 0;
    int number = 0;
    int pagelen = 66;
};
/// The request of the text after "ZORBELPRINT://".
ZBPrintRequest ZBParsePrintRequest(std::string_view text);

/// The number of pages of `lines` lines at `page` lines each, counted as the question about it does.
int ZBPrintPageCount(int lines, int page);
/// Asks, for more than four pages, whether to go on; `format` has a "%d" for the page count.
bool ZBConfirmPrintPages(const char *format, int lines, int page);

/// The variables that printer commands read: 0 title, 1 address, 2 date, 3 last modification.
void ZBSetPrintEnv(int index, std::optional<std::string_view> value);

/// A text for a mail header: control characters become blanks.
std::string ZBMailHeaderText(std::string_view text);
