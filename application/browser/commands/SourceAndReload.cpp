// Commands on the shown document as a whole: reload, the switch to its source and back, HEAD requests, downloads,
// copying an address to the clipboard and a comment to the page's owner.
#include "application/browser/commands/Commands.h"

#include "application/Settings.h"
#include "application/browser/Documents.h"
#include "application/browser/FetchPages.h"
#include "application/browser/LinkCheck.h"
#include "application/browser/MainLoop.h"
#include "application/browser/Page.h"
#include "application/document/GridText.h"
#include "application/document/Reparse.h"
#include "application/document/Settings.h"
#include "application/features/history/History.h"
#include "application/features/viewers/Settings.h"
#include "application/system/ExternalPrograms.h"
#include "application/system/Host.h"
#include "application/system/InternalPages.h"
#include "application/system/URLType.h"
#include "application/terminal/CommandTable.h"
#include "application/terminal/KeyInput.h"
#include "application/terminal/KeyMap.h"
#include "application/terminal/Messages.h"
#include "application/terminal/Mouse.h"
#include "application/terminal/ScreenLinks.h"
#include "application/terminal/StatusLine.h"
#include "application/view/DocumentInfo.h"
#include "application/view/FieldEdit.h"
#include "application/view/LinkHighlight.h"
#include "application/view/Lookups.h"
#include "base/HTString.h"
#include "base/Printf.h"
#include "base/Trace.h"
#include "base/Translate.h"
#include "library/access/HTAccess.h"
#include "library/access/HTRules.h"
#include "library/address/Authority.h"
#include "library/address/HTAnchor.h"
#include "library/address/HTParse.h"
#include "library/host/Host.h"
#include "library/markup/Settings.h"
#include "library/protocols/file/HTFile.h"

#include <charconv>

namespace {

void info(std::string_view message) { ZBShowInfo(message); }

void cancelled() { info(_("Cancelled!!!")); }

void userMessage(const char *message) { ZBShowUserMsg(_(message)); }

/// The loop fetches the requested document afresh, not from the loaded copy.
void fetchAfresh(FetchRequest &request) { request.force_reload = true; }

// Gives null when the page has no current link or the index lies outside the links on screen, so
// callers test the result before use. The pointer goes into the page's own array and must not be
// kept across a new rendering.
const ScreenLink *currentLink(ZBPage &page)
{
    int n = page.shown_doc.link;
    return n >= 0 && n < page.screen_link_count ? &page.screen_links[n] : nullptr;
}

// Accepts null, which counts as no submit field. Callers rely on this to pass a link's form_field
// unchecked and to use the field afterwards without a further test.
bool isSubmitField(const FormField *field)
{
    return field &&
           (field->type == F_SUBMIT_TYPE || field->type == F_TEXT_SUBMIT_TYPE || field->type == F_IMAGE_SUBMIT_TYPE);
}

// A document that carries form data and is not marked safe must not be sent again without asking
// the user.
bool postNotSafe(const ZBDocument &doc) { return doc.post_data && !doc.safe; }

// Looks at the main page, not at a page handed in by the caller, and leaves a fragment in the
// address out of the comparison.
bool onPage(int kind)
{
    return ZBIsInternalPage(ZBMainPage().shown_doc.address.view(), kind, INTERNAL_PAGE_IGNORE_FRAGMENT);
}

// The link index to start on: 1 in user mode 0, otherwise 0.
int novicePageLink() { return setting::default_user_mode == 0 ? 1 : 0; }

} // namespace

// Chooses how the next rendering or fetch treats the document: a negative mode asks for the normal
// page, a positive one for the source, and 0 takes back an earlier request for the source. Two
// switches are involved: with setting::prettysrc the source is asked for by the flag ZBpsrcView,
// without it by the output format.
void ZBSetSourceView(FetchRequest &request, int mode)
{
    if (mode < 0) {
        request.outputFormat = WWW_PRESENT();
        setting::ZBpsrcView = false;
    } else if (mode > 0) {
        // With prettysrc the output format stays as it is, so code that wants to know whether the
        // source was asked for cannot go by the format alone.
        if (setting::prettysrc)
            setting::ZBpsrcView = true;
        else
            request.outputFormat = WWW_SOURCE();
    } else if (request.outputFormat == WWW_SOURCE()) {
        // Mode 0 changes the format back just where it is WWW_SOURCE. Another format, such as the
        // one for a download, stays in force.
        request.outputFormat = WWW_PRESENT();
    } else if (setting::prettysrc) {
        setting::ZBpsrcView = false;
    }
}

