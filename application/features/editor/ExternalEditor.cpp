/*
 * Runs the configured editor as a shell command on a file, with the screen stopped meanwhile, and
 * reports a run that failed. edit_current_file turns a document address into a readable path and a
 * starting line and passes both to ExtEditForm. That builds the command, runs it, turns a nonzero
 * wait status into a message and last removes a backup left beside a temporary file. The line
 * reaches the command only when the editor's name is known or configured as taking one.
 */
#include "application/features/editor/ExternalEditor.h"

#include "application/Settings.h"
#include "application/document/Host.h"
#include "application/features/Settings.h"
#include "application/system/Host.h"
#include "application/system/Paths.h"
#include "application/system/TempFiles.h"
#include "application/system/URLType.h"
#include "application/terminal/Curses.h"
#include "application/terminal/Messages.h"
#include "application/terminal/ScreenLinks.h"
#include "application/terminal/StatusLine.h"
#include "application/view/ScreenPage.h"
#include "base/HTString.h"
#include "base/Printf.h"
#include "base/ShellCommand.h"
#include "base/Trace.h"
#include "base/Translate.h"
#include "base/ZBStrings.h"
#include "library/address/HTParse.h"
#include "library/host/Host.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// These are matched as parts of the editor text, ignoring case, so "vi" also covers
// "/usr/bin/vim". A short name added here would match widely.
constexpr std::string_view positionableEditors[] = {"emacs", "jed",  "jmacs", "joe", "jove",
                                                    "jstar", "nano", "pico",  "vi"};

} // namespace

void ZBRemoveEditorBackup(std::string_view path)
{
    std::filesystem::path file(path);
    std::error_code ignored;
    // Both directories are resolved so that a symbolic link or ".." in one spelling does not hide
    // that they are the same. On an error the result is an empty path and the error is dropped.
    std::filesystem::path directory = std::filesystem::weakly_canonical(file.parent_path(), ignored);
    std::filesystem::path temp = std::filesystem::weakly_canonical(ZBTempDirectory(), ignored);
    // The test for an empty temporary directory matters because a bare file name has an empty
    // parent, which would otherwise equal it.
    if (!ZBIsTempFile(path) && (ZBTempDirectory().empty() || directory != temp))
        return;
    std::string backup = std::string(path) + "~";
    if (::access(backup.c_str(), F_OK) == 0) {
        ZB_TRACE("ExtEditForm: removing %s\n", backup);
        std::remove(backup.c_str());
    }
}

bool ZBEditorTakesLine(std::string_view editor)
{
    for (std::string_view name : positionableEditors)
        if (ZBFindNoCase(editor, name) != std::string_view::npos)
            return true;
    // A configured name must equal the whole editor text, options and case included, unlike the
    // built-in names above.
    for (const std::string &name : setting::positionable_editor)
        if (name == editor)
            return true;
    return false;
}

bool editor_is_positionable() { return ZBEditorTakesLine(setting::editor.view()); }

std::string ZBEditorCommand(std::string_view editor, bool positionable, std::string_view line, std::string_view path)
{
    std::string command(editor);
    if (positionable && !line.empty()) {
        command += " +" + HTQuoteParameter(line);
        if (ZBFindNoCase(editor, "pico") != std::string_view::npos)
            command += " -t";
    }
    command += ' ';
    command += HTQuoteParameter(path);
    return command;
}

std::string ZBEditorFailure(int status, std::string_view error)
{
    // This must come first, since the low seven bits of -1 are 127 and would be read as a spawning
    // error below.
    if (status == -1)
        return HTSprintf(_("Error starting editor, %s"), error);
    // The low seven bits of a wait status hold the signal and the next byte the exit code: 9 means
    // killed by signal 9, 0x0200 means exit code 2. Exit code 127 is how a shell reports a command
    // it could not find.
    int signal = status & 0x7f;
    if (signal > 0 && signal < 127)
        return _("Editor killed by signal");
    if (signal == 127 || ((status >> 8) & 0xff) == 127)
        return _("Error spawning editor, check your editor definition in the options menu");
    return HTSprintf(_("Editor returned with error status %s"), std::to_string((status >> 8) & 0xff));
}

void ExtEditForm(std::string_view path, std::string_view line, const char *message)
{
    std::string command = ZBEditorCommand(setting::editor.view(), editor_is_positionable(), line, path);
    if (message) {
        ZBShowStatus(message, ZBStatusKind::Always);
    }
    ZB_TRACE("ZBEdit: %s\n", command);
    // Trace lines on the screen stay long enough to be read before the editor takes it.
    if (ZBTracing() && !ZBTraceLog())
        ZBSleepMessage();
    ZBStopCurses();
    // Cleared so that an old error is not blamed on this run, and saved right after it because
    // starting the screen may change errno.
    errno = 0;
    int status = ZBSystem(command);
    int error = errno;
    ZBStartCurses();
    if (status != 0) {
        std::string reason = error ? std::strerror(error) : "reason unknown";
        ZB_TRACE("ExtEditForm: system() returned %d (0x%x), %s\n", status, status, reason);
        ZBEnsureCurses("show error warning:");
        ZBShowAlert(ZBEditorFailure(status, reason));
    }
    ZBRemoveEditorBackup(path);
}

// The editor starts at `line` plus the screen row of link `link_index` (the first link when negative).
bool edit_current_file(const ZBScreenPage &page, std::string_view address, int link_index, int line)
{
    ZB_TRACE("edit_current_file(newfile=%s, cur=%d, lineno=%d)\n", address, link_index, line);
    if (!ZBCheckLocalFileURL(address)) {
        ZBShowUserMsg(_("Zorbel cannot currently (e)dit remote WWW files."));
        return false;
    }
    std::string url(address);
    // A fragment is no part of the file name, so it has to go before the path is tested.
    ZBCutFragment(url);
    std::string_view rest = url;
    if (startsWithNoCase(rest, "file://localhost"))
        rest.remove_prefix(16);
    else if (size_t colon = rest.find(':'); colon != std::string_view::npos)
        rest.remove_prefix(colon + 1);
    std::string path = HTUnEscape(rest);
    if (::access(path.c_str(), R_OK) != 0) {
        path = HTUnEscape(HTParse(url, "", PARSE_PATH | PARSE_PUNCTUATION));
        if (::access(path.c_str(), R_OK) != 0) {
            ZBShowAlert(_("Could not access file."));
            ZB_TRACE("edit_current_file returns %d\n", 0);
            return false;
        }
    }
    std::string lineText;
    if (line >= 0) {
        int n = link_index < 0 ? 0 : link_index;
        if (page.screen_link_count > 0 && n < page.screen_link_count)
            line += page.screen_links[n].row;
        if (line > 0)
            lineText = std::to_string(line);
    }
    ExtEditForm(path, lineText, nullptr);
    ZB_TRACE("edit_current_file returns %d\n", 1);
    return true;
}
