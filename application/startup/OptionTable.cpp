// The option table: every command-line option with its pass, its kind, its setting and its help.
#include "application/startup/OptionTable.h"
#include "application/features/viewers/Settings.h"
#include "application/system/TraceLog.h"
#include "charsets/UCAux.h"
#include "library/protocols/file/Settings.h"

#include "application/Settings.h"
#include "application/document/Settings.h"
#include "application/terminal/Settings.h"
#include "base/Settings.h"
#include "charsets/Settings.h"
#include "library/Settings.h"
#include "library/markup/Settings.h"
#include "library/streams/Settings.h"

namespace {

using namespace setting;
using K = OptionKind;

constexpr unsigned NEXT = OPTION_VALUE_MAY_FOLLOW;

constexpr OptionRow flagRow(const char *name, unsigned type, OptionKind kind, bool &flag, const char *help)
{
    return {.name = name, .type = type, .kind = kind, .flag = &flag, .help = help};
}
constexpr OptionRow set(const char *name, unsigned type, bool &flag, const char *help)
{
    return flagRow(name, type, K::Set, flag, help);
}
constexpr OptionRow toggle(const char *name, unsigned type, bool &flag, const char *help)
{
    return flagRow(name, type, K::Toggle, flag, help);
}
constexpr OptionRow unset(const char *name, unsigned type, bool &flag, const char *help)
{
    return flagRow(name, type, K::Unset, flag, help);
}
constexpr OptionRow handler(const char *name, unsigned type, void (*function)(char *), const char *help)
{
    return {.name = name, .type = type, .kind = K::Handler, .handler = function, .help = help};
}
constexpr OptionRow text(const char *name, unsigned type, SettingString &target, const char *help)
{
    return {.name = name, .type = type, .kind = K::String, .text = &target, .help = help};
}
constexpr OptionRow number(const char *name, unsigned type, int &target, const char *help)
{
    return {.name = name, .type = type, .kind = K::Integer, .number = &target, .help = help};
}
constexpr OptionRow seconds(const char *name, unsigned type, int &target, const char *help)
{
    return {.name = name, .type = type, .kind = K::Time, .number = &target, .help = help};
}
constexpr OptionRow pointer(const char *name, unsigned type, const char *&target, const char *help)
{
    return {.name = name, .type = type, .kind = K::StringPointer, .pointer = &target, .help = help};
}

// clang-format off
const OptionRow optionRows[] = {
    set("accept_all_cookies", PASS_3, accept_all_cookies, "take every cookie without asking, while cookies are handled"),
    handler("anonymous", PASS_2, option::anonymous, "apply the restrictions meant for an anonymous account\n(see -restrictions)"),
    handler("assume_charset", PASS_3 | NEXT, option::assume_charset, "=MIMEname\nthe charset of documents that name none"),
    handler("assume_local_charset", PASS_3 | NEXT, option::assume_local_charset, "=MIMEname\nthe charset of local files"),
    handler("assume_unrec_charset", PASS_3 | NEXT, option::assume_unrec_charset, "=MIMEname\nthe charset used in place of one that is not known"),
    handler("auth", PASS_3 | NEXT, option::auth, "=id:pw\nthe user and password for protected documents"),
    handler("base", PASS_3, option::base, "with -source, begin HTML output with a comment naming the\naddress and a BASE element"),
    text("bibhost", PASS_3 | NEXT, bibp_bibhost, "=URL\nthe local server of bibliographic addresses"),
    set("book", PASS_3, setting::book, "start on the bookmark page"),
    toggle("buried_news", PASS_3, scan_for_buried_news_refs, "switch the search of news articles for addresses\nof other articles"),
    handler("cache", PASS_3 | NEXT, option::cache, "=NUMBER\nhow many documents are kept in memory"),
    set("case", PASS_3, case_sensitive_searching, "make searches tell upper from lower case"),
    toggle("center", PASS_3, no_table_center, "switch the centring of tables"),
    text("cfg", PASS_2 | NEXT, cfg, "=FILENAME\nread this configuration file in place of the default one"),
    handler("child", PASS_3, option::child, "end the program when the start page is left with the left\narrow, and forbid saving to disk and mail"),
    handler("child_relaxed", PASS_3, option::child_relaxed, "end the program when the start page is left with the left\narrow"),
    text("cmd_log", PASS_2 | NEXT, cmd_log, "=FILENAME\nwrite the keys given to this file"),
    text("cmd_script", PASS_2 | NEXT, cmd_script, "=FILENAME\ntake keys from this file (as written by -cmd_log)"),
    toggle("collapse_br_tags", PASS_3, collapse_br_tags, "switch the collapsing of line breaks on empty lines"),
    number("connect_timeout", PASS_3 | NEXT, connect_timeout, "=N\nseconds to wait for a connection"),
    handler("convert_to", PASS_3, option::convert_to, "=FORMAT\nconvert documents to this MIME type (a charset may follow)"),
    text("cookie_file", PASS_3, cookie_file, "=FILENAME\nthe file cookies are read from"),
    text("cookie_save_file", PASS_3, cookie_save_file, "=FILENAME\nthe file cookies are saved to"),
    toggle("cookies", PASS_3, set_cookies, "switch the handling of cookies"),
    toggle("core", PASS_3, no_forced_core_dump, "switch the core dump after a fatal error"),
    handler("crawl", PASS_3, option::crawl, "with -traversal, write each page to a file; with -dump,\nwrite pages as -traversal would, to standard output"),
    toggle("curses_pads", PASS_3, curses_pads, "switch the wide screen pads that let pages shift sideways"),
    toggle("debug_partial", PASS_3, debug_partial, "show each stage of a partial display, pausing between them"),
    seconds("delay", PASS_3 | NEXT, delaysecs, "=NNN\nseconds that progress messages stay (fractions allowed)"),
    handler("display", PASS_3 | NEXT, option::display, "=DISPLAY\nthe X display for programs that are started"),
    handler("display_charset", PASS_3 | NEXT, option::display_charset, "=MIMEname\nthe charset of the terminal"),
    set("dont_wrap_pre", PASS_3, dont_wrap_pre, "do not wrap preformatted text in dumps, and mark where\nit is wrapped on the screen"),
    handler("dump", PASS_1, option::dump, "write each document as text to standard output and end"),
    handler("editor", PASS_3 | NEXT, option::editor, "=EDITOR\nthe editor, which the settings cannot change"),
    set("emacskeys", PASS_3, emacs_keys_always_on, "move with the keys of Emacs"),
    toggle("enable_scrollback", PASS_3, enable_scrollback, "switch support for the scroll-back of terminal programs"),
    handler("error_file", PASS_3 | NEXT, option::error_file, "=FILE\nwrite the HTTP status code of the document to this file"),
    set("force_empty_hrefless_a", PASS_3, force_empty_hrefless_a, "end each A element without HREF where it starts"),
    set("force_html", PASS_3, force_html, "take the first document as HTML"),
    toggle("force_secure", PASS_3, force_ssl_cookies_secure, "switch marking cookies that came over TLS as secure"),
    toggle("forms_options", PASS_3, forms_options, "switch between the options form and the simple options menu"),
    toggle("from", PASS_3, no_from_header, "switch sending the From header"),
    unset("ftp", PASS_3, ftp_access, "forbid FTP"),
    handler("get_data", PASS_2, option::get_data, "read form data for a GET request from standard input,\nending at a line beginning with '---'"),
    set("head", PASS_3, setting::head, "ask for the headers of the document only (HEAD)"),
    handler("help", PASS_3, option::help, "show this text and end"),
    handler("hiddenlinks", PASS_3 | NEXT, option::hiddenlinks, "=[option]\nlinks without text: merge, listonly or ignore"),
    toggle("historical", PASS_3, historical_comments, "switch whether '>' alone ends a comment"),
    handler("homepage", PASS_3 | NEXT, option::homepage, "=URL\nthe home page, when it is not the start page"),
    toggle("html5_charsets", PASS_3, html5_charsets, "switch reading ISO-8859-1 and US-ASCII as windows-1252"),
    toggle("image_links", PASS_3, make_links_for_all_images, "switch links to every image"),
    text("index", PASS_3 | NEXT, default_index_file, "=URL\nthe page of searches"),
    toggle("ismap", PASS_3, no_ismap_if_usemap, "switch leaving out server-side maps of images that have a\nclient-side one"),
    set("justify", PASS_3, justify, "justify text to both margins"),
    number("link", PASS_3 | NEXT, crawl_link_number, "=NUMBER\nthe first number of the link files that -crawl writes"),
    toggle("list_inline", PASS_3, list_inline, "in dumps, show addresses in the text rather than numbers"),
    toggle("listonly", PASS_3, listonly, "in dumps, write only the list of links"),
    set("localhost", PASS_3, setting::localhost, "allow only documents on this machine"),
    text("zss", PASS_2 | NEXT, zss, "=FILENAME\nthe colour-style sheet"),
    handler("mime_header", PASS_3, option::mime_header, "write the document's source with its MIME headers"),
    toggle("minimal", PASS_3, minimal_comments, "switch between minimal and strict reading of comments"),
    handler("newschunksize", PASS_3 | NEXT, option::newschunksize, "=NUMBER\narticles in each part of a long news listing"),
    handler("newsmaxchunk", PASS_3 | NEXT, option::newsmaxchunk, "=NUMBER\narticles a news listing holds before it is split"),
    handler("nobold", PASS_3, option::nobold, "never show bold"),
    handler("nobrowse", PASS_3, option::nobrowse, "do not show local directories"),
    set("nocc", PASS_3, nocc, "do not offer a copy of sent mail"),
    handler("nocolor", PASS_3, option::nocolor, "never use colour"),
    set("nofilereferer", PASS_3, no_file_referer, "send no Referer header for local files"),
    set("nolist", PASS_3, nolist, "in dumps, leave out the list of links"),
    unset("nolog", PASS_3, mail_system_error_logging, "mail no error reports to the owners of documents"),
    set("nomargins", PASS_3, no_margins, "build the default style sheet without margins"),
    handler("nomore", PASS_3, option::nomore, "leave the -more- marker off the status line"),
    set("nonrestarting_sigwinch", PASS_3, nonrestarting_sigwinch, "let a change of window size interrupt waits"),
    set("nonumbers", PASS_3, nonumbers, "number neither links nor fields"),
    handler("nopause", PASS_3, option::nopause, "do not pause after messages"),
    set("noprint", PASS_3, restriction::print, "forbid most printing, as -restrictions=print does"),
    set("noredir", PASS_3, noredir, "do not follow redirections"),
    set("noreferer", PASS_3, no_referer_header, "send no Referer header"),
    handler("noreverse", PASS_3, option::noreverse, "never show reverse video"),
    set("nostatus", PASS_3, nostatus, "show fewer messages on the status line"),
    set("notitle", PASS_3, no_title, "leave out the title line"),
    handler("nounderline", PASS_3, option::nounderline, "never underline"),
    handler("nozap", PASS_3, option::nozap, "=DURATION\nignore the 'z' key: \"initially\" while a page first loads,\n\"full\" always"),
    set("number_fields", PASS_3, number_fields, "number links and form fields"),
    set("number_links", PASS_3, number_links, "number links"),
    toggle("partial", PASS_3, partial, "switch showing pages while they load"),
    number("partial_thres", PASS_3 | NEXT, partial_thres, "[=NUMBER]\nlines to load before a partly loaded page is redrawn"),
    toggle("passive_ftp", PASS_3, ftp_passive, "switch passive FTP data connections"),
    handler("pauth", PASS_3 | NEXT, option::pauth, "=id:pw\nthe user and password for the proxy server"),
    unset("popup", PASS_3, ZBCommandLine.popup_flag, "switch between popup lists and radio buttons for selections\nof one choice"),
    handler("post_data", PASS_2, option::post_data, "read form data for a POST request from standard input,\nending at a line beginning with '---'"),
    set("preparsed", PASS_3, preparsed, "show HTML as it was understood, in -source and the\nsource view"),
    set("prettysrc", PASS_3, prettysrc, "highlight the source view and make its addresses links"),
    unset("print", PASS_3, restriction::print, "allow printing (the default), the opposite of -noprint"),
    toggle("pseudo_inlines", PASS_3, make_pseudo_alts_for_inlines, "switch labels for images without ALT"),
    unset("raw", PASS_3, ZBDefaultRawMode, "switch the starting 8-bit or CJK mode of the display charset"),
    set("realm", PASS_3, realm, "allow only addresses within the start page's realm"),
    number("read_timeout", PASS_3 | NEXT, read_timeout, "=N\nseconds to wait for data"),
    set("reload", PASS_3, setting::reload, "fetch the first document afresh, past any proxy's cache"),
    handler("restrictions", PASS_3, option::restrictions, "=[options]\nforbid features; without a list, show the restrictions"),
    toggle("resubmit_posts", PASS_3, always_resubmit_posts, "switch sending forms with POST again when their result is\nrevisited from the history"),
    unset("rlogin", PASS_3, rlogin_access, "forbid rlogin"),
    toggle("scrollbar", PASS_3, scrollbar, "switch the scroll bar"),
    toggle("scrollbar_arrow", PASS_3, scrollbar_arrow, "switch the arrows at the ends of the scroll bar"),
    handler("selective", PASS_3, option::selective, "show only local directories that hold a .www_browsable file"),
    text("session", PASS_2 | NEXT, session, "=FILENAME\nrestore the session from this file and save it there"),
    text("sessionin", PASS_2 | NEXT, sessionin, "=FILENAME\nrestore the session from this file"),
    text("sessionout", PASS_2 | NEXT, sessionout, "=FILENAME\nsave the session to this file"),
    set("short_url", PASS_3, short_url, "show long addresses on the status line by their ends"),
    set("show_cfg", PASS_1, show_cfg, "list the configuration as it is read, and end"),
    toggle("show_cursor", PASS_3, ZBCommandLine.show_cursor_flag, "switch showing the cursor on the current link"),
    toggle("show_rate", PASS_3, show_rate, "switch showing the transfer rate"),
    toggle("soft_dquotes", PASS_3, soft_dquotes, "switch whether '>' also ends a quoted attribute value"),
    handler("source", PASS_3, option::source, "write each document's source to standard output and end"),
    set("stack_dump", PASS_3, stack_dump, "install no handlers for interrupts and fatal faults"),
    set("startfile_ok", PASS_3, startfile_ok, "with -validate, allow a start page and home page that are\nnot http"),
    set("stderr", PASS_3, bad_html_to_stderr, "with -dump or -source, write warnings to standard error"),
    set("stdin", PASS_3, stdin_startfile, "read the start page from standard input"),
    set("tagsoup", PASS_3, ZBCommandLine.tagsoup, "read HTML as tag soup rather than strictly"),
    unset("telnet", PASS_3, telnet_access, "forbid telnet"),
    pointer("term", PASS_3 | NEXT, term, "=TERM\nthe terminal type"),
    toggle("tlog", PASS_2, tlog, "switch keeping the trace in a log file"),
    set("tna", PASS_3, textfields_need_activation, "make text fields editable only once activated"),
    set("trace", PASS_1, setting::trace, "trace what the program does"),
    number("trace_mask", PASS_1, trace_mask, "the groups of wordier traces wanted as well"),
    handler("traversal", PASS_3, option::traversal, "follow every http link from the start page"),
    toggle("trim_blank_lines", PASS_2, trim_blank_lines, "switch dropping blank lines at the end of documents and\nafter line breaks"),
    set("trim_input_fields", PASS_2, trim_input_fields, "drop trailing blanks from text fields"),
    toggle("underline_links", PASS_3, underline_links, "switch between underlined and bold links"),
    toggle("underscore", PASS_3, substitute_underscores, "switch writing underlined text _like this_ in dumps"),
    toggle("unique_urls", PASS_3, unique_urls, "switch giving links to the same address one number"),
    set("use_mouse", PASS_3, use_mouse, "use the mouse"),
    text("useragent", PASS_3 | NEXT, setting::useragent, "=Name\nthe User-Agent header's text"),
    set("validate", PASS_2, ZBCommandLine.validate, "allow only http addresses, with more restrictions than\n-anonymous, for checking a site"),
    toggle("verbose", PASS_3, verbose_images, "switch file names in the labels of images"),
    handler("version", PASS_1, option::version, "show the version and end"),
    set("vikeys", PASS_3, vi_keys_always_on, "move with the keys of vi"),
    handler("width", PASS_3 | NEXT, option::width, "=NUMBER\nthe width of dumps (80 when not given)"),
    set("with_backspaces", PASS_3, with_backspaces, "write emphasis with backspaces in dumps"),
    set("xhtml_parsing", PASS_3, xhtml_parsing, "read XHTML documents by its rules for empty elements"),
};
// clang-format on

} // namespace

std::span<const OptionRow> ZBOptionTable() { return optionRows; }
