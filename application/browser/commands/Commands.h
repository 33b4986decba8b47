/// The commands of the interactive loop: one table of rows (code, name, description, handler, restriction) in
/// CommandTable.cpp, the handlers grouped in files by theme, and the state of the loop that the handlers read and
/// change. A handler never fetches: it changes the requested record or the loop's flags, and the loop fetches at its
/// next turn.
#pragma once

#include "application/FetchRequest.h"
#include "application/browser/Page.h"
#include "application/terminal/CommandTable.h"
#include "application/terminal/KeyCodes.h"
#include "application/view/FieldEdit.h"
#include "base/HeapString.h"

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct FormField;
struct HTFormRequest;

/// What a traversal keeps across turns: the host it stays on and the address it is fetching.
struct ZBTraversalState {
    std::string host;
    std::string current;
};

/// What the loop keeps from one turn to the next.
struct ZBLoopState {
    /// The page on the screen, which the commands act on.
    ZBPage &page = ZBMainPage();
    /// The request of the next fetch, which the commands fill in; start-up makes it for the first document.
    FetchRequest &request;
    /// The key of this turn, the previous one and how often it came in a row.
    ZBKey key;
    ZBKey previous_key;
    int repeat = 1;
    /// The last key that produced a refusal message: a held key repeats no message.
    ZBKey old_key;
    ZBCommand cmd = ZBK_UNMAPPED;
    ZBCommand previous_cmd = ZBK_UNMAPPED;
    /// Fetch even when the requested record names the shown document.
    bool force_load = false;
    /// Draw the page again even when the top line did not change.
    bool refresh = false;
    /// The page is new: its current link is the requested one even where the top line stayed.
    bool new_page = false;
    /// Tracing is off while the trace log itself is fetched.
    bool trace_suspended = false;
    bool first_document = true;
    /// The fetch steps back through the history.
    bool returning = false;
    /// The failed load asked that the document stepped back to be read afresh, not taken from the loaded copy.
    bool reload_after_failure = false;
    /// The shown document is pushed even when the history would skip it.
    bool push_force = false;
    /// After the next display the last link of the page becomes current.
    bool last_link_request = false;
    /// The requested link counts from the top of the document, not of the page.
    bool document_index_request = false;
    /// The request is a jump within the loaded document, made without a fetch when internal links are tracked.
    bool in_document = false;
    /// An answer of the field editor to handle at the next turn.
    std::optional<ZBFieldResult> pending_field_answer;
    /// The field editor puts the cursor where the last edit left it.
    bool resume_field = false;
    /// The shown page is new and still to be written in a crawl.
    bool crawl_page = false;
    /// The number of the crawl's next link file; -link gives the first.
    int crawl_link_number = 0;
    /// The column that up and down link moves aim at while they follow one another, -1 when none.
    int goal_column = -1;
    /// The loop ends with this status.
    bool done = false;
    int exit_status = 0;
    /// The text that the page display emphasises.
    std::string target;
    /// The text edited at the address prompts; with `gotobuffer` it keeps the last address typed.
    std::string goto_buffer;
    /// The last directory typed at the cd prompt, offered again.
    std::string cd_answer;
    /// The owner of a rendered page when the user switched to its source, for a source view that names none.
    HeapString source_owner;
    ZBTraversalState traversal;
    /// The line (from 1) that the next display makes the top line, found by a fragment look-up; -1 for none.
    int target_line = -1;
};

/// A handler gives the command to run next in the same turn, or `ZBNoFurtherCommand`; `ZBKeepMessage` also ends
/// the turn, and leaves the handler's message on the status line in place of the current link's status.
constexpr ZBCommand ZBNoFurtherCommand = ZBCommandOfCode(-1);
constexpr ZBCommand ZBKeepMessage = ZBCommandOfCode(-2);
using ZBCommandHandler = ZBCommand (*)(ZBLoopState &state);

/// The code, name and description of every command, at the place of its code: what the terminal's lookups are
/// given at start.
std::span<const ZBCommandRow> ZBCommandRows();
/// The handler of a command code; null when the loop has none for it.
ZBCommandHandler ZBFindCommand(ZBCommand code);
/// Runs a command and the commands it hands on; the last handler's answer, `ZBNoFurtherCommand` or `ZBKeepMessage`.
ZBCommand ZBRunCommand(ZBLoopState &state, ZBCommand code);

/// Shows a user message unless the key is the one that produced the last message (then it stays quiet).
void ZBUserMessageOnce(ZBLoopState &state, const char *message);
/// The old-key rule: true, and the key remembered, when this turn's key is not the one that last produced a message;
/// a held key so repeats no message.
bool ZBKeyNotYetAnswered(ZBLoopState &state);

// The shown document as a whole: reload, source view, HEAD, download, clipboard, comment.

// The charset of a source view being reloaded waits for the next local file read in `FetchRequest::reload_charset`;
// the loop forgets it before every command and after every fetch.
/// The reload of the shown document: asks before POST content goes again, keeps a source view and a HEAD result
/// what they are, and makes the loop fetch at the same line and link. False when the user said no.
bool ZBReloadShownDocument(ZBPage &page, FetchRequest &request);
/// Output format: below 0 the page, above 0 its source (highlighted with -prettysrc), 0 undoes a switch to source.
void ZBSetSourceView(FetchRequest &request, int mode);
/// After every fetch: the next one renders the page again, and a source view without an owner takes the owner of
/// the page it shows (`shown`: a document was shown).
void ZBEndViewSwitch(ZBLoopState &state, bool shown);
/// HEAD for the document or the current link: 1 when the loop must now run `command`.
int ZBHeadRequestCommand(ZBPage &page, FetchRequest &request, ZBCommand &command);
/// 2 when the loop must now run `command`, 1 when the mouse link was invalid, else 0.
int ZBDownloadCommand(ZBLoopState &state, ZBCommand &command);
/// Makes the link of the last mouse click current, drawn with `target` emphasised; -1 after an alert when the click
/// was outside the page's links, else 0.
int ZBMoveToMouseLink(ZBPage &page, std::string_view target);
/// The owner proposed for a comment on a page that names none: the user of a "~user" path, else the WebMaster, at
/// the page's host.
std::string ZBCommentCandidate(std::string_view address);

