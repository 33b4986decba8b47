/// The status line at the bottom of the screen, the pauses of the kinds of message, the two help lines of novice
/// mode, the transfer meter and the questions about cookies and POST content. The messages themselves (alerts,
/// information, user messages, progress) and the yes-or-no and string prompts are in Messages.h; they draw through
/// `statusline` here.
#pragma once

#include "library/host/Host.h"

#include <cstdint>
#include <string>
#include <string_view>

/// Row override for the status line; -1 puts it at the bottom (above the help lines in novice mode).
inline int ZBStatusLineRow = -1;

/// Draws `text` on the status line: the first line of it, blanks trimmed and collapsed, cut to the width.
void statusline(std::string_view text);
/// What `statusline` draws of `text` in `width` columns (outside CJK displays): the first line, trimmed and
/// collapsed, one trailing blank kept, ESC dropped, whole characters only.
std::string ZBStatusLineText(std::string_view text, int width);
/// The row of the status line.
int ZBStatusRow();

/// Pauses for the kinds of message, only while curses is on and pausing is not turned off.
void ZBSleepAlert();
void ZBSleepInfo();
/// An info message that must be read: at least a second, even where pausing is turned off.
void ZBSleepLongInfo();
void ZBSleepMessage();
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
/// The novice-mode help line shows its fixed text; binding TOGGLE_HELP to a key lets the user change it.
inline bool ZBNoviceHelpFixed = true;

// The transfer meter.

/// Bytes so far and the expected total (0 or less unknown, below -1 asks for the abort hint). 0 starts a transfer, a
/// negative count redraws the last values.
void rateBAR(int64_t bytes, int64_t total);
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
