// The print actions. Each goes back to the document printed from and writes it as text, or as its source when it is
// shown as source, to the target the action names.
#include "application/features/print/Print.h"
#include "application/FetchRequest.h"
#include "application/features/print/FilePrompt.h"

#include "application/Settings.h"
#include "application/document/GridText.h"
#include "application/document/Host.h"
#include "application/features/DocumentRecord.h"
#include "application/features/Settings.h"
#include "application/features/history/History.h"
#include "application/features/mail/Mail.h"
#include "application/features/viewers/Settings.h"
#include "application/system/ExternalPrograms.h"
#include "application/system/Host.h"
#include "application/system/Paths.h"
#include "application/system/PendingSignal.h"
#include "application/system/SafeFiles.h"
#include "application/system/Settings.h"
#include "application/system/TempFiles.h"
#include "application/system/URLType.h"
#include "application/terminal/Curses.h"
#include "application/terminal/KeyInput.h"
#include "application/terminal/Messages.h"
#include "application/terminal/Prompt.h"
#include "application/terminal/Settings.h"
#include "application/view/DocumentInfo.h"
#include "base/HTString.h"
#include "base/Printf.h"
#include "base/ShellCommand.h"
#include "base/Trace.h"
#include "base/Translate.h"
#include "charsets/Settings.h"
#include "charsets/UCAux.h"
#include "charsets/UCRegistry.h"
#include "charsets/ZBCharUtils.h"
#include "library/Settings.h"
#include "library/address/HTAnchor.h"
#include "library/host/Requests.h"
#include "library/markup/Settings.h"
#include "library/streams/HTFileTypes.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace {

/// What every action needs to know of the document printed from.
struct Printed {
    std::string address;
    std::string title;
    // For a document shown as source, describe fills both this and the location; for rendered text
    // they stay empty unless the document itself gives a base.
    std::optional<std::string> base;
    std::optional<std::string> location;
    std::string suggested;
    // Taken from the print request, not counted from the document; it serves the page estimate
    // only.
    int lines = 0;
    bool source = false;
};

std::string withoutBlanks(std::string_view text)
{
    std::string out;
    for (char c : text)
        if (c != ' ' && c != '\t')
            out += c;
    return out;
}

std::optional<std::string> nonEmpty(std::string text)
{
    return text.empty() ? std::nullopt : std::optional(std::move(text));
}

// Reads the current document through the HTdocument calls, so ZBPrint calls it only after the
// document printed from has been loaded again.
Printed describe(const ZBPrintRequest &request)
{
    Printed d;
    d.address = HTdocument_address();
    d.title = std::string(HTdocument_title_text());
    d.source = HTdocument_is_source();
    d.lines = request.lines;
    d.base = nonEmpty(withoutBlanks(HTdocument_content_base()));
    if (d.source) {
        d.location = nonEmpty(withoutBlanks(HTdocument_content_location()));
        // The base falls back in steps: the document's own base, then its content location if that
        // is a URL, then its address. A location such as "page.html" that ZBURLTypeOf does not
        // recognise is passed over, as relative links could not be resolved against it.
        if (!d.base) {
            std::string location = d.location.value_or("");
            d.base = !location.empty() && ZBURLTypeOf(location) != NOT_A_URL_TYPE ? location : d.address;
        }
        if (!d.location)
            d.location = d.address;
    }
    std::string suggested(HTdocument_suggested_name());
    if (suggested.empty())
        suggested = d.address;
    // The length starts as the whole name and is cut back to the part before a compression suffix,
    // so "page.html.gz" is suggested as "page.html".
    size_t root = suggested.size();
    if (HTCompressFileType(suggested, ".-_", root) != cftNone)
        suggested.resize(root);
    d.suggested = suggested;
    return d;
}

std::string displayCharsetName() { return UCMIMEName(setting::character_set); }

