// The one table of the options form: for each setting its field name, label, choices, how it is read and set, what
// locks it and what a change to it sets off. The form's page is written from it and the posts coming back are applied
// through it.
#include "application/startup/options/OptionFields.h"
#include "application/startup/RcFile.h"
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
#include <cstdlib>

namespace {

using namespace setting;

// The choices of the enumerated settings, in the order they are offered.
// clang-format off
constexpr ZBOptionValueRow onOff[] = {{0, N_("OFF"), "OFF"}, {1, N_("ON"), "ON"}};
constexpr ZBOptionValueRow userModes[] = {
    {0, N_("Novice"), "Novice"}, {1, N_("Intermediate"), "Intermediate"}, {2, N_("Advanced"), "Advanced"}};
constexpr ZBOptionValueRow searching[] = {
    {0, N_("Case insensitive"), "case_insensitive"}, {1, N_("Case sensitive"), "case_sensitive"}};
constexpr ZBOptionValueRow prompting[] = {
    {0, N_("prompt normally"), "prompt normally"},
    {1, N_("force yes-response"), "force yes-response"},
    {2, N_("force no-response"), "force no-response"}};
constexpr ZBOptionValueRow keypadModes[] = {
    {0, N_("Numbers act as arrows"), "number_arrows"},
    {1, N_("Links are numbered"), "links_numbered"},
    {2, N_("Links and form fields are numbered"), "links_and_forms"},
    {3, N_("Form fields are numbered"), "forms_numbered"}};
constexpr ZBOptionValueRow errorRecovery[] = {
    {1, N_("relaxed (TagSoup mode)"), "tagsoup"}, {0, N_("strict (SortaSGML mode)"), "sortasgml"}};
constexpr ZBOptionValueRow badHtml[] = {
    {0, N_("Ignore"), "ignore"},
    {1, N_("Add to trace-file"), "trace"},
    {2, N_("Add to ZORBELMESSAGES"), "message"},
    {3, N_("Warn, point to trace-file"), "warn"}};
constexpr ZBOptionValueRow verboseImages[] = {{0, N_("OFF"), "OFF"}, {1, N_("show filename"), "ON"}};
constexpr ZBOptionValueRow collapseBr[] = {{0, N_("OFF"), "OFF"}, {1, N_("collapse"), "ON"}};
constexpr ZBOptionValueRow trimLines[] = {{0, N_("OFF"), "OFF"}, {1, N_("trim-lines"), "ON"}};
constexpr ZBOptionValueRow contentTypes[] = {
    {0, N_("application/octet-stream"), "application/octet-stream"},
    {1, N_("text/plain"), "text/plain"},
    {2, N_("text/html"), "text/html"}};
constexpr ZBOptionValueRow mediaTypes[] = {
    {1, N_("Accept zorbel's internal types"), "media_opt1"},
    {5, N_("Also accept zorbel.cfg's types"), "media_opt2"},
    {13, N_("Also accept user's types"), "media_opt3"},
    {29, N_("Also accept system's types"), "media_opt4"},
    {31, N_("Accept all types"), "media_all"}};
constexpr ZBOptionValueRow encodings[] = {
    {0, N_("None"), "encoding_none"},
    {1, N_("gzip"), "encoding_gzip"},
    {2, N_("deflate"), "encoding_deflate"},
    {8, N_("bzip2"), "encoding_bzip2"},
    {15, N_("All"), "encoding_all"}};
constexpr ZBOptionValueRow httpProtocols[] = {{0, N_("HTTP 1.0"), "HTTP_1_0"}, {1, N_("HTTP 1.1"), "HTTP_1_1"}};
constexpr ZBOptionValueRow ftpSorts[] = {
    {0, N_("By Name"), "ftp_by_name"},
    {1, N_("By Type"), "ftp_by_type"},
    {2, N_("By Size"), "ftp_by_size"},
    {3, N_("By Date"), "ftp_by_date"}};
constexpr ZBOptionValueRow dirStyles[] = {
    {0, N_("Directories first"), "dired_dir"},
    {1, N_("Files first"), "dired_files"},
    {2, N_("Mixed style"), "dired_mixed"}};
constexpr ZBOptionValueRow dirOrders[] = {
    {0, N_("By Name"), "dired_by_name"},
    {4, N_("By Type"), "dired_by_type"},
    {1, N_("By Size"), "dired_by_size"},
    {2, N_("By Date"), "dired_by_date"},
    {3, N_("By Mode"), "dired_by_mode"},
    {5, N_("By User"), "dired_by_user"},
    {6, N_("By Group"), "dired_by_group"}};
constexpr ZBOptionValueRow transferRates[] = {
    {0, N_("Do not show rate"), "rate_off"},
    {1, N_("Show %s/sec rate"), "rate_bytes"},
    {2, N_("Show %s/sec rate"), "rate_kb"},
    {3, N_("Show %s/sec, ETA"), "rate_eta_bytes"},
    {4, N_("Show %s/sec, ETA"), "rate_eta_kb"},
    {5, N_("Show %s/sec (2-digits), ETA"), "rate_eta_bytes2"},
    {6, N_("Show %s/sec (2-digits), ETA"), "rate_eta_kb2"},
    {7, N_("Show progressbar"), "rate_bar"}};
constexpr ZBOptionValueRow multiBookmarks[] = {
    {0, N_("OFF"), "OFF"}, {1, N_("STANDARD"), "STANDARD"}, {2, N_("ADVANCED"), "ADVANCED"}};
// clang-format on

/// The show-color choices; the last two cells depend on the terminal and are set before each page.
ZBOptionValueRow showColors[] = {
    {0, N_("NEVER"), "NEVER"}, {1, N_("OFF"), "OFF"}, {2, N_("ON"), "ON"}, {3, N_("ALWAYS"), "ALWAYS"}};

/// The style-sheet choices: OFF, then one row for each sheet.
std::vector<ZBOptionValueRow> styleRows;
std::vector<std::string> styleNames;

// Locks and presence.

bool editorLocked() { return restriction::editor || editor_fixed; }
bool userAgentLocked() { return restriction::useragent; }
bool dotFilesHidden() { return no_dot_files; }
bool multiBookmarksHidden() { return block_multi_bookmarks; }
bool bookmarkLocked() { return restriction::bookmark; }
bool bookmarkFileHidden() { return multi_bookmark_support != 0; }
/// The session is a file on disk that a restricted user may not choose.
bool sessionLocked() { return restriction::disk_save || restriction::option_save; }
bool displayCharsetLocked() { return locale_charset; }
bool noStyleSheets() { return styleRows.size() < 2; }
bool singleEditMap() { return ZBEditMapNames().size() < 2; }

// Custom writers.

void writeSelectHead(PageWriter &page, const char *name, bool disabled)
{
    page.markup("<select name=\"").attribute(name).markup("\" ").markup(disabled ? "disabled" : "").markup(">\n");
}

void writeOption(PageWriter &page, std::string_view value, bool selected, std::string_view label)
{
    page.markup("<option value=\"").attribute(value).markup("\" ").markup(selected ? "selected" : "").markup(">");
    page.text(label).markup("\n");
}

void writeCookies(PageWriter &page, const OptionField &field, const FormContext &, bool disabled)
{
    writeSelectHead(page, field.name, disabled);
    writeOption(page, "ignore", !set_cookies, _("ignore"));
    writeOption(page, "ask user", set_cookies && !accept_all_cookies, _("ask user"));
    writeOption(page, "accept all", set_cookies && accept_all_cookies, _("accept all"));
    page.markup("</select>\n");
}

void writeEditMaps(PageWriter &page, const OptionField &field, const FormContext &, bool disabled)
{
    writeSelectHead(page, field.name, disabled);
    std::vector<std::string> names = ZBEditMapNames();
    for (size_t i = 0; i < names.size(); ++i)
        writeOption(page, std::to_string(i), static_cast<int>(i) == lineedit_mode, _(names[i].c_str()));
    page.markup("</select>\n");
}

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
    if (restriction::option_save) {
        // Only off (modes 0 and 1) and on (modes 2 and 3) are offered: the current one is marked.
        bool on = color_mode >= 2;
        writeSelectHead(page, field.name, !(context.forms && ZBCanShowColor));
        ZBWriteEnumOptions(page, on ? 1 : 0, onOff);
    } else {
        showColors[3].label = ZBCanShowColor ? N_("ALWAYS") : N_("Always try");
        showColors[2].submit = ZBCanShowColor ? "ON" : nullptr;
        writeSelectHead(page, field.name, disabled);
        ZBWriteEnumOptions(page, ZBShownColorMode, showColors);
    }
    page.markup("</select>\n");
}

