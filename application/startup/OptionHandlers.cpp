// The options that do more than set one variable.
#include "application/Settings.h"
#include "application/document/Settings.h"
#include "application/features/viewers/Settings.h"
#include "application/startup/Charsets.h"
#include "application/startup/CommandLine.h"
#include "application/startup/Enumerations.h"
#include "application/startup/ExitAndSignals.h"
#include "application/startup/OptionTable.h"
#include "application/startup/Restrictions.h"
#include "application/startup/Seams.h"
#include "application/startup/Startup.h"
#include "application/terminal/Settings.h"
#include "base/HTString.h"
#include "base/Trace.h"
#include "base/Translate.h"
#include "base/ZBStrings.h"
#include "charsets/Settings.h"
#include "charsets/UCRegistry.h"
#include "library/Settings.h"
#include "library/address/HTParse.h"
#include "library/address/Settings.h"
#include "library/host/Requests.h"
#include "library/markup/Settings.h"
#include "library/protocols/file/Settings.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int dumpColumns = 80;
// Also the upper limit that `width` puts on its number.
constexpr int widestDump = 1014;

std::optional<std::string_view> valueOf(const char *value)
{
    // A string view must not be built from a null pointer, and the empty optional keeps a missing
    // value apart from an empty one.
    if (!value)
        return std::nullopt;
    return std::string_view(value);
}

/// A decimal number at the start of the value, if there is one.
std::optional<int> numberOf(const char *value)
{
    if (!value)
        return std::nullopt;
    std::string_view cursor = value;
    std::optional<int64_t> number = takeInteger(cursor);
    if (!number)
        return std::nullopt;
    // Pinned rather than cut to 32 bits: 3000000000 becomes 2147483647 instead of a negative
    // number.
    return static_cast<int>(std::clamp<int64_t>(*number, INT32_MIN, INT32_MAX));
}

// Of several options that call this, the last sets the width: `source` followed by `dump` leaves
// 80 columns. Batch mode also makes `ZBInstallSignalHandlers` leave out the hang-up, interrupt and
// fault handlers.
void startBatch(int columns)
{
    setting::ZBDumpMode = true;
    setting::no_pause = true;
    ZBSetCols(columns);
    ZBCommandLine.columns = columns;
}

/// Reads lines of standard input up to "---" into the form data, without separators.
void readFormData(std::string_view start)
{
    startBatch(dumpColumns);
    // Assigning drops what an earlier form option read. The lines "a=1" and "&b=2" then give
    // "?a=1&b=2" for `get_data` and "a=1&b=2" for `post_data`.
    ZBCommandLine.form_data = start;
    std::string line;
    while (ZBReadStdinLine(line, true, true))
        ZBCommandLine.form_data += line;
}

// Together with the check in `base` this lets the two options come in either order: both orders
// end in "www/download". A format chosen earlier by `convert_to` is replaced.
void setSourceFormat() { ZBCommandLine.output_format = ZBCommandLine.base ? "www/download" : "www/dump"; }

} // namespace

void ZBSetHiddenLinks(std::string_view value)
{
    // The lookup refuses an empty name, so a missing value is settled here as 0, the value of
    // "merge".
    if (value.empty()) {
        setting::hiddenlinks = 0;
        return;
    }
    // Unique beginnings are enough, so "l" selects "listonly"; an unknown word goes to the usage
    // text with status 255.
    if (!ZBEnumLookup(choices::hiddenlinks, value, setting::hiddenlinks))
        ZBUsage(255);
}

void ZBSplitCredentials(std::string_view value, std::string &user, std::string &password)
{
    // The split comes before the unescaping, so an escaped colon stays inside its part: "a%3Ab:c"
    // gives the user "a:b" and the password "c".
    Split split = splitAt(value, ':');
    // Without a colon the whole value is the password, and the user name set before stays; ":c"
    // has the same effect.
    if (!split.found) {
        password = HTUnEscape(value);
        return;
    }
    password = HTUnEscape(split.after);
    if (!split.before.empty())
        user = HTUnEscape(split.before);
}

