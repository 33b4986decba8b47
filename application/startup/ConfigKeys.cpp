#include "application/startup/ConfigKeys.h"
#include "application/Settings.h"
#include "application/document/Settings.h"
#include "application/features/Settings.h"
#include "application/features/dired/Dired.h"
#include "application/features/viewers/HTInit.h"
#include "application/features/viewers/Settings.h"
#include "application/html/PrettySource.h"
#include "application/startup/Charsets.h"
#include "application/startup/CommandLine.h"
#include "application/startup/ConfigValues.h"
#include "application/startup/ExitAndSignals.h"
#include "application/startup/OptionTable.h"
#include "application/startup/RcFile.h"
#include "application/startup/Restrictions.h"
#include "application/startup/Seams.h"
#include "application/startup/Startup.h"
#include "application/system/Paths.h"
#include "application/system/Settings.h"
#include "application/terminal/Settings.h"
#include "base/File.h"
#include "base/HTString.h"
#include "base/StringMap.h"
#include "base/Trace.h"
#include "base/Translate.h"
#include "base/ZBStrings.h"
#include "charsets/Settings.h"
#include "charsets/UCRegistry.h"
#include "library/Settings.h"
#include "library/access/HTRules.h"
#include "library/address/Settings.h"
#include "library/markup/HTMLDTD.h"
#include "library/markup/Settings.h"
#include "library/protocols/file/HTFile.h"
#include "library/protocols/ftp/Settings.h"
#include "library/streams/HTFormat.h"
#include "library/streams/Settings.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <utility>
#include <vector>

using namespace config;

namespace key {
void assume_charset(std::string_view value);
void assume_local_charset(std::string_view value);
void assume_unrec_charset(std::string_view value);
void character_set(std::string_view value);
void color(std::string_view value);
void color_style(std::string_view value);
void default_bookmark_file(std::string_view value);
void default_cache_size(std::string_view value);
void default_editor(std::string_view value);
void default_keypad_mode_is_numbers_as_arrows(std::string_view value);
void dired_menu(std::string_view value);
void enable_zorbelrc(std::string_view value);
void hiddenlinks(std::string_view value);
void htmlsrc_attrname_xform(std::string_view value);
void htmlsrc_tagname_xform(std::string_view value);
void http_protocol(std::string_view value);
void jumpfile(std::string_view value);
void keymap(std::string_view value);
void localhost_alias(std::string_view value);
void zorbel_sig_file(std::string_view value);
void message_language(std::string_view value);
void news_chunk_size(std::string_view value);
void news_max_chunk(std::string_view value);
void news_posting(std::string_view value);
void nonrestarting_sigwinch(std::string_view value);
void outgoing_mail_charset(std::string_view value);
void prettysrc_spec(std::string_view value);
void referer_with_query(std::string_view value);
void rule(std::string_view value);
void rulesfile(std::string_view value);
void session_limit(std::string_view value);
void startfile(std::string_view value);
void status_buffer_size(std::string_view value);
void suffix(std::string_view value);
void suffix_order(std::string_view value);
void system_editor(std::string_view value);
void tagsoup(std::string_view value);
void viewer(std::string_view value);
} // namespace key