// True if the source is on screen already or if the given format asks for it.
bool ZBSourceViewActive(const HTAtom *output_format) { return HTdocument_is_source() || output_format == WWW_SOURCE(); }

// Clears what a view switch left behind in the request and the settings, so that the next document
// is not fetched as source or as a download, or under the charset of the last one.
void ZBEndViewSwitch(ZBLoopState &state, bool shown)
{
    // ZBSourceCommand saved the owner of the formatted page. It is given to the source view just
    // when that view has none, so that the comment command still finds somebody to write to.
    if (shown && state.source_owner && HTdocument_is_source() && HTdocument_owner().empty())
        HTdocument_set_owner(state.source_owner.view());
    // Dropped even when nothing was shown, as the owner would otherwise be given to a later,
    // unrelated document.
    state.source_owner.reset();
    // A source view or a download is asked for one fetch at a time.
    state.request.outputFormat = WWW_PRESENT();
    setting::ZBpsrcView = false;
    state.request.reload_charset = -1;
}

ZBCommand ZBReloadCommand(ZBLoopState &state)
{
    if (!ZBReloadShownDocument(state.page, state.request))
        return ZBNoFurtherCommand;
    // Set after the reload has been agreed to, so that a refusal leaves no trace in the request.
    // It stands here and not in ZBReloadShownDocument because ZBChangeCenterCommand uses that
    // function without it.
    state.request.forceReload = 2;
    return ZBNoFurtherCommand;
}

// Sets up the fetch of the shown document at the same line and link, and returns false with
// nothing changed when the user does not want to send a form again. It does not write the
// requested address.
bool ZBReloadShownDocument(ZBPage &page, FetchRequest &request)
{
    if (postNotSafe(page.shown_doc) && !ZBConfirm(_("Document from Form with POST content.  Resubmit?"))) {
        cancelled();
        return false;
    }
    // A source view is reloaded as a source view and under the charset it has now. ZBEndViewSwitch
    // sets the charset back to -1.
    if (HTdocument_is_source()) {
        request.reload_charset = HTdocument_charset_handle();
        ZBSetSourceView(request, 1);
    }
    // Taken from the document on screen, so that the result of a HEAD request is reloaded with
    // HEAD and a full page with a full request.
    request.head = HTdocument_is_head();
    if (page.text())
        HText_setNoCache(page.text());
    page.requested_doc.line = page.shown_doc.line;
    page.requested_doc.link = page.shown_doc.link;
    page.shown_doc.address.reset();
    return true;
}

namespace {

/// Where the reader stood before the switch: the current link's anchor, its line and source offset, the top line.
struct SourcePlace {
    int anchor = -1;
    int line = -1;
    int top = 1;
    int offset = -1;
};

// Must run before the document is rendered again, as it reads the links and lines of the old text.
// Without a current link the offset stays -1, which tells ZBSourceCommand not to call keepPlace.
SourcePlace currentPlace(ZBPage &page)
{
    SourcePlace place;
    const ScreenLink *link = currentLink(page);
    if (link) {
        place.anchor = link->anchor_number;
        place.offset = link->sgml_offset;
    }
    place.line = HText_lineOfLink(page.text(), place.anchor);
    place.top = ZBGetTopLine();
    ZB_TRACE("original anchor %d, topline %d, link %d, offset %d\n", place.anchor, place.line, page.shown_doc.link,
             place.offset);
    return place;
}

/// Keeps the anchor under the cursor on the same screen row where the new rendering allows it.
void keepPlace(ZBPage &page, const SourcePlace &place)
{
    // Anchor numbers differ between the source and the formatted page, so the link is found again
    // by its offset in the source, which both renderings share.
    int anchor = HText_linkNumberAtOffset(page.text(), place.offset);
    int line = HText_lineOfLink(page.text(), anchor);
    ZB_TRACE("old anchor %d -> new anchor %d\n", place.anchor, anchor);
    int rows = std::min(place.line - place.top + 1, line);
    int top = HText_clampTopLine(page.text(), line - rows);
    ZB_TRACE("preferred top %d\n", top + 1);
    if (top + 1 != ZBGetTopLine()) {
        ZBSetTopLine(top + 1);
        // The link index counts within the visible page, so it has to be worked out again for the
        // new top. Shown and requested document get the same value, which keeps the two from
        // disagreeing about the current link.
        page.shown_doc.link = page.requested_doc.link = HText_pageIndexOfLink(page.text(), top, anchor);
        ZB_TRACE("adjusted anchor %d, topline %d, link %d, offset %d\n", anchor, top + 1, page.requested_doc.link,
                 HText_offsetOfLink(page.text(), anchor));
    } else {
        page.requested_doc.link = page.shown_doc.link;
    }
}

} // namespace

