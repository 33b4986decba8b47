// The files of the crawl and traversal modes in the working directory: the addresses visited, the documents found,
// and the addresses not to follow. A file that cannot be opened ends the run. Each file is read once, into a set
// that every later record is added to, so that a run of many pages never reads them again.
#include "application/features/linklists/LinkLists.h"

#include "application/features/history/History.h"

#include "application/system/Host.h"
#include "application/system/SafeFiles.h"
#include "base/Printf.h"
#include "base/Translate.h"
#include "base/ZBStrings.h"
#include "library/host/Host.h"

#include <cstdio>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

namespace {

constexpr const char *traversalFile = "traverse.dat";
constexpr const char *foundFile = "traverse2.dat";
constexpr const char *rejectFile = "reject.dat";

[[noreturn]] void cannotOpen(const char *message)
{
    if (ZBCursesActive())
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

/// A record is one line: a line end or another control character in an address or a title would split it or make
/// it unreadable, so each becomes a blank.
std::string oneLine(std::string_view text)
{
    std::string out(text);
    for (char &c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            c = ' ';
    return out;
}

/// The lines of "reject.dat", read on first use: exact addresses, and prefixes of the lines that end in '*'.
struct RejectList {
    std::unordered_set<std::string> exact;
    std::vector<std::string> prefixes;
    void add(std::string_view line)
    {
        while (!line.empty() && isAsciiSpace(byteOf(line.back())))
            line.remove_suffix(1);
        if (line.empty())
            return;
        if (line.ends_with('*'))
            prefixes.emplace_back(line.substr(0, line.size() - 1));
        else
            exact.emplace(line);
    }
};
struct CrawlFilesState {
    /// The addresses of "traverse.dat", read on first use.
    std::optional<std::unordered_set<std::string>> seen;
    /// The lines of "reject.dat", read on first use.
    std::optional<RejectList> rejects;
};
CrawlFilesState state;

std::unordered_set<std::string> &seenSet()
{
    if (state.seen)
        return *state.seen;
    state.seen.emplace();
    if (File probe(traversalFile, "r"); !probe) {
        if (!ZBOpenNewFile(traversalFile))
            cannotOpen("Unable to open traversal file.");
        return *state.seen;
    }
    anyLine(traversalFile, [&](std::string_view line) {
        state.seen->emplace(line);
        return false;
    });
    return *state.seen;
}

RejectList &rejectList()
{
    if (state.rejects)
        return *state.rejects;
    state.rejects.emplace();
    anyLine(rejectFile, [&](std::string_view line) {
        state.rejects->add(line);
        return false;
    });
    return *state.rejects;
}

} // namespace

bool ZBTraversalSeen(std::string_view address) { return seenSet().contains(std::string(address)); }

void ZBTraversalAdd(std::string_view address)
{
    std::string line = oneLine(address);
    appendLine(traversalFile, "Unable to open traversal file.", line);
    seenSet().insert(std::string(address));
}

void ZBTraversalFound(std::string_view address, std::string_view title)
{
    appendLine(foundFile, "Unable to open traversal found file.", oneLine(address) + "\t" + oneLine(title));
}

void add_to_reject_list(std::string_view address)
{
    appendLine(rejectFile, "Unable to open reject file.", oneLine(address));
    rejectList().add(address);
}

void ZBTraversalForget()
{
    state.seen.reset();
    state.rejects.reset();
}

void ZBTraversalInterrupted()
{
    if (ZBHistory().top == 0)
        return;
    File file = ZBOpenAppendFile(traversalFile);
    if (!file) {
        if (ZBCursesActive())
            ZBStopCurses();
        std::perror(_("Unable to open traversal file."));
        return;
    }
    HTFprintf(file.get(), "\n\n%s\n\n\t    %s\n\n", _("TRAVERSAL WAS INTERRUPTED"),
              _("here is a list of the history stack so that you may rebuild"));
    for (int i = ZBHistory().top - 1; i >= 0; --i) {
        const ZBDocument &doc = ZBHistory().entries[static_cast<size_t>(i)].doc;
        HTFprintf(file.get(), "%s\t%s\n", oneLine(doc.title.view()), oneLine(doc.address.view()));
    }
}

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
    const RejectList &list = rejectList();
    if (list.exact.contains(std::string(address)))
        return true;
    for (const std::string &prefix : list.prefixes)
        if (address.starts_with(prefix))
            return true;
    return false;
}
