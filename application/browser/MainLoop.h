/// The main loop and its batch turn: in the batch modes each document named on the command line is fetched once and
/// written to standard output, with its list of references.
#pragma once

#include "application/system/Host.h"

#include <string>
#include <string_view>
#include <vector>

struct FetchRequest;
struct LoadRequest;

/// One document of a batch run: fetches the start file, or with `book` the bookmark page, and writes it out. 1 when it
/// failed or the last HTTP status was above 399, else 0.
int mainloop(FetchRequest &request, bool book);

/// The interactive run until the user quits, from the request start-up made for the first document; the exit status.
int ZBRunInteractive(FetchRequest &request);

/// The batch run over `addresses` in order (the start file among them); the exit status, 0 for no address.
int ZBRunBatch(const std::vector<std::string> &addresses, FetchRequest &request);

/// Reports a start document that was not shown: code 0 could not be accessed, 3 brought nothing to show. With
/// `with_messages` the messages shown so far come first. In the batch modes it goes to standard error and returns;
/// otherwise the program ends with status 1.
void ZBStartFileFailure(int code, bool with_messages);

/// The requested record becomes the start file, with the form data of the command line, which only the first
/// document takes.
void ZBRequestStartFile();
/// -book (`book`): the requested record becomes the bookmark page; without one to show, the start file stays.
void ZBRequestBookmarkStart(bool book);
/// What the command line asks of the next request: -head the headers of an address that has them, and with -validate
/// -startfile_ok the start page and the home page pass the validation check.
void ZBApplyRequestOptions(FetchRequest &request);
/// After a fetch: the shown record takes the request and the loaded document's title; the one-shot flags of the
/// request are cleared.
void ZBTakeShownRecord(FetchRequest &request);

struct FormField;

/// The status line for the current link of `type` at `address` (a form field shows its help); mode 2 for a text
/// field being edited, which leaves out the novice help lines. A source view that the request of the next fetch asks
/// for is said as such.
void ZBShowPageStatus(const LoadRequest &request, std::string_view address, int type, const FormField *field, int mode);
/// The same for the current link, when there is one; the key reader calls it while it waits.
void ZBShowLinkStatus();
/// The advanced status line: `prefix`, then the address cut to `width` columns, with `shorten` its middle left out
/// ("...") so that the last path element stays.
std::string ZBLinkStatusText(std::string_view prefix, std::string_view address, int width, bool shorten);

// The first displayed line: `ZBGetTopLine` (library/host/Host.h).
void ZBSetTopLine(int line);
// The requested record's address, "" for none: `ZBRequestedAddress` (application/system/Host.h).