int currentStyleRow()
{
    if (!ZBUseColorStyles)
        return 0;
    const std::vector<ZBZssEntry> &sheets = ZBZssList();
    for (size_t i = 0; i < sheets.size(); ++i)
        if (sheets[i].path == ZBStyleFile || sheets[i].name == ZBStyleFile)
            return static_cast<int>(i) + 1;
    return 0;
}

void writeColorStyle(PageWriter &page, const OptionField &field, const FormContext &, bool disabled)
{
    writeSelectHead(page, field.name, disabled);
    ZBWriteEnumOptions(page, currentStyleRow(), styleRows);
    page.markup("</select>\n");
}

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
    for (const ZBOptionValueRow &row : transferRates) {
        std::string unit = row.value % 2 == 1 ? "bytes" : show_kb_name.c_str();
        std::string label = contains(row.label, "%s") ? HTSprintf(row.label, unit) : std::string(row.label);
        writeOption(page, row.submit, row.value == show_kb_rate, _(label.c_str()));
    }
    page.markup("</select>\n");
}

void writeUserAgentBox(PageWriter &page, const OptionField &field, const FormContext &, bool disabled)
{
    page.markup("<input type=\"checkbox\" name=\"").attribute(field.name).markup("\" ");
    page.markup(send_useragent ? "checked" : "").markup(" ").markup(disabled ? "disabled" : "").markup(">\n");
}

