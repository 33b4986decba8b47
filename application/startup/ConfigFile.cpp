#include "application/startup/ConfigFile.h"
#include "application/system/Paths.h"
#include "library/protocols/file/HTFile.h"

#include "application/Settings.h"
#include "application/features/cookies/Cookies.h"
#include "application/features/viewers/Settings.h"
#include "application/startup/ConfigKeys.h"
#include "application/startup/ExitAndSignals.h"
#include "application/startup/Seams.h"
#include "application/system/SafeFiles.h"
#include "base/BuildConfig.h"
#include "base/File.h"
#include "base/HTString.h"
#include "base/Trace.h"
#include "base/Translate.h"
#include "base/ZBStrings.h"
#include "charsets/PageWriter.h"
#include "library/Settings.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <unistd.h>

namespace {

constexpr int deepestInclude = 10;

bool readable(const std::string &path) { return ZBFileReadable(path); }

/// The directory part of a path, with its '/'; empty when it has none.
std::string_view directoryOf(std::string_view path)
{
    size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? std::string_view() : path.substr(0, slash + 1);
}

std::string homeRelative(std::string_view name)
{
    const char *home = std::getenv("HOME");
    return std::string(home ? home : "") + std::string(name.substr(1));
}

/// Reading one file: where it is, how deep, whether it is only shown, and which keys it may set.
struct Reading {
    std::string_view name;
    std::string_view path;
    int depth;
    std::FILE *info;
    const ConfigKeyMask *mask;
};

bool allowed(const ConfigKeyMask *mask, const ConfigKey &key) { return !mask || (*mask)[ZBConfigKeyIndex(key)]; }

/// The mask of an included file: the keys its line lists, within the including file's own mask.
std::optional<ConfigKeyMask> includeMask(const IncludeLine &include, const Reading &reading)
{
    ConfigKeyMask listed(ZBConfigKeyTable().size(), false);
    bool restricts = false;
    for (const std::string &name : include.keys) {
        if (const ConfigKey *key = ZBConfigKeyLookup(name)) {
            listed[ZBConfigKeyIndex(*key)] = true;
            restricts = true;
        } else if (!reading.info) {
            HTFprintf(stderr, "unknown option name %s in %s\n", name, include.file);
        }
    }
    if (restricts && reading.mask) {
        for (size_t i = 0; i < listed.size(); ++i)
            listed[i] = listed[i] && (*reading.mask)[i];
        return listed;
    }
    if (restricts)
        return listed;
    if (reading.mask)
        return *reading.mask;
    return std::nullopt;
}

void includeFile(const ConfigKey &key, std::string_view value, const Reading &reading)
{
    IncludeLine include = ZBParseIncludeLine(value);
    std::optional<ConfigKeyMask> mask = includeMask(include, reading);
    const ConfigKeyMask *newMask = mask ? &*mask : nullptr;
    if (!reading.info || restriction::zorbelcfg_xinfo) {
        ZBReadConfigFile(include.file, reading.path, reading.depth + 1, reading.info, newMask);
        return;
    }
    std::string located = ZBLocateConfigFile(include.file, reading.path, ZBDefaultConfigFile());
    PageWriter head;
    head.markup(key.name).markup(":").link(ZBFileURLFromPath(located), include.file).markup("\n\n");
    head.markup("    #&lt;begin  ").text(include.file).markup("&gt;\n");
    if (newMask) {
        head.markup("     Options allowed in this file:\n");
        for (const ConfigKey &row : ZBConfigKeyTable())
            if ((*newMask)[ZBConfigKeyIndex(row)])
                head.markup("         * ").markup(asciiUpper(row.name)).markup("\n");
    }
    writeBytes(reading.info, head.page());
    ZBReadConfigFile(include.file, reading.path, reading.depth + 1, reading.info, newMask);
    writeBytes(reading.info, PageWriter().markup("    #&lt;end of ").text(include.file).markup("&gt;\n\n").page());
}

void handleLine(std::string_view line, const Reading &reading)
{
    std::optional<ConfigLine> split = ZBSplitConfigLine(line);
    if (!split) {
        std::string_view rest = ZBSkipSpace(line);
        if (!rest.empty() && !ispunct(byteOf(rest[0])))
            ZB_TRACE("ZBReadCFG: missing ':' %s\n", trimmed(line));
        return;
    }
    auto [name, value] = *split;
    ZB_TRACE_IF(TraceGroup::Configuration, "ZBReadCFG %s:%s\n", name, value);
    const ConfigKey *key = ZBConfigKeyLookup(name);
    if (!key) {
        ZB_TRACE("ZBReadCFG: ignored %s:%s\n", name, value);
        return;
    }
    if (setting::show_cfg && !reading.info)
        HTFprintf(stdout, "%s:%s\n", name, value);
    if (!allowed(reading.mask, *key)) {
        if (!reading.info)
            HTFprintf(stderr, "%s is not allowed in the %s\n", name, reading.name);
        return;
    }
    if (key->type == ConfigType::Include)
        includeFile(*key, value, reading);
    else if (reading.info)
        writeBytes(reading.info, PageWriter().text(name).markup(":").text(value).markup("\n").page());
    else
        ZBSetConfigRow(*key, value);
}

} // namespace

std::string ZBDefaultConfigFile() { return std::string(ZBConfigDirectory) + "/zorbel.cfg"; }

