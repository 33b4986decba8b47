// Colour-style sheets: reading them, parsing their lines into the style hash and the style-number table, the
// built-in set used without a sheet, and the fallbacks between related styles.
#include "application/terminal/Curses.h"
#include "application/terminal/Host.h"
#include "application/terminal/Styles.h"

#include "application/Settings.h"
#include "application/system/Settings.h"
#include "base/HTString.h"
#include "base/Printf.h"
#include "base/Trace.h"
#include "base/Translate.h"
#include "base/ZBStrings.h"
#include "library/host/Host.h"
#include "library/markup/HTMLDTD.h"

#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace {

// The attributes of one style number, written by `parse_attributes` and put back to these defaults
// by `ZBResetStyles`. A `colour_attr` of -1 means no colour style, which differs from 0, the plain
// default colours.
struct ZBStyleNumberRow {
    int colour_attr = -1, mono_attr = -1, attr_without_pair = 0;
};

// A style name with its row in `style_numbers` and, where `remembered` is not null, the member
// that `parse_style` fills with the name's slot. The number -1 marks "default", which sets the
// default colours instead of a style.
struct ZBFixedStyle {
    const char *name;
    int number;
    int ZBRememberedStyles::*remembered;
};

// Searched in this order; the first "a" wins.
constexpr ZBFixedStyle fixedStyles[] = {
    {"default", -1, nullptr},
    {"alink", ZB_STYLE_ALINK, nullptr},
    {"a", 8, nullptr},
    {"status", ZB_STYLE_STATUS, nullptr},
    {"label", ZB_STYLE_LABEL, nullptr},
    {"value", ZB_STYLE_VALUE, nullptr},
    {"normal", ZB_STYLE_NORMAL, nullptr},
    {"candy", ZB_STYLE_CANDY, nullptr},
    {"whereis", ZB_STYLE_WHEREIS, &ZBRememberedStyles::whereis},
    {"edit.active.pad", ZB_STYLE_NONE, &ZBRememberedStyles::edit_active_pad},
    {"edit.active.arrow", ZB_STYLE_NONE, &ZBRememberedStyles::edit_active_arrow},
    {"edit.active.marked", ZB_STYLE_NONE, &ZBRememberedStyles::edit_active_marked},
    {"edit.active", ZB_STYLE_NONE, &ZBRememberedStyles::edit_active},
    {"edit.current", ZB_STYLE_NONE, &ZBRememberedStyles::edit_current},
    {"edit.prompt.pad", ZB_STYLE_NONE, &ZBRememberedStyles::edit_prompt_pad},
    {"edit.prompt.arrow", ZB_STYLE_NONE, &ZBRememberedStyles::edit_prompt_arrow},
    {"edit.prompt.marked", ZB_STYLE_NONE, &ZBRememberedStyles::edit_prompt_marked},
    {"edit.prompt", ZB_STYLE_NONE, &ZBRememberedStyles::edit_prompt},
    {"forwbackw.arrow", ZB_STYLE_NONE, &ZBRememberedStyles::forwbackw_arrow},
    {"hot.paste", ZB_STYLE_NONE, &ZBRememberedStyles::hot_paste},
    {"menu.frame", ZB_STYLE_NONE, &ZBRememberedStyles::menu_frame},
    {"menu.bg", ZB_STYLE_NONE, &ZBRememberedStyles::menu_bg},
    {"menu.n", ZB_STYLE_NONE, &ZBRememberedStyles::menu_n},
    {"menu.entry", ZB_STYLE_NONE, &ZBRememberedStyles::menu_entry},
    {"menu.active", ZB_STYLE_NONE, &ZBRememberedStyles::menu_active},
    {"menu.sb", ZB_STYLE_NONE, &ZBRememberedStyles::menu_sb},
};

// The place of a name is its colour number, and a bright colour stands 8 after its dark partner:
// blue is 4, brightblue is 12. Reordering the names would change the colours that sheets pick.
constexpr const char *colorNames[] = {
    "black", "red",       "green",       "brown",  "blue",       "magenta",       "cyan",       "lightgray",
    "gray",  "brightred", "brightgreen", "yellow", "brightblue", "brightmagenta", "brightcyan", "white"};
// "No colour wanted". It must stay apart from -1 (the terminal's own colour) and from the -3 and
// -4 that `colorOf` returns.
constexpr int NOCOLOR = -2;

