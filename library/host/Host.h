/// What the library asks of the program around it: messages and questions on the screen, the interrupt check, the
/// rendered documents, the HTML stream, viewers, cookies, dates and the ways out. The messages, the questions, the
/// cookie jar, the interrupt check and the text sink are small interfaces that the program installs at start (and a
/// unit test replaces with fakes); the free functions in front of them forward to the installed ones. The rest are
/// declarations that the application defines.
#pragma once

#include "base/HeapString.h"

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

#include <memory>

struct HTAtom;
struct HTParentAnchor;
struct LoadRequest;
struct HTChildAnchor;
struct HTPresentation;
struct HText;
class HTStream;
class HTStructured;
class HTPlainOutput;
using HTFormat = const HTAtom *;
using HTStreamPtr = std::unique_ptr<HTStream>;

// Messages and questions.
/// A message that stays a moment, for what went wrong.
void ZBShowAlert(std::string_view message);
void ZBShowInfo(std::string_view message);
/// Whether a message is drawn where -nostatus hides the ordinary ones.
enum class ZBStatusKind { Ordinary, Always };
/// A message on the status line that stays until the next one.
void ZBShowStatus(std::string_view message, ZBStatusKind kind);
/// The progress of a transfer: an ordinary message unless the caller says otherwise.
void ZBShowProgress(std::string_view message, ZBStatusKind kind = ZBStatusKind::Ordinary);
/// The answer to a yes-or-no question: a no given with Control-C, Control-G or the interrupt key is `Cancelled`.
enum class ZBAnswer { No, Yes, Cancelled };
/// What a question takes when the user presses a key that is neither yes nor no; `None` keeps asking.
enum class ZBDefaultAnswer { None, Yes, No };
/// An answer given without asking, or `Ask`. The values are those of the force_ssl_prompt and force_cookie_prompt
/// settings.
enum class ZBPresetAnswer : int { Ask = 0, Yes = 1, No = 2 };
/// A yes-or-no question on the status line; the one every other question about yes or no goes through. In the batch
/// modes it answers no, as does the end of the input.
ZBAnswer ZBConfirmWithDefault(std::string_view question, ZBDefaultAnswer default_answer);
/// A yes-or-no question without a default; true for yes.
bool ZBConfirm(std::string_view question);
/// The transfer meter: bytes so far and the expected total (0 or less unknown, below -1 asks for the abort hint). 0
/// starts a transfer, a negative count redraws the last values.
void rateBAR(int64_t bytes, int64_t total);
/// Whether the user asked to interrupt the transfer; reads pending keys.
bool ZBPollInterrupt();
/// Starts the screen when it is needed for the next message.
void ZBEnsureCurses(std::string_view why);
/// A message that may come before the screen starts or in a dump: an alert on the screen, else a line on standard
/// error ("prefix text!", or "Alert!: text" without a prefix).
void ZBAlertOrPrint(std::optional<std::string_view> prefix, std::string_view text);
/// A user message made from a format with one "%s" and its argument.
void ZBShowUserMsgFmt(std::string_view format, std::string_view argument);
/// Pauses for `messagesecs` while the screen is on.
void ZBSleepMessage();
/// A preset yes or no answers without asking (and says so); otherwise it asks, `default_answer` for Enter.
bool ZBConfirmOrForced(ZBPresetAnswer mode, std::string_view question, bool default_answer);
/// Asks for a user name and password for a server (or, with `proxy`, a proxy), starting from the holders' values. A
/// holder left unset means the user cancelled.
void ZBPromptUserPassword(std::string_view prompt, HeapString &user, HeapString &password, bool proxy);
/// A line the user edits, starting from `default_text`; empty when cancelled.
std::string ZBPromptString(std::string_view prompt, std::optional<std::string_view> default_text);
/// The same with the echo hidden.
std::string ZBPromptPassword(const char *prompt, std::optional<std::string_view> default_text);
/// The home directory, '/' and `name` (without a leading "./"), cut to `size` - 1 characters.
std::string ZBPathInHome(std::string_view name, size_t size = 256);
/// Composes a news article for the newsgroups (which may end in ";ref=" and a message id): the article file, which
/// the caller sends and removes, or none when the posting was refused or cancelled. A new posting asks the load's
/// request to read the group listing afresh.
std::optional<std::string> ZBNewsPost(std::string_view newsgroups, bool followup, LoadRequest &request);
/// Keeps an article that the server did not take where the user can find it, and says where.
void ZBKeepUnsentArticle(std::string_view article);

