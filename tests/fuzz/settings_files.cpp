// Feeds any bytes to the readers of the files a user keeps or is given: configuration lines and include lines,
// colour style lines, key descriptions of the key-map file, the settings file and the cookie file. The first byte
// chooses the file. What the program writes back must read in as the same: the settings file and the cookie file
// are written, read again and written once more, and the two texts must agree.
#include "application/features/cookies/CookieFile.h"
#include "application/features/cookies/Cookies.h"
#include "application/startup/ConfigFile.h"
#include "application/startup/ProgramHost.h"
#include "application/startup/RcFile.h"
#include "application/terminal/KeyDescriptions.h"
#include "application/terminal/Styles.h"
#include "library/Settings.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace {

std::vector<std::string_view> linesOf(std::string_view text)
{
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        size_t end = text.find('\n');
        lines.push_back(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
    return lines;
}

/// A file of the target's own, in a scratch directory that it makes once.
std::string scratchFile(std::string_view name)
{
    static std::string directory = [] {
        char pattern[] = "/tmp/zorbel-fuzz-XXXXXX";
        const char *made = mkdtemp(pattern);
        if (!made)
            std::abort();
        return std::string(made);
    }();
    return directory + "/" + std::string(name);
}

void configuration(const std::vector<std::string_view> &lines)
{
    for (std::string_view line : lines)
        if (std::optional<ConfigLine> parsed = ZBSplitConfigLine(line))
            (void)ZBParseIncludeLine(parsed->value);
}

void styles(const std::vector<std::string_view> &lines)
{
    // A line without ':' ends the program with the syntax message, as it should at start-up.
    for (std::string_view line : lines)
        if (line.find(':') != std::string_view::npos)
            parse_style(line);
}

void keys(const std::vector<std::string_view> &lines)
{
    for (std::string_view line : lines) {
        (void)ZBParseKeyDescription(line, false);
        (void)ZBParseKeyDescription(line, true);
        (void)ZBUnescapeKeyString(line);
        (void)ZBSkipKeymapToken(line);
        (void)ZBQuotedKeyChar(line);
    }
}

void settingsFile(std::string_view text)
{
    ZBReadRcText(text);
    std::string written = ZBRcFileText();
    // Read again as a configuration reload reads what it saved: the lists that each line adds to start empty.
    ZBClearRcLists();
    ZBReadRcText(written);
    if (ZBRcFileText() != written)
        std::abort();
}

void cookieFile(std::string_view text)
{
    setting::ZBDumpMode = true;
    std::string path = scratchFile("cookies");
    auto load = [&](std::string_view contents) {
        std::FILE *file = std::fopen(path.c_str(), "w");
        if (!file)
            std::abort();
        std::fwrite(contents.data(), 1, contents.size(), file);
        std::fclose(file);
        ZBCookies() = ZBCookieJar();
        ZBLoadCookies(path);
        return ZBCookieFileText();
    };
    // Whatever was read is written so that it reads in as the same cookies.
    std::string written = load(text), again = load(written);
    if (again != written) {
        if (std::getenv("FUZZ_SHOW"))
            std::fprintf(stderr, "written:\n%s\nread and written again:\n%s\n", written.c_str(), again.c_str());
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    ZBInstallProgramHost();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    std::string_view text(reinterpret_cast<const char *>(data) + 1, size - 1);
    switch (data[0] % 5) {
    case 0: configuration(linesOf(text)); break;
    case 1: styles(linesOf(text)); break;
    case 2: keys(linesOf(text)); break;
    case 3: settingsFile(text); break;
    default: cookieFile(text); break;
    }
    return 0;
}
