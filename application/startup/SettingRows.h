/// The settings: one row for each, with its variable, its kind and the places that may set it (the command line and
/// the configuration file). The option table and the configuration keys are made from these rows together with their
/// own rows for what is not a setting (an option or a key that runs a function or has a parser of its own). A new
/// setting is one row here and its variable in the `Settings.h` of the lowest folder that reads it.
#pragma once

#include "application/startup/CommandLine.h"
#include "application/startup/Enumerations.h"
#include "application/startup/OptionTable.h"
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

enum class SettingKind {
    Flag,
    Number,
    /// Seconds, held in milliseconds.
    Seconds,
    Text,
    /// A text held in a `std::string`.
    TextObject,
    /// A text that is a `const char *`.
    TextPointer,
    /// An enumeration with a table of names.
    Choice,
};

struct SettingRow {
    SettingKind kind = SettingKind::Flag;
    /// The variable: the member that `kind` names.
    union {
        bool *flag = nullptr;
        int *number;
        SettingString *text;
        std::string *string;
        const char **pointer;
    };
    const EnumTable *choices = nullptr;

    /// The command-line option: its name, its pass with `OPTION_VALUE_MAY_FOLLOW`, what it does to a flag, and its
    /// help (a help that begins with '=' names the value before its first line break).
    const char *optionName = nullptr;
    unsigned optionType = 0;
    OptionKind optionKind = OptionKind::Set;
    const char *help = nullptr;
    /// The configuration key.
    const char *keyName = nullptr;
    /// Each table is in the order of its names; a row whose place in a table is not the place of its name gives the
    /// name it sorts as there, so that -help and the configuration keep their order.
    const char *optionSortAs = nullptr;
    const char *keySortAs = nullptr;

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
        constexpr OptionKind kinds[] = {OptionKind::Set,    OptionKind::Integer, OptionKind::Time,
                                        OptionKind::String, OptionKind::String,  OptionKind::StringPointer};
        return option(name, type, kinds[static_cast<int>(kind)], text);
    }
    constexpr SettingRow key(const char *name) const
    {
        SettingRow row = *this;
        row.keyName = name;
        return row;
    }
    constexpr SettingRow optionSortedAs(const char *name) const
    {
        SettingRow row = *this;
        row.optionSortAs = name;
        return row;
    }
    constexpr SettingRow keySortedAs(const char *name) const
    {
        SettingRow row = *this;
        row.keySortAs = name;
        return row;
    }
};

