// The bookmark slots A to Z and the choice of one: a prompt for a letter in advanced mode, else a full-screen menu.
#include "application/features/bookmarks/Bookmarks.h"

#include "application/Settings.h"
#include "application/system/Host.h"
#include "application/system/Settings.h"
#include "application/terminal/CommandTable.h"
#include "application/terminal/Curses.h"
#include "application/terminal/KeyInput.h"
#include "application/terminal/KeyMap.h"
#include "application/terminal/Messages.h"
#include "application/terminal/Settings.h"
#include "application/terminal/StatusLine.h"
#include "base/HTString.h"
#include "base/Printf.h"
#include "base/Translate.h"
#include "library/host/Host.h"
#include "library/host/Requests.h"

#include <cctype>

namespace {

std::string currentFile;

bool slotHasFile(int slot) { return !setting::sub_bookmark_files[slot].empty(); }

/// Sub-bookmarks count when they are switched on and some slot besides A holds a file.
bool subBookmarksInUse()
{
    if (setting::multi_bookmark_support == 0)
        return false;
    for (int slot = 1; slot < 26; ++slot)
        if (slotHasFile(slot))
            return true;
    return false;
}

int defaultSlot() { return slotHasFile(0) ? 0 : -1; }

bool cancels(int key) { return key == 3 || key == 7 || ZBKeyIsCommand(key, ZBK_PREV_DOC); }

/// The slot of a letter key, -1 for another key.
int letterSlot(int key)
{
    if (key < 0 || key > 255 || !std::isalpha(key))
        return -1;
    return bookmark_index(key);
}

void drawMenuScreen(int screen, int screens, int perScreen)
{
    ZBClearScreen();
    ZBMove(1, 5);
    ZBStartBold();
    if (screens == 1)
        ZBaddstr(_("       Select Bookmark"));
    else
        ZBaddstr(HTSprintf(_(" Select Bookmark (screen %d of %d)"), screen + 1, screens));
    ZBStopBold();
    int row = 3;
    for (int slot = screen * perScreen; slot < 26 && slot < (screen + 1) * perScreen; ++slot, ++row) {
        ZBMove(row, 5);
        ZBaddch(bookmark_letter(slot));
        ZBaddstr(" : ");
        ZBaddstr(setting::sub_bookmark_descriptions[slot].view());
        ZBMove(row, 36);
        ZBaddch('(');
        ZBaddstr(setting::sub_bookmark_files[slot].view());
        ZBaddch(')');
    }
    if (screens > 1) {
        ZBMove(ZBlines() - 2, 5);
        ZBaddch('\'');
        ZBStartBold();
        ZBaddch('[');
        ZBStopBold();
        ZBaddstr("' ");
        ZBaddstr(_("previous"));
        ZBaddstr(", '");
        ZBStartBold();
        ZBaddch(']');
        ZBStopBold();
        ZBaddstr("' ");
        ZBaddstr(_("next screen"));
    }
    ZBRefresh();
}

} // namespace

char bookmark_letter(int index) { return index >= 0 && index < 26 ? static_cast<char>('A' + index) : '?'; }

int bookmark_index(int c)
{
    if (c >= 'a' && c <= 'z')
        return c - 'a';
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    return -1;
}

void set_default_bookmark_file(std::string_view given)
{
    // The name may be the setting itself: it is copied before the setting is replaced.
    const std::string name(given);
    HTSACopy(setting::bookmark_file, name);
    currentFile = name;
    HTSACopy(setting::sub_bookmark_files[0], name);
    HTSACopy(setting::sub_bookmark_descriptions[0], _("Default Bookmark File"));
}

const std::string &ZBCurrentBookmarkFile()
{
    if (currentFile.empty())
        currentFile = std::string(setting::bookmark_file.view());
    return currentFile;
}

void ZBSetCurrentBookmarkFile(std::string_view name) { currentFile = std::string(name); }

void bookmark_status_message(std::string_view text)
{
    if (setting::multi_bookmark_support != 0 && setting::default_user_mode == 0 && ZBCursesActive()) {
        int saved = ZBSetStatusLineRow(ZBlines() - 1);
        ZBShowStatus(text, ZBStatusKind::Always);
        ZBSetStatusLineRow(saved);
        return;
    }
    ZBShowInfo(text);
}

void bookmark_not_defined()
{
    bookmark_status_message(
        HTSprintf(_("Bookmark file is not defined. Use %s to see options."), ZBFirstKeyName(ZBK_OPTIONS)));
}

int select_sub_bookmark_menu()
{
    int perScreen = ZBlines() - 7;
    if (perScreen <= 0) {
        ZBShowAlert(_("Screen too small! (8x35 min)"));
        return -2;
    }
    int screens = 25 / perScreen + 1;
    int screen = 0;
    for (;;) {
        drawMenuScreen(screen, screens, perScreen);
        ZBShowStatus(_("Select destination or ^G to Cancel: "), ZBStatusKind::Always);
        int key = ZBReadCmdKey(ZBKEY_ANSWER).value();
        for (;;) {
            int slot = letterSlot(key);
            if (slot >= 0) {
                if (slotHasFile(slot))
                    return slot;
                bookmark_not_defined();
                ZBSleepAlert();
                ZBShowStatus(_("Select destination or ^G to Cancel: "), ZBStatusKind::Always);
                key = ZBReadCmdKey(ZBKEY_ANSWER).value();
                continue;
            }
            break;
        }
        if (key < 0 || cancels(key))
            return -2;
        if (ZBKeyIsCommand(key, ZBK_ACTIVATE) || key == '\r' || key == '\n')
            return defaultSlot();
        if (key == ']' || ZBKeyIsCommand(key, ZBK_NEXT_PAGE))
            screen = (screen + 1) % screens;
        else if (key == '[' || ZBKeyIsCommand(key, ZBK_PREV_PAGE))
            screen = (screen + screens - 1) % screens;
    }
}

int select_sub_bookmark_prompt()
{
    if (!subBookmarksInUse())
        return defaultSlot();
    if (setting::multi_bookmark_support != 2 || setting::default_user_mode != 2)
        return select_sub_bookmark_menu();
    for (;;) {
        ZBShowStatus(_("Select subbookmark, '=' for menu, or ^G to cancel: "), ZBStatusKind::Always);
        int key = ZBReadCmdKey(ZBKEY_ANSWER).value();
        if (key < 0 || cancels(key))
            return -2;
        if (ZBKeyIsCommand(key, ZBK_REFRESH)) {
            ZBForceRepaint();
            continue;
        }
        if (ZBKeyIsCommand(key, ZBK_ACTIVATE) || key == '\r' || key == '\n')
            return defaultSlot();
        if (key == '=')
            return select_sub_bookmark_menu();
        int slot = letterSlot(key);
        if (slot >= 0)
            return slotHasFile(slot) ? slot : -1;
    }
}
