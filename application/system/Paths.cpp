/*
 * Turns names given by the user, and document addresses, into local paths, file addresses and
 * plain file names. Relative names are resolved against the home directory, the save directory or
 * the working directory, depending on the function, and the home directory comes from CheckDir
 * throughout. The functions work on text for the most part; the home lookup, the password entries,
 * the working directory and ZBRename reach the system. Two things last between calls: the home
 * directory, once found, and the list of recent file names.
 */
#include "application/system/Paths.h"

#include "application/system/Settings.h"
#include "application/system/TempFiles.h"
#include "base/Trace.h"
#include "base/ZBStrings.h"
#include "library/address/HTParse.h"
#include "library/host/Addresses.h"

#include <algorithm>
#include <cstdio>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// stat follows symbolic links, so a link to a directory counts; a path that cannot be examined
// does not.
bool isDirectory(const std::string &path)
{
    struct stat status {};
    return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// A relative HOME, or one that is no directory, is passed over. The password entry is that of the
// effective user, and its directory is taken without a look at the disk.
std::string findHome()
{
    if (std::optional<std::string_view> home = ZBGetEnvNonEmpty("HOME")) {
        std::string value(*home);
        bool ok = ZBIsAbsolutePath(value) && isDirectory(value);
        ZB_TRACE("CheckDir(%s) %s\n", value, ok ? "OK" : "ERR");
        if (ok)
            return value;
    }
    if (const passwd *entry = getpwuid(geteuid()); entry && entry->pw_dir && *entry->pw_dir)
        return entry->pw_dir;
    return "/tmp";
}

std::vector<std::string> recentFileNames;

/// The part of a "~" name below the home directory, with "./" before it when it holds a '/'.
std::optional<std::string> belowHome(std::string_view name)
{
    // Drops everything up to the first '/': "~/a" gives "a", "~/a/b" gives "./a/b", "~" and "~/"
    // give nothing. The name must not be empty, which the caller's test for '~' ensures.
    Split user = splitAt(name.substr(1), '/');
    if (!user.found || user.after.empty())
        return std::nullopt;
    return contains(user.after, '/') ? "./" + std::string(user.after) : std::string(user.after);
}

/// What this process's temporary files are called as addresses.
std::string tempFileAddressPrefix()
{
    std::string prefix = "file://localhost";
    if (!ZBIsAbsolutePath(ZBTempDirectory()))
        prefix += '/';
    return prefix + ZBTempDirectory() + HTSprintf("Z%u-", getpid());
}

} // namespace

const std::string &CheckDir()
{
    // Looked up once, at the first call; a later change of HOME has no effect, and the reference
    // stays valid for the run.
    static const std::string home = findHome();
    return home;
}

std::string ZBTildeExpand(std::string_view path, bool anywhere)
{
    size_t tilde = path.starts_with('~') ? 0 : std::string_view::npos;
    if (tilde == std::string_view::npos && anywhere)
        if (size_t found = path.find("/~"); found != std::string_view::npos)
            tilde = found + 1;
    if (tilde == std::string_view::npos)
        return std::string(path);
    ZB_TRACE("ZBTildeExpand %s\n", path);

    std::string_view before = path.substr(0, tilde);
    std::string_view rest = path.substr(tilde + 1);
    std::string expanded;
    if (rest.empty() || rest.starts_with('/')) {
        expanded = std::string(before) + CheckDir();
        // "~" gives the home directory without a final slash, "~/" with one. Adding the slash only
        // when missing keeps a home of "/" from giving "//a".
        if (!rest.empty()) {
            ZBAddSlashIfMissing(expanded);
            expanded.append(rest.substr(1));
        }
    } else {
        // An unknown user, or one without a directory, leaves the whole path unexpanded.
        Split user = splitAt(rest, '/');
        const passwd *entry = getpwnam(std::string(user.before).c_str());
        if (!entry || !entry->pw_dir || !*entry->pw_dir)
            return std::string(path);
        expanded = entry->pw_dir;
        if (user.found)
            expanded.append("/").append(user.after);
    }
    ZB_TRACE("expanded path %s\n", expanded);
    return expanded;
}

// `size` counts like a C buffer, with room for a final NUL. For the home "/home/u" and "./notes",
// size 12 leaves 11 characters, "/home/u/not"; size 8 leaves only the home directory.
std::string ZBPathInHome(std::string_view name, size_t size)
{
    if (size < 2)
        return "";
    std::string home = CheckDir().empty() ? "/error" : CheckDir();
    if (home.size() >= size - 1)
        return home.substr(0, size - 1);
    consumePrefix(name, "./");
    return (home + "/").append(name).substr(0, size - 1);
}

std::string ZBHomeRelativePath(std::string_view name)
{
    if (ZBIsAbsolutePath(name))
        return std::string(name);
    if (name.starts_with('~'))
        return ZBTildeExpand(name, false);
    return ZBPathInHome(name);
}