namespace settingrows {

using enum OptionKind;
constexpr unsigned VALUE_FOLLOWS = OPTION_VALUE_MAY_FOLLOW;

constexpr SettingRow flag(bool &target) { return {.kind = SettingKind::Flag, .flag = &target}; }
constexpr SettingRow number(int &target) { return {.kind = SettingKind::Number, .number = &target}; }
constexpr SettingRow seconds(int &target) { return {.kind = SettingKind::Seconds, .number = &target}; }
constexpr SettingRow text(SettingString &target) { return {.kind = SettingKind::Text, .text = &target}; }
constexpr SettingRow text(std::string &target) { return {.kind = SettingKind::TextObject, .string = &target}; }
constexpr SettingRow pointer(const char *&target) { return {.kind = SettingKind::TextPointer, .pointer = &target}; }
constexpr SettingRow choice(int &target, const EnumTable &table)
{
    return {.kind = SettingKind::Choice, .number = &target, .choices = &table};
}

// clang-format off
inline constexpr SettingRow rows[] = {
    flag(setting::accept_all_cookies).option("accept_all_cookies", PASS_3, Set, "take every cookie without asking, while cookies are handled").key("accept_all_cookies"),
    seconds(setting::alertsecs).key("alertsecs"),
    flag(setting::auto_session).key("auto_session").keySortedAs("seek_frag_map_in_cur 1"),
    number(setting::auto_uncache_dirlists).key("auto_uncache_dirlists"),
    text(setting::bibp_bibhost).option("bibhost", PASS_3 | VALUE_FOLLOWS, "=URL\nthe local server of bibliographic addresses").key("bibp_bibhost"),
    text(setting::bibp_globalserver).key("bibp_globalserver"),
    flag(setting::block_multi_bookmarks).key("block_multi_bookmarks"),
    flag(setting::bold_h1).key("bold_h1"),
    flag(setting::bold_headers).key("bold_headers"),
    flag(setting::bold_name_anchors).key("bold_name_anchors"),
    flag(setting::book).option("book", PASS_3, Set, "start on the bookmark page"),
    flag(setting::scan_for_buried_news_refs).option("buried_news", PASS_3, Toggle, "switch the search of news articles for addresses\nof other articles").key("scan_for_buried_news_refs"),
    flag(setting::case_sensitive_searching).option("case", PASS_3, Set, "make searches tell upper from lower case").key("case_sensitive_always_on"),
    flag(setting::no_table_center).option("center", PASS_3, Toggle, "switch the centring of tables").key("no_table_center"),
    text(setting::cfg).option("cfg", PASS_2 | VALUE_FOLLOWS, "=FILENAME\nread this configuration file in place of the default one"),
    flag(setting::checkmail).key("checkmail"),
    text(setting::cmd_log).option("cmd_log", PASS_2 | VALUE_FOLLOWS, "=FILENAME\nwrite the keys given to this file"),
    text(setting::cmd_script).option("cmd_script", PASS_2 | VALUE_FOLLOWS, "=FILENAME\ntake keys from this file (as written by -cmd_log)"),
    flag(setting::collapse_br_tags).option("collapse_br_tags", PASS_3, Toggle, "switch the collapsing of line breaks on empty lines").key("collapse_br_tags"),
    number(setting::connect_timeout).option("connect_timeout", PASS_3 | VALUE_FOLLOWS, "=N\nseconds to wait for a connection").key("connect_timeout"),
    flag(setting::conv_jisx0201kana).key("conv_jisx0201kana"),
    text(setting::cookie_accept_domains).key("cookie_accept_domains"),
    text(setting::cookie_file).option("cookie_file", PASS_3, "=FILENAME\nthe file cookies are read from").key("cookie_file"),
    text(setting::cookie_loose_invalid_domains).key("cookie_loose_invalid_domains"),
    text(setting::cookie_query_invalid_domains).key("cookie_query_invalid_domains"),
    text(setting::cookie_reject_domains).key("cookie_reject_domains"),
    text(setting::cookie_save_file).option("cookie_save_file", PASS_3, "=FILENAME\nthe file cookies are saved to").key("cookie_save_file"),
    text(setting::cookie_strict_invalid_domains).key("cookie_strict_invalid_domains"),
    flag(setting::set_cookies).option("cookies", PASS_3, Toggle, "switch the handling of cookies").key("set_cookies"),
    flag(setting::no_forced_core_dump).option("core", PASS_3, Toggle, "switch the core dump after a fatal error").key("no_forced_core_dump"),
    flag(setting::curses_pads).option("curses_pads", PASS_3, Toggle, "switch the wide screen pads that let pages shift sideways"),
    flag(setting::debug_partial).option("debug_partial", PASS_3, Toggle, "show each stage of a partial display, pausing between them"),
    choice(setting::keypad_mode, choices::keypad_mode).key("default_keypad_mode"),
    choice(setting::default_user_mode, choices::user_mode).key("default_user_mode"),
    seconds(setting::delaysecs).option("delay", PASS_3 | VALUE_FOLLOWS, "=NNN\nseconds that progress messages stay (fractions allowed)").key("delaysecs").keySortedAs("cso_proxy 1"),
    flag(setting::dont_wrap_pre).option("dont_wrap_pre", PASS_3, Set, "do not wrap preformatted text in dumps, and mark where\nit is wrapped on the screen").key("dont_wrap_pre"),
    flag(setting::emacs_keys_always_on).option("emacskeys", PASS_3, Set, "move with the keys of Emacs").key("emacs_keys_always_on"),
    flag(setting::enable_scrollback).option("enable_scrollback", PASS_3, Toggle, "switch support for the scroll-back of terminal programs").key("enable_scrollback").keySortedAs("enable_zorbelrc 1"),
    flag(setting::force_8bit_toupper).key("force_8bit_toupper"),
    choice(setting::force_cookie_prompt, choices::prompt).key("force_cookie_prompt"),
    flag(setting::force_empty_hrefless_a).option("force_empty_hrefless_a", PASS_3, Set, "end each A element without HREF where it starts").key("force_empty_hrefless_a"),
    flag(setting::force_html).option("force_html", PASS_3, Set, "take the first document as HTML").key("force_html"),
    flag(setting::force_ssl_cookies_secure).option("force_secure", PASS_3, Toggle, "switch marking cookies that came over TLS as secure").key("force_ssl_cookies_secure"),
    choice(setting::force_ssl_prompt, choices::prompt).key("force_ssl_prompt"),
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
    flag(setting::html5_charsets).option("html5_charsets", PASS_3, Toggle, "switch reading ISO-8859-1 and US-ASCII as windows-1252").key("html5_charsets"),
    flag(setting::make_links_for_all_images).option("image_links", PASS_3, Toggle, "switch links to every image").key("make_links_for_all_images"),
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
    flag(setting::locale_charset).key("locale_charset"),
    flag(setting::localhost).option("localhost", PASS_3, Set, "allow only documents on this machine").key("localhost"),
    number(setting::max_cookies_buffer).key("max_cookies_buffer"),
    number(setting::max_cookies_domain).key("max_cookies_domain"),
    number(setting::max_cookies_global).key("max_cookies_global"),
    number(setting::max_uri_size).key("max_uri_size"),
    seconds(setting::messagesecs).key("messagesecs"),
    flag(setting::minimal_comments).option("minimal", PASS_3, Toggle, "switch between minimal and strict reading of comments").key("minimal_comments"),
    choice(setting::multi_bookmark_support, choices::multi_bookmark).key("multi_bookmark_support"),
    flag(setting::ncr_in_bookmarks).key("ncr_in_bookmarks"),
    flag(setting::no_dot_files).key("no_dot_files"),
    flag(setting::no_pause).key("no_pause"),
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
    flag(setting::ftp_passive).option("passive_ftp", PASS_3, Toggle, "switch passive FTP data connections").key("ftp_passive"),
    flag(setting::persistent_cookies).key("persistent_cookies"),
    text(setting::personal_extension_map).key("personal_extension_map"),
    text(setting::personal_mailcap).key("personal_mailcap"),
    flag(ZBCommandLine.popup_flag).option("popup", PASS_3, Unset, "switch between popup lists and radio buttons for selections\nof one choice"),
    text(setting::preferred_charset).key("preferred_charset"),
    choice(setting::preferred_content_type, choices::content_type).key("preferred_content_type"),
    choice(setting::preferred_encoding, choices::encoding).key("preferred_encoding"),
    text(setting::preferred_language).key("preferred_language"),
    choice(setting::preferred_media_types, choices::media_types).key("preferred_media_types"),
    flag(setting::preparsed).option("preparsed", PASS_3, Set, "show HTML as it was understood, in -source and the\nsource view"),
    flag(setting::prepend_base_to_source).key("prepend_base_to_source"),
    flag(setting::prepend_charset_to_source).key("prepend_charset_to_source"),
    flag(setting::prettysrc).option("prettysrc", PASS_3, Set, "highlight the source view and make its addresses links").key("prettysrc"),
    flag(setting::prettysrc_view_no_anchor_numbering).key("prettysrc_view_no_anchor_numbering"),
    flag(setting::make_pseudo_alts_for_inlines).option("pseudo_inlines", PASS_3, Toggle, "switch labels for images without ALT").key("make_pseudo_alts_for_inlines"),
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
    flag(setting::scrollbar).option("scrollbar", PASS_3, Toggle, "switch the scroll bar").key("scrollbar"),
    flag(setting::scrollbar_arrow).option("scrollbar_arrow", PASS_3, Toggle, "switch the arrows at the ends of the scroll bar").key("scrollbar_arrow"),
    flag(setting::seek_frag_area_in_cur).key("seek_frag_area_in_cur"),
    flag(setting::seek_frag_map_in_cur).key("seek_frag_map_in_cur"),
    text(setting::session).option("session", PASS_2 | VALUE_FOLLOWS, "=FILENAME\nrestore the session from this file and save it there"),
    text(setting::session_file).key("session_file"),
    text(setting::sessionin).option("sessionin", PASS_2 | VALUE_FOLLOWS, "=FILENAME\nrestore the session from this file"),
    text(setting::sessionout).option("sessionout", PASS_2 | VALUE_FOLLOWS, "=FILENAME\nsave the session to this file"),
    flag(setting::short_url).option("short_url", PASS_3, Set, "show long addresses on the status line by their ends").key("short_url"),
    flag(setting::show_cfg).option("show_cfg", PASS_1, Set, "list the configuration as it is read, and end"),
    flag(ZBCommandLine.show_cursor_flag).option("show_cursor", PASS_3, Toggle, "switch showing the cursor on the current link"),
    flag(setting::show_cursor).key("show_cursor"),
    text(setting::show_kb_name).key("show_kb_name"),
    choice(setting::show_kb_rate, choices::kb_rate).key("show_kb_rate"),
    flag(setting::show_rate).option("show_rate", PASS_3, Toggle, "switch showing the transfer rate"),
    flag(setting::soft_dquotes).option("soft_dquotes", PASS_3, Toggle, "switch whether '>' also ends a quoted attribute value").key("soft_dquotes"),
    choice(setting::source_cache, choices::source_cache).key("source_cache"),
    choice(setting::source_cache_for_aborted, choices::source_cache_for_aborted).key("source_cache_for_aborted"),
    text(setting::ssl_cert_file).key("ssl_cert_file"),
    text(setting::ssl_client_cert_file).key("ssl_client_cert_file"),
    text(setting::ssl_client_key_file).key("ssl_client_key_file"),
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
    flag(setting::trim_blank_lines).option("trim_blank_lines", PASS_2, Toggle, "switch dropping blank lines at the end of documents and\nafter line breaks").key("trim_blank_lines"),
    flag(setting::trim_input_fields).option("trim_input_fields", PASS_2, Set, "drop trailing blanks from text fields").key("trim_input_fields"),
    flag(setting::underline_links).option("underline_links", PASS_3, Toggle, "switch between underlined and bold links").key("underline_links"),
    flag(setting::substitute_underscores).option("underscore", PASS_3, Toggle, "switch writing underlined text _like this_ in dumps").key("substitute_underscores"),
    flag(setting::unique_urls).option("unique_urls", PASS_3, Toggle, "switch giving links to the same address one number").key("unique_urls"),
    text(setting::url_domain_prefixes).key("url_domain_prefixes"),
    text(setting::url_domain_suffixes).key("url_domain_suffixes"),
    flag(setting::use_mouse).option("use_mouse", PASS_3, Set, "use the mouse").key("use_mouse"),
    flag(setting::use_select_popups).key("use_select_popups"),
    text(setting::useragent).option("useragent", PASS_3 | VALUE_FOLLOWS, "=Name\nthe User-Agent header's text"),
    flag(ZBCommandLine.validate).option("validate", PASS_2, Set, "allow only http addresses, with more restrictions than\n-anonymous, for checking a site"),
    flag(setting::verbose_images).option("verbose", PASS_3, Toggle, "switch file names in the labels of images").key("verbose_images"),
    flag(setting::vi_keys_always_on).option("vikeys", PASS_3, Set, "move with the keys of vi").key("vi_keys_always_on"),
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
    struct Entry {
        std::string_view order;
        Row row;
    };
    std::array<Entry, Count> entries{};
    size_t count = 0;
    for (const Own &item : own)
        entries[count++] = {item.sortAs ? item.sortAs : item.row.name, item.row};
    for (const SettingRow &row : rows)
        if (has(row))
            entries[count++] = {sortAs(row), make(row)};
    for (size_t i = 1; i < count; ++i)
        for (size_t j = i; j > 0 && entries[j].order < entries[j - 1].order; --j)
            std::swap(entries[j], entries[j - 1]);
    std::array<Row, Count> table{};
    for (size_t i = 0; i < count; ++i)
        table[i] = entries[i].row;
    return table;
}

/// How many rows have a place.
template <class Has> constexpr size_t countOf(Has has) { return std::count_if(std::begin(rows), std::end(rows), has); }

} // namespace settingrows
