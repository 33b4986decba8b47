// Tagged entries: their marks on the screen, and removing or moving all of them at once, newest tag first. A tagged
// entry is examined with lstat and handled as a single entry would be, so a directory or a dangling link does not
// stop the run.
#include "application/features/dired/DiredInternal.h"

#include "application/system/Paths.h"
#include "application/terminal/Curses.h"
#include "application/terminal/KeyInput.h"
#include "application/terminal/Messages.h"
#include "application/terminal/Prompt.h"
#include "application/terminal/ScreenLinks.h"
#include "application/terminal/Settings.h"
#include "application/view/ScreenPage.h"
#include "base/Trace.h"
#include "base/Translate.h"
#include "library/address/HTParse.h"
#include "library/host/Requests.h"
#include "library/protocols/file/HTFile.h"

#include <set>

namespace {

struct DiredTagsState {
    /// The addresses of the tagged entries, newest first.
    HTList<std::string> tagged;
};
DiredTagsState state;

/// Keeps the current link below the number of links left after `count` of them went away.
void keepLinkInRange(const ZBScreenPage &page, ZBDocument &doc, int count)
{
    int links = page.screen_link_count;
    if (count > 0 && doc.link >= links - count)
        doc.link = std::max(links - count - 1, 0);
}

std::optional<std::string> currentLinkPath(const ZBScreenPage &page, const ZBDocument &doc)
{
    if (doc.link < 0 || doc.link >= page.screen_link_count)
        return std::nullopt;
    return ZBDiredLocalPath(page.screen_links[doc.link].address.view());
}

/// The destination of a move of the tagged items, from the user's answer.
std::string tagDestination(std::string_view answer, std::string_view directory_address)
{
    std::string text(answer);
    if (text.starts_with("~/"))
        text = CheckDir() + text.substr(1);
    if (ZBIsAbsolutePath(text))
        return text;
    std::string directory = HTnameOfFile_WWW(directory_address, false, true);
    ZBAddTrailingSlash(directory);
    return directory + text;
}

/// Every distinct parent of a tagged item exists and may send its items to the destination.
bool parentsAccept(std::string_view destination, const struct stat &target)
{
    std::set<std::string> checked;
    for (const std::string &tag : state.tagged) {
        std::string parent = HTParse(".", tag, PARSE_ALL);
        if (!checked.insert(parent).second)
            continue;
        std::string path = HTnameOfFile_WWW(parent, false, true);
        struct stat status;
        if (!ok_stat(path, status))
            return false;
        if (status.st_dev == target.st_dev && status.st_ino == target.st_ino) {
            ZBShowAlert(_("Source and destination are the same location!  Request ignored!"));
            return false;
        }
        if (!dired_check_destination(target, status))
            return false;
    }
    (void)destination;
    return true;
}

} // namespace

void ZBDiredClearTags() { state.tagged = {}; }

const HTList<std::string> &ZBDiredTagged() { return state.tagged; }

bool ZBDiredToggleTag(std::string_view address)
{
    if (state.tagged.removeObject(address))
        return false;
    state.tagged.addObject(std::string(address));
    return true;
}

void ZBDiredShowTag(const ZBScreenPage &page, bool tagged, int n)
{
    if (page.screen_link_count > 0)
        ZBDiredDrawTag(page, tagged, n);
}

void ZBDiredDrawTag(const ZBScreenPage &page, bool tagged, int n)
{
    if (n < 0 || n >= page.screen_link_count || !ZBCursesActive())
        return;
    const ScreenLink &link = page.screen_links[n];
    int row = ZBLinkScreenRow(link);
    ZBMove(row, 2);
    ZBStopReverse();
    ZBaddch(tagged ? '+' : ' ');
    if (setting::show_cursor)
        ZBMove(row, link.column);
    else
        ZBMove(ZBlines() - 1, ZBUsableCols() - 1);
    ZBRefresh();
}

void ZBDiredRedrawTags(const ZBScreenPage &page, const HTList<std::string> &tags)
{
    for (int n = 0; n < page.screen_link_count; ++n)
        if (tags.indexOf(std::string(page.screen_links[n].address.view())) >= 0)
            ZBDiredDrawTag(page, true, n);
}

int ZBDiredRemoveTagged()
{
    if (state.tagged.empty())
        return 0;
    if (!ZBConfirm(_("Remove all tagged files and directories?"))) {
        ZBDiredClearTags();
        return 0;
    }
    int removed = 0;
    for (const std::string &tag : state.tagged) {
        std::optional<std::string> path = ZBDiredLocalPath(tag);
        if (!path)
            continue;
        std::optional<bool> directory = ZBDiredRemovable(*path);
        if (!directory)
            return removed;
        if (dired_remove_path(*path, *directory) < 0)
            return removed == 0 ? -1 : removed;
        ++removed;
    }
    ZBDiredClearTags();
    return removed;
}

int modify_tagged(std::string_view directory_address)
{
    if (state.tagged.empty())
        return 0;
    ZB_TRACE("modify_tagged(%s)\n", directory_address);
    std::string answer;
    if (ZBPromptLine(_("Enter new location for tagged items: "), answer, false) < 0 || answer.empty())
        return 0;
    std::string destination = tagDestination(answer, directory_address);
    struct stat target;
    if (!ok_stat(destination, target) || !parentsAccept(destination, target))
        return 0;
    int moved = 0;
    for (const std::string &tag : state.tagged) {
        std::optional<std::string> path = ZBDiredLocalPath(tag);
        if (!path)
            continue;
        if (move_file(*path, destination) < 0) {
            ZBDiredClearTags();
            return moved == 0 ? -1 : moved;
        }
        ++moved;
    }
    ZBDiredClearTags();
    return moved;
}

int ZBDiredCreate(const ZBDocument &doc)
{
    ZBShowStatus(_("Create file or directory (f or d): "), ZBStatusKind::Always);
    int key = ZBReadUpperKey();
    std::string directory = HTnameOfFile_WWW(doc.address.view(), false, true);
    if (key == 'F')
        return dired_touch_file(directory);
    if (key == 'D')
        return dired_make_dir(directory);
    return 0;
}

int ZBDiredModify(const ZBScreenPage &page, FetchRequest &request, ZBDocument &doc, std::string &address)
{
    if (!state.tagged.empty()) {
        int moved = modify_tagged(doc.address.view());
        keepLinkInRange(page, doc, moved);
        return moved;
    }
    std::optional<std::string> path = currentLinkPath(page, doc);
    if (!path)
        return 0;
    ZBShowStatus(_("Modify name, location, or permission (n, l, or p): "), ZBStatusKind::Always);
    int key = ZBReadUpperKey();
    if (key == 'N')
        return dired_rename_item(*path);
    if (key == 'L') {
        int result = dired_move_item(*path);
        if (result > 0 && doc.link == page.screen_link_count - 1 && doc.link > 0)
            --doc.link;
        return result;
    }
    if (key == 'P')
        return permit_location(request, std::nullopt, *path, address);
    return 0;
}

int ZBDiredRemove(const ZBScreenPage &page, ZBDocument &doc)
{
    if (!state.tagged.empty()) {
        int removed = ZBDiredRemoveTagged();
        keepLinkInRange(page, doc, removed);
        return removed;
    }
    std::optional<std::string> path = currentLinkPath(page, doc);
    if (!path)
        return 0;
    int result = dired_remove_item(*path);
    if (result > 0 && doc.link == page.screen_link_count - 1 && doc.link > 0)
        --doc.link;
    return result;
}
