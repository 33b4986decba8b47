/// Mail through the system's mail program: the composer for "mailto:" addresses, form mail and broken-link reports,
/// and the address-list handling they share. The header is built in memory, the body in a temporary file; both go
/// to the mail program through a pipe, whose exit status is checked.
#pragma once

#include "application/system/ExternalPrograms.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

/// True when `system_mail` names a mail program; otherwise alerts "No system mailer configured".
bool ZBHaveSystemMailer();

/// A pipe to the mail program ("system_mail system_mail_flags").
class ZBMailer {
public:
    explicit ZBMailer(ZBCommandPipe pipe) : pipe_(pipe) {}
    ZBMailer(const ZBMailer &) = delete;
    ZBMailer &operator=(const ZBMailer &) = delete;
    ~ZBMailer();
    void write(std::string_view text);
    /// Closes the pipe: true when every write went through and the program exited with status 0.
    bool close();

private:
    ZBCommandPipe pipe_;
    bool failed_ = false;
};
/// The pipe, or none when no mailer is configured or it cannot be started.
std::unique_ptr<ZBMailer> ZBOpenMailer();

/// Appends text that the user wrote and that could not be sent to the file `name` in the home directory, after what
/// it holds already; a new file is the user's alone. False when it could not be kept.
bool ZBKeepUnsent(std::string_view name, std::string_view text);

/// Appends each value of the query field `name` ("to=", "cc=", ...) to the comma-separated `list`.
void extract_field(std::string &list, std::string_view query, std::string_view name);
/// The first "subject=" value of the query, at most 70 characters, cleaned like an address.
std::string extract_subject(std::string_view query);
/// Appends `value` without its leading commas and blanks, after a ',' when the list is not empty.
void append_mail_address(std::string &list, std::string_view value);
/// Turns the first ';' after each '@' into ',' and drops a trailing ','; true when the list is then empty.
bool mail_semicolons_to_commas(std::string &list);
/// Decodes %XX escapes and replaces every 8-bit or control character by '?', with a warning when it replaced one.
std::string mail_address_sanitize(std::string_view text);
/// An address as mail headers may carry it: no user part, control characters as '?'.
std::string mail_safe_url(std::string_view address);
/// A header value as the mail program is given it: control characters, which would end the line or begin another
/// header, as '?'. Defaults taken from documents (titles, subjects) can hold them.
std::string mail_header_value(std::string_view text);

/// Text on the full-screen composer of mail and news, which a batch run has not.
void ZBComposeText(std::string_view text);
/// The signature for the end of a message or article: its separator line and the file's text; none when no
/// signature file is set or it cannot be read.
std::optional<std::string> ZBSignature();

/// Composes and sends a message to a "mailto:" address (without the scheme).
void reply_by_mail(std::string_view to, std::string_view document, std::string_view subject,
                   std::string_view reference);
/// Mails the content of a form whose action is a "mailto:" address.
void mail_form_submission(std::string_view address, std::string_view subject, std::string_view content,
                          std::string_view content_type);
/// Reports to the page's owner that the link `link` (its address and text) could not be fetched.
void mailmsg(std::string_view link_address, std::string_view link_text, std::string_view owner,
             std::string_view address, std::string_view title);
