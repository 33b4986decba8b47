// The four kinds of message and the questions. Each message is traced, stored in the ring and drawn through one gate,
// which draws nothing in the batch modes; questions there answer themselves without reading a key.
#include "application/terminal/Messages.h"

#include "application/system/Host.h"
#include "application/terminal/Curses.h"
#include "application/terminal/Host.h"
#include "application/terminal/KeyInput.h"
#include "application/terminal/Prompt.h"
#include "application/terminal/Settings.h"
#include "application/terminal/StatusLine.h"
#include "base/Printf.h"
#include "base/Trace.h"
#include "base/Translate.h"
#include "base/ZBStrings.h"
#include "charsets/UCAux.h"
#include "library/Settings.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <optional>
#include <utility>

namespace {

/// What the questions keep between calls.
struct MessagesState {
    /// The last question was cancelled with an interrupt key (`ZBConfirmCancelled`).
    bool confirmation_cancelled = false;
    /// The credentials of -auth and -pauth, until a question takes them.
    ZBPresetCredentials server_credentials, proxy_credentials;
};
// Shared by the questions below: a new question overwrites the cancelled flag, and taking a
// credential empties its slot here.
MessagesState state;

std::string fill(const char *format, std::string_view argument) { return HTSprintf(format, argument); }

// Always passes the -nostatus test in `ZBScreenStatus`, but still draws nothing in the batch
// modes.
void forced(std::string_view text) { ZBScreenStatus(text, ZBStatusKind::Always); }

/// What an information or a user message does; a null text draws nothing, an empty one clears the line.
template <class Pause> void showMessage(const char *traceFormat, std::optional<std::string_view> text, Pause pause)
{
    if (!text)
        return;
    // Clearing the line leaves no trace, no entry in the ring and no pause.
    if (text->empty()) {
        forced("");
        return;
    }
    ZB_TRACE(traceFormat, *text);
    ZBStoreMessage(*text);
    forced(*text);
    pause();
}

} // namespace

void ZBScreenStatus(std::string_view text, ZBStatusKind kind)
{
    // The gate: the batch modes stop every kind of message, -nostatus only the ordinary kind.
    if (setting::ZBDumpMode || (kind == ZBStatusKind::Ordinary && setting::nostatus))
        return;
    statusline(text);
}

void ZBScreenAlert(std::string_view text)
{
    std::string alert = fill(_("Alert!: %s"), text);
    if (ZBTracing()) {
        // The trace gets the untranslated prefix, while the screen and the ring get the translated
        // one.
        HTFprintf(ZBTraceStream(), "\nAlert!: %s\n\n", text);
        std::fflush(ZBTraceStream());
    }
    forced(alert);
    ZBStoreMessage(alert);
    if (setting::ZBDumpMode && setting::bad_html_to_stderr) {
        // Standard output is flushed first, so that the alert follows text already written when
        // both streams go to the same place.
        std::fflush(stdout);
        HTFprintf(stderr, "%s\n", ZBVisibleControls(alert));
    }
    ZBSleepAlert();
}

void ZBScreenInfo(std::string_view text) { showMessage("Info message: %s\n", text, ZBSleepInfo); }
void ZBShowLongInfo(std::string_view text) { showMessage("Info message: %s\n", text, ZBSleepLongInfo); }
void ZBShowUserMsg(std::string_view text)
{
    showMessage("User message: %s\n", text, [] {
        // A CJK terminal may have left half characters behind: the whole screen is sent again.
        if (ZBDisplayIsCJK() && ZBCursesActive()) {
            ZBForceRepaint();
            ZBRefresh();
        }
        ZBSleepMessage();
    });
}

void ZBShowInfoFmt(std::string_view format, std::string_view argument) { ZBShowInfo(HTSprintf(format, argument)); }
void ZBShowUserMsgFmt(std::string_view format, std::string_view argument)
{
    ZBShowUserMsg(HTSprintf(format, argument));
}

void ZBScreenProgress(std::string_view text, ZBStatusKind kind)
{
    ZB_TRACE("%s\n", text);
    // Traced and stored before the gate, so a progress message that is not drawn can still be
    // found in the ring.
    ZBStoreMessage(text);
    ZBScreenStatus(text, kind);
    ZBSleepProgress();
}

void ZBAlertOrPrint(std::optional<std::string_view> prefix, std::string_view text)
{
    std::string alert = fill(_("Alert!: %s"), text);
    if (!setting::ZBDumpMode && ZBCursesActive()) {
        // The alert shown on the screen does its own tracing, storing and pausing; going on would
        // do them twice.
        ZBShowAlert(text);
        return;
    }
    // While tracing, the alert goes to standard output instead of standard error.
    std::FILE *out = ZBTracing() ? stdout : stderr;
    if (prefix)
        HTFprintf(out, "%s %s!\n", ZBVisibleControls(*prefix), ZBVisibleControls(text));
    else
        HTFprintf(out, "%s\n", ZBVisibleControls(alert));
    std::fflush(stdout);
    ZBStoreMessage(alert);
    ZBSleepAlert();
    ZB_TRACE("\nAlert!: %s\n\n", text);
}