struct AttrName {
    const char *name;
    int attr;
};
// Read in both directions: `parseField` turns names into bits, and `ZBAttrDescription` turns bits
// into names in this order.
constexpr AttrName attrNames[] = {
    {"normal", ZB_A_NORMAL},     {"bold", ZB_A_BOLD},   {"reverse", ZB_A_REVERSE}, {"underline", ZB_A_UNDERLINE},
    {"standout", ZB_A_STANDOUT}, {"blink", ZB_A_BLINK}, {"dim", ZB_A_DIM}};

/// What the style sheets leave for the life of the process: the lines read, the colour pairs made from them, the
/// slots remembered by name and the sheets the options menu offers.
struct StyleSheetState {
    /// The lines of the sheet, newest first, parsed again whenever the styles are rebuilt.
    std::vector<std::string> StyleLineList;
    /// A "default:" line was read; later ones are ignored.
    bool DefaultColorsSet = false;
    /// The colour pair made for each (bold, foreground, background), and how many there are.
    std::map<std::tuple<int, int, int>, int> PairCache;
    // Also the number of the last pair made. Numbering starts at 1, so this must go back to 0
    // together with the clearing of `PairCache`, or cached numbers would name pairs made anew with
    // other colours.
    int PairCount = 0;
    // `ZB_STYLE_NONE` is the size and so not a valid index; names with that number live in the
    // style hash alone.
    ZBStyleNumberRow style_numbers[ZB_STYLE_NONE];
    // Filled in three steps: `recomputeFixedNames`, then `parse_style` for the names a sheet sets,
    // then `applyFallbacks` for those still at -1.
    ZBRememberedStyles styles;
    /// The sheet in use, and whether sheets are used at all.
    std::string StyleFile;
    // When false, `initialise_default_stylesheet` takes the built-in set even if sheet lines are
    // kept.
    bool use_color_styles = true;
    std::vector<ZBZssEntry> zss_list;
    /// The color_style key cleared the list: no sheet unless one is named.
    bool zss_cleared = false;
};
StyleSheetState state;

// Ends the reading of sheets that include each other in a circle. The main sheet is depth 0, so an
// include line in a sheet at depth 10 is skipped.
constexpr int MAX_INCLUDE_DEPTH = 10;

// Gives 0 to 15 for a colour name, `NOCOLOR` for "nocolor", -3 for "default" and -4 for anything
// else. The comparison minds case, which works for sheet lines because `ZBReadStyleLine` lowers
// them first.
int colorOf(std::string_view name)
{
    if (name == "default")
        return -3; // resolved by the caller to the default colour
    if (name == "nocolor")
        return NOCOLOR;
    for (int i = 0; i < 16; ++i)
        if (name == colorNames[i])
            return i;
    return -4;
}

struct Parsed {
    int attr = 0;
    int color = -4;
};

/// The attributes and the colour in a list joined by '+'; unknown parts are ignored.
Parsed parseField(std::string_view field, int defaultColor)
{
    Parsed out;
    // Attributes add up, while a later colour replaces an earlier one: "bold+underline+brightblue"
    // gives both attributes and colour 12.
    for (std::string_view part : splitWords(field, "+")) {
        bool known = false;
        for (const AttrName &a : attrNames)
            if (part == a.name) {
                out.attr |= a.attr;
                known = true;
            }
        if (known)
            continue;
        int c = colorOf(part);
        if (c == -3)
            out.color = defaultColor;
        else if (c != -4)
            out.color = c;
    }
    return out;
}

// Finds the style number of an object: first in `fixedStyles`, then as an HTML element.
// `*remembered` is set in either case, to null when the name has no member to fill.
int fixedNumber(std::string_view object, int ZBRememberedStyles::**remembered)
{
    *remembered = nullptr;
    for (const ZBFixedStyle &f : fixedStyles)
        if (equalsNoCase(object, f.name)) {
            *remembered = f.remembered;
            return f.number;
        }
    const HTTag *tag = SGML_findTag(HTML_dtd, object);
    // A name with a class, such as "span.htmlsrc_tag", gets no number, so it cannot overwrite the
    // row of its bare element.
    if (tag && tag->name && !contains(object, '.')) {
        // The element number is the tag's place in the DTD table, and the rows of elements start
        // at 8.
        int element = static_cast<int>(tag - HTML_dtd.tags);
        if (element >= 0 && element < HTML_ELEMENTS)
            return 8 + element;
    }
    return ZB_STYLE_NONE;
}