// Shared by all the targets. The list of references follows the text whenever the keypad mode is
// not 0; `mail` is handed on to the text writer alone.
void writeText(std::FILE *file, bool mail)
{
    HText_printToFile(ZBCurrentText(), file, mail, false);
    if (setting::keypad_mode != 0)
        ZBWriteReferences(file, false);
}

void writeForFile(std::FILE *file, const Printed &d)
{
    // These lines go in front of source only, where they are HTML; in rendered text they would
    // show up as content.
    if (setting::prepend_base_to_source && d.source) {
        std::fprintf(file, "<!-- X-URL: %s -->\n", d.address.c_str());
        std::string_view date = HTdocument_date();
        std::string_view modified = HTdocument_last_modified();
        // The precision bounds the output because a string view need not end in a null character.
        if (!date.empty())
            std::fprintf(file, "<!-- Date: %.*s -->\n", static_cast<int>(date.size()), date.data());
        // A modification date that equals the date, or lies one second after the start of 1970, is
        // left out.
        if (!modified.empty() && modified != date && modified != "Thu, 01 Jan 1970 00:00:01 GMT")
            std::fprintf(file, "<!-- Last-Modified: %.*s -->\n", static_cast<int>(modified.size()), modified.data());
        std::fprintf(file, "<BASE HREF=\"%s\">\n", d.base.value_or(d.address).c_str());
    }
    std::string charset = displayCharsetName();
    // The charset is declared only when there are 8-bit characters for it to describe, the display
    // is not CJK, and the charset's name is not a private "x-" one.
    if (setting::prepend_charset_to_source && d.source && HTdocument_has_8bit() && !ZBDisplayIsCJK() &&
        !startsWithNoCase(charset, "x-"))
        std::fprintf(file, "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=%s\">\n\n", charset.c_str());
    writeText(file, false);
}

/// Closes a pipe: true when the command took everything and succeeded.
bool closePipe(ZBCommandPipe &pipe)
{
    // The flush result is kept apart so that the pipe is closed even after a failed write; a
    // single && expression starting with the flush would skip the close.
    bool flushed = std::fflush(pipe.file) == 0;
    int status = ZBCloseCommandPipe(pipe);
    return flushed && status == 0;
}

// Loops until a target is written or the user gives up. Each `continue` asks again with the same
// suggestion and arrow state, after a message or a prompt has said why.
void saveToLocalFile(const Printed &d)
{
    if (restriction::disk_save || restriction::print)
        return;
    ZBShowForcedStatus(N_("Enter a filename: "));
    ZBFilePromptState state;
    std::string suggestion = setting::save_space + ZBPrintFileName(d.suggested);
    for (;;) {
        std::optional<std::string> name = ZBReadFileName(suggestion, state, false);
        if (!name)
            return;
        std::string target;
        // From here on the checked `target` is what gets opened, while `name` stays as typed for
        // the list of remembered names.
        if (!ZBCheckOutputTarget(target, *name)) {
            ZBShowInfo(_("Save request cancelled!!!"));
            return;
        }
        ZBAnswer verdict = ZBCheckOutputName(target, true);
        // ZBCheckOutputName has already asked for a new name on the status line. Any answer other
        // than No or Yes ends the save below.
        if (verdict == ZBAnswer::No)
            continue;
        if (verdict != ZBAnswer::Yes)
            return;
        ZB_TRACE("ZBPrint: filename is %s, action is `%c'\n", target, 'Y');
        bool pipe = target.starts_with('|');
        if (pipe && restriction::shell) {
            ZBShowUserMsg(_("Spawning is currently disabled."));
            continue;
        }
        File file;
        ZBCommandPipe command;
        std::FILE *stream = nullptr;
        // The leading bar is dropped: "|lpr" runs "lpr".
        if (pipe)
            stream = (command = ZBOpenCommandPipe(std::string_view(target).substr(1), true)).file;
        else if ((file = ZBOpenNewFile(target)))
            stream = file.release();
        if (!stream) {
            ZB_TRACE("ZBPrint: errno is %d\n", errno);
            ZBShowAlert(_("Cannot write to file."));
            ZBShowForcedStatus(N_("Enter a new filename: "));
            continue;
        }
        writeForFile(stream, d);
        if (pipe) {
            if (!closePipe(command))
                ZBShowAlert(HTSprintf(_("The command failed: %s"), target.substr(1)));
        } else if (!ZBCloseOutputFile(stream)) {
            // A file cut short by a full disk is no copy of the page: it goes.
            std::remove(target.c_str());
        }
        // The name is remembered even when the write or the command failed, so that the user can
        // recall and correct it.
        ZBRememberFileName(*name);
        return;
    }
}

