// Mail through the system's mail program: the composer, form mail, broken-link reports and the address lists.
#include "application/features/mail/Mail.h"

#include "application/Settings.h"
#include "application/document/GridText.h"
#include "application/document/Host.h"
#include "application/system/PendingSignal.h"
#include "application/system/SafeFiles.h"
#include "application/terminal/Curses.h"
#include "application/terminal/Host.h"
#include "application/terminal/KeyInput.h"
#include "application/terminal/Messages.h"
#include "application/terminal/Prompt.h"
#include "application/terminal/Settings.h"
#include "base/Ascii.h"
#include "base/BuildConfig.h"
#include "base/HTString.h"
#include "base/Printf.h"
#include "base/ShellCommand.h"
#include "base/Translate.h"
#include "base/ZBStrings.h"
#include "charsets/Settings.h"
#include "charsets/UCRegistry.h"
#include "library/Settings.h"
#include "library/address/HTParse.h"
#include "library/host/Host.h"
#include "library/host/TempFiles.h"
#include "library/markup/Settings.h"

#include <csignal>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <sys/wait.h>
#include <vector>

namespace {

constexpr size_t subjectWidth = 70;
/// The longest answer to the questions of form mail, which are asked on the status line.
constexpr int statusAnswerWidth = 70;
constexpr size_t bodyWidth = 78;

// Only notes the interrupt; the composer's functions test the flag between their steps. The
// handler installs itself again because on some systems signal() falls back to the default action
// once a signal is delivered, and a second Ctrl-C would then end the program.
extern "C" void ZBMailSigint(int)
{
    ZBMailInterrupt = true;
    std::signal(SIGINT, ZBMailSigint);
}

/// Splits text into lines at LF (a CR before it removed), each cut into pieces of at most `width` characters.
std::vector<std::string> wrappedLines(std::string_view text, size_t width)
{
    std::vector<std::string> lines;
    while (!text.empty()) {
        std::string_view line = takeLine(text);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        // The body runs once even for an empty line, so blank lines survive as empty pieces. With
        // a width of 78, a line of 200 characters gives pieces of 78, 78 and 44, and one of
        // exactly 78 gives a single piece.
        do {
            lines.emplace_back(line.substr(0, width));
            line.remove_prefix(std::min(width, line.size()));
        } while (!line.empty());
    }
    return lines;
}

/// The values of a field in a query: after '?' or '&', up to the next '&'.
std::vector<std::string_view> fieldValues(std::string_view query, std::string_view name)
{
    // The values are views into `query`, still escaped, and must not outlive it. The name is
    // passed with its '=': for "to=", the query "to=a&cc=b&TO=c" gives "a" and "c".
    std::vector<std::string_view> values;
    while (!query.empty()) {
        auto [field, rest, found] = splitAt(query, '&');
        if (startsWithNoCase(field, name))
            values.push_back(field.substr(name.size()));
        query = rest;
        if (!found)
            break;
    }
    return values;
}

// Mail programs in the mailx family take a '~' in the first column as a command to themselves. A
// blank replaces it, so the length stays the same.
std::string withoutTilde(std::string text)
{
    if (text.starts_with('~'))
        text[0] = ' ';
    return text;
}

/// The query's fields for a message: the to= addresses joined to the list, cc=, subject= and keywords=.
struct MailFields {
    std::string to, cc, subject, keywords;
    std::vector<std::string> body;
};

// Splits the address before decoding anything, so an escaped '&' or '?' stays part of its value.
// "a?to=b&cc=c" gives the recipients "a,b" and the copy "c". The subject and keywords come out
// decoded, while `to` and `cc` are still escaped: callers must pass them through
// mail_semicolons_to_commas and mail_address_sanitize, in that order.
MailFields parseMailto(std::string_view address)
{
    MailFields fields;
    auto [list, query, found] = splitAt(address, '?');
    fields.to = std::string(list);
    if (found) {
        fields.subject = extract_subject(query);
        extract_field(fields.to, query, "to=");
        extract_field(fields.cc, query, "cc=");
        extract_field(fields.keywords, query, "keywords=");
        if (!fields.keywords.empty())
            fields.keywords = mail_address_sanitize(fields.keywords);
        // Each body is decoded before it is wrapped, so that "%0A" ends a line and the width
        // counts decoded characters rather than escapes.
        for (std::string_view body : fieldValues(query, "body="))
            for (std::string &line : wrappedLines(HTUnEscape(body), bodyWidth))
                fields.body.push_back(std::move(line));
    }
    return fields;
}

void print_mail_addresses(std::string_view list)
{
    bool first = true;
    while (!list.empty()) {
        auto [address, rest, found] = splitAt(list, ',');
        if (!first)
            ZBComposeText(",\n  ");
        ZBComposeText(trimmed(address));
        first = false;
        list = rest;
        if (!found)
            break;
    }
}

/// Asks for a header value; none when cancelled.
std::optional<std::string> mail_header_prompt(std::string_view name, std::string_view value, size_t width)
{
    if (!value.empty())
        ZBComposeText(_(" Use Control-U to erase the default.\n"));
    // In dump mode nobody can answer, so the default, cut to `width`, is the answer.
    std::string text(value.substr(0, width));
    if (setting::ZBDumpMode)
        return text;
    // The question and its answer are on the composing screen, where its text has got to.
    ZBComposeText(HTSprintf("%s: ", name));
    ZBRefresh();
    // An interrupt during the input counts as a cancel even when the input itself succeeded. An
    // empty answer is no cancel: it comes back as an empty string, which callers tell apart from
    // none.
    if (ZBgetBString(text, false, static_cast<int>(width), ZBRECALL_NONE) < 0 || ZBMailInterrupt) {
        ZBShowAlert(_("Cancelled!!!"));
        return std::nullopt;
    }
    if (text.size() > width)
        text.resize(width);
    return withoutTilde(std::move(text));
}

/// The mail header's charset lines for the display character set.
std::string charsetHeader()
{
    // A display set without a name, or US-ASCII, needs no lines at all. CJK sets and private "x-"
    // names get the version and the 8bit encoding but no Content-Type line, so the charset goes
    // unnamed for them.
    std::string name = UCMIMEName(setting::character_set);
    if (name.empty() || startsWithNoCase(name, "us-ascii"))
        return {};
    std::string header = "Mime-Version: 1.0\n";
    bool isCJK = UCCharsetKind(setting::character_set) == UCK_CJK;
    if (!isCJK && !startsWithNoCase(name, "x-"))
        header += HTSprintf("Content-Type: text/plain; charset=%s\n", name);
    return header + "Content-Transfer-Encoding: 8bit\n";
}

} // namespace

