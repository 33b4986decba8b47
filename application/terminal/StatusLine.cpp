// The status line, the pauses of the messages, the novice help lines and the transfer meter.
#include "application/terminal/StatusLine.h"

#include "application/system/Settings.h"
#include "application/terminal/Curses.h"
#include "application/terminal/KeyMap.h"
#include "application/terminal/Settings.h"
#include "application/terminal/Styles.h"
#include "base/Host.h"
#include "base/Printf.h"
#include "base/Trace.h"
#include "base/Translate.h"
#include "base/ZBStrings.h"
#include "charsets/CellWidth.h"
#include "charsets/JapaneseCodes.h"
#include "charsets/Settings.h"
#include "charsets/UCAux.h"
#include "library/Settings.h"
#include "library/host/Host.h"

#include <algorithm>
#include <sys/time.h>
#include <utility>

namespace {

/// The transfer meter's record of the transfer it shows.
struct ZBTransferMeter {
    // Times in seconds: when the transfer began, when the meter was last drawn, and when the byte
    // count last differed from the one drawn before.
    double start = 0, shown = 0, changed = 0;
    // The count last drawn, the total last passed and the average bytes per second since the
    // start. The first two stand in when rateBAR is called with a negative count.
    int64_t bytes = 0, total = 0, rate = 0;
    std::string message;
};

/// What the status line and the help lines keep between calls.
struct StatusLineState {
    /// The status line's row while a menu places it (`ZBSetStatusLineRow`), -1 at its usual place.
    int StatusLineRow = -1;
    /// The novice help shows its fixed line until TOGGLE_HELP is bound to a key.
    bool novice_help_fixed = true;
    /// The help line that TOGGLE_HELP chose, 0..2.
    int help_line = 0;
    ZBTransferMeter meter;
};
StatusLineState state;

/// Leading and trailing white space removed, inner runs of blanks collapsed, one trailing blank kept.
std::string collapse(std::string_view text)
{
    // Noted before trimming takes it away. A prompt such as "  Go  to: " becomes "Go to: ", and
    // the answer is typed after its blank.
    bool endedBlank = !text.empty() && (text.back() == ' ' || text.back() == '\t');
    std::string out;
    bool blank = false;
    for (char c : trimmed(text)) {
        if (c == 27)
            continue;
        if (c == ' ' || c == '\t') {
            blank = true;
            continue;
        }
        // A run of blanks is written only when a character follows it, as a single blank.
        if (blank && !out.empty())
            out += ' ';
        blank = false;
        out += c;
    }
    if (endedBlank && !out.empty())
        out += ' ';
    return out;
}

/// Bytes of a CJK text, a byte from 0x80 always with the byte after it.
std::string cjkPrefix(std::string_view text, int width)
{
    std::string out;
    for (size_t i = 0; i < text.size() && static_cast<int>(out.size()) < width; ++i) {
        if (byteOf(text[i]) >= 0x80) {
            // A first byte without its second at the end of the text is left out, so no half
            // character is drawn.
            if (i + 1 >= text.size())
                break;
            out += text[i];
            out += text[++i];
        } else {
            out += text[i];
        }
    }
    return out;
}

// Messages do not hold up the program without curses or during a crawl or traversal.
bool screenPausesAllowed() { return ZBCursesActive() && !ZBCrawl() && !ZBTraversal(); }
void pause(int ms)
{
    if (screenPausesAllowed() && !setting::no_pause)
        ZBNap(ms);
}

} // namespace

std::string ZBStatusLineText(std::string_view text, int width)
{
    std::string_view copy = text.substr(0, std::min<size_t>(text.size(), 1023));
    copy = copy.substr(0, copy.find('\n'));
    if (width <= 0)
        return "";
    if (ZBDisplayIsCJK() && !copy.empty()) {
        std::string converted;
        // The conversion comes before collapse, which takes ESC bytes out of the text.
        if (ZBDisplayKanjiCode() == 1)
            converted = HTStrToEUC(copy);
        else if (ZBDisplayKanjiCode() == 2)
            converted = std::string(copy);
        else
            for (char c : copy)
                if (c != 27)
                    converted += c;
        return cjkPrefix(collapse(converted), width);
    }
    std::string line = collapse(copy);
    // The limit is in screen cells while the string is cut in bytes, so a UTF-8 character counts
    // by the cells it takes and not by its length.
    CellPrefix fit = ZBTextPrefixForWidth(line, static_cast<size_t>(width), {.utf8 = ZBDisplayCharMode().utf8});
    line.resize(fit.bytes);
    return line;
}

