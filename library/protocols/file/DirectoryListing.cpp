// Directory listings: the head of the page, the order of the entries and the line of each.
#include "library/protocols/file/DirectoryListing.h"

#include "base/HTBTree.h"
#include "base/HTString.h"
#include "base/Trace.h"
#include "base/Translate.h"
#include "base/ZBStrings.h"
#include "charsets/Settings.h"
#include "charsets/UCRegistry.h"
#include "library/access/HTAccess.h"
#include "library/address/HTAnchor.h"
#include "library/address/HTParse.h"
#include "library/host/Host.h"
#include "library/markup/HTMLDTD.h"
#include "library/markup/HTMLElements.h"
#include "library/net/HTTCP.h"
#include "library/protocols/file/HTFile.h"
#include "library/protocols/file/Settings.h"
#include "library/streams/HTPump.h"
#include "library/streams/HTStream.h"
#include "library/streams/Settings.h"

#include <ctime>
#include <dirent.h>
#include <grp.h>
#include <pwd.h>
#include <unistd.h>

namespace {

// Elements without attributes.
constexpr int maxAttributes = 64;
const bool noAttributes[maxAttributes] = {};

void startElement(HTStructured &target, int element)
{
    const char *values[maxAttributes] = {};
    target.start_element(element, noAttributes, values, -1, nullptr);
}

void endElement(HTStructured &target, int element) { target.end_element(element, nullptr); }

void endLine(HTStructured &target, int element)
{
    endElement(target, element);
    target.put_character('\n');
}

bool isLocalFileAddress(std::string_view address)
{
    return HTParse(address, "", PARSE_ACCESS) == "file" && HTFile_isLocalHost(HTParse(address, "", PARSE_HOST));
}

/// The charset that a listing's names are written in: the one assumed for local names, else the display's.
std::string listingCharset(HTParentAnchor *info)
{
    int handle = HTAnchor_getUCZBhndl(info, UC_STAGE_PARSER);
    const char *name = UCMIMEName(handle >= 0 ? handle : setting::character_set);
    return name && *name ? name : "iso-8859-1";
}

/// The head of a listing page and its heading, which name the directory. The target escapes the text where it
/// writes markup.
void writeHead(HTStructured &target, HTParentAnchor *info, HTFormat format_out, std::string_view title)
{
    bool source = ZBSourceViewActive(info->output_format) || format_out == WWW_DUMP();
    std::string_view name = title.empty() ? _("Welcome") : title;
    if (source)
        target.put_markup("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\n");
    startElement(target, HTML_HEAD);
    target.put_character('\n');
    startElement(target, HTML_TITLE);
    target.put_string(name);
    target.put_string(_(" directory"));
    endLine(target, HTML_TITLE);
    if (source)
        target.put_markup(
            HTSprintf("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=%s\">\n", listingCharset(info)));
    endLine(target, HTML_HEAD);
    startElement(target, HTML_BODY);
    target.put_character('\n');
    startElement(target, HTML_H2);
    if (!title.empty())
        target.put_string(_("Current directory is "));
    target.put_string(name);
    endLine(target, HTML_H2);
}

} // namespace

void HTFile_startDirAnchor(HTStructured &target, std::string_view base, std::string_view name)
{
    std::string copy(name);
    if (copy.ends_with('/'))
        copy.pop_back();
    if (copy != "..") {
        copy = HTEscape(copy, URL_SAFE_PLUS);
        if (endsWithNoCase(copy, "%2F"))
            copy.resize(copy.size() - 3);
    }
    std::string href;
    if (!base.empty())
        href = std::string(base) + (copy.empty() ? "" : "/") + copy;
    else
        href = copy.empty() ? "/" : copy;
    HTMLDTD_startAnchor(target, nullptr, href.c_str());
}