// Silent in dump mode, where there is no composing screen, so the functions below can call it
// without testing for that.
void ZBComposeText(std::string_view text)
{
    if (!setting::ZBDumpMode)
        ZBaddstr(text);
}

std::optional<std::string> ZBSignature()
{
    if (setting::zorbel_sig_file.empty())
        return std::nullopt;
    std::ifstream file(setting::zorbel_sig_file.c_str());
    if (!file)
        return std::nullopt;
    std::stringstream text;
    text << file.rdbuf();
    // "-- " with its trailing blank, alone on a line, is the separator by which mail readers
    // recognise a signature; the blank must stay. An empty signature file still yields the
    // separator, unlike a missing one, which yields none.
    return "-- \n" + text.str();
}

// Ends the mail program when a ZBMailer is dropped without close(). After a close() it runs on the
// same `pipe_` again, so ZBCloseCommandPipe has to accept a pipe that is already closed.
ZBMailer::~ZBMailer() { ZBCloseCommandPipe(pipe_); }

// The first short write sets `failed_`, and later text is then discarded. Callers need not check
// each write, as the failure shows in the result of close().
void ZBMailer::write(std::string_view text)
{
    if (!pipe_.file || failed_)
        return;
    if (std::fwrite(text.data(), 1, text.size(), pipe_.file) != text.size())
        failed_ = true;
}

