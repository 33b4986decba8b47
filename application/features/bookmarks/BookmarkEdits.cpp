// Reading, adding to and removing from the bookmark files. A file is only ever created when it does not exist, and a
// removal replaces it whole through a file written beside it, or leaves it as it was; an entry is added whole or not
// at all.
#include "application/features/bookmarks/Bookmarks.h"

#include "application/Settings.h"
#include "application/document/GridText.h"
#include "application/features/history/History.h"
#include "application/html/HTML.h"
#include "application/system/Paths.h"
#include "application/system/SafeFiles.h"
#include "application/system/TempFiles.h"
#include "application/terminal/KeyInput.h"
#include "application/terminal/Messages.h"
#include "application/terminal/Prompt.h"
#include "application/terminal/StatusLine.h"
#include "base/Ascii.h"
#include "base/File.h"
#include "base/HTString.h"
#include "base/Printf.h"
#include "base/Trace.h"
#include "base/Translate.h"
#include "base/ZBStrings.h"
#include "charsets/Settings.h"
#include "charsets/UCAux.h"
#include "charsets/UCDefs.h"
#include "charsets/UCMap.h"
#include "charsets/UCRegistry.h"
#include "charsets/Utf8.h"
#include "library/address/HTAnchor.h"
#include "library/host/Host.h"
#include "library/host/Requests.h"
#include "library/host/TempFiles.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct BookmarkEditsState {
    /// The converted copy of the hotlist shown last.
    std::string hotlistCopy;
    /// The file chosen last is a hotlist.
    bool chosenIsHotlist = false;
};
BookmarkEditsState state;

bool isHotlist(std::string_view text) { return text.starts_with(ZBHotlistMagic); }

/// Whether a character of the title would show: printable ASCII, and 8-bit characters that are not blanks.
bool hasVisibleCharacter(std::string_view title)
{
    bool utf8 = UCCharsetKind(setting::character_set) == UCK_UTF8;
    bool raw = UCCharsetKind(setting::character_set) == UCK_CJK || !UCIsTranslatableCharset(setting::character_set);
    const char *p = title.data();
    const char *end = title.data() + title.size();
    while (p < end) {
        auto byte = byteOf(*p);
        if (byte > ' ' && byte < 0x7F)
            return true;
        if (byte < 0x80) {
            ++p;
            continue;
        }
        if (raw)
            return true;
        long u;
        if (utf8) {
            const char *before = p;
            u = UCUtf8DecodeChar(p);
            if (p == before || p > end)
                return true;
        } else {
            u = UCByteToUnicode(byte, setting::character_set);
            ++p;
        }
        bool blank = u == 160 || u == 173 || (u >= 8192 && u <= 8206) || (u >= 0x80 && u < 0xA0);
        if (!blank)
            return true;
    }
    return false;
}

/// Asks for the title; nothing when the user gave none.
std::optional<std::string> askTitle(std::string_view suggested)
{
    std::string title = ZBTrimAndCollapse(suggested);
    for (;;) {
        int key = ZBPromptLine(_("Title: "), title, false);
        if (key < 0 || title.empty())
            return std::nullopt;
        if (hasVisibleCharacter(title))
            return title;
    }
}

/// After an addition, the bookmark page kept among the loaded documents is read afresh when next shown.
void forgetLoadedBookmarkPage(std::string_view path)
{
    std::string address = ZBFileURLFromPath(path);
    for (int i = 0; i < ZBHistory().top + ZBHistory().extra; ++i) {
        const ZBDocument &doc = ZBHistory().entries[static_cast<size_t>(i)].doc;
        if (doc.bookmark.empty() || doc.address.view() != address)
            continue;
        HTParentAnchor *anchor = HTAnchor_findAddress({.address = doc.address.view(), .bookmark = doc.bookmark.view()});
        if (HText *text = anchor ? HTAnchor_document(anchor) : nullptr)
            HText_setNoCache(text);
        return;
    }
}

/// Writes the HTML copy of a hotlist. The copy keeps its name, so that a page showing it can be read again after
/// the hotlist changed.
bool writeHotlistCopy(std::string_view hotlist)
{
    if (!state.hotlistCopy.empty() && ZBReplaceFile(state.hotlistCopy, ZBHotlistAsHTML(hotlist), 0600))
        return true;
    if (!state.hotlistCopy.empty())
        ZBRemoveTemp(state.hotlistCopy);
    std::FILE *copy = ZBOpenTemp(state.hotlistCopy, ".html", "w");
    if (!copy) {
        state.hotlistCopy.clear();
        return false;
    }
    std::fputs(ZBHotlistAsHTML(hotlist).c_str(), copy);
    ZBCloseTempFP(copy);
    return true;
}

/// After a hotlist changed, its copy follows.
void refreshHotlistCopy(std::string_view path)
{
    if (state.hotlistCopy.empty())
        return;
    if (std::optional<std::string> text = readWholeFile(path); text && isHotlist(*text))
        writeHotlistCopy(*text);
}

void pauseWith(std::string_view message, bool alert)
{
    if (alert)
        ZBShowAlert(message);
    else
        bookmark_status_message(message);
    ZBSleepAlert();
}

} // namespace

