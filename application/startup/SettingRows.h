/// The settings: one row for each, with its variable, its kind and the places that may set it (the command line and
/// the configuration file). The option table and the configuration keys are made from these rows together with their
/// own rows for what is not a setting (an option or a key that runs a function or has a parser of its own). A new
/// setting is one row here and its variable in the `Settings.h` of the lowest folder that reads it.
#pragma once

#include "application/startup/CommandLine.h"
#include "application/startup/Enumerations.h"
#include "application/startup/OptionTable.h"
#include "application/startup/options/OptionChoices.h"
#include "base/HeapString.h"
#include "base/Translate.h"

#include "application/Settings.h"
#include "application/document/Settings.h"
#include "application/features/Settings.h"
#include "application/features/viewers/Settings.h"
#include "application/system/Settings.h"
#include "application/system/TraceLog.h"
#include "application/terminal/Settings.h"
#include "base/Settings.h"
#include "charsets/Settings.h"
#include "charsets/UCAux.h"
#include "library/Settings.h"
#include "library/address/Settings.h"
#include "library/markup/Settings.h"
#include "library/protocols/file/Settings.h"
#include "library/protocols/ftp/Settings.h"
#include "library/streams/Settings.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

// Tells which member of a row's union may be read and how its value is meant. The order of the
// values matters: the `option` overload without an OptionKind uses the value as an index into its
// list of six kinds, from Flag at 0 to TextPointer at 5. A value inserted among these needs an
// entry at the same position in that list.
enum class SettingKind {
    Flag,
    // A plain int, used as it stands: counts, sizes, and also the timeouts `connect_timeout` and
    // `read_timeout`, which are not of the kind Seconds.
    Number,
    /// Seconds, held in milliseconds.
    Seconds,
    // A text held in a `SettingString`. The three text kinds differ only in the type of the
    // variable, but code that writes through the wrong union member would treat one type's memory
    // as another's.
    Text,
    /// A text held in a `std::string`.
    TextObject,
    /// A text that is a `const char *`.
    TextPointer,
    /// An enumeration with a table of names.
    Choice,
};

// One setting with everything that the option table, the configuration keys, the settings file and
// the options form need to know of it. A row starts from a function such as `flag` or `number`,
// which fixes the variable, and is then extended by chained calls, one for each place. A place
// that is not given leaves its name null, and the other members of that place then mean nothing.
// The row holds the variable's address and not its value, so it stays right when the setting
// changes.
struct SettingRow {
    SettingKind kind = SettingKind::Flag;
    /// The variable: the member that `kind` names.
    union {
        // A row made without a variable has the kind Flag and this null pointer, so the two
        // defaults agree. Only the member that was set may be read; in a constant expression the
        // compiler rejects reading another one.
        bool *flag = nullptr;
        // Serves three kinds: Number, Seconds and Choice. The same int is thus a plain number, a
        // time in milliseconds or an enumeration's value, and code that prints or parses it has to
        // look at `kind` first.
        int *number;
        SettingString *text;
        std::string *string;
        // The address of the pointer variable itself, which lets an option give the setting
        // another text. The row says nothing of who owns the characters.
        const char **pointer;
    };
    // Given by `choice` and null for the other kinds. Only the table's address is kept, so the
    // table has to last as long as the rows.
    const EnumTable *choices = nullptr;

    /// The command-line option: its name, its pass with `OPTION_VALUE_MAY_FOLLOW`, what it does to a flag, and its
    /// help (a help that begins with '=' names the value before its first line break).
    const char *optionName = nullptr;
    // A pass, joined by bitwise or with VALUE_FOLLOWS where that applies: "connect_timeout" has
    // `PASS_3 | VALUE_FOLLOWS`, while "cookie_file" gives PASS_3 alone.
    unsigned optionType = 0;
    // For a flag this is chosen row by row: "ftp" has Unset because naming the option turns
    // `ftp_access` off, and "center" has Toggle. For a setting with a value it is derived from
    // `kind`. The default means nothing while `optionName` is null.
    OptionKind optionKind = OptionKind::Set;
    const char *help = nullptr;
    /// The configuration key.
    const char *keyName = nullptr;
    /// Each table is in the order of its names; a row whose place in a table is not the place of its name gives the
    /// name it sorts as there, so that -help and the configuration keep their order.
    const char *optionSortAs = nullptr;
    // The name to sort after is written with a blank and a number. A blank sorts before letters,
    // digits and '_', so "nntpserver 1" and "nntpserver 2" come directly after "nntpserver", in
    // that order, and ahead of any longer name that begins with it. This name is for sorting only;
    // the key is still read under `keyName`.
    const char *keySortAs = nullptr;
    /// The settings file: the key, the comment written above it (translatable), and the name it sorts as there. A
    /// key read and written only once the configuration's `enable_zorbelrc` names it is `savedOnRequest`; a text
    /// whose lines each add to a list is `savedList`.
    const char *savedName = nullptr;
    // May be null, as it is for "keypad_mode", and may hold line breaks, as it does for
    // "select_popups". In the rows the text stands inside `N_()`, which marks it for translation
    // without translating it, so the translation has to be looked up where the text is used.
    const char *savedNote = nullptr;
    // Independent of the sort names for options and keys, since a setting can be out of place in
    // one table and in its normal place in another: `auto_session` sorts after
    // "seek_frag_map_in_cur" among the keys and after "visited_links" in the settings file.
    const char *savedSortAs = nullptr;
    // False both for a key that waits for `enable_zorbelrc` and for a row that is not saved at
    // all, so `savedName` has to be tested before this is.
    bool savedAtStart = false;
    // Set for the five lists of cookie domains that belong to the user. Each shares its name with
    // the configuration key of another row: "cookie_accept_domains" is a key for
    // `setting::cookie_accept_domains` and a saved name for `setting::user_cookie_accept_domains`.
    // The two sources thus fill different variables, and saving the user's list does not copy the
    // configuration's entries into it.
    bool savedAsList = false;
    /// The options form: the field's name, its label (translatable), its place (a section's letter and the field's
    /// number in it: "E03"), the choices of a select (on and off for a flag when empty), what a change sets off, and
    /// for a text field whether it is as narrow as the charsets' names.
    const char *fieldName = nullptr;
    // Marked for translation with `N_()` like the saved note. `fieldName` beside it is an
    // identifier and is not marked.
    const char *fieldLabel = nullptr;
    // The rows write the number with two digits, so comparing places as text gives the order of
    // the numbers: "E08" comes before "E10", where "E8" would come after it. No two rows here have
    // the same place, and a new field needs a free one.
    const char *fieldPlace = nullptr;
    // A flag can have choices as well, when on and off would say too little:
    // `case_sensitive_searching` passes `searching`. Text fields leave this empty, and those that
    // need a later argument of `field` write `{}` for it.
    ZBOptionValues fieldChoices = {};
    // Changing most fields sets off nothing further. Where something has to follow, the row says
    // so: "scrollbar" has ReRender, "collapse_br_tags" has ReRenderWhenChanged and
    // "preferred_language" has ReloadWhenChanged.
    OptionEffect fieldEffect = OptionEffect::None;
    // Set through `narrowField`, for "preferred_charset" and "preferred_language".
    bool fieldNarrow = false;

