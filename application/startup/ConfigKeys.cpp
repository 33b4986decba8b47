#include "application/startup/ConfigKeys.h"
#include "application/features/viewers/HTInit.h"
#include "application/features/viewers/Settings.h"
#include "application/html/PrettySource.h"
#include "application/startup/Charsets.h"
#include "application/system/Paths.h"
#include "application/system/Settings.h"
#include "charsets/UCRegistry.h"
#include "library/markup/HTMLDTD.h"
#include "library/protocols/file/HTFile.h"
#include "library/streams/HTFormat.h"

#include "application/Settings.h"
#include "application/document/Settings.h"
#include "application/startup/CommandLine.h"
#include "application/startup/ExitAndSignals.h"
#include "application/startup/OptionTable.h"
#include "application/startup/RcFile.h"
#include "application/startup/Restrictions.h"
#include "application/startup/Seams.h"
#include "application/startup/Startup.h"
#include "application/terminal/Settings.h"
#include "base/File.h"
#include "base/HTString.h"
#include "base/StringMap.h"
#include "base/Trace.h"
#include "base/Translate.h"
#include "base/ZBStrings.h"
#include "charsets/Settings.h"
#include "library/Settings.h"
#include "library/address/Settings.h"
#include "library/markup/Settings.h"
#include "library/streams/Settings.h"

