// The key-driven options menu: one capital letter for each of the common settings, '>' to save them and 'r' to go
// back to browsing. Its items set the settings through the same rows as the options form where the two offer the same
// choice; what only the menu does (the bookmark path check, the colour rules, the charsets) is here.
#include "application/startup/options/OptionFields.h"
#include "application/startup/options/Options.h"

#include "application/Settings.h"
#include "application/document/Settings.h"
#include "application/startup/Charsets.h"
#include "application/startup/RcFile.h"
#include "application/startup/Version.h"
#include "application/system/Host.h"
#include "application/system/Paths.h"
#include "application/system/Settings.h"
#include "application/terminal/CommandTable.h"
#include "application/terminal/Curses.h"
#include "application/terminal/EditKeyMaps.h"
#include "application/terminal/KeyInput.h"
#include "application/terminal/KeyMap.h"
#include "application/terminal/Messages.h"
#include "application/terminal/OptionChoosers.h"
#include "application/terminal/Prompt.h"
#include "application/terminal/Settings.h"
#include "application/terminal/StatusLine.h"
#include "application/terminal/Styles.h"
#include "base/BuildConfig.h"
#include "base/HTString.h"
#include "base/Printf.h"
#include "base/Translate.h"
#include "base/ZBStrings.h"
#include "charsets/Settings.h"
#include "charsets/UCAux.h"
#include "charsets/UCRegistry.h"
#include "library/Settings.h"
#include "library/protocols/file/Settings.h"

#include <cstdlib>