// Switches between page and source. It first renders the kept source again, which needs no
// network, and asks for a fetch when that fails. Form data are the special case: they are sent
// again after the user's consent, or not at all.
ZBCommand ZBSourceCommand(ZBLoopState &state)
{
    ZBPage &page = state.page;
    bool mustNotResend = false;
    if (postNotSafe(page.shown_doc)) {
        // With a kept source no question is needed, because the switch should work without the
        // server. The flag remembers that nobody was asked, so a failure further down must not
        // turn into a fetch.
        if (HTcan_reparse_document()) {
            mustNotResend = true;
        } else {
            bool yes = HTdocument_is_head()
                           ? ZBConfirm(_("Document from Form with POST content.  Resubmit?"))
                           : ZBConfirmPostResubmit(page.shown_doc.address.view(), page.shown_doc.title.view(),
                                                   ZBPresetAnswer::Yes, ZBPresetAnswer::Yes);
            if (!yes) {
                cancelled();
                return ZBNoFurtherCommand;
            }
        }
    }
    if (HTdocument_is_source()) {
        ZBSetSourceView(state.request, -1);
    } else {
        // The owner is saved while the formatted page is still there to name it; ZBEndViewSwitch
        // hands it to the source view if a fetch is needed.
        if (std::string_view owner = HTdocument_owner(); !owner.empty())
            HTSACopy(state.source_owner, owner);
        ZBUCPushAssumed(ZBCurrentAnchor());
        ZBSetSourceView(state.request, 1);
    }
    // The place is taken now because HTreparse_document replaces the text it is read from.
    SourcePlace place = currentPlace(page);
    bool ok = HTreparse_document(state.request);
    if (ok) {
        state.refresh = true;
        if (place.offset >= 0)
            keepPlace(page, place);
        // No fetch follows on this path, so the request for the source is withdrawn here; left in
        // place, it would apply to the next document.
        state.request.outputFormat = WWW_PRESENT();
        // With prettysrc the source was asked for by a flag and not by the format. The document is
        // marked as source while that flag still tells, and then the flag is cleared.
        if (setting::ZBpsrcView) {
            HTdocument_mark_source();
            setting::ZBpsrcView = false;
        }
        state.source_owner.reset();
        ZBUCPopAssumed();
        return ZBNoFurtherCommand;
    }
    // The rendering failed and the user never agreed to send the form again: the switch is undone
    // and the page stays as it was.
    if (mustNotResend) {
        ZBSetSourceView(state.request, 0);
        ZBUCPopAssumed();
        return ZBNoFurtherCommand;
    }
    // The fetch renders under the charset pushed above; the dispatcher restores it after the load.
    HTSACopy(page.requested_doc.title, page.shown_doc.title.view());
    page.requested_doc.line = page.shown_doc.line;
    page.requested_doc.link = page.shown_doc.link;
    // The title, line and link are copied first, so the fetched view opens under the same title
    // and at the same place.
    page.shown_doc.address.reset();
    fetchAfresh(state.request);
    return ZBNoFurtherCommand;
}