#include <algorithm>
#include <cstdlib>
#include <deque>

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
constexpr ConfigKey text(const char *name, HeapString &target)
{
    return {.name = name, .type = ConfigType::String, .text = &target};
}
constexpr ConfigKey text(const char *name, std::string &target)
{
    return {.name = name, .type = ConfigType::String, .string = &target};
}
constexpr ConfigKey text(const char *name, const char *&target)
{
    return {.name = name, .type = ConfigType::String, .pointer = &target};
}
ConfigKey choice(const char *name, int &target, EnumTable table)
{
    return {.name = name, .type = ConfigType::Enumeration, .number = &target, .choices = table};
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

const ConfigKey configKeys[] = {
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

const ConfigKey *ZBConfigKeyLookup(std::string_view name)
{
    static const StringMap<const ConfigKey *> byName = [] {
        StringMap<const ConfigKey *> map;
        for (const ConfigKey &key : configKeys)
            map.emplace(key.name, &key);
        return map;
    }();
    auto found = byName.find(asciiLower(name));
    return found == byName.end() ? nullptr : found->second;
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
bool isOn(std::string_view value) { return equalsNoCase(value, "TRUE") || equalsNoCase(value, "ON"); }

std::optional<int> decimal(std::string_view value)
{
    std::optional<int64_t> number = takeInteger(value);
    if (!number)
        return std::nullopt;
    return static_cast<int>(std::clamp<int64_t>(*number, INT32_MIN, INT32_MAX));
}

/// Takes the next field of a list item off `cursor`: up to an unescaped ':', leading white space skipped.
std::string takeListField(std::string_view &cursor)
{
    cursor = ZBSkipSpace(cursor);
    size_t end = 0;
    while (end < cursor.size() && cursor[end] != ':') {
        if (cursor[end] == '\\' && end + 1 < cursor.size())
            ++end;
        ++end;
    }
    std::string field = ZBUnescapeBackslashes(cursor.substr(0, end));
    cursor.remove_prefix(std::min(end + 1, cursor.size()));
    return field;
}

/// Where the last ':' that no backslash escapes stands, or npos.
size_t lastUnescapedColon(std::string_view text)
{
    size_t last = std::string_view::npos;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\')
            ++i;
        else if (text[i] == ':')
            last = i;
    }
    return last;
}

bool displayIsSet()
{
    const char *display = std::getenv("DISPLAY");
    return display && *display;
}

/// The X condition that may end a line: nothing when there is none, else whether the line applies here.
std::optional<bool> xCondition(std::string_view word)
{
    if (equalsNoCase(word, "XWINDOWS"))
        return displayIsSet();
    if (equalsNoCase(word, "NON_XWINDOWS"))
        return !displayIsSet();
    return std::nullopt;
}

bool flagField(std::string_view field) { return isOn(field.substr(0, 19)); }

void setText(const ConfigKey &key, std::string_view value)
{
    if (key.text) {
        HTSACopy(*key.text, value);
    } else if (key.string) {
        *key.string = value;
    } else {
        static std::deque<std::string> kept;
        *key.pointer = kept.emplace_back(value).c_str();
    }
}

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
    case ConfigType::Enumeration: ZBEnumLookup(key.choices, value, *key.number); return true;
    case ConfigType::Integer:
        if (std::optional<int> number = decimal(value))
            *key.number = *number;
        return true;
    case ConfigType::String: setText(key, value); return true;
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
}

// The handlers' decisions.

std::optional<SuffixLine> ZBParseSuffixLine(std::string_view value)
{
    if (value.size() <= 2 || !contains(value, ':')) {
        ZB_TRACE("Invalid SUFFIX:%s ignored.\n", value);
        return std::nullopt;
    }
    std::string_view fields[5];
    std::string_view cursor = value;
    bool present[5] = {};
    for (int i = 0; i < 5 && !cursor.empty(); ++i) {
        present[i] = true;
        if (i == 4) {
            fields[i] = cursor;
            break;
        }
        Split split = splitAt(cursor, ':');
        fields[i] = split.before;
        cursor = split.after;
        if (!split.found)
            break;
        present[i + 1] = true;
    }
    SuffixLine line;
    line.suffix = fields[0];
    line.type = ZBRemoveBlanks(fields[1]);
    line.encoding = asciiLower(ZBRemoveBlanks(fields[2]));
    std::string quality = ZBRemoveBlanks(fields[3]);
    line.description = ZBTrimTrailing(fields[4]);
    if (!line.encoding.empty()) {
        if (line.type.empty())
            ZB_TRACE("SUFFIX:%s without MIME type for %s\n", line.suffix, line.encoding);
    } else {
        if (line.type.empty()) {
            ZB_TRACE("SUFFIX:%s without MIME type for %s\n", line.suffix, "what?");
            return std::nullopt;
        }
        bool text = false;
        for (std::string_view kind : {"tex", "postscript", "sh", "troff", "rtf"})
            text = text || contains(line.type, kind);
        line.encoding = text ? "8bit" : "binary";
    }
    if (present[3]) {
        std::string_view q = quality;
        std::optional<double> number = ZBscanFloat(q);
        if (number)
            line.quality = *number;
        else {
            ZB_TRACE("Invalid q=%s for SUFFIX:%s, using -1.0\n", quality, line.suffix);
            line.quality = -1.0;
        }
    }
    return line;
}

std::optional<ViewerLine> ZBParseViewerLine(std::string_view value)
{
    if (value.size() <= 2 || !contains(value, ':'))
        return std::nullopt;
    Split split = splitAt(value, ':');
    ViewerLine line;
    line.type = asciiLower(ZBRemoveBlanks(split.before));
    std::string_view command = split.after;
    if (command.size() > 1) {
        size_t last = lastUnescapedColon(command);
        if (last != std::string_view::npos) {
            if (std::optional<bool> wanted = xCondition(trimmed(command.substr(last + 1))))
                line.wanted = *wanted;
            command = command.substr(0, last);
        }
    }
    line.command = ZBUnescapeBackslashes(command);
    return line;
}

namespace {

constexpr const char *colorNames[] = {
    "black", "red",       "green",       "brown",  "blue",       "magenta",       "cyan",       "lightgray",
    "gray",  "brightred", "brightgreen", "yellow", "brightblue", "brightmagenta", "brightcyan", "white",
};

[[noreturn]] void colorSyntaxError(std::string_view value)
{
    std::string message = _("Syntax Error parsing COLOR in configuration file:\nThe line must be of the form:\n"
                            "COLOR:INTEGER:FOREGROUND:BACKGROUND\n\nHere FOREGROUND and BACKGROUND must be one of:\n"
                            "The special strings 'nocolor' or 'default', or\n");
    for (int i = 0; i < 16; i += 4)
        HTSAPrintfCat(message, "%16s %16s %16s %16s\n", colorNames[i], colorNames[i + 1], colorNames[i + 2],
                      colorNames[i + 3]);
    HTSAPrintfCat(message, "%s\nCOLOR:%s\n", _("Offending line:"), value);
    writeBytes(stderr, message);
    ZBExitRestoringSignals(1);
}

/// Takes a field up to an unescaped ':' off `cursor`; nothing when no ':' follows and `needColon`.
std::optional<std::string> takeColorField(std::string_view &cursor, bool needColon)
{
    size_t end = 0;
    while (end < cursor.size() && cursor[end] != ':') {
        if (cursor[end] == '\\' && end + 1 < cursor.size())
            ++end;
        ++end;
    }
    if (needColon && end == cursor.size())
        return std::nullopt;
    std::string field = ZBUnescapeBackslashes(cursor.substr(0, end));
    cursor.remove_prefix(std::min(end + 1, cursor.size()));
    return field;
}

void setSmallNumber(std::string_view value, int &target, int smallest)
{
    if (std::optional<int> number = decimal(value))
        target = std::max(*number, smallest);
}

/// The case of names in the source view: 0, 1 or 2. The traces name the key.
void setSourceCase(std::string_view value, int &target, const char *badText, const char *badNumber)
{
    std::optional<int> number = decimal(value);
    if (!number) {
        ZB_TRACE(badText, value);
        return;
    }
    if (*number < 0 || *number > 2) {
        ZB_TRACE(badNumber, *number);
        return;
    }
    target = *number;
}

} // namespace

int check_color(std::string_view name, int defaultColor)
{
    ZB_TRACE_IF(TraceGroup::Style, "check_color(%s,%d)\n", name, defaultColor);
    if (equalsNoCase(name, "default")) {
        ZB_TRACE_IF(TraceGroup::Style, "=> default %d\n", defaultColor);
        return defaultColor;
    }
    if (equalsNoCase(name, "nocolor"))
        return -2;
    for (int i = 0; i < 16; ++i)
        if (equalsNoCase(name, colorNames[i])) {
            ZB_TRACE_IF(TraceGroup::Style, "=> %d\n", i);
            return i;
        }
    ZB_TRACE_IF(TraceGroup::Style, "=> ERR_COLOR\n");
    return -3;
}

const char *ZBColorNameOf(int color) { return color >= 0 && color < 16 ? colorNames[color] : "default"; }

namespace key {

void assume_charset(std::string_view value) { ZBAssumeCharset(value); }
void assume_local_charset(std::string_view value) { ZBAssumeLocalCharset(value); }
void assume_unrec_charset(std::string_view value) { setting::assume_unrec_charset = safeUCGetZBhndl_byMIME(value); }
void character_set(std::string_view value) { ZBSetDisplayCharsetByName(value); }

void color(std::string_view value)
{
    std::string_view cursor = value;
    std::optional<std::string> number = takeColorField(cursor, true);
    std::optional<std::string> foreground = number ? takeColorField(cursor, true) : std::nullopt;
    if (!foreground)
        colorSyntaxError(value);
    std::optional<std::string> background = takeColorField(cursor, false);
    int pair = static_cast<int>(std::strtol(number->c_str(), nullptr, 10));
    if (!zorbel_chg_color(pair, check_color(*foreground, ZBDefaultForeground()),
                          check_color(*background, ZBDefaultBackground())))
        colorSyntaxError(value);
}

void color_style(std::string_view value)
{
    ZB_TRACE("zorbel_zss_file_fun '%s'\n", value);
    if (value.empty())
        clear_zss_list();
    else
        add_to_zss_list(value);
}

void default_bookmark_file(std::string_view value) { set_default_bookmark_file(value); }
void default_cache_size(std::string_view value) { setSmallNumber(value, setting::default_cache_size, 2); }

void default_editor(std::string_view value)
{
    if (!setting::editor_fixed)
        HTSACopy(setting::editor, value);
}

void default_keypad_mode_is_numbers_as_arrows(std::string_view value) { setting::keypad_mode = isOn(value) ? 0 : 1; }

void dired_menu(std::string_view value) { add_menu_item(value); }
void enable_zorbelrc(std::string_view value) { ZBEnableRcKey(value); }
void hiddenlinks(std::string_view value) { ZBSetHiddenLinks(value); }
void htmlsrc_attrname_xform(std::string_view value)
{
    setSourceCase(value, setting::htmlsrc_attrname_xform, "bad value for htmlsrc_attrname_xform (ignored): %s\n",
                  "bad value for htmlsrc_attrname_xform (ignored - must be one of 0,1,2): %d\n");
}
void htmlsrc_tagname_xform(std::string_view value)
{
    setSourceCase(value, setting::htmlsrc_tagname_xform, "bad value for htmlsrc_tagname_xform (ignored): %s\n",
                  "bad value for htmlsrc_tagname_xform (ignored - must be one of 0,1,2): %d\n");
}
void http_protocol(std::string_view value) { ZBEnumLookup(choices::http_protocol, value, setting::http_protocol); }

void jumpfile(std::string_view value)
{
    if (!ZBJumpInit("JUMPFILE:", value))
        ZB_TRACE("Failed to register %s\n", value);
}

void keymap(std::string_view value) { ZBRemapKeyLine(value); }
void localhost_alias(std::string_view value) { ZBAddLocalhostAlias(value); }

void message_language(std::string_view value)
{
    setenv("LANG", std::string(value).c_str(), 1);
    ZBSetupMessageCatalogue();
}

void news_chunk_size(std::string_view value)
{
    std::string copy(value);
    option::newschunksize(copy.data());
}
void news_max_chunk(std::string_view value)
{
    std::string copy(value);
    option::newsmaxchunk(copy.data());
}

void news_posting(std::string_view value)
{
    setting::news_posting = isOn(value);
    ZBSetRestriction(restriction::news_post, !setting::news_posting);
}

void nonrestarting_sigwinch(std::string_view value)
{
    if (startsWithNoCase(value, "XWINDOWS"))
        setting::nonrestarting_sigwinch = displayIsSet();
    else
        setting::nonrestarting_sigwinch = isOn(value);
}

void outgoing_mail_charset(std::string_view value) { setting::outgoing_mail_charset = UCGetZBhndl_byMIME(value); }

void prettysrc_spec(std::string_view value)
{
    Split kindSplit = splitAt(value, ':');
    if (!kindSplit.found) {
        ZB_TRACE("bad format of PRETTYSRC_SPEC setting value, ignored %s\n", value);
        return;
    }
    int kind = 0;
    if (!ZBEnumLookup(choices::prettysrc_lexeme, kindSplit.before, kind)) {
        ZB_TRACE("bad format of PRETTYSRC_SPEC setting value, ignored %s:%s\n", kindSplit.before, kindSplit.after);
        return;
    }
    std::string_view rest = kindSplit.after;
    if (rest.empty())
        return;
    Split specs = splitAt(rest, ':');
    ZB_TRACE_IF(TraceGroup::Configuration, "ZBReadCFG - parsing tagspec '%s:%s' for option '%s'\n", specs.before,
                specs.after, kindSplit.before);
    HTMLSRC_free_lexeme(kind);
    if (!specs.found || !HTMLSRC_parse_tagspec(specs.before, kind, true, true) ||
        !HTMLSRC_parse_tagspec(specs.after, kind, true, false)) {
        HTFprintf(stderr, "Bad syntax in TAGSPEC %s:%s\n", "HTMLSRC_" + asciiUpper(kindSplit.before), rest);
        ZBExitRestoringSignals(1);
    }
    HTSACopy(HTMLSRC_tagspecs[kind], std::string(specs.before) + ":" + std::string(specs.after));
}

void referer_with_query(std::string_view value)
{
    setting::referer_with_query = startsWithNoCase(value, "SEND")      ? 'S'
                                  : startsWithNoCase(value, "PARTIAL") ? 'P'
                                                                       : 'D';
}

void rule(std::string_view value) { HTParseRuleLine(value); }

void rulesfile(std::string_view value)
{
    if (HTReadRulesFile(value))
        return;
    std::string other = ZBTildeExpand(trimmed(value), false);
    if (other != value && HTReadRulesFile(other))
        return;
    HTFprintf(stderr, _("Zorbel: cannot start, Kemra rules file %s is not available\n"),
              value.empty() ? std::string_view(_("(no name)")) : value);
    ZBExitRestoringSignals(1);
}

void session_limit(std::string_view value)
{
    if (std::optional<int> number = decimal(value))
        setting::session_limit = std::clamp(*number, 1, 10000);
}

void startfile(std::string_view value) { HTSACopy(setting::startfile, value); }
void status_buffer_size(std::string_view value) { setSmallNumber(value, setting::status_buffer_size, 2); }

void suffix(std::string_view value)
{
    if (std::optional<SuffixLine> line = ZBParseSuffixLine(value))
        HTSetSuffix(line->suffix, line->type.empty() ? nullptr : line->type.c_str(), line->encoding.c_str(),
                    line->description.c_str(), line->quality);
}

void suffix_order(std::string_view value)
{
    setting::builtin_suffixes = true;
    bool here = false;
    for (std::string_view item : splitWords(value, ", \t")) {
        if (equalsNoCase(item, "NO_BUILTIN"))
            setting::builtin_suffixes = false;
        else if (equalsNoCase(item, "PRECEDENCE_HERE"))
            here = true;
        else if (equalsNoCase(item, "PRECEDENCE_OTHER"))
            here = false;
        else {
            ZB_TRACE("Invalid SUFFIX_ORDER:%s\n", item);
            break;
        }
    }
    if (here && !ZBSuffixesSetUp) {
        HTFileInit();
        ZBSuffixesSetUp = true;
    }
}

void system_editor(std::string_view value)
{
    HTSACopy(setting::editor, value);
    setting::editor_fixed = true;
}

void tagsoup(std::string_view value)
{
    int before = setting::tagsoup;
    ZBEnumLookup(choices::tagsoup, value, setting::tagsoup);
    if (setting::tagsoup != before)
        HTMLDTD_select(setting::tagsoup == 0 ? 1 : 0);
}

void viewer(std::string_view value)
{
    if (std::optional<ViewerLine> line = ZBParseViewerLine(value); line && line->wanted)
        HTSetPresentation(line->type, line->command, std::nullopt,
                          HTFactors{.quality = 1.0, .secs = 3.0, .media = MEDIA_CONFIGURED});
}

void zorbel_sig_file(std::string_view value)
{
    std::string_view name = value.substr(0, 255);
    if (std::optional<std::string> inHome = ZBHomeFileName(name, 256)) {
        HTSACopy(setting::zorbel_sig_file, ZBPathInHome(*inHome, 256));
        ZB_TRACE("ZORBEL_SIG_FILE set to '%s'\n", setting::zorbel_sig_file);
    } else {
        ZB_TRACE("ZORBEL_SIG_FILE '%s' is bad. Ignoring.\n", name);
    }
}

} // namespace key
