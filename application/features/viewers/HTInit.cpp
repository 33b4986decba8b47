// Format set-up: built-in presentations and the mailcap files, and the expansion of viewer command templates.
#include "application/features/viewers/HTInit.h"

#include "application/features/viewers/HTFWriter.h"
#include "application/features/viewers/PlainTests.h"
#include "application/features/viewers/Settings.h"
#include "application/system/Paths.h"
#include "application/system/SafeFiles.h"
#include "base/File.h"
#include "base/HTString.h"
#include "base/ShellCommand.h"
#include "base/StringMap.h"
#include "base/Trace.h"
#include "base/Translate.h"
#include "base/ZBStrings.h"
#include "library/host/Host.h"
#include "library/host/TempFiles.h"
#include "library/markup/HTPlain.h"
#include "library/streams/HTFormat.h"
#include "library/streams/HTMIME.h"

#include <algorithm>
#include <vector>

// Template expansion.

namespace {

// The cast matters: where char is signed, bytes from 0x80 up are negative and would count as
// control characters, ending a name or an unquoted value at its first non-ASCII byte.
bool isParameterSpecial(char c) { return static_cast<unsigned char>(c) <= ' ' || contains(R"("()<>@,;:\/[]?.=)", c); }

/// The value of the Content-Type parameter `name` in `params`.
std::optional<std::string> parameterValue(std::string_view params, std::string_view name)
{
    // The search begins behind the first ';', so the media type itself is not read as a parameter.
    // With params `text/html; charset="us-ascii"` and the name charset, the text after the
    // semicolon splits into the name, the '=' and the quoted value us-ascii.
    for (size_t semicolon = params.find(';'); semicolon != std::string_view::npos;
         semicolon = params.find(';', semicolon + 1)) {
        std::string_view cursor = ZBSkipSpace(params.substr(semicolon + 1));
        std::string_view found = takeWhile(cursor, [](char c) { return !isParameterSpecial(c); });
        cursor = ZBSkipSpace(cursor);
        if (found.empty() || !consumePrefix(cursor, "=") || found != name)
            continue;
        cursor = ZBSkipSpace(cursor);
        std::string value;
        if (consumePrefix(cursor, "\"")) {
            while (!cursor.empty() && cursor.front() != '"') {
                // A backslash makes the next character literal, so `"a\"b"` gives a"b. As the last
                // character it is kept itself, and a missing closing quote lets the value run to
                // the end of the params.
                if (cursor.front() == '\\' && cursor.size() > 1)
                    cursor.remove_prefix(1);
                value += cursor.front();
                cursor.remove_prefix(1);
            }
        } else {
            value = takeWhile(cursor, [](char c) { return !isParameterSpecial(c); });
        }
        return value;
    }
    return std::nullopt;
}

} // namespace

int BuildCommand(std::string &out, std::string_view templ, std::string_view file_name,
                 std::optional<std::string_view> params)
{
    // A missing params value sets -1 but does not stop the loop: the rest of the template is still
    // expanded into `out`, and the caller decides whether the text is usable.
    int result = 0;
    // Whatever a code inserts comes from outside (a file name, a server's Content-Type): it reaches the shell as
    // literal text, in whatever quotes the template put around the code.
    for (size_t i = 0; i < templ.size(); ++i) {
        char c = templ[i];
        // The backslash is dropped and the next character copied unread, so "\%s" gives the text
        // %s and not the file name.
        if (c == '\\' && i + 1 < templ.size()) {
            out += templ[++i];
            continue;
        }
        // A percent sign that ends the template has no code and is copied as it stands.
        if (c != '%' || i + 1 >= templ.size()) {
            out += c;
            continue;
        }
        char code = templ[++i];
        switch (code) {
        case '%': out += '%'; break;
        // The helper gets the whole of `out` and not only the value, because the quoting needed
        // depends on the quotes that are open at this point of the command.
        case 's': appendShellLiteral(out, file_name); break;
        case 't':
            if (params)
                appendShellLiteral(out, params->substr(0, params->find_first_of(" \t\r\n\f\v")));
            break;
        case '{': {
            size_t close = templ.find('}', i + 1);
            if (close == std::string_view::npos)
                break; // an unknown code: dropped with its percent sign
            std::string_view name = templ.substr(i + 1, close - i - 1);
            i = close;
            // No params at all differs from params that lack the name. Only the first gives -1;
            // the second inserts nothing, or the default in the case of charset.
            if (!params) {
                result = -1;
                break;
            }
            std::optional<std::string> value = parameterValue(*params, name);
            if (!value && name == "charset")
                value = "ISO-8859-1";
            if (value)
                appendShellLiteral(out, *value);
            break;
        }
        default: // %F, %n and unknown codes give nothing
            break;
        }
    }
    return result;
}

std::string HTInit_expandCommand(std::string_view templ, std::string_view file_name,
                                 std::optional<std::string_view> params)
{
    std::string out;
    // The result code is dropped here, so a %{name} without params simply leaves no text in the
    // command.
    BuildCommand(out, templ, file_name, params);
    return out;
}

bool HTInit_usesFileName(std::string_view templ)
{
    // This scan has to step over the same pairs as BuildCommand. In "%%s" the first percent sign
    // takes the second one with it, leaving a plain s, so the answer is false; a simple search for
    // "%s" would say true.
    for (size_t i = 0; i + 1 < templ.size(); ++i) {
        if (templ[i] == '\\') {
            ++i;
        } else if (templ[i] == '%') {
            if (templ[i + 1] == 's')
                return true;
            if (templ[i + 1] == '{') {
                size_t close = templ.find('}', i);
                if (close == std::string_view::npos)
                    return false;
                // The whole %{name} is skipped, so a percent sign within the braces is not taken
                // for a code.
                i = close;
            } else {
                ++i;
            }
        }
    }
    return false;
}

// Returns 0 when the test passes, -1 when it fails and 1 when it cannot be decided yet because it
// asks for a Content-Type parameter and `params` is absent. ProcessMailcapFile relies on the three
// being distinct: it registers, drops or defers the entry accordingly.
int PassesTest(std::string_view test, std::optional<std::string_view> params)
{
    // This comes first because it needs neither a temporary file nor a shell. Tests holding a
    // percent sign get no answer here and go on to the expansion below.
    if (std::optional<bool> answer = HTInit_plainTestAnswer(test)) {
        ZB_TRACE("PassesTest: Test command answered in place: %s\n", test);
        return *answer ? 0 : -1;
    }
    std::string file;
    // A test that names the file needs one that exists, although no document has been fetched. An
    // empty temporary file stands in; it is closed before the command runs and removed once the
    // result is known.
    if (HTInit_usesFileName(test)) {
        std::FILE *made = ZBOpenTemp(file, ".html", "w");
        if (!made) {
            writeFormatted(ZBTraceStream(), "Zorbel: %s\n", {_("Can't open temporary file!")});
            ZBExitRestoringSignals(1);
        }
        ZBCloseTemp(file);
    }
    std::string command;
    int built = BuildCommand(command, test, file, params);
    int result = 1;
    // When the expansion gave -1 nothing is run and the result stays 1, for the command lacks a
    // value it asked for.
    if (built >= 0) {
        ZB_TRACE("PassesTest: Executing test command: %s\n", command);
        result = ZBSystem(command) == 0 ? 0 : -1;
    }
    if (!file.empty())
        ZBRemoveTemp(file);
    return result;
}

// Mailcap files.

namespace {

struct MailcapEntry {
    std::string type;
    std::string command;
    std::optional<std::string> test;
    double quality = 1.0;
    int maxbytes = 0;
    // Read and kept with the entry, though nothing that is registered uses them.
    bool needsterminal = false;
    bool copiousoutput = false;
    std::string description;
    std::string print;
};

/// Takes the next field off `cursor`: up to an unescaped ';', after leading white space. A backslash makes the next
/// character literal; "\%" stays a literal percent for the later expansion.
std::string HTInit_nextMailcapField(std::string_view &cursor)
{
    cursor = ZBSkipSpace(cursor);
    std::string field;
    while (!cursor.empty() && cursor.front() != ';') {
        char c = cursor.front();
        cursor.remove_prefix(1);
        if (c == '\\' && !cursor.empty()) {
            c = cursor.front();
            cursor.remove_prefix(1);
            // The percent sign is doubled because BuildCommand reads the field again later: "\%"
            // becomes "%%" here and a single "%" there. A lone one would be taken for the start of
            // a code.
            if (c == '%')
                field += '%';
        }
        field += c;
    }
    // The loop stops at the ';' or at the end. Taking the separator off here lets the next call
    // begin at its own field; at the end of the line there is nothing to take.
    if (!cursor.empty())
        cursor.remove_prefix(1);
    return field;
}

/// Outside quotes tabs become spaces and runs of blanks one space; inside quotes the text stays as written.
std::string normaliseTest(std::string_view test)
{
    test = ZBTrimTrailing(test);
    std::string out;
    char quote = 0;
    for (size_t i = 0; i < test.size(); ++i) {
        char c = test[i];
        if (quote) {
            out += c;
            // Within double quotes a backslash and its follower are copied together, so an escaped
            // quote does not end the quoted stretch. Single quotes have no escapes in the shell,
            // hence the check of the quote kind.
            if (c == '\\' && quote == '"' && i + 1 < test.size())
                out += test[++i];
            else if (c == quote)
                quote = 0;
            continue;
        }
        if (c == '"' || c == '\'')
            quote = c;
        if (c == '\t')
            c = ' ';
        if (c == ' ' && !out.empty() && out.back() == ' ')
            continue;
        out += c;
    }
    return out;
}

/// Tests decided without running anything: whether they pass.
std::optional<bool> decidedTest(std::string_view test)
{
    bool display = ZBGetDisplayEnv().has_value();
    // These are exact comparisons, so the text must have been through normaliseTest first. A tab
    // or a doubled blank between the words would otherwise miss the match and lead to a test being
    // run.
    if (test == R"(test "$DISPLAY")" || test == R"(test "$DISPLAY" != "")" || test == R"(test -n "$DISPLAY")")
        return display;
    if (test == R"(test -z "$DISPLAY")")
        return !display;
    // The two version tests are answered without looking at the environment: the variable counts
    // as set.
    if (test == R"(test -n "$ZORBEL_VERSION")")
        return true;
    if (test == R"(test -z "$ZORBEL_VERSION")")
        return false;
    return std::nullopt;
}

std::optional<MailcapEntry> parseMailcapEntry(std::string_view line)
{
    line = ZBSkipSpace(line);
    if (!contains(line, ';'))
        return std::nullopt;
    std::string_view cursor = line;
    std::string_view rawType = ZBSplitToken(cursor, ";");
    if (startsWithNoCase(rawType, "text/html") || startsWithNoCase(rawType, "text/plain"))
        return std::nullopt;
    MailcapEntry entry;
    entry.type = asciiLower(ZBRemoveBlanks(rawType));
    entry.command = HTInit_nextMailcapField(cursor);
    // Looking past white space ends the loop after a trailing ';' with blanks behind it, instead
    // of reading one more, empty field.
    while (!ZBSkipSpace(cursor).empty()) {
        std::string field = HTInit_nextMailcapField(cursor);
        Split split = splitAt(field, '=');
        std::string name = asciiLower(trimmed(split.before));
        std::string_view value = ZBSkipSpace(split.after);
        if (name == "needsterminal") {
            entry.needsterminal = true;
        } else if (name == "copiousoutput") {
            entry.copiousoutput = true;
        } else if (!split.found || name == "textualnewlines" || name == "notes") {
            continue;
        } else if (name == "test") {
            entry.test = std::string(value);
        } else if (name == "description" || name == "label") {
            entry.description = value;
        } else if (name == "print") {
            entry.print = value;
        } else if (name == "q") {
            // An unreadable number leaves the default of 1.0. A tiny positive one is raised, so
            // 0.0004 becomes 0.001, while 0 stays 0.
            if (auto q = ZBscanFloatStr(value))
                entry.quality = *q > 0 && *q < 0.001 ? 0.001 : *q;
        } else if (name == "mxb") {
            entry.maxbytes = std::max(0, leadingInt(value));
        }
    }
    return entry;
}

/// The lines of a mailcap file, with continuation lines joined.
std::vector<std::string> mailcapLines(std::FILE *file)
{
    std::vector<std::string> lines;
    std::string line, entry;
    while (ZBReadWholeLine(line, file)) {
        std::string_view text = ZBTrimNewline(line);
        // Comments and empty lines are skipped only between entries. After a continued line a '#'
        // belongs to the entry, and an empty line ends it.
        if (entry.empty() && (text.empty() || text.front() == '#'))
            continue;
        if (text.ends_with('\\')) {
            entry.append(text.substr(0, text.size() - 1));
            continue;
        }
        entry.append(text);
        lines.push_back(std::move(entry));
        // A moved-from string has an unspecified value, and the test for an entry in progress
        // needs it to be empty.
        entry.clear();
    }
    // A file whose last line ends in a backslash still yields the entry gathered so far.
    if (!entry.empty())
        lines.push_back(std::move(entry));
    return lines;
}

} // namespace

void ProcessMailcapFile(std::string_view path, int media)
{
    File file(path, "r");
    ZB_TRACE("ProcessMailcapFile: Loading file '%s'.\n", path);
    if (!file) {
        ZB_TRACE("ProcessMailcapFile: Could not open '%s'.\n", path);
        return;
    }
    // The shared list is set aside so that the records of this file gather alone and can be put in
    // front as a block. This happens after the file has been opened, so a missing file leaves the
    // list untouched.
    auto &list = HTFormat_presentationList();
    HTList<std::unique_ptr<HTPresentation>> before;
    std::swap(before, list);
    // The result of each test met in this file: true passed, false failed or deferred.
    StringMap<bool> remembered;
    for (const std::string &line : mailcapLines(file.get())) {
        std::optional<MailcapEntry> entry = parseMailcapEntry(line);
        if (!entry) {
            ZB_TRACE("ProcessMailcapEntry: Ignoring invalid mailcap entry: %s\n", line);
            continue;
        }
        std::optional<std::string> kept;
        if (entry->test) {
            std::string test = normaliseTest(*entry->test);
            if (std::optional<bool> decided = decidedTest(test)) {
                if (!*decided)
                    continue;
            } else if (auto earlier = remembered.find(test); earlier != remembered.end()) {
                if (!earlier->second)
                    kept = test;
            } else {
                // Each distinct test runs at most once per file. There is no document yet, so no
                // params are given: a test such as `test "%{charset}" = utf-8` gives 1, and its
                // text is kept with the presentation.
                int result = PassesTest(test, std::nullopt);
                remembered.emplace(test, result == 0);
                if (result < 0)
                    continue;
                if (result > 0)
                    kept = test;
            }
        }
        HTSetPresentation(entry->type, entry->command, kept,
                          {.quality = entry->quality, .secs = 3.0, .maxbytes = entry->maxbytes, .media = media});
    }
    // The file's records are taken out and the earlier ones put back. For entries A and B the loop
    // meets B first and then A, which leaves A, B and then everything that was registered before.
    HTList<std::unique_ptr<HTPresentation>> fromFile;
    std::swap(fromFile, list);
    std::swap(list, before);
    for (auto &record : fromFile) // newest first, so the file's first entry ends at the head
        list.addObject(std::move(record));
}
