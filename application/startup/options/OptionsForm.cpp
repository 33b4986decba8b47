// The options form: every "ZORBELOPTIONS:" address. Without posted data it writes the form's page and loads it; a
// post from the form, or from the visited-links page, is checked against the form's one-time token, applied, and the
// document from which the options were opened is shown again, re-fetched when a changed setting needs it.
#include "application/FetchRequest.h"
#include "application/startup/options/OptionFields.h"
#include "application/startup/options/Options.h"

#include "application/Settings.h"
#include "application/document/GridText.h"
#include "application/document/Reparse.h"
#include "application/features/DocumentRecord.h"
#include "application/features/history/History.h"
#include "application/startup/Charsets.h"
#include "application/startup/RcFile.h"
#include "application/system/InternalPages.h"
#include "application/system/Paths.h"
#include "application/system/Settings.h"
#include "application/system/TempFiles.h"
#include "application/terminal/CommandTable.h"
#include "application/terminal/Curses.h"
#include "application/terminal/KeyMap.h"
#include "application/terminal/Messages.h"
#include "application/terminal/Settings.h"
#include "application/terminal/StatusLine.h"
#include "application/terminal/Styles.h"
#include "application/view/DocumentInfo.h"
#include "application/view/FieldEdit.h"
#include "base/File.h"
#include "base/HTString.h"
#include "base/Printf.h"
#include "base/Trace.h"
#include "base/Translate.h"
#include "base/ZBStrings.h"
#include "charsets/PageWriter.h"
#include "charsets/Settings.h"
#include "charsets/UCAux.h"
#include "charsets/UCRegistry.h"
#include "library/Settings.h"
#include "library/access/HTAccess.h"
#include "library/address/HTAnchor.h"
#include "library/address/HTParse.h"
#include "library/host/Requests.h"
#include "library/streams/HTFormat.h"
#include "library/streams/Settings.h"

#include <algorithm>
#include <cstdint>
#include <sys/random.h>

