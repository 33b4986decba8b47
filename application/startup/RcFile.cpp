#include "application/startup/RcFile.h"
#include "application/startup/Charsets.h"
#include "application/system/Paths.h"
#include "application/system/TempFiles.h"
#include "library/host/Host.h"
#include "library/protocols/file/Settings.h"

#include "application/Settings.h"
#include "application/document/Settings.h"
#include "application/features/bookmarks/Bookmarks.h"
#include "application/features/cookies/Cookies.h"
#include "application/features/viewers/Settings.h"
#include "application/startup/ConfigKeys.h"
#include "application/startup/Seams.h"
#include "application/startup/SettingRows.h"
#include "application/terminal/EditKeyMaps.h"
#include "application/terminal/Settings.h"
#include "base/File.h"
#include "base/HTString.h"
#include "base/Trace.h"
#include "base/Translate.h"
#include "base/ZBStrings.h"
#include "charsets/Settings.h"
#include "charsets/UCAux.h"
#include "library/Settings.h"
#include "library/markup/Settings.h"
#include "library/streams/Settings.h"

#include <algorithm>
#include <bitset>

namespace key {
void http_protocol(std::string_view value);
void tagsoup(std::string_view value);
} // namespace key

namespace {

using namespace setting;

constexpr std::string_view subBookmarkKey = "multi_bookmark";

/// A value as it is written: the file holds one setting a line, so a line end in a value (typed on the command line
/// or posted in the options form) is written as a blank and cannot start a setting of its own. Every other byte,
/// control characters too, is written as it is and reads back the same.
std::string oneLine(std::string_view value)
{
    std::string line(value);
    std::replace(line.begin(), line.end(), '\n', ' ');
    return line;
}

bool beginsOnOrTrue(std::string_view value) { return startsWithNoCase(value, "on") || startsWithNoCase(value, "true"); }

// Readers and writers of the rows that need more than a variable.

bool readAssumeCharset(std::string_view value)
{
    for (const std::string &name : ZBCharsetMimeNames())
        if (equalsNoCase(name, value)) {
            ZBAssumeCharset(name);
            return true;
        }
    return false;
}

void writeAssumeCharset(std::string &out, const RcKey &key)
{
    for (const std::string &name : ZBCharsetMimeNames())
        HTSAPrintfCat(out, "#    %s\n", name);
    HTSAPrintfCat(out, "%s=%s\n\n", key.name, assume_charset);
}

bool readCharacterSet(std::string_view value) { return ZBSetDisplayCharsetByName(value); }

void writeCharacterSet(std::string &out, const RcKey &key)
{
    for (const std::string &name : ZBDisplayCharsetNames())
        HTSAPrintfCat(out, "#    %s\n", name);
    HTSAPrintfCat(out, "%s=%s\n\n", key.name, ZBDisplayCharsetName());
}

/// The file names a raw mode; the one saved is the raw mode in force, which the display charset derives.
bool readRawMode(std::string_view value)
{
    raw_mode = beginsOnOrTrue(value);
    return true;
}

void writeRawMode(std::string &out, const RcKey &key)
{
    HTSAPrintfCat(out, "%s=%s\n\n", key.name, ZBRawMode() ? "on" : "off");
}

bool readFileEditor(std::string_view value)
{
    if (!editor_fixed)
        HTSACopy(editor, value);
    return true;
}

void writeFileEditor(std::string &out, const RcKey &key)
{
    HTSAPrintfCat(out, "%s=%s\n\n", key.name, oneLine(editor.view()));
}

bool readHttpProtocol(std::string_view value)
{
    key::http_protocol(value);
    return true;
}

void writeHttpProtocol(std::string &out, const RcKey &key)
{
    HTSAPrintfCat(out, "%s=%s\n\n", key.name, ZBEnumName(choices::http_protocol, http_protocol));
}

bool readTagsoup(std::string_view value)
{
    key::tagsoup(value);
    return true;
}

void writeTagsoup(std::string &out, const RcKey &key)
{
    HTSAPrintfCat(out, "%s=%s\n\n", key.name, ZBEnumName(choices::tagsoup, tagsoup));
}

constexpr RcKey functionRow(const char *name, bool (*read)(std::string_view),
                            void (*write)(std::string &, const RcKey &), const char *note)
{
    return {
        .name = name, .type = RcType::Functions, .read = read, .write = write, .note = note, .enabledAtStart = true};
}

/// The keys that are not a setting of their own, or that need more than a variable.
struct OwnKey {
    RcKey row;
    const char *sortAs = nullptr;
};

// clang-format off
constexpr OwnKey ownKeys[] = {
    {functionRow("assume_charset", readAssumeCharset, writeAssumeCharset, N_("The charset assumed for documents that name none.")).onRequest(), "accept_all_cookies 1"},
    {functionRow("character_set", readCharacterSet, writeCharacterSet, N_("The charset your terminal shows."))},
    {functionRow("file_editor", readFileEditor, writeFileEditor, N_("The editor for text fields and files."))},
    {functionRow("http_protocol", readHttpProtocol, writeHttpProtocol, N_("The HTTP version of requests: 1.0 or 1.1.")).onRequest()},
    {{.name = "lineedit_mode", .type = RcType::Choice, .number = &lineedit_mode, .names = ZBEditMapNames, .note = N_("The keys of the line editor."), .enabledAtStart = true}},
    {{.name = "multi_bookmark", .type = RcType::SubBookmarks, .note = N_("The sub-bookmark files, each with a description after a comma."), .enabledAtStart = true}},
    {functionRow("raw_mode", readRawMode, writeRawMode, N_("on: 8-bit or CJK characters are shown as they come.")).onRequest()},
    {functionRow("tagsoup", readTagsoup, writeTagsoup, N_("on: HTML is read as tag soup; off: strictly.")).onRequest()},
};
// clang-format on

constexpr RcKey fromSetting(const SettingRow &row)
{
    RcKey key{.name = row.savedName, .note = row.savedNote, .enabledAtStart = row.savedAtStart};
    switch (row.kind) {
    case SettingKind::Flag: key.type = RcType::Boolean, key.flag = row.flag; break;
    case SettingKind::Number: key.type = RcType::Integer, key.number = row.number; break;
    case SettingKind::Choice: key.type = RcType::Enumeration, key.number = row.number, key.choices = row.choices; break;
    case SettingKind::Text: key.type = row.savedAsList ? RcType::CommaList : RcType::String, key.text = row.text; break;
    case SettingKind::Seconds:
    case SettingKind::TextObject:
    case SettingKind::TextPointer: break;
    }
    return key;
}

constexpr auto hasKey = [](const SettingRow &row) { return row.savedName != nullptr; };

constexpr auto rcKeys = settingrows::gather<RcKey, std::size(ownKeys) + settingrows::countOf(hasKey)>(
    ownKeys, hasKey, fromSetting,
    [](const SettingRow &row) { return std::string_view(row.savedSortAs ? row.savedSortAs : row.savedName); });

constexpr size_t rowCount = std::size(rcKeys);

std::bitset<rowCount> enabledAtStart()
{
    std::bitset<rowCount> rows;
    for (size_t i = 0; i < rowCount; ++i)
        rows.set(i, rcKeys[i].enabledAtStart);
    return rows;
}

/// The rows that are read and written, as the configuration's `enable_zorbelrc` leaves them.
struct RcFileState {
    std::bitset<rowCount> enabled = enabledAtStart();
};
RcFileState state;

const RcKey *findRow(std::string_view name, bool enabledOnly)
{
    for (size_t i = 0; i < rowCount; ++i)
        if (equalsNoCase(rcKeys[i].name, name) && (!enabledOnly || state.enabled[i]))
            return &rcKeys[i];
    return nullptr;
}

/// The slot of a sub-bookmark key: "multi_bookmark" and one of the letters B to Z.
std::optional<int> subBookmarkSlot(std::string_view name)
{
    if (name.size() != subBookmarkKey.size() + 1 || !startsWithNoCase(name, subBookmarkKey))
        return std::nullopt;
    char letter = ZBToUpper(name.back());
    if (letter < 'B' || letter > 'Z')
        return std::nullopt;
    return letter - 'A';
}

bool readSubBookmark(std::string_view name, std::string_view value)
{
    std::optional<int> slot = subBookmarkSlot(name);
    if (!slot)
        return false;
    Split split = splitAt(value, ',');
    HTSACopy(sub_bookmark_files[*slot], ZBTrimTrailing(split.before));
    HTSACopy(sub_bookmark_descriptions[*slot], split.found ? ZBSkipSpace(split.after) : "");
    return true;
}

void appendComment(std::string &out, std::string_view text);

void appendNote(std::string &out, const char *note)
{
    if (note)
        appendComment(out, _(note));
}

void appendRow(std::string &out, const RcKey &key)
{
    if (std::string_view(key.name) == "keypad_mode") {
        appendNote(out, N_("NUMBERS_AS_ARROWS: links are not numbered, and the number keys move as arrows."));
        appendNote(out, N_("LINKS_ARE_NUMBERED: links get numbers, which reach them."));
        appendNote(out, N_("LINKS_AND_FIELDS_ARE_NUMBERED: links and form fields get numbers."));
        appendNote(out, N_("FIELDS_ARE_NUMBERED: only form fields get numbers."));
    }
    appendNote(out, key.note);
    switch (key.type) {
    case RcType::None: break;
    case RcType::Choice: {
        std::vector<std::string> names = key.names();
        for (const std::string &name : names)
            HTSAPrintfCat(out, "#    %s\n", name);
        std::string chosen =
            *key.number >= 0 && static_cast<size_t>(*key.number) < names.size() ? names[*key.number] : "";
        HTSAPrintfCat(out, "%s=%s\n\n", key.name, chosen);
        break;
    }
    case RcType::Boolean: HTSAPrintfCat(out, "%s=%s\n\n", key.name, *key.flag ? "on" : "off"); break;
    case RcType::Functions: key.write(out, key); break;
    case RcType::Integer: HTSAPrintfCat(out, "%s=%d\n\n", key.name, *key.number); break;
    case RcType::Enumeration: HTSAPrintfCat(out, "%s=%s\n\n", key.name, ZBEnumName(*key.choices, *key.number)); break;
    case RcType::CommaList:
    case RcType::String: HTSAPrintfCat(out, "%s=%s\n\n", key.name, oneLine(key.text->view())); break;
    case RcType::SubBookmarks:
        for (int slot = 1; slot < 26; ++slot) {
            HTSAPrintfCat(out, "multi_bookmark%c=%s", static_cast<char>('A' + slot),
                          oneLine(sub_bookmark_files[slot].view()));
            if (!sub_bookmark_descriptions[slot].empty())
                HTSAPrintfCat(out, ",%s", oneLine(sub_bookmark_descriptions[slot].view()));
            out += '\n';
        }
        out += '\n';
        break;
    }
}

/// Each line of `text` as a comment line.
void appendComment(std::string &out, std::string_view text)
{
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        out += line.empty() ? std::string("#\n") : "# " + std::string(line) + "\n";
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
}

void appendHeader(std::string &out)
{
    appendComment(out, _("Zorbel User Defaults File\n\n"));
    appendComment(out, _("This file contains options saved from the Zorbel Options Screen (normally\nwith the 'o' "
                         "key).  To save options with that screen, you must select the\ncheckbox:\n"));
    HTSAPrintfCat(out, "#\t%s\n#\n", _("Save options to disk"));
    appendComment(out, _("You must then save the settings using the link on the line above the\ncheckbox:\n"));
    HTSAPrintfCat(out, "#\t%s\n#\n", _("Accept Changes"));
    appendComment(out, _("You may also use the command-line option \"-forms_options\", which displays\nthe simpler "
                         "Options Menu instead.  Save options with that using the '>' key.\n\n"));
    appendComment(out, _("There is normally no need to edit this file manually, since the defaults\nhere can be "
                         "controlled from the Options Screen, and the next time options\nare saved from the Options "
                         "Screen this file will be completely rewritten.\nYou have been warned...\n\nIf you are "
                         "looking for the general configuration file - it is normally\ncalled \"zorbel.cfg\".  It "
                         "has different content and a different format.\nIt is not this file.\n"));
    out += '\n';
}

} // namespace

