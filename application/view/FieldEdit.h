/// Acting on the form field that is the current link: text-like fields are edited in place with the line editor,
/// option lists open a popup, check boxes and radio buttons toggle, reset buttons reset the form and submit buttons
/// fill the request with the form's data. Also the status-line help for the current field.
#pragma once

#include "application/document/GridText.h"
#include "application/terminal/CommandTable.h"
#include "application/terminal/KeyCodes.h"

#include <optional>
#include <string>
#include <string_view>
#include <variant>

struct FetchRequest;
struct ZBScreenPage;

/// A key for the main loop to handle as if it were typed (0 for none), flag bits and all.
struct ZBFieldKey {
    ZBKey key{0};
    bool operator==(const ZBFieldKey &) const = default;
};
/// A command for the main loop to run.
struct ZBFieldCommand {
    ZBCommand command = ZBK_UNMAPPED;
    bool operator==(const ZBFieldCommand &) const = default;
};
/// The request now holds the form's submission.
struct ZBFormSubmitted {
    bool operator==(const ZBFormSubmitted &) const = default;
};
/// What acting on a field hands the main loop.
using ZBFieldResult = std::variant<ZBFieldKey, ZBFieldCommand, ZBFormSubmitted>;

/// Acts on the field of screen link `link`; the result is the next key or command for the main loop, or the
/// submission; a field that forbids caching makes `fetch` load afresh. `refresh` is set when the screen must be drawn
/// again. `resume` puts the cursor where the last edit left it; `submit` submits a submitting text field without
/// editing it; `display_only` only draws it.
ZBFieldResult options_list(ZBScreenPage &page, int link, HTFormRequest &request, FetchRequest &fetch, bool &refresh,
                           bool resume, bool submit, bool display_only);
/// `options_list` for the main loop.
ZBFieldResult ZBOptionsList(ZBScreenPage &page, int link, HTFormRequest &request, FetchRequest &fetch, bool &refresh,
                            bool resume, bool submit);
/// Edits the text of the field of screen link `link` on its row; the key or command that ended the edit (the key 0
/// when only drawn).
ZBFieldResult ZBEditFormField(ZBScreenPage &page, int link, bool resume, bool display_only);
/// Shows the field's help on the status line; `mode` 0 for an inactive field.
void ZBFormFieldHelp(const FormField *field, int mode);

/// A paste into a field: the first line, control characters ending it and each TAB a blank, and what follows its
/// line end, which goes back to the clipboard for the next field (none when nothing follows).
struct ZBPastePieces {
    std::string line;
    std::optional<std::string> rest;
};
ZBPastePieces ZBSplitPaste(std::string_view text);

/// The text a field shows for its value: stars for a password, the toggle marks of check boxes and radio buttons.
std::string ZBFieldShownText(const FormField *field);
/// The help message of a field as it stands (before translation and filling in).
struct ZBFieldHelp {
    const char *message = nullptr;
    /// The field's name goes into the first "%s"; `extra` into the second.
    bool with_name = false;
    std::string extra;
    /// Followed by the action address (advanced submit buttons).
    bool with_action = false;
};
ZBFieldHelp ZBFieldHelpFor(const FormField *field, int mode);