namespace {

/// The request for the shown document with HEAD.
void headOfDocument(ZBPage &page, FetchRequest &request)
{
    request.head = true;
    fetchAfresh(request);
    HTSACopy(page.requested_doc.title, page.shown_doc.title.view());
    // If a HEAD result is already on screen, it is marked not to be kept and its address is
    // cleared, so that the request is really made again. Otherwise the title gets the suffix:
    // "News" becomes "News - HEAD", and a repeated HEAD does not add it twice.
    if (HTdocument_is_head()) {
        HText_setNoCache(page.text());
        page.shown_doc.address.reset();
    } else {
        HTSACat(page.requested_doc.title, " - HEAD");
    }
}

// The prefix of an image map is skipped first, so that the address behind it is what counts. Tells
// the user when the answer is no.
bool documentUsesHTTP(ZBPage &page)
{
    if (ZBUsesHTTPHeaders(ZBSkipImageMapPrefix(page.shown_doc.address.view())))
        return true;
    userMessage("Sorry, the document is not an http URL.");
    return false;
}

bool confirmHeadOfPost(const char *question)
{
    if (ZBConfirm(_(question)))
        return true;
    cancelled();
    return false;
}

/// Whether the current link may be asked for with HEAD.
bool linkTakesHead(ZBPage &page, const ScreenLink &link)
{
    if (link.type != WWW_FORM_LINK_TYPE) {
        std::string_view address = link.address.view();
        // An internal link has the shown document as its target, so it is accepted when that
        // document came by http, whatever the link's own address looks like.
        if (address.starts_with("http") || address.starts_with("ZORBELIMGMAP:http") || ZBUsesHTTPHeaders(address) ||
            (link.type == WWW_INTERN_LINK_TYPE && page.shown_doc.address.view().starts_with("http")))
            return true;
        userMessage("Sorry, the link is not an http URL.");
        return false;
    }
    // The field is used without a null test: ZBHeadRequestCommand lets a form link through just
    // when isSubmitField accepted its field.
    const FormField *field = link.form_field;
    if (field->disabled || field->readonly) {
        userMessage("Sorry, the ACTION for this form is disabled.");
        return false;
    }
    std::string_view action = field->submit_action.view();
    // An action beginning with z in either case must be zorbelcgi; another must begin with "http".
    // So "zorbelprog:x" is refused and "https:" passes. An empty action takes the second test,
    // which keeps action[0] from being read, and is refused.
    bool fits = (!action.empty() && (action[0] == 'Z' || action[0] == 'z')) ? startsWithNoCase(action, "zorbelcgi:")
                                                                            : action.starts_with("http");
    if (!fits) {
        userMessage("Sorry, the ACTION for this form is not an http URL.");
        return false;
    }
    // Reached when the action itself fits. A form that does not post passes without a question.
    return field->submit_method != URL_POST_METHOD ||
           confirmHeadOfPost("Form submit action is POST, HEAD may not be understood.  Proceed?");
}

} // namespace

// Returns 1 when the current link is to be asked for with HEAD, and then command holds the
// activation that follows the link with request.head already set. Otherwise it returns 0 and
// leaves command alone: a HEAD of the document is set up in the request itself, and a refusal or
// cancellation changes nothing there.
int ZBHeadRequestCommand(ZBPage &page, FetchRequest &request, ZBCommand &command)
{
    const ScreenLink *link = currentLink(page);
    bool onLink = link && (link->type != WWW_FORM_LINK_TYPE || isSubmitField(link->form_field));
    if (onLink) {
        ZBShowStatus(_("Send HEAD request for D)ocument or L)ink, or C)ancel? (d,l,c): "), ZBStatusKind::Always);
        int key = ZBReadUpperKey();
        if (key == 'D') {
            if (!documentUsesHTTP(page))
                return 0;
            if (postNotSafe(page.shown_doc) &&
                !confirmHeadOfPost("Document from POST action, HEAD may not be understood.  Proceed?"))
                return 0;
            headOfDocument(page, request);
            return 0;
        }
        // Keys other than D and L count as a cancellation, not just C.
        if (key != 'L' || !linkTakesHead(page, *link))
            return 0;
        request.head = true;
        fetchAfresh(request);
        command = ZBK_ACTIVATE;
        return 1;
    }
    if (postNotSafe(page.shown_doc) &&
        !confirmHeadOfPost("Document from POST action, HEAD may not be understood.  Proceed?"))
        return 0;
    // The page has links but the cursor is not on one that can take HEAD, so just the document is
    // offered. On a page without links the question is left out.
    if (page.screen_link_count > 0) {
        ZBShowStatus(_("Send HEAD request for D)ocument, or C)ancel? (d,c): "), ZBStatusKind::Always);
        if (ZBReadUpperKey() != 'D')
            return 0;
    }
    if (documentUsesHTTP(page))
        headOfDocument(page, request);
    return 0;
}

ZBCommand ZBHeadCommand(ZBLoopState &state)
{
    ZBCommand command = ZBNoFurtherCommand;
    return ZBHeadRequestCommand(state.page, state.request, command) == 1 ? command : ZBNoFurtherCommand;
}

