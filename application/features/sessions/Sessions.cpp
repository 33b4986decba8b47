// The session file: one record per line, its first character telling the kind. Every field is kept to one line on
// writing, and every number is bounded on reading, so that a damaged or hostile file cannot misplace the stack.
#include "application/features/sessions/Sessions.h"

#include "application/Settings.h"
#include "application/document/GridText.h"
#include "application/features/Host.h"
#include "application/features/history/History.h"
#include "application/system/Paths.h"
#include "application/system/TempFiles.h"
#include "base/Ascii.h"
#include "base/File.h"
#include "base/HTString.h"
#include "base/Trace.h"
#include "base/Translate.h"
#include "base/ZBStrings.h"
#include "library/host/Host.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <sys/stat.h>

namespace {

/// Set by `RestoreSession`: a run that never read the session must not overwrite it.
bool restored = false;

constexpr int maxLine = INT_MAX / 2;
/// A page shows at most this many links.
constexpr int maxLink = 1023;
constexpr int maxUnknownLines = 12;

/// A text on one line: control characters become blanks.
std::string flatText(std::string_view text) { return replaceControlCharacters(text, ' '); }

/// An address on one line: control characters as %XX, which keeps it the same address.
std::string flatAddress(std::string_view address)
{
    return ZBPercentEscaped(address, [](char c) { return isAsciiControl(byteOf(c)); });
}

int boundedNumber(std::string_view text, int low, int high, int fallback)
{
    long value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end == text.data())
        return fallback;
    return static_cast<int>(std::clamp<long>(value, low, high));
}

/// Splits off the text up to `separator`; false when there is none.
bool splitAt(std::string_view &text, char separator, std::string_view &head)
{
    size_t at = text.find(separator);
    if (at == std::string_view::npos)
        return false;
    head = text.substr(0, at);
    text.remove_prefix(at + 1);
    return true;
}

template <class List> auto newest(const List &list, int limit)
{
    size_t keep = std::min(list.size(), static_cast<size_t>(std::max(limit, 1)));
    return std::vector(list.end() - static_cast<std::ptrdiff_t>(keep), list.end());
}

std::string chosen(const SettingString &specific)
{
    std::string_view name = !specific.empty()           ? specific.view()
                            : !setting::session.empty() ? setting::session.view()
                            : setting::auto_session     ? setting::session_file.view()
                                                        : std::string_view();
    return name.empty() ? std::string() : ZBTildeExpand(name, false);
}

/// What the running program holds, as a session.
ZBSessionContent currentSession()
{
    ZBSessionContent content;
    for (const std::string &query : HTSearchQueries())
        content.searches.push_back(query);
    std::reverse(content.searches.begin(), content.searches.end());
    content.gotos = ZBGotoURLs();
    std::reverse(content.gotos.begin(), content.gotos.end());
    for (int i = 0; i < ZBHistory().top + ZBHistory().extra; ++i) {
        const ZBDocument &doc = ZBHistory().entries[static_cast<size_t>(i)].doc;
        if (ZBSessionKeeps(doc.address.view(), doc.post_data.has_value()))
            content.history.push_back({.line = doc.line,
                                       .link = doc.link,
                                       .address = std::string(doc.address.view()),
                                       .title = std::string(doc.title.view())});
    }
    for (const ZBVisitedEntry &visit : ZBVisitedLinksInOrder(0))
        if (ZBSessionKeeps(visit.address, false))
            content.visited.push_back({.level = visit.level, .address = visit.address, .title = visit.title});
    return content;
}

} // namespace

bool ZBSessionKeeps(std::string_view address, bool posted)
{
    if (posted || address.empty() || startsWithNoCase(address, "ZORBEL"))
        return false;
    // Generated pages live in the temporary directory, which goes at exit.
    std::string temporary = ZBFileURLFromPath(ZBTempDirectory());
    return !address.starts_with(temporary);
}

std::string ZBSessionInputFile() { return chosen(setting::sessionin); }

std::string ZBSessionOutputFile() { return chosen(setting::sessionout); }