void writeBookmarkMenuLink(PageWriter &page, const OptionField &, const FormContext &, bool)
{
    page.link("ZORBELOPTIONS://MBM_MENU", _("Goto multi-bookmark menu")).markup("\n");
}

void writeVisitedLinks(PageWriter &page, const OptionField &, const FormContext &context, bool)
{
    ZBWriteVisitedLinksSelect(page, !context.forms);
}

// Custom setters.

void applyCookies(std::string_view value, ZBPostEffects &)
{
    if (value == "ignore") {
        set_cookies = false;
    } else if (value == "ask user") {
        set_cookies = true;
        accept_all_cookies = false;
    } else if (value == "accept all") {
        set_cookies = accept_all_cookies = true;
    }
}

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

void setVi(int on)
{
    vi_keys_always_on = on;
    on ? ZBSetViKeys() : ZBResetViKeys();
}

void setUserMode(int mode)
{
    default_user_mode = mode;
    ZBSetDisplayLines();
}

void setTagsoup(int soup)
{
    tagsoup = soup;
    HTMLDTD_select(soup == 0);
}

void applyEditMap(std::string_view value, ZBPostEffects &)
{
    std::optional<int64_t> number = takeInteger(value);
    if (number && *number >= 0 && *number < static_cast<int64_t>(ZBEditMapNames().size()))
        lineedit_mode = static_cast<int>(*number);
}

void applyDisplayCharset(std::string_view value, ZBPostEffects &)
{
    std::optional<int64_t> number = takeInteger(value);
    if (number && *number >= 0 && *number < UCCharsetCount() && UCDisplayName(static_cast<int>(*number)))
        character_set = static_cast<int>(*number);
}

void applyShowColor(std::string_view value, ZBPostEffects &)
{
    const ZBOptionValueRow *row =
        ZBFindOptionValue(restriction::option_save ? ZBOptionValues(onOff) : showColors, value);
    if (!row)
        return;
    // Under a save restriction the choice is only on or off.
    int mode = restriction::option_save ? (row->value ? 2 : 1) : row->value;
    if (!restriction::option_save)
        ZBShownColorMode = mode;
    if (ZBCanShowColor)
        color_mode = mode;
}

void applyColorStyle(std::string_view value, ZBPostEffects &effects)
{
    const ZBOptionValueRow *row = ZBFindOptionValue(styleRows, value);
    if (!row)
        return;
    if (row->value == 0) {
        ZBUseColorStyles = false;
    } else {
        ZBUseColorStyles = true;
        ZBStyleFile = ZBZssList()[static_cast<size_t>(row->value - 1)].path;
        ZBReloadStyles();
    }
    update_color_style();
    effects.repaint = true;
}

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

void applyBookmarkFile(std::string_view value, ZBPostEffects &)
{
    if (value.empty())
        return;
    // The same check as the menu's: the file stays inside the home directory.
    if (std::optional<std::string> inHome = ZBHomeFileName(value, value.size() + 256)) {
        HTSACopy(bookmark_file, *inHome);
        HTSACopy(sub_bookmark_files[0], *inHome);
    } else {
        ZBShowAlert(_("Use a filepath off your home directory!"));
    }
}