ZBAnswer ZBScreenConfirm(std::string_view question, ZBDefaultAnswer default_answer)
{
    // Reset at the start, so that `ZBConfirmCancelled` speaks of the latest question only, also
    // when that one returns early in the batch modes.
    state.confirmation_cancelled = false;
    std::string yes = _("yes"), no = _("no");
    auto upper = [](const std::string &word) {
        // An empty translation gives a null character instead of a read past the word.
        return word.empty() ? '\0' : static_cast<char>(std::toupper(byteOf(word[0])));
    };
    // Translations with the same initial could not be told apart by one key, so both fall back to
    // the English words.
    if (upper(yes) == upper(no)) {
        yes = "yes";
        no = "no";
    }
    // Without a default both initials are offered, as in "Quit? (y/n) "; with a default of yes
    // only that one is, as in "Quit? (y) ".
    std::string prompt = default_answer == ZBDefaultAnswer::None
                             ? HTSprintf("%s (%c/%c) ", question, yes[0], no[0])
                             : HTSprintf("%s (%c) ", question, (default_answer == ZBDefaultAnswer::Yes ? yes : no)[0]);
    if (setting::ZBDumpMode) {
        ZB_TRACE("Confirm: %s- NO, not interactive.\n", prompt);
        // The answer is no even when the caller's default is yes.
        return ZBAnswer::No;
    }
    ZB_TRACE("Confirm: %s", prompt);
    forced(prompt);
    // The order of the tests matters: the two initials come first, then the end of input and the
    // cancel keys, and only then does another key take the default. Without a default such a key
    // is ignored and the next one is read.
    for (;;) {
        int key = ZBReadUpperKey();
        std::optional<ZBAnswer> answer;
        if (key == upper(yes))
            answer = ZBAnswer::Yes;
        else if (key == upper(no))
            answer = ZBAnswer::No;
        else if (key < 0)
            answer =
                ZBAnswer::No; // no key can come any more: the end of the input answers no rather than waiting forever
        else if (key == 7 || key == 3 || ZBKeyIsInterrupt(ZBKey(key)))
            answer = ZBAnswer::Cancelled;
        else if (default_answer != ZBDefaultAnswer::None)
            answer = default_answer == ZBDefaultAnswer::Yes ? ZBAnswer::Yes : ZBAnswer::No;
        if (!answer)
            continue;
        state.confirmation_cancelled = *answer == ZBAnswer::Cancelled;
        ZB_TRACE("- %s%s.\n", *answer == ZBAnswer::Yes ? "YES" : "NO",
                 state.confirmation_cancelled ? ", cancelled" : "");
        return *answer;
    }
}

bool ZBConfirm(std::string_view question)
{
    // No and cancelled both give false here; a caller that must tell them apart asks
    // `ZBConfirmCancelled` afterwards.
    return ZBConfirmWithDefault(question, ZBDefaultAnswer::None) == ZBAnswer::Yes;
}

bool ZBConfirmOrForced(ZBPresetAnswer mode, std::string_view question, bool default_answer)
{
    // A preset answer is shown behind the question as a user message, and no key is read.
    if (mode == ZBPresetAnswer::Yes || mode == ZBPresetAnswer::No) {
        ZBShowUserMsg(HTSprintf("%s %s", question, mode == ZBPresetAnswer::Yes ? _("yes") : _("no")));
        return mode == ZBPresetAnswer::Yes;
    }
    return ZBConfirmWithDefault(question, default_answer ? ZBDefaultAnswer::Yes : ZBDefaultAnswer::No) == ZBAnswer::Yes;
}

namespace {

/// In novice mode the help lines say where the content would go and the status line offers the answers.
ZBPostRedirect postRedirectNovice(std::string_view target, int status)
{
    // Leaves room for "URL: " and for the scroll bar: on 80 columns the address is cut to 75
    // characters, or to 74 with a scroll bar. From 250 columns on the limit is 250.
    int cut = ZBcols() < 250 ? ZBcols() - 6 + (setting::scrollbar ? 0 : 1) : 250;
    ZBMove(ZBlines() - 2, 0);
    ZBClearToEOL();
    ZBaddstr(HTSprintf(_("Server asked for %d redirection of POST content to"), status));
    ZBMove(ZBlines() - 1, 0);
    ZBClearToEOL();
    // On a very narrow screen the cut would be negative, which a precision must not be, so it
    // stops at 0.
    ZBaddstr(HTSprintf("URL: %.*s", std::max(cut, 0), target));
    forced(status == 301 ? _("P)roceed, use G)ET or C)ancel ") : _("P)roceed, or C)ancel "));
    for (;;) {
        int key = ZBReadUpperKey();
        if (key == 'P')
            return ZBPostRedirect::Proceed;
        // A negative key means that no more input can come; cancelling keeps the loop from running
        // forever.
        if (key == 'C' || key == 7 || key < 0)
            return ZBPostRedirect::Cancel;
        if (key == 'G' && status == 301)
            return ZBPostRedirect::UseGet;
    }
}

} // namespace