std::span<const RcKey> ZBRcKeyTable() { return rcKeys; }

bool ZBRcRowEnabled(size_t index) { return index < rowCount && state.enabled[index]; }

const RcKey *ZBrcLookup(std::string_view name) { return findRow(name, true); }

bool ZBrcKeyEnabled(std::string_view name) { return ZBrcLookup(name) != nullptr; }

void ZBEnableRcKey(std::string_view value)
{
    Split split = splitAt(value, ':');
    if (!split.found)
        return;
    const RcKey *row = findRow(trimmed(split.before), false);
    if (!row)
        return;
    state.enabled.set(row - rcKeys.data(), beginsOnOrTrue(ZBSkipSpace(split.after)));
}

bool ZBsetRcValue(std::string_view name, std::string_view value)
{
    value = ZBSkipSpace(value);
    ZB_TRACE_IF(TraceGroup::Configuration, "ZBrcFile %s:%s\n", name, value);
    const RcKey *key = ZBrcLookup(name);
    if (!key && startsWithNoCase(name, subBookmarkKey))
        key = ZBrcLookup(subBookmarkKey);
    if (!key || key->type == RcType::None) {
        ZB_TRACE("ZBrcFile: ignored %s=%s\n", name, value);
        return false;
    }
    switch (key->type) {
    case RcType::None: break;
    case RcType::Choice: {
        std::vector<std::string> names = key->names();
        auto found = std::find_if(names.begin(), names.end(),
                                  [&](const std::string &choice) { return equalsNoCase(choice, value); });
        if (found != names.end())
            *key->number = static_cast<int>(found - names.begin());
        break;
    }
    case RcType::Boolean: *key->flag = beginsOnOrTrue(value); break;
    case RcType::Functions: key->read(value); break;
    case RcType::Integer:
        if (std::optional<int64_t> number = takeInteger(value))
            *key->number = static_cast<int>(*number);
        break;
    case RcType::Enumeration: ZBEnumLookup(*key->choices, value, *key->number); break;
    case RcType::CommaList:
        if (!key->text->empty())
            HTSACat(*key->text, ",");
        HTSACat(*key->text, value);
        break;
    case RcType::SubBookmarks: readSubBookmark(name, value); break;
    case RcType::String: HTSACopy(*key->text, value); break;
    }
    return true;
}