bool HTFile_writeDirHeading(HTStructured &target, HTParentAnchor *info, HTFormat format_out, bool tildeFlag)
{
    std::string address(info->address());
    std::string path = HTParse(address, "", PARSE_PATH | PARSE_PUNCTUATION);
    if (tildeFlag && path.starts_with("/~"))
        path.erase(0, 2);
    if (size_t semicolon = path.rfind(';'); semicolon != std::string::npos) {
        std::string_view rest = std::string_view(path).substr(semicolon + 1);
        if (consumePrefixNoCase(rest, "type=") && !rest.empty() && contains("DAIdai", rest.front()))
            path.resize(semicolon);
    }
    // A local directory's address ends in '/': its parent is found from the component before that.
    bool local = isLocalFileAddress(address);
    std::string_view named = path;
    if (local && named.size() > 1 && named.ends_with('/'))
        named.remove_suffix(1);
    std::string last(ZBLastPathPart(named));
    std::string title = HTFile_URLPathToLocal(path.starts_with("/%2F") ? path.substr(1) : path, true);
    if (startsWithNoCase(title, "/vmsysu:") || startsWithNoCase(title, "/anonymou."))
        title.erase(0, 1);

    writeHead(target, info, format_out, title);

    if (startsWithNoCase(title, "vmsysu:") && contains(title, '.') &&
        !contains(std::string_view(title).substr(title.find('.')), '/'))
        return false;
    if (startsWithNoCase(title, "anonymou.") && !contains(title, '/'))
        return false;
    if (last.empty() || last == named)
        return false;
    std::string parent(named.substr(0, named.size() - last.size()));
    if (parent.ends_with('/'))
        parent.pop_back();
    std::string_view parentLast = ZBLastPathPart(parent);
    if (parentLast == ".." || parentLast.starts_with("%2F") || last.starts_with("%2F"))
        return false;
    if (local) {
        std::string directory = parent.empty() ? "/" : parent;
        if (last == "..")
            directory += "/../..";
        else if (last == ".")
            directory += "/..";
        std::string local = HTFile_URLPathToLocal(directory, true);
        DIR *dir = opendir(local.c_str());
        if (!dir)
            return false;
        closedir(dir);
        return true;
    }
    HTMLDTD_startAnchor(target, nullptr, (last + "/..").c_str());
    target.put_string(_("Up to "));
    if (last == "." || last == "..") {
        target.put_string("..");
    } else {
        size_t slash = parent.find('/');
        target.put_string(slash == std::string::npos ? "/" : HTFile_URLPathToLocal(parent.substr(slash + 1), true));
    }
    endLine(target, HTML_A);
    return false;
}

// Sorting.

namespace {

std::string_view typeKey(std::string_view name)
{
    while (name.starts_with('.'))
        name.remove_prefix(1);
    size_t dot = name.find('.');
    return dot == std::string_view::npos ? std::string_view() : name.substr(dot);
}

template <class T> int compareKeys(T a, T b) { return (a > b) - (a < b); }

} // namespace

bool HTFile_compareEntries(const HTDirEntry &a, const HTDirEntry &b)
{
    // The parent comes first, whatever the style's class bytes.
    auto rank = [](const HTDirEntry &entry) {
        return entry.kind == 'A' ? 0 : 1 + static_cast<unsigned char>(entry.kind);
    };
    if (a.kind != b.kind)
        return rank(a) < rank(b);
    int order = 0;
    switch (setting::dir_list_order) {
    case setting::ORDER_BY_SIZE: order = compareKeys(b.size, a.size); break;
    case setting::ORDER_BY_DATE: order = compareKeys(b.modified, a.modified); break;
    case setting::ORDER_BY_MODE: order = compareKeys(a.mode, b.mode); break;
    case setting::ORDER_BY_TYPE: order = typeKey(a.name).compare(typeKey(b.name)); break;
    case setting::ORDER_BY_USER: order = compareKeys(a.owner, b.owner); break;
    case setting::ORDER_BY_GROUP: order = compareKeys(a.group, b.group); break;
    default: break;
    }
    return order != 0 ? order < 0 : a.name < b.name;
}

