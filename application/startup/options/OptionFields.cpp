// The table of the options form: the fields of the settings' rows (application/startup/SettingRows.h) and the form's
// own rows for what needs more than a variable, each at its place, under its section. The form's page is written
// from it and the posts coming back are applied through it.
#include "application/startup/options/OptionFields.h"
#include "application/startup/RcFile.h"
#include "application/startup/SettingRows.h"
#include "application/startup/Version.h"
#include "application/startup/options/Options.h"

#include "application/Settings.h"
#include "application/document/Settings.h"
#include "application/features/history/History.h"
#include "application/features/viewers/Settings.h"
#include "application/system/Paths.h"
#include "application/system/Settings.h"
#include "application/terminal/Curses.h"
#include "application/terminal/EditKeyMaps.h"
#include "application/terminal/KeyMap.h"
#include "application/terminal/Settings.h"
#include "application/terminal/Styles.h"
#include "base/HTString.h"
#include "base/Printf.h"
#include "base/Translate.h"
#include "base/ZBStrings.h"
#include "charsets/PageWriter.h"
#include "charsets/Settings.h"
#include "charsets/UCAux.h"
#include "charsets/UCRegistry.h"
#include "library/Settings.h"
#include "library/markup/HTMLDTD.h"
#include "library/markup/Settings.h"
#include "library/protocols/file/Settings.h"
#include "library/streams/Settings.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace {

using namespace setting;
using namespace formchoices;

/// The show-color choices: "ON" is offered, and "ALWAYS" named so, only where the terminal can show colour.
std::array<ZBOptionValueRow, 4> colourChoices(bool can_show)
{
    // There are four rows whatever the terminal can do, so the values 0 to 3 keep their meaning; a
    // null last string marks the row that is not offered.
    return {{{0, N_("NEVER"), "NEVER"},
             {1, N_("OFF"), "OFF"},
             {2, N_("ON"), can_show ? "ON" : nullptr},
             {3, can_show ? N_("ALWAYS") : N_("Always try"), "ALWAYS"}}};
}

// Locks and presence.

bool editorLocked() { return restriction::editor || editor_fixed; }
// The User-Agent rows use this as their hidden test, not as their lock: under the restriction they
// are missing from the page, and ZBApplyOptionPair drops posts for them.
bool userAgentLocked() { return restriction::useragent; }
bool dotFilesHidden() { return no_dot_files; }
// In a dump run, or under the multibook restriction, start-up sets this flag, which takes the
// multi-bookmark choice off the form.
bool multiBookmarksHidden() { return block_multi_bookmarks; }
bool bookmarkLocked() { return restriction::bookmark; }
// The menu link's row uses the negation of this test, so exactly one of the link and the file
// field is on the page.
bool bookmarkFileHidden() { return multi_bookmark_support != 0; }
/// The session is a file on disk that a restricted user may not choose.
bool sessionLocked() { return restriction::disk_save || restriction::option_save; }
bool displayCharsetLocked() { return locale_charset; }
bool noStyleSheets() { return ZBZssList().empty(); }
// With fewer than two maps there is nothing to choose between.
bool singleEditMap() { return ZBEditMapNames().size() < 2; }

// Custom writers.

void writeSelectHead(PageWriter &page, const char *name, bool disabled)
{
    // The element is left open: each caller writes its options and then the closing tag itself.
    page.markup("<select name=\"").attribute(name).markup("\" ").markup(disabled ? "disabled" : "").markup(">\n");
}

// No end tag is written for the option, which HTML allows.
void writeOption(PageWriter &page, std::string_view value, bool selected, std::string_view label)
{
    page.markup("<option value=\"").attribute(value).markup("\" ").markup(selected ? "selected" : "").markup(">");
    page.text(label).markup("\n");
}

// Two flags make three choices, and the tests are arranged so that exactly one is selected.
// accept_all_cookies counts only while set_cookies is on: with set_cookies off and
// accept_all_cookies still on, "ignore" is marked.
void writeCookies(PageWriter &page, const OptionField &field, const FormContext &, bool disabled)
{
    writeSelectHead(page, field.name, disabled);
    writeOption(page, "ignore", !set_cookies, _("ignore"));
    writeOption(page, "ask user", set_cookies && !accept_all_cookies, _("ask user"));
    writeOption(page, "accept all", set_cookies && accept_all_cookies, _("accept all"));
    page.markup("</select>\n");
}

