/// The commands of the interactive loop: a table from command codes to small handlers, grouped in files by theme,
/// and the state of the loop that the handlers read and change. A handler never fetches: it changes the requested
/// record or the loop's flags, and the loop fetches at its next turn.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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
int ZBQuitCommand(ZBLoopState &state);
int ZBAbortCommand(ZBLoopState &state);
int ZBUnmappedCommand(ZBLoopState &state);
int ZBDoNothingCommand(ZBLoopState &state);

// The shown document as a whole: reload, source view, HEAD, download, clipboard, comment.
int ZBReloadCommand(ZBLoopState &state);
int ZBSourceCommand(ZBLoopState &state);
int ZBHeadCommand(ZBLoopState &state);
int ZBDownloadKeyCommand(ZBLoopState &state);
int ZBToClipboardCommand(ZBLoopState &state);
int ZBCommentCommand(ZBLoopState &state);
int ZBChangeLinkCommand(ZBLoopState &state);

// The charset of a source view being reloaded waits for the next local file read in `HTFile_reloadCharset`; the loop
// forgets it before every command and after every fetch.
/// The reload of the shown document: asks before POST content goes again, keeps a source view and a HEAD result
/// what they are, and makes the loop fetch at the same line and link. False when the user said no.
bool ZBReloadShownDocument(ZBLoopState &state);
/// Output format: below 0 the page, above 0 its source (highlighted with -prettysrc), 0 undoes a switch to source.
void ZBSetSourceView(int mode);
/// After every fetch: the next one renders the page again, and a source view without an owner takes the owner of
/// the page it shows (`shown`: a document was shown).
void ZBEndViewSwitch(bool shown);
/// HEAD for the document or the current link: 1 when the loop must now run `command`.
int ZBHeadRequestCommand(ZBLoopState &state, int &command);
/// 2 when the loop must now run `command`, 1 when the mouse link was invalid, else 0.
int ZBDownloadCommand(ZBLoopState &state, int &command);
/// Makes the link of the last mouse click current, drawn with `target` emphasised; -1 after an alert when the click
/// was outside the page's links, else 0.
int ZBMoveToMouseLink(std::string_view target);
/// The owner proposed for a comment on a page that names none: the user of a "~user" path, else the WebMaster, at
/// the page's host.
std::string ZBCommentCandidate(std::string_view address);

// Addresses typed, edited, pasted or taken from a jump file; the searches; a command by name.
int ZBGotoCommand(ZBLoopState &state);
int ZBEditCurrentAddressCommand(ZBLoopState &state);
int ZBEditLinkAddressCommand(ZBLoopState &state);
int ZBPasteURLCommand(ZBLoopState &state);
int ZBJumpCommand(ZBLoopState &state);
int ZBIndexSearchCommand(ZBLoopState &state);
int ZBWhereisCommand(ZBLoopState &state);
int ZBNextCommand(ZBLoopState &state);
int ZBPrevCommand(ZBLoopState &state);
int ZBCommandByNameCommand(ZBLoopState &state);

// The addresses the user went to by typing, editing or pasting (and those of the command line), newest first, each
// once: `HTAddGotoURL` and `ZBGotoURLs`, application/features/Host.h.
/// The text edited at the address prompts.
std::string &ZBGotoBuffer();
/// Goes to the address in the goto buffer: a fragment of the shown page without a fetch, any other address after
/// the goto restrictions; false when nothing was requested.
bool ZBGotoTypedURL(ZBLoopState &state);
/// A pasted text as an address: blanks around it, enclosing "<" and ">" (and "URL:" after "<") dropped, an address
/// broken over lines joined; none when nothing is left.
std::optional<std::string> ZBPastedAddress(std::string_view text);
/// A jump answer for an address: a blank as '+', reserved characters, '%' and bytes outside ASCII as %XX.
std::string ZBEncodeJumpAnswer(std::string_view answer);
/// Replaces the "%s" markers of `address` in turn with the coded answers that `ask` gives for markers 1, 2...;
/// false when it gives none. Inserted answers are not searched for markers.
bool ZBFillJumpMarkers(std::string &address, const std::function<std::optional<std::string>(int)> &ask);
/// The same, asking on the status line.
bool check_JUMP_param(std::string &address);
int ZBPrintCommand(ZBLoopState &state);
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
