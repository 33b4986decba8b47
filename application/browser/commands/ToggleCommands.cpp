// The commands that switch a rendering setting and show the page again under it: rendered afresh from the kept
// source when that can be done, else fetched again.
#include "application/browser/commands/Commands.h"

#include "application/Settings.h"
#include "application/browser/Documents.h"
#include "application/browser/FetchPages.h"
#include "application/browser/Page.h"
#include "application/document/GridText.h"
#include "application/document/Reparse.h"
#include "application/document/Settings.h"
#include "application/html/HTMLSwitches.h"
#include "application/system/Host.h"
#include "application/terminal/CommandTable.h"
#include "application/terminal/Curses.h"
#include "application/terminal/Messages.h"
#include "application/terminal/OptionChoosers.h"
#include "application/terminal/Prompt.h"
#include "application/terminal/Settings.h"
#include "application/terminal/StatusLine.h"
#include "application/view/DocumentInfo.h"
#include "base/HTString.h"
#include "base/Trace.h"
#include "base/Translate.h"
#include "charsets/Settings.h"
#include "charsets/UCAux.h"
#include "library/access/HTAccess.h"
#include "library/host/Host.h"
#include "library/markup/HTMLDTD.h"
#include "library/markup/ReadingSwitches.h"
#include "library/markup/Settings.h"
#include "library/streams/Settings.h"

#include <array>

namespace {

// The same test as postNotSafe, applied to the main page.
bool postNeedsAsking() { return ZBMainPage().shown_doc.post_data && !ZBMainPage().shown_doc.safe; }

/// The shown document is fetched again at the same place, past the loaded copy.
void refetchSetup(ZBPage &page)
{
    if (page.text())
        HText_setNoCache(page.text());
    HTSACopy(page.requested_doc.address, page.shown_doc.address.view());
    page.shown_doc.address.reset();
    // Line and link are not affected by the reset above, so they can still be copied. The address
    // could not be, which is why it goes first.
    page.requested_doc.line = page.shown_doc.line;
    page.requested_doc.link = page.shown_doc.link;
}

/// Before a parser setting changes: a document that cannot be rendered again from its source is fetched again,
/// unless it came from a form the user does not want to send again.
void setupBeforeParserChange(ZBPage &page, ZBPresetAnswer imgmap_answer, ZBPresetAnswer file_answer)
{
    // Nothing to prepare: the caller renders the kept source after the change. The test has to be
    // made before the switch is flipped, while the document is still the one rendered under the
    // old setting.
    if (HTcan_reparse_document())
        return;
    if (postNeedsAsking() && !ZBConfirmPostResubmit(page.shown_doc.address.view(), "", imgmap_answer, file_answer)) {
        // Just the fetch is given up. The callers are not told and change the setting anyway, so
        // it takes effect with the next document.
        ZBShowInfo(_("Document will not be reloaded!"));
        return;
    }
    refetchSetup(page);
}

/// Renders the shown document again under the settings now in force; the page is redrawn when that worked.
bool rerender(ZBLoopState &state)
{
    bool ok = HTreparse_document(state.request);
    // Kept true if it already was: a failed rendering must not cancel a redraw that was asked for
    // earlier, such as the one ZBLinewrapToggleCommand sets.
    state.refresh = state.refresh || ok;
    return ok;
}

/// After a setting that the page shows: rendered afresh, else reloaded in the same turn.
ZBCommand rerenderOrReload(ZBLoopState &state)
{
    if (rerender(state))
        return ZBNoFurtherCommand;
    // Returned as a command and not set up here, so the reload goes through its own handling.
    return ZBK_RELOAD;
}

// Returns ZBNoFurtherCommand so that a handler can show a text and end in one statement.
ZBCommand message(std::string_view text)
{
    ZBShowUserMsg(text);
    return ZBNoFurtherCommand;
}

/// The line-wrap choices and the table widths they give, in twelfths of the screen.
constexpr std::array<const char *, 8> wrapChoices = {
    N_("Try to fit screen width"),          N_("No line wrap in columns"),
    N_("Wrap columns at screen width"),     N_("Wrap columns at 3/4 screen width"),
    N_("Wrap columns at 2/3 screen width"), N_("Wrap columns at 1/2 screen width"),
    N_("Wrap columns at 1/3 screen width"), N_("Wrap columns at 1/4 screen width"),
};
// Goes by the same index as wrapChoices, so the two must keep one order. Entry 3, "3/4 screen
// width", gives 9 of 12, and entry 4, "2/3", gives 8. The first two choices set no width and hold
// 0.
constexpr std::array<int, 8> wrapTableCols = {0, 0, 12, 9, 8, 6, 4, 3};

} // namespace