// Looking a name up gives it a slot even when no sheet sets it, so these members hold usable slots
// before any line is parsed. `applyFallbacks` relies on that for `alink`.
void recomputeFixedNames()
{
    state.styles.alink = ZBStyleHash("alink");
    state.styles.a = ZBStyleHash("a");
    state.styles.status = ZBStyleHash("status");
    state.styles.alert = ZBStyleHash("alert");
    state.styles.title = ZBStyleHash("title");
    state.styles.scroll_bar = ZBStyleHash("scroll.bar");
    state.styles.scroll_back = ZBStyleHash("scroll.back");
    state.styles.scroll_arrow = ZBStyleHash("scroll.arrow");
    state.styles.scroll_noarrow = ZBStyleHash("scroll.noarrow");
}

// Gives each unset edit and menu style the slot of a related one. The order matters:
// `edit_prompt`, `edit_active` and `menu_bg` must be settled before the styles that borrow from
// them. If a sheet sets just "edit.active", its arrow, pad, marked and current styles all take
// that slot.
void applyFallbacks()
{
    ZBRememberedStyles &s = state.styles;
    auto fallback = [](int &slot, int from) {
        // -1 is also what `ZBStyleHash` returns when the hash is full, so a name that found no
        // slot falls back too.
        if (slot == -1)
            slot = from;
    };
    fallback(s.edit_prompt, s.html);
    fallback(s.edit_prompt_arrow, s.edit_prompt);
    fallback(s.edit_prompt_pad, s.edit_prompt);
    fallback(s.edit_prompt_marked, s.edit_prompt);
    fallback(s.edit_active, s.alink);
    fallback(s.edit_active_arrow, s.edit_active);
    fallback(s.edit_active_pad, s.edit_active);
    fallback(s.edit_current, s.edit_active);
    fallback(s.edit_active_marked, s.edit_active);
    fallback(s.menu_bg, s.html);
    fallback(s.menu_entry, s.menu_bg);
    fallback(s.menu_frame, s.menu_bg);
    fallback(s.menu_n, s.menu_bg);
    fallback(s.menu_active, s.alink);
}

// Reached from `parse_style` when a line has no colon. It leaves the screen before printing, then
// ends the program with status 1.
[[noreturn]] void syntaxError(std::string_view line)
{
    ZBLeaveScreen();
    HTFprintf(stderr,
              _("Syntax Error parsing style in zss file:\n[%s]\nThe line must be of the form:\nOBJECT:MONO:COLOR (ie "
                "em:bold:brightblue:white)\nwhere OBJECT is one of EM,STRONG,B,I,U,BLINK etc.\n\n"),
              line);
    ZBExitRestoringSignals(1);
}

} // namespace

std::string ZBAttrDescription(int attr)
{
    std::string out;
    // The test of `a.attr` itself passes over a name whose bits are zero, so plain attributes give
    // an empty text.
    for (const AttrName &a : attrNames)
        if (a.attr && (attr & a.attr)) {
            if (!out.empty())
                out += '+';
            out += a.name;
        }
    if (int pair = ZBPairOfAttr(attr); pair > 0) {
        // Starts from the emulation pair and lets a pair made by a sheet override it. The cache is
        // keyed by colours, so finding a pair by its number takes a walk through all of it.
        ZBBasicColor colours = ZBGetEmulationPair(pair);
        for (const auto &[key, number] : state.PairCache)
            if (number == pair)
                colours = {std::get<1>(key), std::get<2>(key)};
        auto name = [](int n) { return n >= 0 && n <= 15 ? colorNames[n] : "default"; };
        out += HTSprintf("+%s/%s", name(colours.fg), name(colours.bg));
    }
    return out;
}

