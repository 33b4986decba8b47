// Going to a typed, edited or pasted address, the searches (index, whereis, next and previous) and running a
// command by its name.
#include "application/browser/commands/Commands.h"
#include "application/features/DocumentRecord.h"

#include "application/Settings.h"
#include "application/browser/Documents.h"
#include "application/browser/MainLoop.h"
#include "application/browser/Page.h"
#include "application/document/GridText.h"
#include "application/features/Host.h"
#include "application/features/history/History.h"
#include "application/features/search/Whereis.h"
#include "application/system/AddressExpansion.h"
#include "application/system/CommandAddresses.h"
#include "application/system/ExternalPrograms.h"
#include "application/system/Host.h"
#include "application/system/InternalPages.h"
#include "application/system/Paths.h"
#include "application/terminal/CommandTable.h"
#include "application/terminal/Curses.h"
#include "application/terminal/KeyCodes.h"
#include "application/terminal/KeyMap.h"
#include "application/terminal/Messages.h"
#include "application/terminal/Prompt.h"
#include "application/terminal/ScreenLinks.h"
#include "application/terminal/Settings.h"
#include "application/view/DocumentInfo.h"
#include "application/view/FieldEdit.h"
#include "application/view/Lookups.h"
#include "application/view/PageDisplay.h"
#include "base/Ascii.h"
#include "base/HTString.h"
#include "base/Printf.h"
#include "base/Trace.h"
#include "base/Translate.h"
#include "library/Settings.h"
#include "library/access/HTAccess.h"
#include "library/access/HTRules.h"

namespace {

/// The addresses typed, newest last, for the life of the program.
struct GotoState {
    HTList<std::string> gotoList;
};
// The commands below take a loop state that is also named `state` and hides this one, so the list
// is reached through gotoList().
GotoState state;

HTList<std::string> &gotoList() { return state.gotoList; }

bool isArrow(int key) { return key == key::UPARROW || key == key::DNARROW; }

// Puts back the goto buffer as it was before the prompt, so an abandoned edit doesn't replace the
// address kept for next time.
void cancelled(ZBLoopState &loop, const std::string &saved)
{
    loop.goto_buffer = saved;
    ZBShowInfo(_("Cancelled!!!"));
}

bool gotoRefused(ZBLoopState &state)
{
    // Validate mode gets past the restriction because ZBGotoTypedURL then admits http and https
    // addresses only.
    if (restriction::goto_ && !ZBFetchOptions().validate) {
        ZBUserMessageOnce(state, "Goto a random URL is disallowed!");
        return true;
    }
    return false;
}

// These pages are written for one directory-editor action, so the commands that edit an address
// refuse them.
bool onFileManagementPage(ZBPage &page)
{
    std::string_view shown = page.shown_doc.address.view();
    return ZBIsInternalPage(shown, DIRED_MENU_PAGE) || ZBIsInternalPage(shown, PERMISSIONS_PAGE) ||
           ZBIsInternalPage(shown, UPLOAD_OPTIONS_PAGE);
}

// One row of the table of refused schemes. An address that starts with the prefix is turned down
// while the flag is true.
struct GotoRestriction {
    std::string_view prefix;
    // A pointer, so that the check reads the restriction as it stands at that moment and not as it
    // was when the table was built.
    const bool *flag;
};

// Stands in for a restriction that is permanently on: the value is true because a true flag means
// refusal.
constexpr bool never = true;

// Read from the top, and the first row with both a true flag and a matching prefix refuses. A
// scheme may have two rows, as file: does, and then either flag is enough. A scheme without a row
// passes this table.
const GotoRestriction gotoRestrictions[] = {
    {"file:", &restriction::file_url},
    {"file:", &restriction::goto_file},
    {"zorbelexec:", &restriction::goto_zorbelexec},
    {"zorbelprog:", &restriction::goto_zorbelprog},
    {"zorbelcgi:", &restriction::goto_zorbelcgi},
    {"cso:", &restriction::goto_cso},
    {"finger:", &restriction::goto_finger},
    {"ftp:", &restriction::goto_ftp},
    {"gopher:", &restriction::goto_gopher},
    {"http:", &restriction::goto_http},
    {"https:", &restriction::goto_https},
    {"mailto:", &restriction::goto_mailto},
    {"rlogin:", &restriction::goto_rlogin},
    {"telnet:", &restriction::goto_telnet},
    {"tn3270:", &restriction::goto_tn3270},
    {"wais:", &restriction::goto_wais},
    {"bibp:", &restriction::goto_bibp},
    {"news:", &restriction::goto_news},
    {"nntp:", &restriction::goto_nntp},
    {"snews:", &restriction::goto_snews},
    {"ZORBELCFG:", &restriction::goto_configinfo},
    {"ZORBELCOMPILEOPTS:", &restriction::goto_configinfo},
    // The browser's own actions can never be typed.
    {"ZORBELCOOKIE:", &never},
    {"ZORBELCACHE:", &never},
    {"ZORBELDIRED:", &never},
    {"ZORBELDOWNLOAD:", &never},
    {"ZORBELOPTIONS:", &never},
    {"ZORBELPRINT:", &never},
};

/// Edits the goto buffer after `prompt`; false when the answer is empty or cancelled (then the buffer is restored).
bool editAddress(ZBLoopState &loop, std::string_view prompt, const std::string &saved, const std::string &shown)
{
    int ended = ZBPromptLine(prompt, loop.goto_buffer, true);
    if (ended >= 0)
        ZBCleanURLBlanks(loop.goto_buffer);
    // An answer equal to `shown` counts as cancelled too, as there would be nothing new to go to.
    if (ended < 0 || loop.goto_buffer.empty() || loop.goto_buffer == shown) {
        cancelled(loop, saved);
        return false;
    }
    return true;
}

} // namespace