namespace {

// Pages made by the program and addresses that run something: there is no file behind them to
// save. The comparison in isSpecial ignores case.
constexpr std::string_view undownloadable[] = {
    "ZORBELCOOKIE:",  "ZORBELCACHE:", "ZORBELDIRED:",       "ZORBELDOWNLOAD:", "ZORBELPRINT:",
    "ZORBELOPTIONS:", "ZORBELHIST:",  "ZORBELCOMPILEOPTS:", "zorbelexec:",     "zorbelprog:"};

bool isSpecial(std::string_view address)
{
    for (std::string_view prefix : undownloadable)
        if (startsWithNoCase(address, prefix))
            return true;
    return false;
}

// The common end of the download paths for plain links and history entries. The output format
// turns the fetch into a download, and ZBEndViewSwitch puts it back afterwards. The address is
// copied, so the caller's text may go away after the call.
void requestDownload(ZBPage &page, FetchRequest &request, std::string_view address)
{
    HTSACopy(page.requested_doc.address, address);
    page.requested_doc.internal_link = false;
    page.requested_doc.link = novicePageLink();
    request.outputFormat = WWW_DOWNLOAD();
    fetchAfresh(request);
}

/// A download of entry n of the history page.
void downloadHistoryEntry(ZBPage &page, FetchRequest &request, const ScreenLink &link)
{
    // "ZORBELHIST:" has 11 characters, so "ZORBELHIST:3" leaves "3". The caller has checked the
    // prefix; substr would throw on a shorter address.
    std::string_view number = link.address.view().substr(11);
    int n = -1;
    // When there are no digits or the number is too large, from_chars leaves n at -1, and the
    // range test below refuses the entry.
    std::from_chars(number.data(), number.data() + number.size(), n);
    // Entries above the top, counted by extra, can be chosen too. The capacity is tested as well,
    // so the index stays inside the array even if the two counts add up to more.
    if (n < 0 || n >= ZBHistory().top + ZBHistory().extra || n >= ZBHistory().capacity()) {
        userMessage("This special URL cannot be downloaded!");
        return;
    }
    const ZBDocument &entry = ZBHistory().entries[static_cast<size_t>(n)].doc;
    if (postNotSafe(entry) && !ZBConfirm(_("Document from Form with POST content.  Resubmit?"))) {
        cancelled();
        return;
    }
    ZBDocument &req = page.requested_doc;
    HTSACopy(req.address, entry.address.view());
    const char *text = ZBLinkTextPiece(page, page.shown_doc.link, 0);
    HTSACopy(req.title, text ? text : "");
    req.bookmark = entry.bookmark;
    // The form data and their type go along with the address, so that the download asks for the
    // same document the entry stands for and not for a plain page at the same address.
    req.post_data = entry.post_data;
    req.post_content_type = entry.post_content_type;
    req.isHEAD = entry.isHEAD;
    req.safe = entry.safe;
    request.user_specified_url = true;
    requestDownload(page, request, entry.address.view());
}

// A submit button is downloaded by activating it: the function returns 2 with the activation in
// command, and the output format set here makes the reply a download. Refusals return 0 and leave
// the request untouched.
int downloadField(ZBLoopState &state, const FormField *field, ZBCommand &command)
{
    if (!isSubmitField(field)) {
        ZBUserMessageOnce(state, "You cannot download an input field.");
        return 0;
    }
    if (field->submit_method == URL_MAIL_METHOD) {
        ZBUserMessageOnce(state, "Form has a mailto action!  Cannot download.");
        return 0;
    }
    std::string_view action = field->submit_action.view();
    if (action.empty() || startsWithNoCase(action, "ZORBELOPTIONS:")) {
        ZBUserMessageOnce(state, "This special URL cannot be downloaded!");
        return 0;
    }
    state.request.outputFormat = WWW_DOWNLOAD();
    fetchAfresh(state.request);
    command = ZBK_ACTIVATE;
    return 2;
}

} // namespace

