/// The messages and questions of the status line. Every message is stored in the message ring as it is shown; in the
/// batch modes nothing is drawn, alerts reach standard error only with -stderr, and questions answer themselves.
/// (`ZBShowAlert`, `ZBShowInfo`, `ZBShowStatus`, `ZBShowProgress` and `ZBConfirm` are declared in
/// library/host/Host.h; `ZBShowUserMsg` and `ZBConfirmCancelled` in application/system/Host.h.)
#pragma once

#include "base/HeapString.h"
#include "library/host/Host.h"
#include "library/host/Requests.h"

#include <optional>
#include <string>
#include <string_view>

// `ZBAlertOrPrint`, `ZBShowUserMsgFmt`, the questions `ZBConfirmWithDefault` and `ZBConfirmOrForced` and
// `ZBPromptUserPassword` are declared in library/host/Host.h, `ZBConfirmPostRedirect` in library/host/Requests.h.
/// `format` with `argument` in the place of its "%s", as an information message.
void ZBShowInfoFmt(std::string_view format, std::string_view argument);
/// An information message that stays at least a second, even where pausing is turned off.
void ZBShowLongInfo(std::string_view text);

/// A line the user edits, starting from `default_text`; in the batch modes the default itself.
std::string ZBPromptString(std::string_view prompt, std::optional<std::string_view> default_text);
/// The same with the echo hidden; in the batch modes it says on standard output that a password is required.
std::string ZBPromptPassword(const char *prompt, std::optional<std::string_view> default_text);
/// The credentials of -auth and -pauth, used once each.
struct ZBPresetCredentials {
    std::optional<std::string> user, password;
};
inline ZBPresetCredentials ZBServerCredentials, ZBProxyCredentials;

// The drawing of the status line, which the curses layer provides.
/// Draws the text on the status line.
void statusline(std::string_view text);
/// Pauses of the kinds of message, only while the screen is on.
void ZBSleepAlert();
void ZBSleepInfo();
void ZBSleepMessage();
void ZBSleepProgress();
