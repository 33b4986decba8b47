/// Popup choice lists: the option of a SELECT field, a value of the options menu, an earlier answer of a prompt or a
/// command of the mouse menu, picked in a bordered window over the page with the page's own movement keys, by
/// number, by search or by mouse. The model (geometry, movement, numbers, search) is pure; `ZBChoosePopupOption`
/// draws and reads keys.
#pragma once

#include "application/terminal/CommandTable.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

struct ZBPopupRequest {
    /// The entry current at the start; negative: none (entry 0 is preselected, and cancelling gives it back).
    int current = 0;
    /// Where the current entry should appear on the screen.
    int row = 0;
    int column = 0;
    std::span<const std::string> choices;
    /// Entry width, below 1 the widest entry's.
    int width = 0;
    /// Entry count, below 1 all choices.
    int count = 0;
    /// The list is only shown; choosing gives back `current`.
    bool readOnly = false;
    /// The popup is the mouse menu.
    bool mouse = false;
    /// The entries already begin with their numbers: the popup adds none of its own.
    bool ownNumbers = false;
    /// Set when the user cancelled, where the caller must tell a cancel from a choice.
    bool *cancelled = nullptr;
};

/// The index chosen; on cancel the current entry given. With fewer than 2 entries, or a current entry past the last,
/// no popup is shown and `current` is returned.
int ZBChoosePopupOption(const ZBPopupRequest &request);

/// Where the popup goes on a screen of `lines` and `cols` (novice mode keeps two lines for help).
struct ZBPopupGeometry {
    int top;
    int height;
    /// Entry rows shown.
    int rows;
    int column;
};
ZBPopupGeometry ZBPopupPlace(int current, int row, int column, int count, int width, int numberWidth, bool mouse,
                             int lines, int cols, bool novice);

/// The entries shown and the current one.
struct ZBPopupState {
    int current = 0;
    int first = 0;
    int rows = 1;
    int count = 0;
};
/// What a command does to the list.
enum class ZBPopupOutcome { Stay, Choose, Cancel, Repaint, Search, SearchAgain, NumberPrompt };
/// Applies a main-loop command to the list; digits give NumberPrompt.
ZBPopupOutcome ZBPopupCommand(ZBPopupState &state, ZBCommand command);

/// A typed number: "12", "3g", "+2p", "p-1"; kind 'g', 'p' or 0, relative '+', '-' or 0.
struct ZBPopupNumber {
    int number = 0;
    char kind = 0;
    char relative = 0;
};
std::optional<ZBPopupNumber> ZBParsePopupNumber(std::string_view text);
/// What a typed number does; a message to show when it moves nothing.
struct ZBPopupJump {
    bool choose = false;
    std::string message;
};
ZBPopupJump ZBPopupApplyNumber(ZBPopupState &state, const ZBPopupNumber &number);
/// The entry after the current one (wrapping to the start) whose shown text holds `query`.
std::optional<int> ZBPopupFind(std::span<const std::string> shown, int current, std::string_view query,
                               bool case_sensitive);
/// The shown text of an entry: with numbering "%*d: " before it.
std::string ZBPopupEntryText(std::string_view text, int index, int count, bool numbering);
struct ZBWindow;
/// The command that the mouse event ending a read gives the popup at (top, left) of `height` rows; a click on an
/// entry row moves the current entry there first.
ZBCommand ZBPopupMouseCommand(ZBWindow *window, int top, int left, int height, int current_row, ZBPopupState &state);
/// The status-line hint for a list.
std::string ZBChoiceListHint(std::string_view current, bool read_only, bool mouse, bool advanced);
