// The archive and compression actions of the menu. Each is a shell command line, built from a template in which
// every path and program is one quoted word; a command that must change directory first runs only when the change
// succeeded, and one that would make a file refuses to replace an existing one.
#include "application/FetchRequest.h"
#include "application/features/dired/DiredInternal.h"

#include "application/system/ExternalPrograms.h"
#include "application/system/Host.h"
#include "application/system/Paths.h"
#include "application/terminal/Curses.h"
#include "application/terminal/Settings.h"
#include "base/Printf.h"
#include "base/ShellCommand.h"
#include "base/Translate.h"
#include "base/ZBStrings.h"
#include "library/access/HTAccess.h"
#include "library/host/Host.h"
#include "library/host/Requests.h"
#include "library/protocols/file/HTFile.h"

#include <cstdio>

namespace {

/// A word of the template: quoted, or one of the fixed option words inserted as it stands.
struct Word {
    // Quoted and Program words both go through HTAddParam; Fixed ones bypass it and must therefore
    // be literals from this code, not text from a file name.
    enum Kind { Quoted, Fixed, Program } kind;
    std::string text;
};

std::string build(std::string_view format, const std::vector<Word> &words)
{
    std::string command;
    int n = 0;
    for (const Word &word : words) {
        // Parameters are numbered from 1, so words must be listed in the order of the template's
        // %s places.
        ++n;
        if (word.kind == Word::Fixed)
            HTAddUnquotedParam(command, format, n, word.text);
        else
            HTAddParam(command, format, n, word.text);
    }
    HTEndParam(command, format, n);
    return command;
}

/// A name that programs must not take for an option.
std::string asFileName(std::string_view name)
{
    // "-rf" becomes "./-rf", which names the same file but no longer begins with a dash.
    return name.starts_with('-') ? "./" + std::string(name) : std::string(name);
}

std::string withoutSuffix(std::string_view path, std::string_view suffix)
{
    // "a.tar.gz" without ".gz" gives "a.tar". A path lacking the suffix gives an empty string,
    // which ZBDiredArchiveAction takes as no known output file and so makes no check for an
    // existing one.
    return path.ends_with(suffix) ? std::string(path.substr(0, path.size() - suffix.size())) : std::string();
}

// Longer names must stand before their own prefixes, because the first match wins. With "UNTAR"
// ahead of "UNTAR_GZ", the text "UNTAR_GZ/tmp/x" would be read as UNTAR with the path "_GZ/tmp/x".
constexpr std::string_view actionOrder[] = {"DECOMPRESS", "UNTAR_GZ", "UNTAR_Z", "UNTAR",  "TAR_GZ",
                                            "TAR_Z",      "TAR",      "GZIP",    "UNGZIP", "COMPRESS"};

} // namespace

std::string dired_parent_dir(std::string_view path)
{
    std::optional<size_t> slash = ZBLastSlash(path);
    if (!slash)
        return std::string(path);
    // "/a/b" gives "/a", while "/a" gives "/" rather than an empty string. A path without a slash
    // is returned whole.
    return *slash == 0 ? "/" : std::string(path.substr(0, *slash));
}