// What is posted is the map's index in ZBEditMapNames, which applyEditMap checks against the same
// list.
void writeEditMaps(PageWriter &page, const OptionField &field, const FormContext &, bool disabled)
{
    writeSelectHead(page, field.name, disabled);
    std::vector<std::string> names = ZBEditMapNames();
    for (size_t i = 0; i < names.size(); ++i)
        writeOption(page, std::to_string(i), static_cast<int>(i) == lineedit_mode, _(names[i].c_str()));
    page.markup("</select>\n");
}

// Posts the charset's handle as a number. Handles without a display name are left out, and
// applyDisplayCharset refuses the same ones.
void writeDisplayCharsets(PageWriter &page, const OptionField &field, const FormContext &, bool disabled)
{
    writeSelectHead(page, field.name, disabled);
    for (UCHandle handle = 0; handle < UCCharsetCount(); ++handle)
        if (const char *name = UCDisplayName(handle))
            writeOption(page, std::to_string(handle), handle == character_set, _(name));
    page.markup("</select>\n");
}

/// The assumed charset the form shows: the one in force, or the one named when it is the display charset.
UCHandle shownAssumedCharset()
{
    if (UCZBhndl_for_unspec() == character_set && !assume_charset.empty())
        return safeUCGetZBhndl_byMIME(assume_charset);
    return UCZBhndl_for_unspec();
}

// Unlike the display charset, this one is posted by MIME name, so charsets without such a name
// cannot be offered.
void writeAssumedCharsets(PageWriter &page, const OptionField &field, const FormContext &, bool disabled)
{
    writeSelectHead(page, field.name, disabled);
    UCHandle shown = shownAssumedCharset();
    for (UCHandle handle = 0; handle < UCCharsetCount(); ++handle) {
        std::string_view name = UCMIMEName(handle);
        if (!name.empty())
            writeOption(page, name, handle == shown, name);
    }
    page.markup("</select>\n");
}

void writeShowColor(PageWriter &page, const OptionField &field, const FormContext &context, bool disabled)
{
    // When options may not be saved, the choice shrinks to off and on, and the field is enabled
    // only where colours are available. Otherwise it stays enabled on a terminal without colour,
    // so that "Always try" can be picked there.
    if (restriction::option_save) {
        // Only off (modes 0 and 1) and on (modes 2 and 3) are offered: the current one is marked.
        bool on = ZBColorMode() >= 2;
        writeSelectHead(page, field.name, !(context.forms && ZBColorsAvailable()));
        ZBWriteEnumOptions(page, on ? 1 : 0, onOff);
    } else {
        writeSelectHead(page, field.name, disabled);
        ZBWriteEnumOptions(page, ZBShownColorMode(), colourChoices(ZBColorsAvailable()));
    }
    page.markup("</select>\n");
}

// The number returned matches the rows of build_zss_enum: 0 is the OFF row and sheet i is row i +
// 1, so the first sheet gives 1. The style file may be known by path or by name, hence both
// comparisons. A file that is not in the list also gives 0.
int currentStyleRow()
{
    if (!ZBUseColorStyles())
        return 0;
    const std::vector<ZBZssEntry> &sheets = ZBZssList();
    for (size_t i = 0; i < sheets.size(); ++i)
        if (sheets[i].path == ZBStyleFile() || sheets[i].name == ZBStyleFile())
            return static_cast<int>(i) + 1;
    return 0;
}

void writeColorStyle(PageWriter &page, const OptionField &field, const FormContext &, bool disabled)
{
    writeSelectHead(page, field.name, disabled);
    ZBWriteEnumOptions(page, currentStyleRow(), build_zss_enum(ZBZssList()));
    page.markup("</select>\n");
}

// Links win over labels: with both flags on, only "as links" is selected. applyImages relies on
// this when it turns links on without touching the labels flag.
void writeImages(PageWriter &page, const OptionField &field, const FormContext &, bool disabled)
{
    bool labels = make_pseudo_alts_for_inlines, links = make_links_for_all_images;
    writeSelectHead(page, field.name, disabled);
    writeOption(page, "ignore", !labels && !links, _("ignore"));
    writeOption(page, "as labels", labels && !links, _("as labels"));
    writeOption(page, "as links", links, _("as links"));
    page.markup("</select>\n");
}

