/// The status line at the bottom of the screen, the pauses of the kinds of message, the two help lines of novice
/// mode, the transfer meter and the questions about cookies and POST content. The messages themselves (alerts,
/// information, user messages, progress) and the yes-or-no and string prompts are in Messages.h; they draw through
/// `statusline` here.
#pragma once

#include "library/host/Host.h"

#include <cstdint>
#include <string>
#include <string_view>

/// Draws `text` on the status line: the first line of it, blanks trimmed and collapsed, cut to the width.
void statusline(std::string_view text);
/// What `statusline` draws of `text` in `width` columns (outside CJK displays): the first line, trimmed and
/// collapsed, one trailing blank kept, ESC dropped, whole characters only.
std::string ZBStatusLineText(std::string_view text, int width);
/// The row of the status line.
int ZBStatusRow();
/// Puts the status line on `row` (a menu that covers the help lines puts it at the last row); -1 puts it back at the
/// bottom, above the help lines in novice mode. The row it was set to before.
int ZBSetStatusLineRow(int row);

/// Pauses for the kinds of message, only while curses is on and pausing is not turned off.
void ZBSleepAlert();
void ZBSleepInfo();
/// An info message that must be read: at least a second, even where pausing is turned off.
void ZBSleepLongInfo();
// `ZBSleepMessage` (library/host/Host.h).
void ZBSleepProgress();
void ZBSleepReplay();

// Novice help.

void ZBShowNoviceHelp();
/// A help line as drawn: its first line cut to the width, with its blanks kept.
std::string ZBHelpLineText(std::string_view line, int width);
/// The TOGGLE_HELP command: the next of the three help lines.
void ZBNextNoviceHelpLine();
/// Help line n (0..2), "" for other n.
std::string ZBNoviceHelpLine(int n);
/// The novice-mode help line shows its fixed text until binding TOGGLE_HELP to a key, which calls this, lets the user
/// change it.
void ZBUnfixNoviceHelp();

// The transfer meter.

// `rateBAR`, the meter itself, is declared in library/host/Host.h.
/// What the meter shows for `bytes` of `total` at `rate` bytes a second after `stalled` seconds without data; the
/// rate mode is one of `show_kb_rate`.
std::string ZBTransferMessage(int64_t bytes, int64_t total, int64_t rate, long stalled, int mode, int columns);
/// "1h2m5s", "59 sec"; mode 5 and 6 pad the numbers.
std::string ZBFormatSeconds(long seconds, int mode);
/// A count of bytes in the mode's unit; `unit_follows` leaves the unit word off.
std::string ZBFormatByteCount(int64_t bytes, int mode, bool unit_follows);

// Questions.

/// May POST content go to `address` again? Lists from image maps and files take the two preset answers.
bool ZBConfirmPostResubmit(std::string_view address, std::string_view title, ZBPresetAnswer imgmap_answer,
                           ZBPresetAnswer file_answer);
/// The question of `ZBConfirmPostResubmit`, fitted to the screen; empty when it answers itself.
std::string ZBPostResubmitQuestion(std::string_view address, std::string_view title, int columns);
/// The cookie question with name and value shortened in proportion to fit `columns`.
std::string ZBCookiePrompt(std::string_view server, std::string_view name, std::string_view value, int columns);
/// The answers to the cookie question: this one, not this one, always or never from its domain.
enum class ZBCookieAnswer { Allow, Reject, Always, Never };
/// Asks whether a cookie may be stored with the keys Y, N, A and V; an interrupt rejects it. The key letters of a
/// translated prompt count as their partners. It says what became of this cookie; the caller says what became of its
/// domain.
ZBCookieAnswer ZBAskCookie(std::string_view server, std::string_view name, std::string_view value);
/// Whether a cookie from `server` may be kept, by the rule of its domain (0 always, 1 never, other values ask, and
/// then an answer of always or never becomes the rule). A dump answers by the set_cookies setting, and
/// accept_all_cookies makes the rule always without a question.
bool ZBConfirmCookieRule(int &rule, std::string_view domain, std::string_view server, std::string_view name,
                         std::string_view value);