// Addresses typed, edited, pasted or taken from a jump file; the searches.

// The addresses the user went to by typing, editing or pasting (and those of the command line), newest first, each
// once: `HTAddGotoURL` and `ZBGotoURLs`, application/features/Host.h.
/// Goes to the address in the goto buffer: a fragment of the shown page without a fetch, any other address after
/// the restrictions on typed addresses; false when nothing was requested.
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
bool ZBSetCurrentLink(ZBPage &page, int n);

/// The link on the nearest row above (`direction` -1) or below (1) link `from` whose middle is closest to column
/// `goal`; the first found wins a tie. -1 when no row that way holds a link.
int ZBFindVerticalLink(ZBPage &page, int from, int direction, int goal);
/// The next stop from link `from` in `step` direction (1 or -1) with the lines of a text area counting as one; -1
/// when the page has none that way.
int ZBNextLinkStop(ZBPage &page, int from, int step);
/// How far a shift moves: a third of the screen shrinking by thirds until it is not above the key's repeat count.
int ZBShiftStep(int columns, int repeat);

// Following links and acting on form fields.

/// Follows the current link or acts on the current field; `command` is the one run (ACTIVATE, MOUSE_SUBMIT or
/// NOCACHE), `typed` the one the user's key gave (another command may hand this one on). The next command.
ZBCommand ZBActivateLink(ZBLoopState &state, ZBCommand command, ZBCommand typed);
/// Makes `address` (the text `title`, of screen link type `type`) the requested document once the link check lets
/// it through; false after a refusal. A link chosen by number (`by_number`) is not taken as one the user typed.
bool ZBFollowLinkAddress(ZBLoopState &state, std::string_view address, std::string_view title, int type,
                         ZBCommand command, bool by_number);
/// The command that an answer of the field editor gives: a submission fetches, a command key runs its command, any
/// other key runs what the key map binds to it. `state.key` takes the key.
ZBCommand ZBFieldResultCommand(ZBLoopState &state, const ZBFieldResult &result);
/// A submitted form's request becomes the requested document, once the link check lets its action through.
bool ZBTakeFormSubmission(ZBLoopState &state, HTFormRequest &request);
/// The field of the current link, when it is one.
const FormField *ZBCurrentField(ZBPage &page);
/// Fields edited as text: text, password, text area, file and submitting text fields.
bool ZBIsTextField(const FormField *field);
/// Fields that submit their form: submit and image buttons, submitting text fields.
bool ZBIsSubmitField(const FormField *field);
/// The requested record names the shown document again.
void ZBSetRequestedToShown(ZBPage &page);
/// Whether the POST content of the shown document may be left out when a link leads back into it.
bool ZBPostDataMayBeDropped(ZBPage &page);
/// The novice help lines of a text field; a locked field clears them.
void ZBFieldHelpLines(bool locked);

/// The field itself when it is a submit button (`want_submit`) or a reset button, else the first such field of its
/// form on the page; none without one (after an alert when there is no field).
FormField *ZBFindFormButton(ZBPage &page, FormField *field, bool want_submit);
/// A button of the field's form made for one command: a copy of the field that submits (with the form's action
/// when the field has none) or resets.
std::unique_ptr<FormField> MakeFormAction(const FormField *field, bool submit);

// Link numbers.

/// A typed link number: the number, '+' or '-' for a relative one (else 0), and the command letter upper-cased
/// ('G' go to the link, 'P' go to the page, else 0 or another letter: follow it).
struct ZBLinkNumberAnswer {
    int number = 0;
    char sign = 0;
    char letter = 0;
};
ZBLinkNumberAnswer ZBParseLinkNumber(std::string_view text);
/// The page a "p" answer names on a document of `lines` lines shown from `shown_line`, `display` lines a page.
struct ZBPageChoice {
    int page = 1;
    /// The first line of that page.
    int line = 1;
    /// The number asked for lay past the last page or before the first.
    bool past_end = false;
    bool before_start = false;
};
ZBPageChoice ZBChoosePage(const ZBLinkNumberAnswer &answer, int lines, int shown_line, int display);
/// What a link-number answer chose. The page's screen links stay as they are.
struct ZBChosenLink {
    std::string address;
    std::string text;
    int type = 0;
    /// For a link on another line or a page: the top line to show, and the link there.
    int line = 1;
    int link = 0;
    ZBPageChoice page;
};
enum ZBLinkNumberResult {
    ZB_NUMBER_FOLLOW = 1,
    ZB_NUMBER_GOTO = 2,
    ZB_NUMBER_PAGE = 3,
    ZB_NUMBER_INVALID = 5,
    ZB_NUMBER_CANCELLED = 270,
};
/// Asks for a link number, the answer beginning with the character `first` (0 for none), relative numbers counting
/// from screen link `current`. `number` gets the link or page number.
int follow_link_number(ZBPage &page, int first, int current, ZBChosenLink &chosen, int &number);
