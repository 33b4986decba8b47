#include "application/features/jump/JumpFiles.h"

#include "application/Settings.h"
#include "application/document/GridText.h"
#include "application/system/Paths.h"
#include "application/terminal/KeyCodes.h"
#include "application/terminal/KeyMap.h"
#include "application/terminal/Messages.h"
#include "application/terminal/Prompt.h"
#include "base/Ascii.h"
#include "base/File.h"
#include "base/HTString.h"
#include "base/Printf.h"
#include "base/Trace.h"
#include "base/Translate.h"

#include <algorithm>
#include <memory>
#include <sys/stat.h>

namespace {

struct ZBJumpFile {
    int key = 0;
    std::string prompt;
    std::string path;
    std::string last_shortcut;
    HTList<std::string> recall;
    bool loaded = false;
    std::vector<ZBJumpEntry> entries;
};

struct JumpState {
    /// Newest first.
    HTList<std::unique_ptr<ZBJumpFile>> files;
    /// The default jump file's path.
    std::string defaultPath;
    /// The text edited at every jump prompt.
    std::string promptBuffer;
};
JumpState state;

std::string defaultPrompt()
{
    return setting::jump_prompt.empty() ? std::string(_("Jump to (use '?' for list): "))
                                        : std::string(setting::jump_prompt.view());
}

void addJumpFile(int key, std::string_view path, std::string prompt)
{
    auto file = std::make_unique<ZBJumpFile>();
    file->key = key;
    file->path = path;
    if (!prompt.ends_with(' '))
        prompt += ' ';
    file->prompt = std::move(prompt);
    ZB_TRACE("ZBJumpInit: key %d, file %s, prompt \"%s\"\n", key, file->path, file->prompt);
    state.files.addObject(std::move(file));
}

/// Reads the file on first use; false (with the alert) when it cannot be read.
bool loadJumpFile(ZBJumpFile &file)
{
    if (file.loaded)
        return true;
    if (file.path.empty()) {
        file.loaded = true;
        return true;
    }
    struct stat st {};
    if (::stat(file.path.c_str(), &st) != 0) {
        ZBShowAlert(_("Cannot locate jump file!"));
        return false;
    }
    std::optional<std::string> text = readWholeFile(file.path);
    if (!text) {
        ZBShowAlert(_("Cannot open jump file!"));
        return false;
    }
    if (static_cast<off_t>(text->size()) < st.st_size) {
        ZBShowAlert(_("Error reading jump file!"));
        return false;
    }
    file.entries = ZBParseJumpEntries(*text);
    file.loaded = true;
    ZB_TRACE("ZBJump: %d entries read from %s\n", static_cast<int>(file.entries.size()), file.path);
    return true;
}

ZBJumpFile *jumpFileFor(int key)
{
    for (auto &file : state.files)
        if (file->key == key || file->key == 0)
            return file.get();
    return nullptr;
}

const char *recallPrompt(const ZBJumpFile &file, std::string_view entry)
{
    if (!file.last_shortcut.empty() && entry == file.last_shortcut)
        return _("Edit the current shortcut: ");
    return file.recall.count() == 1 ? _("Edit the previous shortcut: ") : _("Edit a previous shortcut: ");
}

/// Asks for a shortcut; none when cancelled.
std::optional<std::string> askShortcut(ZBJumpFile &file, int key)
{
    std::string &buffer = state.promptBuffer;
    if (!setting::jumpbuffer || file.last_shortcut.empty())
        buffer.clear();
    else
        buffer = file.last_shortcut;
    bool recall = !file.recall.empty();
    int position = -1;
    std::string_view prompt = file.prompt;
    for (;;) {
        int ended = ZBPromptLine(prompt, buffer, recall);
        if (ended < 0) {
            ZBShowInfo(_("Cancelled!!!"));
            return std::nullopt;
        }
        std::string_view text = buffer;
        if ((key == 'g' || key == 'G') && text.starts_with("o "))
            text.remove_prefix(1);
        while (!text.empty() && isAsciiSpace(static_cast<unsigned char>(text.front())))
            text.remove_prefix(1);
        if (!text.empty())
            return std::string(text);
        if (recall && (ended == key::UPARROW || ended == key::DNARROW)) {
            int count = static_cast<int>(file.recall.count());
            if (ended == key::UPARROW)
                position = position < 0 ? 0 : (position + 1) % count;
            else
                position = position < 0 ? count - 1 : (position + count - 1) % count;
            buffer = file.recall.objectAt(static_cast<size_t>(position));
            prompt = recallPrompt(file, buffer);
            continue;
        }
        buffer.clear();
        file.last_shortcut.clear();
        ZBShowInfo(_("Cancelled!!!"));
        return std::nullopt;
    }
}

} // namespace