namespace {

/// The options form's page file, the token of the form last written (a post must bring it back, and it is good for
/// one post), and the colour mode that the screens show and save.
struct OptionsFormState {
    // Handed to the page-file opener each time the form is written, and turned into the file
    // address that the form is loaded from.
    std::string pagePath;
    HeapString optionsToken;
    // -1 means not worked out yet; ZBComputeShownColorMode fills the field only while it holds -1,
    // so a value set through ZBSetShownColorMode is not computed over.
    int shownColorMode = -1;
};
OptionsFormState state;

/// The directory of the help file, with its '/'.
std::string helpDirectory()
{
    std::string_view file = setting::helpfile;
    // The slash stays in the result so that a relative name can be appended directly:
    // "/a/b/help.html" gives "/a/b/". A help file without any slash gives an empty string, which
    // leaves the form's help link relative.
    size_t slash = file.rfind('/');
    return slash == std::string_view::npos ? std::string() : std::string(file.substr(0, slash + 1));
}

// Gives the width for charset fields: the longest display name in bytes plus 2, so a longest name
// of 20 gives 22. Handles without a name are skipped, and with no names at all the result is 2.
int longestDisplayCharsetName()
{
    size_t longest = 0;
    for (UCHandle handle = 0; handle < UCCharsetCount(); ++handle)
        if (const char *name = UCDisplayName(handle))
            longest = std::max(longest, std::string_view(name).size());
    return static_cast<int>(longest) + 2;
}

// Written above and below the fields of an editable form. The submit button has no name, so
// pressing it adds no pair of its own to the post.
void writeButtons(PageWriter &page)
{
    page.markup("<input type=\"submit\" value=\"").attribute(_("Accept Changes")).markup("\"> - \n");
    page.markup("<input type=\"reset\" value=\"").attribute(_("Reset Changes")).markup("\"> - \n");
}

// The one message for every refused post: it points the user to the key that opens the options. If
// no key is bound to that command, the name in the message is empty.
void refuse()
{
    std::string key = ZBPreferredKeyName(ZBK_OPTIONS, 0).value_or("");
    ZBShowAlert(HTSprintf(_("Use %s to invoke the Options menu!"), key));
}

/// Whether the post comes from the program's own page with the token of the form last written; the token is used up.
std::optional<ZBFetchResult> refusedPost(const std::vector<ZBPostPair> &pairs, bool &from_form)
{
    std::string shown = HTdocument_address();
    // Set before any return, because the caller passes it on to ZBApplyPostedOptions, where it
    // decides whether the form's unchecked box is taken into account.
    from_form = ZBIsInternalPage(shown, OPTIONS_PAGE);
    if (!from_form && !ZBIsInternalPage(shown, VISITED_LINKS_PAGE)) {
        refuse();
        return ZB_FETCH_NOT_FOUND;
    }
    // Each "secure" pair must match, not just one of them. A mismatch returns before the token is
    // cleared, so a refused post leaves the token of the form on screen usable.
    bool tokenSeen = false;
    for (const ZBPostPair &pair : pairs) {
        if (pair.tag != "secure")
            continue;
        // The test for an empty token is needed because a token that was used up, or could not be
        // made, leaves an empty string, and a posted blank value would otherwise compare equal to
        // it.
        if (state.optionsToken.empty() || pair.value != state.optionsToken.view()) {
            refuse();
            return ZB_FETCH_NOTHING_NEW;
        }
        tokenSeen = true;
    }
    if (from_form && !tokenSeen) {
        refuse();
        return ZB_FETCH_NOTHING_NEW;
    }
    // Cleared before any setting is applied, so sending the same form a second time finds no token
    // and is refused; a newly written form brings a new one.
    if (tokenSeen)
        state.optionsToken.reset();
    // An empty result means that the post is accepted; a value is what the fetch must return at
    // once.
    return std::nullopt;
}

/// The display follows the settings the post changed.
void afterPairs(const ZBPostEffects &effects, bool &re_render)
{
    // Runs after the pairs have been applied, since the tests below compare the settings now in
    // force with the snapshot taken before them.
    ZBUseLocaleCharset();
    if (setting::preferred_media_types != effects.before.media_types)
        HTFilterPresentations();
    bool displayChanged = setting::character_set != effects.before.display_charset;
    if (displayChanged) {
        // The default raw mode is set before the new charset is selected, and the raw mode is
        // compared only afterwards, so a raw mode that shifts along with the charset also counts
        // as changed.
        ZBSetDefaultRawMode(true);
        ZBSelectDisplayCharset(setting::character_set);
    }
    bool rawChanged = ZBRawMode() != effects.before.raw_mode;
    if (displayChanged || rawChanged || effects.charset_changed) {
        re_render = true;
        // When the assumed charset changed, raw mode is on exactly when the charset for unlabelled
        // documents equals the display charset. Japanese handling is left out and keeps the raw
        // mode it has.
        if (effects.charset_changed && ZBCJKKind() != JAPANESE)
            ZBSetRawMode(UCZBhndl_for_unspec() == setting::character_set);
        // The flag and the character handling are set last because they depend on the raw mode
        // that the step above may just have changed.
        if (effects.charset_changed || rawChanged) {
            ZBSetDefaultRawModeFlag(setting::character_set, ZBRawMode());
            HTMLSetCharacterHandling(setting::character_set);
        }
    }
    if (effects.repaint || ZBColorMode() != effects.before.color_mode)
        ZBForceRepaint();
}

void saveOptions()
{
    ZBShowInfo(_("Saving Options..."));
    // The run may use a different value from the one on screen, so the shown value is copied into
    // the setting before the file is written.
    setting::show_color = state.shownColorMode;
    if (ZBSaveRcFile())
        ZBShowInfo(_("Options saved!"));
    else
        ZBShowAlert(_("Unable to save Options!"));
}

/// Back to the document from which the options were opened: the options page is the top of the history.
bool returnToDocument(FetchRequest &request, ZBDocument &doc)
{
    // The first pop yields the options page itself. It is loaded from the cache so that it becomes
    // the current document, which HTuncache then drops; the second pop yields the document the
    // user came from. Leaving out the first load would make HTuncache work on whatever was current
    // before.
    ZBpop(doc);
    request.force_reload = false;
    request.use_cached_copy = true;
    if (!ZBLoadRequest(doc, request))
        return false;
    HTuncache(request);
    // The flags are set again before the second load, so that the earlier document is taken from
    // the cache too; whether it must be fetched anew is decided later, in showAgain.
    ZBpop(doc);
    request.use_cached_copy = true;
    request.force_reload = false;
    return ZBLoadRequest(doc, request);
}

// Chooses the cheapest way to bring the document up to date: leave it as it is, render it again
// from the kept source, or fetch it. It relies on returnToDocument having made that document
// current.
ZBFetchResult showAgain(FetchRequest &request, ZBDocument &doc, bool re_render, bool reload)
{
    request.reload = false;
    // A reload is asked for only where an address starts with "http", which includes "https", or
    // is a zorbelcgi: one. For other addresses the wish is dropped, and without re_render nothing
    // more happens.
    if (reload && (doc.address.view().starts_with("http") || startsWithNoCase(doc.address.view(), "zorbelcgi:")))
        request.reload = true;
    if (!re_render && !request.reload)
        return ZB_FETCH_SHOWN;
    // A document shown as source should come back as source, so the mode is requested before
    // rendering and taken back on the paths where no new rendering results.
    bool sourceView = HTdocument_is_source();
    if (sourceView)
        ZBSetSourceView(request, 1);
    // A change the server need not see is rendered again from the kept source, without fetching.
    if (!request.reload && HTcan_reparse_document()) {
        if (!HTreparse_document(request))
            ZBSetSourceView(request, 0);
        ZB_TRACE("ZBOptions/postoptions(): now really exit.\n\n");
        return ZB_FETCH_SHOWN;
    }
    // Fetching again would send the posted data a second time, so the user is asked first unless
    // the document is marked safe. On a no, the cached rendering stays on screen although the
    // settings have changed.
    if (doc.post_data && !doc.safe &&
        !ZBConfirmPostResubmit(doc.address.view(), doc.title.view(), ZBPresetAnswer::Ask, ZBPresetAnswer::Yes)) {
        ZBShowInfo(_("Document will not be reloaded!"));
        if (sourceView)
            ZBSetSourceView(request, 0);
        return ZB_FETCH_SHOWN;
    }
    // The HEAD state is read before the document is uncached, because it is a property of the
    // current document and the new request must repeat it.
    doc.isHEAD = HTdocument_is_head();
    HTuncache(request);
    request.use_cached_copy = false;
    request.force_reload = true;
    ZB_TRACE("ZBOptions/postoptions(): now really exit.\n\n");
    return ZBLoadRequest(doc, request) ? ZB_FETCH_SHOWN : ZB_FETCH_NOT_FOUND;
}

// The order matters: the check looks at the page still on screen, so it must come before
// returnToDocument, and a refusal leaves before any setting is touched. Saving follows afterPairs,
// so the file is written once the display settings have settled.
ZBFetchResult applyPost(FetchRequest &request, ZBDocument &doc, const std::vector<ZBPostPair> &pairs,
                        const OptionsSnapshot &before)
{
    bool fromForm = false;
    if (std::optional<ZBFetchResult> refused = refusedPost(pairs, fromForm))
        return *refused;
    ZBPostEffects effects = ZBApplyPostedOptions(pairs, fromForm, before);
    bool reRender = effects.re_render;
    afterPairs(effects, reRender);
    ZBClearPostData(doc);
    if (effects.save)
        saveOptions();
    ZB_TRACE("\nZBOptions/postoptions(): exiting...\n");
    ZB_TRACE("                            need_reload = %s\n", reRender ? "TRUE" : "FALSE");
    ZB_TRACE("                            need_end_reload = %s\n", effects.reload ? "TRUE" : "FALSE");
    if (!returnToDocument(request, doc))
        return ZB_FETCH_NOT_FOUND;
    // Two separate wishes go in: reRender for changes that affect only the display, and
    // effects.reload for those the server has to see.
    return showAgain(request, doc, reRender, effects.reload);
}

// Writing a new form replaces the stored token, so a form written earlier can no longer be posted.
ZBFetchResult writeAndLoad(FetchRequest &request, ZBDocument &doc)
{
    std::FILE *file = ZBOpenInternalPageFile(state.pagePath, true);
    if (!file) {
        ZBAlertOrPrint(std::nullopt, _("Unexpected way of accessing"));
        doc.address.reset();
        return ZB_FETCH_NOT_FOUND;
    }
    HTSACopy(doc.address, ZBFileURLFromPath(state.pagePath));
    // Without a random number the page gets "?" and no token is kept, so that nothing posted is applied.
    std::string token = ZBNewOptionsToken();
    if (token == "?")
        state.optionsToken.reset();
    else
        HTSACopy(state.optionsToken, token);
    // One column is given up to the scrollbar when it is on: 80 columns leave 79 for the form.
    int width = ZBcols() - (setting::scrollbar ? 1 : 0);
    ZBStartInternalPage(file, _("Options Menu"));
    std::string body = ZBOptionsFormPage(setting::forms_options, token, width);
    writeBytes(file, body);
    ZBFinishInternalPage(file);
    // The file must be closed before it is loaded, or buffered text could still be missing from
    // the page.
    ZBCloseOutputFile(file);
    request.force_html = true;
    request.force_reload = true;
    if (!ZBLoadRequest(doc, request))
        return ZB_FETCH_NOT_FOUND;
    // This registration is what refusedPost later looks up to recognise a post as coming from the
    // form; without it every post from this page would be refused.
    ZBRegisterInternalPage(doc.address.view(), OPTIONS_PAGE);
    ZBSetDiredMode(false);
    return ZB_FETCH_SHOWN;
}

} // namespace

