/*
 * Reads one line of text on the status line. ZBgetBString loops over keys, turns each into an edit
 * action through the key map and passes it to the line editor, until an action or a recall arrow
 * ends the prompt. Completion, the popup of choices and pasting change the one PromptRun that the
 * loop owns, so text, cursor and last action carry over from key to key. Accepted answers that are
 * not hidden go to the recall lists that later completions search. ZBPromptQuery is built on this:
 * it takes an arrow that ended a read as a step through earlier queries.
 */
#include "application/terminal/Prompt.h"

#include "application/system/ExternalPrograms.h"
#include "application/terminal/CommandTable.h"
#include "application/terminal/Curses.h"
#include "application/terminal/EditKeyMaps.h"
#include "application/terminal/Host.h"
#include "application/terminal/KeyCodes.h"
#include "application/terminal/KeyInput.h"
#include "application/terminal/KeyMap.h"
#include "application/terminal/LineEditor.h"
#include "application/terminal/Popup.h"
#include "application/terminal/Settings.h"
#include "application/terminal/StatusLine.h"
#include "base/HTString.h"
#include "base/Trace.h"
#include "base/Translate.h"
#include "base/ZBStrings.h"
#include "charsets/Settings.h"
#include "charsets/UCAux.h"
#include "charsets/UCRegistry.h"

#include <algorithm>

namespace {

/// The recall lists of the prompts, for the life of the program.
struct PromptState {
    HTList<std::string> generalList;
    HTList<std::string> mailList;
};
PromptState state;

void trimToMax(HTList<std::string> &list)
{
    while (list.count() > ZBRecallMax)
        list.removeOldest();
}

/// The list that TAB completes from: the general list stands in for 0.
HTList<std::string> &completionList(int recall) { return ZBRecallListOf(recall == 0 ? ZBRECALL_GENERAL : recall); }

bool isArrow(ZBKey key) { return key.is(key::UPARROW) || key.is(key::DNARROW); }

void showPromptAgain(std::string_view text) { statusline(text); }

/// The state of one prompt between keys.
struct PromptRun {
    ZBEditLine edit;
    // At 0 the arrows stay edit keys and a second TAB opens no popup, but TAB still completes from
    // the general list.
    int recall;
    ZBEditKeyModifiers keys;
    // The action of the last key handled, which tells a second TAB from a first; -1 before any
    // key.
    int lastAction = -1;
    // Set after a typed lead byte of a double-byte character, whose second byte must be the next
    // key.
    bool waitingForTrail = false;
};

// The first TAB replaces the whole text with a matching entry. A TAB directly after it offers the
// list instead, if the prompt has recall and the list has entries; otherwise it just completes
// again from the text now in the field.
void tabComplete(PromptRun &run)
{
    HTList<std::string> &list = completionList(run.recall);
    bool second = run.lastAction == ZBE_TAB && run.recall != 0 && list.count() > 0;
    if (!second) {
        if (std::optional<std::string> found = ZBRecallCompletion(list, run.edit.buffer)) {
            ZBEditSetText(run.edit, *found);
            run.edit.cursor = run.edit.length();
        }
        return;
    }
    int preselected = -1;
    std::vector<std::string> choices =
        ZBRecallChoices(list, run.edit.buffer, run.recall == ZBRECALL_COMMANDS, preselected);
    // The list opens where the cursor stands in the field, which the last drawing left on the screen.
    int cursorRow = 0, cursorColumn = run.edit.column;
    ZBGetYX(cursorRow, cursorColumn);
    bool cancelled = false;
    int chosen = ZBChoosePopupOption(
        {.current = preselected, .row = 0, .column = cursorColumn, .choices = choices, .cancelled = &cancelled});
    // When every entry sorts before the typed text, the preselected index equals the size: with
    // three choices, 3 comes back without a popup and fails this test, so the field keeps its
    // text.
    if (!cancelled && chosen >= 0 && chosen < static_cast<int>(choices.size())) {
        ZBEditSetText(run.edit, choices[static_cast<size_t>(chosen)]);
        if (run.recall == ZBRECALL_COMMANDS)
            showPromptAgain(": ");
    }
    // Set after a cancel too, so that the loop draws the field again once the popup has closed.
    run.edit.dirty = true;
}

/// Ends the prompt: an accepted answer goes to the caller and (unless hidden) to the recall list; a cancelled one
/// is emptied.
int finishWith(PromptRun &run, std::string &answer, ZBKey key, bool accepted)
{
    if (accepted) {
        answer = run.edit.buffer;
        if (!run.edit.hidden)
            ZBAddToRecall(run.recall, answer);
    } else {
        answer.clear();
    }
    ZBFinishEdit(run.edit);
    return accepted ? key.value() : -1;
}

// A fixed eight stars, so that the trace gives away neither the text nor its length.
std::string shownAnswer(const PromptRun &run) { return run.edit.hidden ? std::string("********") : run.edit.buffer; }

// Inserts the clipboard up to the first control character other than a tab, and each tab as one
// blank: "ab", tab, "cd", newline, "ef" leaves "ab cd" in the field.
void paste(PromptRun &run)
{
    std::optional<std::string> text = ZBPasteFromClipboard();
    if (text && !text->empty()) {
        std::string_view rest = *text;
        while (!rest.empty()) {
            size_t run_end = 0;
            while (run_end < rest.size() && byteOf(rest[run_end]) >= 32)
                ++run_end;
            if (run_end > 0)
                ZBEditInsert(run.edit, rest.substr(0, run_end), true);
            rest.remove_prefix(run_end);
            if (rest.empty() || rest[0] != '\t')
                break;
            ZBEditInsert(run.edit, " ", true);
            rest.remove_prefix(1);
        }
    }
    // Called also when the clipboard gave nothing.
    ZBEndPaste();
}

// Decides whether a key with the action ZBE_AIX ends the prompt like ENTER. TAB does in any
// character set, other keys only outside CJK and where the lowest shown code lies above 0x97.
bool aixAccepts(ZBKey key)
{
    return key.is('\t') || (ZBCJKKind() == NOCJK && UCLowestShown(setting::character_set) > 0x97);
}

} // namespace