// Turns the three fields of a style line into attributes and stores them in the hash slot of
// `name` and, if `number` has a row, in `style_numbers`. With number -1 it sets the default
// colours and stores no style.
void parse_attributes(std::string_view mono, std::string_view fg_text, std::string_view bg_text, int number,
                      std::string_view name)
{
    // Only the attributes of the mono field count; a colour named there is dropped.
    int mono_attr = parseField(mono, ZBDefaultForeground()).attr;
    // On the "default:" line itself, "default" names the terminal's own colour.
    Parsed fgField = parseField(fg_text, number == -1 ? -1 : ZBDefaultForeground());
    Parsed bgField = parseField(bg_text, number == -1 ? -1 : ZBDefaultBackground());
    // Attributes may stand in either colour field, so "red:bold+white" is bold as well.
    int cattr = fgField.attr | bgField.attr;
    // A foreground that names no known colour means no colour at all, while such a background
    // becomes the default one.
    int fg = fgField.color == -4 ? NOCOLOR : fgField.color;
    int bg = bgField.color == -4 ? ZBDefaultBackground() : bgField.color;
    if (number == -1) {
        ZBSetDefaultColors(fg, bg);
        state.DefaultColorsSet = true;
        return;
    }
    int colors = ZBColors();
    // Without a foreground there is no pair to make, so the background goes too and `colour_attr`
    // stays -1. The attributes remain in `cattr`.
    if (fg == NOCOLOR) {
        bg = NOCOLOR;
    } else if (colors > 0) {
        // Folds colours the terminal lacks into those it has, with bold in place of the attributes
        // named. With 8 colours, yellow (11) becomes 11 % 8 = 3, brown, in bold.
        if (fg >= colors) {
            fg %= colors;
            cattr = ZB_A_BOLD;
        } else if (bg >= colors) {
            cattr = ZB_A_BOLD;
        }
        // Folded after the tests above, which need the background as it was named.
        if (bg >= colors)
            bg %= colors;
    } else {
        cattr = ZB_A_BOLD;
        fg = bg = NOCOLOR;
    }
    int colour_attr = -1;
    if (ZBColorCapable() && fg != NOCOLOR) {
        // Pair 0 is not handed out, so a terminal with 64 pairs gets pairs 1 to 63. Once they are
        // used up, a style keeps `colour_attr` -1 and its other attributes are still stored.
        if (state.PairCount >= ZBColorPairs() - 1) {
            ZB_TRACE_WHEN(isTracing(TraceGroup::Style), "CSS(NC): maximum of %d colorpairs exhausted\n",
                          ZBColorPairs() - 1);
        } else if (fg > 15 || bg > 15) {
            // `colorOf` gives at most 15, so a higher number here comes from the default colours.
            // Such a style gets its attributes without a pair.
            colour_attr = cattr;
        } else if (cattr == 0 && fg == ZBDefaultForeground() && bg == ZBDefaultBackground()) {
            // Plain text in the default colours needs no pair, which saves one. The 0 still counts
            // as a colour style, unlike -1.
            colour_attr = 0;
        } else {
            // Bold is part of the key, so the same two colours get one pair for bold and another
            // for the rest. `ZBAttrDescription` reads the colours back from places 1 and 2.
            auto key = std::make_tuple((cattr & ZB_A_BOLD) ? 1 : 0, fg, bg);
            auto found = state.PairCache.find(key);
            int pair;
            if (found != state.PairCache.end()) {
                pair = found->second;
            } else {
                pair = ++state.PairCount;
                ZBInitPair(pair, fg, bg);
                state.PairCache[key] = pair;
            }
            colour_attr = cattr | ZBColorPairAttr(pair);
        }
    }
    int slot = ZBStyleHash(name);
    // With the hash full, `slot` is -1 and this gives null: the setting of the name is dropped,
    // though its numbered row below is still written.
    if (ZBStyleSlot *s = ZBStyleSlotForWrite(slot)) {
        s->set = true;
        s->colour_attr = colour_attr;
        s->mono_attr = mono_attr;
        s->attr_without_pair = cattr;
    }
    ZB_TRACE_WHEN(isTracing(TraceGroup::Style), "CSS(SET): <%s> hash=%d, ca=%#x, ma=%#x\n", name, slot, colour_attr,
                  mono_attr);
    if (number >= 0 && number < ZB_STYLE_NONE)
        state.style_numbers[number] = {colour_attr, mono_attr, cattr};
}

