/// What the text model asks of the program around it.
#pragma once

/// Every image, applet, embed, sound, overlay and object with an address gets a link to it: the setting
/// make_links_for_all_images until the image toggle switches it.
bool HTML_linksForAllImages();
/// Images without ALT are shown by a label: the setting make_pseudo_alts_for_inlines until the inline toggle
/// switches it.
bool HTML_pseudoAltsForInlines();

#include <string_view>

/// A count above 0 asks the running transfer to stop at its next interrupt check; 0 withdraws the request.
void ZBSimulatedSuspend(int count);

#include <cstdio>

/// Writes the numbered list of the current document's links after a dump; with `titles`, titles where they are known.
void ZBWriteReferences(std::FILE *file, bool titles);

#include <string>

/// Key codes of the arrows that recall earlier entries at a prompt.
constexpr int ZBK_UPARROW = 256;
constexpr int ZBK_DOWNARROW = 257;

#include <string_view>

/// Mails the content of a form whose action is a "mailto:" address (given without the scheme).
void mail_form_submission(std::string_view address, std::string_view subject, std::string_view content,
                          std::string_view content_type);

#include <optional>

/// Whether the configured editor takes a starting line.
bool editor_is_positionable();
/// Runs the configured editor on `path`, at line `line` when it is not empty, and waits for it.
void ExtEditForm(std::string_view path, std::string_view line, const char *message);
/// Asks for the name of an existing readable file; none when the user cancels.
std::optional<std::string> ZBPromptInsertFile();