// Returns 0 when the download was set up in the request or refused, 1 when the mouse position gave
// no link to move to, and 2 when command must be carried out to finish it. The caller may use
// command just after a 2.
int ZBDownloadCommand(ZBLoopState &state, ZBCommand &command)
{
    ZBPage &page = state.page;
    // The two restrictions must both be set to block the command, so with saving to disk still
    // allowed it stays available. ZBdownloader_always_enabled overrides the restrictions but not
    // the validate option.
    if (ZBFetchOptions().validate ||
        (restriction::download && restriction::disk_save && !setting::ZBdownloader_always_enabled)) {
        ZBUserMessageOnce(state, "The 'd'ownload command is currently disabled.");
        return 0;
    }
    if (onPage(DOWNLOAD_OPTIONS_PAGE))
        return 0;
    // After a mouse click the link under the pointer becomes the current one, so this has to come
    // before currentLink is asked.
    if (ZBMoveToMouseLink(page, state.target) == -1)
        return 1;
    const ScreenLink *link = currentLink(page);
    if (!link) {
        ZBUserMessageOnce(state, "Nothing to download.");
        return 0;
    }
    if (link->type == WWW_FORM_LINK_TYPE)
        return downloadField(state, link->form_field, command);
    std::string_view shown = page.shown_doc.address.view();
    // A copy, because the branch for directory editing hands it on to be rewritten.
    std::string address(link->address.view());
    if (startsWithNoCase(shown, "ZORBELCOOKIE:")) {
        ZBUserMessageOnce(state, "You cannot download cookies.");
    } else if (onPage(PRINT_OPTIONS_PAGE)) {
        ZBUserMessageOnce(state, "You cannot download a printing option.");
    } else if (onPage(UPLOAD_OPTIONS_PAGE)) {
        ZBUserMessageOnce(state, "You cannot download an upload option.");
    } else if (onPage(PERMISSIONS_PAGE)) {
        ZBUserMessageOnce(state, "You cannot download an permit option.");
    } else if (ZBInDiredMode() && !restriction::dired_support && address.find("/SugFile=") == std::string::npos) {
        // The listed file itself is offered on the download page; the page's address becomes the requested one.
        std::string listed(address);
        if (ZBDownloadOptionsPage(state.request, listed, address) >= 0) {
            HTSACopy(page.requested_doc.address, listed);
            page.requested_doc.internal_link = false;
        }
    } else if (onPage(HISTORY_PAGE) && startsWithNoCase(address, "ZORBELHIST:")) {
        downloadHistoryEntry(page, state.request, *link);
    } else if (address.starts_with("data:")) {
        if (ZBKeyNotYetAnswered(state))
            ZBShowAlert(_("Unsupported data: URL!  Use SHOWINFO, for now."));
    } else if (isSpecial(address)) {
        userMessage("This special URL cannot be downloaded!");
    } else if (startsWithNoCase(address, "mailto:")) {
        userMessage("You cannot download a mailto: link.");
    } else if (setting::localhost && !ZBIsLocalHost(address) && !ZBIsLocalhostAlias(address)) {
        userMessage("Only files and servers on the local host can be accessed.");
    } else if (!ZBLinkAllowedHere(address)) {
        // A download meets the checks of any followed link; the check said why not.
    } else {
        // Copied before the comparison below, which looks at the requested document as a whole.
        HTSACopy(page.requested_doc.address, address);
        bool leaves = setting::track_internal_links ? link->type != WWW_INTERN_LINK_TYPE
                                                    : ZBDocumentsDiffer(page.requested_doc, page.shown_doc);
        // For a link to another document, the form data and marks left in requested_doc belong to
        // the old one and would be sent along with the new address. A link within the same
        // document keeps them, since they are needed to get it again.
        if (leaves) {
            ZBClearPostData(page.requested_doc);
            page.requested_doc.bookmark.reset();
            page.requested_doc.isHEAD = false;
            page.requested_doc.safe = false;
        }
        requestDownload(page, state.request, address);
    }
    return 0;
}

ZBCommand ZBDownloadKeyCommand(ZBLoopState &state)
{
    // Results 0 and 1 need nothing more from the loop; just 2 brings a command to carry out.
    ZBCommand command = ZBNoFurtherCommand;
    return ZBDownloadCommand(state, command) == 2 ? command : ZBNoFurtherCommand;
}