    /// The row with one member changed.
    template <class T> constexpr SettingRow with(T SettingRow::*member, T value) const
    {
        SettingRow row = *this;
        row.*member = value;
        return row;
    }
    // The four option members are set together, so a second call in the same chain would replace
    // the first option rather than add another. A setting with two options therefore needs two
    // rows, or a row of its own in the option table. Flags use this form, because they have to say
    // whether the option sets, unsets or toggles them.
    constexpr SettingRow option(const char *name, unsigned type, OptionKind what, const char *text) const
    {
        SettingRow row = *this;
        row.optionName = name;
        row.optionType = type;
        row.optionKind = what;
        row.help = text;
        return row;
    }
    /// An option that takes the setting's value.
    constexpr SettingRow option(const char *name, unsigned type, const char *text) const
    {
        // Indexed by `SettingKind`: `connect_timeout` is a Number, 1, and gets Integer;
        // `delaysecs` is Seconds, 2, and gets Time; `term` is a TextPointer, 5, and gets
        // StringPointer. Text and TextObject both get String. Choice would be 6, past the end, so
        // a Choice row cannot use this overload: in the constant table the compiler rejects the
        // access. A flag gets Set, and one that needs Unset or Toggle has to use the other form.
        constexpr OptionKind kinds[] = {OptionKind::Set,    OptionKind::Integer, OptionKind::Time,
                                        OptionKind::String, OptionKind::String,  OptionKind::StringPointer};
        return option(name, type, kinds[static_cast<int>(kind)], text);
    }
    // The key's name need not match the other names of the setting: `emacs_keys_always_on` is the
    // key of what is "emacskeys" as an option and "emacs_keys" in the settings file. Each is a
    // name that users have in their files or commands, so changing one breaks what they wrote.
    constexpr SettingRow key(const char *name) const { return with(&SettingRow::keyName, name); }
    // Leaves `savedAsList` and `savedSortAs` alone, so the calls that set those can stand before
    // or after this one. Without a third argument the key is read and written from the start.
    constexpr SettingRow saved(const char *name, const char *note, bool atStart = true) const
    {
        SettingRow row = *this;
        row.savedName = name;
        row.savedNote = note;
        row.savedAtStart = atStart;
        return row;
    }
    // Differs from `saved` only in passing false for `atStart`. Changing a row from one to the
    // other changes whether users' files are heeded without a line in the configuration.
    constexpr SettingRow savedOnRequest(const char *name, const char *note) const { return saved(name, note, false); }
    constexpr SettingRow savedList(const char *name, const char *note) const
    {
        // Goes through `saved` with its default, so the user's lists are also read and written
        // from the start. Such a list has to be emptied before its file is read again, or each
        // domain would be in it twice; ZBClearRcLists is there for that.
        return saved(name, note).with(&SettingRow::savedAsList, true);
    }
    // Three rows follow "visited_links" in this way: `auto_session` with 1, `session_file` with 2
    // and `no_pause` with 3. A further one would take the next number.
    constexpr SettingRow savedSortedAs(const char *name) const { return with(&SettingRow::savedSortAs, name); }
    // Being on the form does not mean being saved: "http_protocol" and "ssl_client_cert_file" have
    // a field but no saved name. As `effect` comes last, a row that needs one has to give `values`
    // too, even if only as `{}`.
    constexpr SettingRow field(const char *name, const char *label, const char *place, ZBOptionValues values = {},
                               OptionEffect effect = OptionEffect::None) const
    {
        SettingRow row = *this;
        row.fieldName = name;
        row.fieldLabel = label;
        row.fieldPlace = place;
        row.fieldChoices = values;
        row.fieldEffect = effect;
        return row;
    }
    // Says something only of a text field, so it belongs after a `field` call without choices. It
    // is kept out of the parameters of `field` because just two rows need it.
    constexpr SettingRow narrowField() const { return with(&SettingRow::fieldNarrow, true); }
    // Used for "read_timeout", which sorts after "realm", and for "zss", which sorts after
    // "localhost". It moves the row within the option table only; the order of the configuration
    // keys is not touched.
    constexpr SettingRow optionSortedAs(const char *name) const { return with(&SettingRow::optionSortAs, name); }
    constexpr SettingRow keySortedAs(const char *name) const { return with(&SettingRow::keySortAs, name); }
};

