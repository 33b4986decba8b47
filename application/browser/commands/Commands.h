/// The commands of the interactive loop: a table from command codes to small handlers, grouped in files by theme,
/// and the state of the loop that the handlers read and change. A handler never fetches: it changes the requested
/// record or the loop's flags, and the loop fetches at its next turn.
#pragma once

#include <string>

/// What the loop keeps from one turn to the next.
struct ZBLoopState {
    /// The key of this turn, the previous one and how often it came in a row.
    int key = -1;
    int previous_key = -1;
    int repeat = 1;
    /// The last key that produced a refusal message: a held key repeats no message.
    int old_key = -1;
    int cmd = 0;
    int previous_cmd = 0;
    /// Fetch even when the requested record names the shown document.
    bool force_load = false;
    /// Draw the page again even when the top line did not change.
    bool refresh = false;
    bool first_document = true;
    /// The fetch steps back through the history.
    bool returning = false;
    /// The shown document is pushed even when the history would skip it.
    bool push_force = false;
    /// A command's message stays on the status line for this turn.
    bool keep_message = false;
    /// After the next display the last link of the page becomes current.
    bool last_link_request = false;
    /// The loop ends with this status.
    bool done = false;
    int exit_status = 0;
    /// The text that the page display emphasises.
    std::string target;
};

/// A handler gives the command to run next in the same turn, or `ZBNoFurtherCommand`.
constexpr int ZBNoFurtherCommand = -1;
using ZBCommandHandler = int (*)(ZBLoopState &state);

struct ZBCommand {
    int code;
    ZBCommandHandler run;
};

/// The handler of a command code; null when the loop has none for it.
ZBCommandHandler ZBFindCommand(int code);
/// Runs a command and the commands it hands on.
void ZBRunCommand(ZBLoopState &state, int code);

/// Shows an informational message unless the key is the one that produced the last message (then it stays quiet).
void ZBUserMessageOnce(ZBLoopState &state, const char *message);

// The handlers, by theme.
int ZBNextPageCommand(ZBLoopState &state);
int ZBPrevPageCommand(ZBLoopState &state);
int ZBDownTwoCommand(ZBLoopState &state);
int ZBDownHalfCommand(ZBLoopState &state);
int ZBUpTwoCommand(ZBLoopState &state);
int ZBUpHalfCommand(ZBLoopState &state);
int ZBHomeCommand(ZBLoopState &state);
int ZBEndCommand(ZBLoopState &state);
int ZBRefreshCommand(ZBLoopState &state);

int ZBNextLinkCommand(ZBLoopState &state);
int ZBPrevLinkCommand(ZBLoopState &state);
int ZBFirstLinkCommand(ZBLoopState &state);
int ZBLastLinkCommand(ZBLoopState &state);
int ZBLeftLinkCommand(ZBLoopState &state);
int ZBRightLinkCommand(ZBLoopState &state);

int ZBPrevDocCommand(ZBLoopState &state);
int ZBNextDocCommand(ZBLoopState &state);
int ZBHistoryCommand(ZBLoopState &state);
int ZBVisitedLinksCommand(ZBLoopState &state);
int ZBOptionsCommand(ZBLoopState &state);

int ZBActivateCommand(ZBLoopState &state);
int ZBReloadCommand(ZBLoopState &state);
int ZBQuitCommand(ZBLoopState &state);
int ZBAbortCommand(ZBLoopState &state);
int ZBUnmappedCommand(ZBLoopState &state);
int ZBDoNothingCommand(ZBLoopState &state);

int ZBChangeCenterCommand(ZBLoopState &state);
int ZBSwitchDTDCommand(ZBLoopState &state);
int ZBSoftDquotesCommand(ZBLoopState &state);
int ZBHistoricalCommand(ZBLoopState &state);
int ZBMinimalCommand(ZBLoopState &state);
int ZBRawToggleCommand(ZBLoopState &state);
int ZBImageToggleCommand(ZBLoopState &state);
int ZBInlineToggleCommand(ZBLoopState &state);
int ZBLinewrapToggleCommand(ZBLoopState &state);
int ZBToggleHelpCommand(ZBLoopState &state);

int ZBClearAuthCommand(ZBLoopState &state);
int ZBSpawnShellCommand(ZBLoopState &state);
int ZBPwdCommand(ZBLoopState &state);
int ZBChdirCommand(ZBLoopState &state);

int ZBViewBookmarkCommand(ZBLoopState &state);
int ZBAddBookmarkCommand(ZBLoopState &state);
int ZBDelBookmarkCommand(ZBLoopState &state);
int ZBInfoCommand(ZBLoopState &state);

int ZBDiredMenuCommand(ZBLoopState &state);
int ZBDiredCreateCommand(ZBLoopState &state);
int ZBDiredModifyCommand(ZBLoopState &state);
int ZBDiredRemoveCommand(ZBLoopState &state);
int ZBTagLinkCommand(ZBLoopState &state);
int ZBUploadCommand(ZBLoopState &state);

// Link movement, decided apart from its effects.

/// What a step to the next or previous link does.
enum class ZBLinkStep { Move, Page, Wrap, AtEdge };
struct ZBLinkMove {
    ZBLinkStep step;
    /// The link that becomes current for `Move` and `Wrap`.
    int link;
};
/// From link `current` of `count` on the page: the next one, a page down when more lines follow, back to the
/// first on a one-page document, or nothing at the end.
ZBLinkMove ZBNextLinkMove(int current, int count, bool more_below, int top_line);
/// The same backwards: the previous link, the last one on a one-page document, a page up, or nothing.
ZBLinkMove ZBPrevLinkMove(int current, int count, bool more_below, int top_line);

/// Makes link n current, drawing the old one normal; false when n is already current or not on the page.
bool ZBSetCurrentLink(int n);