// Keeps each address in the list once: an equal entry is removed before the new one is added, so a
// repeated address becomes the latest. The loop can stop at the first match for that reason, and
// must, since the removal shifts the positions it counts by. `address` must not be a view into
// this list, because the entry goes before the copy is made.
void HTAddGotoURL(std::string_view address)
{
    if (address.empty())
        return;
    ZB_TRACE("HTAddGotoURL %s\n", address);
    HTList<std::string> &list = gotoList();
    for (size_t i = 0; i < list.count(); ++i)
        if (list.objectAt(i) == address) {
            list.removeObjectAt(i);
            break;
        }
    list.addObject(std::string(address));
}

// Returns copies in list order, so later additions don't affect the caller.
std::vector<std::string> ZBGotoURLs() { return {gotoList().begin(), gotoList().end()}; }

// The common end of the goto, edit and paste commands. It takes the address from the goto buffer,
// checks it and fills the requested record; the fetch itself is left to the loop. False means that
// nothing was requested, either because the address was refused or because its '#' part led
// nowhere.
bool ZBGotoTypedURL(ZBLoopState &state)
{
    ZBPage &page = state.page;
    std::string &buffer = state.goto_buffer;
    if (buffer.starts_with('#')) {
        std::optional<int> line = buffer == "#" ? std::nullopt : FindPound(std::string_view(buffer).substr(1));
        if (!line)
            return false;
        state.target_line = *line;
        HTAddGotoURL(buffer);
        std::string shown(page.shown_doc.address.view());
        ZBCutFragment(shown);
        HTSACopy(page.shown_doc.address, shown + buffer);
        return true;
    }
    // A typed address carries its bytes outside ASCII escaped, as one given on the command line does.
    ZBEscapeURLInPlace(buffer);
    ZBTypedTextToURL(buffer, "goto", true);
    // The restrictions are tested after the escaping and expansion above, so they apply to the
    // address that will be requested and not to the raw typing.
    for (const GotoRestriction &row : gotoRestrictions)
        if (*row.flag && buffer.starts_with(row.prefix)) {
            ZBShowUserMsg(HTSprintf(_("You are not allowed to goto \"%s\" URLs"), row.prefix));
            return false;
        }
    if (ZBFetchOptions().validate && !startsWithNoCase(buffer, "http:") && !startsWithNoCase(buffer, "https:")) {
        ZBShowUserMsg(_("Goto a non-http URL is disallowed!"));
        return false;
    }
    ZBDocument &req = page.requested_doc;
    HTSACopy(req.address, buffer);
    req.isHEAD = false;
    // Going to the document already shown sets no force_load and keeps the request's title and
    // POST content. The address is still marked as typed by the user and added to the list.
    if (ZBDocumentsDiffer(req, page.shown_doc)) {
        HTSACopy(req.title, _("A URL specified by the user"));
        ZBClearPostData(req);
        req.bookmark.reset();
        req.safe = false;
        req.internal_link = false;
        state.force_load = true;
        if (ZBInDiredMode() && setting::auto_uncache_dirlists > 1)
            HTuncache(state.request);
    }
    state.request.user_specified_url = true;
    HTAddGotoURL(req.address.view());
    return true;
}