int ZBShownColorMode() { return state.shownColorMode; }

void ZBSetShownColorMode(int mode) { state.shownColorMode = mode; }

// Does its work once. With option saving restricted, the value stays as it is.
void ZBComputeShownColorMode()
{
    if (restriction::option_save || state.shownColorMode != -1)
        return;
    int s = setting::show_color, c = ZBColorMode();
    // With show_color 0, a colour mode above 1 is shown as 2, otherwise as 0. With 3, the result
    // stays 3 unless the terminal has colour and the mode is 1 or less, which gives 1. Any other
    // setting gives 2 or 1: show_color 1 with mode 2 in force is shown as 2.
    if (s == 0)
        state.shownColorMode = c > 1 ? 2 : 0;
    else if (s == 3)
        state.shownColorMode = !ZBColorsAvailable() ? 3 : c <= 1 ? 1 : 3;
    else
        state.shownColorMode = c > 1 ? 2 : 1;
}

bool ZBIsOptionsURL(std::string_view address, std::string_view suffix)
{
    constexpr std::string_view scheme = "ZORBELOPTIONS:";
    if (!startsWithNoCase(address, scheme))
        return false;
    address.remove_prefix(scheme.size());
    if (!startsWithNoCase(address, suffix))
        return false;
    address.remove_prefix(suffix.size());
    return address.empty() || address.front() == '/';
}

