#include "application/startup/Startup.h"
#include "application/document/Settings.h"
#include "application/system/Paths.h"

#include "application/Settings.h"
#include "application/startup/Seams.h"
#include "application/system/AddressExpansion.h"
#include "application/system/CommandAddresses.h"
#include "base/BuildConfig.h"
#include "base/File.h"
#include "base/Trace.h"
#include "base/ZBStrings.h"
#include "library/Settings.h"
#include "library/host/TempFiles.h"

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <libintl.h>
#include <unistd.h>
#include <vector>

std::string ZBEscapedURL(std::string_view address)
{
    std::string escaped(address);
    ZBEscapeURLInPlace(escaped);
    return escaped;
}

std::string ZBAddressOf(std::string_view text, std::string_view label)
{
    std::string address(text);
    ZBTypedTextToURL(address, label, false);
    return address;
}

namespace {

/// The environment's names of the locale categories, and the categories that something here reads: the C library's
/// character classes and conversions (and the terminal and address libraries through them), printed and parsed
/// numbers, dates, and the message catalogue. Collation, money, paper, names, addresses, telephones, measurements and
/// the identification are read by nothing.
constexpr const char *categoryNames[] = {"LC_CTYPE",    "LC_NUMERIC",   "LC_TIME",        "LC_COLLATE",
                                         "LC_MONETARY", "LC_MESSAGES",  "LC_PAPER",       "LC_NAME",
                                         "LC_ADDRESS",  "LC_TELEPHONE", "LC_MEASUREMENT", "LC_IDENTIFICATION"};
constexpr int usedCategories[] = {LC_CTYPE, LC_NUMERIC, LC_TIME, LC_MESSAGES};

/// The locale that the environment names for a category, looked for as the C library looks.
std::string_view localeNamed(const char *category)
{
    for (const char *variable : {"LC_ALL", category, "LANG"})
        if (const char *value = std::getenv(variable); value && *value)
            return value;
    return "C";
}

} // namespace

void ZBTakeUserLocale()
{
    // Each category loaded costs some system calls and a page, so only those read are loaded. That gives the same
    // program when the environment names one locale for every category; one that names several is taken whole, so
    // that a locale that cannot be loaded for one category leaves them all "C", as it would have.
    std::string_view first = localeNamed(categoryNames[0]);
    bool one =
        ZBGetEnvNonEmpty("LC_ALL") || std::all_of(std::begin(categoryNames), std::end(categoryNames),
                                                  [&](const char *category) { return localeNamed(category) == first; });
    if (!one) {
        std::setlocale(LC_ALL, "");
        return;
    }
    for (int category : usedCategories)
        if (!std::setlocale(category, "")) {
            for (int loaded : usedCategories)
                std::setlocale(loaded, "C");
            return;
        }
}

void ZBSetupMessageCatalogue()
{
    std::optional<std::string_view> directory = ZBGetEnvNonEmpty("ZORBEL_LOCALEDIR");
    bindtextdomain("zorbel", directory ? std::string(*directory).c_str() : ZBLocaleDirectory);
    textdomain("zorbel");
}

std::string ZBTraceFilePath()
{
    std::optional<std::string_view> name = ZBGetEnvNonEmpty("ZORBEL_TRACE_FILE");
    if (name && name->starts_with('/'))
        return std::string(*name);
    return ZBPathInHome(name ? *name : "Zorbel.trace", 256);
}

std::string ZBConfigFileName()
{
    std::string name;
    if (!setting::cfg.empty())
        name = setting::cfg;
    else if (std::optional<std::string_view> env = ZBGetEnvNonEmpty("ZORBEL_CFG"))
        name = *env;
    else if (std::optional<std::string_view> lower = ZBGetEnvNonEmpty("zorbel_cfg"))
        name = *lower;
    else
        name = std::string(ZBConfigDirectory) + "/zorbel.cfg";
    return ZBTildeExpand(name, false);
}

void ZBChooseCookieFiles()
{
    // An empty cookie_file is as good as none: the file in the home directory is meant.
    if (setting::cookie_file.empty())
        HTSACopy(setting::cookie_file, ZBPathInHome(".zorbel_cookies", 256));
    else
        HTSACopy(setting::cookie_file, ZBTildeExpand(setting::cookie_file, false));
    if (!setting::cookie_save_file)
        HTSACopy(setting::cookie_save_file,
                 setting::ZBDumpMode ? std::string("/dev/null") : std::string(setting::cookie_file));
    else if (!setting::cookie_save_file.empty())
        HTSACopy(setting::cookie_save_file, ZBTildeExpand(setting::cookie_save_file, false));
}

int ZBReopenInput()
{
    if (fileno(stdin) != 0 || isatty(0))
        return 0;
    std::vector<std::string> candidates;
    for (int descriptor : {1, 2})
        if (const char *name = isatty(descriptor) ? ttyname(descriptor) : nullptr)
            candidates.emplace_back(name);
    char controlling[L_ctermid] = {};
    if (ctermid(controlling) && *controlling)
        candidates.emplace_back(controlling);
    candidates.emplace_back("/dev/tty");
    for (const std::string &candidate : candidates) {
        const char *name = candidate.c_str();
        int descriptor = open(name, O_RDONLY | O_CLOEXEC);
        ZB_TRACE("ZBReopenInput open(%s) returned %d.\n", name, descriptor);
        if (descriptor < 0)
            continue;
        close(descriptor);
        std::FILE *reopened = std::freopen(name, "r", stdin);
        ZB_TRACE("ZBReopenInput freopen(%s,\"r\",stdin) returned %p, stdin is now %p with fd %d.\n", name,
                 static_cast<const void *>(reopened), static_cast<const void *>(stdin), reopened ? fileno(stdin) : -1);
        if (reopened)
            return 1;
    }
    return -1;
}

void ZBReadStartfileFromStdin()
{
    std::string path;
    std::FILE *file = ZBOpenTemp(path, ".html", "w");
    if (!file)
        return;
    HTSACopy(setting::startfile, path);
    ZB_TRACE("processing stdin startfile\n");
    std::string line;
    // The page runs to the end of the input: a line of "---" ends only arguments and form data.
    while (ZBReadWholeLine(line, stdin)) {
        writeBytes(file, ZBTrimNewline(line));
        std::fputc('\n', file);
    }
    ZBCloseTempFP(file);
    ZB_TRACE("...done stdin startfile\n");
}