// Prompts for an address, with the arrow keys stepping through earlier ones. Each arrow ends the
// prompt, puts another entry into the buffer and prompts again, until the line ends with some
// other key or is cancelled. Unless the gotobuffer setting is on, the prompt starts empty.
ZBCommand ZBGotoCommand(ZBLoopState &state)
{
    if (gotoRefused(state))
        return ZBNoFurtherCommand;
    std::string saved = state.goto_buffer;
    if (!setting::gotobuffer)
        state.goto_buffer.clear();
    const HTList<std::string> &list = gotoList();
    int n = static_cast<int>(list.count());
    bool fromBuffer = setting::gotobuffer && !state.goto_buffer.empty();
    // When the prompt already shows the kept address, a second entry is needed before there is
    // anything to step to; from an empty prompt one entry is enough.
    bool recall = fromBuffer ? n > 1 : n > 0;
    // The kept address counts as position 0, so the first Up goes to 1. From an empty prompt
    // nothing is selected yet, which is -1, and the first Up goes to 0.
    int index = fromBuffer ? 0 : -1;
    int ended = ZBPromptLine(_("URL to open: "), state.goto_buffer, recall);
    for (;;) {
        if (ended < 0) {
            cancelled(state, saved);
            return ZBNoFurtherCommand;
        }
        ZBCleanURLBlanks(state.goto_buffer);
        if (!(recall && isArrow(ended)))
            break;
        // Both directions wrap round. With 3 entries starting from -1, Up gives 0, 1, 2, 0 and
        // Down gives 2, 1, 0, 2. `recall` being true ensures n is at least 1, so the index is in
        // range.
        if (ended == key::UPARROW)
            index = index < 0 || index + 1 >= n ? 0 : index + 1;
        else
            index = index <= 0 ? n - 1 : index - 1;
        state.goto_buffer = list.objectAt(static_cast<size_t>(index));
        const char *prompt = _("Edit a previous Goto URL: ");
        // The wording follows what is offered: the address kept from last time, the single other
        // entry, or one of several.
        if (setting::gotobuffer && !saved.empty() && saved == state.goto_buffer)
            prompt = _("Edit the current Goto URL: ");
        else if (n == (setting::gotobuffer ? 2 : 1))
            prompt = _("Edit the previous Goto URL: ");
        ended = ZBPromptLine(prompt, state.goto_buffer, recall);
    }
    if (state.goto_buffer.empty()) {
        cancelled(state, saved);
        return ZBNoFurtherCommand;
    }
    ZBGotoTypedURL(state);
    return ZBNoFurtherCommand;
}

ZBCommand ZBEditCurrentAddressCommand(ZBLoopState &state)
{
    ZBPage &page = state.page;
    if (gotoRefused(state))
        return ZBNoFurtherCommand;
    if (onFileManagementPage(page)) {
        ZBUserMessageOnce(state, "You cannot edit File Management URLs");
        return ZBNoFurtherCommand;
    }
    std::string saved = state.goto_buffer;
    std::string shown(page.shown_doc.address.view());
    state.goto_buffer = shown;
    // The warning comes before the prompt because ZBGotoTypedURL clears the POST content when it
    // requests a different document.
    if (page.shown_doc.post_data)
        ZBShowAlert(_("Current document has POST data."));
    if (editAddress(state, _("Edit this document's URL: "), saved, shown))
        ZBGotoTypedURL(state);
    return ZBNoFurtherCommand;
}