int ZBCompareStrings(std::string_view a, std::string_view b) { return a.compare(b); }
int ZBCompareStringsNoCase(std::string_view a, std::string_view b) { return HTStrCaseCmp(a, b); }

HTList<std::string> &ZBRecallListOf(int recall)
{
    if (recall == ZBRECALL_COMMANDS)
        return ZBCommandNameList();
    return recall == ZBRECALL_MAIL ? state.mailList : state.generalList;
}

// Prompts without recall add their answers too, to the general list, where a later TAB finds them.
// Equal texts are not filtered here; ZBRecallChoices drops them when it builds the popup. With 100
// entries present, a new one pushes out the oldest.
void ZBAddToRecall(int recall, std::string_view text)
{
    HTList<std::string> &list = ZBRecallListOf(recall);
    list.addObject(std::string(text));
    trimToMax(list);
}

// The mail and general lists are replaced by empty ones and can be filled again at once; 0 empties
// the general list.
void ZBFreeRecallList(int recall)
{
    if (recall == ZBRECALL_COMMANDS)
        ZBFreeCommandNameList();
    else
        ZBRecallListOf(recall) = HTList<std::string>();
}

// The first match in list order wins. An empty `typed` matches any entry, so TAB in an empty field
// brings back the first one.
std::optional<std::string> ZBRecallCompletion(const HTList<std::string> &list, std::string_view typed)
{
    for (const std::string &entry : list)
        if (entry.starts_with(typed))
            return entry;
    return std::nullopt;
}

std::vector<std::string> ZBRecallChoices(const HTList<std::string> &list, std::string_view typed, bool no_case,
                                         int &preselected)
{
    std::vector<std::string> choices(list.begin(), list.end());
    auto less = [no_case](const std::string &a, const std::string &b) {
        return (no_case ? ZBCompareStringsNoCase(a, b) : ZBCompareStrings(a, b)) < 0;
    };
    // Stable, so that of entries differing only in case the one earlier in the list survives the
    // removal below: "b", "a", "B" without case becomes "a", "b", and typing "B" preselects 1.
    std::stable_sort(choices.begin(), choices.end(), less);
    auto same = [no_case](const std::string &a, const std::string &b) {
        return (no_case ? ZBCompareStringsNoCase(a, b) : ZBCompareStrings(a, b)) == 0;
    };
    choices.erase(std::unique(choices.begin(), choices.end(), same), choices.end());
    // Past the end when every entry sorts before the typed text: the list then does not open.
    preselected = static_cast<int>(choices.size());
    // A scan from the start and not a binary search, because the list may be sorted by exact case
    // while this comparison ignores case.
    for (size_t i = 0; i < choices.size(); ++i)
        if (ZBCompareStringsNoCase(choices[i], typed) >= 0) {
            preselected = static_cast<int>(i);
            break;
        }
    return choices;
}

