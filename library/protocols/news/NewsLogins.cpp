// Logging in to a news server: the logins remembered in memory or read once from the news authorisation file, and
// the AUTHINFO exchange.
#include "library/protocols/news/NewsSession.h"

#include "base/HTString.h"
#include "base/Translate.h"
#include "library/host/Host.h"
#include "library/host/Requests.h"

#include <fstream>
#include <sstream>

namespace news_client {
namespace {

// The optional tells "not read yet" from "read, but empty". Every access through `*` or `->` needs
// loadLogins to have run.
std::optional<std::vector<HTNewsAuthInfo>> &logins()
{
    static std::optional<std::vector<HTNewsAuthInfo>> list;
    return list;
}

void loadLogins()
{
    if (logins())
        return;
    // The list is made before the file is opened, so a missing file counts as read and is not
    // looked for at each login.
    logins().emplace();
    std::ifstream file(ZBPathInHome(".newsauth", 256));
    if (!file)
        return;
    std::stringstream text;
    text << file.rdbuf();
    *logins() = HTNews_parseAuthFile(text.str());
}

// Clears the name and password but keeps the record and its host, so the next login to this host
// prompts again and storeLogin can refill the same record. A null record is left alone.
void forgetLogin(HTNewsAuthInfo *record)
{
    if (record) {
        record->user.reset();
        record->password.reset();
    }
}

// Adds a record for a new host or updates the existing one. A missing password leaves the
// remembered one as it is.
void storeLogin(std::string_view host, HTNewsAuthInfo *record, const std::string &user,
                const std::optional<std::string> &password)
{
    if (!record) {
        logins()->push_back({std::string(host), user, password});
        return;
    }
    record->user = user;
    if (password)
        record->password = password;
}

// Ends a login whose command got a negative status. The name, and the password if one was sent,
// are kept only where the host already has a record. The result is 502, the same as for a refused
// password.
int lostDuringLogin(int status, HTNewsAuthInfo *record, const std::string &user,
                    const std::optional<std::string> &password)
{
    if (status == HTLoadCode(load::Interrupted))
        forcedProgress(_("Connection interrupted."));
    else
        ZBShowAlert(_("Connection closed ???"));
    if (record) {
        record->user = user;
        if (password)
            record->password = password;
    }
    return 502;
}

} // namespace

// Runs the AUTHINFO exchange with the remembered login, prompting for what is missing. Answers 281
// when the server accepts, 502 when it refuses the password or the exchange breaks off, and 0 when
// there is no host, a prompt is left empty or the tries are used up.
int news_authorize(std::string_view host)
{
    if (host.empty())
        return 0;
    loadLogins();
    size_t index = 0;
    bool haveRecord = false;
    for (; index < logins()->size(); ++index)
        if ((*logins())[index].host == host) {
            haveRecord = true;
            break;
        }
    // Finds the record by index at each use, so no pointer into the vector is held across the
    // prompts and commands.
    auto record = [&]() -> HTNewsAuthInfo * { return haveRecord ? &(*logins())[index] : nullptr; };
    std::optional<std::string> user = record() ? record()->user : std::nullopt;
    std::optional<std::string> password = record() ? record()->password : std::nullopt;
    if (!user || user->empty()) {
        std::string answer = ZBPromptString(HTSprintf(_("Username for news host '%s':"), host), std::nullopt);
        if (answer.empty())
            return 0;
        user = answer;
    }
    for (int userTries = 0;;) {
        // At most 495 bytes of the name are sent. With the 14 of "AUTHINFO USER " and a CR LF that
        // makes 511, within the 512 that NNTP allows for a command line.
        int status = send_news_command(HTSprintf("AUTHINFO USER %.*s", 495, *user));
        if (status < 0)
            return lostDuringLogin(status, record(), *user, std::nullopt);
        if (status == 281) {
            storeLogin(host, record(), *user, std::nullopt);
            return 281;
        }
        if (status == 381) {
            // This loop is left only by returning, so once the server has asked for a password the
            // code below for a rejected name is not reached.
            for (int passTries = 0;;) {
                if (!password || password->empty()) {
                    std::string answer =
                        ZBPromptPassword(HTSprintf(_("Password for news host '%s':"), host).c_str(), std::nullopt);
                    if (answer.empty())
                        return 0;
                    password = answer;
                }
                status = send_news_command(HTSprintf("AUTHINFO PASS %.*s", 495, *password));
                if (status < 0)
                    return lostDuringLogin(status, record(), *user, password);
                if (status == 502) {
                    ZBShowAlert(news().reply);
                    forgetLogin(record());
                    return 502;
                }
                if (status == 281) {
                    storeLogin(host, record(), *user, password);
                    return 281;
                }
                ZBShowAlert(news().reply);
                // The count is tested first, so after the third failure the login ends without
                // asking. After the first and second the user decides, and the reset below forces
                // a new prompt.
                if (++passTries >= 3 || !ZBConfirm(_("Change password?"))) {
                    forgetLogin(record());
                    return 0;
                }
                password.reset();
            }
        }
        ZBShowAlert(news().reply);
        if (++userTries >= 3 || !ZBConfirm(_("Change username?"))) {
            forgetLogin(record());
            return 0;
        }
        // The name is offered as the prompt's default only if it is the one on record; a name
        // typed in this exchange is not offered again.
        bool remembered = record() && record()->user == user;
        std::string answer = ZBPromptString(
            _("Username:"), remembered ? std::optional<std::string_view>(*record()->user) : std::nullopt);
        if (answer.empty()) {
            forgetLogin(record());
            return 0;
        }
        user = answer;
    }
}

} // namespace news_client

// Drops the whole list instead of emptying it, since loadLogins would take an empty list for one
// already read.
void HTClearNNTPAuthInfo() { news_client::logins().reset(); }