ZBPostRedirect ZBConfirmPostRedirect(std::string_view target, int status)
{
    // These two statuses are turned into a GET without asking, in every mode.
    if (status == 302 || status == 303)
        return ZBPostRedirect::UseGet;
    // Nobody can agree to sending the content again, so a batch run either changes to GET, for
    // 301, or gives up.
    if (setting::ZBDumpMode)
        return status == 301 ? ZBPostRedirect::UseGet : ZBPostRedirect::Cancel;
    if (setting::default_user_mode == 0)
        return postRedirectNovice(target, status);
    std::string prompt =
        HTSprintf("%d %.*s", status, 251,
                  status == 301 ? _("Redirection of POST content.  P)roceed, see U)RL, use G)ET or C)ancel")
                                : _("Redirection of POST content.  P)roceed, see U)RL, or C)ancel"));
    std::string location = std::string(_("Location: ")) + std::string(target);
    bool showingTarget = false;
    forced(prompt);
    for (;;) {
        int key = ZBReadUpperKey();
        if (key == 'P')
            return ZBPostRedirect::Proceed;
        if (key == 'C' || key == 7 || key < 0)
            return ZBPostRedirect::Cancel;
        if (key == 'G' && status == 301)
            return ZBPostRedirect::UseGet;
        // U switches between the address and the question; an unknown key brings the question
        // back.
        showingTarget = key == 'U' && !showingTarget;
        forced(showingTarget ? location : prompt);
    }
}

// Reading clears the flag, so a second call gives false.
bool ZBConfirmCancelled() { return std::exchange(state.confirmation_cancelled, false); }

std::string ZBScreenPromptString(std::string_view prompt, std::optional<std::string_view> default_text)
{
    std::string text(default_text.value_or(""));
    if (setting::ZBDumpMode)
        return text;
    // `text` may already hold edits when the prompt is left with a negative result, so the default
    // is returned afresh.
    if (ZBPromptLine(prompt, text, false) < 0)
        return std::string(default_text.value_or(""));
    return text;
}

std::string ZBScreenPromptPassword(const char *prompt, std::optional<std::string_view> default_text)
{
    if (setting::ZBDumpMode) {
        HTFprintf(stdout, "\n%s\n", _("zorbel: Password required!!!"));
        return std::string(default_text.value_or(""));
    }
    std::string text(default_text.value_or(""));
    // Drawn without the gate, which is no loss: the batch modes have already returned above. A
    // null prompt gets the standard wording.
    statusline(prompt ? prompt : _("Password: "));
    // Typed without echo, and kept out of the trace and the recall list.
    if (ZBgetBString(text, true, 0, ZBRECALL_NONE) < 0)
        return std::string(default_text.value_or(""));
    return text;
}

// Replaces the whole set: a user or password missing from the new one is missing afterwards, even
// if the old set had it.
void ZBSetPresetCredentials(bool proxy, ZBPresetCredentials credentials)
{
    (proxy ? state.proxy_credentials : state.server_credentials) = std::move(credentials);
}

void ZBForgetPresetCredentials()
{
    state.server_credentials = {};
    state.proxy_credentials = {};
}

void ZBScreenPromptUserPassword(std::string_view prompt, HeapString &user, HeapString &password, bool proxy)
{
    ZBPresetCredentials &preset = proxy ? state.proxy_credentials : state.server_credentials;
    // Moves a preset value out, so that it serves only once; with no value there, the holder keeps
    // what it has.
    auto take = [](std::optional<std::string> &value, HeapString &holder) {
        if (value)
            HTSACopy(holder, *std::exchange(value, std::nullopt));
    };
    // Only a complete pair is used without a question, and this works in the batch modes too.
    if (preset.user && preset.password) {
        take(preset.user, user);
        take(preset.password, password);
        return;
    }
    if (setting::ZBDumpMode) {
        take(preset.user, user);
        if (user.empty())
            HTSACopy(user, "WWWuser");
        take(preset.password, password);
        if (!password)
            HTSACopy(password, "");
        HTFprintf(stdout, "\n%s\n", _("zorbel: Username and Password required!!!"));
        return;
    }
    // A lone preset user name becomes the default text of the question, where it can still be
    // edited.
    take(preset.user, user);
    HTSACopy(user, ZBScreenPromptString(prompt.empty() ? _("Username: ") : prompt, user.view()));
    // A preset password skips its question even if the user name was typed. An empty user name
    // skips it as well and leaves the password empty.
    if (preset.password)
        take(preset.password, password);
    else if (user.empty())
        HTSACopy(password, "");
    else
        HTSACopy(password, ZBScreenPromptPassword(_("Password: "), password.view()));
}
