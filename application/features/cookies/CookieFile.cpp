#include "application/features/cookies/CookieFile.h"

#include "application/Settings.h"
#include "application/features/cookies/Cookies.h"
#include "application/system/Host.h"
#include "application/system/InternalPages.h"
#include "application/terminal/KeyInput.h"
#include "base/BuildConfig.h"
#include "base/File.h"
#include "base/HTAtom.h"
#include "base/HTString.h"
#include "base/Printf.h"
#include "base/Trace.h"
#include "base/Translate.h"
#include "base/ZBStrings.h"
#include "charsets/PageWriter.h"
#include "library/Settings.h"
#include "library/address/HTParse.h"
#include "library/streams/HTStream.h"

#include <algorithm>
#include <ctime>
#include <utility>

namespace {

/// Lines read from the cookie file at start; when there were some, a save empties a file whose cookies all went.
int cookie_file_lines = 0;

int64_t now() { return static_cast<int64_t>(std::time(nullptr)); }

/// The first line of a file that this program writes. The second column of such a file says whether the server gave
/// the cookie's domain, and a cookie whose domain it did not give is its host's alone. A file without this line was
/// written before that column was kept: each of its cookies goes to its domain's hosts, as it always did.
constexpr std::string_view hostOnlyHeading = "# Cookies. FALSE in the second column keeps a cookie to its own host.";

/// Fields of a cookie file line and how much of each is kept.
enum Field { DOMAIN, DOMAIN_FLAG, PATH, SECURE, EXPIRES, NAME, VALUE, FIELDS };
constexpr size_t fieldWidth[FIELDS] = {256, 8, 256, 8, 16, 256, 4100};

/// The value loses a pair of double quotes around it, not one escaped by a backslash.
bool unquote(std::string &value)
{
    if (value.size() < 2 || value.front() != '"' || value.back() != '"' || value[value.size() - 2] == '\\')
        return false;
    value = value.substr(1, value.size() - 2);
    return true;
}

/// A name or value ends at a CR or NUL, as one from a server does: the file cannot give a request's header a line end,
/// nor hold a CR at the end of a line, where reading takes it off.
std::string untilLineEnd(const std::string &field)
{
    return field.substr(0, field.find_first_of(std::string_view("\r\0", 2)));
}

/// A cookie from one line of the file; none for a line with too few fields or a domain that cannot be written back.
/// `flagKept`: the file keeps the flag column (it has the heading).
ZBCookiePtr cookieFromLine(std::string_view line, bool flagKept)
{
    std::string text(line);
    text += '\t';
    std::string_view cursor = text;
    std::string fields[FIELDS];
    for (int i = 0; i < FIELDS; ++i) {
        if (cursor.empty()) {
            if (i < VALUE)
                return nullptr;
            break;
        }
        fields[i] = ZBSplitToken(cursor, "\t").substr(0, fieldWidth[i]);
    }
    // The domain is written without its leading dot at the start of a line; one that would then begin a comment,
    // or that has a dot still in front, is no host's, and is not taken.
    bool dotted = fields[DOMAIN].starts_with('.');
    std::string ddomain = fields[DOMAIN].substr(dotted ? 1 : 0);
    if (ddomain.empty() || ddomain.starts_with('#') || ddomain.starts_with('.'))
        return nullptr;
    auto cookie = std::make_unique<ZBCookieEntry>();
    cookie->id = HTSprintf("%p", static_cast<const void *>(cookie.get()));
    // The flag says whether the server gave the domain: such a cookie goes to the domain's hosts as well, any
    // other to its own host alone.
    bool given = dotted || !flagKept || fields[DOMAIN_FLAG] == "TRUE";
    cookie->domain = given ? "." + ddomain : ddomain;
    cookie->ddomain = ddomain;
    cookie->path = fields[PATH];
    cookie->name = untilLineEnd(fields[NAME]);
    cookie->value = untilLineEnd(fields[VALUE]);
    cookie->quoted = unquote(cookie->value);
    cookie->flags = COOKIE_FLAG_EXPIRES_SET | COOKIE_FLAG_PATH_SET | COOKIE_FLAG_FROM_FILE;
    if (given)
        cookie->flags |= COOKIE_FLAG_DOMAIN_SET;
    if (!fields[SECURE].starts_with('F'))
        cookie->flags |= COOKIE_FLAG_SECURE;
    std::string_view expires = fields[EXPIRES];
    cookie->expires = takeInteger(expires).value_or(0);
    return cookie;
}

bool lasting(const ZBCookieEntry &cookie, int64_t moment)
{
    return !cookie.has(COOKIE_FLAG_DISCARD) && cookie.has(COOKIE_FLAG_EXPIRES_SET) && cookie.expires > moment;
}

} // namespace

void ZBLoadCookies(std::string_view path)
{
    File file(path, "r");
    if (!file)
        return;
    cookie_file_lines = 0;
    std::string line;
    bool flagKept = false, first = true;
    while (ZBReadWholeLine(line, file.get())) {
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
            line.pop_back();
        if (std::exchange(first, false) && line == hostOnlyHeading)
            flagKept = true;
        if (line.empty() || line.starts_with('#'))
            continue;
        ++cookie_file_lines;
        ZBCookiePtr cookie = cookieFromLine(line, flagKept);
        if (!cookie) {
            ZB_TRACE("*** wrong format: not enough tokens, ignoring line!\n");
            continue;
        }
        std::string host = cookie->domain;
        std::string cookiePath = cookie->path;
        store_cookie(std::move(cookie), host, cookiePath);
    }
}

std::string ZBCookieFileText()
{
    std::string text;
    int64_t moment = now();
    for (const auto &domain : ZBCookies().domains) {
        for (const ZBCookiePtr &cookie : domain->cookie_list) {
            if (!lasting(*cookie, moment))
                continue;
            HTSAPrintfCat(text, "%s\t%s\t%s\t%s\t%d\t%s\t%s%s%s\n", domain->ddomain,
                          cookie->has(COOKIE_FLAG_DOMAIN_SET) ? "TRUE" : "FALSE", cookie->path,
                          cookie->has(COOKIE_FLAG_SECURE) ? "TRUE" : "FALSE", static_cast<long long>(cookie->expires),
                          cookie->name, cookie->quoted ? "\"" : "", cookie->value, cookie->quoted ? "\"" : "");
        }
    }
    return text.empty() ? text : std::string(hostOnlyHeading) + "\n" + text;
}

bool ZBStoreCookies(std::string_view path)
{
    if (path.empty() || path == "/dev/null" || (ZBCookies().domains.empty() && cookie_file_lines == 0))
        return true;
    std::string text = ZBCookieFileText();
    // Without lines read at start, no file is made for nothing; with them, an empty jar empties the file.
    if (text.empty() && cookie_file_lines == 0)
        return true;
    if (!ZBReplaceFile(path, text, 0600)) {
        ZBAlertOrPrint(std::nullopt, _("Cannot write to file."));
        ZB_TRACE("ZBStoreCookies: cannot replace %s\n", path);
        return false;
    }
    return true;
}

void ZBStoreCookiesAtExit()
{
    if (setting::persistent_cookies && !setting::cookie_save_file.empty())
        ZBStoreCookies(setting::cookie_save_file);
}