namespace {

constexpr ConfigKey flag(const char *name, bool &target)
{
    return {.name = name, .type = ConfigType::Boolean, .flag = &target};
}
constexpr ConfigKey seconds(const char *name, int &target)
{
    return {.name = name, .type = ConfigType::Time, .number = &target};
}
constexpr ConfigKey number(const char *name, int &target)
{
    return {.name = name, .type = ConfigType::Integer, .number = &target};
}
constexpr ConfigKey text(const char *name, SettingString &target)
{
    return {.name = name, .type = ConfigType::String, .text = &target};
}
constexpr ConfigKey text(const char *name, std::string &target)
{
    return {.name = name, .type = ConfigType::StringObject, .string = &target};
}
constexpr ConfigKey choice(const char *name, int &target, const EnumTable &table)
{
    return {.name = name, .type = ConfigType::Enumeration, .number = &target, .choices = &table};
}
constexpr ConfigKey program(const char *name, int slot)
{
    return {.name = name, .type = ConfigType::ProgramPath, .slot = slot};
}
constexpr ConfigKey environment(const char *name, ConfigType type) { return {.name = name, .type = type}; }
constexpr ConfigKey items(const char *name, std::vector<ZBListItem> &target)
{
    return {.name = name, .type = ConfigType::ListItem, .items = &target};
}
constexpr ConfigKey list(const char *name, HTList<std::string> &target)
{
    return {.name = name, .type = ConfigType::StringList, .list = &target};
}
constexpr ConfigKey handler(const char *name, void (*function)(std::string_view))
{
    return {.name = name, .type = ConfigType::Handler, .handler = function};
}

constexpr ConfigKey configKeys[] = {
    flag("accept_all_cookies", setting::accept_all_cookies),
    seconds("alertsecs", setting::alertsecs),
    flag("always_resubmit_posts", setting::always_resubmit_posts),
    handler("assume_charset", key::assume_charset),
    handler("assume_local_charset", key::assume_local_charset),
    handler("assume_unrec_charset", key::assume_unrec_charset),
    number("auto_uncache_dirlists", setting::auto_uncache_dirlists),
    text("bibp_bibhost", setting::bibp_bibhost),
    text("bibp_globalserver", setting::bibp_globalserver),
    flag("block_multi_bookmarks", setting::block_multi_bookmarks),
    flag("bold_h1", setting::bold_h1),
    flag("bold_headers", setting::bold_headers),
    flag("bold_name_anchors", setting::bold_name_anchors),
    list("broken_ftp_epsv", setting::broken_ftp_epsv),
    list("broken_ftp_retr", setting::broken_ftp_retr),
    program("bzip2_path", 1),
    flag("case_sensitive_always_on", setting::case_sensitive_searching),
    handler("character_set", key::character_set),
    flag("checkmail", setting::checkmail),
    program("chmod_path", 2),
    flag("collapse_br_tags", setting::collapse_br_tags),
    handler("color", key::color),
    handler("color_style", key::color_style),
    program("compress_path", 3),
    program("copy_path", 4),
    number("connect_timeout", setting::connect_timeout),
    flag("conv_jisx0201kana", setting::conv_jisx0201kana),
    text("cookie_accept_domains", setting::cookie_accept_domains),
    text("cookie_file", setting::cookie_file),
    text("cookie_loose_invalid_domains", setting::cookie_loose_invalid_domains),
    text("cookie_query_invalid_domains", setting::cookie_query_invalid_domains),
    text("cookie_reject_domains", setting::cookie_reject_domains),
    text("cookie_save_file", setting::cookie_save_file),
    text("cookie_strict_invalid_domains", setting::cookie_strict_invalid_domains),
    environment("cso_proxy", ConfigType::EnvironmentLower),
    seconds("delaysecs", setting::delaysecs),
    handler("default_bookmark_file", key::default_bookmark_file),
    handler("default_cache_size", key::default_cache_size),
    handler("default_editor", key::default_editor),
    text("default_index_file", setting::default_index_file),
    choice("default_keypad_mode", setting::keypad_mode, choices::keypad_mode),
    handler("default_keypad_mode_is_numbers_as_arrows", key::default_keypad_mode_is_numbers_as_arrows),
    choice("default_user_mode", setting::default_user_mode, choices::user_mode),
    handler("dired_menu", key::dired_menu),
    flag("dont_wrap_pre", setting::dont_wrap_pre),
    items("downloader", setting::downloaders),
    flag("emacs_keys_always_on", setting::emacs_keys_always_on),
    handler("enable_zorbelrc", key::enable_zorbelrc),
    flag("enable_scrollback", setting::enable_scrollback),
    environment("finger_proxy", ConfigType::EnvironmentLower),
    flag("force_8bit_toupper", setting::force_8bit_toupper),
    choice("force_cookie_prompt", setting::force_cookie_prompt, choices::prompt),
    flag("force_empty_hrefless_a", setting::force_empty_hrefless_a),
    flag("force_html", setting::force_html),
    flag("force_ssl_cookies_secure", setting::force_ssl_cookies_secure),
    choice("force_ssl_prompt", setting::force_ssl_prompt, choices::prompt),
    flag("forms_options", setting::forms_options),
    text("ftp_format", setting::ftp_format),
    flag("ftp_passive", setting::ftp_passive),
    environment("ftp_proxy", ConfigType::EnvironmentLower),
    text("global_extension_map", setting::global_extension_map),
    text("global_mailcap", setting::global_mailcap),
    environment("gopher_proxy", ConfigType::EnvironmentLower),
    flag("gotobuffer", setting::gotobuffer),
    program("gzip_path", 6),
    flag("guess_scheme", setting::guess_scheme),
    text("helpfile", setting::helpfile),
    handler("hiddenlinks", key::hiddenlinks),
    text("hidden_link_marker", setting::hidden_link_marker),
    flag("historical_comments", setting::historical_comments),
    flag("html5_charsets", setting::html5_charsets),
    handler("htmlsrc_attrname_xform", key::htmlsrc_attrname_xform),
    handler("htmlsrc_tagname_xform", key::htmlsrc_tagname_xform),
    handler("http_protocol", key::http_protocol),
    environment("http_proxy", ConfigType::EnvironmentLower),
    environment("https_proxy", ConfigType::EnvironmentLower),
    {.name = "include", .type = ConfigType::Include},
    program("inflate_path", 7),
    seconds("infosecs", setting::infosecs),
    program("install_path", 8),
    text("jump_prompt", setting::jump_prompt),
    flag("jumpbuffer", setting::jumpbuffer),
    handler("jumpfile", key::jumpfile),
    flag("justify", setting::justify),
    number("justify_max_void_percent", setting::justify_max_void_percent),
    handler("keymap", key::keymap),
    flag("leftarrow_in_textfield_prompt", setting::leftarrow_in_textfield_prompt),
    flag("listonly", setting::listonly),
    text("list_format", setting::list_format),
    flag("list_inline", setting::list_inline),
    flag("list_news_dates", setting::list_news_dates),
    flag("list_news_numbers", setting::list_news_numbers),
    flag("locale_charset", setting::locale_charset),
    text("local_domain", setting::local_domain),
    flag("localhost", setting::localhost),
    handler("localhost_alias", key::localhost_alias),
    text("zorbel_host_name", setting::zorbel_host_name),
    handler("zorbel_sig_file", key::zorbel_sig_file),
    flag("mail_system_error_logging", setting::mail_system_error_logging),
    flag("make_links_for_all_images", setting::make_links_for_all_images),
    flag("make_pseudo_alts_for_inlines", setting::make_pseudo_alts_for_inlines),
    number("max_cookies_buffer", setting::max_cookies_buffer),
    number("max_cookies_domain", setting::max_cookies_domain),
    number("max_cookies_global", setting::max_cookies_global),
    number("max_uri_size", setting::max_uri_size),
    seconds("messagesecs", setting::messagesecs),
    handler("message_language", key::message_language),
    flag("minimal_comments", setting::minimal_comments),
    program("mkdir_path", 9),
    choice("multi_bookmark_support", setting::multi_bookmark_support, choices::multi_bookmark),
    program("mv_path", 10),
    flag("ncr_in_bookmarks", setting::ncr_in_bookmarks),
    handler("news_chunk_size", key::news_chunk_size),
    handler("news_max_chunk", key::news_max_chunk),
    handler("news_posting", key::news_posting),
    environment("news_proxy", ConfigType::EnvironmentLower),
    environment("newspost_proxy", ConfigType::EnvironmentLower),
    environment("newsreply_proxy", ConfigType::EnvironmentLower),
    environment("nntp_proxy", ConfigType::EnvironmentLower),
    environment("nntpserver", ConfigType::EnvironmentUpper),
    flag("number_fields_on_left", setting::number_fields_on_left),
    flag("number_links_on_left", setting::number_links_on_left),
    flag("no_dot_files", setting::no_dot_files),
    flag("no_file_referer", setting::no_file_referer),
    flag("no_forced_core_dump", setting::no_forced_core_dump),
    flag("no_from_header", setting::no_from_header),
    flag("no_ismap_if_usemap", setting::no_ismap_if_usemap),
    flag("no_margins", setting::no_margins),
    flag("no_pause", setting::no_pause),
    environment("no_proxy", ConfigType::EnvironmentLower),
    flag("no_referer_header", setting::no_referer_header),
    flag("no_table_center", setting::no_table_center),
    flag("no_title", setting::no_title),
    handler("nonrestarting_sigwinch", key::nonrestarting_sigwinch),
    handler("outgoing_mail_charset", key::outgoing_mail_charset),
    flag("partial", setting::partial),
    number("partial_thres", setting::partial_thres),
    flag("persistent_cookies", setting::persistent_cookies),
    text("personal_extension_map", setting::personal_extension_map),
    text("personal_mailcap", setting::personal_mailcap),
    list("positionable_editor", setting::positionable_editor),
    text("preferred_charset", setting::preferred_charset),
    choice("preferred_content_type", setting::preferred_content_type, choices::content_type),
    choice("preferred_encoding", setting::preferred_encoding, choices::encoding),
    text("preferred_language", setting::preferred_language),
    choice("preferred_media_types", setting::preferred_media_types, choices::media_types),
    flag("prepend_base_to_source", setting::prepend_base_to_source),
    flag("prepend_charset_to_source", setting::prepend_charset_to_source),
    flag("prettysrc", setting::prettysrc),
    handler("prettysrc_spec", key::prettysrc_spec),
    flag("prettysrc_view_no_anchor_numbering", setting::prettysrc_view_no_anchor_numbering),
    items("printer", setting::printers),
    flag("quit_default_yes", setting::quit_default_yes),
    number("read_timeout", setting::read_timeout),
    handler("referer_with_query", key::referer_with_query),
    seconds("replaysecs", setting::replaysecs),
    flag("reuse_tempfiles", setting::reuse_tempfiles),
    program("rlogin_path", 11),
    program("rmdir_path", 13),
    program("rm_path", 12),
    handler("rule", key::rule),
    handler("rulesfile", key::rulesfile),
    text("save_space", setting::save_space),
    flag("scan_for_buried_news_refs", setting::scan_for_buried_news_refs),
    flag("scrollbar", setting::scrollbar),
    flag("scrollbar_arrow", setting::scrollbar_arrow),
    flag("seek_frag_area_in_cur", setting::seek_frag_area_in_cur),
    flag("seek_frag_map_in_cur", setting::seek_frag_map_in_cur),
    flag("auto_session", setting::auto_session),
    text("session_file", setting::session_file),
    handler("session_limit", key::session_limit),
    flag("set_cookies", setting::set_cookies),
    flag("short_url", setting::short_url),
    flag("show_cursor", setting::show_cursor),
    text("show_kb_name", setting::show_kb_name),
    choice("show_kb_rate", setting::show_kb_rate, choices::kb_rate),
    environment("snews_proxy", ConfigType::EnvironmentLower),
    environment("snewspost_proxy", ConfigType::EnvironmentLower),
    environment("snewsreply_proxy", ConfigType::EnvironmentLower),
    flag("soft_dquotes", setting::soft_dquotes),
    choice("source_cache", setting::source_cache, choices::source_cache),
    choice("source_cache_for_aborted", setting::source_cache_for_aborted, choices::source_cache_for_aborted),
    text("ssl_cert_file", setting::ssl_cert_file),
    text("ssl_client_cert_file", setting::ssl_client_cert_file),
    text("ssl_client_key_file", setting::ssl_client_key_file),
    handler("startfile", key::startfile),
    handler("status_buffer_size", key::status_buffer_size),
    flag("strip_dotdot_urls", setting::strip_dotdot_urls),
    flag("substitute_underscores", setting::substitute_underscores),
    handler("suffix", key::suffix),
    handler("suffix_order", key::suffix_order),
    handler("system_editor", key::system_editor),
    text("system_mail", setting::system_mail),
    text("system_mail_flags", setting::system_mail_flags),
    handler("tagsoup", key::tagsoup),
    program("tar_path", 15),
    program("telnet_path", 16),
    flag("textfields_need_activation", setting::textfields_need_activation),
    program("tn3270_path", 17),
    program("touch_path", 18),
    flag("track_internal_links", setting::track_internal_links),
    flag("trim_blank_lines", setting::trim_blank_lines),
    flag("trim_input_fields", setting::trim_input_fields),
    program("uncompress_path", 19),
    flag("underline_links", setting::underline_links),
    flag("unique_urls", setting::unique_urls),
    program("unzip_path", 20),
    items("uploader", setting::uploaders),
    text("url_domain_prefixes", setting::url_domain_prefixes),
    text("url_domain_suffixes", setting::url_domain_suffixes),
    flag("use_mouse", setting::use_mouse),
    flag("use_select_popups", setting::use_select_popups),
    program("uudecode_path", 21),
    flag("verbose_images", setting::verbose_images),
    flag("vi_keys_always_on", setting::vi_keys_always_on),
    handler("viewer", key::viewer),
    environment("wais_proxy", ConfigType::EnvironmentLower),
    flag("wait_viewer_termination", setting::wait_viewer_termination),
    flag("with_backspaces", setting::with_backspaces),
    text("xloadimage_command", setting::xloadimage_command),
    flag("xhtml_parsing", setting::xhtml_parsing),
    program("zcat_path", 22),
    program("zip_path", 23),
};

} // namespace