void writeTransferRates(PageWriter &page, const OptionField &field, const FormContext &, bool disabled)
{
    writeSelectHead(page, field.name, disabled);
    // Value 1 becomes "Show bytes/sec rate", and value 2 the same with the text of show_kb_name. A
    // label without %s is used as it stands.
    for (const ZBOptionValueRow &row : transferRates) {
        std::string unit = row.value % 2 == 1 ? "bytes" : show_kb_name.c_str();
        std::string label = contains(row.label, "%s") ? HTSprintf(row.label, unit) : std::string(row.label);
        writeOption(page, row.submit, row.value == show_kb_rate, _(label.c_str()));
    }
    page.markup("</select>\n");
}

// The box has no value attribute, and HTML posts a checked box of that kind as "on";
// applySendUserAgent therefore compares without regard to case.
void writeUserAgentBox(PageWriter &page, const OptionField &field, const FormContext &, bool disabled)
{
    page.markup("<input type=\"checkbox\" name=\"").attribute(field.name).markup("\" ");
    page.markup(send_useragent ? "checked" : "").markup(" ").markup(disabled ? "disabled" : "").markup(">\n");
}

// The link posts nothing. Its row has an empty name, which ZBApplyOptionPair skips when it looks
// for a posted tag.
void writeBookmarkMenuLink(PageWriter &page, const OptionField &, const FormContext &, bool)
{
    page.link("ZORBELOPTIONS://MBM_MENU", _("Goto multi-bookmark menu")).markup("\n");
}

void writeVisitedLinks(PageWriter &page, const OptionField &, const FormContext &context, bool)
{
    // The field has no lock, so whether the page has forms at all is the only thing that can
    // disable it.
    ZBWriteVisitedLinksSelect(page, !context.forms);
}

// Custom setters.

void applyCookies(std::string_view value, ZBPostEffects &)
{
    // "ignore" leaves accept_all_cookies as it was, since that flag has no weight while
    // set_cookies is off; "ask user" has to clear it. An unknown value changes nothing.
    if (value == "ignore") {
        set_cookies = false;
    } else if (value == "ask user") {
        set_cookies = true;
        accept_all_cookies = false;
    } else if (value == "accept all") {
        set_cookies = accept_all_cookies = true;
    }
}

// The environment is changed first and the setting is then taken from it. An empty value leaves
// DISPLAY set but empty, and the setting is reset rather than stored as an empty text.
void applyDisplay(std::string_view value, ZBPostEffects &)
{
    setenv("DISPLAY", std::string(value).c_str(), 1);
    const char *display = std::getenv("DISPLAY");
    if (display && *display)
        HTSACopy(setting::display, display);
    else
        setting::display.reset();
    ZBShowDisplayResult(value);
}

// A row with a setter does not get its variable written by ZBSetOptionValue, so this setter and
// the four after it must store the value themselves.
void setKeypad(int mode)
{
    keypad_mode = mode;
    if (mode == 0)
        ZBSetNumberArrows();
    else
        ZBResetNumberArrows();
}

void setEmacs(int on)
{
    emacs_keys_always_on = on;
    on ? ZBSetEmacsKeys() : ZBResetEmacsKeys();
}

// Key bindings and flag change together; start-up applies the same bindings in chooseNumbering
// when the flag is already on.
void setVi(int on)
{
    vi_keys_always_on = on;
    on ? ZBSetViKeys() : ZBResetViKeys();
}

void setUserMode(int mode)
{
    // Stored first, so that ZBSetDisplayLines runs with the new mode in place.
    default_user_mode = mode;
    ZBSetDisplayLines();
}

void setTagsoup(int soup)
{
    tagsoup = soup;
    // The sense is reversed: TagSoup, value 1, selects 0, and strict, value 0, selects 1, as
    // start-up does.
    HTMLDTD_select(soup == 0);
}

void applyEditMap(std::string_view value, ZBPostEffects &)
{
    // The range is tested on the 64-bit number before it is narrowed, so a huge number cannot wrap
    // round to a valid index. Text that is no number, or an index out of range, leaves the style
    // unchanged.
    std::optional<int64_t> number = takeInteger(value);
    if (number && *number >= 0 && *number < static_cast<int64_t>(ZBEditMapNames().size()))
        lineedit_mode = static_cast<int>(*number);
}