// Takes OBJECT:MONO:FG:BG apart. "em:bold:brightblue:white" sets all four, "em:bold:red" gets the
// default background, and "em:bold" has no colours. The lines of a sheet arrive lowered and
// without blanks.
void parse_style(std::string_view line)
{
    auto [object, rest, found] = splitAt(line, ':');
    if (!found)
        syntaxError(line);
    std::string_view mono = rest, fg = "nocolor", bg = "nocolor";
    if (size_t second = rest.find(':'); second != std::string_view::npos) {
        mono = rest.substr(0, second);
        std::string_view colours = rest.substr(second + 1);
        if (size_t third = colours.find(':'); third != std::string_view::npos) {
            fg = colours.substr(0, third);
            bg = colours.substr(third + 1);
        } else {
            fg = colours;
            bg = "default";
        }
    }
    int ZBRememberedStyles::*remembered = nullptr;
    int number = fixedNumber(object, &remembered);
    parse_attributes(mono, fg, bg, number, object);
    if (remembered)
        state.styles.*remembered = ZBStyleHash(object);
    // The "normal" style is also that of the document's root, so it is stored a second time under
    // "html". `applyFallbacks` takes that slot for prompts and menus, and the background is
    // repainted once the style is in place.
    if (number == ZB_STYLE_NORMAL) {
        parse_attributes(mono, fg, bg, number, "html");
        state.styles.html = ZBStyleHash("html");
        ZBRepaintBackground();
    }
}

/// One line of a sheet as it is read: "default:" now (the first only), includes followed, the rest kept.
void ZBReadStyleLine(std::string_view raw, std::string_view file, int depth);

namespace {

// Hands each line to `ZBReadStyleLine`, which calls back here for includes. Gives -1 for an empty
// path or a file that does not open, else 0.
int readStyleFile(std::string_view path, std::string_view parent, int depth)
{
    ZB_TRACE_WHEN(isTracing(TraceGroup::Style), "CSS:Reading styles from file: %s\n", path);
    if (path.empty())
        return -1;
    // The main sheet's path is taken as it is; an included one is looked up with the path of the
    // sheet that names it. `located` is then passed on, so that nested includes start from their
    // own sheet.
    std::string located = parent.empty() ? std::string(path) : ZBLocateConfigFile(path, parent, "/etc/zorbel.zss");
    std::ifstream in(located);
    if (!in) {
        ZB_TRACE_WHEN(isTracing(TraceGroup::Style), "CSS:Can't open style file '%s', using defaults\n", path);
        return -1;
    }
    std::string line;
    while (std::getline(in, line))
        ZBReadStyleLine(line, located, depth);
    return 0;
}

} // namespace

void ZBReadStyleLine(std::string_view raw, std::string_view file, int depth)
{
    std::string_view line = trimmed(raw);
    if (line.empty() || line.starts_with('#'))
        return;
    // Handled before the line is packed, because lowering it or removing its blanks would spoil
    // the file name.
    if (startsWithNoCase(line, "include:")) {
        if (depth >= MAX_INCLUDE_DEPTH) {
            ZB_TRACE("CSS:include nested too deeply, skipped: %s\n", line);
            return;
        }
        // 8 is the length of "include:". The result is ignored, so an include that does not open
        // is passed over and the rest of the sheet is still read.
        readStyleFile(trimmed(line.substr(8)), file, depth + 1);
        return;
    }
    // "EM : Bold" becomes "em:bold", the form that the exact comparisons of `parseField` need.
    std::string packed;
    for (char c : line)
        if (!std::isspace(static_cast<unsigned char>(c)))
            packed += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Applied at once rather than kept, since the word "default" in the other lines is resolved to
    // the colours set here. Those lines are parsed later, wherever they stand in the sheet.
    if (packed.starts_with("default:")) {
        if (state.DefaultColorsSet) {
            ZB_TRACE_WHEN(isTracing(TraceGroup::Style), "CSS:ignoring %s\n", packed);
            return;
        }
        parse_style(packed);
        return;
    }
    // Lines are parsed from the front, so the top line of a sheet is parsed last and wins. With
    // "em:bold:red" above "em:bold:blue", em ends up red.
    state.StyleLineList.insert(state.StyleLineList.begin(), packed);
}

int ZBReadStyleFile(std::string_view path)
{
    if (path.empty())
        return -1;
    // Tried before the reset, so that a sheet that does not open leaves the present styles as they
    // are.
    std::ifstream probe{std::string(path)};
    if (!probe) {
        ZB_TRACE_WHEN(isTracing(TraceGroup::Style), "CSS:Can't open style file '%s', using defaults\n", path);
        return -1;
    }
    ZBResetStyles();
    int result = readStyleFile(path, "", 0);
    // Until curses is on, the lines are just kept: making colour pairs needs a started screen.
    // `initialise_default_stylesheet` must then be called later to parse them.
    if (ZBCursesActive())
        initialise_default_stylesheet();
    return result;
}