std::string ZBHelpLineText(std::string_view line, int width)
{
    // Help lines keep their spacing: only the first line is taken, cut to the width.
    line = line.substr(0, line.find('\n'));
    if (width <= 0)
        return "";
    CellPrefix fit = ZBTextPrefixForWidth(line, static_cast<size_t>(width), {.utf8 = ZBDisplayCharMode().utf8});
    return std::string(line.substr(0, fit.bytes));
}

// Returns the row set before, so that a caller can put it back; -1 means the usual place.
int ZBSetStatusLineRow(int row) { return std::exchange(state.StatusLineRow, row); }

int ZBStatusRow()
{
    // Clamped to the last line, so a row set on a taller screen still lands on this one.
    if (state.StatusLineRow >= 0)
        return std::min(state.StatusLineRow, ZBlines() - 1);
    // On 24 lines novice mode (0) gives row 21 and leaves 22 and 23 to the help lines; the other
    // modes give row 23.
    return setting::default_user_mode == 0 ? ZBlines() - 3 : ZBlines() - 1;
}

void statusline(std::string_view text)
{
    if (!ZBCursesActive())
        return;
    // Comes first, since the width and the row below depend on the current screen size.
    ZBFollowWindowSize();
    int width = std::min(ZBUsableCols(), 1024) - 1;
    std::string line = ZBStatusLineText(text, width);
    int row = ZBStatusRow();
    ZBMove(row, 0);
    // The row is wiped before the test for text, so an empty text clears the status line.
    ZBClearToEOL();
    if (!line.empty()) {
        // Sends the cleared row to the terminal before double-byte text is written over it.
        if (ZBDisplayIsCJK() && std::any_of(line.begin(), line.end(), [](char c) { return byteOf(c) >= 0x80; }))
            ZBRefresh();
        // An alert is known by the first five bytes of the translated alert format, "Alert" in
        // English. It gets its own style only when one is configured.
        std::string alertPrefix = std::string(_("Alert!: %s")).substr(0, 5);
        int style = ZBStyles().status;
        if (line.starts_with(alertPrefix) && ZBConfiguredStyle("alert") >= 0)
            style = ZBStyles().alert;
        ZBSetWindowStyle(style, ZBSTACK_ON);
        ZBaddstr(line);
        const ZBStyleSlot *slot = ZBStyleSlotAt(style);
        bool colour = ZBColorInUse();
        // The background takes the colour of the style so that the clearing below paints the rest
        // of the row in it; afterwards it goes back to the normal colour, or later clearing would
        // spread the status colour.
        ZBSetBackground(colour && slot && slot->colour_attr >= 0 ? slot->colour_attr : 0);
        int y = 0, x = 0;
        ZBGetYX(y, x);
        // If the text ran on to another row, clearing from the cursor would wipe that row instead.
        if (y == row)
            ZBClearToEOL();
        int normal = 0;
        if (colour) {
            const ZBStyleSlot *n = ZBStyleSlotAt(ZBConfiguredStyle("normal"));
            normal = n ? n->colour_attr : ZBStyleNumberColourAttr(ZB_STYLE_NORMAL);
        }
        ZBSetBackground(std::max(normal, 0));
        ZBSetWindowStyle(style, ZBSTACK_OFF);
    }
    ZBRefresh();
}

void ZBSleepAlert() { pause(setting::alertsecs); }
void ZBSleepInfo() { pause(setting::infosecs); }
// Ignores the no-pause setting and lasts at least a second, however short `infosecs` is.
void ZBSleepLongInfo()
{
    if (screenPausesAllowed())
        ZBNap(std::max(setting::infosecs, 1000));
}
void ZBSleepMessage() { pause(setting::messagesecs); }
void ZBSleepProgress() { pause(setting::delaysecs); }
void ZBSleepReplay() { pause(setting::replaysecs); }

// Novice help.