std::span<const ConfigKey> ZBConfigKeyTable() { return configKeys; }

size_t ZBConfigKeyIndex(const ConfigKey &key) { return &key - configKeys; }

namespace {

/// The keys' positions in the order of their names, worked out by the compiler, for a lookup by halves. Keys of the
/// same name keep their table order, so that the first of them is found.
constexpr auto keysByName = [] {
    static_assert(std::size(configKeys) <= 256);
    std::array<unsigned char, std::size(configKeys)> order{};
    for (size_t i = 0; i < order.size(); ++i) {
        size_t j = i;
        for (; j > 0 && std::string_view(configKeys[i].name) < configKeys[order[j - 1]].name; --j)
            order[j] = order[j - 1];
        order[j] = static_cast<unsigned char>(i);
    }
    return order;
}();

} // namespace

const ConfigKey *ZBConfigKeyLookup(std::string_view name)
{
    std::string lower = asciiLower(name);
    auto nameOf = [](unsigned char key) { return std::string_view(configKeys[key].name); };
    auto found = std::lower_bound(keysByName.begin(), keysByName.end(), std::string_view(lower),
                                  [&](unsigned char key, std::string_view wanted) { return nameOf(key) < wanted; });
    return found != keysByName.end() && nameOf(*found) == lower ? &configKeys[*found] : nullptr;
}