// The line of one entry.

namespace {

std::string modeText(mode_t mode)
{
    char type = S_ISDIR(mode)    ? 'd'
                : S_ISLNK(mode)  ? 'l'
                : S_ISBLK(mode)  ? 'b'
                : S_ISCHR(mode)  ? 'c'
                : S_ISFIFO(mode) ? 'p'
                : S_ISSOCK(mode) ? 's'
                : S_ISREG(mode)  ? '-'
                                 : '?';
    std::string text(1, type);
    auto triplet = [&](mode_t r, mode_t w, mode_t x, mode_t special, char set, char unset) {
        text += mode & r ? 'r' : '-';
        text += mode & w ? 'w' : '-';
        if (mode & special)
            text += mode & x ? set : unset;
        else
            text += mode & x ? 'x' : '-';
    };
    triplet(S_IRUSR, S_IWUSR, S_IXUSR, S_ISUID, 's', 'S');
    triplet(S_IRGRP, S_IWGRP, S_IXGRP, S_ISGID, 's', 'S');
    triplet(S_IROTH, S_IWOTH, S_IXOTH, S_ISVTX, 't', 'T');
    return text;
}

std::string dateText(time_t modified, time_t now)
{
    char buffer[32];
    if (!ctime_r(&modified, buffer))
        return "";
    std::string_view text = buffer;
    if (now - modified > 15767999)
        return HTSprintf("%.7s %.4s ", text.substr(4), text.substr(20));
    return HTSprintf("%.12s", text.substr(4));
}

std::string ownerName(uid_t uid)
{
    passwd *entry = getpwuid(uid);
    return entry && *entry->pw_name ? entry->pw_name : std::to_string(uid);
}

std::string groupName(gid_t gid)
{
    group *entry = getgrgid(gid);
    return entry && *entry->gr_name ? entry->gr_name : std::to_string(gid);
}

std::string typeText(const HTDirEntry &entry, bool described)
{
    if (S_ISDIR(entry.mode))
        return described ? _("Directory") : "";
    std::string description;
    HTFormat type = HTFile_formatOfName(entry.name, nullptr, &description);
    if (!described)
        return type->name;
    if (!description.empty())
        return description;
    std::string_view name = type->name;
    consumePrefix(name, "application/");
    consumePrefix(name, "x-");
    return std::string(name);
}

} // namespace

void HTFile_writeEntry(HTStructured &target, std::string_view format, std::string_view base, const HTDirEntry &entry,
                       time_t now)
{
    std::string pending;
    auto flush = [&] {
        if (!pending.empty())
            target.put_string(std::exchange(pending, {}));
    };
    auto text = [&](std::string_view s) { pending += s; };
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%' || i + 1 >= format.size()) {
            pending += format[i];
            continue;
        }
        size_t start = ++i;
        while (i < format.size() && (isAsciiDigit(format[i]) || contains(" #'+-.", format[i])))
            ++i;
        if (i >= format.size())
            break;
        std::string flags(format.substr(start, i - start));
        auto asString = [&](std::string_view s) { return HTSprintf("%" + flags + "s", s); };
        auto asNumber = [&](int64_t n) { return HTSprintf("%" + flags + "lld", n); };
        switch (format[i]) {
        case 'a':
        case 'A':
            flush();
            HTFile_startDirAnchor(target, base, entry.name);
            text(asString(entry.name));
            flush();
            endElement(target, HTML_A);
            if (format[i] == 'a' && S_ISLNK(entry.mode) && !entry.linkTarget.empty()) {
                pending += " -> ";
                text(entry.linkTarget);
            }
            break;
        case 'K':
            if (S_ISDIR(entry.mode)) {
                pending += asString("");
                pending += ' ';
                break;
            }
            [[fallthrough]];
        case 'k': pending += asNumber((entry.size + 1023) / 1024) + "K"; break;
        case 's': pending += asNumber(entry.size); break;
        case 'd': pending += asString(dateText(entry.modified, now)); break;
        case 'l': pending += asNumber(static_cast<int64_t>(entry.links)); break;
        case 'o': text(asString(ownerName(entry.owner))); break;
        case 'g': text(asString(groupName(entry.group))); break;
        case 'p': pending += asString(modeText(entry.mode)); break;
        case 't': text(asString(typeText(entry, true))); break;
        case 'T': text(asString(typeText(entry, false))); break;
        case '%': pending += '%'; break;
        default: writeFormatted(stderr, "Unknown format character `%c' in list format\n", {format[i]}); break;
        }
    }
    flush();
}