std::string ZBNoviceHelpLine(int n)
{
    switch (n) {
    case 0: return _("  O)ther cmds  H)elp  K)eymap  G)oto  P)rint  M)ain screen  o)ptions  Q)uit  \n");
    case 1: return _("  O)ther cmds  B)ack  E)dit  D)ownload ^R)eload ^W)ipe screen  search doc: / \n");
    case 2: return _("O)ther cmds  C)omment  History: <backspace>  Bookmarks: V)iew, A)dd, R)emove \n");
    default: return "";
    }
}

void ZBUnfixNoviceHelp() { state.novice_help_fixed = false; }

void ZBNextNoviceHelpLine()
{
    // Steps 0, 1, 2 and back to 0; a line that is empty in the current translation is skipped by
    // starting over.
    state.help_line = (state.help_line + 1) % 3;
    if (ZBNoviceHelpLine(state.help_line).empty())
        state.help_line = 0;
}

void ZBShowNoviceHelp()
{
    if (setting::ZBDumpMode || !ZBCursesActive())
        return;
    // The two help lines are the last two of the screen, below the status row of novice mode.
    ZBMove(ZBlines() - 2, 0);
    ZBClearToEOL();
    ZBaddstr(_("  Arrow keys: Up and Down to move.  Right to follow a link; Left to go back.  \n"));
    ZBMove(ZBlines() - 1, 0);
    ZBClearToEOL();
    std::string line;
    if (ZBInDiredMode() && !restriction::dired_support)
        line = _("  C)reate  D)ownload  E)dit  F)ull menu  M)odify  R)emove  T)ag  U)pload     \n");
    else if (state.novice_help_fixed)
        line = _(" H)elp O)ptions P)rint G)o M)ain screen Q)uit /=search [delete]=history list \n");
    else
        line = ZBNoviceHelpLine(state.help_line);
    // The last column is never written, so that the terminal does not scroll.
    ZBaddstr(ZBHelpLineText(line, ZBcols() - 1));
    ZBRefresh();
}

// The transfer meter.

std::string ZBFormatSeconds(long seconds, int mode)
{
    // A negative time stands for one that cannot be reached; ZBTransferMessage can pass one when
    // more bytes arrived than the total.
    if (seconds < 0)
        return _("forever");
    const char *partFormat = (mode == 5 || mode == 6) ? "% 2ld%c" : "%ld%c";
    std::string out;
    auto part = [&](long value, char unit) { out += HTSprintf(partFormat, value, unit); };
    // Each unit is split off only above its full size, so 3725 gives "1h2m5s" but 3600 gives "60m"
    // and 86400 gives "24h". Modes 5 and 6 put a blank before each number.
    if (seconds > 86400) {
        part(seconds / 86400, 'd');
        seconds %= 86400;
    }
    if (seconds > 3600) {
        part(seconds / 3600, 'h');
        seconds %= 3600;
    }
    if (seconds > 60) {
        part(seconds / 60, 'm');
        seconds %= 60;
    }
    // Nothing was split off, so the time is at most a minute and is written with "sec".
    if (out.empty())
        return HTSprintf("% 2ld sec", seconds);
    if (seconds)
        part(seconds, 's');
    return out;
}

namespace {

bool kilobyteMode(int mode) { return mode == 2 || mode == 4 || mode == 6; }

/// The count and whether it is in kilobytes.
std::pair<std::string, bool> countText(int64_t bytes, int mode)
{
    // In the kilobyte modes 999 stays "999" bytes, 1500 becomes "1.5" and 20480 becomes "20": two
    // significant digits below 10240 bytes, whole kilobytes from there on.
    if (kilobyteMode(mode) && bytes > 10239)
        return {HTSprintf("%lld", static_cast<long long>(bytes / 1024)), true};
    if (kilobyteMode(mode) && bytes >= 1000)
        return {HTSprintf("%.2g", static_cast<double>(bytes) / 1024.0), true};
    return {HTSprintf("%lld", static_cast<long long>(bytes)), false};
}

std::string unitWord(bool kilobytes) { return kilobytes ? _(setting::show_kb_name.c_str()) : _("bytes"); }

} // namespace

std::string ZBFormatByteCount(int64_t bytes, int mode, bool unit_follows)
{
    auto [text, kilobytes] = countText(bytes, mode);
    if (!unit_follows)
        text += " " + unitWord(kilobytes);
    return text;
}