bool ZBMailer::close()
{
    if (!pipe_.file)
        return false;
    // Buffered text may fail to reach the mail program only at this point, so the flush is checked
    // before the pipe goes away.
    if (std::fflush(pipe_.file) != 0)
        failed_ = true;
    int status = ZBCloseCommandPipe(pipe_);
    // Delivery counts as done only if every write succeeded and the program ended by itself with
    // status 0. One killed by a signal fails WIFEXITED.
    return !failed_ && status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool ZBHaveSystemMailer()
{
    if (setting::system_mail.empty() || setting::system_mail.view() == "unknown") {
        ZBShowAlert(_("No system mailer configured"));
        return false;
    }
    return true;
}

// Null when no mailer is set or the pipe cannot be opened. Only the first case shows a message
// here; callers report the second themselves or keep the text.
std::unique_ptr<ZBMailer> ZBOpenMailer()
{
    if (!ZBHaveSystemMailer())
        return nullptr;
    // The mailer and its flags are the user's own settings: the command line they make is run as it stands.
    std::string command = HTSprintf("%s %s", setting::system_mail.view(), setting::system_mail_flags.view());
    // Writing to a mail program that has already exited would otherwise kill this process. With
    // the signal ignored, the write fails instead and ZBMailer records it. The setting holds for
    // the whole process and is not undone here.
    std::signal(SIGPIPE, SIG_IGN);
    ZBCommandPipe pipe = ZBOpenCommandPipe(command, true);
    if (!pipe.file)
        return nullptr;
    return std::make_unique<ZBMailer>(pipe);
}

// Appends, so earlier unsent messages remain. A blank line follows each one: text that ends in a
// line end gets one more, other text gets two.
bool ZBKeepUnsent(std::string_view name, std::string_view text)
{
    File file = ZBOpenAppendFile(ZBPathInHome(name, 4096));
    if (!file)
        return false;
    std::fwrite(text.data(), 1, text.size(), file.get());
    std::fputs(text.ends_with('\n') ? "\n" : "\n\n", file.get());
    return file.close();
}

void extract_field(std::string &list, std::string_view query, std::string_view name)
{
    for (std::string_view value : fieldValues(query, name))
        append_mail_address(list, value);
}

// Only the first subject= field counts. It is decoded before the cut, so the limit of 70 applies
// to decoded bytes and no escape is cut in half.
std::string extract_subject(std::string_view query)
{
    std::vector<std::string_view> values = fieldValues(query, "subject=");
    if (values.empty())
        return {};
    std::string subject = mail_address_sanitize(values.front());
    if (subject.size() > subjectWidth)
        subject.resize(subjectWidth);
    return subject;
}

// Leading commas and blanks are dropped so that joining makes no empty entries: "a" with ", b"
// becomes "a,b". A value of nothing else leaves the list unchanged.
void append_mail_address(std::string &list, std::string_view value)
{
    while (!value.empty() && (value.front() == ',' || isAsciiSpace(value.front())))
        value.remove_prefix(1);
    if (value.empty())
        return;
    if (!list.empty())
        list += ',';
    list.append(value);
}

// Changes the list in place and returns true when no recipient is left in it. Only a ';' that
// follows an '@' is taken as a separator, so "a;b@x;c@y" becomes "a;b@x,c@y": the first one stays,
// being before any '@'.
bool mail_semicolons_to_commas(std::string &list)
{
    for (size_t at = list.find('@'); at != std::string::npos; at = list.find('@', at + 1)) {
        size_t semicolon = list.find(';', at);
        if (semicolon == std::string::npos)
            break;
        list[semicolon] = ',';
        at = semicolon;
    }
    std::string_view rest = trimmed(list);
    // Only blanks can follow the last comma here, so the resize removes both the comma and those
    // blanks. A list of a single comma ends up empty.
    if (rest.ends_with(','))
        list.resize(list.rfind(','));
    return trimmed(list).empty();
}

// The check comes after the decoding, because "%0A" turns into a real line end only then, and in a
// header that would start a new field. The warning is shown once, however many characters were
// replaced.
std::string mail_address_sanitize(std::string_view text)
{
    std::string decoded = HTUnEscape(text);
    bool replaced = false;
    for (char &c : decoded)
        if (!isAsciiPrint(static_cast<unsigned char>(c))) {
            c = '?';
            replaced = true;
        }
    if (replaced)
        ZBShowAlert(_("Warning!  Control codes in mail address replaced by ?"));
    return decoded;
}

// Cuts a user name and password out of an address before it goes into a message. If u:p@h/a@b
// follows the "://", h/a@b is left.
std::string mail_safe_url(std::string_view address)
{
    std::string url(address);
    if (size_t scheme = url.find("://"); scheme != std::string::npos) {
        size_t hostStart = scheme + 3;
        size_t hostEnd = url.find_first_of("/?#", hostStart);
        // The search runs backwards from the end of the host part. An '@' in the path is therefore
        // not touched, and a password that itself contains '@' goes as a whole. The test against
        // `hostStart` rejects a match that lies before the host.
        size_t at = url.rfind('@', hostEnd == std::string::npos ? url.size() : hostEnd);
        if (at != std::string::npos && at >= hostStart)
            url.erase(hostStart, at + 1 - hostStart);
    }
    return mail_header_value(url);
}

// Keeps a value on one header line: a line end inside it would begin another header field. Unlike
// mail_address_sanitize it decodes no escapes and shows no warning.
std::string mail_header_value(std::string_view text)
{
    std::string value(text);
    for (char &c : value)
        if (isAsciiControl(static_cast<unsigned char>(c)))
            c = '?';
    return value;
}

namespace {

/// One message being composed: its fields, the header built so far and the body's temporary file, which goes when
/// the composition ends.
struct Composition {
    MailFields fields;
    std::string header;
    std::string bodyPath;
    // Open only while the body is being written. It is set to null as it is closed, so that the
    // later closers, the destructor among them, do not close it again.
    std::FILE *bodyFile = nullptr;
    // Whether the mailto address brought its own body. Such a body is reviewed instead of typed
    // when no editor is used, and the message gets no signature.
    bool withBody = false;

    Composition() = default;
    // The destructor closes and removes the temporary file; a copy would do both a second time.
    Composition(const Composition &) = delete;
    Composition &operator=(const Composition &) = delete;
    // Runs on every way out of reply_by_mail once the composition exists, cancelled or sent. It
    // puts back the interrupt handler that ZBMailSigint or SIG_IGN replaced, and clears the flag
    // so that an old interrupt does not cancel something else.
    ~Composition()
    {
        if (bodyFile)
            ZBCloseTempFP(std::exchange(bodyFile, nullptr));
        std::signal(SIGINT, ZBInterruptHandler);
        ZBMailInterrupt = false;
        if (!setting::ZBDumpMode)
            ZBScrolling(false);
        if (!bodyPath.empty())
            ZBRemoveTemp(bodyPath);
    }
};

void showRecipients(const Composition &mail)
{
    if (!setting::ZBDumpMode) {
        ZBClearScreen();
        ZBMove(2, 0);
        ZBScrolling(true);
    }
    ZBComposeText(mail.withBody ? _("You are sending a message with body to:\n  ")
                                : _("You are sending a comment to:\n  "));
    print_mail_addresses(mail.fields.to);
    if (!mail.fields.cc.empty()) {
        ZBComposeText(contains(mail.fields.cc, ',') ? _("\n With copies to:\n  ") : _("\n With copy to:\n  "));
        print_mail_addresses(mail.fields.cc);
    }
    ZBComposeText(_("\n\nUse Ctrl-G to cancel if you do not want to send a message\n"));
}

/// The name, sender, subject and copy questions; false when one was cancelled.
bool askHeaders(Composition &mail, std::string_view document)
{
    ZBComposeText(_("\n Please enter your name, or leave it blank to remain anonymous\n"));
    std::optional<std::string> name = mail_header_prompt("X-Personal_Name", setting::personal_mail_name.view(), 1024);
    if (!name)
        return false;
    // The answer becomes the setting, so the next message offers it as the default; an erased name
    // is remembered as well. The sender's address asked for below is used for this message only.
    HTSACopy(setting::personal_mail_name, *name);
    if (!name->empty())
        mail.header += HTSprintf("%s: %s\n", "X-Personal_Name", mail_header_value(*name));
    ZBComposeText(_("\n Please enter a mail address or some other\n"));
    ZBComposeText(_(" means to contact you, if you desire a response.\n"));
    std::optional<std::string> from = mail_header_prompt("From", setting::personal_mail_address.view(), 1024);
    if (!from)
        return false;
    if (!from->empty())
        mail.header += HTSprintf("%s: %s\n", "From", mail_header_value(*from));
    ZBComposeText(_("\n Please enter a subject line.\n"));
    MailFields &fields = mail.fields;
    // The default is the subject already in the fields, else the document's address without its
    // user part, else the recipients after "mailto:".
    std::string defaultSubject = !fields.subject.empty() ? fields.subject
                                 : !document.empty()     ? mail_safe_url(document)
                                                         : "mailto:" + fields.to;
    std::optional<std::string> chosenSubject = mail_header_prompt("Subject", defaultSubject, subjectWidth);
    if (!chosenSubject)
        return false;
    if (!setting::nocc) {
        ZBComposeText(_("\n Enter a mail address for a CC of your message.\n"));
        ZBComposeText(_(" (Leave blank if you don't want a copy.)\n"));
        std::optional<std::string> cc = mail_header_prompt("Cc", setting::personal_mail_address.view(), 1024);
        if (!cc)
            return false;
        // The answer joins any copies named by the mailto address, and one Cc line is written for
        // them all below. A blank answer adds nothing.
        append_mail_address(fields.cc, mail_header_value(*cc));
    }
    mail.header += HTSprintf("%s: %s\n", "Subject", mail_header_value(*chosenSubject));
    if (!fields.cc.empty())
        mail.header += HTSprintf("Cc: %s\n", fields.cc);
    if (!fields.keywords.empty())
        mail.header += HTSprintf("Keywords: %s\n", fields.keywords);
    // The empty line ends the header. Whatever is added to `mail.header` after this belongs to the
    // body, so the To and X-URL lines must already be there when this function is called.
    mail.header += "\n";
    return true;
}

/// The body in the user's editor, starting from the query's body or the displayed document.
void editBody(Composition &mail)
{
    for (const std::string &line : mail.fields.body)
        std::fprintf(mail.bodyFile, "%s\n", line.c_str());
    if (!mail.withBody && ZBCurrentText()) {
        // Source shown parsed goes in as it stands; a document goes in quoted.
        bool preparsedSource = setting::preparsed && ZBCurrentText()->source;
        if (ZBConfirm(preparsedSource ? _("Do you wish to include the preparsed source?")
                                      : _("Do you wish to include the original message?")))
            HText_printToFile(ZBCurrentText(), mail.bodyFile, true, !preparsedSource);
    }
    // The file is closed before the editor starts, so that the editor finds the whole text and no
    // buffered output lands on its work afterwards. From here the body is reached only through
    // `bodyPath`.
    ZBCloseTempFP(std::exchange(mail.bodyFile, nullptr));
    ZBScrolling(false);
    // After an interrupt the editor is skipped, and the text gathered so far goes on to the
    // question whether to send.
    if (!ZBMailInterrupt) {
        ZBShowProgress(_("Spawning your selected editor to edit mail message"));
        ExtEditForm(mail.bodyPath, "", nullptr);
    }
}

/// The query's body shown a screen at a time; false when the user cancelled.
bool reviewBody(Composition &mail)
{
    if (!setting::ZBDumpMode)
        ZBClearScreen();
    ZBComposeText(_("\n Please review the message body:\n\n"));
    // The first screen also holds the heading, so five lines are kept free there and two on the
    // later ones: on a terminal of 24 lines, 19 body lines and then 22.
    int shown = 0, page = ZBlines() - 5;
    for (const std::string &line : mail.fields.body) {
        ZBComposeText(line + "\n");
        std::fprintf(mail.bodyFile, "%s\n", line.c_str());
        if (!setting::ZBDumpMode && ++shown >= page) {
            ZBComposeText(_("\nPress RETURN to continue: "));
            ZBRefresh();
            int key = ZBReadUpperKey();
            // Keys 3 and 7 are Ctrl-C and Ctrl-G, and a negative key means that no input came.
            if (key == 3 || key == 7 || key < 0 || ZBMailInterrupt || ZBKeyIsInterrupt(ZBKey(key))) {
                ZBShowAlert(_("Cancelled!!!"));
                return false;
            }
            ZBClearScreen();
            shown = 0;
            page = ZBlines() - 2;
        }
    }
    return true;
}

/// The body typed line by line up to a line holding only "."; false when the user cancelled.
bool typeBody(Composition &mail)
{
    ZBComposeText(_("\n Please enter your message below."));
    ZBComposeText(_("\n When you are done, press enter and put a single period (.)"));
    ZBComposeText(_("\n on a line and press enter again."));
    ZBComposeText(_("\n\nUse Ctrl-G to cancel if you do not want to send a message\n"));
    ZBComposeText("\n\n");
    for (bool first = true;; first = false) {
        std::string line;
        if (!setting::ZBDumpMode)
            ZBRefresh();
        // A period on the very first line cancels, since there would be no message. Dump mode
        // cancels too, as nobody can type one.
        if (setting::ZBDumpMode || ZBgetBString(line, false, 1024, ZBRECALL_NONE) < 0 || (first && line == ".")) {
            ZBShowAlert(_("Cancelled!!!"));
            return false;
        }
        // An interrupt seen here ends the text just as the period does, and the line read with it
        // is not written.
        if (line == "." || ZBMailInterrupt) {
            std::fputs("\n", mail.bodyFile);
            return true;
        }
        std::fprintf(mail.bodyFile, "%s\n", withoutTilde(line).c_str());
        ZBComposeText("\n");
    }
}

/// Where a message that could not be sent is kept. It is outside the temporary directory, which goes at exit.
constexpr std::string_view unsentFile = "dead.letter";

/// Tells the user that the message was not sent, and where it is kept. Short enough for one status line.
void reportUnsent(std::string_view message)
{
    if (ZBKeepUnsent(unsentFile, message))
        ZBShowAlert(HTSprintf(_("Mail failed; your message is kept in ~/%s"), unsentFile));
    else
        ZBShowAlert(_("Mail failed, and your message could not be kept"));
}

/// Asks whether to send, then gives the header, the body and the signature to the mail program. When the program
/// cannot be started or fails, the whole message is kept in the home directory, so that nothing the user wrote is
/// lost.
void sendComposition(Composition &mail)
{
    if (!ZBConfirm(mail.withBody ? _("Send this message?") : _("Send this comment?"))) {
        if (!setting::ZBDumpMode)
            ZBClearScreen();
        return;
    }
    std::string signature;
    // A body that came with the address is sent without a signature, so the file is not even read
    // for it.
    std::optional<std::string> signatureFile = mail.withBody ? std::nullopt : ZBSignature();
    if (signatureFile) {
        // After an interrupt the question is only shown, and the signature left out.
        std::string question = HTSprintf(_("Append '%s'?"), setting::zorbel_sig_file.view());
        if (ZBMailInterrupt)
            ZBShowInfo(question);
        else if (ZBConfirm(question))
            signature = *signatureFile;
    }
    if (!setting::ZBDumpMode)
        ZBClearScreen();
    ZBShowProgress(_("Sending your message..."));
    // Ctrl-C is ignored from here until the composition ends, so that it cannot stop the sending
    // halfway.
    std::signal(SIGINT, SIG_IGN);
    // Read anew by its path, because the editor may have changed or replaced the file.
    std::ifstream body(mail.bodyPath, std::ios::binary);
    if (!body) {
        ZBShowAlert(_("Cancelled!!!"));
        return;
    }
    // The message is put together in full before the mail program starts, so that the same text
    // can be kept if the start or the delivery fails.
    std::string message = mail.header;
    message.append(std::istreambuf_iterator<char>(body), std::istreambuf_iterator<char>());
    message += signature;
    std::unique_ptr<ZBMailer> mailer = ZBOpenMailer();
    if (!mailer) {
        reportUnsent(message);
        return;
    }
    mailer->write(message);
    if (!mailer->close())
        reportUnsent(message);
}

/// The fields of a mailto address with its recipients made fit to send: none when it names no recipient. A Cc that
/// names none is dropped.
std::optional<MailFields> mailtoRecipients(std::string_view mailto)
{
    MailFields fields = parseMailto(mailto);
    // The separators are settled while the list is still escaped. An escaped semicolon is decoded
    // only by the next step and so remains part of its address.
    if (mail_semicolons_to_commas(fields.to))
        return std::nullopt;
    fields.to = mail_address_sanitize(fields.to);
    if (!fields.cc.empty() && !mail_semicolons_to_commas(fields.cc))
        fields.cc = mail_address_sanitize(fields.cc);
    else
        fields.cc.clear();
    return fields;
}

} // namespace

void reply_by_mail(std::string_view to, std::string_view document, std::string_view subject, std::string_view reference)
{
    // Clears an interrupt left over from before, which would otherwise cancel the first question.
    ZBMailInterrupt = false;
    if (!ZBHaveSystemMailer())
        return;
    if (to.empty()) {
        ZBShowAlert(_("No email address is present in mailto URL!"));
        return;
    }
    // Created before the temporary file is opened, so that each return below closes and removes
    // that file.
    Composition mail;
    mail.bodyFile = ZBOpenTemp(mail.bodyPath, ".txt", "w");
    if (!mail.bodyFile) {
        ZBShowAlert(_("Unable to open temporary file for mailto URL!"));
        return;
    }
    std::optional<MailFields> recipients = mailtoRecipients(to);
    if (!recipients) {
        ZBShowAlert(_("No email address is present in mailto URL!"));
        return;
    }
    MailFields &fields = mail.fields;
    fields = std::move(*recipients);
    // A subject from the document is offered as it will be sent.
    if (fields.subject.empty())
        fields.subject = mail_header_value(subject.substr(0, subjectWidth));

    // From here Ctrl-C only sets the flag, which the questions and the body functions check; the
    // destructor of `mail` restores the usual handler.
    std::signal(SIGINT, ZBMailSigint);
    mail.header = HTSprintf("To: %s\n", fields.to) + charsetHeader();
    mail.header += document.empty() ? HTSprintf("X-URL: mailto:%s\n", fields.to)
                                    : HTSprintf("X-URL: %s\n", mail_safe_url(document));
    mail.header += HTSprintf("X-Mailer: %s, Version %s\n", "Zorbel", ZBVersion);
    if (!reference.empty())
        mail.header += HTSprintf("In-Reply-To: <%s>\n", mail_safe_url(reference));

    mail.withBody = !fields.body.empty();
    showRecipients(mail);
    if (!askHeaders(mail, document))
        return;
    // The editor path cannot cancel by itself and always reaches the question whether to send,
    // whereas reviewing or typing the body may end the composition here.
    bool useEditor = !restriction::editor && !setting::editor.empty() && !setting::ZBDumpMode;
    if (useEditor)
        editBody(mail);
    else if (mail.withBody ? !reviewBody(mail) : !typeBody(mail))
        return;
    // The body must be closed before sendComposition reads it by path, or its last buffered lines
    // would be missing. After the editor it is already null.
    if (mail.bodyFile)
        ZBCloseTempFP(std::exchange(mail.bodyFile, nullptr));
    sendComposition(mail);
}

void mail_form_submission(std::string_view address, std::string_view subject, std::string_view content,
                          std::string_view content_type)
{
    if (!ZBHaveSystemMailer())
        return;
    if (address.empty() || content.empty()) {
        ZBShowAlert(_("Malformed mailto form submission!  Cancelled!"));
        return;
    }
    // Only the first line of the address counts; text after a line end is dropped before the
    // fields are parsed.
    address = takeLine(address);
    std::optional<MailFields> recipients = mailtoRecipients(address);
    if (!recipients) {
        ZBShowAlert(_("Malformed mailto form submission!  Cancelled!"));
        return;
    }
    MailFields fields = std::move(*recipients);
    // The last default fits the subject's limit: "mailto:" has 7 characters and "%.63s" adds at
    // most 63, which makes 70.
    std::string defaultSubject = !fields.subject.empty() ? fields.subject
                                 : !subject.empty()      ? mail_header_value(subject.substr(0, subjectWidth))
                                                         : HTSprintf("mailto:%.63s", fields.to);
    std::string chosen = defaultSubject;
    if (!setting::ZBDumpMode && ZBPromptLine(_("Subject: "), chosen, false, statusAnswerWidth) < 0) {
        ZBShowAlert(_("Mailto form submission Cancelled!!!"));
        return;
    }
    if (!setting::nocc) {
        // The user's own address is the default copy, and in dump mode it is taken without asking.
        // Erasing the answer leaves the form's own copies unchanged.
        std::string cc(setting::personal_mail_address.view());
        if (!setting::ZBDumpMode && ZBPromptLine(_("Cc: "), cc, false, statusAnswerWidth) < 0) {
            ZBShowAlert(_("Mailto form submission Cancelled!!!"));
            return;
        }
        cc = mail_header_value(withoutTilde(std::move(cc)));
        if (!trimmed(cc).empty())
            fields.cc = fields.cc.empty() ? cc : fields.cc + "," + cc;
    }
    // Started only after the last question, so that a cancelled submission never runs the mail
    // program.
    std::unique_ptr<ZBMailer> mailer = ZBOpenMailer();
    if (!mailer) {
        ZBShowAlert(_("Mailto form submission failed!"));
        return;
    }
    std::string header;
    if (!content_type.empty())
        header += HTSprintf("Mime-Version: 1.0\nContent-Type: %s\n", mail_header_value(content_type));
    header += HTSprintf("To: %s\n", fields.to);
    if (!setting::personal_mail_address.empty())
        header += HTSprintf("From: %s\n", setting::personal_mail_address.view());
    if (!fields.cc.empty())
        header += HTSprintf("Cc: %s\n", fields.cc);
    header += HTSprintf("Subject: %s\n", mail_header_value(chosen));
    if (!fields.keywords.empty())
        header += HTSprintf("Keywords: %s\n", fields.keywords);
    header += "\n";
    mailer->write(header);
    ZBShowProgress(_("Sending form content..."));
    for (const std::string &line : wrappedLines(content, bodyWidth))
        mailer->write(line + "\n");
    if (!mailer->close())
        ZBShowAlert(_("Mailto form submission failed!"));
    ZBSleepMessage();
}

void mailmsg(std::string_view link_address, std::string_view link_text, std::string_view owner,
             std::string_view address, std::string_view title)
{
    // These cases return without a word, since the user did not ask for this report. The mailer
    // setting is tested directly because ZBHaveSystemMailer would show an alert.
    if (restriction::mail || owner.empty() || setting::system_mail.empty() || setting::system_mail.view() == "unknown")
        return;
    owner = takeLine(owner);
    MailFields fields = parseMailto(owner);
    // The result is not needed: whether a recipient remains is tested below, after decoding and
    // after all trailing commas are gone.
    mail_semicolons_to_commas(fields.to);
    fields.to = mail_address_sanitize(fields.to);
    // A view into `fields.to`, which must stay unchanged until the To line has been built.
    std::string_view to = trimmed(fields.to);
    while (to.ends_with(','))
        to.remove_suffix(1);
    if (to.empty())
        return;
    std::unique_ptr<ZBMailer> mailer = ZBOpenMailer();
    if (!mailer)
        return;
    // The report goes to someone else, the document's owner, so names and passwords are cut out of
    // both addresses.
    std::string safeAddress = mail_safe_url(address);
    std::string safeLink = mail_safe_url(link_address);
    std::string text = HTSprintf("To: %s\n", to) + HTSprintf("Subject: Zorbel Error in %s\n", safeAddress);
    if (!setting::personal_mail_address.empty())
        text += HTSprintf("Cc: %s\n", setting::personal_mail_address.view());
    text += HTSprintf("X-URL: %s\n", safeAddress);
    // The second line end closes the header; everything added after it is the body.
    text += HTSprintf("X-Mailer: %s, Version %s\n\n", "Zorbel", ZBVersion);
    text += HTSprintf("The link   %s :?: %s \n", safeLink, "");
    text += HTSprintf("called \"%s\"\n", link_text);
    text += HTSprintf("in the file \"%s\" called \"%s\"\n", safeAddress, title);
    text += HTSprintf("%s\n\n", "was requested but was not available.");
    text += HTSprintf("%s\n\n", "Thought you might want to know.");
    text += HTSprintf("%s\n", "This message was automatically generated by");
    // The line ends, so that a signature's separator starts a line of its own.
    text += HTSprintf("%s %s\n", "Zorbel", ZBVersion);
    text += ZBSignature().value_or("");
    mailer->write(text);
    if (!mailer->close())
        ZBShowAlert(_("The mail program failed: the broken-link report was not sent"));
}