ZBCommand ZBEditLinkAddressCommand(ZBLoopState &state)
{
    ZBPage &page = state.page;
    if (gotoRefused(state))
        return ZBNoFurtherCommand;
    int n = page.shown_doc.link;
    const ScreenLink *link = n >= 0 && n < page.screen_link_count ? &page.screen_links[n] : nullptr;
    const FormField *field = link && link->type == WWW_FORM_LINK_TYPE ? link->form_field : nullptr;
    // For a submit button the address to edit is the form action; other form fields have no
    // address of their own and are refused below.
    bool submit = field && (field->type == F_SUBMIT_TYPE || field->type == F_TEXT_SUBMIT_TYPE ||
                            field->type == F_IMAGE_SUBMIT_TYPE);
    if (!link || (link->type == WWW_FORM_LINK_TYPE && !submit)) {
        ZBUserMessageOnce(state, "You are not on a form submission button or normal link.");
        return ZBNoFurtherCommand;
    }
    // Copied, because the text serves both as the starting buffer and as the unchanged value that
    // editAddress compares the answer with.
    std::string address(submit ? field->submit_action.view() : link->address.view());
    if (submit && address.empty()) {
        ZBUserMessageOnce(state, "** Bad HTML!!  No form action defined. **");
        return ZBNoFurtherCommand;
    }
    if (startsWithNoCase(address, "ZORBELDIRED:") || onFileManagementPage(page)) {
        ZBUserMessageOnce(state, "You cannot edit File Management URLs");
        return ZBNoFurtherCommand;
    }
    std::string saved = state.goto_buffer;
    state.goto_buffer = address;
    if (editAddress(state, _("Edit the current link's URL: "), saved, address))
        ZBGotoTypedURL(state);
    return ZBNoFurtherCommand;
}

std::optional<std::string> ZBPastedAddress(std::string_view text)
{
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    if (text.size() >= 2 && text.front() == '<' && text.back() == '>') {
        // The label is only looked for inside brackets; without them, text starting with URL: is
        // kept as it stands.
        text = text.substr(1, text.size() - 2);
        if (startsWithNoCase(text, "URL:"))
            text.remove_prefix(4);
    }
    if (text.empty())
        return std::nullopt;
    // A run of blanks that holds a line feed is where the address was broken over lines.
    std::string address;
    for (size_t i = 0; i < text.size();) {
        if (!blank(text[i]) && text[i] != '\r') {
            address += text[i++];
            continue;
        }
        // The whole run of blanks is measured before any of it is copied, since a line feed may
        // come at its end. A run with a line feed is dropped entirely, its indentation included;
        // one without keeps its spaces and tabs but loses carriage returns, so "a b" stays as it
        // is.
        size_t end = i;
        bool newline = false;
        while (end < text.size() && (blank(text[end]) || text[end] == '\r')) {
            newline = newline || text[end] == '\n';
            ++end;
        }
        if (!newline)
            for (size_t k = i; k < end; ++k)
                if (text[k] != '\r')
                    address += text[k];
        i = end;
    }
    // Text made up of carriage returns alone gets past the earlier test, as the trimming leaves
    // them, but adds nothing to the address.
    if (address.empty())
        return std::nullopt;
    return address;
}

ZBCommand ZBPasteURLCommand(ZBLoopState &state)
{
    if (restriction::goto_ && !ZBFetchOptions().validate) {
        ZBShowUserMsg(_("Goto a random URL is disallowed!"));
        return ZBNoFurtherCommand;
    }
    std::optional<std::string> text = ZBPasteFromClipboard();
    if (!text)
        return ZBNoFurtherCommand;
    // The clipboard is read to its end: an address broken over lines is joined below.
    *text += ZBPasteRemainder();
    std::optional<std::string> address = ZBPastedAddress(*text);
    // Ends the paste before the result is looked at, so that both outcomes below pass through it.
    // The address is a string of its own and stays valid.
    ZBEndPaste();
    if (!address) {
        ZBShowInfo(_("No URL in the clipboard."));
        return ZBNoFurtherCommand;
    }
    state.goto_buffer = *address;
    ZBGotoTypedURL(state);
    return ZBNoFurtherCommand;
}

// Has three outcomes: a result of 1 makes the searched page the shown one, a pending redirection
// becomes a new request, and anything else puts the request back to the shown document, because
// the search was given the requested address to work on.
ZBCommand ZBIndexSearchCommand(ZBLoopState &state)
{
    ZBPage &page = state.page;
    if (!page.IsIndex) {
        ZBUserMessageOnce(state, "Not a searchable indexed document -- press '/' to search for a text string");
        return ZBNoFurtherCommand;
    }
    ZBDocument &req = page.requested_doc;
    req.isHEAD = false;
    req.safe = false;
    int result = do_www_search(state.request, state.outcome, req.address);
    if (result == 1) {
        // The page being left must be pushed while the shown record still describes it; the next
        // line replaces its address.
        ZBpushIfWanted(state.request, page.shown_doc, state.push_force);
        page.shown_doc.address = req.address;
        req.post_data = page.shown_doc.post_data;
        req.post_content_type = page.shown_doc.post_content_type;
        req.internal_link = false;
        page.shown_doc.line = -1;
        ZBSetTopLine(1);
        state.refresh = true;
    } else if (state.outcome.pendingRedirection) {
        ZBShowUserMsgFmt(_("Using %s"), state.outcome.pendingRedirection.view());
        HTSACopy(req.title, _("A URL specified by redirection"));
        req.address = state.outcome.pendingRedirection;
        // Cleared only after its address has been shown and copied, and cleared at all so that the
        // same redirection isn't followed twice.
        state.outcome.pendingRedirection.reset();
        ZBClearPostData(req);
        req.bookmark.reset();
        req.internal_link = req.isHEAD = req.safe = false;
        state.request.force_reload = true;
    } else {
        ZBCopyRequest(req, page.shown_doc);
        req.safe = page.shown_doc.safe;
    }
    return ZBNoFurtherCommand;
}