int ZBgetBString(std::string &answer, bool hidden, int maxlen, int recall)
{
    ZB_TRACE("called ZBgetBString hidden %d, recall %d\n", hidden ? 1 : 0, recall);
    int row = 0;
    int column = 0;
    // The field begins where the shown prompt left the cursor and gets the columns that remain, so
    // the prompt must be drawn before this call.
    ZBGetYX(row, column);
    int width = ZBUsableCols() - column;
    PromptRun run{.recall = recall};
    ZBSetupEdit(run.edit, answer, maxlen, std::max(width, 0), hidden);
    run.edit.row = row;
    run.edit.column = column;
    ZBHideKeysFromTrace(hidden);
    // The destructor turns key tracing on again at whichever return ends the prompt.
    struct Unhide {
        ~Unhide() { ZBHideKeysFromTrace(false); }
    } unhide;
    for (;;) {
        ZBRefreshEditIfDirty(run.edit);
        ZBKey key = ZBReadCmdKey(ZBKEY_PROMPT);
        // Tested after the read, so a flag raised while waiting already turns the key that ends
        // the wait into ^G.
        if (ZBMailInterrupt || ZBNewsInterrupt || ZBOptionsInterrupt)
            key = ZBKey(7);
        // Comes before the modifiers and the key map, so no binding can take the arrows from a
        // prompt with recall. The text counts as accepted and reaches the caller with the arrow.
        if (recall != 0 && isArrow(key)) {
            ZB_TRACE("ZBgetstr(%s) recall\n", shownAnswer(run));
            return finishWith(run, answer, key, true);
        }
        key = run.keys.modify(key);
        // Skips the update of `lastAction`: a TAB after a refresh still counts as the second one.
        if (ZBCommandOfKey(key) == ZBK_REFRESH) {
            run.keys.repeat_key = ZBKey();
            continue;
        }
        int action = run.keys.action(key);
        if (run.waitingForTrail && action != ZBE_CHAR && action != ZBE_AIX) {
            // A lone lead byte of a double-byte character goes again.
            run.waitingForTrail = false;
            // The key that broke the pair is used up by this deletion and has no effect of its
            // own.
            ZBDoEditAction(run.edit, key, ZBE_DELP, false);
            continue;
        }
        run.waitingForTrail = false;
        if (action == ZBE_AIX && aixAccepts(key))
            action = ZBE_ENTER;
        switch (action) {
        case ZBE_ENTER:
            ZB_TRACE("ZBgetstr(%s) ZBE_ENTER\n", shownAnswer(run));
            return finishWith(run, answer, key, true);
        case ZBE_TAB: tabComplete(run); break;
        case ZBE_STOP:
            ZB_TRACE("ZBgetstr ZBE_STOP\n");
            ZBRequireTextFieldActivation();
            return finishWith(run, answer, key, false);
        case ZBE_ABORT: ZB_TRACE("ZBgetstr ZBE_ABORT\n"); return finishWith(run, answer, key, false);
        case ZBE_SETM1:
        case ZBE_SETM2: break;
        case ZBE_PASTE: paste(run); break;
        case ZBE_PASS:
        case ZBE_ZKCMD: break;
        default:
            // An action with the ZBE_COMMAND bit does not reach the line editor; its key is
            // dropped.
            if (action & ZBE_COMMAND)
                break;
            ZBDoEditAction(run.edit, key, action, true);
            run.waitingForTrail = ZBTypedLeadByte(key, action);
        }
        // Set after the switch, because tabComplete must still see the action of the key before.
        run.lastAction = action;
    }
}

int ZBgetBufString(std::string &buffer, bool hidden, size_t size, int recall)
{
    // A copy is edited, so that a cancel, which empties the answer, leaves the caller's buffer as
    // it was.
    std::string answer = buffer.substr(0, size);
    // The cap of 2^30 keeps a huge size from turning negative in the conversion to int.
    int result = ZBgetBString(answer, hidden, static_cast<int>(std::min<size_t>(size, 1u << 30)), recall);
    if (result >= 0)
        buffer = answer.substr(0, size);
    return result;
}

int ZBPromptLine(std::string_view prompt, std::string &text, bool recall, int maxlen)
{
    showPromptAgain(prompt);
    return ZBgetBString(text, false, maxlen, recall ? ZBRECALL_GENERAL : ZBRECALL_NONE);
}

int ZBPromptQuery(std::string &query, const std::vector<std::string> &earlier)
{
    // -1 stands before the newest query. With three earlier ones UP gives 0, 1, 2 and then stays
    // at 2; DOWN steps back and stays at 0.
    int position = -1;
    const std::string current = query;
    for (;;) {
        // With nothing to step through, recall is off and the arrows remain edit keys.
        int key = ZBgetBString(query, false, 0, earlier.empty() ? ZBRECALL_NONE : ZBRECALL_GENERAL);
        if (key < 0 || !isArrow(ZBKey(key)))
            return key;
        int count = static_cast<int>(earlier.size());
        position = key == key::UPARROW ? std::min(position + 1, count - 1) : std::max(position - 1, 0);
        // Replaces what was typed before the arrow; that text is already in the general recall
        // list, since the arrow accepted it.
        query = earlier[static_cast<size_t>(position)];
        const char *prompt = count == 1 ? _("Edit the previous query: ") : _("Edit a previous query: ");
        if (!current.empty() && query == current)
            prompt = _("Edit the current query: ");
        showPromptAgain(prompt);
    }
}