// Error pages and the HTML stream.
/// Shows the message (and, where the output is not the screen, writes it to the sink); returns -number.
int HTReportLoadError(HTStream *sink, int number, std::string_view message);
/// The HTML structured stream that renders a document for `format_out` into `sink`.
std::unique_ptr<HTStructured> HTML_new(HTParentAnchor *anchor, HTFormat format_out, HTStreamPtr sink);

// Rendered documents and partial display.
void HText_select(HText *text);
/// Makes the document current at the child anchor: false when the child is none of its anchors. When the page is
/// stale or the child's line lies off it, `top_line` becomes the line to show at the top; else it stays as it was.
bool HText_selectAnchor(HText *text, HTChildAnchor *child, int &top_line);
/// The user changed a form field of the document.
bool HText_hasChangedFields(HText *text);
bool HText_isNoCache(HText *text);
/// The document came from an image-map page other than `address`.
bool HText_isOtherMapDoc(HTParentAnchor *anchor, std::string_view address);
/// The number of the first line shown (counting from 1).
int ZBGetTopLine();
/// Redraws the page from line `top`; true when it drew.
bool ZBShowTopLine(int top);
/// The window took a new size since the page was last drawn: curses follows it now, and the page must be drawn again.
bool ZBPageNeedsNewSize();
/// The number of lines of the document being built.
int HTdocument_line_count();
/// The rows of the screen that show the document.
int ZBDisplayLines();
/// The content length of the document shown, or -1 when there is none.
int64_t HTMainAnchor_contentLength();

// Start-up, restrictions and the ways out.
/// Registers the schemes of the internal pages.
void ZBRegisterInternalProtocols();
/// Warns when the address names a scheme that its kind of address should not lead to.
void ZBRejectUnexpectedAccess(std::string_view address, std::string_view physical);
/// Ends the program through the exit path, with the signals restored.
[[noreturn]] void ZBExitRestoringSignals(int status);

// Viewers and saved files.
/// Writes into the open file, which it takes over; null for none.
HTStreamPtr HTFWriter_new(std::FILE *file);
/// The converter of every external viewer: saves the document to a temporary file and runs the viewer on it.
HTStreamPtr HTSaveAndExecute(const HTPresentation &record, HTParentAnchor *anchor, HTStreamPtr &sink);
/// Runs a mailcap test: 0 passed, -1 failed, 1 deferred (it needs Content-Type parameters, and `params` is none).
int PassesTest(std::string_view test, std::optional<std::string_view> params);

// Cookies, refresh lines and dates.
/// Hands the Set-Cookie and Set-Cookie2 values of a response to the cookie jar.
void ZBSetCookie(std::string_view setCookie, std::string_view setCookie2, std::string_view address);
/// The value of the Cookie header for a request: `host` from the address's `Authority` (never its user part), the
/// request's path (its query is ignored), the port connected to, and whether the connection is secure. None when no
/// cookie applies.
std::optional<std::string> ZBCookieRequestHeader(std::string_view host, std::string_view path, int port, bool secure);
/// The seconds and the address of a Refresh value; the address is empty when there is none.
void ZBParseRefreshURL(std::string_view value, std::string &seconds, std::string &address);
/// Seconds since 1970 of a date: 0 for an empty text; with `allow_past` false also 0 for a time not in the future or
/// unreadable; with `allow_past` true -1 for an unreadable one.
time_t ZBmktime(std::string_view text, bool allow_past);

// Programs and files of the system utilities.
/// Runs a shell command, the one way the program does so. The user may suspend the program it runs with Control-Z
/// unless the `suspend` restriction forbids it. The result is system()'s, and errno is left as system() left it. A
/// signal to end the program ends the wait for the command, and the program, at once.
int ZBSystem(std::string_view command);
/// Copies a file with the configured copy program, or itself in blocks; 0 on success. A failure is alerted.
int ZBCopyFile(std::string_view from, std::string_view to);
/// The DISPLAY value when it is set and not empty.
std::optional<std::string_view> ZBGetDisplayEnv();
/// The source of the document is being shown instead of its rendering, or the request's `output_format` asks for it.
bool ZBSourceViewActive(const HTAtom *output_format);