// Copies the document's address unless the cursor is on a link with an address that is not a form
// field. Then the user chooses, and a key other than C and D takes the link.
ZBCommand ZBToClipboardCommand(ZBLoopState &state)
{
    ZBPage &page = state.page;
    const ScreenLink *link = currentLink(page);
    std::string address(page.shown_doc.address.view());
    bool document = true;
    if (link && !link->address.empty() && link->type != WWW_FORM_LINK_TYPE) {
        ZBShowStatus(_("Copy D)ocument's or L)ink's URL to clipboard or C)ancel?"), ZBStatusKind::Always);
        int key = ZBReadUpperKey();
        if (key == 'C')
            return ZBNoFurtherCommand;
        if (key != 'D') {
            address = link->address.view();
            document = false;
        }
    }
    if (address.empty())
        info(_("Current URL is empty."));
    else if (ZBPasteToClipboard(address) != 0)
        info(_("Copy to clipboard failed."));
    else
        info(document ? _("Document URL put to clipboard.") : _("Link URL put to clipboard."));
    return ZBNoFurtherCommand;
}

// Builds a likely address for the owner from the page's own address. An unescaped path of
// "~staff/index.html" on host h gives "mailto:staff@h"; a path without a leading ~, or with
// nothing after it, gives "mailto:WebMaster@h".
std::string ZBCommentCandidate(std::string_view address)
{
    // Unescaped first, so that a tilde written as %7E is recognised too.
    std::string path = HTUnEscape(HTParse(address, "", PARSE_PATH));
    if (path.starts_with('/'))
        path.erase(0, 1);
    std::string candidate = "mailto:WebMaster@";
    if (path.size() > 1 && path[0] == '~')
        candidate =
            "mailto:" + path.substr(1, path.find('/') == std::string::npos ? std::string::npos : path.find('/') - 1) +
            "@";
    // The mail domain is the host alone: a port or a user part of the address is no part of it.
    std::optional<Authority> authority = authorityOf(address);
    // An address without an authority leaves the part after the @ empty.
    return candidate + std::string(authority ? authority->host : std::string_view());
}

// Finds the owner and either opens a mail to it or follows it as a link. The refusals that need no
// answer come first, so the user is not asked about a comment that could not be sent.
ZBCommand ZBCommentCommand(ZBLoopState &state)
{
    ZBPage &page = state.page;
    std::string owner(HTdocument_owner());
    std::string_view shown = page.shown_doc.address.view();
    if (owner.empty() && !startsWithNoCase(shown, "http")) {
        ZBUserMessageOnce(state, "No owner is defined for this file so you cannot send a comment");
        return ZBNoFurtherCommand;
    }
    if (restriction::mail) {
        ZBUserMessageOnce(state, "Mail is disallowed so you cannot send a comment");
        return ZBNoFurtherCommand;
    }
    if (ZBConfirmWithDefault(_("Do you wish to send a comment?"), ZBDefaultAnswer::No) != ZBAnswer::Yes)
        return ZBNoFurtherCommand;
    if (owner.empty()) {
        std::string candidate = ZBCommentCandidate(shown);
        if (ZBConfirmWithDefault(HTSprintf(_("No owner is defined. Use %s?"), candidate), ZBDefaultAnswer::No) !=
            ZBAnswer::Yes)
            return ZBNoFurtherCommand;
        owner = candidate;
        // Stored in the document, so a second comment on the same page does not ask about the
        // guess again.
        HTdocument_set_owner(owner);
    }
    if (ZBURLType(owner) == MAILTO_URL_TYPE) {
        std::string subject(HTdocument_owner_title());
        // The owner's title is preferred as the subject. Failing that, the anchor's subject is
        // used with "Re: " in front, unless it begins that way in some mix of case.
        if (subject.empty() && ZBCurrentAnchor() && !ZBCurrentAnchor()->subject.empty()) {
            subject = ZBCurrentAnchor()->subject.view();
            if (!startsWithNoCase(subject, "Re: "))
                subject = "Re: " + subject;
        }
        size_t colon = owner.find(':');
        // Cuts off the scheme, since the mailer gets the bare address.
        std::string to = colon == std::string::npos ? owner : owner.substr(colon + 1);
        reply_by_mail(to, shown, subject, HTdocument_message_id());
        state.refresh = true;
        return ZBNoFurtherCommand;
    }
    // The owner comes from the document: it meets the checks of any followed link.
    if (!ZBLinkAllowedHere(owner)) {
        return ZBNoFurtherCommand;
    }
    HTSACopy(page.requested_doc.address, owner);
    page.requested_doc.internal_link = false;
    return ZBNoFurtherCommand;
}