std::string ZBTransferMessage(int64_t bytes, int64_t total, int64_t rate, long stalled, int mode, int columns)
{
    if (total > 0 && mode == 7) {
        // Capped at 1, so a count beyond the total neither passes 100% nor overruns the row.
        double p = std::min(1.0, static_cast<double>(bytes) / static_cast<double>(total));
        // The 5 leaves room for "100% ". Half of the total on 80 columns gives "50% " and 35
        // marks, the whole gives 75 marks and fills the 80.
        int meter = static_cast<int>(columns * p - 5);
        std::string out = HTSprintf("%d%% ", static_cast<int>(p * 100));
        if (meter > 0)
            out.append(static_cast<size_t>(meter), 'I');
        ZB_TRACE("rateBAR: bytes: %lld, total: %lld\n", static_cast<long long>(bytes), static_cast<long long>(total));
        ZB_TRACE("meter = %d\n", meter);
        return out;
    }
    std::string out;
    if (total > 0 && mode != 7) {
        // A shared unit is named once, after the total: "Read 20 of 40 KiB of data". Otherwise
        // each count has its own, as in "Read 500 bytes of 20 KiB of data".
        bool sameUnit = countText(bytes, mode).second == countText(total, mode).second;
        out = HTSprintf(_("Read %s of %s of data"), ZBFormatByteCount(bytes, mode, sameUnit),
                        ZBFormatByteCount(total, mode, false));
    } else {
        out = HTSprintf(_("Read %s of data"), ZBFormatByteCount(bytes, mode, false));
    }
    if (mode >= 1 && mode <= 6 && rate > 0)
        out += HTSprintf(_(", %s/sec"), ZBFormatByteCount(rate, mode, false));
    if (mode >= 3 && mode <= 6) {
        // Shorter gaps between data are not reported as a stall.
        if (stalled >= 5)
            out += HTSprintf(_(" (stalled for %s)"), ZBFormatSeconds(stalled, mode));
        // The test of the rate prevents a division by zero.
        if (total > 0 && rate != 0)
            out += HTSprintf(_(", ETA %s"), ZBFormatSeconds(static_cast<long>((total - bytes) / rate), mode));
    }
    out += '.';
    // A total below -1 is how the caller asks for the abort hint; 0 and -1 mean an unknown total
    // without it.
    if (total < -1)
        out += _(" (Press 'z' to abort)");
    return out;
}

namespace {

double nowSeconds()
{
    timeval tv = {};
    gettimeofday(&tv, nullptr);
    return static_cast<double>(tv.tv_sec) + static_cast<double>(tv.tv_usec) / 1e6;
}

} // namespace

// A count of 0 starts a new transfer and draws nothing, a positive one reports progress, and a
// negative one repeats the last count and total, so that the stall time goes on growing while no
// data comes.
void rateBAR(int64_t bytes, int64_t total)
{
    ZBTransferMeter &meter = state.meter;
    double now = nowSeconds();
    int mode = setting::show_rate ? setting::show_kb_rate : 0;
    if (bytes == 0) {
        meter.start = meter.shown = meter.changed = now;
        meter.bytes = 0;
        meter.rate = 0;
        return;
    }
    if (bytes < 0) {
        bytes = meter.bytes;
        total = meter.total;
    }
    // Nothing has arrived or no time has passed, also when the clock was set back; the rate below
    // divides by this difference.
    if (bytes <= 0 || now <= meter.start)
        return;
    if (meter.rate <= 0)
        meter.rate = static_cast<int64_t>(static_cast<double>(bytes) / (now - meter.start));
    meter.total = total;
    // Draws at most five times a second, and not in the first 0.2 seconds, since the start sets
    // `shown` too. A call that stops here leaves `bytes` alone, so the next drawn call compares
    // with the count last drawn.
    if (now - meter.shown < 0.2)
        return;
    meter.shown = now;
    if (bytes != meter.bytes)
        meter.changed = now;
    meter.bytes = bytes;
    // An average over the whole transfer, so the estimate of the time left does not jump with each
    // burst.
    meter.rate = static_cast<int64_t>(static_cast<double>(bytes) / (now - meter.start));
    meter.message =
        ZBTransferMessage(bytes, total, meter.rate, static_cast<long>(now - meter.changed), mode, ZBUsableCols());
    ZBShowStatus(meter.message, ZBStatusKind::Ordinary);
    ZB_TRACE("%s\n", meter.message);
}
