/// The external editor: the user's editor runs on a local document, a text area's content or a message being
/// composed, with the screen stopped around it and, for editors known to take one, a starting line. (`ExtEditForm` and
/// `editor_is_positionable` are declared in application/document/Host.h.)
#pragma once

#include <string>
#include <string_view>

struct ZBScreenPage;

/// The shell command that runs `editor` on `path`: "+line" goes first when the editor takes a line and `line` is
/// not empty, and pico-like editors get "-t" as a word of its own.
std::string ZBEditorCommand(std::string_view editor, bool positionable, std::string_view line, std::string_view path);
/// Whether `editor` names one of the editors known to take "+line", or equals a configured positionable editor.
bool ZBEditorTakesLine(std::string_view editor);
/// What a failed editor run reports for its wait status; `error` is the text of errno.
std::string ZBEditorFailure(int status, std::string_view error);
/// Removes the editor's backup of `path` (the name with "~" appended), but only beside the browser's own temporary
/// files: beside the user's documents such a file may be anything.
void ZBRemoveEditorBackup(std::string_view path);
/// Edits the local file of a document address in the configured editor, starting near `line` plus the row of link
/// `link_index` on `page`; true when the editor ran.
bool edit_current_file(const ZBScreenPage &page, std::string_view address, int link_index, int line);
