/// The file-name prompt that saving, printing, downloading and inserting a file into a text area share: the user
/// edits a suggested name, and the up and down arrows step through the names used before.
#pragma once

#include "application/system/SafeFiles.h"

#include <optional>
#include <string>
#include <string_view>

/// Where the arrows stand in the remembered names. A fresh state starts at the first use.
struct ZBFilePromptState {
    bool first = true;
    int index = -1;
    int count = 0;
};

/// What one call of `ZBPromptFileName` gave.
enum ZBFilePromptResult : int {
    /// Start again with a fresh suggestion.
    ZB_PROMPT_RESTART = 0,
    /// A remembered name is in the buffer: edit it.
    ZB_PROMPT_RECALLED = 1,
    ZB_PROMPT_ENTERED = 2,
    ZB_PROMPT_CANCELLED = 3,
};
/// Shows a prompt's text (translated) on the status line, over whatever message is there.
void ZBShowForcedStatus(const char *message);
/// Edits `buffer` once. Unless `quiet`, a cancel says "Save request cancelled!!!".
ZBFilePromptResult ZBPromptFileName(std::string &buffer, ZBFilePromptState &state, bool quiet);
/// Asks until a name is entered, starting from `suggested` and again from it after the arrows step past either
/// end; nothing when the user cancels.
std::optional<std::string> ZBReadFileName(std::string_view suggested, ZBFilePromptState &state, bool quiet);

/// A name for saving the document under `name`: a plain file name whose HTML or compression suffix becomes ".txt"
/// unless the document is shown as source.
std::string ZBPrintFileName(std::string_view name);

/// Asks for the name of an existing readable file; none when the user cancels.
std::optional<std::string> ZBPromptInsertFile();

/// A typed file name as a parameter of a command: one beginning with '-' gets "./" before it, so that the program
/// takes it for a file and not for an option.
std::string ZBCommandFileName(std::string_view name);

/// A name whose last part begins with '.' while dot files may not be made; alerts.
bool ZBRefuseDotFileName(std::string_view name);

/// Whether the chosen output may be written, as `ZBValidateOutput` decides; with `pipes` false a pipe is refused
/// with an alert. On `ZBAnswer::No` the status line asks for a new name.
ZBAnswer ZBCheckOutputName(std::string_view path, bool pipes);