void applyDisplayCharset(std::string_view value, ZBPostEffects &)
{
    std::optional<int64_t> number = takeInteger(value);
    // A handle must be in range and also have a display name, which is the condition for being
    // offered in the first place.
    if (number && *number >= 0 && *number < UCCharsetCount() && UCDisplayName(static_cast<int>(*number)))
        character_set = static_cast<int>(*number);
}

// Posted text is looked up among the same choices that writeShowColor offers: on and off under a
// save restriction, otherwise the four that fit the terminal.
void applyShowColor(std::string_view value, ZBPostEffects &)
{
    bool canShow = ZBColorsAvailable();
    std::array<ZBOptionValueRow, 4> choices = colourChoices(canShow);
    const ZBOptionValueRow *row = ZBFindOptionValue(restriction::option_save ? ZBOptionValues(onOff) : choices, value);
    if (!row)
        return;
    // Under a save restriction the choice is only on or off.
    int mode = restriction::option_save ? (row->value ? 2 : 1) : row->value;
    // The chosen mode is recorded even if the terminal shows no colour: "ALWAYS" there records 3
    // and leaves the mode in force alone. Under a save restriction it is the other way round, and
    // only the mode in force may change.
    if (!restriction::option_save)
        ZBSetShownColorMode(mode);
    if (canShow)
        ZBSetColorMode(mode);
}

void applyColorStyle(std::string_view value, ZBPostEffects &effects)
{
    // The rows are rebuilt from the list of sheets and kept in a local, because the row found is
    // still read further down.
    std::vector<ZBOptionValueRow> choices = build_zss_enum(ZBZssList());
    const ZBOptionValueRow *row = ZBFindOptionValue(choices, value);
    if (!row)
        return;
    // Row 0 is OFF and means no sheet. Any other row is one ahead of the list, so row 3 is the
    // sheet at index 2; it is chosen by path, not by the name shown.
    if (row->value == 0)
        ZBChooseStyleSheet(std::nullopt);
    else
        ZBChooseStyleSheet(ZBZssList()[static_cast<size_t>(row->value - 1)].path);
    // The sheet must be chosen before the styles are updated from it; the repaint is only noted
    // here, for the caller to carry out.
    update_color_style();
    effects.repaint = true;
}

// Each branch first checks whether the choice already holds, so that posting an unchanged form
// does not cause a new rendering. If both flags are on, "as labels" counts as a change, because
// links must go off.
void applyImages(std::string_view value, ZBPostEffects &effects)
{
    bool &labels = make_pseudo_alts_for_inlines, &links = make_links_for_all_images;
    if (value == "ignore") {
        if (labels || links) {
            labels = links = false;
            effects.re_render = true;
        }
    } else if (value == "as labels") {
        if (!(labels && !links)) {
            links = false;
            labels = true;
            effects.re_render = true;
        }
    } else if (value == "as links") {
        if (!links) {
            links = true;
            effects.re_render = true;
        }
    }
}

// An empty field keeps the current file instead of clearing the name.
void applyBookmarkFile(std::string_view value, ZBPostEffects &)
{
    if (value.empty())
        return;
    // The same check as the menu's: the file stays inside the home directory.
    if (std::optional<std::string> inHome = ZBHomeFileName(value, value.size() + 256)) {
        HTSACopy(bookmark_file, *inHome);
        // The first of the sub-bookmark files is the default bookmark file, so the two names are
        // kept equal.
        HTSACopy(sub_bookmark_files[0], *inHome);
    } else {
        ZBShowAlert(_("Use a filepath off your home directory!"));
    }
}

// This setter exists for the empty value: the general path for text would store it, while here the
// old file name stays.
void applySessionFile(std::string_view value, ZBPostEffects &)
{
    if (!value.empty())
        HTSACopy(session_file, value);
}