std::vector<ZBJumpEntry> ZBParseJumpEntries(std::string_view file)
{
    std::vector<ZBJumpEntry> entries;
    size_t at = 0;
    while (at < file.size()) {
        std::string_view line = file.substr(at);
        if (line.starts_with("<!--") || line.starts_with("<dl>")) {
            size_t end = file.find('\n', at);
            if (end == std::string_view::npos)
                break;
            at = end + 1;
            continue;
        }
        size_t dt = findNoCase(line, "<dt>");
        if (dt == std::string_view::npos)
            break;
        size_t dd = findNoCase(line.substr(dt + 4), "<dd>");
        if (dd == std::string_view::npos)
            break;
        dd += dt + 4;
        size_t href = findNoCase(line.substr(dd + 4), "href=\"");
        if (href == std::string_view::npos)
            break;
        href += dd + 4 + 6;
        size_t quote = line.find('"', href);
        if (quote == std::string_view::npos)
            break;
        entries.push_back(
            {std::string(line.substr(dt + 4, dd - dt - 4)), std::string(line.substr(href, quote - href))});
        size_t end = line.find('\n', quote);
        if (end == std::string_view::npos)
            break;
        at += end + 1;
    }
    std::stable_sort(entries.begin(), entries.end(), [](const ZBJumpEntry &a, const ZBJumpEntry &b) {
        return HTStrCaseCmp(a.shortcut, b.shortcut) < 0;
    });
    return entries;
}

const ZBJumpEntry *ZBFindShortcut(const std::vector<ZBJumpEntry> &entries, std::string_view shortcut)
{
    auto found =
        std::lower_bound(entries.begin(), entries.end(), shortcut,
                         [](const ZBJumpEntry &e, std::string_view s) { return HTStrCaseCmp(e.shortcut, s) < 0; });
    if (found == entries.end() || HTStrCaseCmp(found->shortcut, shortcut) != 0)
        return nullptr;
    return &*found;
}

bool ZBJumpInit(std::string_view prefix, std::string_view description)
{
    std::string line = std::string(prefix) + std::string(description);
    std::string_view rest = line;
    auto field = [&rest]() -> std::string_view {
        size_t colon = rest.find(':');
        std::string_view part = rest.substr(0, colon);
        rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
        return part;
    };
    field(); // the key name
    std::string path = ZBTildeExpand(field(), false);
    std::string_view keyName = field();
    std::string_view prompt = rest;
    if (path.empty())
        return false;
    HTList<std::unique_ptr<ZBJumpFile>> &files = state.files;
    if (!keyName.empty()) {
        if (files.empty()) {
            addJumpFile(0, path, defaultPrompt());
            if (state.defaultPath.empty())
                state.defaultPath = path;
        }
        int key = ZBRemapKey(keyName, "JUMP", false);
        if (key == 0)
            return false;
        addJumpFile(key, path, prompt.empty() ? defaultPrompt() : std::string(prompt));
        return true;
    }
    if (!files.empty()) {
        state.defaultPath = path;
        for (auto &file : files)
            if (file->key == 0) {
                file->path = path;
                file->prompt = defaultPrompt();
                file->loaded = false;
                file->entries.clear();
                return true;
            }
        return false;
    }
    state.defaultPath = path;
    addJumpFile(0, path, defaultPrompt());
    return true;
}

bool ZBHaveJumpFile() { return !state.files.empty(); }

const std::string &ZBJumpFilePath() { return state.defaultPath; }

void ZBJumpRemember(HTList<std::string> &list, std::string_view shortcut)
{
    list.removeIf([&](const std::string &s) { return s == shortcut; });
    list.addObject(std::string(shortcut));
}

std::optional<std::string> ZBJumpToShortcut(int key)
{
    ZBJumpFile *file = jumpFileFor(key);
    if (!file) {
        ZBShowAlert(HTSprintf(_("Key '%c' is not mapped to a jump file!"), static_cast<char>(key)));
        return std::nullopt;
    }
    if (!loadJumpFile(*file) || file->entries.empty())
        return std::nullopt;
    std::optional<std::string> shortcut = askShortcut(*file, key);
    if (!shortcut)
        return std::nullopt;
    file->last_shortcut = *shortcut;
    ZBJumpRemember(file->recall, *shortcut);
    if (const ZBJumpEntry *entry = ZBFindShortcut(file->entries, *shortcut))
        return entry->address;
    // The prompt promises the list itself under '?' when the file names no such shortcut.
    if (*shortcut == "?")
        return ZBFileURLFromPath(file->path);
    status_message_arg(_("Unknown target '%s'"), *shortcut);
    ZBSleepMessage();
    return std::nullopt;
}