namespace {

using namespace setting;

// The labels that start at column 5 are 31 characters long, parentheses included, so their values
// begin at 5 + 31 = 36. The chooser and prompt calls use the same column, so a longer label needs
// both sides moved.
constexpr int valueColumn = 36;

void forcedStatus(std::string_view text) { ZBShowStatus(text, ZBStatusKind::Always); }

// Translates each text at the time of the call. Callers that keep the result in a static therefore
// hold the translations of their first use.
std::vector<std::string> list(std::initializer_list<const char *> texts)
{
    std::vector<std::string> out;
    for (const char *text : texts)
        out.emplace_back(_(text));
    return out;
}

// The order matters: index 0 is OFF and 1 is ON, so a bool can be passed as the current choice and
// the chosen index stored as a flag.
const std::vector<std::string> &onOffList()
{
    static const std::vector<std::string> names = list({N_("OFF"), N_("ON")});
    return names;
}

/// The state of one visit.
struct Menu {
    /// 1 in advanced user mode: the rows from the charsets down move one lower.
    int a = 0;
    // These two, with `colour` and `raw` below, hold the values last seen or applied during the
    // visit. The items compare a new choice with them to skip work when nothing changed, so an
    // item that applies a change must update them too.
    UCHandle display = 0, assumed = 0;
    int colour = 0;
    bool raw = false;
    // Asks the main loop to show "Value accepted!" once, after any pending redraw, because drawing
    // the screen would wipe a message shown earlier.
    bool acceptedPending = false;
    bool redraw = true;
    bool done = false;
};

void at(int row, int column, std::string_view label)
{
    ZBMove(row, column);
    ZBDrawOptionLabel(label);
}

void value(std::string_view text) { ZBaddstr(text); }

std::string orNone(const SettingString &text) { return text.empty() ? std::string("NONE") : std::string(text.view()); }

std::string onOffValue(bool on) { return on ? "ON " : "OFF"; }

// An explicitly set name wins. Otherwise the name comes from the handle in use for documents
// without a charset, and "NONE" stands in when that handle has no MIME name.
std::string assumedName()
{
    if (!assume_charset.empty())
        return assume_charset;
    std::string_view mime = UCMIMEName(UCZBhndl_for_unspec());
    return mime.empty() ? "NONE" : std::string(mime);
}

// When saving is restricted the choice is a plain on or off, read from the mode in force.
// Otherwise the value shown is the four-way one, from 0 for NEVER to 3 for ALWAYS, with other
// values shown as OFF.
std::string colourValue()
{
    if (restriction::option_save)
        return ZBColorMode() == 2 ? "ON " : "OFF";
    switch (ZBShownColorMode()) {
    case 0: return "NEVER     ";
    case 2: return "ON ";
    case 3: return ZBColorsAvailable() ? "ALWAYS    " : "Always try";
    default: return "OFF";
    }
}

// In this and the next tables the index is the value of the setting, so the order must not change.
// The names in a table are padded to equal length, so one written over another leaves no stray
// letters behind.
const char *keypadNames[] = {"Numbers act as arrows             ", "Links are numbered                ",
                             "Links and form fields are numbered", "Form fields are numbered          "};
const char *multiNames[] = {"OFF     ", "STANDARD", "ADVANCED"};
const char *ftpNames[] = {"By Filename", "By Type    ", "By Size    ", "By Date    "};
const char *dirNames[] = {"Directories first", "Files first      ", "Mixed style      "};
const char *userNames[] = {"Novice      ", "Intermediate", "Advanced    "};

// An index outside the table, such as a setting of -1 or 4 with four names, gives an empty text
// instead of a read past the end.
const char *pick(std::span<const char *const> names, int index)
{
    return index >= 0 && static_cast<size_t>(index) < names.size() ? names[static_cast<size_t>(index)] : "";
}

// Shares row 4 with the multi-bookmarks value, whose choice decides which label appears here. It
// clears the rest of the row first because the labels differ in length, and multiBookmarkItem
// calls it again after a change.
void drawBookmarkItem()
{
    ZBMove(4, 34);
    ZBClearToEOL();
    if (multi_bookmark_support) {
        ZBDrawOptionLabel(_("review/edit (B)ookmarks files"));
    } else {
        ZBDrawOptionLabel(_("(B)ookmark file: "));
        value(orNone(bookmark_file));
    }
}

void draw(Menu &menu)
{
    if (enable_scrollback)
        ZBClearScreen();
    else
        ZBEraseScreen();
    // Stored in the menu because the items work out their rows from `menu.a` and must hit the rows
    // drawn here. In user mode 2, `a` is 1: row 10 shows the assumed charset and the display
    // charset moves from row 10 to 11. In the other modes row 10 belongs to the display charset.
    int a = menu.a = default_user_mode == 2 ? 1 : 0;
    ZBMove(0, 5);
    ZBStartHeadingBold();
    ZBaddstr(HTSprintf("         Options Menu (%s%s%s)", "Zorbel", _(" Version "), ZBVersion));
    ZBStopHeadingBold();
    at(2, 5, "(E)ditor                     : ");
    value(orNone(editor));
    at(3, 5, "(D)ISPLAY variable           : ");
    value(orNone(setting::display));
    at(4, 5, "mu(L)ti-bookmarks: ");
    value(pick(multiNames, multi_bookmark_support));
    drawBookmarkItem();
    at(5, 5, "(F)TP sort criteria          : ");
    value(pick(ftpNames, file_sorting_method));
    at(6, 5, "(P)ersonal mail address      : ");
    value(orNone(personal_mail_address));
    at(7, 5, "(S)earching type             : ");
    value(case_sensitive_searching ? "CASE SENSITIVE  " : "CASE INSENSITIVE");
    at(8, 5, "preferred document lan(G)uage: ");
    value(orNone(preferred_language));
    at(9, 5, "preferred document c(H)arset : ");
    value(orNone(preferred_charset));
    if (a) {
        at(10, 5, "(^A)ssume charset if unknown : ");
        value(assumedName());
    }
    at(10 + a, 5, "display (C)haracter set      : ");
    value(ZBDisplayCharsetName());
    at(11 + a, 5, "Raw 8-bit or CJK m(O)de      : ");
    value(onOffValue(ZBRawMode()));
    at(11 + a, 44, "show color (&)  : ");
    value(colourValue());
    at(12 + a, 5, "(V)I keys: ");
    value(onOffValue(vi_keys_always_on));
    at(12 + a, 22, "e(M)acs keys: ");
    value(onOffValue(emacs_keys_always_on));
    at(12 + a, 44, "sho(W) dot files: ");
    // `no_dot_files` overrides the user's choice: the row reads OFF while it is set, even if
    // `show_dotfiles` is on.
    value(onOffValue(!no_dot_files && show_dotfiles));
    at(13 + a, 5, "popups for selec(T) fields   : ");
    value(onOffValue(use_select_popups));
    at(13 + a, 44, "show cursor (@) : ");
    value(onOffValue(show_cursor));
    at(14 + a, 5, "(K)eypad mode                : ");
    value(pick(keypadNames, keypad_mode));
    at(15 + a, 5, "li(N)e edit style            : ");
    std::vector<std::string> maps = ZBEditMapNames();
    // The names come from the edit key maps, so the setting is checked against their current
    // number before it is used as an index.
    value(lineedit_mode >= 0 && static_cast<size_t>(lineedit_mode) < maps.size() ? maps[lineedit_mode] : "");
    at(17 + a, 5, "l(I)st directory style       : ");
    value(pick(dirNames, dir_list_style));
    at(18 + a, 5, "(U)ser mode                  : ");
    value(pick(userNames, default_user_mode));
    // Continues on the row of the user mode. Its names are all 12 characters long and this label
    // is 23, so the value falls at 36 + 12 + 23 = 71, the column that verboseImagesItem passes to
    // its chooser.
    ZBDrawOptionLabel("  verbose images (!) : ");
    ZBMove(18 + a, 71);
    value(onOffValue(verbose_images));
    at(19 + a, 5, "user (A)gent                 : ");
    value(orNone(setting::useragent));
    ZBMove(ZBlines() - 3, 2);
    ZBaddstr(_("Select "));
    ZBStartBold();
    ZBaddstr(_("capital letter"));
    ZBStopBold();
    ZBaddstr(_(" of option line,"));
    if (!restriction::option_save) {
        ZBaddstr(" '");
        ZBStartBold();
        ZBaddstr(">");
        ZBStopBold();
        ZBaddstr("'");
        ZBaddstr(_(" to save,"));
    }
    ZBaddstr(_(" or "));
    ZBaddstr("'");
    ZBStartBold();
    ZBaddstr("r");
    ZBStopBold();
    ZBaddstr("'");
    ZBaddstr(_(" to return to Zorbel."));
    menu.redraw = false;
}

/// Sets a setting through its row of the options form, so that the form, its posts and the menu share one setter.
void setThroughRow(const char *name, int value)
{
    // The setter needs somewhere to report its follow-up effects; nothing here reads them back. An
    // item whose change affects other parts of the screen has to redraw those itself.
    ZBPostEffects ignored;
    if (const OptionField *field = ZBOptionField(name))
        ZBSetOptionValue(*field, value, ignored);
}

int rowValue(const char *name)
{
    // A name without a row gives 0, which the on/off list shows as OFF; setThroughRow does nothing
    // for such a name.
    const OptionField *field = ZBOptionField(name);
    return field ? ZBOptionValue(*field) : 0;
}

/// A popup when popups are chosen, else the cycler; after a popup the menu is drawn again.
int choose(Menu &menu, int current, int row, int column, std::span<const std::string> choices, int count = 0)
{
    // Both ways return an index into `choices`. The popup covers part of the screen and so asks
    // for a full redraw, while the cycler leaves the rest in place, and callers then redraw
    // dependent values themselves. The setting is read on each call, so switching popups on or off
    // takes effect with the next item.
    if (use_select_popups) {
        int chosen = ZBEditOptionValue(current, row, column, choices, count, false, false);
        menu.redraw = true;
        // The menu is drawn again over the popup's message: it is shown once more after that.
        if (!ZBOptionsInterrupt)
            menu.acceptedPending = true;
        return chosen;
    }
    return ZBCycleOptionValue(current, row, column, choices);
}

void redrawValue(int row, int column, std::string_view text)
{
    // Clears to the end of the line so that a shorter value leaves nothing of a longer one. This
    // also erases whatever stands to the right, so it suits just the last value on a row.
    ZBMove(row, column);
    ZBClearToEOL();
    ZBaddstr(text);
}

// Cancelled means the prompt itself returned -1; Interrupted means it ended otherwise but the
// interrupt flag was set. In both cases editText puts the old text back, so `text` holds new input
// with Accepted alone.
enum class Edited { Cancelled, Interrupted, Accepted };

/// Edits a copy of `text` on the row; what the user typed is in `text` when accepted.
Edited editText(std::string &text, int row, int column, std::string_view status)
{
    // The prompt edits `text` in place, so the old value is kept to restore both the string and
    // the row.
    std::string old = text;
    // An unset value is displayed as "NONE"; four blanks remove that word so that it does not look
    // like part of the input.
    if (text.empty()) {
        ZBMove(row, column);
        ZBaddstr("    ");
    }
    forcedStatus(status);
    ZBMove(row, column);
    ZBStartBold();
    int ended = ZBgetBString(text, false, 0, 0);
    ZBStopBold();
    // This test comes before the interrupt flag, so a prompt that returned -1 counts as cancelled
    // even when the flag is set as well.
    if (ended == -1) {
        text = old;
        redrawValue(row, column, old.empty() ? "NONE" : old);
        ZBShowInfo(_("Cancelled!!!"));
        ZBShowInfo("");
        return Edited::Cancelled;
    }
    if (ZBOptionsInterrupt) {
        text = old;
        redrawValue(row, column, old.empty() ? "NONE" : old);
        return Edited::Interrupted;
    }
    return Edited::Accepted;
}

/// Edits a text setting: a non-empty result replaces it, an empty one clears it.
void editSetting(Menu &menu, SettingString &setting_text, int row)
{
    // Works on a copy, so the setting keeps its value until the edit is accepted.
    std::string text(setting_text.view());
    Edited edited = editText(text, row, valueColumn, _("Hit RETURN to accept entered data."));
    if (edited == Edited::Cancelled)
        return;
    if (edited == Edited::Accepted) {
        if (text.empty())
            setting_text.reset();
        else
            HTSACopy(setting_text, text);
        redrawValue(row, valueColumn, orNone(setting_text));
    }
    menu.acceptedPending = true;
}

// The items.

void editorItem(Menu &menu)
{
    if (restriction::editor)
        ZBShowStatus(_("The 'e'dit command is currently disabled."), ZBStatusKind::Ordinary);
    else if (editor_fixed)
        ZBShowStatus(_("You are not allowed to change which editor to use!"), ZBStatusKind::Ordinary);
    else
        editSetting(menu, editor, 2);
}

void displayItem(Menu &menu)
{
    std::string text(setting::display.view());
    Edited edited = editText(text, 3, valueColumn, _("Hit RETURN to accept entered data."));
    if (edited == Edited::Cancelled)
        return;
    // Text equal to the current setting counts as no change, and the environment is then left
    // alone.
    if (edited == Edited::Interrupted || text == setting::display.view()) {
        redrawValue(3, valueColumn, orNone(setting::display));
        menu.acceptedPending = true;
        return;
    }
    setenv("DISPLAY", text.c_str(), 1);
    // Reads the variable back after setenv, so the setting follows what the environment really
    // holds. Typing ":0" stores ":0"; empty input leaves an empty variable, which resets the
    // setting. The local name hides the setting, hence the `setting::` prefix below.
    const char *display = std::getenv("DISPLAY");
    if (display && *display)
        HTSACopy(setting::display, display);
    else
        setting::display.reset();
    redrawValue(3, valueColumn, orNone(setting::display));
    // Compares the typed text with the setting, so it must run after the setting has been updated.
    ZBShowDisplayResult(text);
}

void multiBookmarkItem(Menu &menu)
{
    if (block_multi_bookmarks) {
        ZBShowStatus(_("Multiple bookmark support is not available."), ZBStatusKind::Ordinary);
        return;
    }
    static const std::vector<std::string> names = {"OFF     ", "STANDARD", "ADVANCED"};
    // The value begins at column 24, after the 19-character label at column 5; the popup is placed
    // one column further left.
    setThroughRow("multi_bookmark", choose(menu, multi_bookmark_support, 4, use_select_popups ? 23 : 24, names));
    // The right half of this row depends on the choice just made: a file name for OFF, the
    // review/edit label for the other two.
    drawBookmarkItem();
}

void bookmarkItem(Menu &menu)
{
    if (restriction::bookmark) {
        ZBShowStatus(_("You are not allowed to change the bookmark file!"), ZBStatusKind::Ordinary);
        return;
    }
    if (multi_bookmark_support) {
        ZBEditSubBookmarks();
        // The sub-bookmark editor restores the earlier interrupt handler as it ends, so the menu's
        // own must be installed again before the loop goes on. The editor also drew over the whole
        // screen, hence the redraw.
        ZBInstallOptionsInterrupt();
        menu.redraw = true;
        return;
    }
    if (bookmark_file.empty()) {
        ZBMove(4, 51);
        ZBClearToEOL();
    }
    std::string text(bookmark_file.view());
    Edited edited = editText(text, 4, 51, _("Hit RETURN to accept entered data."));
    // Unlike the plain text settings, empty input does not clear the bookmark file: the old name
    // stays and is shown again.
    if (edited != Edited::Accepted || text.empty()) {
        redrawValue(4, 51, orNone(bookmark_file));
        if (edited != Edited::Cancelled)
            menu.acceptedPending = true;
        return;
    }
    // An empty result means the path was refused. The setting is then unchanged, and the row goes
    // back from the typed text to the old name.
    if (std::optional<std::string> inHome = ZBHomeFileName(text, text.size() + 256)) {
        HTSACopy(bookmark_file, *inHome);
        // Slot 0 of the sub-bookmarks is the bookmark file itself, so both are set together. The
        // editor of the sub-bookmarks does the same when letter A is changed.
        HTSACopy(sub_bookmark_files[0], *inHome);
        redrawValue(4, 51, orNone(bookmark_file));
        menu.acceptedPending = true;
    } else {
        redrawValue(4, 51, orNone(bookmark_file));
        ZBShowStatus(_("Use a filepath off your home directory!"), ZBStatusKind::Ordinary);
    }
}

void ftpSortItem(Menu &menu)
{
    static const std::vector<std::string> names(std::begin(ftpNames), std::end(ftpNames));
    setThroughRow("file_sorting_method", choose(menu, file_sorting_method, 5, -1, names, 4));
}

void mailItem(Menu &menu) { editSetting(menu, personal_mail_address, 6); }

void searchItem(Menu &)
{
    // Index 0 is insensitive and 1 is sensitive, matching the flag passed as the current choice.
    // This item cycles on its row even when popups are chosen.
    static const std::vector<std::string> names = list({N_("CASE INSENSITIVE"), N_("CASE SENSITIVE")});
    setThroughRow("case_sensitive_searching", ZBCycleOptionValue(case_sensitive_searching, 7, -1, names));
}

void languageItem(Menu &menu) { editSetting(menu, preferred_language, 8); }
void charsetItem(Menu &menu) { editSetting(menu, preferred_charset, 9); }

// Takes the raw mode and the display charset as they stand, so callers must set the raw mode
// before calling it.
void applyRawMode()
{
    ZBSetDefaultRawModeFlag(character_set, ZBRawMode());
    HTMLSetCharacterHandling(character_set);
}

void assumedItem(Menu &menu)
{
    // Outside advanced mode row 10 shows the display charset, so there is no row for this item to
    // edit.
    if (!menu.a) {
        ZBShowStatus(_("That key requires Advanced User mode."), ZBStatusKind::Ordinary);
        return;
    }
    std::vector<std::string> names;
    names.reserve(static_cast<size_t>(UCCharsetCount()));
    // Every handle gets an entry, so an index in the list is also a charset handle and the choice
    // can be used directly.
    for (UCHandle handle = 0; handle < UCCharsetCount(); ++handle)
        names.emplace_back(UCMIMEName(handle));
    int current = UCZBhndl_for_unspec();
    // When the handle in use equals the display charset and a name was set explicitly, the list
    // starts at the named charset instead. A name that is not found gives a negative handle,
    // replaced below by the display charset in raw mode and by 0 otherwise.
    if (current == character_set && !assume_charset.empty())
        current = UCGetZBhndl_byMIME(assume_charset);
    if (current < 0)
        current = ZBRawMode() ? character_set : 0;
    int start = current;
    int chosen = choose(menu, current, 10, -1, names);
    UCSetZBhndl_for_unspec(chosen);
    if (chosen != menu.assumed)
        assume_charset = UCMIMEName(chosen);
    // Both comparisons are needed, because the starting entry may differ from `menu.assumed` after
    // the lookup by name. Work is skipped just when the choice equals both.
    if (chosen == menu.assumed && chosen == start)
        return;
    // Outside Japanese, raw mode follows from the choice: it is on exactly when the assumed
    // charset equals the display charset. With display charset 5, choosing 5 turns it on and
    // choosing 0 turns it off. The handle read here was set above, so that call must come first.
    if (ZBCJKKind() != JAPANESE)
        ZBSetRawMode(UCZBhndl_for_unspec() == character_set);
    applyRawMode();
    menu.assumed = chosen;
    menu.raw = ZBRawMode();
    // The raw mode row may have changed along with this one. With popups the full redraw covers
    // it; with the cycler it has to be rewritten here.
    if (!use_select_popups)
        redrawValue(11 + menu.a, valueColumn, onOffValue(ZBRawMode()));
}

void displayCharsetItem(Menu &menu)
{
    std::vector<std::string> names;
    for (UCHandle handle = 0; handle < UCCharsetCount(); ++handle)
        if (const char *name = UCDisplayName(handle))
            names.emplace_back(name);
    int chosen = choose(menu, character_set, 10 + menu.a, -1, names);
    if (chosen == menu.display)
        return;
    ZBSetDefaultRawMode(true);
    character_set = chosen;
    ZBSelectDisplayCharset(chosen);
    menu.display = chosen;
    // Read back after the new charset is selected, so that rawModeItem later compares with the
    // mode now in force.
    menu.raw = ZBRawMode();
    if (!use_select_popups)
        redrawValue(11 + menu.a, valueColumn, onOffValue(ZBRawMode()));
}

void rawModeItem(Menu &menu)
{
    // The flag serves as index 0 or 1 and the result is turned back into a bool. Choosing the mode
    // already recorded in the menu leaves the character handling untouched.
    bool raw = ZBCycleOptionValue(ZBRawMode(), 11 + menu.a, -1, onOffList()) == 1;
    if (raw == menu.raw)
        return;
    ZBSetRawMode(raw);
    applyRawMode();
    menu.raw = raw;
}

void noColourMessage()
{
    const char *term = std::getenv("TERM");
    if (term)
        ZBShowUserMsgFmt(_("Your '%s' terminal does not support color."), term);
    else
        ZBShowUserMsg(_("Terminal does not support color"));
}

void colourItem(Menu &menu)
{
    int row = 11 + menu.a;
    if (restriction::option_save) {
        if (!ZBColorsAvailable()) {
            noColourMessage();
            return;
        }
        // Modes 1 and 2 map to list entries 0 and 1: ON is mode 2, entry 1, and comes back as 2.
        // This relies on options() having removed modes 0 and 3 beforehand.
        int chosen = ZBCycleOptionValue(ZBColorMode() - 1, row, 62, onOffList());
        ZBSetColorMode(chosen == 1 ? 2 : 1);
    } else {
        std::vector<std::string> names = {"NEVER     ", "OFF       ", "ON        ",
                                          ZBColorsAvailable() ? "ALWAYS    " : "Always try"};
        int chosen = ZBShownColorMode();
        // ON is refused on a terminal without colour, and the question is asked again, starting
        // from ON. The other three choices end the loop on any terminal, including "Always try".
        for (;;) {
            chosen = choose(menu, chosen, row, 62, names);
            if (chosen != 2 || ZBColorsAvailable())
                break;
            noColourMessage();
        }
        // The shown mode is recorded in either case, but the mode in force changes just when the
        // terminal has colours.
        ZBSetShownColorMode(chosen);
        if (ZBColorsAvailable())
            ZBSetColorMode(chosen);
    }
    // A change of the mode in force affects the whole screen, so it is repainted and the menu
    // drawn again. The new mode is remembered so that the next visit to this item does not repeat
    // that.
    if (ZBColorMode() != menu.colour) {
        menu.colour = ZBColorMode();
        ZBForceRepaint();
        menu.redraw = true;
    }
}

/// The cycled flags of row 12 + a and 13 + a.
void flagItem(Menu &menu, int row, int column, const char *name)
{
    // Reads and writes through the same row name, so the cycled value and the stored one cannot
    // refer to different settings. `row` is the row outside advanced mode: 12 becomes 13 when
    // `menu.a` is 1.
    setThroughRow(name, ZBCycleOptionValue(rowValue(name), row + menu.a, column, onOffList()));
}

void viItem(Menu &menu) { flagItem(menu, 12, 15, "vi_keys"); }
void emacsItem(Menu &menu) { flagItem(menu, 12, valueColumn, "emacs_keys"); }

void dotFilesItem(Menu &menu)
{
    if (no_dot_files)
        ZBShowStatus(_("Access to dot files is disabled!"), ZBStatusKind::Ordinary);
    else
        flagItem(menu, 12, 62, "show_dotfiles");
}

void popupsItem(Menu &menu) { flagItem(menu, 13, valueColumn, "select_popups"); }
void cursorItem(Menu &menu) { flagItem(menu, 13, 62, "show_cursor"); }

void keypadItem(Menu &menu)
{
    // All four modes are offered.
    static const std::vector<std::string> names(std::begin(keypadNames), std::end(keypadNames));
    setThroughRow("keypad_mode", choose(menu, keypad_mode, 14 + menu.a, -1, names, 4));
}

void lineEditItem(Menu &menu)
{
    // Fetched on each use rather than kept in a static. The index chosen is stored directly as the
    // edit mode, the same index that draw() uses for the name.
    std::vector<std::string> names = ZBEditMapNames();
    lineedit_mode = choose(menu, lineedit_mode, 15 + menu.a, -1, names);
}

void dirStyleItem(Menu &menu)
{
    static const std::vector<std::string> names(std::begin(dirNames), std::end(dirNames));
    setThroughRow("dir_list_style", choose(menu, dir_list_style, 17 + menu.a, -1, names, 3));
}

void userModeItem(Menu &menu)
{
    static const std::vector<std::string> names(std::begin(userNames), std::end(userNames));
    setThroughRow("user_mode", choose(menu, default_user_mode, 18 + menu.a, -1, names, 3));
    // Entering or leaving advanced mode shifts the rows, so the screen must be drawn again even
    // when the cycler was used. Going from Novice to Advanced turns 0 into 1 and redraws; Novice
    // to Intermediate keeps 0 and does not.
    if ((default_user_mode == 2 ? 1 : 0) != menu.a)
        menu.redraw = true;
    menu.a = default_user_mode == 2 ? 1 : 0;
}

void verboseImagesItem(Menu &menu)
{
    setThroughRow("verbose_images", choose(menu, verbose_images, 18 + menu.a, 71, onOffList(), 2));
}

void userAgentItem(Menu &menu)
{
    if (restriction::useragent) {
        ZBShowStatus(_("Changing of the User-Agent string is disabled!"), ZBStatusKind::Ordinary);
        return;
    }
    int row = 19 + menu.a;
    std::string text(setting::useragent.view());
    Edited edited =
        editText(text, row, valueColumn, _("Hit RETURN to accept entered data.  Delete data to invoke the default."));
    if (edited == Edited::Cancelled)
        return;
    // Empty input brings back the default agent instead of clearing the setting, as the prompt
    // announces.
    if (edited == Edited::Accepted)
        HTSACopy(setting::useragent, text.empty() ? ZBDefaultUserAgent() : text);
    redrawValue(row, valueColumn, orNone(setting::useragent));
    // Checks the setting, not the typed text, so it has to follow the copy above.
    if (ZBUserAgentNamesProgram())
        forcedStatus(_("Value accepted!"));
    else
        forcedStatus(_("Use \"Z_o_r_b_e_l\" or \"Zorbel\" in User-Agent, or it looks like intentional deception!"));
}

void saveItem(Menu &menu)
{
    if (restriction::option_save) {
        ZBShowInfo(_(" 'r' to return to Zorbel "));
        return;
    }
    ZBShowInfo(_("Saving Options..."));
    // The colour choice lives in the shown mode during the visit and is copied to the setting
    // here, before the file is written.
    show_color = ZBShownColorMode();
    if (ZBSaveRcFile())
        ZBShowInfo(_("Options saved!"));
    else
        ZBShowAlert(_("Unable to save Options!"));
    menu.done = true;
}

struct MenuKey {
    int key;
    void (*act)(Menu &menu);
};

// Letters are listed in upper case because the loop reads keys through ZBReadUpperKey; 1 is
// Ctrl-A. Keys accepted by leaves() end the menu before this table is searched, so an entry for
// one of them, such as 'R', would have no effect.
constexpr MenuKey keys[] = {
    {'E', editorItem},         {'D', displayItem},  {'L', multiBookmarkItem}, {'B', bookmarkItem},  {'F', ftpSortItem},
    {'P', mailItem},           {'S', searchItem},   {'G', languageItem},      {'H', charsetItem},   {1, assumedItem},
    {'C', displayCharsetItem}, {'O', rawModeItem},  {'&', colourItem},        {'V', viItem},        {'M', emacsItem},
    {'W', dotFilesItem},       {'T', popupsItem},   {'@', cursorItem},        {'K', keypadItem},    {'N', lineEditItem},
    {'I', dirStyleItem},       {'U', userModeItem}, {'!', verboseImagesItem}, {'A', userAgentItem}, {'>', saveItem},
};

bool printable(int key) { return key >= ' ' && key < 0x7f; }

bool leaves(int key)
{
    // 3 is Ctrl-C and 7 is Ctrl-G. The interrupt test skips printable keys, so a letter mapped to
    // an interrupt still reaches its menu item. The flag is tested too, since an interrupt can
    // arrive while the key is being read.
    return key == 'R' || ZBKeyIsCommand(key, ZBK_PREV_DOC) || key == 3 || key == 7 ||
           (!printable(key) && ZBKeyIsInterrupt(ZBKey(key))) || ZBOptionsInterrupt;
}

/// The menu's own use of the status line: at the last row, while the menu is up.
struct StatusAtBottom {
    // Tied to the lifetime of an object, so the row is set back to -1 however options() returns.
    StatusAtBottom() { ZBSetStatusLineRow(ZBlines() - 1); }
    ~StatusAtBottom() { ZBSetStatusLineRow(-1); }
};

/// The program runs under X when DISPLAY was set as it started.
const bool xMode = std::getenv("DISPLAY") != nullptr;

} // namespace