void applyAssumedCharset(std::string_view value, ZBPostEffects &effects)
{
    // A name that is not a known charset gives a negative handle and is ignored.
    UCHandle handle = UCGetZBhndl_byMIME(value);
    if (handle < 0)
        return;
    // If raw mode was on before the post, the comparison is with the charset that assume_charset
    // names; otherwise it is with the one in force. An equal handle ends here, so no charset
    // change is reported.
    UCHandle before = effects.before.raw_mode ? safeUCGetZBhndl_byMIME(assume_charset) : UCZBhndl_for_unspec();
    if (handle == before)
        return;
    // The handle in force and the name in assume_charset are set together, as shownAssumedCharset
    // reads both.
    UCSetZBhndl_for_unspec(handle);
    assume_charset = std::string(value);
    effects.charset_changed = true;
}

void applySendUserAgent(std::string_view value, ZBPostEffects &) { send_useragent = equalsNoCase(value, "ON"); }

// An unchanged text returns early and so asks for no reload. An empty one restores the default
// instead of sending an empty header.
void applyUserAgent(std::string_view value, ZBPostEffects &effects)
{
    if (value == setting::useragent.view())
        return;
    if (value.empty())
        HTSACopy(setting::useragent, ZBDefaultUserAgent());
    else
        HTSACopy(setting::useragent, value);
    effects.reload = true;
    // The warning comes after the new text has been stored: it informs the user and does not undo
    // the change.
    if (!ZBUserAgentNamesProgram())
        ZBShowAlert(_("Use \"Z_o_r_b_e_l\" or \"Zorbel\" in User-Agent, or it looks like intentional deception!"));
}

void applyVisitedLinks(std::string_view value, ZBPostEffects &)
{
    // Text that matches none of the choices leaves the setting alone.
    if (const ZBOptionValueRow *row = ZBFindOptionValue(ZBVisitedLinksChoices(), value))
        visited_links = row->value;
}

/// The form shows and changes the raw mode in force, which the display charset also sets.
void writeRawMode(PageWriter &page, const OptionField &field, const FormContext &, bool disabled)
{
    writeSelectHead(page, field.name, disabled);
    // The raw mode is asked for directly because the row names no variable: currentValue would
    // give 0 for it.
    ZBWriteEnumOptions(page, ZBRawMode(), field.values);
    page.markup("</select>\n");
}

void applyRawMode(std::string_view value, ZBPostEffects &)
{
    // Goes through ZBSetRawMode and not a variable, matching the way writeRawMode reads the mode.
    if (const ZBOptionValueRow *row = ZBFindOptionValue(onOff, value))
        ZBSetRawMode(row->value != 0);
}

// Decided each time the page is written, since the display charset can change during a run. N_()
// only marks the text; ZBWriteOptionFields translates it.
const char *rawModeLabel() { return ZBDisplayIsCJK() ? N_("CJK mode") : N_("Raw 8-bit"); }

// Row builders.

constexpr OptionField section(const char *title) { return {.name = nullptr, .label = title}; }

/// The fields that are not a setting of their own or that need more than a variable, and the sections, each with
/// its place on the form.
struct OwnField {
    OptionField row;
    // Places are compared as text: "A" comes before "A01", so a section's title precedes its
    // fields. Numbers left free, such as D01 and D02, are room for rows that come from the
    // settings.
    const char *sortAs;
};