// The setting is switched before ZBReloadShownDocument can ask about a form, so a refusal leaves
// the page as it is but the switch made.
ZBCommand ZBChangeCenterCommand(ZBLoopState &state)
{
    ZBShowInfo(HTML_switchTableCentring() ? _("TABLE center disable.") : _("TABLE center enable."));
    // Fetched again as a reload sets it up, without reloading past the caches.
    ZBReloadShownDocument(state.page, state.request);
    return ZBNoFurtherCommand;
}

ZBCommand ZBSwitchDTDCommand(ZBLoopState &state)
{
    // Read before the setting changes. A source view is asked for again as source when preparsed
    // is on.
    bool sourceView = HTdocument_is_source() && setting::preparsed;
    if (!HTcan_reparse_document()) {
        // The document will be fetched, so the view has to be set in the request before the fetch
        // is prepared.
        if (sourceView)
            ZBSetSourceView(state.request, 1);
        setupBeforeParserChange(state.page, ZBPresetAnswer::Yes, ZBPresetAnswer::Yes);
    }
    setting::tagsoup = !setting::tagsoup;
    // The argument is the opposite of tagsoup: true selects the SortaSGML parsing. The tables must
    // be in place before the rendering below.
    HTMLDTD_select(!setting::tagsoup);
    ZBShowUserMsg(setting::tagsoup ? _("Now using TagSoup parsing of HTML.")
                                   : _("Now using SortaSGML parsing of HTML!"));
    if (HTcan_reparse_document()) {
        if (sourceView)
            ZBSetSourceView(state.request, 1);
        // If the rendering failed, the request for the source is taken back, as it would otherwise
        // apply to the next document.
        if (!rerender(state))
            ZBSetSourceView(state.request, 0);
    }
    return ZBNoFurtherCommand;
}

ZBCommand ZBSoftDquotesCommand(ZBLoopState &state)
{
    setupBeforeParserChange(state.page, ZBPresetAnswer::Yes, ZBPresetAnswer::Yes);
    ZBShowUserMsg(SGMLSwitchSoftDquotes() ? _("Soft double-quote parsing ON!") : _("Soft double-quote parsing OFF!"));
    // The result can be ignored: when there is no kept source this fails, but the fetch was
    // prepared at the top.
    rerender(state);
    return ZBNoFurtherCommand;
}

ZBCommand ZBHistoricalCommand(ZBLoopState &state)
{
    setupBeforeParserChange(state.page, ZBPresetAnswer::No, ZBPresetAnswer::No);
    // The switch returns the new state, so was holds the state before. With historical comments
    // off and minimal on, the call returns true, was is false, and the text says that historical
    // is now on and overrides minimal.
    bool was = !SGMLSwitchHistoricalComments();
    // N_ just marks the texts for translation; the one chosen is translated when it is shown.
    const char *text = SGMLMinimalComments() ? (was ? N_("Historical comment parsing OFF (Minimal is in effect)!")
                                                    : N_("Historical comment parsing ON (Minimal is overridden)!"))
                                             : (was ? N_("Historical comment parsing OFF (Valid is in effect)!")
                                                    : N_("Historical comment parsing ON (Valid is overridden)!"));
    ZBShowAlert(_(text));
    rerender(state);
    return ZBNoFurtherCommand;
}