/// Restores the interrupt signal's action when it ends.
class IgnoreInterrupts {
public:
    // The previous action is kept for the destructor, so an object of this class must live in a
    // block that covers just the work to be shielded.
    IgnoreInterrupts() { old_ = std::signal(SIGINT, SIG_IGN); }
    ~IgnoreInterrupts() { std::signal(SIGINT, old_); }
    // A copy would restore the signal a second time, possibly while another object still relies on
    // it being ignored.
    IgnoreInterrupts(const IgnoreInterrupts &) = delete;
    IgnoreInterrupts &operator=(const IgnoreInterrupts &) = delete;

private:
    void (*old_)(int);
};

// Writes straight to standard output, either for reading on the screen or, with `printer`, to a
// printer attached to the terminal. The page estimate uses the screen height in both cases.
void printToTerminal(const Printed &d, bool printer)
{
    const char *format = N_("File is %d screens long.  Are you sure you want to print?");
    if (!ZBConfirmPrintPages(_(format), d.lines, ZBlines()))
        return;
    ZBShowForcedStatus(printer ? N_("Be sure your printer is on-line.  Press <return> to start printing:")
                               : N_("Press <return> to begin: "));
    std::string answer;
    // Only a cancel matters here; whatever is typed before return is ignored.
    if (ZBgetBString(answer, false, 0, ZBRECALL_NONE) < 0) {
        ZBShowInfo(_("Print request cancelled!!!"));
        return;
    }
    // Curses must let go of the terminal before plain output starts. The inner block puts the
    // interrupt action back before curses takes the screen again.
    ZBStopCurses();
    {
        IgnoreInterrupts quiet;
        if (setting::prepend_base_to_source && d.source)
            std::printf("<!-- X-URL: %s -->\n<BASE HREF=\"%s\">\n\n", d.address.c_str(),
                        d.base.value_or(d.address).c_str());
        if (printer) {
            // The ANSI sequence ESC [5i sends what follows to the attached printer and ESC [4i
            // ends that. The form feed comes before the second one so that it still reaches the
            // printer and ejects the page.
            std::fputs("\33[5i", stdout);
            writeText(stdout, false);
            std::fputs("\n\f\33[4i", stdout);
            // Without the flush, the end of the text and the closing sequence could still sit in
            // the buffer when curses restarts.
            std::fflush(stdout);
        } else {
            writeText(stdout, false);
            std::printf("\n\n%s", _("Press <return> to finish: "));
            std::fflush(stdout);
            // The wait for the answer ends on a signal to end the program as well, which a read would restart.
            while (ZBWaitReadable(0, -1) == ZBWaitEnd::Interrupted) {
            }
            std::getchar();
        }
    }
    ZBStartCurses();
}