// clang-format off
constexpr OwnField ownFields[] = {
    {section(N_("General Preferences")), "A"},
    {{.name = "user_mode", .label = N_("User mode"), .values = userModes, .number = &default_user_mode, .set = setUserMode}, "A01"},
    {{.name = "file_editor", .label = N_("Editor"), .text = &editor, .locked = editorLocked}, "A02"},

    {section(N_("Security and Privacy")), "B"},
    {{.name = "set_cookies", .label = N_("Cookies"), .mark = "set_cookies accept_all_cookies", .write = writeCookies, .apply = applyCookies}, "B01"},

    {section(N_("Keyboard Input")), "C"},
    {{.name = "keypad_mode", .label = N_("Keypad mode"), .values = keypadModes, .number = &keypad_mode, .set = setKeypad, .effect = OptionEffect::ReRenderWhenChanged}, "C01"},
    {{.name = "emacs_keys", .label = N_("Emacs keys"), .values = onOff, .flag = &emacs_keys_always_on, .set = setEmacs}, "C02"},
    {{.name = "vi_keys", .label = N_("VI keys"), .values = onOff, .flag = &vi_keys_always_on, .set = setVi}, "C03"},
    {{.name = "lineedit_mode", .label = N_("Line edit style"), .hidden = singleEditMap, .write = writeEditMaps, .apply = applyEditMap}, "C04"},

    {section(N_("Display and Character Set")), "D"},
    {{.name = "character_set", .label = N_("Display character set"), .locked = displayCharsetLocked, .write = writeDisplayCharsets, .apply = applyDisplayCharset}, "D03"},
    {{.name = "assume_charset", .label = N_("Assumed document character set"), .write = writeAssumedCharsets, .apply = applyAssumedCharset}, "D04"},
    {{.name = "raw_mode", .label = nullptr, .values = onOff, .labelOf = rawModeLabel, .write = writeRawMode, .apply = applyRawMode}, "D05"},
    {{.name = "display", .label = N_("X Display"), .text = &display, .apply = applyDisplay}, "D06"},

    {section(N_("Document Appearance")), "E"},
    {{.name = "show_color", .label = N_("Show color"), .write = writeShowColor, .apply = applyShowColor}, "E01"},
    {{.name = "color_style", .label = N_("Color style"), .hidden = noStyleSheets, .write = writeColorStyle, .apply = applyColorStyle}, "E02"},
    {{.name = "tagsoup", .label = N_("HTML error recovery"), .values = errorRecovery, .number = &tagsoup, .set = setTagsoup, .effect = OptionEffect::ReRenderWhenChanged}, "E07"},
    {{.name = "images", .label = N_("Show images"), .mark = "make_pseudo_alts_for_inlines make_links_for_all_images", .write = writeImages, .apply = applyImages}, "E09"},

    {section(N_("Headers Transferred to Remote Servers")), "F"},
    {{.name = "send_useragent", .label = N_("Send User-Agent header"), .hidden = userAgentLocked, .write = writeUserAgentBox, .apply = applySendUserAgent}, "F10"},
    {{.name = "useragent", .label = N_("User-Agent header"), .text = &setting::useragent, .hidden = userAgentLocked, .apply = applyUserAgent}, "F11"},

    {section(N_("Listing and Accessing Files")), "G"},
    {{.name = "show_dotfiles", .label = N_("Show dot files"), .values = onOff, .flag = &show_dotfiles, .hidden = dotFilesHidden}, "G05"},
    {{.name = "no_pause", .label = N_("Pause when showing message"), .values = onOff, .flag = &no_pause, .inverted = true}, "G06"},
    {{.name = "show_kb_rate", .label = N_("Show transfer rate"), .values = transferRates, .number = &show_kb_rate, .write = writeTransferRates}, "G07"},

    {section(N_("Special Files and Screens")), "H"},
    {{.name = "multi_bookmark", .label = N_("Multi-bookmarks"), .values = multiBookmarks, .number = &multi_bookmark_support, .hidden = multiBookmarksHidden}, "H01"},
    {{.name = "", .label = N_("Review/edit Bookmarks files"), .hidden = [] { return !bookmarkFileHidden(); }, .mark = "multi_bookmark", .write = writeBookmarkMenuLink}, "H02"},
    {{.name = "bookmark_file", .label = N_("Bookmarks file"), .text = &bookmark_file, .locked = bookmarkLocked, .hidden = bookmarkFileHidden, .apply = applyBookmarkFile, .postedWhenHidden = true}, "H03"},
    {{.name = "auto_session", .label = N_("Auto Session"), .values = onOff, .flag = &auto_session, .locked = sessionLocked}, "H04"},
    {{.name = "session_file", .label = N_("Session file"), .text = &session_file, .locked = sessionLocked, .apply = applySessionFile}, "H05"},
    {{.name = "visited_links", .label = N_("Visited Pages"), .write = writeVisitedLinks, .apply = applyVisitedLinks}, "H06"},
};
// clang-format on

constexpr OptionField fromSetting(const SettingRow &row)
{
    // Carries a setting's row over to the form; the variable pointer that is filled in decides
    // later how the field is read and stored.
    OptionField field{.name = row.fieldName, .label = row.fieldLabel, .values = row.fieldChoices};
    switch (row.kind) {
    case SettingKind::Flag:
        field.flag = row.flag;
        // A flag without choices of its own is offered as OFF and ON.
        if (field.values.empty())
            field.values = onOff;
        break;
    case SettingKind::Choice: field.number = row.number; break;
    case SettingKind::Text: field.text = row.text; break;
    // These kinds get no variable: currentValue would read 0 for them and ZBSetOptionValue would
    // store nothing. A form field of such a kind needs a case of its own here.
    case SettingKind::Number:
    case SettingKind::Seconds:
    case SettingKind::TextObject:
    case SettingKind::TextPointer: break;
    }
    field.width = row.fieldNarrow ? OptionField::charsetWidth : OptionField::screenWidth;
    field.effect = row.fieldEffect;
    return field;
}