void ZBSetDisplay(std::string_view name)
{
    if (name.empty())
        return;
    // The environment itself has to change, because the X conditions of configuration lines look
    // at DISPLAY there. The temporary string supplies the terminating null that a view need not
    // have.
    setenv("DISPLAY", std::string(name).c_str(), 1);
    const char *display = getenv("DISPLAY");
    HTSACopy(setting::display, display ? display : "");
}

namespace option {

void anonymous(char *)
{
    // Repeating the option applies the default restrictions once. The flag below is set even when
    // `validate` kept them from being applied here.
    if (!ZBCommandLine.validate && !ZBCommandLine.anonymous_applied)
        ZBApplyRestrictions("default");
    ZBCommandLine.anonymous_applied = true;
}

void assume_charset(char *value)
{
    if (!value)
        return;
    ZBAssumeCharset(value);
}

void assume_local_charset(char *value)
{
    if (value)
        ZBAssumeLocalCharset(value);
}

void assume_unrec_charset(char *value)
{
    if (value)
        setting::assume_unrec_charset = safeUCGetZBhndl_byMIME(value);
}

/// The value is copied, then blanked in the argument itself so that process listings no longer show it.
static void takeCredentials(char *value, std::string &user, std::string &password)
{
    if (!value)
        return;
    // The copy must precede the blanking, which overwrites the same bytes. The blanks cover the
    // old length and leave the terminator, so the argument must be writable and reads as spaces
    // afterwards.
    std::string copy = value;
    std::memset(value, ' ', copy.size());
    ZBSplitCredentials(copy, user, password);
}

void auth(char *value) { takeCredentials(value, ZBCommandLine.auth_user, ZBCommandLine.auth_password); }
void pauth(char *value) { takeCredentials(value, ZBCommandLine.proxy_user, ZBCommandLine.proxy_password); }

void base(char *)
{
    ZBCommandLine.base = true;
    // Just the plain dump format is changed; a type given through `convert_to` stays.
    if (ZBCommandLine.output_format == "www/dump")
        ZBCommandLine.output_format = "www/download";
}

void cache(char *value)
{
    // Numbers below 2 are raised to 2, and a value without a number leaves the setting as it was.
    if (std::optional<int> number = numberOf(value))
        setting::default_cache_size = std::max(*number, 2);
}

void child(char *)
{
    setting::child = true;
    ZBApplyRestrictions("disk_save,mail");
}

void child_relaxed(char *) { setting::child = true; }

void convert_to(char *value)
{
    // No value clears the format, undoing an earlier choice.
    if (!value) {
        ZBCommandLine.output_format.clear();
        return;
    }
    std::string_view format = value;
    // For `text/html; charset="utf-8"` the part before the semicolon becomes the format and utf-8
    // the display character set. Other parameters are dropped.
    size_t semicolon = format.find(';');
    if (semicolon != std::string_view::npos) {
        size_t charset = format.find("charset", semicolon);
        if (charset != std::string_view::npos) {
            std::string_view name = format.substr(charset + 7);
            // When nothing but blanks, quotes and equals signs follows, the search returns npos;
            // the minimum turns that into an empty name instead of removing past the end.
            name.remove_prefix(std::min(name.find_first_not_of(" \"="), name.size()));
            size_t end = 0;
            while (end < name.size() && name[end] != '"' && name[end] != ';' && byteOf(name[end]) >= '!')
                ++end;
            name = name.substr(0, end);
            if (ZBSetDisplayCharsetByName(name))
                ZBCommandLine.display_charset = name;
            else
                HTFprintf(stderr, _("Zorbel: ignoring unrecognized charset=%s\n"), name);
        }
        // Cut last, because the charset offsets above refer to the uncut value.
        format = format.substr(0, semicolon);
    }
    ZBCommandLine.output_format = format;
}

void crawl(char *)
{
    // `startBatch` is not used here, so this handler itself sets neither `ZBDumpMode` nor
    // `no_pause`.
    ZBSetCrawl(true);
    ZBSetCols(dumpColumns);
    ZBCommandLine.columns = dumpColumns;
}

void display(char *value)
{
    if (value)
        ZBSetDisplay(value);
}

void display_charset(char *value)
{
    if (!value)
        return;
    // The name is recorded only once it has been accepted, so an unknown one leaves the earlier
    // choice in `ZBCommandLine`.
    if (ZBSetDisplayCharsetByName(value))
        ZBCommandLine.display_charset = value;
    else
        HTFprintf(stderr, _("Zorbel: ignoring unrecognized charset=%s\n"), value);
}

void dump(char *) { startBatch(dumpColumns); }

void editor(char *value)
{
    if (!value)
        return;
    HTSACopy(setting::editor, value);
    setting::editor_fixed = true;
}

void error_file(char *value)
{
    if (value)
        setting::error_file = value;
}

void get_data(char *)
{
    ZBCommandLine.get_data = true;
    readFormData("?");
}
void post_data(char *)
{
    ZBCommandLine.post_data = true;
    readFormData("");
}

void help(char *) { ZBUsage(0); }

void hiddenlinks(char *value) { ZBSetHiddenLinks(value ? value : ""); }

void homepage(char *value)
{
    if (value)
        ZBCommandLine.homepage = ZBEscapedURL(value);
}

void mime_header(char *)
{
    ZBCommandLine.mime_header = true;
    setting::mime_header = true;
    startBatch(widestDump);
    setSourceFormat();
}

void newschunksize(char *value)
{
    if (std::optional<int> number = numberOf(value)) {
        setting::news_chunk_size = *number;
        // The limit is raised to keep the chunk within it: with a chunk of 30 and a limit of 40,
        // asking for 100 makes both 100.
        setting::news_max_chunk = std::max(setting::news_max_chunk, *number);
    }
}

void newsmaxchunk(char *value)
{
    if (std::optional<int> number = numberOf(value)) {
        setting::news_max_chunk = *number;
        // The reverse adjustment lowers the chunk to a smaller limit, so whichever of the two
        // options comes last gets its number.
        setting::news_chunk_size = std::min(setting::news_chunk_size, *number);
    }
}

void nobold(char *) { ZBnoVideo(1); }
void noreverse(char *) { ZBnoVideo(2); }
void nounderline(char *) { ZBnoVideo(4); }
void nobrowse(char *) { setting::dir_access = 0; }
void selective(char *) { setting::dir_access = 1; }
void nocolor(char *) { setting::color_mode = 0; }
void nomore(char *) { setting::nomore = true; }
void nopause(char *) { setting::no_pause = true; }

// The condition covers both tests, so no value, or a word other than "initially", gives 1.
void nozap(char *value) { setting::nozap = value && equalsNoCase(value, "initially") ? 2 : 1; }

void restrictions(char *value) { ZBPrintRestrictionsHelp(valueOf(value)); }

void source(char *)
{
    startBatch(widestDump);
    setSourceFormat();
}

void traversal(char *)
{
    ZBSetTraversal(true);
    ZBSetCols(widestDump);
    ZBCommandLine.columns = widestDump;
}

void version(char *) { ZBPrintVersion(); }

void width(char *value)
{
    // Zero and negative numbers are ignored, and 5000 is cut to 1014.
    if (std::optional<int> number = numberOf(value); number && *number > 0)
        setting::width = std::min(*number, widestDump);
}

} // namespace option

bool ZBAuthOptionGiven(bool proxy)
{
    // Either half is enough, since `ZBSplitCredentials` may fill in a password alone. An option
    // whose user and password both came out empty, as for ":", does not count as given.
    return proxy ? !ZBCommandLine.proxy_user.empty() || !ZBCommandLine.proxy_password.empty()
                 : !ZBCommandLine.auth_user.empty() || !ZBCommandLine.auth_password.empty();
}
