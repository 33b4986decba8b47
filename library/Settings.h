/// The settings and restrictions that the library reads: network waits, protocol choices, request headers, listings.
#pragma once

// The batch modes, which most readers of these settings read too.
#include "library/RunModes.h"

#include "base/HeapString.h"

#include <string>

namespace setting {

// Network and protocols.

/// Seconds allowed for a connection to be made.
inline int connect_timeout = 18000;
/// Seconds allowed for a read to bring data.
inline int read_timeout = 18000;
/// The HTTP version of requests: 0 is 1.0, 1 is 1.1.
inline int http_protocol = 0;
/// The line format of FTP listings.
inline SettingString ftp_format{"%d  %-16.16t %a  %K"};
/// The password sent for anonymous FTP; the mail address when empty.
inline SettingString anonftp_password;
/// This machine's name as the browser gives it.
inline SettingString zorbel_host_name;
/// The domain whose users count as local.
inline SettingString local_domain{"localdomain"};
/// Only documents on this machine may be fetched.
inline bool localhost = false;
/// Articles per chunk of a news group listing.
inline int news_chunk_size = 30;
/// Articles before a news group listing is chunked.
inline int news_max_chunk = 40;
/// News listings show the articles' dates.
inline bool list_news_dates = false;
/// News listings show the articles' numbers.
inline bool list_news_numbers = false;
/// News articles are searched for addresses of other articles that are not marked as links.
inline bool scan_for_buried_news_refs = true;
/// News posting is possible at all.
inline bool news_posting = true;
/// The client certificate for TLS.
inline SettingString ssl_client_cert_file;
/// The client certificate's key for TLS.
inline SettingString ssl_client_key_file;
/// The file of trusted certificate authorities; the system's own when unset.
inline SettingString ssl_cert_file;
/// Certificate questions: 0 asked, 1 answered yes, 2 answered no.
inline int force_ssl_prompt = 0;
/// Redirections are not followed (-noredir).
inline bool noredir = false;
/// The response is shown whole, its header lines included (-mime_header).
inline bool mime_header = false;
/// The file that receives the HTTP status code of a batch run (-error_file).
inline const char *error_file = nullptr;
/// A saved HTML source begins with its address, dates and base; a dump of the source then asks for no compression.
inline bool prepend_base_to_source = true;

// Request headers.

/// The User-Agent header's text.
inline SettingString useragent;
/// The User-Agent header is sent.
inline bool send_useragent = true;
/// The From header is left out.
inline bool no_from_header = true;
/// The Referer header is left out.
inline bool no_referer_header = false;
/// No Referer header is sent for a page that is a local file.
inline bool no_file_referer = true;
/// Referer of an address with a query: 'S' sent whole, 'P' cut at the '?', 'D' dropped.
inline char referer_with_query = 'D';
/// The languages asked for in Accept-Language.
inline SettingString preferred_language{"en"};
/// The charsets asked for in Accept-Charset.
inline SettingString preferred_charset{""};
/// The encodings offered in Accept-Encoding: a mask of gzip 1, deflate 2, bzip2 8.
inline int preferred_encoding = 15;
/// The user's mail address, for the From header and anonymous FTP.
inline SettingString personal_mail_address;
/// The user's name for mail.
inline SettingString personal_mail_name;

// Files and formats.

/// Cookies are kept in the cookie file between runs.
inline bool persistent_cookies = false;

// Access to protocols, which the command line and the local-user test can withdraw.

inline bool ftp_access = true;
inline bool rlogin_access = true;
inline bool telnet_access = true;
inline bool news_access = true;

/// The order of FTP listings: 0 by name, 1 type, 2 size, 3 date.
inline int file_sorting_method = 0;

// Parsing.

/// What is done about bad HTML: 0 ignored, 1 traced, 2 a message, 3 a warning.
inline int bad_html = 3;
/// The default style sheet is built with every indent 0.
inline bool no_margins = false;
/// With a dump, messages about bad HTML also go to standard error (-stderr).
inline bool bad_html_to_stderr = false;

// Run modes.

/// The batch dump writes documents to standard output and never starts the screen.
inline bool ZBDumpMode = false;

} // namespace setting
// The traversal and crawl modes are in library/RunModes.h.

/// What the user may not do. Each is true when the feature is forbidden.
namespace restriction {

inline bool inside_telnet = false;
inline bool outside_telnet = false;
inline bool telnet_port = false;
inline bool inside_ftp = false;
inline bool outside_ftp = false;
inline bool inside_rlogin = false;
inline bool outside_rlogin = false;
inline bool suspend = false;
inline bool editor = false;
inline bool bookmark = false;
inline bool multibook = false;
inline bool bookmark_exec = false;
inline bool option_save = false;
inline bool print = false;
inline bool zorbelcgi = false;
inline bool exec_frozen = false;
inline bool goto_ = false;
inline bool jump = false;
inline bool file_url = false;
inline bool news_post = false;
inline bool inside_news = false;
inline bool outside_news = false;
inline bool mail = false;
inline bool dotfiles = false;
inline bool useragent = false;
inline bool chdir = false;
inline bool dired_support = false;
inline bool change_exec_perms = false;
inline bool zorbelcfg_info = false;
inline bool zorbelcfg_xinfo = false;
inline bool compileopts_info = false;
inline bool goto_bibp = false;
inline bool goto_configinfo = false;
inline bool goto_cso = false;
inline bool goto_file = false;
inline bool goto_finger = false;
inline bool goto_ftp = false;
inline bool goto_gopher = false;
inline bool goto_http = false;
inline bool goto_https = false;
inline bool goto_zorbelcgi = false;
inline bool goto_zorbelexec = false;
inline bool goto_zorbelprog = false;
inline bool goto_mailto = false;
inline bool goto_news = false;
inline bool goto_nntp = false;
inline bool goto_rlogin = false;
inline bool goto_snews = false;
inline bool goto_telnet = false;
inline bool goto_tn3270 = false;
inline bool goto_wais = false;

} // namespace restriction
