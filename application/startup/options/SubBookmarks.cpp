// The full-screen editor of the 26 sub-bookmark files: a description and a file for each letter, A being the
// bookmark file itself. Screens of 32 lines or fewer show the letters on two pages.
#include "application/startup/options/Options.h"

#include "application/Settings.h"
#include "application/startup/RcFile.h"
#include "application/system/Paths.h"
#include "application/terminal/CommandTable.h"
#include "application/terminal/Curses.h"
#include "application/terminal/KeyInput.h"
#include "application/terminal/KeyMap.h"
#include "application/terminal/Messages.h"
#include "application/terminal/OptionChoosers.h"
#include "application/terminal/Prompt.h"
#include "application/terminal/Settings.h"
#include "application/terminal/StatusLine.h"
#include "base/HTString.h"
#include "base/Printf.h"
#include "base/Translate.h"
#include "library/Settings.h"

namespace {

using namespace setting;

// All 26 letters from row 3 end at row 28. With 33 lines, the smallest height for one page, the
// hint stands at row 30, clear of them. The height is read on each call.
bool onePage() { return ZBlines() > 32; }

/// The page of a letter: A..M the first, N..Z the second.
int pageOf(int slot) { return slot < 13 ? 1 : 2; }

// Rows start at 3. Letter O is slot 14: on one page it stands at row 17, on two pages at 3 + 14 %
// 13 = 4 of the second page.
int rowOf(int slot) { return 3 + (onePage() ? slot : slot % 13); }

void boldText(std::string_view text)
{
    ZBStartBold();
    ZBaddstr(text);
    ZBStopBold();
}

void drawEntry(int slot)
{
    int row = rowOf(slot);
    ZBMove(row, 0);
    ZBClearToEOL();
    ZBMove(row, 5);
    ZBaddch(static_cast<char>('A' + slot));
    ZBaddstr(" : ");
    // Slot 0 is the bookmark file itself and has no description of its own, so that column stays
    // empty. The description begins at column 9 and the file at 37, the columns editSlot uses for
    // its prompts.
    ZBaddstr(slot == 0 ? std::string_view() : sub_bookmark_descriptions[slot].view());
    ZBMove(row, 35);
    ZBaddstr("| ");
    ZBaddstr(sub_bookmark_files[slot].view());
}

void draw(int page)
{
    ZBEraseScreen();
    ZBMove(0, 5);
    ZBStartHeadingBold();
    if (onePage())
        ZBaddstr(_("         Editing Bookmark DESCRIPTION and FILEPATH"));
    else
        ZBaddstr(HTSprintf(_("Editing Bookmark DESCRIPTION and FILEPATH (%d of 2)"), page));
    ZBStopHeadingBold();
    // Page 2 covers slots 13 up to but not including 26, that is N to Z. On a tall screen the page
    // number has no effect.
    int first = onePage() ? 0 : (page - 1) * 13;
    int last = onePage() ? 26 : first + 13;
    for (int slot = first; slot < last; ++slot)
        drawEntry(slot);
    if (!onePage()) {
        ZBMove(ZBlines() - 4, 5);
        ZBaddstr("'");
        boldText("[");
        ZBaddstr("' ");
        ZBaddstr(_("previous"));
        ZBaddstr(", '");
        boldText("]");
        ZBaddstr("' ");
        ZBaddstr(_("next screen"));
    }
    ZBMove(ZBlines() - 3, 5);
    if (!restriction::option_save) {
        ZBaddstr("'");
        boldText(">");
        ZBaddstr("'");
        ZBaddstr(_(" to save,"));
    }
    ZBaddstr(_(" or "));
    ZBaddstr("'");
    boldText("^G");
    ZBaddstr("'");
    ZBaddstr(_(" to return to Zorbel."));
}

// Edits the caller's copy in place and returns the prompt's result, -1 when cancelled. Clearing to
// the end of the line from the description column also wipes the file name, so the caller has to
// draw the entry again.
int edit(std::string &text, int row, int column)
{
    ZBMove(row, column);
    ZBClearToEOL();
    ZBMove(row, column);
    ZBStartBold();
    int ended = ZBgetBString(text, false, 0, 0);
    ZBStopBold();
    return ended;
}

void editSlot(int slot)
{
    int row = rowOf(slot);
    ZBShowStatus(_("Hit RETURN to accept entered data."), ZBStatusKind::Always);
    if (slot != 0) {
        std::string description(sub_bookmark_descriptions[slot].view());
        // Cancelling keeps the old description and goes on to the file name; accepting empty input
        // removes the description.
        if (edit(description, row, 9) != -1 && !ZBOptionsInterrupt) {
            if (description.empty())
                sub_bookmark_descriptions[slot].reset();
            else
                HTSACopy(sub_bookmark_descriptions[slot], description);
        }
        drawEntry(slot);
    }
    std::string file(sub_bookmark_files[slot].view());
    if (edit(file, row, 37) == -1 || ZBOptionsInterrupt)
        return;
    if (file.empty()) {
        // Letter A cannot be left without a file: empty input gives it the name in `bookmark_file`
        // again. For the other letters it clears the slot.
        if (slot == 0)
            HTSACopy(sub_bookmark_files[0], bookmark_file.view());
        else
            sub_bookmark_files[slot].reset();
    } else if (std::optional<std::string> inHome = ZBHomeFileName(file, file.size() + 256)) {
        HTSACopy(sub_bookmark_files[slot], *inHome);
        // Keeps the main setting equal to slot 0, as bookmarkItem does in the other direction.
        if (slot == 0)
            HTSACopy(bookmark_file, *inHome);
    } else {
        ZBShowAlert(_("Use a filepath off your home directory!"));
    }
}

bool printable(int key) { return key >= ' ' && key < 0x7f; }

} // namespace

