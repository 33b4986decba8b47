/// The settings of the browser's features, commands and start-up.
#pragma once

#include "base/HeapString.h"
#include "library/Settings.h"

#include <string>

namespace setting {

// Pages and addresses.

/// The address fetched first.
inline SettingString startfile;
/// The home page's address: the start page as start-up resolved it, or the -homepage address.
inline SettingString homepage;
/// The help page.
inline SettingString helpfile;
/// The page that announces new releases, linked from the document-information page.
inline SettingString release_page{"https://zorbel.invalid/releases/"};
/// The page of searches.
inline SettingString default_index_file;
/// The start page may be fetched even when restrictions forbid its scheme.
inline bool startfile_ok = false;
/// Prefixes tried in front of a host name that does not resolve.
inline SettingString url_domain_prefixes{"www."};
/// Suffixes tried after a host name that does not resolve.
inline SettingString url_domain_suffixes{".com,.edu,.net,.org"};
/// A typed text without a scheme gets one guessed from its host name.
inline bool guess_scheme = false;
/// "../" at the start of a path is removed.
inline bool strip_dotdot_urls = true;
/// The status line shows addresses shortened in the middle.
inline bool short_url = false;
/// The goto prompt offers the current address for editing.
inline bool gotobuffer = false;
/// The jump prompt offers the last shortcut.
inline bool jumpbuffer = false;
/// The prompt of the jump command.
inline SettingString jump_prompt;
/// The main loop starts on the bookmark page (-book).
inline bool book = false;
/// The start page is fetched with a HEAD request (-head).
inline bool head = false;
/// The first document is fetched afresh, past any cache (-reload).
inline bool reload = false;
/// Access realms are limited to the start page's host (-realm).
inline bool realm = false;
/// Leaving the start page with the left arrow ends the program (-child).
inline bool child = false;
/// The first document is taken as HTML, whatever its suffix (-force_html).
inline bool force_html = false;
/// The first number of the crawl's link files (-link).
inline int crawl_link_number = 0;

// Forms, history and sessions.

/// Documents from POST requests are fetched again without asking.
inline bool always_resubmit_posts = false;
/// The options command shows the options form; off, the simple key-driven menu.
inline bool forms_options = true;
/// Quitting asks with "yes" as its default.
inline bool quit_default_yes = true;
/// The session is saved at the end and restored at the start.
inline bool auto_session = false;
/// The session file.
inline SettingString session_file;
/// The most entries kept in a session file.
inline int session_limit = 250;
/// Messages kept in the status-message ring; at least 2.
inline int status_buffer_size = 40;
/// The order of the visited-links page: 0 first, 4 first reversed, 1 tree, 2 last, 6 last reversed.
inline int visited_links = 6;
/// Directory listings are uncached after this many edits.
inline int auto_uncache_dirlists = 2;
/// Temporary files of generated pages are reused.
inline bool reuse_tempfiles = false;

// Cookies.

/// Every cookie is accepted without asking.
inline bool accept_all_cookies = false;
/// Cookies are handled at all.
inline bool set_cookies = true;
/// The file cookies are read from.
inline SettingString cookie_file;
/// The file cookies are written to.
inline SettingString cookie_save_file;
/// Domains whose cookies are accepted, joined by ','.
inline SettingString cookie_accept_domains;
/// Domains whose cookies are refused.
inline SettingString cookie_reject_domains;
/// Domains whose cookies are checked loosely.
inline SettingString cookie_loose_invalid_domains;
/// Domains for whose invalid cookies the user is asked.
inline SettingString cookie_query_invalid_domains;
/// Domains whose invalid cookies are refused.
inline SettingString cookie_strict_invalid_domains;
/// The settings file's own domain lists, which the cookie rules merge with the configuration's.
inline SettingString user_cookie_accept_domains;
inline SettingString user_cookie_reject_domains;
inline SettingString user_cookie_loose_invalid_domains;
inline SettingString user_cookie_query_invalid_domains;
inline SettingString user_cookie_strict_invalid_domains;
/// The most bytes of cookies sent with one request.
inline int max_cookies_buffer = 4096;
/// The most cookies kept for one domain.
inline int max_cookies_domain = 50;
/// The most cookies kept in all.
inline int max_cookies_global = 500;
/// Cookie questions: 0 asked, 1 answered yes, 2 answered no.
inline int force_cookie_prompt = 0;
/// Cookies that came over TLS are marked secure.
inline bool force_ssl_cookies_secure = false;

// HTML conversion.

/// Headings are bold.
inline bool bold_headers = false;
/// Level-one headings are bold.
inline bool bold_h1 = false;
/// Named anchors are bold.
inline bool bold_name_anchors = false;
/// An A element without HREF is empty.
inline bool force_empty_hrefless_a = false;
/// Centred tables keep left-aligned rows.
inline bool no_table_center = false;
/// Every image is a link to itself.
inline bool make_links_for_all_images = false;
/// Images without ALT show a label.
inline bool make_pseudo_alts_for_inlines = true;
/// Image labels show the image's file name.
inline bool verbose_images = true;
/// The text shown for links that have none.
inline SettingString hidden_link_marker;
/// A fragment is sought in the image-map AREA list of the current document.
inline bool seek_frag_area_in_cur = true;
/// A fragment is sought in the image maps of the current document.
inline bool seek_frag_map_in_cur = true;

// Bookmarks.

/// The bookmark file.
inline SettingString bookmark_file;
/// Sub-bookmark files: 0 off, 1 standard, 2 advanced.
inline int multi_bookmark_support = 0;
/// The sub-bookmark files of the letters A to Z and their descriptions; A is the bookmark file itself.
inline SettingString sub_bookmark_files[26];
inline SettingString sub_bookmark_descriptions[26];
/// Sub-bookmark files cannot be used.
inline bool block_multi_bookmarks = false;
/// Bookmarked titles keep characters as numeric references.
inline bool ncr_in_bookmarks = false;

// Mail, news and external programs.

/// The mail program.
inline SettingString system_mail{"unknown"};
/// Its options.
inline SettingString system_mail_flags{"-t -oi"};
/// Mail to the page's owner is sent when a fetch fails (-nolog clears it).
inline bool mail_system_error_logging = false;
/// The user is told of new mail.
inline bool checkmail = false;
/// The charset of outgoing mail, a registry number; -1 unknown.
inline int outgoing_mail_charset = -1;
/// No Cc of sent mail goes to the user (-nocc).
inline bool nocc = false;
/// The signature file.
inline SettingString zorbel_sig_file;
/// The editor.
inline SettingString editor;
/// The editor was chosen by the system or the command line and stays.
inline bool editor_fixed = false;
/// The program waits until a viewer has ended.
inline bool wait_viewer_termination = false;
/// The X display, as the settings file keeps it.
inline SettingString display;
/// The bibliographic servers.
inline SettingString bibp_globalserver;
inline SettingString bibp_bibhost;
/// The chosen edit-key map.
inline int lineedit_mode = 0;

// Start-up and exit.

/// Fatal signals end the program without a core dump.
inline bool no_forced_core_dump = false;
/// Fatal signals get no handler (-stack_dump).
inline bool stack_dump = false;
/// The configuration is listed while it is read (-show_cfg).
inline bool show_cfg = false;
/// The start page is made of standard input (-stdin).
inline bool stdin_startfile = false;
/// The file of the command log (-cmd_log) and of the command script (-cmd_script).
inline SettingString cmd_log;
inline SettingString cmd_script;
/// The configuration file named with -cfg; start-up sets it to the one it read, which a reload reads again.
inline SettingString cfg;
/// The colour-style sheets named with -zss.
inline SettingString zss;
/// The session file read and written (-session), read (-sessionin), written (-sessionout).
inline SettingString session;
inline SettingString sessionin;
inline SettingString sessionout;

} // namespace setting