// Before curses runs the terminal cannot be asked, so colour is taken to be available and no
// choice is ruled out.
bool ZBColorsAvailable() { return ZBCursesActive() ? ZBColorCapable() : true; }

void ZBShowDisplayResult(std::string_view typed)
{
    if (!setting::display.empty()) {
        // A setting that differs from the typed text means the change did not take hold. If empty
        // text was typed and the setting still holds ":0", clearing failed; if ":1" was typed and
        // it still holds ":0", setting failed.
        if (setting::display.view() != typed)
            forcedStatus(typed.empty() ? _("Failed to clear DISPLAY variable!") : _("Failed to set DISPLAY variable!"));
        else
            forcedStatus(xMode ? _("Value accepted!")
                               : _("Value accepted! -- WARNING: Zorbel is NOT configured for XWINDOWS!"));
    } else if (!typed.empty()) {
        forcedStatus(_("Failed to set DISPLAY variable!"));
    } else {
        forcedStatus(xMode ? _("Value accepted! -- WARNING: Zorbel is configured for XWINDOWS!")
                           : _("Value accepted!"));
    }
}

bool ZBUserAgentNamesProgram()
{
    std::string_view agent = setting::useragent.view();
    // An empty agent passes. The search is for these four spellings exactly, so "ZORBEL" alone
    // would not count.
    return agent.empty() || contains(agent, "Zorbel") || contains(agent, "zorbel") || contains(agent, "Z_o_r_b_e_l") ||
           contains(agent, "z_o_r_b_e_l");
}