void ZBEditSubBookmarks()
{
    ZBOptionsInterrupt = false;
    ZBInstallOptionsInterrupt();
    int page = 1;
    bool redraw = true;
    for (;;) {
        if (redraw)
            draw(page);
        redraw = false;
        ZBMove(ZBlines() - 2, 0);
        ZBStartReverse();
        ZBaddstr(_("Letter: "));
        ZBStopReverse();
        ZBRefresh();
        int key = ZBReadUpperKey();
        if (ZBKeyIsCommand(key, ZBK_PREV_DOC) || key == 3 || key == 7 ||
            (!printable(key) && ZBKeyIsInterrupt(ZBKey(key))) || ZBOptionsInterrupt)
            break;
        // Ends the editor whether the file was saved, failed to save or saving is restricted.
        if (key == '>') {
            if (restriction::option_save) {
                ZBShowInfo(_(" 'r' to return to Zorbel "));
            } else {
                ZBShowInfo(_("Saving Options..."));
                if (ZBSaveRcFile())
                    ZBShowInfo(_("Options saved!"));
                else
                    ZBShowAlert(_("Unable to save Options!"));
            }
            break;
        }
        ZBCommand command = ZBCommandOfKey(ZBKey(key));
        if (!printable(key) && command == ZBK_REFRESH) {
            ZBForceRepaint();
            redraw = true;
            continue;
        }
        if (!onePage() && (key == '[' || key == ']' || command == ZBK_PREV_PAGE || command == ZBK_NEXT_PAGE)) {
            // With just two pages, previous and next both lead to the other one, so the direction
            // does not matter.
            page = page == 1 ? 2 : 1;
            redraw = true;
            continue;
        }
        // Keys were read in upper case, so this range covers both cases of a letter; other keys
        // are ignored without a message.
        if (key < 'A' || key > 'Z')
            continue;
        int slot = key - 'A';
        // A letter on the other page switches to it first, because its row is counted within its
        // own page. Typing P, slot 15, on page 1 draws page 2 and edits row 5.
        if (!onePage() && pageOf(slot) != page) {
            page = pageOf(slot);
            draw(page);
        }
        editSlot(slot);
        ZBMove(ZBlines() - 1, 0);
        ZBClearToEOL();
        redraw = true;
    }
    ZBOptionsInterrupt = false;
    // Removes the handler installed at the start; the options menu installs its own again after
    // this returns.
    ZBRestoreInterruptHandler();
}