// The same test counts the rows and selects them, so the size of the table and its contents cannot
// drift apart.
constexpr auto hasField = [](const SettingRow &row) { return row.fieldName != nullptr; };

// The table is put together at compile time. Its size is the number of own rows, section titles
// included, plus the settings that have a field name.
constexpr auto fields = settingrows::gather<OptionField, std::size(ownFields) + settingrows::countOf(hasField)>(
    ownFields, hasField, fromSetting, [](const SettingRow &row) { return std::string_view(row.fieldPlace); });

// Tells whether a change to the field will reach the settings file; if not, the label gets the
// "(!)" mark.
bool saved(const OptionField &field)
{
    if (restriction::option_save)
        return false;
    // A field that covers several keys lists them in mark, and one disabled key is enough for
    // false. For the cookies the loop tests "set_cookies", then "accept_all_cookies", and stops
    // when no blank is left. Without a mark, the field's own name is the key.
    std::string_view keys = field.mark ? field.mark : field.name;
    while (!keys.empty()) {
        Split split = splitAt(keys, ' ');
        if (!ZBrcKeyEnabled(split.before))
            return false;
        keys = split.found ? split.after : "";
    }
    return true;
}

// Gives the value as the form shows it, not as it is stored. The no_pause row is inverted: with
// no_pause on, the result is 0 and "Pause when showing message" reads OFF. A field with neither
// variable gives 0.
int currentValue(const OptionField &field)
{
    int value = field.flag ? *field.flag : field.number ? *field.number : 0;
    return field.inverted ? !value : value;
}

void writeSelect(PageWriter &page, const OptionField &field, bool disabled)
{
    writeSelectHead(page, field.name, disabled);
    ZBWriteEnumOptions(page, currentValue(field), field.values);
    page.markup("</select>\n");
}

void writeText(PageWriter &page, const OptionField &field, const FormContext &context, bool disabled)
{
    // The page's context supplies both widths, and the row only says which one applies.
    int size = field.width == OptionField::charsetWidth ? context.charset_size : context.size;
    page.markup(HTSprintf("<input size=%d type=\"text\" name=\"", size)).attribute(field.name);
    page.markup("\" value=\"").attribute(field.text->view()).markup("\" ").markup(disabled ? "disabled" : "");
    page.markup(">\n");
}

} // namespace

// The table is constant and lives as long as the program, so the span and pointers to its fields
// stay valid.
std::span<const OptionField> ZBOptionFields() { return fields; }

// The rows point into the names held by `sheets` and do not own them: the list must outlive the
// rows and stay unchanged while they are used.
std::vector<ZBOptionValueRow> build_zss_enum(const std::vector<ZBZssEntry> &sheets)
{
    std::vector<ZBOptionValueRow> rows;
    // Without sheets the result is empty, with no lone OFF row.
    if (sheets.empty())
        return rows;
    rows.push_back(onOff[0]);
    // Values start at 1 because 0 belongs to the OFF row; currentStyleRow and applyColorStyle
    // count the same way.
    for (size_t i = 0; i < sheets.size(); ++i)
        rows.push_back({static_cast<int>(i) + 1, sheets[i].name.c_str(), sheets[i].name.c_str()});
    return rows;
}

void ZBWriteOptionLabel(PageWriter &page, std::string_view label, bool saved_to_disk)
{
    constexpr size_t column = 33;
    if (!no_margins)
        page.markup("&nbsp;&nbsp;");
    page.text(label);
    size_t width = std::min(label.size(), column);
    // Labels are padded to 33 so that the colons line up. "Cookies" takes 7: when saved, 26 blanks
    // follow; when not, the mark with its blanks takes 5 and 21 more are added. A label of 30 gets
    // the bare mark of 3, which fills the column exactly.
    if (!saved_to_disk) {
        if (width < 30) {
            page.markup("&nbsp;(!)&nbsp;");
            for (size_t col = width + 5; col < column; ++col)
                page.markup("&nbsp;");
        } else {
            page.markup("(!)");
        }
    } else {
        for (size_t col = width; col < column; ++col)
            page.markup("&nbsp;");
    }
    page.markup(": ");
}