void options()
{
    if (ZBlines() < 23) {
        ZBShowAlert(_("Screen height must be at least 23 lines for the Options menu!"));
        return;
    }
    ZBOptionsInterrupt = false;
    StatusAtBottom statusRow;
    ZBInstallOptionsInterrupt();
    // With saving restricted, colour is just off or on, so 0 becomes 1 and 3 becomes 2. colourItem
    // subtracts 1 from the mode to get a list index, and 0 would give -1.
    if (restriction::option_save) {
        if (ZBColorMode() == 0)
            ZBSetColorMode(1);
        else if (ZBColorMode() == 3)
            ZBSetColorMode(2);
    } else {
        ZBComputeShownColorMode();
    }
    // Taken after the colour mode has been settled above, so that colourItem compares with the
    // mode really in force.
    Menu menu{.display = character_set, .assumed = UCZBhndl_for_unspec(), .colour = ZBColorMode(), .raw = ZBRawMode()};
    while (!menu.done) {
        // Drawing comes before the pending message, which would otherwise be erased with the old
        // screen.
        if (menu.redraw)
            draw(menu);
        if (menu.acceptedPending) {
            forcedStatus(_("Value accepted!"));
            menu.acceptedPending = false;
        }
        ZBMove(ZBlines() - 2, 0);
        ZBStartReverse();
        ZBaddstr(_("Command: "));
        ZBStopReverse();
        ZBRefresh();
        int key = ZBReadUpperKey();
        if (leaves(key))
            break;
        // Printable keys are left out, so a letter mapped to the refresh command still selects its
        // menu item.
        if (!printable(key) && ZBCommandOfKey(ZBKey(key)) == ZBK_REFRESH) {
            ZBForceRepaint();
            menu.redraw = true;
            continue;
        }
        const MenuKey *item =
            std::find_if(std::begin(keys), std::end(keys), [&](const MenuKey &k) { return k.key == key; });
        if (item == std::end(keys)) {
            ZBShowInfo(restriction::option_save ? _(" 'r' to return to Zorbel ")
                                                : _(" '>' to save, or 'r' to return to Zorbel "));
            continue;
        }
        item->act(menu);
        // A chooser that was cancelled has said so; only an interrupt while the menu waits for a key ends it.
        ZBOptionsInterrupt = false;
    }
    ZBOptionsInterrupt = false;
    ZBRestoreInterruptHandler();
}