std::string ZBNewOptionsToken()
{
    uint64_t number = 0;
    // A short read counts as failure as well. The "?" cannot be mistaken for a token, since a real
    // one consists of decimal digits.
    if (getrandom(&number, sizeof number, 0) != static_cast<ssize_t>(sizeof number))
        return "?";
    // The shift drops one bit, so the number fits a signed 64-bit integer.
    return std::to_string(number >> 1);
}

// For example, "a=1&b=x+y%2Bz" gives a with "1" and b with "x y+z". Repeated names stay as
// separate pairs. An empty body gives no value, which makes postoptions write the form instead of
// applying a post.
std::optional<std::vector<ZBPostPair>> break_data(const std::optional<HTByteString> &data)
{
    if (!data || data->empty())
        return std::nullopt;
    std::vector<ZBPostPair> pairs;
    // The trace shows the data with the password's value blanked out.
    std::string traced;
    std::string_view rest = *data;
    while (!rest.empty()) {
        size_t amp = rest.find('&');
        std::string_view item = rest.substr(0, amp);
        // Moves past the '&'. A trailing '&' leaves nothing and ends the loop, while "a&&b" yields
        // a pair with an empty name in the middle.
        rest = amp == std::string_view::npos ? std::string_view() : rest.substr(amp + 1);
        Split split = splitAt(item, '=');
        // Every '+' of a url-encoded value is a blank; a plus sign itself arrives as %2B.
        std::string value(split.found ? split.after : "");
        // Must come before unescaping; afterwards a plus sign decoded from %2B would be turned
        // into a blank too.
        std::replace(value.begin(), value.end(), '+', ' ');
        ZBPostPair pair{HTUnEscape(split.before), HTUnEscape(value)};
        // Compared after decoding, so the password is also blanked when its field name arrives
        // percent-encoded.
        bool secret = pair.tag == "anonftp_password";
        if (!traced.empty())
            traced += '&';
        traced += secret ? std::string(split.before) + "=****" : std::string(item);
        pairs.push_back(std::move(pair));
    }
    ZB_TRACE("break_data %s\n", traced);
    for (size_t i = 0; i < pairs.size(); ++i)
        ZB_TRACE("...item[%d] tag=%s, value=%s\n", static_cast<int>(i), pairs[i].tag,
                 pairs[i].tag == "anonftp_password" ? std::string("****") : pairs[i].value);
    return pairs;
}