std::optional<std::string> ZBHomeFileName(std::string_view given, size_t size)
{
    if (given.empty() || size < 2)
        return std::nullopt;
    std::string name(given);
    if (name.starts_with('~')) {
        std::optional<std::string> below = belowHome(name);
        if (!below)
            return std::nullopt;
        name = std::move(*below);
    }
    // The address type is asked for only when the name holds a ':' and does not start with '[';
    // other names with a colon pass if they have no known type.
    if ((contains(name, ':') && !name.starts_with('[') && ZBURLTypeOf(name) != 0) || ZBIsAbsolutePath(name))
        return std::nullopt;
    // Simplified before the tests below, so that they judge the name that will be used. The ".."
    // test is plain text search and refuses "a..b" as well.
    HTSimplifyPathGuarded(name);
    if (name.starts_with("./") && !contains(std::string_view(name).substr(2), '/'))
        name.erase(0, 2);
    if (name.empty() || name.starts_with('/') || name.ends_with('/') || contains(name, "..") || name == ".")
        return std::nullopt;
    // Gives names with a directory one form: "a/b" becomes "./a/b", while "./a" has become "a"
    // above.
    if (contains(name, '/') && !name.starts_with("./") && size >= 4)
        name.insert(0, "./");
    return name.substr(0, size - 1);
}

std::string ZBResolveSavePath(std::string_view name)
{
    if (ZBIsAbsolutePath(name))
        return std::string(name);
    // A "~" name is not expanded here, unlike in ZBHomeRelativePath.
    if (!setting::save_space.empty()) {
        std::string path = setting::save_space;
        ZBAddSlashIfMissing(path);
        return path.append(name);
    }
    return ZBPathInHome(name);
}

// getcwd also fails when the path does not fit the buffer.
std::string ZBWorkingDirectory()
{
    char buffer[4096];
    return getcwd(buffer, sizeof buffer) ? buffer : ".";
}

std::string ZBFileURLFromPath(std::string_view path)
{
    std::string url = "file://localhost";
    if (!ZBIsAbsolutePath(path)) {
        std::string directory = ZBWorkingDirectory();
        if (!ZBIsAbsolutePath(directory))
            url += '/';
        url.append(directory).append("/");
    }
    return url.append(path);
}

std::string ZBSuggestSaveName(std::string_view address)
{
    std::string name = HTUnEscape(address);
    if (std::string prefix = tempFileAddressPrefix(); name.starts_with(prefix)) {
        Split suffix = splitAtLast(name, '.');
        bool keep = suffix.found && suffix.after.size() + 1 + 4 <= prefix.size();
        name = keep ? "temp." + std::string(suffix.after) : "temp";
    }
    if (name.ends_with('/'))
        name.pop_back();
    if (Split last = splitAtLast(name, '/'); last.found && !last.after.empty())
        name = std::string(last.after);
    // Cuts a bracketed ending and the blanks before it: "notes [a]" gives "notes". This must
    // precede the cleaning, which would turn those blanks into '-'.
    if (address.ends_with(']')) {
        size_t bracket = name.rfind('[');
        if (bracket != std::string::npos && bracket > 0) {
            while (bracket > 0 && isAsciiSpace(name[bracket - 1]))
                --bracket;
            name.resize(bracket);
        }
    }
    return ZBPlainFileName(name);
}

std::string ZBPlainFileName(std::string_view text)
{
    // One plain name: nothing in it may leave the directory, start a command, stand for a home directory, hide
    // itself or be read as an option.
    std::string name(text);
    for (char &c : name)
        if (c == ' ' || c == '"' || c == '\'' || c == '/' || isAsciiControl(c))
            c = '-';
    // Runs after the replacement, so a '-' made there is caught too: "/x" becomes "-x", then "_x".
    // Only the first character matters here: "..x" gives "_.x".
    if (!name.empty() && std::string_view("|~.-").find(name[0]) != std::string_view::npos)
        name[0] = '_';
    return name;
}

void ZBRememberFileName(std::string_view name)
{
    if (name.empty())
        return;
    // A name used again moves to the front instead of appearing twice.
    std::erase(recentFileNames, name);
    recentFileNames.insert(recentFileNames.begin(), std::string(name));
}

const std::vector<std::string> &ZBRecentFileNames() { return recentFileNames; }

std::optional<size_t> ZBLastSlash(std::string_view path)
{
    size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? std::nullopt : std::optional(slash);
}

// "a#b#c" becomes "a" and gives 1.
std::optional<size_t> ZBCutFragment(std::string &text)
{
    size_t hash = text.find('#');
    if (hash == std::string::npos)
        return std::nullopt;
    text.resize(hash);
    return hash;
}

std::string_view ZBTrimOneSlash(std::string_view path)
{
    if (path.ends_with('/'))
        path.remove_suffix(1);
    return path;
}

// "/" and "///" become empty, so a caller that must keep the root has to test for it first.
std::string_view ZBTrimTrailingSlashes(std::string_view path)
{
    while (path.ends_with('/'))
        path.remove_suffix(1);
    return path;
}

// An empty text stays empty and gives 0, as a slash would turn it into the root.
size_t ZBAddSlashIfMissing(std::string &path)
{
    if (!path.empty() && !path.ends_with('/'))
        path += '/';
    return path.size();
}

// Copies are made because a string_view need not end in the NUL that rename needs.
int ZBRename(std::string_view from, std::string_view to)
{
    return std::rename(std::string(from).c_str(), std::string(to).c_str());
}