std::optional<std::string> get_bookmark_filename(std::string &url_out)
{
    int slot = select_sub_bookmark_prompt();
    if (slot == -2)
        return std::string(ZBBookmarkCancelled);
    if (slot < 0) {
        bookmark_not_defined();
        return std::string(ZBBookmarkUndefined);
    }
    std::string name(setting::sub_bookmark_files[slot].view());
    ZBSetCurrentBookmarkFile(name);
    std::string path = ZBPathInHome(name);
    File file(path, "r");
    if (!file)
        return std::nullopt;
    std::optional<std::string> text = readToEnd(file.get());
    if (!text)
        return std::nullopt;
    state.chosenIsHotlist = isHotlist(*text);
    url_out = ZBFileURLFromPath(path);
    if (!state.chosenIsHotlist)
        return path;
    if (!writeHotlistCopy(*text)) {
        pauseWith(_("Unable to open tempfile for X Mosaic hotlist conversion."), true);
        return path;
    }
    url_out = ZBFileURLFromPath(state.hotlistCopy);
    return path;
}

void save_bookmark_link(std::string_view address, std::string_view title)
{
    if (address.empty()) {
        ZBShowAlert(_("Malformed address."));
        return;
    }
    std::string ignored;
    std::optional<std::string> chosen = get_bookmark_filename(ignored);
    if (chosen && (*chosen == ZBBookmarkCancelled || *chosen == ZBBookmarkUndefined))
        return;
    bool exists = chosen.has_value();
    const std::string &name = ZBCurrentBookmarkFile();
    if (setting::multi_bookmark_support != 0 && ZBCurrentAnchor()) {
        std::string_view bare = name.starts_with('.') ? std::string_view(name).substr(1) : std::string_view(name);
        std::optional<std::string> shown = HTAnchor_address(ZBCurrentAnchor());
        if (shown && !bare.empty() && shown->find(bare) != std::string::npos) {
            ZBShowStatus(_("Reproduce L)ink in this bookmark file or C)ancel? (l,c): "), ZBStatusKind::Always);
            if (ZBReadUpperKey() != 'L')
                return;
        }
    }
    std::optional<std::string> answer = askTitle(title);
    if (!answer) {
        pauseWith(_("Cancelled!!!"), false);
        return;
    }
    std::string path = ZBPathInHome(name);
    bool hotlist = exists && state.chosenIsHotlist;
    File file;
    if (exists) {
        file = ZBOpenAppendFile(path);
    } else {
        // Only a file that is not there is made anew: one that merely could not be read stays as it is.
        struct stat status;
        if (lstat(path.c_str(), &status) != 0 && errno == ENOENT)
            file = ZBOpenNewFile(path);
    }
    if (!file) {
        pauseWith(_("ERROR - unable to open bookmark file."), false);
        return;
    }
    std::string line = hotlist
                           ? ZBHotlistEntry(address, *answer, std::time(nullptr))
                           : ZBBookmarkLine(address, ZBBookmarkTitle(ZBformTitle(*answer), setting::ncr_in_bookmarks));
    // An entry that a full disk or a size limit cuts short is taken back, so that the file stays as it was.
    off_t before = exists && std::fseek(file.get(), 0, SEEK_END) == 0 ? ftello(file.get()) : 0;
    bool ok = (exists || writeBytes(file.get(), ZBBookmarkFileHead())) && writeBytes(file.get(), line) &&
              std::fflush(file.get()) == 0;
    if (!ok) {
        if (exists && before >= 0 && ftruncate(fileno(file.get()), before) != 0)
            ZB_TRACE("save_bookmark_link: cannot take back the cut entry: %s\n", std::strerror(errno));
        else if (!exists)
            unlink(path.c_str());
    }
    if (!file.close() || !ok) {
        pauseWith(_("ERROR - unable to open bookmark file."), false);
        return;
    }
    if (exists)
        forgetLoadedBookmarkPage(path);
    if (hotlist)
        refreshHotlistCopy(path);
    pauseWith(_("Done!"), false);
}

bool remove_bookmark_link(int number, std::string_view name, std::string_view address)
{
    ZB_TRACE("remove_bookmark_link: deleting link number: %d\n", number);
    if (number < 0 || name.empty())
        return false;
    std::string path = ZBPathInHome(name);
    std::optional<std::string> text = readWholeFile(path);
    if (!text) {
        ZBShowAlert(_("Unable to open bookmark file for deletion of link."));
        return false;
    }
    switch (ZBRemoveBookmarkFromText(*text, number, address, isHotlist(*text), ZBFileURLFromPath(path))) {
    case ZBBookmarkRemoval::Done: break;
    case ZBBookmarkRemoval::NotAlone:
        ZBShowAlert(_("Link is not by itself all on one line in bookmark file."));
        return false;
    case ZBBookmarkRemoval::NotThatLink:
    case ZBBookmarkRemoval::NoSuchLink: ZBShowAlert(_("Bookmark deletion failed.")); return false;
    }
    if (!ZBReplaceFile(path, *text, 07777)) {
        ZBShowAlert(_("Error renaming temporary file."));
        ZBShowAlert(_("Bookmark deletion failed."));
        return false;
    }
    if (isHotlist(*text))
        refreshHotlistCopy(path);
    return true;
}