void ZBLoadStyleSheet(std::string_view path) { ZBReadStyleFile(path); }

namespace {

/// The style text for a set of flags: their names, and the colours of the basic colour they pick.
std::string ZBgetTableString(int flags)
{
    std::string text = ZBAttrDescription(flags);
    if (text.empty())
        text = "normal";
    // `ZBAttrDescription` counts pairs from 1, hence the + 1 on the basic colour.
    ZBBasicColor c = ZBGetEmulationPair(ZBBasicColorOfAttr(flags) + 1);
    // Black on black could not be read, so it becomes light gray on black: flags of 0 then give
    // "normal:lightgray:black".
    if (c.fg == 0 && c.bg == 0)
        c = {7, 0};
    auto name = [](int n) { return n >= 0 && n <= 15 ? colorNames[n] : "default"; };
    text += ':';
    text += name(c.fg);
    // A negative background is left out, and `parse_style` fills in "default" for it.
    if (c.bg >= 0) {
        text += ':';
        text += name(c.bg);
    }
    return text;
}

struct DefaultStyle {
    const char *name;
    int flags;
};
constexpr int UL = ZB_A_UNDERLINE;
// Parsed in this order after every element has been given the plain style, so these entries
// override it.
constexpr DefaultStyle ZBDefaultStyle[] = {
    {"normal", 0},
    {"a", ZB_A_BOLD},
    {"status", ZB_A_REVERSE},
    {"b", UL},
    {"blink", UL},
    {"cite", UL},
    {"del", UL},
    {"em", UL},
    {"i", UL},
    {"ins", UL},
    {"strike", UL},
    {"strong", UL},
    {"u", UL | ZB_A_BOLD},
    {"input", UL | ZB_A_REVERSE},
    {"alink", ZB_A_BOLD | ZB_A_REVERSE | UL},
    {"whereis", ZB_A_BOLD | ZB_A_REVERSE | UL},
    {"span.htmlsrc_comment", UL},
    {"span.htmlsrc_tag", UL},
    {"span.htmlsrc_attrib", UL},
    {"span.htmlsrc_attrval", UL},
    {"span.htmlsrc_abracket", UL},
    {"span.htmlsrc_entity", UL},
    {"span.htmlsrc_href", UL},
    {"span.htmlsrc_entire", UL},
    {"span.htmlsrc_badseq", UL},
    {"span.htmlsrc_badtag", UL},
    {"span.htmlsrc_badattr", UL},
    {"span.htmlsrc_sgmlspecial", UL},
};

} // namespace

// Rebuilds all styles from the kept sheet lines or, without any, from the built-in set. It reads
// no file, so it can be run again whenever the colours change.
void initialise_default_stylesheet()
{
    state.PairCount = 0;
    state.PairCache.clear();
    // Must come before the lines are parsed and the fallbacks applied, since the fallbacks need
    // the slot of `alink`.
    recomputeFixedNames();
    // Cells without a pair of their own take the sheet's default colours.
    ZBApplyDefaultColors(state.DefaultColorsSet && state.use_color_styles);
    if (state.use_color_styles && !state.StyleLineList.empty()) {
        for (const std::string &line : state.StyleLineList) {
            ZB_TRACE_WHEN(isTracing(TraceGroup::Style), "ZSS:%s\n", line);
            parse_style(line);
        }
    } else {
        ZB_TRACE_WHEN(isTracing(TraceGroup::Style), "initialise_default_stylesheet\n");
        // Each named element first gets the plain style; the table below then changes some of
        // them, such as em to underlined.
        for (int i = 0; i < HTML_ELEMENTS; ++i) {
            std::string name(HTML_dtd.tags[i].nameView());
            for (char &c : name)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            if (!name.empty())
                parse_style(name + ":" + ZBgetTableString(0));
        }
        for (const DefaultStyle &d : ZBDefaultStyle)
            parse_style(std::string(d.name) + ":" + ZBgetTableString(d.flags));
    }
    // Has to be last: the lines parsed above decide which styles are still unset.
    applyFallbacks();
}

