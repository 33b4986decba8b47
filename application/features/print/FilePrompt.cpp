// The file-name prompt with recall of the names used before.
#include "application/features/print/FilePrompt.h"

#include "application/system/Paths.h"
#include "application/system/SafeFiles.h"
#include "application/system/Settings.h"
#include "application/terminal/KeyCodes.h"
#include "application/terminal/Messages.h"
#include "application/terminal/Prompt.h"
#include "application/view/DocumentInfo.h"
#include "base/HTAtom.h"
#include "base/HTString.h"
#include "base/Trace.h"
#include "base/Translate.h"
#include "base/ZBStrings.h"
#include "library/host/Requests.h"
#include "library/streams/HTFileTypes.h"

#include <sys/stat.h>

namespace {

// A missing encoding counts as plain, and names are compared without regard to case. Any other
// encoding, such as a compression, makes ZBPrintFileName replace the suffix.
bool plainEncoding(const HTAtom *encoding)
{
    if (!encoding)
        return true;
    for (const char *name : {"identity", "8bit", "binary", "7bit"})
        if (equalsNoCase(encoding->name, name))
            return true;
    return false;
}

} // namespace

void ZBShowForcedStatus(const char *message) { ZBShowStatus(_(message), ZBStatusKind::Always); }

ZBFilePromptResult ZBPromptFileName(std::string &buffer, ZBFilePromptState &state, bool quiet)
{
    const std::vector<std::string> &names = ZBRecentFileNames();
    // A negative index marks a fresh state. The count is taken once here and kept over the
    // following calls, so the limit for the arrows stays the same while the user steps through the
    // names.
    if (state.index < 0)
        state.count = state.index = static_cast<int>(names.size());
    bool recall = state.count > 0;
    int key = ZBgetBString(buffer, false, 0, recall ? ZBRECALL_GENERAL : ZBRECALL_NONE);
    bool arrow = key == key::UPARROW || key == key::DNARROW;
    // Text left in the buffer does not count as entered when an arrow key ended the edit; the
    // arrow is handled below.
    if (key >= 0 && !buffer.empty() && !arrow)
        return ZB_PROMPT_ENTERED;
    if (key >= 0 && arrow && recall) {
        // The first arrow picks an end of the list: up gives index 0, down gives count - 1. With
        // three names, up goes 0, 1, 2 and then 3, which is out of range and leads to a restart.
        if (key == key::UPARROW)
            state.index = state.first ? 0 : state.index + 1;
        else
            state.index = state.first ? state.count - 1 : state.index - 1;
        state.first = false;
        // The list is measured again as well, because the count dates from the state's first use
        // and must not lead past the end of a list that has become shorter.
        if (state.index < 0 || state.index >= state.count || state.index >= static_cast<int>(names.size())) {
            state.first = true;
            state.index = state.count;
            ZBShowForcedStatus(N_("Enter a filename: "));
            return ZB_PROMPT_RESTART;
        }
        buffer = names[static_cast<size_t>(state.index)];
        ZBShowForcedStatus(state.count == 1 ? N_("Edit the previous filename: ") : N_("Edit a previous filename: "));
        return ZB_PROMPT_RECALLED;
    }
    // An empty entry ends here too, as does an arrow when there are no names to recall.
    if (!quiet)
        ZBShowInfo(_("Save request cancelled!!!"));
    return ZB_PROMPT_CANCELLED;
}

std::optional<std::string> ZBReadFileName(std::string_view suggested, ZBFilePromptState &state, bool quiet)
{
    for (;;) {
        // A restart comes back to this line and drops the edits. A recall stays in the inner loop
        // and keeps the buffer, so the remembered name is what the user edits next.
        std::string buffer(suggested);
        ZBFilePromptResult result;
        while ((result = ZBPromptFileName(buffer, state, quiet)) == ZB_PROMPT_RECALLED) {
        }
        if (result == ZB_PROMPT_ENTERED)
            return buffer;
        if (result == ZB_PROMPT_CANCELLED)
            return std::nullopt;
    }
}

std::string ZBPrintFileName(std::string_view name)
{
    std::string result = ZBSuggestSaveName(name.substr(0, 255));
    size_t dot = result.rfind('.');
    // A dot at position 0 starts no suffix, so a name like ".profile" is left alone. Only the part
    // from the last dot is replaced: "page.html" becomes "page.txt".
    if (!HTdocument_is_source() && dot != std::string::npos && dot > 0) {
        const HTAtom *encoding = nullptr;
        HTFormat format = HTFile_formatOfName(result, &encoding);
        ZB_TRACE("... format %s\n", format ? format->name : "");
        if ((format && equalsNoCase(format->name, "text/html")) || !plainEncoding(encoding))
            result = result.substr(0, dot) + ".txt";
    }
    ZB_TRACE("... result %s\n", result);
    return result;
}

std::string ZBCommandFileName(std::string_view name)
{
    return name.starts_with('-') ? "./" + std::string(name) : std::string(name);
}

bool ZBRefuseDotFileName(std::string_view name)
{
    // Only the last path part counts: "/home/.cache/list" passes, "/home/list/.cache" is refused.
    if (!(setting::no_dot_files || !setting::show_dotfiles) || !ZBLastPathPart(name).starts_with('.'))
        return false;
    ZBShowAlert(_("File name may not begin with a dot."));
    return true;
}

std::optional<std::string> ZBPromptInsertFile()
{
    ZBShowForcedStatus(N_("Enter a filename: "));
    ZBFilePromptState state;
    std::string start;
    for (;;) {
        std::optional<std::string> name = ZBReadFileName(start, state, true);
        if (!name)
            return std::nullopt;
        ZBRememberFileName(*name);
        std::string path;
        if (!ZBCheckOutputTarget(path, *name))
            return std::nullopt;
        struct stat status;
        const char *problem = nullptr;
        // A directory or device is reported as missing too, while a symbolic link to a regular
        // file passes, since stat follows links.
        if (stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) {
            ZBShowInfo(_("File does not exist."));
            problem = N_("File does not exist - reenter or cancel:");
        } else if (!ZBFileReadable(path)) {
            ZBShowInfo(_("File is not readable."));
            problem = N_("File is not readable - reenter or cancel:");
        } else {
            return path;
        }
        ZBShowForcedStatus(problem);
        start = ZBRecentFileNames().empty() ? std::string() : ZBRecentFileNames().front();
        // The name just typed was remembered above, so the state starts afresh to count the list
        // again.
        state = {};
    }
}

ZBAnswer ZBCheckOutputName(std::string_view path, bool pipes)
{
    // A refused pipe keeps this value, so it gets the same request for a new name as a target that
    // ZBValidateOutput turns down.
    ZBAnswer verdict = ZBAnswer::No;
    if (pipes || !path.starts_with('|'))
        verdict = ZBValidateOutput(path);
    else
        ZBShowAlert(_("Cannot write to file."));
    if (verdict == ZBAnswer::No)
        ZBShowForcedStatus(N_("Enter a new filename: "));
    return verdict;
}