// Comments of a document that the tokenizer hands on.
/// 1 when the document is a local file of this host, with its address in `address`; else 0.
int ZBLocalFileAddress(HTParentAnchor *anchor, HeapString &address);
/// For the marker comment "!--#zorbelCSI" (any case), appends a centred line naming `address` to `out`, for the
/// tokenizer to read, and gives 0. Any other comment gives 1 and leaves `out` alone.
int ZBHandleCSIComment(std::string_view address, std::string_view comment, HeapString &out);
/// Takes the message id or subject that a mail-archive comment carries; 1 when it stored one.
int ZBHandleArchiveComment(HTParentAnchor *anchor, std::string_view comment);

// Line widths of the regenerated source.
/// The dump width given on the command line, 0 when none was given.
int ZBDumpWidth();
/// The last column that text may use: `ZBcols`, less one with the scroll bar.
int ZBUsableCols();

// The colour styles that the parsed-source view marks in the document it shows.
/// The document being built, null when none.
HText *ZBDocumentBeingBuilt();
/// The slot of a style name (letters compared without case), inserting it when new; 0 in the batch modes.
int ZBStyleHash(std::string_view name);
/// Enters an element in a colour-style class path, with the CLASS value of its tag (which is then emptied): the
/// slot of its style; `coloured` tells whether the element's style row holds a colour.
int ZBClassPathEnter(std::string &class_path, int element, std::string &class_value, bool &coloured);
/// Cuts the class path at the element's last entry: the slot of the style that remains.
int ZBClassPathLeave(std::string &class_path, int element);

// The interfaces that the program installs.
/// The messages of the status line.
class ZBMessages {
public:
    virtual ~ZBMessages() = default;
    virtual void alert(std::string_view message) const = 0;
    virtual void info(std::string_view message) const = 0;
    virtual void status(std::string_view message, ZBStatusKind kind) const = 0;
    virtual void progress(std::string_view message, ZBStatusKind kind) const = 0;
};

/// The questions that the user answers.
class ZBQuestions {
public:
    virtual ~ZBQuestions() = default;
    virtual ZBAnswer confirm(std::string_view question, ZBDefaultAnswer default_answer) const = 0;
    virtual std::string promptString(std::string_view prompt, std::optional<std::string_view> default_text) const = 0;
    virtual std::string promptPassword(const char *prompt, std::optional<std::string_view> default_text) const = 0;
    virtual void promptUserPassword(std::string_view prompt, HeapString &user, HeapString &password,
                                    bool proxy) const = 0;
};

/// The cookie jar: what a response sets and what a request sends.
class ZBCookieAccess {
public:
    virtual ~ZBCookieAccess() = default;
    virtual void set(std::string_view setCookie, std::string_view setCookie2, std::string_view address) const = 0;
    virtual std::optional<std::string> requestHeader(std::string_view host, std::string_view path, int port,
                                                     bool secure) const = 0;
};

/// Whether the user wants the transfer in progress stopped.
class ZBInterruptCheck {
public:
    virtual ~ZBInterruptCheck() = default;
    virtual bool interrupted() const = 0;
};

/// Where the presenters put text: a new document of the text model for plain text, and the colour-style marks of the
/// regenerated source. A call per document or per mark; the characters go to the `HTPlainOutput` directly.
class ZBTextSink {
public:
    virtual ~ZBTextSink() = default;
    /// A new document for the anchor, in the preformatted style.
    virtual std::unique_ptr<HTPlainOutput> plainText(HTParentAnchor *anchor) const = 0;
    /// Marks the start or end of colour style `style` at the end of the text.
    virtual void styleChange(HText *text, int style, bool start) const = 0;
};

/// The installed interfaces. Each is set before the library is first used.
struct ZBHost {
    const ZBMessages *messages = nullptr;
    const ZBQuestions *questions = nullptr;
    const ZBCookieAccess *cookies = nullptr;
    const ZBInterruptCheck *interrupts = nullptr;
    const ZBTextSink *text = nullptr;
};
/// The interfaces that the library calls.
const ZBHost &host();
/// Installs the interfaces; the ones they replace are returned, for a test to put back.
ZBHost ZBInstallHost(const ZBHost &interfaces);