namespace {

/// The environment variables that configuration lines set, which a re-read takes out again.
StringSet &configuredVariables()
{
    static StringSet names;
    return names;
}

void setEnvironment(const ConfigKey &key, std::string_view value)
{
    std::string name = key.type == ConfigType::EnvironmentUpper ? asciiUpper(key.name) : asciiLower(key.name);
    const char *current = std::getenv(name.c_str());
    if (current && *current)
        return;
    setenv(name.c_str(), std::string(value).c_str(), 1);
    if (key.type == ConfigType::EnvironmentLower)
        configuredVariables().insert(name);
}

/// True for "TRUE" and "ON" in any case.

} // namespace

std::string ZBUnescapeBackslashes(std::string_view text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size())
            ++i;
        out += text[i];
    }
    return out;
}

std::optional<ZBListItem> ZBParseListItem(std::string_view value, bool isPrinter)
{
    size_t last = lastUnescapedColon(value);
    if (last == std::string_view::npos)
        return std::nullopt;
    if (std::optional<bool> wanted = xCondition(trimmed(value.substr(last + 1))); wanted && !*wanted)
        return std::nullopt;
    ZBListItem item;
    std::string_view cursor = value;
    item.name = takeListField(cursor);
    item.command = takeListField(cursor);
    item.always_enabled = flagField(takeListField(cursor));
    if (!cursor.empty()) {
        std::string fourth = takeListField(cursor);
        if (isPrinter) {
            if (!fourth.empty())
                if (std::optional<int> length = decimal(fourth))
                    item.pagelen = *length;
            ZB_TRACE_IF(TraceGroup::Configuration, "parse_list_int(%s) '%d'\n", fourth, item.pagelen);
        } else {
            item.override_flag = flagField(fourth);
            ZB_TRACE_IF(TraceGroup::Configuration, "parse_list_bool(%s) '%d'\n", fourth, item.override_flag);
        }
    }
    ZB_TRACE_IF(TraceGroup::Configuration, "parse_list_string(%s) '%s'\n", value, item.name);
    if (item.name.empty() || item.command.empty()) {
        ZB_TRACE_IF(TraceGroup::Configuration, "ignoring incomplete list_item '%s'\n", value);
        return std::nullopt;
    }
    return item;
}