std::optional<ConfigLine> ZBSplitConfigLine(std::string_view line)
{
    line = trimmed(line);
    if (line.empty() || ispunct(byteOf(line[0])))
        return std::nullopt;
    Split split = splitAt(line, ':');
    if (!split.found)
        return std::nullopt;
    std::string_view value = split.after;
    // A comment is a '#' after a blank, looked for after the value's last ':' so that addresses keep fragments.
    size_t from = value.rfind(':');
    from = from == std::string_view::npos ? 0 : from;
    size_t hash = value.find('#', from);
    if (hash != std::string_view::npos && hash > 0 && isAsciiSpace(value[hash - 1]))
        value = ZBTrimTrailing(value.substr(0, hash - 1));
    return ConfigLine{split.before, value};
}

IncludeLine ZBParseIncludeLine(std::string_view value)
{
    IncludeLine include;
    std::string_view keys;
    if (size_t forWord = value.find(" for "); forWord != std::string_view::npos) {
        include.file = trimmed(value.substr(0, forWord));
        keys = value.substr(forWord + 5);
    } else if (Split split = splitAt(value, ':'); split.found) {
        include.file = trimmed(split.before);
        keys = split.after;
    } else {
        include.file = trimmed(value);
    }
    for (std::string_view name : splitWords(keys))
        include.keys.emplace_back(name);
    return include;
}

std::string ZBFindConfigFile(std::string_view name, std::string_view defaultFile)
{
    std::string expanded = ZBTildeExpand(name, false);
    if (readable(expanded))
        return expanded;
    const char *searchPath = std::getenv("ZORBEL_CFG_PATH");
    std::string_view directories = searchPath && *searchPath ? searchPath : ZBConfigDirectory;
    for (std::string_view directory : splitWords(directories, ":")) {
        std::string candidate = ZBTildeExpand(HTSprintf("%s%s%s", directory, "/", name), false);
        if (readable(candidate))
            return candidate;
    }
    if (name != defaultFile) {
        std::string candidate = std::string(directoryOf(defaultFile)) + std::string(name);
        if (readable(candidate))
            return candidate;
    }
    return expanded;
}

std::string ZBLocateConfigFile(std::string_view name, std::string_view parent, std::string_view defaultFile)
{
    if (name.starts_with('/'))
        return std::string(name);
    std::string candidate;
    if (name.starts_with("~/"))
        candidate = homeRelative(name);
    else if (!parent.empty())
        candidate = std::string(directoryOf(parent)) + std::string(name);
    else
        candidate = std::string(name);
    if (readable(candidate))
        return candidate;
    std::string beside = std::string(directoryOf(defaultFile)) + std::string(name);
    if (readable(beside))
        return beside;
    return ZBFindConfigFile(name, defaultFile);
}

FileDescriptor ZBOpenConfigFile(std::string_view name, std::string_view parent, std::string_view defaultFile,
                                std::string *path)
{
    std::string located = ZBLocateConfigFile(name, parent, defaultFile);
    ZB_TRACE("opening config file %s\n", located);
    if (path)
        *path = located;
    return openForReading(located);
}

void ZBReadConfigFile(std::string_view name, std::string_view parent, int depth, std::FILE *info,
                      const ConfigKeyMask *mask)
{
    ZB_TRACE("Loading cfg file '%s'.\n", name);
    if (depth > deepestInclude) {
        HTFprintf(stderr, _("More than %d nested zorbel.cfg includes -- perhaps there is a loop?!?\n"), depth - 1);
        HTFprintf(stderr, _("Last attempted include was '%s',\n"), name);
        HTFprintf(stderr, _("included from '%s'.\n"), parent);
        ZBExitRestoringSignals(1);
    }
    if (name.empty()) {
        ZB_TRACE("No filename following -cfg switch!\n");
        return;
    }
    std::string path;
    FileDescriptor file = ZBOpenConfigFile(name, parent, ZBDefaultConfigFile(), &path);
    if (!file) {
        ZB_TRACE("zorbel.cfg file not found as '%s'\n", name);
        return;
    }
    if (setting::show_cfg && !info) {
        std::time_t now = std::time(nullptr);
        HTFprintf(stdout, "### %s %s, at %s", "Zorbel", ZBVersion, std::ctime(&now));
    }
    Reading reading{name, path, depth, info, mask};
    // Read whole and parted into lines here: a file is mostly comments, and a line at a time costs more than them.
    // A line that begins with '#' sets and traces nothing, so it is passed over at once.
    if (std::optional<FileBytes> text = readBytesToEnd(file)) {
        for (std::string_view rest = text->view(); !rest.empty();) {
            size_t end = std::min(rest.find('\n'), rest.size() - 1);
            if (rest[0] != '#')
                handleLine(rest.substr(0, end + 1), reading);
            rest.remove_prefix(end + 1);
        }
    }
    file.close();
    if (info)
        return;
    setting::ZBdownloader_always_enabled = std::any_of(setting::downloaders.begin(), setting::downloaders.end(),
                                                       [](const ZBListItem &item) { return item.always_enabled; });
    ZBConfigCookies();
}

void read_cfg(std::string_view name, std::string_view parent, int depth, std::FILE *info)
{
    HTInitProgramPaths();
    ZBReadConfigFile(name, parent, depth, info, nullptr);
}
