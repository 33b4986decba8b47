#include "application/features/search/Whereis.h"

#include "application/document/GridText.h"
#include "application/terminal/Curses.h"
#include "application/terminal/Host.h"
#include "application/terminal/KeyCodes.h"
#include "application/terminal/Messages.h"
#include "application/terminal/Prompt.h"
#include "application/terminal/ScreenLinks.h"
#include "application/terminal/Settings.h"
#include "application/view/LinkHighlight.h"
#include "application/view/Lookups.h"
#include "application/view/ScreenPage.h"
#include "base/Translate.h"
#include "base/ZBStrings.h"

namespace {

struct WhereisState {
    /// The query of the last search, which searching on and back use again.
    std::string query;
};
WhereisState state;

bool shownContains(std::string_view text, std::string_view target)
{
    return setting::case_sensitive_searching ? ZBFindInLine(text, target).has_value()
                                             : ZBFindInLineNoCase(text, target).has_value();
}

/// The earlier query the arrows lead to from `position` (-1 before the first arrow): the first arrow starts at the
/// remembered query, or at the newest (up) or the oldest (down); the next ones step older (up) or newer (down),
/// wrapping.
int recallStep(const std::vector<std::string> &earlier, std::string_view remembered, int position, bool up)
{
    int count = static_cast<int>(earlier.size());
    if (position < 0) {
        for (int i = 0; i < count && !remembered.empty(); ++i)
            if (earlier[static_cast<size_t>(i)] == remembered)
                return i;
        return up ? 0 : count - 1;
    }
    return up ? (position + 1) % count : (position + count - 1) % count;
}

/// Asks for a query, with the earlier ones to recall; false when cancelled or empty.
bool askQuery(std::string &query)
{
    const std::string remembered = state.query;
    const std::vector<std::string> earlier = ZBSearchQueries();
    bool recall = !earlier.empty();
    std::string prompt = _("Enter a whereis query: ");
    std::string answer;
    int position = -1;
    for (;;) {
        int ended = ZBPromptLine(prompt, answer, recall);
        if (ended < 0)
            break;
        if (recall && (ended == key::UPARROW || ended == key::DNARROW)) {
            position = recallStep(earlier, remembered, position, ended == key::UPARROW);
            answer = earlier[static_cast<size_t>(position)];
            if (!remembered.empty() && answer == remembered)
                prompt = _("Edit the current query: ");
            else if (earlier.size() == (remembered.empty() ? 1u : 2u))
                prompt = _("Edit the previous query: ");
            else
                prompt = _("Edit a previous query: ");
            continue;
        }
        if (answer.empty())
            break;
        query = answer;
        return true;
    }
    ZBShowInfo(_("Cancelled!!!"));
    return false;
}

} // namespace

std::vector<std::string> ZBSearchQueries() { return {HTSearchQueries().begin(), HTSearchQueries().end()}; }

bool ZBWhereisFieldMatch(const FormField *field, std::string_view target)
{
    if (!field || field->type == F_HIDDEN_TYPE)
        return false;
    switch (field->type) {
    case F_PASSWORD_TYPE:
        return !field->value.empty() && shownContains(std::string(field->value.view().size(), '*'), target);
    case F_OPTION_LIST_TYPE:
        for (const FormOption &option : field->select_list)
            if (shownContains(option.name.view(), target))
                return true;
        return false;
    case F_RADIO_TYPE: return shownContains(field->num_value ? "(*)" : "( )", target);
    case F_CHECKBOX_TYPE: return shownContains(field->num_value ? "[X]" : "[ ]", target);
    default: return !field->value.empty() && shownContains(field->value.view(), target);
    }
}

bool ZBWhereisLinkMatch(const ZBScreenPage &page, int n, std::string_view target)
{
    if (n < 0 || n >= page.screen_link_count)
        return false;
    std::string text;
    const char *previous = nullptr;
    for (int k = 0; k < 10; ++k) {
        const char *piece = ZBLinkTextPiece(page, n, k);
        if (!piece || (previous && std::string_view(piece) == previous))
            break;
        text += piece;
        previous = piece;
    }
    if (!text.empty() && shownContains(text, target))
        return true;
    return ZBWhereisFieldMatch(page.screen_links[n].form_field, target);
}

bool ZBWhereisSearch(const ZBScreenPage &page, ZBSearchPosition &doc, std::string &query, int direction)
{
    if (direction != 0)
        query = state.query;
    if (query.empty() && !askQuery(query))
        return false;
    state.query = query;
    HTAddSearchQuery(query);

    int old = doc.link;
    if (direction < 0) {
        for (int n = old - 1; n >= 0; --n)
            if (ZBWhereisLinkMatch(page, n, query)) {
                ZBhighlight(page, false, old, query);
                doc.link = n;
                return true;
            }
    } else {
        for (int n = old + 1; n < page.screen_link_count; ++n)
            if (ZBWhereisLinkMatch(page, n, query)) {
                if (old >= 0 && old < page.screen_link_count)
                    ZBhighlight(page, false, old, query);
                doc.link = n;
                return true;
            }
    }
    int start = doc.line;
    if (direction >= 0)
        start = page.screen_link_count > 0 && old >= 0 && old < page.screen_link_count
                    ? doc.line + page.screen_links[old].row - 1
                    : doc.line + ZBDisplayLines() - 1;
    doc.target_line = -1;
    HText_findTarget(page, start, doc, query, direction < 0 ? -1 : 1);
    if (doc.link != old && old >= 0 && old < page.screen_link_count) {
        ZBhighlight(page, false, old, query);
        return true;
    }
    return doc.target_line > 0;
}