ZBPostEffects ZBApplyPostedOptions(const std::vector<ZBPostPair> &pairs, bool from_form, const OptionsSnapshot &before)
{
    ZBPostEffects effects{.before = before};
    // An unchecked box posts nothing, so the box's setting is cleared first, but only when the form had the box.
    if (from_form && !restriction::useragent)
        setting::send_useragent = false;
    // Pairs are applied in the order posted, after the clearing above, so that a checked box can
    // switch its setting on again.
    for (const ZBPostPair &pair : pairs)
        ZBApplyOptionPair(pair, effects);
    return effects;
}

std::string ZBOptionsFormPage(bool forms, std::string_view token, int screen_width)
{
    FormContext context{.forms = forms};
    // What the label column leaves for text fields: a width of 80 gives 43, or 45 without margins.
    // At 45 columns or fewer the width is fixed at 7, which keeps the subtraction from reaching
    // zero or below.
    context.size = screen_width > 45 ? screen_width - (setting::no_margins ? 35 : 37) : 7;
    context.charset_size = longestDisplayCharsetName();
    PageWriter page;
    page.markup("<form action=\"ZORBELOPTIONS:\" method=\"post\">\n");
    // The hidden field comes back as the "secure" pair that refusedPost compares with the stored
    // token.
    page.markup("<input name=\"secure\" type=\"hidden\" value=\"").attribute(token).markup("\">\n");
    page.markup("<p align=center>\n");
    if (forms) {
        writeButtons(page);
        page.text(_("Left Arrow cancels changes")).markup(" - \n");
    }
    page.markup("<a href=\"").address(helpDirectory() + "keystrokes/option_help.html").markup("\">");
    page.text(_("HELP!")).markup("</a>\n");
    if (!restriction::option_save) {
        if (forms) {
            page.markup("<p align=center>").text(_("Save options to disk")).markup(": ");
            page.markup("<input type=\"checkbox\" name=\"save_options\">\n");
        }
        page.markup("<br>").text(_("(options marked with (!) will not be saved)")).markup("\n");
    }
    page.markup("<pre>\n");
    // Must run before the fields are written, so that the colour value the screens show has been
    // worked out by then.
    ZBComputeShownColorMode();
    ZBWriteOptionFields(page, context);
    if (!restriction::zorbelcfg_info) {
        page.markup("\n  ").text(_("View the file ")).markup("<a href=\"ZORBELCFG:\">zorbel.cfg</a>.\n");
    }
    page.markup("\n</pre>\n");
    if (forms) {
        page.markup("<p align=center>\n");
        writeButtons(page);
        page.text(_("Left Arrow cancels changes")).markup("\n");
    }
    page.markup("</form>\n");
    return page.take();
}

ZBFetchResult postoptions(FetchRequest &request, ZBDocument &doc)
{
    // Taken before anything else, because applying the pairs changes these settings directly and
    // the old values could not be recovered afterwards.
    OptionsSnapshot before{.display_charset = setting::character_set,
                           .media_types = setting::preferred_media_types,
                           .raw_mode = ZBRawMode(),
                           .color_mode = ZBColorMode()};
    std::string_view address = doc.address.view();
    // Tested before the general "/" form below, which this address would match as well.
    if (ZBIsOptionsURL(address, "//MBM_MENU")) {
        ZBClearPostData(doc);
        if (restriction::bookmark) {
            ZBShowAlert(_("You are not allowed to change the bookmark file!"));
            return ZB_FETCH_NOTHING_NEW;
        }
        if (setting::ZBDumpMode)
            return ZB_FETCH_NOT_FOUND;
        ZBEditSubBookmarks();
        return ZB_FETCH_NOTHING_NEW;
    }
    // The form's own action is the scheme alone.
    if (!ZBIsOptionsURL(address, "/") && !equalsNoCase(address, "ZORBELOPTIONS:")) {
        ZBShowAlert(_("Random URL is disallowed!  Use a shortcut."));
        return ZB_FETCH_NOTHING_NEW;
    }
    // Data with at least one byte is treated as a post; without any, the form is written and
    // shown.
    if (std::optional<std::vector<ZBPostPair>> pairs = break_data(doc.post_data))
        return applyPost(request, doc, *pairs, before);
    return writeAndLoad(request, doc);
}