void applySessionFile(std::string_view value, ZBPostEffects &)
{
    if (!value.empty())
        HTSACopy(session_file, value);
}

void applyAssumedCharset(std::string_view value, ZBPostEffects &effects)
{
    UCHandle handle = UCGetZBhndl_byMIME(value);
    if (handle < 0)
        return;
    UCHandle before = ZBOptionsAtEntry.raw_mode ? safeUCGetZBhndl_byMIME(assume_charset) : UCZBhndl_for_unspec();
    if (handle == before)
        return;
    UCSetZBhndl_for_unspec(handle);
    assume_charset = std::string(value);
    effects.charset_changed = true;
}

void applySendUserAgent(std::string_view value, ZBPostEffects &) { send_useragent = equalsNoCase(value, "ON"); }

void applyUserAgent(std::string_view value, ZBPostEffects &effects)
{
    if (value == setting::useragent.view())
        return;
    if (value.empty())
        HTSACopy(setting::useragent, ZBDefaultUserAgent());
    else
        HTSACopy(setting::useragent, value);
    effects.reload = true;
    if (!ZBUserAgentNamesProgram())
        ZBShowAlert(_("Use \"Z_o_r_b_e_l\" or \"Zorbel\" in User-Agent, or it looks like intentional deception!"));
}

void applyVisitedLinks(std::string_view value, ZBPostEffects &)
{
    if (const ZBOptionValueRow *row = ZBFindOptionValue(ZBVisitedLinksChoices(), value))
        visited_links = row->value;
}

const char *rawModeLabel() { return ZBDisplayIsCJK() ? N_("CJK mode") : N_("Raw 8-bit"); }

// Row builders.

constexpr OptionField section(const char *title) { return {.name = nullptr, .label = title}; }

constexpr OptionField choice(const char *name, const char *label, ZBOptionValues values, int &target,
                             OptionEffect effect = OptionEffect::None)
{
    return {.name = name, .label = label, .values = values, .number = &target, .effect = effect};
}

constexpr OptionField flag(const char *name, const char *label, bool &target, OptionEffect effect = OptionEffect::None)
{
    return {.name = name, .label = label, .values = onOff, .flag = &target, .effect = effect};
}

constexpr OptionField text(const char *name, const char *label, SettingString &target,
                           int width = OptionField::screenWidth)
{
    return {.name = name, .label = label, .text = &target, .width = width};
}