void ZBReadRcText(std::string_view text)
{
    while (!text.empty()) {
        // A value is kept as a C string: a line ends at a NUL, and its white space is trimmed from what is kept.
        std::string_view line = takeLine(text);
        line = trimmed(line.substr(0, line.find('\0')));
        if (line.empty() || ispunct(byteOf(line[0])))
            continue;
        Split split = splitAt(line, '=');
        if (!split.found) {
            ZB_TRACE("ZBrcFile: missing '=' %s\n", line);
            continue;
        }
        ZBsetRcValue(ZBTrimTrailing(split.before), split.after);
    }
}

void ZBClearRcLists()
{
    for (size_t i = 0; i < rowCount; ++i)
        if (rcKeys[i].type == RcType::CommaList)
            rcKeys[i].text->reset();
}

std::string ZBRcFilePath() { return ZBPathInHome(".zorbelrc", 256); }

void read_rc(std::FILE *stream)
{
    std::optional<std::string> text;
    if (stream) {
        ZB_TRACE("read_rc used passed-in stream\n");
        text = readToEnd(stream);
        std::fclose(stream);
    } else {
        std::string path = ZBRcFilePath();
        text = readWholeFile(path);
        if (!text)
            return;
        ZB_TRACE("read_rc opened %s\n", path);
    }
    ZBReadRcText(text ? *text : "");
    ZBConfigCookies();
    if (show_color == 3 && color_mode != 0)
        color_mode = 3;
    else if (show_color == 0 && color_mode == 2)
        color_mode = 1;
    set_default_bookmark_file(bookmark_file);
}

std::string ZBRcFileText()
{
    std::string out;
    appendHeader(out);
    for (size_t i = 0; i < rowCount; ++i)
        if (state.enabled[i])
            appendRow(out, rcKeys[i]);
    return out;
}

bool ZBWriteRcFile(std::FILE *stream)
{
    bool written = writeBytes(stream, ZBRcFileText()) && std::fflush(stream) == 0 && !std::ferror(stream);
    ZBCloseTempFP(stream);
    return written;
}

bool ZBSaveRcFile()
{
    std::string path = ZBRcFilePath();
    if (ZBReplaceFile(path, ZBRcFileText(), 0600))
        return true;
    ZB_TRACE("cannot write %s\n", path);
    ZBShowAlert(_("Cannot write to file."));
    return false;
}