// Reading and writing a directory.

namespace {

struct EntryLess {
    bool operator()(const HTDirEntry &a, const HTDirEntry &b) const { return HTFile_compareEntries(a, b); }
};

using EntryTree = HTBTree<HTDirEntry, EntryLess>;

int pollEvery() { return setting::partial_thres >= 1 ? setting::partial_thres : std::max(ZBDisplayLines(), 1); }

/// Reads the entries into the tree; false when the user interrupted.
bool readEntries(DIR *dir, const std::string &localName, bool allowParent, EntryTree &tree)
{
    int count = 0;
    while (const dirent *found = readdir(dir)) {
        std::string_view name = found->d_name;
        if (found->d_ino == 0 || name == ".")
            continue;
        if (name == "..") {
            if (!allowParent)
                continue;
        } else if (name.starts_with('.') && ZBDotFilesHidden()) {
            continue;
        }
        HTDirEntry entry;
        entry.name = std::string(name);
        std::string full = localName + (localName.ends_with('/') ? "" : "/") + entry.name;
        struct stat status {};
        if (lstat(full.c_str(), &status) == 0) {
            entry.mode = status.st_mode;
            entry.links = status.st_nlink;
            entry.owner = status.st_uid;
            entry.group = status.st_gid;
            entry.size = status.st_size;
            entry.modified = status.st_mtime;
        }
        mode_t classMode = entry.mode;
        if (S_ISLNK(entry.mode)) {
            struct stat target {};
            classMode = stat(full.c_str(), &target) == 0 ? target.st_mode : 0;
            char buffer[4096];
            ssize_t length = readlink(full.c_str(), buffer, sizeof buffer);
            if (length > 0)
                entry.linkTarget.assign(buffer, static_cast<size_t>(length));
        }
        if (S_ISDIR(classMode)) {
            if (entry.name == "..")
                entry.kind = 'A';
            else if (setting::dir_list_style == setting::MIXED_STYLE) {
                entry.kind = ' ';
                entry.name += '/';
            } else {
                entry.kind = 'D';
            }
        } else {
            entry.kind = setting::dir_list_style == setting::DIRECTORIES_FIRST ? 'F'
                         : setting::dir_list_style == setting::FILES_FIRST     ? 'C'
                                                                               : ' ';
        }
        tree.insert(std::move(entry));
        if (count++ % pollEvery() == 0 && ZBPollInterrupt()) {
            ZB_TRACE("Reading the directory interrupted by user\n");
            return false;
        }
    }
    return true;
}

/// What the writing of a listing has left open or started.
struct ListingState {
    char group = 0;
    bool preOpen = false;
    bool grouped = false;
};

/// Ends the entries of the group before and starts a group of directories ('D') or files ('F') under its heading,
/// which the mixed style leaves empty.
void startGroup(HTStructured &target, char group, ListingState &state)
{
    state.group = group;
    state.grouped = true;
    if (state.preOpen)
        endLine(target, HTML_PRE);
    state.preOpen = false;
    startElement(target, HTML_H2);
    if (setting::dir_list_style != setting::MIXED_STYLE) {
        startElement(target, HTML_EM);
        target.put_string(group == 'D' ? _("Subdirectories:") : _("Files:"));
        endElement(target, HTML_EM);
    }
    endLine(target, HTML_H2);
}

/// Writes the entries in tree order, each in its group; false when the user interrupted.
bool writeEntries(HTStructured &target, const EntryTree &tree, std::string_view tail, ListingState &state)
{
    time_t now = std::time(nullptr);
    int written = 0;
    for (const HTDirEntry &entry : tree) {
        char group = entry.kind == 'D' ? 'D' : 'F';
        if (entry.name != ".." && group != state.group)
            startGroup(target, group, state);
        if (!state.preOpen) {
            startElement(target, HTML_PRE);
            target.put_character('\n');
            state.preOpen = true;
        }
        HTFile_writeEntry(target, entry.mode == 0 ? "    %a" : setting::list_format, tail, entry, now);
        target.put_character('\n');
        if (written++ % pollEvery() == 0) {
            HTFormat_maybeDisplay();
            if (ZBPollInterrupt()) {
                ZBShowProgress(_("Data transfer interrupted."));
                return false;
            }
        }
    }
    return true;
}
} // namespace

