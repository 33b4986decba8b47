// The questions about POST content and cookies, fitted to the width of the screen.
#include "application/terminal/Curses.h"
#include "application/terminal/KeyInput.h"
#include "application/terminal/Messages.h"
#include "application/terminal/Settings.h"
#include "application/terminal/StatusLine.h"

#include "application/Settings.h"

#include "application/system/Host.h"
#include "application/system/Settings.h"
#include "base/HTString.h"
#include "base/Printf.h"
#include "base/Translate.h"
#include "charsets/CellWidth.h"
#include "library/address/HTParse.h"

#include <algorithm>
#include <optional>

// Fills the question with the first description of the page that fits the screen; if none does, it
// asks without one.
std::string ZBPostResubmitQuestion(std::string_view address, std::string_view title, int columns)
{
    const char *format = _("Resubmit POST content to %s ?");
    if (startsWithNoCase(address, "ZORBELIMGMAP:") || startsWithNoCase(address, "file:"))
        format = _("List from document with POST data.  Reload %s ?");
    // On 80 columns without a scroll bar this gives 75. The English resubmit format is 29 wide
    // with its "%s" counted, which leaves 46 cells for the description.
    int room = std::min(columns - 6 + (setting::scrollbar ? 0 : 1), 239);
    // In order of preference: the full address, the address without its later parts, the title,
    // the access and host, the bare host.
    std::string candidates[] = {
        std::string(address),
        HTParse(address, "", PARSE_ACCESS | PARSE_HOST | PARSE_PATH | PARSE_PUNCTUATION),
        std::string(title),
        HTParse(address, "", PARSE_ACCESS | PARSE_HOST | PARSE_PUNCTUATION),
        HTParse(address, "", PARSE_HOST),
    };
    int formatLength = static_cast<int>(ZBTextWidth(format));
    // An empty candidate, such as a missing title, is passed over even though it would fit.
    for (const std::string &candidate : candidates)
        if (!candidate.empty() && static_cast<int>(ZBTextWidth(candidate)) + formatLength <= room)
            return HTSprintf(format, candidate);
    return _("Document from Form with POST content.  Resubmit?");
}

bool ZBConfirmPostResubmit(std::string_view address, std::string_view title, ZBPresetAnswer imgmap_answer,
                           ZBPresetAnswer file_answer)
{
    if (address.empty())
        return false;
    // Lists made from image maps and files answer as their callers say.
    ZBPresetAnswer preset = ZBPresetAnswer::Ask;
    // These two kinds are tested before dump mode, so their presets hold there as well; dump mode
    // refuses only the other addresses.
    if (startsWithNoCase(address, "ZORBELIMGMAP:"))
        preset = imgmap_answer;
    else if (startsWithNoCase(address, "file:"))
        preset = file_answer;
    else if (setting::ZBDumpMode)
        return false;
    if (preset != ZBPresetAnswer::Ask)
        return preset == ZBPresetAnswer::Yes;
    return ZBConfirm(ZBPostResubmitQuestion(address, title, ZBcols()));
}

std::string ZBCookiePrompt(std::string_view server, std::string_view name, std::string_view value, int columns)
{
    const char *format = _("%s cookie: %.*s=%.*s  Allow? (Y/N/Always/neVer)");
    // The 10 given back is the width of the three placeholders, which the width of the format
    // includes but the prompt does not show. With 80 columns, no scroll bar and an 11-byte server
    // the English format of 47 leaves 80 - 47 - 11 + 10 = 32.
    int room = std::max(0, columns - (setting::scrollbar ? 1 : 0) - static_cast<int>(ZBTextWidth(format)) -
                               static_cast<int>(server.size()) + 10);
    int nameLength = static_cast<int>(name.size()), valueLength = static_cast<int>(value.size());
    if (room < nameLength + valueLength && nameLength + valueLength > 0) {
        // Name and value shrink by the same share, rounded down so that together they stay within
        // the room. With room 32, a name of 10 and a value of 54 get 50 percent: 5 and 27 bytes.
        long percent = static_cast<long>(room) * 100 / (nameLength + valueLength);
        nameLength = static_cast<int>(nameLength * percent / 100);
        valueLength = static_cast<int>(valueLength * percent / 100);
    }
    return HTSprintf(format, server, nameLength, name, valueLength, value);
}

ZBCookieAnswer ZBAskCookie(std::string_view server, std::string_view name, std::string_view value)
{
    std::string prompt = ZBCookiePrompt(server, name, value, ZBcols());
    // The capital letters inside the last parenthesis of a translated prompt stand for Y, N, A and V.
    std::string letters;
    // Searched from the end, because the server, name or value may hold a parenthesis too. Without
    // one `letters` stays empty and only the fixed keys count.
    if (size_t open = prompt.rfind('('); open != std::string::npos)
        for (char c : prompt.substr(open))
            if (c >= 'A' && c <= 'Z')
                letters += c;
    constexpr std::string_view keys = "YNAV";
    // Parallel to `keys`: the position of a letter there, or in `letters`, is the index of its
    // answer.
    constexpr ZBCookieAnswer answers[] = {ZBCookieAnswer::Allow, ZBCookieAnswer::Reject, ZBCookieAnswer::Always,
                                          ZBCookieAnswer::Never};
    ZBShowStatus(prompt, ZBStatusKind::Always);
    for (;;) {
        int key = ZBReadUpperKey();
        std::optional<ZBCookieAnswer> answer;
        if (key > 0 && key < 256 && keys.find(static_cast<char>(key)) != std::string_view::npos)
            answer = answers[keys.find(static_cast<char>(key))];
        else if (key == 7 || key < 0 || ZBKeyIsInterrupt(ZBKey(key)))
            answer = ZBCookieAnswer::Reject;
        else if (key > 0 && key < 256)
            if (size_t at = letters.find(static_cast<char>(key)); at < 4)
                answer = answers[at];
        // Only the answers for a single cookie are reported here; ZBConfirmCookieRule reports the
        // lasting ones, since it knows the domain.
        if (answer == ZBCookieAnswer::Allow)
            ZBShowInfo(_("Allowing this cookie."));
        else if (answer == ZBCookieAnswer::Reject)
            ZBShowUserMsg(_("Rejecting this cookie."));
        // Any other key is ignored and the next one is read under the same prompt.
        if (answer)
            return *answer;
    }
}

// `rule` is read and written: 0 allows and 1 refuses without a question, any other value asks. A
// lasting answer is stored in it, so the next cookie under that rule is decided at once.
bool ZBConfirmCookieRule(int &rule, std::string_view domain, std::string_view server, std::string_view name,
                         std::string_view value)
{
    constexpr int always = 0, never = 1;
    if (rule == always)
        return true;
    if (rule == never)
        return false;
    // No question is asked in dump mode; the setting answers and the rule stays open.
    if (setting::ZBDumpMode)
        return setting::set_cookies;
    // Accepting all cookies counts as the answer "always", so it also sets the rule and shows its
    // message.
    ZBCookieAnswer answer = setting::accept_all_cookies ? ZBCookieAnswer::Always : ZBAskCookie(server, name, value);
    if (answer == ZBCookieAnswer::Always) {
        rule = always;
        ZBShowUserMsgFmt(_("'A'lways allowing from domain '%s'."), domain);
        return true;
    }
    if (answer == ZBCookieAnswer::Never) {
        rule = never;
        ZBShowUserMsgFmt(_("ne'V'er allowing from domain '%s'."), domain);
        return false;
    }
    // A single yes or no leaves the rule alone, and the next cookie asks again.
    return answer == ZBCookieAnswer::Allow;
}
