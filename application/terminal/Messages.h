/// The messages and questions of the status line. Every message is stored in the message ring as it is shown; in the
/// batch modes nothing is drawn, alerts reach standard error only with -stderr, and questions answer themselves.
/// These are the program's messages and questions behind the interfaces of library/host/Host.h, through whose
/// forwarders (`ZBShowAlert`, `ZBConfirmWithDefault`, `ZBPromptString`...) everyone else reaches them.
/// `ZBShowUserMsg` and `ZBConfirmCancelled` are declared in application/system/Host.h.
#pragma once

#include "application/terminal/StatusLine.h"
#include "base/HeapString.h"
#include "library/host/Host.h"
#include "library/host/Requests.h"

#include <optional>
#include <string>
#include <string_view>

// `ZBAlertOrPrint`, `ZBShowUserMsgFmt` and `ZBConfirmOrForced` are declared in library/host/Host.h,
// `ZBConfirmPostRedirect` in library/host/Requests.h.
/// `format` with `argument` in the place of its "%s", as an information message.
void ZBShowInfoFmt(std::string_view format, std::string_view argument);
/// An information message that stays at least a second, even where pausing is turned off.
void ZBShowLongInfo(std::string_view text);

// The program's messages.
/// A message on the status line that stays until the next one; none in the batch modes, nor an ordinary one with
/// -nostatus.
void ZBScreenStatus(std::string_view text, ZBStatusKind kind);
/// An alert: traced, stored, shown and followed by the alert pause; in the batch modes on standard error with -stderr.
void ZBScreenAlert(std::string_view text);
void ZBScreenInfo(std::string_view text);
void ZBScreenProgress(std::string_view text, ZBStatusKind kind);

// The program's questions.
/// A yes-or-no question on the status line; in the batch modes no.
ZBAnswer ZBScreenConfirm(std::string_view question, ZBDefaultAnswer default_answer);
/// A line the user edits, starting from `default_text`; in the batch modes the default itself.
std::string ZBScreenPromptString(std::string_view prompt, std::optional<std::string_view> default_text);
/// The same with the echo hidden; in the batch modes it says on standard output that a password is required.
std::string ZBScreenPromptPassword(const char *prompt, std::optional<std::string_view> default_text);
/// A user name and password, from -auth or -pauth when given (once each), else asked for.
void ZBScreenPromptUserPassword(std::string_view prompt, HeapString &user, HeapString &password, bool proxy);

/// The credentials of -auth and -pauth, used once each.
struct ZBPresetCredentials {
    std::optional<std::string> user, password;
};
/// Gives the credentials that the next question for a server's (or with `proxy` a proxy's) user and password takes.
void ZBSetPresetCredentials(bool proxy, ZBPresetCredentials credentials);
/// Forgets both sets of preset credentials.
void ZBForgetPresetCredentials();

// The drawing of the status line and the pauses of the kinds of message, which the curses layer provides, are
// declared in application/terminal/StatusLine.h.