// Builds the header in one string, hands it to the mailer, and then passes the body on in blocks.
// The user can cancel at the preparsed question or at the address prompt, both before the mailer
// is opened.
void mailDocument(const Printed &d)
{
    if (restriction::mail || setting::localhost || !ZBHaveSystemMailer())
        return;
    // Static, so one yes holds for the rest of the program's run; after a refusal the question
    // comes again next time.
    static bool preparsedAsked = false;
    if (setting::preparsed && d.source && !preparsedAsked) {
        if (ZBConfirmWithDefault(_("Viewing preparsed source.  Are you sure you want to mail it?"),
                                 ZBDefaultAnswer::No) != ZBAnswer::Yes) {
            ZBShowInfo(_("Mail request cancelled!!!"));
            return;
        }
        ZBaddstr("   Ok...");
        preparsedAsked = true;
    }
    ZBShowForcedStatus(N_("Please enter a valid internet mail address: "));
    std::string to(setting::personal_mail_address.view());
    // The prompt starts with the user's own address; clearing it and pressing return counts as a
    // cancel.
    if (ZBgetBString(to, false, 0, ZBRECALL_MAIL) < 0 || to.empty()) {
        ZBShowInfo(_("Mail request cancelled!!!"));
        return;
    }
    std::string subject = d.title;
    int outgoing = setting::outgoing_mail_charset;
    // The title is in the display charset and is translated only when the outgoing one is set,
    // differs, and can be translated to.
    if (outgoing >= 0 && outgoing != setting::character_set && !ZBDisplayIsCJK() && UCIsTranslatableCharset(outgoing))
        ZBUCTranslateBack(subject, setting::character_set, outgoing, true);
    // Comes after the translation because it replaces the title altogether.
    if (HTdocument_is_head())
        subject = "HEAD  " + d.address;
    std::unique_ptr<ZBMailer> mailer = ZBOpenMailer();
    if (!mailer) {
        ZBShowAlert(_("ERROR - Unable to mail file"));
        return;
    }
    std::string header;
    std::string charset = displayCharsetName();
    bool named = !ZBDisplayIsCJK() && !startsWithNoCase(charset, "x-");
    // There are three cases: 8-bit content states its transfer encoding and, where known, its
    // charset; 7-bit source is marked as HTML only; 7-bit text gets no MIME lines at all.
    if (HTdocument_has_8bit()) {
        header += "Mime-Version: 1.0\nContent-Transfer-Encoding: 8bit\n";
        if (named)
            header += d.source ? HTSprintf("Content-Type: text/html; charset=%s\n", charset)
                               : HTSprintf("Content-Type: text/plain; charset=%s\n", charset);
        else if (d.source)
            header += "Content-Type: text/html\n";
    } else if (d.source) {
        header += "Mime-Version: 1.0\nContent-Type: text/html\n";
    }
    // The base and location lines accompany the MIME lines, so a plain 7-bit text goes out without
    // them even if it has a base.
    if (!header.empty()) {
        if (d.base)
            header += "Content-Base: " + ZBMailHeaderText(*d.base) + "\n";
        if (d.location)
            header += "Content-Location: " + ZBMailHeaderText(*d.location) + "\n";
    }
    header += "To: " + ZBMailHeaderText(to) + "\nSubject: " + ZBMailHeaderText(subject) + "\n";
    // The empty line after X-URL ends the header; whatever is written next belongs to the body.
    header += "X-URL: " + ZBMailHeaderText(mail_safe_url(d.address)) + "\n\n";
    mailer->write(header);
    if (setting::prepend_base_to_source && d.source)
        mailer->write(HTSprintf("<!-- X-URL: %s -->\n<BASE HREF=\"%s\">\n\n", d.address, d.base.value_or(d.address)));
    std::string body;
    // The text writer needs a stream and the mailer takes pieces of text, so a temporary file
    // stands between them and is rewound before it is read back.
    if (std::FILE *text = std::tmpfile()) {
        writeText(text, true);
        std::rewind(text);
        char block[8192];
        size_t got;
        while ((got = std::fread(block, 1, sizeof block, text)) > 0)
            mailer->write(std::string_view(block, got));
        std::fclose(text);
    }
    if (!mailer->close())
        ZBShowAlert(_("ERROR - Unable to mail file"));
}