bool ZBSetConfigRow(const ConfigKey &key, std::string_view value)
{
    switch (key.type) {
    case ConfigType::Boolean: *key.flag = isOn(value); return true;
    case ConfigType::Handler: key.handler(value); return true;
    case ConfigType::Time:
        if (std::optional<double> secs = ZBscanFloatStr(value))
            *key.number = static_cast<int>(*secs * 1000);
        return true;
    case ConfigType::Enumeration: ZBEnumLookup(*key.choices, value, *key.number); return true;
    case ConfigType::Integer:
        if (std::optional<int> number = decimal(value))
            *key.number = *number;
        return true;
    case ConfigType::String: HTSACopy(*key.text, value); return true;
    case ConfigType::StringObject: *key.string = value; return true;
    case ConfigType::ProgramPath: HTSetProgramPath(key.slot, value); return true;
    case ConfigType::EnvironmentLower:
    case ConfigType::EnvironmentUpper: setEnvironment(key, value); return true;
    case ConfigType::ListItem:
        if (std::optional<ZBListItem> item = ZBParseListItem(value, key.items == &setting::printers))
            key.items->push_back(std::move(*item));
        return true;
    case ConfigType::StringList: key.list->appendObject(std::string(value)); return true;
    case ConfigType::Include: return false;
    }
    return false;
}

bool ZBSetConfigValue(std::string_view name, std::string_view value)
{
    const ConfigKey *key = ZBConfigKeyLookup(name);
    return key && ZBSetConfigRow(*key, value);
}

void ZBFreeConfigState()
{
    for (const std::string &name : configuredVariables())
        unsetenv(name.c_str());
    configuredVariables().clear();
    setting::printers.clear();
    setting::downloaders.clear();
    setting::uploaders.clear();
    ZBDiredFreeMenu();
}