namespace settingrows {

using enum OptionKind;
using enum OptionEffect;
using namespace formchoices;
// A short name that keeps the rows readable. It is one bit to be joined with a pass, not a pass in
// itself, so it never stands alone in a row.
constexpr unsigned VALUE_FOLLOWS = OPTION_VALUE_MAY_FOLLOW;

// This function and those after it tie the kind to the union member, so that a row cannot name one
// and fill the other. The parameter is a reference, which rules out null and temporaries. The rows
// are constants, so the variable must be a global or a member of one, as
// `ZBCommandLine.popup_flag` is: only such an address is known to the compiler.
constexpr SettingRow flag(bool &target) { return {.kind = SettingKind::Flag, .flag = &target}; }
constexpr SettingRow number(int &target) { return {.kind = SettingKind::Number, .number = &target}; }
// Fills `number` just as the function above does; the kind alone tells that the int holds
// milliseconds. An int that counts whole seconds must not be given here, or it would be off by a
// factor of 1000.
constexpr SettingRow seconds(int &target) { return {.kind = SettingKind::Seconds, .number = &target}; }
// The variable's type picks between the two overloads and thereby the kind, so a row needs no
// change when its setting moves from one string type to the other.
constexpr SettingRow text(SettingString &target) { return {.kind = SettingKind::Text, .text = &target}; }
constexpr SettingRow text(std::string &target) { return {.kind = SettingKind::TextObject, .string = &target}; }
// Takes the pointer variable by reference, so the row can hold the address of the variable.
// Passing the pointer by value would leave the row with the address of a parameter that is gone
// after the call.
constexpr SettingRow pointer(const char *&target) { return {.kind = SettingKind::TextPointer, .pointer = &target}; }
constexpr SettingRow choice(int &target, const EnumTable &table)
{
    // The setting is an int here and not a typed enumeration, so the compiler cannot tell whether
    // the table belongs to it. The row has to pair them rightly, as `setting::bad_html` is paired
    // with `choices::bad_html`.
    return {.kind = SettingKind::Choice, .number = &target, .choices = &table};
}

// clang-format off
inline constexpr SettingRow rows[] = {
    flag(setting::accept_all_cookies).option("accept_all_cookies", PASS_3, Set, "take every cookie without asking, while cookies are handled").key("accept_all_cookies").saved("accept_all_cookies", N_("on: every cookie is accepted without asking;\noff: each one is asked about.")),
    seconds(setting::alertsecs).key("alertsecs"),
    text(setting::anonftp_password).saved("anonftp_password", N_("The password given for anonymous FTP; empty means your mail address.")).field("anonftp_password", N_("Password for anonymous ftp"), "F03"),
    flag(setting::auto_session).key("auto_session").keySortedAs("seek_frag_map_in_cur 1").savedOnRequest("auto_session", N_("on: the session is saved at the end and restored at the start.")).savedSortedAs("visited_links 1"),
    number(setting::auto_uncache_dirlists).key("auto_uncache_dirlists"),
    choice(setting::bad_html, choices::bad_html).savedOnRequest("bad_html", N_("What is done about bad HTML: ignore, trace, message or warn.")).field("bad_html", N_("Bad HTML messages"), "E08", badHtml),
    text(setting::bibp_bibhost).option("bibhost", PASS_3 | VALUE_FOLLOWS, "=URL\nthe local server of bibliographic addresses").key("bibp_bibhost"),
    text(setting::bibp_globalserver).key("bibp_globalserver"),
    flag(setting::block_multi_bookmarks).key("block_multi_bookmarks"),
    flag(setting::bold_h1).key("bold_h1"),
    flag(setting::bold_headers).key("bold_headers"),
    flag(setting::bold_name_anchors).key("bold_name_anchors"),
    flag(setting::book).option("book", PASS_3, Set, "start on the bookmark page"),
    text(setting::bookmark_file).saved("bookmark_file", N_("The bookmark file, relative to your home directory.")),
    flag(setting::scan_for_buried_news_refs).option("buried_news", PASS_3, Toggle, "switch the search of news articles for addresses\nof other articles").key("scan_for_buried_news_refs"),
    flag(setting::case_sensitive_searching).option("case", PASS_3, Set, "make searches tell upper from lower case").key("case_sensitive_always_on").saved("case_sensitive_searching", N_("on: searches tell upper from lower case.")).field("case_sensitive_searching", N_("Type of Search"), "A03", searching),
    flag(setting::no_table_center).option("center", PASS_3, Toggle, "switch the centring of tables").key("no_table_center"),
    text(setting::cfg).option("cfg", PASS_2 | VALUE_FOLLOWS, "=FILENAME\nread this configuration file in place of the default one"),
    flag(setting::checkmail).key("checkmail"),
    text(setting::cmd_log).option("cmd_log", PASS_2 | VALUE_FOLLOWS, "=FILENAME\nwrite the keys given to this file"),
    text(setting::cmd_script).option("cmd_script", PASS_2 | VALUE_FOLLOWS, "=FILENAME\ntake keys from this file (as written by -cmd_log)"),
    flag(setting::collapse_br_tags).option("collapse_br_tags", PASS_3, Toggle, "switch the collapsing of line breaks on empty lines").key("collapse_br_tags").savedOnRequest("collapse_br_tags", N_("on: a line break on an empty line adds no line.")).field("collapse_br_tags", N_("Collapse BR tags"), "E11", collapseBr, ReRenderWhenChanged),
    number(setting::connect_timeout).option("connect_timeout", PASS_3 | VALUE_FOLLOWS, "=N\nseconds to wait for a connection").key("connect_timeout"),
    flag(setting::conv_jisx0201kana).key("conv_jisx0201kana"),
    text(setting::cookie_accept_domains).key("cookie_accept_domains"),
    text(setting::user_cookie_accept_domains).savedList("cookie_accept_domains", N_("Domains whose cookies are accepted without asking, separated by commas.")),
    text(setting::cookie_file).option("cookie_file", PASS_3, "=FILENAME\nthe file cookies are read from").key("cookie_file").saved("cookie_file", N_("The file that keeps cookies between runs.")),
    text(setting::cookie_loose_invalid_domains).key("cookie_loose_invalid_domains"),
    text(setting::user_cookie_loose_invalid_domains).savedList("cookie_loose_invalid_domains", N_("Domains whose cookies are checked loosely.")),
    text(setting::cookie_query_invalid_domains).key("cookie_query_invalid_domains"),
    text(setting::user_cookie_query_invalid_domains).savedList("cookie_query_invalid_domains", N_("Domains for whose invalid cookies you are asked.")),
    text(setting::cookie_reject_domains).key("cookie_reject_domains"),
    text(setting::user_cookie_reject_domains).savedList("cookie_reject_domains", N_("Domains whose cookies are refused, separated by commas.")),
    text(setting::cookie_save_file).option("cookie_save_file", PASS_3, "=FILENAME\nthe file cookies are saved to").key("cookie_save_file"),
    text(setting::cookie_strict_invalid_domains).key("cookie_strict_invalid_domains"),
    text(setting::user_cookie_strict_invalid_domains).savedList("cookie_strict_invalid_domains", N_("Domains whose invalid cookies are refused.")),
    flag(setting::set_cookies).option("cookies", PASS_3, Toggle, "switch the handling of cookies").key("set_cookies").savedOnRequest("set_cookies", N_("on: cookies are handled.")),
    flag(setting::no_forced_core_dump).option("core", PASS_3, Toggle, "switch the core dump after a fatal error").key("no_forced_core_dump"),
    flag(setting::curses_pads).option("curses_pads", PASS_3, Toggle, "switch the wide screen pads that let pages shift sideways"),
    flag(setting::debug_partial).option("debug_partial", PASS_3, Toggle, "show each stage of a partial display, pausing between them"),
    choice(setting::keypad_mode, choices::keypad_mode).key("default_keypad_mode").saved("keypad_mode", nullptr),
    choice(setting::default_user_mode, choices::user_mode).key("default_user_mode").saved("user_mode", N_("NOVICE, INTERMEDIATE or ADVANCED.")),
    seconds(setting::delaysecs).option("delay", PASS_3 | VALUE_FOLLOWS, "=NNN\nseconds that progress messages stay (fractions allowed)").key("delaysecs").keySortedAs("cso_proxy 1"),
    choice(setting::dir_list_order, choices::dir_list_order).saved("dir_list_order", N_("The order of local directory listings.")).field("dir_list_order", N_("Local directory sort order"), "G04", dirOrders),
    choice(setting::dir_list_style, choices::dir_list_style).saved("dir_list_style", N_("Whether directories or files come first in listings, or neither.")).field("dir_list_style", N_("Local directory sort criteria"), "G03", dirStyles),
    text(setting::display).savedOnRequest("display", N_("The X display for programs that are started.")),
    flag(setting::dont_wrap_pre).option("dont_wrap_pre", PASS_3, Set, "do not wrap preformatted text in dumps, and mark where\nit is wrapped on the screen").key("dont_wrap_pre"),
    flag(setting::emacs_keys_always_on).option("emacskeys", PASS_3, Set, "move with the keys of Emacs").key("emacs_keys_always_on").saved("emacs_keys", N_("on: the keys of Emacs move around.")),
    flag(setting::enable_scrollback).option("enable_scrollback", PASS_3, Toggle, "switch support for the scroll-back of terminal programs").key("enable_scrollback").keySortedAs("enable_zorbelrc 1"),
    choice(setting::file_sorting_method, choices::file_sorting_method).saved("file_sorting_method", N_("The order of FTP listings.")).field("file_sorting_method", N_("FTP sort criteria"), "G02", ftpSorts),
    flag(setting::force_8bit_toupper).key("force_8bit_toupper"),
    choice(setting::force_cookie_prompt, choices::prompt).key("force_cookie_prompt").savedOnRequest("force_cookie_prompt", N_("The answer to questions about cookies: prompt, yes or no.")).field("force_cookie_prompt", N_("Invalid-Cookie Prompting"), "B02", prompting),
    flag(setting::force_empty_hrefless_a).option("force_empty_hrefless_a", PASS_3, Set, "end each A element without HREF where it starts").key("force_empty_hrefless_a"),
    flag(setting::force_html).option("force_html", PASS_3, Set, "take the first document as HTML").key("force_html"),
    flag(setting::force_ssl_cookies_secure).option("force_secure", PASS_3, Toggle, "switch marking cookies that came over TLS as secure").key("force_ssl_cookies_secure"),
    choice(setting::force_ssl_prompt, choices::prompt).key("force_ssl_prompt").savedOnRequest("force_ssl_prompt", N_("The answer to questions about certificates: prompt, yes or no.")).field("force_ssl_prompt", N_("SSL Prompting"), "B03", prompting),
    flag(setting::forms_options).option("forms_options", PASS_3, Toggle, "switch between the options form and the simple options menu").key("forms_options"),
    flag(setting::no_from_header).option("from", PASS_3, Toggle, "switch sending the From header").key("no_from_header"),
    flag(setting::ftp_access).option("ftp", PASS_3, Unset, "forbid FTP"),
    text(setting::ftp_format).key("ftp_format"),
    text(setting::global_extension_map).key("global_extension_map"),
    text(setting::global_mailcap).key("global_mailcap"),
    flag(setting::gotobuffer).key("gotobuffer"),
    flag(setting::guess_scheme).key("guess_scheme").keySortedAs("gzip_path 1"),
    flag(setting::head).option("head", PASS_3, Set, "ask for the headers of the document only (HEAD)"),
    text(setting::helpfile).key("helpfile"),
    text(setting::hidden_link_marker).key("hidden_link_marker").keySortedAs("hiddenlinks 1"),
    flag(setting::historical_comments).option("historical", PASS_3, Toggle, "switch whether '>' alone ends a comment").key("historical_comments"),
    flag(setting::html5_charsets).option("html5_charsets", PASS_3, Toggle, "switch reading ISO-8859-1 and US-ASCII as windows-1252").key("html5_charsets").savedOnRequest("html5_charsets", N_("on: ISO-8859-1 and US-ASCII pages are read as windows-1252.")).field("html5_charsets", N_("Use HTML5 charset replacements"), "D02", {}, CharsetWhenChanged),
    choice(setting::http_protocol, choices::http_protocol).field("http_protocol", N_("HTTP protocol"), "F09", httpProtocols),
    flag(setting::make_links_for_all_images).option("image_links", PASS_3, Toggle, "switch links to every image").key("make_links_for_all_images").savedOnRequest("make_links_for_all_images", N_("on: every image is a link to itself.")).savedSortedAs("make_pseudo_alts_for_inlines 1"),
    text(setting::default_index_file).option("index", PASS_3 | VALUE_FOLLOWS, "=URL\nthe page of searches").key("default_index_file"),
    seconds(setting::infosecs).key("infosecs"),
    flag(setting::no_ismap_if_usemap).option("ismap", PASS_3, Toggle, "switch leaving out server-side maps of images that have a\nclient-side one").key("no_ismap_if_usemap"),
    text(setting::jump_prompt).key("jump_prompt"),
    flag(setting::jumpbuffer).key("jumpbuffer"),
    flag(setting::justify).option("justify", PASS_3, Set, "justify text to both margins").key("justify"),
    number(setting::justify_max_void_percent).key("justify_max_void_percent"),
    flag(setting::leftarrow_in_textfield_prompt).key("leftarrow_in_textfield_prompt"),
    number(setting::crawl_link_number).option("link", PASS_3 | VALUE_FOLLOWS, "=NUMBER\nthe first number of the link files that -crawl writes"),
    text(setting::list_format).key("list_format"),
    flag(setting::list_inline).option("list_inline", PASS_3, Toggle, "in dumps, show addresses in the text rather than numbers").key("list_inline"),
    flag(setting::list_news_dates).key("list_news_dates"),
    flag(setting::list_news_numbers).key("list_news_numbers"),
    flag(setting::listonly).option("listonly", PASS_3, Toggle, "in dumps, write only the list of links").key("listonly").keySortedAs("leftarrow_in_textfield_prompt 1"),
    text(setting::local_domain).key("local_domain").keySortedAs("locale_charset 1"),
    flag(setting::locale_charset).key("locale_charset").savedOnRequest("locale_charset", N_("on: the locale chooses the display charset.")).field("locale_charset", N_("Use locale-based character set"), "D01"),
    flag(setting::localhost).option("localhost", PASS_3, Set, "allow only documents on this machine").key("localhost"),
    number(setting::max_cookies_buffer).key("max_cookies_buffer"),
    number(setting::max_cookies_domain).key("max_cookies_domain"),
    number(setting::max_cookies_global).key("max_cookies_global"),
    number(setting::max_uri_size).key("max_uri_size"),
    seconds(setting::messagesecs).key("messagesecs"),
    flag(setting::minimal_comments).option("minimal", PASS_3, Toggle, "switch between minimal and strict reading of comments").key("minimal_comments"),
    choice(setting::multi_bookmark_support, choices::multi_bookmark).key("multi_bookmark_support").saved("sub_bookmarks", N_("Sub-bookmark files: OFF, STANDARD or ADVANCED.")),
    flag(setting::ncr_in_bookmarks).key("ncr_in_bookmarks"),
    flag(setting::no_dot_files).key("no_dot_files"),
    flag(setting::no_pause).key("no_pause").savedOnRequest("no_pause", N_("on: messages do not pause.")).savedSortedAs("visited_links 3"),
    flag(setting::nocc).option("nocc", PASS_3, Set, "do not offer a copy of sent mail"),
    flag(setting::no_file_referer).option("nofilereferer", PASS_3, Set, "send no Referer header for local files").key("no_file_referer"),
    flag(setting::nolist).option("nolist", PASS_3, Set, "in dumps, leave out the list of links"),
    flag(setting::mail_system_error_logging).option("nolog", PASS_3, Unset, "mail no error reports to the owners of documents").key("mail_system_error_logging"),
    flag(setting::no_margins).option("nomargins", PASS_3, Set, "build the default style sheet without margins").key("no_margins"),
    flag(setting::nonrestarting_sigwinch).option("nonrestarting_sigwinch", PASS_3, Set, "let a change of window size interrupt waits"),
    flag(setting::nonumbers).option("nonumbers", PASS_3, Set, "number neither links nor fields"),
    flag(restriction::print).option("noprint", PASS_3, Set, "forbid most printing, as -restrictions=print does"),
    flag(setting::noredir).option("noredir", PASS_3, Set, "do not follow redirections"),
    flag(setting::no_referer_header).option("noreferer", PASS_3, Set, "send no Referer header").key("no_referer_header"),
    flag(setting::nostatus).option("nostatus", PASS_3, Set, "show fewer messages on the status line"),
    flag(setting::no_title).option("notitle", PASS_3, Set, "leave out the title line").key("no_title"),
    flag(setting::number_fields).option("number_fields", PASS_3, Set, "number links and form fields"),
    flag(setting::number_fields_on_left).key("number_fields_on_left").keySortedAs("nntpserver 1"),
    flag(setting::number_links).option("number_links", PASS_3, Set, "number links"),
    flag(setting::number_links_on_left).key("number_links_on_left").keySortedAs("nntpserver 2"),
    flag(setting::partial).option("partial", PASS_3, Toggle, "switch showing pages while they load").key("partial"),
    number(setting::partial_thres).option("partial_thres", PASS_3 | VALUE_FOLLOWS, "[=NUMBER]\nlines to load before a partly loaded page is redrawn").key("partial_thres"),
    flag(setting::ftp_passive).option("passive_ftp", PASS_3, Toggle, "switch passive FTP data connections").key("ftp_passive").savedOnRequest("ftp_passive", N_("on: FTP data connections are passive.")).field("ftp_passive", N_("Use Passive FTP"), "G01"),
    flag(setting::persistent_cookies).key("persistent_cookies"),
    text(setting::personal_extension_map).key("personal_extension_map"),
    text(setting::personal_mail_address).saved("personal_mail_address", N_("Your mail address.")).field("personal_mail_address", N_("Personal mail address"), "F01"),
    text(setting::personal_mail_name).saved("personal_mail_name", N_("Your name in mail.")).field("personal_mail_name", N_("Personal name for mail"), "F02"),
    text(setting::personal_mailcap).key("personal_mailcap"),
    flag(ZBCommandLine.popup_flag).option("popup", PASS_3, Unset, "switch between popup lists and radio buttons for selections\nof one choice"),
    text(setting::preferred_charset).key("preferred_charset").saved("preferred_charset", N_("The charsets asked of servers.")).field("preferred_charset", N_("Preferred document character set"), "F07", {}, ReloadWhenChanged).narrowField(),
    choice(setting::preferred_content_type, choices::content_type).key("preferred_content_type").savedOnRequest("preferred_content_type", N_("The type of documents that say none.")).field("preferred_content_type", N_("Preferred content type"), "F04", contentTypes),
    choice(setting::preferred_encoding, choices::encoding).key("preferred_encoding").savedOnRequest("preferred_encoding", N_("The compressions offered to servers.")).field("preferred_encoding", N_("Preferred encoding"), "F06", encodings),
    text(setting::preferred_language).key("preferred_language").saved("preferred_language", N_("The languages asked of servers, best first.")).field("preferred_language", N_("Preferred document language"), "F08", {}, ReloadWhenChanged).narrowField(),
    choice(setting::preferred_media_types, choices::media_types).key("preferred_media_types").savedOnRequest("preferred_media_types", N_("The viewers whose types are offered to servers.")).field("preferred_media_types", N_("Preferred media type"), "F05", mediaTypes),
    flag(setting::preparsed).option("preparsed", PASS_3, Set, "show HTML as it was understood, in -source and the\nsource view"),
    flag(setting::prepend_base_to_source).key("prepend_base_to_source"),
    flag(setting::prepend_charset_to_source).key("prepend_charset_to_source"),
    flag(setting::prettysrc).option("prettysrc", PASS_3, Set, "highlight the source view and make its addresses links").key("prettysrc"),
    flag(setting::prettysrc_view_no_anchor_numbering).key("prettysrc_view_no_anchor_numbering"),
    flag(setting::make_pseudo_alts_for_inlines).option("pseudo_inlines", PASS_3, Toggle, "switch labels for images without ALT").key("make_pseudo_alts_for_inlines").savedOnRequest("make_pseudo_alts_for_inlines", N_("on: images without ALT text show a label.")),
    flag(setting::quit_default_yes).key("quit_default_yes"),
    flag(setting::default_raw_mode).option("raw", PASS_3, Unset, "switch the starting 8-bit or CJK mode of the display charset"),
    number(setting::read_timeout).option("read_timeout", PASS_3 | VALUE_FOLLOWS, "=N\nseconds to wait for data").optionSortedAs("realm 1").key("read_timeout"),
    flag(setting::realm).option("realm", PASS_3, Set, "allow only addresses within the start page's realm"),
    flag(setting::reload).option("reload", PASS_3, Set, "fetch the first document afresh, past any proxy's cache"),
    seconds(setting::replaysecs).key("replaysecs"),
    flag(setting::always_resubmit_posts).option("resubmit_posts", PASS_3, Toggle, "switch sending forms with POST again when their result is\nrevisited from the history").key("always_resubmit_posts"),
    flag(setting::reuse_tempfiles).key("reuse_tempfiles"),
    flag(setting::rlogin_access).option("rlogin", PASS_3, Unset, "forbid rlogin"),
    text(setting::save_space).key("save_space"),
    flag(setting::scrollbar).option("scrollbar", PASS_3, Toggle, "switch the scroll bar").key("scrollbar").savedOnRequest("scrollbar", N_("on: a scroll bar takes the rightmost column.")).field("scrollbar", N_("Show scrollbar"), "E05", {}, ReRender),
    flag(setting::scrollbar_arrow).option("scrollbar_arrow", PASS_3, Toggle, "switch the arrows at the ends of the scroll bar").key("scrollbar_arrow"),
    flag(setting::seek_frag_area_in_cur).key("seek_frag_area_in_cur"),
    flag(setting::seek_frag_map_in_cur).key("seek_frag_map_in_cur"),
    flag(setting::send_useragent).savedOnRequest("send_useragent", N_("on: the User-Agent header is sent.")),
    text(setting::session).option("session", PASS_2 | VALUE_FOLLOWS, "=FILENAME\nrestore the session from this file and save it there"),
    text(setting::session_file).key("session_file").savedOnRequest("session_file", N_("The file of the saved session.")).savedSortedAs("visited_links 2"),
    text(setting::sessionin).option("sessionin", PASS_2 | VALUE_FOLLOWS, "=FILENAME\nrestore the session from this file"),
    text(setting::sessionout).option("sessionout", PASS_2 | VALUE_FOLLOWS, "=FILENAME\nsave the session to this file"),
    flag(setting::short_url).option("short_url", PASS_3, Set, "show long addresses on the status line by their ends").key("short_url"),
    flag(setting::show_cfg).option("show_cfg", PASS_1, Set, "list the configuration as it is read, and end"),
    choice(setting::show_color, choices::show_color).saved("show_color", N_("Colour: default, never or always.")),
    flag(ZBCommandLine.show_cursor_flag).option("show_cursor", PASS_3, Toggle, "switch showing the cursor on the current link"),
    flag(setting::show_cursor).key("show_cursor").saved("show_cursor", N_("on: the cursor stays visible on the current link.")).field("show_cursor", N_("Show cursor"), "E03"),
    flag(setting::show_dotfiles).saved("show_dotfiles", N_("on: files whose names begin with '.' are listed.")),
    text(setting::show_kb_name).key("show_kb_name"),
    choice(setting::show_kb_rate, choices::kb_rate).key("show_kb_rate").savedOnRequest("show_kb_rate", N_("How the progress of transfers is shown.")),
    flag(setting::show_rate).option("show_rate", PASS_3, Toggle, "switch showing the transfer rate"),
    flag(setting::soft_dquotes).option("soft_dquotes", PASS_3, Toggle, "switch whether '>' also ends a quoted attribute value").key("soft_dquotes"),
    choice(setting::source_cache, choices::source_cache).key("source_cache"),
    choice(setting::source_cache_for_aborted, choices::source_cache_for_aborted).key("source_cache_for_aborted"),
    text(setting::ssl_cert_file).key("ssl_cert_file"),
    text(setting::ssl_client_cert_file).key("ssl_client_cert_file").field("ssl_client_cert_file", N_("SSL client certificate file"), "B04"),
    text(setting::ssl_client_key_file).key("ssl_client_key_file").field("ssl_client_key_file", N_("SSL client key file"), "B05"),
    flag(setting::stack_dump).option("stack_dump", PASS_3, Set, "install no handlers for interrupts and fatal faults"),
    flag(setting::startfile_ok).option("startfile_ok", PASS_3, Set, "with -validate, allow a start page and home page that are\nnot http"),
    flag(setting::bad_html_to_stderr).option("stderr", PASS_3, Set, "with -dump or -source, write warnings to standard error"),
    flag(setting::stdin_startfile).option("stdin", PASS_3, Set, "read the start page from standard input"),
    flag(setting::strip_dotdot_urls).key("strip_dotdot_urls"),
    text(setting::system_mail).key("system_mail"),
    text(setting::system_mail_flags).key("system_mail_flags"),
    flag(ZBCommandLine.tagsoup).option("tagsoup", PASS_3, Set, "read HTML as tag soup rather than strictly"),
    flag(setting::telnet_access).option("telnet", PASS_3, Unset, "forbid telnet"),
    pointer(setting::term).option("term", PASS_3 | VALUE_FOLLOWS, "=TERM\nthe terminal type"),
    flag(setting::tlog).option("tlog", PASS_2, Toggle, "switch keeping the trace in a log file"),
    flag(setting::textfields_need_activation).option("tna", PASS_3, Set, "make text fields editable only once activated").key("textfields_need_activation"),
    flag(setting::trace).option("trace", PASS_1, Set, "trace what the program does"),
    number(setting::trace_mask).option("trace_mask", PASS_1, "the groups of wordier traces wanted as well"),
    flag(setting::track_internal_links).key("track_internal_links"),
    flag(setting::trim_blank_lines).option("trim_blank_lines", PASS_2, Toggle, "switch dropping blank lines at the end of documents and\nafter line breaks").key("trim_blank_lines").savedOnRequest("trim_blank_lines", N_("on: blank lines at the end of documents are dropped.")).field("trim_blank_lines", N_("Trim blank lines"), "E12", trimLines, ReRenderWhenChanged),
    flag(setting::trim_input_fields).option("trim_input_fields", PASS_2, Set, "drop trailing blanks from text fields").key("trim_input_fields"),
    flag(setting::underline_links).option("underline_links", PASS_3, Toggle, "switch between underlined and bold links").key("underline_links").savedOnRequest("underline_links", N_("on: links are underlined; off: bold.")).field("underline_links", N_("Underline links"), "E04"),
    flag(setting::substitute_underscores).option("underscore", PASS_3, Toggle, "switch writing underlined text _like this_ in dumps").key("substitute_underscores"),
    flag(setting::unique_urls).option("unique_urls", PASS_3, Toggle, "switch giving links to the same address one number").key("unique_urls"),
    text(setting::url_domain_prefixes).key("url_domain_prefixes"),
    text(setting::url_domain_suffixes).key("url_domain_suffixes"),
    flag(setting::use_mouse).option("use_mouse", PASS_3, Set, "use the mouse").key("use_mouse"),
    flag(setting::use_select_popups).key("use_select_popups").saved("select_popups", N_("on: selections of one choice are popup lists;\noff: they are lists of radio buttons.")).field("select_popups", N_("Popups for select fields"), "E06"),
    text(setting::useragent).option("useragent", PASS_3 | VALUE_FOLLOWS, "=Name\nthe User-Agent header's text").savedOnRequest("useragent", N_("The User-Agent header's text.")),
    flag(ZBCommandLine.validate).option("validate", PASS_2, Set, "allow only http addresses, with more restrictions than\n-anonymous, for checking a site"),
    flag(setting::verbose_images).option("verbose", PASS_3, Toggle, "switch file names in the labels of images").key("verbose_images").saved("verbose_images", N_("on: image labels show file names.")).field("verbose_images", N_("Verbose images"), "E10", verboseImages, ReRenderWhenChanged),
    flag(setting::vi_keys_always_on).option("vikeys", PASS_3, Set, "move with the keys of vi").key("vi_keys_always_on").saved("vi_keys", N_("on: the keys of vi move around.")),
    choice(setting::visited_links, choices::visited_links).saved("visited_links", N_("The order of the visited-links page.")),
    flag(setting::wait_viewer_termination).key("wait_viewer_termination"),
    flag(setting::with_backspaces).option("with_backspaces", PASS_3, Set, "write emphasis with backspaces in dumps").key("with_backspaces"),
    flag(setting::xhtml_parsing).option("xhtml_parsing", PASS_3, Set, "read XHTML documents by its rules for empty elements").key("xhtml_parsing").keySortedAs("xloadimage_command 1"),
    text(setting::xloadimage_command).key("xloadimage_command"),
    text(setting::zorbel_host_name).key("zorbel_host_name").keySortedAs("localhost_alias 1"),
    text(setting::zss).option("zss", PASS_2 | VALUE_FOLLOWS, "=FILENAME\nthe colour-style sheet").optionSortedAs("localhost 1"),
};
// clang-format on

/// The rows of one place and that place's own rows, in the order of their names (or the names they sort as).
template <class Row, size_t Count, class Own, size_t OwnCount, class Has, class Make, class SortAs>
constexpr std::array<Row, Count> gather(const Own (&own)[OwnCount], Has has, Make make, SortAs sortAs)
{
    // A row together with the name it sorts by. The name is a view, which costs no copy because it
    // looks into string literals. It is dropped at the end, as the finished table needs the order
    // only and not the sort names.
    struct Entry {
        std::string_view order;
        Row row;
    };
    // `Count` comes from the caller and has to be `OwnCount` plus the number of rows that `has`
    // accepts, which `countOf` gives for the same predicate. If it is too small, the writes below
    // run past the end, which the compiler rejects in a constant expression. If it is too large,
    // the table ends in default rows. `Row` needs a default constructor, since the array is filled
    // after it is made.
    std::array<Entry, Count> entries{};
    size_t count = 0;
    // The place's own rows go in first. Each needs a name or a sort name, since a view cannot be
    // made from a null pointer.
    for (const Own &item : own)
        entries[count++] = {item.sortAs ? item.sortAs : item.row.name, item.row};
    // `has` must accept only rows for which `sortAs` gives a real name, which is why a row without
    // a name in this place has to be turned away here. `make` then turns the setting into the
    // place's own row type.
    for (const SettingRow &row : rows)
        if (has(row))
            entries[count++] = {sortAs(row), make(row)};
    // An insertion sort. The strict comparison keeps entries with equal names in the order they
    // came in: own rows first, then settings as listed above. Among the saved names,
    // "visited_links 1", "visited_links 3", "visited_links 2" and "visited_links" arrive in this
    // order. The third moves ahead of the second, and the last moves ahead of all three, which
    // leaves `visited_links`, `auto_session`, `session_file` and `no_pause`. Names are compared by
    // character codes, so '_' comes before the small letters.
    for (size_t i = 1; i < count; ++i)
        for (size_t j = i; j > 0 && entries[j].order < entries[j - 1].order; --j)
            std::swap(entries[j], entries[j - 1]);
    std::array<Row, Count> table{};
    // Stops at `count` and not at `Count`, so places that were never filled keep the default row
    // made above.
    for (size_t i = 0; i < count; ++i)
        table[i] = entries[i].row;
    return table;
}

/// How many rows have a place.
template <class Has> constexpr size_t countOf(Has has) { return std::count_if(std::begin(rows), std::end(rows), has); }

} // namespace settingrows