// Writes the document to a temporary file and runs the configured command on it. Once that file
// exists, each way out has to remove it.
void runPrinter(const Printed &d, const ZBPrintRequest &request)
{
    size_t n = static_cast<size_t>(request.number);
    // The sign is tested as well because a negative number turns into a huge index when cast.
    bool known = request.number >= 0 && n < setting::printers.size();
    // A printer marked as always enabled works even where printing is restricted.
    if (restriction::print && !(known && setting::printers[n].always_enabled))
        return;
    if (!ZBConfirmPrintPages(_("File is %d pages long.  Are you sure you want to print?"), d.lines, request.pagelen))
        return;
    if (!known || setting::printers[n].command.empty()) {
        ZBShowAlert(_("ERROR! - printer is misconfigured!"));
        return;
    }
    const std::string &format = setting::printers[n].command;
    std::string temp;
    std::FILE *file = ZBOpenTemp(temp, d.source ? ".html" : ".txt", "w");
    if (!file) {
        ZBShowAlert(_("ERROR - Unable to allocate file space!!!"));
        return;
    }
    writeText(file, false);
    // Closed before the command runs, so that the command finds the complete text in the file.
    ZBCloseOutputFile(file);
    std::string typed;
    // The first argument of a command is the temporary file. Only a format with a second one needs
    // a name from the user; otherwise `typed` stays empty.
    if (HTCountCommandArgs(format) >= 2) {
        ZBShowForcedStatus(N_("Enter a filename: "));
        ZBFilePromptState state;
        for (;;) {
            std::optional<std::string> name = ZBReadFileName(ZBPrintFileName(d.suggested), state, false);
            if (!name) {
                ZBRemoveTemp(temp);
                return;
            }
            if (ZBRefuseDotFileName(*name)) {
                ZBShowForcedStatus(N_("Enter a new filename: "));
                continue;
            }
            // Entering the null device is a way to call the print off.
            if (*name == "/dev/null") {
                ZBShowInfo(_("Print request cancelled!!!"));
                ZBRemoveTemp(temp);
                return;
            }
            ZBRememberFileName(*name);
            // The remembered name stays as typed, while the command gets the form that cannot be
            // taken for an option.
            typed = ZBCommandFileName(*name);
            break;
        }
    }
    std::string command = HTBuildCommand(format, {temp, typed});
    ZBMove(1, 1);
    ZBStopCurses();
    ZB_TRACE("command: %s\n", command);
    std::printf("%s", _("Printing file.  Please wait..."));
    // Set before the command starts so that it inherits the four values, and emptied again
    // afterwards so that later commands do not see this document's details.
    ZBSetPrintEnv(0, d.title);
    ZBSetPrintEnv(1, d.address);
    ZBSetPrintEnv(2, HTdocument_date());
    ZBSetPrintEnv(3, HTdocument_last_modified());
    int status;
    {
        // An interrupt typed while the command runs must not end this program; the block limits
        // this to the call itself.
        IgnoreInterrupts quiet;
        status = ZBSystem(command);
    }
    ZBRemoveTemp(temp);
    for (int i = 0; i < 4; ++i)
        ZBSetPrintEnv(i, "");
    // The waiting message has to leave the buffer before curses redraws the screen.
    std::fflush(stdout);
    ZBSleepMs(100);
    ZBStartCurses();
    if (status != 0)
        ZBShowAlert(HTSprintf(_("The command failed: %s"), command));
}

} // namespace

// Searches the text for words and keys wherever they stand. "PRINTER/lines=130/number=2" gives the
// Printer action, 130 lines, printer 2 and the default page length of 66.
ZBPrintRequest ZBParsePrintRequest(std::string_view text)
{
    ZBPrintRequest request;
    static constexpr std::pair<std::string_view, ZBPrintRequest::Action> actions[] = {
        {"LOCAL_FILE", ZBPrintRequest::LocalFile}, {"TO_SCREEN", ZBPrintRequest::ToScreen},
        {"LPANSI", ZBPrintRequest::LpAnsi},        {"MAIL_FILE", ZBPrintRequest::MailFile},
        {"PRINTER", ZBPrintRequest::Printer},
    };
    // The order of the table decides, not the order in the text: if two of the words occur, the
    // one listed first wins.
    for (auto [word, action] : actions)
        if (text.find(word) != std::string_view::npos) {
            request.action = action;
            break;
        }
    // Conversion stops at the first character that is not part of a number, so what follows does
    // no harm. A key without digits after it gives 0; the fallback is for a missing key only.
    auto number = [&](std::string_view key, int fallback) {
        size_t at = text.find(key);
        return at == std::string_view::npos
                   ? fallback
                   : static_cast<int>(std::strtol(std::string(text.substr(at + key.size())).c_str(), nullptr, 10));
    };
    request.lines = number("lines=", 0);
    request.number = number("number=", 0);
    request.pagelen = number("pagelen=", 66);
    return request;
}

