// FTP directory listings: one parser for each layout of server, the order of the entries and their dates.
#include "base/Ascii.h"
#include "base/HTString.h"
#include "base/Printf.h"
#include "base/Trace.h"
#include "base/Translate.h"
#include "base/ZBStrings.h"
#include "library/protocols/ftp/HTFTP.h"
#include "library/streams/HTFileTypes.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <ctime>
#include <limits>

namespace {

constexpr const char *months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
/// The text model's no-break space, which keeps a day's leading blank from collapsing.
constexpr char nbsp = '\1';

/// 1 to 12, or 13 for a name not in the list.
int monthNumber(std::string_view name)
{
    for (int i = 0; i < 12; ++i) {
        if (startsWithNoCase(name, months[i]) && name.size() >= 3)
            return i + 1;
    }
    return 13;
}

int64_t digitsValue(std::string_view text)
{
    int64_t value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

/// The product of two counts that a server gave; one too large for a byte count stays at the largest.
int64_t countProduct(int64_t count, int64_t size)
{
    int64_t product;
    return __builtin_mul_overflow(count, size, &product) ? std::numeric_limits<int64_t>::max() : product;
}

/// The bytes of a count of 512-byte blocks.
int64_t blockBytes(int64_t blocks) { return countProduct(blocks, 512); }

bool isDigitAt(std::string_view s, size_t i) { return i < s.size() && isAsciiDigit(s[i]); }
bool isBlankOrDigit(char c) { return c == ' ' || isAsciiDigit(c); }

std::string directoryType() { return _("Directory"); }
std::string linkType() { return _("Symbolic Link"); }

/// The day's leading blank or zero at position 4 becomes the no-break space.
void markDay(std::string &date)
{
    if (date.size() > 4 && (date[4] == ' ' || date[4] == '0'))
        date[4] = nbsp;
}

/// A type for a name that got none from its layout.
void commonTail(HTFTPDirEntry &entry, HTFTPServerType type)
{
    if (entry.filename.empty()) {
        entry.display = false;
        return;
    }
    std::string_view name = entry.filename;
    if (name.size() > 3) {
        size_t dot = name.rfind('.');
        std::string_view suffix = dot == std::string_view::npos ? "" : name.substr(dot);
        bool readMe = startsWithNoCase(suffix, ".me") && (suffix.size() == 3 || suffix[3] == ';');
        if (type == FTP_SRV_UNIX)
            readMe = endsWithNoCase(name, "read.me");
        if (readMe)
            entry.type = "text/plain";
    }
    if (!entry.type.empty())
        return;
    const HTAtom *encoding = nullptr;
    std::string description;
    HTFormat format = HTFile_formatOfName(entry.filename, &encoding, &description);
    if (!description.empty()) {
        entry.type = description;
        return;
    }
    std::string_view mime = format ? std::string_view(format->name) : std::string_view("application/octet-stream");
    if (mime.starts_with("application/"))
        mime.remove_prefix(12);
    if (mime.starts_with("x-"))
        mime.remove_prefix(2);
    entry.type = std::string(mime);
}

void parseEPLF(HTFTPDirEntry &entry, std::string_view line)
{
    size_t comma = line.find(',');
    std::string_view rest = comma == std::string_view::npos ? std::string_view() : line.substr(comma + 1);
    while (!rest.empty()) {
        char fact = rest.front();
        if (fact == '\t') {
            entry.filename = std::string(rest.substr(1));
            return;
        }
        size_t end = rest.find(',');
        std::string_view value = rest.substr(1, end == std::string_view::npos ? std::string_view::npos : end - 1);
        if (fact == 'm') {
            // The number is seconds since the epoch: ctime shows it in local time, as every other date.
            time_t when = static_cast<time_t>(digitsValue(value));
            char buffer[32] = {};
            if (ctime_r(&when, buffer))
                entry.date = std::string(buffer, strnlen(buffer, 24));
        } else if (fact == 's') {
            entry.size = digitsValue(value);
        } else if (fact == '/') {
            entry.type = directoryType();
        }
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
}

/// The 12-character month-name date ending before position `x`.
bool isDateAt(std::string_view s, size_t x)
{
    return s[x] == ' ' && isAsciiAlpha(s[x - 12]) && isAsciiAlpha(s[x - 11]) && isAsciiAlpha(s[x - 10]) &&
           (s[x - 9] == ' ' || s[x - 9] == nbsp) && isBlankOrDigit(s[x - 8]) && isAsciiDigit(s[x - 7]) &&
           s[x - 6] == ' ' && isBlankOrDigit(s[x - 5]) && isAsciiDigit(s[x - 4]) &&
           (s[x - 3] == ':' || isAsciiDigit(s[x - 3])) && isAsciiDigit(s[x - 2]) && isBlankOrDigit(s[x - 1]);
}

/// What stands before the size of a Unix line: the permissions, the link count, the owner and the group.
void readModeAndOwners(HTFTPDirEntry &entry, const std::string &line)
{
    size_t blank = line.find(' ');
    if (blank == std::string::npos)
        return;
    if (blank == 10)
        entry.permissions = line.substr(0, 10);
    const char *start = line.c_str() + blank;
    char *end = nullptr;
    long count = std::strtol(start, &end, 10);
    size_t at = static_cast<size_t>(end - line.c_str());
    if (at < line.size() && line[at] == ' ' && end != start) {
        entry.linkcount = static_cast<int>(count);
    } else {
        entry.linkcount = 0;
        at = blank;
    }
    std::string_view rest = ZBSkipSpace(std::string_view(line).substr(at));
    std::string_view owner = rest.substr(0, rest.find(' '));
    entry.owner = std::string(owner);
    rest = ZBSkipSpace(rest.substr(owner.size()));
    entry.group = std::string(rest.substr(0, rest.find(' ')));
}

/// Unix ls -l lines (and EPLF lines starting with '+').
void parseUnix(HTFTPDirEntry &entry, std::string line, HTFTPListing &listing)
{
    if (line.starts_with('+')) {
        parseEPLF(entry, line);
        return commonTail(entry, listing.type);
    }
    if (listing.firstLine) {
        if (line == "can not access directory .") {
            entry.display = false;
            return;
        }
        listing.firstLine = false;
        if (line.starts_with("total ") || line.find("not available") != std::string::npos) {
            entry.display = false;
            return;
        }
        if (listing.unsure) {
            listing.type = FTP_SRV_GENERIC;
            entry.display = false;
            return;
        }
    }
    if (!line.empty() && (line[0] == 'd' || line[0] == 'D'))
        entry.type = directoryType();
    if (!line.empty() && line[0] == 'l') {
        entry.type = linkType();
        if (line.size() > 4) {
            for (size_t i = line.size() - 4; i >= 1; --i) {
                if (line[i] == ' ' && line[i + 1] == '-' && line[i + 2] == '>' && isAsciiSpace(line[i + 3])) {
                    entry.linkname = std::string(ZBSkipSpace(std::string_view(line).substr(i + 3)));
                    line.resize(i);
                    break;
                }
            }
        }
    }
    size_t x = 0;
    bool found = false;
    for (size_t i = line.size(); i-- > 14;) {
        if (isDateAt(line, i)) {
            x = i;
            found = true;
            break;
        }
    }
    if (found) {
        entry.date = line.substr(x - 12, 12);
        markDay(entry.date);
        if (entry.date[11] == ' ')
            entry.date = entry.date.substr(0, 6) + " " + entry.date.substr(6, 5);
        entry.filename = line.substr(x + 1);
        line.resize(x);
        if (x >= 14) {
            size_t end = x - 14;
            size_t start = end + 1;
            while (start > 0 && isAsciiDigit(line[start - 1]))
                --start;
            entry.size = digitsValue(std::string_view(line).substr(start, end + 1 - start));
            line.resize(start > 0 ? start - 1 : 0);
        }
    } else {
        if (line.size() <= 14) {
            entry.display = false;
            return;
        }
        entry.filename = line.substr(14);
        line.resize(13);
    }
    readModeAndOwners(entry, line);
    if (entry.filename == "." || entry.filename == "..") {
        entry.display = false;
        return;
    }
    commonTail(entry, listing.type);
}

void parseDLS(HTFTPDirEntry &entry, std::string line, HTFTPListing &listing)
{
    if (listing.firstLine) {
        bool notDls = line.empty() || line.front() == ' ' || (line.size() > 23 && line[23] != ' ') ||
                      (line.size() <= 23 && line.find(' ') != std::string::npos);
        if (notDls) {
            listing.type = FTP_SRV_UNIX;
            ZB_TRACE("HTFTP: Falling back to treating as Unix server.\n");
            return parseUnix(entry, std::move(line), listing);
        }
        listing.firstLine = false;
    }
    if (line.empty()) {
        listing.pendingName.clear();
        entry.display = false;
        return;
    }
    if (line.find_first_of(" \t") == std::string::npos) {
        listing.pendingName = line;
        entry.display = false;
        return;
    }
    bool sizeColumn = line.size() > 23 && line[23] == ' ' && (line.front() != ' ' || !listing.pendingName.empty());
    if (sizeColumn) {
        char c = line[22];
        std::string_view after = ZBSkipSpace(std::string_view(line).substr(23));
        bool link = after.starts_with("-> ") && after.size() > 3 && after[3] != ' ';
        size_t cut = 22;
        if (c == '-' || c == '=') {
            entry.type = directoryType();
        } else if (isAsciiDigit(c)) {
            size_t start = 22;
            while (start > 0 && isAsciiDigit(line[start - 1]))
                --start;
            entry.size = digitsValue(std::string_view(line).substr(start, 23 - start));
            cut = start;
        }
        if (link) {
            entry.type = linkType();
            entry.linkname = std::string(ZBSkipSpace(after.substr(3)));
            entry.size = 0;
        }
        line.resize(cut);
        std::string name(ZBTrimTrailing(line));
        if (name.empty() && !listing.pendingName.empty())
            name = listing.pendingName;
        if (name.size() > 1 && name.ends_with('/')) {
            name.pop_back();
            if (entry.type.empty())
                entry.type = directoryType();
        }
        entry.filename = name;
    } else {
        if (!isAsciiSpace(line.front())) {
            line.resize(std::min(line.size(), line.find_first_of(" \t\r\n\f\v")));
            if (line.ends_with('/'))
                entry.type = directoryType();
        }
        entry.filename = line;
    }
    listing.pendingName.clear();
    if (entry.filename.empty() || entry.filename == "." || entry.filename == "..") {
        entry.display = false;
        return;
    }
    commonTail(entry, listing.type);
}

/// The part of a VMS name that is shown in lower case.
void lowerVMSName(std::string &name)
{
    size_t from = 0;
    size_t read = name.find("READ");
    if (read != std::string::npos && name.compare(read + 4, 2, "ME") == 0) {
        size_t dot = name.find('.', read);
        from = dot == std::string::npos ? name.size() : dot;
    } else if (read != std::string::npos && name.compare(read + 4, 3, ".ME") == 0) {
        from = name.size();
    }
    for (size_t i = from; i < name.size(); ++i)
        name[i] = ZBToLower(name[i]);
    if (from == 0 && name.size() >= 4 && (name.ends_with(".z") || name.ends_with("_z")))
        name.back() = 'Z';
}

void parseVMS(HTFTPDirEntry &entry, std::string_view line, const HTFTPListing &listing)
{
    size_t semicolon = line.find(';');
    if (line.empty() || semicolon == std::string_view::npos) {
        entry.display = false;
        return;
    }
    entry.filename = std::string(line.substr(0, semicolon));
    lowerVMSName(entry.filename);
    std::string rest;
    for (char c : line.substr(semicolon + 1)) {
        char blank = c == '\t' ? ' ' : c;
        if (blank != ' ' || rest.empty() || rest.back() != ' ')
            rest.push_back(blank);
    }
    size_t dash = rest.find('-');
    if (dash != std::string::npos && dash > 0 && rest.size() - dash >= 10 && isAsciiDigit(rest[dash - 1]) &&
        isAsciiAlpha(rest[dash + 1]) && rest[dash + 4] == '-') {
        std::string month = rest.substr(dash + 1, 3);
        month[1] = ZBToLower(month[1]);
        month[2] = ZBToLower(month[2]);
        std::string date = month + " ";
        if (dash >= 2 && isAsciiDigit(rest[dash - 2]))
            date += rest.substr(dash - 2, 2) + " ";
        else
            date += std::string(1, nbsp) + rest[dash - 1] + " ";
        std::string year = rest.substr(dash + 5, 4);
        if (year == listing.thisYear && rest.size() - dash >= 16 && rest[dash + 12] == ':')
            date += rest.substr(dash + 10, 5);
        else
            date += " " + year;
        entry.date = date;
    }
    if (size_t slash = rest.find('/'); slash != std::string::npos) {
        size_t start = slash;
        while (start > 0 && isAsciiDigit(rest[start - 1]))
            --start;
        size_t end = slash + 1;
        while (end < rest.size() && isAsciiDigit(rest[end]))
            ++end;
        int64_t used = digitsValue(std::string_view(rest).substr(start, slash - start));
        int64_t allocated = digitsValue(std::string_view(rest).substr(slash + 1, end - slash - 1));
        entry.size = allocated >= used ? blockBytes(used) : used;
    } else {
        std::string_view tokens = rest;
        bool first = true;
        while (!tokens.empty()) {
            tokens = ZBSkipSpace(tokens);
            std::string_view token = tokens.substr(0, tokens.find(' '));
            tokens.remove_prefix(token.size());
            if (first) {
                first = false;
                continue;
            }
            if (!token.empty() && std::all_of(token.begin(), token.end(), isAsciiDigit)) {
                entry.size = blockBytes(digitsValue(token));
                break;
            }
        }
    }
    if (entry.filename.size() > 4 && entry.filename.ends_with(".dir")) {
        entry.filename.resize(entry.filename.size() - 4);
        entry.type = directoryType();
    }
    commonTail(entry, listing.type);
}

/// The next word of `rest` (after white space), which it moves past.
std::string_view nextWord(std::string_view &rest)
{
    rest = ZBSkipSpace(rest);
    std::string_view word = rest.substr(0, std::min(rest.size(), rest.find_first_of(" \t")));
    rest.remove_prefix(word.size());
    return word;
}

/// Takes the first word of `rest` as the entry's name; false, with the entry hidden, when there is none.
bool takeName(HTFTPDirEntry &entry, std::string_view &rest)
{
    std::string_view name = nextWord(rest);
    if (name.empty()) {
        entry.display = false;
        return false;
    }
    entry.filename = std::string(name);
    return true;
}

void parseCMS(HTFTPDirEntry &entry, std::string_view line, const HTFTPListing &listing)
{
    std::string_view rest = line;
    if (!takeName(entry, rest))
        return;
    if (entry.filename.find('.') == std::string::npos) {
        std::string_view type = nextWord(rest);
        if (type.empty()) {
            entry.display = false;
            return;
        }
        size_t typeStart = static_cast<size_t>(type.data() - line.data());
        if (equalsNoCase(type, "DIR") && typeStart > 17) {
            entry.type = directoryType();
        } else {
            entry.filename += "." + std::string(type);
            nextWord(rest);
        }
        std::string_view length = nextWord(rest);
        if (isDigitAt(length, 0)) {
            std::string_view count = nextWord(rest);
            if (isDigitAt(count, 0)) {
                if (digitsValue(length) > 0 && digitsValue(count) > 0)
                    entry.size = countProduct(digitsValue(length), digitsValue(count));
            }
        }
        size_t colon = rest.find(':');
        if (colon != std::string_view::npos && colon + 3 < rest.size() && isDigitAt(rest, colon + 1) &&
            isDigitAt(rest, colon + 2) && rest[colon + 3] == ':' && colon >= 11 && colon + 3 > 13) {
            // mm/dd/yy hh:mm:ss: the date and the hour stand before the first ':'.
            std::string_view before = rest.substr(colon - 11, 11);
            std::string month(before.substr(0, 2));
            if (month[0] == ' ')
                month[0] = '0';
            int number = static_cast<int>(digitsValue(month));
            if (number >= 1 && number <= 12) {
                std::string day(before.substr(3, 2));
                if (day[0] == '0')
                    day[0] = ' ';
                std::string_view year = before.substr(6, 2);
                std::string date = HTSprintf("%.3s %.2s", months[number - 1], day);
                if (year == std::string_view(listing.thisYear).substr(2, 2))
                    date += HTSprintf(" %02d:%.2s", static_cast<int>(digitsValue(before.substr(9, 2))),
                                      std::string(rest.substr(colon + 1, 2)));
                else
                    date += HTSprintf(digitsValue(year) > 69 ? "  19%.2s" : "  20%.2s", std::string(year));
                markDay(date);
                entry.date = date;
            }
        }
    }
    commonTail(entry, listing.type);
}

void parseMSWindows(HTFTPDirEntry &entry, std::string_view line, const HTFTPListing &listing)
{
    std::string_view rest = line;
    if (!takeName(entry, rest))
        return;
    rest = ZBSkipSpace(rest);
    if (rest.empty())
        return; // no type, and no common tail
    std::string_view second = nextWord(rest);
    if (isDigitAt(second, 0))
        entry.size = digitsValue(second);
    else
        entry.type = directoryType();
    rest = ZBSkipSpace(rest);
    if (rest.size() > 17) {
        std::string_view year = rest.substr(7, 4);
        std::string date = year == listing.thisYear
                               ? HTSprintf("%.6s %.5s", std::string(rest.substr(0, 6)), std::string(rest.substr(12, 5)))
                               : HTSprintf("%.6s  %.4s", std::string(rest.substr(0, 6)), std::string(year));
        markDay(date);
        entry.date = date;
    }
    commonTail(entry, listing.type);
}

} // namespace

bool HTFTPDirEntry::isDirectory() const
{
    return (!permissions.empty() && (permissions[0] == 'd' || permissions[0] == 'D')) || type == directoryType();
}

bool HTFTPDirEntry::isLink() const
{
    return (!permissions.empty() && (permissions[0] == 'l' || permissions[0] == 'L')) || type == linkType();
}

void set_current_date(HTFTPListing &listing, time_t now)
{
    char buffer[32] = {};
    ctime_r(&now, buffer);
    std::string_view text(buffer);
    listing.thisYear = std::string(text.substr(20, 4));
    listing.lastYear = std::to_string((digitsValue(listing.thisYear) - 1) % 10000);
    std::string day(text.substr(8, 2));
    if (day[0] == ' ')
        day[0] = '0';
    listing.today = static_cast<long>(digitsValue(HTSprintf("9999%02d%.2s", monthNumber(text.substr(4, 3)), day)));
}

HTFTPDirEntry parse_dir_entry(std::string line, HTFTPListing &listing)
{
    HTFTPDirEntry entry;
    switch (listing.type) {
    case FTP_SRV_GENERIC:
    case FTP_SRV_DCTS: entry.filename = line; break;
    case FTP_SRV_TCPC:
    case FTP_SRV_NCSA:
        entry.filename = line;
        if (line.ends_with('/'))
            entry.type = directoryType();
        commonTail(entry, listing.type);
        break;
    case FTP_SRV_DLS: parseDLS(entry, std::move(line), listing); break;
    case FTP_SRV_VMS: parseVMS(entry, line, listing); break;
    case FTP_SRV_CMS: parseCMS(entry, line, listing); break;
    case FTP_SRV_MSWIN: parseMSWindows(entry, line, listing); break;
    default: parseUnix(entry, std::move(line), listing); break;
    }
    if (entry.filename.empty())
        entry.display = false;
    return entry;
}

std::string date_sort_key(const HTFTPDirEntry &entry, const HTFTPListing &listing)
{
    const std::string &date = entry.date;
    std::string year;
    std::string time;
    if (date.size() > 9 && date[9] == ':') {
        year = "9999";
        time = date.substr(7, 5);
        if (time[0] == ' ')
            time[0] = '0';
    } else {
        year = date.substr(8, 4);
        time = "00:00";
    }
    std::string day = date.substr(4, 2);
    if (day[0] == ' ' || day[0] == nbsp)
        day[0] = '0';
    std::string monthDay = HTSprintf("%02d", monthNumber(date.substr(0, 3))) + day;
    if (year == "9999" && digitsValue(year + monthDay) > listing.today + 1)
        year = listing.lastYear;
    return year + monthDay + time;
}

bool compare_dir_entries(const HTFTPDirEntry &a, const HTFTPDirEntry &b, int method, const HTFTPListing &listing)
{
    int base = a.filename.compare(b.filename);
    switch (method) {
    case 1:
        if (!a.type.empty() && !b.type.empty()) {
            if (int by = HTStrCaseCmp(a.type, b.type))
                return by < 0;
        }
        break;
    case 2:
        if (a.size != b.size)
            return a.size < b.size;
        break;
    case 3:
        if (a.date.size() == 12 && b.date.size() == 12) {
            if (int by = HTStrCaseCmp(date_sort_key(b, listing), date_sort_key(a, listing)))
                return by < 0;
        }
        break;
    default: break;
    }
    return base < 0;
}
