// The files of the crawl and traversal modes in the working directory: the addresses visited, the documents found,
// and the addresses not to follow. A file that cannot be opened ends the run.
#include "application/features/linklists/LinkLists.h"

#include "application/features/history/History.h"
#include "application/system/Host.h"
#include "application/system/SafeFiles.h"
#include "base/Printf.h"
#include "base/Translate.h"
#include "base/ZBStrings.h"
#include "library/host/Host.h"

#include <cstdio>

namespace {

constexpr const char *traversalFile = "traverse.dat";
constexpr const char *foundFile = "traverse2.dat";
constexpr const char *rejectFile = "reject.dat";

[[noreturn]] void cannotOpen(const char *message)
{
    if (ZBCursesActive)
        ZBStopCurses();
    std::perror(_(message));
    ZBExitRestoringSignals(1);
}

void appendLine(const char *path, const char *failure, std::string_view line)
{
    File file = ZBOpenAppendFile(path);
    if (!file)
        cannotOpen(failure);
    HTFprintf(file.get(), "%s\n", line);
    if (!file.close())
        cannotOpen(failure);
}

/// Calls `each` with every line of the file, without its line end, until it returns true; false when none did or
/// the file cannot be read.
template <class Each> bool anyLine(const char *path, Each each)
{
    File file(path, "r");
    if (!file)
        return false;
    std::string line;
    for (int c; (c = std::fgetc(file.get())) != EOF;) {
        if (c != '\n') {
            line += static_cast<char>(c);
            continue;
        }
        if (each(std::string_view(line)))
            return true;
        line.clear();
    }
    return !line.empty() && each(std::string_view(line));
}

} // namespace

bool ZBTraversalSeen(std::string_view address)
{
    if (File probe(traversalFile, "r"); !probe) {
        if (!ZBOpenNewFile(traversalFile))
            cannotOpen("Unable to open traversal file.");
        return false;
    }
    return anyLine(traversalFile, [&](std::string_view line) { return line == address; });
}

void ZBTraversalAdd(std::string_view address) { appendLine(traversalFile, "Unable to open traversal file.", address); }

void ZBTraversalFound(std::string_view address, std::string_view title)
{
    appendLine(foundFile, "Unable to open traversal found file.", std::string(address) + "\t" + std::string(title));
}

void add_to_reject_list(std::string_view address) { appendLine(rejectFile, "Unable to open reject file.", address); }

bool ZBRejectLineMatches(std::string_view line, std::string_view address)
{
    while (!line.empty() && isAsciiSpace(byteOf(line.back())))
        line.remove_suffix(1);
    if (line.empty())
        return false;
    if (line.ends_with('*'))
        return address.starts_with(line.substr(0, line.size() - 1));
    return line == address;
}

bool lookup_reject(std::string_view address)
{
    return anyLine(rejectFile, [&](std::string_view line) { return ZBRejectLineMatches(line, address); });
}

void ZBTraversalInterrupted()
{
    if (ZBhistory.top <= 0)
        return;
    File file = ZBOpenAppendFile(traversalFile);
    if (!file) {
        if (ZBCursesActive)
            ZBStopCurses();
        std::perror(_("Unable to open traversal file."));
        return;
    }
    HTFprintf(file.get(), "\n\n%s\n\n\t    %s\n\n", _("TRAVERSAL WAS INTERRUPTED"),
              _("here is a list of the history stack so that you may rebuild"));
    for (int i = ZBhistory.top - 1; i >= 0; --i) {
        const ZBDocument &doc = ZBhistory.entries[static_cast<size_t>(i)].doc;
        HTFprintf(file.get(), "%s\t%s\n", doc.title, doc.address);
    }
    file.close();
}