void ZBResetStyles()
{
    // Counted before the settings are cleared, or the number of used buckets would be 0.
    if (isTracing(TraceGroup::Style))
        ZBHashStatistics();
    // Names keep their slots: only what they are set to is forgotten.
    ZBClearStyleSettings();
    state.StyleLineList.clear();
    state.PairCache.clear();
    state.PairCount = 0;
    state.DefaultColorsSet = false;
    for (ZBStyleNumberRow &row : state.style_numbers)
        row = {};
    ZBFreeCellStyles();
}

void ZBReloadStyles()
{
    HTMLSRC_reload_caches();
    ZBResetStyles();
    ZBReadStyleFile(state.StyleFile);
}

// Makes the pairs and styles anew from the lines in memory, whereas `ZBReloadStyles` goes back to
// the file.
void update_color_style()
{
    state.PairCache.clear();
    state.PairCount = 0;
    initialise_default_stylesheet();
}

const ZBRememberedStyles &ZBStyles() { return state.styles; }
const std::string &ZBStyleFile() { return state.StyleFile; }
bool ZBUseColorStyles() { return state.use_color_styles; }

// No path turns sheets off but keeps `StyleFile` and the parsed styles; the built-in set comes
// with the next `initialise_default_stylesheet`. A path turns sheets on and loads that one.
void ZBChooseStyleSheet(std::optional<std::string_view> path)
{
    state.use_color_styles = path.has_value();
    if (!path)
        return;
    state.StyleFile = std::string(*path);
    ZBReloadStyles();
}

int ZBStyleNumberColourAttr(int number)
{
    return number >= 0 && number < ZB_STYLE_NONE ? state.style_numbers[number].colour_attr : -1;
}

const std::vector<ZBZssEntry> &ZBZssList() { return state.zss_list; }

void add_to_zss_list(std::string_view name)
{
    // Entries are compared by located path, so two spellings of one sheet give a single entry, and
    // the first name stays.
    std::string path = ZBLocateConfigFile(name, "", "/etc/zorbel.zss");
    std::string_view base = name.substr(name.rfind('/') == std::string_view::npos ? 0 : name.rfind('/') + 1);
    for (const ZBZssEntry &e : state.zss_list)
        if (e.path == path)
            return;
    state.zss_list.push_back({std::string(base), path});
}

void clear_zss_list()
{
    state.zss_list.clear();
    state.zss_cleared = true;
}

// Chooses the sheet at start: the option, then ZORBEL_ZSS, then zorbel_zss, then "zorbel.zss". An
// option given as empty text turns sheets off, and so does a cleared list when nothing is chosen.
void init_color_styles(std::optional<std::string_view> option_value, std::string_view default_list)
{
    std::optional<std::string> chosen;
    if (option_value)
        chosen = std::string(*option_value);
    else if (auto env = ZBGetEnvNonEmpty("ZORBEL_ZSS"))
        chosen = std::string(*env);
    else if (auto env2 = ZBGetEnvNonEmpty("zorbel_zss"))
        chosen = std::string(*env2);
    if ((chosen && chosen->empty()) || (!chosen && state.zss_cleared)) {
        ZB_TRACE("init_color_styles: overridden/empty\n");
        state.use_color_styles = false;
        return;
    }
    // The default list serves only when no sheet has been listed yet, and names that do not open
    // are left out.
    if (state.zss_list.empty())
        for (std::string_view name : splitWords(default_list, ";")) {
            std::string path = ZBLocateConfigFile(name, "", "/etc/zorbel.zss");
            if (std::ifstream(path))
                state.zss_list.push_back({std::string(name), path});
        }
    state.StyleFile = ZBLocateConfigFile(chosen.value_or(std::string("zorbel.zss")), "", "/etc/zorbel.zss");
    // A sheet that cannot be opened ends the program with status 1, even when its name is the
    // default one.
    if (!std::ifstream(state.StyleFile)) {
        HTFprintf(stderr, _("\nZorbel file \"%s\" is not available.\n\n"), chosen.value_or("zorbel.zss"));
        ZBExitRestoringSignals(1);
    }
    ZBReadStyleFile(state.StyleFile);
    std::string_view base = state.StyleFile;
    if (size_t slash = base.rfind('/'); slash != std::string_view::npos)
        base = base.substr(slash + 1);
    // The sheet in use is added unless its path is there already, so that the options menu can
    // offer it.
    bool listed = false;
    for (const ZBZssEntry &e : state.zss_list)
        listed = listed || e.path == state.StyleFile;
    if (!listed)
        state.zss_list.push_back({std::string(base), state.StyleFile});
}