namespace {

bool sameText(std::string_view a, std::string_view b)
{
    return setting::case_sensitive_searching ? a == b : equalsNoCase(a, b);
}

// Direction 0 starts a new search with an empty target, while 1 and -1 repeat the last one
// forwards or backwards. The search starts from the shown line and link and reports back through
// `pos` and the target.
ZBCommand findText(ZBLoopState &state, int direction)
{
    ZBPage &page = state.page;
    // Noted before the search, which may change the target: whether matches are marked on the
    // screen now.
    bool had = !state.target.empty() && HTdocument_target_drawn();
    std::string old = state.target;
    int oldLink = page.shown_doc.link;
    if (direction == 0)
        state.target.clear();
    ZBSearchPosition pos{.line = page.shown_doc.line, .link = page.shown_doc.link};
    bool found = ZBWhereisSearch(page, pos, state.target, direction);
    int line = pos.target_line;
    // A target line of 0 or less gives no place to move to, even if the link has changed.
    bool moved = line > 0 && line != page.shown_doc.line;
    if (moved) {
        // The link nearest the match becomes current on the new page.
        ZBSetTopLine(line);
        page.requested_doc.link = HText_linkNearestHit(page.text(), line, pos.hit, state.target);
    } else if (pos.link != page.shown_doc.link) {
        page.shown_doc.link = page.requested_doc.link = pos.link;
    }
    // True when the search ends on the same line and link as before and that link sits a third of
    // the way down the screen or lower. With 24 display lines that means row 8 onwards.
    bool nearTop = line == page.shown_doc.line && pos.link == oldLink && pos.link >= 0 &&
                   pos.link < page.screen_link_count && page.screen_links[pos.link].row >= ZBDisplayLines() / 3;
    // Draws the page again when the view moved, when marks must appear or disappear, or when the
    // target became a different text. A change of case alone counts only if searching is
    // case-sensitive.
    if (moved || (!found && had) || (found && !had) || nearTop || !sameText(old, state.target))
        state.refresh = true;
    return ZBNoFurtherCommand;
}

} // namespace

ZBCommand ZBWhereisCommand(ZBLoopState &state) { return findText(state, 0); }
ZBCommand ZBNextCommand(ZBLoopState &state) { return findText(state, 1); }
ZBCommand ZBPrevCommand(ZBLoopState &state) { return findText(state, -1); }

// Reads a command name and returns its code for the loop to run. Only the first word counts, so "
// goto x" looks up goto. A cancelled or blank answer gives ZBK_UNMAPPED, while a name that isn't
// found brings the message. The goto buffer is emptied in every case.
ZBCommand ZBCommandByNameCommand(ZBLoopState &state)
{
    state.goto_buffer.clear();
    ZBShowStatus(": ", ZBStatusKind::Always);
    std::string answer;
    if (ZBgetBString(answer, false, 0, ZBRECALL_COMMANDS) < 0)
        return ZBK_UNMAPPED;
    std::string_view text = answer;
    while (!text.empty() && isAsciiSpace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    std::string_view word = text.substr(0, text.find_first_of(" \t"));
    const ZBCommandRow *row = ZBCommandByName(word);
    ZB_TRACE("ZBK_COMMAND(%s.%s) = %d\n", std::string(text), std::string(word), row ? ZBCodeOf(row->code) : -1);
    // A row whose own code is ZBK_UNMAPPED is treated like a name that was not found.
    if (row && row->code != ZBK_UNMAPPED)
        return row->code;
    if (word.empty())
        return ZBK_UNMAPPED;
    ZBShowInfo(_("Unknown or ambiguous command"));
    return ZBNoFurtherCommand;
}