void ZBWriteOptionFields(PageWriter &page, const FormContext &context)
{
    for (const OptionField &field : fields) {
        // A row without a name is a section title, which has nothing to post or lock.
        if (!field.name) {
            page.markup(no_margins ? "\n" : "\n&nbsp;&nbsp;").markup("<em>").text(_(field.label)).markup("</em>\n");
            continue;
        }
        if (field.hidden && field.hidden())
            continue;
        // A label function goes before the fixed label, which is null for the raw mode.
        const char *label = field.labelOf ? field.labelOf() : field.label;
        ZBWriteOptionLabel(page, _(label), saved(field));
        // A page without forms disables every field, whatever its lock says. A custom writer comes
        // first below: the transfer rate has both choices and a writer, and the plain select would
        // leave its %s unfilled.
        bool disabled = !context.forms || (field.locked && field.locked());
        if (field.write)
            field.write(page, field, context, disabled);
        else if (field.text)
            writeText(page, field, context, disabled);
        else
            writeSelect(page, field, disabled);
    }
}

void ZBApplyOptionPair(const ZBPostPair &pair, ZBPostEffects &effects)
{
    // The save box is no field of the table, so it is dealt with first; a save restriction
    // overrules it.
    if (pair.tag == "save_options") {
        effects.save = !restriction::option_save;
        return;
    }
    // Titles have a null name and the menu link an empty one; both are passed over, so no posted
    // tag can select them.
    auto found = std::find_if(std::begin(fields), std::end(fields), [&](const OptionField &field) {
        return field.name && *field.name && pair.tag == field.name;
    });
    if (found == std::end(fields))
        return;
    const OptionField &field = *found;
    // Locks are tested again on the way in, since a page may have been written under other
    // settings. The bookmark file is exempt from the hidden test: multi_bookmark stands before it
    // on the form, and applying that pair first can hide the field while its own value is still to
    // come.
    if ((field.locked && field.locked()) || (field.hidden && field.hidden() && !field.postedWhenHidden))
        return;
    std::string_view value = pair.value;
    // A custom setter takes over completely: the row's effect is not looked at, so the setter must
    // report effects itself.
    if (field.apply) {
        field.apply(value, effects);
        return;
    }
    if (field.text) {
        // Compared before the text is overwritten. For plain text only ReloadWhenChanged has a
        // result; the other effects are handled in ZBSetOptionValue.
        bool changed = value != field.text->view();
        if (changed && field.effect == OptionEffect::ReloadWhenChanged)
            effects.reload = true;
        HTSACopy(*field.text, value);
        return;
    }
    // A value that is none of the field's choices is ignored.
    if (const ZBOptionValueRow *row = ZBFindOptionValue(field.values, value))
        ZBSetOptionValue(field, row->value, effects);
}

// Gives null for a name that is not in the table. Hidden and locked fields are found as well, so a
// caller that respects locks must test them itself.
const OptionField *ZBOptionField(std::string_view name)
{
    for (const OptionField &field : fields)
        if (field.name && name == field.name)
            return &field;
    return nullptr;
}

int ZBOptionValue(const OptionField &field) { return currentValue(field); }

void ZBSetOptionValue(const OptionField &field, int value, ZBPostEffects &effects)
{
    // Must be worked out before anything is stored. `value` is the form's value and `stored` the
    // variable's: posting ON, 1, for the pause field stores 0 in no_pause.
    bool changed = value != currentValue(field);
    int stored = field.inverted ? !value : value;
    if (field.set)
        field.set(stored);
    else if (field.flag)
        *field.flag = stored != 0;
    else if (field.number)
        *field.number = stored;
    // ReRender acts even when the value stays the same. The others use |=, so an unchanged field
    // does not cancel what an earlier one asked for.
    switch (field.effect) {
    case OptionEffect::ReRender: effects.re_render = true; break;
    case OptionEffect::ReRenderWhenChanged: effects.re_render |= changed; break;
    case OptionEffect::CharsetWhenChanged: effects.charset_changed |= changed; break;
    default: break;
    }
}