// Each page is counted as one line longer than `page`, and a remainder adds a page. With a page of
// 66 the step is 67: 134 lines make 2 pages, 135 make 3.
int ZBPrintPageCount(int lines, int page)
{
    int step = page + 1;
    return lines / step + (lines % step != 0 ? 1 : 0);
}

// The format must take exactly one integer, the page count. With a page of 66, up to 268 lines
// make 4 pages and pass without a question; 269 lines make 5 and are asked about.
bool ZBConfirmPrintPages(const char *format, int lines, int page)
{
    int pages = ZBPrintPageCount(lines, page);
    if (pages <= 4)
        return true;
    if (ZBConfirmWithDefault(HTSprintf(format, pages), ZBDefaultAnswer::Yes) != ZBAnswer::Yes) {
        ZBShowInfo(_("Print request cancelled!!!"));
        return false;
    }
    ZBaddstr("   Ok...");
    return true;
}

void ZBSetPrintEnv(int index, std::optional<std::string_view> value)
{
    static constexpr const char *names[] = {"ZORBEL_PRINT_TITLE", "ZORBEL_PRINT_URL", "ZORBEL_PRINT_DATE",
                                            "ZORBEL_PRINT_LASTMOD"};
    // An index outside the table is ignored.
    if (index < 0 || index > 3)
        return;
    // A missing value leaves the variable defined but empty, and an existing value is overwritten.
    setenv(names[index], std::string(value.value_or("")).c_str(), 1);
}

// Turns each control character into a blank, so a title or address containing a line break stays
// within its own header line. The length does not change.
std::string ZBMailHeaderText(std::string_view text)
{
    std::string out(text);
    for (char &c : out)
        if (static_cast<unsigned char>(c) < ' ' || c == '\x7f')
            c = ' ';
    return out;
}

// The document passed in is the print action itself, with the request in its address after "//".
// It is replaced by the one printed from, which is loaded before any action runs.
int ZBPrint(FetchRequest &fetch, LoadOutcome &outcome, ZBDocument &doc)
{
    std::string_view address = doc.address.view();
    size_t slashes = address.find("//");
    // Copied into a string of its own because `address` only points into the document, which the
    // next step overwrites.
    std::string text(slashes == std::string_view::npos ? std::string_view() : address.substr(slashes + 2));
    ZBpop(doc);
    // 0 tells the caller that there was nothing to go back to or that loading it failed; no action
    // has been run then.
    if (doc.address.empty() || !ZBLoadRequest(doc, fetch, outcome))
        return 0;
    ZBPrintRequest request = ZBParsePrintRequest(text);
    Printed printed = describe(request);
    switch (request.action) {
    case ZBPrintRequest::LocalFile: saveToLocalFile(printed); break;
    case ZBPrintRequest::ToScreen: printToTerminal(printed, false); break;
    case ZBPrintRequest::LpAnsi: printToTerminal(printed, true); break;
    case ZBPrintRequest::MailFile: mailDocument(printed); break;
    case ZBPrintRequest::Printer: runPrinter(printed, request); break;
    case ZBPrintRequest::None: break;
    }
    // Means that the document is back, not that it was printed: a cancelled action or an unknown
    // request ends here too.
    return 1;
}