std::string ZBSessionText(const ZBSessionContent &content, int limit)
{
    std::string text = "# zorbel session\n";
    for (const std::string &query : newest(content.searches, limit))
        text += "/ " + flatText(query) + "\n";
    for (const std::string &address : newest(content.gotos, limit))
        text += "g " + flatText(address) + "\n";
    for (const auto &entry : newest(content.history, limit))
        text += "h " + std::to_string(entry.line) + " " + std::to_string(entry.link) + " " +
                flatAddress(entry.address) + "\t" + flatText(entry.title) + "\n";
    for (const auto &entry : newest(content.visited, limit))
        text +=
            "V " + std::to_string(entry.level) + " " + flatAddress(entry.address) + "\t" + flatText(entry.title) + "\n";
    return text;
}

ZBSessionContent ZBParseSession(std::string_view text)
{
    ZBSessionContent content;
    int unknown = 0;
    int previousLevel = -1;
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
            line.remove_suffix(1);
        char kind = line.empty() ? '\0' : line.front();
        std::string_view rest, skipped;
        bool hasBlank = splitAt(rest = line, ' ', skipped);
        if (kind == '#')
            continue;
        if (kind == '/' || kind == 'g') {
            if (hasBlank)
                (kind == '/' ? content.searches : content.gotos).push_back(std::string(rest));
            continue;
        }
        std::string_view first, second, address;
        if (kind == 'h') {
            if (hasBlank && splitAt(rest, ' ', first) && splitAt(rest, ' ', second) && splitAt(rest, '\t', address))
                content.history.push_back({.line = boundedNumber(first, 1, maxLine, 1),
                                           .link = boundedNumber(second, -1, maxLink, 0),
                                           .address = std::string(address),
                                           .title = std::string(rest)});
            continue;
        }
        if (kind == 'V') {
            if (hasBlank && splitAt(rest, ' ', first) && splitAt(rest, '\t', address)) {
                // A level deeper than one below the entry before it would tear the tree.
                int level = boundedNumber(first, 0, previousLevel + 1, 0);
                content.visited.push_back(
                    {.level = level, .address = std::string(address), .title = std::string(rest)});
                previousLevel = level;
            }
            continue;
        }
        if (++unknown >= maxUnknownLines)
            break;
    }
    return content;
}

void RestoreSession()
{
    restored = true;
    ZBClearHistory();
    ZBAllocHistory(8);
    std::string path = ZBSessionInputFile();
    if (path.empty())
        return;
    std::optional<std::string> text = readWholeFile(path);
    if (!text) {
        // A file that is there but could not be read is not replaced by what this run gathers.
        struct stat status;
        if (stat(path.c_str(), &status) == 0 && ZBSessionOutputFile() == path)
            restored = false;
        return;
    }
    ZB_TRACE("RestoreSession: reading %s\n", path);
    ZBSessionContent content = ZBParseSession(*text);
    for (const std::string &query : content.searches)
        HTAddSearchQuery(query);
    for (const std::string &address : content.gotos)
        HTAddGotoURL(address);
    for (const auto &entry : content.history) {
        ZBDocument doc;
        HTSACopy(doc.title, entry.title);
        HTSACopy(doc.address, entry.address);
        doc.line = entry.line;
        doc.link = entry.link;
        if (!doc.address.empty())
            ZBpush(doc);
    }
    for (const auto &entry : content.visited) {
        ZBDocument doc;
        HTSACopy(doc.title, entry.title);
        HTSACopy(doc.address, entry.address);
        ZBAddVisitedLink(doc);
        ZBSetVisitedLevel(entry.address, entry.level);
    }
}

void SaveSession()
{
    if (!restored)
        return;
    std::string path = ZBSessionOutputFile();
    if (path.empty())
        return;
    ZB_TRACE("SaveSession: writing %s\n", path);
    if (!ZBReplaceFile(path, ZBSessionText(currentSession(), setting::session_limit), 0600)) {
        ZB_TRACE("SaveSession: cannot write %s\n", path);
        ZBAlertOrPrint(std::nullopt, _("Cannot write to file."));
    }
}
