// Lists and their items: bullets by depth, ordered-list counters and their labels, definition lists.
#include "application/html/HTMLHandler.h"

#include "application/document/GridText.h"
#include "base/Ascii.h"
#include "base/HTString.h"
#include "base/Trace.h"
#include "library/markup/HTStyle.h"

#include <algorithm>
#include <cstdlib>

namespace {

/// A decimal attribute value, saturated to the range of an int.
int parseNumber(std::string_view text)
{
    // The copy supplies the terminating NUL that strtol needs and a string_view may lack. Text
    // without leading digits gives 0, so a junk attribute counts as zero and not as absent.
    long value = std::strtol(std::string(text).c_str(), nullptr, 10);
    return static_cast<int>(std::clamp<long>(value, -2147483647L, 2147483647L));
}

/// The style of family `element` (slot `level1` for the first nested level) for a list at nesting `level`.
const HTStyle *listStyle(int element, int level1, int level)
{
    // Level 0 uses the family's own style and deeper levels use six consecutive slots: level 1
    // gives `level1`, and level 6 and beyond give `level1 + 5`. The nested style numbers of a
    // family must therefore stay adjacent.
    if (level <= 0)
        return HTML_element_style(element);
    return HTML_element_style(level1 + std::min(level, 6) - 1);
}

void openList(HTMLHandler &me, int element, int level1)
{
    // The level is raised before the style is chosen, so from the outside value of -1 the
    // outermost list gets level 0. endList undoes both steps.
    int level = me.list_nesting_level + 1;
    me.list_nesting_level = level;
    me.changeStyle(listStyle(element, level1, level), true);
}

int startUL(HTMLHandler &me, const ElementArgs &args, int &pushed)
{
    auto type = args.get(HTML_UL_TYPE);
    // A plain UL takes the menu styles. Under HTML_DIR, startLI finds no UL and falls to its last
    // branch, which writes spaces without a bullet.
    if (args.has(HTML_UL_PLAIN) || (type && equalsNoCase(*type, "plain"))) {
        openList(me, HTML_MENU, HTML_MENU1);
        pushed = HTML_DIR;
    } else {
        openList(me, HTML_UL, HTML_LIST1);
    }
    me.idAnchor(args);
    return 0;
}

int startMenu(HTMLHandler &me, const ElementArgs &args, int &)
{
    openList(me, HTML_MENU, HTML_MENU1);
    me.idAnchor(args);
    return 0;
}

bool isNumberType(char c) { return c == 'A' || c == 'a' || c == 'I' || c == 'i'; }

int startOL(HTMLHandler &me, const ElementArgs &args, int &)
{
    // Computed before openList raises the level, so the slot is the level this list is about to
    // get: -1 gives slot 0. Lists nested deeper than level 11 share slot 11.
    int slot = std::min(me.list_nesting_level, 10) + 1;
    me.OL_Type[slot] = '1';
    std::optional<int> start;
    // SEQNUM wins over START, and a START without a value means 1. `start` stays empty only when
    // neither is present, which is what lets CONTINUE take effect below.
    if (auto seqnum = args.get(HTML_OL_SEQNUM))
        start = parseNumber(*seqnum);
    else if (args.has(HTML_OL_START))
        start = args.nonEmpty(HTML_OL_START) ? parseNumber(*args.get(HTML_OL_START)) : 1;
    if (!start) {
        // The OL_CONTINUE marker is not a number; nextNumber resolves it when an item asks for
        // one.
        me.OL_Counter[slot] = args.has(HTML_OL_CONTINUE) ? OL_CONTINUE : 1;
    } else {
        int number = *start;
        auto type = args.get(HTML_OL_TYPE);
        // Letters and Roman numerals have no zero or negatives, so START=0 with TYPE=A begins at
        // 1. Decimal lists keep such starts, raised only enough to stay above the OL_NO_COUNTER
        // marker.
        if (type && !type->empty() && isNumberType(type->front())) {
            me.OL_Type[slot] = type->front();
            number = std::max(number, 1);
        } else if (number <= OL_NO_COUNTER) {
            number = OL_NO_COUNTER + 1;
        }
        me.OL_Counter[slot] = number;
    }
    // A continued list without a start ignores its own TYPE, because nextNumber takes the type
    // from the numbering it continues.
    if (!start && !args.has(HTML_OL_CONTINUE))
        if (auto type = args.get(HTML_OL_TYPE); type && !type->empty() && isNumberType(type->front()))
            me.OL_Type[slot] = type->front();
    openList(me, HTML_OL, HTML_LIST1);
    me.idAnchor(args);
    return 0;
}

int startDL(HTMLHandler &me, const ElementArgs &args, int &)
{
    if (args.element == HTML_DLC || args.has(HTML_DL_COMPACT))
        openList(me, HTML_DLC, HTML_GLOSSARY1_COMPACT);
    else
        openList(me, HTML_DL, HTML_GLOSSARY1);
    me.idAnchor(args);
    return 0;
}

int endList(HTMLHandler &me, int element, HeapString *)
{
    // Clears the slot while the level still names the closing list. A stale counter would
    // otherwise be picked up by a later, deeper OL CONTINUE, whose search in nextNumber runs
    // through the lower slots.
    if (element == HTML_OL && me.list_nesting_level >= 0)
        me.OL_Counter[std::min(me.list_nesting_level, OL_SLOTS - 1)] = OL_NO_COUNTER;
    // A list end outside any list changes nothing.
    if (me.list_nesting_level >= 0) {
        --me.list_nesting_level;
        ZB_TRACE("HTML_end_element: Reducing List Nesting Level to %d\n", me.list_nesting_level);
    }
    if (element == HTML_DL && me.text)
        me.text->justification.in_DT = false;
    me.restoreStyle(true);
    if (me.inList())
        me.ensureNewLine();
    return 0;
}

// --- Items ---

std::string label(char type, int number)
{
    switch (type) {
    case 'A': return ZBAlphaNumberUpper(number);
    case 'a': return ZBAlphaNumberLower(number);
    case 'I': return ZBRomanNumberUpper(number);
    case 'i': return ZBRomanNumberLower(number);
    default: {
        char buffer[16];
        // Pads to two digits, so 3 becomes " 3." and lines up with "10.". The buffer holds any int
        // with its sign, period and NUL.
        std::snprintf(buffer, sizeof buffer, "%2d.", number);
        return buffer;
    }
    }
}

/// The number of the next item of the ordered list at `slot`, advancing the counter that gives it.
int nextNumber(HTMLHandler &me, int slot, const ElementArgs &args, char &type)
{
    // A TYPE on an item is stored in the slot, so later items of the list keep it. '1' is accepted
    // here as well, to switch back to decimal.
    if (auto typeValue = args.get(HTML_LI_TYPE);
        typeValue && !typeValue->empty() && (typeValue->front() == '1' || isNumberType(typeValue->front())))
        me.OL_Type[slot] = typeValue->front();
    type = me.OL_Type[slot];
    auto value = args.get(HTML_LI_VALUE);
    // Only a digit, or a minus followed by a digit, counts as a number; anything else is ignored
    // and the item takes the running counter.
    if (value && !value->empty() &&
        (isAsciiDigit(value->front()) || (value->front() == '-' && value->size() > 1 && isAsciiDigit((*value)[1])))) {
        int v = parseNumber(*value);
        if (v <= OL_NO_COUNTER)
            v = OL_NO_COUNTER + 1;
        if (type != '1' && v < 1)
            v = 1;
        // The counter holds the next number: VALUE=5 labels this item 5 and leaves 6. At the
        // largest int it stays put rather than overflow.
        me.OL_Counter[slot] = v < 2147483647 ? v + 1 : v;
        return v;
    }
    if (me.OL_Counter[slot] == OL_CONTINUE) {
        // The nearest enclosing list with a live counter supplies the number and is itself
        // advanced. If it stands at 4, two continued items take 4 and 5, and its own next item
        // gets 6. The marker stays in this slot, so each item repeats the search.
        for (int lower = slot - 1; lower >= 0; --lower) {
            if (me.OL_Counter[lower] > OL_NO_COUNTER) {
                type = me.OL_Type[lower];
                int n = me.OL_Counter[lower];
                me.OL_Counter[lower] = n < 2147483647 ? n + 1 : n;
                return n;
            }
        }
        // With no live list around it, numbering goes on from the last numbered item, which
        // startLI records.
        type = me.last_item_type;
        return me.last_item_number < 2147483647 ? me.last_item_number + 1 : me.last_item_number;
    }
    int n = me.OL_Counter[slot];
    if (n <= OL_NO_COUNTER)
        n = 1;
    // Reached when a decimal list at zero or below changes to letters or Roman numerals at this
    // item: it becomes 1 and the next one 2.
    if (type != '1' && n < 1) {
        me.OL_Counter[slot] = 2;
        return 1;
    }
    me.OL_Counter[slot] = n < 2147483647 ? n + 1 : n;
    return n;
}

int startLI(HTMLHandler &me, const ElementArgs &args, int &)
{
    me.applyPendingStyle();
    HText_endParagraph(me.text);
    me.setTopAlignment(HT_LEFT);
    me.idAnchor(args);
    // The top of the stack may be an LI, in which case the entry beneath it decides the kind of
    // label. If there is none, the item is written without bullet or number.
    int kind = me.topElement();
    if (kind == HTML_LI)
        if (const HTMLStackEntry *below = me.belowTop())
            kind = below->tag_number;
    if (kind == HTML_OL) {
        int slot = std::clamp(me.list_nesting_level, 0, OL_SLOTS - 1);
        char type = '1';
        int number = nextNumber(me, slot, args, type);
        // The padding inside a label goes out as non-breaking spaces, so that it is not handled as
        // ordinary white space.
        for (char c : label(type, number))
            me.put_character(c == ' ' ? static_cast<char>(LY_NBSP) : c);
        me.put_character(static_cast<char>(LY_NBSP));
        me.last_item_number = number;
        me.last_item_type = type;
    } else if (kind == HTML_UL) {
        static constexpr char bullets[] = {'*', '+', 'o', '#', '@', '-', '='};
        me.put_character(static_cast<char>(LY_NBSP));
        me.put_character(static_cast<char>(LY_NBSP));
        // Bullets repeat every seven levels: level 0 gives '*', level 2 gives 'o' and level 7
        // gives '*' again.
        me.put_character(bullets[std::max(me.list_nesting_level, 0) % 7]);
        me.put_character(static_cast<char>(LY_NBSP));
    } else {
        me.put_character(static_cast<char>(LY_NBSP));
        me.put_character(static_cast<char>(LY_NBSP));
    }
    me.rememberSpace();
    // Must follow the label, so that the marked position lies behind the bullet or number.
    HText_setJustifyStart(me.text);
    me.in_word = false;
    me.text_since_block = false;
    return 0;
}

int startLH(HTMLHandler &me, const ElementArgs &args, int &)
{
    me.applyPendingStyle();
    HText_endParagraph(me.text);
    me.idAnchor(args);
    me.put_character(static_cast<char>(LY_NBSP));
    me.rememberSpace();
    me.in_word = false;
    me.text_since_block = false;
    return 0;
}

int startDT(HTMLHandler &me, const ElementArgs &args, int &)
{
    me.idAnchor(args);
    if (!me.style_change) {
        HText *text = me.ensureText();
        const HTStyle *top = me.topStyle();
        // At a paragraph start the spacing is zeroed around the call, so that an empty paragraph
        // adds no blank lines. The style is changed in place, so the saved values must be put back
        // or later paragraphs in it would lose their spacing.
        if (HText_atParagraphStart(text)) {
            int before = top->space_before, after = top->space_after;
            HTStyle_setSpacing(top, 0, 0);
            HText_endParagraph(text);
            HTStyle_setSpacing(top, before, after);
        } else {
            HText_endParagraph(text);
        }
        me.in_word = false;
        me.setTopAlignment(HT_LEFT);
    }
    me.text_since_block = false;
    return 0;
}

int startDD(HTMLHandler &me, const ElementArgs &args, int &)
{
    me.idAnchor(args);
    HText *text = me.ensureText();
    me.rememberSpace();
    // A pending style is applied first and followed by a tab. Otherwise a blank last line is
    // reused, and only a line that already holds text gets the '\r'.
    if (me.style_change) {
        me.applyStyle();
        HText_addChar(text, '\t');
    } else if (HText_lastLineBlank(text, false)) {
        HText_clearParagraphStart(text);
    } else {
        HText_addChar(text, '\r');
    }
    me.setTopAlignment(HT_LEFT);
    me.in_word = false;
    me.text_since_block = false;
    return 0;
}

// All list tags share endList, which tells OL and DL apart by the element it is given. Item starts
// never raise the nesting level, so their ends have no level to lower.
constexpr ElementCase listCases[] = {
    {HTML_UL, startUL, endList},         {HTML_DIR, startMenu, endList},      {HTML_MENU, startMenu, endList},
    {HTML_OL, startOL, endList},         {HTML_DL, startDL, endList},         {HTML_DLC, startDL, endList},
    {HTML_LI, startLI, HTML_keep_style}, {HTML_LH, startLH, HTML_keep_style}, {HTML_DT, startDT, HTML_keep_style},
    {HTML_DD, startDD, HTML_keep_style},
};

// --- Labels ---

std::string alphaLabel(int n, char first)
{
    std::string out;
    // Zero and negative numbers also give the first letter. One-letter labels get a leading space
    // to match the width of two-letter ones.
    if (n < 2) {
        out = {' ', first};
    } else if (n <= 26) {
        out = {' ', static_cast<char>(first + n - 1)};
    } else if (n <= 702) {
        // There is no zero digit, hence the shifts by one: 27 gives "AA", 28 "AB" and 702 "ZZ".
        out = {static_cast<char>(first + (n - 1) / 26 - 1), static_cast<char>(first + (n - 1) % 26)};
    } else if (n <= 18278) {
        // Subtracting 27 makes 703 come out as "AAA"; 18278 gives "ZZZ", which also serves for
        // everything larger.
        out = {static_cast<char>(first + (n - 27) / 676 - 1), static_cast<char>(first + ((n - 27) % 676 + 26) / 26 - 1),
               static_cast<char>(first + (n - 1) % 26)};
    } else {
        out = std::string(3, static_cast<char>(first + 25));
    }
    return out + ".";
}

std::string romanLabel(int n, bool upper)
{
    auto cased = [upper](std::string s) {
        if (!upper)
            for (char &c : s)
                c = ZBToLower(c);
        return s;
    };
    if (n >= 3000)
        return cased("MMM.");
    // Numbers written with a single letter are caught here to get a leading space, so 5 gives "
    // V." while 6 gives "VI.".
    for (auto [value, letter] :
         {std::pair{1, 'I'}, {5, 'V'}, {10, 'X'}, {50, 'L'}, {100, 'C'}, {500, 'D'}, {1000, 'M'}})
        if (n == value)
            return cased(std::string{' ', letter, '.'});
    std::string out;
    if (n < 0)
        n = 0;
    out.append(static_cast<size_t>(n / 1000), 'M');
    n %= 1000;
    if (n >= 900) {
        out += "CM";
        n -= 900;
    } else if (n >= 500) {
        out += 'D';
        n -= 500;
        out.append(static_cast<size_t>(n / 100), 'C');
        n %= 100;
    } else if (n >= 400) {
        out += "CD";
        n -= 400;
    } else {
        out.append(static_cast<size_t>(n / 100), 'C');
        n %= 100;
    }
    if (n >= 90) {
        out += "XC";
        n -= 90;
    } else if (n >= 50) {
        out += 'L';
        n -= 50;
        // Stops at 10 rather than below it, because the units table ends with "X.": 60 becomes
        // "L", then "X.".
        while (n > 10) {
            out += 'X';
            n -= 10;
        }
    } else if (n >= 40) {
        out += "XL";
        n -= 40;
    } else {
        while (n > 10) {
            out += 'X';
            n -= 10;
        }
    }
    // At most 10 is left here, so the index stays in the table, and each entry brings the closing
    // period. For example, 1994 collects "M", "CM" and "XC", then index 4 adds "IV.".
    static constexpr const char *units[] = {".", "I.", "II.", "III.", "IV.", "V.", "VI.", "VII.", "VIII.", "IX.", "X."};
    out += units[n];
    return cased(out);
}

} // namespace

ElementCases HTML_listCases() { return listCases; }

// These four return the period and any padding as part of the label, so callers add neither.
std::string ZBAlphaNumberUpper(int n) { return alphaLabel(n, 'A'); }
std::string ZBAlphaNumberLower(int n) { return alphaLabel(n, 'a'); }
std::string ZBRomanNumberUpper(int n) { return romanLabel(n, true); }
std::string ZBRomanNumberLower(int n) { return romanLabel(n, false); }