// clang-format off
constexpr OptionField fields[] = {
    section(N_("General Preferences")),
    {.name = "user_mode", .label = N_("User mode"), .values = userModes, .number = &default_user_mode, .set = setUserMode},
    {.name = "file_editor", .label = N_("Editor"), .text = &editor, .locked = editorLocked},
    {.name = "case_sensitive_searching", .label = N_("Type of Search"), .values = searching, .flag = &case_sensitive_searching},

    section(N_("Security and Privacy")),
    {.name = "set_cookies", .label = N_("Cookies"), .mark = "set_cookies accept_all_cookies", .write = writeCookies, .apply = applyCookies},
    choice("force_cookie_prompt", N_("Invalid-Cookie Prompting"), prompting, force_cookie_prompt),
    choice("force_ssl_prompt", N_("SSL Prompting"), prompting, force_ssl_prompt),
    text("ssl_client_cert_file", N_("SSL client certificate file"), ssl_client_cert_file),
    text("ssl_client_key_file", N_("SSL client key file"), ssl_client_key_file),

    section(N_("Keyboard Input")),
    {.name = "keypad_mode", .label = N_("Keypad mode"), .values = keypadModes, .number = &keypad_mode, .set = setKeypad, .effect = OptionEffect::ReRenderWhenChanged},
    {.name = "emacs_keys", .label = N_("Emacs keys"), .values = onOff, .flag = &emacs_keys_always_on, .set = setEmacs},
    {.name = "vi_keys", .label = N_("VI keys"), .values = onOff, .flag = &vi_keys_always_on, .set = setVi},
    {.name = "lineedit_mode", .label = N_("Line edit style"), .hidden = singleEditMap, .write = writeEditMaps, .apply = applyEditMap},

    section(N_("Display and Character Set")),
    flag("locale_charset", N_("Use locale-based character set"), locale_charset),
    flag("html5_charsets", N_("Use HTML5 charset replacements"), html5_charsets, OptionEffect::CharsetWhenChanged),
    {.name = "character_set", .label = N_("Display character set"), .locked = displayCharsetLocked, .write = writeDisplayCharsets, .apply = applyDisplayCharset},
    {.name = "assume_charset", .label = N_("Assumed document character set"), .write = writeAssumedCharsets, .apply = applyAssumedCharset},
    {.name = "raw_mode", .label = nullptr, .values = onOff, .flag = &raw_mode, .labelOf = rawModeLabel},
    {.name = "display", .label = N_("X Display"), .text = &display, .apply = applyDisplay},

    section(N_("Document Appearance")),
    {.name = "show_color", .label = N_("Show color"), .write = writeShowColor, .apply = applyShowColor},
    {.name = "color_style", .label = N_("Color style"), .hidden = noStyleSheets, .write = writeColorStyle, .apply = applyColorStyle},
    flag("show_cursor", N_("Show cursor"), show_cursor),
    flag("underline_links", N_("Underline links"), underline_links),
    flag("scrollbar", N_("Show scrollbar"), scrollbar, OptionEffect::ReRender),
    flag("select_popups", N_("Popups for select fields"), use_select_popups),
    {.name = "tagsoup", .label = N_("HTML error recovery"), .values = errorRecovery, .number = &tagsoup, .set = setTagsoup, .effect = OptionEffect::ReRenderWhenChanged},
    choice("bad_html", N_("Bad HTML messages"), badHtml, bad_html),
    {.name = "images", .label = N_("Show images"), .mark = "make_pseudo_alts_for_inlines make_links_for_all_images", .write = writeImages, .apply = applyImages},
    {.name = "verbose_images", .label = N_("Verbose images"), .values = verboseImages, .flag = &verbose_images, .effect = OptionEffect::ReRenderWhenChanged},
    {.name = "collapse_br_tags", .label = N_("Collapse BR tags"), .values = collapseBr, .flag = &collapse_br_tags, .effect = OptionEffect::ReRenderWhenChanged},
    {.name = "trim_blank_lines", .label = N_("Trim blank lines"), .values = trimLines, .flag = &trim_blank_lines, .effect = OptionEffect::ReRenderWhenChanged},

    section(N_("Headers Transferred to Remote Servers")),
    text("personal_mail_address", N_("Personal mail address"), personal_mail_address),
    text("personal_mail_name", N_("Personal name for mail"), personal_mail_name),
    text("anonftp_password", N_("Password for anonymous ftp"), anonftp_password),
    choice("preferred_content_type", N_("Preferred content type"), contentTypes, preferred_content_type),
    choice("preferred_media_types", N_("Preferred media type"), mediaTypes, preferred_media_types),
    choice("preferred_encoding", N_("Preferred encoding"), encodings, preferred_encoding),
    {.name = "preferred_charset", .label = N_("Preferred document character set"), .text = &preferred_charset, .width = OptionField::charsetWidth, .effect = OptionEffect::ReloadWhenChanged},
    {.name = "preferred_language", .label = N_("Preferred document language"), .text = &preferred_language, .width = OptionField::charsetWidth, .effect = OptionEffect::ReloadWhenChanged},
    choice("http_protocol", N_("HTTP protocol"), httpProtocols, http_protocol),
    {.name = "send_useragent", .label = N_("Send User-Agent header"), .hidden = userAgentLocked, .write = writeUserAgentBox, .apply = applySendUserAgent},
    {.name = "useragent", .label = N_("User-Agent header"), .text = &setting::useragent, .hidden = userAgentLocked, .apply = applyUserAgent},

    section(N_("Listing and Accessing Files")),
    flag("ftp_passive", N_("Use Passive FTP"), ftp_passive),
    choice("file_sorting_method", N_("FTP sort criteria"), ftpSorts, file_sorting_method),
    choice("dir_list_style", N_("Local directory sort criteria"), dirStyles, dir_list_style),
    choice("dir_list_order", N_("Local directory sort order"), dirOrders, dir_list_order),
    {.name = "show_dotfiles", .label = N_("Show dot files"), .values = onOff, .flag = &show_dotfiles, .hidden = dotFilesHidden},
    {.name = "no_pause", .label = N_("Pause when showing message"), .values = onOff, .flag = &no_pause, .inverted = true},
    {.name = "show_kb_rate", .label = N_("Show transfer rate"), .values = transferRates, .number = &show_kb_rate, .write = writeTransferRates},

    section(N_("Special Files and Screens")),
    {.name = "multi_bookmark", .label = N_("Multi-bookmarks"), .values = multiBookmarks, .number = &multi_bookmark_support, .hidden = multiBookmarksHidden},
    {.name = "", .label = N_("Review/edit Bookmarks files"), .hidden = [] { return !bookmarkFileHidden(); }, .mark = "multi_bookmark", .write = writeBookmarkMenuLink},
    {.name = "bookmark_file", .label = N_("Bookmarks file"), .text = &bookmark_file, .locked = bookmarkLocked, .hidden = bookmarkFileHidden, .apply = applyBookmarkFile, .postedWhenHidden = true},
    {.name = "auto_session", .label = N_("Auto Session"), .values = onOff, .flag = &auto_session, .locked = sessionLocked},
    {.name = "session_file", .label = N_("Session file"), .text = &session_file, .locked = sessionLocked, .apply = applySessionFile},
    {.name = "visited_links", .label = N_("Visited Pages"), .write = writeVisitedLinks, .apply = applyVisitedLinks},
};
// clang-format on