ZBCommand ZBMinimalCommand(ZBLoopState &state)
{
    // While historical comments are on they override the minimal ones, so this switch does not
    // change how the page is parsed and a fetch is not worth it.
    if (!SGMLHistoricalComments())
        setupBeforeParserChange(state.page, ZBPresetAnswer::No, ZBPresetAnswer::No);
    bool was = !SGMLSwitchMinimalComments();
    const char *text = SGMLHistoricalComments()
                           ? (was ? N_("Minimal comment parsing OFF (Historical is in effect)!")
                                  : N_("Minimal comment parsing ON (but Historical is in effect)!"))
                           : (was ? N_("Minimal comment parsing OFF (Valid is in effect)!")
                                  : N_("Minimal comment parsing ON (and in effect)!"));
    ZBShowAlert(_(text));
    rerender(state);
    return ZBNoFurtherCommand;
}

ZBCommand ZBRawToggleCommand(ZBLoopState &state)
{
    // A charset named by the document itself wins over the raw mode, so the switch is refused
    // before anything changes. An empty name counts as none.
    if (std::optional<std::string_view> charset = HTdocument_charset(); charset && !charset->empty())
        return message(_("charset for this document specified explicitly, sorry..."));
    ZBSetDefaultRawMode(!ZBDefaultRawMode());
    message(ZBRawMode() ? _("Raw 8-bit or CJK mode toggled OFF!  Reloading...")
                        : _("Raw 8-bit or CJK mode toggled ON!  Reloading..."));
    // Applies the new default to the character handling. It has to come between the change and the
    // rendering, which would otherwise still use the old tables.
    HTMLSetCharacterHandling(setting::character_set);
    return rerenderOrReload(state);
}

ZBCommand ZBImageToggleCommand(ZBLoopState &state)
{
    // Changed before rerenderOrReload, because the rendering reads the setting.
    setting::make_links_for_all_images = !setting::make_links_for_all_images;
    message(setting::make_links_for_all_images ? _("Links will be included for all images!  Reloading...")
                                               : _("Standard image handling restored!  Reloading..."));
    return rerenderOrReload(state);
}

ZBCommand ZBInlineToggleCommand(ZBLoopState &state)
{
    setting::make_pseudo_alts_for_inlines = !setting::make_pseudo_alts_for_inlines;
    message(setting::make_pseudo_alts_for_inlines
                ? _("Pseudo_ALTs will be inserted for inlines without ALT strings!  Reloading...")
                : _("Inlines without an ALT string specified will be ignored!  Reloading..."));
    return rerenderOrReload(state);
}

ZBCommand ZBLinewrapToggleCommand(ZBLoopState &state)
{
    ZB_TRACE("Entering handle_ZBK_LINEWRAP_TOGGLE\n");
    // Wide lines need a window that can be shifted sideways, so without a pad there is nothing to
    // choose.
    if (!ZBMainWindowIsPad())
        return ZBNoFurtherCommand;
    std::vector<std::string> choices;
    choices.reserve(wrapChoices.size());
    for (const char *choice : wrapChoices)
        choices.emplace_back(_(choice));
    int column = ZBUsableCols() / 2 - 6;
    int choice = ZBEditOptionValue(ZBwideLines() ? 0 : 1, ZBlines() / 2 - 2, column, choices, 8, false, true);
    // An interrupted menu or an index outside the table leaves the wrapping as it was. The test
    // also protects the look-up in wrapTableCols.
    if (ZBOptionsInterrupt || choice < 0 || choice >= static_cast<int>(choices.size()))
        return ZBNoFurtherCommand;
    ZB_TRACE("...setting ZBwideLines %d, ZBtableCols %d (have %d and %d)\n", choice, wrapTableCols[choice],
             ZBwideLines() ? 1 : 0, ZBtableCols());
    ZBSetLineWrap(choice != 0, wrapTableCols[static_cast<size_t>(choice)]);
    state.refresh = true;
    if (choice == 0) {
        // With lines wrapped to the screen there is nothing to the right to show, so a sideways
        // shift left from before is undone.
        ZBSetPadShift(0);
        message(_("Linewrap ON!"));
    } else {
        message(_("Linewrap OFF!"));
    }
    return rerenderOrReload(state);
}

ZBCommand ZBToggleHelpCommand(ZBLoopState &)
{
    // Just user mode 0 has these help lines. The next one is drawn directly, so the page needs no
    // refresh.
    if (setting::default_user_mode == 0) {
        ZBNextNoviceHelpLine();
        ZBShowNoviceHelp();
    }
    return ZBNoFurtherCommand;
}