std::optional<ZBArchiveCommand> ZBDiredArchiveCommand(std::string_view action, std::string_view path)
{
    std::string parent = dired_parent_dir(path);
    // The bare name is for commands that first change to the parent directory, so the archive
    // stores the entry without its leading directories.
    std::string name = asFileName(ZBLastPathPart(path));
    std::string file = ZBIsAbsolutePath(path) ? std::string(path) : asFileName(path);
    // Returns the configuration key of the first program that is not set, or none when all are
    // there. Every branch calls it before building its command.
    auto need = [](std::initializer_list<std::pair<int, const char *>> keys) -> std::optional<std::string> {
        for (auto [slot, key] : keys)
            if (!ZBDiredProgram(slot))
                return std::string(key);
        return std::nullopt;
    };
    auto missing = [](std::string key) { return ZBArchiveCommand{.missing = std::move(key)}; };
    // An unset program becomes an empty string, since a std::string cannot be built from a null
    // pointer.
    auto p = [](int slot) { return Word{Word::Program, ZBDiredProgram(slot) ? ZBDiredProgram(slot) : ""}; };
    auto q = [](std::string text) { return Word{Word::Quoted, std::move(text)}; };
    auto f = [](std::string text) { return Word{Word::Fixed, std::move(text)}; };
    constexpr std::pair<int, const char *> tar{ppTAR, "tar_path"}, gzip{ppGZIP, "gzip_path"}, zcat{ppZCAT, "zcat_path"},
        compress{ppCOMPRESS, "compress_path"}, uncompress{ppUNCOMPRESS, "uncompress_path"};

    if (action == "DECOMPRESS") {
        if (auto key = need({uncompress}))
            return missing(*key);
        return ZBArchiveCommand{build("%s %s", {p(ppUNCOMPRESS), q(file)}), withoutSuffix(path, ".Z"), {}};
    }
    if (action == "UNTAR_GZ") {
        if (auto key = need({tar, gzip}))
            return missing(*key);
        // The shell binds a pipe tighter than "&&", so a failed cd skips both gzip and tar. The
        // output name is left empty, because the names inside the archive are not known
        // beforehand.
        return ZBArchiveCommand{
            build("cd %s && %s -qdc %s |  %s %s %s", {q(parent), p(ppGZIP), q(file), p(ppTAR), f("-xf"), f("-")}),
            {},
            {}};
    }
    if (action == "UNTAR_Z") {
        if (auto key = need({tar, zcat}))
            return missing(*key);
        return ZBArchiveCommand{
            build("cd %s && %s %s |  %s %s %s", {q(parent), p(ppZCAT), q(file), p(ppTAR), f("-xf"), f("-")}), {}, {}};
    }
    if (action == "UNTAR") {
        if (auto key = need({tar}))
            return missing(*key);
        return ZBArchiveCommand{build("cd %s && %s %s %s", {q(parent), p(ppTAR), f("-xf"), q(file)}), {}, {}};
    }
    // The full path of the new archive without its suffix, used for the check against existing
    // files. For the root the parent is left out: "/x" gives "/x" and not "//x".
    std::string made = (parent == "/" ? "" : parent) + "/" + std::string(ZBLastPathPart(path));
    if (action == "TAR_GZ") {
        if (auto key = need({tar, gzip}))
            return missing(*key);
        // The suffix follows the quoted name without a blank, and the shell joins the two into one
        // word, so the output goes to the name plus ".tar.gz".
        return ZBArchiveCommand{
            build("cd %s && %s %s %s %s | %s -qc >%s%s",
                  {q(parent), p(ppTAR), f("-cf"), f("-"), q(name), p(ppGZIP), q(name), f(".tar.gz")}),
            made + ".tar.gz",
            {}};
    }
    if (action == "TAR_Z") {
        if (auto key = need({tar, compress}))
            return missing(*key);
        return ZBArchiveCommand{
            build("cd %s && %s %s %s %s | %s >%s%s",
                  {q(parent), p(ppTAR), f("-cf"), f("-"), q(name), p(ppCOMPRESS), q(name), f(".tar.Z")}),
            made + ".tar.Z",
            {}};
    }
    if (action == "TAR") {
        if (auto key = need({tar}))
            return missing(*key);
        // The first name takes ".tar" directly behind it and is the archive; the second is what
        // goes in. The empty fixed word fills the place where the piped variants have "-".
        return ZBArchiveCommand{
            build("cd %s && %s %s %s %s.tar %s", {q(parent), p(ppTAR), f("-cf"), f(""), q(name), q(name)}),
            made + ".tar",
            {}};
    }
    if (action == "GZIP") {
        if (auto key = need({gzip}))
            return missing(*key);
        return ZBArchiveCommand{build("%s -q %s", {p(ppGZIP), q(file)}), std::string(path) + ".gz", {}};
    }
    if (action == "UNGZIP") {
        if (auto key = need({gzip}))
            return missing(*key);
        return ZBArchiveCommand{build("%s -d %s", {p(ppGZIP), q(file)}), withoutSuffix(path, ".gz"), {}};
    }
    if (action == "COMPRESS") {
        if (auto key = need({compress}))
            return missing(*key);
        return ZBArchiveCommand{build("%s %s", {p(ppCOMPRESS), q(file)}), std::string(path) + ".Z", {}};
    }
    return std::nullopt;
}

// True means that the text was an action and has been dealt with, even if it was refused or
// failed; false means that no action name matched.
bool ZBDiredArchiveAction(FetchRequest &request, std::string_view text)
{
    for (std::string_view action : actionOrder) {
        if (!text.starts_with(action))
            continue;
        std::string_view path = text.substr(action.size());
        std::optional<ZBArchiveCommand> archive = ZBDiredArchiveCommand(action, path);
        if (!archive)
            return false;
        if (!archive->missing.empty()) {
            ZBShowAlert(HTSprintf(_("This action needs %s, which is not configured."), archive->missing));
            return true;
        }
        if (!archive->creates.empty() && ZBDiredNameTaken(archive->creates))
            return true;
        // With 80 columns and a scrollbar the room is 65, so commands of up to 64 characters are
        // shown in full and longer ones get the general message.
        int room = ZBcols() - 15 + (setting::scrollbar ? 0 : 1);
        std::string message = static_cast<int>(archive->command.size()) < room
                                  ? HTSprintf(_("Executing %s "), archive->command)
                                  : std::string(_("Executing system command. This might take a while."));
        ZBShowStatus(message, ZBStatusKind::Always);
        // Curses gives up the terminal before the command runs, as its output would otherwise mix
        // with the screen. The alert about a failure has to wait until curses is back.
        ZBStopCurses();
        std::printf("%s\r\n", message.c_str());
        int status = ZBSystem(archive->command);
        ZBStartCurses();
        // Set whatever the status, because a command that failed halfway may still have changed
        // the directory.
        request.force_reload = true;
        if (status != 0)
            ZBShowAlert(HTSprintf(_("The command failed: %s"), archive->command));
        return true;
    }
    return false;
}