bool saved(const OptionField &field)
{
    if (restriction::option_save)
        return false;
    std::string_view keys = field.mark ? field.mark : field.name;
    while (!keys.empty()) {
        Split split = splitAt(keys, ' ');
        if (!ZBrcKeyEnabled(split.before))
            return false;
        keys = split.found ? split.after : "";
    }
    return true;
}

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
    int size = field.width == OptionField::charsetWidth ? context.charset_size : context.size;
    page.markup(HTSprintf("<input size=%d type=\"text\" name=\"", size)).attribute(field.name);
    page.markup("\" value=\"").attribute(field.text->view()).markup("\" ").markup(disabled ? "disabled" : "");
    page.markup(">\n");
}

} // namespace

OptionsSnapshot ZBOptionsAtEntry;

std::span<const OptionField> ZBOptionFields() { return fields; }

void build_zss_enum(const std::vector<ZBZssEntry> &sheets)
{
    styleRows.clear();
    styleNames.clear();
    if (sheets.empty())
        return;
    styleNames.reserve(sheets.size());
    for (const ZBZssEntry &sheet : sheets)
        styleNames.push_back(sheet.name);
    styleRows.push_back(onOff[0]);
    for (size_t i = 0; i < sheets.size(); ++i)
        styleRows.push_back({static_cast<int>(i) + 1, styleNames[i].c_str(), styleNames[i].c_str()});
}

void ZBWriteOptionLabel(PageWriter &page, std::string_view label, bool saved_to_disk)
{
    constexpr size_t column = 33;
    if (!no_margins)
        page.markup("&nbsp;&nbsp;");
    page.text(label);
    size_t width = std::min(label.size(), column);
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
    build_zss_enum(ZBZssList());
    for (const OptionField &field : fields) {
        if (!field.name) {
            page.markup(no_margins ? "\n" : "\n&nbsp;&nbsp;").markup("<em>").text(_(field.label)).markup("</em>\n");
            continue;
        }
        if (field.hidden && field.hidden())
            continue;
        const char *label = field.labelOf ? field.labelOf() : field.label;
        ZBWriteOptionLabel(page, _(label), saved(field));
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
    if (pair.tag == "save_options") {
        effects.save = !restriction::option_save;
        return;
    }
    auto found = std::find_if(std::begin(fields), std::end(fields), [&](const OptionField &field) {
        return field.name && *field.name && pair.tag == field.name;
    });
    if (found == std::end(fields))
        return;
    const OptionField &field = *found;
    if ((field.locked && field.locked()) || (field.hidden && field.hidden() && !field.postedWhenHidden))
        return;
    std::string_view value = pair.value;
    if (field.apply) {
        field.apply(value, effects);
        return;
    }
    if (field.text) {
        bool changed = value != field.text->view();
        if (changed && field.effect == OptionEffect::ReloadWhenChanged)
            effects.reload = true;
        HTSACopy(*field.text, value);
        return;
    }
    if (const ZBOptionValueRow *row = ZBFindOptionValue(field.values, value))
        ZBSetOptionValue(field, row->value, effects);
}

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
    bool changed = value != currentValue(field);
    int stored = field.inverted ? !value : value;
    if (field.set)
        field.set(stored);
    else if (field.flag)
        *field.flag = stored != 0;
    else if (field.number)
        *field.number = stored;
    switch (field.effect) {
    case OptionEffect::ReRender: effects.re_render = true; break;
    case OptionEffect::ReRenderWhenChanged: effects.re_render |= changed; break;
    case OptionEffect::CharsetWhenChanged: effects.charset_changed |= changed; break;
    default: break;
    }
}