HTLoadStatus HTFile_listDirectory(std::string_view address, const std::string &localName, HTParentAnchor *info,
                                  HTFormat format_out, HTStreamPtr sink)
{
    ZB_TRACE("%s is a directory\n", localName);
    if (setting::dir_access == 0)
        return HTLoadStatusOf(HTReportLoadError(sink.get(), 403, _("Directory browsing is not allowed.")));
    if (setting::dir_access == 1 && access((localName + "/.www_browsable").c_str(), F_OK) != 0)
        return HTLoadStatusOf(
            HTReportLoadError(sink.get(), 403, _("Selective access is not enabled for this directory")));
    ZB_TRACE("Opening directory %s\n", localName);
    DIR *dir = opendir(localName.c_str());
    if (!dir)
        return HTLoadStatusOf(HTReportLoadError(sink.get(), 403, _("This directory is not readable.")));
    ZB_TRACE("print_local_dir() started\n");

    std::string path = HTParse(address, "", PARSE_PATH | PARSE_PUNCTUATION);
    std::string tail(ZBLastPathPart(path));
    if (!setting::assume_local_charset.empty()) {
        int handle = UCGetZBhndl_byMIME(setting::assume_local_charset);
        if (handle >= 0)
            HTAnchor_setUCInfoStage(info, handle, UC_STAGE_PARSER, 1);
    }
    HTStructuredPtr target = HTML_new(info, format_out, std::move(sink));
    if (!target) {
        closedir(dir);
        return HTLoadStatusOf(HTReportLoadError(nullptr, 500, _("Unable to access document.")));
    }
    bool allowParent = HTFile_writeDirHeading(*target, info, format_out, false);
    if (!startsWithNoCase(address, "zorbelcgi:")) {
        HTAnchor_setFormat(info, WWW_DIRED());
        HTLoad_outcome.DiredMode = true;
    }

    ZBShowProgress(_("Reading directory..."));
    EntryTree tree;
    bool complete = readEntries(dir, localName, allowParent, tree);
    closedir(dir);
    HTLoadStatus status = complete ? load::Loaded : load::Partial;
    if (!complete && tree.empty()) {
        target->abort(0);
        HTFormat_endPartial();
        return load::Partial;
    }
    ZBShowProgress("OK");

    ListingState state;
    if (!writeEntries(*target, tree, tail, state))
        status = load::Partial;
    if (status == load::Loaded && !state.grouped) {
        startElement(*target, HTML_P);
        target->put_string(_("Empty Directory"));
        endLine(*target, HTML_P);
    }
    if (state.preOpen)
        endLine(*target, HTML_PRE);
    endLine(*target, HTML_BODY);
    if (status == load::Loaded)
        target->free();
    else
        target->abort(0);
    HTFormat_endPartial();
    return status;
}
